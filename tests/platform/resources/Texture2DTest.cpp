// The CPU texture: its layout (bottom row first), reads clamped to the edges, writes past an edge
// refused, whole-array access checked for its length, impossible sizes, and copies owning their pixels.

#include <gmock/gmock.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "platform/resources/Texture2D.h"
#include "tests/platform/PlatformTest.h"
#include "tests/platform/ValueMatchers.h"

namespace PlatformTests {
namespace {

using Platform::Color32;
using Platform::Texture2D;

// A colour that tells its pixel: red = x, green = y.
Color32 Mark(int x, int y) {
  return {static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y), 7, 255};
}

// A 4 x 3 texture whose every pixel is marked with its place.
Texture2D MarkedTexture() {
  Texture2D texture(4, 3, "Marked");
  for (int y = 0; y < 3; ++y) {
    for (int x = 0; x < 4; ++x)
      texture.SetPixel(x, y, Mark(x, y));
  }
  return texture;
}

std::vector<Color32> PixelsOf(const Texture2D& texture) {
  const auto pixels = texture.GetPixels32();
  return {pixels.begin(), pixels.end()};
}

class TextureTest : public PlatformTest {};

TEST_F(TextureTest, ANewTextureIsTransparentBlack) {
  const Texture2D texture(5, 2);
  EXPECT_EQ(texture.Width(), 5);
  EXPECT_EQ(texture.Height(), 2);
  EXPECT_EQ(PixelsOf(texture), std::vector<Color32>(10, Color32{}));
}

TEST_F(TextureTest, PixelsAreStoredRowByRowFromTheBottom) {
  const Texture2D texture = MarkedTexture();
  const std::vector<Color32> pixels = PixelsOf(texture);
  ASSERT_EQ(pixels.size(), 12u);
  EXPECT_EQ(pixels[0], Mark(0, 0));
  EXPECT_EQ(pixels[3], Mark(3, 0));
  EXPECT_EQ(pixels[4], Mark(0, 1));
  EXPECT_EQ(pixels[2 * 4 + 1], Mark(1, 2));
  EXPECT_EQ(texture.GetPixel(3, 2), Mark(3, 2));
}

struct ClampCase {
  std::string Name;
  int X;
  int Y;
  Color32 Expected;

  friend void PrintTo(const ClampCase& c, std::ostream* out) { *out << c.Name; }
};

class TextureClampTest : public TextureTest, public ::testing::WithParamInterface<ClampCase> {};

TEST_P(TextureClampTest, ReadsOutsideTheTextureTakeTheNearestEdgePixel) {
  const ClampCase& c = GetParam();
  EXPECT_EQ(MarkedTexture().GetPixel(c.X, c.Y), c.Expected);
}

INSTANTIATE_TEST_SUITE_P(Table, TextureClampTest,
                         ::testing::Values(ClampCase{"LeftOfTheFirstColumn", -1, 1, Mark(0, 1)},
                                           ClampCase{"RightOfTheLastColumn", 4, 1, Mark(3, 1)},
                                           ClampCase{"BelowTheBottomRow", 2, -5, Mark(2, 0)},
                                           ClampCase{"AboveTheTopRow", 2, 3, Mark(2, 2)},
                                           ClampCase{"FarBeyondACorner", 1000000, -1000000, Mark(3, 0)},
                                           ClampCase{"Inside", 1, 1, Mark(1, 1)}),
                         CaseName{});

TEST_F(TextureTest, WritesOutsideTheTextureAreRefusedAndChangeNothing) {
  Texture2D texture = MarkedTexture();
  const std::vector<Color32> before = PixelsOf(texture);
  for (const auto& [x, y] : std::vector<std::pair<int, int>>{{-1, 0}, {4, 0}, {0, -1}, {0, 3}, {99, 99}})
    EXPECT_FALSE(texture.SetPixel(x, y, Color32{255, 255, 255, 255})) << x << ", " << y;
  EXPECT_EQ(PixelsOf(texture), before);
  EXPECT_TRUE(Platform::Headless::ConsoleEntries().empty());
}

TEST_F(TextureTest, TheWholeArrayIsSetOnlyWithTheRightCount) {
  Texture2D texture(2, 2);
  const std::vector<Color32> four{Mark(0, 0), Mark(1, 0), Mark(0, 1), Mark(1, 1)};
  EXPECT_TRUE(texture.SetPixels32(four));
  EXPECT_EQ(texture.GetPixel(1, 1), Mark(1, 1));
  EXPECT_EQ(texture.GetPixel(0, 1), Mark(0, 1));
  const std::vector<Color32> three(3, Color32{9, 9, 9, 9});
  EXPECT_FALSE(texture.SetPixels32(three));
  EXPECT_EQ(PixelsOf(texture), four);
  EXPECT_EQ(EntriesAt(Platform::ELogLevel::Error).size(), 1u);
}

TEST_F(TextureTest, AnImpossibleSizeGivesAnEmptyTexture) {
  const Texture2D negative(-1, 4);
  const Texture2D huge(4, Texture2D::c_MaxSize + 1);
  EXPECT_EQ(EntriesAt(Platform::ELogLevel::Error).size(), 2u);
  for (const Texture2D* texture : {&negative, &huge}) {
    EXPECT_EQ(texture->Width(), 0);
    EXPECT_EQ(texture->Height(), 0);
    EXPECT_TRUE(texture->GetPixels32().empty());
    EXPECT_EQ(texture->GetPixel(0, 0), Color32{});
  }
}

TEST_F(TextureTest, ACopyOwnsItsPixels) {
  const Texture2D original = MarkedTexture();
  Texture2D copy = original;
  copy.SetPixel(0, 0, Color32{1, 2, 3, 4});
  EXPECT_EQ(original.GetPixel(0, 0), Mark(0, 0));
  EXPECT_EQ(copy.GetPixel(0, 0), (Color32{1, 2, 3, 4}));
  EXPECT_EQ(copy.Name(), "Marked");
}

}  // namespace
}  // namespace PlatformTests
