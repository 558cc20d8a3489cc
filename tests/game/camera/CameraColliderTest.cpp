// The camera's body on maps with camera walls: its set-up under "CameraWalls", the position it takes
// when free, the pull halfway back while it touches a wall, its velocity stopped when not pushed, the
// contacts it counts.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "game/camera/CameraCollider.h"
#include "game/data/ERoot.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Collider.h"
#include "platform/render/RoundColliders.h"
#include "tests/game/camera/CameraTestSupport.h"

namespace CameraTests {
namespace {

using DEZuri::CameraCollider;
using Platform::Physics;
using ::testing::IsEmpty;

// The wall is not part of SetUp, so a test chooses between a walled scene and a bare one, as the
// last test does.
class CameraColliderTest : public CameraTest {
 protected:
  void SetUp() override {
    CameraTest::SetUp();
    // The 5 is the size a full pinch stops at; the x limit of -12.5 expected below depends on it.
    SetLevelDesign({0, 0, 0}, {5, 25}, 0.5f, true);
  }

  // The shipped Calanques' left wall, its face at x = -12, and the map's corners.
  Platform::Ref<CameraController> AddWalledCamera() {
    // The walls have to exist before the camera is added, since the body takes "CameraWalls" as
    // its parent while being set up.
    Platform::ObjectRef walls = Platform::Scene::CreateObject("CameraWalls");
    Platform::ObjectRef wall = Platform::Scene::CreateObject("WallLeft", walls);
    wall->SetWorldPosition({-13, 0, 0});
    wall->SetLayer(static_cast<int>(DEZuri::ELayer::CameraWall));
    // Centred on -13 and 2 wide, the box spans x from -14 to -12.
    wall->AddScript<Platform::BoxCollider>()->SetSize({2, 44, 40});
    return AddCamera({{-15, -25, 0}, {15, 25, 0}});
  }
};

TEST_F(CameraColliderTest, TheBodyIsMadeUnderTheWallsOnTheCameraLayerWithItsConstraints) {
  const auto controller = AddWalledCamera();
  const CameraCollider* body = controller->Collider().Get();
  ASSERT_NE(body, nullptr);
  EXPECT_EQ(body->Name(), "CameraCollider");
  EXPECT_EQ(body->GameObject()->Parent()->Name(), "CameraWalls");
  EXPECT_EQ(body->GameObject()->Layer(), 13);
  EXPECT_EQ(body->Body()->Constraints(), 120);
  EXPECT_FALSE(body->Body()->UseGravity());
  EXPECT_FALSE(body->Body()->IsKinematic());
  EXPECT_THAT(body->GameObject()->GetScripts<Platform::BoxCollider>(), IsEmpty());
  const auto shapes = body->GameObject()->GetScripts<Platform::SphereCollider>();
  // The count must hold before indexing, and the order matters: the trigger comes first, the solid
  // shape second. The trigger is the wider one, so it still overlaps a wall that the solid shape
  // merely touches.
  ASSERT_EQ(shapes.size(), 2u);
  EXPECT_TRUE(shapes[0]->IsTrigger());
  EXPECT_EQ(shapes[0]->Radius(), 1.5f);
  EXPECT_FALSE(shapes[1]->IsTrigger());
  EXPECT_EQ(shapes[1]->Radius(), 0.5f);
  EXPECT_TRUE(Physics::GetIgnoreLayerCollision(13, 0));
  EXPECT_FALSE(Physics::GetIgnoreLayerCollision(13, 12));
  EXPECT_FALSE(Physics::GetIgnoreLayerCollision(8, 9));
  EXPECT_TRUE(Physics::GetIgnoreLayerCollision(8, 10));
}

TEST_F(CameraColliderTest, AgainstAWallTheCameraIsPulledHalfwayBackToTheBody) {
  const auto controller = AddWalledCamera();
  CameraCollider* body = controller->Collider().Get();
  ASSERT_NE(body, nullptr);
  controller->OnPinch(100);  // the closest zoom, 5: the view 2.5 wide on each side
  ASSERT_FLOAT_EQ(Size(), 5.0f);
  // The pan overshoots on purpose: the view's left edge stops at the map's corner, so x = -15 +
  // 2.5 = -12.5. No physics step has run yet, so no contact holds the camera back.
  controller->OnPan({100, 0});
  ASSERT_FLOAT_EQ(Position().x, -12.5f) << "free: the body is sent there";
  Step(2);
  // The solid shape (x from -13 to -12) is pushed out of the wall (up to -12) by 1.
  EXPECT_EQ(body->CollisionCount(), 2) << "the trigger's overlap and the solid contact";
  EXPECT_FLOAT_EQ(body->Body()->Position().x, -11.5f);
  EXPECT_FLOAT_EQ(body->Body()->Position().z, -10.0f);

  // The wanted x is already at its limit and stays -12.5; the pan only makes the controller place
  // the camera again, now with contacts counted. That gives x = -12 and a velocity of -30, towards
  // the wall. The velocity has to be read before the next step, which clears it.
  controller->OnPan({1, 0});
  EXPECT_FLOAT_EQ(Position().x, (-12.5f + -11.5f) * 0.5f) << "halfway between the wanted place and the body";
  EXPECT_FLOAT_EQ(body->Body()->Velocity().x, 30.0f * (-12.5f - -11.5f));
  EXPECT_FLOAT_EQ(body->Body()->Velocity().z, 0.0f);
  Step();
  EXPECT_EQ(body->Body()->Velocity(), Vector3{}) << "not pushed in this frame: stopped";

  // Negative pans lead right, away from the wall. Each needs its own step, because the body moves
  // and contacts end in the physics.
  for (int i = 0; i < 30; ++i) {
    controller->OnPan({-2, 0});
    Step();
  }
  EXPECT_EQ(body->CollisionCount(), 0) << "away from the wall: every contact ended";
  EXPECT_THAT(RQTest::Messages("Error"), IsEmpty());
}

TEST_F(CameraColliderTest, DuringAGlideTheBodyIsMovedFreely) {
  const auto controller = AddWalledCamera();
  CameraCollider* body = controller->Collider().Get();
  controller->OnPinch(100);
  controller->OnPan({100, 0});
  Step(2);
  // Without a contact here the last check would prove nothing, as a free camera is not pulled back
  // anyway.
  ASSERT_GT(body->CollisionCount(), 0);
  // The target of -20 lies beyond the map's limit, so the glide wants -12.5; a pull towards the
  // body at -11.5 would show as -12.
  ASSERT_TRUE(CameraController::MoveTo({-20, 0, 0}, -1.0f, nullptr, 0.5f, false, nullptr));
  Step();
  EXPECT_FLOAT_EQ(Position().x, -12.5f) << "not pulled back: the camera is placed where the glide wants it";
}

TEST_F(CameraColliderTest, WithoutCameraWallsTheBodyStaysAtTheTopOfTheScene) {
  const auto controller = AddCamera({{-15, -25, 0}, {15, 25, 0}});
  ASSERT_TRUE(controller->Collider());
  EXPECT_FALSE(controller->Collider()->GameObject()->Parent());
  // Exactly one error is expected: missing walls are reported, yet the body is still made.
  EXPECT_THAT(RQTest::Messages("Error"), ::testing::ElementsAre(::testing::HasSubstr("CameraWalls is invalid")));
}

}  // namespace
}  // namespace CameraTests
