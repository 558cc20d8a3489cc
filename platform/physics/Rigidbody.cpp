#include "platform/physics/Rigidbody.h"

#include "platform/scene/GameObject.h"

namespace Platform {

Vector3 Rigidbody::Position() const noexcept {
  const ::Platform::GameObject* object = GameObject().Get();
  return object != nullptr ? object->WorldPosition() : Vector3{};
}

void Rigidbody::SetPosition(const Vector3& position) noexcept {
  ::Platform::GameObject* object = GameObject().Get();
  if (object != nullptr) object->SetWorldPosition(position);
}

bool Rigidbody::IsSimulated() const noexcept {
  if (m_Sleeping || m_IsKinematic || !Enabled()) return false;
  const ::Platform::GameObject* object = GameObject().Get();
  return object != nullptr && object->ActiveInHierarchy();
}

}  // namespace Platform
