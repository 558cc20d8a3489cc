#pragma once
// MeshCreator: flat procedural meshes with texture coordinates (a tessellated quad, a trapezium, a
// curved trapezium and a donut ring), built new or recomputed in place; EMeshShape names the shapes,
// EMeshData the bits of the meshDataMask argument. The corners: a -> b is the first edge, along which
// u grows, a -> d the second, along which v grows, c is opposite a; facing the viewer a is the lower
// left, b the lower right, c the upper right and d the upper left corner, and every triangle runs
// clockwise on screen.
// Invariants: every creation and full modification sets the positions, the triangles, the UV set(s),
// then recalculates the bounds, and the normals and tangents when the mask asks; the UV-only ones set
// the UVs only. A modifier writes into the mesh's own arrays, which must be those of the matching
// creator with the same cell counts.
// Ownership: a created mesh belongs to the caller (an asset: Mesh::Destroy frees it). No state.
// Failures: logged on Error, changing nothing; a creator then gives an empty handle (see Tesselation).

#include <optional>

#include "platform/base/Ref.h"
#include "platform/math/Vector.h"
#include "platform/render/Mesh.h"
#include "toolkit/core/base/Enum.h"
#include "toolkit/core/base/TypeName.h"

namespace RQTools::Graphics {

RQ_ENUM(RQTools.Graphics, EMeshShape, int, Quad = 0, Trapezium = 1, Donut = 2, CurvedTrapezium = 3, Count = 4)
RQ_ENUM(RQTools.Graphics, EMeshData, int, Normal = 0, Tangent = 1)

class MeshCreator {
  RQ_TYPE_NAME(RQTools.Graphics, MeshCreator)

 public:
  using Vector2 = Platform::Vector2;
  using Vector3 = Platform::Vector3;
  using MeshRef = Platform::Ref<Platform::Mesh>;
  using OptionalVector2 = std::optional<Vector2>;
  using OptionalVector3 = std::optional<Vector3>;

  static constexpr const char* c_QuadName = "RQQuad";
  static constexpr const char* c_TrapeziumName = "RQTrapezium";

  // Tesselation: (cells along a -> b, cells along a -> d); a missing one is 1 x 1 and each component is
  // raised to at least 1 (tx, ty). The cell counts are the whole parts nx, ny; the parameters step by
  // 1 / tx and 1 / ty, so a fractional count ends the mesh short of the far edges. Counts that are not
  // finite, or too large for 32-bit indices, are refused. The UV rectangle defaults to (0, 0) - (1, 1).
  // A modifier given a missing mesh fails the validity check; one whose arrays do not match the cell
  // counts is refused.

  // --- Quad ---------------------------------------------------------------------------------------------
  // (nx + 1)(ny + 1) shared vertices, row by row from a, first UV set over the rectangle; cell p (its
  // lower-left vertex) gives (p, p + W, p + 1), (p + 1, p + W, p + W + 1). Named c_QuadName.
  static MeshRef CreateQuad(const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& d,
                            OptionalVector2 tesselation = {}, OptionalVector2 minUV = {}, OptionalVector2 maxUV = {},
                            int meshDataMask = 0);
  static void ModifyQuad(const MeshRef& mesh, const Vector3& a, const Vector3& b, const Vector3& c,
                         const Vector3& d, OptionalVector2 tesselation = {}, OptionalVector2 minUV = {},
                         OptionalVector2 maxUV = {}, int meshDataMask = 0);
  // The first UV set only.
  static void ModifyQuadUV(const MeshRef& mesh, OptionalVector2 tesselation = {}, OptionalVector2 minUV = {},
                           OptionalVector2 maxUV = {});

  // --- Trapezium ----------------------------------------------------------------------------------------
  // Four vertices per cell, cells row by row; both UV sets are read from the positions, so that the
  // first set divided by the second at each pixel spans the rectangle without the bend that plain UVs
  // interpolated across the cells would give. Named c_TrapeziumName.
  static MeshRef CreateTrapezium(const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& d,
                                 OptionalVector2 tesselation, OptionalVector2 minUV = {}, OptionalVector2 maxUV = {},
                                 int meshDataMask = 0);
  static void ModifyTrapezium(const MeshRef& mesh, const Vector3& a, const Vector3& b, const Vector3& c,
                              const Vector3& d, OptionalVector2 tesselation = {}, OptionalVector2 minUV = {},
                              OptionalVector2 maxUV = {}, int meshDataMask = 0);
  // Both UV sets from the mesh's current positions.
  static void ModifyTrapeziumUV(const MeshRef& mesh, OptionalVector2 tesselation = {}, OptionalVector2 minUV = {},
                                OptionalVector2 maxUV = {});

  // --- Curved trapezium ---------------------------------------------------------------------------------
  // The trapezium, each vertex moved by curveDir * sqrt(w / h) * v, w the triangle wave over the
  // columns that rises from 0 to h = tx / 2 and back. Named c_TrapeziumName.
  static MeshRef CreateCurvedTrapezium(const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& d,
                                       OptionalVector2 tesselation, OptionalVector2 minUV = {},
                                       OptionalVector2 maxUV = {}, int meshDataMask = 0,
                                       OptionalVector3 curveDir = {});
  static void ModifyCurvedTrapezium(const MeshRef& mesh, const Vector3& a, const Vector3& b, const Vector3& c,
                                    const Vector3& d, OptionalVector2 tesselation = {}, OptionalVector2 minUV = {},
                                    OptionalVector2 maxUV = {}, int meshDataMask = 0, OptionalVector3 curveDir = {});
  // Both UV sets from the mesh's current positions; curveDir plays no part.
  static void ModifyCurvedTrapeziumUV(const MeshRef& mesh, OptionalVector2 tesselation = {},
                                      OptionalVector2 minUV = {}, OptionalVector2 maxUV = {},
                                      OptionalVector3 curveDir = {});

  // --- Donut --------------------------------------------------------------------------------------------
  // n >= 3 segments around the local origin, clockwise from +x; vertex 2i on the inner and 2i + 1 on
  // the outer circle; the outer ring touches the edges of the UV rectangle (an outer distance of 0
  // puts the inner UVs at its centre). `center` is not used: the ring is placed through its object.
  // Named c_QuadName.
  static MeshRef CreateDonut(const Vector3& center, float innerDistance, float outerDistance, int tesselation,
                             OptionalVector2 minUV = {}, OptionalVector2 maxUV = {}, int meshDataMask = 0);

 private:
  struct Cells;
  static bool EnsureTesselation(const OptionalVector2& tesselation, const char* operation, Cells& cells);
  static Vector2 EnsureUV(const OptionalVector2& uv, const Vector2& fallback) noexcept;
  static bool FitsCells(const Platform::Mesh& mesh, int vertices, int uvSets, const char* operation);
  static MeshRef CreateTrapeziumShape(const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& d,
                                      const OptionalVector2& tesselation, const OptionalVector2& minUV,
                                      const OptionalVector2& maxUV, int meshDataMask,
                                      const OptionalVector3& curveDir, const char* operation);
  static void ModifyTrapeziumShape(const MeshRef& mesh, const Vector3& a, const Vector3& b, const Vector3& c,
                                   const Vector3& d, const OptionalVector2& tesselation, const OptionalVector2& minUV,
                                   const OptionalVector2& maxUV, int meshDataMask, const OptionalVector3& curveDir,
                                   const char* operation);
  static void ModifyTrapeziumUVs(const MeshRef& mesh, const OptionalVector2& tesselation,
                                 const OptionalVector2& minUV, const OptionalVector2& maxUV, const char* operation);
  static void Finish(Platform::Mesh& mesh, int meshDataMask);
};

}  // namespace RQTools::Graphics
