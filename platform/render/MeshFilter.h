#pragma once
// MeshFilter: the script that gives its object a mesh, shared with other objects or the object's own.
//
// Invariants:
// - SharedMesh() is the mesh as set, or an empty handle once that mesh was destroyed.
// - Mesh() is the object's own instance: the first read copies the shared mesh into a new mesh named
//   "<shared mesh name> Instance", which becomes the shared mesh; later reads give that same instance
//   until another shared mesh is set. SetMesh makes the given mesh the shared one and counts it as the
//   object's own, so it is never copied.
// Ownership: a script like any other; the meshes are assets held by handle (an instance made here stays
// in the asset table until destroyed, like any mesh). Main thread only.
// Failures: none logged; with no shared mesh, Mesh() gives an empty handle.

#include <cstdint>

#include "platform/base/Ref.h"
#include "platform/render/Mesh.h"
#include "platform/scene/Script.h"

namespace Platform {

class MeshFilter : public Script {
 public:
  MeshFilter() = default;

  Ref<::Platform::Mesh> SharedMesh() const noexcept {
    return m_SharedMesh ? m_SharedMesh : Ref<::Platform::Mesh>{};
  }
  void SetSharedMesh(Ref<::Platform::Mesh> mesh) noexcept;

  // The object's own instance of the mesh (see the top).
  Ref<::Platform::Mesh> Mesh();
  void SetMesh(Ref<::Platform::Mesh> mesh) noexcept;

 private:
  Ref<::Platform::Mesh> m_SharedMesh;
  std::uint64_t m_InstanceId = 0;  // the shared mesh is the object's own while it has this id
};

}  // namespace Platform
