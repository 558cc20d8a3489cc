// The map camera: the zoom limits for the screen and the bounds (the mended degenerate bounds
// included), a rotation, a sheet pull, and the scripted glides with their duration, curve, pause,
// stop and end, and a scene left during a glide.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "tests/game/camera/CameraTestSupport.h"
#include "platform/render/Renderer.h"
#include "tests/support/CaseName.h"
#include "toolkit/data/sheet/TBL.h"

namespace CameraTests {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The zoom limits of the bounds between two markers on a screen, and the start size at fraction 0.5.
struct LimitCase {
  std::string name;
  int width;
  int height;
  std::vector<Vector3> corners;
  // The zoom range handed to the level design, smallest size in x and largest in y; limits below
  // holds the pair the controller is expected to derive from it, in the same order.
  Vector2 range;
  Vector2 limits;
};

class CameraLimitTest : public CameraTest, public ::testing::WithParamInterface<LimitCase> {};

TEST_P(CameraLimitTest, TheLimitsFitTheViewInTheBoundsWithinTheZoomRange) {
  const LimitCase& c = GetParam();
  // The screen and the design row have to stand before AddCamera, whose single frame begins the
  // controller and so fixes the limits and the start size checked below.
  Platform::Headless::SetScreen(c.width, c.height);
  SetLevelDesign({0, 0, 0}, c.range, 0.5f, false);
  const auto controller = AddCamera(c.corners);
  EXPECT_FLOAT_EQ(controller->OrthoSize().x, c.limits.x);
  EXPECT_FLOAT_EQ(controller->OrthoSize().y, c.limits.y);
  EXPECT_FLOAT_EQ(Size(), (c.limits.x + c.limits.y) * 0.5f) << "the start fraction 0.5";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CameraLimitTest,
    ::testing::Values(LimitCase{"Portrait", 1000, 2000, {{-10, -20, 0}, {10, 20, 0}}, {5, 25}, {5, 20}},
                      LimitCase{"Landscape", 2000, 1000, {{-10, -20, 0}, {10, 20, 0}}, {5, 25}, {2.5f, 2.5f}},
                      LimitCase{"CloserThanTheGapMerged", 1000, 2000, {{-10, -20, 0}, {10, 20, 0}}, {5, 5.3f},
                                {5.15f, 5.15f}},
                      LimitCase{"WideBoundsKeepTheRange", 1000, 2000, {{-40, -40, 0}, {40, 40, 0}}, {5, 25}, {5, 25}}),
    RQTest::CaseName());

// At size 5 the view reaches 5 up and 2.5 sideways, so y 50 is pulled back to 20 - 5 = 15, while x
// 3 lies within 10 - 2.5 = 7.5 and stays as given. The depth -99 of the row is not used.
TEST_F(CameraTest, TheStartPositionComesFromTheLevelDesignAndIsKeptInTheBounds) {
  SetLevelDesign({3, 50, -99}, {5, 25}, 0.0f, false);
  AddCamera();
  EXPECT_FLOAT_EQ(Size(), 5.0f) << "fraction 0: the closest zoom";
  EXPECT_EQ(Position(), (Vector3{3, 15, -10})) << "y kept size 5 inside 20; the depth is the camera's";
  EXPECT_EQ(CameraController::CurrentPosition(), (Vector2{3, 15}));
  // Half the diagonal of the view: half its width is 2.5 and half its height 5.
  EXPECT_FLOAT_EQ(CameraController::Radius(), std::sqrt(2.5f * 2.5f + 25.0f));
}

// Mended: bounds without extent gave limits of 0 (a size the camera refuses) and a NaN pinch factor.
TEST_F(CameraTest, BoundsWithoutExtentKeepTheZoomRangeWithOneWarning) {
  // Emptied before the camera begins, so that the list of warnings below holds what its start
  // logged and nothing from the set-up.
  Platform::Headless::ClearConsole();
  const auto controller = AddCamera({});
  EXPECT_EQ(controller->OrthoSize(), (Vector2{5, 25}));
  EXPECT_FLOAT_EQ(Size(), 15.0f);
  EXPECT_THAT(Warnings(), ElementsAre("There is not enought existing CameraBound in this scene, falling back on "
                                      "renderers to compute the Camera limits"));
  // With the fixture's strength 1 and influence 0 a pinch of 1 takes exactly 1 off the size, 15 -
  // 1 = 14. A NaN factor would spoil the size here, not earlier.
  controller->OnPinch(1.0f);
  EXPECT_TRUE(std::isfinite(Size()));
  EXPECT_FLOAT_EQ(Size(), 14.0f);
  EXPECT_THAT(RQTest::Messages("Error"), IsEmpty());
}

TEST_F(CameraTest, MarkersAtOnePointGiveTheirOwnWarning) {
  Platform::Headless::ClearConsole();
  // Two markers are enough to avoid the fallback on renderers, but they span nothing, so the zoom
  // range is kept as it is and another text is logged than for missing markers.
  const auto controller = AddCamera({{0, 0, 0}, {0, 0, 0}});
  EXPECT_EQ(controller->OrthoSize(), (Vector2{5, 25}));
  EXPECT_THAT(Warnings(), ElementsAre(::testing::StartsWith("CameraController: the camera bounds have no extent")));
}

TEST_F(CameraTest, FewerThanTwoMarkersFallBackOnTheRenderers) {
  for (const Vector3& at : {Vector3{-20, -40, 0}, Vector3{20, 40, 0}})
    Platform::Scene::CreateObject("Sprite")->AddScript<Platform::Renderer>()->GameObject()->SetWorldPosition(at);
  // One marker is one short of the two the controller wants, so the two renderers placed above
  // decide the bounds.
  const auto controller = AddCamera({{5, 5, 0}});
  EXPECT_EQ(controller->SceneBounds(), Platform::Bounds::FromMinMax({-20, -40, 0}, {20, 40, 0}))
      << "the origin, then the renderers: the marker is dropped";
  // Half the bounds' width allows 20 / 0.5 = 40 and half their height 40, both above 25, so the
  // range passes unchanged.
  EXPECT_EQ(controller->OrthoSize(), (Vector2{5, 25}));
}

TEST_F(CameraTest, TurningTheScreenKeepsTheZoomFractionAndClampsThePositionAgain) {
  // The start x of 100 lies far outside, so the camera begins pressed against the right edge. That
  // is the place where a change of the view's width shows in the position.
  SetLevelDesign({100, 0, 0}, {5, 25}, 0.5f, false);
  const auto controller = AddCamera({{-40, -40, 0}, {40, 40, 0}});
  ASSERT_FLOAT_EQ(Size(), 15.0f);
  ASSERT_FLOAT_EQ(Position().x, 32.5f) << "40 less the half width 7.5";

  Platform::Headless::SetScreen(2000, 1000);
  // The controller takes up the new screen within a frame, so the limits are read after this step.
  Step();
  EXPECT_EQ(controller->OrthoSize(), (Vector2{2.5f, 10}));
  // The fraction is applied to the new limits: 2.5 + 0.5 * (10 - 2.5) = 6.25. On this screen half
  // the width is twice the size, 12.5, wider than the 7.5 before, which pushes the camera back
  // from the edge by 5.
  EXPECT_FLOAT_EQ(Size(), 6.25f) << "still halfway";
  EXPECT_FLOAT_EQ(Position().x, 27.5f) << "40 less the new half width 12.5";
}

TEST_F(CameraTest, ASheetPullRecomputesTheLimits) {
  const auto controller = AddCamera();
  ASSERT_EQ(controller->OrthoSize(), (Vector2{5, 20}));
  // The limits 5 and 20 lie 15 apart, less than the new gap of 100, so they merge into their
  // middle, (5 + 20) / 2 = 12.5, and the current size has to follow. The running camera takes this
  // up; it is not created again.
  Pull(R"({"Camera":[{"OrthoSizeMinGap":"100"}]})");
  EXPECT_EQ(controller->OrthoSize(), (Vector2{12.5f, 12.5f}));
  EXPECT_FLOAT_EQ(Size(), 12.5f);
}

// --- Glides ---------------------------------------------------------------------------------------------

struct DurationCase {
  std::string name;
  Vector3 destination;
  // The time passed to MoveTo, where -1 asks for a duration worked out by the controller; duration
  // below is what its timer must then hold.
  float time;
  float duration;
};

class CameraDurationTest : public CameraTest, public ::testing::WithParamInterface<DurationCase> {};

TEST_P(CameraDurationTest, AnAutomaticGlideLastsAtLeastTheShortestTime) {
  const auto controller = AddCamera({{-40, -40, 0}, {40, 40, 0}});
  // The arguments are the destination, the zoom fraction (-1 keeps the size), the end action, the
  // time, whether the glide may be stopped, and the stop action.
  ASSERT_TRUE(CameraController::MoveTo(GetParam().destination, -1.0f, nullptr, GetParam().time, true, nullptr));
  EXPECT_FLOAT_EQ(controller->MoveToTimer()->Time(), GetParam().duration);
}

// TwoUnits lands on 0.3, the MoveToMinTime of the fixture's Camera row. Given asks for 2 seconds
// over the same two units and gets them unchanged, so the automatic value applies to -1 and not to
// a time that was passed in.
INSTANTIATE_TEST_SUITE_P(Cases, CameraDurationTest,
                         ::testing::Values(DurationCase{"TenUnits", {10, 0, 55}, -1.0f, 0.5f},
                                           DurationCase{"TwoUnits", {0, 2, 0}, -1.0f, 0.3f},
                                           DurationCase{"Given", {0, 2, 0}, 2.0f, 2.0f}),
                         RQTest::CaseName());

TEST_F(CameraTest, AGlideFollowsTheSmoothstepOfTheSquareTimerAndKeepsTheZoomAtMinusOne) {
  // The wide bounds keep clamping out of the curve: at size 15 the camera may go to 32.5 in x and
  // 25 in y, well past the destination.
  const auto controller = AddCamera({{-40, -40, 0}, {40, 40, 0}});
  const float size = Size();
  int ended = 0;
  ASSERT_TRUE(CameraController::MoveTo({10, -5, 3}, -1.0f, [&ended] { ++ended; }, 1.0f, true, nullptr));
  EXPECT_TRUE(CameraController::IsMoving());
  // Fifteen frames of 1/16 s reach 0.9375 s, the last frame before the one-second glide can end.
  for (int frame = 1; frame < 16; ++frame) {
    Step();
    const float elapsed = frame * c_Frame;
    // The timer's value eases out as a square and the smoothstep is laid over it. At frame 8
    // elapsed is 0.5, t is 0.75 and s is 0.5625 * 1.5 = 0.84375, so x stands at 8.4375.
    const float t = 1.0f - (1.0f - elapsed) * (1.0f - elapsed);
    const float s = t * t * (3.0f - 2.0f * t);
    SCOPED_TRACE(frame);
    EXPECT_NEAR(Position().x, 10.0f * s, 1e-4f);
    EXPECT_NEAR(Position().y, -5.0f * s, 1e-4f);
    // The destination's z of 3 is ignored; the camera keeps its own depth.
    EXPECT_FLOAT_EQ(Position().z, -10.0f);
    EXPECT_FLOAT_EQ(Size(), size);
  }
  EXPECT_EQ(ended, 0);
  // One frame completes the second and one more follows it, which also shows that the end action
  // does not run twice.
  Step(2);
  EXPECT_FALSE(CameraController::IsMoving());
  EXPECT_EQ(ended, 1);
  EXPECT_EQ(Position(), (Vector3{10, -5, -10}));
  EXPECT_EQ(controller->CameraPosition(), Position());
}

TEST_F(CameraTest, AGlideToAZoomFractionEndsAtThatSize) {
  AddCamera({{-40, -40, 0}, {40, 40, 0}});
  // The destination is where the camera already stands, so the zoom alone changes: fraction 1 is
  // the largest size, 25. Ten frames are 0.625 s, past the half second asked for.
  ASSERT_TRUE(CameraController::MoveTo({0, 0, 0}, 1.0f, nullptr, 0.5f, false, nullptr));
  Step(10);
  EXPECT_FLOAT_EQ(Size(), 25.0f);
}

TEST_F(CameraTest, MoveToDuringAGlideIsRefusedAndLeavesItAlone) {
  AddCamera({{-40, -40, 0}, {40, 40, 0}});
  int first = 0;
  int second = 0;
  ASSERT_TRUE(CameraController::MoveTo({10, 0, 0}, -1.0f, [&first] { ++first; }, 0.5f, true, nullptr));
  // Even a stoppable glide is not replaced by a second call. The refusal is told by the return
  // value, and the refused call's end action is dropped, so a caller that relies on it must check
  // the result.
  EXPECT_FALSE(CameraController::MoveTo({-10, 0, 0}, -1.0f, [&second] { ++second; }, 0.5f, true, nullptr));
  Step(10);
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 0);
  EXPECT_FLOAT_EQ(Position().x, 10.0f);
}

// Mended: a paused glide's timer is inactive, and the timer test let a second glide replace it, whose
// end action (a group's reward hit) was then lost.
TEST_F(CameraTest, APausedGlideFreezesAndRefusesAnotherThenGoesOn) {
  AddCamera({{-40, -40, 0}, {40, 40, 0}});
  int ended = 0;
  ASSERT_TRUE(CameraController::MoveTo({10, 0, 0}, -1.0f, [&ended] { ++ended; }, 0.5f, false, nullptr));
  Step(2);
  CameraController::Pause(true);
  const Vector3 at = Position();
  // Twenty frames are 1.25 s, longer than the whole half-second glide, so a timer that still ran
  // would have finished here.
  Step(20);
  EXPECT_EQ(Position(), at);
  // A paused glide still counts as moving, and this is what makes the next MoveTo refuse.
  EXPECT_TRUE(CameraController::IsMoving());
  EXPECT_FALSE(CameraController::MoveTo({-10, 0, 0}, -1.0f, nullptr, 0.5f, true, nullptr));
  CameraController::Pause(false);
  // Two of the glide's eight frames were spent before the pause, so ten more are enough to finish
  // it.
  Step(10);
  EXPECT_EQ(ended, 1);
  EXPECT_FLOAT_EQ(Position().x, 10.0f);
  EXPECT_THAT(RQTest::Messages("Error"), IsEmpty());
}

TEST_F(CameraTest, StopMoveRunsTheStopActionThenTheEndOnlyForAStoppableGlide) {
  AddCamera({{-40, -40, 0}, {40, 40, 0}});
  std::vector<std::string> calls;
  ASSERT_TRUE(CameraController::MoveTo({10, 0, 0}, -1.0f, [&calls] { calls.push_back("end"); }, 1.0f, false,
                                       [&calls] { calls.push_back("stop"); }));
  CameraController::StopMove();
  EXPECT_TRUE(CameraController::IsMoving()) << "not stoppable";
  Step(20);
  // The ignored StopMove ran neither action; the single entry comes from the glide's own end.
  ASSERT_THAT(calls, ElementsAre("end"));

  calls.clear();
  ASSERT_TRUE(CameraController::MoveTo({-10, 0, 0}, -1.0f, [&calls] { calls.push_back("end"); }, 1.0f, true,
                                       [&calls] { calls.push_back("stop"); }));
  Step(3);
  const Vector3 at = Position();
  CameraController::StopMove();
  // Both actions have run by the time StopMove returns, without a frame in between, the stop
  // action first.
  EXPECT_THAT(calls, ElementsAre("stop", "end"));
  EXPECT_FALSE(CameraController::IsMoving());
  Step(3);
  EXPECT_EQ(Position(), at) << "the camera stays where the glide was stopped";
}

TEST_F(CameraTest, APanDuringAStoppableGlideEndsOnlyTheGlide) {
  const auto controller = AddCamera({{-40, -40, 0}, {40, 40, 0}});
  std::vector<std::string> calls;
  ASSERT_TRUE(CameraController::MoveTo({10, 0, 0}, -1.0f, [&calls] { calls.push_back("end"); }, 1.0f, true,
                                       [&calls] { calls.push_back("stop"); }));
  Step(2);
  // A pan takes the camera over from the glide. Unlike StopMove it skips the stop action, but the
  // end action still runs, so whoever waits for the end is told.
  controller->OnPan({1, 0});
  EXPECT_THAT(calls, ElementsAre("end"));
  EXPECT_FALSE(CameraController::IsMoving());
}

TEST_F(CameraTest, PanAndPinchStopAtTheEdgesAndTheZoomLimits) {
  const auto controller = AddCamera();
  // A negative pan moves the camera towards positive x and y. At size 12.5 the edges lie at 10 -
  // 6.25 = 3.75 and 20 - 12.5 = 7.5, and the repeated pans run far past both.
  for (int i = 0; i < 50; ++i) controller->OnPan({-10, -10});
  EXPECT_FLOAT_EQ(Size(), 12.5f);
  EXPECT_FLOAT_EQ(Position().x, 10.0f - 12.5f * 0.5f);
  EXPECT_FLOAT_EQ(Position().y, 20.0f - 12.5f);
  // A negative pinch enlarges the view. At size 20 half its width is 10, the whole half width of
  // the bounds, so x can be nothing but 0.
  for (int i = 0; i < 50; ++i) controller->OnPinch(-5);
  EXPECT_FLOAT_EQ(Size(), 20.0f) << "pinched out to the largest size";
  EXPECT_FLOAT_EQ(Position().x, 0.0f) << "the view fills the bounds' width";
  for (int i = 0; i < 50; ++i) controller->OnPinch(5);
  EXPECT_FLOAT_EQ(Size(), 5.0f) << "pinched in to the smallest size";
}

TEST_F(CameraTest, ThePinchFactorFollowsTheSizeWithItsInfluence) {
  Pull(R"({"Camera":[{"PinchDistanceStrength":"1","PinchDistanceInfluence":"0.5"}]})");
  const auto controller = AddCamera({{-40, -40, 0}, {40, 40, 0}});
  ASSERT_FLOAT_EQ(Size(), 15.0f);
  controller->OnPinch(1.0f);
  // The 20 equals the span of the zoom limits, 25 - 5. Here 15 / 20 = 0.75, and half the influence
  // takes half the step from 1 towards it: 0.875, so the size ends at 14.125.
  EXPECT_FLOAT_EQ(Size(), 15.0f - (1.0f + (15.0f / 20.0f - 1.0f) * 0.5f));
}

// Mended: the removed controller left its glide flags set, so the next scene's camera dropped taps and
// ignored pans until a glide of its own ended.
TEST_F(CameraTest, ASceneLeftDuringAGlideLeavesNoGlideForTheNextCamera) {
  // Both scenes are registered with empty builders, so the cameras in them are the ones the test
  // adds after loading.
  Platform::SceneRegistry::Register("First", [] {});
  Platform::SceneRegistry::Register("Second", [] {});
  Platform::Scene::Load("First");
  Step();
  AddCamera({{-40, -40, 0}, {40, 40, 0}});
  int ended = 0;
  // Five seconds and not stoppable: the glide is still running after two frames, when the second
  // scene replaces the first.
  ASSERT_TRUE(CameraController::MoveTo({10, 0, 0}, -1.0f, [&ended] { ++ended; }, 5.0f, false, nullptr));
  Step(2);
  Platform::Scene::Load("Second");
  Step();
  // These are static queries that outlive a scene, so the leaving controller has to clear what
  // they read.
  EXPECT_FALSE(CameraController::Instance());
  EXPECT_FALSE(CameraController::IsMoving());
  EXPECT_FALSE(CameraController::MoveIsStoppable());
  EXPECT_EQ(ended, 0) << "a glide cut short by the unloading ends without its actions";

  const auto next = AddCamera({{-40, -40, 0}, {40, 40, 0}});
  // The pan moves by 25 * 15 / 25 = 15 at size 15, short of the edge at 40 - 15 = 25, so the
  // result is the pan's own and not a clamped one.
  next->OnPan({0, -25});
  EXPECT_FLOAT_EQ(Position().y, 15.0f) << "the pan moves the new camera by the view height";
  EXPECT_TRUE(CameraController::MoveTo({1, 0, 0}, -1.0f, nullptr, 0.5f, true, nullptr));
  EXPECT_THAT(RQTest::Messages("Error"), IsEmpty());
}

TEST_F(CameraTest, WithoutACameraNothingIsSetUpAndNoGlideStarts) {
  // The object gets the controller but no Platform::Camera, so the set-up logs its error and the
  // static queries must answer without one.
  Platform::Scene::CreateObject("MainCamera")->AddScript<CameraController>();
  Step();
  EXPECT_THAT(RQTest::Messages("Error"), ElementsAre(::testing::HasSubstr("Camera is invalid")));
  EXPECT_FALSE(CameraController::Camera());
  EXPECT_FALSE(CameraController::IsInScreen({0, 0, 0}));
  int actions = 0;
  EXPECT_TRUE(CameraController::MoveTo({1, 0, 0}, -1.0f, [&actions] { ++actions; }, 0.0f, true, nullptr))
      << "the glide itself needs no camera; a zero duration ends it at once";
  EXPECT_EQ(actions, 1);
}

TEST_F(CameraTest, WithoutAControllerMoveToIsRefusedAndNoActionRuns) {
  int actions = 0;
  // Passed both as end action and as stop action, so the zero below rules out either.
  const auto count = [&actions] { ++actions; };
  EXPECT_FALSE(CameraController::MoveTo({1, 2.5f, 3}, 0.5f, count, -1.0f, true, count));
  CameraController::Pause(true);
  CameraController::StopMove();
  EXPECT_EQ(actions, 0);
  EXPECT_FALSE(CameraController::IsMoving());
}

TEST_F(CameraTest, TheCheatKeyLTogglesTheLimitsWhileCIsHeld) {
  const auto controller = AddCamera();
  Platform::Headless::TapKey(Platform::EKeyCode::L);
  Step();
  EXPECT_TRUE(controller->LimitCamera()) << "no cheat without the editor or the switch";
  Platform::Headless::SetEditor(true);
  // C stays down for the rest of the test, so the second tap of L further down needs no new press.
  Platform::Headless::PressKey(Platform::EKeyCode::C);
  Platform::Headless::TapKey(Platform::EKeyCode::L);
  Step();
  ASSERT_FALSE(controller->LimitCamera());
  // Ten pans of 10 units move x by 5 each at size 12.5; with the limits on, the camera would stop
  // at 3.75.
  for (int i = 0; i < 10; ++i) controller->OnPan({-10, 0});
  EXPECT_GT(Position().x, 10.0f) << "the camera leaves the bounds";
  Platform::Headless::TapKey(Platform::EKeyCode::L);
  Step();
  EXPECT_TRUE(controller->LimitCamera());
}

TEST_F(CameraTest, IsInScreenTakesTheViewportWithAMargin) {
  AddCamera();
  // Portrait, size 12.5: the view is 12.5 wide and 25 high around the origin.
  EXPECT_TRUE(CameraController::IsInScreen({0, 0, 0}));
  // The corner of the view itself still counts as inside.
  EXPECT_TRUE(CameraController::IsInScreen({6.25f, 12.5f, 0}));
  EXPECT_FALSE(CameraController::IsInScreen({7, 0, 0}));
  // The margin is a share of the viewport: x 7 lies at 0.5 + 7 / 12.5 = 1.06, outside 1 but within
  // 1.1.
  EXPECT_TRUE(CameraController::IsInScreen({7, 0, 0}, {0.1f, 0}));
}

}  // namespace
}  // namespace CameraTests
