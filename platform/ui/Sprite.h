#pragma once
// Sprite: a picture an Image or a SpriteRenderer shows: a name, a size in pixels, the pixels per world
// unit and, when it has one, the texture it is cut from.
//
// Invariants: a resource (Resources.h), so content names it by path; loaded ones are shared and
// const. The size is what layout reads (an Image's preferred size), the size over the pixels per unit
// what a sprite renderer covers. Pixels per unit: 100 at first; a value that is not finite or not
// above 0 counts as 100. Content makes sprites as data assets of the type "Platform.UI.Sprite"
// (RegisterSpriteReader, docs/content.md); such a sprite names its picture by resource path and loads
// it at the first Texture() only, so mounting and building scenes decode no pixels.
// Ownership: a plain value with a shared texture. Main thread only.
// Failures: a texture path that holds no Texture2D gives one error line at the first Texture(), which
// then stays empty (a window draws a placeholder).

#include <cmath>
#include <memory>
#include <string>
#include <utility>

#include "platform/math/Vector.h"
#include "platform/resources/Resources.h"
#include "platform/resources/Texture2D.h"

namespace Platform::UI {

class Sprite : public Resource {
 public:
  static constexpr float c_DefaultPixelsPerUnit = 100.0f;

  explicit Sprite(std::string name = {}, Vector2 size = {}, std::shared_ptr<const Texture2D> texture = {},
                  float pixelsPerUnit = c_DefaultPixelsPerUnit)
      : Resource(std::move(name)),
        m_Size(size),
        m_Texture(std::move(texture)),
        m_PixelsPerUnit(std::isfinite(pixelsPerUnit) && pixelsPerUnit > 0.0f ? pixelsPerUnit
                                                                              : c_DefaultPixelsPerUnit) {}

  // The size in pixels; an Image's preferred size when it shows the sprite.
  const Vector2& Size() const noexcept { return m_Size; }
  // The texture given, or the one at TexturePath() loaded at the first call; empty when there is none.
  const std::shared_ptr<const Texture2D>& Texture() const;
  // The resource path of the picture, empty when the sprite names none. Setting it drops the texture
  // held, so the next Texture() loads the picture.
  const std::string& TexturePath() const noexcept { return m_TexturePath; }
  void SetTexturePath(std::string path);
  float PixelsPerUnit() const noexcept { return m_PixelsPerUnit; }
  // The size in world units: Size() / PixelsPerUnit().
  Vector2 WorldSize() const noexcept { return {m_Size.x / m_PixelsPerUnit, m_Size.y / m_PixelsPerUnit}; }

 private:
  Vector2 m_Size;
  std::string m_TexturePath;
  // Loaded from m_TexturePath on demand, hence mutable in a const (shared) sprite.
  mutable std::shared_ptr<const Texture2D> m_Texture;
  mutable bool m_TextureLooked = false;
  float m_PixelsPerUnit = c_DefaultPixelsPerUnit;
};

// Registers the data-asset reader "Platform.UI.Sprite" (fields m_Size: vector2 of pixels, each finite
// and at least 0; m_PixelsPerUnit: a number above 0, default 100; m_Texture: a string, a valid resource
// path, looked up at the first Texture(); anything else refuses the file).
// Engine::Reset calls it after emptying the readers.
void RegisterSpriteReader();

}  // namespace Platform::UI
