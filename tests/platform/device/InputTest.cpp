// Input: the fixed key numbers, what the headless backend latches for a frame (raw touches, fingers
// with derived phases, button and key edges, axes, motion, splash), that every request waits for the
// next latch, and the screen's auto-rotation permissions.

#include <gmock/gmock.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/device/Input.h"
#include "platform/device/Screen.h"
#include "platform/device/Time.h"
#include "tests/platform/PlatformTest.h"

namespace PlatformTests {
namespace {

using Platform::EDeviceOrientation;
using Platform::EKeyCode;
using Platform::ETouchPhase;
using Platform::Input;
using Platform::Screen;
using Platform::Touch;
using Platform::Vector2;
namespace Headless = Platform::Headless;

// Exercises input as a two-stage pipeline: requests made through the headless backend stay pending
// until a frame latches them, and the Input queries then read that latched snapshot until the next
// frame. Most tests therefore make requests, run one frame and compare the snapshot, sometimes
// also reading before the frame to show that nothing has leaked through early. Touches, buttons
// and keys carry history from one latch to the next, which gives them phases and edges, so the
// order of requests and frames matters. Refused requests are counted through the error log. The
// screen's auto-rotation permissions are the exception, as they read back at once.
constexpr float c_Frame = 1.0f / 60;

class InputTest : public PlatformTest {
 protected:
  // Runs exactly one frame, hence one latch, with a known step length that the touch delta times
  // are compared against.
  static void Frame() { Headless::Step(1, c_Frame); }
  // Copies the latched touches into a vector so that a whole frame's list can be compared with an
  // expected vector in one check.
  static std::vector<Touch> Touches() {
    const auto touches = Input::Touches();
    return {touches.begin(), touches.end()};
  }
  // The cast to int lets the count be compared with plain integer literals without mixing signed
  // and unsigned types.
  static int ErrorCount() { return static_cast<int>(EntriesAt(Platform::ELogLevel::Error).size()); }
};

TEST_F(InputTest, KeyCodesHaveTheirStoredNumbers) {
  struct Case {
    EKeyCode key;
    int number;
  };
  // The joystick rows follow 350 + (joystick - 1) * 20 + button: joystick 2, button 13 gives 350 +
  // 20 + 13 = 383, and joystick 16, button 19 gives 350 + 300 + 19 = 669. Joysticks outside 1 to
  // 16 and buttons outside 0 to 19 give 0, the number of None, instead of spilling into a
  // neighbour's numbers.
  const Case cases[] = {{EKeyCode::None, 0},
                        {EKeyCode::Return, 13},
                        {EKeyCode::Space, 32},
                        {EKeyCode::A, 97},
                        {EKeyCode::I, 105},
                        {EKeyCode::Z, 122},
                        {EKeyCode::UpArrow, 273},
                        {EKeyCode::DownArrow, 274},
                        {EKeyCode::RightArrow, 275},
                        {EKeyCode::LeftArrow, 276},
                        {EKeyCode::RightShift, 303},
                        {EKeyCode::RightControl, 305},
                        {Platform::JoystickButton(1, 0), 350},
                        {Platform::JoystickButton(1, 4), 354},
                        {Platform::JoystickButton(2, 13), 383},
                        {Platform::JoystickButton(16, 19), 669},
                        {Platform::JoystickButton(0, 0), 0},
                        {Platform::JoystickButton(17, 0), 0},
                        {Platform::JoystickButton(1, 20), 0},
                        {Platform::JoystickButton(1, -1), 0}};
  for (const Case& c : cases)
    EXPECT_EQ(static_cast<int>(c.key), c.number);
}

TEST_F(InputTest, KeyCodesAreListedOnceInAscendingOrder) {
  const auto codes = Input::KeyCodes();
  // Must stop the test when the list is empty, because codes.back() below needs at least one
  // element.
  ASSERT_FALSE(codes.empty());
  // Strictly less on each neighbouring pair proves both the ascending order and the absence of
  // duplicates.
  for (std::size_t i = 1; i < codes.size(); ++i)
    EXPECT_LT(static_cast<int>(codes[i - 1]), static_cast<int>(codes[i]));
  EXPECT_TRUE(Input::IsKeyCode(EKeyCode::A));
  EXPECT_TRUE(Input::IsKeyCode(EKeyCode::Alpha9));
  EXPECT_TRUE(Input::IsKeyCode(Platform::JoystickButton(16, 19)));
  EXPECT_FALSE(Input::IsKeyCode(EKeyCode::None));
  // 200 lies between listed numbers such as 122 and 273 but is not a key itself, so a range check
  // alone would not be enough for IsKeyCode.
  EXPECT_FALSE(Input::IsKeyCode(static_cast<EKeyCode>(200)));
  // The limit is exclusive: it is one more than the largest listed number, so a table of that size
  // has a slot for every listed code.
  EXPECT_EQ(static_cast<int>(codes.back()), Platform::c_KeyCodeLimit - 1);
}

TEST_F(InputTest, OrientationsHaveTheirNumbers) {
  EXPECT_EQ(static_cast<int>(Platform::EScreenOrientation::Portrait), 1);
  EXPECT_EQ(static_cast<int>(Platform::EScreenOrientation::PortraitUpsideDown), 2);
  EXPECT_EQ(static_cast<int>(Platform::EScreenOrientation::LandscapeLeft), 3);
  EXPECT_EQ(static_cast<int>(Platform::EScreenOrientation::LandscapeRight), 4);
  EXPECT_EQ(static_cast<int>(EDeviceOrientation::Unknown), 0);
  EXPECT_EQ(static_cast<int>(EDeviceOrientation::FaceDown), 6);
  EXPECT_EQ(Input::DeviceOrientationName(EDeviceOrientation::FaceUp), "FaceUp");
}

TEST_F(InputTest, NothingArrivesUntilATestAsksAndThenOnlyAtTheNextLatch) {
  // The first frame latches with no requests pending, so the reads below show the neutral value of
  // each kind of input.
  Frame();
  EXPECT_EQ(Input::TouchCount(), 0);
  EXPECT_FALSE(Input::GetMouseButton(0));
  EXPECT_FALSE(Input::AnyKey());
  EXPECT_EQ(Input::GetAxis("Mouse ScrollWheel"), 0.0f);
  EXPECT_EQ(Input::Acceleration(), (Platform::Vector3{}));
  EXPECT_EQ(Input::DeviceOrientation(), EDeviceOrientation::Unknown);
  EXPECT_FALSE(Input::IsSplashShowing());

  // One request of each kind is left pending here; the reads before the next Frame() must still
  // give the old snapshot.
  Headless::TouchDown(3, {10.0f, 20.0f});
  Headless::SetMousePosition({5.0f, 6.0f});
  Headless::PressMouseButton(1);
  Headless::PressKey(EKeyCode::Space);
  Headless::SetAxis("Mouse ScrollWheel", 0.5f);
  Headless::SetAcceleration({0.0f, -1.0f, 0.0f});
  Headless::SetDeviceOrientation(EDeviceOrientation::FaceUp);
  Headless::SetSplashShowing(true);
  // Between frames the last latch still holds.
  EXPECT_EQ(Input::TouchCount(), 0);
  EXPECT_FALSE(Input::GetMouseButton(1));
  EXPECT_FALSE(Input::GetKey(EKeyCode::Space));
  EXPECT_EQ(Input::DeviceOrientation(), EDeviceOrientation::Unknown);

  Frame();
  EXPECT_EQ(Input::TouchCount(), 1);
  EXPECT_EQ(Input::MousePosition(), (Vector2{5.0f, 6.0f}));
  EXPECT_TRUE(Input::GetMouseButton(1));
  EXPECT_TRUE(Input::GetKey(EKeyCode::Space));
  EXPECT_EQ(Input::GetAxis("Mouse ScrollWheel"), 0.5f);
  EXPECT_EQ(Input::Acceleration(), (Platform::Vector3{0.0f, -1.0f, 0.0f}));
  EXPECT_EQ(Input::DeviceOrientation(), EDeviceOrientation::FaceUp);
  EXPECT_TRUE(Input::IsSplashShowing());
}

TEST_F(InputTest, ARequestFromInsideAFrameWaitsForTheNextOne) {
  auto probe = AddProbe("p");
  // Starts as true so that the check below also fails if the probe's callback never runs.
  bool seenInFrame = true;
  probe->On(ECall::Frame, [&](Probe&) {
    // The callback runs in both frames, but the request and the read belong to the first one only.
    // In the second frame it would press the key again and overwrite seenInFrame.
    if (Platform::Time::FrameCount() == 1) {
      Headless::PressKey(EKeyCode::A);
      seenInFrame = Input::GetKey(EKeyCode::A);
    }
  });
  Frame();
  EXPECT_FALSE(seenInFrame);
  // The first frame is over, yet the key still reads as free: its latch came before the callback
  // made the request, and only the second frame's latch picks it up.
  EXPECT_FALSE(Input::GetKey(EKeyCode::A));
  Frame();
  EXPECT_TRUE(Input::GetKeyDown(EKeyCode::A));
}

TEST_F(InputTest, ARawTouchListIsLatchedExactlyAndOnce) {
  // The ids, deltas and phases here do not follow from any finger movement, which shows that a raw
  // list is passed through as given and not derived again.
  const std::vector<Touch> raw = {{42, {1.0f, 2.0f}, {3.0f, 4.0f}, 0.5f, 2, ETouchPhase::Moved},
                                  {-7, {9.0f, 9.0f}, {}, 0.0f, 1, ETouchPhase::Canceled}};
  // This finger is waiting when the raw list arrives. The raw list takes the whole latch, and the
  // finger is postponed, not dropped or merged in.
  Headless::TouchDown(0, {100.0f, 100.0f});
  Headless::SetTouches(raw);
  Frame();
  EXPECT_EQ(Touches(), raw);
  // The next latch has nothing raw: the waiting finger now begins.
  Frame();
  ASSERT_EQ(Input::TouchCount(), 1);
  EXPECT_EQ(Input::Touches()[0].FingerId, 0);
  EXPECT_EQ(Input::Touches()[0].Phase, ETouchPhase::Began);
}

// Runs one finger through its whole life, one latch per step. Each delta is the new position minus
// the one at the previous latch, so moving from (10, 20) to (16, 18) gives (6, -2). The first
// latch has nothing to compare with and reports zero for both delta and delta time.
TEST_F(InputTest, AFingersPhasesAndDeltasComeFromItsPositionsBetweenLatches) {
  struct Step {
    std::function<void()> request;
    ETouchPhase phase;
    Vector2 position;
    Vector2 delta;
    float deltaTime;
  };
  const Step steps[] = {
      {[] {
         Headless::TouchDown(5, {10.0f, 20.0f}, 2);
       },
       ETouchPhase::Began,
       {10.0f, 20.0f},
       {},
       0.0f},
      {[] {
         Headless::TouchMove(5, {16.0f, 18.0f});
       },
       ETouchPhase::Moved,
       {16.0f, 18.0f},
       {6.0f, -2.0f},
       c_Frame},
      {[] {}, ETouchPhase::Stationary, {16.0f, 18.0f}, {}, c_Frame},
      {[] {
         Headless::TouchMove(5, {20.0f, 18.0f});
         // A move and a lift before the same latch merge into one touch: it is Ended, yet still
         // carries the last movement, 20 - 16 = 4 across.
         Headless::TouchUp(5);
       },
       ETouchPhase::Ended,
       {20.0f, 18.0f},
       {4.0f, 0.0f},
       c_Frame},
  };
  for (const Step& step : steps) {
    step.request();
    Frame();
    ASSERT_EQ(Input::TouchCount(), 1);
    const Touch touch = Input::Touches()[0];
    EXPECT_EQ(touch.FingerId, 5);
    // The tap count is given only when the finger goes down, so later latches have to carry it
    // along.
    EXPECT_EQ(touch.TapCount, 2);
    EXPECT_EQ(touch.Phase, step.phase);
    EXPECT_EQ(touch.Position, step.position);
    EXPECT_EQ(touch.DeltaPosition, step.delta);
    EXPECT_FLOAT_EQ(touch.DeltaTime, step.deltaTime);
  }
  // An Ended touch is reported for one frame only; the next latch drops the finger.
  Frame();
  EXPECT_EQ(Input::TouchCount(), 0);
}

TEST_F(InputTest, FingersKeepTheOrderTheyWentDownInAndALiftBeforeTheFirstLatchStillBegins) {
  Headless::TouchDown(9, {1.0f, 1.0f});
  Headless::TouchDown(2, {2.0f, 2.0f});
  // Finger 2 is already lifted before any latch has seen it. It must still show Began in the first
  // frame and Ended in the second, so that code watching for Began does not miss a quick tap.
  Headless::TouchUp(2);
  Frame();
  ASSERT_EQ(Input::TouchCount(), 2);
  EXPECT_EQ(Input::Touches()[0].FingerId, 9);
  EXPECT_EQ(Input::Touches()[1].FingerId, 2);
  EXPECT_EQ(Input::Touches()[1].Phase, ETouchPhase::Began);
  // Finger 9 has begun, so its cancel shows at the next latch, beside the postponed end of finger
  // 2.
  Headless::TouchCancel(9);
  Frame();
  ASSERT_EQ(Input::TouchCount(), 2);
  EXPECT_EQ(Input::Touches()[0].Phase, ETouchPhase::Canceled);
  EXPECT_EQ(Input::Touches()[1].Phase, ETouchPhase::Ended);
  Frame();
  EXPECT_EQ(Input::TouchCount(), 0);
}

// Five of the seven requests are refused: the move and the lift of a finger that is not down, the
// second touch-down of finger 1, and the move and the cancel after its lift. Only the first
// touch-down and the lift that follows the second one are accepted.
TEST_F(InputTest, FingerRequestsThatMakeNoSenseAreRefused) {
  Headless::TouchMove(1, {0.0f, 0.0f});
  Headless::TouchUp(1);
  Headless::TouchDown(1, {0.0f, 0.0f});
  Headless::TouchDown(1, {5.0f, 5.0f});
  Headless::TouchUp(1);
  Headless::TouchMove(1, {5.0f, 5.0f});
  Headless::TouchCancel(1);
  EXPECT_EQ(ErrorCount(), 5);
  Frame();
  ASSERT_EQ(Input::TouchCount(), 1);
  // The position of the first touch-down proves that neither the repeated touch-down nor the late
  // move, both at (5, 5), changed anything.
  EXPECT_EQ(Input::Touches()[0].Position, (Vector2{0.0f, 0.0f}));
}

// The edges a button or a key shows in each frame after the requests made before it.
struct EdgeStep {
  const char* request;  // "press", "release", "click", ""
  bool held;
  bool down;
  bool up;
};

// The parameter is a whole sequence, not a single step, because an edge depends on the state the
// earlier frames left behind.
class ButtonEdgeTest : public InputTest, public ::testing::WithParamInterface<std::vector<EdgeStep>> {};

TEST_P(ButtonEdgeTest, MouseButtonsAndKeysHaveEdgesOfOneFrame) {
  int frame = 0;
  for (const EdgeStep& step : GetParam()) {
    // Held as std::string so that the comparisons below compare text and not pointers. The empty
    // string matches no branch, so that step just lets a frame pass.
    const std::string request = step.request;
    if (request == "press") {
      Headless::PressMouseButton(2);
      Headless::PressKey(EKeyCode::Q);
    } else if (request == "release") {
      Headless::ReleaseMouseButton(2);
      Headless::ReleaseKey(EKeyCode::Q);
    } else if (request == "click") {
      Headless::ClickMouseButton(2);
      Headless::TapKey(EKeyCode::Q);
    } else if (request == "press+release") {
      Headless::PressMouseButton(2);
      Headless::ReleaseMouseButton(2);
      Headless::PressKey(EKeyCode::Q);
      Headless::ReleaseKey(EKeyCode::Q);
    }
    Frame();
    ++frame;
    // The trace names the frame and its request in a failure message, since the same checks run
    // for every step.
    SCOPED_TRACE("frame " + std::to_string(frame) + " after '" + request + "'");
    EXPECT_EQ(Input::GetMouseButton(2), step.held);
    EXPECT_EQ(Input::GetMouseButtonDown(2), step.down);
    EXPECT_EQ(Input::GetMouseButtonUp(2), step.up);
    EXPECT_EQ(Input::GetKey(EKeyCode::Q), step.held);
    EXPECT_EQ(Input::GetKeyDown(EKeyCode::Q), step.down);
    EXPECT_EQ(Input::GetKeyUp(EKeyCode::Q), step.up);
    // AnyKey covers a click as well, where held is false but down is true. A frame with only an up
    // edge does not count.
    EXPECT_EQ(Input::AnyKey(), step.held || step.down);
    // A button and a key that were never touched must stay free, which catches state shared
    // between slots.
    EXPECT_FALSE(Input::GetMouseButton(0));
    EXPECT_FALSE(Input::GetKey(EKeyCode::W));
  }
}

// In the first sequence the second press finds the button already held and gives no new down edge,
// and the last release finds it free and gives no up edge. Edges thus follow changes of state, not
// the number of requests.
INSTANTIATE_TEST_SUITE_P(Sequences, ButtonEdgeTest,
                         ::testing::Values(
                             // Held across frames, released later.
                             std::vector<EdgeStep>{{"press", true, true, false},
                                                   {"", true, false, false},
                                                   {"press", true, false, false},
                                                   {"release", false, false, true},
                                                   {"", false, false, false},
                                                   {"release", false, false, false}},
                             // A click: down and up in one frame, never held.
                             std::vector<EdgeStep>{{"click", false, true, true}, {"", false, false, false}},
                             // A press and a release between two latches is a click too.
                             std::vector<EdgeStep>{{"press+release", false, true, true},
                                                   {"", false, false, false}}));

TEST_F(InputTest, ButtonsAndKeysOutsideTheirRangesAreRefusedAndReadAsFree) {
  Headless::PressMouseButton(3);
  Headless::ClickMouseButton(-1);
  Headless::PressKey(EKeyCode::None);
  Headless::TapKey(static_cast<EKeyCode>(5000));
  // Counted before the out-of-range reads below, so the four errors belong to the four requests
  // alone.
  EXPECT_EQ(ErrorCount(), 4);
  Frame();
  EXPECT_FALSE(Input::GetMouseButton(3));
  EXPECT_FALSE(Input::GetMouseButtonDown(-1));
  EXPECT_FALSE(Input::GetKey(static_cast<EKeyCode>(5000)));
  // A negative number and one far above the limit must both read as free, so the queries have to
  // check both ends.
  EXPECT_FALSE(Input::GetKeyDown(static_cast<EKeyCode>(-3)));
  EXPECT_FALSE(Input::AnyKey());
}

TEST_F(InputTest, AxesAreReadByNameAndHoldTheirValue) {
  Headless::SetAxis("Mouse ScrollWheel", 0.25f);
  Headless::SetAxis("L_XAxis_1", -1.0f);
  Frame();
  // The second frame has no new axis request; the values must survive it, unlike an edge, which
  // lasts one frame.
  Frame();
  EXPECT_EQ(Input::GetAxis("Mouse ScrollWheel"), 0.25f);
  EXPECT_EQ(Input::GetAxis("L_XAxis_1"), -1.0f);
  // An axis that was never set reads as 0, just like one that is at rest.
  EXPECT_EQ(Input::GetAxis("L_XAxis_2"), 0.0f);
  Headless::SetAxis("Mouse ScrollWheel", 0.0f);
  Frame();
  EXPECT_EQ(Input::GetAxis("Mouse ScrollWheel"), 0.0f);
  EXPECT_EQ(Input::GetAxis("L_XAxis_1"), -1.0f);
}

TEST_F(InputTest, AutoRotationPermissionsReadBackAsSet) {
  EXPECT_TRUE(Screen::AutorotateToLandscapeLeft());
  EXPECT_TRUE(Screen::AutorotateToLandscapeRight());
  EXPECT_TRUE(Screen::AutorotateToPortrait());
  EXPECT_TRUE(Screen::AutorotateToPortraitUpsideDown());
  // No frame is run before the reads below: permissions take effect at once instead of waiting for
  // a latch.
  Screen::SetAutorotateToPortrait(false);
  Screen::SetAutorotateToLandscapeRight(false);
  EXPECT_TRUE(Screen::AutorotateToLandscapeLeft());
  EXPECT_FALSE(Screen::AutorotateToLandscapeRight());
  EXPECT_FALSE(Screen::AutorotateToPortrait());
  EXPECT_TRUE(Screen::AutorotateToPortraitUpsideDown());
  Headless::Reset();
  EXPECT_TRUE(Screen::AutorotateToPortrait());
  EXPECT_TRUE(Screen::AutorotateToLandscapeRight());
}

TEST_F(InputTest, ResetClearsWhatWasLatchedAndWhatWasAskedFor) {
  Headless::TouchDown(0, {1.0f, 1.0f});
  Headless::PressMouseButton(0);
  Headless::PressKey(EKeyCode::B);
  Headless::SetAxis("Mouse ScrollWheel", 1.0f);
  Headless::SetSplashShowing(true);
  // Latches the first group of requests. The group after it stays pending, so the reset has both
  // latched and waiting state to clear.
  Frame();
  Headless::TouchDown(1, {1.0f, 1.0f});
  Headless::SetTouches({Touch{}});
  Headless::SetDeviceOrientation(EDeviceOrientation::Portrait);
  Headless::Reset();
  // Read before another frame, so these checks cover the latched snapshot itself.
  EXPECT_EQ(Input::TouchCount(), 0);
  EXPECT_FALSE(Input::GetMouseButton(0));
  EXPECT_FALSE(Input::GetKey(EKeyCode::B));
  EXPECT_FALSE(Input::IsSplashShowing());
  // If a pending request had survived the reset, this latch would bring it in: the raw list or
  // finger 1 would make the touch count non-zero.
  Frame();
  EXPECT_EQ(Input::TouchCount(), 0);
  EXPECT_FALSE(Input::AnyKey());
  EXPECT_EQ(Input::GetAxis("Mouse ScrollWheel"), 0.0f);
  EXPECT_EQ(Input::DeviceOrientation(), EDeviceOrientation::Unknown);
  // Finger 0 is free again.
  Headless::TouchDown(0, {1.0f, 1.0f});
  // A second touch-down of a finger that is still down would log an error, so a count of zero
  // shows that the reset forgot finger 0.
  EXPECT_EQ(ErrorCount(), 0);
}

}  // namespace
}  // namespace PlatformTests
