#pragma once
// SkinnedMeshRenderer: the renderer of a mesh posed by bones.
//
// Invariants:
// - It holds its own shared mesh (no MeshFilter) and a list of bones, scene objects whose placement is
//   their local-to-world transform; a vertex's bone weights name bones by index into that list. The
//   list is kept as set; a bone destroyed since stays in its place and tests as null.
// - Its local bounds are those of its shared mesh, read on each call, or the bounds set on the renderer
//   while it has no mesh.
// Ownership: a script like any other; the mesh and the bones are held by handle. Main thread only.
// Failures: none.

#include <utility>
#include <vector>

#include "platform/base/Ref.h"
#include "platform/render/Mesh.h"
#include "platform/render/Renderer.h"

namespace Platform {

class SkinnedMeshRenderer : public Renderer {
 public:
  SkinnedMeshRenderer() = default;

  Ref<Mesh> SharedMesh() const noexcept { return m_SharedMesh ? m_SharedMesh : Ref<Mesh>{}; }
  void SetSharedMesh(Ref<Mesh> mesh) noexcept { m_SharedMesh = std::move(mesh); }

  const std::vector<ObjectRef>& Bones() const noexcept { return m_Bones; }
  void SetBones(std::vector<ObjectRef> bones) { m_Bones = std::move(bones); }

  Bounds LocalBounds() const noexcept override {
    const Mesh* mesh = m_SharedMesh.Get();
    return mesh != nullptr ? mesh->GetBounds() : Renderer::LocalBounds();
  }

 private:
  Ref<Mesh> m_SharedMesh;
  std::vector<ObjectRef> m_Bones;
};

}  // namespace Platform
