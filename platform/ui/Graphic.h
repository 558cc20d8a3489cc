#pragma once
// The interface's graphics: Graphic, the base of everything that would be drawn in a canvas (a
// colour, a raycast target flag, a material); Image (a sprite, a fill); Text (plain text measured by
// the text metric). RichText.h holds the marked-up text.
//
// Invariants: nothing is drawn. A graphic counts for hit tests (EventDispatcher.h) while it is enabled,
// on an object active in the hierarchy, a raycast target, under an enabled canvas, and the point lies in
// its RectTransform's screen rectangle (lower edges in, upper edges out); one without a RectTransform is
// never hit. Colour white and raycast target on by default; no material (the default material). The
// setters of what a size is measured from (sprite, text, font) move the layout count (LayoutRevision.h).
// Ownership: scripts like any other; sprites and materials are shared const resources. Main thread
// only. Failures: none are reported.

#include <memory>
#include <string>
#include <utility>

#include "platform/base/Ref.h"
#include "platform/math/Color.h"
#include "platform/math/Vector.h"
#include "platform/render/Material.h"
#include "platform/render/TextMetric.h"
#include "platform/scene/LayoutRevision.h"
#include "platform/scene/Script.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/UIEvent.h"

namespace Platform::UI {

class Graphic : public Script {
  PLATFORM_UI_TYPE_NAME(Graphic)

 public:
  static constexpr Color c_DefaultColor{1.0f, 1.0f, 1.0f, 1.0f};

  const Color& GetColor() const noexcept { return m_Color; }
  void SetColor(const Color& color) noexcept { m_Color = color; }
  bool RaycastTarget() const noexcept { return m_RaycastTarget; }
  void SetRaycastTarget(bool target) noexcept { m_RaycastTarget = target; }
  const std::shared_ptr<const Material>& GetMaterial() const noexcept { return m_Material; }
  void SetMaterial(std::shared_ptr<const Material> material) noexcept { m_Material = std::move(material); }

  Ref<RectTransform> GetRectTransform() const;
  // The nearest canvas at or above the object.
  Ref<Canvas> GetCanvas() const;
  // Whether a hit test at `screen` finds this graphic (see the invariants).
  bool IsHitBy(const Vector2& screen) const;

 protected:
  Graphic() = default;

 private:
  Color m_Color = c_DefaultColor;
  bool m_RaycastTarget = true;
  std::shared_ptr<const Material> m_Material;
};

class Image : public Graphic, public ILayoutElement {
  PLATFORM_UI_TYPE_NAME(Image)

 public:
  enum class EType { Simple = 0, Sliced = 1, Tiled = 2, Filled = 3 };

  Image() = default;

  const std::shared_ptr<const Sprite>& GetSprite() const noexcept { return m_Sprite; }
  void SetSprite(std::shared_ptr<const Sprite> sprite) noexcept {
    LayoutRevision::Set(m_Sprite, std::move(sprite));
  }
  EType Type() const noexcept { return m_Type; }
  void SetType(EType type) noexcept { m_Type = type; }
  // Kept in [0, 1]: a value outside is clamped, NaN counts as 0.
  float FillAmount() const noexcept { return m_FillAmount; }
  void SetFillAmount(float amount) noexcept;

  float PreferredWidth() const override { return m_Sprite ? m_Sprite->Size().x : 0.0f; }
  float PreferredHeight() const override { return m_Sprite ? m_Sprite->Size().y : 0.0f; }

 private:
  std::shared_ptr<const Sprite> m_Sprite;
  EType m_Type = EType::Simple;
  float m_FillAmount = 1.0f;
};

// Plain text, lines split at U+000A only (no wrapping), sized by the text metric (TextMetric.h).
class Text : public Graphic, public ILayoutElement {
  PLATFORM_UI_TYPE_NAME(Text)

 public:
  static constexpr float c_DefaultFontSize = 14.0f;

  Text() = default;

  const std::string& GetText() const noexcept { return m_Text; }
  void SetText(std::string text) noexcept { LayoutRevision::Set(m_Text, std::move(text)); }
  const TextStyle& Style() const noexcept { return m_Style; }
  void SetFontSize(float size) noexcept { LayoutRevision::Set(m_Style.Size, size); }
  void SetFont(std::string font) noexcept { LayoutRevision::Set(m_Style.Font, std::move(font)); }

  float PreferredWidth() const override { return TextMetric::Width(m_Text, m_Style); }
  float PreferredHeight() const override { return TextMetric::Height(m_Text, m_Style); }

 private:
  std::string m_Text;
  TextStyle m_Style{"", c_DefaultFontSize};
};

}  // namespace Platform::UI
