#pragma once
// Sprite: a picture an Image shows: a name, a size in pixels and, when it has one, the texture it is
// cut from.
//
// Invariants: a resource (Resources.h), so content names it by path; loaded ones are shared and
// const. Nothing is drawn: the size is what layout reads (an Image's preferred size).
// Ownership: a plain value with a shared texture. Main thread only. Failures: none.

#include <memory>
#include <string>
#include <utility>

#include "platform/math/Vector.h"
#include "platform/resources/Resources.h"
#include "platform/resources/Texture2D.h"

namespace Platform::UI {

class Sprite : public Resource {
 public:
  explicit Sprite(std::string name = {}, Vector2 size = {}, std::shared_ptr<const Texture2D> texture = {})
      : Resource(std::move(name)), m_Size(size), m_Texture(std::move(texture)) {}

  // The size in pixels; an Image's preferred size when it shows the sprite.
  const Vector2& Size() const noexcept { return m_Size; }
  const std::shared_ptr<const Texture2D>& Texture() const noexcept { return m_Texture; }

 private:
  Vector2 m_Size;
  std::shared_ptr<const Texture2D> m_Texture;
};

}  // namespace Platform::UI
