/*
 * Turns single values into short texts and reads them back from a buffer through a cursor, idx,
 * that each read moves along. Scalars go through ReadToken, which cuts at a separator; vectors,
 * colours and quaternions go through ReadComponents; quoted strings have a scanner of their own.
 * The Value overloads choose among these by the kind the value holds, and hand tables to
 * CollectionSerializer. Nothing is kept between calls, so fields must be read in the order they
 * were written, with the same idx passed on. Bad integers, bools and unterminated strings are
 * reported and replaced by a default, while malformed parenthesised forms and bad hex escapes
 * throw StringSerializerError.
 */
#include "toolkit/data/serial/StringSerializer.h"

#include <array>
#include <charconv>
#include <climits>
#include <cstddef>
#include <limits>
#include <optional>
#include <string>
#include <system_error>

#include "platform/base/Diagnostics.h"
#include "toolkit/core/base/NotImplementedError.h"
#include "toolkit/core/engine/EngineExtensions.h"
#include "toolkit/core/log/RQLog.h"
#include "toolkit/core/value/NumberText.h"
#include "toolkit/core/value/TextEncoding.h"
#include "toolkit/data/serial/CollectionSerializer.h"

namespace RQTools {

namespace {

// Indices are ints: only the first INT_MAX - 1 bytes of a buffer are looked at, so that every
// index, and one past the end, fits.
constexpr std::size_t c_MaxBuffer = static_cast<std::size_t>(INT_MAX) - 1;

// The cut keeps the casts to int below in range: ReadToken can set idx to size + 1, which is at
// most INT_MAX here.
std::string_view Limited(std::string_view buffer) {
  return buffer.size() > c_MaxBuffer ? buffer.substr(0, c_MaxBuffer) : buffer;
}

// An idx equal to the size is outside: there is no character to look at there. ReadToken still
// accepts that position, as an empty last token.
bool IsInside(std::string_view buffer, int idx) {
  return idx >= 0 && static_cast<std::size_t>(idx) < buffer.size();
}

// The white space a number or bool token may carry around it.
std::string_view Trimmed(std::string_view token) {
  constexpr std::string_view c_Blanks = " \t\n\v\f\r";
  const std::size_t first = token.find_first_not_of(c_Blanks);
  // Without this return, substr would be called with npos as its start and throw for a token that
  // is empty or all blanks.
  if (first == std::string_view::npos) return {};
  const std::size_t last = token.find_last_not_of(c_Blanks);
  return token.substr(first, last - first + 1);
}

// The token at idx (see the header); idx moves one past the separator that ends it.
std::string_view ReadToken(std::string_view buffer, int& idx) {
  buffer = Limited(buffer);
  // Past the end, or at a negative idx, the token is empty and idx settles at size + 1, so
  // repeated reads stay there. For the text "12" the first read gives "12" and sets idx to 3; the
  // next one sees 3 > 2, gives an empty token and leaves 3.
  if (idx < 0 || static_cast<std::size_t>(idx) > buffer.size()) {
    idx = static_cast<int>(buffer.size()) + 1;
    return {};
  }
  const std::size_t start = static_cast<std::size_t>(idx);
  std::size_t end = buffer.find_first_of(StringSerializer::c_Separators, start);
  // The last token needs no separator after it; the end of the buffer closes it.
  if (end == std::string_view::npos) end = buffer.size();
  idx = static_cast<int>(end) + 1;
  return buffer.substr(start, end - start);
}

// An optional sign and decimal digits within T's range ("-0" is zero for unsigned kinds too).
template <class T>
std::optional<T> ParseIntegerToken(std::string_view token) {
  token = Trimmed(token);
  bool negative = false;
  if (!token.empty() && (token.front() == '+' || token.front() == '-')) {
    negative = token.front() == '-';
    token.remove_prefix(1);
  }
  // Exactly one sign is allowed and a digit must follow it, so a lone "-" and "+-5" are both
  // refused.
  if (token.empty() || token.front() < '0' || token.front() > '9') return std::nullopt;
  std::uint64_t magnitude = 0;
  const char* end = token.data() + token.size();
  const auto parsed = std::from_chars(token.data(), end, magnitude);
  // Stopping before the end means trailing characters, as in "12a" or "4 2", and refuses the whole
  // token rather than keeping the leading digits. A magnitude beyond 64 bits sets ec and is
  // refused too.
  if (parsed.ec != std::errc() || parsed.ptr != end) return std::nullopt;
  if (!negative) {
    if (magnitude > static_cast<std::uint64_t>(std::numeric_limits<T>::max())) return std::nullopt;
    return static_cast<T>(magnitude);
  }
  if constexpr (std::is_unsigned_v<T>) {
    if (magnitude != 0) return std::nullopt;
    return T{0};
  } else {
    // The negative side reaches one further than the positive. For int16_t the limit is 32767 + 1
    // = 32768, so "-32768" passes and "-32769" does not.
    const std::uint64_t limit = static_cast<std::uint64_t>(std::numeric_limits<T>::max()) + 1;
    if (magnitude > limit) return std::nullopt;
    // Two's complement negation in unsigned arithmetic; the result is within T's range.
    return static_cast<T>(static_cast<std::int64_t>(std::uint64_t{0} - magnitude));
  }
}

// Folds only the ASCII letters of text; lowerWord must already be in lower case, or its capitals
// never match.
bool EqualsIgnoringCase(std::string_view text, std::string_view lowerWord) {
  if (text.size() != lowerWord.size()) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != lowerWord[i]) return false;
  }
  return true;
}

// Accepts just the two words, in any case and with blanks around them; "1" and "0" give nullopt.
std::optional<bool> ParseBoolToken(std::string_view token) {
  token = Trimmed(token);
  if (EqualsIgnoringCase(token, "true")) return true;
  if (EqualsIgnoringCase(token, "false")) return false;
  return std::nullopt;
}

// Logs the message and the offending text, then triggers a debug break. It does not throw, so
// callers go on afterwards and must put a default in the result themselves.
void ReportInvalid(std::string_view message, std::string_view text) {
  RQLog::LogRed(LogCategory::c_Error, message);
  RQLog::LogRed(LogCategory::c_Error, text);
  Platform::Diagnostics::DebugBreak();
}

// ReadToken has moved idx past the token before parsing starts, so a bad number costs only its own
// field: the result becomes 0 and the next read begins at the following token.
template <class T>
void ReadInteger(std::string_view buffer, int& idx, T& result, std::string_view message) {
  const std::string_view token = ReadToken(buffer, idx);
  if (const std::optional<T> value = ParseIntegerToken<T>(token)) {
    result = *value;
    return;
  }
  ReportInvalid(message, token);
  result = T{0};
}

// Gives the digit's value from 0 to 15 for either letter case, or -1 for any other character,
// which the string reader takes as a bad escape.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Code points from 0x10000 up become a surrogate pair, high half first. For U+1F600 the offset is
// 0xF600: its upper bits, 0x3D, give 0xD83D, and its low ten bits, 0x200, give 0xDE00.
void AppendUtf16(std::u16string& units, char32_t codePoint) {
  if (codePoint < 0x10000) {
    units += static_cast<char16_t>(codePoint);
    return;
  }
  const char32_t offset = codePoint - 0x10000;
  units += static_cast<char16_t>(0xD800 + (offset >> 10));
  units += static_cast<char16_t>(0xDC00 + (offset & 0x3FF));
}

// Steps over the parts of a parenthesised form: the starts of at most N components after the
// opening character at idx; the last component is the whole remainder.
template <std::size_t N>
std::array<float, N> ReadComponents(std::string_view buffer, int& idx, std::string_view kind) {
  buffer = Limited(buffer);
  // idx must stand on the opening character itself. Blanks are not skipped here, so a leading one
  // would be taken for the bracket.
  if (!IsInside(buffer, idx))
    throw StringSerializerError(std::string(kind) + " expected at " + std::to_string(idx) +
                                ", past the text");
  const std::size_t start = static_cast<std::size_t>(idx) + 1;
  const std::string_view separators = StringSerializer::c_MultiValuesSeparators;

  std::array<std::size_t, N> partStarts{};
  std::size_t count = 0;
  std::size_t pos = start;
  while (count < N) {
    // Skipping a whole run of separators makes the comma and blank between two values count as one
    // gap, so no empty component arises.
    pos = buffer.find_first_not_of(separators, pos);
    if (pos == std::string_view::npos) break;
    partStarts[count++] = pos;
    if (count == N) break;
    pos = buffer.find_first_of(separators, pos);
    if (pos == std::string_view::npos) break;
  }
  // Set before the count check, so when too few values raise the error the caller's idx is already
  // one past the opening character.
  idx = static_cast<int>(start);
  if (count < N) {
    throw StringSerializerError(std::string(kind) + " needs " + std::to_string(N) + " values, found " +
                                std::to_string(count) + " in: " + std::string(buffer.substr(start - 1)));
  }

  std::array<float, N> components{};
  for (std::size_t i = 0; i < N; ++i) {
    // Each component is read through a copy of its start, so the moves ReadToken makes do not
    // touch the caller's idx.
    int partIdx = static_cast<int>(partStarts[i]);
    StringSerializer::UnSerialize(buffer, partIdx, components[i]);
  }
  // The first closing bracket after the opening one ends the form, and idx lands just behind it.
  // When there is none, idx stays one past the opening character.
  const std::size_t close = buffer.find(')', start);
  if (close != std::string_view::npos) idx = static_cast<int>(close) + 1;
  return components;
}

}  // namespace

// --- Writing ---------------------------------------------------------------------------------------

std::string StringSerializer::Serialize(std::uint8_t value) {
  return IntToText(value);
}

std::string StringSerializer::Serialize(std::int16_t value) {
  return IntToText(value);
}

std::string StringSerializer::Serialize(std::uint32_t value) {
  return IntToText(value);
}

std::string StringSerializer::Serialize(std::int32_t value) {
  return IntToText(value);
}

std::string StringSerializer::Serialize(std::int64_t value) {
  return IntToText(value);
}

std::string StringSerializer::Serialize(float value) {
  return FloatToText(value);
}

std::string StringSerializer::Serialize(double value) {
  return DoubleToText(value);
}

// Works on UTF-16 units so that each escape has exactly four hex digits; a character beyond U+FFFF
// comes out as two escapes in a row. The result is pure ASCII between quotes, and UnSerializeS
// reads all of these escapes back. A slash is written plain, though the reader also takes it
// escaped.
std::string StringSerializer::Serialize(std::string_view value) {
  static constexpr char c_HexDigits[] = "0123456789abcdef";
  const std::u16string units = Utf8ToUtf16(value);
  std::string text;
  text.reserve(units.size() + 2);
  text += '"';
  for (const char16_t unit : units) {
    switch (unit) {
      case u'\b':
        text += "\\b";
        break;
      case u'\t':
        text += "\\t";
        break;
      case u'\n':
        text += "\\n";
        break;
      case u'\f':
        text += "\\f";
        break;
      case u'\r':
        text += "\\r";
        break;
      case u'"':
        text += "\\\"";
        break;
      case u'\\':
        text += "\\\\";
        break;
      default:
        // Printable ASCII goes out unchanged. Anything else is written from its highest four bits
        // to its lowest: unit 0x00E9 gives the digits 0, 0, e, 9, and 127 becomes 007f.
        if (unit >= 32 && unit <= 126) {
          text += static_cast<char>(unit);
        } else {
          text += "\\u";
          text += c_HexDigits[(unit >> 12) & 0xF];
          text += c_HexDigits[(unit >> 8) & 0xF];
          text += c_HexDigits[(unit >> 4) & 0xF];
          text += c_HexDigits[unit & 0xF];
        }
        break;
    }
  }
  text += '"';
  return text;
}

std::string StringSerializer::Serialize(const Platform::Vector2& value) {
  return "(" + FloatToText(value.x) + ", " + FloatToText(value.y) + ")";
}

std::string StringSerializer::Serialize(const Platform::Vector3& value) {
  return "(" + FloatToText(value.x) + ", " + FloatToText(value.y) + ", " + FloatToText(value.z) + ")";
}

std::string StringSerializer::Serialize(const Platform::Color& value) {
  return "(" + FloatToText(value.r) + ", " + FloatToText(value.g) + ", " + FloatToText(value.b) + ", " +
         FloatToText(value.a) + ")";
}

// The order is w, x, y, z, with w first. The Quaternion overload of UnSerialize assigns its
// components in this same order, so both must change together.
std::string StringSerializer::Serialize(const Platform::Quaternion& value) {
  return "(" + FloatToText(value.w) + ", " + FloatToText(value.x) + ", " + FloatToText(value.y) + ", " +
         FloatToText(value.z) + ")";
}

std::string StringSerializer::Serialize(const IStringSerializer& value) {
  return value.SerializeS();
}

// Dispatches on the stored kind. An enumeration member is written as its number, not its name, and
// both string kinds give the same quoted text. A kind without a case, Null among them, throws
// NotImplementedError with the type's name.
std::string StringSerializer::SerializeS(const Value& value) {
  switch (value.Kind()) {
    case EValueKind::Byte:
      return Serialize(value.As<std::uint8_t>());
    case EValueKind::Short:
      return Serialize(value.As<std::int16_t>());
    case EValueKind::Bool:
      return Serialize(value.As<bool>());
    case EValueKind::UInt:
      return Serialize(value.As<std::uint32_t>());
    case EValueKind::Int:
      return Serialize(value.As<std::int32_t>());
    case EValueKind::Enum:
      return IntToText(value.EnumValue());
    case EValueKind::Long:
      return Serialize(value.As<std::int64_t>());
    case EValueKind::Float:
      return Serialize(value.As<float>());
    case EValueKind::Double:
      return Serialize(value.As<double>());
    case EValueKind::String:
    case EValueKind::StringUtf16:
      return Serialize(std::string_view(value.AsString()));
    case EValueKind::Vector2:
      return Serialize(value.As<Platform::Vector2>());
    case EValueKind::Vector3:
      return Serialize(value.As<Platform::Vector3>());
    default:
      throw NotImplementedError(std::string(value.FullTypeName()));
  }
}

std::string StringSerializer::SerializeS(const Value& value, pugi::xml_document& document,
                                         pugi::xml_node node) {
  // A table is written into the document under node, and the empty return tells the caller there
  // is no text to store. An empty string value stays distinct from this, since it comes back as
  // two quote characters.
  if (const ValueTable* table = value.TryGetTable()) {
    CollectionSerializer::ToXML(*table, document, node);
    return std::string();
  }
  return SerializeS(value);
}

// --- Reading scalars -------------------------------------------------------------------------------

void StringSerializer::UnSerialize(std::string_view buffer, int& idx, std::uint8_t& result) {
  ReadInteger(buffer, idx, result, "byte is invalid, please check it's loading way");
}

void StringSerializer::UnSerialize(std::string_view buffer, int& idx, std::int16_t& result) {
  ReadInteger(buffer, idx, result, "short is invalid, please check it's loading way");
}

// As with the integers, idx is past the token even when it is bad, and the result is then false.
void StringSerializer::UnSerialize(std::string_view buffer, int& idx, bool& result) {
  const std::string_view token = ReadToken(buffer, idx);
  if (const std::optional<bool> value = ParseBoolToken(token)) {
    result = *value;
    return;
  }
  ReportInvalid("bool is invalid, please check it's loading way", token);
  result = false;
}

void StringSerializer::UnSerialize(std::string_view buffer, int& idx, std::uint32_t& result) {
  ReadInteger(buffer, idx, result, "uint is invalid, please check it's loading way");
}

void StringSerializer::UnSerialize(std::string_view buffer, int& idx, std::int32_t& result) {
  ReadInteger(buffer, idx, result, "int is invalid, please check it's loading way");
}

void StringSerializer::UnSerialize(std::string_view buffer, int& idx, std::int64_t& result) {
  ReadInteger(buffer, idx, result, "long is invalid, please check it's loading way");
}

// Goes without ReportInvalid, unlike the integers and bools: the token and a 0 are handed to
// ParseFloat, which settles what an unreadable token gives.
void StringSerializer::UnSerialize(std::string_view buffer, int& idx, float& result) {
  result = EngineExtensions::ParseFloat(ReadToken(buffer, idx), 0.0f);
}

void StringSerializer::UnSerialize(std::string_view buffer, int& idx, double& result) {
  result = EngineExtensions::ParseDouble(ReadToken(buffer, idx), 0.0);
}

// --- Reading parenthesised forms -------------------------------------------------------------------

void StringSerializer::UnSerialize(std::string_view buffer, int& idx, Platform::Vector2& result) {
  const auto c = ReadComponents<2>(buffer, idx, "Vector2");
  result = {c[0], c[1]};
}

void StringSerializer::UnSerialize(std::string_view buffer, int& idx, Platform::Vector3& result) {
  const auto c = ReadComponents<3>(buffer, idx, "Vector3");
  result = {c[0], c[1], c[2]};
}

void StringSerializer::UnSerialize(std::string_view buffer, int& idx, Platform::Color& result) {
  const auto c = ReadComponents<4>(buffer, idx, "Color");
  result = {c[0], c[1], c[2], c[3]};
}

void StringSerializer::UnSerialize(std::string_view buffer, int& idx, Platform::Quaternion& result) {
  const auto c = ReadComponents<4>(buffer, idx, "Quaternion");
  // Assigned by member name because the text starts with w, whatever order the struct declares its
  // members in.
  result.w = c[0];
  result.x = c[1];
  result.y = c[2];
  result.z = c[3];
}

void StringSerializer::UnSerialize(std::string_view buffer, int& idx, IStringSerializer& result) {
  result.UnSerializeS(buffer, idx);
}

// --- Reading strings and dynamic values ------------------------------------------------------------

void StringSerializer::UnSerializeS(std::string_view buffer, int& idx, std::string& result) {
  buffer = Limited(buffer);
  EatWhitespace(buffer, idx);
  // Logs the whole buffer rather than a token, since a string without its end has no bounds to
  // show.
  const auto fail = [&] {
    result.clear();
    ReportInvalid("string is invalid, please check it's loading way", buffer);
  };
  if (!IsInside(buffer, idx)) {
    fail();
    return;
  }
  // Units are gathered as UTF-16 and converted once at the closing quote, because two escapes in a
  // row, such as d83d and de00, may be the halves of one character and mean nothing when converted
  // singly.
  std::u16string units;
  std::size_t pos = static_cast<std::size_t>(idx) + 1;  // past the opening quote
  while (pos < buffer.size()) {
    const char c = buffer[pos];
    if (c == '"') {
      result = Utf16ToUtf8(units);
      idx = static_cast<int>(pos) + 1;
      return;
    }
    if (c != '\\') {
      AppendUtf16(units, DecodeUtf8(buffer, pos));  // moves pos past the character
      continue;
    }
    // Leaves the loop, not a switch, and so ends in the failure path below.
    if (pos + 1 >= buffer.size()) break;  // a lone backslash at the end
    const char escaped = buffer[pos + 1];
    pos += 2;
    switch (escaped) {
      case '"':
      case '/':
      case '\\':
        units += static_cast<char16_t>(escaped);
        break;
      case 'b':
        units += u'\b';
        break;
      case 'f':
        units += u'\f';
        break;
      case 'n':
        units += u'\n';
        break;
      case 'r':
        units += u'\r';
        break;
      case 't':
        units += u'\t';
        break;
      case 'u': {
        if (buffer.size() - pos < 4) {
          // The break here only leaves the switch; moving pos to the end is what stops the loop
          // and turns a cut-off escape into a reported failure.
          pos = buffer.size();
          break;
        }
        unsigned unit = 0;
        for (std::size_t i = 0; i < 4; ++i) {
          const int digit = HexDigit(buffer[pos + i]);
          // pos - 2 is the backslash, so the message shows the escape's six characters. When this
          // throws, result is untouched and idx still stands on the opening quote.
          if (digit < 0)
            throw StringSerializerError("bad \\u escape at " + std::to_string(pos - 2) + ": " +
                                        std::string(buffer.substr(pos - 2, 6)));
          // Each digit shifts the earlier ones up by four bits: 00e9 runs through 0, 0, 14 and
          // then 14 * 16 + 9 = 233.
          unit = unit * 16 + static_cast<unsigned>(digit);
        }
        units += static_cast<char16_t>(unit);
        pos += 4;
        break;
      }
      default:
        // An unknown escape is dropped whole, also when its character takes several bytes.
        --pos;
        (void)DecodeUtf8(buffer, pos);
        break;
    }
  }
  // No closing quote was found. With idx at the end, a later token read gets an empty token
  // instead of starting again inside the broken string.
  idx = static_cast<int>(buffer.size());
  fail();
}

// The kind result holds on entry selects the parser, so the caller must fill it with a value of
// the expected type first; the text itself carries no type.
void StringSerializer::UnSerializeS(std::string_view buffer, int& idx, Value& result) {
  switch (result.Kind()) {
    case EValueKind::Null:
      RQLog::LogRed(LogCategory::c_Errors, "Serializer::Unserialized - NullReff Passed by ref");
      Platform::Diagnostics::DebugBreak();
      // A Null gives no type to read by, so there is no default to fall back on, and this throws
      // after logging.
      throw StringSerializerError("Serializer::Unserialized - NullReff Passed by ref");
    case EValueKind::String:
    case EValueKind::StringUtf16: {
      std::string text;
      UnSerializeS(buffer, idx, text);
      // The kind is asked before the assignment replaces result, so a UTF-16 string stays one.
      result = result.IsStringUtf16() ? Value::StringUtf16(std::move(text)) : Value(std::move(text));
      return;
    }
    case EValueKind::Byte: {
      std::uint8_t value = 0;
      UnSerialize(buffer, idx, value);
      result = value;
      return;
    }
    case EValueKind::Short: {
      std::int16_t value = 0;
      UnSerialize(buffer, idx, value);
      result = value;
      return;
    }
    case EValueKind::Bool: {
      bool value = false;
      UnSerialize(buffer, idx, value);
      result = value;
      return;
    }
    case EValueKind::UInt: {
      std::uint32_t value = 0;
      UnSerialize(buffer, idx, value);
      result = value;
      return;
    }
    case EValueKind::Int:
    // An enumeration member shares the integer path because SerializeS writes it as a number.
    case EValueKind::Enum: {
      std::int32_t value = 0;
      UnSerialize(buffer, idx, value);
      result = value;
      return;
    }
    case EValueKind::Long: {
      std::int64_t value = 0;
      UnSerialize(buffer, idx, value);
      result = value;
      return;
    }
    case EValueKind::Float: {
      float value = 0.0f;
      UnSerialize(buffer, idx, value);
      result = value;
      return;
    }
    case EValueKind::Double: {
      double value = 0.0;
      UnSerialize(buffer, idx, value);
      result = value;
      return;
    }
    case EValueKind::Vector2: {
      Platform::Vector2 value;
      UnSerialize(buffer, idx, value);
      result = value;
      return;
    }
    case EValueKind::Vector3: {
      Platform::Vector3 value;
      UnSerialize(buffer, idx, value);
      result = value;
      return;
    }
    default:
      // For a kind without a reader, neither idx nor result changes, so the text stays unread.
      ReportUndefined(result.FullTypeName(), true);
      return;
  }
}

// Stops at the first other character or at the end of the text, where index equals its size. A
// negative index is left alone. The set is narrower than in Trimmed: vertical tabs and form feeds
// are not skipped.
void StringSerializer::EatWhitespace(std::string_view text, int& index) {
  text = Limited(text);
  while (IsInside(text, index)) {
    const char c = text[static_cast<std::size_t>(index)];
    if (c != ' ' && c != '\t' && c != '\n' && c != '\r') return;
    ++index;
  }
}

// Only logs, in yellow, and breaks into the debugger when asked; control returns to the caller,
// who must cope with the value not having been read.
void StringSerializer::ReportUndefined(std::string_view typeName, bool debugBreak) {
  RQLog::LogYellow(LogCategory::c_Errors,
                   "Serializer::Unserialized - " + std::string(typeName) + " is undefined");
  if (debugBreak) Platform::Diagnostics::DebugBreak();
}

}  // namespace RQTools
