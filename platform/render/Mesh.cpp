/*
 * Stores a mesh's geometry and derives its bounds, normals and tangents. Setters check the whole
 * input before they move it in, so a refusal leaves the old arrays in place. Triangles are checked
 * against the current vertices and new vertices against the current triangles, so a mesh is filled
 * vertices first. The per-vertex setters share one length check, and SetVertices later resizes
 * what they stored. The recalculations index the arrays without bounds checks, relying on those
 * setters.
 */
#include "platform/render/Mesh.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <memory>
#include <utility>

#include "platform/device/Console.h"

namespace Platform {

namespace {

// The limit also keeps the size_t to int cast in VertexCount lossless.
constexpr std::size_t c_MaxVertices = static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max());
// The getters return references, so their failure paths need empty lists that outlive the call.
const std::vector<int> c_NoTriangles;
const std::vector<Vector2> c_NoUVs;

// The highest index of the triangles plus one (0 when there are none).
std::size_t NamedVertexCount(const std::vector<std::vector<int>>& subMeshes) noexcept {
  // Starting at -1 makes no triangles come out as 0, while indices 0, 2 and 5 give 6. Stored
  // indices lie below a count that fits an int, so the + 1 cannot overflow.
  int highest = -1;
  for (const std::vector<int>& triangles : subMeshes)
    for (const int index : triangles)
      highest = std::max(highest, index);
  return static_cast<std::size_t>(highest + 1);
}

// Whether an index is negative or not below `count`: one unsigned comparison per index (a negative one
// wraps past any count) into eight independent flags, with no early exit, so that the compiler turns the
// loop into vector compares (kept out of line: inlined into its caller the loop is left scalar). Meshes
// of a few hundred thousand indices are checked on every set.
[[gnu::noinline]] bool AnyIndexOutside(const std::vector<int>& indices, unsigned count) noexcept {
  unsigned flags[8] = {};
  const int* p = indices.data();
  const std::size_t size = indices.size();
  std::size_t k = 0;
  // Whole blocks of eight only; of 19 indices this loop takes 16 and the next one the last 3.
  for (; k + 8 <= size; k += 8)
    for (int j = 0; j < 8; ++j)
      flags[j] |= static_cast<unsigned>(p[k + j]) >= count ? 1u : 0u;
  unsigned any = 0;
  for (; k < size; ++k)
    any |= static_cast<unsigned>(p[k]) >= count ? 1u : 0u;
  for (const unsigned flag : flags)
    any |= flag;
  return any != 0;
}

// Any unit vector perpendicular to `normal` (Right for a zero normal).
Vector3 AnyPerpendicular(const Vector3& normal) noexcept {
  // Crossing with a nearly parallel axis would give a vector too short to normalise well, so a
  // normal close to the x axis, such as (1, 0, 0), is crossed with Up instead.
  const Vector3 away = std::fabs(normal.x) < 0.9f ? Vector3::Right : Vector3::Up;
  const Vector3 perpendicular = Normalized(Cross(normal, away));
  return perpendicular == Vector3::Zero ? Vector3::Right : perpendicular;
}

}  // namespace

Ref<Mesh> Mesh::Create(std::string name) {
  return Assets::Add(std::make_unique<Mesh>(std::move(name)));
}

Ref<Mesh> Mesh::Instantiate(const Ref<Mesh>& source, std::string name) {
  const Mesh* from = source.Get();
  if (from == nullptr) return {};
  auto copy = std::make_unique<Mesh>(std::move(name));
  // The arrays are copied without the setters' checks, since the source already satisfies them.
  // The copy enters the asset table only once it is complete.
  copy->m_Vertices = from->m_Vertices;
  copy->m_SubMeshes = from->m_SubMeshes;
  for (int set = 0; set < c_UVSetCount; ++set)
    copy->m_UVs[set] = from->m_UVs[set];
  copy->m_Normals = from->m_Normals;
  copy->m_Tangents = from->m_Tangents;
  copy->m_Colors = from->m_Colors;
  copy->m_BoneWeights = from->m_BoneWeights;
  copy->m_Bounds = from->m_Bounds;
  return Assets::Add(std::move(copy));
}

void Mesh::Destroy(const Ref<Mesh>& mesh) {
  Assets::Destroy(mesh);
}

Mesh::Mesh(std::string name) : Asset(std::move(name)) {}

void Mesh::Refuse(const std::string& reason) const {
  // Only reports; each caller must itself return before changing anything.
  Console::Write(ELogLevel::Error, "Mesh '" + Name() + "': " + reason + "; refused");
}

// --- Vertices -------------------------------------------------------------------------------------------

bool Mesh::SetVertices(std::vector<Vector3> vertices) {
  if (vertices.size() > c_MaxVertices) {
    Refuse(std::to_string(vertices.size()) + " vertices are more than a 32-bit index reaches");
    return false;
  }
  const std::size_t named = NamedVertexCount(m_SubMeshes);
  // Shrinking below the highest index in use would leave triangles pointing past the end. With a
  // highest index of 3, four vertices pass and three are refused.
  if (vertices.size() < named) {
    Refuse(std::to_string(vertices.size()) + " vertices where the triangles name " + std::to_string(named));
    return false;
  }
  // Taken before the move, which leaves the parameter's size unspecified.
  const std::size_t count = vertices.size();
  m_Vertices = std::move(vertices);
  // Going from 3 to 5 vertices keeps the first three entries of a filled array and appends two
  // default ones; going back drops the tail. An empty array means the attribute is absent and must
  // stay so.
  const auto fit = [count](auto& values) {
    if (!values.empty()) values.resize(count);
  };
  for (auto& uvs : m_UVs)
    fit(uvs);
  fit(m_Normals);
  fit(m_Tangents);
  fit(m_Colors);
  fit(m_BoneWeights);
  return true;
}

// --- Triangles ------------------------------------------------------------------------------------------

bool Mesh::SetSubMeshCount(int count) {
  if (count < 0) {
    Refuse("a sub-mesh count of " + std::to_string(count));
    return false;
  }
  // A count of 0 is accepted; the two-argument SetTriangles then has no valid sub-mesh until the
  // count is raised.
  m_SubMeshes.resize(static_cast<std::size_t>(count));
  return true;
}

const std::vector<int>& Mesh::GetTriangles(int subMesh) const {
  if (subMesh < 0 || subMesh >= SubMeshCount()) {
    Console::Write(ELogLevel::Error, "Mesh '" + Name() + "': no sub-mesh " + std::to_string(subMesh));
    return c_NoTriangles;
  }
  return m_SubMeshes[static_cast<std::size_t>(subMesh)];
}

// Indices need no offset when joined, because the sub-meshes all index the same vertex array. The
// boundaries between them are lost in the result.
std::vector<int> Mesh::Triangles() const {
  std::size_t total = 0;
  for (const std::vector<int>& triangles : m_SubMeshes)
    total += triangles.size();
  std::vector<int> all;
  all.reserve(total);
  for (const std::vector<int>& triangles : m_SubMeshes)
    all.insert(all.end(), triangles.begin(), triangles.end());
  return all;
}

bool Mesh::SetTriangles(std::vector<int> triangles) {
  // Puts a single empty sub-mesh in place first, so that sub-mesh 0 exists for the other overload
  // even after a count of 0. The old lists are kept aside and put back if the new one is refused.
  const std::vector<std::vector<int>> previous = std::exchange(m_SubMeshes, std::vector<std::vector<int>>(1));
  if (SetTriangles(std::move(triangles), 0)) return true;
  m_SubMeshes = previous;
  return false;
}

bool Mesh::SetTriangles(std::vector<int> triangles, int subMesh) {
  if (subMesh < 0 || subMesh >= SubMeshCount()) {
    Refuse("triangles for sub-mesh " + std::to_string(subMesh) + " of " + std::to_string(SubMeshCount()));
    return false;
  }
  // An empty list passes this and the index check, which is how a sub-mesh is emptied.
  if (triangles.size() % 3 != 0) {
    Refuse(std::to_string(triangles.size()) + " triangle indices, not a multiple of 3");
    return false;
  }
  // The fast check only says that some index is bad; the slower search runs on failure alone, to
  // name it. Both apply the same test, so the search cannot come back with end().
  if (AnyIndexOutside(triangles, static_cast<unsigned>(VertexCount()))) {
    const auto count = static_cast<unsigned>(VertexCount());
    const auto bad = std::find_if(triangles.begin(), triangles.end(),
                                  [count](int index) { return static_cast<unsigned>(index) >= count; });
    Refuse("the triangle index " + std::to_string(*bad) + " outside its " + std::to_string(count) + " vertices");
    return false;
  }
  m_SubMeshes[static_cast<std::size_t>(subMesh)] = std::move(triangles);
  return true;
}

// --- Per-vertex arrays ----------------------------------------------------------------------------------

template <class T>
bool Mesh::SetPerVertex(std::vector<T>& target, std::vector<T>&& values, const char* what) {
  // An empty array is accepted for any vertex count and removes the attribute.
  if (!values.empty() && values.size() != m_Vertices.size()) {
    Refuse(std::to_string(values.size()) + " " + what + " for " + std::to_string(m_Vertices.size()) + " vertices");
    return false;
  }
  target = std::move(values);
  return true;
}

const std::vector<Vector2>& Mesh::GetUVs(int set) const {
  if (set < 0 || set >= c_UVSetCount) {
    Console::Write(ELogLevel::Error, "Mesh '" + Name() + "': no UV set " + std::to_string(set));
    return c_NoUVs;
  }
  return m_UVs[set];
}

bool Mesh::SetUVs(int set, std::vector<Vector2> uvs) {
  if (set < 0 || set >= c_UVSetCount) {
    Refuse("UVs for the set " + std::to_string(set) + " (sets 0 to 7)");
    return false;
  }
  return SetPerVertex(m_UVs[set], std::move(uvs), "UVs");
}

std::span<Vector2> Mesh::UVsForEdit(int set) noexcept {
  if (set < 0 || set >= c_UVSetCount) return {};
  return m_UVs[set];
}

bool Mesh::SetNormals(std::vector<Vector3> normals) {
  return SetPerVertex(m_Normals, std::move(normals), "normals");
}

bool Mesh::SetTangents(std::vector<Vector4> tangents) {
  return SetPerVertex(m_Tangents, std::move(tangents), "tangents");
}

bool Mesh::SetColors(std::vector<Color> colors) {
  return SetPerVertex(m_Colors, std::move(colors), "colours");
}

bool Mesh::SetBoneWeights(std::vector<BoneWeight> weights) {
  return SetPerVertex(m_BoneWeights, std::move(weights), "bone weights");
}

// --- Bounds and recalculations --------------------------------------------------------------------------

void Mesh::RecalculateBounds() noexcept {
  if (m_Vertices.empty()) {
    m_Bounds = Bounds{};
    return;
  }
  // Starting from a vertex instead of zero keeps the origin out of the box: x values 2 and 5 give
  // 2 to 5, not 0 to 5.
  float lx = m_Vertices.front().x, ly = m_Vertices.front().y, lz = m_Vertices.front().z;
  float hx = lx, hy = ly, hz = lz;
  for (const Vector3& v : m_Vertices) {
    lx = std::min(lx, v.x);
    ly = std::min(ly, v.y);
    lz = std::min(lz, v.z);
    hx = std::max(hx, v.x);
    hy = std::max(hy, v.y);
    hz = std::max(hz, v.z);
  }
  m_Bounds = Bounds::FromMinMax({lx, ly, lz}, {hx, hy, hz});
}

std::vector<Vector3> Mesh::AreaWeightedNormals() const {
  std::vector<Vector3> sums(m_Vertices.size());
  for (const std::vector<int>& triangles : m_SubMeshes) {
    // Written as k + 2 < size because size() - 2 would wrap around for an empty list.
    for (std::size_t k = 0; k + 2 < triangles.size(); k += 3) {
      const auto i0 = static_cast<std::size_t>(triangles[k]);
      const auto i1 = static_cast<std::size_t>(triangles[k + 1]);
      const auto i2 = static_cast<std::size_t>(triangles[k + 2]);
      // Left unnormalised on purpose: the length is twice the triangle's area. Right triangles
      // with legs of 1 and of 2 contribute lengths 1 and 4.
      const Vector3 face = Cross(m_Vertices[i1] - m_Vertices[i0], m_Vertices[i2] - m_Vertices[i0]);
      sums[i0] += face;
      sums[i1] += face;
      sums[i2] += face;
    }
  }
  // Normalising waits until every sub-mesh is summed, so a vertex shared between sub-meshes gets
  // one smooth normal.
  for (Vector3& n : sums)
    n = Normalized(n);
  return sums;
}

void Mesh::RecalculateNormals() {
  m_Normals = AreaWeightedNormals();
}

void Mesh::RecalculateTangents() {
  const std::vector<Vector2>& uvs = m_UVs[0];
  // A mesh without vertices passes with both sizes 0 and ends up with no tangents.
  if (uvs.size() != m_Vertices.size()) {
    Refuse("tangents without UV set 0 for every vertex");
    return;
  }
  // Computed only when no normals are stored; otherwise the reference below binds to the stored
  // ones without copying them.
  const std::vector<Vector3> faceNormals = m_Normals.empty() ? AreaWeightedNormals() : std::vector<Vector3>{};
  const std::vector<Vector3>& normals = m_Normals.empty() ? faceNormals : m_Normals;
  std::vector<Vector3> along(m_Vertices.size());
  std::vector<Vector3> across(m_Vertices.size());
  for (const std::vector<int>& triangles : m_SubMeshes) {
    for (std::size_t k = 0; k + 2 < triangles.size(); k += 3) {
      const std::size_t i[3] = {static_cast<std::size_t>(triangles[k]), static_cast<std::size_t>(triangles[k + 1]),
                                static_cast<std::size_t>(triangles[k + 2])};
      const Vector3 e1 = m_Vertices[i[1]] - m_Vertices[i[0]];
      const Vector3 e2 = m_Vertices[i[2]] - m_Vertices[i[0]];
      const Vector2 d1 = uvs[i[1]] - uvs[i[0]];
      const Vector2 d2 = uvs[i[2]] - uvs[i[0]];
      // Twice the signed area of the triangle in UV space, negative where the mapping is mirrored.
      const float area = d1.x * d2.y - d2.x * d1.y;
      // The negated comparison also catches NaN, which would otherwise spread into the sums of all
      // three vertices.
      if (!(std::fabs(area) > 1e-12f) || !std::isfinite(area)) continue;  // no direction in UV space
      // Solves e1 = s * d1.x + t * d1.y and e2 = s * d2.x + t * d2.y for the directions of growing
      // u and v. With e1 (2, 0, 0), e2 (0, 2, 0), d1 (1, 0) and d2 (0, 1), the area is 1, s is (2,
      // 0, 0) and t is (0, 2, 0).
      const Vector3 s = (e1 * d2.y - e2 * d1.y) / area;
      const Vector3 t = (e2 * d1.x - e1 * d2.x) / area;
      for (const std::size_t v : i) {
        along[v] += s;
        across[v] += t;
      }
    }
  }
  std::vector<Vector4> tangents(m_Vertices.size());
  for (std::size_t v = 0; v < m_Vertices.size(); ++v) {
    const Vector3& n = normals[v];
    // Removes the part along the normal, which assumes a unit normal: for n (0, 0, 1) a sum of (3,
    // 0, 4) becomes (3, 0, 0), then (1, 0, 0).
    Vector3 t = Normalized(along[v] - n * Dot(n, along[v]));
    // Reached by vertices without a usable triangle, or whose sum cancels out or runs along the
    // normal; they still get a unit tangent.
    if (t == Vector3::Zero) t = AnyPerpendicular(n);
    // With n (0, 0, 1) and t (1, 0, 0) the cross product is (0, 1, 0), so a v sum of (0, -2, 0)
    // gives -1. A zero sum gives 1.
    const float w = Dot(Cross(n, t), across[v]) < 0.0f ? -1.0f : 1.0f;
    tangents[v] = {t.x, t.y, t.z, w};
  }
  m_Tangents = std::move(tangents);
}

void Mesh::Clear() {
  m_Vertices.clear();
  // One empty sub-mesh, as in a new mesh, so triangles can be set on sub-mesh 0 straight away.
  m_SubMeshes.assign(1, {});
  for (auto& uvs : m_UVs)
    uvs.clear();
  m_Normals.clear();
  m_Tangents.clear();
  m_Colors.clear();
  m_BoneWeights.clear();
  m_Bounds = Bounds{};
}

}  // namespace Platform
