// Fuzz target of the rich-text markup (error texts and sheet data reach it). The first byte picks the
// mode and the wrapping width, the second a point; the rest is the text. Whatever the text: the runs
// cover the visible text in order without gaps and each differs in style from the one before; links
// lie inside the visible text and runs name only links that exist; the literal mode shows the text
// as it is; the layout places every byte but spaces and line breaks exactly once, in order, inside
// its run; line heights add up to the height; and the link under any point is -1 or a link.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string_view>

#include "platform/headless/Headless.h"
#include "platform/ui/RichTextMarkup.h"

namespace {

using Platform::RichTextLayout;
using Platform::RichTextMarkup;

void Check(bool condition) {
  if (!condition) __builtin_trap();
}

void CheckMarkup(const RichTextMarkup& markup, std::string_view source) {
  const std::string& visible = markup.VisibleText();
  Check(visible.size() <= source.size());
  std::size_t at = 0;
  for (std::size_t r = 0; r < markup.Runs().size(); ++r) {
    const auto& run = markup.Runs()[r];
    Check(run.Begin == at && run.End > run.Begin);
    if (r > 0) Check(!(markup.Runs()[r - 1].Style == run.Style));
    Check(run.Style.Link >= -1 && run.Style.Link < static_cast<int>(markup.Links().size()));
    if (run.Style.Size) Check(*run.Style.Size > 0.0f && *run.Style.Size <= RichTextMarkup::c_MaxSize);
    at = run.End;
  }
  Check(at == visible.size());
  for (const auto& link : markup.Links()) {
    Check(!link.Id.empty());
    Check(link.Begin <= link.End && link.End <= visible.size());
  }
}

void CheckLayout(const RichTextMarkup& markup, const RichTextLayout& layout) {
  const std::string& visible = markup.VisibleText();
  Check(!layout.Lines.empty());
  std::size_t next = 0;  // the first byte no piece has taken yet
  std::size_t piece = 0;
  float height = 0.0f;
  float width = 0.0f;
  for (const auto& line : layout.Lines) {
    Check(line.FirstPiece == piece);
    Check(line.Height >= 0.0f && line.Width >= 0.0f);
    Check(line.Top == height);
    for (std::size_t p = line.FirstPiece; p < line.FirstPiece + line.PieceCount; ++p) {
      Check(p < layout.Pieces.size());
      const auto& placed = layout.Pieces[p];
      Check(placed.Run < markup.Runs().size());
      const auto& run = markup.Runs()[placed.Run];
      Check(placed.Begin >= run.Begin && placed.End <= run.End && placed.Begin < placed.End);
      Check(placed.Link == run.Style.Link);
      Check(placed.Begin >= next);
      for (std::size_t skipped = next; skipped < placed.Begin; ++skipped)
        Check(visible[skipped] == ' ' || visible[skipped] == '\n');
      for (std::size_t inside = placed.Begin; inside < placed.End; ++inside) Check(visible[inside] != '\n');
      next = placed.End;
    }
    piece += line.PieceCount;
    height += line.Height;
    width = std::max(width, line.Width);
  }
  Check(piece == layout.Pieces.size());
  for (std::size_t skipped = next; skipped < visible.size(); ++skipped)
    Check(visible[skipped] == ' ' || visible[skipped] == '\n');
  Check(layout.Height == height);
  Check(layout.Width == width);
}

float WidthOf(std::uint8_t choice) {
  switch (choice % 8) {
    case 0:
      return std::numeric_limits<float>::infinity();
    case 1:
      return 0.0f;
    case 2:
      return std::nanf("");
    case 3:
      return -10.0f;
    default:
      return 2.5f * static_cast<float>(choice);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool s_Ready = (Platform::Headless::Reset(), true);  // the fontless metric
  (void)s_Ready;
  if (size < 2) return 0;
  const std::uint8_t choice = data[0];
  const std::uint8_t point = data[1];
  const std::string_view source(reinterpret_cast<const char*>(data + 2), size - 2);

  const RichTextMarkup literal(source, RichTextMarkup::EMode::Literal);
  Check(literal.VisibleText() == source);
  Check(literal.Links().empty());
  Check(literal.Runs().size() == (source.empty() ? 0u : 1u));

  const RichTextMarkup& markup = (choice & 0x80u) != 0 ? literal : RichTextMarkup(source);
  CheckMarkup(markup, source);
  const Platform::TextStyle base{"", 10.0f};
  const float width = WidthOf(choice);
  const RichTextLayout layout = markup.Layout(base, width);
  CheckLayout(markup, layout);
  const Platform::Vector2 preferred = markup.PreferredSize(base, width, 0.0f);
  Check(preferred.x == layout.Width && preferred.y == layout.Height);
  const int link = markup.LinkAt(base, {0.0f, 0.0f, width, layout.Height},
                                 {static_cast<float>(point % 16) * 6.0f, static_cast<float>(point / 16) * 6.0f});
  Check(link >= -1 && link < static_cast<int>(markup.Links().size()));
  for (const auto& id : markup.Links()) Check(markup.FindLink(id.Id) >= 0);
  return 0;
}
