// Texture processing: blend factors and the centred canvas, resizing and its samplings, grey scale,
// screenshots in every orientation on a small screen with a pattern rasteriser (cameras, targets and
// the active target restored), the blender's checks and its PNG file.

#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "platform/headless/Headless.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderPass.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "tests/support/FreshProcessTest.h"
#include "tests/support/PngRead.h"
#include "toolkit/graphics/texture/Tex.h"
#include "toolkit/graphics/texture/TextureBlender.h"

namespace {

using Platform::Color;
using Platform::Color32;
using Platform::EDeviceOrientation;
using Platform::RenderTexture;
using Platform::Texture2D;
using RQTools::Tex;
using F = RQTools::Tex::EBlendFactor;

// Fills the pixels without applying them, so the texture's applied count is still 0; the grey
// scale test depends on that.
std::shared_ptr<Texture2D> Solid(int w, int h, Color color) {
  auto texture = std::make_shared<Texture2D>(w, h);
  texture->SetPixels(std::vector<Color>(static_cast<std::size_t>(w * h), color));
  return texture;
}

// Pixel (x, y) marked r = x, g = y.
std::shared_ptr<Texture2D> Marked(int w, int h) {
  auto texture = std::make_shared<Texture2D>(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) texture->SetPixel(x, y, Color32{static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y), 0, 255});
  return texture;
}

class TexTest : public RQTest::FreshProcessTest {};

// The input is all ones, so each result is the factor itself. InvDestColor gives 1 - d for each
// channel, 0.75, 0.5, 0 and 0.5. SrcAlphaSat takes the smaller of 0.8 and 1 - 0.5 for the colours
// and 1 for alpha. A value outside the enumeration leaves the input unchanged.
TEST_F(TexTest, FactorsMultiplyAsTheirTableSays) {
  const Color s{0.2f, 0.4f, 0.6f, 0.8f};
  const Color d{0.25f, 0.5f, 1.0f, 0.5f};
  const Color in{1.0f, 1.0f, 1.0f, 1.0f};
  struct Case {
    F factor;
    Color expected;
  };
  const Case cases[] = {
      {F::Zero, {0, 0, 0, 0}},
      {F::One, in},
      {F::SrcColor, s},
      {F::SrcAlpha, {0.8f, 0.8f, 0.8f, 0.8f}},
      {F::DestAlpha, {0.5f, 0.5f, 0.5f, 0.5f}},
      {F::DestColor, d},
      {F::InvDestColor, {0.75f, 0.5f, 0.0f, 0.5f}},
      {F::SrcAlphaSat, {0.5f, 0.5f, 0.5f, 1.0f}},
      {static_cast<F>(42), in},
  };
  for (const Case& c : cases) {
    const Color got = Tex::ProcessColor(in, s, d, c.factor);
    // Compared channel by channel with a tolerance, since 1 - d and the products need not be exact
    // in floating point.
    EXPECT_FLOAT_EQ(got.r, c.expected.r) << static_cast<int>(c.factor);
    EXPECT_FLOAT_EQ(got.g, c.expected.g) << static_cast<int>(c.factor);
    EXPECT_FLOAT_EQ(got.b, c.expected.b) << static_cast<int>(c.factor);
    EXPECT_FLOAT_EQ(got.a, c.expected.a) << static_cast<int>(c.factor);
  }
}

TEST_F(TexTest, BlendCentresTheSmallerTextureAndClampsTheSum) {
  const auto src = Solid(4, 4, Color{1, 0, 0, 1});
  const auto dst = Solid(8, 6, Color{0, 0, 1, 1});
  const auto out = Tex::BlendTextures(src, dst);
  ASSERT_TRUE(out);
  EXPECT_EQ(out->Width(), 8);
  EXPECT_EQ(out->Height(), 6);
  EXPECT_EQ(out->AppliedCount(), 1);
  // The 4 x 4 texture starts at (8 - 4) / 2 = 2 and (6 - 4) / 2 = 1, so it covers 2 to 5 and 1 to
  // 4. The first two points are its opposite corners; the next two lie just outside, where the
  // blue texture shows unchanged.
  EXPECT_EQ(out->GetPixel(2, 1), (Color32{255, 0, 0, 255}));
  EXPECT_EQ(out->GetPixel(5, 4), (Color32{255, 0, 0, 255}));
  EXPECT_EQ(out->GetPixel(1, 1), (Color32{0, 0, 255, 255}));
  EXPECT_EQ(out->GetPixel(6, 5), (Color32{0, 0, 255, 255}));
  // One plus one is stored as one.
  const auto sum = Tex::BlendTextures(src, Solid(4, 4, Color{1, 1, 0, 1}), F::One, F::One);
  EXPECT_EQ(sum->GetPixel(0, 0), (Color32{255, 255, 0, 255}));
  // A 3 x 3 texture on a 4 x 4 canvas sits at 0, 0.
  const auto canvas = Tex::GetPixels(Solid(3, 3, Color{0, 1, 0, 1}).get(), 4, 4, Tex::s_Padding);
  // The odd pixel is dropped by the integer division, (4 - 3) / 2 = 0, so the spare column is on
  // the right: index 3 is x = 3 in the first row.
  EXPECT_EQ(canvas[0], (Color{0, 1, 0, 1}));
  EXPECT_EQ(canvas[3], Tex::s_Padding);
  // With one texture missing, the other comes back as the same object, not a copy, so a caller
  // that changes the result changes its input.
  EXPECT_EQ(Tex::BlendTextures(nullptr, dst), dst);
  EXPECT_EQ(Tex::BlendTextures(src, nullptr), src);
  EXPECT_EQ(Tex::BlendTextures(nullptr, nullptr), nullptr);
}

TEST_F(TexTest, ResizeSamplesAndKeepsTheSameSize) {
  auto texture = Marked(4, 4);
  const auto original = texture;
  // An unchanged size keeps the very same texture object.
  Tex::Resize(texture, 4, 4, Tex::EInterpolation::Bilineare);
  EXPECT_EQ(texture, original);
  // Resize puts a new texture into the caller's pointer and leaves the old object as it was.
  // Without interpolation target pixel 1 reads source pixel 1 * 4 / 2 = 2.
  Tex::Resize(texture, 2, 2, Tex::EInterpolation::None);
  ASSERT_NE(texture, original);
  EXPECT_EQ(texture->GetPixel(0, 0), (Color32{0, 0, 0, 255}));
  EXPECT_EQ(texture->GetPixel(1, 0), (Color32{2, 0, 0, 255}));
  EXPECT_EQ(texture->GetPixel(0, 1), (Color32{0, 2, 0, 255}));
  EXPECT_EQ(texture->GetPixel(1, 1), (Color32{2, 2, 0, 255}));
  EXPECT_FALSE(texture->MipChain());

  auto odd = Marked(5, 3);
  // The scaled sides are cut down, not rounded: 2.5 becomes 2 and 1.5 becomes 1.
  Tex::Resize(odd, 0.5f, Tex::EInterpolation::None);
  EXPECT_EQ(odd->Width(), 2);
  EXPECT_EQ(odd->Height(), 1);

  // Lineare mixes with the diagonal neighbour by the horizontal fraction; bilineare with all four.
  auto two = std::make_shared<Texture2D>(2, 2);
  two->SetPixels(std::vector<Color>{{0, 0, 0, 1}, {1, 0, 0, 1}, {0, 1, 0, 1}, {1, 1, 1, 1}});
  // This copies the pointer only. Resize replaces the copy, so the 2 x 2 source is still there for
  // the next sampling.
  auto lin = two;
  Tex::Resize(lin, 4, 4, Tex::EInterpolation::Lineare);
  // Target 1, 0 falls on source 0.5, 0. Half of black at 0, 0 and half of white at the diagonal 1,
  // 1 give 0.5 in each colour.
  EXPECT_EQ(lin->GetPixel(1, 0), ToColor32(Color{0.5f, 0.5f, 0.5f, 1}));
  auto bil = two;
  Tex::Resize(bil, 4, 4, Tex::EInterpolation::Bilineare);
  // Target 1, 1 falls on source 0.5, 0.5, so the four pixels count a quarter each: red and green
  // are 1 in two of them, 0.5, and blue in one, 0.25.
  EXPECT_EQ(bil->GetPixel(1, 1), ToColor32(Color{0.5f, 0.5f, 0.25f, 1}));

  std::shared_ptr<Texture2D> empty = std::make_shared<Texture2D>(0, 0);
  const auto before = empty;
  Tex::Resize(empty, 2, 2, Tex::EInterpolation::None);
  EXPECT_EQ(empty, before);
  // An empty source keeps its pointer and logs an error. The count of one also shows that the
  // resizes before it logged none.
  EXPECT_EQ(RQTest::Messages("Error").size(), 1u);
}

TEST_F(TexTest, GreyScaleWritesWithoutApplying) {
  auto texture = Solid(1, 1, Color{1, 0, 0, 0.5f});
  Tex::ConvertToGreyScale(*texture);
  // Pure red takes the red weight, 0.2125, in all three colours, while alpha passes through.
  // Applying is left to the caller, so several changes can share one apply.
  EXPECT_EQ(texture->GetPixel(0, 0), ToColor32(Color{0.2125f, 0.2125f, 0.2125f, 0.5f}));
  EXPECT_EQ(texture->AppliedCount(), 0);
}

// Each target pixel (x, y) drawn as r = x, g = y, b = 7.
void PatternRasterizer(const Platform::Camera&, RenderTexture* target) {
  // A camera without a target draws to the screen, and there is no texture to fill.
  if (!target) return;
  for (int y = 0; y < target->Height(); ++y)
    for (int x = 0; x < target->Width(); ++x)
      target->SetPixel(x, y, Color32{static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y), 7, 255});
}

TEST_F(TexTest, ScreenshotTurnsToEveryOrientationAndRestoresTheScene) {
  // Unequal sides make a quarter turn visible in the picture's size, 3 x 2 against 2 x 3.
  Platform::Headless::SetScreen(3, 2);
  Platform::RenderPass::SetRasterizer(PatternRasterizer);
  auto shot = Platform::Scene::CreateObject("Shot")->AddScript<Platform::Camera>();
  auto other = Platform::Scene::CreateObject("Other")->AddScript<Platform::Camera>();
  auto formerTarget = std::make_shared<RenderTexture>(1, 1, 0);
  // A former target and an active render texture are put in place first, so that restoring them
  // can be told from merely clearing them.
  shot->SetTargetTexture(formerTarget);
  auto active = std::make_shared<RenderTexture>(1, 1, 0);
  RenderTexture::SetActive(active);
  const auto P = [](int i, int j) { return Color32{static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(j), 7, 255}; };
  struct Case {
    EDeviceOrientation orientation;
    int w, h;
    int i, j, x, y;  // captured (i, j) lands at (x, y)
  };
  // On the 3 x 2 capture, upside down sends (i, j) to (2 - i, 1 - j), so 0, 0 lands at 2, 1.
  // Landscape left sends it to (j, 2 - i), so 0, 0 lands at 0, 2. Landscape right sends it to (1 -
  // j, i), so 2, 0 lands at 1, 2, and the face-up row agrees with that same turn.
  const Case cases[] = {
      {EDeviceOrientation::Portrait, 3, 2, 2, 1, 2, 1},
      {EDeviceOrientation::PortraitUpsideDown, 3, 2, 0, 0, 2, 1},
      {EDeviceOrientation::LandscapeLeft, 2, 3, 0, 0, 0, 2},
      {EDeviceOrientation::LandscapeRight, 2, 3, 2, 0, 1, 2},
      {EDeviceOrientation::FaceUp, 2, 3, 0, 1, 0, 0},
  };
  for (const Case& c : cases) {
    const auto picture = Tex::Screenshot(shot, c.orientation);
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->Width(), c.w);
    EXPECT_EQ(picture->Height(), c.h);
    EXPECT_EQ(picture->Format(), Platform::ETextureFormat::RGB24);
    EXPECT_EQ(picture->GetPixel(c.x, c.y), P(c.i, c.j)) << static_cast<int>(c.orientation);
  }
  EXPECT_TRUE(shot->Enabled());
  EXPECT_TRUE(other->Enabled());
  EXPECT_EQ(shot->TargetTexture(), formerTarget);
  EXPECT_EQ(RenderTexture::Active(), active);
  // One render for each picture: the second camera is not drawn along with the shot.
  EXPECT_EQ(Platform::Headless::Renders().size(), std::size(cases));

  EXPECT_EQ(Tex::Screenshot({}, EDeviceOrientation::Portrait), nullptr);
  EXPECT_EQ(RQTest::Messages("Error").size(), 1u);
}

TEST_F(TexTest, ALandscapeLeftShotOfATallScreen) {
  Platform::Headless::SetScreen(1080, 1920);
  // One marked pixel is enough here. The full pattern would repeat on this screen, since its byte
  // values start again after 255.
  Platform::RenderPass::SetRasterizer([](const Platform::Camera&, RenderTexture* target) {
    if (target) target->SetPixel(0, 0, Color32{1, 2, 3, 255});
  });
  auto shot = Platform::Scene::CreateObject("Shot")->AddScript<Platform::Camera>();
  const auto picture = Tex::Screenshot(shot, EDeviceOrientation::LandscapeLeft);
  ASSERT_TRUE(picture);
  EXPECT_EQ(picture->Width(), 1920);
  EXPECT_EQ(picture->Height(), 1080);
  // The captured corner 0, 0 moves to the last row, 1080 - 1 = 1079, the same turn as on the small
  // screen.
  EXPECT_EQ(picture->GetPixel(0, 1079), (Color32{1, 2, 3, 255}));
}

TEST_F(TexTest, BlenderChecksItsInputsAndSavesAPng) {
  const auto root = std::filesystem::temp_directory_path() / ("rq_blend_" + std::to_string(::getpid()));
  std::filesystem::remove_all(root);
  RQTools::TextureBlender blender;
  EXPECT_EQ(blender.SrcFactor(), F::SrcAlpha);
  // The blender refuses a missing texture with an error and a null result, where
  // Tex::BlendTextures would hand back the other texture.
  EXPECT_EQ(blender.BlendTextures(Solid(1, 1, {}), nullptr), nullptr);
  EXPECT_EQ(RQTest::Messages("Error").size(), 1u);
  // Nothing has been blended yet, so saving logs an error and stops before it creates the folder.
  blender.SaveFile(root.string(), "none.png");
  EXPECT_THAT(RQTest::Messages("Error").back(), "TextureBlender.SaveFile - OutputTexture is still null");
  EXPECT_FALSE(std::filesystem::exists(root));

  blender.SetSrcFactor(F::One);
  blender.SetDstFactor(F::Zero);
  // Factors One and Zero give red * 1 + green * 0, so the file must be plain red. The folder was
  // removed above, so saving has to create it.
  blender.BlendAndSaveTextures(Solid(2, 2, Color{1, 0, 0, 1}), Solid(2, 2, Color{0, 1, 0, 1}), root.string() + "/", "out.png");
  ASSERT_TRUE(blender.OutputTexture());
  std::ifstream in(root / "out.png", std::ios::binary);
  const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  const auto png = RQTest::DecodePng(bytes);
  ASSERT_TRUE(png);
  // The first two bytes are the red and green of the row's first pixel.
  EXPECT_EQ(png->rows[0], 255);
  EXPECT_EQ(png->rows[1], 0);

  // The count is taken first, so that only the error of the next call is measured.
  const auto errors = RQTest::Messages("Error").size();
  blender.SaveFile("", "out.png");
  EXPECT_EQ(RQTest::Messages("Error").size(), errors + 1);
  std::filesystem::remove_all(root);
}

}  // namespace
