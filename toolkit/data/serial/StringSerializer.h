#pragma once
// StringSerializer: one value as a short text, and read back from a position in a longer text, so
// that one text can hold several values one after another. It is the text of every key and value
// in the XML form of tables (static). The forms and the reading rules, byte for byte:
// docs/formats/string-forms.md.
// Invariants: numbers are written in the invariant form ("." as the decimal point) and strings as
// printable ASCII. Readers work on a UTF-8 buffer with a byte index `idx` that each moves past what
// it read; nothing is ever read outside the buffer (only its first INT_MAX - 1 bytes are looked at).
// Ownership: results are the caller's own; an IStringSerializer writes and reads itself. Stateless;
// any thread, except that the failure lines are timed log lines, which RQLog takes on the main thread.
// Failures: reading goes on after a bad token (logged, see the scalar readers). StringSerializerError
// is raised for a read that cannot go on; NotImplementedError by SerializeS for a kind without a
// form.

#include <concepts>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>

#include <pugixml.hpp>

#include "platform/math/Color.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector.h"
#include "toolkit/core/base/Enum.h"
#include "toolkit/core/base/TypeName.h"
#include "toolkit/core/value/Value.h"

namespace RQTools {

// An object with a text form of its own. SerializeS gives the text; UnSerializeS reads the
// object's state from `buffer` at `idx` and leaves `idx` after what it consumed.
class IStringSerializer {
 public:
  virtual ~IStringSerializer() = default;
  virtual std::string SerializeS() const = 0;
  virtual void UnSerializeS(std::string_view buffer, int& idx) = 0;
};

// A read that cannot go on: a \u escape that is not hexadecimal, a vector, colour or quaternion
// with too few components, or a read into an empty Value.
class StringSerializerError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class StringSerializer {
 public:
  // The characters that end a scalar token, and those that split the components of a vector.
  static constexpr std::string_view c_Separators = " ,;()";
  static constexpr std::string_view c_MultiValuesSeparators = " ,;(";

  // --- Writing ---

  static std::string Serialize(std::uint8_t value);
  static std::string Serialize(std::int16_t value);
  template <std::same_as<bool> B>  // not plain bool: a const char* must not turn into one
  static std::string Serialize(B value) {
    return value ? "True" : "False";
  }
  static std::string Serialize(std::uint32_t value);
  static std::string Serialize(std::int32_t value);
  static std::string Serialize(std::int64_t value);
  static std::string Serialize(float value);
  static std::string Serialize(double value);
  static std::string Serialize(std::string_view value);
  // A plain char is neither a number nor a string here: write a string or an integer.
  static std::string Serialize(char value) = delete;
  static std::string Serialize(const Platform::Vector2& value);
  static std::string Serialize(const Platform::Vector3& value);
  static std::string Serialize(const Platform::Color& value);
  static std::string Serialize(const Platform::Quaternion& value);
  static std::string Serialize(const IStringSerializer& value);

  // A dynamically typed value by its kind, tested in this order: Byte, Short, Bool, UInt, Int or
  // enumeration member (its number), Long, Float, Double, String (also StringUtf16), Vector2,
  // Vector3. Any other kind, Null included, throws NotImplementedError naming the value's type.
  static std::string SerializeS(const Value& value);
  // A table (a ValueTable or a class derived from it) is appended under `node`, a node of
  // `document`, in its XML form (CollectionSerializer::ToXML, which may throw
  // CollectionSerializerError) and gives the empty text; any other value gives SerializeS(value).
  static std::string SerializeS(const Value& value, pugi::xml_document& document, pugi::xml_node node);

  // --- Reading ---

  // Scalars: one token, from idx to the first of c_Separators or the end; idx ends one past that
  // separator (the buffer length plus one at the end, and for an idx outside the buffer, whose empty
  // token fails like any bad token). A bad integer or bool token logs two red Error lines (the kind,
  // then the token), asks a debugger to pause and reads 0 / false; a bad float or double token logs
  // EngineExtensions' parse failure and reads 0.
  static void UnSerialize(std::string_view buffer, int& idx, std::uint8_t& result);
  static void UnSerialize(std::string_view buffer, int& idx, std::int16_t& result);
  static void UnSerialize(std::string_view buffer, int& idx, bool& result);
  static void UnSerialize(std::string_view buffer, int& idx, std::uint32_t& result);
  static void UnSerialize(std::string_view buffer, int& idx, std::int32_t& result);
  static void UnSerialize(std::string_view buffer, int& idx, std::int64_t& result);
  static void UnSerialize(std::string_view buffer, int& idx, float& result);
  static void UnSerialize(std::string_view buffer, int& idx, double& result);
  // Parenthesised forms: the character at idx is skipped as the "(", the rest is split at
  // c_MultiValuesSeparators into the components (the last one stops at its ")" as a token), and idx
  // ends just after the first ")" after the opening character (just after the opening character when
  // there is none). Too few components throw StringSerializerError, idx just after the opening
  // character; so does an idx outside the buffer, which stays where it was.
  static void UnSerialize(std::string_view buffer, int& idx, Platform::Vector2& result);
  static void UnSerialize(std::string_view buffer, int& idx, Platform::Vector3& result);
  static void UnSerialize(std::string_view buffer, int& idx, Platform::Color& result);
  static void UnSerialize(std::string_view buffer, int& idx, Platform::Quaternion& result);
  // The target reads itself.
  static void UnSerialize(std::string_view buffer, int& idx, IStringSerializer& result);

  // A quoted string, after any white space at idx. The character at idx is taken as the opening
  // quote whatever it is. Escapes \" \/ \\ \b \f \n \r \t and \uXXXX (any letter case; escaped
  // surrogate pairs form one character again, a lone surrogate becomes U+FFFD); any other escaped
  // character is dropped with its backslash. Characters of the buffer are taken as they are.
  // A string without its end logs two red Error lines (the message, then the buffer), asks for a
  // debugger break, reads "" and leaves idx at the end of the buffer (where it was when idx was
  // outside the buffer).
  static void UnSerializeS(std::string_view buffer, int& idx, std::string& result);

  // Reads by the kind `result` holds now and replaces it with what was read: String (StringUtf16
  // stays StringUtf16), Byte, Short, Bool, UInt, Int or enumeration member (read as an Int, so the
  // result holds an Int), Long, Float, Double, Vector2, Vector3. An empty `result` logs a red
  // line on Errors, asks for a debugger break and throws StringSerializerError. Any other kind logs
  // a yellow line on Errors naming its full type name, asks for a debugger break and leaves
  // `result` as it was.
  static void UnSerializeS(std::string_view buffer, int& idx, Value& result);

  // Reads by the type T: bool, std::uint8_t, std::int16_t, std::uint32_t, std::int32_t, an
  // enumeration (read as a 32-bit integer), float, double, Color, Vector2, Vector3, Quaternion,
  // or a type derived from IStringSerializer (a default T that reads itself). Any other T (strings
  // and 64-bit integers included) logs a yellow line on Errors naming the type and gives a default T.
  template <class T>
  requires std::default_initializable<T>
  static void UnSerializeS(std::string_view buffer, int& idx, T& result);

  // Moves `index` over spaces, tabs, line feeds and carriage returns; stops at any other
  // character or at the end (an index outside the text is left as it is).
  static void EatWhitespace(std::string_view text, int& index);

 private:
  template <class T>
  static constexpr bool c_ReadDirectly =
      std::same_as<T, bool> || std::same_as<T, std::uint8_t> || std::same_as<T, std::int16_t> ||
      std::same_as<T, std::uint32_t> || std::same_as<T, std::int32_t> || std::same_as<T, float> ||
      std::same_as<T, double> || std::same_as<T, Platform::Color> || std::same_as<T, Platform::Vector2> ||
      std::same_as<T, Platform::Vector3> || std::same_as<T, Platform::Quaternion>;

  static void ReportUndefined(std::string_view typeName, bool debugBreak);
};

// ---------------------------------------------------------------------------------------------

template <class T>
requires std::default_initializable<T>
void StringSerializer::UnSerializeS(std::string_view buffer, int& idx, T& result) {
  if constexpr (c_ReadDirectly<T>) {
    T value{};
    UnSerialize(buffer, idx, value);
    result = value;
  } else if constexpr (std::is_enum_v<T>) {
    std::int32_t number = 0;
    UnSerialize(buffer, idx, number);
    result = static_cast<T>(static_cast<std::underlying_type_t<T>>(number));
  } else if constexpr (std::derived_from<T, IStringSerializer>) {
    T value{};
    value.UnSerializeS(buffer, idx);
    result = std::move(value);
  } else {
    if constexpr (HasTypeName<T>) {
      ReportUndefined(T::c_FullTypeName, false);
    } else {
      ReportUndefined(typeid(T).name(), false);
    }
    result = T{};
  }
}

}  // namespace RQTools
