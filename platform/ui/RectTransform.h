#pragma once
// RectTransform: the rectangle of an interface object, placed inside its parent's rectangle by
// anchors, a pivot, an anchored position and a size delta.
//
// Invariants (x right, y up, in the units of the parent's rectangle): the parent rectangle is the direct
// parent's RectTransform; a root canvas, and an object whose direct parent has none, stand in the
// screen in pixels, and a root canvas's own rectangle is the whole screen whatever its anchors (its
// pivot places its origin). On screen each object scales its rectangle and everything below by its
// local scale (x, y); rotations play no part. What is computed through the ancestors is kept until a
// layout count moves (LayoutRevision.h), so a change up the chain shows at once. The layout pass writes
// each local position (x, y) from these values: move interface objects through their rectangle.
// Ownership: a script like any other. Main thread only.
// Failures: none are reported; a zero scale maps screen points to the local origin.

#include <cstdint>

#include "platform/base/Ref.h"
#include "platform/math/Rect.h"
#include "platform/math/Vector.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/LayoutRevision.h"
#include "platform/scene/Script.h"
#include "platform/ui/UIEvent.h"

namespace Platform::UI {

enum class EAxis { Horizontal = 0, Vertical = 1 };

class RectTransform : public Script {
  PLATFORM_UI_TYPE_NAME(RectTransform)

 public:
  static constexpr float c_DefaultSize = 100.0f;

  RectTransform();

  // The RectTransform of `object`; empty when it has none.
  static Ref<RectTransform> Of(const ::Platform::GameObject& object) {
    return object.GetScript<RectTransform>();
  }

  // --- Placement ------------------------------------------------------------------------------------
  // Anchors are fractions of the parent rectangle; the size is the anchor box's plus SizeDelta, and the
  // pivot (a fraction of the own rectangle) stands at its point of the anchor box moved by
  // AnchoredPosition. Defaults: anchors and pivot (0.5, 0.5), position 0, size delta (100, 100).
  const Vector2& AnchorMin() const noexcept { return m_AnchorMin; }
  void SetAnchorMin(const Vector2& anchor) noexcept { LayoutRevision::Set(m_AnchorMin, anchor); }
  const Vector2& AnchorMax() const noexcept { return m_AnchorMax; }
  void SetAnchorMax(const Vector2& anchor) noexcept { LayoutRevision::Set(m_AnchorMax, anchor); }
  const Vector2& Pivot() const noexcept { return m_Pivot; }
  void SetPivot(const Vector2& pivot) noexcept { LayoutRevision::Set(m_Pivot, pivot); }
  const Vector2& AnchoredPosition() const noexcept { return m_AnchoredPosition; }
  void SetAnchoredPosition(const Vector2& position) noexcept {
    LayoutRevision::Set(m_AnchoredPosition, position);
  }
  const Vector2& SizeDelta() const noexcept { return m_SizeDelta; }
  void SetSizeDelta(const Vector2& delta) noexcept { LayoutRevision::Set(m_SizeDelta, delta); }

  // --- Computed -------------------------------------------------------------------------------------
  // The own rectangle relative to the pivot: (-Pivot * size, size).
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
  // What the rectangle is computed to, at the layout count it was computed at (0: never).
  struct Computed {
    std::uint64_t Revision = 0;
    bool RootCanvas = false;
    Rect Parent;
    Vector2 Size;
    Vector2 LocalPivot;
  };
  // The screen frame and the parent's scale, at the placement count they were computed at.
  struct ComputedFrame {
    std::uint64_t Revision = 0;
    ScreenFrame Frame;
    Vector2 ParentScale{1.0f, 1.0f};
  };

  // The canvas script makes a root canvas.
  bool IsRootCanvas() const;
  const Computed& Current() const;
  const ComputedFrame& CurrentFrame() const;

  Vector2 m_AnchorMin{0.5f, 0.5f};
  Vector2 m_AnchorMax{0.5f, 0.5f};
  Vector2 m_Pivot{0.5f, 0.5f};
  Vector2 m_AnchoredPosition;
  Vector2 m_SizeDelta{c_DefaultSize, c_DefaultSize};
  mutable Computed m_Computed;
  mutable ComputedFrame m_ComputedFrame;
};

}  // namespace Platform::UI
