#pragma once
// BlendModes: the blend operations of the engine extensions, kept in a class of their own (static).
// Each mode combines a base channel s with a blend channel b (the rules are listed at ColorBlendMode);
// an operation applies it to r, g and b, and to the alphas when operateAlpha is set (otherwise the
// base alpha is kept). Some modes have their own alpha rule, whatever the channel rule. Float colours
// follow the float rules; 32-bit colours and textures follow the 8-bit rules (at the Color32 Blend).
// Invariants: the array and texture forms never change their input: they return new pixels, blended
// one by one, in the base's order.
// Ownership: every form returns a new value that the caller owns (a new texture as a shared pointer);
// nothing is kept between calls.
// Failures: a mode value outside Replace..Exclusion returns the base colour unchanged, in both
// versions. Nothing is logged and nothing is thrown.

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "platform/math/Color.h"
#include "platform/resources/Texture2D.h"
#include "toolkit/core/base/Enum.h"

namespace RQTools {

// The modes, with their float rules (results are not limited; a division by zero gives an infinity
// or NaN). G is the float grey of the base colour, G' that of the blend colour (ColorExtensions::GrayOf).
//   Replace            b                                   alpha: b
//   TaintChangeDouble  2 G b                               alpha: b
//   TaintLessHalf      s / (2 G')                          alpha: the base alpha
//   TaintChange        G b                                 alpha: b
//   TaintLess          s / G                               alpha: the base alpha
//   Darken             min(s, b)
//   Multiply           s b
//   Divide             s / b
//   ColorBurn          1 - (1 - s) / max(b, 0.01)
//   LinearBurn         s + b - 1
//   Lighten            max(s, b)
//   Screen             1 - (1 - s)(1 - b)
//   ColorDodge         s / (1 - b)
//   LinearDodge        s + b
//   Overlay            s <= 0.5: 2 s b;            else 1 - (1 - 2(s - 0.5))(1 - b)
//   SoftLight          b <= 0.5: s (b + 0.5);      else 1 - (1 - s)(1 - (b - 0.5))
//   HardLight          b <= 0.5: 2 b s;            else 1 - (1 - s)(1 - 2(b - 0.5))
//   VividLight         b <= 0.5: 1 - (1 - s) / 2b; else s / (2(1 - b))   (a burn below, a dodge above)
//   LinearLight        s + 2b - 1
//   PinLight           b <= 0.5: min(s, 2b);       else max(s, 2(b - 0.5))
//   Difference         |s - b|
//   Exclusion          0.5 - 2(s - 0.5)(b - 0.5)
RQ_ENUM(RQTools, ColorBlendMode, std::int32_t, Replace = 0, TaintChangeDouble = 1, TaintLessHalf = 2,
        TaintChange = 3, TaintLess = 4, Darken = 5, Multiply = 6, Divide = 7, ColorBurn = 8, LinearBurn = 9,
        Lighten = 10, Screen = 11, ColorDodge = 12, LinearDodge = 13, Overlay = 14, SoftLight = 15,
        HardLight = 16, VividLight = 17, LinearLight = 18, PinLight = 19, Difference = 20, Exclusion = 21)

class BlendModes {
 public:
  // One colour by the 8-bit rules: the same modes on channel values 0 to 255, 255 standing for 1.
  // - A channel is in the lower half (<= 0.5) when it is below 128.
  // - A product x y of two channel values is x y / 255 rounded down, computed as FastDivideBy255(x y);
  //   a product with a doubled factor (2x, 2(255 - x)) is taken only in the half where that factor
  //   stays below 255. Where the float rule has an exact half (SoftLight, Exclusion) the 8-bit rule
  //   works on doubled values and divides by 510, rounding down.
  // - A quotient x / y is (x * 255) / y rounded down; a zero divisor gives 255.
  // - Every result is clamped to [0, 255].
  // - The taint modes use the 8-bit grey (ColorExtensions::Grayscale); TaintChangeDouble is 2 * (G b),
  //   and TaintLess divides by the grey of the blend colour, not of the base. ColorBurn divides by
  //   max(b, 2).
  static Platform::Color32 Blend(const Platform::Color32& base, const Platform::Color32& blend,
                                 ColorBlendMode mode, bool operateAlpha) noexcept;
  // One colour by the float rules.
  static Platform::Color Blend(const Platform::Color& base, const Platform::Color& blend, ColorBlendMode mode,
                               bool operateAlpha) noexcept;

  // A new array of the base's length, each element blended with `blend`.
  static std::vector<Platform::Color32> Blend(std::span<const Platform::Color32> base,
                                              const Platform::Color32& blend, ColorBlendMode mode,
                                              bool operateAlpha);
  static std::vector<Platform::Color> Blend(std::span<const Platform::Color> base,
                                            const Platform::Color& blend, ColorBlendMode mode,
                                            bool operateAlpha);

  // A new texture of the base's size whose every pixel is the base pixel blended with `blend`.
  static std::shared_ptr<Platform::Texture2D> Blend(const Platform::Texture2D& base,
                                                    const Platform::Color32& blend, ColorBlendMode mode,
                                                    bool operateAlpha);
  // A new texture whose every pixel is the base pixel blended with the blend texture's pixel at the same
  // position; null when the two differ in width or height.
  static std::shared_ptr<Platform::Texture2D> Blend(const Platform::Texture2D& base,
                                                    const Platform::Texture2D& blend, ColorBlendMode mode,
                                                    bool operateAlpha);
};

}  // namespace RQTools
