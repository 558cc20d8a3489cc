// The shipped "Calanques" with its camera walls: the map camera's body is made under them and holds the
// camera back from the left wall (the level design's wall switch set on, as the map's row asks).

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "game/app/BuiltInCreators.h"
#include "game/camera/CameraCollider.h"
#include "platform/content/ContentFolder.h"
#include "tests/game/camera/CameraTestSupport.h"

namespace CameraTests {
namespace {

using CalanquesCameraTest = CameraTest;

TEST_F(CalanquesCameraTest, TheShippedCalanquesHoldsTheCameraInsideItsWalls) {
  DEZuri::RegisterAll();
  SetLevelDesign({0, 0, 0}, {5, 25}, 0.5f, true);
  Platform::ContentFolder::Mount(RQ_GAME_CONTENT);
  Platform::Scene::Load("Calanques");
  Step(2);
  const auto controller = CameraController::Instance();
  ASSERT_TRUE(controller);
  ASSERT_TRUE(controller->Collider());
  EXPECT_EQ(controller->Collider()->GameObject()->Parent()->Name(), "CameraWalls");
  EXPECT_EQ(controller->SceneBounds(), Platform::Bounds::FromMinMax({-15, -25, 0}, {15, 25, 0}));
  controller->OnPinch(100);
  controller->OnPan({100, 0});
  Step(2);
  EXPECT_EQ(controller->Collider()->CollisionCount(), 2) << "against the left wall";
  controller->OnPan({1, 0});
  EXPECT_LT(Position().x, -11.9f);
  EXPECT_GT(Position().x, -12.5f);
}

}  // namespace
}  // namespace CameraTests
