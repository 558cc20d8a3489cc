/*
 * Tells the body motion what a body may do and carries its moves out; the body keeps no position
 * of its own but reads and writes that of its object.
 */
#include "platform/physics/Rigidbody.h"

#include "platform/scene/GameObject.h"

namespace Platform {

bool Rigidbody::IsPositionFrozen(int axis) const noexcept {
  if (axis < 0 || axis > 2) return false;
  // Relies on the Y and Z flags being the next two bits after X.
  return (m_Constraints & (RigidbodyConstraints::FreezePositionX << axis)) != 0;
}

Vector3 Rigidbody::Position() const noexcept {
  // Written in full because the member function GameObject hides the class name.
  const ::Platform::GameObject* object = GameObject().Get();
  return object != nullptr ? object->WorldPosition() : Vector3{};
}

void Rigidbody::SetPosition(const Vector3& position) noexcept {
  ::Platform::GameObject* object = GameObject().Get();
  if (object != nullptr) object->SetWorldPosition(position);
}

bool Rigidbody::ApplyPendingMove() noexcept {
  if (!m_PendingMove.has_value()) return false;
  const Vector3 target = *m_PendingMove;
  m_PendingMove.reset();
  SetPosition(target);
  return true;
}

bool Rigidbody::IsSimulated() const noexcept {
  if (m_Sleeping || m_IsKinematic || !Enabled()) return false;
  const ::Platform::GameObject* object = GameObject().Get();
  return object != nullptr && object->ActiveInHierarchy();
}

}  // namespace Platform
