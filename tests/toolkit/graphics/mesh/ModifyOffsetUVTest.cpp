// Texture scrolling: the three styles frame by frame from the material's main texture offset, the
// pause, the offset written to the chosen property, ResetScript, an object without a renderer and a
// style outside the enumeration.

#include "toolkit/graphics/mesh/ModifyOffsetUV.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "platform/headless/Headless.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Primitives.h"
#include "tests/toolkit/graphics/GraphicsTest.h"

namespace {

using Platform::ObjectRef;
using Platform::Ref;
using Platform::Vector2;
using Platform::Vector3;
using RQTest::Messages;
using RQTest::Near2;
using RQTools::Graphics::ModifyOffsetUV;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

using EStyle = ModifyOffsetUV::EStyle;

class ModifyOffsetUVTest : public RQTest::GraphicsTest {
 protected:
  // A quad whose material's main texture starts at `offset`.
  static ObjectRef Quad(Vector2 offset) {
    ObjectRef quad = Platform::UI::Primitives::CreateQuad("Water");
    auto material = std::make_shared<Platform::Material>("Mat");
    // The offset is set on the main texture because that is where the component takes its starting
    // offset from, even when it later writes to another property.
    material->SetTextureOffset(Platform::Material::c_MainTexture, offset);
    quad->GetScript<Platform::MeshRenderer>()->SetSharedMaterial(material);
    return quad;
  }
  static Ref<ModifyOffsetUV> Add(const ObjectRef& object, Vector3 modifier, EStyle style) {
    // Modifier and style are set inside the preparation callback, so the component already has
    // them when it starts and no frame runs with default values.
    return object->AddScriptPrepared<ModifyOffsetUV>([&](ModifyOffsetUV& m) {
      m.SetOffsetModifier(modifier);
      m.SetStyle(style);
    });
  }
};

struct StyleCase {
  std::string Name;
  EStyle Style;
  Vector3 Modifier;
  // Frames add up from this value. With a start of (1, 2) and a modifier of (0.5, -1), a frame of
  // 0.1 s adds (0.05, -0.1), which gives (1.05, 1.9) after the first frame.
  Vector2 Start;
  // The offset after each of three frames of 0.1 s.
  std::vector<Vector2> Offsets;
};

// The expected path for the modifier (1, 0.2, 3): x advances by 1 * 0.1 a frame and y is cos(x *
// 3) * 0.2. At x = 0.1 that is cos(0.3) * 0.2, about 0.191. The constants repeat the modifier of
// the case, so both must change together.
Vector2 Horizontal(float x) { return {x, std::cos(x * 3.0f) * 0.2f}; }
// The same for the modifier (0.5, 9, 2): y advances by 0.5 * 0.1 a frame and x is sin(y * 2) *
// 0.5. At y = 0.05 that is sin(0.1) * 0.5, about 0.0499. The 9 appears nowhere, which is what
// shows that m.y has no influence.
Vector2 Vertical(float y) { return {std::sin(y * 2.0f) * 0.5f, y}; }

class ModifyOffsetUVStyleTest : public ModifyOffsetUVTest, public ::testing::WithParamInterface<StyleCase> {};

TEST_P(ModifyOffsetUVStyleTest, MovesTheOffsetEachFrame) {
  const StyleCase& c = GetParam();
  ObjectRef quad = Quad(c.Start);
  auto component = Add(quad, c.Modifier, c.Style);
  auto material = quad->GetScript<Platform::MeshRenderer>()->GetMaterial();
  for (const Vector2& expected : c.Offsets) {
    // One frame at a time, so the path itself is checked and not just its end. The component's own
    // offset and the one on the material must agree after every step.
    Platform::Headless::Step(1, 0.1f);
    EXPECT_THAT(component->CurrentOffset(), Near2(expected, 1e-5f));
    EXPECT_THAT(material->GetTextureOffset("_MainTex"), Near2(expected, 1e-5f));
  }
  EXPECT_EQ(component->GetMaterial(), material);  // the renderer's own instance
  EXPECT_THAT(Messages("Error"), IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ModifyOffsetUVStyleTest,
    ::testing::Values(StyleCase{"Linear", EStyle::Linear, {0.5f, 0.0f, 0.0f}, {0.0f, 0.0f},
                                {{0.05f, 0.0f}, {0.1f, 0.0f}, {0.15f, 0.0f}}},
                      StyleCase{"LinearFromTheMaterialOffset", EStyle::Linear, {0.5f, -1.0f, 0.0f}, {1.0f, 2.0f},
                                {{1.05f, 1.9f}, {1.1f, 1.8f}, {1.15f, 1.7f}}},
                      StyleCase{"HorizontalSnake", EStyle::HorizontalSnake, {1.0f, 0.2f, 3.0f}, {0.0f, 0.0f},
                                {Horizontal(0.1f), Horizontal(0.2f), Horizontal(0.3f)}},
                      // m.x is speed and amplitude; m.y is not used.
                      StyleCase{"VerticalSnake", EStyle::VerticalSnake, {0.5f, 9.0f, 2.0f}, {0.0f, 0.0f},
                                {Vertical(0.05f), Vertical(0.1f), Vertical(0.15f)}}),
    RQTest::CaseName{});

TEST_F(ModifyOffsetUVTest, PausedItStandsStillAndResetStartsAgain) {
  ObjectRef quad = Quad({0.25f, 0.0f});
  auto component = Add(quad, {1.0f, 0.0f, 0.0f}, EStyle::Linear);
  // The target property changes after the component was added but before the first frame, so no
  // offset reaches the main texture. The start is still the main texture's 0.25, and two frames of
  // 0.1 bring it to 0.45.
  component->SetTextureName("_DetailTex");
  Platform::Headless::Step(2, 0.1f);
  EXPECT_THAT(component->CurrentOffset(), Near2({0.45f, 0.0f}, 1e-5f));
  auto material = component->GetMaterial();
  EXPECT_THAT(material->GetTextureOffset("_DetailTex"), Near2({0.45f, 0.0f}, 1e-5f));
  EXPECT_THAT(material->GetTextureOffset("_MainTex"), Near2({0.25f, 0.0f}, 1e-5f));
  component->SetPaused(true);
  // Without the pause, these three frames would move the offset on to 0.75.
  Platform::Headless::Step(3, 0.1f);
  EXPECT_THAT(component->CurrentOffset(), Near2({0.45f, 0.0f}, 1e-5f));
  component->SetPaused(false);
  // The offset is back at 0.25 as soon as the reset returns, without waiting for a frame. The next
  // frame then gives 0.25 + 0.1 = 0.35, so motion restarts from there and not from 0.45.
  component->ResetScript();
  EXPECT_THAT(component->CurrentOffset(), Near2({0.25f, 0.0f}, 1e-5f));
  Platform::Headless::Step(1, 0.1f);
  EXPECT_THAT(component->CurrentOffset(), Near2({0.35f, 0.0f}, 1e-5f));
}

TEST_F(ModifyOffsetUVTest, WithoutARendererOnlyTheOffsetMoves) {
  ObjectRef bare = Platform::Scene::CreateObject("Bare");
  auto component = Add(bare, {1.0f, 0.0f, 0.0f}, EStyle::Linear);
  // With no material to read, the offset starts at zero and still advances by 1 * 0.1. The absent
  // renderer is reported once, and a frame without a material does not fail.
  Platform::Headless::Step(1, 0.1f);
  EXPECT_EQ(component->GetMaterial(), nullptr);
  EXPECT_THAT(component->CurrentOffset(), Near2({0.1f, 0.0f}, 1e-5f));
  EXPECT_THAT(Messages("Error"), ElementsAre("Bare.renderer is invalid"));
}

TEST_F(ModifyOffsetUVTest, AStyleOutsideTheListIsReportedEachFrame) {
  ObjectRef quad = Quad({0.0f, 0.0f});
  // The value 7 matches no style, so the offset stays at zero instead of falling back to linear
  // motion, which would reach (0.2, 0.2) after two frames. The line is not limited to the first
  // occurrence: two frames write it twice.
  auto component = Add(quad, {1.0f, 1.0f, 0.0f}, static_cast<EStyle>(7));
  Platform::Headless::Step(2, 0.1f);
  EXPECT_THAT(component->CurrentOffset(), Near2({0.0f, 0.0f}, 1e-6f));
  EXPECT_THAT(Messages("Error"),
              ElementsAre("A style is not ready to be updated: 7", "A style is not ready to be updated: 7"));
}

}  // namespace
