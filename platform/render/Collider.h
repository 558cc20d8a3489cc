#pragma once
// Collider: the base of the scripts that give their object a shape for physics; BoxCollider: a box.
//
// Invariants: a collider's shape is given in its object's own space and follows the object's placement:
// the world bounds are computed on each call from the object's current position, rotation and scale.
// Colliders are read by visibility tests, ray casts and contacts (platform/physics), the contacts by
// their world bounds.
// Ownership: scripts like any other, owned by the world through their object; for a collider made
// outside AddScript (no object) the world bounds are the local shape as it is. Main thread only.
// Failures: none; nothing is checked or logged.

#include "platform/math/Vector.h"
#include "platform/render/Bounds.h"
#include "platform/scene/Script.h"

namespace Platform {

class Collider : public Script {
 public:
  ~Collider() override = default;

  // The smallest world-aligned box around the collider's shape as it is placed now.
  virtual Bounds WorldBounds() const noexcept = 0;

  // A trigger only notices what enters it; ray casts still hit it unless
  // Physics::SetQueriesHitTriggers(false). Off at first.
  bool IsTrigger() const noexcept { return m_IsTrigger; }
  void SetIsTrigger(bool trigger) noexcept { m_IsTrigger = trigger; }

 protected:
  Collider() = default;

 private:
  bool m_IsTrigger = false;
};

// A box with centre Center() and size Size() in the object's space, at first (0, 0, 0) and (1, 1, 1),
// or, when added to an object that has a Renderer, the renderer's local bounds; a negative size
// component counts as its magnitude. Its world bounds: WorldBoundsOfBox (Bounds.h).
class BoxCollider : public Collider {
 public:
  BoxCollider();

  const Vector3& Center() const noexcept { return m_Center; }
  void SetCenter(const Vector3& center) noexcept { m_Center = center; }
  const Vector3& Size() const noexcept { return m_Size; }
  void SetSize(const Vector3& size) noexcept { m_Size = size; }

  Bounds WorldBounds() const noexcept override;

 private:
  Vector3 m_Center;
  Vector3 m_Size = Vector3::One;
};

}  // namespace Platform
