// The frame-rate settings: the defaults, every accepted setting read back and recorded in order
// (repeats included), the vertical-sync counts refused with an error line, and the reset.

#include <gmock/gmock.h>

#include <vector>

#include "platform/device/FrameRate.h"
#include "tests/platform/PlatformTest.h"

namespace PlatformTests {
namespace {

using Platform::EFrameRateSetting;
using Platform::FrameRate;
using Platform::FrameRateChange;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// Drives the frame-rate setters and checks two separate pieces of state: the current values and
// the list of changes the headless backend records. An accepted setting updates both, a refused
// vertical-sync count updates neither and logs an error, clearing the list leaves the values
// alone, and a reset restores the defaults of both. The lists and error counts are compared
// exactly, so a test needs to start from defaults with nothing recorded.
class FrameRateTest : public PlatformTest {};

TEST_F(FrameRateTest, StartsWithOneVerticalSyncAndThePlatformsDefaultRate) {
  EXPECT_EQ(FrameRate::VSyncCount(), 1);
  EXPECT_EQ(FrameRate::TargetFrameRate(), -1);
  EXPECT_THAT(Platform::Headless::FrameRateChanges(), IsEmpty());
}

TEST_F(FrameRateTest, EachAcceptedSettingIsReadBackAndRecordedInOrder) {
  FrameRate::SetVSyncCount(0);
  FrameRate::SetTargetFrameRate(15);
  // The repeated 15 is needed: a record is made for each accepted call, not for each change of
  // value, so 15 must appear twice in the list below.
  FrameRate::SetTargetFrameRate(15);
  FrameRate::SetVSyncCount(4);
  FrameRate::SetTargetFrameRate(-1);
  EXPECT_EQ(FrameRate::VSyncCount(), 4);
  EXPECT_EQ(FrameRate::TargetFrameRate(), -1);
  EXPECT_THAT(Platform::Headless::FrameRateChanges(),
              ElementsAre(FrameRateChange{EFrameRateSetting::VSyncCount, 0},
                          FrameRateChange{EFrameRateSetting::TargetFrameRate, 15},
                          FrameRateChange{EFrameRateSetting::TargetFrameRate, 15},
                          FrameRateChange{EFrameRateSetting::VSyncCount, 4},
                          FrameRateChange{EFrameRateSetting::TargetFrameRate, -1}));
  Platform::Headless::ClearFrameRateChanges();
  EXPECT_THAT(Platform::Headless::FrameRateChanges(), IsEmpty());
  // Still 4 and not the default 1, because clearing the record does not undo the settings it
  // describes.
  EXPECT_EQ(FrameRate::VSyncCount(), 4);
}

TEST_F(FrameRateTest, AVerticalSyncCountOutsideZeroToFourIsRefusedWithAnErrorLine) {
  // Starting from 2 instead of the default 1 separates a refusal that keeps the current value from
  // one that falls back to the default.
  FrameRate::SetVSyncCount(2);
  // -1 and 5 are the nearest integers outside the accepted range of 0 to 4.
  for (const int refused : {-1, 5, 60}) {
    FrameRate::SetVSyncCount(refused);
    EXPECT_EQ(FrameRate::VSyncCount(), 2) << refused;
  }
  EXPECT_THAT(Platform::Headless::FrameRateChanges(),
              ElementsAre(FrameRateChange{EFrameRateSetting::VSyncCount, 2}));
  const auto errors = EntriesAt(Platform::ELogLevel::Error);
  // An ASSERT, because the indexing below would run past the end of a shorter list.
  ASSERT_EQ(errors.size(), 3u);
  EXPECT_EQ(errors[0].Text, "Vertical-sync count -1 refused: it must be 0 to 4");
  EXPECT_THAT(errors[2].Text, HasSubstr("count 60 refused"));
}

TEST_F(FrameRateTest, ResetBringsBackTheDefaultsAndAnEmptyRecord) {
  FrameRate::SetVSyncCount(3);
  FrameRate::SetTargetFrameRate(30);
  Platform::Headless::Reset();
  EXPECT_EQ(FrameRate::VSyncCount(), 1);
  EXPECT_EQ(FrameRate::TargetFrameRate(), -1);
  EXPECT_THAT(Platform::Headless::FrameRateChanges(), IsEmpty());
}

TEST_F(FrameRateTest, SettingsNameThemselves) {
  EXPECT_EQ(FrameRate::SettingName(EFrameRateSetting::VSyncCount), "VSyncCount");
  EXPECT_EQ(FrameRate::SettingName(EFrameRateSetting::TargetFrameRate), "TargetFrameRate");
  EXPECT_EQ(FrameRate::SettingName(static_cast<EFrameRateSetting>(9)), "Unknown");
}

}  // namespace
}  // namespace PlatformTests
