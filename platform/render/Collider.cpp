#include "platform/render/Collider.h"

#include <cmath>

#include "platform/render/Renderer.h"
#include "platform/scene/GameObject.h"

namespace Platform {

// Built by AddScript, the script already knows its object: a drawn object gets the box of its drawing,
// which field values and clones set afterwards may replace.
BoxCollider::BoxCollider() {
  const ::Platform::GameObject* object = GameObject().Get();
  if (object == nullptr) return;
  const Ref<Renderer> renderer = object->GetScript<Renderer>();
  if (const Renderer* drawn = renderer.Get()) {
    const Bounds local = drawn->LocalBounds();
    m_Center = local.center;
    m_Size = local.Size();
  }
}

Bounds BoxCollider::WorldBounds() const noexcept {
  const Vector3 half{std::fabs(m_Size.x) * 0.5f, std::fabs(m_Size.y) * 0.5f, std::fabs(m_Size.z) * 0.5f};
  const Bounds local{m_Center, half};
  const ::Platform::GameObject* object = GameObject().Get();
  return object != nullptr ? WorldBoundsOfBox(*object, local) : local;
}

}  // namespace Platform
