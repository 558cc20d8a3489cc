/*
 * Converts Value trees to JSON text and back. Encoding walks the tree recursively in a Writer that
 * appends to one string, and gives nullopt when a part has no JSON form. Decoding turns the UTF-8
 * input into UTF-16, then a Reader descends through it one token ahead, building values as it
 * goes. Each decode stores its input and the index where it stopped in static members; the
 * last-error methods answer from these, so they must be asked before the next decode replaces that
 * state.
 */
#include "toolkit/data/MiniJson.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>

#include "toolkit/core/ClassResets.h"
#include "toolkit/core/EngineExtensions.h"
#include "toolkit/core/NumberText.h"
#include "toolkit/core/RQLog.h"
#include "toolkit/core/TextEncoding.h"

namespace RQTools {

// Counts UTF-16 units of the decoded text, not bytes of the UTF-8 input; -1 means that the last
// decode succeeded or that none has run yet.
int MiniJson::s_LastErrorIndex = -1;
// An owned copy, since the caller's string_view may be gone by the time the snippet is asked for.
std::string MiniJson::s_LastDecode;

namespace {

using EToken = MiniJson::EToken;

// --- Writing ------------------------------------------------------------------------------------------

class Writer {
 public:
  explicit Writer(int decimalPrecision) : m_DecimalPrecision(decimalPrecision) {
    m_Out.reserve(static_cast<std::size_t>(MiniJson::c_BuilderCapacity));
  }

  std::string& Text() noexcept { return m_Out; }

  // Appends `value` at `level` (-1 compact); false when something inside has no form.
  // `depth` counts the containers around the value.
  bool Write(const Value& value, int level, int depth) {
    switch (value.Kind()) {
      case EValueKind::Null:
        m_Out += "null";
        return true;
      case EValueKind::Bool:
        m_Out += value.As<bool>() ? "true" : "false";
        return true;
      case EValueKind::Int:
        m_Out += IntToText(value.As<std::int32_t>());
        return true;
      case EValueKind::Byte:
        m_Out += IntToText(value.As<std::uint8_t>());
        return true;
      case EValueKind::SByte:
        // The kinds from here to Double go through WriteNumber and so carry a decimal point: a
        // Short 5 is written as 5.0, an Int or Byte 5 as 5. The point decides the kind on reading,
        // so 5.0 comes back as a floating-point value.
        WriteNumber(value.As<std::int8_t>());
        return true;
      case EValueKind::Short:
        WriteNumber(value.As<std::int16_t>());
        return true;
      case EValueKind::UShort:
        WriteNumber(value.As<std::uint16_t>());
        return true;
      case EValueKind::UInt:
        WriteNumber(value.As<std::uint32_t>());
        return true;
      case EValueKind::Long:
        WriteNumber(static_cast<double>(value.As<std::int64_t>()));
        return true;
      case EValueKind::ULong:
        WriteNumber(static_cast<double>(value.As<std::uint64_t>()));
        return true;
      case EValueKind::Float:
        WriteNumber(value.As<float>());
        return true;
      case EValueKind::Double:
        WriteNumber(value.As<double>());
        return true;
      case EValueKind::Char:
        m_Out += '"';
        AppendUnit(value.As<char16_t>());
        m_Out += '"';
        return true;
      case EValueKind::String:
      case EValueKind::StringUtf16:
        WriteString(value.AsString());
        return true;
      case EValueKind::ByteArray: {
        const auto& items = *value.AsByteArray();
        return WriteContainer('[', ']', items.size(), level, depth, [&](std::size_t i, int) {
          m_Out += IntToText(items[i]);
          return true;
        });
      }
      case EValueKind::IntArray: {
        const auto& items = *value.AsIntArray();
        return WriteContainer('[', ']', items.size(), level, depth, [&](std::size_t i, int) {
          m_Out += IntToText(items[i]);
          return true;
        });
      }
      case EValueKind::FloatArray: {
        const auto& items = *value.AsFloatArray();
        return WriteContainer('[', ']', items.size(), level, depth, [&](std::size_t i, int) {
          WriteNumber(items[i]);
          return true;
        });
      }
      case EValueKind::List: {
        const auto& items = value.AsList()->Items();
        return WriteContainer('[', ']', items.size(), level, depth,
                              [&](std::size_t i, int inner) { return Write(items[i], inner, depth + 1); });
      }
      case EValueKind::Table: {
        const ValueTable& table = *value.AsTable();
        return WriteContainer('{', '}', table.Count(), level, depth, [&](std::size_t i, int inner) {
          const ValueTable::Entry& entry = table.EntryAt(i);
          // Keys are written compactly whatever the layout. A key that is no string keeps its own
          // form, such as 5:"a" for an Int key, which ParseObject accepts back.
          if (!Write(entry.key, -1, depth + 1)) return false;
          m_Out += ':';
          return Write(entry.value, inner, depth + 1);
        });
      }
      default:
        // False travels up through each enclosing container to JsonEncode, which then drops the
        // partly written text.
        return false;  // vectors, enumeration members, callables
    }
  }

 private:
  // The shared layout of objects and lists; writeItem(i, level) writes the i-th member.
  template <class WriteItem>
  bool WriteContainer(char open, char close, std::size_t count, int level, int depth, WriteItem&& writeItem) {
    // Bounds the recursion: containers are written at depths 0 to c_MaxDepth - 1, so a list that
    // holds itself ends in false instead of recursing forever.
    if (depth >= MiniJson::c_MaxDepth) return false;
    const bool compact = level < 0;
    const int inner = compact ? -1 : level + 1;
    if (level > 0) m_Out += '\n';
    AppendTabs(level);
    m_Out += open;
    if (!compact) m_Out += '\n';
    // At level 0 the list 1, 2 gives "[", newline, tab, "1, ", newline, tab, "2", newline, "]"; in
    // compact form it gives "[1, 2]". An empty container still gets both line breaks when
    // indented.
    for (std::size_t i = 0; i < count; ++i) {
      if (i > 0) m_Out += compact ? ", " : ", \n";
      AppendTabs(inner);
      if (!writeItem(i, inner)) return false;
    }
    if (!compact) m_Out += '\n';
    AppendTabs(level);
    m_Out += close;
    return true;
  }

  void AppendTabs(int level) {
    if (level > 0) m_Out.append(static_cast<std::size_t>(level), '\t');
  }

  // 15 significant digits, always with a decimal point (before the exponent, if any).
  void WriteNumber(double value) {
    if (!std::isfinite(value)) {
      m_Out += "null";  // no JSON form; null keeps the text readable
      return;
    }
    std::string text = DoubleToText(value);
    // The exponent is set aside so that the added ".0" and the precision limit act on the digits
    // alone: a text of 1E+20 ends as 1.0E+20.
    const std::size_t exponentAt = text.find('E');
    std::string exponent;
    if (exponentAt != std::string::npos) {
      exponent = text.substr(exponentAt);
      text.resize(exponentAt);
    }
    if (text.find('.') == std::string::npos)
      text += ".0";
    else
      text = EngineExtensions::LimitDecimalPrecision(text, '.', m_DecimalPrecision);
    m_Out += text;
    m_Out += exponent;
  }

  void WriteString(std::string_view text) {
    m_Out += '"';
    std::size_t i = 0;
    while (i < text.size()) {
      const auto byte = static_cast<unsigned char>(text[i]);
      // ASCII needs no decoding; for the rest DecodeUtf8 moves i past the whole sequence, which
      // the loop relies on to advance.
      if (byte < 0x80) {
        AppendUnit(static_cast<char16_t>(byte));
        ++i;
        continue;
      }
      const char32_t codePoint = DecodeUtf8(text, i);
      if (codePoint >= 0x10000) {
        // Code points above the 16-bit range are split into a surrogate pair. For U+1F600 the
        // offset is 0xF600: its upper bits 0x3D give 0xD83D and its lower ten bits 0x200 give
        // 0xDE00.
        const char32_t offset = codePoint - 0x10000;
        AppendUnit(static_cast<char16_t>(0xD800 + (offset >> 10)));
        AppendUnit(static_cast<char16_t>(0xDC00 + (offset & 0x3FF)));
      } else {
        AppendUnit(static_cast<char16_t>(codePoint));
      }
    }
    m_Out += '"';
  }

  void AppendUnit(char16_t unit) {
    switch (unit) {
      case u'"':
        m_Out += "\\\"";
        return;
      case u'\\':
        m_Out += "\\\\";
        return;
      case 8:
        m_Out += "\\b";
        return;
      case 9:
        m_Out += "\\t";
        return;
      case 10:
        m_Out += "\\n";
        return;
      case 12:
        m_Out += "\\f";
        return;
      case 13:
        m_Out += "\\r";
        return;
      default:
        break;
    }
    if (unit >= 32 && unit <= 126) {
      m_Out += static_cast<char>(unit);
      return;
    }
    static constexpr char c_Hex[] = "0123456789abcdef";
    const char escape[6] = {'\\',
                            'u',
                            c_Hex[(unit >> 12) & 15],
                            c_Hex[(unit >> 8) & 15],
                            c_Hex[(unit >> 4) & 15],
                            c_Hex[unit & 15]};
    m_Out.append(escape, sizeof(escape));
  }

  std::string m_Out;
  int m_DecimalPrecision;
};

// --- Reading ------------------------------------------------------------------------------------------

class Reader {
 public:
  // The reader holds a view, so the text must outlive it; JsonDecode keeps the converted string in
  // a local for that reason.
  Reader(std::u16string_view text, bool highPrecisionNumber)
      : m_Text(text), m_HighPrecisionNumber(highPrecisionNumber) {}

  std::size_t Position() const noexcept { return m_Position; }

  // Reads one value into `out`; false on a failure, with Position() where it stopped. `depth`
  // counts the containers around the value.
  bool ParseValue(Value& out, int depth) {
    const EToken token = PeekToken();
    switch (token) {
      case EToken::String:
        return ParseString(out);
      case EToken::Number:
        ParseNumber(out);
        return true;
      case EToken::CurlyOpen:
        return ParseObject(out, depth);
      case EToken::SquaredOpen:
        return ParseList(out, depth);
      case EToken::True:
        m_Position += 4;
        out = Value(true);
        return true;
      case EToken::False:
        m_Position += 5;
        out = Value(false);
        return true;
      case EToken::Null:
        m_Position += 4;
        out = Value();
        return true;
      case EToken::None:
        return false;
      default:
        // A closing bracket, comma or colon where a value must start is thrown, not returned as
        // false. In {"a":} the bracket is met at position 5, and the message holds the token name,
        // that position and the remaining text.
        throw MiniJson::ParseError(EnumName(token) + " / " + std::to_string(m_Position) + " / " +
                                   Utf16ToUtf8(m_Text.substr(m_Position)));
    }
  }

 private:
  bool AtEnd() const noexcept { return m_Position >= m_Text.size(); }
  std::size_t Remaining() const noexcept { return AtEnd() ? 0 : m_Text.size() - m_Position; }

  // Says which characters belong to the run that ParseNumber collects, not whether their order
  // makes a number; the parse functions decide that.
  static bool IsNumberCharacter(char16_t c) noexcept {
    return (c >= u'0' && c <= u'9') || c == u'+' || c == u'-' || c == u'.' || c == u'e' || c == u'E';
  }

  bool WordAhead(std::u16string_view word) const noexcept {
    return Remaining() >= word.size() && m_Text.substr(m_Position, word.size()) == word;
  }

  // Skips the blanks, then names the token at the position without moving past it.
  EToken PeekToken() noexcept {
    while (!AtEnd()) {
      const char16_t c = m_Text[m_Position];
      if (c != u' ' && c != u'\t' && c != u'\n' && c != u'\r') break;
      ++m_Position;
    }
    if (AtEnd()) return EToken::None;
    const char16_t c = m_Text[m_Position];
    switch (c) {
      case u'{':
        return EToken::CurlyOpen;
      case u'}':
        return EToken::CurlyClose;
      case u'[':
        return EToken::SquaredOpen;
      case u']':
        return EToken::SquaredClose;
      case u',':
        return EToken::Comma;
      case u':':
        return EToken::Colon;
      case u'"':
        return EToken::String;
      case u'-':
        return EToken::Number;
      case u'f':
        return WordAhead(u"false") ? EToken::False : EToken::None;
      case u't':
        return WordAhead(u"true") ? EToken::True : EToken::None;
      case u'n':
        return WordAhead(u"null") ? EToken::Null : EToken::None;
      default:
        return c >= u'0' && c <= u'9' ? EToken::Number : EToken::None;
    }
  }

  bool ParseObject(Value& out, int depth) {
    // Checked before the bracket is consumed, so the error index points at the bracket that goes
    // too deep.
    if (depth >= MiniJson::c_MaxDepth) return false;
    ++m_Position;  // '{'
    auto table = std::make_shared<ValueTable>();
    while (true) {
      switch (PeekToken()) {
        case EToken::None:
          return false;
        case EToken::Comma:
          // Commas are skipped wherever a name could start, so {"a":1,} reads like {"a":1}. The
          // continue restarts the outer loop, while the break below leaves only the switch.
          ++m_Position;
          continue;
        case EToken::CurlyClose:
          ++m_Position;
          // The result is handed over only at the closing bracket; on a failure out keeps what it
          // held.
          out = Value(std::move(table));
          return true;
        default:
          break;
      }
      Value name;
      // Names are read as ordinary values, so a number can be one; a null name fails.
      if (!ParseValue(name, depth + 1) || name.IsNull()) return false;
      if (PeekToken() != EToken::Colon) return false;
      ++m_Position;
      Value member;
      if (!ParseValue(member, depth + 1)) return false;
      // Set replaces the value under an equal name: {"a":1,"a":2} keeps 2.
      table->Set(std::move(name), std::move(member));
    }
  }

  bool ParseList(Value& out, int depth) {
    if (depth >= MiniJson::c_MaxDepth) return false;
    ++m_Position;  // '['
    auto list = std::make_shared<ValueList>();
    while (true) {
      switch (PeekToken()) {
        case EToken::None:
          return false;
        case EToken::Comma:
          ++m_Position;
          continue;
        case EToken::SquaredClose:
          ++m_Position;
          out = Value(std::move(list));
          return true;
        default:
          break;
      }
      Value element;
      if (!ParseValue(element, depth + 1)) return false;
      list->Add(std::move(element));
    }
  }

  static int HexDigit(char16_t c) noexcept {
    if (c >= u'0' && c <= u'9') return c - u'0';
    if (c >= u'a' && c <= u'f') return c - u'a' + 10;
    if (c >= u'A' && c <= u'F') return c - u'A' + 10;
    return -1;
  }

  bool ParseString(Value& out) {
    ++m_Position;  // '"'
    // One buffer serves all strings, as each is converted to its own UTF-8 text before another one
    // is read.
    m_Buffer.clear();
    while (true) {
      if (AtEnd()) return false;
      const char16_t c = m_Text[m_Position++];
      if (c == u'"') break;
      if (c != u'\\') {
        m_Buffer += c;
        continue;
      }
      if (AtEnd()) return false;
      const char16_t escaped = m_Text[m_Position++];
      switch (escaped) {
        case u'"':
        case u'\\':
        case u'/':
          m_Buffer += escaped;
          break;
        case u'b':
          m_Buffer += u'\b';
          break;
        case u'f':
          m_Buffer += u'\f';
          break;
        case u'n':
          m_Buffer += u'\n';
          break;
        case u'r':
          m_Buffer += u'\r';
          break;
        case u't':
          m_Buffer += u'\t';
          break;
        case u'u': {
          if (Remaining() < 4) return false;
          int unit = 0;
          for (std::size_t k = 0; k < 4; ++k) {
            const int digit = HexDigit(m_Text[m_Position + k]);
            if (digit < 0) {
              // Points the error index at the offending digit instead of at the start of the four.
              m_Position += k;
              return false;
            }
            unit = unit * 16 + digit;
          }
          m_Position += 4;
          m_Buffer += static_cast<char16_t>(unit);  // pairs combine in the conversion below
          break;
        }
        default:
          break;  // an unknown escape is dropped with its character
      }
    }
    out = Value(Utf16ToUtf8(m_Buffer));
    return true;
  }

  // Has no failure result: integer text that fits neither width is logged and read as -1, and
  // decoding goes on.
  void ParseNumber(Value& out) {
    std::string text;
    while (!AtEnd() && IsNumberCharacter(m_Text[m_Position]))
      text += static_cast<char>(m_Text[m_Position++]);
    // The decimal point alone selects a floating-point value; the precision flag then chooses
    // double over float.
    if (text.find('.') != std::string::npos) {
      if (m_HighPrecisionNumber)
        out = Value(EngineExtensions::ParseDouble(text));
      else
        out = Value(EngineExtensions::ParseFloat(text));
      return;
    }
    // The narrower type is tried first: 2147483647 becomes a 32-bit value, 2147483648 a 64-bit
    // one.
    if (const auto small = ParseInt32Invariant(text)) {
      out = Value(*small);
    } else if (const auto large = ParseInt64Invariant(text)) {
      out = Value(*large);
    } else {
      RQLog::Log("Error", "MiniJson.ParseNumber() failed - Unable to read: " + text);
      out = Value(std::int32_t{-1});
    }
  }

  std::u16string_view m_Text;
  std::size_t m_Position = 0;
  bool m_HighPrecisionNumber;
  std::u16string m_Buffer;  // the string being read, reused
};

int ClampedPosition(std::size_t position) noexcept {
  return position > static_cast<std::size_t>(INT_MAX) ? INT_MAX : static_cast<int>(position);
}

}  // namespace

// --- MiniJson -----------------------------------------------------------------------------------------

std::optional<std::string> MiniJson::JsonEncode(const Value& value, int indentLevel, int decimalPrecision) {
  Writer writer(decimalPrecision);
  // Each negative level becomes -1, the compact mark. A level above 0 suits text to be inserted
  // deeper in another: an outer container then starts with a line break and that many tabs.
  if (!writer.Write(value, indentLevel < 0 ? -1 : indentLevel, 0)) return std::nullopt;
  return std::move(writer.Text());
}

std::optional<Value> MiniJson::JsonDecode(std::string_view json, bool highPrecisionNumber) {
  EnsureRegistered();
  // Stored before reading starts, so the snippet belongs to this input even when a ParseError
  // leaves the method.
  s_LastDecode.assign(json);
  const std::u16string characters = Utf8ToUtf16(json);
  Reader reader(characters, highPrecisionNumber);
  Value result;
  bool read = false;
  try {
    read = reader.ParseValue(result, 0);
  } catch (const ParseError&) {
    s_LastErrorIndex = ClampedPosition(reader.Position());
    throw;
  }
  // Reading ends after one complete value; text behind it is not looked at.
  s_LastErrorIndex = read ? -1 : ClampedPosition(reader.Position());
  if (!read) return std::nullopt;
  return result;
}

bool MiniJson::LastDecodeSuccessful() {
  return s_LastErrorIndex == -1;
}

int MiniJson::GetLastErrorIndex() {
  return s_LastErrorIndex;
}

std::string MiniJson::GetLastErrorSnippet() {
  if (s_LastErrorIndex < 0) return "";
  // Converted again because the index counts UTF-16 units, which differ from byte offsets once the
  // text holds non-ASCII characters.
  const std::u16string characters = Utf8ToUtf16(s_LastDecode);
  if (characters.empty()) return "";
  const std::size_t index = static_cast<std::size_t>(s_LastErrorIndex);
  // Takes up to 5 units before the index and 15 after it. Index 20 in a text of 100 gives 15 to
  // 35, so 21 units; index 2 starts at 0. The end stops at the last unit.
  const std::size_t first = index > 5 ? index - 5 : 0;
  const std::size_t last = std::min(index + 15, characters.size() - 1);
  if (first > last) return "";
  return Utf16ToUtf8(std::u16string_view(characters).substr(first, last - first + 1));
}

void MiniJson::ResetState() {
  s_LastErrorIndex = -1;
  s_LastDecode.clear();
}

void MiniJson::EnsureRegistered() {
  // A static local is initialised once, so only the first decode registers the reset.
  static const bool s_Registered = ClassResets::Register(&MiniJson::ResetState);
  (void)s_Registered;
}

}  // namespace RQTools
