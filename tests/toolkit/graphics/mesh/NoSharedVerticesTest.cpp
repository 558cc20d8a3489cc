// Unshared vertices: one vertex per triangle corner in the object's own mesh instance, both normal
// modes, the UV hook, and objects without a mesh; the component switches itself off in every case.

#include "toolkit/graphics/mesh/NoSharedVertices.h"

#include <vector>

#include "platform/render/MeshFilter.h"
#include "platform/scene/Scene.h"
#include "tests/toolkit/graphics/GraphicsTest.h"
#include "toolkit/graphics/mesh/MeshCreator.h"

namespace {

using Platform::Mesh;
using Platform::MeshFilter;
using Platform::ObjectRef;
using Platform::Ref;
using Platform::Scene;
using Platform::Vector2;
using Platform::Vector3;
using RQTest::Near3;
using RQTools::Graphics::MeshCreator;
using RQTools::Graphics::NoSharedVertices;
using ::testing::Each;
using ::testing::ElementsAre;
using ::testing::SizeIs;

class NoSharedVerticesTest : public RQTest::GraphicsTest {
 protected:
  // An inactive object holding a 2 x 1 quad (6 shared vertices, 4 triangles), with the given normals.
  ObjectRef Holder(std::vector<Vector3> normals = {}) {
    const ObjectRef object = Scene::CreateObject("Holder");
    object->SetActive(false);
    m_Shared = MeshCreator::CreateQuad({0, 0, 0}, {2, 0, 0}, {2, 1, 0}, {0, 1, 0}, Vector2{2, 1});
    if (!normals.empty()) m_Shared->SetNormals(std::move(normals));
    object->AddScript<MeshFilter>()->SetSharedMesh(m_Shared);
    return object;
  }

  Ref<Mesh> m_Shared;
};

TEST_F(NoSharedVerticesTest, EveryCornerGetsAVertexOfItsOwnInTheObjectsInstance) {
  const ObjectRef object = Holder();
  const std::vector<Vector3> old = m_Shared->Vertices();
  const std::vector<int> oldTriangles = m_Shared->Triangles();
  const auto component = object->AddScript<NoSharedVertices>();
  object->SetActive(true);  // wakes it: the work, then it switches off
  EXPECT_FALSE(component->Enabled());
  const Ref<Mesh> own = object->GetScript<MeshFilter>()->SharedMesh();
  ASSERT_NE(own, m_Shared);
  EXPECT_EQ(own->Name(), "RQQuad Instance");
  ASSERT_EQ(own->VertexCount(), 12);
  EXPECT_EQ(own->SubMeshCount(), 1);
  for (int k = 0; k < 12; ++k) {
    EXPECT_EQ(own->Triangles()[static_cast<std::size_t>(k)], k);
    EXPECT_EQ(own->Vertices()[static_cast<std::size_t>(k)], old[static_cast<std::size_t>(oldTriangles[static_cast<std::size_t>(k)])]);
  }
  // Per-face normals: the flat quad's, one per corner; the bounds around the corners.
  EXPECT_THAT(own->Normals(), SizeIs(12));
  EXPECT_THAT(own->Normals(), Each(Near3({0, 0, -1}, 1e-6f)));
  EXPECT_EQ(own->GetBounds(), (Platform::Bounds{{1, 0.5f, 0}, {1, 0.5f, 0}}));
  EXPECT_THAT(own->GetUVs(0), SizeIs(12));  // resized; rebuilding them is the UV hook's work
  // The shared mesh is left as it was.
  EXPECT_EQ(m_Shared->VertexCount(), 6);
  EXPECT_EQ(m_Shared->Triangles(), oldTriangles);
}

TEST_F(NoSharedVerticesTest, WithoutPerFaceNormalsTheSumIsSharedByEveryVertex) {
  const ObjectRef object = Holder({{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0, 0, 1}, {0, 0, 0}, {0, 0, 0}});
  object->AddScriptPrepared<NoSharedVertices>([](NoSharedVertices& c) { c.m_PerFaceNormals = false; });
  object->SetActive(true);
  const Ref<Mesh> own = object->GetScript<MeshFilter>()->SharedMesh();
  ASSERT_THAT(own->Normals(), SizeIs(12));
  EXPECT_THAT(own->Normals(), Each(Near3(Platform::Normalized(Vector3{1, 1, 2}), 1e-6f)));
}

class UVRebuilder : public NoSharedVertices {
 public:
  std::vector<Vector3> seen;

 protected:
  void AdjustUV(const Ref<Mesh>& mesh, const std::vector<Vector3>& vertices) override {
    seen = vertices;
    std::vector<Vector2> uvs;
    for (const Vector3& v : vertices)
      uvs.push_back({v.x, v.y});
    mesh->SetUVs(0, std::move(uvs));
  }
};

TEST_F(NoSharedVerticesTest, ADerivedComponentRebuildsTheUVsForTheNewVertices) {
  const ObjectRef object = Holder();
  const auto component = object->AddScript<UVRebuilder>();
  object->SetActive(true);
  const Ref<Mesh> own = object->GetScript<MeshFilter>()->SharedMesh();
  EXPECT_EQ(component->seen, own->Vertices());
  EXPECT_EQ(own->GetUVs(0)[1], (Vector2{0, 1}));  // corner 1 is vertex p + W = 3, at (0, 1)
}

TEST_F(NoSharedVerticesTest, AnObjectWithoutAMeshGetsTheEngineLineAndTheComponentSwitchesOff) {
  const ObjectRef bare = Scene::CreateObject("Bare");
  const auto first = bare->AddScript<NoSharedVertices>();
  const ObjectRef empty = Scene::CreateObject("Empty");
  empty->AddScript<MeshFilter>();
  const auto second = empty->AddScript<NoSharedVertices>();
  EXPECT_FALSE(first->Enabled());
  EXPECT_FALSE(second->Enabled());
  EXPECT_FALSE(empty->GetScript<MeshFilter>()->SharedMesh());
  std::vector<std::string> plain;
  for (const auto& entry : Platform::Headless::ConsoleEntries())
    plain.push_back(entry.Text);
  EXPECT_THAT(plain, ElementsAre("No mesh on the selected object", "No mesh on the selected object"));
  EXPECT_EQ(Platform::Headless::ConsoleEntries()[0].Level, Platform::ELogLevel::Plain);
}

}  // namespace
