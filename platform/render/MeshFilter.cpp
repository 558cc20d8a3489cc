/*
 * Hands out an object's mesh and copies a shared one on the first request for an own instance.
 */
#include "platform/render/MeshFilter.h"

#include <utility>

namespace Platform {

void MeshFilter::SetSharedMesh(Ref<::Platform::Mesh> mesh) noexcept {
  m_SharedMesh = std::move(mesh);
}

Ref<::Platform::Mesh> MeshFilter::Mesh() {
  if (!m_SharedMesh) return {};
  // Comparing ids instead of keeping a flag means SetSharedMesh need not reset anything: another
  // mesh simply fails the match.
  if (m_SharedMesh.Id() == m_InstanceId) return m_SharedMesh;
  Ref<::Platform::Mesh> instance = ::Platform::Mesh::Instantiate(m_SharedMesh, m_SharedMesh->Name() + " Instance");
  m_SharedMesh = instance;
  m_InstanceId = instance.Id();
  return instance;
}

void MeshFilter::SetMesh(Ref<::Platform::Mesh> mesh) noexcept {
  m_SharedMesh = std::move(mesh);
  m_InstanceId = m_SharedMesh.Id();
}

}  // namespace Platform
