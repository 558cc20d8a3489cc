#pragma once
// UVCopier: when created, copies its object's mesh UV set 0 into another set, then removes itself.
//
// Invariants: the mesh is the mesh filter's shared mesh (m_SharedMesh, the default) or the object's
// own instance (MeshFilter::Mesh). The copy is made only while the mesh's UV set 1 is empty, whatever
// set receives it. The component removes itself in every case (Scene::Destroy: at the end of the
// frame).
// Ownership: a scene script that lives for its creation only. Main thread only.
// Failures: lines in category Error: without a mesh filter or without a mesh the validity check's
// line, and a channel outside 0 to 7 (checked first); nothing is copied then.

#include "toolkit/core/component/RQBehaviour.h"

namespace RQTools::Graphics {

class UVCopier : public RQBehaviour {
  RQ_DYNAMIC_TYPE_NAME(RQTools.Graphics, UVCopier)

 public:
  UVCopier() = default;

  // Set before the component wakes (GameObject::AddScriptPrepared).
  int UVChannel() const noexcept { return m_UVChannel; }
  void SetUVChannel(int channel) noexcept { m_UVChannel = channel; }
  bool SharedMesh() const noexcept { return m_SharedMesh; }
  void SetSharedMesh(bool shared) noexcept { m_SharedMesh = shared; }

 protected:
  void OnWake() override;

 private:
  void CopyUVs();

  int m_UVChannel = 1;
  bool m_SharedMesh = true;
};

}  // namespace RQTools::Graphics
