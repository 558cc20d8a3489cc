// Meshes: ids never reused and handles gone after a destroy, the per-vertex arrays' lengths, the
// triangle checks, sub-meshes, copies, the recalculated bounds, normals and tangents; the mesh filter's
// own instance, and the bounds and materials of the mesh renderers.

#include <gmock/gmock.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/math/QuaternionMath.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/scene/Asset.h"
#include "tests/platform/PlatformTest.h"
#include "tests/platform/ValueMatchers.h"

namespace PlatformTests {
namespace {

using Platform::BoneWeight;
using Platform::Color;
using Platform::ELogLevel;
using Platform::Mesh;
using Platform::Ref;
using Platform::Scene;
using Platform::Vector2;
using Platform::Vector3;
using Platform::Vector4;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::SizeIs;

// Exercises meshes through their handles: lifetime, checked arrays and triangle lists, copies and
// recalculated data, then the components that hold a mesh. Many tests start from the same unit
// square, clear the console, make calls that must be refused, and then count the error lines, so
// the clearing has to come before the calls under test. A refused setter returns false and leaves
// the old data in place. Bounds, normals and tangents change only when their recalculation is
// called, which is why the tests call it before reading them.
class MeshTest : public PlatformTest {
 protected:
  // A unit square in the x-y plane, counter-clockwise seen from -z: two triangles facing -z.
  static Ref<Mesh> Square(const std::string& name = "Square") {
    Ref<Mesh> mesh = Mesh::Create(name);
    // The vertices go in first, because the triangle indices and the array lengths are checked
    // against their count.
    mesh->SetVertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}});
    // The order sets the facing: for 0, 2, 1 the edges give Cross((0, 1, 0), (1, 0, 0)) = (0, 0,
    // -1).
    mesh->SetTriangles({0, 2, 1, 1, 2, 3});
    // Each UV equals the vertex's x and y, so u grows along +x and v along +y. The tangent tests
    // build on this.
    mesh->SetUVs(0, {{0, 0}, {1, 0}, {0, 1}, {1, 1}});
    return mesh;
  }

  // Reads the console anew on each call, so the result holds the errors logged since the last
  // clearing.
  static std::vector<std::string> Errors() {
    std::vector<std::string> texts;
    for (const auto& entry : EntriesAt(ELogLevel::Error))
      texts.push_back(entry.Text);
    return texts;
  }
};

TEST_F(MeshTest, IdsAreNeverReusedAndHandlesGoMissingOnceDestroyed) {
  Ref<Mesh> first = Mesh::Create("A");
  const auto firstId = first.Id();
  Mesh::Destroy(first);
  EXPECT_FALSE(first);
  // The handle still knows its id after the destroy, though it tests as false.
  EXPECT_EQ(first.Id(), firstId);
  Ref<Mesh> second = Mesh::Create("B");
  EXPECT_NE(second.Id(), firstId);
  EXPECT_TRUE(second);
  // Use through a missing handle throws instead of touching the destroyed mesh.
  EXPECT_THROW(first->VertexCount(), Platform::MissingObjectError);
  Mesh::Destroy(first);  // again: nothing
  // Only the second mesh is left, so the repeated destroy took nothing else with it.
  EXPECT_EQ(Platform::Assets::Count(), 1u);
}

TEST_F(MeshTest, AResetDropsEveryMesh) {
  Ref<Mesh> mesh = Square();
  Platform::Headless::Reset();
  EXPECT_FALSE(mesh);
  EXPECT_EQ(Platform::Assets::Count(), 0u);
}

TEST_F(MeshTest, AMeshDestroyedInsideACallbackStaysReadableToTheEndOfIt) {
  Ref<Mesh> mesh = Square();
  auto probe = AddProbe("A");
  // No vertex count is negative, so a callback that never ran cannot pass as a result.
  int countSeen = -1;
  probe->On(ECall::Frame, [&](Probe&) {
    // The raw pointer is taken before the destroy, as the handle throws on use afterwards. It may
    // be used only until the callback returns.
    Mesh* raw = mesh.Get();
    Mesh::Destroy(mesh);
    countSeen = raw->VertexCount();  // memory still there until the frame returns
  });
  Platform::Headless::Step();
  EXPECT_EQ(countSeen, 4);
  EXPECT_FALSE(mesh);
}

struct PerVertexCase {
  std::string Name;
  // Returns the setter's own answer, so one test body can serve arrays of different element types.
  std::function<bool(Mesh&, std::size_t)> Set;  // sets an array of the given length
};

class PerVertexTest : public MeshTest, public ::testing::WithParamInterface<PerVertexCase> {};

TEST_P(PerVertexTest, EmptyOrOnePerVertexElseRefused) {
  Ref<Mesh> mesh = Square();
  Platform::Headless::ClearConsole();
  EXPECT_TRUE(GetParam().Set(*mesh, 4));
  // Length 0 empties an array that was just filled, and is accepted whatever the vertex count.
  EXPECT_TRUE(GetParam().Set(*mesh, 0));
  EXPECT_THAT(Errors(), IsEmpty());
  // One less and one more than the four vertices, so that neither cutting nor padding passes for
  // acceptance.
  EXPECT_FALSE(GetParam().Set(*mesh, 3));
  EXPECT_FALSE(GetParam().Set(*mesh, 5));
  ASSERT_THAT(Errors(), SizeIs(2));
  EXPECT_THAT(Errors()[0], HasSubstr("Mesh 'Square'"));
}

// The UV entries use sets 0 and 7, the two ends of the allowed range.
INSTANTIATE_TEST_SUITE_P(
    Arrays, PerVertexTest,
    ::testing::Values(
        PerVertexCase{"UV0", [](Mesh& m, std::size_t n) { return m.SetUVs(0, std::vector<Vector2>(n)); }},
        PerVertexCase{"UV7", [](Mesh& m, std::size_t n) { return m.SetUVs(7, std::vector<Vector2>(n)); }},
        PerVertexCase{"Normals", [](Mesh& m, std::size_t n) { return m.SetNormals(std::vector<Vector3>(n)); }},
        PerVertexCase{"Tangents", [](Mesh& m, std::size_t n) { return m.SetTangents(std::vector<Vector4>(n)); }},
        PerVertexCase{"Colors", [](Mesh& m, std::size_t n) { return m.SetColors(std::vector<Color>(n)); }},
        PerVertexCase{"BoneWeights",
                      [](Mesh& m, std::size_t n) { return m.SetBoneWeights(std::vector<BoneWeight>(n)); }}),
    CaseName{});

TEST_F(MeshTest, UVSetsOutsideZeroToSevenAreRefused) {
  Ref<Mesh> mesh = Square();
  Platform::Headless::ClearConsole();
  // The length fits the vertices, so only the set number can be the cause of the refusal.
  EXPECT_FALSE(mesh->SetUVs(8, std::vector<Vector2>(4)));
  EXPECT_FALSE(mesh->SetUVs(-1, std::vector<Vector2>(4)));
  EXPECT_THAT(mesh->GetUVs(8), IsEmpty());
  EXPECT_TRUE(mesh->UVsForEdit(8).empty());
  // Four calls but three lines: one of them answers without reporting.
  EXPECT_THAT(Errors(), SizeIs(3));
}

TEST_F(MeshTest, NewVerticesOfAnotherCountResizeTheFilledArraysWithZeros) {
  Ref<Mesh> mesh = Square();
  mesh->SetColors({{1, 0, 0, 1}, {1, 0, 0, 1}, {1, 0, 0, 1}, {1, 0, 0, 1}});
  // Six vertices still cover the highest index in the triangles, 3, so the change is accepted.
  ASSERT_TRUE(mesh->SetVertices(std::vector<Vector3>(6, Vector3::One)));
  // The first four entries keep their values and the two new ones are zero.
  EXPECT_THAT(mesh->GetUVs(0), ElementsAre(Vector2{0, 0}, Vector2{1, 0}, Vector2{0, 1}, Vector2{1, 1},
                                           Vector2{}, Vector2{}));
  EXPECT_EQ(mesh->Colors().size(), 6u);
  EXPECT_EQ(mesh->Colors()[5], Color{});
  EXPECT_THAT(mesh->Normals(), IsEmpty());  // empty arrays stay empty
  EXPECT_THAT(mesh->GetUVs(1), IsEmpty());
}

TEST_F(MeshTest, FewerVerticesThanTheTrianglesNameAreRefused) {
  Ref<Mesh> mesh = Square();
  Platform::Headless::ClearConsole();
  // The triangles name vertex 3, so at least four vertices are needed. Taking three would leave an
  // index pointing past the end.
  EXPECT_FALSE(mesh->SetVertices(std::vector<Vector3>(3)));
  EXPECT_EQ(mesh->VertexCount(), 4);
  EXPECT_THAT(Errors(), SizeIs(1));
}

struct TriangleCase {
  std::string Name;
  std::vector<int> Triangles;
  bool Accepted;
};

class TriangleTest : public MeshTest, public ::testing::WithParamInterface<TriangleCase> {};

TEST_P(TriangleTest, IndicesInsideTheVerticesInWholeTriangles) {
  Ref<Mesh> mesh = Square();
  // A copy, not a reference, which would follow the change it is meant to detect.
  const std::vector<int> before = mesh->Triangles();
  Platform::Headless::ClearConsole();
  EXPECT_EQ(mesh->SetTriangles(GetParam().Triangles), GetParam().Accepted);
  // A list is taken whole or not at all: after a refusal even its valid leading indices must not
  // show.
  EXPECT_EQ(mesh->Triangles(), GetParam().Accepted ? GetParam().Triangles : before);
  EXPECT_EQ(Errors().size(), GetParam().Accepted ? 0u : 1u);
}

// With four vertices, 3 is the last valid index and 4 the first invalid one. The empty list counts
// as whole triangles.
INSTANTIATE_TEST_SUITE_P(Lists, TriangleTest,
                         ::testing::Values(TriangleCase{"Whole", {0, 1, 2}, true},
                                           TriangleCase{"Empty", {}, true},
                                           TriangleCase{"LastVertex", {3, 2, 1}, true},
                                           TriangleCase{"PastTheEnd", {0, 1, 4}, false},
                                           TriangleCase{"Negative", {0, -1, 2}, false},
                                           TriangleCase{"NotAMultipleOfThree", {0, 1, 2, 3}, false}),
                         CaseName{});

TEST_F(MeshTest, SubMeshesHoldTheirOwnTrianglesAndConcatenate) {
  Ref<Mesh> mesh = Square();
  // Raising the count leaves the existing triangles in sub-mesh 0.
  ASSERT_TRUE(mesh->SetSubMeshCount(2));
  ASSERT_TRUE(mesh->SetTriangles({1, 2, 3}, 1));
  EXPECT_THAT(mesh->GetTriangles(0), ElementsAre(0, 2, 1, 1, 2, 3));
  EXPECT_THAT(mesh->Triangles(), ElementsAre(0, 2, 1, 1, 2, 3, 1, 2, 3));
  Platform::Headless::ClearConsole();
  // With two sub-meshes the valid numbers are 0 and 1, so 2 is the first one refused.
  EXPECT_FALSE(mesh->SetTriangles({0, 1, 2}, 2));
  EXPECT_THAT(mesh->GetTriangles(5), IsEmpty());
  EXPECT_FALSE(mesh->SetSubMeshCount(-1));
  EXPECT_THAT(Errors(), SizeIs(3));
  // The whole list makes one sub-mesh again.
  ASSERT_TRUE(mesh->SetTriangles({0, 1, 2}));
  // Without a sub-mesh number the list replaces all the sub-meshes, not just the first.
  EXPECT_EQ(mesh->SubMeshCount(), 1);
}

TEST_F(MeshTest, ACopyHasItsOwnIdAndEveryArray) {
  Ref<Mesh> mesh = Square();
  mesh->SetBoneWeights(std::vector<BoneWeight>(4, BoneWeight{1, 0, 0, 0, 1.0f, 0, 0, 0}));
  // Without this the comparison of the bounds below would only match two untouched default boxes.
  mesh->RecalculateBounds();
  Ref<Mesh> copy = Mesh::Instantiate(mesh, "Copy");
  ASSERT_TRUE(copy);
  EXPECT_NE(copy.Id(), mesh.Id());
  EXPECT_EQ(copy->Name(), "Copy");
  EXPECT_EQ(copy->Vertices(), mesh->Vertices());
  EXPECT_EQ(copy->Triangles(), mesh->Triangles());
  EXPECT_EQ(copy->GetUVs(0), mesh->GetUVs(0));
  EXPECT_EQ(copy->BoneWeights(), mesh->BoneWeights());
  EXPECT_EQ(copy->GetBounds(), mesh->GetBounds());
  // Writing into the copy shows that the arrays are not shared, which equal contents alone could
  // not tell.
  copy->VerticesForEdit()[0] = {9, 9, 9};
  EXPECT_EQ(mesh->Vertices()[0], (Vector3{0, 0, 0}));
  // An empty source gives an empty handle, not an exception.
  EXPECT_FALSE(Mesh::Instantiate(Ref<Mesh>{}, "None"));
}

TEST_F(MeshTest, BoundsAroundTheVertices) {
  Ref<Mesh> mesh = Mesh::Create();
  // With no vertices there is nothing to enclose, and the bounds are the default ones.
  mesh->RecalculateBounds();
  EXPECT_EQ(mesh->GetBounds(), Platform::Bounds{});
  mesh->SetVertices({{-1, 2, 0}, {3, -2, 1}});
  EXPECT_EQ(mesh->GetBounds(), Platform::Bounds{});  // only when asked
  mesh->RecalculateBounds();
  // The centre is the middle of the corners, ((-1 + 3) / 2, (2 - 2) / 2, (0 + 1) / 2), and the
  // second vector holds half the size, (4, 4, 1) / 2.
  EXPECT_EQ(mesh->GetBounds(), (Platform::Bounds{{1, 0, 0.5f}, {2, 2, 0.5f}}));
}

TEST_F(MeshTest, NormalsWeighTheFacesByTheirArea) {
  // A big face in the x-y plane and a small one in the x-z plane share vertex 0.
  Ref<Mesh> mesh = Mesh::Create();
  // The first three vertices make the big face. Vertices 0, 3 and 4 make the small one, so only
  // vertex 0 belongs to both.
  mesh->SetVertices({{0, 0, 0}, {0, 4, 0}, {4, 0, 0}, {1, 0, 0}, {0, 0, 1}});
  mesh->SetTriangles({0, 1, 2, 0, 3, 4});
  mesh->RecalculateNormals();
  const std::vector<Vector3>& n = mesh->Normals();
  ASSERT_EQ(n.size(), 5u);
  // Big face: Cross((0,4,0), (4,0,0)) = (0, 0, -16); small face: Cross((1,0,0), (0,0,1)) = (0, -1, 0).
  EXPECT_THAT(n[1], IsNear(Vector3{0, 0, -1}));
  EXPECT_THAT(n[4], IsNear(Vector3{0, -1, 0}));
  // The cross products are summed at their full length, which grows with the area, and normalized
  // at the end. Averaging unit normals would give the direction (0, -1, -1) instead.
  EXPECT_THAT(n[0], IsNear(Platform::Normalized(Vector3{0, -1, -16})));
}

TEST_F(MeshTest, AQuadOfTheUsualWindingFacesTheViewerAtMinusZ) {
  Ref<Mesh> mesh = Square();
  mesh->RecalculateNormals();
  for (const Vector3& n : mesh->Normals())
    EXPECT_THAT(n, IsNear(Vector3{0, 0, -1}));
}

TEST_F(MeshTest, TangentsFollowGrowingUWithTheirHandedness) {
  Ref<Mesh> mesh = Square();
  // The normals come first because the handedness in w is measured against them.
  mesh->RecalculateNormals();
  mesh->RecalculateTangents();
  ASSERT_EQ(mesh->Tangents().size(), 4u);
  for (const Vector4& t : mesh->Tangents()) {
    EXPECT_NEAR(t.x, 1.0f, 1e-5f);
    EXPECT_NEAR(t.y, 0.0f, 1e-5f);
    EXPECT_NEAR(t.z, 0.0f, 1e-5f);
    // Cross((0, 0, -1), (1, 0, 0)) = (0, -1, 0) runs against growing v (+y).
    EXPECT_EQ(t.w, -1.0f);
  }
  // Mirrored in v: the handedness turns.
  mesh->SetUVs(0, {{0, 1}, {1, 1}, {0, 0}, {1, 0}});
  // Now v grows along -y, the same way as the cross product above, so w becomes +1. The direction
  // of u has not changed.
  mesh->RecalculateTangents();
  for (const Vector4& t : mesh->Tangents())
    EXPECT_EQ(t.w, 1.0f);
}

TEST_F(MeshTest, TangentsNeedUVsAndTakeFaceNormalsWhereThereAreNone) {
  Ref<Mesh> mesh = Square();
  mesh->RecalculateTangents();  // no normals: those of the faces, not kept
  EXPECT_THAT(mesh->Normals(), IsEmpty());
  ASSERT_EQ(mesh->Tangents().size(), 4u);
  EXPECT_EQ(mesh->Tangents()[0], (Vector4{1, 0, 0, -1}));
  mesh->SetUVs(0, {});
  // Emptied so that the check below shows nothing was written, rather than finding the tangents of
  // the earlier call.
  mesh->SetTangents({});
  Platform::Headless::ClearConsole();
  // Without UVs there is no direction of u to follow, so the call reports an error and leaves the
  // array empty.
  mesh->RecalculateTangents();
  EXPECT_THAT(mesh->Tangents(), IsEmpty());
  EXPECT_THAT(Errors(), SizeIs(1));
  // Degenerate UVs still give unit tangents perpendicular to the normals.
  mesh->SetUVs(0, std::vector<Vector2>(4));
  mesh->RecalculateNormals();
  // With every UV at (0, 0) u does not grow in any direction, so the tangent has to come from
  // elsewhere.
  mesh->RecalculateTangents();
  for (const Vector4& t : mesh->Tangents()) {
    EXPECT_NEAR(Platform::Magnitude(Vector3{t.x, t.y, t.z}), 1.0f, 1e-5f);
    // The normals are (0, 0, -1), so perpendicular to them means z = 0.
    EXPECT_NEAR(t.z, 0.0f, 1e-5f);
  }
}

TEST_F(MeshTest, TheFilterCopiesItsMeshOnceIntoTheObjectsOwnInstance) {
  Ref<Mesh> shared = Square("Plate");
  auto object = Scene::CreateObject("Holder");
  auto filter = object->AddScript<Platform::MeshFilter>();
  EXPECT_FALSE(filter->Mesh());  // nothing to copy
  filter->SetSharedMesh(shared);
  // The first read makes the copy and puts it in place of the shared mesh, so later reads of
  // either kind return the copy.
  Ref<Mesh> own = filter->Mesh();
  ASSERT_TRUE(own);
  EXPECT_NE(own.Id(), shared.Id());
  EXPECT_EQ(own->Name(), "Plate Instance");
  EXPECT_EQ(filter->SharedMesh(), own);
  EXPECT_EQ(filter->Mesh(), own);  // read again: the same instance
  // The shared mesh is left as it was, even in its name.
  EXPECT_EQ(shared->Name(), "Plate");
  // A mesh handed over as the object's own is never copied.
  Ref<Mesh> given = Square("Given");
  filter->SetMesh(given);
  EXPECT_EQ(filter->Mesh(), given);
  // Destroyed: the holder sees a missing mesh.
  Mesh::Destroy(given);
  EXPECT_FALSE(filter->SharedMesh());
  // The filter hands out an empty handle with id 0, unlike a handle held directly, which keeps the
  // id of its destroyed mesh.
  EXPECT_EQ(filter->SharedMesh().Id(), 0u);
  EXPECT_FALSE(filter->Mesh());
}

TEST_F(MeshTest, TheMeshRendererTakesItsBoundsFromTheFiltersMesh) {
  auto object = Scene::CreateObject("Drawn");
  object->SetLocalPosition({10, 0, 0});
  auto renderer = object->AddScript<Platform::MeshRenderer>();
  renderer->SetLocalBounds({{0, 0, 0}, {5, 5, 5}});
  EXPECT_EQ(renderer->LocalBounds(), (Platform::Bounds{{0, 0, 0}, {5, 5, 5}}));  // no filter yet
  // Added after the renderer, which must still find it when the bounds are asked for.
  auto filter = object->AddScript<Platform::MeshFilter>();
  Ref<Mesh> mesh = Square();
  mesh->RecalculateBounds();
  filter->SetSharedMesh(mesh);
  // The filter's mesh takes precedence over the bounds set by hand earlier.
  EXPECT_EQ(renderer->LocalBounds(), mesh->GetBounds());
  // The square's centre (0.5, 0.5, 0) moved by the object's 10 along x.
  EXPECT_THAT(renderer->WorldBounds().center, IsNear(Vector3{10.5f, 0.5f, 0}));
  mesh->SetVertices({{0, 0, 0}, {2, 0, 0}, {0, 2, 0}, {2, 2, 0}});
  mesh->RecalculateBounds();
  // The larger square has its centre at (1, 1, 0), so the world centre moves to 11 without the
  // mesh being set on the filter again.
  EXPECT_THAT(renderer->WorldBounds().center, IsNear(Vector3{11, 1, 0}));  // read on each call
}

TEST_F(MeshTest, TheSkinnedRendererHoldsItsMeshBonesAndMaterials) {
  auto object = Scene::CreateObject("Body");
  auto skinned = object->AddScript<Platform::SkinnedMeshRenderer>();
  Ref<Mesh> mesh = Square();
  mesh->RecalculateBounds();
  skinned->SetSharedMesh(mesh);
  auto bone = Scene::CreateObject("Bone");
  skinned->SetBones({bone});
  auto material = std::make_shared<Platform::Material>("Skin");
  skinned->SetSharedMaterial(material);
  // This renderer holds its mesh itself, so it needs no mesh filter on the object.
  EXPECT_EQ(skinned->LocalBounds(), mesh->GetBounds());
  EXPECT_THAT(skinned->Bones(), ElementsAre(bone));
  EXPECT_EQ(skinned->SharedMaterial()->Name(), "Skin");
  material.reset();  // the renderer shares the material: it outlives the caller's hold
  ASSERT_TRUE(skinned->SharedMaterial());
  EXPECT_EQ(skinned->SharedMaterial()->Name(), "Skin");
  skinned->SetSharedMaterials({nullptr, std::make_shared<Platform::Material>("Cloth")});
  ASSERT_THAT(skinned->SharedMaterials(), SizeIs(2));
  EXPECT_FALSE(skinned->SharedMaterials()[0]);  // an empty slot keeps its place
  EXPECT_EQ(skinned->SharedMaterials()[1]->Name(), "Cloth");
  Mesh::Destroy(mesh);
  EXPECT_FALSE(skinned->SharedMesh());
  // With its mesh destroyed the renderer falls back to default bounds instead of throwing.
  EXPECT_EQ(skinned->LocalBounds(), Platform::Bounds{});
}

}  // namespace
}  // namespace PlatformTests
