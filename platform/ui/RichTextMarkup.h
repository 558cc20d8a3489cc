#pragma once
// RichTextMarkup: the markup of the interface's rich texts, parsed into styled runs and links, and laid
// out into wrapped lines by the platform text metric (platform/render/TextMetric.h). No component and
// no scene: the `RichText` graphic keeps one of these and asks it for sizes and for the link under a
// point.
//
// Markup (mode `Markup`):
// - Tags: <b> </b>, <i> </i>, <color=V> </color>, <size=N> </size>, <link="id"> </link>. Tag and colour
//   names are ASCII case-insensitive; no blanks inside a tag. A value may be written in double quotes
//   (<color="red">, <size="20">) or bare; a bare link id ends at the '>'.
//   - V: a colour name (black, white, red, green, blue, yellow, cyan, magenta, orange, purple, grey or
//     gray, brown, lime, navy, teal, olive, maroon, silver, aqua, fuchsia; all opaque), or #RRGGBB
//     (opaque) or #RRGGBBAA in hexadecimal digits of either case.
//   - N: pixels, digits with an optional '.' and fraction digits, above 0 and at most c_MaxSize.
//   - id: not empty; holds no '"', '<' or '>'.
// - A tag ends at the first '>' and holds no '<'. Anything else that starts with '<' is text: unknown
//   tags, malformed ones (bad value, blanks, no '>'), closings with nothing open of their kind, openings
//   that are never closed, and openings nested deeper than c_MaxNesting in their kind.
// - Each kind keeps its own stack: a closing ends the latest open tag of its kind, so kinds may overlap
//   (<b><i>x</b>y</i> is bold x, italic x and y). The innermost open value of a kind wins.
// - A link's range covers the visible text from its opening to its closing, nested links included; a
//   run's link is the innermost link open over it. Links are listed in the order of their openings.
// Mode `Literal`: nothing is parsed; the visible text is the source, as one plain run (error texts and
// other outside texts that must show as they are).
//
// Layout (top-left alignment only):
// - Lines break at U+000A (hard) and, for a finite width above 0, at spaces (U+0020; soft). Words
//   (runs of non-spaces, across style changes) are placed whole: a word that does not fit after the
//   line's content starts the next line; a word wider than the whole width is then broken between code
//   points, as many as fit per line and always at least one. Spaces at a soft break belong to no line;
//   trailing spaces never count in a line's width. A width of +infinity or NaN wraps only at U+000A; a
//   width of 0 or less puts one code point per line. Fitting allows c_FitTolerance pixels of rounding.
// - Widths: each piece (a run's part of a word, a run's spaces, a code point of a broken word) is
//   measured on its own with its run's style (the base style with the run's size) and the pieces are
//   summed, so kerning across pieces is not taken into account. Bold and italic are measured like
//   regular text of the same font.
// - Spaces that start a line after a hard break (or the text's start) indent it: they are placed before
//   the first word, which is not moved to the next line for them (it is broken after them if need be).
//   Spaces right after a soft break are dropped.
// - Line heights: the largest line height of the styles with characters on the line, its ending line
//   break included; a line with none (an empty text, an empty last line) has the base style's.
// - Coordinates: `Layout` gives x from the left edge and y down from the top edge. `LinkAt` takes a
//   rectangle and a point in the same coordinates (y up, like screen pixels, for instance the text
//   rect in its own local frame): the text starts at the rectangle's top-left corner (x, YMax()) and
//   wraps at its width. A point is on a piece when left <= x < right and bottom < y <= top.
//
// Robustness: parsing and layout run in time linear in the source (each byte is looked at a bounded
// number of times; each piece is measured once); nesting is bounded; ill-formed UTF-8 is carried
// through (bytes 10xxxxxx stay with the code point before them). Nothing throws but std::bad_alloc.
// Ownership: a value type; copies are independent. Main thread only (the metric reads the backend).
// Byte offsets: every range (runs, links, layout pieces) is a half-open byte range [Begin, End) of
// `VisibleText()`.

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
  enum class EMode { Markup, Literal };

  // Deepest nesting of one tag kind; deeper openings are text.
  static constexpr std::size_t c_MaxNesting = 32;
  // Largest <size=N>, in pixels.
  static constexpr float c_MaxSize = 1024.0f;
  // Rounding allowed when fitting pieces into a width, in pixels.
  static constexpr float c_FitTolerance = 1e-3f;

  // An empty text: no runs, no links.
  RichTextMarkup() = default;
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

  // The lines for a wrapping width (see the layout rules above), `base` giving font and default size.
  RichTextLayout Layout(const TextStyle& base, float width) const;
  // The size the text needs when wrapped at `width`: (widest line, all lines). Text is never cut, so
  // `height` does not change the answer; it is taken so callers state both bounds of their rect.
  Vector2 PreferredSize(const TextStyle& base, float width, float height) const;
  // The link under `point` when the text is laid out in `rect` from its top-left corner; -1 for none.
  int LinkAt(const TextStyle& base, const Rect& rect, const Vector2& point) const;

 private:
  std::string m_Source;
  EMode m_Mode = EMode::Markup;
  std::string m_Visible;
  std::vector<RichTextRun> m_Runs;
  std::vector<RichTextLink> m_Links;
};

}  // namespace Platform
