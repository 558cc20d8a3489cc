#pragma once
// SpriteRenderer: a Renderer that draws a sprite in a colour, flat in the object's x-y plane.
//
// Invariants: the local bounds are the sprite's size in world units (Sprite::WorldSize) centred on
// the object's origin, with no depth; without a sprite a point at the origin. The colour is white at
// first. Setting the sprite sets the bounds again.
// Ownership: the sprite is shared; the script is owned by the world. Nothing is drawn headless. Main
// thread only. Failures: none; nothing is logged.

#include <memory>

#include "platform/math/Color.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Sprite.h"

namespace Platform {

class SpriteRenderer : public Renderer {
 public:
  SpriteRenderer() = default;

  const std::shared_ptr<const UI::Sprite>& GetSprite() const noexcept { return m_Sprite; }
  void SetSprite(std::shared_ptr<const UI::Sprite> sprite);
  const Color& GetColor() const noexcept { return m_Color; }
  void SetColor(const Color& color) noexcept { m_Color = color; }
  // Mirrors the sprite along its x (y) axis when drawn; the bounds stay.
  bool FlipX() const noexcept { return m_FlipX; }
  void SetFlipX(bool flip) noexcept { m_FlipX = flip; }
  bool FlipY() const noexcept { return m_FlipY; }
  void SetFlipY(bool flip) noexcept { m_FlipY = flip; }

 private:
  std::shared_ptr<const UI::Sprite> m_Sprite;
  Color m_Color{1.0f, 1.0f, 1.0f, 1.0f};
  bool m_FlipX = false;
  bool m_FlipY = false;
};

}  // namespace Platform
