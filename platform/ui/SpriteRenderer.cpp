/*
 * Stores a sprite and refits the renderer's local bounds to it.
 */
#include "platform/ui/SpriteRenderer.h"

#include <utility>

namespace Platform {

void SpriteRenderer::SetSprite(std::shared_ptr<const UI::Sprite> sprite) {
  m_Sprite = std::move(sprite);
  Bounds bounds;
  if (m_Sprite) {
    const Vector2 size = m_Sprite->WorldSize();
    // Extents are half sizes: 200 pixels at 100 per unit give 1.
    bounds.extents = {size.x * 0.5f, size.y * 0.5f, 0.0f};
  }
  SetLocalBounds(bounds);
}

}  // namespace Platform
