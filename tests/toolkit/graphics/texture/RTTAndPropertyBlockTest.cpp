// The render-to-texture component (built inactive, Toggle, the quad's size and place, the other
// cameras' targets and masks both ways, cameras gone meanwhile, removal while on) and the material
// property component (colour property names, blocks set on the renderer, render queues shared and
// instanced, an object without a renderer).

#include <gmock/gmock.h>

#include <memory>
#include <string>

#include "platform/headless/Headless.h"
#include "platform/render/Camera.h"
#include "platform/render/Shader.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/render/Material.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Primitives.h"
#include "tests/support/FreshProcessTest.h"
#include "toolkit/graphics/texture/RQMaterialPropertyBlock.h"
#include "toolkit/graphics/texture/RTTHelper.h"

namespace {

using Platform::Camera;
using Platform::Color;
using Platform::ObjectRef;
using Platform::Scene;
using Platform::Material;
using Platform::Renderer;
using RQTools::RQMaterialPropertyBlock;
using RQTools::RTTHelper;

// The screen is set before a helper is built, because the render texture and the quad take their
// size from it. Unequal sides make a swapped width and height show.
class RTTHelperTest : public RQTest::FreshProcessTest {
 protected:
  void SetUp() override {
    FreshProcessTest::SetUp();
    Platform::Headless::SetScreen(200, 100);
  }
};

TEST_F(RTTHelperTest, BuiltInactiveAndToggledOn) {
  // This camera exists before the helper, so the test can show that building the helper leaves it
  // alone and that only switching on redirects it.
  auto main = Scene::CreateObject("Main")->AddScript<Camera>();
  auto helper = Scene::CreateObject("RTT")->AddScript<RTTHelper>();
  ASSERT_TRUE(helper);
  EXPECT_FALSE(helper->Active());
  EXPECT_EQ(main->TargetTexture(), nullptr);
  EXPECT_EQ(main->CullingMask(), Camera::c_AllLayers);
  ObjectRef cameraObject = helper->RTTCamera()->GameObject();
  ObjectRef quad = helper->QuadRenderer()->GameObject();
  EXPECT_EQ(cameraObject->Name(), "RTTCamera");
  EXPECT_EQ(quad->Name(), "RTTQuad");
  EXPECT_FALSE(cameraObject->ActiveSelf());
  EXPECT_FALSE(quad->ActiveSelf());
  EXPECT_EQ(quad->Layer(), 31);
  EXPECT_TRUE(helper->RTTCamera()->Orthographic());
  EXPECT_EQ(helper->RTTCamera()->ClearFlags(), Platform::ECameraClearFlags::Depth);
  // The helper's camera sees just layer 31, the one the quad is on, so it draws the quad and none
  // of the scene's other layers.
  EXPECT_EQ(helper->RTTCamera()->CullingMask(), 1 << 31);
  const auto& target = helper->GetRenderTexture();
  // The render texture has the size of the screen, so the quad shows it pixel for pixel.
  EXPECT_EQ(target->Width(), 200);
  EXPECT_EQ(target->Height(), 100);
  EXPECT_EQ(target->Depth(), 8);
  EXPECT_TRUE(target->IsCreated());
  EXPECT_EQ(target->FilterMode(), Platform::EFilterMode::Point);
  EXPECT_EQ(helper->GetMaterial()->Name(), "RTTMaterial");
  EXPECT_EQ(helper->GetMaterial()->Shader(), "Unlit/Texture");
  EXPECT_EQ(helper->GetMaterial()->MainTexture(), target);
  EXPECT_EQ(helper->QuadRenderer()->SharedMaterial(), helper->GetMaterial());
  // Orthographic size 5: 10 high, twice as wide on a 200 x 100 screen.
  EXPECT_FLOAT_EQ(quad->LocalScale().y, 10.0f);
  EXPECT_FLOAT_EQ(quad->LocalScale().x, 20.0f);
  // The quad is shifted left by 1 / width, here 1 / 200 of a unit, and stands one unit along z.
  EXPECT_FLOAT_EQ(quad->WorldPosition().x, -1.0f / 200);
  EXPECT_FLOAT_EQ(quad->WorldPosition().z, 1.0f);

  // Switching on turns the flow round: the other camera now renders into the texture, and the
  // helper's camera, which has no target, draws the quad carrying it. The other camera loses layer
  // 31, otherwise it would draw the quad into the very texture the quad shows.
  helper->Toggle();
  EXPECT_TRUE(helper->Active());
  EXPECT_TRUE(cameraObject->ActiveSelf());
  EXPECT_EQ(main->TargetTexture(), target);
  EXPECT_EQ(helper->RTTCamera()->TargetTexture(), nullptr);
  EXPECT_EQ(main->CullingMask(), ~(1 << 31));
}

TEST_F(RTTHelperTest, MasksAreRestoredAndGivenMaterialsKept) {
  auto few = Scene::CreateObject("Few")->AddScript<Camera>();
  // The mask includes layer 31, so removing the bit and bringing it back are both visible: 4 while
  // on, and both bits again after.
  few->SetCullingMask((1 << 2) | (1 << 31));
  auto gone = Scene::CreateObject("Gone")->AddScript<Camera>();
  auto given = std::make_shared<Material>(Platform::Shader::Find("Unlit/Texture"), "Mine");
  // The material is handed over in the preparation callback, so the component finds it while
  // building and gives it the render texture instead of making a material of its own.
  auto helper = Scene::CreateObject("RTT")->AddScriptPrepared<RTTHelper>([&](RTTHelper& h) { h.SetMaterial(given); });
  EXPECT_EQ(helper->GetMaterial(), given);
  EXPECT_EQ(given->MainTexture(), helper->GetRenderTexture());
  // If the second call saved the masks again, it would keep the reduced 1 << 2 as the original and
  // layer 31 would be lost on switching off.
  helper->Activate(true);
  helper->Activate(true);  // twice: the first masks are the ones kept
  EXPECT_EQ(few->CullingMask(), 1 << 2);
  // This camera goes away while the helper still holds its saved state. The step lets the
  // destruction take effect, and switching off must then pass over it and still restore the other
  // camera.
  Scene::Destroy(gone->GameObject());
  Platform::Headless::Step();
  helper->Activate(false);
  EXPECT_EQ(few->CullingMask(), (1 << 2) | (1 << 31));
  EXPECT_EQ(few->TargetTexture(), nullptr);
  EXPECT_FALSE(helper->QuadRenderer()->GameObject()->ActiveSelf());

  helper->Activate(true);
  // Only the component is destroyed, while it is on. It has to restore the cameras itself on the
  // way out, since nobody calls Activate(false).
  Scene::Destroy(helper);
  Platform::Headless::Step();
  EXPECT_EQ(few->CullingMask(), (1 << 2) | (1 << 31));
  EXPECT_EQ(few->TargetTexture(), nullptr);
}

class PropertyBlockTest : public RQTest::FreshProcessTest {
 protected:
  // Both settings are made in the preparation callback, before the component starts. The second
  // name matters only for the kind Other.
  static Platform::Ref<RQMaterialPropertyBlock> AddTo(ObjectRef object, RQMaterialPropertyBlock::EColorProperty kind,
                                                      std::string other = {}) {
    return object->AddScriptPrepared<RQMaterialPropertyBlock>([&](RQMaterialPropertyBlock& c) {
      c.SetColorPropertyKind(kind);
      c.SetOtherColorProperty(other);
    });
  }
};

TEST_F(PropertyBlockTest, ColorPropertyNames) {
  using K = RQMaterialPropertyBlock::EColorProperty;
  // The named kinds ignore the other name, as the "x" beside Color shows. Other puts an underscore
  // in front when it is missing, so "Tint" and "_Tint" give the same property.
  const struct {
    K kind;
    std::string other, expected;
  } cases[] = {{K::Color, "x", "_Color"}, {K::EmissionColor, "", "_EmissionColor"}, {K::BaseColor, "", "_BaseColor"},
               {K::Other, "Tint", "_Tint"},  {K::Other, "_Tint", "_Tint"},        {K::Other, "", "_"}};
  for (const auto& c : cases) {
    auto component = AddTo(Platform::UI::Primitives::CreateQuad(), c.kind, c.other);
    EXPECT_EQ(component->ColorPropertyName(), c.expected);
    // The component is not enabled, yet its property name can still be asked for.
    EXPECT_FALSE(component->Enabled());
  }
}

TEST_F(PropertyBlockTest, BlocksReachTheRendererAndQueuesSharedOrInstanced) {
  ObjectRef quad = Platform::UI::Primitives::CreateQuad();
  auto renderer = quad->GetScript<Renderer>();
  auto shared = std::make_shared<Material>(Platform::Shader::Find("Unlit/Texture"), "Shared");
  renderer->SetSharedMaterial(shared);
  auto component = AddTo(quad, RQMaterialPropertyBlock::EColorProperty::Other, "Tint");
  component->SetColor(Color{0, 1, 0, 1});
  // The argument's C++ type chooses what is stored: 0.5f sets a float and 3 an int.
  component->SetProperty(0.5f, "_Level");
  component->SetProperty(3, "_Mode");
  // The values are read back from the renderer, not from the component, which proves that the
  // block was set there. The three values must stand together, so a later set may not drop an
  // earlier one.
  Platform::MaterialPropertyBlock block;
  renderer->GetPropertyBlock(block);
  EXPECT_EQ(block.GetColor("_Tint"), (Color{0, 1, 0, 1}));
  EXPECT_EQ(block.GetFloat("_Level"), 0.5f);
  EXPECT_EQ(block.GetInt("_Mode"), 3);
  EXPECT_FALSE(renderer->HasInstances());

  // With true the queue goes to the shared material, so other users of that material are affected
  // and no instance is made.
  component->SetRenderQueue(3100, true);
  EXPECT_EQ(shared->RenderQueue(), 3100);
  EXPECT_FALSE(renderer->HasInstances());
  // With false the renderer gets its own copy: the shared material stays at 3100 while the
  // instance has 2450.
  component->SetRenderQueue(2450, false);
  EXPECT_EQ(shared->RenderQueue(), 3100);
  EXPECT_EQ(renderer->GetMaterial()->RenderQueue(), 2450);
  EXPECT_EQ(renderer->GetMaterial()->Name(), "Shared (Instance)");
}

TEST_F(PropertyBlockTest, WithoutARendererNothingHappens) {
  auto component = AddTo(Scene::CreateObject("Bare"), RQMaterialPropertyBlock::EColorProperty::Color);
  EXPECT_EQ(component->PropertyBlock(), nullptr);
  // The missing renderer has been reported once by now. The calls after this check only have to
  // return without harm, and the property name still works because it depends on the kind alone.
  EXPECT_THAT(RQTest::Messages("Error"), ::testing::ElementsAre("RQMaterialPropertyBlock.Renderer is invalid"));
  component->SetColor(Color{1, 1, 1, 1});
  component->SetProperty(1.0f, "_X");
  component->SetRenderQueue(10, true);
  EXPECT_EQ(component->ColorPropertyName(), "_Color");
}

}  // namespace
