#include "platform/ui/Primitives.h"

#include <utility>

#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"

namespace Platform::UI {

namespace {

// The handle of the shared unit quad: it tests as null once the mesh is destroyed or the engine reset,
// and is then made again, so no state needs a reset of its own.
Ref<Mesh>& SharedUnitQuad() {
  static Ref<Mesh> quad;
  return quad;
}

}  // namespace

Ref<Mesh> Primitives::UnitQuad() {
  Ref<Mesh>& quad = SharedUnitQuad();
  if (quad) return quad;
  quad = Mesh::Create("Quad");
  quad->SetVertices({{-0.5f, -0.5f, 0.0f}, {0.5f, -0.5f, 0.0f}, {-0.5f, 0.5f, 0.0f}, {0.5f, 0.5f, 0.0f}});
  quad->SetUVs(0, {{0.0f, 0.0f}, {1.0f, 0.0f}, {0.0f, 1.0f}, {1.0f, 1.0f}});
  quad->SetTriangles({0, 2, 1, 1, 2, 3});
  quad->SetNormals({{0.0f, 0.0f, -1.0f}, {0.0f, 0.0f, -1.0f}, {0.0f, 0.0f, -1.0f}, {0.0f, 0.0f, -1.0f}});
  quad->RecalculateBounds();
  return quad;
}

ObjectRef Primitives::CreateQuad(std::string name, ObjectRef parent) {
  ObjectRef quad = Scene::CreateObject(std::move(name), std::move(parent));
  if (!quad) return quad;
  if (auto filter = quad->AddScript<MeshFilter>()) filter->SetSharedMesh(UnitQuad());
  if (auto renderer = quad->AddScript<MeshRenderer>()) renderer->SetSharedMaterials({nullptr});
  return quad;
}

}  // namespace Platform::UI
