// The shipped "Calanques" with its camera walls: the map camera's body is made under them and holds the
// camera back from the left wall (the level design's wall switch set on, as the map's row asks); a tap
// on a character finds it after its bump.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "game/app/BuiltInCreators.h"
#include "game/camera/CameraCollider.h"
#include "game/map/HitableObject.h"
#include "game/map/InteractiveObjective.h"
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

TEST_F(CalanquesCameraTest, ATapOnACharacterFindsItAfterItsBump) {
  DEZuri::RegisterAll();
  Platform::ContentFolder::Mount(RQ_GAME_CONTENT);
  Platform::Scene::Load("Calanques");
  Step(2);
  const Platform::ObjectRef fisher = Platform::Scene::Find("Objective_Fisher");
  ASSERT_TRUE(fisher);
  const auto objective = fisher->GetScript<DEZuri::InteractiveObjective>();
  const Vector3 pixel = CameraController::Camera()->WorldToScreenPoint(fisher->WorldPosition());
  Platform::Headless::TouchDown(0, {pixel.x, pixel.y});
  Step();
  Platform::Headless::TouchUp(0);
  Step();
  EXPECT_EQ(fisher->GetScript<DEZuri::HitableObject>()->StartObject(), fisher) << "hit in the frame it lifted";
  EXPECT_FALSE(objective->Found()) << "the bump runs first";
  Step(3);  // 0.1875 s
  EXPECT_FALSE(objective->Found());
  Step();  // 0.25 s: the bump of 0.2 s has ended
  EXPECT_TRUE(objective->Found());
}

}  // namespace
}  // namespace CameraTests
