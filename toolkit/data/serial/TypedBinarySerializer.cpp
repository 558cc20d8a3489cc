/*
 * Turns values into tagged bytes and back. A value is a one-byte tag and a body; untyped data
 * leaves out the outermost tag and stores ints and lengths as varints, while the items inside
 * lists and tables are typed in both forms. The public functions set up a short-lived Writer or
 * Reader for one value. The Writer appends through raw pointers and keeps its bytes only if Done
 * was called before it is destroyed; the Reader moves the caller's index. A wrong tag is logged
 * and sets the error flag, while data that ends too early raises BoundsError. The Base64 pair at
 * the end works on plain bytes and knows nothing of the tags.
 */
#include "toolkit/data/serial/TypedBinarySerializer.h"

#include <bit>
#include <cstring>
#include <limits>
#include <optional>
#include <stdexcept>

#include "toolkit/core/log/RQLog.h"
#include "toolkit/core/value/TextEncoding.h"
#include "toolkit/core/value/ValuePrefetch.h"
#include "toolkit/data/serial/BinarySerializer.h"

namespace RQTools {
namespace {

// Floats and doubles are copied as they lie in memory, low byte first, while shorts and typed ints
// are put together by shifts, high byte first. Only the copied ones depend on the machine.
static_assert(std::endian::native == std::endian::little,
              "the raw float forms assume a little-endian machine");

using Bytes = TypedBinarySerializer::Bytes;
using Data = TypedBinarySerializer::Data;
using ByteArray = Value::ByteArray;
using IntArray = Value::IntArray;
using FloatArray = Value::FloatArray;

constexpr std::uint8_t Tag(EType type) noexcept {
  return static_cast<std::uint8_t>(type);
}

// Eight bytes at a time: no byte of the text has its top bit set.
bool IsAscii(std::string_view text) noexcept {
  const char* p = text.data();
  std::size_t left = text.size();
  // It only matters whether a top bit occurred anywhere, so the bytes are ORed together and tested
  // once at the end. The tail's bytes land in the lowest byte of `bits`, which the same mask
  // covers.
  std::uint64_t bits = 0;
  for (; left >= 8; left -= 8, p += 8) {
    std::uint64_t word;
    // memcpy because the text may start at any address; reading through a cast pointer would need
    // alignment.
    std::memcpy(&word, p, 8);
    bits |= word;
  }
  for (; left > 0; --left, ++p)
    bits |= static_cast<unsigned char>(*p);
  return (bits & 0x8080808080808080ull) == 0;
}

// Copies the text to `out` and tells whether it was all ASCII. Short texts go in two overlapping
// moves of 8 (or 4) bytes from each end, longer ones 16 bytes a step and the last 16 from the end,
// so that a text's length costs few branches (the texts of a tree vary in length).
bool CopyAscii(std::uint8_t* out, std::string_view text) noexcept {
  // All n bytes are stored even when the answer is false, so `out` needs room for n bytes, and a
  // caller that gets false must write over them or leave them beyond its cursor.
  const char* p = text.data();
  const std::size_t n = text.size();
  const auto move8 = [&](std::size_t at) {
    std::uint64_t word;
    std::memcpy(&word, p + at, 8);
    std::memcpy(out + at, &word, 8);
    return word;
  };
  std::uint64_t bits = 0;
  if (n > 16) {
    std::size_t at = 0;
    // The strict < leaves the last 1 to 16 bytes to the move from the end. For n = 40 the loop
    // copies bytes 0-31 and the end move 24-39; for n = 32 they copy 0-15 and 16-31 without
    // overlap.
    for (; at + 16 < n; at += 16)
      bits |= move8(at) | move8(at + 8);
    bits |= move8(n - 16) | move8(n - 8);
  } else if (n >= 8) {
    // For n = 11 the two moves cover bytes 0-7 and 3-10; the overlap stores the same bytes twice.
    bits = move8(0) | move8(n - 8);
  } else if (n >= 4) {
    std::uint32_t first;
    std::uint32_t last;
    std::memcpy(&first, p, 4);
    std::memcpy(&last, p + n - 4, 4);
    std::memcpy(out, &first, 4);
    std::memcpy(out + n - 4, &last, 4);
    // Four to seven bytes fill only the low half of `bits`, where the mask still has a bit for
    // each byte.
    bits = first | last;
  } else if (n > 0) {
    // One to three bytes: the first, the middle and the last.
    out[0] = static_cast<std::uint8_t>(p[0]);
    // For n = 1 all three indexes are 0, for n = 2 they are 0, 1, 1 and for n = 3 they are 0, 1,
    // 2, so no byte is missed and no branch on n is needed.
    out[n / 2] = static_cast<std::uint8_t>(p[n / 2]);
    out[n - 1] = static_cast<std::uint8_t>(p[n - 1]);
    bits = static_cast<unsigned char>(p[0]) | static_cast<unsigned char>(p[n / 2]) |
           static_cast<unsigned char>(p[n - 1]);
  }
  return (bits & 0x8080808080808080ull) == 0;
}

// ---------------------------------------------------------------------------------------------
// Writer: appends to one byte list, growing it geometrically and trimming it once at the end.
// ---------------------------------------------------------------------------------------------

class Writer {
 public:
  // Begins with no room at all (m_End equals m_Cursor), so the first write goes through Grow. What
  // the list already holds lies before m_Start and is kept whether or not the write succeeds.
  explicit Writer(Bytes& out) : m_Out(out), m_Start(out.size()) {
    m_Cursor = m_Out.data() + m_Start;
    m_End = m_Cursor;
  }
  // Trims the list to what was written, or back to where it started when the write failed.
  ~Writer() { m_Out.resize(m_Done ? Size() : m_Start); }
  // Not copyable: two Writers on one list would each cut it to their own cursor when destroyed.
  Writer(const Writer&) = delete;
  Writer& operator=(const Writer&) = delete;

  // To be called last, after the whole value is written. When an exception skips it, the
  // destructor cuts the list back to m_Start, so the caller does not keep half a value.
  void Done() noexcept { m_Done = true; }

  void Object(const Value& value, bool typed, int depth);

  // Room is asked for the typed size in both forms. A byte that stays unused lies beyond the
  // cursor and is overwritten by the next write or trimmed at the end.
  void Byte(std::uint8_t value, bool typed) {
    std::uint8_t* p = Room(2);
    if (typed) *p++ = Tag(EType::Byte);
    *p++ = value;
    Advance(p);
  }
  void Short(std::int16_t value, bool typed) {
    std::uint8_t* p = Room(3);
    if (typed) *p++ = Tag(EType::Short);
    // The shifts work on the unsigned bit pattern, high byte first: -2 is FFFE and is written as
    // FF FE.
    const auto bits = static_cast<std::uint16_t>(value);
    *p++ = static_cast<std::uint8_t>(bits >> 8);
    *p++ = static_cast<std::uint8_t>(bits);
    Advance(p);
  }
  void Int(std::int32_t value, bool typed) { IntBody(EType::Int, static_cast<std::uint32_t>(value), typed); }
  // Only the typed form has the upper limit; untyped, the full 32-bit range goes out as a varint.
  // Since items of lists and tables are typed, one larger uint inside them makes the whole write
  // throw.
  void UInt(std::uint32_t value, bool typed) {
    if (typed && value > static_cast<std::uint32_t>(std::numeric_limits<std::int32_t>::max()))
      throw std::overflow_error("TypedBinarySerializer: the uint " + std::to_string(value) +
                                " is above 2147483647 and has no typed form");
    IntBody(EType::UInt, value, typed);
  }
  // A length or a count, by the Int rules.
  void Count(std::size_t count, bool typed) {
    // The check has to come before the cast, which would turn a count above INT_MAX into a
    // negative number.
    CheckCount(count);
    Int(static_cast<std::int32_t>(count), typed);
  }
  // The float's own bytes, low byte first, unlike the ints: 1.0f is stored as 00 00 80 3F.
  void Float(float value, bool typed) {
    std::uint8_t* p = Room(5);
    if (typed) *p++ = Tag(EType::Float);
    std::memcpy(p, &value, 4);
    Advance(p + 4);
  }
  void Double(double value, bool typed) {
    std::uint8_t* p = Room(9);
    if (typed) *p++ = Tag(EType::Double);
    std::memcpy(p, &value, 8);
    Advance(p + 8);
  }
  void String(std::string_view text, bool typed);
  void StringUtf16(std::string_view text, bool typed);
  // The components are copied one by one, so the bytes do not depend on how Platform::Vector2 is
  // laid out.
  void Vector2(const Platform::Vector2& v, bool typed) {
    std::uint8_t* p = Room(9);
    if (typed) *p++ = Tag(EType::Vector2);
    std::memcpy(p, &v.x, 4);
    std::memcpy(p + 4, &v.y, 4);
    Advance(p + 8);
  }
  void Vector3(const Platform::Vector3& v, bool typed) {
    std::uint8_t* p = Room(13);
    if (typed) *p++ = Tag(EType::Vector3);
    std::memcpy(p, &v.x, 4);
    std::memcpy(p + 4, &v.y, 4);
    std::memcpy(p + 8, &v.z, 4);
    Advance(p + 12);
  }
  void ByteArray(std::span<const std::uint8_t> bytes, bool typed) {
    ArrayHead(EType::ByteArray, bytes.size(), typed);
    std::uint8_t* p = Room(bytes.size());
    // An empty span may hold a null pointer, which memcpy must not be given even for zero bytes.
    if (!bytes.empty()) std::memcpy(p, bytes.data(), bytes.size());
    Advance(p + bytes.size());
  }
  void IntArray(std::span<const std::int32_t> values, bool typed) {
    ArrayHead(EType::IntArray, values.size(), typed);
    // Each element as the varint of its 32-bit pattern (int and unsigned int may alias).
    const std::span<const std::uint32_t> bits(reinterpret_cast<const std::uint32_t*>(values.data()),
                                              values.size());
    // Reserves the longest varint for each element, since the real size is known only after
    // writing. Advance then takes just the bytes WriteVarints reports, and the rest stays spare
    // room.
    std::uint8_t* p = Room(values.size() * BinarySerializer::c_MaxVarintSize);
    Advance(p + BinarySerializer::WriteVarints(bits, p));
  }
  void FloatArray(std::span<const float> values, bool typed) {
    ArrayHead(EType::FloatArray, values.size(), typed);
    std::uint8_t* p = Room(values.size() * 4);
    // A float takes four bytes whatever its value, so the array goes out in one copy, in the same
    // byte order as Float.
    if (!values.empty()) std::memcpy(p, values.data(), values.size() * 4);
    Advance(p + values.size() * 4);
  }
  void Table(const ValueTable* table, bool typed, int depth);
  // One table entry (its value not Null): the Key tag, the key, the Value tag, the value.
  void Entry(const ValueTable::Entry& entry, int depth);
  void List(std::span<const Value> items, bool typed, int depth);
  void Unknown(const Value& value);

 private:
  // Counted from the start of the list, so the bytes the caller already had are included.
  std::size_t Size() const noexcept { return static_cast<std::size_t>(m_Cursor - m_Out.data()); }
  // At least `n` writable bytes at the end of what is written.
  std::uint8_t* Room(std::size_t n) {
    // Only makes room; the cursor moves in Advance. The pointer it gives holds until the next call
    // that may grow the list, because growing can move the storage.
    if (static_cast<std::size_t>(m_End - m_Cursor) < n) Grow(n);
    return m_Cursor;
  }
  // Resizes instead of reserving because the bytes are stored through raw pointers and must
  // already be elements of the list. The cursor is kept as an offset across the resize and both
  // pointers are set anew.
  void Grow(std::size_t n) {
    const std::size_t size = Size();
    // Doubling keeps many small writes cheap. With 60 bytes written in a list of 64, a need of 5
    // gives 128 bytes; a need of 200 does not fit in those, so the list becomes exactly 260.
    std::size_t capacity = std::max<std::size_t>(m_Out.size() * 2, 64);
    if (capacity - size < n) capacity = size + n;
    m_Out.resize(capacity);
    m_Cursor = m_Out.data() + size;
    m_End = m_Out.data() + m_Out.size();
  }
  // `end` is the position after the last stored byte and must lie within the room last asked for.
  // Not calling it discards what was stored, which String and Entry use for their trial copies.
  void Advance(std::uint8_t* end) noexcept { m_Cursor = end; }
  void Varint(std::uint32_t value) {
    std::uint8_t* p = Room(BinarySerializer::c_MaxVarintSize);
    Advance(p + BinarySerializer::WriteVarint(value, p));
  }
  // The tag counts only in the typed form, which is five bytes with the high byte first: 1000
  // becomes the tag and then 00 00 03 E8. Untyped, the same bits go out as a varint.
  void IntBody(EType tag, std::uint32_t bits, bool typed) {
    if (!typed) return Varint(bits);
    std::uint8_t* p = Room(5);
    p[0] = Tag(tag);
    p[1] = static_cast<std::uint8_t>(bits >> 24);
    p[2] = static_cast<std::uint8_t>(bits >> 16);
    p[3] = static_cast<std::uint8_t>(bits >> 8);
    p[4] = static_cast<std::uint8_t>(bits);
    Advance(p + 5);
  }
  // The reader takes an array's count as a signed Int too, so the same limit holds.
  void ArrayHead(EType tag, std::size_t count, bool typed) {
    // Unlike the count of a string, list or table, an array's count is an untagged varint in the
    // typed form too. ArrayCount on the reading side relies on this.
    CheckCount(count);
    if (typed) Put(Tag(tag));
    Varint(static_cast<std::uint32_t>(count));
  }
  void Put(std::uint8_t byte) {
    std::uint8_t* p = Room(1);
    *p = byte;
    Advance(p + 1);
  }
  void Raw(std::span<const std::uint8_t> bytes) {
    std::uint8_t* p = Room(bytes.size());
    if (!bytes.empty()) std::memcpy(p, bytes.data(), bytes.size());
    Advance(p + bytes.size());
  }
  // Only containers with elements count, as they do for the reader; a cycle always has them.
  // The longest key Entry writes in one run.
  static constexpr std::size_t c_ShortKey = 64;
  // How many entries ahead of the one written a table asks for its children's objects.
  static constexpr std::size_t c_ObjectsAhead = 8;
  static void CheckCount(std::size_t count) {
    if (count > TypedBinarySerializer::c_MaxCount)
      throw std::length_error("TypedBinarySerializer: more than 2147483647 bytes or elements");
  }
  // The outermost container has depth 0, so exactly c_MaxDepth nested levels pass, as many as
  // Level admits when reading. For a list that holds itself this check is what ends the recursion.
  static void CheckDepth(int depth) {
    if (depth >= TypedBinarySerializer::c_MaxDepth)
      throw std::length_error(
          "TypedBinarySerializer: values nested deeper than 256 levels (a list or table "
          "that holds itself?)");
  }

  Bytes& m_Out;
  std::size_t m_Start;
  std::uint8_t* m_Cursor;  // the end of what is written
  std::uint8_t* m_End;     // the end of the list's room
  bool m_Done = false;
};

// Typed, "Hi" becomes the String tag, the Int tag, 00 00 00 02 and 48 69; untyped, a varint length
// and the text. A text that is not all ASCII is converted first, because the length written must
// be that of the converted bytes, not of the UTF-8 text.
void Writer::String(std::string_view text, bool typed) {
  if (typed) Put(Tag(EType::String));
  // The size test keeps the cast to 32 bits exact. A longer text takes the other way, where Count
  // raises for a length that has no form.
  if (typed && text.size() <= static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) {
    // The common case in one go: length and text copied, then kept if the text was all ASCII.
    std::uint8_t* p = Room(5 + text.size());
    const auto size = static_cast<std::uint32_t>(text.size());
    p[0] = Tag(EType::Int);
    p[1] = static_cast<std::uint8_t>(size >> 24);
    p[2] = static_cast<std::uint8_t>(size >> 16);
    p[3] = static_cast<std::uint8_t>(size >> 8);
    p[4] = static_cast<std::uint8_t>(size);
    // The cursor still stands after the String tag, so on false the length and the converted text
    // below are written over this attempt.
    if (CopyAscii(p + 5, text)) return Advance(p + 5 + text.size());
  } else if (IsAscii(text)) {
    Count(text.size(), typed);
    Raw(std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
    return;
  }
  // Converted into a list of its own, since the length must be written before the bytes it counts.
  Bytes ascii;
  AppendAsciiBytes(ascii, text);
  Count(ascii.size(), typed);
  Raw(ascii);
}

// The length counts bytes, not characters or code units: "Hi" has length 4 and the body 48 00 69
// 00. Reader::StringUtf16Body takes it the same way.
void Writer::StringUtf16(std::string_view text, bool typed) {
  if (typed) Put(Tag(EType::StringUtf16));
  if (IsAscii(text)) {
    Count(text.size() * 2, typed);
    std::uint8_t* p = Room(text.size() * 2);
    // An ASCII character is one UTF-16 unit whose low byte is the character and whose high byte is
    // 0, so no conversion is needed.
    for (const char c : text) {
      *p++ = static_cast<std::uint8_t>(c);
      *p++ = 0;
    }
    Advance(p);
    return;
  }
  Bytes utf16;
  AppendUtf16LeBytes(utf16, text);
  Count(utf16.size(), typed);
  Raw(utf16);
}

// A null table is written like an empty one, as a count of 0; when read back, the two cannot be
// told apart.
void Writer::Table(const ValueTable* table, bool typed, int depth) {
  if (typed) Put(Tag(EType::Hashtable));
  if (table == nullptr || table->Empty()) return Count(0, typed);
  // Entries with a Null value are not written, so they must not be counted either, or the reader
  // would look for entries that are not there. Five entries with two Null values give a count of
  // 3.
  std::size_t count = table->Count();
  for (const ValueTable::Entry& entry : *table)
    if (entry.value.IsNull()) --count;
  Count(count, typed);
  // A table whose values are all Null ends here, before the depth check, just as the reader enters
  // no level for a count of 0.
  if (count == 0) return;
  CheckDepth(depth);
  // The children's objects are asked for c_ObjectsAhead entries ahead, their elements one entry
  // ahead (ValuePrefetch.h).
  const ValueTable::const_iterator first = table->begin();
  const std::size_t size = table->Count();
  // The loop below asks only for the entry c_ObjectsAhead further on, so the first eight have to
  // be asked for here.
  for (std::size_t i = 0; i < std::min(size, c_ObjectsAhead); ++i)
    ValuePrefetch::Object(first[static_cast<std::ptrdiff_t>(i)].value);
  for (std::size_t i = 0; i < size; ++i) {
    const ValueTable::Entry& entry = first[static_cast<std::ptrdiff_t>(i)];
    // Both tests keep the look-ahead inside the table: with 10 entries, objects are asked for at i
    // = 0 and 1 only, and elements up to i = 8.
    if (i + c_ObjectsAhead < size) ValuePrefetch::Object(first[static_cast<std::ptrdiff_t>(i + c_ObjectsAhead)].value);
    if (i + 1 < size) ValuePrefetch::Elements(first[static_cast<std::ptrdiff_t>(i + 1)].value);
    if (!entry.value.IsNull()) Entry(entry, depth);
  }
}

// Writes the key and value typed, one level deeper than the table. Two ways lead to the same
// bytes: a single run for short ASCII keys, and the general one through Object. A change to the
// layout of a String, Int, Float or Double has to be made in both.
void Writer::Entry(const ValueTable::Entry& entry, int depth) {
  // The usual key, a short ASCII String: its tags, length and text and the Value tag in one run,
  // kept if the text was all ASCII (else the general way below writes over it).
  if (entry.key.Kind() == EValueKind::String) {
    const std::string& text = entry.key.AsString();
    if (text.size() <= c_ShortKey) {
      // 81 bytes cover the longest run: 7 for the tags and length before the key, 64 for the key,
      // 1 for the Value tag and 9 for a tagged Double. Nothing before the Advance calls below asks
      // for room again, so `p` stays valid.
      std::uint8_t* p = Room(c_ShortKey + 8 + 9);
      const auto size = static_cast<std::uint32_t>(text.size());
      p[0] = Tag(EType::Key);
      p[1] = Tag(EType::String);
      p[2] = Tag(EType::Int);
      p[3] = static_cast<std::uint8_t>(size >> 24);
      p[4] = static_cast<std::uint8_t>(size >> 16);
      p[5] = static_cast<std::uint8_t>(size >> 8);
      p[6] = static_cast<std::uint8_t>(size);
      // Nothing has been advanced yet. When the key is not all ASCII, control falls through to the
      // general way with the cursor still before the Key tag.
      if (CopyAscii(p + 7, text)) {
        p[7 + size] = Tag(EType::Value);
        // Now `p` stands where the value begins. Key "id" with the Int 5 takes 15 bytes in all: 7
        // + 2 + 1 for the key and the Value tag, then 5 for the Int.
        p += 8 + size;
        // The usual leaf values in the same run (room for a Double is reserved).
        switch (entry.value.Kind()) {
          // The same five bytes IntBody writes for a typed Int.
          case EValueKind::Int: {
            const auto bits = static_cast<std::uint32_t>(entry.value.As<std::int32_t>());
            p[0] = Tag(EType::Int);
            p[1] = static_cast<std::uint8_t>(bits >> 24);
            p[2] = static_cast<std::uint8_t>(bits >> 16);
            p[3] = static_cast<std::uint8_t>(bits >> 8);
            p[4] = static_cast<std::uint8_t>(bits);
            return Advance(p + 5);
          }
          case EValueKind::Float: {
            const float value = entry.value.As<float>();
            p[0] = Tag(EType::Float);
            std::memcpy(p + 1, &value, 4);
            return Advance(p + 5);
          }
          case EValueKind::Double: {
            const double value = entry.value.As<double>();
            p[0] = Tag(EType::Double);
            std::memcpy(p + 1, &value, 8);
            return Advance(p + 9);
          }
          default:
            // The key must be taken over before Object runs, since Object writes at the cursor and
            // may move the storage. `p` must not be used after that.
            Advance(p);
            return Object(entry.value, true, depth + 1);
        }
      }
    }
  }
  // Reached for keys that are not Strings, are longer than c_ShortKey or are not all ASCII.
  Put(Tag(EType::Key));
  Object(entry.key, true, depth + 1);
  Put(Tag(EType::Value));
  Object(entry.value, true, depth + 1);
}

// `typed` concerns only the list's own tag and count. The items carry tags in both forms, because
// the reader picks each item's reader by its tag.
void Writer::List(std::span<const Value> items, bool typed, int depth) {
  if (typed) Put(Tag(EType::ArrayList));
  Count(items.size(), typed);
  // An empty list adds no level, so it may stand even at the depth limit.
  if (!items.empty()) CheckDepth(depth);
  for (const Value& item : items)
    Object(item, true, depth + 1);
}

// Logs the value and puts a single tag byte without a body in its place, so that the count of a
// list around it still matches. Visit has no case for this tag and reports it as unexpected.
void Writer::Unknown(const Value& value) {
  RQLog::Log(
      LogCategory::c_Error,
      "object.ToBinary() - Unknown type: " + value.ToString() + " - " + std::string(value.FullTypeName()),
      false);
  Put(Tag(EType::Count));
}

// Picks the writer by the kind the value holds. `depth` is passed on only to tables and lists, the
// kinds that come back here for their contents. A kind without a case, such as Null in a list,
// goes to Unknown.
void Writer::Object(const Value& value, bool typed, int depth) {
  switch (value.Kind()) {
    case EValueKind::Byte:
      return Byte(value.As<std::uint8_t>(), typed);
    case EValueKind::Short:
      return Short(value.As<std::int16_t>(), typed);
    case EValueKind::UInt:
      return UInt(value.As<std::uint32_t>(), typed);
    case EValueKind::Int:
      return Int(value.As<std::int32_t>(), typed);
    case EValueKind::Float:
      return Float(value.As<float>(), typed);
    case EValueKind::Double:
      return Double(value.As<double>(), typed);
    case EValueKind::String:
      return String(value.AsString(), typed);
    case EValueKind::StringUtf16:
      return StringUtf16(value.AsString(), typed);
    case EValueKind::Vector2:
      return Vector2(value.As<Platform::Vector2>(), typed);
    case EValueKind::Vector3:
      return Vector3(value.As<Platform::Vector3>(), typed);
    case EValueKind::ByteArray:
      return ByteArray(*value.TryGetByteArray(), typed);
    case EValueKind::IntArray:
      return IntArray(*value.TryGetIntArray(), typed);
    case EValueKind::FloatArray:
      return FloatArray(*value.TryGetFloatArray(), typed);
    case EValueKind::Table:
      return Table(value.TryGetTable(), typed, depth);
    case EValueKind::List:
      return List(value.TryGetList()->Items(), typed, depth);
    default:
      return Unknown(value);
  }
}

template <class Write>
Bytes Written(Write write) {
  Bytes out;
  {
    // The inner block destroys the Writer before `out` is returned: its destructor trims the spare
    // room from the list.
    Writer writer(out);
    write(writer);
    writer.Done();
  }
  return out;
}

// ---------------------------------------------------------------------------------------------
// Reader: a position in the data, checked before every read.
//
// Each kind has a body reader (what follows the tag) and a per-type reader that checks the tag
// first. Visit reads whatever value comes next and hands it to a sink, so that a list builds each
// element where it stands and the dispatcher builds its Value in place.
// ---------------------------------------------------------------------------------------------

class Reader {
 public:
  // The index is the caller's own variable, so it shows how far reading came even after a failure
  // or an exception. The depth belongs to the Reader and starts at 0 with each new one.
  Reader(Data data, std::size_t& index) noexcept : m_Data(data), m_Index(index) {}

  // Values.
  Value Dispatch(bool typed, bool& error);
  // The pattern of the per-type readers: clear the flag, check the tag if typed, read the body.
  // After a wrong tag the index stands just past it and the result is a zero or empty value, so
  // only `error` tells a failure from a real 0.
  std::uint8_t Byte(bool typed, bool& error) {
    error = false;
    if (typed && !ExpectTag(EType::Byte, "byte", error)) return 0;
    return Next();
  }
  std::int16_t Short(bool typed, bool& error) {
    error = false;
    if (typed && !ExpectTag(EType::Short, "short", error)) return 0;
    return ShortBody();
  }
  std::uint32_t UInt(bool typed, bool& error) {
    error = false;
    if (typed && !ExpectTag(EType::UInt, "uint", error)) return 0;
    return IntBody(typed);
  }
  std::int32_t Int(bool typed, bool& error) {
    error = false;
    if (typed && !ExpectTag(EType::Int, "int", error)) return 0;
    // The cast restores the sign from the bit pattern: FF FF FF FE is -2.
    return static_cast<std::int32_t>(IntBody(typed));
  }
  float Float(bool typed, bool& error) {
    error = false;
    if (typed && !ExpectTag(EType::Float, "float", error)) return 0.0f;
    return RawFloat();
  }
  double Double(bool typed, bool& error) {
    error = false;
    if (typed && !ExpectTag(EType::Double, "double", error)) return 0.0;
    return DoubleBody();
  }
  std::string String(bool typed, bool& error);
  std::string StringUtf16(bool typed, bool& error) {
    error = false;
    if (typed && !ExpectTag(EType::StringUtf16, "StringUtf16", error)) return {};
    return StringUtf16Body(typed, error);
  }
  Platform::Vector2 Vector2(bool typed, bool& error) {
    error = false;
    if (typed && !ExpectTag(EType::Vector2, "Vector2", error)) return {};
    return Vector2Body();
  }
  Platform::Vector3 Vector3(bool typed, bool& error) {
    error = false;
    if (typed && !ExpectTag(EType::Vector3, "Vector3", error)) return {};
    return Vector3Body();
  }
  // A wrong tag gives nullptr here and in Ints and Floats, while Table and List give an empty
  // container.
  std::shared_ptr<ByteArray> Bytes(bool typed, bool& error) {
    error = false;
    if (typed && !ExpectTag(EType::ByteArray, "ByteArray", error)) return nullptr;
    return BytesBody(error);
  }
  std::shared_ptr<IntArray> Ints(bool typed, bool& error) {
    error = false;
    if (typed && !ExpectTag(EType::IntArray, "IntArray", error)) return nullptr;
    return IntsBody(error);
  }
  std::shared_ptr<FloatArray> Floats(bool typed, bool& error) {
    error = false;
    if (typed && !ExpectTag(EType::FloatArray, "FloatArray", error)) return nullptr;
    return FloatsBody(error);
  }
  std::shared_ptr<ValueTable> Table(bool typed, bool& error) {
    error = false;
    auto table = std::allocate_shared<ValueTable>(CachedAllocator<ValueTable>());
    // Empty data counts as an empty table without an error. This test must come before the tag
    // check, which would raise BoundsError for the missing byte.
    if (m_Data.empty()) return table;
    if (typed && !ExpectTag(EType::Hashtable, "hashtable", error)) return table;
    TableBody(*table, typed, error);
    return table;
  }
  std::shared_ptr<ValueList> List(bool typed, bool& error) {
    error = false;
    auto list = std::allocate_shared<ValueList>(CachedAllocator<ValueList>());
    // The same rule as in Table: no data at all is an empty list, not a failure.
    if (m_Data.empty()) return list;
    if (typed && !ExpectTag(EType::ArrayList, "arraylist", error)) return list;
    ListBody(list->Items(), typed, error);
    return list;
  }

 private:
  // The value at `index`, picked by its tag (consumed when typed), given to `sink` as what a
  // Value is built from; an unexpected tag gives nullptr with its line and the flag.
  template <class Sink>
  decltype(auto) Visit(bool typed, bool& error, Sink&& sink);

  // Bodies: what follows the tag.
  std::int16_t ShortBody() {
    // The order in the body readers is check, take the pointer, then move the index. At() does no
    // check of its own, and a failed Need leaves the index where the body begins.
    Need(2);
    const std::uint8_t* p = At();
    m_Index += 2;
    return static_cast<std::int16_t>((p[0] << 8) | p[1]);
  }
  std::uint32_t IntBody(bool typed) {
    return typed ? BigEndian32() : BinarySerializer::ReadVarint(m_Data, m_Index);
  }
  double DoubleBody() {
    Need(8);
    double value;
    // memcpy because the double may start at any byte of the data, not just at an aligned one.
    std::memcpy(&value, At(), 8);
    m_Index += 8;
    return value;
  }
  // Gives `sink` the text: a std::string_view into the data when it is all ASCII, else the
  // converted std::string.
  template <class Sink>
  decltype(auto) StringBody(bool typed, bool& error, Sink&& sink) {
    const std::size_t length = Length(typed, error);
    // The sink is called on failure too, since each return must give the sink's type. Whoever
    // supplied the sink has to test `error` before using the item.
    if (error || length == 0) return sink(std::string_view());
    // Length has already made sure that `length` bytes follow, so no further check is needed here.
    const std::uint8_t* p = At();
    m_Index += length;
    const std::string_view raw(reinterpret_cast<const char*>(p), length);
    if (IsAscii(raw)) return sink(raw);
    return sink(FromAsciiBytes(std::span(p, length)));
  }
  std::string StringUtf16Body(bool typed, bool& error) {
    const std::size_t length = Length(typed, error);
    if (error || length == 0) return {};
    const std::uint8_t* p = At();
    m_Index += length;
    return FromUtf16LeBytes(std::span(p, length));
  }
  Platform::Vector2 Vector2Body() {
    Need(8);
    Platform::Vector2 v;
    std::memcpy(&v.x, At(), 4);
    std::memcpy(&v.y, At() + 4, 4);
    m_Index += 8;
    return v;
  }
  Platform::Vector3 Vector3Body() {
    Need(12);
    Platform::Vector3 v;
    std::memcpy(&v.x, At(), 4);
    std::memcpy(&v.y, At() + 4, 4);
    std::memcpy(&v.z, At() + 8, 4);
    m_Index += 12;
    return v;
  }
  std::shared_ptr<ByteArray> BytesBody(bool& error);
  std::shared_ptr<IntArray> IntsBody(bool& error);
  std::shared_ptr<FloatArray> FloatsBody(bool& error);
  void TableBody(ValueTable& table, bool typed, bool& error);
  void ListBody(ValueList::ItemList& items, bool typed, bool& error);

  // Gives 0 for an index beyond the data, where the subtraction would wrap to a huge number.
  std::size_t Left() const noexcept { return m_Index < m_Data.size() ? m_Data.size() - m_Index : 0; }
  void Need(std::size_t n) const {
    // Written as a subtraction because m_Index + n could wrap for a large n. The first test is
    // needed so that the subtraction itself cannot wrap: the index comes from the caller and may
    // lie beyond the data.
    if (m_Index > m_Data.size() || m_Data.size() - m_Index < n)
      BoundsError::Raise("TypedBinarySerializer", m_Index, n, Left());
  }
  const std::uint8_t* At() const noexcept { return m_Data.data() + m_Index; }
  std::uint8_t Next() {
    Need(1);
    return m_Data[m_Index++];
  }
  std::uint32_t BigEndian32() {
    Need(4);
    const std::uint8_t* p = At();
    m_Index += 4;
    // The bytes are widened to unsigned before shifting; as a plain int, a first byte of 80 or
    // more (hex) would be shifted into the sign bit.
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
  }
  float RawFloat() {
    Need(4);
    float value;
    std::memcpy(&value, At(), 4);
    m_Index += 4;
    return value;
  }
  // Consumes a tag byte; false (with its line and the flag) when it is not `expected`.
  bool ExpectTag(EType expected, std::string_view kind, bool& error) {
    // The tag is consumed even when it is the wrong one, unlike in Visit, which leaves an
    // unexpected tag unread.
    const std::uint8_t tag = Next();
    if (tag == Tag(expected)) [[likely]]
      return true;
    WrongTag(tag, kind, error);
    return false;
  }
  // Kept out of line so that the check above stays small enough to inline.
  [[gnu::noinline, gnu::cold]] static void WrongTag(std::uint8_t tag, std::string_view kind, bool& error) {
    RQLog::Log(LogCategory::c_Error, "Can't parse binary: " + std::string(kind) + " type was expected (got " +
                                         EnumName(static_cast<EType>(tag)) + ")");
    error = true;
  }
  // A length or count by the Int rules: Int(typed, error) with the common typed case inline.
  std::int32_t CountInt(bool typed, bool& error) {
    // Five bytes are the Int tag and its four bytes. With fewer bytes left or another tag, Int
    // takes over and raises or logs, so the outcome is the same as without the short cut.
    if (typed && m_Index < m_Data.size() && m_Data.size() - m_Index >= 5 &&
        m_Data[m_Index] == Tag(EType::Int)) [[likely]] {
      error = false;
      ++m_Index;
      return static_cast<std::int32_t>(BigEndian32());
    }
    return Int(typed, error);
  }
  // A string's length by the Int rules, checked against the bytes left.
  std::size_t Length(bool typed, bool& error) {
    const std::int32_t length = CountInt(typed, error);
    if (error) return 0;
    // Negative lengths are refused before the cast to size_t, which would make them huge.
    // Containers and arrays treat a negative count as 0 instead.
    if (length < 0) [[unlikely]]
      NegativeLength(length);
    Need(static_cast<std::size_t>(length));
    return static_cast<std::size_t>(length);
  }
  [[noreturn, gnu::noinline, gnu::cold]] void NegativeLength(std::int32_t length) const {
    throw BoundsError("TypedBinarySerializer: negative length " + std::to_string(length) + " at " +
                      std::to_string(m_Index));
  }
  // A container's count by the Int rules (0 for a failure or a count of 0 or less), checked against
  // the bytes that `count` elements of at least `minSize` bytes each need.
  std::size_t ContainerCount(bool typed, bool& error, std::size_t minSize) {
    const std::int32_t count = CountInt(typed, error);
    if (error || count <= 0) return 0;
    // Checking before the caller reserves memory keeps a wrong count from causing a huge
    // allocation: a table that claims 1000 entries needs at least 4000 bytes left in the data.
    Need(static_cast<std::size_t>(count) * minSize);
    return static_cast<std::size_t>(count);
  }
  // An array's count: an untyped Int.
  std::optional<std::size_t> ArrayCount(std::string_view failure, std::size_t elementSize, bool& error) {
    // Read as a varint even inside typed data, to match Writer::ArrayHead. An empty optional means
    // a failure, while 0 is an array without elements, also for a negative count.
    const std::int32_t count = Int(false, error);
    if (error) {
      RQLog::Log(LogCategory::c_Error, failure);
      return std::nullopt;
    }
    if (count <= 0) return 0;
    Need(static_cast<std::size_t>(count) * elementSize);
    return static_cast<std::size_t>(count);
  }
  // Entered for each container level; raises once the nesting passes the limit.
  class Level {
   public:
    explicit Level(Reader& reader) : m_Reader(reader) {
      // Bodies and Visit call each other for nested containers, so this limit also bounds how deep
      // the call stack can get for any data.
      if (++m_Reader.m_Depth > TypedBinarySerializer::c_MaxDepth)
        throw BoundsError("TypedBinarySerializer: values nested deeper than " +
                          std::to_string(TypedBinarySerializer::c_MaxDepth) + " levels");
    }
    // Done in a destructor so that the early returns in TableBody and ListBody leave the level as
    // well.
    ~Level() { --m_Reader.m_Depth; }
    Level(const Level&) = delete;
    Level& operator=(const Level&) = delete;

   private:
    Reader& m_Reader;
  };

  Data m_Data;
  std::size_t& m_Index;
  int m_Depth = 0;
};

template <class Sink>
decltype(auto) Reader::Visit(bool typed, bool& error, Sink&& sink) {
  error = false;
  Need(1);
  // The tag is only looked at here and each case steps over it. With an unexpected tag the index
  // therefore stays on that byte.
  const std::uint8_t tag = m_Data[m_Index];
  // Untyped data carries no tag: the body starts at the byte that picked the reader.
  const std::size_t tagSize = typed ? 1 : 0;
  switch (static_cast<EType>(tag)) {
    case EType::Int:
      m_Index += tagSize;
      // The type handed to the sink decides the kind of the Value. Without the cast, the
      // std::uint32_t from IntBody would be taken as a UInt, as in the UInt case below.
      return sink(static_cast<std::int32_t>(IntBody(typed)));
    case EType::Float:
      m_Index += tagSize;
      return sink(RawFloat());
    case EType::String:
      m_Index += tagSize;
      return StringBody(typed, error, sink);
    case EType::Hashtable: {
      m_Index += tagSize;
      auto table = std::allocate_shared<ValueTable>(CachedAllocator<ValueTable>());
      // Nested failures travel through the same flag: the table is still handed to the sink, and
      // the caller of Visit decides by `error` whether to keep it.
      TableBody(*table, typed, error);
      return sink(std::move(table));
    }
    case EType::ArrayList: {
      m_Index += tagSize;
      auto list = std::allocate_shared<ValueList>(CachedAllocator<ValueList>());
      ListBody(list->Items(), typed, error);
      return sink(std::move(list));
    }
    case EType::Vector3:
      m_Index += tagSize;
      return sink(Vector3Body());
    case EType::Double:
      m_Index += tagSize;
      return sink(DoubleBody());
    case EType::Byte:
      m_Index += tagSize;
      return sink(Next());
    case EType::Short:
      m_Index += tagSize;
      return sink(ShortBody());
    case EType::Vector2:
      m_Index += tagSize;
      return sink(Vector2Body());
    case EType::ByteArray:
      m_Index += tagSize;
      return sink(BytesBody(error));
    case EType::IntArray:
      m_Index += tagSize;
      return sink(IntsBody(error));
    case EType::FloatArray:
      m_Index += tagSize;
      return sink(FloatsBody(error));
    case EType::StringUtf16:
      m_Index += tagSize;
      // Wrapped as a Value here because a bare std::string would become the String kind and lose
      // the UTF-16 tag when written again.
      return sink(Value::StringUtf16(StringUtf16Body(typed, error)));
    case EType::UInt:
      m_Index += tagSize;
      return sink(IntBody(typed));
    default:
      break;
  }
  RQLog::Log(LogCategory::c_Error, "Unexpected type " + EnumName(static_cast<EType>(tag)));
  error = true;
  return sink(nullptr);
}

// After a failure the result need not be Null: it can be an empty text or a table with the entries
// read so far. Only `error` tells.
Value Reader::Dispatch(bool typed, bool& error) {
  return Visit(typed, error, [](auto&& item) -> Value { return Value(std::forward<decltype(item)>(item)); });
}

std::string Reader::String(bool typed, bool& error) {
  error = false;
  if (typed && !ExpectTag(EType::String, "string", error)) return {};
  // The text arrives either as a view into the data, which is copied here, or as a converted
  // string, which is moved.
  return StringBody(typed, error, [](auto&& text) -> std::string {
    return std::string(std::forward<decltype(text)>(text));
  });
}

std::shared_ptr<ByteArray> Reader::BytesBody(bool& error) {
  const auto count = ArrayCount("ParseBinaryByteArray: couldn't parse array length", 1, error);
  if (!count) return nullptr;
  // ArrayCount has checked the range, and for a count of 0 both ends are equal and the array is
  // empty.
  auto bytes = std::make_shared<ByteArray>(At(), At() + *count);
  m_Index += *count;
  return bytes;
}

std::shared_ptr<IntArray> Reader::IntsBody(bool& error) {
  // The element size is 1 because a varint takes at least one byte, so this is only a lower bound.
  // ReadVarints can still run out of data.
  const auto count = ArrayCount("ParseBinaryInt: couldn't parse array length", 1, error);
  if (!count) return nullptr;
  // Each element is an untyped Int: a varint, which cannot fail short of the data's end (a
  // BoundsError). So the element failure of the format ("ParseBinaryIntArray: couldn't parse
  // interger <i>/<count>") has no way to happen here.
  auto ints = std::make_shared<IntArray>(*count);
  // The varints are decoded straight into the int array, seen as unsigned, so negative numbers
  // come back as the bit patterns the writer stored.
  const std::span<std::uint32_t> bits(reinterpret_cast<std::uint32_t*>(ints->data()), ints->size());
  BinarySerializer::ReadVarints(m_Data, m_Index, bits);
  return ints;
}

std::shared_ptr<FloatArray> Reader::FloatsBody(bool& error) {
  // With four bytes for each element the check is exact, so the copy below cannot run past the
  // data.
  const auto count = ArrayCount("ParseBinaryFloatArray: couldn't parse array length", 4, error);
  if (!count) return nullptr;
  auto floats = std::make_shared<FloatArray>(*count);
  if (*count > 0) std::memcpy(floats->data(), At(), *count * 4);
  m_Index += *count * 4;
  return floats;
}

// Reads `count` entries of Key marker, key, Value marker and value into an empty table. A wrong
// marker stops with the entries read so far kept, while a key or value that fails empties the
// table; both set `error`.
void Reader::TableBody(ValueTable& table, bool typed, bool& error) {
  // An entry takes at least four bytes: 05, a tag, 06, a tag.
  const std::size_t count = ContainerCount(typed, error, 4);
  // 0 stands for an empty table as well as for a count that could not be read; in the second case
  // `error` is already set. Neither enters a level.
  if (count == 0) return;
  const Level level(*this);
  table.Reserve(count);
  const auto build = [](auto&& item) -> Value { return Value(std::forward<decltype(item)>(item)); };
  for (std::size_t i = 0; i < count; ++i) {
    std::uint8_t marker = Next();
    if (marker != Tag(EType::Key)) {
      RQLog::Log(LogCategory::c_Error, "Can't parse binary: key type was expected (got " +
                                           EnumName(static_cast<EType>(marker)) + ")");
      error = true;
      return;
    }
    // Typed whatever the table's own form is, since the writer gives keys and values their tags in
    // both.
    Value key = Visit(true, error, build);
    if (error) {
      table.Clear();
      return;
    }
    marker = Next();
    if (marker != Tag(EType::Value)) {
      RQLog::Log(LogCategory::c_Error, "Can't parse binary: value type was expected (got " +
                                           EnumName(static_cast<EType>(marker)) + ")");
      error = true;
      return;
    }
    Value value = Visit(true, error, build);
    if (error) {
      table.Clear();
      return;
    }
    // The table is a plain ValueTable: its own Add, without the virtual call.
    table.ValueTable::Add(std::move(key), std::move(value));
  }
}

// Reads `count` typed elements one after another into the list's storage; the first that fails
// empties the list and stops.
void Reader::ListBody(ValueList::ItemList& items, bool typed, bool& error) {
  const std::size_t count = ContainerCount(typed, error, 1);
  if (count == 0) return;
  const Level level(*this);
  // The count cannot exceed the bytes left, as each element takes at least its tag, so the
  // reservation stays in proportion to the data.
  items.reserve(count);
  // Each element is built in the list's own storage.
  const auto append = [&items](auto&& item) { items.emplace_back(std::forward<decltype(item)>(item)); };
  for (std::size_t i = 0; i < count; ++i) {
    Visit(true, error, append);
    if (error) {
      // Visit calls the sink even for a failed element, so a placeholder may already have been
      // appended. Clearing removes it together with the good ones.
      items.clear();
      return;
    }
  }
}

// ---------------------------------------------------------------------------------------------
// Base64
// ---------------------------------------------------------------------------------------------

constexpr char c_Base64Alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// The reverse of c_Base64Alphabet: 'b' gives 27 and '7' gives 59. It gives -1 for '=' too, so the
// caller must deal with padding first.
int Base64Digit(char c) noexcept {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return -1;
}

[[noreturn]] void NotBase64() {
  throw std::invalid_argument("TypedBinarySerializer::FromBinaryString: the text is not Base64");
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Writing
// ---------------------------------------------------------------------------------------------

namespace {

// Walks the value without writing, by the Writer's rules on kinds, empty containers and Null
// entries. A kind added to Writer::Object needs its case here as well.
bool HasFormAt(const Value& value, int depth) {
  switch (value.Kind()) {
    case EValueKind::Int:
    case EValueKind::UInt:
    case EValueKind::Byte:
    case EValueKind::Short:
    case EValueKind::Float:
    case EValueKind::Double:
    case EValueKind::String:
    case EValueKind::StringUtf16:
    case EValueKind::Vector2:
    case EValueKind::Vector3:
    case EValueKind::ByteArray:
    case EValueKind::IntArray:
    case EValueKind::FloatArray:
      return true;
    case EValueKind::List:
      // Tested before the depth because the Writer lets an empty container stand at the limit too.
      if (value.AsList()->Empty()) return true;
      // Also ends the walk for a list that holds itself, which would otherwise go on without end.
      if (depth >= TypedBinarySerializer::c_MaxDepth) return false;
      for (const Value& item : *value.AsList())
        if (!HasFormAt(item, depth + 1)) return false;
      return true;
    case EValueKind::Table:
      if (value.AsTable()->Empty()) return true;
      if (depth >= TypedBinarySerializer::c_MaxDepth) return false;
      for (const ValueTable::Entry& entry : *value.AsTable()) {
        // Writer::Table leaves such entries out, so neither the key nor the value has to have a
        // form.
        if (entry.value.IsNull()) continue;
        if (!HasFormAt(entry.key, depth + 1) || !HasFormAt(entry.value, depth + 1)) return false;
      }
      return true;
    // Null ends up here, so a list with a Null item has no form, while a table with a Null value
    // can have one.
    default:
      return false;
  }
}

}  // namespace

bool TypedBinarySerializer::HasForm(const Value& value) {
  return HasFormAt(value, 0);
}

// Adds to what `out` already holds. If the write throws, the Writer's destructor takes `out` back
// to its earlier length before the exception reaches the caller.
void TypedBinarySerializer::AppendBinary(Bytes& out, const Value& obj, bool typed) {
  Writer writer(out);
  writer.Object(obj, typed, 0);
  writer.Done();
}

// The overloads from here on call the Writer's method for their type directly, without building a
// Value first, and each returns a list of its own.
Bytes TypedBinarySerializer::ToBinary(std::uint8_t obj, bool typed) {
  return Written([&](Writer& w) { w.Byte(obj, typed); });
}
Bytes TypedBinarySerializer::ToBinary(std::int16_t obj, bool typed) {
  return Written([&](Writer& w) { w.Short(obj, typed); });
}
Bytes TypedBinarySerializer::ToBinary(std::uint32_t obj, bool typed) {
  return Written([&](Writer& w) { w.UInt(obj, typed); });
}
Bytes TypedBinarySerializer::ToBinary(std::int32_t obj, bool typed) {
  return Written([&](Writer& w) { w.Int(obj, typed); });
}
Bytes TypedBinarySerializer::ToBinary(float obj, bool typed) {
  return Written([&](Writer& w) { w.Float(obj, typed); });
}
Bytes TypedBinarySerializer::ToBinary(double obj, bool typed) {
  return Written([&](Writer& w) { w.Double(obj, typed); });
}
// StringUtf16 converts implicitly from std::string, as std::string_view can be made from one.
// Without this exact match such an argument would be ambiguous between the two overloads.
Bytes TypedBinarySerializer::ToBinary(const std::string& obj, bool typed) {
  return ToBinary(std::string_view(obj), typed);
}
Bytes TypedBinarySerializer::ToBinary(std::string_view obj, bool typed) {
  return Written([&](Writer& w) { w.String(obj, typed); });
}
// Null is written as the empty text; a std::string_view must not be built from a null pointer. As
// with std::string, the exact overload also avoids an ambiguous call.
Bytes TypedBinarySerializer::ToBinary(const char* obj, bool typed) {
  return ToBinary(std::string_view(obj != nullptr ? obj : ""), typed);
}
Bytes TypedBinarySerializer::ToBinary(const StringUtf16& obj, bool typed) {
  return Written([&](Writer& w) { w.StringUtf16(obj.Value(), typed); });
}
Bytes TypedBinarySerializer::ToBinary(const Platform::Vector2& obj, bool typed) {
  return Written([&](Writer& w) { w.Vector2(obj, typed); });
}
Bytes TypedBinarySerializer::ToBinary(const Platform::Vector3& obj, bool typed) {
  return Written([&](Writer& w) { w.Vector3(obj, typed); });
}
Bytes TypedBinarySerializer::ToBinary(std::span<const std::uint8_t> obj, bool typed) {
  return Written([&](Writer& w) { w.ByteArray(obj, typed); });
}
Bytes TypedBinarySerializer::ToBinary(std::span<const std::int32_t> obj, bool typed) {
  return Written([&](Writer& w) { w.IntArray(obj, typed); });
}
Bytes TypedBinarySerializer::ToBinary(std::span<const float> obj, bool typed) {
  return Written([&](Writer& w) { w.FloatArray(obj, typed); });
}
Bytes TypedBinarySerializer::ToBinary(const ValueTable* obj, bool typed) {
  return Written([&](Writer& w) { w.Table(obj, typed, 0); });
}
Bytes TypedBinarySerializer::ToBinary(const ValueList* obj, bool typed) {
  return Written([&](Writer& w) {
    // A null list is written as an empty one, with a count of 0.
    w.List(obj != nullptr ? std::span<const Value>(obj->Items()) : std::span<const Value>(), typed, 0);
  });
}
Bytes TypedBinarySerializer::ToBinary(std::span<const Value> obj, bool typed) {
  return Written([&](Writer& w) { w.List(obj, typed, 0); });
}

// ---------------------------------------------------------------------------------------------
// Reading
// ---------------------------------------------------------------------------------------------

Value TypedBinarySerializer::ParseBinary(Data data, bool typed, std::size_t& index, bool& error) {
  // The Reader lasts for this call only, but the index stays with the caller. Calling again with
  // the same index reads the next value of the same data.
  return Reader(data, index).Dispatch(typed, error);
}

// Reads one typed value from the start and gives it only if it is a table, otherwise nullptr with
// a log line. Bytes after the root are not looked at. Empty data raises BoundsError here, unlike
// in ParseBinaryHashtable(Data).
std::shared_ptr<ValueTable> TypedBinarySerializer::ParseBinary(Data data) {
  std::size_t index = 0;
  bool error = false;
  const Value root = ParseBinary(data, true, index, error);
  if (root.Kind() == EValueKind::Table) return root.AsTable();
  RQLog::Log(LogCategory::c_Error,
             "Binary file error: base type is not Hashtable but " + std::string(root.TypeName()));
  return nullptr;
}

std::uint8_t TypedBinarySerializer::ParseBinaryByte(Data data, bool typed, std::size_t& index, bool& error) {
  return Reader(data, index).Byte(typed, error);
}
std::int16_t TypedBinarySerializer::ParseBinaryShort(Data data, bool typed, std::size_t& index, bool& error) {
  return Reader(data, index).Short(typed, error);
}
std::uint32_t TypedBinarySerializer::ParseBinaryUInt(Data data, bool typed, std::size_t& index, bool& error) {
  return Reader(data, index).UInt(typed, error);
}
std::int32_t TypedBinarySerializer::ParseBinaryInt(Data data, bool typed, std::size_t& index, bool& error) {
  return Reader(data, index).Int(typed, error);
}
float TypedBinarySerializer::ParseBinaryFloat(Data data, bool typed, std::size_t& index, bool& error) {
  return Reader(data, index).Float(typed, error);
}
double TypedBinarySerializer::ParseBinaryDouble(Data data, bool typed, std::size_t& index, bool& error) {
  return Reader(data, index).Double(typed, error);
}
std::string TypedBinarySerializer::ParseBinaryString(Data data, bool typed, std::size_t& index, bool& error) {
  return Reader(data, index).String(typed, error);
}
StringUtf16 TypedBinarySerializer::ParseBinaryStringUtf16(Data data, bool typed, std::size_t& index,
                                                          bool& error) {
  return StringUtf16(Reader(data, index).StringUtf16(typed, error));
}
Platform::Vector2 TypedBinarySerializer::ParseBinaryVector2(Data data, bool typed, std::size_t& index,
                                                            bool& error) {
  return Reader(data, index).Vector2(typed, error);
}
Platform::Vector3 TypedBinarySerializer::ParseBinaryVector3(Data data, bool typed, std::size_t& index,
                                                            bool& error) {
  return Reader(data, index).Vector3(typed, error);
}
std::shared_ptr<ByteArray> TypedBinarySerializer::ParseBinaryByteArray(Data data, bool typed,
                                                                       std::size_t& index, bool& error) {
  return Reader(data, index).Bytes(typed, error);
}
std::shared_ptr<IntArray> TypedBinarySerializer::ParseBinaryIntArray(Data data, bool typed,
                                                                     std::size_t& index, bool& error) {
  return Reader(data, index).Ints(typed, error);
}
std::shared_ptr<FloatArray> TypedBinarySerializer::ParseBinaryFloatArray(Data data, bool typed,
                                                                         std::size_t& index, bool& error) {
  return Reader(data, index).Floats(typed, error);
}
std::shared_ptr<ValueTable> TypedBinarySerializer::ParseBinaryHashtable(Data data, bool typed,
                                                                        std::size_t& index, bool& error) {
  return Reader(data, index).Table(typed, error);
}
std::shared_ptr<ValueList> TypedBinarySerializer::ParseBinaryArrayList(Data data, bool typed,
                                                                       std::size_t& index, bool& error) {
  return Reader(data, index).List(typed, error);
}
// Differs from ParseBinary(Data) in what it gives for other input: empty data or a root that is
// not a table results in an empty table, not an exception or nullptr.
std::shared_ptr<ValueTable> TypedBinarySerializer::ParseBinaryHashtable(Data data) {
  std::size_t index = 0;
  bool error = false;
  return ParseBinaryHashtable(data, true, index, error);
}
std::shared_ptr<ValueList> TypedBinarySerializer::ParseBinaryArrayList(Data data) {
  std::size_t index = 0;
  bool error = false;
  return ParseBinaryArrayList(data, true, index, error);
}

void TypedBinarySerializer::ReportUnhandledType(std::string_view typeName) {
  RQLog::Log(LogCategory::c_Error, "ParseBinaryTemplated: unhandled type " + std::string(typeName));
}

// ---------------------------------------------------------------------------------------------
// Base64
// ---------------------------------------------------------------------------------------------

std::string TypedBinarySerializer::ToBinaryString(std::span<const std::uint8_t> obj) {
  std::string text;
  // Four characters for each started group of three bytes: 5 bytes give (5 + 2) / 3 * 4 = 8.
  text.reserve((obj.size() + 2) / 3 * 4);
  std::size_t i = 0;
  for (; i + 3 <= obj.size(); i += 3) {
    // Three bytes form 24 bits, which are cut into four 6-bit digits from the top: 4D 61 6E gives
    // 19, 22, 5, 46, which is "TWFu".
    const std::uint32_t group = (std::uint32_t{obj[i]} << 16) | (std::uint32_t{obj[i + 1]} << 8) | obj[i + 2];
    text += c_Base64Alphabet[(group >> 18) & 63];
    text += c_Base64Alphabet[(group >> 12) & 63];
    text += c_Base64Alphabet[(group >> 6) & 63];
    text += c_Base64Alphabet[group & 63];
  }
  const std::size_t rest = obj.size() - i;
  if (rest > 0) {
    // One or two bytes are left. The missing ones count as zero bits and their digits become '=':
    // 4D gives "TQ==" and 4D 61 gives "TWE=".
    const std::uint32_t group =
        (std::uint32_t{obj[i]} << 16) | (rest == 2 ? std::uint32_t{obj[i + 1]} << 8 : 0u);
    text += c_Base64Alphabet[(group >> 18) & 63];
    text += c_Base64Alphabet[(group >> 12) & 63];
    text += rest == 2 ? c_Base64Alphabet[(group >> 6) & 63] : '=';
    text += '=';
  }
  return text;
}

Bytes TypedBinarySerializer::FromBinaryString(std::string_view obj) {
  Bytes bytes;
  bytes.reserve(obj.size() / 4 * 3);
  std::uint32_t group = 0;
  int digits = 0;   // digits in the current group of four
  int padding = 0;  // '=' seen, only at the very end
  for (const char c : obj) {
    // White space is skipped wherever it stands, also inside a group, so text broken into lines
    // can be read.
    if (c == ' ' || c == '\t' || c == '\r' || c == '\n') continue;
    if (c == '=') {
      // Padding needs two or three digits before it, since a single digit holds only 6 bits and
      // makes no byte. "TQ===" fails at the third '=', where 3 + 2 is more than 4.
      if (digits < 2 || ++padding + digits > 4) NotBase64();
      continue;
    }
    const int digit = Base64Digit(c);
    // Once a '=' was seen, only more padding or white space may follow, so two padded texts joined
    // together are refused.
    if (digit < 0 || padding > 0) NotBase64();
    group = (group << 6) | static_cast<std::uint32_t>(digit);
    if (++digits == 4) {
      bytes.push_back(static_cast<std::uint8_t>(group >> 16));
      bytes.push_back(static_cast<std::uint8_t>(group >> 8));
      bytes.push_back(static_cast<std::uint8_t>(group));
      group = 0;
      digits = 0;
    }
  }
  if (padding > 0) {
    // The group must be filled up exactly: "TQ=" has 2 digits and 1 '=' and is refused.
    if (digits + padding != 4) NotBase64();
    // Moves the digits to where a full group would have them. For "TQ==" the digits 19 and 16 give
    // 1232, shifted by 12 bits 4D0000 in hex, whose top byte is the one byte 4D.
    group <<= 6 * padding;
    bytes.push_back(static_cast<std::uint8_t>(group >> 16));
    if (digits == 3) bytes.push_back(static_cast<std::uint8_t>(group >> 8));
  } else if (digits != 0) {
    // Without padding the digits must come in whole groups of four, so "TQ" alone is refused.
    // Empty text passes and gives no bytes.
    NotBase64();
  }
  return bytes;
}

}  // namespace RQTools
