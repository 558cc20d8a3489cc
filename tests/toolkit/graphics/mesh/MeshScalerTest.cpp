// Mesh scaling: the half sizes written into the quad's four vertices past the threshold, the refusals,
// the object forms on the object's own instance, and moving an object's scale into its mesh.

#include "toolkit/graphics/mesh/MeshScaler.h"

#include <string>
#include <vector>

#include "platform/render/MeshFilter.h"
#include "platform/scene/Scene.h"
#include "tests/toolkit/graphics/GraphicsTest.h"

namespace {

using Platform::Mesh;
using Platform::MeshFilter;
using Platform::ObjectRef;
using Platform::Ref;
using Platform::Scene;
using Platform::Vector3;
using RQTest::Messages;
using RQTest::Near3;
using RQTools::Graphics::MeshScaler;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The unit quad of the x-z plane in the scaler's vertex order, with a fifth vertex it leaves alone.
Ref<Mesh> UnitQuad() {
  // The vertices run left to right along x and then along z, so index 1 is (0.5, -0.5) and index 3
  // is (0.5, 0.5) in x and z. Tests that pick single vertices rely on this order.
  Ref<Mesh> mesh = Mesh::Create("Quad");
  // The height 0.25 is not zero, so a lost or scaled y would show. The vertex at 9 lies far
  // outside the quad and belongs to no triangle, so a write past the fourth vertex would show too.
  mesh->SetVertices({{-0.5f, 0.25f, -0.5f}, {0.5f, 0.25f, -0.5f}, {-0.5f, 0.25f, 0.5f}, {0.5f, 0.25f, 0.5f}, {9, 9, 9}});
  mesh->SetTriangles({0, 2, 1, 1, 2, 3});
  return mesh;
}

class MeshScalerTest : public RQTest::GraphicsTest {};

struct ScaleCase {
  std::string Name;
  Vector3 Scale;
  float X;  // the half width written (0.5: left alone)
  float Z;
};

class ScaleMeshTest : public MeshScalerTest, public ::testing::WithParamInterface<ScaleCase> {};

// An axis is written as 0.5 times its scale, but only when that scale is far enough from 1. The
// cases put the limit between 0.001 and 0.0025: 1.001 leaves x at 0.5, while 1.0025 gives 0.50125.
// The y scale has no effect: a scale of 5 still leaves the height at 0.25.
TEST_P(ScaleMeshTest, HalfSizesPastTheThreshold) {
  const Ref<Mesh> mesh = UnitQuad();
  MeshScaler::ScaleMesh(mesh, GetParam().Scale);
  const float x = GetParam().X;
  const float z = GetParam().Z;
  EXPECT_THAT(mesh->Vertices(), ElementsAre(Near3({-x, 0.25f, -z}, 1e-6f), Near3({x, 0.25f, -z}, 1e-6f),
                                            Near3({-x, 0.25f, z}, 1e-6f), Near3({x, 0.25f, z}, 1e-6f),
                                            Near3({9, 9, 9}, 0.0f)));
  // The 9 comes from the fifth vertex, since the largest scaled half size in the cases is 1.5. The
  // bounds therefore cover the whole vertex list, not just the four corners.
  EXPECT_EQ(mesh->GetBounds().Max().x, 9.0f);  // recalculated
  EXPECT_THAT(Messages("Error"), IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(Scales, ScaleMeshTest,
                         ::testing::Values(ScaleCase{"XWithinTheThresholdZTripled", {1.001f, 1, 3}, 0.5f, 1.5f},
                                           ScaleCase{"XDoubledZAlone", {2, 5, 1}, 1.0f, 0.5f},
                                           ScaleCase{"Shrunk", {0.5f, 1, 0.2f}, 0.25f, 0.1f},
                                           ScaleCase{"JustPastTheThreshold", {1.0025f, 1, 0.9975f}, 0.50125f, 0.49875f},
                                           ScaleCase{"Unit", {1, 1, 1}, 0.5f, 0.5f}),
                         RQTest::CaseName{});

TEST_F(MeshScalerTest, AMissingMeshOrOneWithoutFourVerticesIsRefused) {
  // An empty mesh reference ends in an error line and a normal return, so the second call below
  // still runs and adds its own line.
  MeshScaler::ScaleMesh(Ref<Mesh>{}, {2, 2, 2});
  Ref<Mesh> small = Mesh::Create("Small");
  small->SetVertices({{0, 0, 0}, {1, 0, 0}, {0, 0, 1}});
  MeshScaler::ScaleMesh(small, {2, 2, 2});
  EXPECT_THAT(small->Vertices(), ElementsAre(Vector3{0, 0, 0}, Vector3{1, 0, 0}, Vector3{0, 0, 1}));
  EXPECT_THAT(Messages("Error"),
              ElementsAre("MeshScale.ScaleMesh.mesh is invalid",
                          "MeshScaler.ScaleMesh() failed - the mesh 'Small' has 3 vertices, not the four of a quad"));
}

TEST_F(MeshScalerTest, TheObjectFormScalesTheObjectsOwnInstance) {
  const ObjectRef object = Scene::CreateObject("Panel");
  const Ref<Mesh> shared = UnitQuad();
  object->AddScript<MeshFilter>()->SetSharedMesh(shared);
  // Only x is scaled here: 3 * 0.5 moves vertex 1 to 1.5, and its z stays at -0.5 because a scale
  // of 1 leaves that axis alone.
  MeshScaler::ScaleMesh(object, {3, 1, 1});
  const Ref<Mesh> own = object->GetScript<MeshFilter>()->SharedMesh();
  // The test stops here if no instance was made, because the checks below compare two meshes and
  // mean nothing if both names refer to the same one.
  ASSERT_NE(own, shared);
  EXPECT_EQ(own->Name(), "Quad Instance");
  EXPECT_THAT(own->Vertices()[1], Near3({1.5f, 0.25f, -0.5f}, 1e-6f));
  EXPECT_THAT(shared->Vertices()[1], Near3({0.5f, 0.25f, -0.5f}, 0.0f));
}

TEST_F(MeshScalerTest, TheObjectFormRefusesAuthoringModeAndObjectsWithoutAFilter) {
  const ObjectRef bare = Scene::CreateObject("Bare");
  MeshScaler::ScaleMesh(bare, {2, 1, 2});
  const ObjectRef object = Scene::CreateObject("Panel");
  const Ref<Mesh> shared = UnitQuad();
  object->AddScript<MeshFilter>()->SetSharedMesh(shared);
  // Play mode is switched off after the call on the bare object, so the first error can only come
  // from the absent filter and the second only from the mode.
  Platform::Headless::SetPlaying(false);
  MeshScaler::ScaleMesh(object, {2, 1, 2});
  EXPECT_EQ(object->GetScript<MeshFilter>()->SharedMesh(), shared);  // no instance made
  EXPECT_THAT(Messages("Error"),
              ElementsAre("MeshScaler :: ScaleMesh -> Bare has no meshfilter attached",
                          "You cannot scale a mesh in edit mode since you need it to be instanciated!"));
  // An empty object reference throws, unlike an empty mesh reference, which is logged. The call
  // comes after the message check so that it cannot disturb the expected list.
  EXPECT_THROW(MeshScaler::ScaleMesh(ObjectRef{}, {2, 1, 2}), Platform::MissingObjectError);
}

TEST_F(MeshScalerTest, TheObjectsScaleMovesIntoItsMesh) {
  const ObjectRef object = Scene::CreateObject("Panel");
  object->AddScript<MeshFilter>()->SetSharedMesh(UnitQuad());
  object->SetLocalScale({2, 7, 3});
  // The local scale goes into the vertices and is then set back to one. Vertex 3 becomes (2 * 0.5,
  // 0.25, 3 * 0.5) = (1, 0.25, 1.5). The y scale of 7 is dropped, not carried over, since the
  // scaler does not touch heights.
  MeshScaler::AdaptTransformScaleToMesh(object);
  EXPECT_EQ(object->LocalScale(), Vector3::One);
  const Ref<Mesh> own = object->GetScript<MeshFilter>()->SharedMesh();
  EXPECT_THAT(own->Vertices()[3], Near3({1, 0.25f, 1.5f}, 1e-6f));
  // A unit scale: nothing to do, no second instance.
  MeshScaler::AdaptTransformScaleToMesh(object);
  EXPECT_EQ(object->GetScript<MeshFilter>()->SharedMesh(), own);
}

TEST_F(MeshScalerTest, ARefusedAdaptKeepsTheUnitScaleAndTheMesh) {
  const ObjectRef object = Scene::CreateObject("Panel");
  const Ref<Mesh> shared = UnitQuad();
  object->AddScript<MeshFilter>()->SetSharedMesh(shared);
  object->SetLocalScale({2, 1, 2});
  Platform::Headless::SetPlaying(false);
  MeshScaler::AdaptTransformScaleToMesh(object);
  // Resetting the scale does not depend on the mesh being scaled. In authoring mode the mesh is
  // refused, yet the scale (2, 1, 2) still becomes one, so the object ends at the size of its
  // unscaled mesh.
  EXPECT_EQ(object->LocalScale(), Vector3::One);
  EXPECT_THAT(shared->Vertices()[3], Near3({0.5f, 0.25f, 0.5f}, 0.0f));
  EXPECT_EQ(object->GetScript<MeshFilter>()->SharedMesh(), shared);
}

}  // namespace
