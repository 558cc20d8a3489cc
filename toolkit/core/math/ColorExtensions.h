#pragma once
// ColorExtensions: the colour operations of the engine extensions, kept in a class of their own
// (static): conversions between colours, 32-bit colours, packed integers and colour texts, tolerant
// comparison, brightness adjustment and the 8-bit channel arithmetic that BlendModes builds on.
// Invariants: a colour becomes a 32-bit colour through Platform::ToColor32 (each channel clamped to
// [0, 1], multiplied by 255 and rounded half to even); every operation that takes a colour where it
// works on bytes converts it that way first. Two grey values exist and are not interchangeable: the
// float grey of a colour (GrayOf) and the 8-bit grey of a 32-bit colour (Grayscale).
// Ownership: values in, values out; nothing is kept. No state.
// Failures: none; every input has an answer. The integer helpers have no undefined behaviour:
// FastMultiplyBy255 wraps as unsigned 32-bit arithmetic does, FastDivideBy255 sums in 64 bits.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/math/Color.h"

namespace RQTools {

class ColorExtensions {
 public:
  // --- Packed integers ----------------------------------------------------------------------------------
  // 0xRRGGBBAA, red in the most significant byte, held in a signed 32-bit integer (so an opaque
  // colour with red >= 128 is negative); packing and unpacking are exact.

  // The bytes of 0xRRGGBBAA, each divided by 255.
  static Platform::Color ToColor(std::int32_t value) noexcept;
  // The bytes of 0xRRGGBBAA.
  static Platform::Color32 ToColor32(std::int32_t value) noexcept;
  // 0xRRGGBBAA; a colour is converted to 32 bits first.
  static std::int32_t ToInt(const Platform::Color32& color) noexcept;
  static std::int32_t ToInt(const Platform::Color& color) noexcept;
  // {r, g, b, a}, each 0 to 255.
  static std::array<int, 4> ToIntArray(const Platform::Color32& color) noexcept;
  static std::array<int, 4> ToIntArray(const Platform::Color& color) noexcept;

  // --- Colour texts -------------------------------------------------------------------------------------
  // RRGGBBAA in uppercase hexadecimal, two digits per byte.

  // "^C" + RRGGBBAA: the inline colour code of chat-style texts.
  static std::string ToInlineColorCode(const Platform::Color32& color);
  static std::string ToInlineColorCode(const Platform::Color& color);
  // "#" + RRGGBBAA: the colour of a rich-text colour tag.
  static std::string ToRichTextColor(const Platform::Color32& color);
  static std::string ToRichTextColor(const Platform::Color& color);
  // "<color=#RRGGBBAA>text</color>".
  static std::string FormatToRichText(std::string_view text, const Platform::Color& color);
  // "0" + s when s is a single character (one UTF-16 unit, as the number texts it pads are), else s.
  static std::string EnsureTwoDigits(std::string_view s);

  // --- Comparisons --------------------------------------------------------------------------------------

  // r, g and b equal, and a too when considerAlpha; colours are compared as 32-bit colours, so two
  // colours that round to the same bytes are equal.
  static bool Equals(const Platform::Color32& c, const Platform::Color32& other, bool considerAlpha) noexcept;
  static bool Equals(const Platform::Color& c, const Platform::Color& other, bool considerAlpha) noexcept;

  // --- Channel arithmetic -------------------------------------------------------------------------------

  // 1 when v > 0.5 (OverHalf) or v <= 0.5 (SubHalf), else 0; a NaN is neither over nor under.
  static float OverHalf(float v) noexcept;
  static float SubHalf(float v) noexcept;
  // 1 when v >= 128 (OverHalf) or v < 128 (SubHalf), else 0.
  static std::uint8_t OverHalf(std::uint8_t v) noexcept;
  static std::uint8_t SubHalf(std::uint8_t v) noexcept;

  // The float grey 0.299 r + 0.587 g + 0.114 b (alpha ignored).
  static float GrayOf(const Platform::Color& color) noexcept;
  // The 8-bit grey g * 0.72 + r * 0.21 + b * 0.07, truncated, at most 255 (alpha ignored).
  static std::uint8_t Grayscale(const Platform::Color32& color) noexcept;

  // v limited to at most 255, then its low eight bits (so -1 gives 255: only the top is limited).
  static std::uint8_t ApplyByte(int v) noexcept;
  // v * 255, wrapping on overflow.
  static int FastMultiplyBy255(int v) noexcept;
  // (v + (v >> 8) + 1) >> 8 with arithmetic shifts: v / 255 rounded down for 0 <= v <= 65025.
  static int FastDivideBy255(int v) noexcept;

  // --- Brightness ---------------------------------------------------------------------------------------

  // Scales r, g and b so that their length L lies in [minBright, maxBright]: unchanged when L <= 1e-6 or
  // already inside; otherwise scaled to the bound it crossed, or to length 1 when that bound is not above
  // 1e-5. Alpha is never changed.
  static Platform::Color AdjustLit(const Platform::Color& c, float minBright, float maxBright) noexcept;
};

}  // namespace RQTools
