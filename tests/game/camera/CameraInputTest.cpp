// The camera's input components through injected touches, keys and the wheel: the pan that follows a
// finger and its fling, the dead zone, the input zone's edges, the arrow keys, the pinch of two
// fingers, the keypad and the wheel, a second finger, fingers down at activation, and a glide that
// cannot be stopped.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "tests/game/camera/CameraTestSupport.h"
#include "tests/support/CaseName.h"
#include "toolkit/frame/input/Durazad.h"

namespace CameraTests {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
namespace Headless = Platform::Headless;

// This is 1 - 0.0625 * 5 = 0.6875, the factor by which a fling shrinks from one frame to the next.
constexpr float c_Decay = 1.0f - c_Frame * 5.0f;  // the pan's smoothing over one frame

// Compares each component within an absolute 1e-5, since the expected values are computed in
// another order of operations than the reported ones.
MATCHER_P(Near, expected, "") {
  return std::fabs(arg.x - expected.x) < 1e-5f && std::fabs(arg.y - expected.y) < 1e-5f;
}

class CameraInputTest : public CameraTest {
 protected:
  void SetUp() override {
    CameraTest::SetUp();
    // The base set-up has to come first, as it provides the screen and the Camera row. AddCamera
    // runs a frame before the subscriptions below, so recording starts with a controller that has
    // begun.
    m_Controller = AddCamera({{-40, -40, 0}, {40, 40, 0}});
    m_Controller->PanComponent()->OnPan().Subscribe([this](Vector2 v) { m_Pans.push_back(v); });
    m_Controller->PinchComponent()->OnPinch().Subscribe([this](float v) { m_Pinches.push_back(v); });
  }

  // The pans reported since the last call.
  std::vector<Vector2> Pans() { return std::exchange(m_Pans, {}); }
  // Hands out the pinches and empties the record, so a later check sees just the frames stepped in
  // between.
  std::vector<float> Pinches() { return std::exchange(m_Pinches, {}); }

  Platform::Ref<CameraController> m_Controller;
  std::vector<Vector2> m_Pans;
  std::vector<float> m_Pinches;
};

TEST_F(CameraInputTest, ADragMovesTheCameraByTheFingersShareOfTheViewHeight) {
  ASSERT_FLOAT_EQ(Size(), 15.0f);
  Headless::TouchDown(0, {500, 1000});
  Step();
  EXPECT_TRUE(m_Controller->PanComponent()->Panning());
  EXPECT_THAT(Pans(), IsEmpty()) << "the first frame only starts the pan";
  Headless::TouchMove(0, {600, 1200});
  Step();
  // 0.1 of the height up: 5 motion units; 0.1 of the width: 5, times width / height.
  ASSERT_THAT(Pans(), ElementsAre(Near(Vector2{2.5f, 5.0f})));
  // 2.5 * 15 / 25 = 1.5, a tenth of the view's width of 15. The camera goes against the finger, so
  // the map follows it.
  EXPECT_FLOAT_EQ(Position().x, -2.5f * 15.0f / 25.0f);
  EXPECT_FLOAT_EQ(Position().y, -0.1f * 2 * 15.0f) << "a tenth of the view height (2 x 15)";
}

// The fling after the lift: one sample keeps it, more give the average of all but the newest (the
// lift's own, motionless here) of the last five.
struct FlingCase {
  std::string name;
  std::vector<float> moves;  // pixels up, one frame each
  float fling;               // the motion reported in the frame after the lift
};

class CameraFlingTest : public CameraInputTest, public ::testing::WithParamInterface<FlingCase> {};

TEST_P(CameraFlingTest, TheLiftFlingsWithTheRecentSamples) {
  const FlingCase& c = GetParam();
  Headless::TouchDown(0, {500, 1000});
  Step();
  float y = 1000;
  for (std::size_t i = 0; i < c.moves.size(); ++i) {
    y += c.moves[i];
    Headless::TouchMove(0, {500, y});
    // Lifting in the frame of the single move gives the lift no motionless sample of its own. With
    // more moves the lift gets its own frame below and adds one.
    if (i + 1 == c.moves.size() && c.moves.size() == 1) Headless::TouchUp(0);  // moved and lifted at once
    Step();
  }
  if (c.moves.size() > 1) {
    Headless::TouchUp(0);
    Step();
  }
  // Drops what was reported up to the lift, so that the next frame's report, the fling, stands
  // alone.
  Pans();
  Step();
  const std::vector<Vector2> pans = Pans();
  ASSERT_EQ(pans.size(), 1u);
  EXPECT_THAT(pans[0], Near(Vector2{0.0f, c.fling}));
  EXPECT_FALSE(m_Controller->PanComponent()->Panning());
}

// A pixel counts as 50 / 2000 units. OneSample is 80 px, 2 units, decayed once to 1.375.
// TwoSamples averages 2 and 1 to 1.5 without decay. In FiveOfSix the last five samples are 40, 60,
// 80, 100 and the lift's 0; without the newest the average is 70 px, 1.75 units.
INSTANTIATE_TEST_SUITE_P(
    Cases, CameraFlingTest,
    ::testing::Values(FlingCase{"OneSample", {80}, 80.0f / 2000 * 50 * c_Decay},
                      FlingCase{"TwoSamples", {80, 40}, 80.0f / 2000 * 50 * 0.5f + 40.0f / 2000 * 50 * 0.5f},
                      FlingCase{"FiveOfSix", {40, 20, 40, 60, 80, 100},
                                (40.0f + 60 + 80 + 100) / 4 / 2000 * 50}),
    RQTest::CaseName());

TEST_F(CameraInputTest, TheFlingDecaysUntilTheDeadZoneAndATinyMotionIsNeverReported) {
  Headless::TouchDown(0, {500, 1000});
  Step();
  Headless::TouchMove(0, {500, 1003});  // 0.075 motion units: inside the dead zone of 0.1
  Step();
  EXPECT_THAT(Pans(), IsEmpty());
  EXPECT_FLOAT_EQ(Position().y, 0.0f);
  Headless::TouchUp(0);
  // The first finger has to be gone before the next touch, or no new pan would begin.
  Step(2);

  Headless::TouchDown(0, {500, 1000});
  Step();
  Headless::TouchMove(0, {500, 1083});
  Headless::TouchUp(0);
  // The move is worth 83 / 2000 * 50 = 2.075 units. At a factor of 0.6875 a frame it falls below
  // 0.1 after nine decays, so 60 frames leave ample time for the fling to die out.
  Step(60);
  const std::vector<Vector2> pans = Pans();
  ASSERT_GT(pans.size(), 3u);
  for (std::size_t i = 1; i < pans.size(); ++i) EXPECT_LT(pans[i].y, pans[i - 1].y);
  // The comparison is between squares: 0.01 is the dead zone of 0.1 squared.
  EXPECT_GT(SqrMagnitude(pans.back()), 0.01f);
  EXPECT_LE(SqrMagnitude(pans.back() * c_Decay), 0.01f) << "the next value falls inside the dead zone";
  EXPECT_THAT(Pans(), IsEmpty());
}

struct ZoneCase {
  std::string name;
  Vector2 pixel;
  bool inside;
};

class CameraZoneTest : public CameraInputTest, public ::testing::WithParamInterface<ZoneCase> {};

TEST_P(CameraZoneTest, TheZoneHoldsItsLowerEdgesAndNotItsUpperOnes) {
  // The first two values place the lower corner and the last two give the size, as shares of the
  // screen. On 1000 x 2000 pixels the zone spans 250 to 750 in x and 500 to 1500 in y.
  m_Controller->PanComponent()->ConfigureInputZone(0.25f, 0.25f, 0.5f, 0.5f);
  Headless::TouchDown(0, GetParam().pixel);
  Step();
  EXPECT_EQ(m_Controller->PanComponent()->IsDurazadInZone(false), GetParam().inside);
  // With true the call also asks that a touch began in this frame, so it agrees with the plain
  // query here and turns false one step later, while the finger is still down.
  EXPECT_EQ(m_Controller->PanComponent()->IsDurazadInZone(true), GetParam().inside) << "the touch began now";
  EXPECT_EQ(m_Controller->PanComponent()->Panning(), GetParam().inside);
  Step();
  EXPECT_FALSE(m_Controller->PanComponent()->IsDurazadInZone(true)) << "no touch began this frame";
}

// The edge cases sit exactly on the borders: 250 and 500 belong to the zone, 750 and 1500 do not.
INSTANTIATE_TEST_SUITE_P(Cases, CameraZoneTest,
                         ::testing::Values(ZoneCase{"LowerCorner", {250, 500}, true},
                                           ZoneCase{"Middle", {500, 1000}, true},
                                           ZoneCase{"UpperX", {750, 1000}, false},
                                           ZoneCase{"UpperY", {500, 1500}, false},
                                           ZoneCase{"BelowX", {249, 1000}, false}),
                         RQTest::CaseName());

TEST_F(CameraInputTest, LeftAndRightArrowsTogetherPanWithThePositiveSpeed) {
  Headless::PressKey(Platform::EKeyCode::LeftArrow);
  Headless::PressKey(Platform::EKeyCode::RightArrow);
  Headless::PressKey(Platform::EKeyCode::UpArrow);
  Step();
  // The opposite arrows do not cancel to 0; x keeps the sheet's KeyboardPanSpeed of 1, and the up
  // arrow gives -1 in y.
  EXPECT_THAT(Pans(), ElementsAre(Vector2{1.0f, -1.0f}));
}

TEST_F(CameraInputTest, TwoFingersPinchByTheRatioOfTheirSquaredDistances) {
  Headless::TouchDown(0, {400, 1000});
  Headless::TouchDown(1, {600, 1000});
  Step();
  EXPECT_TRUE(m_Controller->PinchComponent()->Pinching());
  EXPECT_THAT(Pinches(), IsEmpty()) << "the first frame only measures";
  Headless::TouchMove(0, {350, 1000});
  Headless::TouchMove(1, {650, 1000});
  Step();
  // The fingers go from 0.2 to 0.3 of the width apart, squared 0.04 and 0.09. The ratio 2.25 less
  // 1, times 10, is 12.5, which would take the size from 15 to 2.5, so it stops at 5.
  ASSERT_THAT(Pinches(), ElementsAre(::testing::FloatNear((0.09f / 0.04f - 1.0f) * 10.0f, 1e-4f)));
  EXPECT_FLOAT_EQ(Size(), 5.0f) << "pinched in past the closest zoom";
  Step();
  EXPECT_THAT(Pinches(), IsEmpty()) << "a frame without change sets the speed to 0 at once";
}

TEST_F(CameraInputTest, ASecondFingerEndsThePanAndStartsAPinchInOneFrame) {
  Headless::TouchDown(0, {500, 1000});
  Step();
  Headless::TouchMove(0, {500, 1100});
  Step();
  Pans();
  Headless::TouchDown(1, {500, 1500});
  Step();
  EXPECT_FALSE(m_Controller->PanComponent()->Panning());
  EXPECT_TRUE(m_Controller->PinchComponent()->Pinching());
  // The last move was 100 px, 2.5 units. The frame in which the second finger lands already
  // reports the decayed fling, 1.71875, so the pan is over before its motion is.
  EXPECT_THAT(Pans(), ElementsAre(Near(Vector2{0.0f, 2.5f * c_Decay}))) << "the fling of the one sample";
}

TEST_F(CameraInputTest, FingersDownAtActivationPanAtOnceButPinchOnlyAfterANewTouch) {
  Headless::TouchDown(0, {400, 1000});
  Headless::TouchDown(1, {600, 1000});
  Step();
  ASSERT_TRUE(m_Controller->PinchComponent()->Pinching());
  // Switching the component off and on again discards its pinch, although both fingers stay on the
  // screen.
  m_Controller->PinchComponent()->SetRQActive(false);
  m_Controller->PinchComponent()->SetRQActive(true);
  EXPECT_FALSE(m_Controller->PinchComponent()->Pinching());
  Headless::TouchMove(1, {700, 1000});
  // The distance between the fingers has changed, yet without a new touch no pinch starts.
  Step(2);
  EXPECT_FALSE(m_Controller->PinchComponent()->Pinching());
  EXPECT_THAT(Pinches(), IsEmpty());
  Headless::TouchUp(1);
  Step(2);
  Headless::TouchDown(1, {600, 1000});
  Step();
  EXPECT_TRUE(m_Controller->PinchComponent()->Pinching()) << "a finger landed again";

  // Leaves the first finger alone on the screen, which gives the pan component a finger to restart
  // from below.
  Headless::TouchUp(1);
  Step(2);
  ASSERT_TRUE(m_Controller->PanComponent()->Panning());
  m_Controller->PanComponent()->SetRQActive(false);
  m_Controller->PanComponent()->SetRQActive(true);
  EXPECT_FALSE(m_Controller->PanComponent()->Panning());
  Step();
  EXPECT_TRUE(m_Controller->PanComponent()->Panning()) << "the finger still down starts a new pan";
}

TEST_F(CameraInputTest, TheWheelAfterTheKeypadInOneFrameWinsAndARollOfZeroPinchesNothing) {
  Headless::PressKey(Platform::EKeyCode::KeypadPlus);
  Headless::SetAxis("Mouse ScrollWheel", 0.4f);
  Step();
  // The wheel gives 0.4 * 0.5 * 10 = 2 and the held key 0.1 * 10 = 1. The single report of 2 shows
  // that the wheel replaces the key's value instead of adding to it.
  EXPECT_THAT(Pinches(), ElementsAre(::testing::FloatEq(0.4f * 0.5f * 10.0f)));
  // A roll of 0 counts as no roll; if it were taken as a value, it would overwrite the held key's
  // 1.
  Headless::SetAxis("Mouse ScrollWheel", 0.0f);
  Step();
  EXPECT_THAT(Pinches(), ElementsAre(::testing::FloatEq(0.1f * 10.0f))) << "the keypad alone";
  Headless::ReleaseKey(Platform::EKeyCode::KeypadPlus);
  Headless::PressKey(Platform::EKeyCode::KeypadMinus);
  Step();
  EXPECT_THAT(Pinches(), ElementsAre(::testing::FloatEq(-0.1f * 10.0f)));
}

TEST_F(CameraInputTest, NothingIsReportedDuringAGlideThatCannotBeStopped) {
  // The pan is already running when the glide starts, so the glide has to silence a pan in
  // progress and not merely keep a new one from starting.
  Headless::TouchDown(0, {500, 1000});
  Step();
  ASSERT_TRUE(CameraController::MoveTo({10, 0, 0}, -1.0f, nullptr, 1.0f, false, nullptr));
  Headless::TouchMove(0, {500, 1200});
  Headless::PressKey(Platform::EKeyCode::LeftArrow);
  Headless::SetAxis("Mouse ScrollWheel", 0.4f);
  Step(4);
  EXPECT_THAT(Pans(), IsEmpty());
  EXPECT_THAT(Pinches(), IsEmpty());
  EXPECT_TRUE(CameraController::IsMoving());
  // Together with the four frames above this makes 1.5 s, past the end of the one-second glide.
  Step(20);
  EXPECT_FALSE(CameraController::IsMoving());
  Step();
  // The left arrow has been held since before the silence, so a pan is due as soon as the
  // components work again.
  EXPECT_THAT(Pans(), ::testing::Not(IsEmpty())) << "the components are back after the glide";
}

}  // namespace
}  // namespace CameraTests
