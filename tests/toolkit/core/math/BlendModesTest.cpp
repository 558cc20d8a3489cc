#include "toolkit/core/math/BlendModes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "toolkit/core/math/ColorExtensions.h"

namespace {

using Platform::Color;
using Platform::Color32;
using RQTools::BlendModes;
using Mode = RQTools::ColorBlendMode;

constexpr float c_Inf = std::numeric_limits<float>::infinity();

std::string Name(Mode mode) {
  return RQTools::EnumName(mode);
}

bool IsTaintMode(Mode mode) {
  return mode == Mode::TaintChangeDouble || mode == Mode::TaintLessHalf || mode == Mode::TaintChange ||
         mode == Mode::TaintLess;
}

void ExpectColorNear(const Color& actual, const Color& expected) {
  EXPECT_NEAR(actual.r, expected.r, 1e-5f);
  EXPECT_NEAR(actual.g, expected.g, 1e-5f);
  EXPECT_NEAR(actual.b, expected.b, 1e-5f);
  EXPECT_NEAR(actual.a, expected.a, 1e-5f);
}

TEST(BlendModesTest, ModesAreNumberedInTheirFixedOrder) {
  const auto members = RQTools::EnumMembers<Mode>();
  ASSERT_EQ(members.size(), 22u);
  for (std::size_t i = 0; i < members.size(); ++i)
    EXPECT_EQ(static_cast<std::int32_t>(members[i]), static_cast<std::int32_t>(i));
  EXPECT_EQ(RQTools::EnumParse<Mode>("VividLight"), Mode::VividLight);
  EXPECT_EQ(static_cast<std::int32_t>(Mode::VividLight), 17);
  EXPECT_EQ(Name(Mode::Exclusion), "Exclusion");
}

// --- Float rules ---

// Each channel pairs a base value with a blend value so that the four channels cover both halves of
// both inputs: r (0.2 over 0.6), g (0.8 over 0.3), b (0.4 over 0.1), a (0.6 over 0.9). The base grey is
// 0.575 and the blend grey 0.3669, so a taint mode that takes the wrong grey shows.
constexpr Color c_Base{0.2f, 0.8f, 0.4f, 0.6f};
constexpr Color c_Blend{0.6f, 0.3f, 0.1f, 0.9f};

struct FloatCase {
  Mode mode;
  Color expected;  // with operateAlpha
};

TEST(BlendModesTest, FloatTableForEveryMode) {
  const FloatCase cases[] = {
      {Mode::Replace, {0.6f, 0.3f, 0.1f, 0.9f}},
      {Mode::TaintChangeDouble, {0.69f, 0.345f, 0.115f, 0.9f}},
      {Mode::TaintLessHalf, {0.2725538f, 1.090215f, 0.5451077f, 0.6f}},
      {Mode::TaintChange, {0.345f, 0.1725f, 0.0575f, 0.9f}},
      {Mode::TaintLess, {0.3478261f, 1.391304f, 0.6956522f, 0.6f}},
      {Mode::Darken, {0.2f, 0.3f, 0.1f, 0.6f}},
      {Mode::Multiply, {0.12f, 0.24f, 0.04f, 0.54f}},
      {Mode::Divide, {0.3333333f, 2.666667f, 4.0f, 0.6666667f}},
      {Mode::ColorBurn, {-0.3333333f, 0.3333333f, -5.0f, 0.5555556f}},
      {Mode::LinearBurn, {-0.2f, 0.1f, -0.5f, 0.5f}},
      {Mode::Lighten, {0.6f, 0.8f, 0.4f, 0.9f}},
      {Mode::Screen, {0.68f, 0.86f, 0.46f, 0.96f}},
      {Mode::ColorDodge, {0.5f, 1.142857f, 0.4444444f, 6.0f}},
      {Mode::LinearDodge, {0.8f, 1.1f, 0.5f, 1.5f}},
      {Mode::Overlay, {0.24f, 0.72f, 0.08f, 0.92f}},
      {Mode::SoftLight, {0.28f, 0.64f, 0.24f, 0.76f}},
      {Mode::HardLight, {0.36f, 0.48f, 0.08f, 0.92f}},
      {Mode::VividLight, {0.25f, 0.6666667f, -2.0f, 3.0f}},
      {Mode::LinearLight, {0.4f, 0.4f, -0.4f, 1.4f}},
      {Mode::PinLight, {0.2f, 0.6f, 0.2f, 0.8f}},
      {Mode::Difference, {0.4f, 0.5f, 0.3f, 0.3f}},
      {Mode::Exclusion, {0.56f, 0.62f, 0.42f, 0.42f}},
  };
  ASSERT_EQ(std::size(cases), RQTools::EnumMembers<Mode>().size());
  for (const FloatCase& c : cases) {
    SCOPED_TRACE(Name(c.mode));
    ExpectColorNear(BlendModes::Blend(c_Base, c_Blend, c.mode, true), c.expected);
  }
}

TEST(BlendModesTest, FloatWithoutOperateAlphaKeepsTheBaseAlphaInEveryMode) {
  for (const Mode mode : RQTools::EnumMembers<Mode>()) {
    SCOPED_TRACE(Name(mode));
    const Color with = BlendModes::Blend(c_Base, c_Blend, mode, true);
    const Color without = BlendModes::Blend(c_Base, c_Blend, mode, false);
    EXPECT_EQ(without, (Color{with.r, with.g, with.b, c_Base.a}));
  }
}

TEST(BlendModesTest, FloatEdges) {
  // Overlay at a base of a quarter over a half blend.
  EXPECT_FLOAT_EQ(
      BlendModes::Blend(Color{0.25f, 0.25f, 0.25f, 1.0f}, Color{0.5f, 0.5f, 0.5f, 1.0f}, Mode::Overlay, false)
          .r,
      0.25f);
  // Results are not limited, and a division by zero gives an infinity.
  EXPECT_EQ(
      BlendModes::Blend(Color{0.5f, 0.5f, 0.5f, 1.0f}, Color{0.0f, 0.0f, 0.0f, 0.0f}, Mode::Divide, true).r,
      c_Inf);
  EXPECT_EQ(
      BlendModes::Blend(Color{0.5f, 0.5f, 0.5f, 1.0f}, Color{1.0f, 1.0f, 1.0f, 1.0f}, Mode::ColorDodge, true)
          .g,
      c_Inf);
  EXPECT_EQ(
      BlendModes::Blend(Color{0.5f, 0.5f, 0.5f, 1.0f}, Color{1.0f, 1.0f, 1.0f, 1.0f}, Mode::VividLight, true)
          .r,
      c_Inf);
  // ColorBurn divides by at least 0.01: 1 - 0.005 / 0.01.
  EXPECT_NEAR(BlendModes::Blend(Color{0.995f, 0.0f, 0.0f, 1.0f}, Color{}, Mode::ColorBurn, false).r, 0.5f,
              1e-4f);
}

// --- 8-bit rules ---

struct ByteCase {
  Mode mode;
  int base;
  int blend;
  int expected;
};

// The colours (x, x, x, x) over (y, y, y, y), so every channel and the alpha follow the channel rule.
TEST(BlendModesTest, ByteRulesAtTheirDivisorsAndClamps) {
  const ByteCase cases[] = {
      // A zero divisor saturates, even for a zero dividend.
      {Mode::Divide, 100, 0, 255},
      {Mode::Divide, 0, 0, 255},
      {Mode::Divide, 100, 200, 127},  // 25500 / 200 = 127.5
      {Mode::Divide, 200, 100, 255},  // above 255
      {Mode::ColorDodge, 0, 255, 255},
      {Mode::ColorDodge, 100, 255, 255},
      {Mode::ColorDodge, 50, 155, 127},  // the standard s / (1 - b)
      {Mode::ColorDodge, 0, 0, 0},
      {Mode::VividLight, 255, 0, 0},  // the burn half at b = 0
      {Mode::VividLight, 0, 0, 0},
      {Mode::VividLight, 0, 255, 255},    // the dodge half at b = 1
      {Mode::VividLight, 200, 64, 146},   // 255 - 55 * 255 / 128
      {Mode::VividLight, 100, 200, 231},  // 100 * 255 / 110
      // ColorBurn divides by at least 2.
      {Mode::ColorBurn, 254, 0, 128},
      {Mode::ColorBurn, 254, 1, 128},
      {Mode::ColorBurn, 255, 0, 255},
      {Mode::ColorBurn, 253, 0, 0},
      {Mode::ColorBurn, 200, 1, 0},  // far below 0
      {Mode::ColorBurn, 0, 255, 0},
      {Mode::ColorBurn, 255, 255, 255},
      // Sums clamp at both ends.
      {Mode::LinearBurn, 100, 100, 0},
      {Mode::LinearBurn, 200, 100, 45},
      {Mode::LinearDodge, 200, 100, 255},
      {Mode::LinearDodge, 100, 100, 200},
      {Mode::LinearLight, 10, 20, 0},
      {Mode::LinearLight, 200, 200, 255},
      {Mode::LinearLight, 100, 128, 101},
      // Products round down.
      {Mode::Multiply, 128, 128, 64},
      {Mode::Multiply, 255, 255, 255},
      {Mode::Multiply, 255, 77, 77},
      {Mode::Screen, 128, 128, 192},
      {Mode::Exclusion, 0, 255, 255},
      {Mode::Exclusion, 255, 255, 0},
      {Mode::Exclusion, 128, 128, 127},
      // The halves split between 127 and 128.
      {Mode::SoftLight, 255, 127, 254},
      {Mode::SoftLight, 255, 128, 255},
      {Mode::SoftLight, 0, 255, 128},
      {Mode::Overlay, 64, 255, 128},
      {Mode::Overlay, 128, 0, 1},
      {Mode::HardLight, 255, 0, 0},
      {Mode::HardLight, 0, 255, 255},
      {Mode::PinLight, 200, 50, 100},
      {Mode::PinLight, 10, 200, 145},
      {Mode::PinLight, 255, 255, 255},
      {Mode::Difference, 10, 200, 190},
      {Mode::Darken, 10, 200, 10},
      {Mode::Lighten, 10, 200, 200},
      {Mode::Replace, 10, 200, 200},
  };
  for (const ByteCase& c : cases) {
    SCOPED_TRACE(Name(c.mode) + " " + std::to_string(c.base) + " over " + std::to_string(c.blend));
    const auto x = static_cast<std::uint8_t>(c.base);
    const auto y = static_cast<std::uint8_t>(c.blend);
    const auto e = static_cast<std::uint8_t>(c.expected);
    EXPECT_EQ(BlendModes::Blend(Color32{x, x, x, x}, Color32{y, y, y, y}, c.mode, true),
              (Color32{e, e, e, e}));
    EXPECT_EQ(BlendModes::Blend(Color32{x, x, x, x}, Color32{y, y, y, y}, c.mode, false),
              (Color32{e, e, e, x}));
  }
}

struct TaintCase {
  Mode mode;
  Color32 base;
  Color32 blend;
  Color32 expected;  // with operateAlpha
};

TEST(BlendModesTest, ByteTaintModesUseTheByteGrey) {
  // Greys: (36, 0, 0) 7, (0, 100, 0) 72, black 0, (0, 200, 0) 144.
  const TaintCase cases[] = {
      // TaintLess divides by the blend's grey (72), not the base's (7, which would saturate).
      {Mode::TaintLess, {36, 0, 0, 200}, {0, 100, 0, 50}, {127, 0, 0, 200}},
      {Mode::TaintLessHalf, {36, 0, 0, 200}, {0, 100, 0, 50}, {63, 0, 0, 200}},
      // A black blend has grey 0: every channel saturates.
      {Mode::TaintLess, {36, 0, 0, 200}, {0, 0, 0, 50}, {255, 255, 255, 200}},
      {Mode::TaintLessHalf, {36, 0, 0, 200}, {0, 0, 0, 50}, {255, 255, 255, 200}},
      // The taint changes scale the blend by the base's grey and take the blend's alpha.
      {Mode::TaintChange, {0, 200, 0, 10}, {100, 250, 0, 60}, {56, 141, 0, 60}},
      {Mode::TaintChangeDouble, {0, 200, 0, 10}, {100, 250, 0, 60}, {112, 255, 0, 60}},
  };
  for (const TaintCase& c : cases) {
    SCOPED_TRACE(Name(c.mode));
    EXPECT_EQ(BlendModes::Blend(c.base, c.blend, c.mode, true), c.expected);
    Color32 withoutAlpha = c.expected;
    withoutAlpha.a = c.base.a;
    EXPECT_EQ(BlendModes::Blend(c.base, c.blend, c.mode, false), withoutAlpha);
  }
}

// Away from zero divisors, each 8-bit rule is the float rule on x / 255, clamped to [0, 1], times 255,
// give or take the rounding down: checked for every pair of byte values.
TEST(BlendModesTest, ByteRulesFollowTheFloatRulesForEveryPairOfBytes) {
  for (const Mode mode : RQTools::EnumMembers<Mode>()) {
    if (IsTaintMode(mode)) continue;  // the two versions use different greys
    SCOPED_TRACE(Name(mode));
    int failures = 0;
    for (int x = 0; x <= 255 && failures < 5; ++x) {
      for (int y = 0; y <= 255 && failures < 5; ++y) {
        // ColorBurn's smallest divisors differ on purpose (0.01 against 2 / 255).
        if (mode == Mode::ColorBurn && y < 3) continue;
        const auto bx = static_cast<std::uint8_t>(x);
        const auto by = static_cast<std::uint8_t>(y);
        const Color32 base{bx, bx, bx, bx};
        const Color32 blend{by, by, by, by};
        const float reference =
            BlendModes::Blend(Platform::ToColor(base), Platform::ToColor(blend), mode, true).r;
        if (std::isnan(reference)) continue;  // 0 / 0: covered by the divisor cases
        const double expected = 255.0 * std::clamp(static_cast<double>(reference), 0.0, 1.0);
        const Color32 result = BlendModes::Blend(base, blend, mode, true);
        if (std::fabs(result.r - expected) > 1.001 || result.a != result.r) {
          ADD_FAILURE() << x << " over " << y << " gives " << int{result.r} << ", float rule " << expected;
          ++failures;
        }
      }
    }
  }
}

// --- Both versions ---

TEST(BlendModesTest, UnknownModeReturnsTheBaseUnchanged) {
  const Color32 base32{10, 20, 30, 40};
  const Color32 blend32{200, 100, 50, 25};
  for (const std::int32_t value : {22, -1, 1000, std::numeric_limits<std::int32_t>::min()}) {
    SCOPED_TRACE(value);
    const auto mode = static_cast<Mode>(value);
    EXPECT_EQ(BlendModes::Blend(base32, blend32, mode, true), base32);
    EXPECT_EQ(BlendModes::Blend(c_Base, c_Blend, mode, true), c_Base);
  }
}

TEST(BlendModesTest, ArrayFormsBlendEachElementIntoANewArray) {
  const std::vector<Color> colors{{0.2f, 0.4f, 0.6f, 1.0f}, {0.9f, 0.1f, 0.5f, 0.5f}, {}};
  const std::vector<Color> blended = BlendModes::Blend(colors, c_Blend, Mode::Screen, true);
  ASSERT_EQ(blended.size(), colors.size());
  for (std::size_t i = 0; i < colors.size(); ++i)
    EXPECT_EQ(blended[i], BlendModes::Blend(colors[i], c_Blend, Mode::Screen, true));

  const std::vector<Color32> colors32{{0, 64, 128, 255}, {255, 1, 2, 3}};
  const Color32 blend32{100, 200, 50, 10};
  const std::vector<Color32> blended32 = BlendModes::Blend(colors32, blend32, Mode::Overlay, false);
  ASSERT_EQ(blended32.size(), colors32.size());
  for (std::size_t i = 0; i < colors32.size(); ++i)
    EXPECT_EQ(blended32[i], BlendModes::Blend(colors32[i], blend32, Mode::Overlay, false));

  EXPECT_TRUE(BlendModes::Blend(std::vector<Color32>{}, blend32, Mode::Replace, true).empty());
}

// --- Textures ---

// A texture whose every pixel is different, so a pixel taken from the wrong place shows.
Platform::Texture2D Numbered(int width, int height, std::uint8_t offset) {
  Platform::Texture2D texture(width, height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const auto v = static_cast<std::uint8_t>(offset + 16 * y + x);
      texture.SetPixel(x, y,
                       Color32{v, static_cast<std::uint8_t>(255 - v), static_cast<std::uint8_t>(x * 40),
                               static_cast<std::uint8_t>(y * 60)});
    }
  }
  return texture;
}

TEST(BlendModesTest, TextureWithAColourBlendsEveryPixel) {
  const Platform::Texture2D base = Numbered(4, 4, 0);
  const Color32 white{255, 255, 255, 255};
  const auto result = BlendModes::Blend(base, white, Mode::Difference, true);
  ASSERT_NE(result, nullptr);
  ASSERT_EQ(result->Width(), 4);
  ASSERT_EQ(result->Height(), 4);
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 4; ++x) {
      SCOPED_TRACE(std::to_string(x) + ", " + std::to_string(y));
      const Color32 before = base.GetPixel(x, y);
      const Color32 after = result->GetPixel(x, y);
      EXPECT_NE(after, before);
      EXPECT_EQ(after, BlendModes::Blend(before, white, Mode::Difference, true));
    }
  }
  EXPECT_EQ(base.GetPixel(1, 2), Numbered(4, 4, 0).GetPixel(1, 2));  // the base is left as it was
}

TEST(BlendModesTest, TwoTexturesBlendPixelByPixel) {
  // Not square, so a swap of rows and columns would show.
  const Platform::Texture2D base = Numbered(3, 2, 0);
  const Platform::Texture2D blend = Numbered(3, 2, 100);
  const auto result = BlendModes::Blend(base, blend, Mode::LinearDodge, false);
  ASSERT_NE(result, nullptr);
  ASSERT_EQ(result->Width(), 3);
  ASSERT_EQ(result->Height(), 2);
  for (int y = 0; y < 2; ++y) {
    for (int x = 0; x < 3; ++x) {
      SCOPED_TRACE(std::to_string(x) + ", " + std::to_string(y));
      EXPECT_EQ(result->GetPixel(x, y),
                BlendModes::Blend(base.GetPixel(x, y), blend.GetPixel(x, y), Mode::LinearDodge, false));
    }
  }
}

TEST(BlendModesTest, TexturesOfDifferentSizesGiveNull) {
  const Platform::Texture2D base(4, 4);
  EXPECT_EQ(BlendModes::Blend(base, Platform::Texture2D(4, 3), Mode::Replace, true), nullptr);
  EXPECT_EQ(BlendModes::Blend(base, Platform::Texture2D(3, 4), Mode::Replace, true), nullptr);
  EXPECT_EQ(BlendModes::Blend(base, Platform::Texture2D(16, 1), Mode::Replace, true), nullptr);  // same count
  const auto empty =
      BlendModes::Blend(Platform::Texture2D(0, 0), Platform::Texture2D(0, 0), Mode::Replace, true);
  ASSERT_NE(empty, nullptr);
  EXPECT_EQ(empty->Width(), 0);
}

}  // namespace
