/*
 * Keeps one parsed markup and one style, and answers size and link questions by laying the text
 * out again at each call. No layout is stored, so the answers follow the style and rectangle of
 * the moment. The setters replace the parsed markup as a whole and mark the layout.
 * FindIntersectingLink goes from a screen point to a link index, and LinkScreenPoint goes the
 * other way.
 */
#include "platform/ui/RichText.h"

#include <limits>
#include <utility>

namespace Platform::UI {

void RichText::SetText(std::string text) {
  // An unchanged text costs no parse and does not move the layout count.
  if (text == m_Markup.Source()) return;
  m_Markup = RichTextMarkup(text, m_Markup.Mode());
  LayoutRevision::MarkLayout();
}

void RichText::SetLiteral(bool literal) {
  const RichTextMarkup::EMode mode = literal ? RichTextMarkup::EMode::Literal : RichTextMarkup::EMode::Markup;
  if (mode == m_Markup.Mode()) return;
  m_Markup = RichTextMarkup(m_Markup.Source(), mode);
  LayoutRevision::MarkLayout();
}

Vector2 RichText::PreferredSize(float width, float height) const {
  return m_Markup.PreferredSize(m_Style, width, height);
}

float RichText::PreferredWidth() const {
  constexpr float c_Unbounded = std::numeric_limits<float>::infinity();
  return PreferredSize(c_Unbounded, c_Unbounded).x;
}

float RichText::PreferredHeight() const {
  const Ref<RectTransform> rect = GetRectTransform();
  const float width = rect ? rect->Size().x : std::numeric_limits<float>::infinity();
  return PreferredSize(width, std::numeric_limits<float>::infinity()).y;
}

int RichText::FindIntersectingLink(const Vector2& screen, const Ref<Camera>& camera) const {
  (void)camera;  // both render modes cover the screen in pixels (see the header)
  const Ref<RectTransform> rect = GetRectTransform();
  if (!rect) return -1;
  return m_Markup.LinkAt(m_Style, rect->GetRect(), rect->ScreenToLocalPoint(screen));
}

std::optional<Vector2> RichText::LinkScreenPoint(int link) const {
  const Ref<RectTransform> rect = GetRectTransform();
  if (!rect || link < 0) return std::nullopt;
  const Rect local = rect->GetRect();
  const RichTextLayout layout = m_Markup.Layout(m_Style, local.width);
  for (const RichTextLine& line : layout.Lines) {
    for (std::size_t i = line.FirstPiece; i < line.FirstPiece + line.PieceCount && i < layout.Pieces.size();
         ++i) {
      const RichTextPiece& piece = layout.Pieces[i];
      // A piece without width cannot be hit by the half-open test in RichTextLayout::LinkAt, so
      // its middle would not lead back to the link.
      if (piece.Link != link || !(piece.Width > 0.0f)) continue;
      // Layout y runs down and local y runs up: with local.x -50, YMax 40, piece X 20 and Width
      // 30, Top 0 and Height 16, the point is (-15, 32).
      const Vector2 point{local.x + piece.X + piece.Width * 0.5f,
                          local.YMax() - (line.Top + line.Height * 0.5f)};
      return rect->LocalToScreenPoint(point);
    }
  }
  return std::nullopt;
}

}  // namespace Platform::UI
