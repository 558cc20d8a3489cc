#pragma once
// Mesh: the engine's triangle mesh, an asset (Asset.h): vertex positions, triangles per sub-mesh, UV
// sets 0 to 7, normals, tangents, colours, bone weights and bounds; BoneWeight: the skinning of one
// vertex.
//
// Invariants: every per-vertex array (the UV sets, normals, tangents, colours, bone weights) is empty or
// holds one entry per vertex. Every triangle index of every sub-mesh names a vertex, and each sub-mesh
// holds whole triangles (a multiple of 3 indices); the vertex count fits a 32-bit index. The bounds,
// normals and tangents are what was last set or recalculated: nothing recalculates behind the caller.
// Ownership: made through Create or Instantiate, owned by the world's asset table and reached through
// Ref<Mesh> handles; Destroy takes it out, after which every holder sees a missing mesh. The views of
// the arrays stay valid until the next change of that array. Main thread only.
// Failures: a refused change writes an error line naming the mesh and changes nothing.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/base/Ref.h"
#include "platform/math/Color.h"
#include "platform/math/Vector.h"
#include "platform/render/Bounds.h"
#include "platform/scene/Asset.h"

namespace Platform {

// Up to four bones per vertex, by index into the renderer's bone list, with their weights.
struct BoneWeight {
  int boneIndex0 = 0;
  int boneIndex1 = 0;
  int boneIndex2 = 0;
  int boneIndex3 = 0;
  float weight0 = 0.0f;
  float weight1 = 0.0f;
  float weight2 = 0.0f;
  float weight3 = 0.0f;

  friend constexpr bool operator==(const BoneWeight&, const BoneWeight&) = default;
};

class Mesh final : public Asset {
 public:
  static constexpr int c_UVSetCount = 8;

  // A new empty mesh in the asset table, with one empty sub-mesh.
  static Ref<Mesh> Create(std::string name = {});
  // A copy of every array, the sub-meshes and the bounds of `source` as a new mesh named `name`; empty
  // when `source` is missing.
  static Ref<Mesh> Instantiate(const Ref<Mesh>& source, std::string name);
  // Takes the mesh out of the asset table: its handles test as null from now on.
  static void Destroy(const Ref<Mesh>& mesh);

  explicit Mesh(std::string name = {});

  // --- Vertices -----------------------------------------------------------------------------------------
  int VertexCount() const noexcept { return static_cast<int>(m_Vertices.size()); }
  const std::vector<Vector3>& Vertices() const noexcept { return m_Vertices; }
  // Refused when fewer than the triangles name, or more than a 32-bit index reaches. Another count
  // resizes each non-empty per-vertex array (new entries zero); the empty ones stay empty.
  bool SetVertices(std::vector<Vector3> vertices);
  // The positions to rewrite in place (the count cannot change through it).
  std::span<Vector3> VerticesForEdit() noexcept { return m_Vertices; }

  // --- Triangles ----------------------------------------------------------------------------------------
  int SubMeshCount() const noexcept { return static_cast<int>(m_SubMeshes.size()); }
  // Fewer sub-meshes drop the last ones, more add empty ones; a negative count is refused.
  bool SetSubMeshCount(int count);
  // The triangles of one sub-mesh; an empty list (and an error line) for a sub-mesh that does not exist.
  const std::vector<int>& GetTriangles(int subMesh) const;
  // The triangles of every sub-mesh, one after the other.
  std::vector<int> Triangles() const;
  // The whole triangle list as the one sub-mesh.
  bool SetTriangles(std::vector<int> triangles);
  // The triangles of one existing sub-mesh.
  bool SetTriangles(std::vector<int> triangles, int subMesh);

  // --- Per-vertex arrays --------------------------------------------------------------------------------
  // Each set with one entry per vertex, or empty; another length is refused with an error line.
  // UV sets 0 to 7; another set gives an empty list (reads) or is refused (writes), with an error line.
  const std::vector<Vector2>& GetUVs(int set) const;
  bool SetUVs(int set, std::vector<Vector2> uvs);
  // The UVs of a set to rewrite in place; empty for a set outside 0 to 7.
  std::span<Vector2> UVsForEdit(int set) noexcept;
  const std::vector<Vector3>& Normals() const noexcept { return m_Normals; }
  bool SetNormals(std::vector<Vector3> normals);
  const std::vector<Vector4>& Tangents() const noexcept { return m_Tangents; }
  bool SetTangents(std::vector<Vector4> tangents);
  const std::vector<Color>& Colors() const noexcept { return m_Colors; }
  bool SetColors(std::vector<Color> colors);
  const std::vector<BoneWeight>& BoneWeights() const noexcept { return m_BoneWeights; }
  bool SetBoneWeights(std::vector<BoneWeight> weights);

  // --- Bounds and recalculations ------------------------------------------------------------------------
  const Bounds& GetBounds() const noexcept { return m_Bounds; }
  void SetBounds(const Bounds& bounds) noexcept { m_Bounds = bounds; }
  // The box around the vertices (a point at the origin for a mesh without vertices).
  void RecalculateBounds() noexcept;
  // Each vertex's sum of Cross(p1 - p0, p2 - p0) over its triangles (so a face weighs by its area),
  // normalised; zero for a vertex of degenerate faces only.
  void RecalculateNormals();
  // The per-triangle method on UV set 0: growing u made perpendicular to the normal, w -1 where growing v
  // runs against Cross(normal, tangent), else 1. Needs UV set 0 (else an error line, nothing changes);
  // without normals it uses the area-weighted ones, not kept. Never divides by zero.
  void RecalculateTangents();

  // Every array emptied, one empty sub-mesh, the bounds back to a point at the origin.
  void Clear();

 private:
  template <class T>
  bool SetPerVertex(std::vector<T>& target, std::vector<T>&& values, const char* what);
  void Refuse(const std::string& reason) const;
  std::vector<Vector3> AreaWeightedNormals() const;

  std::vector<Vector3> m_Vertices;
  std::vector<std::vector<int>> m_SubMeshes{1};
  std::vector<Vector2> m_UVs[c_UVSetCount];
  std::vector<Vector3> m_Normals;
  std::vector<Vector4> m_Tangents;
  std::vector<Color> m_Colors;
  std::vector<BoneWeight> m_BoneWeights;
  Bounds m_Bounds;
};

}  // namespace Platform
