#pragma once
// EnumField: the content-field setter of an enumeration member of a scene script, for the script-type
// registrations of the game's scripts. A field takes the member's name as a text ({"string": "MapMenu"})
// or the member's number ({"int": 0}); anything else, an unknown name or a number that is no member, is
// refused, and the field keeps its value (the script registry logs the refusal).

#include <cstdint>
#include <functional>
#include <string>
#include <variant>

#include "platform/content/ScriptTypes.h"
#include "toolkit/core/base/Enum.h"

namespace DEZuri {

// A field setter for an RQ_ENUM member `member` of T, reading a member's name or number.
template <class T, RQTools::IsRQEnum E>
std::function<bool(T&, const Platform::FieldValue&)> EnumField(E T::*member) {
  return [member](T& script, const Platform::FieldValue& value) {
    if (const std::string* name = std::get_if<std::string>(&value)) {
      const auto parsed = RQTools::EnumParse<E>(*name);
      if (!parsed) return false;
      script.*member = *parsed;
      return true;
    }
    if (const std::int64_t* number = std::get_if<std::int64_t>(&value)) {
      for (const E candidate : RQTools::EnumMembers<E>()) {
        if (static_cast<std::int64_t>(RQTools::EnumToUnderlying(candidate)) == *number) {
          script.*member = candidate;
          return true;
        }
      }
    }
    return false;
  };
}

}  // namespace DEZuri
