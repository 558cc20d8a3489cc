/*
 * Converts colours to and from packed integers and hex texts, compares them, and supplies the
 * grey, half-range and byte arithmetic that blending builds on. Most float overloads of the
 * conversions go through Platform::ToColor32 and then the Color32 form, so the byte layout is
 * settled in a few places: Pack and ToColor32 for integers, AppendHex for texts. The functions
 * keep no state.
 */
#include "toolkit/core/math/ColorExtensions.h"

#include <cmath>

#include "toolkit/core/value/TextEncoding.h"

namespace RQTools {

namespace {

using Platform::Color;
using Platform::Color32;

// Below this length a colour has no direction to scale along.
constexpr float c_MinLitLength = 1e-6f;
// A brightness bound not above this scales to length 1 instead.
constexpr float c_MinLitBound = 1e-5f;

constexpr char c_HexDigits[] = "0123456789ABCDEF";

// Red takes the highest byte and alpha the lowest: {255, 128, 0, 64} becomes 0xFF800040. Each
// channel is widened to unsigned before its shift, since a plain byte promotes to int and red
// would reach the sign bit.
std::uint32_t Pack(const Color32& c) noexcept {
  return (std::uint32_t{c.r} << 24) | (std::uint32_t{c.g} << 16) | (std::uint32_t{c.b} << 8) |
         std::uint32_t{c.a};
}

void AppendHex(std::string& out, const Color32& c) {
  // Each byte gives exactly two upper-case digits, so 10 becomes "0A" and the appended text is
  // always eight characters long, alpha last.
  for (const std::uint8_t byte : {c.r, c.g, c.b, c.a}) {
    out += c_HexDigits[byte >> 4];
    out += c_HexDigits[byte & 0x0F];
  }
}

}  // namespace

// --- Packed integers ------------------------------------------------------------------------------------

Color32 ColorExtensions::ToColor32(std::int32_t value) noexcept {
  // Reverses Pack. Negative values are ordinary input, as red from 128 up sets the top bit: -1
  // gives 255 in all four channels.
  const auto bits = static_cast<std::uint32_t>(value);
  return {static_cast<std::uint8_t>(bits >> 24), static_cast<std::uint8_t>(bits >> 16),
          static_cast<std::uint8_t>(bits >> 8), static_cast<std::uint8_t>(bits)};
}

Color ColorExtensions::ToColor(std::int32_t value) noexcept {
  return Platform::ToColor(ToColor32(value));
}

std::int32_t ColorExtensions::ToInt(const Color32& color) noexcept {
  return static_cast<std::int32_t>(Pack(color));
}

std::int32_t ColorExtensions::ToInt(const Color& color) noexcept {
  return ToInt(Platform::ToColor32(color));
}

std::array<int, 4> ColorExtensions::ToIntArray(const Color32& color) noexcept {
  return {color.r, color.g, color.b, color.a};
}

std::array<int, 4> ColorExtensions::ToIntArray(const Color& color) noexcept {
  return ToIntArray(Platform::ToColor32(color));
}

// --- Colour texts ---------------------------------------------------------------------------------------

std::string ColorExtensions::ToInlineColorCode(const Color32& color) {
  std::string text = "^C";
  AppendHex(text, color);
  return text;
}

std::string ColorExtensions::ToInlineColorCode(const Color& color) {
  return ToInlineColorCode(Platform::ToColor32(color));
}

std::string ColorExtensions::ToRichTextColor(const Color32& color) {
  std::string text = "#";
  AppendHex(text, color);
  return text;
}

std::string ColorExtensions::ToRichTextColor(const Color& color) {
  return ToRichTextColor(Platform::ToColor32(color));
}

std::string ColorExtensions::FormatToRichText(std::string_view text, const Color& color) {
  std::string result = "<color=";
  result += ToRichTextColor(color);
  result += '>';
  result += text;
  result += "</color>";
  return result;
}

std::string ColorExtensions::EnsureTwoDigits(std::string_view s) {
  // Only a length of exactly 1 is padded: "7" becomes "07", while an empty or longer text is
  // returned unchanged.
  if (Utf16Length(s) == 1) return "0" + std::string(s);
  return std::string(s);
}

// --- Comparisons ----------------------------------------------------------------------------------------

bool ColorExtensions::Equals(const Color32& c, const Color32& other, bool considerAlpha) noexcept {
  return c.r == other.r && c.g == other.g && c.b == other.b && (!considerAlpha || c.a == other.a);
}

bool ColorExtensions::Equals(const Color& c, const Color& other, bool considerAlpha) noexcept {
  // Compares the 8-bit forms, so float differences that disappear in the conversion count as
  // equal.
  return Equals(Platform::ToColor32(c), Platform::ToColor32(other), considerAlpha);
}

// --- Channel arithmetic ---------------------------------------------------------------------------------

float ColorExtensions::OverHalf(float v) noexcept {
  // Exactly 0.5 belongs to SubHalf, so for any number one of the pair gives 1 and the other 0. The
  // byte versions split between 127 and 128 and also return 0 or 1, not 255.
  return v > 0.5f ? 1.0f : 0.0f;
}

float ColorExtensions::SubHalf(float v) noexcept {
  return v <= 0.5f ? 1.0f : 0.0f;
}

std::uint8_t ColorExtensions::OverHalf(std::uint8_t v) noexcept {
  return v >= 128 ? 1 : 0;
}

std::uint8_t ColorExtensions::SubHalf(std::uint8_t v) noexcept {
  return v < 128 ? 1 : 0;
}

float ColorExtensions::GrayOf(const Color& color) noexcept {
  // These weights differ from those of Grayscale, so the grey-based blend modes can give different
  // shades for float and 32-bit colours.
  return 0.299f * color.r + 0.587f * color.g + 0.114f * color.b;
}

std::uint8_t ColorExtensions::Grayscale(const Color32& color) noexcept {
  // The weights sum to 1, so the sum lies in [0, 255 + rounding]; the limit catches that rounding.
  const float gray = color.g * 0.72f + color.r * 0.21f + color.b * 0.07f;
  // The cast drops the fraction: {10, 200, 50} sums to 149.6 and gives 149.
  const int whole = static_cast<int>(gray);
  return static_cast<std::uint8_t>(whole < 255 ? whole : 255);
}

std::uint8_t ColorExtensions::ApplyByte(int v) noexcept {
  return static_cast<std::uint8_t>(v < 255 ? v : 255);
}

int ColorExtensions::FastMultiplyBy255(int v) noexcept {
  // Multiplied as unsigned because signed overflow would be undefined; a product that is too large
  // wraps instead.
  return static_cast<int>(static_cast<std::uint32_t>(v) * 255u);
}

int ColorExtensions::FastDivideBy255(int v) noexcept {
  // The sum leaves the int range only near its ends; the shifted result always fits again.
  const std::int64_t wide = v;
  // Equals v / 255 rounded down for 0 to 65534, which covers the largest product of two channels:
  // 65025 + 254 + 1 = 65280, and 65280 >> 8 = 255. Above that it is an approximation: 65535 gives
  // 256, not 257.
  return static_cast<int>((wide + (wide >> 8) + 1) >> 8);
}

// --- Brightness -----------------------------------------------------------------------------------------

Color ColorExtensions::AdjustLit(const Color& c, float minBright, float maxBright) noexcept {
  // Brightness is the length of the (r, g, b) vector, so the bounds are on that scale: white
  // measures about 1.73, not 1.
  const float length = std::sqrt(c.r * c.r + c.g * c.g + c.b * c.b);
  // A nearly black colour is returned even when it is below minBright, which also keeps the
  // divisions below away from zero.
  if (length <= c_MinLitLength || (length >= minBright && length <= maxBright)) return c;
  const float bound = length < minBright ? minBright : maxBright;
  if (bound > c_MinLitBound) {
    // Scaling all three channels alike keeps their proportions: (0.3, 0.4, 0) has length 0.5, so
    // minBright = 1 gives factor 2 and (0.6, 0.8, 0). Channels are not limited and may pass 1.
    const float factor = bound / length;
    return {c.r * factor, c.g * factor, c.b * factor, c.a};
  }
  return {c.r / length, c.g / length, c.b / length, c.a};
}

}  // namespace RQTools
