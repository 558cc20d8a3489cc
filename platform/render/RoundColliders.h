#pragma once
// SphereCollider: a sphere; CapsuleCollider: a capsule along the object's y axis. Both are colliders
// (Collider.h) whose shape is given in the object's own space.
//
// Invariants: a sphere has centre Center() and radius Radius() (at first (0, 0, 0) and 0.5); a capsule
// centre Center(), radius Radius() and height Height() end to end, caps included (at first 0.5 and
// 2), a height below twice the radius giving a sphere. Negative radii and heights count as their
// magnitude. World bounds: the sphere's centre through the placement, its radius times the largest
// magnitude of the world scale's components on every axis; the capsule's local box (2r, max(h, 2r),
// 2r) through the placement (WorldBoundsOfBox). Ray casts (platform/physics) hit both shapes.
// Ownership: scripts like any other. Main thread only. Failures: none; nothing is logged.

#include "platform/math/Vector.h"
#include "platform/render/Collider.h"

namespace Platform {

class SphereCollider : public Collider {
 public:
  SphereCollider() = default;

  const Vector3& Center() const noexcept { return m_Center; }
  void SetCenter(const Vector3& center) noexcept { m_Center = center; }
  float Radius() const noexcept { return m_Radius; }
  void SetRadius(float radius) noexcept { m_Radius = radius; }

  Bounds WorldBounds() const noexcept override;
  // The distance along the unit ray at which it enters the world sphere (the bounds' centre and
  // radius), 0 for a ray starting on its surface; negative for a miss or a ray starting inside.
  float EnterDistance(const Vector3& origin, const Vector3& unitDirection) const noexcept;

 private:
  Vector3 m_Center;
  float m_Radius = 0.5f;
};

class CapsuleCollider : public Collider {
 public:
  CapsuleCollider() = default;

  const Vector3& Center() const noexcept { return m_Center; }
  void SetCenter(const Vector3& center) noexcept { m_Center = center; }
  float Radius() const noexcept { return m_Radius; }
  void SetRadius(float radius) noexcept { m_Radius = radius; }
  float Height() const noexcept { return m_Height; }
  void SetHeight(float height) noexcept { m_Height = height; }

  Bounds WorldBounds() const noexcept override;
  // The same for the world capsule: the segment between the caps' centres through the placement, the
  // radius times the largest magnitude of the world scale's x and z.
  float EnterDistance(const Vector3& origin, const Vector3& unitDirection) const noexcept;

 private:
  Vector3 m_Center;
  float m_Radius = 0.5f;
  float m_Height = 2.0f;
};

}  // namespace Platform
