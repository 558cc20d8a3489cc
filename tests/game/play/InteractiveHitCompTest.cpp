// The tap reader under the game manager: the tap filter as a table, taps during glides that can and
// cannot be stopped, the Interactive layer only and the nearest object, a child collider reaching its
// parent's HitableObject, a scene without map camera, and taps in a scene loaded after one left
// mid-glide.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "game/data/ERoot.h"
#include "game/map/HitableObject.h"
#include "game/play/GameManager.h"
#include "game/play/InteractiveHitComp.h"
#include "platform/render/Collider.h"
#include "platform/scene/Scene.h"
#include "tests/game/camera/CameraTestSupport.h"
#include "tests/support/CaseName.h"
#include "toolkit/frame/input/Durazad.h"

namespace CameraTests {
namespace {

using DEZuri::HitableObject;
using Platform::ObjectRef;
namespace Headless = Platform::Headless;

// Plays scripted finger input against a scene with a map camera and checks which HitableObject a
// tap reaches. A world point is projected to a pixel, touches at that pixel are fed in frame by
// frame, and the tap reader carried by the game manager turns them into a hit that is read back
// from the object. The fixture adds the manager; each test adds the camera itself, as one of them
// needs a scene without it. Frames must run between touch changes, since the input is read once
// per frame.
void Frames(int count = 1) {
  for (int i = 0; i < count; ++i) Headless::Step(1, c_Frame);
}

// A finger down and lifted at `pixel`, one frame apart.
void TapAt(Vector2 pixel) {
  // The frame between the two lets the finger be seen down before it is seen lifted.
  Headless::TouchDown(0, pixel);
  Frames();
  Headless::TouchUp(0);
  Frames();
}

class InteractiveHitCompTest : public CameraTest {
 protected:
  void SetUp() override {
    CameraTest::SetUp();
    AddManager();
  }

  static void AddManager() {
    Platform::Scene::CreateObject("GameManager")->AddScript<DEZuri::GameManager>();
    Step();
  }
  // A tappable object at `position` with a unit box collider, its HitableObject without bump.
  static Platform::Ref<HitableObject> AddHitable(const std::string& name, Vector3 position,
                                                 const ObjectRef& parent = nullptr) {
    const ObjectRef object = Platform::Scene::CreateObject(name, parent);
    // The object stays inactive until its position, script and collider are in place, so that no
    // script wakes on a half-built object.
    object->SetActive(false);
    object->SetWorldPosition(position);
    const auto hitable = object->AddScriptPrepared<HitableObject>(
        [](HitableObject& h) { h.m_OnHitAnimation = DEZuri::EAnimation::None; });
    object->AddScript<Platform::BoxCollider>();
    object->SetActive(true);
    return hitable;
  }
  static Vector2 Pixel(Vector3 world) {
    // Needs a map camera in the scene. The depth of the projected point is dropped, as a touch has
    // two coordinates.
    const Vector3 p = CameraController::Camera()->WorldToScreenPoint(world);
    return {p.x, p.y};
  }
  static void Tap(Vector2 pixel) { TapAt(pixel); }
  // Gives the name of the object that was struck, which may be a child of the one holding the
  // script, or "none" when no hit was recorded.
  static std::string Hit(const Platform::Ref<HitableObject>& hitable) {
    return hitable && hitable->StartObject() ? hitable->StartObject()->Name() : std::string("none");
  }
};

TEST_F(InteractiveHitCompTest, TheGameManagerCarriesTheTapReader) {
  EXPECT_NE(DEZuri::GameManager::Instance()->ComponentContainer().GetRQComponent<DEZuri::InteractiveHitComp>(),
            nullptr);
}

struct FilterCase {
  std::string name;
  // Receives the pixel of the target and has to run the frames it needs itself.
  std::function<void(Vector2)> gesture;
  bool hits;
};

class InteractiveHitFilterTest : public InteractiveHitCompTest,
                                 public ::testing::WithParamInterface<FilterCase> {};

TEST_P(InteractiveHitFilterTest, OnlyALiftedStillSingleFingerIsATap) {
  AddCamera();
  const auto target = AddHitable("Target", {0, 0, 0});
  Step();
  GetParam().gesture(Pixel({0, 0, 0}));
  Step();  // nothing more comes of the gesture
  EXPECT_EQ(Hit(target), GetParam().hits ? "Target" : "none");
}

// Every gesture starts on the target, so a miss comes from the way the finger behaves and not from
// its aim.
INSTANTIATE_TEST_SUITE_P(
    Gestures, InteractiveHitFilterTest,
    ::testing::Values(
        FilterCase{"Lifted", [](Vector2 p) { TapAt(p); }, true},
        FilterCase{"MovedAndBack",
                   [](Vector2 p) {
                     Headless::TouchDown(0, p);
                     Frames();
                     // The finger leaves by 300 pixels and returns before it lifts. Start and end
                     // are equal, so comparing those two alone would take this for a tap; the
                     // movement in between has to be remembered.
                     Headless::TouchMove(0, {p.x, p.y + 300});
                     Frames();
                     Headless::TouchMove(0, p);
                     Frames();
                     Headless::TouchUp(0);
                     Frames();
                   },
                   false},
        FilterCase{"LiftedBesideASecondFinger",
                   [](Vector2 p) {
                     Headless::TouchDown(0, p);
                     // The second finger is still down when the first one lifts, which rules the
                     // lift out as a tap.
                     Headless::TouchDown(1, {p.x + 300, p.y});
                     Frames();
                     Headless::TouchUp(0);
                     Frames();
                   },
                   false},
        FilterCase{"StillDown",
                   [](Vector2 p) {
                     // The finger is held for three frames and never lifted; a press alone must
                     // not hit.
                     Headless::TouchDown(0, p);
                     Frames(3);
                   },
                   false},
        FilterCase{"TakenAway",
                   [](Vector2 p) {
                     Headless::TouchDown(0, p);
                     Frames();
                     // The touch is invalidated after it was seen down, so the lift that follows
                     // no longer counts.
                     RQTools::Durazad::InvalidateTouch(0);
                     Headless::TouchUp(0);
                     Frames();
                   },
                   false},
        FilterCase{"LiftedInTheFrameAfter",
                   [](Vector2 p) {
                     TapAt(p);
                     Frames();
                   },
                   true}),
    RQTest::CaseName());

TEST_F(InteractiveHitCompTest, ATapDuringAGlideThatCannotBeStoppedIsDropped) {
  AddCamera();
  const auto target = AddHitable("Target", {0, 0, 0});
  Step();
  // Taken while the camera is still at rest, before the glide begins.
  const Vector2 pixel = Pixel({0, 0, 0});
  int ended = 0;
  // The false makes this glide unstoppable. The tap takes two frames, far less than the glide, so
  // it falls wholly within it.
  ASSERT_TRUE(CameraController::MoveTo({0, 0, 0}, -1.0f, [&ended] { ++ended; }, 2.0f, false, nullptr));
  Tap(pixel);
  EXPECT_EQ(Hit(target), "none");
  EXPECT_TRUE(CameraController::IsMoving()) << "the glide goes on";
  // The dropped tap must not run the end callback early either.
  EXPECT_EQ(ended, 0);
}

TEST_F(InteractiveHitCompTest, ATapDuringAStoppableGlideStopsItThenHits) {
  AddCamera();
  const auto target = AddHitable("Target", {0, 0, 0});
  Step();
  std::vector<std::string> order;
  // With true the tap may stop the glide. Each callback leaves its own word in the list, so their
  // order can be checked.
  ASSERT_TRUE(CameraController::MoveTo({0, 0, 0}, -1.0f, [&order] { order.push_back("end"); }, 2.0f, true,
                                       [&order] { order.push_back("stop"); }));
  Tap(Pixel({0, 0, 0}));
  // Stopping runs the stop callback first and then the end callback, once each. The same tap goes
  // on to hit the target, so the player need not tap twice.
  EXPECT_THAT(order, ::testing::ElementsAre("stop", "end"));
  EXPECT_FALSE(CameraController::IsMoving());
  EXPECT_EQ(Hit(target), "Target");
}

TEST_F(InteractiveHitCompTest, OnlyTheInteractiveLayerIsHitAndTheNearestWins) {
  AddCamera();
  // A plain box nearest the camera on the default layer, then two tappable objects one behind the other.
  const ObjectRef blocker = Platform::Scene::CreateObject("Blocker");
  blocker->SetWorldPosition({0, 0, -5});
  blocker->AddScript<Platform::BoxCollider>();
  // The far object is created before the near one, so that creation order cannot pass for
  // distance.
  const auto far = AddHitable("Far", {0, 0, 3});
  const auto near = AddHitable("Near", {0, 0, 1});
  Step();
  // The helper sets no layer; the object is on the Interactive one through its HitableObject. The
  // blocker has no such script and is passed over although it is nearest.
  ASSERT_EQ(near->GameObject()->Layer(), static_cast<int>(DEZuri::ELayer::Interactive));
  Tap(Pixel({0, 0, 0}));
  EXPECT_EQ(Hit(near), "Near");
  EXPECT_EQ(Hit(far), "none");
  // Moved off the layer, the near one lets the ray through to the far one.
  near->GameObject()->SetLayer(static_cast<int>(DEZuri::ELayer::Default));
  // The same pixel now reaches the object at depth 3, as the one at depth 1 is ignored like the
  // blocker.
  Tap(Pixel({0, 0, 0}));
  EXPECT_EQ(Hit(far), "Far");
}

TEST_F(InteractiveHitCompTest, AChildColliderReachesItsParentsHitableObject) {
  AddCamera();
  const ObjectRef parent = Platform::Scene::CreateObject("Parent");
  // Kept inactive until the child's collider exists, so the script can find it on waking.
  // AddHitable does not fit here, since it puts the collider on the script's own object.
  parent->SetActive(false);
  parent->SetWorldPosition({4, 4, 0});
  const auto hitable =
      parent->AddScriptPrepared<HitableObject>([](HitableObject& h) { h.m_OnHitAnimation = DEZuri::EAnimation::None; });
  const ObjectRef child = Platform::Scene::CreateObject("Child", parent);
  // Given in world space, so the child sits at the origin although its parent is at (4, 4, 0). The
  // two places have different pixels and can be tapped separately.
  child->SetWorldPosition({0, 0, 0});
  child->AddScript<Platform::BoxCollider>();
  parent->SetActive(true);
  Step();
  ASSERT_EQ(hitable->GetCollider()->GameObject(), child);
  Tap(Pixel({4, 4, 0}));
  EXPECT_EQ(Hit(hitable), "none") << "nothing at the parent's own place";
  Tap(Pixel({0, 0, 0}));
  // The hit is stored on the parent's script but names the child, the object whose collider was
  // struck.
  EXPECT_EQ(Hit(hitable), "Child");
}

TEST_F(InteractiveHitCompTest, ATapWithoutMapCameraIsDroppedSilently) {
  const auto target = AddHitable("Target", {0, 0, 0});
  Step();
  // Messages from building the scene are removed, so the empty console below speaks for the tap
  // alone.
  Platform::Headless::ClearConsole();
  // A fixed pixel, since there is no camera to project a world point with.
  Tap({500, 1000});
  EXPECT_EQ(Hit(target), "none");
  EXPECT_THAT(Platform::Headless::ConsoleEntries(), ::testing::IsEmpty());
}

TEST_F(InteractiveHitCompTest, TapsWorkInTheSceneLoadedAfterOneLeftMidGlide) {
  AddCamera();
  Step();
  // This glide cannot be stopped and is still running when the scene goes. If its state survived
  // into the next scene, taps there would be dropped as in the test above.
  ASSERT_TRUE(CameraController::MoveTo({3, 3, 0}, -1.0f, nullptr, 5.0f, false, nullptr));
  Platform::SceneRegistry::Register("Next", [] {
    Platform::Scene::CreateObject("GameManager")->AddScript<DEZuri::GameManager>();
    // The two bounds lie on opposite corners, x from -10 to 10 and y from -20 to 20, with the
    // target in the middle.
    for (const Vector3 corner : {Vector3{-10, -20, 0}, Vector3{10, 20, 0}}) {
      const ObjectRef bound = Platform::Scene::CreateObject("Bound");
      bound->SetWorldPosition(corner);
      bound->AddScript<DEZuri::CameraBound>();
    }
    const ObjectRef camera = Platform::Scene::CreateObject("MainCamera");
    camera->SetWorldPosition({0, 0, -10});
    camera->AddScript<Platform::Camera>()->SetOrthographic(true);
    camera->AddScript<CameraController>();
    const ObjectRef target = Platform::Scene::CreateObject("Target");
    target->AddScriptPrepared<HitableObject>([](HitableObject& h) { h.m_OnHitAnimation = DEZuri::EAnimation::None; });
    target->AddScript<Platform::BoxCollider>();
  });
  Platform::Scene::Load("Next");
  // The load waits for a frame, so the new camera and target exist after this and not before.
  Step(2);
  EXPECT_FALSE(CameraController::IsMoving());
  Tap(Pixel({0, 0, 0}));
  // Looked up by name, because the scene's builder created the object and the test holds no
  // reference to it.
  EXPECT_EQ(Hit(Platform::Scene::Find("Target")->GetScript<HitableObject>()), "Target");
}

}  // namespace
}  // namespace CameraTests
