#pragma once
// ITBLConverter: turns one cell's text into the value of a member's type. TBLConverterAOT: the
// converter of the program, rule by rule (no state).
//
// Invariants: one rule per kind of member (at Convert below); numbers, bools and enumeration members
// come back as the Value kind of the member's type, lists and arrays as a ValueList, Null for "no
// value" (the member then takes its default).
// Ownership: stateless; any thread.
// Failures: none are logged: a cell that does not parse gives its default silently.

#include <string_view>

#include "toolkit/core/base/TypeName.h"
#include "toolkit/core/value/Value.h"
#include "toolkit/data/sheet/TBLRowTypes.h"

namespace RQTools {

class ITBLConverter {
 public:
  virtual ~ITBLConverter() = default;
  virtual Value Convert(std::string_view value, const TBLType& type) const = 0;
};

class TBLConverterAOT final : public ITBLConverter {
  RQ_TYPE_NAME(RQTools, TBLConverterAOT)

 public:
  // The first matching rule:
  // 1. an empty text: Null;
  // 2. String: the text itself;
  // 3. Enum: the member whose name equals the text ignoring letter case (blanks around it allowed);
  //    an unknown name gives Null;
  // 4. Bool: "True" or "False" in any case, blanks around allowed; anything else false;
  // 5. integers of 16, 32 and 64 bits, signed and unsigned: an optional sign and digits, blanks
  //    around allowed, within the type's range; anything else 0;
  // 6. Float and Double: the invariant form with any number style (blanks, a leading or trailing
  //    sign, parentheses, "." as the decimal point, "," grouping the integer part, an exponent, the
  //    currency sign "¤"); anything else 0;
  // 7. List: the text split at every "," (parts not trimmed), each part converted by these rules and
  //    kept unless Null;
  // 8. Array: the same split, one element per part, Null for a part that converts to nothing;
  // 9. Other: Null.
  Value Convert(std::string_view value, const TBLType& type) const override;
};

}  // namespace RQTools
