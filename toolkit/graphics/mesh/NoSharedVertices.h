#pragma once
// NoSharedVertices: a scene component that, when its object is created, gives every triangle corner of
// the object's mesh a vertex of its own, fixes the normals and switches itself off.
//
// Invariants: after the work the object's mesh is its own instance (MeshFilter::Mesh) with one sub-mesh
// whose triangle k is (3k, 3k + 1, 3k + 2) and whose vertex k is the old vertex of corner k; the other
// per-vertex arrays are resized to the new count (AdjustUV is the hook that rebuilds UVs). With
// m_PerFaceNormals the normals are recalculated (flat shading, as no vertex is shared any more);
// without it the mesh's normals are summed and the normalised sum written to every vertex. The bounds
// are recalculated. Then the component disables itself.
// Ownership: a scene script; the mesh is an asset held by the object's MeshFilter. Main thread only.
// Failures: an object without a MeshFilter, or whose filter holds no mesh, gets an engine console
// line and nothing else; the component still disables itself.

#include <vector>

#include "platform/base/Ref.h"
#include "platform/math/Vector.h"
#include "platform/render/Mesh.h"
#include "toolkit/core/base/TypeName.h"
#include "toolkit/core/component/RQBehaviour.h"

namespace RQTools::Graphics {

class NoSharedVertices : public RQBehaviour {
  RQ_DYNAMIC_TYPE_NAME(RQTools.Graphics, NoSharedVertices)

 public:
  bool m_PerFaceNormals = true;

  void NoShared();

 protected:
  void OnWake() override;

  virtual void AdjustNormals(const Platform::Ref<Platform::Mesh>& mesh, const std::vector<Platform::Vector3>& vertices);
  // Empty: the hook where a derived component rebuilds UVs for the new vertices.
  virtual void AdjustUV(const Platform::Ref<Platform::Mesh>& mesh, const std::vector<Platform::Vector3>& vertices);
};

}  // namespace RQTools::Graphics
