// The one-row sheets: the first kept row, a row of defaults without one, the re-read after a pull
// (registered once, however often Init runs), the filler colours, the rate-the-game rule on the
// settings save's counter, the advertisement rules, the sound volumes and the gesture order.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "game/data/CameraTBL.h"
#include "game/data/EcoGestureTBL.h"
#include "game/data/MainSave.h"
#include "game/data/MonetizationTBL.h"
#include "game/data/SettingsTBL.h"
#include "game/data/SoundVolumeTBL.h"
#include "platform/math/Color.h"
#include "platform/resources/Resources.h"
#include "tests/game/GameTestSupport.h"
#include "tests/support/CaseName.h"
#include "toolkit/data/sheet/TBL.h"
#include "toolkit/data/sheet/TBLAsset.h"

namespace {

using DEZuri::CameraTBL;
using DEZuri::EcoGestureTBL;
using DEZuri::EEcoCitizenGesture;
using DEZuri::MainSave;
using DEZuri::MonetizationTBL;
using DEZuri::SettingsTBL;
using DEZuri::SoundVolumeTBL;
using ::testing::ElementsAre;
using ::testing::SizeIs;

// The first Settings row is marked to be skipped and the third comes after the kept one, so the
// counts 5, 8 and 9 tell which row was read. SoundVolume has cells for two names only.
constexpr const char* c_Sheets =
    R"({"Settings":[{"AirportVoucherUnlockCount":"5","Skip":"TRUE"},)"
    R"({"AirportVoucherUnlockCount":"8","TutorialInfoDisplayTime":"1.5","TutorialInfoHeartBeatTime":"4",)"
    R"("FillerColorFirstPlay":"255,0,0","FillerColorReplay":""},{"AirportVoucherUnlockCount":"9"}],)"
    R"("Monetization":[{"RateGameFrequency":"3,10","RateGameDefaultValue":"4","RateGameStoreThreshold":"4"}],)"
    R"("SoundVolume":[{"Bin":"0.25","Fire":"2"}]})";

constexpr const char* c_Server = "http://sheets.test/api";

class SheetRowsTest : public RQTest::GameTest {
 protected:
  // The engine warnings of reads of a sheet the data does not hold.
  static int MissingSheetReads(const std::string& sheet) {
    // The name is matched with its quotes, so a sheet whose name merely contains this one is not
    // counted. Each read of an absent sheet adds one warning, which makes the result a count of
    // reads.
    int count = 0;
    for (const auto& entry : Platform::Headless::ConsoleEntries())
      if (entry.Level == Platform::ELogLevel::Warning && entry.Text.find("'" + sheet + "'") != std::string::npos)
        ++count;
    return count;
  }
  static void StartMainSave() {
    // The launcher comes first, since a settings save that wakes without one logs a warning.
    AddLauncher();
    Platform::Scene::CreateObject("MainSave")->AddScript<MainSave>();
  }
};

TEST_F(SheetRowsTest, TheFirstKeptRowIsTheSettingsRow) {
  RegisterSheets(c_Sheets);
  const auto row = SettingsTBL::Instance();
  EXPECT_EQ(row->AirportVoucherUnlockCount, 8);
  EXPECT_EQ(row->TutorialInfoDisplayTime, 1.5f);
  EXPECT_EQ(row->TutorialInfoHeartBeatTime, 4.0f);
  // The cell "255,0,0" is given in steps of 0 to 255 and read as 0 to 1; with no fourth number the
  // alpha becomes 1. The argument picks between the first-play colour and the replay colour.
  EXPECT_EQ(SettingsTBL::GetFillerColor(true), (Platform::Color{1, 0, 0, 1}));
  EXPECT_EQ(SettingsTBL::GetFillerColor(false), (Platform::Color{1, 1, 1, 1}));  // empty: opaque white
}

TEST_F(SheetRowsTest, WithoutARowTheRowsAreDefaults) {
  // Two ways of having no row: an empty list, and a list whose only row is skipped. Both must give
  // a usable row of defaults, not null.
  RegisterSheets(R"({"Settings":[],"Monetization":[{"Skip":"TRUE"}]})");
  EXPECT_EQ(SettingsTBL::Instance()->AirportVoucherUnlockCount, 0);
  EXPECT_EQ(SettingsTBL::Instance()->TutorialInfoDisplayTime, 0.0f);
  EXPECT_EQ(MonetizationTBL::Instance()->RateGameStoreThreshold, 0);
  EXPECT_TRUE(MonetizationTBL::Instance()->RateGameFrequency.empty());
  EXPECT_EQ(SettingsTBL::Instance(), SettingsTBL::Instance());  // one row of defaults, not one per call
}

TEST_F(SheetRowsTest, APullReadsTheRowAgainAndOneWithoutRowsKeepsIt) {
  RegisterSheets(c_Sheets);
  // Init registers the re-read that follows a pull, so it has to run before the pulls below.
  SettingsTBL::Init();
  ASSERT_EQ(SettingsTBL::Instance()->AirportVoucherUnlockCount, 8);

  Pull(R"({"Settings":[{"AirportVoucherUnlockCount":"12"}]})");
  EXPECT_EQ(SettingsTBL::Instance()->AirportVoucherUnlockCount, 12);
  // The pulled row carries a 1 but is skipped, so it counts as no row and the earlier 12 stays.
  Pull(R"({"Settings":[{"AirportVoucherUnlockCount":"1","Skip":"TRUE"}]})");
  EXPECT_EQ(SettingsTBL::Instance()->AirportVoucherUnlockCount, 12);
}

// The camera tour's zoom fractions cycle through the list by the number of remaining targets.
struct SnifferCase {
  // Becomes the readable part of the test's name, so it has to be unique among the cases.
  std::string name;
  // The cell's text as it stands in the sheet, with commas between the fractions.
  std::string list;
  // May be negative, and may be larger than the list is long.
  int count;
  float mu;
};

// Joining the sheet fixture with the parameter interface gives every case its own fixture, so a
// sheet registered for one case is set up afresh for the next.
class CameraSheetTest : public SheetRowsTest, public ::testing::WithParamInterface<SnifferCase> {};

TEST_P(CameraSheetTest, GetSnifferMuCyclesThroughTheListOrGivesAHalf) {
  RegisterSheets(R"({"Camera":[{"SnifferMoveMus":")" + GetParam().list + R"("}]})", c_Server, true);
  EXPECT_FLOAT_EQ(CameraTBL::GetSnifferMu(GetParam().count), GetParam().mu);
}

// The index is the count modulo the list's length: 5 of two gives 1 and so 0.4, 4 of two gives 0
// and so 0.2. The -1 of three must give 2 and so 0.3, where the plain % of C++ would leave -1. An
// empty list has no length to divide by and answers 0.5.
INSTANTIATE_TEST_SUITE_P(Cases, CameraSheetTest,
                         ::testing::Values(SnifferCase{"FiveOfTwo", "0.2,0.4", 5, 0.4f},
                                           SnifferCase{"FourOfTwo", "0.2,0.4", 4, 0.2f},
                                           SnifferCase{"NegativeCountsFromTheEnd", "0.1,0.2,0.3", -1, 0.3f},
                                           SnifferCase{"Empty", "", 5, 0.5f}),
                         RQTest::CaseName());

TEST_F(SheetRowsTest, TheCameraRowHasEveryColumnAndAPullWithoutRowsKeepsIt) {
  // KeyboardPinchSpeed is left out of the row on purpose, for the check of a missing number below.
  RegisterSheets(R"({"Camera":[{"OrthoSizeMinGap":"0.5","MoveToMinTime":"0.3","SnifferMoveMus":"0.3,0.6",)"
                 R"("SnifferRandomOffset":"1","SnifferMoveTime":"1.5","MoveToObjectiveZoomMu":"0.2",)"
                 R"("KeyboardPanSpeed":"2","PinchDistanceStrength":"1"}]})",
                 c_Server, true);
  // Init is run twice to show that a repeated call does no harm to the row.
  CameraTBL::Init();
  CameraTBL::Init();
  const auto row = CameraTBL::Instance();
  EXPECT_EQ(row->OrthoSizeMinGap, 0.5f);
  EXPECT_EQ(row->MoveToMinTime, 0.3f);
  EXPECT_THAT(row->SnifferMoveMus, ElementsAre(0.3f, 0.6f));
  EXPECT_EQ(row->SnifferMoveTime, 1.5f);
  EXPECT_EQ(row->KeyboardPinchSpeed, 0.0f) << "a missing number reads 0";

  // The skipped row brings a 9, so a reader that ignored the Skip cell would show up at once.
  Pull(R"({"Camera":[{"Skip":"TRUE","MoveToMinTime":"9"}]})");
  EXPECT_EQ(CameraTBL::Instance()->MoveToMinTime, 0.3f) << "no kept row: the row stays";
  Pull(R"({"Camera":[{"MoveToMinTime":"0.7"}]})");
  EXPECT_EQ(CameraTBL::Instance()->MoveToMinTime, 0.7f);
}

TEST_F(SheetRowsTest, WithoutACameraRowTheRowIsDefaults) {
  RegisterSheets(R"({"Camera":[]})", c_Server, true);
  EXPECT_EQ(CameraTBL::Instance()->MoveToMinTime, 0.0f);
  EXPECT_TRUE(CameraTBL::Instance()->SnifferMoveMus.empty());
  // No row at all ends in the same half as a row with an empty list, so callers need no check of
  // their own.
  EXPECT_EQ(CameraTBL::GetSnifferMu(3), 0.5f);
}

TEST_F(SheetRowsTest, InitRegistersItsReReadOnce) {
  // Sheet data without a Settings sheet at all: each read of it writes one warning.
  RQTools::TBLAssetFields fields;
  // The sheet data is put together by hand here because the Settings sheet has to be absent
  // altogether; an empty one would be found and write no warning.
  fields.ServerURL = "http://sheets.test/api";
  fields.SpreadsheetId = "game";
  fields.Sheets = {RQTools::TBLSheetDesc("Monetization", "DEZuri.MonetizationTBL")};
  fields.VersionId = "1";
  fields.CachedJsonData = R"({"Monetization":[]})";
  // The asset is registered under the path from which the sheet classes load it; from here on
  // reads use this data.
  Platform::Resources::Register(std::string(RQTools::TBLAsset::c_ResourcePath),
                                std::make_shared<RQTools::TBLAsset>(std::move(fields)));
  SettingsTBL::Init();
  SettingsTBL::Init();
  // The row already exists after Init, so this call must not read again: the count below stays at
  // 2 and does not reach 3.
  SettingsTBL::Instance();
  ASSERT_EQ(MissingSheetReads("Settings"), 2);  // each Init reads
  // The answer has to be queued before the pull asks for it. Had both Init calls registered a
  // re-read, the pull would add two warnings and the count would be 4.
  Platform::Headless::Web()->QueueBody(R"({"Monetization":[]})");
  RQTools::TBL::PullData();
  EXPECT_EQ(MissingSheetReads("Settings"), 3);  // one re-read per pull
}

TEST_F(SheetRowsTest, RateGameRaisesTheCounterAndAsksAtTheListedValues) {
  RegisterSheets(c_Sheets);
  StartMainSave();
  struct Case {
    int counter;
    bool asks;
    int after;
  };
  // The counter is raised first and the new value is looked up in the list 3,10: 2 becomes 3 and
  // asks, while 3 becomes 4 and does not. -1 stands for no save and is left alone, and the largest
  // int stays because adding one would overflow.
  const std::vector<Case> cases = {{2, true, 3},  {3, false, 4}, {9, true, 10},
                                   {0, false, 1}, {-1, false, -1},
                                   {std::numeric_limits<int>::max(), false, std::numeric_limits<int>::max()}};
  for (const Case& c : cases) {
    MainSave::SetRate(c.counter);
    EXPECT_EQ(MonetizationTBL::RateGame(), c.asks) << c.counter;
    EXPECT_EQ(MainSave::Rate(), c.after) << c.counter;
  }
}

TEST_F(SheetRowsTest, RateGameWithoutAFrequencyOrInTheKioskModeNeverAsks) {
  // The default value 3 equals the raised counter, yet nothing is asked: only the frequency list
  // decides. The counter still moves from 2 to 3.
  RegisterSheets(R"({"Monetization":[{"RateGameDefaultValue":"3"}]})");
  StartMainSave();
  MainSave::SetRate(2);
  EXPECT_FALSE(MonetizationTBL::RateGame());
  EXPECT_EQ(MainSave::Rate(), 3);

  // The kiosk mode comes from the launcher, so the first launcher and its save have to be gone
  // before another is added. The full sheets are registered this time, so a missing list cannot be
  // the cause of the refusal.
  ResetEverything();
  DEZuri::GameScriptTypes::Register();
  RegisterSheets(c_Sheets);
  AddLauncher(true);
  Platform::Scene::CreateObject("MainSave")->AddScript<MainSave>();
  EXPECT_FALSE(MonetizationTBL::RateGame());  // the kiosk mode's counter is -1
}

TEST_F(SheetRowsTest, WithoutANetworkNoAdvertisementIsOfferedAndTheSolutionOnlyOutsideTheKioskMode) {
  AddLauncher();
  EXPECT_FALSE(MonetizationTBL::CanPlayAds(true));
  EXPECT_FALSE(MonetizationTBL::CanPlayAds(false));  // no wrapper in the front
  EXPECT_FALSE(MonetizationTBL::CanShowBanner());
  EXPECT_TRUE(MonetizationTBL::CanShowSolution());
  // Everything is reset so that the second launcher, in the kiosk mode, is the only one in the
  // scene.
  ResetEverything();
  DEZuri::GameScriptTypes::Register();
  AddLauncher(true);
  EXPECT_FALSE(MonetizationTBL::CanShowSolution());
}

TEST_F(SheetRowsTest, TheMonetizationRowHasEveryColumn) {
  // Each numeric cell has a value of its own, so a number read from a neighbouring column would
  // fail its check.
  RegisterSheets(R"({"Monetization":[{"SkipAds":"TRUE","SkipBannerAds":"TRUE","NoThanksTime":"3",)"
                 R"("InterstitialFoundInterval":"5","InterstitialTimeIntervalMin":"30","InterstitialTimeIntervalMax":"90",)"
                 R"("InterstitialExtraTime":"0.5","RateGameFrequency":"3,10","RateGameDefaultValue":"4",)"
                 R"("RateGameStoreThreshold":"2"}]})");
  const auto row = MonetizationTBL::Instance();
  EXPECT_TRUE(row->SkipAds);
  EXPECT_TRUE(row->SkipBannerAds);
  EXPECT_EQ(row->NoThanksTime, 3.0f);
  EXPECT_EQ(row->InterstitialFoundInterval, 5);
  EXPECT_EQ(row->InterstitialTimeIntervalMin, 30.0f);
  EXPECT_EQ(row->InterstitialTimeIntervalMax, 90.0f);
  EXPECT_EQ(row->InterstitialExtraTime, 0.5f);
  EXPECT_THAT(row->RateGameFrequency, ElementsAre(3, 10));
  EXPECT_EQ(row->RateGameDefaultValue, 4);
  EXPECT_EQ(row->RateGameStoreThreshold, 2);
}

// The sheet data with the gesture sheet only.
void RegisterGestureSheet(const std::string& baked) {
  // Leaving every other sheet out keeps these tests to the gestures alone. The sheet's name is
  // paired with the name of the type that reads it.
  RQTools::TBLAssetFields fields;
  fields.ServerURL = c_Server;
  fields.SpreadsheetId = "game";
  fields.Sheets = {RQTools::TBLSheetDesc("EcoGesture", "DEZuri.EcoGestureTBL")};
  fields.VersionId = "1";
  // The baked text serves reads made before any pull, so no web answer has to be queued for them.
  fields.CachedJsonData = baked;
  Platform::Resources::Register(std::string(RQTools::TBLAsset::c_ResourcePath),
                                std::make_shared<RQTools::TBLAsset>(std::move(fields)));
}

TEST_F(SheetRowsTest, TheGestureOrderKeepsEachTypeOnceInSheetOrder) {
  // Five rows leave three gestures: the second Bike is a repeat and Poo is skipped. Water
  // therefore moves up to index 2 and leaves no gap.
  RegisterGestureSheet(R"({"EcoGesture":[{"Gesture":"Bike"},{"Gesture":"Bus"},{"Gesture":"Bike"},)"
                       R"({"Gesture":"Poo","Skip":"TRUE"},{"Gesture":"Water"}]})");
  EXPECT_EQ(EcoGestureTBL::GetGesture(0), EEcoCitizenGesture::Bike);
  EXPECT_EQ(EcoGestureTBL::GetGesture(1), EEcoCitizenGesture::Bus);
  EXPECT_EQ(EcoGestureTBL::GetGesture(2), EEcoCitizenGesture::Water);
  // Count is the answer for an index outside the order, past its end as well as below 0, so
  // callers can pass a running index without checking it first.
  EXPECT_EQ(EcoGestureTBL::GetGesture(3), EEcoCitizenGesture::Count);
  EXPECT_EQ(EcoGestureTBL::GetGesture(-1), EEcoCitizenGesture::Count);
}

TEST_F(SheetRowsTest, APullRebuildsTheGestureOrderAndInitReadsOnlyOnce) {
  RegisterGestureSheet(R"({"EcoGesture":[{"Gesture":"Fire"}]})");
  EcoGestureTBL::Init();
  EcoGestureTBL::Init();
  EXPECT_THAT(EcoGestureTBL::Gestures(), ElementsAre(EEcoCitizenGesture::Fire));
  // The pulled gestures replace the old order and are not appended to it: Fire is gone afterwards.
  Platform::Headless::Web()->QueueBody(R"({"EcoGesture":[{"Gesture":"Solar"},{"Gesture":"Bulb"}]})");
  RQTools::TBL::PullData();
  EXPECT_THAT(EcoGestureTBL::Gestures(), ElementsAre(EEcoCitizenGesture::Solar, EEcoCitizenGesture::Bulb));
}

TEST_F(SheetRowsTest, VolumeFactorsByNameAndOneForAnyOther) {
  RegisterSheets(c_Sheets);
  EXPECT_EQ(SoundVolumeTBL::GetVolumeCoef("Bin"), 0.25f);
  EXPECT_EQ(SoundVolumeTBL::GetVolumeCoef("Fire"), 2.0f);
  // A known column with an empty cell gives 0 and so silences the sound, whereas a name that is no
  // column gives the neutral 1. The two must not be mixed up.
  EXPECT_EQ(SoundVolumeTBL::GetVolumeCoef("Harvest"), 0.0f);  // a column without a cell
  EXPECT_EQ(SoundVolumeTBL::GetVolumeCoef("Clic"), 1.0f);
  // Unlike the settings and camera rows, which survive a pull without rows, the factors are
  // dropped, and Bin goes from 0.25 back to 1.
  Pull(R"({"SoundVolume":[]})");
  EXPECT_EQ(SoundVolumeTBL::GetVolumeCoef("Bin"), 1.0f);  // the table is rebuilt empty
}

}  // namespace
