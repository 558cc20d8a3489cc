#pragma once
// GizmosTools: arrows and crosses drawn as debug-shape lines (Platform::Gizmos), all points in world
// space.
// Invariants: the arrow frame: f is the unit vector from the origin to the target; u is the world up
// made perpendicular to f and normalised (the world forward for an arrow along the up); s = Cross(f,
// u). The heads and the wide shafts lie in the plane of f and s. An arrow of no length draws one line,
// origin to target, and nothing else; no line ever carries a NaN made here. A head of size k is two
// lines, target -> target - k(f - s), then target -> target - k(f + s), drawn after the shafts.
// Lines are drawn in the current gizmo colour, which the arrows leave alone.
// Ownership: stateless. Main thread only (Gizmos is).
// Failures: none; outside a debug-shape pass nothing is drawn (Gizmos' rule), though DrawCross still
// sets the colour.

#include "platform/math/Color.h"
#include "platform/math/Vector.h"

namespace RQTools {

class GizmosTools {
 public:
  using Vector3 = Platform::Vector3;

  GizmosTools() = delete;

  // Shaft origin -> target, head of size 1.
  static void DrawArrow(const Vector3& origin, const Vector3& target);
  // Shafts (origin - s) -> (target - f - s) and (origin + s) -> (target - f + s), head of size 1.
  static void DrawWideArrow(const Vector3& origin, const Vector3& target);
  // Shaft origin -> target, head of size arrowSize.
  static void DrawArrow(const Vector3& origin, const Vector3& target, float arrowSize);
  // Shafts (origin + k s) -> (target - k(f - s)) and (origin - k s) -> (target - k(f + s)), k = arrowSize;
  // head of size arrowSize.
  static void DrawWideArrow(const Vector3& origin, const Vector3& target, float arrowSize);

  // The same, shortened by `margin` at each end (along f) when the squared length exceeds 4 margin^2,
  // unchanged otherwise; the frame is that of the unshortened arrow.
  static void DrawArrow(float margin, const Vector3& origin, const Vector3& target);
  static void DrawWideArrow(float margin, const Vector3& origin, const Vector3& target);
  static void DrawArrow(float margin, const Vector3& origin, const Vector3& target, float arrowSize);
  static void DrawWideArrow(float margin, const Vector3& origin, const Vector3& target, float arrowSize);

  // Sets the gizmo colour to `color` (kept afterwards), then with r = |radius| draws
  // center + (r, 0, 0) -> center - (r, 0, 0) and center + (0, r, 0) -> center - (0, r, 0).
  static void DrawCross(const Vector3& center, float radius, const Platform::Color& color);
};

}  // namespace RQTools
