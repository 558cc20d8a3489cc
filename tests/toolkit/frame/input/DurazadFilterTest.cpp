// The interface filter: only touches in their Began frame are asked about, at most one is taken away
// per frame, a touch taken away stays Invalid until InvalidLeave, and each missing hook is reported
// every frame it is needed.

#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "tests/support/CaseName.h"
#include "tests/toolkit/frame/InputTestSupport.h"

namespace InputTests {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

using DurazadFilterTest = InputTest;

// The touch is taken away in its first frame and its record stays Invalid while the button is
// held. The release turns it into InvalidLeave for one frame, and the record is gone in the next.
// AreTouchesValid is false while the touch is Invalid and true again once the list is empty.
TEST_F(DurazadFilterTest, AClickOverAControlIsTakenAwayUntilItEnds) {
  StartDesktop();
  BindInterfaceHooks();
  overUI = true;
  Headless::PressMouseButton(0);
  Frame();
  EXPECT_THAT(Phases(), ElementsAre(EPhase::Invalid));
  EXPECT_FALSE(Durazad::AreTouchesValid());
  EXPECT_EQ(pointerAsks, 1);
  Frames(2);
  EXPECT_THAT(Phases(), ElementsAre(EPhase::Invalid));
  EXPECT_EQ(pointerAsks, 1);  // only a touch in its Began frame is asked about
  Headless::ReleaseMouseButton(0);
  Frame();
  EXPECT_THAT(Phases(), ElementsAre(EPhase::InvalidLeave));
  Frame();
  EXPECT_EQ(Durazad::TouchCount(), 0);
  EXPECT_TRUE(Durazad::AreTouchesValid());
  EXPECT_THAT(Errors(), IsEmpty());
}

// The hooks are bound but report no control under the pointer, so the click keeps its normal
// phase.
TEST_F(DurazadFilterTest, AClickBesideTheControlsIsLeftAlone) {
  StartDesktop();
  BindInterfaceHooks();
  Headless::PressMouseButton(0);
  Frame();
  EXPECT_THAT(Phases(), ElementsAre(EPhase::Began));
  EXPECT_TRUE(Durazad::AreTouchesValid());
}

TEST_F(DurazadFilterTest, OnlyTheFirstOfTwoTouchesBeginningOverControlsIsTakenAway) {
  StartPhone();
  BindInterfaceHooks();
  // Both fingers would count as over a control, but the search ends at the first hit, so finger 2
  // is not asked about in this frame. In the next frame it is Stationary, no longer Began, and so
  // it keeps its touch.
  fingersOverUI = {1, 2};
  Headless::TouchDown(1, {10.0f, 10.0f});
  Headless::TouchDown(2, {20.0f, 20.0f});
  Frame();
  EXPECT_THAT(Phases(), ElementsAre(EPhase::Invalid, EPhase::Began));
  EXPECT_THAT(askedFingers, ElementsAre(1));
  Frame();
  EXPECT_THAT(Phases(), ElementsAre(EPhase::Invalid, EPhase::Stationary));
  EXPECT_THAT(askedFingers, ElementsAre(1));
}

TEST_F(DurazadFilterTest, APhoneAsksAboutEachFingerByItsId) {
  StartPhone();
  BindInterfaceHooks();
  // The ids 4 and 6 differ from the list positions 0 and 1, so asking by position would show up in
  // `askedFingers`. Finger 4 is not over a control, so the search goes on to finger 6.
  fingersOverUI = {6};
  Headless::TouchDown(4, {10.0f, 10.0f});
  Headless::TouchDown(6, {20.0f, 20.0f});
  Frame();
  EXPECT_THAT(askedFingers, ElementsAre(4, 6));
  EXPECT_THAT(Phases(), ElementsAre(EPhase::Began, EPhase::Invalid));
  // The phone uses the hook that takes a finger id and leaves the plain pointer hook alone.
  EXPECT_EQ(pointerAsks, 0);
}

TEST_F(DurazadFilterTest, WithoutADispatcherNothingIsTakenAway) {
  StartPhone();
  // The hook answers that there is no dispatcher, and the filter stops there. The pointer hooks
  // are not bound in this test, yet no error is logged, so they were not needed.
  RQTools::UIWrapper::CurrentEventSystemIsNull().Add([] { return true; });
  Headless::TouchDown(0, {10.0f, 10.0f});
  Frame();
  EXPECT_THAT(Phases(), ElementsAre(EPhase::Began));
  EXPECT_THAT(Errors(), IsEmpty());
}

// This hook is needed even in frames without a touch: nothing is pressed here, and both frames log
// the error.
TEST_F(DurazadFilterTest, AMissingDispatcherHookIsReportedEveryFrame) {
  StartDesktop();
  Frames(2);
  EXPECT_THAT(Errors(), ElementsAre("UIWrapper.CurrentEventSystemIsNull shouldn't be null",
                                    "UIWrapper.CurrentEventSystemIsNull shouldn't be null"));
}

// `line` is the error text expected for the platform: the desktop needs the plain pointer hook,
// the phone the one with a finger id.
struct MissingHookCase {
  const char* name;
  ERuntimePlatform platform;
  const char* line;
};

class DurazadMissingHookTest : public InputTest, public ::testing::WithParamInterface<MissingHookCase> {};

TEST_P(DurazadMissingHookTest, AMissingPointerHookIsReportedEachFrameItIsNeeded) {
  const MissingHookCase& c = GetParam();
  Start(c.platform);
  RQTools::UIWrapper::CurrentEventSystemIsNull().Add([] { return false; });
  Frame();  // no touch: the hook is not needed
  // Mouse and finger are both put down so that one test body serves both platforms. One phase is
  // expected at the end, since each platform turns only its own kind of input into a touch.
  Headless::PressMouseButton(0);
  Headless::TouchDown(0, {5.0f, 5.0f});
  Frames(2);
  // Two errors for two frames with a touch: the missing hook is reported in the second frame too,
  // when the touch is already Stationary. The touch itself is left alone.
  EXPECT_THAT(Errors(), ElementsAre(c.line, c.line));
  EXPECT_THAT(Phases(), ElementsAre(EPhase::Stationary));
}

INSTANTIATE_TEST_SUITE_P(Platforms, DurazadMissingHookTest,
                         ::testing::Values(MissingHookCase{"WindowsPlayer", ERuntimePlatform::WindowsPlayer,
                                                           "IsPointerOverUI shouldn't be null"},
                                           MissingHookCase{"IPhone", ERuntimePlatform::IPhone,
                                                           "IsPointerOverUIWithParam shouldn't be null"}),
                         RQTest::CaseName());

TEST_F(DurazadFilterTest, TheFilterCanBeSwitchedOff) {
  StartDesktop();
  BindInterfaceHooks();
  overUI = true;
  // With detection off the hook is not even asked, although it would report a control under the
  // pointer.
  Durazad::SetDetectMouseOverUI(false);
  EXPECT_FALSE(Durazad::DetectMouseOverUI());
  Headless::PressMouseButton(0);
  Frame();
  EXPECT_THAT(Phases(), ElementsAre(EPhase::Began));
  EXPECT_EQ(pointerAsks, 0);
}

TEST_F(DurazadFilterTest, ATouchGivenBackFollowsItsFingerAgain) {
  StartPhone();
  BindInterfaceHooks();
  fingersOverUI = {0};
  Headless::TouchDown(0, {10.0f, 10.0f});
  Frame();
  // The touch is Stationary as soon as this call returns, without waiting for a frame. The finger
  // still counts as over a control, but the touch is past its Began frame, so the filter does not
  // take it away again and the next move gives Moved.
  Durazad::CancelTouchInvalidation(0);
  EXPECT_THAT(Phases(), ElementsAre(EPhase::Stationary));
  Headless::TouchMove(0, {100.0f, 10.0f});
  Frame();
  EXPECT_THAT(Phases(), ElementsAre(EPhase::Moved));
}

}  // namespace
}  // namespace InputTests
