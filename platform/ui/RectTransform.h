#pragma once
// RectTransform: the rectangle of an interface object, placed inside its parent's rectangle by
// anchors, a pivot, an anchored position and a size delta.
//
// Invariants (x right, y up, in the units of the parent's rectangle):
// - The parent rectangle is the RectTransform of the object's direct parent. A root canvas, and an
//   object whose direct parent has no RectTransform, stand in the screen: (0, 0, Screen::Width(),
//   Screen::Height()) in pixels. A root canvas's own rectangle is the whole screen, whatever its
//   anchors, size delta and anchored position (its pivot places its origin).
// - The anchors are fractions of the parent rectangle: the anchor box runs from
//   parent.min + AnchorMin * parent.size to parent.min + AnchorMax * parent.size. The size is the
//   anchor box's size plus SizeDelta; the pivot (a fraction of the own rectangle) stands at the point
//   of the anchor box given by the pivot, moved by AnchoredPosition.
// - Rect() is the own rectangle relative to the pivot: (-Pivot * size, size). Positions in the parent
//   are relative to the parent's pivot, as Rect() is.
// - On screen, each object scales its rectangle and everything below it by its local scale (x and y);
//   rotations play no part. ScreenRect() is the rectangle in screen pixels.
// - Everything is computed through the ancestors on each call, so a change anywhere up the chain (a
//   parent's size, the screen) shows at once. The layout pass (LayoutPass.h) also writes each
//   object's local position (x, y; z kept) from these values, so WorldPosition() agrees with them in
//   a canvas tree; move interface objects through their RectTransform, not their local position.
// - Defaults: anchors (0.5, 0.5), pivot (0.5, 0.5), anchored position 0, size delta (100, 100).
// Ownership: a script like any other. Main thread only.
// Failures: none are reported; a zero scale maps screen points to the local origin instead of
// dividing by zero.

#include "platform/base/Ref.h"
#include "platform/math/Rect.h"
#include "platform/math/Vector.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Script.h"
#include "platform/ui/UIEvent.h"

namespace Platform::UI {

enum class EAxis { Horizontal = 0, Vertical = 1 };

class RectTransform : public Script {
  PLATFORM_UI_TYPE_NAME(RectTransform)

 public:
  static constexpr float c_DefaultSize = 100.0f;

  RectTransform() = default;

  // The RectTransform of `object`; empty when it has none.
  static Ref<RectTransform> Of(const ::Platform::GameObject& object) {
    return object.GetScript<RectTransform>();
  }

  // --- Placement ------------------------------------------------------------------------------------
  const Vector2& AnchorMin() const noexcept { return m_AnchorMin; }
  void SetAnchorMin(const Vector2& anchor) noexcept { m_AnchorMin = anchor; }
  const Vector2& AnchorMax() const noexcept { return m_AnchorMax; }
  void SetAnchorMax(const Vector2& anchor) noexcept { m_AnchorMax = anchor; }
  const Vector2& Pivot() const noexcept { return m_Pivot; }
  void SetPivot(const Vector2& pivot) noexcept { m_Pivot = pivot; }
  const Vector2& AnchoredPosition() const noexcept { return m_AnchoredPosition; }
  void SetAnchoredPosition(const Vector2& position) noexcept { m_AnchoredPosition = position; }
  const Vector2& SizeDelta() const noexcept { return m_SizeDelta; }
  void SetSizeDelta(const Vector2& delta) noexcept { m_SizeDelta = delta; }

  // --- Computed -------------------------------------------------------------------------------------
  // The own rectangle relative to the pivot.
  Rect GetRect() const;
  Vector2 Size() const;
  // Makes the size along `axis` `size`, keeping the anchors (changes SizeDelta only).
  void SetSizeWithCurrentAnchors(EAxis axis, float size);
  // The parent rectangle, relative to the parent's pivot (the screen rectangle for a top object).
  Rect ParentRect() const;
  // Where the pivot stands in the parent rectangle's space.
  Vector2 LocalPivotPosition() const;

  // --- Screen ---------------------------------------------------------------------------------------
  // The screen point of the pivot and the pixels per unit of the own rectangle along x and y.
  struct ScreenFrame {
    Vector2 Origin;
    Vector2 Scale{1.0f, 1.0f};
  };
  ScreenFrame Frame() const;
  // The pixels per unit of the parent rectangle (the frame above this object's own scale).
  Vector2 ParentScale() const;
  Rect ScreenRect() const;
  // A point of the own rectangle's space (relative to the pivot) on the screen, and back.
  Vector2 LocalToScreenPoint(const Vector2& local) const;
  Vector2 ScreenToLocalPoint(const Vector2& screen) const;
  bool ContainsScreenPoint(const Vector2& screen) const { return ScreenRect().Contains(screen); }

 private:
  // The canvas script makes a root canvas; computed from the object each call.
  bool IsRootCanvas() const;

  Vector2 m_AnchorMin{0.5f, 0.5f};
  Vector2 m_AnchorMax{0.5f, 0.5f};
  Vector2 m_Pivot{0.5f, 0.5f};
  Vector2 m_AnchoredPosition;
  Vector2 m_SizeDelta{c_DefaultSize, c_DefaultSize};
};

}  // namespace Platform::UI
