// The texture cache: one SDL texture per picture, made again after an upload and dropped once the
// picture is gone; lines of text cached by text, font and size, dropped when unused for long.

#include "platform/window/WindowTextures.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>

namespace Platform::Window {
namespace {

// Draws with SDL's software renderer on a 16 x 16 surface in memory, so no window or display is
// needed and the drawn pixels can be read straight from the surface.
class WindowTexturesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // RGBA32 puts the bytes in the order red, green, blue, alpha on every machine, so pixel[0] is
    // red and pixel[2] is blue.
    m_Surface = SDL_CreateRGBSurfaceWithFormat(0, 16, 16, 32, SDL_PIXELFORMAT_RGBA32);
    m_Renderer = SDL_CreateSoftwareRenderer(m_Surface);
    ASSERT_NE(m_Renderer, nullptr);
    m_Textures = std::make_unique<WindowTextures>(m_Renderer);
  }
  void TearDown() override {
    // The order matters: the cached textures belong to the renderer, and the renderer draws on the
    // surface, so each goes before what it depends on.
    m_Textures.reset();
    SDL_DestroyRenderer(m_Renderer);
    SDL_FreeSurface(m_Surface);
  }

  SDL_Surface* m_Surface = nullptr;
  SDL_Renderer* m_Renderer = nullptr;
  std::unique_ptr<WindowTextures> m_Textures;
};

TEST_F(WindowTexturesTest, MakesOneTexturePerPictureAndDropsItWhenThePictureIsGone) {
  auto picture = std::make_shared<Texture2D>(3, 2, "Picture");
  SDL_Texture* first = m_Textures->Get(picture);
  ASSERT_NE(first, nullptr);
  // Each pixel repeated twice, so that the narrow side reaches four.
  int width = 0, height = 0;
  SDL_QueryTexture(first, nullptr, nullptr, &width, &height);
  EXPECT_EQ(width, 6);
  EXPECT_EQ(height, 4);
  auto wide = std::make_shared<Texture2D>(16, 8, "Wide");
  // The narrow side is 8 already, so nothing is repeated.
  SDL_QueryTexture(m_Textures->Get(wide), nullptr, nullptr, &width, &height);
  EXPECT_EQ(width, 16);
  EXPECT_EQ(height, 8);
  EXPECT_EQ(m_Textures->Get(picture), first);
  auto other = std::make_shared<Texture2D>(1, 1, "Other");
  EXPECT_NE(m_Textures->Get(other), nullptr);
  EXPECT_EQ(m_Textures->TextureCount(), 3u);
  m_Textures->Sweep();
  EXPECT_EQ(m_Textures->TextureCount(), 3u);
  // This drops the last reference, so the cache must not keep the picture alive itself, or the
  // sweep would never find it gone.
  picture.reset();
  m_Textures->Sweep();
  EXPECT_EQ(m_Textures->TextureCount(), 2u);
}

TEST_F(WindowTexturesTest, NothingForNoPictureOrAnEmptyOne) {
  EXPECT_EQ(m_Textures->Get(nullptr), nullptr);
  EXPECT_EQ(m_Textures->Get(std::make_shared<Texture2D>(0, 0)), nullptr);
}

TEST_F(WindowTexturesTest, AnAppliedPictureIsUploadedAgain) {
  auto picture = std::make_shared<Texture2D>(1, 1, "Picture");
  picture->SetPixel(0, 0, Color32{255, 0, 0, 255});
  SDL_Texture* before = m_Textures->Get(picture);
  picture->SetPixel(0, 0, Color32{0, 0, 255, 255});
  picture->Apply();
  SDL_Texture* after = m_Textures->Get(picture);
  ASSERT_NE(after, nullptr);
  // The new upload takes the place of the old one and adds no second entry.
  EXPECT_EQ(m_Textures->TextureCount(), 1u);
  // Drawn, the new pixel shows.
  SDL_RenderCopy(m_Renderer, after, nullptr, nullptr);
  SDL_RenderFlush(m_Renderer);
  const auto* pixel = static_cast<const std::uint8_t*>(m_Surface->pixels);
  EXPECT_EQ(pixel[0], 0);
  EXPECT_EQ(pixel[2], 255);
  (void)before;
}

TEST_F(WindowTexturesTest, KeepsLinesWhileUsedAndDropsThemWhenNot) {
  const WindowFonts fonts;
  const WindowTextures::Line line = m_Textures->GetLine(fonts, "Hello", "", 14.0f);
  ASSERT_NE(line.Texture, nullptr);
  EXPECT_GT(line.Width, 0);
  EXPECT_EQ(m_Textures->GetLine(fonts, "Hello", "", 14.2f).Texture, line.Texture);  // the same whole size
  EXPECT_NE(m_Textures->GetLine(fonts, "Hello", "Bold", 14.0f).Texture, line.Texture);
  // Empty text gives no texture and no entry, which leaves two lines: the plain one and the bold
  // one.
  EXPECT_EQ(m_Textures->GetLine(fonts, "", "", 14.0f).Texture, nullptr);
  EXPECT_EQ(m_Textures->LineCount(), 2u);
  // The plain line is asked for after each sweep and so stays fresh, while the bold one ages. The
  // sweep after the loop takes the bold line past the limit, and only the plain one is left.
  for (std::uint64_t i = 0; i < WindowTextures::c_LineSweeps; ++i) {
    m_Textures->Sweep();
    m_Textures->GetLine(fonts, "Hello", "", 14.0f);
  }
  m_Textures->Sweep();
  EXPECT_EQ(m_Textures->LineCount(), 1u);
}

}  // namespace
}  // namespace Platform::Window
