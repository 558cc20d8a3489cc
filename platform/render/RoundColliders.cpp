#include "platform/render/RoundColliders.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/GameObject.h"

namespace Platform {

namespace {

constexpr float c_SurfaceTolerance = 1e-5f;

// The ray's entry into the sphere (centre, radius): 0 on its surface, negative for a miss or an origin
// inside.
float SphereEntry(const Vector3& centre, float radius, const Vector3& origin, const Vector3& unit) noexcept {
  const Vector3 toOrigin = origin - centre;
  const float c = Dot(toOrigin, toOrigin) - radius * radius;
  if (c < -c_SurfaceTolerance * std::max(radius, 1.0f)) return -1.0f;  // inside
  const float b = Dot(toOrigin, unit);
  if (c <= c_SurfaceTolerance * std::max(radius, 1.0f)) return b <= 0.0f ? 0.0f : -1.0f;  // on the surface
  const float discriminant = b * b - c;
  if (b > 0.0f || discriminant < 0.0f) return -1.0f;
  return -b - std::sqrt(discriminant);
}

float LargestMagnitude(float a, float b) noexcept {
  return std::max(std::fabs(a), std::fabs(b));
}

}  // namespace

Bounds SphereCollider::WorldBounds() const noexcept {
  const float radius = std::fabs(m_Radius);
  const ::Platform::GameObject* object = GameObject().Get();
  if (object == nullptr) return {m_Center, {radius, radius, radius}};
  const Vector3 scale = object->LossyScale();
  const float largest = std::max({std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)});
  const float world = radius * largest;
  return {object->TransformPoint(m_Center), {world, world, world}};
}

Bounds CapsuleCollider::WorldBounds() const noexcept {
  const float radius = std::fabs(m_Radius);
  const float half = std::max(std::fabs(m_Height) * 0.5f, radius);
  const Bounds local{m_Center, {radius, half, radius}};
  const ::Platform::GameObject* object = GameObject().Get();
  return object != nullptr ? WorldBoundsOfBox(*object, local) : local;
}

}  // namespace Platform

namespace Platform {

float SphereCollider::EnterDistance(const Vector3& origin, const Vector3& unitDirection) const noexcept {
  const Bounds world = WorldBounds();
  return SphereEntry(world.center, world.extents.x, origin, unitDirection);
}

float CapsuleCollider::EnterDistance(const Vector3& origin, const Vector3& unitDirection) const noexcept {
  const ::Platform::GameObject* object = GameObject().Get();
  const float radius = std::fabs(m_Radius);
  const float halfSegment = std::max(std::fabs(m_Height) * 0.5f - radius, 0.0f);
  Vector3 a = m_Center + Vector3{0.0f, -halfSegment, 0.0f};
  Vector3 b = m_Center + Vector3{0.0f, halfSegment, 0.0f};
  float r = radius;
  if (object != nullptr) {
    a = object->TransformPoint(a);
    b = object->TransformPoint(b);
    const Vector3 scale = object->LossyScale();
    r = radius * LargestMagnitude(scale.x, scale.z);
  }
  // The nearest point of the segment to the origin tells inside, surface or outside.
  const Vector3 axis = b - a;
  const float length2 = Dot(axis, axis);
  const float along = length2 > 0.0f ? std::clamp(Dot(origin - a, axis) / length2, 0.0f, 1.0f) : 0.0f;
  const Vector3 nearest = a + axis * along;
  const float inside = Dot(origin - nearest, origin - nearest) - r * r;
  if (inside < -c_SurfaceTolerance * std::max(r, 1.0f)) return -1.0f;
  // The entry is the nearest of the two caps' spheres and the side of the cylinder between them.
  float best = -1.0f;
  const auto take = [&best](float t) {
    if (t >= 0.0f && (best < 0.0f || t < best)) best = t;
  };
  take(SphereEntry(a, r, origin, unitDirection));
  take(SphereEntry(b, r, origin, unitDirection));
  if (length2 > 0.0f) {
    // |(o + t d - a) x n|^2 = r^2 with n the unit axis: a quadratic in t.
    const Vector3 n = axis / std::sqrt(length2);
    const Vector3 m = origin - a;
    const Vector3 dPerp = unitDirection - n * Dot(unitDirection, n);
    const Vector3 mPerp = m - n * Dot(m, n);
    const float qa = Dot(dPerp, dPerp);
    const float qb = Dot(mPerp, dPerp);
    const float qc = Dot(mPerp, mPerp) - r * r;
    const float discriminant = qb * qb - qa * qc;
    if (qa > 0.0f && discriminant >= 0.0f) {
      const float t = (-qb - std::sqrt(discriminant)) / qa;
      const float s = Dot(m + unitDirection * t, n);
      if (t >= 0.0f && s >= 0.0f && s * s <= length2) take(t);
    }
  }
  return best;
}

}  // namespace Platform
