#include "platform/render/Renderer.h"

#include "platform/scene/GameObject.h"

namespace Platform {

Bounds Renderer::WorldBounds() const noexcept {
  const ::Platform::GameObject* object = GameObject().Get();
  return object != nullptr ? WorldBoundsOfBox(*object, m_LocalBounds) : m_LocalBounds;
}

}  // namespace Platform
