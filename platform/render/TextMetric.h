#pragma once
// TextStyle and TextMetric: how large a text will be when drawn in a font at a size, in screen pixels
// (line wrapping, text sizing; the interface service measures its text controls through it).
//
// Invariants: a text is measured line by line, lines split at U+000A: Width is the widest line's width,
// Height the number of lines times the style's line height (an empty text is one empty line). The sizes
// come from the installed backend (Backend.h) on each call. A backend without fonts, the headless one
// among them, measures every character (code point) of a line as half the style's size wide and a line as
// the size high, whatever the font, so tests can compute what they expect.
// Ownership: plain values. Main thread only.
// Failures: none are reported. A size that is not finite and above 0 measures as 0 wide and high. The
// fontless measure counts the bytes that start a UTF-8 sequence (every byte but 10xxxxxx), so ill-formed
// text is measured too, without a check.

#include <string>
#include <string_view>

namespace Platform {

struct TextStyle {
  std::string Font;    // the font's name; "" for the default font
  float Size = 14.0f;  // pixels

  friend bool operator==(const TextStyle&, const TextStyle&) = default;
};

class TextMetric {
 public:
  TextMetric() = delete;

  // The width of the widest line, in pixels.
  static float Width(std::string_view text, const TextStyle& style);
  // The height of all the lines, in pixels.
  static float Height(std::string_view text, const TextStyle& style);
};

}  // namespace Platform
