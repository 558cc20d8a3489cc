/*
 * Takes the bounds from the object's mesh filter, testing object, filter and mesh in turn, and
 * falls back to the base renderer's at the first one missing.
 */
#include "platform/render/MeshRenderer.h"

#include "platform/render/MeshFilter.h"
#include "platform/scene/GameObject.h"

namespace Platform {

Bounds MeshRenderer::LocalBounds() const noexcept {
  if (const ::Platform::GameObject* object = GameObject().Get()) {
    if (const Ref<MeshFilter> filter = object->GetScript<MeshFilter>()) {
      if (const Ref<Mesh> mesh = filter->SharedMesh()) return mesh->GetBounds();
    }
  }
  return Renderer::LocalBounds();
}

}  // namespace Platform
