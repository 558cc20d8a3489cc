// The level-design sheet: the tables by map (first rows win, the index of first rows), the
// missing-row lines, GetLevel with and without a blank row, the current map standing for Count, the
// start camera, the locked rule, GameComplete, and the rebuild after a pull.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "game/play/LevelDesignTBL.h"
#include "game/play/ProgressionSave.h"
#include "platform/device/Console.h"
#include "tests/game/PlayTestSupport.h"

namespace {

using DEZuri::EMap;
using DEZuri::EMapState;
using DEZuri::LevelDesignTBL;
using DEZuri::ProgressionSave;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Checks the level-design tables through their static getters, using six rows that hold one case
// each: a plain row, a tutorial, a pair of thresholds, a repeated map, a skipped row and a start
// camera. SetUp registers these rows before each test. The tests then load a map, start a
// progression or set counters, and read the answers back. Missing rows are judged by the error
// lines in the headless console, so a test that expects exact lines clears the console first when
// earlier ones would mix in.
constexpr const char* c_Sheets =
    R"({"LevelDesign":[)"
    R"({"Map":"MapMenu"},)"
    R"({"Map":"Basilique","Tutorial":"TRUE"},)"
    R"({"Map":"Calanques","UnlockCharacterCount":"10","UnlockGestureCount":"2"},)"
    R"({"Map":"Basilique","UnlockCharacterCount":"99"},)"
    R"({"Map":"Airport","Skip":"TRUE"},)"
    R"({"Map":"VieuxPort","UnlockCharacterCount":"3","StartCamPosition":"1,2,3","StartCamMove":"0.5,0.25,2"}]})";

class LevelDesignTBLTest : public RQTest::PlayTest {
 protected:
  void SetUp() override {
    PlayTest::SetUp();
    RegisterSheets(c_Sheets);
  }
  // Keeps the console's order and drops entries of other levels. The callers compare the whole
  // list, so one extra, repeated or reordered error fails them.
  static std::vector<std::string> EngineErrors() {
    std::vector<std::string> texts;
    for (const auto& entry : Platform::Headless::ConsoleEntries())
      if (entry.Level == Platform::ELogLevel::Error) texts.push_back(entry.Text);
    return texts;
  }
  // Takes the list by value, so the names are turned into full lines in the local copy that is
  // returned.
  static std::vector<std::string> MissingLines(std::vector<std::string> maps) {
    for (std::string& map : maps)
      map = "FetchLevelDesign() is at troubles - unknown map: " + map;
    return maps;
  }
};

TEST_F(LevelDesignTBLTest, TheFirstRowOfEachMapIsKeptAndEveryMapWithoutARowIsReported) {
  // A fatal check, because the next lines dereference the row.
  ASSERT_NE(LevelDesignTBL::GetLevel(EMap::Basilique), nullptr);
  EXPECT_TRUE(LevelDesignTBL::GetLevel(EMap::Basilique)->Tutorial);
  // The repeated Basilique row asks for 99, so 0 shows that it neither replaces the first row nor
  // merges into it.
  EXPECT_EQ(LevelDesignTBL::GetLevel(EMap::Basilique)->UnlockCharacterCount, 0);
  EXPECT_EQ(LevelDesignTBL::GetLevelIndex(EMap::MapMenu), 0);
  EXPECT_EQ(LevelDesignTBL::GetLevelIndex(EMap::Basilique), 1);
  EXPECT_EQ(LevelDesignTBL::GetLevelIndex(EMap::Calanques), 2);
  // VieuxPort is the sixth row of the sheet but has index 3: the repeated Basilique and the
  // skipped Airport take no index.
  EXPECT_EQ(LevelDesignTBL::GetLevelIndex(EMap::VieuxPort), 3);
  EXPECT_EQ(LevelDesignTBL::GetLevelIndex(EMap::Airport), 12);  // its row is skipped
  EXPECT_EQ(EngineErrors(), MissingLines({"MistralStreet", "PanierStreet", "Airport", "IfCastle", "Studio",
                                          "Mucem", "Submarine", "VallonDesAuffes"}));
}

TEST_F(LevelDesignTBLTest, AnUnknownMapGivesNothingOrABlankRowWithItsLine) {
  EXPECT_EQ(LevelDesignTBL::GetLevel(EMap::Airport), nullptr);
  EXPECT_EQ(LevelDesignTBL::GetLevel(EMap::InteractiveTester), nullptr);
  // Drops the missing-row lines, so that the exact match below sees just what the blank-row
  // request writes.
  Platform::Headless::ClearConsole();

  const auto blank = LevelDesignTBL::GetLevel(EMap::Airport, true);
  ASSERT_NE(blank, nullptr);
  // The blank row carries Count as its map, which lets a caller tell it from a real row; its
  // thresholds are 0.
  EXPECT_EQ(blank->Map, EMap::Count);
  EXPECT_EQ(blank->UnlockCharacterCount, 0);
  EXPECT_THAT(EngineErrors(), ElementsAre("Unregistered map: Airport"));
  EXPECT_EQ(LevelDesignTBL::GetLevel(EMap::Airport), nullptr);  // the blank row is not kept
}

TEST_F(LevelDesignTBLTest, CountStandsForTheCurrentMap) {
  EXPECT_TRUE(LevelDesignTBL::IsTutorial(EMap::Basilique));
  EXPECT_FALSE(LevelDesignTBL::IsTutorial(EMap::Calanques));
  EXPECT_FALSE(LevelDesignTBL::IsTutorial(EMap::Airport));
  EXPECT_FALSE(LevelDesignTBL::IsTutorial(EMap::Count));  // no map loaded
  LoadMap(EMap::Basilique);
  EXPECT_TRUE(LevelDesignTBL::IsTutorial(EMap::Count));
  // Moving from a tutorial map to another one shows that Count is resolved at each call and not
  // remembered.
  LoadMap(EMap::Calanques);
  EXPECT_FALSE(LevelDesignTBL::IsTutorial(EMap::Count));
}

TEST_F(LevelDesignTBLTest, TheStartCameraComesFromTheCurrentMapsRow) {
  // Starts at 0 so that the -1 below proves the output is written even when the call returns
  // false.
  float toMu = 0.0f;
  EXPECT_EQ(LevelDesignTBL::GetStartPosition(), Platform::Vector3{});  // no map loaded
  EXPECT_FALSE(LevelDesignTBL::GetStartMoveToMu(toMu));
  EXPECT_EQ(toMu, -1.0f);

  LoadMap(EMap::VieuxPort);
  EXPECT_EQ(LevelDesignTBL::GetStartPosition(), (Platform::Vector3{1, 2, 3}));
  EXPECT_TRUE(LevelDesignTBL::GetStartMoveToMu(toMu));
  // StartCamMove is "0.5,0.25,2": the second value is the zoom target read here and the third is
  // the move time of 2.
  EXPECT_EQ(toMu, 0.25f);
  EXPECT_EQ(LevelDesignTBL::GetStartMoveTime(), 2.0f);

  LoadMap(EMap::Calanques);  // a row without the lists
  EXPECT_EQ(LevelDesignTBL::GetStartPosition(), Platform::Vector3{});
  EXPECT_FALSE(LevelDesignTBL::GetStartMoveToMu(toMu));
  // -1 is the answer for a row that gives no move, the same as for a map without a row below.
  EXPECT_EQ(LevelDesignTBL::GetStartMoveTime(), -1.0f);

  LoadMap(EMap::Airport);  // no row
  EXPECT_EQ(LevelDesignTBL::GetStartPosition(), Platform::Vector3{});
  EXPECT_EQ(LevelDesignTBL::GetStartMoveTime(), -1.0f);
}

TEST_F(LevelDesignTBLTest, AMapIsLockedWhileEitherCounterIsBelowItsThreshold) {
  StartProgression();
  // The characters go to the objective counter and the gestures to the eco counter; locked is the
  // answer expected for Calanques.
  struct Case {
    int characters;
    int gestures;
    bool locked;
  };
  // Calanques needs 10 characters and 2 gestures.
  const std::vector<Case> cases = {{0, 0, true},  {9, 2, true},   {10, 1, true},
                                   {10, 2, false}, {11, 2, false}, {50, 9, false}};
  for (const Case& c : cases) {
    // Both counters are set again for each case, so no case depends on the one before it.
    ProgressionSave::SetUnlockedObjectiveCount(c.characters);
    ProgressionSave::SetUnlockedEcoCount(c.gestures);
    EXPECT_EQ(LevelDesignTBL::IsLeveLocked(EMap::Calanques), c.locked) << c.characters << ", " << c.gestures;
  }

  ProgressionSave::SetUnlockedObjectiveCount(0);
  ProgressionSave::SetUnlockedEcoCount(0);
  // VieuxPort asks for 3 characters and gives no gesture threshold, so the character count of 0 is
  // enough to lock it.
  EXPECT_TRUE(LevelDesignTBL::IsLeveLocked(EMap::VieuxPort));
  EXPECT_FALSE(LevelDesignTBL::IsLeveLocked(EMap::MapMenu));  // thresholds of 0
  EXPECT_FALSE(LevelDesignTBL::IsLeveLocked(EMap::Airport));  // no row
  // The counters are still 0 here, so the stored unlock alone opens Calanques. VieuxPort stays
  // locked, as the unlock belongs to one map.
  ProgressionSave::UnlockLevel(EMap::Calanques);
  EXPECT_FALSE(LevelDesignTBL::IsLeveLocked(EMap::Calanques));  // unlocked by an earlier find
  EXPECT_TRUE(LevelDesignTBL::IsLeveLocked(EMap::VieuxPort));
}

TEST_F(LevelDesignTBLTest, InTheKioskModeNoMapIsLocked) {
  StartProgression(true);
  // With the counter at the largest int, no int threshold can be above it.
  EXPECT_EQ(ProgressionSave::UnlockedObjectiveCount(), std::numeric_limits<int>::max());
  EXPECT_FALSE(LevelDesignTBL::IsLeveLocked(EMap::Calanques));
  EXPECT_FALSE(LevelDesignTBL::IsLeveLocked(EMap::VieuxPort));
}

TEST_F(LevelDesignTBLTest, GameCompleteByTheOfferAndThePlays) {
  StartProgression();
  LoadMap(EMap::Calanques);
  // Filled beforehand to show that the call empties the caller's list instead of appending to it.
  std::vector<EMap> offered{EMap::Airport};

  EXPECT_TRUE(LevelDesignTBL::GameComplete(offered));  // nothing offered
  EXPECT_THAT(offered, IsEmpty());

  // VieuxPort comes first and has no stored state yet, so it counts as a first play. Studio's
  // state is not set in this test, and the answer changes with VieuxPort's alone.
  LevelDesignTBL::SetAvailableMaps({EMap::VieuxPort, EMap::Studio});
  EXPECT_FALSE(LevelDesignTBL::GameComplete(offered));  // the first offer is on its first play
  EXPECT_THAT(offered, ElementsAre(EMap::VieuxPort, EMap::Studio));
  ProgressionSave::SetMapState(EMap::VieuxPort, EMapState::EndedOnce);
  EXPECT_FALSE(LevelDesignTBL::GameComplete(offered));  // ended once is still a first play
  ProgressionSave::SetMapState(EMap::VieuxPort, EMapState::Replay);
  // The same offer now completes the game, because its first map has moved on to Replay.
  EXPECT_TRUE(LevelDesignTBL::GameComplete(offered));

  // The offer is unchanged from the line above, so the new answer comes from the current map's
  // state alone.
  ProgressionSave::SetMapState(EMap::Calanques, EMapState::EndedAgain);  // the current map was a replay
  EXPECT_FALSE(LevelDesignTBL::GameComplete(offered));
}

TEST_F(LevelDesignTBLTest, TheKioskModeAlwaysCompletesTheGame) {
  StartProgression(true);
  LoadMap(EMap::Calanques);
  // The same first offer, with no state stored, gives false outside the kiosk mode. Here it gives
  // true, and the offer is still handed back.
  LevelDesignTBL::SetAvailableMaps({EMap::VieuxPort});
  std::vector<EMap> offered;
  EXPECT_TRUE(LevelDesignTBL::GameComplete(offered));
  EXPECT_THAT(offered, ElementsAre(EMap::VieuxPort));
}

TEST_F(LevelDesignTBLTest, APullRebuildsTheTablesOnce) {
  LevelDesignTBL::Init();
  LevelDesignTBL::Init();  // once per process
  // Cleared after Init, so that the errors compared at the end come from the pull alone.
  Platform::Headless::ClearConsole();
  // The new sheet drops Basilique, MapMenu and VieuxPort and gives Airport a row that is not
  // skipped, so both removals and additions show.
  Pull(R"({"LevelDesign":[{"Map":"Airport","UnlockCharacterCount":"7"},{"Map":"Calanques"}]})");

  ASSERT_NE(LevelDesignTBL::GetLevel(EMap::Airport), nullptr);
  EXPECT_EQ(LevelDesignTBL::GetLevel(EMap::Airport)->UnlockCharacterCount, 7);
  // Calanques was at index 2 and is now the second row, so the indexes are rebuilt along with the
  // rows.
  EXPECT_EQ(LevelDesignTBL::GetLevelIndex(EMap::Calanques), 1);
  EXPECT_EQ(LevelDesignTBL::GetLevel(EMap::Basilique), nullptr);
  // The exact list also guards the double Init: a second rebuild would write each of these lines
  // twice.
  EXPECT_EQ(EngineErrors(), MissingLines({"MapMenu", "Basilique", "MistralStreet", "PanierStreet", "VieuxPort",
                                          "IfCastle", "Studio", "Mucem", "Submarine", "VallonDesAuffes"}));
}

}  // namespace
