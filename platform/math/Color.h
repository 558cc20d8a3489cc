#pragma once
// Color and Color32: a colour as four floats (r, g, b, a, nominally in [0, 1]) and as four bytes.
//
// Invariants:
// - Plain aggregates, zero by default (transparent black); equality is exact, channel by channel.
// - A Color may hold any float; only the conversion to Color32 clamps.
// - ToColor32: each channel is clamped to [0, 1] (NaN counts as 0), multiplied by 255 in single
//   precision and rounded to the nearest integer, halves to the even neighbour (127.5 -> 128,
//   2.5 -> 2); that last rounding does not depend on the floating-point rounding mode.
// - ToColor: each byte divided by 255, so ToColor32(ToColor(c)) == c for every Color32.
// Ownership: values; nothing is shared. Any thread.
// Failures: none; the conversions are noexcept and log nothing.

#include <cstdint>

namespace Platform {

struct Color {
  float r = 0.0f;
  float g = 0.0f;
  float b = 0.0f;
  float a = 0.0f;

  friend constexpr bool operator==(const Color&, const Color&) = default;
};

struct Color32 {
  std::uint8_t r = 0;
  std::uint8_t g = 0;
  std::uint8_t b = 0;
  std::uint8_t a = 0;

  friend constexpr bool operator==(const Color32&, const Color32&) = default;
};

Color32 ToColor32(const Color& color) noexcept;
Color ToColor(const Color32& color) noexcept;

}  // namespace Platform
