// Copying UV set 0 into another set once at creation: the target set, an existing second set left
// alone, the object's own instance, a channel outside the sets and an object without a mesh filter;
// the component removes itself in every case.

#include "toolkit/graphics/mesh/UVCopier.h"

#include <string>
#include <vector>

#include "platform/headless/Headless.h"
#include "platform/render/MeshFilter.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Primitives.h"
#include "tests/toolkit/graphics/GraphicsTest.h"

namespace {

using Platform::Mesh;
using Platform::MeshFilter;
using Platform::ObjectRef;
using Platform::Ref;
using Platform::Vector2;
using RQTest::Messages;
using RQTools::Graphics::UVCopier;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

const std::vector<Vector2> c_First{{0.0f, 0.0f}, {1.0f, 0.0f}, {0.0f, 1.0f}, {1.0f, 1.0f}};
const std::vector<Vector2> c_Second{{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}};

class UVCopierTest : public RQTest::GraphicsTest {
 protected:
  // A quad with a mesh of its own, and the copier added with its fields; one frame lets it go.
  static Ref<Mesh> Run(int channel, bool shared, bool withSecondSet, ObjectRef& quad) {
    quad = Platform::UI::Primitives::CreateQuad("Q");
    Ref<Mesh> mesh = Mesh::Instantiate(Platform::UI::Primitives::UnitQuad(), "Own");
    if (withSecondSet) mesh->SetUVs(1, c_Second);
    quad->GetScript<MeshFilter>()->SetSharedMesh(mesh);
    auto copier = quad->AddScriptPrepared<UVCopier>([&](UVCopier& c) {
      c.SetUVChannel(channel);
      c.SetSharedMesh(shared);
    });
    Platform::Headless::Step();
    EXPECT_FALSE(copier);
    EXPECT_FALSE(quad->GetScript<UVCopier>());
    return mesh;
  }
};

struct CopyCase {
  std::string Name;
  int Channel;
  bool WithSecondSet;
  int CheckedSet;
  std::vector<Vector2> Expected;
  std::vector<std::string> Errors;
};

class UVCopierCaseTest : public UVCopierTest, public ::testing::WithParamInterface<CopyCase> {};

TEST_P(UVCopierCaseTest, CopiesOnceAndRemovesItself) {
  const CopyCase& c = GetParam();
  ObjectRef quad;
  const Ref<Mesh> mesh = Run(c.Channel, true, c.WithSecondSet, quad);
  EXPECT_EQ(mesh->GetUVs(c.CheckedSet), c.Expected);
  EXPECT_EQ(mesh->GetUVs(0), c_First);
  EXPECT_EQ(Messages("Error"), c.Errors);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UVCopierCaseTest,
    ::testing::Values(CopyCase{"SecondSet", 1, false, 1, c_First, {}},
                      CopyCase{"OtherSet", 3, false, 3, c_First, {}},
                      // The test looks at set 1 whatever the target.
                      CopyCase{"SecondSetPresent", 1, true, 1, c_Second, {}},
                      CopyCase{"SecondSetPresentOtherTarget", 3, true, 3, {}, {}},
                      CopyCase{"ChannelAbove", 8, false, 1, {}, {"UVCopier - UV channel 8 is outside 0 to 7"}},
                      CopyCase{"ChannelBelow", -1, false, 1, {}, {"UVCopier - UV channel -1 is outside 0 to 7"}}),
    RQTest::CaseName{});

TEST_F(UVCopierTest, TheObjectsOwnInstanceLeavesTheSharedMeshAlone) {
  ObjectRef quad;
  const Ref<Mesh> shared = Run(2, false, false, quad);
  const Ref<Mesh> own = quad->GetScript<MeshFilter>()->SharedMesh();
  EXPECT_NE(own, shared);
  EXPECT_EQ(own->Name(), "Own Instance");
  EXPECT_EQ(own->GetUVs(2), c_First);
  EXPECT_THAT(shared->GetUVs(2), IsEmpty());
}

TEST_F(UVCopierTest, WithoutAMeshFilterItOnlyRemovesItself) {
  ObjectRef bare = Platform::Scene::CreateObject("Bare");
  auto copier = bare->AddScript<UVCopier>();
  Platform::Headless::Step();
  EXPECT_FALSE(copier);
  EXPECT_THAT(Messages("Error"), ElementsAre("UVCopier.MeshFilter is invalid"));
}

}  // namespace
