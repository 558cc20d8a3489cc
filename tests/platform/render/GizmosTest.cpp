// Debug shapes: taken only inside a debug-shape pass (the editor's, or one opened by hand), each with
// the colour set last and its frame, the colour white again at each pass and after a reset.

#include <gmock/gmock.h>

#include <vector>

#include "platform/device/DebugShape.h"
#include "platform/render/Gizmos.h"
#include "tests/platform/PlatformTest.h"
#include "tests/platform/ValueMatchers.h"

namespace PlatformTests {
namespace {

using Platform::Color;
using Platform::DebugShape;
using Platform::EDebugShape;
using Platform::Gizmos;
using Platform::Vector3;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

constexpr Color c_White{1, 1, 1, 1};
constexpr Color c_Green{0, 1, 0, 1};

class GizmosTest : public PlatformTest {};

TEST_F(GizmosTest, NothingIsTakenOutsideAPass) {
  Gizmos::DrawLine({0, 0, 0}, {1, 1, 1});
  Gizmos::DrawSphere({0, 0, 0}, 1);
  EXPECT_FALSE(Gizmos::IsDrawing());
  EXPECT_THAT(Platform::Headless::DebugShapes(), IsEmpty());
}

TEST_F(GizmosTest, APassByHandTakesEachShapeWithTheCurrentColour) {
  {
    Gizmos::Pass pass;
    EXPECT_TRUE(Gizmos::IsDrawing());
    EXPECT_EQ(Gizmos::GetColor(), c_White);
    Gizmos::DrawLine({0, 0, 0}, {1, 2, 3});
    Gizmos::SetColor(c_Green);
    Gizmos::DrawSphere({1, 1, 1}, 0.5f);
    {
      Gizmos::Pass inner;  // part of the outer pass: the colour stays
      Gizmos::DrawWireSphere({2, 2, 2}, 0.25f);
    }
    EXPECT_TRUE(Gizmos::IsDrawing());
  }
  EXPECT_FALSE(Gizmos::IsDrawing());
  Gizmos::DrawLine({5, 5, 5}, {6, 6, 6});
  EXPECT_THAT(Platform::Headless::DebugShapes(),
              ElementsAre(DebugShape{EDebugShape::Line, c_White, {0, 0, 0}, {1, 2, 3}, 0, 0},
                          DebugShape{EDebugShape::Sphere, c_Green, {1, 1, 1}, {}, 0.5f, 0},
                          DebugShape{EDebugShape::WireSphere, c_Green, {2, 2, 2}, {}, 0.25f, 0}));
  // The next pass starts white again.
  Gizmos::Pass again;
  EXPECT_EQ(Gizmos::GetColor(), c_White);
}

class Drawer : public Platform::Script {
 protected:
  void OnFrame() override { Gizmos::DrawLine({0, 0, 0}, {0, 0, 1}); }  // outside the pass
  void OnDrawGizmos() override {
    Gizmos::SetColor(c_Green);
    Gizmos::DrawSphere({0, 1, 0}, 2);
  }
};

TEST_F(GizmosTest, TheEditorsFramesOpenThePassAroundTheDebugShapeCallbacks) {
  Platform::Scene::CreateObject("Drawer")->AddScript<Drawer>();
  Platform::Headless::Step();  // a player: no pass
  EXPECT_THAT(Platform::Headless::DebugShapes(), IsEmpty());
  Platform::Headless::SetEditor(true);
  Platform::Headless::Step(2);
  EXPECT_THAT(Platform::Headless::DebugShapes(),
              ElementsAre(DebugShape{EDebugShape::Sphere, c_Green, {0, 1, 0}, {}, 2, 2},
                          DebugShape{EDebugShape::Sphere, c_Green, {0, 1, 0}, {}, 2, 3}));
  EXPECT_FALSE(Gizmos::IsDrawing());
  Platform::Headless::ClearDebugShapes();
  EXPECT_THAT(Platform::Headless::DebugShapes(), IsEmpty());
}

TEST_F(GizmosTest, AResetBringsBackWhiteAndClosesThePasses) {
  auto* pass = new Gizmos::Pass();
  Gizmos::SetColor(c_Green);
  Gizmos::DrawLine({}, {});
  Platform::Headless::Reset();
  EXPECT_FALSE(Gizmos::IsDrawing());
  EXPECT_EQ(Gizmos::GetColor(), c_White);
  EXPECT_THAT(Platform::Headless::DebugShapes(), IsEmpty());
  delete pass;  // a pass closed after the reset leaves it closed
  EXPECT_FALSE(Gizmos::IsDrawing());
}

}  // namespace
}  // namespace PlatformTests
