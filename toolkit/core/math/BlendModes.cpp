/*
 * Blends colours channel by channel, with one rule set for floats and one for bytes. The public
 * single-colour forms reject unknown modes, compute both greys once from the untouched inputs, and
 * pass a small channel function to BlendColour, which applies it to r, g, b and possibly alpha.
 * The span forms repeat the single-colour form for each pixel, and the texture forms work on
 * 32-bit pixels. Byte rules may return values outside 0 to 255, and ToChannel limits them
 * afterwards; float results stay unlimited.
 */
#include "toolkit/core/math/BlendModes.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdlib>

#include "toolkit/core/math/ColorExtensions.h"

namespace RQTools {

namespace {

using Platform::Color;
using Platform::Color32;
using Mode = ColorBlendMode;

constexpr std::int32_t c_FirstMode = static_cast<std::int32_t>(Mode::Replace);
constexpr std::int32_t c_LastMode = static_cast<std::int32_t>(Mode::Exclusion);

// A plain range test, which relies on the mode values running without gaps from Replace to
// Exclusion. A mode added after Exclusion is treated as unknown, and blending returns the base,
// until c_LastMode is moved.
bool IsKnownMode(Mode mode) noexcept {
  const auto value = static_cast<std::int32_t>(mode);
  return value >= c_FirstMode && value <= c_LastMode;
}

// How a mode treats the alphas when it operates on them.
enum class AlphaRule { Channel, Blend, Base };

AlphaRule AlphaRuleOf(Mode mode) noexcept {
  switch (mode) {
    case Mode::Replace:
    case Mode::TaintChangeDouble:
    case Mode::TaintChange:
      return AlphaRule::Blend;
    case Mode::TaintLessHalf:
    case Mode::TaintLess:
      return AlphaRule::Base;
    // A mode not named above blends alpha with its own channel rule, so a new mode that needs
    // another alpha treatment has to be listed here.
    default:
      return AlphaRule::Channel;
  }
}

// Blends r, g and b through `channel`; the alpha follows the mode's alpha rule when asked.
template <class C, class ChannelFn>
C BlendColour(const C& base, const C& blend, Mode mode, bool operateAlpha, const ChannelFn& channel) {
  // Alpha starts as the base's, which is why both the early return and AlphaRule::Base have
  // nothing left to do.
  C result{channel(base.r, blend.r), channel(base.g, blend.g), channel(base.b, blend.b), base.a};
  if (!operateAlpha) return result;
  switch (AlphaRuleOf(mode)) {
    case AlphaRule::Channel:
      result.a = channel(base.a, blend.a);
      break;
    case AlphaRule::Blend:
      result.a = blend.a;
      break;
    case AlphaRule::Base:
      break;
  }
  return result;
}

// --- Float rules ----------------------------------------------------------------------------------------

constexpr float c_MinBurnDivisor = 0.01f;

// s: base channel, b: blend channel, grayBase / grayBlend: the float greys of the two colours.
float BlendChannel(Mode mode, float s, float b, float grayBase, float grayBlend) noexcept {
  switch (mode) {
    case Mode::Replace:
      return b;
    case Mode::TaintChangeDouble:
      // The base channel s is not used: the base contributes only its grey, so r, g and b keep the
      // proportions of the blend colour.
      return 2.0f * grayBase * b;
    case Mode::TaintLessHalf:
      return s / (2.0f * grayBlend);
    case Mode::TaintChange:
      return grayBase * b;
    case Mode::TaintLess:
      return s / grayBase;
    case Mode::Darken:
      return std::min(s, b);
    case Mode::Multiply:
      return s * b;
    case Mode::Divide:
      return s / b;
    case Mode::ColorBurn:
      // The floor keeps the division finite for a black blend channel. With s = 0.5 and b = 0 the
      // result is 1 - 0.5 / 0.01 = -49, which is returned as it is.
      return 1.0f - (1.0f - s) / std::max(b, c_MinBurnDivisor);
    case Mode::LinearBurn:
      return s + b - 1.0f;
    case Mode::Lighten:
      return std::max(s, b);
    case Mode::Screen:
      return 1.0f - (1.0f - s) * (1.0f - b);
    case Mode::ColorDodge:
      return s / (1.0f - b);
    case Mode::LinearDodge:
      return s + b;
    case Mode::Overlay:
      // The two halves meet at s = 0.5, where both give b. HardLight is the same rule with s and b
      // exchanged.
      return s <= 0.5f ? 2.0f * s * b : 1.0f - (1.0f - 2.0f * (s - 0.5f)) * (1.0f - b);
    case Mode::SoftLight:
      // At b = 0.5 both halves give s, so a mid-grey blend channel leaves the base unchanged. The
      // same holds for HardLight, VividLight and LinearLight, and for PinLight while s lies in [0,
      // 1].
      return b <= 0.5f ? s * (b + 0.5f) : 1.0f - (1.0f - s) * (1.0f - (b - 0.5f));
    case Mode::HardLight:
      return b <= 0.5f ? 2.0f * b * s : 1.0f - (1.0f - s) * (1.0f - 2.0f * (b - 0.5f));
    case Mode::VividLight:
      return b <= 0.5f ? 1.0f - (1.0f - s) / (2.0f * b) : s / (2.0f * (1.0f - b));
    case Mode::LinearLight:
      return s + 2.0f * b - 1.0f;
    case Mode::PinLight:
      return b <= 0.5f ? std::min(s, 2.0f * b) : std::max(s, 2.0f * (b - 0.5f));
    case Mode::Difference:
      return std::fabs(s - b);
    case Mode::Exclusion:
      return 0.5f - 2.0f * (s - 0.5f) * (b - 0.5f);
  }
  // Reached only by a value outside the enum, which both single-colour Blend forms have already
  // turned away.
  return s;
}

// --- 8-bit rules ----------------------------------------------------------------------------------------

constexpr int c_Max = 255;
constexpr int c_Half = 128;       // the first value of the upper half
constexpr int c_MinBurnByte = 2;  // ColorBurn's smallest divisor
constexpr int c_TwiceMax = 510;   // the scale of the doubled-value rules

// x y / 255 rounded down, for factors whose product is at most 255 * 255.
int Mul(int x, int y) noexcept {
  return ColorExtensions::FastDivideBy255(x * y);
}

// (x * 255) / y rounded down for 0 <= x <= 255 and y >= 0; a zero divisor saturates to 255.
int Div(int x, int y) noexcept {
  // The quotient can be far above 255, as Div(200, 50) = 51000 / 50 = 1020, and is limited later
  // by ToChannel. The zero case comes before the division and covers x = 0 too.
  return y == 0 ? c_Max : (x * c_Max) / y;
}

// Chosen over the float overload because its channel and grey arguments are ints or promote to
// int. Passing a float grey with byte channels would make the call ambiguous.
int BlendChannel(Mode mode, int x, int y, int grayBase, int grayBlend) noexcept {
  const bool lowBlend = y < c_Half;
  switch (mode) {
    case Mode::Replace:
      return y;
    case Mode::TaintChangeDouble:
      // Doubled after Mul because 2 * grayBase * y could exceed the 255 * 255 that Mul accepts.
      // The early rounding can show: grey 100 and y = 99 give 2 * 38 = 76, while 19800 / 255
      // rounds down to 77.
      return 2 * Mul(grayBase, y);
    case Mode::TaintLessHalf:
      return Div(x, 2 * grayBlend);
    case Mode::TaintChange:
      return Mul(grayBase, y);
    case Mode::TaintLess:
      return Div(x, grayBlend);
    case Mode::Darken:
      return std::min(x, y);
    case Mode::Multiply:
      return Mul(x, y);
    case Mode::Divide:
      return Div(x, y);
    case Mode::ColorBurn:
      // The floor of 2 matters for bright bases. With y = 0, x = 255 stays 255 and x = 254 gives
      // 255 - 127 = 128; a zero divisor would make Div return 255 and turn both into 0.
      return c_Max - Div(c_Max - x, std::max(y, c_MinBurnByte));
    case Mode::LinearBurn:
      return x + y - c_Max;
    case Mode::Lighten:
      return std::max(x, y);
    case Mode::Screen:
      return c_Max - Mul(c_Max - x, c_Max - y);
    case Mode::ColorDodge:
      return Div(x, c_Max - y);
    case Mode::LinearDodge:
      return x + y;
    case Mode::Overlay:
      // Only the factor known to be in its small half is doubled, so it is at most 254. For x =
      // 100, y = 200: Mul(200, 200) = 156. For x = 200, y = 100: 255 - Mul(110, 155) = 255 - 66 =
      // 189.
      return x < c_Half ? Mul(2 * x, y) : c_Max - Mul(2 * (c_Max - x), c_Max - y);
    // For x = 100, y = 64 the lower half gives 100 * 383 / 510 = 75. For x = 100, y = 200 the
    // upper half gives 255 - 155 * 365 / 510 = 255 - 110 = 145.
    case Mode::SoftLight:
      // s (b + 0.5) = s (2b + 1) / 2 and 1 - (1 - s)(1.5 - b), on doubled values.
      return lowBlend ? x * (2 * y + c_Max) / c_TwiceMax
                      : c_Max - (c_Max - x) * (3 * c_Max - 2 * y) / c_TwiceMax;
    case Mode::HardLight:
      return lowBlend ? Mul(2 * y, x) : c_Max - Mul(c_Max - x, 2 * (c_Max - y));
    case Mode::VividLight:
      // At the ends the zero divisor decides: y = 0 gives 0 and y = 255 gives 255, whatever x is.
      return lowBlend ? c_Max - Div(c_Max - x, 2 * y) : Div(x, 2 * (c_Max - y));
    case Mode::LinearLight:
      return x + 2 * y - c_Max;
    case Mode::PinLight:
      // 2(b - 0.5) is 2y - 255 in bytes.
      return lowBlend ? std::min(x, 2 * y) : std::max(x, 2 * y - c_Max);
    case Mode::Difference:
      return std::abs(x - y);
    // For x = 255, y = 64 this is (65025 + 32385) / 510 = 191. The numerator lies between 0 and
    // 130050, so the result needs no limiting.
    case Mode::Exclusion:
      // 0.5 - 2(s - 0.5)(b - 0.5) = (1 - (2s - 1)(2b - 1)) / 2, on doubled values.
      return (c_Max * c_Max - (2 * x - c_Max) * (2 * y - c_Max)) / c_TwiceMax;
  }
  return x;
}

// The limit has to come before the cast, which would wrap: LinearBurn of 100 and 100 is -55 and
// must become 0, not 201.
std::uint8_t ToChannel(int value) noexcept {
  return static_cast<std::uint8_t>(std::clamp(value, 0, c_Max));
}

}  // namespace

Color32 BlendModes::Blend(const Color32& base, const Color32& blend, ColorBlendMode mode,
                          bool operateAlpha) noexcept {
  if (!IsKnownMode(mode)) return base;
  const int grayBase = ColorExtensions::Grayscale(base);
  const int grayBlend = ColorExtensions::Grayscale(blend);
  const auto channel = [&](std::uint8_t s, std::uint8_t b) {
    return ToChannel(BlendChannel(mode, s, b, grayBase, grayBlend));
  };
  return BlendColour(base, blend, mode, operateAlpha, channel);
}

Color BlendModes::Blend(const Color& base, const Color& blend, ColorBlendMode mode,
                        bool operateAlpha) noexcept {
  if (!IsKnownMode(mode)) return base;
  const float grayBase = ColorExtensions::GrayOf(base);
  const float grayBlend = ColorExtensions::GrayOf(blend);
  const auto channel = [&](float s, float b) { return BlendChannel(mode, s, b, grayBase, grayBlend); };
  return BlendColour(base, blend, mode, operateAlpha, channel);
}

std::vector<Color32> BlendModes::Blend(std::span<const Color32> base, const Color32& blend,
                                       ColorBlendMode mode, bool operateAlpha) {
  std::vector<Color32> result;
  result.reserve(base.size());
  for (const Color32& pixel : base)
    result.push_back(Blend(pixel, blend, mode, operateAlpha));
  return result;
}

std::vector<Color> BlendModes::Blend(std::span<const Color> base, const Color& blend, ColorBlendMode mode,
                                     bool operateAlpha) {
  std::vector<Color> result;
  result.reserve(base.size());
  for (const Color& pixel : base)
    result.push_back(Blend(pixel, blend, mode, operateAlpha));
  return result;
}

std::shared_ptr<Platform::Texture2D> BlendModes::Blend(const Platform::Texture2D& base, const Color32& blend,
                                                       ColorBlendMode mode, bool operateAlpha) {
  auto result = std::make_shared<Platform::Texture2D>(base.Width(), base.Height());
  result->SetPixels32(Blend(base.GetPixels32(), blend, mode, operateAlpha));
  return result;
}

std::shared_ptr<Platform::Texture2D> BlendModes::Blend(const Platform::Texture2D& base,
                                                       const Platform::Texture2D& blend, ColorBlendMode mode,
                                                       bool operateAlpha) {
  // Tested before any pixel is read, since pixels are paired by index and equal counts alone would
  // not do: 2 x 8 and 4 x 4 both hold 16.
  if (base.Width() != blend.Width() || base.Height() != blend.Height()) return nullptr;
  const std::span<const Color32> basePixels = base.GetPixels32();
  const std::span<const Color32> blendPixels = blend.GetPixels32();
  std::vector<Color32> pixels;
  pixels.reserve(basePixels.size());
  // Same size, same layout: element i of one is the same position as element i of the other.
  for (std::size_t i = 0; i < basePixels.size() && i < blendPixels.size(); ++i)
    pixels.push_back(Blend(basePixels[i], blendPixels[i], mode, operateAlpha));
  auto result = std::make_shared<Platform::Texture2D>(base.Width(), base.Height());
  result->SetPixels32(pixels);
  return result;
}

}  // namespace RQTools
