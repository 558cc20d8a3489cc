// The recogniser: taps in series (single, double, triple, four), the long press, swipes, pinches and
// their key stand-ins, each on the frame the algorithm gives. Frames are 1/64 s, so the delays
// (0.185 s between taps, 0.5 s and 1 s for the long press) fall on known frames.

#include <gmock/gmock.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/CaseName.h"
#include "tests/toolkit/frame/InputTestSupport.h"
#include "toolkit/core/value/Value.h"

namespace InputTests {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::Pair;

class DurazadGestureTest : public InputTest {
 protected:
  void SetUp() override {
    InputTest::SetUp();
    Durazad::OnGestureRecognized().Subscribe([this](EFiringGesture gesture, const RQTools::Value& data) {
      fired.emplace_back(frame, gesture);
      EXPECT_TRUE(data.IsNull());
    });
  }

  // A frame that also notes its number, this frame's gesture and information.
  void Step() {
    ++frame;
    Frame();
    EXPECT_EQ(Durazad::Gesture(),
              fired.empty() || fired.back().first != frame ? EFiringGesture::None : fired.back().second);
    infos.push_back(Durazad::GestureInfo());
  }
  void Steps(int count) {
    for (int i = 0; i < count; ++i)
      Step();
  }

  // A mouse click held for `frames` frames at `position`, then released.
  void Tap(Vector2 position, int frames = 1) {
    Headless::SetMousePosition(position);
    Headless::PressMouseButton(0);
    Steps(frames);
    Headless::ReleaseMouseButton(0);
    Step();
  }

  int frame = 0;
  std::vector<std::pair<int, EFiringGesture>> fired;
  std::vector<EGestureInfos> infos;
};

TEST_F(DurazadGestureTest, ASingleTapFiresOnceTheDoubleTapDelayHasPassedSinceItsStart) {
  StartDesktop();
  // Frame 1 begins the touch, frame 2 starts the series (its time is the reference), frame 3 lifts.
  Tap({300.0f, 300.0f}, 2);
  Steps(20);
  // Frame 4 goes back to waiting; the first waiting frame more than 0.185 s after frame 2 is 14.
  EXPECT_THAT(fired, ElementsAre(Pair(14, EFiringGesture::SingleTap)));
}

TEST_F(DurazadGestureTest, ASingleTapAfterALongHoldFiresTwoFramesAfterTheLift) {
  StartDesktop();
  Tap({300.0f, 300.0f}, 20);  // lifted in frame 21, its Leave frame still counts a touch
  Steps(5);
  EXPECT_THAT(fired, ElementsAre(Pair(23, EFiringGesture::SingleTap)));
}

struct SeriesCase {
  const char* name;
  std::vector<Vector2> taps;
  std::vector<EFiringGesture> expected;
};
const SeriesCase c_SeriesCases[] = {
    {"TwoTaps10PxApart", {{300.0f, 300.0f}, {310.0f, 300.0f}}, {EFiringGesture::DoubleTap}},
    {"TwoTaps100PxApart", {{300.0f, 300.0f}, {400.0f, 300.0f}}, {EFiringGesture::SingleTap}},
    {"ThreeTaps", {{300.0f, 300.0f}, {305.0f, 300.0f}, {300.0f, 305.0f}}, {EFiringGesture::TripleTap}},
    {"FourTaps", {{300.0f, 300.0f}, {305.0f, 300.0f}, {300.0f, 305.0f}, {300.0f, 300.0f}}, {}},
};

class DurazadTapSeriesTest : public DurazadGestureTest, public ::testing::WithParamInterface<SeriesCase> {};

TEST_P(DurazadTapSeriesTest, QuickTapsCountWhenTheyLandNearTheLastOne) {
  const SeriesCase& c = GetParam();
  StartDesktop();
  for (const Vector2& position : c.taps) {
    Tap(position);
    Step();  // a frame with the button up between taps
  }
  Steps(30);
  std::vector<EFiringGesture> gestures;
  for (const auto& [at, gesture] : fired)
    gestures.push_back(gesture);
  EXPECT_EQ(gestures, c.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, DurazadTapSeriesTest, ::testing::ValuesIn(c_SeriesCases), RQTest::CaseName());

TEST_F(DurazadGestureTest, ADoubleTapFiresOnTheFrameTheAlgorithmGives) {
  StartDesktop();
  Tap({300.0f, 300.0f});  // frames 1 and 2; the series starts in frame 2
  Step();                 // frame 3
  Tap({310.0f, 300.0f});  // frames 4 and 5; the second tap counts in frame 5
  Steps(20);
  // Waiting again from frame 6; the first frame more than 0.185 s after frame 5 is 17.
  EXPECT_THAT(fired, ElementsAre(Pair(17, EFiringGesture::DoubleTap)));
}

TEST_F(DurazadGestureTest, AFingerRestingOneSecondIsALongTapAndThenWaitsForTheLift) {
  StartPhone();
  Headless::TouchDown(0, {500.0f, 500.0f});
  Steps(80);
  // The rest is counted from frame 3; 0.5 s of it is reached in frame 34, 1 s in frame 66.
  EXPECT_THAT(fired, ElementsAre(Pair(66, EFiringGesture::LongTap)));
  for (int f = 1; f <= 80; ++f) {
    const EGestureInfos expected = f >= 34 && f < 66 ? EGestureInfos::LongTapStart
                                   : f == 66         ? EGestureInfos::LongTapEnd
                                                     : EGestureInfos::None;
    EXPECT_EQ(infos[static_cast<std::size_t>(f - 1)], expected) << "frame " << f;
  }
  Headless::TouchUp(0);
  Steps(30);
  EXPECT_EQ(fired.size(), 1u);  // no tap follows the long press
}

TEST_F(DurazadGestureTest, TheLongPressProgressRunsFromItsStartToItsEnd) {
  StartPhone();
  Headless::TouchDown(0, {500.0f, 500.0f});
  Steps(2);
  Step();  // frame 3: 1/64 s after the series started
  EXPECT_FLOAT_EQ(Durazad::LongTouchInfoValue(), (1.0f / 64 - 0.5f) / 0.5f);
  Steps(63);  // frame 66
  EXPECT_FLOAT_EQ(Durazad::LongTouchInfoValue(), 1.0f);
}

struct SwipeCase {
  const char* name;
  Vector2 move;
  EFiringGesture expected;
};
const SwipeCase c_SwipeCases[] = {{"Right41", {41.0f, 0.0f}, EFiringGesture::RightMove},
                                  {"Left41", {-41.0f, 0.0f}, EFiringGesture::LeftMove},
                                  {"Up41", {0.0f, 41.0f}, EFiringGesture::UpMove},
                                  {"DownAndALittleRight", {5.0f, -45.0f}, EFiringGesture::DownMove},
                                  {"Right40IsTooShort", {40.0f, 0.0f}, EFiringGesture::None},
                                  {"DiagonalIsNoDirection", {42.43f, 42.43f}, EFiringGesture::None}};

class DurazadSwipeTest : public DurazadGestureTest, public ::testing::WithParamInterface<SwipeCase> {};

TEST_P(DurazadSwipeTest, AFingerMovingFarEnoughInOneDirectionSwipes) {
  const SwipeCase& c = GetParam();
  StartDesktop();
  Headless::SetMousePosition({500.0f, 500.0f});
  Headless::PressMouseButton(0);
  Steps(2);
  Headless::SetMousePosition({500.0f + c.move.x, 500.0f + c.move.y});
  Steps(5);
  if (c.expected == EFiringGesture::None)
    EXPECT_THAT(fired, IsEmpty());
  else
    EXPECT_THAT(fired, ElementsAre(Pair(3, c.expected)));
}

INSTANTIATE_TEST_SUITE_P(Moves, DurazadSwipeTest, ::testing::ValuesIn(c_SwipeCases), RQTest::CaseName());

struct PinchCase {
  const char* name;
  float to;  // the second finger's x; the fingers start 100 px apart
  EFiringGesture expected;
  float pinch;
};
const PinchCase c_PinchCases[] = {{"PinchOut", 230.0f, EFiringGesture::PinchOut, 1.69f},
                                  {"PinchIn", 180.0f, EFiringGesture::PinchIn, 0.64f},
                                  {"TooLittleThenOut", 210.0f, EFiringGesture::None, 1.21f}};

class DurazadPinchTest : public DurazadGestureTest, public ::testing::WithParamInterface<PinchCase> {};

TEST_P(DurazadPinchTest, TwoFingersSpreadingOrClosingPinch) {
  const PinchCase& c = GetParam();
  StartPhone();
  Headless::TouchDown(0, {100.0f, 100.0f});
  Headless::TouchDown(1, {200.0f, 100.0f});
  Steps(2);
  EXPECT_EQ(infos.back(), EGestureInfos::PinchStart);
  Headless::TouchMove(1, {c.to, 100.0f});
  Step();
  EXPECT_FLOAT_EQ(Durazad::PinchValue(), c.pinch);
  // Once fired, nothing more until every finger has lifted.
  Headless::TouchMove(1, {400.0f, 100.0f});
  Steps(3);
  if (c.expected == EFiringGesture::None)
    EXPECT_THAT(fired, ElementsAre(Pair(4, EFiringGesture::PinchOut)));
  else
    EXPECT_THAT(fired, ElementsAre(Pair(3, c.expected)));
}

INSTANTIATE_TEST_SUITE_P(Moves, DurazadPinchTest, ::testing::ValuesIn(c_PinchCases), RQTest::CaseName());

TEST_F(DurazadGestureTest, APinchEndsWhenAFingerLifts) {
  StartPhone();
  Headless::TouchDown(0, {100.0f, 100.0f});
  Headless::TouchDown(1, {200.0f, 100.0f});
  Steps(3);
  Headless::TouchUp(1);
  Steps(2);
  EXPECT_EQ(infos.back(), EGestureInfos::PinchEnd);
}

TEST_F(DurazadGestureTest, FingersThatBeginAtOnePointGiveAnInfinitePinch) {
  StartPhone();
  Headless::TouchDown(0, {100.0f, 100.0f});
  Headless::TouchDown(1, {100.0f, 100.0f});
  Steps(3);
  EXPECT_TRUE(std::isnan(Durazad::PinchValue()));
  EXPECT_THAT(fired, IsEmpty());
  Headless::TouchMove(1, {101.0f, 100.0f});
  Step();
  EXPECT_TRUE(std::isinf(Durazad::PinchValue()));
  EXPECT_THAT(fired, ElementsAre(Pair(4, EFiringGesture::PinchOut)));
}

TEST_F(DurazadGestureTest, KeysIAndOPinchWithoutATouch) {
  StartDesktop();
  Headless::TapKey(EKeyCode::O);
  Step();
  Headless::TapKey(EKeyCode::I);
  Step();
  Headless::TapKey(EKeyCode::O);
  Headless::TapKey(EKeyCode::I);
  Step();
  EXPECT_THAT(fired, ElementsAre(Pair(1, EFiringGesture::PinchOut), Pair(2, EFiringGesture::PinchIn),
                                 Pair(3, EFiringGesture::PinchIn)));
}

TEST_F(DurazadGestureTest, ATouchBeginningAsTheDelayRunsOutJoinsThePendingSeries) {
  StartDesktop();
  Tap({300.0f, 300.0f});  // frames 1 and 2; the single tap would fire in frame 14
  Steps(11);              // frames 3 to 13
  Tap({600.0f, 300.0f});  // frames 14 and 15: a touch is current, so the waiting step does not run
  Steps(20);
  // The second start is a new series by time, and the count goes on from the pending tap.
  EXPECT_THAT(fired, ElementsAre(Pair(27, EFiringGesture::DoubleTap)));
}

TEST_F(DurazadGestureTest, ATouchBeginningRightAfterAFiredTapWaitsForItsLift) {
  StartDesktop();
  Tap({300.0f, 300.0f});  // frames 1 and 2
  Steps(12);              // the single tap fires in frame 14 and the recogniser frees
  Tap({300.0f, 300.0f});  // frames 15 and 16: begun while freeing, so not tracked
  Steps(30);
  EXPECT_THAT(fired, ElementsAre(Pair(14, EFiringGesture::SingleTap)));
}

TEST_F(DurazadGestureTest, AKeyPinchEndsATapSeries) {
  StartDesktop();
  Tap({300.0f, 300.0f});
  Headless::TapKey(EKeyCode::O);
  Steps(20);
  EXPECT_THAT(fired, ElementsAre(Pair(3, EFiringGesture::PinchOut)));
}

TEST_F(DurazadGestureTest, ResetContextEndsTheSeriesSoTheNextTouchStartsANewOne) {
  StartDesktop();
  Tap({300.0f, 300.0f});  // frames 1 and 2
  Step();                 // frame 3: waiting again
  Durazad::ResetContext();
  Step();                 // frame 4: the delay counts as passed, the tap fires
  Step();                 // frame 5: waiting again after the gesture
  Tap({310.0f, 300.0f});  // frames 6 and 7, near the first but in a series of its own
  Steps(20);
  EXPECT_THAT(fired, ElementsAre(Pair(4, EFiringGesture::SingleTap), Pair(19, EFiringGesture::SingleTap)));
}

}  // namespace
}  // namespace InputTests
