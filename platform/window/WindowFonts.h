#pragma once
// WindowFonts: the windowed backend's fonts, which measure text for the text metric and draw it for the
// rasteriser, so a line is laid out and drawn at the same size.
//
// Invariants: every font name maps to a Debian font (fonts-dejavu-core): a name holding "Bold" takes
// DejaVu Sans Bold, "Mono" DejaVu Sans Mono, anything else (the empty default among them) DejaVu Sans.
// A size is rounded to whole pixels (at least 1) and each font is opened once per size it is asked at.
// Ownership: owns the opened fonts and the SDL_ttf initialisation; not copyable. Main thread only.
// Failures: when a font file cannot be opened the measure falls back to the fontless rule (half the size
// per character, a line as high as the size) and RenderLine gives null; Available() tells which.

#include <map>
#include <string>
#include <string_view>
#include <utility>

struct SDL_Surface;
typedef struct _TTF_Font TTF_Font;

namespace Platform::Window {

class WindowFonts {
 public:
  // The folder of the Debian font files.
  static constexpr const char* c_FontFolder = "/usr/share/fonts/truetype/dejavu/";

  WindowFonts();
  ~WindowFonts();
  WindowFonts(const WindowFonts&) = delete;
  WindowFonts& operator=(const WindowFonts&) = delete;

  // False when the font library did not start or the default font file cannot be opened.
  bool Available() const noexcept { return m_Started && Open("", 14.0f) != nullptr; }

  // The width of one line (no U+000A) in pixels.
  float MeasureLineWidth(std::string_view line, std::string_view font, float size) const;
  // The height of one line (the font's line skip) in pixels.
  float LineHeight(std::string_view font, float size) const;
  // One line drawn white on transparent, for the rasteriser to tint; the caller frees it with
  // SDL_FreeSurface. Null for an empty line or without fonts.
  SDL_Surface* RenderLine(std::string_view line, std::string_view font, float size) const;

 private:
  TTF_Font* Open(std::string_view font, float size) const;

  bool m_Started = false;
  mutable std::map<std::pair<std::string, int>, TTF_Font*> m_Open;
};

}  // namespace Platform::Window
