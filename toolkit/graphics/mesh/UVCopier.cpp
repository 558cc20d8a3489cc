/*
 * Fills a UV set of the object's mesh from set 0 once, at wake-up, and then destroys the
 * component. Every early return in the copy still leads to that removal.
 */
#include "toolkit/graphics/mesh/UVCopier.h"

#include <string>

#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "toolkit/core/engine/EngineExtensions.h"
#include "toolkit/core/log/RQLog.h"

namespace RQTools::Graphics {

void UVCopier::CopyUVs() {
  const Platform::ObjectRef object = GameObject();
  // Checked before any lookup, because the channel is later passed to SetUVs as it stands.
  if (m_UVChannel < 0 || m_UVChannel >= Platform::Mesh::c_UVSetCount) {
    RQLog::LogWithContext(LogCategory::c_Error,
                          "UVCopier - UV channel " + std::to_string(m_UVChannel) + " is outside 0 to 7", object);
    return;
  }
  const auto filter = object->GetScript<Platform::MeshFilter>();
  if (!EngineExtensions::IsValid(filter, "UVCopier.MeshFilter", object)) return;
  // The shared mesh passes the new UVs on to its other users; the object's own instance keeps them
  // local.
  const Platform::Ref<Platform::Mesh> mesh = m_SharedMesh ? filter->SharedMesh() : filter->Mesh();
  if (!EngineExtensions::IsValid(mesh, "UVCopier.Mesh", object)) return;
  if (!mesh->GetUVs(1).empty()) return;
  mesh->SetUVs(m_UVChannel, mesh->GetUVs(0));
}

void UVCopier::OnWake() {
  CopyUVs();
  RQBehaviour::OnWake();
  Platform::Scene::Destroy(SelfRef<Platform::Script>());
}

}  // namespace RQTools::Graphics
