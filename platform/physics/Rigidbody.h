#pragma once
// Rigidbody: the script that lets the physics step move its object (Physics::Simulate).
//
// Invariants: the body's position is its object's world position: reading it reads the object, setting
// it moves the object (and its subtree); a body made outside AddScript has no object, so its position
// reads as zero and setting it does nothing. A body starts awake, using gravity, not kinematic, at rest.
// Sleep keeps it where it is (its velocity is kept, not applied) until WakeUp; nothing wakes it by
// itself.
// Ownership: a script like any other, owned by the world through its object. Main thread only.
// Failures: none; non-finite values are stored as given.

#include "platform/math/Vector.h"
#include "platform/scene/Script.h"

namespace Platform {

class Rigidbody : public Script {
 public:
  Rigidbody() = default;

  const Vector3& Velocity() const noexcept { return m_Velocity; }
  void SetVelocity(const Vector3& velocity) noexcept { m_Velocity = velocity; }

  bool UseGravity() const noexcept { return m_UseGravity; }
  void SetUseGravity(bool useGravity) noexcept { m_UseGravity = useGravity; }

  // A kinematic body is moved by its scripts only, never by the physics step.
  bool IsKinematic() const noexcept { return m_IsKinematic; }
  void SetIsKinematic(bool kinematic) noexcept { m_IsKinematic = kinematic; }

  bool IsSleeping() const noexcept { return m_Sleeping; }
  void Sleep() noexcept { m_Sleeping = true; }
  void WakeUp() noexcept { m_Sleeping = false; }

  // The object's world position.
  Vector3 Position() const noexcept;
  void SetPosition(const Vector3& position) noexcept;

  // Whether the physics step moves this body now (awake, not kinematic, enabled, object active).
  bool IsSimulated() const noexcept;

 private:
  Vector3 m_Velocity;
  bool m_UseGravity = true;
  bool m_IsKinematic = false;
  bool m_Sleeping = false;
};

}  // namespace Platform
