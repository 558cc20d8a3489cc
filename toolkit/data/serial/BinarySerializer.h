#pragma once
// BinarySerializer: single values in a compact untagged form (the reader must know what it reads),
// and IBinarySerializer, the interface of classes that write and read their own fields that way.
// The stored form, byte for byte (the 1/2/4/5-byte varint and the form of every type):
// docs/formats/varint.md.
// Invariants: the writer always takes the shortest varint. Every reader reads at `idx` and moves it
// past what it read; it checks the bytes left before it reads or allocates, and reads a long, a
// vector or a colour whole or not at all.
// Ownership: writers give a new byte list (SerializeB) or append to the caller's (AppendB); readers
// look at the buffer during the call only. Stateless; any thread, except that the object readers'
// failure lines are timed log lines, which RQLog takes on the main thread only.
// Failures: data that ends early (or an `idx` past the end) raises BoundsError and leaves `idx` where
// it was. The typed writers do not fail (but a string of 4 GiB or more raises std::length_error).

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math/Color.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector.h"
#include "toolkit/core/base/Enum.h"
#include "toolkit/core/base/TypeName.h"
#include "toolkit/core/value/Value.h"
#include "toolkit/data/serial/BoundsError.h"

namespace RQTools {

// A class that writes its own fields in the untagged form and reads them back.
class IBinarySerializer {
 public:
  virtual ~IBinarySerializer() = default;
  virtual std::vector<std::uint8_t> SerializeB() const = 0;
  // Reads the object's fields at `idx` and moves `idx` past them.
  virtual void UnSerializeB(std::span<const std::uint8_t> buffer, std::size_t& idx) = 0;
};

class BinarySerializer {
  RQ_TYPE_NAME(RQTools, BinarySerializer)

 public:
  using Bytes = std::vector<std::uint8_t>;
  using Buffer = std::span<const std::uint8_t>;

  // --- The varint ---------------------------------------------------------------------------------

  static constexpr std::size_t c_MaxVarintSize = 5;

  static constexpr std::size_t VarintSize(std::uint32_t value) noexcept {
    return value < 0x40u ? 1 : value < 0x4000u ? 2 : value < 0x40000000u ? 4 : 5;
  }
  // Writes the varint at `out`, which has room for c_MaxVarintSize bytes (all of them may be
  // written); returns the bytes the varint takes.
  static std::size_t WriteVarint(std::uint32_t value, std::uint8_t* out) noexcept;
  static void AppendVarint(Bytes& out, std::uint32_t value);
  static std::uint32_t ReadVarint(Buffer buffer, std::size_t& idx);
  // Many values at once: `out` has room for c_MaxVarintSize bytes a value; returns the bytes used.
  static std::size_t WriteVarints(std::span<const std::uint32_t> values, std::uint8_t* out) noexcept;
  // Fills `values` from `idx` on. On BoundsError `idx` is left where it was (some values may have
  // been filled).
  static void ReadVarints(Buffer buffer, std::size_t& idx, std::span<std::uint32_t> values);

  // --- Writing: SerializeB gives a new byte list, AppendB appends to one -------------------------

  static void AppendB(Bytes& out, std::uint8_t value) { out.push_back(value); }
  static void AppendB(Bytes& out, std::int16_t value) {
    AppendVarint(out, static_cast<std::uint32_t>(static_cast<std::int32_t>(value)));
  }
  static void AppendB(Bytes& out, std::uint16_t value) { AppendVarint(out, value); }
  static void AppendB(Bytes& out, bool value) { AppendVarint(out, value ? 1u : 0u); }
  static void AppendB(Bytes& out, std::int32_t value) {
    AppendVarint(out, static_cast<std::uint32_t>(value));
  }
  static void AppendB(Bytes& out, std::uint32_t value) { AppendVarint(out, value); }
  static void AppendB(Bytes& out, std::int64_t value) { AppendB(out, static_cast<std::uint64_t>(value)); }
  static void AppendB(Bytes& out, std::uint64_t value);
  static void AppendB(Bytes& out, float value);
  static void AppendB(Bytes& out, double value);
  static void AppendB(Bytes& out, std::string_view value);
  static void AppendB(Bytes& out, const char* value) { AppendB(out, std::string_view(value ? value : "")); }
  static void AppendB(Bytes& out, const Platform::Vector2& value);
  static void AppendB(Bytes& out, const Platform::Vector3& value);
  static void AppendB(Bytes& out, const Platform::Vector4& value);
  static void AppendB(Bytes& out, const Platform::Color& value);
  static void AppendB(Bytes& out, const Platform::Quaternion& value);
  static void AppendB(Bytes& out, const IBinarySerializer& value);
  // An enumeration member: its 32-bit underlying value.
  template <IsRQEnum E>
  requires(sizeof(E) == 4) static void AppendB(Bytes& out, E value) {
    AppendVarint(out, static_cast<std::uint32_t>(EnumToUnderlying(value)));
  }
  // A dynamic value, by its kind: an enumeration member, bool, UInt, Int, Byte, Short, Long, ULong,
  // Float, Double, String, Vector2, Vector3. Raises std::invalid_argument for a Null value and for
  // an enumeration member beyond 32 bits, and NotImplementedError with the type's full name for a
  // kind without a form here (UShort, SByte, Char, StringUtf16, arrays, lists, tables, callables).
  template <std::same_as<Value> V>
  static void AppendB(Bytes& out, const V& value) {
    AppendObject(out, value);
  }
  static void AppendB(Bytes&, char) = delete;  // a character is no number: write a string

  template <class T>
  static Bytes SerializeB(const T& value) requires requires(Bytes& out) {
    AppendB(out, value);
  }
  {
    Bytes out;
    AppendB(out, value);
    return out;
  }
  static Bytes SerializeB(const char* value) { return SerializeB(std::string_view(value ? value : "")); }

  // --- Reading ------------------------------------------------------------------------------------

  static void UnSerializeB(Buffer buffer, std::size_t& idx, std::uint8_t& res);
  static void UnSerializeB(Buffer buffer, std::size_t& idx, std::int16_t& res);
  static void UnSerializeB(Buffer buffer, std::size_t& idx, std::uint16_t& res);
  static void UnSerializeB(Buffer buffer, std::size_t& idx, bool& res);
  static void UnSerializeB(Buffer buffer, std::size_t& idx, std::int32_t& res);
  static void UnSerializeB(Buffer buffer, std::size_t& idx, std::uint32_t& res);
  static void UnSerializeB(Buffer buffer, std::size_t& idx, std::int64_t& res);
  static void UnSerializeB(Buffer buffer, std::size_t& idx, std::uint64_t& res);
  static void UnSerializeB(Buffer buffer, std::size_t& idx, float& res);
  static void UnSerializeB(Buffer buffer, std::size_t& idx, double& res);
  static void UnSerializeB(Buffer buffer, std::size_t& idx, std::string& res);
  static void UnSerializeB(Buffer buffer, std::size_t& idx, Platform::Vector2& res);
  static void UnSerializeB(Buffer buffer, std::size_t& idx, Platform::Vector3& res);
  static void UnSerializeB(Buffer buffer, std::size_t& idx, Platform::Vector4& res);
  static void UnSerializeB(Buffer buffer, std::size_t& idx, Platform::Color& res);
  static void UnSerializeB(Buffer buffer, std::size_t& idx, Platform::Quaternion& res);

  // The object form: `res` gives the type. An enumeration member is replaced by the Int read as a
  // varint (an Int, not the enumeration). Any other kind is logged in yellow on Errors with its full
  // type name, a Null one in red; both then break into an attached debugger. Nothing is raised.
  static void UnSerializeB(Buffer buffer, std::size_t& idx, Value& res);
  // An object that reads itself in place.
  static void UnSerializeB(Buffer buffer, std::size_t& idx, IBinarySerializer& res);

  // The generic form: an enumeration T reads the varint as a 32-bit integer converted to T; a T
  // derived from IBinarySerializer is made anew and reads itself; any other T (which must declare
  // its names, TypeName.h) is logged in yellow on Errors with T's full name and gives a default T.
  template <class T>
  static void UnSerializeB(Buffer buffer, std::size_t& idx, T& res) {
    if constexpr (IsRQEnum<T>) {
      std::int32_t value = 0;
      UnSerializeB(buffer, idx, value);
      res = static_cast<T>(value);
    } else if constexpr (std::derived_from<T, IBinarySerializer>) {
      res = T();
      res.UnSerializeB(buffer, idx);
    } else {
      static_assert(HasTypeName<T>, "UnSerializeB<T>: T has no form; declare its names with RQ_TYPE_NAME");
      ReportUndefinedType(FullTypeNameOf<T>());
      res = T();
    }
  }

 private:
  static void AppendObject(Bytes& out, const Value& value);
  static void ReportUndefinedType(std::string_view fullTypeName);
  [[noreturn]] static void RaiseBounds(Buffer buffer, std::size_t idx, std::size_t needed);
};

// --- The varint, inline: it is the inner loop of every integer read and write ------------------------
//
// A 1-byte value takes a branch of its own when reading and writing (the common case). The longer
// forms move as one 16- or 32-bit big-endian word, the choice between 4 and 5 bytes (and, when
// reading, among 2, 4 and 5) made by a table index rather than a branch. The array forms
// (WriteVarints, ReadVarints) take runs of values of one length through 16-byte vectors, several
// values a step, and other values one by one without a branch on the length.

namespace BinarySerializerDetail {
// By the length of the form: where a short form sits in the first 32-bit word, and its bits.
inline constexpr std::uint8_t c_Shift[6] = {0, 24, 16, 0, 0, 0};
inline constexpr std::uint32_t c_Mask[6] = {0, 0x3Fu, 0x3FFFu, 0, 0x3FFFFFFFu, 0};
// By "five bytes": the prefix of a 4- or 5-byte form and its shift into the top of 64 bits.
inline constexpr std::uint64_t c_LongPrefix[2] = {0x80000000u, std::uint64_t{0xC0} << 32};
inline constexpr std::uint8_t c_LongShift[2] = {32, 24};

inline std::uint32_t LoadBigEndian32(const std::uint8_t* p) noexcept {
  std::uint32_t word;
  std::memcpy(&word, p, 4);
  return __builtin_bswap32(word);
}
}  // namespace BinarySerializerDetail

namespace BinarySerializerDetail {
// The 4- or 5-byte form of a value from 0x4000 up, chosen by an index: the form is the top five
// bytes of a 64-bit word. Writes 5 bytes; returns the length.
inline std::size_t WriteLongVarint(std::uint32_t value, std::uint8_t* out) noexcept {
  const std::size_t five = (value >> 30) != 0;
  const std::uint64_t form = (std::uint64_t{value} | c_LongPrefix[five]) << c_LongShift[five];
  const auto word = __builtin_bswap32(static_cast<std::uint32_t>(form >> 32));
  std::memcpy(out, &word, 4);
  out[4] = static_cast<std::uint8_t>(form >> 24);  // the fifth byte, or a byte past a 4-byte form
  return 4 + five;
}
// The 2-byte form of a value in [0x40, 0x4000) as a little-endian 16-bit word: 0x40 | the high
// bits first, then the low byte.
inline std::uint32_t TwoByteVarint(std::uint32_t value) noexcept {
  return ((value << 8) & 0xFF00u) | (value >> 8) | 0x40u;
}
}  // namespace BinarySerializerDetail

inline std::size_t BinarySerializer::WriteVarint(std::uint32_t value, std::uint8_t* out) noexcept {
  using namespace BinarySerializerDetail;
  if (value < 0x40u) {
    out[0] = static_cast<std::uint8_t>(value);
    return 1;
  }
  if (value < 0x4000u) {
    const auto word = static_cast<std::uint16_t>(TwoByteVarint(value));
    std::memcpy(out, &word, 2);
    return 2;
  }
  return WriteLongVarint(value, out);
}

inline void BinarySerializer::AppendVarint(Bytes& out, std::uint32_t value) {
  std::uint8_t bytes[c_MaxVarintSize];
  const std::size_t size = WriteVarint(value, bytes);
  out.insert(out.end(), bytes, bytes + size);
}

inline std::uint32_t BinarySerializer::ReadVarint(Buffer buffer, std::size_t& idx) {
  using namespace BinarySerializerDetail;
  const std::size_t size = buffer.size();
  if (idx >= size) RaiseBounds(buffer, idx, 1);
  const std::uint8_t* p = buffer.data() + idx;
  const std::uint32_t first = p[0];
  if (first < 0x40u) {
    idx += 1;
    return first;
  }
  const std::size_t length = 1 + (first >> 6) + (first >> 7);  // 2, 4 or 5
  if (size - idx < c_MaxVarintSize) {
    // Near the end: byte by byte, checked.
    if (size - idx < length) RaiseBounds(buffer, idx, length);
    std::uint32_t value = first & 0x3Fu;
    for (std::size_t i = 1; i < length; ++i)
      value = (value << 8) | p[i];
    idx += length;
    return value;
  }
  const std::uint32_t word = LoadBigEndian32(p);
  const std::uint32_t shortForm = (word >> c_Shift[length]) & c_Mask[length];
  const std::uint32_t longForm = (word << 8) | p[4];
  idx += length;
  return length == 5 ? longForm : shortForm;
}

}  // namespace RQTools
