#include "toolkit/data/serial/MiniJson.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <system_error>
#include <utility>
#include <vector>

#include "toolkit/core/base/ClassResets.h"
#include "toolkit/core/engine/EngineExtensions.h"
#include "toolkit/core/log/RQLog.h"
#include "toolkit/core/value/NumberText.h"
#include "toolkit/core/value/TextEncoding.h"

namespace RQTools {

int MiniJson::s_LastErrorIndex = -1;
std::string MiniJson::s_LastDecode;

namespace {

using EToken = MiniJson::EToken;

// --- Writing ------------------------------------------------------------------------------------------

// How each byte is written inside a string: 0 as itself, 'u' as "\u00XX", another letter after a
// backslash, 1 for a byte from 0x80 up, which starts a UTF-8 sequence.
constexpr std::array<char, 256> MakeStringEscapes() {
  std::array<char, 256> escapes{};
  for (int c = 0; c < 32; ++c)
    escapes[static_cast<std::size_t>(c)] = 'u';
  escapes[8] = 'b';
  escapes[9] = 't';
  escapes[10] = 'n';
  escapes[12] = 'f';
  escapes[13] = 'r';
  escapes['"'] = '"';
  escapes['\\'] = '\\';
  escapes[127] = 'u';
  for (std::size_t c = 128; c < 256; ++c)
    escapes[c] = 1;
  return escapes;
}
constexpr auto c_StringEscapes = MakeStringEscapes();

// True when none of the eight bytes of `word` needs an escape: each is in 32..126 and neither '"'
// nor '\\'. (Carries and borrows between bytes only arise next to a byte that needs one.)
constexpr bool PlainWord(std::uint64_t word) noexcept {
  constexpr std::uint64_t c_Ones = 0x0101010101010101ull;
  constexpr std::uint64_t c_Highs = 0x8080808080808080ull;
  const auto zeros = [](std::uint64_t v) { return (v - c_Ones) & ~v; };
  const std::uint64_t controls = (word - 0x20 * c_Ones) & ~word;  // below 32
  const std::uint64_t high = (word + c_Ones) | word;              // 127 and up
  return ((controls | high | zeros(word ^ ('"' * c_Ones)) | zeros(word ^ ('\\' * c_Ones))) & c_Highs) == 0;
}

// The text is built in place in the string that is handed back, sized ahead of need: each write
// reserves what it may take (some writes copy whole blocks past their end), then writes through a
// cursor. The string starts at `capacity` characters (an estimate of the whole text, so that a
// save is written without growing) and is cut to the text at the end.
class Writer {
 public:
  Writer(int decimalPrecision, std::size_t capacity) : m_DecimalPrecision(decimalPrecision) {
    m_Text.resize(capacity);
    m_Cursor = m_Text.data();
    m_Limit = m_Cursor + m_Text.size();
  }

  std::string Finish() && {
    m_Text.resize(static_cast<std::size_t>(m_Cursor - m_Text.data()));
    return std::move(m_Text);
  }

  // Appends `value` at `level` (-1 compact); false when something inside has no form.
  // `depth` counts the containers around the value. Scalars are written here, inlined into the
  // loops over members; containers each by their own function.
  [[gnu::always_inline]] bool Write(const Value& value, int level, int depth) {
    switch (value.Kind()) {
      case EValueKind::Null:
        Put("null");
        return true;
      case EValueKind::Bool:
        if (value.As<bool>())
          Put("true");
        else
          Put("false");
        return true;
      case EValueKind::Int:
        WriteInteger(value.As<std::int32_t>());
        return true;
      case EValueKind::Byte:
        WriteInteger(value.As<std::uint8_t>());
        return true;
      case EValueKind::SByte:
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
      case EValueKind::Char: {
        Reserve(c_MaxUnitText + 2);
        char* out = m_Cursor;
        *out++ = '"';
        out = PutUnit(out, value.As<char16_t>());
        *out++ = '"';
        m_Cursor = out;
        return true;
      }
      case EValueKind::String:
      case EValueKind::StringUtf16:
        WriteString(value.AsString());
        return true;
      case EValueKind::ByteArray:
        return WriteIntegers(*value.AsByteArray(), level, depth);
      case EValueKind::IntArray:
        return WriteIntegers(*value.AsIntArray(), level, depth);
      case EValueKind::FloatArray:
        return WriteFloats(*value.AsFloatArray(), level, depth);
      case EValueKind::List:
        return WriteList(value.AsList()->Items(), level, depth);
      case EValueKind::Table:
        return WriteTable(*value.AsTable(), level, depth);
      default:
        return false;  // vectors, enumeration members, callables
    }
  }

 private:
  template <class Array>
  [[gnu::noinline]] bool WriteIntegers(const Array& items, int level, int depth) {
    return WriteContainer('[', ']', items.begin(), items.end(), level, depth, [&](auto item, int) {
      WriteInteger(item);
      return true;
    });
  }

  [[gnu::noinline]] bool WriteFloats(const Value::FloatArray& items, int level, int depth) {
    return WriteContainer('[', ']', items.begin(), items.end(), level, depth, [&](float item, int) {
      WriteNumber(item);
      return true;
    });
  }

  [[gnu::noinline]] bool WriteList(const ValueList::ItemList& items, int level, int depth) {
    return WriteContainer('[', ']', items.begin(), items.end(), level, depth,
                          [&](const Value& item, int inner) { return Write(item, inner, depth + 1); });
  }

  [[gnu::noinline]] bool WriteTable(const ValueTable& table, int level, int depth) {
    return WriteContainer('{', '}', table.begin(), table.end(), level, depth,
                          [&](const ValueTable::Entry& entry, int inner) {
                            if (entry.key.IsString()) {
                              WriteString(entry.key.AsString(), ':');
                            } else {
                              if (!Write(entry.key, -1, depth + 1)) return false;
                              Put(":");
                            }
                            return Write(entry.value, inner, depth + 1);
                          });
  }

  // Binary places of the fractions written directly (whole numbers included), and 5 to that
  // power: 2^-8 is 390625 x 10^-8.
  static constexpr int c_ShortBinaryPlaces = 8;
  static constexpr std::uint32_t c_FivePower = 390625;
  // By the number of decimals d: 10^(15 - d), the least whole part that leaves more than 15
  // digits (none with no decimals, the whole part being below 2^45).
  static constexpr std::uint64_t c_WholeLimits[c_ShortBinaryPlaces + 1] = {
      std::numeric_limits<std::uint64_t>::max(),
      100000000000000,
      10000000000000,
      1000000000000,
      100000000000,
      10000000000,
      1000000000,
      100000000,
      10000000};
  static constexpr char c_DigitPairs[] =
      "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
      "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
      "8081828384858687888990919293949596979899";

  // The longest text of one UTF-16 unit: "\uXXXX".
  static constexpr std::size_t c_MaxUnitText = 6;
  // Tabs are written eight at a time.
  static constexpr int c_TabBlock = 8;

  void Reserve(std::size_t size) {
    if (static_cast<std::size_t>(m_Limit - m_Cursor) < size) Grow(size);
  }

  [[gnu::noinline]] void Grow(std::size_t size) {
    const auto used = static_cast<std::size_t>(m_Cursor - m_Text.data());
    // Only the text so far is kept: the rest of the old room holds nothing yet.
    m_Text.resize(used);
    m_Text.resize(std::max(m_Text.capacity() * 2, used + size));
    m_Cursor = m_Text.data() + used;
    m_Limit = m_Text.data() + m_Text.size();
  }

  template <std::size_t N>
  void Put(const char (&text)[N]) {
    Reserve(N - 1);
    std::memcpy(m_Cursor, text, N - 1);
    m_Cursor += N - 1;
  }

  // `level` tabs (none below 1), where room for TabRoom(level) characters is reserved.
  static char* PutTabs(char* out, int level) noexcept {
    if (level <= 0) return out;
    if (level <= c_TabBlock) {
      std::memcpy(out, "\t\t\t\t\t\t\t\t", c_TabBlock);
    } else {
      std::memset(out, '\t', static_cast<std::size_t>(level));
    }
    return out + level;
  }

  static std::size_t TabRoom(int level) noexcept {
    return level > c_TabBlock ? static_cast<std::size_t>(level) : static_cast<std::size_t>(c_TabBlock);
  }

  // The shared layout of objects and lists; writeItem(item, level) writes one member. The cursor
  // is kept in a local between calls: stores through a char pointer could alias the member.
  template <class Iterator, class WriteItem>
  bool WriteContainer(char open, char close, Iterator first, Iterator last, int level, int depth,
                      WriteItem&& writeItem) {
    if (depth >= MiniJson::c_MaxDepth) return false;
    const bool compact = level < 0;
    const int inner = compact ? -1 : level + 1;
    Reserve(TabRoom(level) + 3);
    char* out = m_Cursor;
    if (level > 0) *out++ = '\n';
    out = PutTabs(out, level);
    *out++ = open;
    if (!compact) *out++ = '\n';
    m_Cursor = out;
    for (Iterator it = first; it != last; ++it) {
      Reserve(TabRoom(inner) + 3);
      out = m_Cursor;
      if (it != first) {
        std::memcpy(out, ", \n", 3);
        out += compact ? 2 : 3;
      }
      m_Cursor = PutTabs(out, inner);
      if (!writeItem(*it, inner)) return false;
    }
    Reserve(TabRoom(level) + 2);
    out = m_Cursor;
    if (!compact) *out++ = '\n';
    out = PutTabs(out, level);
    *out++ = close;
    m_Cursor = out;
    return true;
  }

  void WriteInteger(std::int32_t value) {
    Reserve(c_IntTextCapacity);
    if (static_cast<std::uint32_t>(value) < 100) {
      // One or two digits (revisions, counts, small lists) straight from the table of pairs; two
      // characters are stored either way.
      const auto small = static_cast<std::size_t>(value);
      const std::size_t digits = small < 10 ? 1 : 2;
      std::memcpy(m_Cursor, c_DigitPairs + 2 * small + (2 - digits), 2);
      m_Cursor += digits;
      return;
    }
    m_Cursor = IntToChars(m_Cursor, value);
  }

  // 15 significant digits, always with a decimal point (before the exponent, if any).
  void WriteNumber(double value) {
    if (!std::isfinite(value)) {
      Put("null");  // no JSON form; null keeps the text readable
      return;
    }
    Reserve(c_DoubleTextCapacity + 2);
    NumberTextParts text;
    if (!ShortBinaryChars(m_Cursor, value, text)) text = DoubleToChars(m_Cursor, value);
    char* const mantissaEnd = text.exponent != nullptr ? text.exponent : text.end;
    const auto exponentSize = static_cast<std::size_t>(text.end - mantissaEnd);
    // Where the mantissa should end; the exponent moves there.
    char* cut = mantissaEnd;
    if (text.point == nullptr) {
      cut += 2;  // ".0" follows
    } else if (m_DecimalPrecision >= 0 && mantissaEnd - text.point - 1 > m_DecimalPrecision) {
      cut = text.point + 1 + (m_DecimalPrecision > 0 ? m_DecimalPrecision : 1);
    }
    if (exponentSize > 0 && cut != mantissaEnd) std::memmove(cut, mantissaEnd, exponentSize);
    if (text.point == nullptr) {
      mantissaEnd[0] = '.';
      mantissaEnd[1] = '0';
    } else if (m_DecimalPrecision == 0) {
      text.point[1] = '0';  // a cut down to the point keeps one zero
    }
    m_Cursor = cut + exponentSize;
  }

  // The text DoubleToChars gives for a finite value that is a whole number or a fraction of at
  // most c_ShortBinaryPlaces binary places, of at most 15 significant digits, written here
  // directly: such a value is its own exact decimal (k binary places give k decimals, the last a
  // 5), so no rounding is involved. False, writing nothing, for any other value.
  static bool ShortBinaryChars(char* out, double value, NumberTextParts& parts) noexcept {
    constexpr int c_Places = c_ShortBinaryPlaces;
    // The magnitude in units of 2^-c_Places, a whole number below 2^53 (so the whole part is
    // below 2^45: at most 14 digits).
    const double scaled = std::fabs(value) * static_cast<double>(1u << c_Places);
    if (!(scaled < 0x1p53)) return false;
    const auto units = static_cast<std::uint64_t>(scaled);
    if (static_cast<double>(units) != scaled) return false;
    const std::uint64_t whole = units >> c_Places;
    const auto fraction = static_cast<std::uint32_t>(units & ((1u << c_Places) - 1));
    // Decimals: the binary places that the fraction uses.
    const int decimals = fraction == 0 ? 0 : c_Places - std::countr_zero(fraction);
    if (whole >= c_WholeLimits[decimals]) return false;  // more than 15 digits in all
    // -0.0 is no less than 0 and keeps no sign.
    if (value < 0) *out++ = '-';
    out = IntToChars(out, static_cast<std::int64_t>(whole));
    if (decimals != 0) {
      parts.point = out;
      *out++ = '.';
      // The fraction times 10^c_Places, all c_Places digits (leading zeros included); only the
      // first `decimals` count, the rest are zeros past the text.
      std::uint32_t digits = fraction * c_FivePower;
      for (int pair = c_Places / 2 - 1; pair >= 0; --pair) {
        std::memcpy(out + 2 * pair, c_DigitPairs + 2 * (digits % 100), 2);
        digits /= 100;
      }
      out += decimals;
    }
    parts.end = out;
    return true;
  }

  // The string in quotes, then `after` unless it is 0. Plain text is copied here, eight bytes a
  // step and a rest of fewer in two overlapping pieces; text with escapes goes on in
  // WriteEscapedString.
  [[gnu::always_inline]] void WriteString(std::string_view text, char after = 0) {
    // Each byte gives at most six characters (a control byte, or a third of a surrogate pair).
    Reserve(text.size() * c_MaxUnitText + 3);
    char* out = m_Cursor;
    *out++ = '"';
    const char* p = text.data();
    const char* const end = p + text.size();
    while (end - p >= 8 && PlainWord(Load8(p))) {
      std::memcpy(out, p, 8);
      out += 8;
      p += 8;
    }
    const auto rest = end - p;
    if (rest >= 8   ? false
        : rest >= 4 ? CopyPlainRest<4>(out, p, rest)
        : rest >= 2 ? CopyPlainRest<2>(out, p, rest)
                    : rest == 1 && CopyPlainRest<1>(out, p, rest)) {
      out += rest;
      p = end;
    }
    if (p < end) out = WriteEscapedString(out, text, p);
    *out++ = '"';
    if (after != 0) *out++ = after;
    m_Cursor = out;
  }

  // The rest of the string from `p` on, byte by byte.
  [[gnu::noinline]] static char* WriteEscapedString(char* out, std::string_view text,
                                                    const char* p) noexcept {
    const char* const end = text.data() + text.size();
    while (p < end) {
      const auto byte = static_cast<unsigned char>(*p);
      const char escape = c_StringEscapes[byte];
      if (escape == 0) {
        *out++ = *p++;
      } else if (escape != 1) {
        ++p;
        if (escape == 'u') {
          out = PutEscapedUnit(out, byte);
        } else {
          *out++ = '\\';
          *out++ = escape;
        }
      } else {
        std::size_t index = static_cast<std::size_t>(p - text.data());
        const char32_t codePoint = DecodeUtf8(text, index);
        p = text.data() + index;
        if (codePoint >= 0x10000) {
          const char32_t offset = codePoint - 0x10000;
          out = PutEscapedUnit(out, static_cast<char16_t>(0xD800 + (offset >> 10)));
          out = PutEscapedUnit(out, static_cast<char16_t>(0xDC00 + (offset & 0x3FF)));
        } else {
          out = PutEscapedUnit(out, static_cast<char16_t>(codePoint));
        }
      }
    }
    return out;
  }

  // Eight bytes as a word.
  static std::uint64_t Load8(const char* p) noexcept {
    std::uint64_t word;
    std::memcpy(&word, p, 8);
    return word;
  }

  // Copies the `rest` bytes from `p` (Size <= rest <= 2 * Size, Size 1, 2 or 4) as two overlapping
  // pieces when they are all plain; false, copying nothing, otherwise.
  template <std::size_t Size>
  static bool CopyPlainRest(char* out, const char* p, std::ptrdiff_t rest) noexcept {
    using Piece = std::conditional_t<Size == 4, std::uint32_t,
                                     std::conditional_t<Size == 2, std::uint16_t, std::uint8_t>>;
    const char* last = p + rest - static_cast<std::ptrdiff_t>(Size);
    Piece first{};
    Piece second{};
    std::memcpy(&first, p, Size);
    std::memcpy(&second, last, Size);
    // Both pieces in one word, any bytes above them a plain letter.
    std::uint64_t word = std::uint64_t{first} | (std::uint64_t{second} << (8 * Size));
    if constexpr (Size < 4) word |= 0x6161616161616161ull << (16 * Size);
    if (!PlainWord(word)) return false;
    std::memcpy(out, &first, Size);
    std::memcpy(out + (last - p), &second, Size);
    return true;
  }

  // One UTF-16 unit inside a string, where room for c_MaxUnitText characters is reserved.
  static char* PutUnit(char* out, char16_t unit) noexcept {
    const char escape = unit < 0x80 ? c_StringEscapes[unit] : 'u';
    if (escape == 0) {
      *out++ = static_cast<char>(unit);
    } else if (escape != 'u') {
      *out++ = '\\';
      *out++ = escape;
    } else {
      out = PutEscapedUnit(out, unit);
    }
    return out;
  }

  static char* PutEscapedUnit(char* out, char16_t unit) noexcept {
    static constexpr char c_Hex[] = "0123456789abcdef";
    out[0] = '\\';
    out[1] = 'u';
    out[2] = c_Hex[(unit >> 12) & 15];
    out[3] = c_Hex[(unit >> 8) & 15];
    out[4] = c_Hex[(unit >> 4) & 15];
    out[5] = c_Hex[unit & 15];
    return out + 6;
  }

  std::string m_Text;
  char* m_Cursor = nullptr;
  char* m_Limit = nullptr;
  int m_DecimalPrecision;
};

// --- Reading ------------------------------------------------------------------------------------------

constexpr std::array<bool, 256> MakeBlanks() {
  std::array<bool, 256> blanks{};
  blanks[' '] = blanks['\t'] = blanks['\n'] = blanks['\r'] = true;
  return blanks;
}
constexpr auto c_Blanks = MakeBlanks();

// Reads the UTF-8 text as it stands, a byte at a time. Positions are byte offsets while reading; a
// failure turns its offset into UTF-16 units of the text, which is exact because reading stops only
// where a code point starts. Strings are decoded as the UTF-16 text would be: the units of the text and
// of its escapes in one sequence, where a surrogate pair combines and a lone half gives U+FFFD.
//
// Values are returned by value, so that each is built where it ends up; a failure sets m_Failed
// and gives Null (whatever was read around it is then dropped). The position travels in a local
// pointer, handed to the next step and back; m_Cursor holds it where a step ends (or fails), for
// the caller to go on from and for the error position.
class Reader {
 public:
  Reader(std::string_view text, bool highPrecisionNumber)
      : m_Text(text),
        m_Cursor(text.data()),
        m_End(text.data() + text.size()),
        m_HighPrecisionNumber(highPrecisionNumber) {}

  bool Failed() const noexcept { return m_Failed; }
  // The position reached, in UTF-16 units.
  std::size_t Position() const noexcept { return Utf16Length(m_Text.substr(0, Offset())); }

  // Reads one value from the start of the text, after a UTF-8 byte-order mark when there is one (an
  // editor may have saved the file with it; positions still count it).
  Value Parse() {
    const char* start = m_Text.data();
    if (m_Text.starts_with(c_ByteOrderMark)) start += c_ByteOrderMark.size();
    return ParseValue(start, 0);
  }

 private:
  // Room for the members of a new object or list, enough for the save's entry tables ({"Rev",
  // "Value"}) and short lists without growing.
  static constexpr std::size_t c_TableCapacity = 2;
  static constexpr std::string_view c_ByteOrderMark = "\xEF\xBB\xBF";
  static constexpr std::size_t c_ListCapacity = 4;
  // A table's storage doubles up to this many members; see GrowTable for what follows.
  static constexpr std::size_t c_DoublingMembers = 16;

  // A failure at `p`.
  Value Fail(const char* p) noexcept {
    m_Cursor = p;
    m_Failed = true;
    return Value();
  }

  std::size_t Offset() const noexcept { return static_cast<std::size_t>(m_Cursor - m_Text.data()); }

  static bool IsNumberCharacter(char c) noexcept {
    return (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.' || c == 'e' || c == 'E';
  }
  static bool IsDigit(char c) noexcept { return c >= '0' && c <= '9'; }

  bool WordAhead(const char* p, std::string_view word) const noexcept {
    return static_cast<std::size_t>(m_End - p) >= word.size() && std::string_view(p, word.size()) == word;
  }

  // The first byte from `p` that is no blank.
  const char* SkipBlanks(const char* p) const noexcept {
    while (p < m_End && c_Blanks[static_cast<unsigned char>(*p)])
      ++p;
    return p;
  }

  // The token of a closing bracket, colon or comma, for the error when one stands where a value
  // is expected.
  static EToken Misplaced(char c) noexcept {
    switch (c) {
      case '}':
        return EToken::CurlyClose;
      case ']':
        return EToken::SquaredClose;
      case ',':
        return EToken::Comma;
      default:
        return EToken::Colon;
    }
  }

  // Reads the value at `p` (after blanks); m_Cursor ends past it. `depth` counts the containers
  // around it.
  Value ParseValue(const char* p, int depth) {
    p = SkipBlanks(p);
    if (p == m_End) return Fail(p);
    switch (*p) {
      case '"': {
        std::string_view text;
        p = ParseString(p, text);
        if (p == nullptr) return Value();
        m_Cursor = p;
        return Value(text);
      }
      case '{':
        return ParseObject(p, depth);
      case '[':
        return ParseList(p, depth);
      case '-':
      case '0':
      case '1':
      case '2':
      case '3':
      case '4':
      case '5':
      case '6':
      case '7':
      case '8':
      case '9':
        return ParseNumber(p);
      case 't':
        if (!WordAhead(p, "true")) return Fail(p);
        m_Cursor = p + 4;
        return Value(true);
      case 'f':
        if (!WordAhead(p, "false")) return Fail(p);
        m_Cursor = p + 5;
        return Value(false);
      case 'n':
        if (!WordAhead(p, "null")) return Fail(p);
        m_Cursor = p + 4;
        return Value();
      case '}':
      case ']':
      case ',':
      case ':':
        m_Cursor = p;
        throw MiniJson::ParseError(EnumName(Misplaced(*p)) + " / " + std::to_string(Position()) + " / " +
                                   Utf16ToUtf8(Utf8ToUtf16(m_Text.substr(Offset()))));
      default:
        return Fail(p);
    }
  }

  // The value at `p`, read where it is converted to a Value: an element built from it is read
  // straight into its place, with no move.
  struct ValueAt {
    Reader& reader;
    const char* p;
    int depth;
    operator Value() const { return reader.ParseValue(p, depth); }  // NOLINT(google-explicit-constructor)
  };
  // A text, the same way.
  struct TextValue {
    std::string_view text;
    operator Value() const { return Value(text); }  // NOLINT(google-explicit-constructor)
  };

  // `p` is at '{'. The members are gathered first and the table is built from them in one step.
  Value ParseObject(const char* p, int depth) {
    if (depth >= MiniJson::c_MaxDepth) return Fail(p);
    const char* const open = p++;
    ValueTable::EntryList members;
    members.reserve(c_TableCapacity);
    while (true) {
      p = SkipBlanks(p);
      if (p == m_End) return Fail(p);
      switch (*p) {
        case ',':
          ++p;
          continue;
        case '}':
          m_Cursor = p + 1;
          return Value(std::allocate_shared<ValueTable>(CachedAllocator<ValueTable>(), std::move(members)));
        case '"': {
          // The usual key. Its text is taken before the member is read, which may reuse the buffer.
          std::string_view key;
          p = ParseString(p, key);
          if (p == nullptr) return Value();
          p = SkipBlanks(p);
          if (p == m_End || *p != ':') return Fail(p);
          if (members.size() == members.capacity() && members.size() >= c_DoublingMembers) [[unlikely]]
            GrowTable(members, open, p);
          members.emplace_back(TextValue{key}, ValueAt{*this, p + 1, depth + 1});
          break;
        }
        default:
          if (!ParseOtherMember(members, open, p, depth)) return Value();
          break;
      }
      if (m_Failed) return Value();
      p = m_Cursor;
    }
  }

  // Makes room in the full storage of a table that opened at `open` and has read up to `p`: for as
  // many members as the rest of the text holds at the rate of those read so far, at least twice and
  // at most four times as many as it has. A large table, as a save's, then grows in a few steps to
  // about its size, instead of moving its members at every doubling and keeping up to twice the room.
  [[gnu::noinline]] void GrowTable(ValueTable::EntryList& members, const char* open, const char* p) {
    const std::size_t count = members.size();
    // Each member read took a few bytes at least.
    const std::size_t perMember = std::max<std::size_t>(static_cast<std::size_t>(p - open) / count, 1);
    const std::size_t estimate = count + static_cast<std::size_t>(m_End - p) / perMember + 1;
    members.reserve(std::clamp(estimate, 2 * count, 4 * count));
  }

  // A member whose key is no string, at `p`; false on a failure.
  bool ParseOtherMember(ValueTable::EntryList& members, const char* open, const char* p, int depth) {
    const char* const start = p;
    Value name = ParseValue(p, depth + 1);
    if (m_Failed) return false;
    p = SkipBlanks(m_Cursor);
    if (name.IsNull()) {
      Fail(m_Cursor);  // where the null key ended
      return false;
    }
    if (p == m_End || *p != ':') {
      Fail(p);
      return false;
    }
    Value member = ParseValue(p + 1, depth + 1);
    if (m_Failed) return false;
    if (members.size() == members.capacity() && members.size() >= c_DoublingMembers) [[unlikely]]
      GrowTable(members, open, start);
    members.emplace_back(std::move(name), std::move(member));
    return true;
  }

  // `p` is at '['.
  Value ParseList(const char* p, int depth) {
    if (depth >= MiniJson::c_MaxDepth) return Fail(p);
    ++p;
    ValueList::ItemList items;
    items.reserve(c_ListCapacity);
    while (true) {
      p = SkipBlanks(p);
      if (p == m_End) return Fail(p);
      switch (*p) {
        case ',':
          ++p;
          continue;
        case ']':
          m_Cursor = p + 1;
          return Value(std::allocate_shared<ValueList>(CachedAllocator<ValueList>(), std::move(items)));
        default:
          // Grown by half: the short lists of saves stay in the block cache's sizes.
          if (items.size() == items.capacity()) items.reserve(items.size() + items.size() / 2);
          items.emplace_back(ValueAt{*this, p, depth + 1});
          if (m_Failed) return Value();
          p = m_Cursor;
      }
    }
  }

  static int HexDigit(char c) noexcept {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  }

  // True when the text from `from` holds at least `count` UTF-16 units.
  bool HasUnits(const char* from, std::size_t count) const noexcept {
    std::size_t index = static_cast<std::size_t>(from - m_Text.data());
    std::size_t units = 0;
    while (units < count && index < m_Text.size())
      units += DecodeUtf8(m_Text, index) >= 0x10000 ? 2 : 1;
    return units >= count;
  }

  // A high surrogate from an escape waits for the unit after it.
  static void FlushPendingHalf(std::string& out, char32_t& pending) {
    if (pending == 0) return;
    AppendUtf8(out, c_ReplacementCharacter);
    pending = 0;
  }

  static void AddUnit(std::string& out, char32_t& pending, char32_t unit) {
    if (unit >= 0xDC00 && unit <= 0xDFFF && pending != 0) {
      AppendUtf8(out, 0x10000 + ((pending - 0xD800) << 10) + (unit - 0xDC00));
      pending = 0;
      return;
    }
    FlushPendingHalf(out, pending);
    if (unit >= 0xD800 && unit <= 0xDBFF)
      pending = unit;
    else
      AppendUtf8(out, unit);  // a lone low half gives U+FFFD
  }

  // Reads the string at `p` (its opening quote); gives the position past its closing quote, or
  // nullptr when it is malformed (a failure). `text` is the string's own text or the reader's
  // buffer, valid until the next string is read.
  const char* ParseString(const char* p, std::string_view& text) {
    const char* const start = ++p;
    // The usual string: plain ASCII up to the closing quote, taken as it stands.
    while (p < m_End) {
      const auto byte = static_cast<unsigned char>(*p);
      if (byte == '"') {
        text = std::string_view(start, static_cast<std::size_t>(p - start));
        return p + 1;
      }
      if (byte == '\\' || byte >= 0x80) break;
      ++p;
    }
    return ParseEscapedString(start, p, text);
  }

  // The rest of a string from `p` on, after the plain text from `start`, into the buffer.
  const char* ParseEscapedString(const char* start, const char* p, std::string_view& text) {
    const char* const end = m_End;
    std::string& out = m_Buffer;
    out.assign(start, p);
    char32_t pending = 0;
    while (true) {
      if (p == end) {
        Fail(p);
        return nullptr;
      }
      const auto byte = static_cast<unsigned char>(*p);
      if (byte == '"') break;
      if (byte >= 0x80) {
        // A well-formed sequence is copied as it stands; an ill-formed one reads as U+FFFD.
        std::size_t index = static_cast<std::size_t>(p - m_Text.data());
        const char32_t codePoint = DecodeUtf8(m_Text, index);
        FlushPendingHalf(out, pending);
        if (codePoint == c_ReplacementCharacter)
          AppendUtf8(out, codePoint);
        else
          out.append(p, m_Text.data() + index);
        p = m_Text.data() + index;
        continue;
      }
      ++p;
      if (byte != '\\') {
        FlushPendingHalf(out, pending);
        out += static_cast<char>(byte);
        continue;
      }
      if (p == end) {
        Fail(p);
        return nullptr;
      }
      const char escaped = *p++;
      char plain = 0;
      switch (escaped) {
        case '"':
        case '\\':
        case '/':
          plain = escaped;
          break;
        case 'b':
          plain = '\b';
          break;
        case 'f':
          plain = '\f';
          break;
        case 'n':
          plain = '\n';
          break;
        case 'r':
          plain = '\r';
          break;
        case 't':
          plain = '\t';
          break;
        case 'u': {
          // Four hexadecimal digits; with fewer than four UTF-16 units left it stops after the "u".
          char32_t unit = 0;
          for (std::size_t k = 0; k < 4; ++k) {
            const int digit = end - p > static_cast<std::ptrdiff_t>(k) ? HexDigit(p[k]) : -1;
            if (digit < 0) {
              Fail(HasUnits(p, 4) ? p + k : p);
              return nullptr;
            }
            unit = unit * 16 + static_cast<char32_t>(digit);
          }
          p += 4;
          AddUnit(out, pending, unit);
          continue;
        }
        default:
          // An unknown escape is dropped with its character, which is one UTF-16 unit: of a
          // character beyond U+FFFF the low half stays.
          if (static_cast<unsigned char>(escaped) >= 0x80) {
            std::size_t index = static_cast<std::size_t>(p - 1 - m_Text.data());
            const char32_t codePoint = DecodeUtf8(m_Text, index);
            p = m_Text.data() + index;
            if (codePoint >= 0x10000) AddUnit(out, pending, 0xDC00 + ((codePoint - 0x10000) & 0x3FF));
          }
          continue;
      }
      FlushPendingHalf(out, pending);
      out += plain;
    }
    FlushPendingHalf(out, pending);
    text = out;
    return p + 1;  // past '"'
  }

  // A number in the forms the writer gives: "-"? digits, or "-"? digits "." digits with an
  // optional exponent ("e" or "E", a sign, digits), read in one pass. `mantissa` is the value of the
  // whole digits when `small`: at most c_MaxIntDigits of them without leading zeros.
  struct PlainNumber {
    bool plain = false;  // the whole run has one of the forms
    bool decimal = false;
    bool negative = false;
    bool small = false;
    std::uint64_t mantissa = 0;
  };

  // At most nine digits always fit in an Int.
  static constexpr int c_MaxIntDigits = 9;

  // The end of the run of decimal digits from `p`.
  const char* SkipDigits(const char* p) const noexcept {
    while (p < m_End && IsDigit(*p))
      ++p;
    return p;
  }

  // Scans the run of number characters from `p` (m_Cursor ends past it) and reads its plain form.
  PlainNumber ScanNumber(const char* p) noexcept {
    PlainNumber number;
    number.negative = p < m_End && *p == '-';
    if (number.negative) ++p;
    // The whole digits are read as they are scanned; past 19 of them the value wraps (unsigned),
    // and is then not used.
    const char* whole = p;
    std::uint64_t mantissa = 0;
    for (; p < m_End && IsDigit(*p); ++p)
      mantissa = mantissa * 10 + static_cast<std::uint64_t>(*p - '0');
    bool plain = p > whole;
    if (p - whole > c_MaxIntDigits) {
      // Many digits: small only after enough leading zeros, which add nothing to the value.
      while (whole < p && *whole == '0')
        ++whole;
    }
    number.small = p - whole <= c_MaxIntDigits;
    number.mantissa = mantissa;
    if (plain && p < m_End && *p == '.') {
      number.decimal = true;
      const char* fraction = ++p;
      p = SkipDigits(p);
      plain = p > fraction;
      if (plain && p < m_End && (*p == 'e' || *p == 'E')) {
        ++p;
        if (p < m_End && (*p == '-' || *p == '+')) ++p;
        const char* first = p;
        p = SkipDigits(p);
        plain = p > first;
      }
    }
    // The run goes on: not a plain form.
    for (; p < m_End && IsNumberCharacter(*p); ++p)
      plain = false;
    number.plain = plain;
    m_Cursor = p;
    return number;
  }

  // A plain decimal read to F by from_chars; nullopt where it fails.
  template <class F>
  static std::optional<F> PlainDecimal(std::string_view text) noexcept {
    F value{};
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    if (result.ec != std::errc() || result.ptr != text.data() + text.size()) return std::nullopt;
    return value;
  }

  // `start` is at the number's first character.
  Value ParseNumber(const char* start) {
    const PlainNumber number = ScanNumber(start);
    const std::string_view text(start, static_cast<std::size_t>(m_Cursor - start));
    const bool decimal = number.plain ? number.decimal : text.find('.') != std::string_view::npos;
    if (decimal) {
      if (m_HighPrecisionNumber) {
        const std::optional<double> plain = number.plain ? PlainDecimal<double>(text) : std::nullopt;
        return Value(plain ? *plain : EngineExtensions::ParseDouble(text));
      }
      const std::optional<float> plain = number.plain ? PlainDecimal<float>(text) : std::nullopt;
      return Value(plain ? *plain : EngineExtensions::ParseFloat(text));
    }
    if (number.plain && number.small) {
      const auto magnitude = static_cast<std::int32_t>(number.mantissa);
      return Value(number.negative ? -magnitude : magnitude);
    }
    if (const auto int32 = ParseInt32Invariant(text)) return Value(*int32);
    if (const auto large = ParseInt64Invariant(text)) return Value(*large);
    RQLog::Log(LogCategory::c_Error, "MiniJson.ParseNumber() failed - Unable to read: " + std::string(text));
    return Value(std::int32_t{-1});
  }

  std::string_view m_Text;
  const char* m_Cursor;
  const char* m_End;
  bool m_HighPrecisionNumber;
  bool m_Failed = false;
  std::string m_Buffer;  // the last string with escapes or non-ASCII text
};

// The room a text starts with: by the members of the outermost list or table (a save's entry
// takes about 45 characters), at least c_BuilderCapacity.
std::size_t TextEstimate(const Value& value) noexcept {
  constexpr std::size_t c_MemberText = 48;
  std::size_t members = 0;
  if (const ValueTable* table = value.TryGetTable())
    members = table->Count();
  else if (const ValueList* list = value.TryGetList())
    members = list->Count();
  // Capped so that an estimate never asks for more than a few megabytes ahead of need.
  constexpr std::size_t c_MaxMembers = std::size_t{1} << 16;
  return std::max(static_cast<std::size_t>(MiniJson::c_BuilderCapacity),
                  std::min(members, c_MaxMembers) * c_MemberText);
}

int ClampedPosition(std::size_t position) noexcept {
  return position > static_cast<std::size_t>(INT_MAX) ? INT_MAX : static_cast<int>(position);
}

}  // namespace

// --- MiniJson -----------------------------------------------------------------------------------------

std::optional<std::string> MiniJson::JsonEncode(const Value& value, int indentLevel, int decimalPrecision) {
  Writer writer(decimalPrecision, TextEstimate(value));
  if (!writer.Write(value, indentLevel < 0 ? -1 : indentLevel, 0)) return std::nullopt;
  return std::move(writer).Finish();
}

std::optional<Value> MiniJson::JsonDecode(std::string_view json, bool highPrecisionNumber) {
  EnsureRegistered();
  Reader reader(json, highPrecisionNumber);
  Value result;
  try {
    result = reader.Parse();
  } catch (const ParseError&) {
    s_LastDecode.assign(json);
    s_LastErrorIndex = ClampedPosition(reader.Position());
    throw;
  } catch (...) {
    s_LastDecode.assign(json);
    throw;
  }
  if (reader.Failed()) {
    s_LastDecode.assign(json);  // kept for the snippet
    s_LastErrorIndex = ClampedPosition(reader.Position());
    return std::nullopt;
  }
  s_LastDecode.clear();  // a success has no snippet
  s_LastErrorIndex = -1;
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
  const std::u16string characters = Utf8ToUtf16(s_LastDecode);
  if (characters.empty()) return "";
  const std::size_t index = static_cast<std::size_t>(s_LastErrorIndex);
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
  ClassResets::RegisterOnce<&MiniJson::ResetState>();
}

}  // namespace RQTools
