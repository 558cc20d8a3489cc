// The map menu's voices on stepped frames: the opening sounds in order, then the shuffled voices and
// gestures, the pauses of the row, the start time, the cases that play nothing, and the menu's end.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "game/play/MapMenuSoundifier.h"
#include "game/play/MapMenuSoundifierTBL.h"
#include "platform/headless/Headless.h"
#include "platform/resources/Resources.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Script.h"
#include "tests/game/GameSoundSupport.h"
#include "tests/game/GameTestSupport.h"
#include "toolkit/core/component/RQObject.h"
#include "toolkit/data/sheet/TBL.h"
#include "toolkit/data/sheet/TBLAsset.h"

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Ticks a component tree each frame, as a game manager ticks its container.
class TreeTicker : public Platform::Script {
 public:
  std::shared_ptr<RQTools::RQObject> root;

 protected:
  void OnFrame() override {
    if (root) root->Update();
  }
};

class MapMenuSoundifierTest : public RQTest::GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    RQTest::StartGameSound();
  }
  void TearDown() override {
    if (root) root->Shutdown();
    root.reset();
    GameTest::TearDown();
  }

  // The sheet data with the one sheet, `rows` its baked rows.
  static void Row(const std::string& rows) {
    RQTools::TBLAssetFields fields;
    fields.ServerURL = "http://sheets.test/api";
    fields.SpreadsheetId = "game";
    fields.Sheets = {RQTools::TBLSheetDesc("MapMenuSoundifier", "DEZuri.MapMenuSoundifierTBL")};
    fields.VersionId = "1";
    fields.CachedJsonData = R"({"MapMenuSoundifier":[)" + rows + "]}";
    Platform::Resources::Register(std::string(RQTools::TBLAsset::c_ResourcePath),
                                  std::make_shared<RQTools::TBLAsset>(std::move(fields)));
  }
 public:
  // A row's cells: volume 0.5 and the given start, lists and pause range.
  static std::string Cells(const std::string& start, const std::string& first, const std::string& characters,
                           const std::string& gestures, const std::string& range) {
    return R"({"id":"Row","Volume":"0.5","StartTime":")" + start + R"(","FirstCharacterSounds":")" + first +
           R"(","EcoGestures":")" + gestures + R"(","Characters":")" + characters + R"(","TimeRange":")" + range +
           R"("})";
  }
 protected:
  // The map menu opens: its soundifier starts, ticked each frame.
  void Open() {
    root = RQTools::MakeRQ<RQTools::RQObject>();
    root->AddRQComponent<DEZuri::MapMenuSoundifier>(true);
    Platform::Scene::CreateObject("Ticker")->AddScript<TreeTicker>()->root = root;
  }
  // Steps `seconds` in frames of a quarter second.
  static void Wait(float seconds) { Platform::Headless::Step(static_cast<int>(seconds * 4.0f + 0.5f), 0.25f); }

  std::shared_ptr<RQTools::RQObject> root;
};

TEST_F(MapMenuSoundifierTest, TheOpeningSoundsComeFirstThenTheShuffledOnesThenTheOpeningAgain) {
  Row(Cells("2", "Man_0,Woman_1", "Man_5", "Bike", "5,5"));
  Open();
  Wait(1.75f);
  EXPECT_THAT(RQTest::AskedSounds(), IsEmpty());
  Wait(0.5f);  // 2 s after the opening
  EXPECT_THAT(RQTest::AskedSounds(), ElementsAre("Man_0"));
  Wait(4.5f);
  EXPECT_EQ(RQTest::AskedSounds().size(), 1u);
  Wait(16.0f);  // four pauses of 5 s
  const std::vector<std::string> asked = RQTest::AskedSounds();
  ASSERT_EQ(asked.size(), 5u);
  EXPECT_EQ(asked[1], "Woman_1");
  EXPECT_EQ(std::set<std::string>(asked.begin() + 2, asked.begin() + 4), (std::set<std::string>{"Man_5", "Bike"}));
  EXPECT_EQ(asked[4], "Man_0");
  EXPECT_EQ(RQTest::PlayedSounds().front(), "Man_0@0.5");  // the row's volume
}

TEST_F(MapMenuSoundifierTest, ARangeWithItsFirstValueAboveTheSecondPausesByTheFirst) {
  Row(Cells("1", "Man_0", "Man_1", "", "8,3"));
  Open();
  Wait(1.25f);
  ASSERT_EQ(RQTest::AskedSounds().size(), 1u);
  Wait(7.5f);  // less than 8 s after the first
  EXPECT_EQ(RQTest::AskedSounds().size(), 1u);
  Wait(1.0f);
  EXPECT_EQ(RQTest::AskedSounds().size(), 2u);
  Wait(7.0f);
  EXPECT_EQ(RQTest::AskedSounds().size(), 2u);
  Wait(1.0f);
  EXPECT_EQ(RQTest::AskedSounds().size(), 3u);
}

struct SilentCase {
  std::string Name;
  std::string Rows;
};

class MapMenuSoundifierSilentTest : public MapMenuSoundifierTest, public ::testing::WithParamInterface<SilentCase> {};

TEST_P(MapMenuSoundifierSilentTest, PlaysNothing) {
  Row(GetParam().Rows);
  Open();
  Wait(30.0f);
  EXPECT_THAT(RQTest::AskedSounds(), IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MapMenuSoundifierSilentTest,
    ::testing::Values(SilentCase{"NoStartTime", MapMenuSoundifierTest::Cells("0", "Man_0", "Man_1", "Bike", "5,8")},
                      SilentCase{"EmptyLists", MapMenuSoundifierTest::Cells("2", "", "", "", "5,8")},
                      SilentCase{"NoRow", ""}),
    [](const auto& testInfo) { return testInfo.param.Name; });

TEST_F(MapMenuSoundifierTest, APullsNewVolumeIsUsedFromTheNextSound) {
  Row(Cells("1", "Man_0,Man_1", "", "", "5,5"));
  Open();
  Wait(1.5f);
  Platform::Headless::Web()->QueueBody(R"({"MapMenuSoundifier":[{"id":"Row","Volume":"0.8","StartTime":"1",)"
                                       R"("FirstCharacterSounds":"Man_0,Man_1","EcoGestures":"","Characters":"",)"
                                       R"("TimeRange":"5,5"}]})");
  RQTools::TBL::PullData();
  Wait(5.0f);
  EXPECT_THAT(RQTest::PlayedSounds(), ElementsAre("Man_0@0.5", "Man_1@0.8"));
}

TEST_F(MapMenuSoundifierTest, NothingPlaysOnceTheMenuUnloads) {
  Row(Cells("2", "Man_0", "Man_1", "", "5,5"));
  Open();
  Wait(1.0f);
  root->Shutdown();
  Wait(10.0f);
  EXPECT_THAT(RQTest::AskedSounds(), IsEmpty());
}

}  // namespace
