// The render pass in the frame (between the late-frame pass and OnGUI, cameras in AllCameras order,
// the camera notices around each render, the backend's records), Camera::Render alone, the default
// rasteriser's clearing and a pluggable one; shaders by name.

#include <gmock/gmock.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/headless/Headless.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderPass.h"
#include "platform/render/Shader.h"
#include "platform/resources/RenderTexture.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "tests/platform/PlatformTest.h"

namespace PlatformTests {
namespace {

using Platform::Camera;
using Platform::Color;
using Platform::Color32;
using Platform::ECameraClearFlags;
using Platform::ObjectRef;
using Platform::Ref;
using Platform::RenderPass;
using Platform::RenderTexture;
using Platform::Scene;
using Platform::Shader;
using ::testing::ElementsAre;

// Runs cameras through whole headless frames and through a direct render, then compares the order
// of events with an expected list. The listener scripts and the test's own rasteriser append to
// this one shared list, so notices, drawing and frame callbacks can be checked as a single
// sequence. The list outlives each test, so the fixture clears it at set-up. The backend's render
// records are read separately and confirm which camera drew into which target.
std::vector<std::string>& Calls() {
  static std::vector<std::string> calls;
  return calls;
}

class Listener : public Platform::Script {
 public:
  explicit Listener(std::string tag) : m_Tag(std::move(tag)) {}

 protected:
  void OnLateFrame() override { Calls().push_back(m_Tag + ".LateFrame"); }
  void OnPreCull() override { Calls().push_back(m_Tag + ".PreCull"); }
  void OnPreRender() override { Calls().push_back(m_Tag + ".PreRender"); }
  void OnPostRender() override { Calls().push_back(m_Tag + ".PostRender"); }
  void OnGUI() override { Calls().push_back(m_Tag + ".GUI"); }

 private:
  std::string m_Tag;
};

class RenderPassTest : public PlatformTest {
 protected:
  void SetUp() override {
    PlatformTest::SetUp();
    Calls().clear();
  }
  Ref<Camera> AddCamera(const std::string& name) {
    ObjectRef object = Scene::CreateObject(name);
    auto camera = object->AddScript<Camera>();
    // The listener sits on the camera's own object and carries its name, so each entry shows whose
    // notice it was.
    object->AddScript<Listener>(name);
    return camera;
  }
};

TEST_F(RenderPassTest, EachEnabledCameraRendersBetweenTheLateFrameAndOnGUI) {
  auto first = AddCamera("A");
  auto second = AddCamera("B");
  auto off = AddCamera("C");
  // Only the camera is disabled: its listener still logs the late frame and the GUI, but no render
  // notices.
  off->SetEnabled(false);
  // Left without a Create call, so that the check at the end shows the render made it.
  auto target = std::make_shared<RenderTexture>(2, 2, 16);
  second->SetTargetTexture(target);
  second->SetCullingMask(1 << 3);
  std::vector<std::string> rasterised;
  // A null target stands for the screen. Logging the draw among the notices places it between
  // PreRender and PostRender.
  RenderPass::SetRasterizer([&](const Camera& camera, RenderTexture* into) {
    rasterised.push_back(camera.Name() + (into ? "->target" : "->screen"));
    Calls().push_back(camera.Name() + ".Draw");
  });
  Platform::Headless::Step();
  EXPECT_THAT(rasterised, ElementsAre("A->screen", "B->target"));
  EXPECT_THAT(Calls(), ElementsAre("A.LateFrame", "B.LateFrame", "C.LateFrame", "A.PreCull", "A.PreRender", "A.Draw", "A.PostRender",
                                   "B.PreCull", "B.PreRender", "B.Draw", "B.PostRender", "A.GUI", "B.GUI", "C.GUI"));
  const auto renders = Platform::Headless::Renders();
  // Stops the test if a record is missing, since both are read by index below.
  ASSERT_EQ(renders.size(), 2u);
  EXPECT_EQ(renders[0].CameraId, first->Id());
  EXPECT_EQ(renders[0].Target, nullptr);
  EXPECT_EQ(renders[0].CullingMask, Camera::c_AllLayers);
  EXPECT_EQ(renders[1].CameraName, "B");
  EXPECT_EQ(renders[1].Target, target.get());
  EXPECT_EQ(renders[1].CullingMask, 1 << 3);
  EXPECT_TRUE(target->IsCreated());
}

TEST_F(RenderPassTest, RenderDrawsOneCameraAndTheDefaultClearsAsTheFlagsSay) {
  struct Case {
    ECameraClearFlags flags;
    bool cleared;
  };
  for (const Case c : {Case{ECameraClearFlags::Skybox, true}, Case{ECameraClearFlags::SolidColor, true},
                       Case{ECameraClearFlags::Depth, false}, Case{ECameraClearFlags::Nothing, false}}) {
    auto camera = AddCamera("Cam");
    camera->SetEnabled(false);  // Render works on a disabled camera too
    auto target = std::make_shared<RenderTexture>(2, 1, 0);
    // The texture must exist before the fill, so that there are old pixels for the flags to keep
    // or clear.
    target->Create();
    // A value unlike both the red background and zero, so a kept pixel cannot be mistaken for a
    // cleared one.
    target->Fill(Color32{9, 9, 9, 9});
    camera->SetTargetTexture(target);
    camera->SetClearFlags(c.flags);
    camera->SetBackgroundColor(Color{1.0f, 0.0f, 0.0f, 1.0f});
    // The records add up over the turns of the loop, so the count is compared with the one taken
    // just before the step.
    const auto before = Platform::Headless::Renders().size();
    Platform::Headless::Step();  // the listener begins; the disabled camera is not in the pass
    EXPECT_EQ(Platform::Headless::Renders().size(), before);
    Calls().clear();
    camera->Render();
    // A colour channel of 1.0 becomes the byte 255.
    EXPECT_EQ(target->GetPixel(1, 0), c.cleared ? (Color32{255, 0, 0, 255}) : (Color32{9, 9, 9, 9}));
    EXPECT_THAT(Calls(), ElementsAre("Cam.PreCull", "Cam.PreRender", "Cam.PostRender"));
    // Removes the camera and its listener, so the next turn's log holds one listener's entries
    // again.
    Scene::Destroy(camera->GameObject());
  }
}

TEST_F(RenderPassTest, ShadersByNameAndTheEngineResetKeepsOnlyTheBuiltIn) {
  const auto unlit = Shader::Find("Unlit/Texture");
  ASSERT_TRUE(unlit);
  EXPECT_TRUE(unlit->HasProperty("_MainTex"));
  EXPECT_FALSE(unlit->HasProperty("_Color"));
  // An unknown name gives an empty result.
  EXPECT_FALSE(Shader::Find("Custom/Tint"));
  Shader::Register("Custom/Tint", {"_Tint", "_MainTex"});
  EXPECT_TRUE(Shader::Find("Custom/Tint")->HasProperty("_Tint"));
  Platform::Headless::Reset();
  EXPECT_FALSE(Shader::Find("Custom/Tint"));
  // Registered shaders go with the reset, but the built-in one can be found without registering it
  // again.
  EXPECT_TRUE(Shader::Find("Unlit/Texture"));
}

}  // namespace
}  // namespace PlatformTests
