// Mapping a mesh's UVs once into a given rectangle: in the editor on Windows and macOS through the
// mesh filter, a skinned renderer's shared mesh anywhere, a second call mapping again, and the line
// for an object without a usable mesh.

#include "toolkit/graphics/mesh/ModifyUVForSpriteAtlas.h"

#include <string>
#include <vector>

#include "platform/device/Application.h"
#include "platform/headless/Headless.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Primitives.h"
#include "tests/toolkit/graphics/GraphicsTest.h"

namespace {

using Platform::ERuntimePlatform;
using Platform::Mesh;
using Platform::MeshFilter;
using Platform::ObjectRef;
using Platform::Ref;
using Platform::Vector2;
using RQTest::Messages;
using RQTools::Graphics::ModifyUVForSpriteAtlas;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The order is that of the quad's vertices: bottom left, bottom right, top left, top right. The
// expected lists below use the same order.
const std::vector<Vector2> c_Full{{0.0f, 0.0f}, {1.0f, 0.0f}, {0.0f, 1.0f}, {1.0f, 1.0f}};

class ModifyUVForSpriteAtlasTest : public RQTest::GraphicsTest {};

struct PlatformCase {
  std::string Name;
  ERuntimePlatform Platform;
  bool Playing;
  bool Mapped;
};

class ModifyUVForSpriteAtlasPlatformTest : public ModifyUVForSpriteAtlasTest,
                                           public ::testing::WithParamInterface<PlatformCase> {};

TEST_P(ModifyUVForSpriteAtlasPlatformTest, MapsTheFilterMeshInTheEditorOnly) {
  const PlatformCase& c = GetParam();
  // Platform and play mode are set before the quad and the component exist, so whatever they look
  // up on creation already sees the values of the case.
  Platform::Headless::SetPlatform(c.Platform);
  Platform::Headless::SetPlaying(c.Playing);
  ObjectRef quad = Platform::UI::Primitives::CreateQuad("Q");
  auto filter = quad->GetScript<MeshFilter>();
  // The shared mesh is kept from before the call, since while playing the filter holds a different
  // mesh afterwards.
  const Ref<Mesh> shared = filter->SharedMesh();
  auto component = quad->AddScript<ModifyUVForSpriteAtlas>();
  // Each UV becomes position + uv * size, so (1, 1) lands on (0.5 + 0.5, 0.25 + 0.5) = (1, 0.75)
  // and (0, 0) on the position itself.
  component->ModifyUV({0.5f, 0.25f}, {0.5f, 0.5f});
  const std::vector<Vector2> mapped{{0.5f, 0.25f}, {1.0f, 0.25f}, {0.5f, 0.75f}, {1.0f, 0.75f}};
  if (!c.Mapped) {
    EXPECT_EQ(shared->GetUVs(0), c_Full);
    EXPECT_THAT(Messages("Errors"), ElementsAre("Mesh not found on Q"));
    return;
  }
  EXPECT_THAT(Messages("Errors"), IsEmpty());
  // While playing the object's own instance, outside play the shared mesh.
  EXPECT_EQ(filter->SharedMesh() != shared, c.Playing);
  EXPECT_EQ(filter->SharedMesh()->GetUVs(0), mapped);
  // Outside play the shared mesh is the one written, so every object that uses it sees the change.
  // While playing it must still hold the full square.
  EXPECT_EQ(shared->GetUVs(0) == c_Full, c.Playing);
}

// Being an editor is not enough: the Linux editor is refused with the same line as Android.
INSTANTIATE_TEST_SUITE_P(Cases, ModifyUVForSpriteAtlasPlatformTest,
                         ::testing::Values(PlatformCase{"WindowsEditorPlaying", ERuntimePlatform::WindowsEditor, true, true},
                                           PlatformCase{"OSXEditorAuthoring", ERuntimePlatform::OSXEditor, false, true},
                                           PlatformCase{"LinuxEditor", ERuntimePlatform::LinuxEditor, true, false},
                                           PlatformCase{"Android", ERuntimePlatform::Android, true, false}),
                         RQTest::CaseName{});

TEST_F(ModifyUVForSpriteAtlasTest, ASkinnedMeshIsMappedAgainAtEachCall) {
  ObjectRef body = Platform::Scene::CreateObject("Body");
  auto skinned = body->AddScript<Platform::SkinnedMeshRenderer>();
  // The skinned renderer's mesh is written in place even while playing, so the test works on an
  // instance and leaves the primitive's common mesh alone.
  const Ref<Mesh> mesh = Mesh::Instantiate(Platform::UI::Primitives::UnitQuad(), "Body");
  skinned->SetSharedMesh(mesh);
  auto component = body->AddScript<ModifyUVForSpriteAtlas>();
  component->ModifyUV({0.5f, 0.0f}, {0.5f, 0.5f});
  // The second call starts from the UVs the first one left and keeps no memory of the originals.
  // The right edge stays at 0.5 + 1 * 0.5 = 1, but the left edge moves from 0.5 to 0.5 + 0.5 * 0.5
  // = 0.75, and the top from 0.5 to 0.25.
  component->ModifyUV({0.5f, 0.0f}, {0.5f, 0.5f});
  const std::vector<Vector2> twice{{0.75f, 0.0f}, {1.0f, 0.0f}, {0.75f, 0.25f}, {1.0f, 0.25f}};
  EXPECT_EQ(mesh->GetUVs(0), twice);
  EXPECT_THAT(Messages("Errors"), IsEmpty());
}

}  // namespace
