/*
 * Converts the local bounds through the owning object, or returns them unchanged when there is
 * none.
 */
#include "platform/Renderer.h"

#include "platform/GameObject.h"

namespace Platform {

Bounds Renderer::WorldBounds() const noexcept {
  const ::Platform::GameObject* object = GameObject().Get();
  return object != nullptr ? WorldBoundsOfBox(*object, m_LocalBounds) : m_LocalBounds;
}

}  // namespace Platform
