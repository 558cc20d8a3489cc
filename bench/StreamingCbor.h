#pragma once
// StreamingCbor: a value tree written as CBOR (RFC 8949) in one pass, the reference of the typed binary
// write benchmark. It walks the tree and writes each item's head and body straight into one growing
// byte buffer (a cursor and an end, doubled when short), with no document model in between.
// Forms: integers in their shortest head (major type 0 or 1), float and double in single (0xFA) and
// double (0xFB) precision, strings as text (3), byte arrays as bytes (2), int and
// float arrays, lists and 2- and 3-vectors as arrays (4), tables as maps (5) with text keys (a key that
// is no string is written as its text), null and the callables as null, bools as simple values.
// Definite lengths throughout. Benchmarks only.

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

#include "toolkit/core/value/Value.h"

namespace Bench {

class StreamingCbor {
 public:
  using Bytes = std::vector<std::uint8_t>;

  static Bytes Write(const RQTools::Value& value) {
    StreamingCbor writer;
    writer.Item(value);
    writer.m_Out.resize(writer.Size());
    return std::move(writer.m_Out);
  }

 private:
  // Major types.
  static constexpr std::uint8_t c_Unsigned = 0, c_Negative = 1, c_Bytes = 2, c_Text = 3, c_Array = 4,
                                c_Map = 5;
  static constexpr std::uint8_t c_False = 0xF4, c_True = 0xF5, c_Null = 0xF6, c_Single = 0xFA,
                                c_Double = 0xFB;

  void Item(const RQTools::Value& value) {
    using RQTools::EValueKind;
    switch (value.Kind()) {
      case EValueKind::Bool:
        return Put(value.As<bool>() ? c_True : c_False);
      case EValueKind::SByte:
        return Signed(value.As<std::int8_t>());
      case EValueKind::Byte:
        return Head(c_Unsigned, value.As<std::uint8_t>());
      case EValueKind::Short:
        return Signed(value.As<std::int16_t>());
      case EValueKind::UShort:
        return Head(c_Unsigned, value.As<std::uint16_t>());
      case EValueKind::Int:
        return Signed(value.As<std::int32_t>());
      case EValueKind::UInt:
        return Head(c_Unsigned, value.As<std::uint32_t>());
      case EValueKind::Long:
        return Signed(value.As<std::int64_t>());
      case EValueKind::ULong:
        return Head(c_Unsigned, value.As<std::uint64_t>());
      case EValueKind::Char:
        return Head(c_Unsigned, static_cast<std::uint16_t>(value.As<char16_t>()));
      case EValueKind::Float:
        return Single(value.As<float>());
      case EValueKind::Double:
        return Double(value.As<double>());
      case EValueKind::String:
      case EValueKind::StringUtf16:
        return Text(value.AsString());
      case EValueKind::Vector2: {
        const auto v = value.As<Platform::Vector2>();
        Head(c_Array, 2);
        Single(v.x);
        return Single(v.y);
      }
      case EValueKind::Vector3: {
        const auto v = value.As<Platform::Vector3>();
        Head(c_Array, 3);
        Single(v.x);
        Single(v.y);
        return Single(v.z);
      }
      case EValueKind::ByteArray: {
        const auto& bytes = *value.AsByteArray();
        Head(c_Bytes, bytes.size());
        return Raw(bytes.data(), bytes.size());
      }
      case EValueKind::IntArray: {
        const auto& items = *value.AsIntArray();
        Head(c_Array, items.size());
        for (const std::int32_t item : items)
          Signed(item);
        return;
      }
      case EValueKind::FloatArray: {
        const auto& items = *value.AsFloatArray();
        Head(c_Array, items.size());
        for (const float item : items)
          Single(item);
        return;
      }
      case EValueKind::List: {
        const RQTools::ValueList& list = *value.AsList();
        Head(c_Array, list.Count());
        for (const RQTools::Value& item : list)
          Item(item);
        return;
      }
      case EValueKind::Table: {
        const RQTools::ValueTable& table = *value.AsTable();
        Head(c_Map, table.Count());
        for (const auto& entry : table) {
          if (const std::string* key = entry.key.TryGetString())
            Text(*key);
          else
            Text(entry.key.ToString());
          Item(entry.value);
        }
        return;
      }
      default:
        return Put(c_Null);
    }
  }

  // The head of an item: the major type and its argument in the fewest bytes (big-endian).
  void Head(std::uint8_t major, std::uint64_t argument) {
    std::uint8_t* p = Room(9);
    const auto type = static_cast<std::uint8_t>(major << 5);
    if (argument < 24) {
      *p++ = static_cast<std::uint8_t>(type | argument);
    } else if (argument <= 0xFF) {
      *p++ = type | 24;
      *p++ = static_cast<std::uint8_t>(argument);
    } else if (argument <= 0xFFFF) {
      *p++ = type | 25;
      p = BigEndian(p, static_cast<std::uint16_t>(argument));
    } else if (argument <= 0xFFFFFFFF) {
      *p++ = type | 26;
      p = BigEndian(p, static_cast<std::uint32_t>(argument));
    } else {
      *p++ = type | 27;
      p = BigEndian(p, argument);
    }
    m_Cursor = p;
  }
  // A negative n is major type 1 with the argument -1 - n.
  void Signed(std::int64_t n) {
    if (n >= 0)
      Head(c_Unsigned, static_cast<std::uint64_t>(n));
    else
      Head(c_Negative, ~static_cast<std::uint64_t>(n));
  }
  void Single(float value) {
    std::uint8_t* p = Room(5);
    *p++ = c_Single;
    m_Cursor = BigEndian(p, std::bit_cast<std::uint32_t>(value));
  }
  void Double(double value) {
    std::uint8_t* p = Room(9);
    *p++ = c_Double;
    m_Cursor = BigEndian(p, std::bit_cast<std::uint64_t>(value));
  }
  void Text(std::string_view text) {
    Head(c_Text, text.size());
    Raw(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
  }
  void Raw(const std::uint8_t* data, std::size_t size) {
    std::uint8_t* p = Room(size);
    if (size > 0) std::memcpy(p, data, size);
    m_Cursor = p + size;
  }
  void Put(std::uint8_t byte) {
    std::uint8_t* p = Room(1);
    *p = byte;
    m_Cursor = p + 1;
  }

  template <class T>
  static std::uint8_t* BigEndian(std::uint8_t* p, T bits) {
    if constexpr (std::endian::native == std::endian::little) {
      if constexpr (sizeof(T) == 2) bits = static_cast<T>(__builtin_bswap16(bits));
      if constexpr (sizeof(T) == 4) bits = __builtin_bswap32(bits);
      if constexpr (sizeof(T) == 8) bits = __builtin_bswap64(bits);
    }
    std::memcpy(p, &bits, sizeof(T));
    return p + sizeof(T);
  }

  std::size_t Size() const noexcept { return static_cast<std::size_t>(m_Cursor - m_Out.data()); }
  // At least n writable bytes at the cursor.
  std::uint8_t* Room(std::size_t n) {
    if (static_cast<std::size_t>(m_End - m_Cursor) >= n) return m_Cursor;
    const std::size_t size = Size();
    m_Out.resize(std::max(std::max<std::size_t>(m_Out.size() * 2, 256), size + n));
    m_Cursor = m_Out.data() + size;
    m_End = m_Out.data() + m_Out.size();
    return m_Cursor;
  }

  Bytes m_Out;
  std::uint8_t* m_Cursor = nullptr;
  std::uint8_t* m_End = nullptr;
};

}  // namespace Bench
