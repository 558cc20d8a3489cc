#pragma once
// RichTextMarkup: the markup of the interface's rich texts, parsed into styled runs and links, and laid
// out into wrapped lines by the platform text metric (platform/render/TextMetric.h). No component and
// no scene: the `RichText` graphic keeps one of these and asks it for sizes and for the link under a
// point.
//
// Invariants: every range (runs, links, layout pieces) is a half-open byte range [Begin, End) of
// VisibleText(). Whatever is not a well-formed tag stays text, so every source parses. Parsing and
// layout run in time linear in the source (each byte is looked at a bounded number of times, each piece
// measured once); nesting is bounded; ill-formed UTF-8 is carried through (bytes 10xxxxxx stay with the
// code point before them).
// Ownership: a value type; copies are independent. Main thread only (the metric reads the backend).
// Failures: nothing throws but std::bad_alloc; any source is safe (fuzzed: fuzz/RichTextFuzz.cpp).

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math/Color.h"
#include "platform/math/Rect.h"
#include "platform/math/Vector.h"
#include "platform/render/TextMetric.h"

namespace Platform {

// The style of a run; unset members take the graphic's own colour and the base style's size.
struct RichTextStyle {
  std::optional<Color> Colour;
  std::optional<float> Size;  // pixels
  bool Bold = false;
  bool Italic = false;
  int Link = -1;  // index in Links(), -1 outside every link

  friend bool operator==(const RichTextStyle&, const RichTextStyle&) = default;
};

// A maximal stretch of visible text in one style (adjacent runs always differ in style).
struct RichTextRun {
  std::size_t Begin = 0;
  std::size_t End = 0;
  RichTextStyle Style;

  friend bool operator==(const RichTextRun&, const RichTextRun&) = default;
};

struct RichTextLink {
  std::string Id;
  std::size_t Begin = 0;
  std::size_t End = 0;

  friend bool operator==(const RichTextLink&, const RichTextLink&) = default;
};

// A stretch of one run placed on one line.
struct RichTextPiece {
  std::size_t Run = 0;  // index in Runs()
  int Link = -1;        // the run's link
  std::size_t Begin = 0;
  std::size_t End = 0;
  float X = 0.0f;  // from the left edge
  float Width = 0.0f;
};

struct RichTextLine {
  std::size_t FirstPiece = 0;  // index in RichTextLayout::Pieces
  std::size_t PieceCount = 0;
  float Top = 0.0f;  // down from the top edge
  float Height = 0.0f;
  float Width = 0.0f;  // trailing spaces excluded
};

struct RichTextLayout {
  std::vector<RichTextLine> Lines;  // at least one
  std::vector<RichTextPiece> Pieces;
  float Width = 0.0f;   // the widest line
  float Height = 0.0f;  // all the lines

  // The link index of the piece at (x, y), x from the left edge and y down from the top edge
  // (left <= x < right, top <= y < bottom); -1 when no piece or a piece outside links is there.
  int LinkAt(float x, float y) const;
};

class RichTextMarkup {
 public:
  // Literal: nothing is parsed; the visible text is the source as one plain run (error texts and other
  // outside texts that must show as they are).
  enum class EMode { Markup, Literal };

  // Deepest nesting of one tag kind; deeper openings are text.
  static constexpr std::size_t c_MaxNesting = 32;
  // Largest <size=N>, in pixels.
  static constexpr float c_MaxSize = 1024.0f;
  // Rounding allowed when fitting pieces into a width, in pixels.
  static constexpr float c_FitTolerance = 1e-3f;

  // An empty text: no runs, no links.
  RichTextMarkup() = default;
  // Markup: <b>, <i>, <color=V>, <size=N>, <link="id"> and their closings; names ASCII case-insensitive,
  // no blanks, a value bare or in double quotes, a tag ending at the first '>'. V: a colour name (black,
  // white, red, green, blue, yellow, cyan, magenta, orange, purple, grey/gray, brown, lime, navy, teal,
  // olive, maroon, silver, aqua, fuchsia), #RRGGBB or #RRGGBBAA; N: pixels in (0, c_MaxSize]; id: not
  // empty, no '"', '<' or '>'. Unknown, malformed, unpaired and too-deep tags stay text. Each kind keeps
  // its own stack, so kinds may overlap; the innermost value of a kind wins, a run's link is the
  // innermost link open over it, and links are listed in the order of their openings.
  explicit RichTextMarkup(std::string_view source, EMode mode = EMode::Markup);

  const std::string& Source() const noexcept { return m_Source; }
  EMode Mode() const noexcept { return m_Mode; }

  // The text without its tags.
  const std::string& VisibleText() const noexcept { return m_Visible; }
  // In text order, covering VisibleText() without gaps; none for an empty visible text.
  const std::vector<RichTextRun>& Runs() const noexcept { return m_Runs; }
  const std::vector<RichTextLink>& Links() const noexcept { return m_Links; }
  // The index in Links() of the first link with this id, -1 when none has it.
  int FindLink(std::string_view id) const noexcept;

  // The lines for a wrapping width, `base` giving font and default size (top-left alignment only): hard
  // breaks at U+000A, soft ones at spaces for a finite width above 0 (0 or less: one code point a line).
  // Words are placed whole, one wider than the line broken between code points (at least one a line);
  // trailing spaces never count, and spaces opening a line after a hard break indent it. Pieces are
  // measured on their own and summed; a line is as high as the tallest style on it. x from the left
  // edge, y down from the top; c_FitTolerance pixels of rounding are allowed when fitting.
  RichTextLayout Layout(const TextStyle& base, float width) const;
  // The size the text needs when wrapped at `width`: (widest line, all lines). Text is never cut, so
  // `height` does not change the answer; it is taken so callers state both bounds of their rect.
  Vector2 PreferredSize(const TextStyle& base, float width, float height) const;
  // The link under `point` when the text is laid out in `rect` from its top-left corner (x, YMax()), y up
  // like screen pixels; a point is on a piece when left <= x < right and bottom < y <= top. -1 for none.
  int LinkAt(const TextStyle& base, const Rect& rect, const Vector2& point) const;

 private:
  std::string m_Source;
  EMode m_Mode = EMode::Markup;
  std::string m_Visible;
  std::vector<RichTextRun> m_Runs;
  std::vector<RichTextLink> m_Links;
};

}  // namespace Platform
