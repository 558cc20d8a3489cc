// The gesture components under the input manager: the continuous gesture's steps frame by frame, its
// taps by update time, its rotation, the refused subdivisions; the constraint zone; a second finger
// under each behaviour, and its lift under the default one; the tracked finger taken away; the slide
// gesture's move, rest and lift.
// Gestures are updated before the manager reads the frame's input, so each frame's output comes from
// the previous frame's records.

#include <gmock/gmock.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "platform/device/Screen.h"
#include "tests/support/CaseName.h"
#include "tests/toolkit/frame/InputTestSupport.h"
#include "toolkit/frame/input/ContinuousGesture.h"
#include "toolkit/frame/input/SlideGesture.h"

namespace RQTools {

inline void PrintTo(EContinuousGesture value, std::ostream* out) {
  *out << EnumName(value);
}
inline void PrintTo(ESlideGesture value, std::ostream* out) {
  *out << EnumName(value);
}

}  // namespace RQTools

namespace InputTests {
namespace {

using RQTools::ContinuousGesture;
using RQTools::EContinuousGesture;
using RQTools::ESecondTouchBehaviour;
using RQTools::ESlideGesture;
using RQTools::SlideGesture;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

// The lift position goes through the rotation, which rounds even at 0 degrees.
void ExpectNear(Vector2 actual, Vector2 expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-6f);
  EXPECT_NEAR(actual.y, expected.y, 1e-6f);
}

class GestureTest : public InputTest {
 protected:
  // A phone at 400 dpi: the continuous gesture's step is 100 px, the finger tolerance 32 px.
  void StartPhoneAt400Dpi() {
    Headless::SetScreenDpi(400.0f);
    StartPhone();
  }
  std::shared_ptr<ContinuousGesture> AddContinuous() { return manager->AddRQComponent<ContinuousGesture>(); }

  // Frames, each noting the continuous gesture's output of that frame.
  std::vector<EContinuousGesture> Outputs(const ContinuousGesture& gesture, int frames) {
    std::vector<EContinuousGesture> out;
    for (int i = 0; i < frames; ++i) {
      Frame();
      out.push_back(gesture.Gesture());
    }
    return out;
  }
};

TEST_F(GestureTest, AJumpOfTwoHundredAndSixtyPixelsGivesTwoMovesThenOneStationaryReport) {
  StartPhoneAt400Dpi();
  const auto gesture = AddContinuous();
  EXPECT_FLOAT_EQ(gesture->Move(), 100.0f);
  Headless::TouchDown(0, {100.0f, 500.0f});
  Frame();  // records: Began
  EXPECT_EQ(gesture->FingerId(), -1);
  Headless::TouchMove(0, {360.0f, 500.0f});
  Frame();  // the gesture takes the finger from the Began record; records: Moved by 260 px
  EXPECT_EQ(gesture->FingerId(), 0);
  EXPECT_EQ(gesture->Gesture(), EContinuousGesture::None);
  // The finger rests at 360 px: the first step needs 50 px and moves the reference 100 px, the second
  // needs 100 px (160 left), then 60 px is a stop after moving, reported once.
  EXPECT_THAT(Outputs(*gesture, 5),
              ElementsAre(EContinuousGesture::RightMove, EContinuousGesture::RightMove,
                          EContinuousGesture::StationaryMove, EContinuousGesture::None, EContinuousGesture::None));
  Headless::TouchUp(0);
  EXPECT_THAT(Outputs(*gesture, 2), ElementsAre(EContinuousGesture::None, EContinuousGesture::None));
  EXPECT_EQ(gesture->FingerId(), -1);
}

// Frames of 1/64 s: 17 updates are 0.266 s, 18 are 0.281 s, 31 are 0.484 s, 32 are 0.5 s.
struct TapCase {
  const char* name;
  int updates;
  EContinuousGesture tap;
};
const TapCase c_TapCases[] = {{"OneUpdate", 1, EContinuousGesture::ShortTap},
                              {"SeventeenUpdates", 17, EContinuousGesture::ShortTap},
                              {"EighteenUpdates", 18, EContinuousGesture::MediumTap},
                              {"ThirtyOneUpdates", 31, EContinuousGesture::MediumTap},
                              {"ThirtyTwoUpdates", 32, EContinuousGesture::LongTap},
                              {"SixtyUpdates", 60, EContinuousGesture::LongTap}};

class GestureTapTest : public GestureTest, public ::testing::WithParamInterface<TapCase> {};

TEST_P(GestureTapTest, ALiftWithoutAMoveIsAShortMediumOrLongTapByItsUpdateTime) {
  const TapCase& c = GetParam();
  StartPhoneAt400Dpi();
  const auto gesture = AddContinuous();
  Headless::TouchDown(3, {540.0f, 480.0f});
  Frame();            // Began
  Frames(c.updates);  // Stationary records; the first of these frames takes the finger
  Headless::TouchUp(3);
  Frame();  // the last Stationary record is read; records: Leave
  EXPECT_EQ(gesture->Gesture(), EContinuousGesture::None);
  Frame();
  EXPECT_EQ(gesture->Gesture(), c.tap);
  ExpectNear(gesture->LastGesturePos(), {0.5f, 0.25f});
  Frame();
  EXPECT_EQ(gesture->Gesture(), EContinuousGesture::None);
}

INSTANTIATE_TEST_SUITE_P(Cases, GestureTapTest, ::testing::ValuesIn(c_TapCases), RQTest::CaseName());

TEST_F(GestureTest, ATapAfterAMoveIsNoTap) {
  StartPhoneAt400Dpi();
  const auto gesture = AddContinuous();
  Headless::TouchDown(0, {100.0f, 500.0f});
  Frame();
  Headless::TouchMove(0, {100.0f, 200.0f});
  Frame();
  EXPECT_THAT(Outputs(*gesture, 1), ElementsAre(EContinuousGesture::DownMove));
  Headless::TouchUp(0);
  // The second step of the 300 px move, then the lift of a finger that moved: no tap.
  EXPECT_THAT(Outputs(*gesture, 3),
              ElementsAre(EContinuousGesture::DownMove, EContinuousGesture::None, EContinuousGesture::None));
}

struct RotatedCase {
  const char* name;
  Vector2 to;
  EContinuousGesture rotated;
};
const RotatedCase c_RotatedCases[] = {{"UpIsRight", {100.0f, 700.0f}, EContinuousGesture::RightMove},
                                      {"DownIsLeft", {100.0f, 300.0f}, EContinuousGesture::LeftMove},
                                      {"RightIsDown", {300.0f, 500.0f}, EContinuousGesture::DownMove},
                                      {"LeftIsUp", {-100.0f, 500.0f}, EContinuousGesture::UpMove}};

class GestureRotatedTest : public GestureTest, public ::testing::WithParamInterface<RotatedCase> {};

TEST_P(GestureRotatedTest, WithARotationOfNinetyAFingerMovingUpIsARightMove) {
  const RotatedCase& c = GetParam();
  StartPhoneAt400Dpi();
  const auto gesture = AddContinuous();
  gesture->SetRotation(90.0f);
  Headless::TouchDown(0, {100.0f, 500.0f});
  Frame();
  Headless::TouchMove(0, c.to);
  Frame();
  EXPECT_THAT(Outputs(*gesture, 1), ElementsAre(c.rotated));
}

INSTANTIATE_TEST_SUITE_P(Cases, GestureRotatedTest, ::testing::ValuesIn(c_RotatedCases), RQTest::CaseName());

TEST_F(GestureTest, RotationTurnsDirectionsAndLiftPositionsClockwise) {
  StartPhoneAt400Dpi();
  const auto gesture = AddContinuous();
  gesture->SetRotation(90.0f);
  const Vector2 up = gesture->RotateDir({0.0f, 2.0f});
  EXPECT_NEAR(up.x, 2.0f, 1e-5f);
  EXPECT_NEAR(up.y, 0.0f, 1e-5f);
  EXPECT_EQ(gesture->RotateDir({0.0f, 0.0001f}), (Vector2{0.0f, 0.0001f}));  // too short to turn
  const Vector2 corner = gesture->RotatePos({0.5f, 1.0f, 0.0f}, {0.5f, 0.5f, 0.0f});
  EXPECT_NEAR(corner.x, 1.0f, 1e-5f);
  EXPECT_NEAR(corner.y, 0.5f, 1e-5f);
}

TEST_F(GestureTest, TheStepComesFromTheScreenHeightAndRefusesSubdivisionsOfZeroOrLess) {
  StartPhoneAt400Dpi();
  const auto gesture = AddContinuous();
  gesture->ComputeMoveFromHeightSubdivision(7);
  EXPECT_FLOAT_EQ(gesture->Move(), 274.0f);  // 1920 / 7 in whole pixels
  gesture->ComputeMoveFromHeightSubdivision(0);
  gesture->ComputeMoveFromHeightSubdivision(-3);
  EXPECT_FLOAT_EQ(gesture->Move(), 274.0f);
  gesture->SetHeightSubdivision(0);
  EXPECT_EQ(gesture->HeightSubdivision(), 10);
  EXPECT_THAT(Errors(), ElementsAre("ContinuousGesture.ComputeMoveFromHeightSubdivision() failed - 0 is not a "
                                    "count above 0",
                                    "ContinuousGesture.ComputeMoveFromHeightSubdivision() failed - -3 is not a "
                                    "count above 0",
                                    "ContinuousGesture.HeightSubdivision() failed - 0 is not a count above 0"));
  // Taken from the height at every update once asked.
  gesture->SetComputeMoveFromHeight(true);
  gesture->SetHeightSubdivision(4);
  Headless::SetScreen(1080, 1000);
  Frame();
  EXPECT_FLOAT_EQ(gesture->Move(), 250.0f);
}

TEST_F(GestureTest, AFingerIsTakenOnlyWhenItBeginsInsideTheZone) {
  StartPhoneAt400Dpi();
  const auto gesture = AddContinuous();
  gesture->SetConstraintZone({0.5f, 0.0f, 0.5f, 1.0f});  // the right half of a 1080 px wide screen
  Headless::TouchDown(0, {270.0f, 500.0f});
  Frames(2);
  EXPECT_EQ(gesture->FingerId(), -1);
  Headless::TouchMove(0, {800.0f, 500.0f});  // into the zone: still not taken
  EXPECT_THAT(Outputs(*gesture, 3), ElementsAre(EContinuousGesture::None, EContinuousGesture::None,
                                                EContinuousGesture::None));
  EXPECT_EQ(gesture->FingerId(), -1);
  Headless::TouchDown(1, {810.0f, 480.0f});
  Frames(2);
  EXPECT_EQ(gesture->FingerId(), 1);
  Headless::TouchUp(1);
  Frames(2);
  // Lifted at (0.75, 0.25) of the screen: (0.5, 0.25) of the zone.
  EXPECT_EQ(gesture->Gesture(), EContinuousGesture::ShortTap);
  ExpectNear(gesture->LastGesturePos(), {0.5f, 0.25f});
}

TEST_F(GestureTest, TheZoneTakesItsEdgesInEitherOrderAndAFlatZoneGivesZero) {
  StartPhoneAt400Dpi();
  const auto gesture = AddContinuous();
  struct Case {
    Platform::Rect zone;
    Vector2 point;
    bool fits;
    Vector2 inZone;
  };
  const Case cases[] = {
      {{0.5f, 0.0f, 0.5f, 1.0f}, {0.75f, 0.25f}, true, {0.5f, 0.25f}},
      {{0.5f, 0.0f, 0.5f, 1.0f}, {0.5f, 1.0f}, true, {0.0f, 1.0f}},  // both edges are inside
      {{0.5f, 0.0f, 0.5f, 1.0f}, {0.25f, 0.5f}, false, {-0.5f, 0.5f}},
      {{1.0f, 0.0f, -0.5f, 1.0f}, {0.75f, 0.25f}, true, {0.5f, 0.25f}},  // a negative width
      {{1.0f, 0.0f, -0.5f, 1.0f}, {0.9f, 0.5f}, true, {0.2f, 0.5f}},
      {{1.0f, 0.0f, -0.5f, 1.0f}, {0.4f, 0.5f}, false, {1.2f, 0.5f}},
      {{0.5f, 0.2f, 0.0f, 0.0f}, {0.5f, 0.2f}, true, {0.0f, 0.0f}},  // flat: 0 on both axes
      {{0.5f, 0.2f, 0.0f, 0.5f}, {0.5f, 0.45f}, true, {0.0f, 0.5f}},
  };
  for (const Case& c : cases) {
    gesture->SetConstraintZone(c.zone);
    SCOPED_TRACE(std::to_string(c.point.x) + ", " + std::to_string(c.point.y) + " in " +
                 std::to_string(c.zone.x) + " + " + std::to_string(c.zone.width));
    EXPECT_EQ(gesture->FitsConstraintZone(c.point), c.fits);
    ExpectNear(gesture->GetConstraintRelativePos(c.point), c.inZone);
  }
}

TEST_F(GestureTest, WithConstraintTouchUpdateAFingerOutsideTheZoneIsNotUpdated) {
  StartPhoneAt400Dpi();
  const auto gesture = AddContinuous();
  gesture->SetConstraintZone({0.0f, 0.0f, 0.5f, 1.0f});
  gesture->SetConstraintTouchUpdate(true);
  Headless::TouchDown(0, {100.0f, 500.0f});
  Frame();
  Headless::TouchMove(0, {700.0f, 500.0f});  // out of the left half
  Frame();
  EXPECT_THAT(Outputs(*gesture, 2), ElementsAre(EContinuousGesture::None, EContinuousGesture::None));
  gesture->SetConstraintTouchUpdate(false);
  EXPECT_THAT(Outputs(*gesture, 1), ElementsAre(EContinuousGesture::RightMove));
}

TEST_F(GestureTest, ASecondFingerIsIgnoredByDefault) {
  StartPhoneAt400Dpi();
  const auto gesture = AddContinuous();
  Headless::TouchDown(0, {100.0f, 500.0f});
  Frames(2);
  Headless::TouchDown(1, {900.0f, 500.0f});
  Frames(2);
  EXPECT_EQ(gesture->FingerId(), 0);
  Headless::TouchMove(1, {900.0f, 100.0f});
  EXPECT_THAT(Outputs(*gesture, 2), ElementsAre(EContinuousGesture::None, EContinuousGesture::None));
  Headless::TouchMove(0, {400.0f, 500.0f});
  Frame();
  EXPECT_THAT(Outputs(*gesture, 1), ElementsAre(EContinuousGesture::RightMove));
}

TEST_F(GestureTest, LiftingAnIgnoredSecondFingerLeavesTheGestureOnTheFirst) {
  StartPhoneAt400Dpi();
  const auto gesture = AddContinuous();
  Headless::TouchDown(0, {100.0f, 500.0f});
  Frames(2);
  Headless::TouchDown(1, {900.0f, 500.0f});
  Frames(2);
  ASSERT_EQ(gesture->FingerId(), 0);
  Headless::TouchUp(1);
  // The second finger's lift is no lift of the gesture: no tap, and the first finger is still tracked.
  EXPECT_THAT(Outputs(*gesture, 3),
              ElementsAre(EContinuousGesture::None, EContinuousGesture::None, EContinuousGesture::None));
  EXPECT_EQ(gesture->FingerId(), 0);
  EXPECT_TRUE(gesture->Valid());
  Headless::TouchMove(0, {400.0f, 500.0f});
  Frame();
  EXPECT_THAT(Outputs(*gesture, 1), ElementsAre(EContinuousGesture::RightMove));
  Headless::TouchUp(0);
  Frames(2);
  EXPECT_EQ(gesture->FingerId(), -1);
}

TEST_F(GestureTest, WithOverrideTheTrackedFingerLeavesAtZeroBeforeTheNewOneIsTaken) {
  StartPhoneAt400Dpi();
  const auto gesture = AddContinuous();
  gesture->SetSecondTouchBehaviour(ESecondTouchBehaviour::Override);
  // A first tap leaves a lift position that is not zero.
  Headless::TouchDown(5, {810.0f, 480.0f});
  Frame();
  Headless::TouchUp(5);
  Frames(2);
  ExpectNear(gesture->LastGesturePos(), {0.75f, 0.25f});
  Frame();

  Headless::TouchDown(0, {100.0f, 500.0f});
  Frames(2);
  ASSERT_EQ(gesture->FingerId(), 0);
  Headless::TouchDown(1, {900.0f, 500.0f});
  Frame();  // records: finger 0 Stationary, finger 1 Began
  Frame();
  // Finger 0 left first, at zero and unmoved (a short tap), then finger 1 was taken.
  EXPECT_EQ(gesture->Gesture(), EContinuousGesture::ShortTap);
  ExpectNear(gesture->LastGesturePos(), {0.0f, 0.0f});
  EXPECT_EQ(gesture->FingerId(), 1);
  Headless::TouchMove(0, {600.0f, 500.0f});  // no longer tracked
  Frame();
  EXPECT_THAT(Outputs(*gesture, 1), ElementsAre(EContinuousGesture::None));
  Headless::TouchMove(1, {900.0f, 900.0f});
  Frame();
  EXPECT_THAT(Outputs(*gesture, 1), ElementsAre(EContinuousGesture::UpMove));
}

TEST_F(GestureTest, WithInvalidateASecondFingerStopsTheGestureUntilEveryFingerLifts) {
  StartPhoneAt400Dpi();
  const auto gesture = AddContinuous();
  gesture->SetSecondTouchBehaviour(ESecondTouchBehaviour::Invalidate);
  Headless::TouchDown(0, {100.0f, 500.0f});
  Frames(2);
  Headless::TouchDown(1, {900.0f, 500.0f});
  Frames(2);
  EXPECT_FALSE(gesture->Valid());
  Headless::TouchMove(0, {600.0f, 500.0f});
  Headless::TouchUp(1);
  EXPECT_THAT(Outputs(*gesture, 4), ElementsAre(EContinuousGesture::None, EContinuousGesture::None,
                                                EContinuousGesture::None, EContinuousGesture::None));
  EXPECT_FALSE(gesture->Valid());  // finger 0 is still down
  Headless::TouchUp(0);
  EXPECT_THAT(Outputs(*gesture, 3), ElementsAre(EContinuousGesture::None, EContinuousGesture::None,
                                                EContinuousGesture::None));
  EXPECT_TRUE(gesture->Valid());
  EXPECT_EQ(gesture->FingerId(), -1);
  // A new finger is taken again.
  Headless::TouchDown(2, {100.0f, 500.0f});
  Frames(2);
  EXPECT_EQ(gesture->FingerId(), 2);
}

TEST_F(GestureTest, TheTrackedFingerTakenAwayStopsTheGestureUntilItLifts) {
  StartPhoneAt400Dpi();
  const auto gesture = AddContinuous();
  Headless::TouchDown(0, {100.0f, 500.0f});
  Frames(2);
  ASSERT_EQ(gesture->FingerId(), 0);
  Durazad::InvalidateTouch(0);
  Headless::TouchMove(0, {600.0f, 500.0f});
  EXPECT_THAT(Outputs(*gesture, 3), ElementsAre(EContinuousGesture::None, EContinuousGesture::None,
                                                EContinuousGesture::None));
  EXPECT_FALSE(gesture->Valid());
  Headless::TouchUp(0);
  Frames(3);
  EXPECT_TRUE(gesture->Valid());
  EXPECT_EQ(gesture->Gesture(), EContinuousGesture::None);  // an invalid finger gives no tap
}

TEST_F(GestureTest, TheSlideGestureReportsEachFramesMoveTheRestAndTheLift) {
  StartPhoneAt400Dpi();
  const auto slide = manager->AddRQComponent<SlideGesture>();
  std::vector<ESlideGesture> outputs;
  const auto frame = [&] {
    Frame();
    outputs.push_back(slide->Gesture());
  };
  Headless::TouchDown(0, {100.0f, 500.0f});
  frame();  // Began
  Headless::TouchMove(0, {140.0f, 520.0f});
  frame();  // taken; records: Moved
  frame();  // the move is read
  EXPECT_EQ(slide->Direction(), (Vector2{40.0f, 20.0f}));
  EXPECT_EQ(slide->LastPostion(), (Vector2{140.0f, 520.0f}));
  Headless::TouchMove(0, {150.0f, 520.0f});
  frame();  // still the rest of the previous frame
  frame();
  EXPECT_EQ(slide->Direction(), (Vector2{10.0f, 0.0f}));
  EXPECT_EQ(slide->LastPostion(), (Vector2{150.0f, 520.0f}));
  Headless::TouchUp(0);
  frame();
  frame();
  frame();
  EXPECT_THAT(outputs, ElementsAre(ESlideGesture::None, ESlideGesture::None, ESlideGesture::Move,
                                   ESlideGesture::StationaryMove, ESlideGesture::Move, ESlideGesture::StationaryMove,
                                   ESlideGesture::Leave, ESlideGesture::None));
  EXPECT_EQ(slide->FingerId(), -1);
}

TEST_F(GestureTest, AGestureReadsTheRecordsWithoutAManagerAsNoTouch) {
  // Made outside the manager's tree and without any manager: nothing to follow, nothing logged.
  const auto gesture = RQTools::MakeRQ<ContinuousGesture>();
  gesture->Update();
  EXPECT_EQ(gesture->Gesture(), EContinuousGesture::None);
  EXPECT_EQ(gesture->FingerId(), -1);
  EXPECT_THAT(Errors(), IsEmpty());
}

}  // namespace
}  // namespace InputTests
