#pragma once
// ScrollRect: a viewport over a larger content, moved by drags and by its normalised position.
//
// Invariants (measured on the screen, through RectTransform.h): the content is an object with a
// RectTransform (m_Content); the viewport is m_Viewport, or the ScrollRect's own object when none is
// set. Hidden length per axis = content size - viewport size; nothing moves on an axis without it. The
// value-changed event runs, with the new position, at every change of the position: at once for a set
// or a drag, in the late frame for any other change (a resized content).
// Ownership: a script like any other. Main thread only.
// Failures: without content (or viewport) nothing moves and the position reads 0; nothing is logged.

#include <optional>

#include "platform/base/Ref.h"
#include "platform/math/Vector.h"
#include "platform/scene/Script.h"
#include "platform/ui/PointerEvents.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIEvent.h"

namespace Platform::UI {

class ScrollRect : public Script, public IDragHandler {
  PLATFORM_UI_TYPE_NAME(ScrollRect)

 public:
  using ValueChangedEvent = UIEvent<Vector2>;

  ScrollRect() = default;

  const ObjectRef& Content() const noexcept { return m_Content; }
  void SetContent(ObjectRef content) { m_Content = std::move(content); }
  const ObjectRef& Viewport() const noexcept { return m_Viewport; }
  void SetViewport(ObjectRef viewport) { m_Viewport = std::move(viewport); }
  bool Horizontal() const noexcept { return m_Horizontal; }
  void SetHorizontal(bool horizontal) noexcept { m_Horizontal = horizontal; }
  bool Vertical() const noexcept { return m_Vertical; }
  void SetVertical(bool vertical) noexcept { m_Vertical = vertical; }

  // Per axis in [0, 1]: 0 with the content's left (bottom) edge on the viewport's, 1 with its right (top)
  // edge on it; with no hidden length 0, or 1 when the content's lower edge lies below the viewport's.
  Vector2 NormalizedPosition() const;
  float HorizontalNormalizedPosition() const { return NormalizedPosition().x; }
  float VerticalNormalizedPosition() const { return NormalizedPosition().y; }
  // Clamped to [0, 1] (NaN as 0); moves the content's anchored position along that axis.
  void SetNormalizedPosition(const Vector2& position);
  void SetHorizontalNormalizedPosition(float position);
  void SetVerticalNormalizedPosition(float position);
  ValueChangedEvent& OnValueChanged() noexcept { return m_OnValueChanged; }

  // A drag (the dispatcher's: the nearest ScrollRect at or above the pressed object) moves the content
  // with the pointer along the enabled axes from where it stood at the start, clamped so the content
  // never uncovers the viewport.
  bool IsDragging() const noexcept { return m_DragStart.has_value(); }
  void OnBeginDrag(const PointerEventData& data) override;
  void OnDrag(const PointerEventData& data) override;
  void OnEndDrag(const PointerEventData& data) override;

 protected:
  void OnLateFrame() override { NotifyIfChanged(); }

 private:
  struct DragStart {
    Vector2 Pointer;
    Vector2 ContentMin;  // the content's lower corner on the screen
  };

  Ref<RectTransform> ContentTransform() const;
  Ref<RectTransform> ViewportTransform() const;
  // Moves the content so its lower corner on the screen is `min` along `axis`, clamped.
  void PlaceContent(int axis, float min);
  // The event when the position differs from `before`; remembers the position.
  void NotifyIfMoved(Vector2 before);  // a copy: it may be the remembered one
  // The event when the position differs from the one last remembered (none yet: remembers it).
  void NotifyIfChanged();

  ObjectRef m_Content;
  ObjectRef m_Viewport;
  bool m_Horizontal = true;
  bool m_Vertical = true;
  std::optional<DragStart> m_DragStart;
  std::optional<Vector2> m_LastPosition;
  ValueChangedEvent m_OnValueChanged;
};

}  // namespace Platform::UI
