/*
 * Rebuilds the object's mesh once, on waking, so that no two triangle corners share a vertex, then
 * gives the new vertices normals and disables itself.
 */
#include "toolkit/graphics/mesh/NoSharedVertices.h"

#include <cstddef>
#include <utility>

#include "platform/device/Console.h"
#include "platform/render/MeshFilter.h"
#include "platform/scene/GameObject.h"

namespace RQTools::Graphics {

using Platform::Mesh;
using Platform::Ref;
using Platform::Vector3;

void NoSharedVertices::OnWake() {
  RQBehaviour::OnWake();
  NoShared();
  SetEnabled(false);
}

void NoSharedVertices::NoShared() {
  const Ref<Platform::MeshFilter> filter = GameObject()->GetScript<Platform::MeshFilter>();
  if (!filter || !filter->SharedMesh()) {
    Platform::Console::Write(Platform::ELogLevel::Plain, "No mesh on the selected object");
    return;
  }
  const Ref<Mesh> mesh = filter->Mesh();
  const std::vector<Vector3>& old = mesh->Vertices();
  std::vector<int> triangles = mesh->Triangles();
  // One vertex per triangle corner: a quad with 4 vertices and 6 indices ends up with 6 vertices
  // and the indices 0 to 5.
  std::vector<Vector3> vertices(triangles.size());
  for (std::size_t k = 0; k < triangles.size(); ++k) {
    vertices[k] = old[static_cast<std::size_t>(triangles[k])];
    triangles[k] = static_cast<int>(k);
  }
  // The old triangles go first, so that a vertex count below theirs is accepted.
  mesh->SetTriangles(std::vector<int>{});
  // The vertices precede the new triangles, whose indices run up to the new vertex count less one.
  mesh->SetVertices(vertices);
  mesh->SetTriangles(std::move(triangles));
  AdjustNormals(mesh, vertices);
  AdjustUV(mesh, vertices);
  mesh->RecalculateBounds();
  filter->SetMesh(mesh);
}

void NoSharedVertices::AdjustNormals(const Ref<Mesh>& mesh, const std::vector<Vector3>& vertices) {
  // With no shared vertices, recalculated normals are not blended across neighbouring faces.
  if (m_PerFaceNormals) {
    mesh->RecalculateNormals();
    return;
  }
  // Otherwise each vertex gets the same normal, the normalised sum of those the mesh holds.
  Vector3 sum;
  for (const Vector3& n : mesh->Normals())
    sum += n;
  mesh->SetNormals(std::vector<Vector3>(vertices.size(), Platform::Normalized(sum)));
}

void NoSharedVertices::AdjustUV(const Ref<Mesh>& /*mesh*/, const std::vector<Vector3>& /*vertices*/) {}

}  // namespace RQTools::Graphics
