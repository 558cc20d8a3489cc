// Texture formats and float pixels, uploads and compression, PNG encoding read back with libpng, the
// texture packer's placements, render targets and reading the active target back.

#include <gmock/gmock.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/resources/RenderTexture.h"
#include "platform/resources/Texture2D.h"
#include "tests/platform/PlatformTest.h"
#include "tests/support/PngRead.h"

namespace PlatformTests {
namespace {

using Platform::Color;
using Platform::Color32;
using Platform::ETextureFormat;
using Platform::Rect;
using Platform::RenderTexture;
using Platform::Texture2D;

class TextureFormatTest : public PlatformTest {};

TEST_F(TextureFormatTest, RGB24ReadsOpaqueAndFloatsAreStoredClamped) {
  Texture2D rgb(2, 1, ETextureFormat::RGB24, false);
  rgb.SetPixel(0, 0, Color{2.0f, -1.0f, 0.5f, 0.25f});
  EXPECT_EQ(rgb.GetPixel(0, 0), (Color32{255, 0, 128, 255}));
  EXPECT_EQ(rgb.GetPixels()[0].a, 1.0f);
  EXPECT_EQ(rgb.GetPixels()[0].r, 1.0f);

  Texture2D argb(1, 1, ETextureFormat::ARGB32, false);
  const std::vector<Color> one{{0.0f, 1.0f, 0.0f, 0.25f}};
  ASSERT_TRUE(argb.SetPixels(one));
  EXPECT_EQ(argb.GetPixel(0, 0), (Color32{0, 255, 0, 64}));
  const std::vector<Color> two(2);
  EXPECT_FALSE(argb.SetPixels(two));
}

TEST_F(TextureFormatTest, ApplyCountsAndCompressPicksTheFormatByAlpha) {
  struct Case {
    ETextureFormat from, to;
  };
  for (const Case c : {Case{ETextureFormat::ARGB32, ETextureFormat::DXT5}, Case{ETextureFormat::RGBA32, ETextureFormat::DXT5},
                       Case{ETextureFormat::RGB24, ETextureFormat::DXT1}}) {
    Texture2D texture(2, 2, c.from, true);
    texture.SetPixel(1, 1, Color32{1, 2, 3, 4});
    texture.Compress(false);
    EXPECT_EQ(texture.Format(), c.to);
    EXPECT_EQ(texture.GetPixels32()[3], (Color32{1, 2, 3, 4}));
  }
  Texture2D texture(1, 1);
  EXPECT_EQ(texture.AppliedCount(), 0);
  texture.Apply();
  texture.Apply(false);
  EXPECT_EQ(texture.AppliedCount(), 2);
}

TEST_F(TextureFormatTest, PngIsTopRowFirstWithAlphaOnlyWhenTheFormatHasIt) {
  Texture2D texture(3, 2, ETextureFormat::ARGB32, false);
  texture.SetPixel(0, 0, Color32{10, 20, 30, 40});   // bottom left
  texture.SetPixel(2, 1, Color32{50, 60, 70, 80});   // top right
  const auto decoded = RQTest::DecodePng(texture.EncodeToPNG());
  ASSERT_TRUE(decoded);
  EXPECT_EQ(decoded->width, 3);
  EXPECT_EQ(decoded->height, 2);
  ASSERT_EQ(decoded->channels, 4);
  const auto at = [&](int x, int row) { return &decoded->rows[static_cast<std::size_t>((row * 3 + x) * 4)]; };
  EXPECT_EQ(std::vector<std::uint8_t>(at(2, 0), at(2, 0) + 4), (std::vector<std::uint8_t>{50, 60, 70, 80}));
  EXPECT_EQ(std::vector<std::uint8_t>(at(0, 1), at(0, 1) + 4), (std::vector<std::uint8_t>{10, 20, 30, 40}));

  Texture2D rgb(1, 1, ETextureFormat::RGB24, false);
  rgb.SetPixel(0, 0, Color32{1, 2, 3, 0});
  const auto opaque = RQTest::DecodePng(rgb.EncodeToPNG());
  ASSERT_TRUE(opaque);
  EXPECT_EQ(opaque->channels, 3);
  EXPECT_EQ(opaque->rows, (std::vector<std::uint8_t>{1, 2, 3}));

  EXPECT_TRUE(Texture2D(0, 4).EncodeToPNG().empty());
}

std::shared_ptr<Texture2D> Filled(int w, int h, std::uint8_t mark) {
  auto texture = std::make_shared<Texture2D>(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) texture->SetPixel(x, y, Color32{mark, static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y), 255});
  return texture;
}

TEST_F(TextureFormatTest, PackedRectanglesAreInsideApartInInputOrderWithTheirPixels) {
  std::vector<std::shared_ptr<Texture2D>> textures;
  const int sizes[][2] = {{30, 10}, {8, 8}, {17, 25}, {40, 3}, {5, 19}, {12, 12}, {1, 1}, {20, 20}};
  std::uint8_t mark = 1;
  for (const auto& s : sizes) textures.push_back(Filled(s[0], s[1], mark++));
  const int padding = 3;
  Texture2D atlas(1, 1);
  const auto rects = atlas.PackTextures(textures, padding, 64);
  ASSERT_EQ(rects.size(), textures.size());
  EXPECT_EQ(atlas.Width(), 64);
  EXPECT_EQ(atlas.Height(), 64);
  struct Px {
    int x, y, w, h;
  };
  std::vector<Px> px;
  for (std::size_t k = 0; k < rects.size(); ++k) {
    const Px p{static_cast<int>(rects[k].x * 64), static_cast<int>(rects[k].y * 64), static_cast<int>(rects[k].width * 64),
               static_cast<int>(rects[k].height * 64)};
    EXPECT_EQ(p.w, textures[k]->Width());
    EXPECT_EQ(p.h, textures[k]->Height());
    EXPECT_GE(p.x, 0);
    EXPECT_GE(p.y, 0);
    EXPECT_LE(p.x + p.w, 64);
    EXPECT_LE(p.y + p.h, 64);
    EXPECT_EQ(atlas.GetPixel(p.x + p.w - 1, p.y + p.h - 1), textures[k]->GetPixel(p.w - 1, p.h - 1));
    px.push_back(p);
  }
  for (std::size_t a = 0; a < px.size(); ++a)
    for (std::size_t b = a + 1; b < px.size(); ++b) {
      const bool apart = px[a].x + px[a].w + padding <= px[b].x || px[b].x + px[b].w + padding <= px[a].x ||
                         px[a].y + px[a].h + padding <= px[b].y || px[b].y + px[b].h + padding <= px[a].y;
      EXPECT_TRUE(apart) << a << " and " << b;
    }
}

TEST_F(TextureFormatTest, APackThatDoesNotFitGivesNothingAndLeavesTheTexture) {
  Texture2D atlas(2, 2);
  atlas.SetPixel(0, 0, Color32{9, 9, 9, 9});
  const std::vector<std::shared_ptr<Texture2D>> textures{Filled(20, 20, 1), Filled(20, 20, 2)};
  EXPECT_TRUE(atlas.PackTextures(textures, 0, 32).empty());
  EXPECT_EQ(atlas.Width(), 2);
  EXPECT_EQ(atlas.GetPixel(0, 0), (Color32{9, 9, 9, 9}));
  // Without the padding they fit side by side in 40.
  EXPECT_EQ(atlas.PackTextures(textures, 0, 40).size(), 2u);
  EXPECT_TRUE(atlas.PackTextures(textures, 1, 40).empty());
}

TEST_F(TextureFormatTest, RenderTargetsLiveBetweenCreateAndReleaseAndReadBack) {
  auto target = std::make_shared<RenderTexture>(4, 3, 24);
  EXPECT_FALSE(target->IsCreated());
  EXPECT_TRUE(target->Pixels().empty());
  EXPECT_FALSE(target->SetPixel(0, 0, Color32{1, 1, 1, 1}));
  Texture2D copy(2, 2);
  EXPECT_FALSE(copy.ReadPixels(Rect{0, 0, 2, 2}, 0, 0));

  RenderTexture::SetActive(target);
  EXPECT_TRUE(target->IsCreated());
  EXPECT_EQ(target->Pixels().size(), 12u);
  target->SetPixel(3, 2, Color32{7, 8, 9, 255});
  target->SetPixel(2, 1, Color32{1, 2, 3, 255});
  ASSERT_TRUE(copy.ReadPixels(Rect{2, 1, 4, 4}, 0, 0));
  EXPECT_EQ(copy.GetPixel(0, 0), (Color32{1, 2, 3, 255}));
  EXPECT_EQ(copy.GetPixel(1, 1), (Color32{7, 8, 9, 255}));

  target->Release();
  EXPECT_FALSE(target->IsCreated());
  RenderTexture::SetActive(nullptr);
  EXPECT_EQ(RenderTexture::Active(), nullptr);
  EXPECT_FALSE(RenderTexture(0, 5, 0).Create());
}

}  // namespace
}  // namespace PlatformTests
