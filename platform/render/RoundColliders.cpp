#include "platform/render/RoundColliders.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/GameObject.h"

namespace Platform {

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
