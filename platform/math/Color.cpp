#include "platform/math/Color.h"

#include <cmath>

namespace Platform {

namespace {

constexpr float c_ByteMax = 255.0f;

// One channel: clamp, scale, round half to even. The scaled value lies in [0, 255], so the cast is exact.
std::uint8_t ToByte(float channel) noexcept {
  const float clamped = channel > 0.0f ? (channel < 1.0f ? channel : 1.0f) : 0.0f;
  const float scaled = clamped * c_ByteMax;
  const float below = std::floor(scaled);
  const float fraction = scaled - below;
  float rounded = below;
  if (fraction > 0.5f || (fraction == 0.5f && std::fmod(below, 2.0f) != 0.0f)) rounded = below + 1.0f;
  return static_cast<std::uint8_t>(rounded);
}

}  // namespace

Color32 ToColor32(const Color& color) noexcept {
  return {ToByte(color.r), ToByte(color.g), ToByte(color.b), ToByte(color.a)};
}

Color ToColor(const Color32& color) noexcept {
  return {color.r / c_ByteMax, color.g / c_ByteMax, color.b / c_ByteMax, color.a / c_ByteMax};
}

}  // namespace Platform
