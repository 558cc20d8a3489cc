/*
 * Turns engine pictures and lines of text into SDL textures on request and keeps them in two maps.
 * Get and GetLine look in their map first and, on a miss, build and store the entry even when it
 * came out null, so a failure is not retried at each draw. Sweep advances the counter that GetLine
 * stamps on lines; without calls to it no line ever ages out. Callers borrow the pointers: a
 * Sweep, or a Get after the picture was applied again, may destroy them.
 */
#include "platform/window/WindowTextures.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace Platform::Window {

WindowTextures::~WindowTextures() {
  for (auto& [key, picture] : m_Pictures)
    if (picture.Texture != nullptr) SDL_DestroyTexture(picture.Texture);
  for (auto& [key, line] : m_Lines)
    if (line.Drawn.Texture != nullptr) SDL_DestroyTexture(line.Drawn.Texture);
}

SDL_Texture* WindowTextures::Upload(const Texture2D& texture) const {
  const int width = texture.Width();
  const int height = texture.Height();
  if (width <= 0 || height <= 0) return nullptr;
  // SDL's software renderer samples a texture of one or two pixels a side from a single texel when it
  // draws triangles: such a picture is uploaded with each pixel repeated to at least c_LeastSide.
  int repeat = 1;
  const int least = std::min(width, height);
  // The limit is tested with the largest possible repeat, so a long thin picture stays as it is:
  // 1x2000 would need 8000. The division rounds up: a side of 3 gives a repeat of 2 and becomes 6,
  // a side of 1 becomes 4.
  if (least < c_LeastSide && std::max(width, height) * c_LeastSide <= c_MaxRepeatedSide)
    repeat = (c_LeastSide + least - 1) / least;
  const int madeWidth = width * repeat;
  const int madeHeight = height * repeat;
  SDL_Texture* made =
      SDL_CreateTexture(m_Renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, madeWidth, madeHeight);
  if (made == nullptr) return nullptr;
  // The picture's rows run bottom-up, SDL's top-down. RGB24 and DXT1 read with an alpha of 1.
  std::vector<Color32> rows(static_cast<std::size_t>(madeWidth) * static_cast<std::size_t>(madeHeight));
  const bool opaque = texture.Format() == ETextureFormat::RGB24 || texture.Format() == ETextureFormat::DXT1;
  const auto pixels = texture.GetPixels32();
  for (int y = 0; y < madeHeight; ++y) {
    // Flips and repeats rows at once: with height 2 and repeat 2, made rows 0 and 1 read source
    // row 1, and rows 2 and 3 read row 0.
    const std::size_t from =
        static_cast<std::size_t>(height - 1 - y / repeat) * static_cast<std::size_t>(width);
    const std::size_t to = static_cast<std::size_t>(y) * static_cast<std::size_t>(madeWidth);
    for (int x = 0; x < madeWidth; ++x) {
      Color32 pixel = pixels[from + static_cast<std::size_t>(x / repeat)];
      if (opaque) pixel.a = 255;
      rows[to + static_cast<std::size_t>(x)] = pixel;
    }
  }
  SDL_UpdateTexture(made, nullptr, rows.data(), madeWidth * static_cast<int>(sizeof(Color32)));
  SDL_SetTextureBlendMode(made, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(
      made, texture.FilterMode() == EFilterMode::Point ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
  return made;
}

SDL_Texture* WindowTextures::Get(const std::shared_ptr<const Texture2D>& texture) {
  if (!texture) return nullptr;
  auto found = m_Pictures.find(texture.get());
  // A picture gone and another made at its address (the weak reference tells), or one applied since.
  if (found != m_Pictures.end() &&
      (found->second.Source.expired() || found->second.Applied != texture->AppliedCount())) {
    // The map holds a bare pointer, so the texture must be destroyed before its entry is erased.
    if (found->second.Texture != nullptr) SDL_DestroyTexture(found->second.Texture);
    m_Pictures.erase(found);
    found = m_Pictures.end();
  }
  if (found == m_Pictures.end())
    found =
        m_Pictures.emplace(texture.get(), Picture{texture, texture->AppliedCount(), Upload(*texture)}).first;
  return found->second.Texture;
}

WindowTextures::Line WindowTextures::GetLine(const WindowFonts& fonts, std::string_view text,
                                             std::string_view font, float size) {
  if (text.empty() || !std::isfinite(size) || size <= 0.0f) return {};
  // Whole pixels keep the cache small: sizes 17.6 and 18.3 share the line rendered at 18.
  const int pixels = static_cast<int>(std::lround(size));
  // Looked up by views: a line drawn before costs no string.
  auto found = m_Lines.find(LineView{text, font, pixels});
  if (found == m_Lines.end()) {
    Line drawn;
    if (SDL_Surface* surface = fonts.RenderLine(text, font, static_cast<float>(pixels))) {
      drawn.Texture = SDL_CreateTextureFromSurface(m_Renderer, surface);
      drawn.Width = surface->w;
      drawn.Height = surface->h;
      // The texture has its own copy of the pixels, so the surface can go at once.
      SDL_FreeSurface(surface);
      if (drawn.Texture != nullptr) SDL_SetTextureBlendMode(drawn.Texture, SDL_BLENDMODE_BLEND);
    }
    found = m_Lines.emplace(LineKey{std::string(text), std::string(font), pixels}, CachedLine{drawn, m_Sweeps})
                .first;
  }
  found->second.Used = m_Sweeps;
  return found->second.Drawn;
}

void WindowTextures::Sweep() {
  ++m_Sweeps;
  for (auto it = m_Pictures.begin(); it != m_Pictures.end();) {
    if (!it->second.Source.expired()) {
      ++it;
      continue;
    }
    if (it->second.Texture != nullptr) SDL_DestroyTexture(it->second.Texture);
    it = m_Pictures.erase(it);
  }
  for (auto it = m_Lines.begin(); it != m_Lines.end();) {
    // Used never exceeds m_Sweeps, so the unsigned difference cannot wrap. A line last used at
    // sweep 10 survives sweep 130 and goes at 131.
    if (m_Sweeps - it->second.Used <= c_LineSweeps) {
      ++it;
      continue;
    }
    if (it->second.Drawn.Texture != nullptr) SDL_DestroyTexture(it->second.Drawn.Texture);
    it = m_Lines.erase(it);
  }
}

}  // namespace Platform::Window
