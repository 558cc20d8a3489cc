/*
 * Checks the colour helpers that pack colours into integers, print them as hex text, compare them,
 * work on single channels and bring a brightness between two bounds. Tables of literal inputs and
 * results are run through the helpers in a loop, with a trace that names the failing row. The byte
 * colour is the common ground: float colours are expected to behave like the bytes they round to,
 * so several tables are run once on bytes and again on the same colours converted to floats. The
 * tests share constants and small helpers but no changing state, so they can run in any order.
 */
#include "toolkit/core/math/ColorExtensions.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

namespace {

using Platform::Color;
using Platform::Color32;
using RQTools::ColorExtensions;

// Every ordered comparison with NaN is false, which is what makes the rounding and half tests
// below need a defined answer for it.
constexpr float c_NaN = std::numeric_limits<float>::quiet_NaN();

// The packed form of a hexadecimal literal such as 0xFF8000FF, which does not fit an int as written.
constexpr std::int32_t Packed(std::uint32_t bits) {
  // The bits stay and only the sign reading changes: 0xFF8000FF is 4286578943 unsigned and becomes
  // -8388353.
  return static_cast<std::int32_t>(bits);
}

// Channels print as numbers because std::to_string promotes a byte to int; streaming the byte
// itself would print a character.
std::string Text(const Color32& c) {
  return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) + ", " +
         std::to_string(c.a) + ")";
}

// --- Packed integers ---

struct PackedCase {
  // Unsigned, so that literals with the top bit set can stand in the braces without a narrowing
  // error.
  std::uint32_t bits;
  Color32 color;
};

// A red of 128 or more makes the packed integer negative, so the rows with the top bit set also
// show that the sign does not leak into other channels when unpacking.
TEST(ColorExtensionsTest, PackedIntegerIsRedInTheTopByte) {
  const PackedCase cases[] = {
      {0xFF8000FFu, {255, 128, 0, 255}},   {0x12345678u, {0x12, 0x34, 0x56, 0x78}},
      {0x00000000u, {0, 0, 0, 0}},         {0xFFFFFFFFu, {255, 255, 255, 255}},  // -1
      {0x80000000u, {128, 0, 0, 0}},                                             // the smallest int
      {0x7FFFFFFFu, {127, 255, 255, 255}},                                       // the largest int
      {0x000000FFu, {0, 0, 0, 255}},
  };
  for (const PackedCase& c : cases) {
    SCOPED_TRACE(Text(c.color));
    EXPECT_EQ(ColorExtensions::ToColor32(Packed(c.bits)), c.color);
    EXPECT_EQ(ColorExtensions::ToInt(c.color), Packed(c.bits));
    const Color color = ColorExtensions::ToColor(Packed(c.bits));
    EXPECT_EQ(color, Platform::ToColor(c.color));
    // Dividing a byte by 255 and multiplying back leaves an error far below one half, so rounding
    // finds the same byte again.
    EXPECT_EQ(ColorExtensions::ToInt(color), Packed(c.bits));  // survives the round trip through floats
  }
}

TEST(ColorExtensionsTest, ToColorDividesEachByteBy255) {
  const Color color = ColorExtensions::ToColor(Packed(0xFF8000FFu));
  EXPECT_FLOAT_EQ(color.r, 1.0f);
  // 128 / 255 is 0.5019608, and the literal is cut to five decimals, hence the tolerance.
  EXPECT_NEAR(color.g, 0.50196f, 1e-5f);
  EXPECT_FLOAT_EQ(color.b, 0.0f);
  EXPECT_FLOAT_EQ(color.a, 1.0f);
}

TEST(ColorExtensionsTest, ColourFormsRoundHalfToEvenAndClamp) {
  // 0.5 * 255 = 127.5 goes to the even 128; out-of-range channels clamp; NaN counts as 0.
  EXPECT_EQ(ColorExtensions::ToInt(Color{0.5f, -1.0f, 2.0f, c_NaN}), Packed(0x8000FF00u));
  // The array keeps the order red, green, blue, alpha and holds the same rounded bytes that the
  // packed form uses.
  EXPECT_EQ(ColorExtensions::ToIntArray(Color{0.5f, -1.0f, 2.0f, 1.0f}),
            (std::array<int, 4>{128, 0, 255, 255}));
  EXPECT_EQ(ColorExtensions::ToIntArray(Color32{1, 2, 3, 250}), (std::array<int, 4>{1, 2, 3, 250}));
}

// --- Colour texts ---

struct TextCase {
  Color32 color;
  // Both texts carry the same eight digits in the order red, green, blue, alpha; only the prefix
  // differs.
  const char* richText;
  const char* inlineCode;
};

TEST(ColorExtensionsTest, ColourTextsAreUppercaseHexWithTwoDigitsPerByte) {
  const TextCase cases[] = {
      {{255, 8, 0, 255}, "#FF0800FF", "^CFF0800FF"},
      {{0, 0, 0, 0}, "#00000000", "^C00000000"},
      {{0xAB, 0xCD, 0xEF, 0x01}, "#ABCDEF01", "^CABCDEF01"},
      {{10, 160, 15, 9}, "#0AA00F09", "^C0AA00F09"},
  };
  for (const TextCase& c : cases) {
    SCOPED_TRACE(c.richText);
    EXPECT_EQ(ColorExtensions::ToRichTextColor(c.color), c.richText);
    EXPECT_EQ(ColorExtensions::ToInlineColorCode(c.color), c.inlineCode);
    EXPECT_EQ(ColorExtensions::ToRichTextColor(Platform::ToColor(c.color)), c.richText);
    EXPECT_EQ(ColorExtensions::ToInlineColorCode(Platform::ToColor(c.color)), c.inlineCode);
  }
  // A colour is converted with the half-even rounding first.
  EXPECT_EQ(ColorExtensions::ToRichTextColor(Color{0.5f, 0.0f, 1.0f, 0.5f}), "#8000FF80");
}

TEST(ColorExtensionsTest, FormatToRichTextWrapsTheTextInAColourTag) {
  const Color red{1.0f, 0.0f, 0.0f, 1.0f};
  EXPECT_EQ(ColorExtensions::FormatToRichText("Hi", red), "<color=#FF0000FF>Hi</color>");
  // An empty text still gets both tags, and a zero alpha is written out like any other byte.
  EXPECT_EQ(ColorExtensions::FormatToRichText("", Color{}), "<color=#00000000></color>");
  // The text is copied as it is, never read as a format.
  EXPECT_EQ(ColorExtensions::FormatToRichText("{0} {1:00} 100%", red),
            "<color=#FF0000FF>{0} {1:00} 100%</color>");
}

struct PadCase {
  const char* text;
  const char* expected;
};

// Length is counted in UTF-16 units. Counting bytes would leave the two-byte character unpadded,
// and counting whole characters would pad the four-byte one. An empty text stays empty instead of
// becoming a zero.
TEST(ColorExtensionsTest, EnsureTwoDigitsPadsOnlyASingleCharacter) {
  const PadCase cases[] = {
      {"7", "07"},
      {"", ""},
      {"123", "123"},
      {"12", "12"},
      {"F", "0F"},
      {"\xC3\xA9", "0\xC3\xA9"},                 // one character in two UTF-8 bytes
      {"\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"},  // outside the basic plane: two UTF-16 units
  };
  for (const PadCase& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ColorExtensions::EnsureTwoDigits(c.text), c.expected);
  }
}

// --- Comparisons ---

struct EqualsCase {
  Color32 a;
  Color32 b;
  // The expected answer when the alpha flag is false; the next field is the answer when it is
  // true. Only the first row, which differs in alpha alone, separates the two.
  bool withoutAlpha;
  bool withAlpha;
};

TEST(ColorExtensionsTest, EqualsComparesAlphaOnlyWhenAsked) {
  const EqualsCase cases[] = {
      {{10, 20, 30, 40}, {10, 20, 30, 41}, true, false},  {{10, 20, 30, 40}, {10, 20, 30, 40}, true, true},
      {{10, 20, 30, 40}, {11, 20, 30, 40}, false, false}, {{10, 20, 30, 40}, {10, 21, 30, 40}, false, false},
      {{10, 20, 30, 40}, {10, 20, 31, 40}, false, false},
  };
  for (const EqualsCase& c : cases) {
    SCOPED_TRACE(Text(c.a) + " / " + Text(c.b));
    EXPECT_EQ(ColorExtensions::Equals(c.a, c.b, false), c.withoutAlpha);
    EXPECT_EQ(ColorExtensions::Equals(c.a, c.b, true), c.withAlpha);
    EXPECT_EQ(ColorExtensions::Equals(Platform::ToColor(c.a), Platform::ToColor(c.b), false), c.withoutAlpha);
    EXPECT_EQ(ColorExtensions::Equals(Platform::ToColor(c.a), Platform::ToColor(c.b), true), c.withAlpha);
  }
}

TEST(ColorExtensionsTest, ColoursAreEqualWhenTheyRoundToTheSameBytes) {
  // 0.5 and 0.501 both give 128; 0.498 gives 127.
  EXPECT_TRUE(ColorExtensions::Equals(Color{0.5f, 0.0f, 0.0f, 1.0f}, Color{0.501f, 0.0f, 0.0f, 1.0f}, true));
  // 0.498 * 255 is 126.99 and rounds to 127, while 0.501 * 255 is 127.76 and rounds to 128, so a
  // small float distance can still cross a byte boundary.
  EXPECT_FALSE(ColorExtensions::Equals(Color{0.5f, 0.0f, 0.0f, 1.0f}, Color{0.498f, 0.0f, 0.0f, 1.0f}, true));
  // Beyond the range everything is the clamped byte.
  EXPECT_TRUE(ColorExtensions::Equals(Color{2.0f, -3.0f, 1.0f, 1.0f}, Color{1.0f, 0.0f, 5.0f, 1.0f}, true));
}

// --- Channel arithmetic ---

TEST(ColorExtensionsTest, HalfTestsSplitAtTheMiddle) {
  // The middle belongs to the lower half: OverHalf is strict and SubHalf includes 0.5.
  EXPECT_EQ(ColorExtensions::OverHalf(0.5f), 0.0f);
  EXPECT_EQ(ColorExtensions::SubHalf(0.5f), 1.0f);
  // The next float above 0.5 shows that the split has no tolerance around it.
  EXPECT_EQ(ColorExtensions::OverHalf(std::nextafter(0.5f, 1.0f)), 1.0f);
  EXPECT_EQ(ColorExtensions::SubHalf(std::nextafter(0.5f, 1.0f)), 0.0f);
  // NaN is in neither half, so the two results add up to one only for real numbers.
  EXPECT_EQ(ColorExtensions::OverHalf(c_NaN), 0.0f);
  EXPECT_EQ(ColorExtensions::SubHalf(c_NaN), 0.0f);

  // No byte is exactly one half: 127 / 255 is 0.498 and 128 / 255 is 0.502, so this split agrees
  // with the float one.
  EXPECT_EQ(ColorExtensions::OverHalf(std::uint8_t{127}), 0);
  EXPECT_EQ(ColorExtensions::SubHalf(std::uint8_t{127}), 1);
  EXPECT_EQ(ColorExtensions::OverHalf(std::uint8_t{128}), 1);
  EXPECT_EQ(ColorExtensions::SubHalf(std::uint8_t{128}), 0);
}

struct GrayCase {
  Color32 color;
  int expected;
};

TEST(ColorExtensionsTest, GrayscaleWeighsGreenMostAndTruncates) {
  const GrayCase cases[] = {
      {{0, 0, 0, 255}, 0},     {{255, 255, 255, 0}, 255},  // alpha plays no part
      {{0, 255, 0, 255}, 183},                             // 183.6
      {{255, 0, 0, 255}, 53},                              // 53.55
      {{0, 0, 255, 255}, 17},                              // 17.85
      {{10, 20, 30, 255}, 18},                             // 14.4 + 2.1 + 2.1 = 18.6
      {{0, 100, 0, 255}, 72},
  };
  for (const GrayCase& c : cases) {
    SCOPED_TRACE(Text(c.color));
    EXPECT_EQ(ColorExtensions::Grayscale(c.color), c.expected);
  }
}

// These weights differ from the byte version's, so pure green is 0.587 here but 0.72 there, and
// the two greys are not interchangeable. The blue case has another alpha to show that it is
// ignored.
TEST(ColorExtensionsTest, FloatGreyUsesItsOwnWeights) {
  EXPECT_FLOAT_EQ(ColorExtensions::GrayOf(Color{1.0f, 0.0f, 0.0f, 0.0f}), 0.299f);
  EXPECT_FLOAT_EQ(ColorExtensions::GrayOf(Color{0.0f, 1.0f, 0.0f, 0.0f}), 0.587f);
  EXPECT_FLOAT_EQ(ColorExtensions::GrayOf(Color{0.0f, 0.0f, 1.0f, 0.5f}), 0.114f);
  EXPECT_NEAR(ColorExtensions::GrayOf(Color{1.0f, 1.0f, 1.0f, 0.0f}), 1.0f, 1e-6f);
}

struct IntCase {
  int value;
  int expected;
};

// Only the top is clamped. Negative values keep their low eight bits instead of going to 0: -255
// is 0xFFFFFF01 and gives 1, and -257 ends in 0xFF and gives 255. Callers that want 0 must clamp
// first.
TEST(ColorExtensionsTest, ApplyByteLimitsTheTopThenKeepsTheLowBits) {
  const IntCase cases[] = {
      {0, 0},     {255, 255}, {256, 255}, {1000, 255}, {std::numeric_limits<int>::max(), 255},
      {-1, 255},  {-255, 1},  {-256, 0},  {-257, 255}, {std::numeric_limits<int>::min(), 0},
      {128, 128},
  };
  for (const IntCase& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(ColorExtensions::ApplyByte(c.value), c.expected);
  }
}

// The result is the low 32 bits of the product, read as signed. For the largest int that is 2^31 -
// 255, or 0x7FFFFF01. Plain signed overflow would be undefined in C++.
TEST(ColorExtensionsTest, FastMultiplyBy255Wraps) {
  const IntCase cases[] = {
      {0, 0},
      {1, 255},
      {255, 65025},
      {-1, -255},
      {0x01000000, Packed(0xFF000000u)},  // 2^24 * 255 leaves the int range and wraps
      {std::numeric_limits<int>::max(), Packed(0x7FFFFF01u)},
  };
  for (const IntCase& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(ColorExtensions::FastMultiplyBy255(c.value), c.expected);
  }
}

TEST(ColorExtensionsTest, FastDivideBy255IsTheFlooredQuotientOverTheProductRange) {
  // 255 * 255 is the largest product of two bytes, so the loop covers what channel multiplication
  // can produce. It stops at the first wrong value to keep the output short.
  for (int v = 0; v <= 255 * 255; ++v) {
    if (ColorExtensions::FastDivideBy255(v) != v / 255) {
      ADD_FAILURE() << "wrong quotient for " << v << ": " << ColorExtensions::FastDivideBy255(v);
      break;
    }
  }
  EXPECT_EQ(ColorExtensions::FastDivideBy255(255 * 255), 255);
  EXPECT_EQ(ColorExtensions::FastDivideBy255(0), 0);
}

TEST(ColorExtensionsTest, FastDivideBy255KeepsItsFormulaAtTheIntLimits) {
  // Arithmetic shifts: -1 stays -1; the sum near the ends is formed without overflow.
  EXPECT_EQ(ColorExtensions::FastDivideBy255(-1), -1);
  EXPECT_EQ(ColorExtensions::FastDivideBy255(-255), -1);
  // Outside the product range the result is only close: the true quotient here is 8421504, which
  // is 129 more.
  EXPECT_EQ(ColorExtensions::FastDivideBy255(std::numeric_limits<int>::max()), 8421375);
  EXPECT_EQ(ColorExtensions::FastDivideBy255(std::numeric_limits<int>::min()), -8421376);
}

// --- Brightness ---

struct LitCase {
  const char* name;
  Color color;
  float minBright;
  float maxBright;
  Color expected;
};

// Length means the root of r² + g² + b². A colour outside the bounds is scaled to the nearer one,
// keeping its hue: (3, 4, 0) has length 5, so a maximum of 1 gives (0.6, 0.8, 0). A target bound
// of 1e-5 or less yields length one instead, and a colour almost without length is returned
// unchanged even when it lies below the minimum.
TEST(ColorExtensionsTest, AdjustLitBringsTheLengthIntoTheBounds) {
  const LitCase cases[] = {
      {"too dark", {0.1f, 0.0f, 0.0f, 0.5f}, 0.5f, 1.0f, {0.5f, 0.0f, 0.0f, 0.5f}},
      {"too bright", {3.0f, 4.0f, 0.0f, 0.2f}, 0.0f, 1.0f, {0.6f, 0.8f, 0.0f, 0.2f}},
      {"black has no direction", {0.0f, 0.0f, 0.0f, 1.0f}, 0.5f, 1.0f, {0.0f, 0.0f, 0.0f, 1.0f}},
      {"inside", {0.6f, 0.0f, 0.0f, 0.3f}, 0.5f, 1.0f, {0.6f, 0.0f, 0.0f, 0.3f}},
      {"on the lower bound", {0.5f, 0.0f, 0.0f, 0.3f}, 0.5f, 1.0f, {0.5f, 0.0f, 0.0f, 0.3f}},
      {"on the upper bound", {0.0f, 0.0f, 2.0f, 0.3f}, 0.5f, 2.0f, {0.0f, 0.0f, 2.0f, 0.3f}},
      {"bound zero gives length one", {0.5f, 0.0f, 0.0f, 1.0f}, 0.0f, 0.0f, {1.0f, 0.0f, 0.0f, 1.0f}},
      {"bound 1e-5 gives length one", {0.0f, 0.3f, 0.4f, 1.0f}, 0.0f, 1e-5f, {0.0f, 0.6f, 0.8f, 1.0f}},
      {"bound just above 1e-5 is kept",
       {0.0f, 0.3f, 0.4f, 1.0f},
       0.0f,
       2e-5f,
       {0.0f, 1.2e-5f, 1.6e-5f, 1.0f}},
      {"nearly black is kept", {1e-7f, 0.0f, 0.0f, 1.0f}, 0.5f, 1.0f, {1e-7f, 0.0f, 0.0f, 1.0f}},
  };
  for (const LitCase& c : cases) {
    SCOPED_TRACE(c.name);
    const Color result = ColorExtensions::AdjustLit(c.color, c.minBright, c.maxBright);
    // The tolerance must stay well under 1.2e-5, or the row just above the 1e-5 limit could not
    // tell its small result from black.
    EXPECT_NEAR(result.r, c.expected.r, 1e-6f);
    EXPECT_NEAR(result.g, c.expected.g, 1e-6f);
    EXPECT_NEAR(result.b, c.expected.b, 1e-6f);
    // Alpha is compared exactly because it takes no part in the length or the scaling.
    EXPECT_EQ(result.a, c.expected.a);
  }
}

}  // namespace
