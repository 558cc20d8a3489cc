#pragma once
// Rigidbody: the script that lets the physics step move its object (Physics::Simulate) and that makes
// its object's colliders, and those below it, one body for contacts (platform/physics/Contacts.h).
//
// Invariants: the body's position is its object's world position: reading it reads the object, setting
// it moves the object (and its subtree); a body made outside AddScript has no object, so its position
// reads as zero and setting it does nothing. A body starts awake, using gravity, not kinematic, at rest,
// unconstrained. Sleep keeps it where it is (its velocity is kept, not applied) until WakeUp; nothing
// wakes it by itself. A frozen position axis keeps its value through the step's integration; the
// rotation flags are kept for the bodies' owners (the step turns nothing).
// Ownership: a script like any other, owned by the world through its object. Main thread only.
// Failures: none; non-finite values are stored as given.

#include <optional>

#include "platform/math/Vector.h"
#include "platform/scene/Script.h"

namespace Platform {

// Constraint flags, combined with |.
struct RigidbodyConstraints {
  static constexpr int None = 0;
  static constexpr int FreezePositionX = 2;
  static constexpr int FreezePositionY = 4;
  static constexpr int FreezePositionZ = 8;
  static constexpr int FreezePosition = 14;
  static constexpr int FreezeRotationX = 16;
  static constexpr int FreezeRotationY = 32;
  static constexpr int FreezeRotationZ = 64;
  static constexpr int FreezeRotation = 112;
  static constexpr int FreezeAll = 126;
};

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

  // The RigidbodyConstraints flags; bits outside FreezeAll are kept as given and mean nothing.
  int Constraints() const noexcept { return m_Constraints; }
  void SetConstraints(int constraints) noexcept { m_Constraints = constraints; }
  // Whether the position axis (0 x, 1 y, 2 z) is frozen.
  bool IsPositionFrozen(int axis) const noexcept;

  // The object's world position.
  Vector3 Position() const noexcept;
  void SetPosition(const Vector3& position) noexcept;

  // The body is at `position` at the next physics step, before contacts: that step places it there in
  // place of integrating its velocity (which is kept). A later call before the step replaces it.
  void MovePosition(const Vector3& position) noexcept { m_PendingMove = position; }
  const std::optional<Vector3>& PendingMove() const noexcept { return m_PendingMove; }
  // The engine side of the step: the pending move carried out and forgotten; false when there was none.
  bool ApplyPendingMove() noexcept;

  // Whether the physics step moves this body now (awake, not kinematic, enabled, object active).
  bool IsSimulated() const noexcept;

 private:
  Vector3 m_Velocity;
  std::optional<Vector3> m_PendingMove;
  int m_Constraints = RigidbodyConstraints::None;
  bool m_UseGravity = true;
  bool m_IsKinematic = false;
  bool m_Sleeping = false;
};

}  // namespace Platform
