// Procedural meshes: the quad grid's order, raised and fractional tesselations, the trapezium's cells,
// corner read-back and divided UVs, the curved trapezium's bulge, the donut's wrap and UV radii, the mask
// of recalculations, each modifier against a fresh creation, and the refused meshes and tesselations.

#include "toolkit/graphics/mesh/MeshCreator.h"

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "tests/toolkit/graphics/GraphicsTest.h"

namespace {

using Platform::Mesh;
using Platform::Ref;
using Platform::Vector2;
using Platform::Vector3;
using RQTest::Messages;
using RQTest::Near2;
using RQTest::Near3;
using RQTools::Graphics::MeshCreator;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::SizeIs;

// Checks generated meshes down to vertex order, triangle indices, UV sets and bounds. Creators are
// compared with values worked out by hand; modifiers are compared with a fresh creation from the
// same arguments, which ties the two paths together. Quads and donuts share vertices between
// neighbouring cells, while trapeziums have four of their own per cell and a second UV set to
// divide by. A modifier works in place and needs a mesh that already has the matching layout, and
// the last tests cover what is refused and the errors that go with it.
const Vector3 c_A{0, 0, 0};
// The corners go round the unit square: B follows A on the first edge, C lies opposite A, and D
// lies above A.
const Vector3 c_B{1, 0, 0};
const Vector3 c_C{1, 1, 0};
const Vector3 c_D{0, 1, 0};

// Adds an exact comparison of two meshes to the graphics fixture, used wherever two ways of
// building a mesh must agree.
class MeshCreatorTest : public RQTest::GraphicsTest {
 protected:
  // Everything a creator or a modifier writes, to compare two meshes.
  static void ExpectSameMesh(const Mesh& got, const Mesh& want) {
    // Compared without tolerance, so both meshes have to come from the same arithmetic. Normals
    // and tangents are included, which catches a modifier that leaves them out when its mask asks
    // for them.
    EXPECT_EQ(got.Name(), want.Name());
    EXPECT_EQ(got.Vertices(), want.Vertices());
    EXPECT_EQ(got.Triangles(), want.Triangles());
    EXPECT_EQ(got.GetUVs(0), want.GetUVs(0));
    EXPECT_EQ(got.GetUVs(1), want.GetUVs(1));
    EXPECT_EQ(got.Normals(), want.Normals());
    EXPECT_EQ(got.Tangents(), want.Tangents());
    EXPECT_EQ(got.GetBounds(), want.GetBounds());
  }
};

// --- Quad -------------------------------------------------------------------------------------------------

TEST_F(MeshCreatorTest, AQuadWithoutTesselationIsOneCell) {
  const Ref<Mesh> mesh = MeshCreator::CreateQuad(c_A, c_B, c_C, c_D);
  ASSERT_TRUE(mesh);
  EXPECT_EQ(mesh->Name(), "RQQuad");
  // Vertices are stored row by row, so D comes before C, unlike in the argument order. The
  // triangles are therefore A D B and B D C.
  EXPECT_THAT(mesh->Vertices(), ElementsAre(c_A, c_B, c_D, c_C));
  EXPECT_THAT(mesh->Triangles(), ElementsAre(0, 2, 1, 1, 2, 3));
  EXPECT_THAT(mesh->GetUVs(0), ElementsAre(Vector2{0, 0}, Vector2{1, 0}, Vector2{0, 1}, Vector2{1, 1}));
  EXPECT_THAT(mesh->GetUVs(1), IsEmpty());
  // Centre and half size, so the unit square has 0.5 twice in x and y.
  EXPECT_EQ(mesh->GetBounds(), (Platform::Bounds{{0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}}));
  EXPECT_THAT(mesh->Normals(), IsEmpty());
}

// One tesselation and the grid it must produce. The counts are of vertices, one more than the
// cells in that direction.
struct TesselationCase {
  std::string Name;
  std::optional<Vector2> Tesselation;
  int Columns;  // of vertices
  int Rows;
  // How far the last vertex gets along the first edge, as a fraction. It is below 1 when a
  // fractional tesselation ends short of the edge.
  float LastU;
  float LastV;
};

class QuadTesselationTest : public MeshCreatorTest, public ::testing::WithParamInterface<TesselationCase> {};

TEST_P(QuadTesselationTest, RaisedToOneCellAndNeverRounded) {
  const TesselationCase& c = GetParam();
  // The sides are 2 and 4 and the UV rectangle starts at 0.5, so a mix-up of x with y, or of
  // positions with UVs, changes the numbers checked below.
  const Ref<Mesh> mesh = MeshCreator::CreateQuad(c_A, {2, 0, 0}, {2, 4, 0}, {0, 4, 0}, c.Tesselation,
                                                 Vector2{0.5f, 0}, Vector2{1.5f, 2});
  ASSERT_TRUE(mesh);
  ASSERT_EQ(mesh->VertexCount(), c.Columns * c.Rows);
  // Two triangles, so six indices, per cell: 4 x 3 vertices make 3 x 2 cells and 36 indices.
  EXPECT_EQ(mesh->Triangles().size(), static_cast<std::size_t>(6 * (c.Columns - 1) * (c.Rows - 1)));
  const Vector3 last = mesh->Vertices().back();
  EXPECT_NEAR(last.x, 2 * c.LastU, 1e-5f);
  EXPECT_NEAR(last.y, 4 * c.LastV, 1e-5f);
  // The UVs stop short together with the positions: a LastU of 0.8 gives 0.5 + 0.8 = 1.3 in a
  // rectangle that ends at 1.5.
  EXPECT_THAT(mesh->GetUVs(0).back(), Near2({0.5f + c.LastU, 2 * c.LastV}, 1e-5f));
  // Vertices row by row, spaced 1 / tx in u.
  EXPECT_NEAR(mesh->Vertices()[1].x - mesh->Vertices()[0].x, 2 * c.LastU / (c.Columns - 1), 1e-5f);
}

// A tesselation of 2.5 gives two whole cells of width 1 / 2.5 = 0.4, so three columns of vertices
// at 0, 0.4 and 0.8. Values below one, negative ones included, count as 1.
INSTANTIATE_TEST_SUITE_P(Tesselations, QuadTesselationTest,
                         ::testing::Values(TesselationCase{"Missing", std::nullopt, 2, 2, 1, 1},
                                           TesselationCase{"RaisedFromBelowOne", Vector2{0.3f, 0}, 2, 2, 1, 1},
                                           TesselationCase{"NegativeRaised", Vector2{-4, -1}, 2, 2, 1, 1},
                                           TesselationCase{"FractionalEndsShort", Vector2{2.5f, 1}, 3, 2, 0.8f, 1},
                                           TesselationCase{"ThreeByTwo", Vector2{3, 2}, 4, 3, 1, 1}),
                         RQTest::CaseName{});

TEST_F(MeshCreatorTest, QuadTrianglesGoCellByCellRowByRow) {
  // Two cells a side need three vertices a side. A cell at p uses p, p + 3, p + 1 and then p + 1,
  // p + 3, p + 4, so the cell at 3 starts with 3, 6, 4.
  const Ref<Mesh> mesh = MeshCreator::CreateQuad(c_A, c_B, c_C, c_D, Vector2{2, 2});
  // W = 3: cells at 0, 1, 3, 4.
  EXPECT_THAT(mesh->Triangles(), ElementsAre(0, 3, 1, 1, 3, 4, 1, 4, 2, 2, 4, 5, 3, 6, 4, 4, 6, 7, 4, 7, 5, 5, 7, 8));
}

TEST_F(MeshCreatorTest, TheMaskAsksForNormalsAndTangents) {
  // The last argument is a bit mask: 1 asks for normals, 2 for tangents, 3 for both, and 0 leaves
  // both lists empty.
  const Ref<Mesh> none = MeshCreator::CreateQuad(c_A, c_B, c_C, c_D, {}, {}, {}, 0);
  EXPECT_THAT(none->Normals(), IsEmpty());
  EXPECT_THAT(none->Tangents(), IsEmpty());
  const Ref<Mesh> normals = MeshCreator::CreateQuad(c_A, c_B, c_C, c_D, {}, {}, {}, 1);
  ASSERT_THAT(normals->Normals(), SizeIs(4));
  EXPECT_THAT(normals->Normals()[0], Near3({0, 0, -1}, 1e-6f));  // clockwise on screen: faces the viewer
  EXPECT_THAT(normals->Tangents(), IsEmpty());
  const Ref<Mesh> tangents = MeshCreator::CreateQuad(c_A, c_B, c_C, c_D, {}, {}, {}, 2);
  // Asking for tangents alone does not leave normals behind in the mesh.
  EXPECT_THAT(tangents->Normals(), IsEmpty());
  EXPECT_THAT(tangents->Tangents(), SizeIs(4));
  const Ref<Mesh> both = MeshCreator::CreateQuad(c_A, c_B, c_C, c_D, {}, {}, {}, 3);
  EXPECT_THAT(both->Normals(), SizeIs(4));
  ASSERT_THAT(both->Tangents(), SizeIs(4));
  // The tangent points along +x, the direction in which u grows on this quad.
  EXPECT_EQ(both->Tangents()[0], (Platform::Vector4{1, 0, 0, -1}));
}

// --- Trapeziums -----------------------------------------------------------------------------------------

TEST_F(MeshCreatorTest, ATwoByTwoTrapeziumHasFourVerticesPerCellAndReadsItsCornersBack) {
  // The first edge is 4 wide, the far edge 2, and the height is 2.
  const Vector3 a{0, 0, 0}, b{4, 0, 0}, c{3, 2, 0}, d{1, 2, 0};
  const Ref<Mesh> mesh = MeshCreator::CreateTrapezium(a, b, c, d, Vector2{2, 2});
  ASSERT_TRUE(mesh);
  EXPECT_EQ(mesh->Name(), "RQTrapezium");
  // Four cells with four vertices apiece; a shared 3 x 3 grid would have nine.
  EXPECT_EQ(mesh->VertexCount(), 16);
  EXPECT_THAT(mesh->Triangles(), SizeIs(24));
  const std::vector<Vector3>& v = mesh->Vertices();
  EXPECT_EQ(v[0], a);
  // Within a cell the vertices go round: 0 and 1 on the lower side, then 2 upper right and 3 upper
  // left. So B is vertex 1 of cell 1 (4 + 1), C vertex 2 of cell 3 (12 + 2) and D vertex 3 of cell
  // 2 (8 + 3).
  EXPECT_THAT(v[5], Near3(b, 1e-6f));
  EXPECT_THAT(v[14], Near3(c, 1e-6f));
  EXPECT_THAT(v[11], Near3(d, 1e-6f));
  // Cell 0: (0, 3, 1), (1, 3, 2); cell 3 starts at 12.
  const std::vector<int> t = mesh->Triangles();
  EXPECT_THAT(std::vector<int>(t.begin(), t.begin() + 6), ElementsAre(0, 3, 1, 1, 3, 2));
  EXPECT_THAT(std::vector<int>(t.end() - 6, t.end()), ElementsAre(12, 15, 13, 13, 15, 14));
}

TEST_F(MeshCreatorTest, TheFirstUVSetOverTheSecondIsThePlaceInTheGrid) {
  const Ref<Mesh> mesh = MeshCreator::CreateTrapezium({0, 0, 0}, {4, 0, 0}, {3, 2, 0}, {1, 2, 0}, Vector2{2, 2});
  const std::vector<Vector2>& uv0 = mesh->GetUVs(0);
  const std::vector<Vector2>& uv1 = mesh->GetUVs(1);
  ASSERT_THAT(uv0, SizeIs(16));
  ASSERT_THAT(uv1, SizeIs(16));
  // Cells are numbered row by row, two to a row, so i is the row and j the column.
  for (int cell = 0; cell < 4; ++cell) {
    const int i = cell / 2;
    const int j = cell % 2;
    // The four corners of the cell in the same order as its vertices. For cell 3, i and j are both
    // 1, and its vertex 2, number 14, must give (1, 1).
    const Vector2 grid[4] = {{j * 0.5f, i * 0.5f}, {(j + 1) * 0.5f, i * 0.5f}, {(j + 1) * 0.5f, (i + 1) * 0.5f},
                             {j * 0.5f, (i + 1) * 0.5f}};
    for (int q = 0; q < 4; ++q) {
      const std::size_t p = static_cast<std::size_t>(4 * cell + q);
      // The first set is usable as a texture position after this division; undivided, it is scaled
      // by the second set.
      const Vector2 divided{uv0[p].x / uv1[p].x, uv0[p].y / uv1[p].y};
      EXPECT_THAT(divided, Near2(grid[q], 1e-5f)) << "vertex " << p;
    }
  }
  // The middle column runs from 0 to 1 in v like the sides: its height is the trapezium's, 2.
  EXPECT_NEAR(uv1[1].y, 2.0f, 1e-5f);
  // Vertex 2 is the upper right corner of cell 0, halfway up the trapezium.
  EXPECT_NEAR(uv0[2].y / uv1[2].y, 0.5f, 1e-5f);
}

TEST_F(MeshCreatorTest, TheDividedUVsSpanTheGivenRectangle) {
  const Vector2 low{0.25f, 0.5f};
  const Vector2 high{0.75f, 1.0f};
  const Ref<Mesh> mesh =
      MeshCreator::CreateTrapezium({0, 0, 0}, {4, 0, 0}, {3, 2, 0}, {1, 2, 0}, Vector2{2, 2}, low, high);
  const std::vector<Vector2>& uv0 = mesh->GetUVs(0);
  const std::vector<Vector2>& uv1 = mesh->GetUVs(1);
  // Vertex 0 is the first corner and 14 the one opposite, so they must land on the low and the
  // high end of the rectangle.
  EXPECT_THAT((Vector2{uv0[0].x / uv1[0].x, uv0[0].y / uv1[0].y}), Near2(low, 1e-5f));
  EXPECT_THAT((Vector2{uv0[14].x / uv1[14].x, uv0[14].y / uv1[14].y}), Near2(high, 1e-5f));
}

TEST_F(MeshCreatorTest, TheCurvedTrapeziumBulgesItsFarEdge) {
  // The same corners and tesselation without a bulge, so subtracting the vertices leaves the bulge
  // alone.
  const Ref<Mesh> flat = MeshCreator::CreateTrapezium({0, 0, 0}, {4, 0, 0}, {4, 2, 0}, {0, 2, 0}, Vector2{4, 2});
  const Ref<Mesh> curved = MeshCreator::CreateCurvedTrapezium({0, 0, 0}, {4, 0, 0}, {4, 2, 0}, {0, 2, 0},
                                                              Vector2{4, 2}, {}, {}, 0, Vector3{0, 0, 1});
  ASSERT_EQ(curved->VertexCount(), 32);
  EXPECT_EQ(curved->Name(), "RQTrapezium");
  // Half a sine wave across the four columns: sin(0), sin(45°), sin(90°) and back down. The side
  // edges stay where they are.
  const float moved[] = {0, 0.70710677f, 1, 0.70710677f, 0};  // by column, on the far edge
  for (std::size_t p = 0; p < 32; ++p) {
    const Vector3 shift = curved->Vertices()[p] - flat->Vertices()[p];
    EXPECT_EQ(shift.x, 0.0f);
    EXPECT_EQ(shift.y, 0.0f);
    const int cell = static_cast<int>(p / 4);
    const int q = static_cast<int>(p % 4);
    // Vertices 1 and 2 are on the right side of their cell and so belong to the next column. For p
    // = 22, cell 5 and q 2 give column 2.
    const int column = cell % 4 + (q == 1 || q == 2 ? 1 : 0);
    // The division cell / 4 is an integer one and gives the row. For p = 22 that is (1 + 1) * 0.5
    // = 1, so the vertex moves by the whole bulge.
    const float v = (cell / 4 + (q >= 2 ? 1 : 0)) * 0.5f;  // 0 on the first edge, 0.5 in the middle, 1 far
    EXPECT_NEAR(shift.z, moved[column] * v, 1e-6f) << "vertex " << p;
  }
  // Without a bulge the curved trapezium is the plain one.
  ExpectSameMesh(*MeshCreator::CreateCurvedTrapezium({0, 0, 0}, {4, 0, 0}, {4, 2, 0}, {0, 2, 0}, Vector2{4, 2}),
                 *flat);
}

// --- Donut ----------------------------------------------------------------------------------------------

TEST_F(MeshCreatorTest, ADonutOfTwoSegmentsHasThreeAndWraps) {
  const Ref<Mesh> mesh = MeshCreator::CreateDonut({5, 5, 5}, 1, 2, 2);
  ASSERT_TRUE(mesh);
  EXPECT_EQ(mesh->Name(), "RQQuad");
  // Two segments are raised to three, and a segment has one inner and one outer vertex.
  ASSERT_EQ(mesh->VertexCount(), 6);
  const std::vector<int> t = mesh->Triangles();
  ASSERT_THAT(t, SizeIs(18));
  // The last segment joins vertices 4 and 5 to the first pair, 0 and 1, instead of adding a
  // closing pair of its own.
  EXPECT_THAT(std::vector<int>(t.end() - 6, t.end()), ElementsAre(4, 5, 0, 0, 5, 1));
  // Clockwise from +x around the origin, whatever the centre.
  EXPECT_THAT(mesh->Vertices()[1], Near3({2, 0, 0}, 1e-6f));
  EXPECT_THAT(mesh->Vertices()[2], Near3({-0.5f, -0.8660254f, 0}, 1e-6f));
  EXPECT_THAT(mesh->Vertices()[3], Near3({-1, -1.7320508f, 0}, 1e-6f));
}

TEST_F(MeshCreatorTest, TheDonutsOuterRingTouchesTheUVEdges) {
  const Ref<Mesh> mesh = MeshCreator::CreateDonut({}, 1, 2, 16);
  const std::vector<Vector2>& uvs = mesh->GetUVs(0);
  ASSERT_THAT(uvs, SizeIs(32));
  for (std::size_t i = 0; i < 16; ++i) {
    // Even entries belong to the inner ring. Its UV radius is 0.5 scaled by inner over outer
    // distance, so 0.5 * 1 / 2 = 0.25.
    EXPECT_NEAR(std::hypot(uvs[2 * i].x - 0.5f, uvs[2 * i].y - 0.5f), 0.25f, 1e-6f);
    EXPECT_NEAR(std::hypot(uvs[2 * i + 1].x - 0.5f, uvs[2 * i + 1].y - 0.5f), 0.5f, 1e-6f);
  }
  EXPECT_THAT(uvs[1], Near2({1, 0.5f}, 1e-6f));
}

TEST_F(MeshCreatorTest, ADonutWithoutOuterDistancePutsItsInnerUVsAtTheCentre) {
  const Ref<Mesh> mesh = MeshCreator::CreateDonut({}, 1, 0, 4, Vector2{0, 0}, Vector2{2, 4});
  const std::vector<Vector2>& uvs = mesh->GetUVs(0);
  for (std::size_t i = 0; i < 4; ++i) {
    // The ratio of inner to outer distance would divide by zero here, so the inner UVs go to the
    // middle of the rectangle from (0, 0) to (2, 4).
    EXPECT_EQ(uvs[2 * i], (Vector2{1, 2}));
    EXPECT_FALSE(std::isnan(uvs[2 * i + 1].x));
  }
}

// --- Modifiers ------------------------------------------------------------------------------------------

struct ModifyCase {
  std::string Name;
  // Must have the cell counts that Modify asks for, or the modifier refuses the mesh.
  std::function<Ref<Mesh>()> CreateFirst;
  // Changes the given mesh in place and returns nothing.
  std::function<void(const Ref<Mesh>&)> Modify;
  std::function<Ref<Mesh>()> CreateSame;  // a fresh creation with the modifier's arguments
};

// Runs the comparison below for the modifiers listed in the table, one case for each.
class ModifierTest : public MeshCreatorTest, public ::testing::WithParamInterface<ModifyCase> {};

TEST_P(ModifierTest, EqualsAFreshCreation) {
  const Ref<Mesh> mesh = GetParam().CreateFirst();
  const Ref<Mesh> fresh = GetParam().CreateSame();
  // The id is kept to show that the modifier works on the same mesh and does not replace it.
  const auto id = mesh.Id();
  GetParam().Modify(mesh);
  EXPECT_EQ(mesh.Id(), id);
  ExpectSameMesh(*mesh, *fresh);
  // A refused mesh would log an error, so this also confirms that the cell counts in the table
  // fit.
  EXPECT_THAT(Messages("Error"), IsEmpty());
}

// An uneven, tilted shape with four different sides, so swapped corners or a mistaken edge would
// show up in the comparison.
const Vector3 c_P{-1, -1, 0}, c_Q{3, -1, 0}, c_R{2, 2, 1}, c_S{-2, 3, 1};

INSTANTIATE_TEST_SUITE_P(
    Shapes, ModifierTest,
    ::testing::Values(
        ModifyCase{"Quad", [] { return MeshCreator::CreateQuad(c_A, c_B, c_C, c_D, Vector2{3, 2}); },
                   [](const Ref<Mesh>& m) {
                     // 3.5 still means three cells, so the mesh created with 3 fits, but the
                     // spacing changes from 1/3 to 1/3.5. The mask of 3 also has to add normals
                     // and tangents that the first mesh lacks.
                     MeshCreator::ModifyQuad(m, c_P, c_Q, c_R, c_S, Vector2{3.5f, 2}, Vector2{0.1f, 0.2f},
                                             Vector2{0.9f, 0.7f}, 3);
                   },
                   [] {
                     return MeshCreator::CreateQuad(c_P, c_Q, c_R, c_S, Vector2{3.5f, 2}, Vector2{0.1f, 0.2f},
                                                    Vector2{0.9f, 0.7f}, 3);
                   }},
        ModifyCase{"QuadUV", [] { return MeshCreator::CreateQuad(c_P, c_Q, c_R, c_S, Vector2{3, 2}); },
                   [](const Ref<Mesh>& m) {
                     // The UV modifiers take no corners, so the first mesh must already have the
                     // shape of the expected one.
                     MeshCreator::ModifyQuadUV(m, Vector2{3, 2}, Vector2{0.5f, 0.5f}, Vector2{1, 1});
                   },
                   [] {
                     return MeshCreator::CreateQuad(c_P, c_Q, c_R, c_S, Vector2{3, 2}, Vector2{0.5f, 0.5f},
                                                    Vector2{1, 1});
                   }},
        ModifyCase{"Trapezium", [] { return MeshCreator::CreateTrapezium(c_A, c_B, c_C, c_D, Vector2{2, 3}); },
                   [](const Ref<Mesh>& m) {
                     // The first mesh was made without normals; the mask of 1 must make the
                     // modifier add them.
                     MeshCreator::ModifyTrapezium(m, c_P, c_Q, c_R, c_S, Vector2{2, 3}, Vector2{0, 0.5f},
                                                  Vector2{2, 1}, 1);
                   },
                   [] {
                     return MeshCreator::CreateTrapezium(c_P, c_Q, c_R, c_S, Vector2{2, 3}, Vector2{0, 0.5f},
                                                         Vector2{2, 1}, 1);
                   }},
        ModifyCase{"TrapeziumUV", [] { return MeshCreator::CreateTrapezium(c_P, c_Q, c_R, c_S, Vector2{2, 3}); },
                   [](const Ref<Mesh>& m) {
                     // The trapezium's UVs depend on its shape, which the modifier has to take
                     // from the vertices in the mesh.
                     MeshCreator::ModifyTrapeziumUV(m, Vector2{2, 3}, Vector2{0.2f, 0.2f}, Vector2{0.4f, 0.8f});
                   },
                   [] {
                     return MeshCreator::CreateTrapezium(c_P, c_Q, c_R, c_S, Vector2{2, 3}, Vector2{0.2f, 0.2f},
                                                         Vector2{0.4f, 0.8f});
                   }},
        ModifyCase{"CurvedTrapezium",
                   [] { return MeshCreator::CreateCurvedTrapezium(c_A, c_B, c_C, c_D, Vector2{4, 2}); },
                   [](const Ref<Mesh>& m) {
                     // The first mesh has no bulge, so the modifier must apply the whole of it and
                     // not merely rescale one.
                     MeshCreator::ModifyCurvedTrapezium(m, c_P, c_Q, c_R, c_S, Vector2{4, 2}, {}, {}, 0,
                                                        Vector3{0, 0.5f, 1});
                   },
                   [] {
                     return MeshCreator::CreateCurvedTrapezium(c_P, c_Q, c_R, c_S, Vector2{4, 2}, {}, {}, 0,
                                                               Vector3{0, 0.5f, 1});
                   }},
        ModifyCase{"CurvedTrapeziumUV",
                   [] {
                     return MeshCreator::CreateCurvedTrapezium(c_P, c_Q, c_R, c_S, Vector2{4, 2}, {}, {}, 0,
                                                               Vector3{0, 0, 2});
                   },
                   [](const Ref<Mesh>& m) {
                     // The bulge passed here must have no effect. The expected mesh keeps the
                     // bulge of 2 it was created with, and its UVs are those of that creation.
                     MeshCreator::ModifyCurvedTrapeziumUV(m, Vector2{4, 2}, Vector2{0.5f, 0}, Vector2{1, 0.5f},
                                                          Vector3{9, 9, 9});
                   },
                   [] {
                     return MeshCreator::CreateCurvedTrapezium(c_P, c_Q, c_R, c_S, Vector2{4, 2}, Vector2{0.5f, 0},
                                                               Vector2{1, 0.5f}, 0, Vector3{0, 0, 2});
                   }}),
    RQTest::CaseName{});

TEST_F(MeshCreatorTest, TheUVModifiersTouchNothingButTheUVs) {
  const Ref<Mesh> mesh = MeshCreator::CreateTrapezium(c_P, c_Q, c_R, c_S, Vector2{2, 2});
  mesh->VerticesForEdit()[0] = {-5, -5, 0};  // a hand-moved corner: the UVs follow it
  // Empty bounds act as a marker: if the modifier recalculated them, the comparison below would
  // fail.
  mesh->SetBounds({});
  const std::vector<Vector3> before = mesh->Vertices();
  MeshCreator::ModifyTrapeziumUV(mesh, Vector2{2, 2});
  EXPECT_EQ(mesh->Vertices(), before);
  EXPECT_EQ(mesh->GetBounds(), Platform::Bounds{});
  // Vertex 0 is the first corner, so a creation with the moved corner must give the same UVs
  // there. Other entries are not compared.
  const Ref<Mesh> fresh = MeshCreator::CreateTrapezium({-5, -5, 0}, c_Q, c_R, c_S, Vector2{2, 2});
  EXPECT_THAT(mesh->GetUVs(0)[0], Near2(fresh->GetUVs(0)[0], 1e-5f));
  EXPECT_THAT(mesh->GetUVs(1)[0], Near2(fresh->GetUVs(1)[0], 1e-5f));
}

// A mesh, a modifier that does not fit it, and the name of the operation that the error must start
// with.
struct MismatchCase {
  std::string Name;
  std::function<Ref<Mesh>()> Create;
  std::function<void(const Ref<Mesh>&)> Modify;
  std::string Operation;
};

// Runs the refusal check for the meshes listed in the table.
class MismatchTest : public MeshCreatorTest, public ::testing::WithParamInterface<MismatchCase> {};

TEST_P(MismatchTest, AMeshOfOtherCellCountsIsRefusedUntouched) {
  const Ref<Mesh> mesh = GetParam().Create();
  // These are copies and not references; otherwise the mesh would be compared with itself after
  // the call.
  const std::vector<Vector3> vertices = mesh->Vertices();
  const std::vector<int> triangles = mesh->Triangles();
  const std::vector<Vector2> uv0 = mesh->GetUVs(0);
  const std::vector<Vector2> uv1 = mesh->GetUVs(1);
  GetParam().Modify(mesh);
  EXPECT_EQ(mesh->Vertices(), vertices);
  EXPECT_EQ(mesh->Triangles(), triangles);
  EXPECT_EQ(mesh->GetUVs(0), uv0);
  EXPECT_EQ(mesh->GetUVs(1), uv1);
  const auto errors = Messages("Error");
  ASSERT_THAT(errors, SizeIs(1));
  // rfind with position 0 tests the beginning only. The rest of the message, from the mesh's name
  // on, is left open.
  EXPECT_EQ(errors[0].rfind("MeshCreator." + GetParam().Operation + "() failed - the mesh '", 0), 0u) << errors[0];
}

// Counting vertices is not enough to tell the layouts apart: a quad of 3 x 3 cells has 4 x 4 = 16,
// exactly like a trapezium of 2 x 2 cells with four apiece. The quad has 54 indices, the trapezium
// 24, and the quad has no second UV set.
INSTANTIATE_TEST_SUITE_P(
    Meshes, MismatchTest,
    ::testing::Values(
        MismatchCase{"QuadOfOtherCells", [] { return MeshCreator::CreateQuad(c_A, c_B, c_C, c_D, Vector2{2, 2}); },
                     [](const Ref<Mesh>& m) { MeshCreator::ModifyQuad(m, c_A, c_B, c_C, c_D, Vector2{3, 3}); },
                     "ModifyQuad"},
        MismatchCase{"QuadUVOfOtherCells", [] { return MeshCreator::CreateQuad(c_A, c_B, c_C, c_D); },
                     [](const Ref<Mesh>& m) { MeshCreator::ModifyQuadUV(m, Vector2{4, 1}); }, "ModifyQuadUV"},
        MismatchCase{"QuadWithoutUVs",
                     [] {
                       Ref<Mesh> m = MeshCreator::CreateQuad(c_A, c_B, c_C, c_D);
                       // The cell count still fits the modifier here; the emptied UV set alone is
                       // enough for the refusal.
                       m->SetUVs(0, {});
                       return m;
                     },
                     [](const Ref<Mesh>& m) { MeshCreator::ModifyQuad(m, c_A, c_B, c_C, c_D); }, "ModifyQuad"},
        MismatchCase{"TrapeziumOnAQuad", [] { return MeshCreator::CreateQuad(c_A, c_B, c_C, c_D, Vector2{3, 3}); },
                     [](const Ref<Mesh>& m) { MeshCreator::ModifyTrapezium(m, c_A, c_B, c_C, c_D, Vector2{2, 2}); },
                     "ModifyTrapezium"},
        MismatchCase{"TrapeziumUVWithoutTheSecondSet",
                     [] {
                       Ref<Mesh> m = MeshCreator::CreateTrapezium(c_A, c_B, c_C, c_D, Vector2{2, 2});
                       // The first UV set is still there, but a trapezium needs both, so losing
                       // the second is refused as well.
                       m->SetUVs(1, {});
                       return m;
                     },
                     [](const Ref<Mesh>& m) { MeshCreator::ModifyTrapeziumUV(m, Vector2{2, 2}); }, "ModifyTrapeziumUV"},
        MismatchCase{"CurvedOfOtherCells",
                     [] { return MeshCreator::CreateCurvedTrapezium(c_A, c_B, c_C, c_D, Vector2{2, 2}); },
                     [](const Ref<Mesh>& m) { MeshCreator::ModifyCurvedTrapezium(m, c_A, c_B, c_C, c_D, Vector2{2, 3}); },
                     "ModifyCurvedTrapezium"},
        MismatchCase{"CurvedUVOfOtherCells",
                     [] { return MeshCreator::CreateCurvedTrapezium(c_A, c_B, c_C, c_D, Vector2{2, 2}); },
                     [](const Ref<Mesh>& m) { MeshCreator::ModifyCurvedTrapeziumUV(m); }, "ModifyCurvedTrapeziumUV"}),
    RQTest::CaseName{});

TEST_F(MeshCreatorTest, AMissingMeshFailsTheValidityCheck) {
  const Ref<Mesh> gone = MeshCreator::CreateQuad(c_A, c_B, c_C, c_D);
  // The reference outlives its mesh. A destroyed mesh and an empty reference get the same validity
  // message, not the one about cell counts.
  Mesh::Destroy(gone);
  MeshCreator::ModifyQuad(gone, c_A, c_B, c_C, c_D);
  MeshCreator::ModifyTrapeziumUV(Ref<Mesh>{});
  EXPECT_THAT(Messages("Error"),
              ElementsAre("MeshCreator.ModifyQuad.mesh is invalid", "MeshCreator.ModifyTrapeziumUV.mesh is invalid"));
}

TEST_F(MeshCreatorTest, TesselationsBeyondTheIndicesAreRefused) {
  const float inf = std::numeric_limits<float>::infinity();
  // Infinity and NaN are refused as not finite before any cell count is taken from them.
  EXPECT_FALSE(MeshCreator::CreateQuad(c_A, c_B, c_C, c_D, Vector2{inf, 1}));
  EXPECT_FALSE(MeshCreator::CreateTrapezium(c_A, c_B, c_C, c_D, Vector2{1, std::nanf("")}));
  // Finite, but a million by a million cells is 10^12, far more than an int index can number.
  EXPECT_FALSE(MeshCreator::CreateQuad(c_A, c_B, c_C, c_D, Vector2{1e6f, 1e6f}));
  // Two vertices per segment would already exceed the int range.
  EXPECT_FALSE(MeshCreator::CreateDonut({}, 1, 2, std::numeric_limits<int>::max()));
  const auto errors = Messages("Error");
  ASSERT_THAT(errors, SizeIs(4));
  EXPECT_EQ(errors[0], "MeshCreator.CreateQuad() failed - the tesselation is not finite");
  EXPECT_EQ(errors[3].rfind("MeshCreator.CreateDonut() failed - ", 0), 0u);
  // A refused creation leaves no half-built mesh behind among the assets.
  EXPECT_EQ(Platform::Assets::Count(), 0u);
}

}  // namespace
