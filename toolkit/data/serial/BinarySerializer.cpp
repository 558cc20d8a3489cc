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

std::size_t BinarySerializer::WriteVarints(std::span<const std::uint32_t> values,
                                           std::uint8_t* out) noexcept {
  using namespace BinarySerializerDetail;
  // Two values a step: when they have the same short length, or are both long, one branch takes
  // both (so a run of like values costs half the branches).
  std::uint8_t* p = out;
  const std::uint32_t* v = values.data();
  const std::size_t count = values.size();
  std::size_t i = 0;
  for (; i + 2 <= count; i += 2) {
    const std::uint32_t a = v[i];
    const std::uint32_t b = v[i + 1];
    const std::uint32_t either = a | b;
    const std::uint32_t lower = a < b ? a : b;
    if (either < 0x40u) {
      p[0] = static_cast<std::uint8_t>(a);
      p[1] = static_cast<std::uint8_t>(b);
      p += 2;
    } else if ((either < 0x4000u) & (lower >= 0x40u)) {
      const std::uint32_t words = TwoByteVarint(a) | (TwoByteVarint(b) << 16);
      std::memcpy(p, &words, 4);
      p += 4;
    } else if (lower >= 0x4000u) {
      p += WriteLongVarint(a, p);
      p += WriteLongVarint(b, p);
    } else {
      p += WriteVarint(a, p);
      p += WriteVarint(b, p);
    }
  }
  if (i < count) p += WriteVarint(v[i], p);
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

void BinarySerializer::ReadVarints(Buffer buffer, std::size_t& idx, std::span<std::uint32_t> values) {
  using namespace BinarySerializerDetail;
  std::size_t at = idx;  // `idx` moves only once all are read
  const std::uint8_t* data = buffer.data();
  const std::size_t size = buffer.size();
  std::uint32_t* out = values.data();
  const std::size_t count = values.size();
  std::size_t i = 0;
  // Unchecked while 8 bytes are left (more than any form needs); four 1-byte values at a time.
  while (i < count && at <= size && size - at >= 8) {
    const std::uint8_t* p = data + at;
    std::uint32_t four;
    std::memcpy(&four, p, 4);
    if ((four & 0xC0C0C0C0u) == 0 && count - i >= 4) {
      out[i] = p[0];
      out[i + 1] = p[1];
      out[i + 2] = p[2];
      out[i + 3] = p[3];
      i += 4;
      at += 4;
      continue;
    }
    const std::uint32_t first = p[0];
    if (first < 0x40u) {
      out[i++] = first;
      at += 1;
      continue;
    }
    const std::size_t length = 1 + (first >> 6) + (first >> 7);
    const std::uint32_t word = __builtin_bswap32(four);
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
