/*
 * Builds and rewrites tessellated four-corner meshes, flat or bulged, and builds flat rings. A
 * request first has its tessellation turned into checked cell counts; free functions then fill
 * plain arrays with positions, UVs and indices, which go into a new mesh or straight into an
 * existing one. Quads share vertices between cells, while trapeziums give each cell its own four,
 * so the two kinds need different vertex counts and index patterns. Trapezium UVs are measured
 * from finished positions, so positions must be written first. The modify paths accept only a mesh
 * whose counts fit the requested cells, and check that before writing.
 */
#include "toolkit/graphics/mesh/MeshCreator.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <span>
#include <string>
#include <vector>

#include "toolkit/core/base/FloatToInt.h"
#include "toolkit/core/engine/EngineExtensions.h"
#include "toolkit/core/log/RQLog.h"

namespace RQTools::Graphics {

using Platform::Mesh;
using Platform::Vector2;
using Platform::Vector3;

// The requested tessellation and the whole cells it yields. tx and ty keep the fraction and set
// the step size; nx and ny are their floors and set the counts. A request of 2.5 x 1 gives nx = 2
// and ny = 1, so 6 shared quad vertices or 8 separate cell vertices. EnsureTesselation keeps all
// four at 1 or more, so the divisions by tx and ty need no check of their own.
struct MeshCreator::Cells {
  float tx = 1.0f;
  float ty = 1.0f;
  int nx = 1;
  int ny = 1;

  int QuadVertices() const noexcept { return (nx + 1) * (ny + 1); }
  int CellVertices() const noexcept { return 4 * nx * ny; }
};

namespace {

// A double, so that counts too large for an int can be multiplied and compared without overflow.
constexpr double c_MaxIndex = static_cast<double>(std::numeric_limits<std::int32_t>::max());
constexpr float c_Deg2Rad = 0.017453292f;

void Fail(const char* operation, const std::string& reason) {
  RQLog::Log(LogCategory::c_Error, std::string("MeshCreator.") + operation + "() failed - " + reason);
}

// --- Quad ---------------------------------------------------------------------------------------------------

struct Corners {
  // In order round the outline: a lies at (u, v) = (0, 0), b at (1, 0), c at (1, 1) and d at (0,
  // 1).
  Vector3 a, b, c, d;
};

// Fills the shared grid row by row from edge a-b toward d-c; `out` must hold (nx + 1) * (ny + 1)
// entries. The step is 1 / tx, not 1 / nx: with tx = 2.5 the columns lie at u = 0, 0.4 and 0.8, so
// a fractional tessellation ends short of edge b-c.
void QuadPositions(std::span<Vector3> out, const Corners& k, float tx, float ty, int nx, int ny) {
  const int w = nx + 1;
  const float du = 1.0f / tx;
  const float dv = 1.0f / ty;
  float v = 0.0f;
  for (int i = 0; i <= ny; ++i, v += dv) {
    // The row's two ends slide along a-d and b-c, so edges of different length or direction are
    // blended across the rows.
    const Vector3 left = k.a + (k.d - k.a) * v;
    const Vector3 right = k.b + (k.c - k.b) * v;
    const Vector3 across = right - left;
    Vector3* row = out.data() + static_cast<std::ptrdiff_t>(i) * w;
    float u = 0.0f;
    for (int j = 0; j <= nx; ++j, u += du)
      row[j] = left + across * u;
  }
}

// Uses the same steps and row layout as QuadPositions, so entry k belongs to vertex k. The corners
// play no part, which lets ModifyQuadUV work without them.
void QuadUVs(std::span<Vector2> out, const Vector2& minUV, const Vector2& maxUV, float tx, float ty, int nx, int ny) {
  const int w = nx + 1;
  const float du = 1.0f / tx;
  const float dv = 1.0f / ty;
  const Vector2 span = maxUV - minUV;
  float v = 0.0f;
  for (int i = 0; i <= ny; ++i, v += dv) {
    Vector2* row = out.data() + static_cast<std::ptrdiff_t>(i) * w;
    const float y = minUV.y + span.y * v;
    float u = 0.0f;
    for (int j = 0; j <= nx; ++j, u += du)
      row[j] = {minUV.x + span.x * u, y};
  }
}

// Two triangles per cell over the shared grid. With nx = 2 and ny = 1 a row holds w = 3 vertices;
// the first cell gives 0, 3, 1 and 1, 3, 4, the second 1, 4, 2 and 2, 4, 5.
std::vector<int> QuadTriangles(int nx, int ny) {
  std::vector<int> triangles(static_cast<std::size_t>(6) * static_cast<std::size_t>(nx) * static_cast<std::size_t>(ny));
  const int w = nx + 1;
  int* out = triangles.data();
  for (int i = 0; i < ny; ++i) {
    for (int j = 0; j < nx; ++j) {
      // Rows are nx + 1 vertices apart, so the last vertex of a row starts no cell.
      const int p = i * w + j;
      out[0] = p;
      out[1] = p + w;
      out[2] = p + 1;
      out[3] = p + 1;
      out[4] = p + w;
      out[5] = p + w + 1;
      out += 6;
    }
  }
  return triangles;
}

// --- Trapeziums ---------------------------------------------------------------------------------------------

Vector3 At(const Corners& k, float u, float v) noexcept {
  // Bilinear blend: first along the two side edges by v, then between those points by u.
  const Vector3 left = k.a + (k.d - k.a) * v;
  const Vector3 right = k.b + (k.c - k.b) * v;
  return left + (right - left) * u;
}

// Four vertices per cell, cells row by row; with a bulge, each moved by curveDir * sqrt(w / h) * v.
void TrapeziumPositions(std::span<Vector3> out, const Corners& k, float tx, float ty, int nx, int ny,
                        const Vector3* curveDir) {
  // The bulge peaks at the middle column and falls to 0 at both sides. With tx = 4, h is 2 and
  // columns 0 to 4 get 0, 0.707, 1, 0.707 and 0. As tx is at least 1, h is never 0.
  const float h = tx * 0.5f;
  const auto bulge = [&](int column) {
    // The clamp keeps a negative value out of the square root.
    const float wave = std::max(0.0f, h - std::fabs(static_cast<float>(column) - h));
    return std::sqrt(wave / h);
  };
  Vector3* p = out.data();
  for (int i = 0; i < ny; ++i) {
    // Computed from the index rather than summed up, so the upper edge of one row and the lower
    // edge of the next get the same value and their separate vertices coincide.
    const float vlo = static_cast<float>(i) / ty;
    const float vhi = static_cast<float>(i + 1) / ty;
    for (int j = 0; j < nx; ++j) {
      const float ulo = static_cast<float>(j) / tx;
      const float uhi = static_cast<float>(j + 1) / tx;
      // Corner order within a cell: low left, low right, high right, high left. TrapeziumTriangles
      // and TrapeziumUVs both rely on it.
      p[0] = At(k, ulo, vlo);
      p[1] = At(k, uhi, vlo);
      p[2] = At(k, uhi, vhi);
      p[3] = At(k, ulo, vhi);
      if (curveDir != nullptr) {
        const float sLow = bulge(j);
        const float sHigh = bulge(j + 1);
        // Scaled by v as well, so edge a-b stays straight and edge d-c takes the full bulge.
        p[0] += *curveDir * (sLow * vlo);
        p[1] += *curveDir * (sHigh * vlo);
        p[2] += *curveDir * (sHigh * vhi);
        p[3] += *curveDir * (sLow * vhi);
      }
      p += 4;
    }
  }
}

// Each cell uses only its own four vertices: the second cell starts at q = 4 and gives 4, 7, 5 and
// 5, 7, 6. The winding is the same as in QuadTriangles.
std::vector<int> TrapeziumTriangles(int nx, int ny) {
  const std::size_t cells = static_cast<std::size_t>(nx) * static_cast<std::size_t>(ny);
  std::vector<int> triangles(6 * cells);
  int* out = triangles.data();
  for (std::size_t k = 0; k < cells; ++k) {
    const int q = static_cast<int>(4 * k);
    out[0] = q;
    out[1] = q + 3;
    out[2] = q + 1;
    out[3] = q + 1;
    out[4] = q + 3;
    out[5] = q + 2;
    out += 6;
  }
  return triangles;
}

// Both UV sets from the positions: the corners read back, then per vertex its row edge and column.
void TrapeziumUVs(std::span<const Vector3> positions, std::span<Vector2> uv0, std::span<Vector2> uv1,
                  const Vector2& minUV, const Vector2& maxUV, float tx, float ty, int nx, int ny) {
  const auto vertex = [&](int index) { return positions[static_cast<std::size_t>(index)]; };
  // Corner indices follow from four vertices per cell: b is vertex 1 of the first row's last cell,
  // c vertex 2 of the very last cell, d vertex 3 of the last row's first cell. With nx = 2 and ny
  // = 3 they are 5, 22 and 19.
  const Vector3 a = vertex(0);
  const Vector3 b = vertex(4 * nx - 3);
  const Vector3 c = vertex(4 * nx * ny - 2);
  const Vector3 d = vertex(4 * nx * (ny - 1) + 3);
  const Vector2 span = maxUV - minUV;

  // The columns' foot points on the first edge and their heights, for columns 0 .. nx.
  std::vector<Vector3> foot(static_cast<std::size_t>(nx) + 1);
  std::vector<float> height(static_cast<std::size_t>(nx) + 1);
  // Worked out once per column, as these values do not depend on the row.
  for (int j = 0; j <= nx; ++j) {
    const float f = static_cast<float>(j) / tx;
    const Vector3 bottom = a + (b - a) * f;
    const Vector3 top = d + (c - d) * f;
    foot[static_cast<std::size_t>(j)] = bottom;
    height[static_cast<std::size_t>(j)] = Platform::Distance(top, bottom);
  }

  std::size_t p = 0;
  for (int i = 0; i < ny; ++i) {
    const float f0 = static_cast<float>(i) / ty;
    const float f1 = static_cast<float>(i + 1) / ty;
    // The row's lower and upper ends on edge a-d, with the widths across to edge b-c. Both are
    // taken on the straight edges between the corners, not along a bulge.
    const Vector3 left0 = a + (d - a) * f0;
    const Vector3 left1 = a + (d - a) * f1;
    const float width0 = Platform::Distance(b + (c - b) * f0, left0);
    const float width1 = Platform::Distance(b + (c - b) * f1, left1);
    for (int j = 0; j < nx; ++j) {
      for (int q = 0; q < 4; ++q, ++p) {
        const bool lower = q < 2;
        // Vertices 0 and 3 sit on the cell's left column, 1 and 2 on its right one; the first two
        // lie on the lower edge.
        const std::size_t column = static_cast<std::size_t>(q == 0 || q == 3 ? j : j + 1);
        const Vector3& left = lower ? left0 : left1;
        const float width = lower ? width0 : width1;
        const float h = height[column];
        const Vector3& point = positions[p];
        // UV set 0 holds distances and set 1 the full width and height at the vertex, so dividing
        // the first by the second gives the usual fraction. With minUV 0 and maxUV 1, a point 1
        // unit from the left edge in a row 4 wide stores 1 and 4, which gives 0.25.
        uv0[p] = {width * minUV.x + span.x * Platform::Distance(point, left),
                  h * minUV.y + span.y * Platform::Distance(point, foot[column])};
        uv1[p] = {width, h};
      }
    }
  }
}

}  // namespace

// --- Shared steps ---------------------------------------------------------------------------------------------

bool MeshCreator::EnsureTesselation(const OptionalVector2& tesselation, const char* operation, Cells& cells) {
  const Vector2 raw = tesselation.value_or(Vector2{1.0f, 1.0f});
  // Tested before the clamp, because std::max(1.0f, NaN) returns 1 and would hide the bad input.
  if (!std::isfinite(raw.x) || !std::isfinite(raw.y)) {
    Fail(operation, "the tesselation is not finite");
    return false;
  }
  cells.tx = std::max(1.0f, raw.x);
  cells.ty = std::max(1.0f, raw.y);
  const double nx = std::floor(static_cast<double>(cells.tx));
  const double ny = std::floor(static_cast<double>(cells.ty));
  // The index count can pass the limit while the vertex count still fits: 20000 x 20000 cells have
  // about 400 million shared vertices but need 2.4 billion indices, so they are refused. The 4
  // vertices per cell of a trapezium stay below the 6 indices tested here.
  if ((nx + 1) * (ny + 1) > c_MaxIndex || 6 * nx * ny > c_MaxIndex) {
    Fail(operation, "a tesselation of " + std::to_string(nx) + " x " + std::to_string(ny) +
                        " cells is more than 32-bit indices reach");
    return false;
  }
  cells.nx = static_cast<int>(nx);
  cells.ny = static_cast<int>(ny);
  return true;
}

Vector2 MeshCreator::EnsureUV(const OptionalVector2& uv, const Vector2& fallback) noexcept {
  return uv.value_or(fallback);
}

// Guards the in-place writers, which fill exactly `vertices` entries through spans without
// checking their size. Each UV set about to be written must match too: callers pass 1 set for
// quads and 2 for trapeziums. On a mismatch the log line lists the actual counts.
bool MeshCreator::FitsCells(const Mesh& mesh, int vertices, int uvSets, const char* operation) {
  bool fits = mesh.VertexCount() == vertices;
  for (int set = 0; set < uvSets; ++set)
    fits = fits && static_cast<int>(mesh.GetUVs(set).size()) == vertices;
  if (fits) return true;
  std::string reason = "the mesh '" + mesh.Name() + "' holds " + std::to_string(mesh.VertexCount()) + " vertices";
  for (int set = 0; set < uvSets; ++set)
    reason += ", " + std::to_string(mesh.GetUVs(set).size()) + " UVs of set " + std::to_string(set);
  reason += " where its cells take " + std::to_string(vertices);
  Fail(operation, reason);
  return false;
}

// Bounds are refreshed on each call, normals and tangents only on request: the bit number in the
// mask is the EMeshData value. Normals go first, since tangents are built against them.
void MeshCreator::Finish(Mesh& mesh, int meshDataMask) {
  mesh.RecalculateBounds();
  if ((meshDataMask & (1 << static_cast<int>(EMeshData::Normal))) != 0) mesh.RecalculateNormals();
  if ((meshDataMask & (1 << static_cast<int>(EMeshData::Tangent))) != 0) mesh.RecalculateTangents();
}

// --- Quad -----------------------------------------------------------------------------------------------------

MeshCreator::MeshRef MeshCreator::CreateQuad(const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& d,
                                             OptionalVector2 tesselation, OptionalVector2 minUV,
                                             OptionalVector2 maxUV, int meshDataMask) {
  Cells cells;
  // Checked before the mesh is made, so a refused request returns an empty reference and creates
  // nothing.
  if (!EnsureTesselation(tesselation, "CreateQuad", cells)) return {};
  const auto count = static_cast<std::size_t>(cells.QuadVertices());
  std::vector<Vector3> positions(count);
  QuadPositions(positions, {a, b, c, d}, cells.tx, cells.ty, cells.nx, cells.ny);
  std::vector<Vector2> uvs(count);
  QuadUVs(uvs, EnsureUV(minUV, Vector2::Zero), EnsureUV(maxUV, Vector2::One), cells.tx, cells.ty, cells.nx, cells.ny);

  MeshRef mesh = Mesh::Create(c_QuadName);
  // Vertices go in first, as the indices and UVs that follow refer to them.
  mesh->SetVertices(std::move(positions));
  mesh->SetTriangles(QuadTriangles(cells.nx, cells.ny));
  mesh->SetUVs(0, std::move(uvs));
  Finish(*mesh, meshDataMask);
  return mesh;
}

void MeshCreator::ModifyQuad(const MeshRef& mesh, const Vector3& a, const Vector3& b, const Vector3& c,
                             const Vector3& d, OptionalVector2 tesselation, OptionalVector2 minUV,
                             OptionalVector2 maxUV, int meshDataMask) {
  if (!EngineExtensions::IsValid(mesh, "MeshCreator.ModifyQuad.mesh")) return;
  Cells cells;
  if (!EnsureTesselation(tesselation, "ModifyQuad", cells)) return;
  // All checks are done before the first write, so a refused call leaves the mesh as it was.
  if (!FitsCells(*mesh, cells.QuadVertices(), 1, "ModifyQuad")) return;
  QuadPositions(mesh->VerticesForEdit(), {a, b, c, d}, cells.tx, cells.ty, cells.nx, cells.ny);
  // Rebuilt because a matching vertex count does not prove a matching layout: 3 x 1 and 1 x 3
  // cells both take 8 vertices but connect them differently.
  mesh->SetTriangles(QuadTriangles(cells.nx, cells.ny));
  QuadUVs(mesh->UVsForEdit(0), EnsureUV(minUV, Vector2::Zero), EnsureUV(maxUV, Vector2::One), cells.tx, cells.ty,
          cells.nx, cells.ny);
  Finish(*mesh, meshDataMask);
}

// Rewrites UV set 0 only; triangles, bounds, normals and tangents stay. The tessellation should be
// the one the mesh was built with, since another shape with the same vertex count passes the check
// and would spread the UVs over the wrong rows.
void MeshCreator::ModifyQuadUV(const MeshRef& mesh, OptionalVector2 tesselation, OptionalVector2 minUV,
                               OptionalVector2 maxUV) {
  if (!EngineExtensions::IsValid(mesh, "MeshCreator.ModifyQuadUV.mesh")) return;
  Cells cells;
  if (!EnsureTesselation(tesselation, "ModifyQuadUV", cells)) return;
  if (!FitsCells(*mesh, cells.QuadVertices(), 1, "ModifyQuadUV")) return;
  QuadUVs(mesh->UVsForEdit(0), EnsureUV(minUV, Vector2::Zero), EnsureUV(maxUV, Vector2::One), cells.tx, cells.ty,
          cells.nx, cells.ny);
}

// --- Trapeziums -----------------------------------------------------------------------------------------------

MeshCreator::MeshRef MeshCreator::CreateTrapeziumShape(const Vector3& a, const Vector3& b, const Vector3& c,
                                                       const Vector3& d, const OptionalVector2& tesselation,
                                                       const OptionalVector2& minUV, const OptionalVector2& maxUV,
                                                       int meshDataMask, const OptionalVector3& curveDir,
                                                       const char* operation) {
  Cells cells;
  if (!EnsureTesselation(tesselation, operation, cells)) return {};
  const auto count = static_cast<std::size_t>(cells.CellVertices());
  std::vector<Vector3> positions(count);
  TrapeziumPositions(positions, {a, b, c, d}, cells.tx, cells.ty, cells.nx, cells.ny,
                     curveDir ? &*curveDir : nullptr);
  std::vector<Vector2> uv0(count);
  std::vector<Vector2> uv1(count);
  // Reads `positions`, so it has to run before they are moved into the mesh below.
  TrapeziumUVs(positions, uv0, uv1, EnsureUV(minUV, Vector2::Zero), EnsureUV(maxUV, Vector2::One), cells.tx,
               cells.ty, cells.nx, cells.ny);

  MeshRef mesh = Mesh::Create(c_TrapeziumName);
  mesh->SetVertices(std::move(positions));
  mesh->SetTriangles(TrapeziumTriangles(cells.nx, cells.ny));
  mesh->SetUVs(0, std::move(uv0));
  mesh->SetUVs(1, std::move(uv1));
  Finish(*mesh, meshDataMask);
  return mesh;
}

// Shared by the flat and the curved variant; `operation` only names the caller in log lines, and
// an empty curveDir leaves the shape flat.
void MeshCreator::ModifyTrapeziumShape(const MeshRef& mesh, const Vector3& a, const Vector3& b, const Vector3& c,
                                       const Vector3& d, const OptionalVector2& tesselation,
                                       const OptionalVector2& minUV, const OptionalVector2& maxUV, int meshDataMask,
                                       const OptionalVector3& curveDir, const char* operation) {
  if (!EngineExtensions::IsValid(mesh, std::string("MeshCreator.") + operation + ".mesh")) return;
  Cells cells;
  if (!EnsureTesselation(tesselation, operation, cells)) return;
  if (!FitsCells(*mesh, cells.CellVertices(), 2, operation)) return;
  TrapeziumPositions(mesh->VerticesForEdit(), {a, b, c, d}, cells.tx, cells.ty, cells.nx, cells.ny,
                     curveDir ? &*curveDir : nullptr);
  mesh->SetTriangles(TrapeziumTriangles(cells.nx, cells.ny));
  // Measures the vertices written just above; run earlier, it would give the UVs of the old shape.
  TrapeziumUVs(mesh->Vertices(), mesh->UVsForEdit(0), mesh->UVsForEdit(1), EnsureUV(minUV, Vector2::Zero),
               EnsureUV(maxUV, Vector2::One), cells.tx, cells.ty, cells.nx, cells.ny);
  Finish(*mesh, meshDataMask);
}

// Needs no corners from the caller, since TrapeziumUVs reads them back from the mesh. For that the
// tessellation must describe the mesh's real cell layout, not just its vertex count.
void MeshCreator::ModifyTrapeziumUVs(const MeshRef& mesh, const OptionalVector2& tesselation,
                                     const OptionalVector2& minUV, const OptionalVector2& maxUV,
                                     const char* operation) {
  if (!EngineExtensions::IsValid(mesh, std::string("MeshCreator.") + operation + ".mesh")) return;
  Cells cells;
  if (!EnsureTesselation(tesselation, operation, cells)) return;
  if (!FitsCells(*mesh, cells.CellVertices(), 2, operation)) return;
  TrapeziumUVs(mesh->Vertices(), mesh->UVsForEdit(0), mesh->UVsForEdit(1), EnsureUV(minUV, Vector2::Zero),
               EnsureUV(maxUV, Vector2::One), cells.tx, cells.ty, cells.nx, cells.ny);
}

MeshCreator::MeshRef MeshCreator::CreateTrapezium(const Vector3& a, const Vector3& b, const Vector3& c,
                                                  const Vector3& d, OptionalVector2 tesselation, OptionalVector2 minUV,
                                                  OptionalVector2 maxUV, int meshDataMask) {
  return CreateTrapeziumShape(a, b, c, d, tesselation, minUV, maxUV, meshDataMask, std::nullopt, "CreateTrapezium");
}

void MeshCreator::ModifyTrapezium(const MeshRef& mesh, const Vector3& a, const Vector3& b, const Vector3& c,
                                  const Vector3& d, OptionalVector2 tesselation, OptionalVector2 minUV,
                                  OptionalVector2 maxUV, int meshDataMask) {
  ModifyTrapeziumShape(mesh, a, b, c, d, tesselation, minUV, maxUV, meshDataMask, std::nullopt, "ModifyTrapezium");
}

void MeshCreator::ModifyTrapeziumUV(const MeshRef& mesh, OptionalVector2 tesselation, OptionalVector2 minUV,
                                    OptionalVector2 maxUV) {
  ModifyTrapeziumUVs(mesh, tesselation, minUV, maxUV, "ModifyTrapeziumUV");
}

MeshCreator::MeshRef MeshCreator::CreateCurvedTrapezium(const Vector3& a, const Vector3& b, const Vector3& c,
                                                        const Vector3& d, OptionalVector2 tesselation,
                                                        OptionalVector2 minUV, OptionalVector2 maxUV,
                                                        int meshDataMask, OptionalVector3 curveDir) {
  // Without a curveDir this yields the same mesh as CreateTrapezium.
  return CreateTrapeziumShape(a, b, c, d, tesselation, minUV, maxUV, meshDataMask, curveDir,
                              "CreateCurvedTrapezium");
}

void MeshCreator::ModifyCurvedTrapezium(const MeshRef& mesh, const Vector3& a, const Vector3& b, const Vector3& c,
                                        const Vector3& d, OptionalVector2 tesselation, OptionalVector2 minUV,
                                        OptionalVector2 maxUV, int meshDataMask, OptionalVector3 curveDir) {
  ModifyTrapeziumShape(mesh, a, b, c, d, tesselation, minUV, maxUV, meshDataMask, curveDir,
                       "ModifyCurvedTrapezium");
}

void MeshCreator::ModifyCurvedTrapeziumUV(const MeshRef& mesh, OptionalVector2 tesselation, OptionalVector2 minUV,
                                          OptionalVector2 maxUV, OptionalVector3 /*curveDir*/) {
  // The direction is not needed here: the stored positions already contain the bulge.
  ModifyTrapeziumUVs(mesh, tesselation, minUV, maxUV, "ModifyCurvedTrapeziumUV");
}

// --- Donut ----------------------------------------------------------------------------------------------------

MeshCreator::MeshRef MeshCreator::CreateDonut(const Vector3& /*center*/, float innerDistance, float outerDistance,
                                              int tesselation, OptionalVector2 minUV, OptionalVector2 maxUV,
                                              int meshDataMask) {
  // Fewer than 3 segments enclose no area, so smaller and negative requests become 3.
  const int n = std::max(3, tesselation);
  if (static_cast<double>(n) * 6 > c_MaxIndex) {
    Fail("CreateDonut", std::to_string(n) + " segments are more than 32-bit indices reach");
    return {};
  }
  const Vector2 low = EnsureUV(minUV, Vector2::Zero);
  const Vector2 span = EnsureUV(maxUV, Vector2::One) - low;
  // Places the inner ring's UVs in proportion to its radius. With inner 1, outer 2 and the default
  // UV range, the vertices at angle 0 get u = 0.75 and u = 1. An outer distance of 0 gives ratio 0
  // instead of a division by zero.
  const float ratio = outerDistance != 0.0f ? innerDistance / outerDistance : 0.0f;
  const auto uvOf = [&](float x, float y) {
    return Vector2{low.x + span.x * (0.5f + 0.5f * x), low.y + span.y * (0.5f + 0.5f * y)};
  };

  const auto count = static_cast<std::size_t>(2 * n);
  std::vector<Vector3> positions(count);
  std::vector<Vector2> uvs(count);
  const float step = 360.0f / static_cast<float>(n);
  float angle = 0.0f;
  // The angle falls, so the ring runs clockwise with x to the right and y up. Each step writes a
  // pair, inner vertex at 2i and outer at 2i + 1, in the plane z = 0 around the origin.
  for (std::size_t i = 0; i < static_cast<std::size_t>(n); ++i, angle -= step) {
    const float x = std::cos(angle * c_Deg2Rad);
    const float y = std::sin(angle * c_Deg2Rad);
    positions[2 * i] = Vector3{x, y, 0.0f} * innerDistance;
    positions[2 * i + 1] = Vector3{x, y, 0.0f} * outerDistance;
    uvs[2 * i] = uvOf(x * ratio, y * ratio);
    uvs[2 * i + 1] = uvOf(x, y);
  }
  const int m = 2 * n;
  std::vector<int> triangles(static_cast<std::size_t>(6) * static_cast<std::size_t>(n));
  // The modulo joins the last segment to the first pair of vertices: with n = 3, segment 2 gives
  // 4, 5, 0 and 0, 5, 1.
  for (int i = 0; i < n; ++i) {
    int* out = triangles.data() + static_cast<std::ptrdiff_t>(6) * i;
    out[0] = 2 * i;
    out[1] = 2 * i + 1;
    out[2] = (2 * i + 2) % m;
    out[3] = (2 * i + 2) % m;
    out[4] = 2 * i + 1;
    out[5] = (2 * i + 3) % m;
  }

  MeshRef mesh = Mesh::Create(c_QuadName);
  mesh->SetVertices(std::move(positions));
  mesh->SetTriangles(std::move(triangles));
  mesh->SetUVs(0, std::move(uvs));
  Finish(*mesh, meshDataMask);
  return mesh;
}

}  // namespace RQTools::Graphics
