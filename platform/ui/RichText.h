#pragma once
// RichText: the interface's marked-up text, a graphic that keeps its text parsed (RichTextMarkup.h) and
// answers its visible text, its links, its preferred size and the link under a screen point.
//
// Invariants: the markup is parsed again whenever the text or the literal flag changes, so the answers
// always follow the current text; a change of the text, the flag or the style moves the layout count
// (LayoutRevision.h). Sizes are in the units of the object's own rectangle, measured by the
// text metric in the text's font and size. The text is laid out from the rectangle's top-left corner
// and wraps at its width.
// Ownership: a script like any other. Main thread only. Failures: none are reported; without a
// RectTransform no link is ever under a point.

#include <optional>
#include <string>
#include <vector>

#include "platform/base/Ref.h"
#include "platform/math/Vector.h"
#include "platform/render/Camera.h"
#include "platform/render/TextMetric.h"
#include "platform/scene/LayoutRevision.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/RichTextMarkup.h"

namespace Platform::UI {

class RichText : public Graphic, public ILayoutElement {
  PLATFORM_UI_TYPE_NAME(RichText)

 public:
  static constexpr float c_DefaultFontSize = 14.0f;

  RichText() = default;

  const std::string& GetText() const noexcept { return m_Markup.Source(); }
  void SetText(std::string text);
  // Literal: the text is shown as it is, tags and all.
  bool Literal() const noexcept { return m_Markup.Mode() == RichTextMarkup::EMode::Literal; }
  void SetLiteral(bool literal);
  const TextStyle& Style() const noexcept { return m_Style; }
  void SetFontSize(float size) noexcept { LayoutRevision::Set(m_Style.Size, size); }
  void SetFont(std::string font) noexcept { LayoutRevision::Set(m_Style.Font, std::move(font)); }

  const RichTextMarkup& Markup() const noexcept { return m_Markup; }
  const std::string& VisibleText() const noexcept { return m_Markup.VisibleText(); }
  const std::vector<RichTextLink>& Links() const noexcept { return m_Markup.Links(); }

  // The size the text needs when wrapped at `width` (height does not cut it).
  Vector2 PreferredSize(float width, float height) const;
  // As a layout element: the unwrapped width, and the height wrapped at the rectangle's current width
  // (the layout pass sets the widths first).
  float PreferredWidth() const override;
  float PreferredHeight() const override;

  // The index in Links() of the link under `screen`, -1 for none. The point is taken into the rectangle
  // through the RectTransform (scale included); both render modes cover the screen in pixels, so
  // `camera` changes nothing.
  int FindIntersectingLink(const Vector2& screen, const Ref<Camera>& camera = {}) const;
  // The screen point at the middle of the first piece of link `link` as laid out now; none when the
  // link shows no text or the text has no RectTransform.
  std::optional<Vector2> LinkScreenPoint(int link) const;

 private:
  RichTextMarkup m_Markup;
  TextStyle m_Style{"", c_DefaultFontSize};
};

}  // namespace Platform::UI
