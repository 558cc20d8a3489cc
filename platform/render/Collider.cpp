#include "platform/render/Collider.h"

#include <cmath>

#include "platform/scene/GameObject.h"

namespace Platform {

Bounds BoxCollider::WorldBounds() const noexcept {
  const Vector3 half{std::fabs(m_Size.x) * 0.5f, std::fabs(m_Size.y) * 0.5f, std::fabs(m_Size.z) * 0.5f};
  const Bounds local{m_Center, half};
  const ::Platform::GameObject* object = GameObject().Get();
  return object != nullptr ? WorldBoundsOfBox(*object, local) : local;
}

}  // namespace Platform
