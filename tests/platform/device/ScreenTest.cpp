// The screen: its defaults (the refresh rate among them), what the headless backend lets a test set (and refuses), the safe area
// following a new size, and a change made during a frame waiting for the next frame's latch.

#include <gmock/gmock.h>

#include <cmath>
#include <limits>
#include <vector>

#include "platform/device/Screen.h"
#include "tests/platform/PlatformTest.h"
#include "tests/platform/ValueMatchers.h"

namespace PlatformTests {
namespace {

using Platform::EScreenOrientation;
using Platform::Rect;
using Platform::Screen;

// Sets screen facts through the headless backend and reads them back through Screen. Between
// frames such a change shows at once, but one made while a frame runs is held for the next latch,
// so that a frame sees a single screen throughout. An orientation asked for by the game waits for
// a latch in either case and may swap width and height. Invalid values leave the state unchanged
// and log one error each.
class ScreenTest : public PlatformTest {};

TEST_F(ScreenTest, StartsAsAPortraitPhone) {
  EXPECT_EQ(Screen::Width(), 1080);
  EXPECT_EQ(Screen::Height(), 1920);
  EXPECT_EQ(Screen::Dpi(), 420.0f);
  EXPECT_EQ(Screen::SafeArea(), (Rect{0.0f, 0.0f, 1080.0f, 1920.0f}));
  EXPECT_EQ(Screen::Orientation(), EScreenOrientation::Portrait);
}

TEST_F(ScreenTest, EveryFactCanBeSetAndResetPutsThemBack) {
  Platform::Headless::SetScreen(1920, 1080);
  Platform::Headless::SetScreenDpi(160.0f);
  // Has to come after SetScreen, because a new size resets the safe area to the whole screen.
  Platform::Headless::SetSafeArea({88.0f, 0.0f, 1744.0f, 1040.0f});
  Platform::Headless::SetScreenOrientation(EScreenOrientation::LandscapeLeft);
  EXPECT_EQ(Screen::Width(), 1920);
  EXPECT_EQ(Screen::Height(), 1080);
  EXPECT_EQ(Screen::Dpi(), 160.0f);
  EXPECT_EQ(Screen::SafeArea(), (Rect{88.0f, 0.0f, 1744.0f, 1040.0f}));
  EXPECT_EQ(Screen::Orientation(), EScreenOrientation::LandscapeLeft);
  Platform::Headless::Reset();
  EXPECT_EQ(Screen::Width(), 1080);
  EXPECT_EQ(Screen::Dpi(), 420.0f);
  EXPECT_EQ(Screen::SafeArea(), (Rect{0.0f, 0.0f, 1080.0f, 1920.0f}));
  EXPECT_EQ(Screen::Orientation(), EScreenOrientation::Portrait);
}

TEST_F(ScreenTest, ANewSizeMakesTheWholeScreenSafeAndKeepsTheOrientation) {
  // Insets of 60 at top and bottom (60 + 1800 + 60 = 1920) make the safe area differ from the full
  // screen, so the new size has something to overwrite.
  Platform::Headless::SetSafeArea({0.0f, 60.0f, 1080.0f, 1800.0f});
  Platform::Headless::SetScreenOrientation(EScreenOrientation::PortraitUpsideDown);
  Platform::Headless::SetScreen(720, 1280);
  EXPECT_EQ(Screen::SafeArea(), (Rect{0.0f, 0.0f, 720.0f, 1280.0f}));
  EXPECT_EQ(Screen::Orientation(), EScreenOrientation::PortraitUpsideDown);
}

TEST_F(ScreenTest, ImpossibleValuesAreRefusedWithAnErrorLine) {
  Platform::Headless::SetScreen(0, 500);
  Platform::Headless::SetScreen(500, -1);
  Platform::Headless::SetScreenDpi(-1.0f);
  // NaN compares false with everything, so a plain test for a negative value would let it through.
  Platform::Headless::SetScreenDpi(std::numeric_limits<float>::quiet_NaN());
  EXPECT_EQ(EntriesAt(Platform::ELogLevel::Error).size(), 4u);
  // Both sizes were refused as a whole: the valid 500 in each pair was not applied on its own.
  EXPECT_EQ(Screen::Width(), 1080);
  EXPECT_EQ(Screen::Height(), 1920);
  EXPECT_EQ(Screen::Dpi(), 420.0f);
  Platform::Headless::SetScreenDpi(0.0f);  // "not reported" is a value of its own
  EXPECT_EQ(Screen::Dpi(), 0.0f);
}

TEST_F(ScreenTest, TheRefreshRateIsSixtyHertzUntilSetAndKeptAcrossNewSizes) {
  EXPECT_EQ(Screen::RefreshRate(), 60);
  Platform::Headless::SetScreenRefreshRate(120);
  // The new size follows the new rate on purpose, to show that it resets the safe area but not the
  // refresh rate.
  Platform::Headless::SetScreen(1920, 1080);
  EXPECT_EQ(Screen::RefreshRate(), 120);
  for (const int refused : {0, -60}) {
    Platform::Headless::SetScreenRefreshRate(refused);
    EXPECT_EQ(Screen::RefreshRate(), 120) << refused;
  }
  EXPECT_EQ(EntriesAt(Platform::ELogLevel::Error).size(), 2u);
  Platform::Headless::Reset();
  EXPECT_EQ(Screen::RefreshRate(), 60);
}

// A script that changes the screen in OnFrame: the rest of that frame still sees the old screen, the
// next frame the new one.
TEST_F(ScreenTest, AChangeDuringAFrameWaitsForTheNextFramesLatch) {
  std::vector<int> widths;
  Platform::Ref<Probe> probe = AddProbe("Probe");
  bool changed = false;
  probe->On(ECall::Frame, [&](Probe&) {
    widths.push_back(Screen::Width());
    // Asks for the new size once, in the first frame, after the old width has been noted.
    if (!changed) Platform::Headless::SetScreen(640, 480);
    changed = true;
  });
  // Reads later in the same frame, after the change was requested, which is where a change applied
  // too early would show.
  probe->On(ECall::LateFrame, [&](Probe&) { widths.push_back(Screen::Width()); });
  Platform::Headless::Step(2);
  // Two reads per frame: 1080 in both callbacks of the first frame, even after the request, then
  // 640 in both of the second.
  EXPECT_THAT(widths, ::testing::ElementsAre(1080, 1080, 640, 640));
}

TEST_F(ScreenTest, TheGamesOrientationWaitsForTheNextLatchAndTurnsTheScreen) {
  Screen::SetOrientation(EScreenOrientation::LandscapeLeft);
  EXPECT_EQ(Screen::Orientation(), EScreenOrientation::Portrait);
  EXPECT_EQ(Screen::Width(), 1080);
  // The latch applies the turn: 1080 by 1920 becomes 1920 by 1080, and the safe area follows the
  // new size.
  Platform::Headless::Step();
  EXPECT_EQ(Screen::Orientation(), EScreenOrientation::LandscapeLeft);
  EXPECT_EQ(Screen::Width(), 1920);
  EXPECT_EQ(Screen::Height(), 1080);
  EXPECT_EQ(Screen::SafeArea(), (Rect{0.0f, 0.0f, 1920.0f, 1080.0f}));
  // Between the two landscapes nothing swaps; back to a portrait it does.
  Screen::SetOrientation(EScreenOrientation::LandscapeRight);
  Platform::Headless::Step();
  EXPECT_EQ(Screen::Width(), 1920);
  Screen::SetOrientation(EScreenOrientation::PortraitUpsideDown);
  Platform::Headless::Step();
  EXPECT_EQ(Screen::Width(), 1080);
  EXPECT_EQ(Screen::Orientation(), EScreenOrientation::PortraitUpsideDown);
  // Not an orientation: refused.
  Screen::SetOrientation(static_cast<EScreenOrientation>(9));
  Platform::Headless::Step();
  EXPECT_EQ(Screen::Orientation(), EScreenOrientation::PortraitUpsideDown);
  // The error count covers the whole test, so it also shows that the three valid orientations were
  // accepted silently.
  EXPECT_EQ(EntriesAt(Platform::ELogLevel::Error).size(), 1u);
}

TEST_F(ScreenTest, TheSleepTimeoutIsKeptAndRecorded) {
  // Compared by constant, since the default is a special setting and not a number of seconds.
  EXPECT_EQ(Screen::SleepTimeout(), Screen::c_SystemSleepSetting);
  Screen::SetSleepTimeout(30);
  Screen::SetSleepTimeout(Screen::c_NeverSleep);
  Screen::SetSleepTimeout(0);    // refused
  Screen::SetSleepTimeout(-7);   // refused
  EXPECT_EQ(Screen::SleepTimeout(), Screen::c_NeverSleep);
  // Only accepted values are recorded, in call order; the refused 0 and -7 leave no entry and do
  // not replace the current value.
  EXPECT_THAT(Platform::Headless::SleepTimeoutChanges(), ::testing::ElementsAre(30, Screen::c_NeverSleep));
  EXPECT_EQ(EntriesAt(Platform::ELogLevel::Error).size(), 2u);
  Platform::Headless::Reset();
  EXPECT_EQ(Screen::SleepTimeout(), Screen::c_SystemSleepSetting);
  EXPECT_THAT(Platform::Headless::SleepTimeoutChanges(), ::testing::IsEmpty());
}

// Uses plain TEST, as the names depend on no device state and need no fixture.
TEST(ScreenOrientationTest, MembersHaveTheirNames) {
  EXPECT_EQ(Screen::OrientationName(EScreenOrientation::Portrait), "Portrait");
  EXPECT_EQ(Screen::OrientationName(EScreenOrientation::PortraitUpsideDown), "PortraitUpsideDown");
  EXPECT_EQ(Screen::OrientationName(EScreenOrientation::LandscapeLeft), "LandscapeLeft");
  EXPECT_EQ(Screen::OrientationName(EScreenOrientation::LandscapeRight), "LandscapeRight");
}

}  // namespace
}  // namespace PlatformTests
