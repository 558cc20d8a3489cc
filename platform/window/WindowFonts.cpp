/*
 * Finds an SDL_ttf font for a font name and size, then measures or renders one line with it.
 * MeasureLineWidth, LineHeight and RenderLine all go through Open, which fills the shared cache
 * m_Open on demand, so measuring and drawing use the same font object. When Open gives null, the
 * two measures work from the size alone and RenderLine gives nothing.
 */
#include "platform/window/WindowFonts.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>

namespace Platform::Window {

namespace {

// Bold is tested before Mono, so a name holding both gets the bold proportional file.
std::string FileFor(std::string_view font) {
  if (font.find("Bold") != std::string_view::npos) return "DejaVuSans-Bold.ttf";
  if (font.find("Mono") != std::string_view::npos) return "DejaVuSansMono.ttf";
  return "DejaVuSans.ttf";
}

// A size of 0.4 rounds to 0 and is raised to 1; NaN and infinity, which lround cannot convert,
// become 1 as well.
int PixelSize(float size) { return std::isfinite(size) ? std::max(1, static_cast<int>(std::lround(size))) : 1; }

// The fontless rule: half the size per code point.
float FontlessWidth(std::string_view line, float size) {
  // UTF-8 continuation bytes look like 10xxxxxx, so counting the other bytes counts code points.
  const auto starts = std::count_if(line.begin(), line.end(), [](char c) { return (c & 0xC0) != 0x80; });
  return static_cast<float>(starts) * size * 0.5f;
}

}  // namespace

WindowFonts::WindowFonts() : m_Started(TTF_WasInit() > 0 || TTF_Init() == 0) {}

WindowFonts::~WindowFonts() {
  for (auto& [key, font] : m_Open)
    if (font != nullptr) TTF_CloseFont(font);
  if (m_Started) TTF_Quit();
}

TTF_Font* WindowFonts::Open(std::string_view font, float size) const {
  if (!m_Started) return nullptr;
  const std::string file = FileFor(font);
  const auto key = std::make_pair(file, PixelSize(size));
  auto found = m_Open.find(key);
  // A failed open is stored as null too, so a file that cannot be opened is tried once per size.
  if (found == m_Open.end())
    found = m_Open.emplace(key, TTF_OpenFont((std::string(c_FontFolder) + file).c_str(), key.second)).first;
  return found->second;
}

float WindowFonts::MeasureLineWidth(std::string_view line, std::string_view font, float size) const {
  TTF_Font* opened = Open(font, size);
  if (opened == nullptr) return FontlessWidth(line, size);
  int width = 0;
  int height = 0;
  // The copy adds the terminating zero that SDL_ttf needs and a view need not have.
  if (line.empty() || TTF_SizeUTF8(opened, std::string(line).c_str(), &width, &height) != 0) return 0.0f;
  return static_cast<float>(width);
}

float WindowFonts::LineHeight(std::string_view font, float size) const {
  TTF_Font* opened = Open(font, size);
  return opened == nullptr ? size : static_cast<float>(TTF_FontLineSkip(opened));
}

SDL_Surface* WindowFonts::RenderLine(std::string_view line, std::string_view font, float size) const {
  TTF_Font* opened = Open(font, size);
  if (opened == nullptr || line.empty()) return nullptr;
  return TTF_RenderUTF8_Blended(opened, std::string(line).c_str(), SDL_Color{255, 255, 255, 255});
}

}  // namespace Platform::Window
