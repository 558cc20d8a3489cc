#include "toolkit/graphics/debug/GizmosTools.h"

#include <cmath>

#include "platform/render/Gizmos.h"

namespace RQTools {

namespace {

using Platform::Gizmos;
using Platform::Vector3;

// The arrow's forward f and side s; both zero for an arrow without a direction.
struct ArrowFrame {
  Vector3 Forward;
  Vector3 Side;

  bool HasDirection() const noexcept { return Forward != Vector3::Zero; }
};

// `reference` with its part along the unit vector `f` taken away, normalised (zero when nothing is left).
Vector3 PerpendicularTo(const Vector3& f, const Vector3& reference) noexcept {
  return Platform::Normalized(reference - Platform::Dot(reference, f) * f);
}

ArrowFrame FrameOf(const Vector3& origin, const Vector3& target) noexcept {
  const Vector3 f = Platform::Normalized(target - origin);
  if (f == Vector3::Zero) return {};
  Vector3 u = PerpendicularTo(f, Vector3::Up);
  // Straight up or down: the up has no part across the arrow, so the forward stands in for it.
  if (u == Vector3::Zero) u = PerpendicularTo(f, Vector3::Forward);
  return {f, Platform::Normalized(Platform::Cross(f, u))};
}

void DrawHead(const Vector3& target, const ArrowFrame& frame, float size) {
  Gizmos::DrawLine(target, target - size * (frame.Forward - frame.Side));
  Gizmos::DrawLine(target, target - size * (frame.Forward + frame.Side));
}

void Arrow(const Vector3& origin, const Vector3& target, const ArrowFrame& frame, float size) {
  Gizmos::DrawLine(origin, target);
  if (frame.HasDirection()) DrawHead(target, frame, size);
}

// The shafts of the unsized form (size 1): the minus side first.
void WideArrowOfUnitHead(const Vector3& origin, const Vector3& target, const ArrowFrame& frame) {
  if (!frame.HasDirection()) {
    Gizmos::DrawLine(origin, target);
    return;
  }
  const Vector3& f = frame.Forward;
  const Vector3& s = frame.Side;
  Gizmos::DrawLine(origin - s, target - f - s);
  Gizmos::DrawLine(origin + s, target - f + s);
  DrawHead(target, frame, 1.0f);
}

// The shafts of the sized form: the plus side first.
void WideArrowOfSize(const Vector3& origin, const Vector3& target, const ArrowFrame& frame, float size) {
  if (!frame.HasDirection()) {
    Gizmos::DrawLine(origin, target);
    return;
  }
  const Vector3& f = frame.Forward;
  const Vector3& s = frame.Side;
  Gizmos::DrawLine(origin + size * s, target - size * (f - s));
  Gizmos::DrawLine(origin - size * s, target - size * (f + s));
  DrawHead(target, frame, size);
}

// Moves both ends `margin` inward along the arrow when it is longer than twice the margin.
void ApplyMargin(float margin, Vector3& origin, Vector3& target, const ArrowFrame& frame) noexcept {
  if (!(Platform::SqrMagnitude(target - origin) > 4.0f * margin * margin)) return;
  origin += margin * frame.Forward;
  target -= margin * frame.Forward;
}

}  // namespace

void GizmosTools::DrawArrow(const Vector3& origin, const Vector3& target) {
  Arrow(origin, target, FrameOf(origin, target), 1.0f);
}

void GizmosTools::DrawWideArrow(const Vector3& origin, const Vector3& target) {
  WideArrowOfUnitHead(origin, target, FrameOf(origin, target));
}

void GizmosTools::DrawArrow(const Vector3& origin, const Vector3& target, float arrowSize) {
  Arrow(origin, target, FrameOf(origin, target), arrowSize);
}

void GizmosTools::DrawWideArrow(const Vector3& origin, const Vector3& target, float arrowSize) {
  WideArrowOfSize(origin, target, FrameOf(origin, target), arrowSize);
}

void GizmosTools::DrawArrow(float margin, const Vector3& origin, const Vector3& target) {
  const ArrowFrame frame = FrameOf(origin, target);
  Vector3 from = origin;
  Vector3 to = target;
  ApplyMargin(margin, from, to, frame);
  Arrow(from, to, frame, 1.0f);
}

void GizmosTools::DrawWideArrow(float margin, const Vector3& origin, const Vector3& target) {
  const ArrowFrame frame = FrameOf(origin, target);
  Vector3 from = origin;
  Vector3 to = target;
  ApplyMargin(margin, from, to, frame);
  WideArrowOfUnitHead(from, to, frame);
}

void GizmosTools::DrawArrow(float margin, const Vector3& origin, const Vector3& target, float arrowSize) {
  const ArrowFrame frame = FrameOf(origin, target);
  Vector3 from = origin;
  Vector3 to = target;
  ApplyMargin(margin, from, to, frame);
  Arrow(from, to, frame, arrowSize);
}

void GizmosTools::DrawWideArrow(float margin, const Vector3& origin, const Vector3& target, float arrowSize) {
  const ArrowFrame frame = FrameOf(origin, target);
  Vector3 from = origin;
  Vector3 to = target;
  ApplyMargin(margin, from, to, frame);
  WideArrowOfSize(from, to, frame, arrowSize);
}

void GizmosTools::DrawCross(const Vector3& center, float radius, const Platform::Color& color) {
  Gizmos::SetColor(color);
  const float r = std::fabs(radius);
  Gizmos::DrawLine(center + Vector3{r, 0.0f, 0.0f}, center - Vector3{r, 0.0f, 0.0f});
  Gizmos::DrawLine(center + Vector3{0.0f, r, 0.0f}, center - Vector3{0.0f, r, 0.0f});
}

}  // namespace RQTools
