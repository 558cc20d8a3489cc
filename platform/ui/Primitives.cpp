#include "platform/ui/Primitives.h"

#include <utility>

#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/render/Renderer.h"

namespace Platform::UI {

ObjectRef Primitives::CreateQuad(std::string name, ObjectRef parent) {
  ObjectRef quad = Scene::CreateObject(std::move(name), std::move(parent));
  if (!quad) return quad;
  if (auto renderer = quad->AddScript<Renderer>()) {
    renderer->SetLocalBounds(Bounds{Vector3{0.0f, 0.0f, 0.0f}, Vector3{0.5f, 0.5f, 0.0f}});
    renderer->SetSharedMaterials({nullptr});
  }
  return quad;
}

}  // namespace Platform::UI
