#include "toolkit/data/serial/BinarySerializer.h"

#include <array>
#include <bit>
#include <cstring>
#include <limits>
#include <stdexcept>

#include "platform/base/Diagnostics.h"
#include "platform/math/QuaternionMath.h"
#include "toolkit/core/base/NotImplementedError.h"
#include "toolkit/core/log/RQLog.h"
#include "toolkit/core/value/TextEncoding.h"

namespace RQTools {
namespace {

using Buffer = BinarySerializer::Buffer;
using Bytes = BinarySerializer::Bytes;

template <class T>
void AppendLittleEndian(Bytes& out, T value) {
  static_assert(std::endian::native == std::endian::little, "the raw forms assume a little-endian machine");
  std::uint8_t bytes[sizeof(T)];
  std::memcpy(bytes, &value, sizeof(T));
  out.insert(out.end(), bytes, bytes + sizeof(T));
}

// The text with every ill-formed UTF-8 sequence replaced by U+FFFD (TextEncoding.h); well-formed
// text comes back unchanged.
std::string WellFormedUtf8(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && static_cast<unsigned char>(text[i]) < 0x80)
    ++i;
  if (i == text.size()) return std::string(text);
  std::string out(text.substr(0, i));
  out.reserve(text.size());
  while (i < text.size())
    AppendUtf8(out, DecodeUtf8(text, i));
  return out;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Writing
// ---------------------------------------------------------------------------------------------

namespace {

// The array forms move runs of like values through 16-byte vectors (the compiler's generic vector
// types: SSE2 on x86-64, NEON on ARM). Loads and stores go through memcpy, so no alignment is
// assumed.
using U32x4 = std::uint32_t __attribute__((vector_size(16)));
using U16x8 = std::uint16_t __attribute__((vector_size(16)));
using U8x16 = std::uint8_t __attribute__((vector_size(16)));

template <class V>
V LoadVector(const void* from) noexcept {
  V v;
  std::memcpy(&v, from, sizeof(V));
  return v;
}
template <class V>
void StoreVector(void* to, const V& v) noexcept {
  std::memcpy(to, &v, sizeof(V));
}
std::uint64_t Load64(const std::uint8_t* p) noexcept {
  std::uint64_t word;
  std::memcpy(&word, p, 8);
  return word;
}
// True when every lane of a comparison result is set.
bool AllLanes(const U32x4& mask) noexcept {
  std::uint64_t words[2];
  std::memcpy(words, &mask, 16);
  return (words[0] & words[1]) == ~std::uint64_t{0};
}
// Eight values in two vectors: every one at least `least`.
bool AllAtLeast(const U32x4& first, const U32x4& second, std::uint32_t least) noexcept {
  return AllLanes((first >= least) & (second >= least));
}
// The low and the high half of each 16-bit lane of eight, widened to 32 bits.
U32x4 WidenLow(const U16x8& v) noexcept {
  return reinterpret_cast<U32x4>(__builtin_shufflevector(v, U16x8{}, 0, 8, 1, 9, 2, 10, 3, 11));
}
U32x4 WidenHigh(const U16x8& v) noexcept {
  return reinterpret_cast<U32x4>(__builtin_shufflevector(v, U16x8{}, 4, 12, 5, 13, 6, 14, 7, 15));
}
// The four bytes of each lane in the other order.
template <class V>
V SwapBytes32(const V& v) noexcept {
  return (v << 24) | ((v << 8) & 0xFF0000u) | ((v >> 8) & 0xFF00u) | (v >> 24);
}

// Any varint as one 8-byte store at `out` (which has room for 8 bytes), branch-free: the form is
// built in the top bytes of a 64-bit word and stored big-endian. Returns the bytes it takes.
inline std::size_t WriteVarintWide(std::uint32_t value, std::uint8_t* out) noexcept {
  static constexpr std::uint64_t c_Prefix[6] = {0, 0, 0x4000u, 0, 0x80000000u, std::uint64_t{0xC0} << 32};
  const std::size_t length =
      1 + std::size_t{value >= 0x40u} + 2 * std::size_t{value >= 0x4000u} + std::size_t{value >= 0x40000000u};
  const std::uint64_t form = (std::uint64_t{value} | c_Prefix[length]) << (64 - 8 * length);
  const std::uint64_t bytes = __builtin_bswap64(form);
  std::memcpy(out, &bytes, 8);
  return length;
}

// The values' bits or-ed together, sixteen values.
std::uint32_t OrOfSixteen(const std::uint32_t* values) noexcept {
  const U32x4 any = LoadVector<U32x4>(values) | LoadVector<U32x4>(values + 4) |
                    LoadVector<U32x4>(values + 8) | LoadVector<U32x4>(values + 12);
  return any[0] | any[1] | any[2] | any[3];
}

// Eight 1-byte values as eight bytes at `p`: two values a 64-bit word (one in each half), folded
// into two bytes.
void WriteEightShort(const std::uint32_t* values, std::uint8_t* p) noexcept {
  std::uint64_t bytes = 0;
  for (int k = 0; k < 4; ++k) {
    std::uint64_t pair;
    std::memcpy(&pair, values + 2 * k, 8);
    bytes |= ((pair | (pair >> 24)) & 0xFFFFu) << (16 * k);
  }
  std::memcpy(p, &bytes, 8);
}

// Eight values of one length, written at `p`; returns the bytes written (0: not all of one length).
// `p` has room for 8 bytes beyond the eight values' own.
std::size_t WriteEightAlike(const std::uint32_t* values, std::uint8_t* p) noexcept {
  const auto first = LoadVector<U32x4>(values);
  const auto second = LoadVector<U32x4>(values + 4);
  const U32x4 both = first | second;
  const std::uint32_t any = both[0] | both[1] | both[2] | both[3];
  if (any < 0x40u) {
    WriteEightShort(values, p);
    return 8;
  }
  if (any < 0x4000u) {
    if (!AllAtLeast(first, second, 0x40u)) return 0;
    // Each as a big-endian 16-bit word with the prefix 01.
    U16x8 words = __builtin_shufflevector(reinterpret_cast<U16x8>(first), reinterpret_cast<U16x8>(second), 0,
                                          2, 4, 6, 8, 10, 12, 14);
    words = (words << 8) | (words >> 8) | 0x40u;
    StoreVector(p, words);
    return 16;
  }
  if (any < 0x40000000u) {
    if (!AllAtLeast(first, second, 0x4000u)) return 0;
    StoreVector(p, SwapBytes32(first | 0x80000000u));
    StoreVector(p + 16, SwapBytes32(second | 0x80000000u));
    return 32;
  }
  if (!AllAtLeast(first, second, 0x40000000u)) return 0;
  for (int k = 0; k < 8; ++k) {
    const std::uint64_t bytes = __builtin_bswap64((std::uint64_t{0xC0} << 32 | values[k]) << 24);
    std::memcpy(p + 5 * k, &bytes, 8);
  }
  return 40;
}

}  // namespace

std::size_t BinarySerializer::WriteVarints(std::span<const std::uint32_t> values,
                                           std::uint8_t* out) noexcept {
  // Eight values a step: eight of one length in one go, any other eight one by one, each as one
  // 8-byte store without a branch. Those stores need three bytes beyond a value's five, which the
  // room of the values after it gives: so the step runs while a ninth value follows the eight,
  // and the last ones go through WriteVarint.
  std::uint8_t* p = out;
  const std::uint32_t* v = values.data();
  const std::size_t count = values.size();
  std::size_t i = 0;
  for (; count - i >= 9; i += 8) {
    // A run of 1-byte values stays in a loop of its own, sixteen a step.
    while (count - i >= 16 && OrOfSixteen(v + i) < 0x40u) {
      WriteEightShort(v + i, p);
      WriteEightShort(v + i + 8, p + 8);
      p += 16;
      i += 16;
    }
    if (count - i < 9) break;
    if (const std::size_t written = WriteEightAlike(v + i, p)) {
      p += written;
      continue;
    }
    for (int k = 0; k < 8; ++k)
      p += WriteVarintWide(v[i + k], p);
  }
  for (; i < count; ++i)
    p += WriteVarint(v[i], p);
  return static_cast<std::size_t>(p - out);
}

void BinarySerializer::AppendB(Bytes& out, std::uint64_t value) {
  AppendVarint(out, static_cast<std::uint32_t>(value >> 32));
  AppendVarint(out, static_cast<std::uint32_t>(value));
}

void BinarySerializer::AppendB(Bytes& out, float value) {
  AppendLittleEndian(out, value);
}

void BinarySerializer::AppendB(Bytes& out, double value) {
  AppendLittleEndian(out, value);
}

void BinarySerializer::AppendB(Bytes& out, std::string_view value) {
  const std::string text = WellFormedUtf8(value);
  if (text.size() > std::numeric_limits<std::uint32_t>::max())
    throw std::length_error("BinarySerializer: a string longer than 4 GiB has no form");
  AppendVarint(out, static_cast<std::uint32_t>(text.size()));
  out.insert(out.end(), text.begin(), text.end());
}

void BinarySerializer::AppendB(Bytes& out, const Platform::Vector2& value) {
  AppendB(out, value.x);
  AppendB(out, value.y);
}

void BinarySerializer::AppendB(Bytes& out, const Platform::Vector3& value) {
  AppendB(out, value.x);
  AppendB(out, value.y);
  AppendB(out, value.z);
}

void BinarySerializer::AppendB(Bytes& out, const Platform::Vector4& value) {
  AppendB(out, value.x);
  AppendB(out, value.y);
  AppendB(out, value.z);
  AppendB(out, value.w);
}

void BinarySerializer::AppendB(Bytes& out, const Platform::Color& value) {
  AppendB(out, value.r);
  AppendB(out, value.g);
  AppendB(out, value.b);
  AppendB(out, value.a);
}

void BinarySerializer::AppendB(Bytes& out, const Platform::Quaternion& value) {
  AppendB(out, Platform::EulerAngles(value));
}

void BinarySerializer::AppendB(Bytes& out, const IBinarySerializer& value) {
  const Bytes own = value.SerializeB();
  out.insert(out.end(), own.begin(), own.end());
}

void BinarySerializer::AppendObject(Bytes& out, const Value& value) {
  switch (value.Kind()) {
    case EValueKind::Null:
      throw std::invalid_argument("BinarySerializer::SerializeB: the value is null");
    case EValueKind::Enum: {
      const std::int64_t member = value.EnumValue();
      if (member < std::numeric_limits<std::int32_t>::min() ||
          member > std::numeric_limits<std::int32_t>::max())
        throw std::invalid_argument("BinarySerializer::SerializeB: the member of " +
                                    std::string(value.FullTypeName()) + " does not fit a 32-bit integer");
      AppendB(out, static_cast<std::int32_t>(member));
      return;
    }
    case EValueKind::Bool:
      return AppendB(out, value.As<bool>());
    case EValueKind::UInt:
      return AppendB(out, value.As<std::uint32_t>());
    case EValueKind::Int:
      return AppendB(out, value.As<std::int32_t>());
    case EValueKind::Byte:
      return AppendB(out, value.As<std::uint8_t>());
    case EValueKind::Short:
      return AppendB(out, value.As<std::int16_t>());
    case EValueKind::Long:
      return AppendB(out, value.As<std::int64_t>());
    case EValueKind::ULong:
      return AppendB(out, value.As<std::uint64_t>());
    case EValueKind::Float:
      return AppendB(out, value.As<float>());
    case EValueKind::Double:
      return AppendB(out, value.As<double>());
    case EValueKind::String:
      return AppendB(out, std::string_view(value.AsString()));
    case EValueKind::Vector2:
      return AppendB(out, value.As<Platform::Vector2>());
    case EValueKind::Vector3:
      return AppendB(out, value.As<Platform::Vector3>());
    default:
      throw NotImplementedError(std::string(value.FullTypeName()));
  }
}

// ---------------------------------------------------------------------------------------------
// Reading
// ---------------------------------------------------------------------------------------------

void BinarySerializer::RaiseBounds(Buffer buffer, std::size_t idx, std::size_t needed) {
  BoundsError::Raise("BinarySerializer", idx, needed, idx < buffer.size() ? buffer.size() - idx : 0);
}

namespace {

// Reads a run of values of one length from `p` (16 bytes readable) into `out` (room for `left`
// values): sixteen 1-byte, eight 2-byte, four 4-byte or three 5-byte values, as the first bytes'
// length bits say. Returns the bytes read, 0 when the run is shorter (or `left` too small);
// `taken` is the values read.
std::size_t ReadRunAlike(const std::uint8_t* p, std::uint32_t* out, std::size_t left,
                         std::size_t& taken) noexcept {
  const std::uint64_t low = Load64(p);
  const std::uint64_t high = Load64(p + 8);
  if (((low | high) & 0xC0C0C0C0C0C0C0C0ull) == 0 && left >= 16) {
    const auto bytes = LoadVector<U8x16>(p);
    const U8x16 zero{};
    const auto first = reinterpret_cast<U16x8>(
        __builtin_shufflevector(bytes, zero, 0, 16, 1, 17, 2, 18, 3, 19, 4, 20, 5, 21, 6, 22, 7, 23));
    const auto second = reinterpret_cast<U16x8>(
        __builtin_shufflevector(bytes, zero, 8, 24, 9, 25, 10, 26, 11, 27, 12, 28, 13, 29, 14, 30, 15, 31));
    StoreVector(out, WidenLow(first));
    StoreVector(out + 4, WidenHigh(first));
    StoreVector(out + 8, WidenLow(second));
    StoreVector(out + 12, WidenHigh(second));
    taken = 16;
    return 16;
  }
  constexpr std::uint64_t c_TwoMask = 0x00C000C000C000C0ull;
  constexpr std::uint64_t c_TwoBits = 0x0040004000400040ull;
  if ((low & c_TwoMask) == c_TwoBits && (high & c_TwoMask) == c_TwoBits && left >= 8) {
    auto words = LoadVector<U16x8>(p);
    words = ((words << 8) | (words >> 8)) & 0x3FFFu;
    StoreVector(out, WidenLow(words));
    StoreVector(out + 4, WidenHigh(words));
    taken = 8;
    return 16;
  }
  constexpr std::uint64_t c_FourMask = 0x000000C0000000C0ull;
  constexpr std::uint64_t c_FourBits = 0x0000008000000080ull;
  if ((low & c_FourMask) == c_FourBits && (high & c_FourMask) == c_FourBits && left >= 4) {
    StoreVector(out, SwapBytes32(LoadVector<U32x4>(p)) & 0x3FFFFFFFu);
    taken = 4;
    return 16;
  }
  if (p[0] >= 0xC0u && p[5] >= 0xC0u && p[10] >= 0xC0u && left >= 3) {
    for (int k = 0; k < 3; ++k) {
      std::uint32_t word;
      std::memcpy(&word, p + 5 * k + 1, 4);
      out[k] = __builtin_bswap32(word);
    }
    taken = 3;
    return 15;
  }
  return 0;
}

}  // namespace

void BinarySerializer::ReadVarints(Buffer buffer, std::size_t& idx, std::span<std::uint32_t> values) {
  using namespace BinarySerializerDetail;
  std::size_t at = idx;  // `idx` moves only once all are read
  const std::uint8_t* data = buffer.data();
  const std::size_t size = buffer.size();
  std::uint32_t* out = values.data();
  const std::size_t count = values.size();
  std::size_t i = 0;
  // Unchecked while 16 bytes are left. A run of like values goes several at a time, with a fixed
  // step, so that the next position does not wait on the bytes just read; other values go one
  // by one, the length taken from the first byte without a branch.
  while (i < count && at <= size && size - at >= 16) {
    const std::uint8_t* p = data + at;
    std::size_t taken = 0;
    if (const std::size_t read = ReadRunAlike(p, out + i, count - i, taken)) {
      i += taken;
      at += read;
      continue;
    }
    const std::uint32_t first = p[0];
    const std::size_t length = 1 + (first >> 6) + (first >> 7);
    const std::uint32_t word = LoadBigEndian32(p);
    const std::uint32_t shortForm = (word >> c_Shift[length]) & c_Mask[length];
    const std::uint32_t longForm = (word << 8) | p[4];
    out[i++] = length == 5 ? longForm : shortForm;
    at += length;
  }
  for (; i < count; ++i)
    out[i] = ReadVarint(buffer, at);  // checked, near the end
  idx = at;
}

namespace {

// The `count` bytes at `idx` (checked), moving `idx` past them.
template <std::size_t N>
void TakeRaw(Buffer buffer, std::size_t& idx, void* out) {
  if (idx > buffer.size() || buffer.size() - idx < N)
    BoundsError::Raise("BinarySerializer", idx, N, idx < buffer.size() ? buffer.size() - idx : 0);
  std::memcpy(out, buffer.data() + idx, N);
  idx += N;
}

}  // namespace

void BinarySerializer::UnSerializeB(Buffer buffer, std::size_t& idx, std::uint8_t& res) {
  TakeRaw<1>(buffer, idx, &res);
}

void BinarySerializer::UnSerializeB(Buffer buffer, std::size_t& idx, std::int16_t& res) {
  res = static_cast<std::int16_t>(ReadVarint(buffer, idx));
}

void BinarySerializer::UnSerializeB(Buffer buffer, std::size_t& idx, std::uint16_t& res) {
  res = static_cast<std::uint16_t>(ReadVarint(buffer, idx));
}

void BinarySerializer::UnSerializeB(Buffer buffer, std::size_t& idx, bool& res) {
  res = ReadVarint(buffer, idx) != 0;
}

void BinarySerializer::UnSerializeB(Buffer buffer, std::size_t& idx, std::int32_t& res) {
  res = static_cast<std::int32_t>(ReadVarint(buffer, idx));
}

void BinarySerializer::UnSerializeB(Buffer buffer, std::size_t& idx, std::uint32_t& res) {
  res = ReadVarint(buffer, idx);
}

void BinarySerializer::UnSerializeB(Buffer buffer, std::size_t& idx, std::int64_t& res) {
  std::uint64_t bits = 0;
  UnSerializeB(buffer, idx, bits);
  res = static_cast<std::int64_t>(bits);
}

void BinarySerializer::UnSerializeB(Buffer buffer, std::size_t& idx, std::uint64_t& res) {
  std::size_t at = idx;  // both halves or neither
  const std::uint64_t high = ReadVarint(buffer, at);
  const std::uint64_t low = ReadVarint(buffer, at);
  res = (high << 32) | low;
  idx = at;
}

void BinarySerializer::UnSerializeB(Buffer buffer, std::size_t& idx, float& res) {
  TakeRaw<sizeof(float)>(buffer, idx, &res);
}

void BinarySerializer::UnSerializeB(Buffer buffer, std::size_t& idx, double& res) {
  TakeRaw<sizeof(double)>(buffer, idx, &res);
}

void BinarySerializer::UnSerializeB(Buffer buffer, std::size_t& idx, std::string& res) {
  std::size_t at = idx;
  const std::uint32_t length = ReadVarint(buffer, at);
  if (buffer.size() - at < length) RaiseBounds(buffer, at, length);
  res = WellFormedUtf8(std::string_view(reinterpret_cast<const char*>(buffer.data() + at), length));
  idx = at + length;
}

namespace {

// Reads `N` floats at once, so that a value cut short leaves `idx` where it was.
template <std::size_t N>
std::array<float, N> TakeFloats(Buffer buffer, std::size_t& idx) {
  std::array<float, N> values{};
  TakeRaw<N * sizeof(float)>(buffer, idx, values.data());
  return values;
}

}  // namespace

void BinarySerializer::UnSerializeB(Buffer buffer, std::size_t& idx, Platform::Vector2& res) {
  const auto v = TakeFloats<2>(buffer, idx);
  res = {v[0], v[1]};
}

void BinarySerializer::UnSerializeB(Buffer buffer, std::size_t& idx, Platform::Vector3& res) {
  const auto v = TakeFloats<3>(buffer, idx);
  res = {v[0], v[1], v[2]};
}

void BinarySerializer::UnSerializeB(Buffer buffer, std::size_t& idx, Platform::Vector4& res) {
  const auto v = TakeFloats<4>(buffer, idx);
  res = {v[0], v[1], v[2], v[3]};
}

void BinarySerializer::UnSerializeB(Buffer buffer, std::size_t& idx, Platform::Color& res) {
  const auto v = TakeFloats<4>(buffer, idx);
  res = {v[0], v[1], v[2], v[3]};
}

void BinarySerializer::UnSerializeB(Buffer buffer, std::size_t& idx, Platform::Quaternion& res) {
  Platform::Vector3 angles;
  UnSerializeB(buffer, idx, angles);
  res = Platform::Euler(angles);
}

void BinarySerializer::UnSerializeB(Buffer buffer, std::size_t& idx, Value& res) {
  if (res.Kind() == EValueKind::Enum) {
    std::int32_t value = 0;
    UnSerializeB(buffer, idx, value);
    res = value;
    return;
  }
  if (res.IsNull())
    RQLog::LogRed(LogCategory::c_Errors, "Serializer::Unserialized - NullReff Passed by ref");
  else
    RQLog::LogYellow(LogCategory::c_Errors, "Serializer::Unserialized (object) - " +
                                                std::string(res.FullTypeName()) + " is undefined");
  Platform::Diagnostics::DebugBreak();
}

void BinarySerializer::UnSerializeB(Buffer buffer, std::size_t& idx, IBinarySerializer& res) {
  res.UnSerializeB(buffer, idx);
}

void BinarySerializer::ReportUndefinedType(std::string_view fullTypeName) {
  RQLog::LogYellow(LogCategory::c_Errors,
                   "Serializer::Unserialized (T)- " + std::string(fullTypeName) + " is undefined");
}

}  // namespace RQTools
