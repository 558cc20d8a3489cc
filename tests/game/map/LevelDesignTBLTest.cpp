// The level-design sheet: the tables by map (first rows win, the index of first rows), the
// missing-row lines, GetLevel with and without a blank row, the current map standing for Count, the
// start camera, the locked rule, GameComplete, and the rebuild after a pull.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "game/map/LevelDesignTBL.h"
#include "game/map/ProgressionSave.h"
#include "platform/device/Console.h"
#include "tests/game/PlayTestSupport.h"

namespace {

using DEZuri::EMap;
using DEZuri::EMapState;
using DEZuri::LevelDesignTBL;
using DEZuri::ProgressionSave;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Drives the level-design lookups with small JSON sheets and compares the answers, and the error
// lines on the console, with exact values. A sheet is registered before the first lookup of a
// test; the saved counters, the map states and the current map then feed the lock, offer and
// completion rules. The sheet below repeats Basilique and skips Airport to show which rows are
// kept, while the second fixture has thresholds and flags for unlocks. Order matters inside a
// test, because announcements, save values and a pulled sheet carry over to the checks after them.
constexpr const char* c_Sheets =
    R"({"LevelDesign":[)"
    R"({"Map":"MapMenu"},)"
    R"({"Map":"Basilique","Tutorial":"TRUE"},)"
    R"({"Map":"Calanques","UnlockCharacterCount":"10","UnlockGestureCount":"2"},)"
    R"({"Map":"Basilique","UnlockCharacterCount":"99"},)"
    R"({"Map":"Airport","Skip":"TRUE"},)"
    R"({"Map":"VieuxPort","UnlockCharacterCount":"3","StartCamPosition":"1,2,3","StartCamMove":"0.5,0.25,2"}]})";

// Leaves the progression unstarted, since the plain table lookups work without it; the tests that
// depend on counters or map states call StartProgression themselves.
class LevelDesignTBLTest : public RQTest::PlayTest {
 protected:
  // The base fixture is set up first and the sheet follows, so the first lookup of a test body
  // already meets these rows. A test can still register another sheet before that lookup.
  void SetUp() override {
    PlayTest::SetUp();
    RegisterSheets(c_Sheets);
  }
  // Keeps the console's order and drops every level but Error, so comparing the whole vector also
  // fails on an extra, repeated or reordered error line.
  static std::vector<std::string> EngineErrors() {
    std::vector<std::string> texts;
    for (const auto& entry : Platform::Headless::ConsoleEntries())
      if (entry.Level == Platform::ELogLevel::Error) texts.push_back(entry.Text);
    return texts;
  }
  // Takes the names by value and turns that copy into the expected lines in place. The caller must
  // list the maps in the order in which they are reported, because the vectors are compared
  // element by element.
  static std::vector<std::string> MissingLines(std::vector<std::string> maps) {
    for (std::string& map : maps)
      map = "FetchLevelDesign() is at troubles - unknown map: " + map;
    return maps;
  }
};

// The repeated Basilique row asks for 99 characters but the kept one has no threshold, so 0 proves
// that the later row neither replaces nor merges into the first.
TEST_F(LevelDesignTBLTest, TheFirstRowOfEachMapIsKeptAndEveryMapWithoutARowIsReported) {
  // Fatal on null, because the next two lines dereference the row.
  ASSERT_NE(LevelDesignTBL::GetLevel(EMap::Basilique), nullptr);
  EXPECT_TRUE(LevelDesignTBL::GetLevel(EMap::Basilique)->Tutorial);
  EXPECT_EQ(LevelDesignTBL::GetLevel(EMap::Basilique)->UnlockCharacterCount, 0);
  EXPECT_EQ(LevelDesignTBL::GetLevelIndex(EMap::MapMenu), 0);
  EXPECT_EQ(LevelDesignTBL::GetLevelIndex(EMap::Basilique), 1);
  EXPECT_EQ(LevelDesignTBL::GetLevelIndex(EMap::Calanques), 2);
  // VieuxPort is the sixth row of the sheet, yet its index is 3: the repeated Basilique row and
  // the skipped Airport row take no index.
  EXPECT_EQ(LevelDesignTBL::GetLevelIndex(EMap::VieuxPort), 3);
  EXPECT_EQ(LevelDesignTBL::GetLevelIndex(EMap::Airport), 12);  // its row is skipped
  // Several lookups have run by now, yet each missing map has a single line, so the report belongs
  // to building the tables and not to each lookup. Airport is listed because a skipped row counts
  // as no row; the four kept maps and these eight make up the 12 above.
  EXPECT_EQ(EngineErrors(), MissingLines({"MistralStreet", "PanierStreet", "Airport", "IfCastle", "Studio",
                                          "Mucem", "Submarine", "VallonDesAuffes"}));
}

TEST_F(LevelDesignTBLTest, AnUnknownMapGivesNothingOrABlankRowWithItsLine) {
  EXPECT_EQ(LevelDesignTBL::GetLevel(EMap::Airport), nullptr);
  EXPECT_EQ(LevelDesignTBL::GetLevel(EMap::InteractiveTester), nullptr);
  // Drops the missing-row lines logged so far; the exact match below would otherwise see them
  // beside the one line of the blank row.
  Platform::Headless::ClearConsole();

  // With the second argument true the caller gets a row it can dereference even for a map without
  // one. Its Map is Count, which tells it apart from a row of the sheet.
  const auto blank = LevelDesignTBL::GetLevel(EMap::Airport, true);
  ASSERT_NE(blank, nullptr);
  EXPECT_EQ(blank->Map, EMap::Count);
  EXPECT_EQ(blank->UnlockCharacterCount, 0);
  EXPECT_THAT(EngineErrors(), ElementsAre("Unregistered map: Airport"));
  EXPECT_EQ(LevelDesignTBL::GetLevel(EMap::Airport), nullptr);  // the blank row is not kept
}

TEST_F(LevelDesignTBLTest, CountStandsForTheCurrentMap) {
  EXPECT_TRUE(LevelDesignTBL::IsTutorial(EMap::Basilique));
  EXPECT_FALSE(LevelDesignTBL::IsTutorial(EMap::Calanques));
  EXPECT_FALSE(LevelDesignTBL::IsTutorial(EMap::Airport));
  // With no scene loaded Count finds no current map, and the answer falls back to false as it does
  // for Airport, which has no row.
  EXPECT_FALSE(LevelDesignTBL::IsTutorial(EMap::Count));  // no map loaded
  LoadMap(EMap::Basilique);
  EXPECT_TRUE(LevelDesignTBL::IsTutorial(EMap::Count));
  LoadMap(EMap::Calanques);
  EXPECT_FALSE(LevelDesignTBL::IsTutorial(EMap::Count));
}

TEST_F(LevelDesignTBLTest, TheStartCameraComesFromTheCurrentMapsRow) {
  // Starts at 0 so that the -1 expected below can only come from the failing call: the output is
  // written even when the result is false.
  float toMu = 0.0f;
  EXPECT_EQ(LevelDesignTBL::GetStartPosition(), Platform::Vector3{});  // no map loaded
  EXPECT_FALSE(LevelDesignTBL::GetStartMoveToMu(toMu));
  EXPECT_EQ(toMu, -1.0f);

  LoadMap(EMap::VieuxPort);
  // The extra parentheses keep the commas inside the braces from splitting the macro's arguments.
  EXPECT_EQ(LevelDesignTBL::GetStartPosition(), (Platform::Vector3{1, 2, 3}));
  EXPECT_TRUE(LevelDesignTBL::GetStartMoveToMu(toMu));
  // StartCamMove is "0.5,0.25,2" in the sheet: the second number comes back as the mu and the
  // third, 2, as the move time.
  EXPECT_EQ(toMu, 0.25f);
  EXPECT_EQ(LevelDesignTBL::GetStartMoveTime(), 2.0f);

  LoadMap(EMap::Calanques);  // a row without the lists
  EXPECT_EQ(LevelDesignTBL::GetStartPosition(), Platform::Vector3{});
  EXPECT_FALSE(LevelDesignTBL::GetStartMoveToMu(toMu));
  // A row without the list answers like a missing row: -1 for the time and a zero vector for the
  // position, so callers must treat -1 as no move.
  EXPECT_EQ(LevelDesignTBL::GetStartMoveTime(), -1.0f);

  LoadMap(EMap::Airport);  // no row
  EXPECT_EQ(LevelDesignTBL::GetStartPosition(), Platform::Vector3{});
  EXPECT_EQ(LevelDesignTBL::GetStartMoveTime(), -1.0f);
}

TEST_F(LevelDesignTBLTest, AMapIsLockedWhileEitherCounterIsBelowItsThreshold) {
  StartProgression();
  struct Case {
    int characters;
    int gestures;
    bool locked;
  };
  // Calanques needs 10 characters and 2 gestures.
  const std::vector<Case> cases = {{0, 0, true},  {9, 2, true},   {10, 1, true},
                                   {10, 2, false}, {11, 2, false}, {50, 9, false}};
  for (const Case& c : cases) {
    ProgressionSave::SetUnlockedObjectiveCount(c.characters);
    ProgressionSave::SetUnlockedEcoCount(c.gestures);
    EXPECT_EQ(LevelDesignTBL::IsLeveLocked(EMap::Calanques), c.locked) << c.characters << ", " << c.gestures;
  }

  // Back to zero, so that the answers below come from the thresholds and the unlock marker and not
  // from the last case's 50 and 9.
  ProgressionSave::SetUnlockedObjectiveCount(0);
  ProgressionSave::SetUnlockedEcoCount(0);
  EXPECT_TRUE(LevelDesignTBL::IsLeveLocked(EMap::VieuxPort));
  EXPECT_FALSE(LevelDesignTBL::IsLeveLocked(EMap::MapMenu));  // thresholds of 0
  EXPECT_FALSE(LevelDesignTBL::IsLeveLocked(EMap::Airport));  // no row
  // The marker opens Calanques although both counters are 0 against 10 and 2. It applies to that
  // map alone: VieuxPort, which needs 3 characters, stays locked.
  ProgressionSave::UnlockLevel(EMap::Calanques);
  EXPECT_FALSE(LevelDesignTBL::IsLeveLocked(EMap::Calanques));  // unlocked by an earlier find
  EXPECT_TRUE(LevelDesignTBL::IsLeveLocked(EMap::VieuxPort));
}

TEST_F(LevelDesignTBLTest, InTheKioskModeNoMapIsLocked) {
  StartProgression(true);
  // The kiosk mode needs no exception in the lock rule to pass this: a counter at the largest int
  // is above any threshold, such as the 10 of Calanques or the 3 of VieuxPort.
  EXPECT_EQ(ProgressionSave::UnlockedObjectiveCount(), std::numeric_limits<int>::max());
  EXPECT_FALSE(LevelDesignTBL::IsLeveLocked(EMap::Calanques));
  EXPECT_FALSE(LevelDesignTBL::IsLeveLocked(EMap::VieuxPort));
}

// Follows the result through its three influences: an empty offer completes the game, otherwise
// the play state of the first offered map decides, and the state of the current map can still turn
// the answer to false. The cheat-only rows are there because a map without a row is not locked and
// could enter the offer.
TEST_F(LevelDesignTBLTest, GameCompleteByTheOfferAndThePlays) {
  // Calanques is played; VieuxPort and Studio are the only maps that can be offered.
  RegisterSheets(R"({"LevelDesign":[{"Map":"Basilique","Tutorial":"TRUE"},{"Map":"Calanques"},)"
                 R"({"Map":"VieuxPort"},{"Map":"Studio"},{"Map":"MistralStreet","CheatOnly":"TRUE"},)"
                 R"({"Map":"PanierStreet","CheatOnly":"TRUE"},{"Map":"Airport","CheatOnly":"TRUE"},)"
                 R"({"Map":"IfCastle","CheatOnly":"TRUE"},{"Map":"Mucem","CheatOnly":"TRUE"},)"
                 R"({"Map":"Submarine","CheatOnly":"TRUE"},{"Map":"VallonDesAuffes","CheatOnly":"TRUE"}]})");
  StartProgression();
  LoadMap(EMap::Calanques);
  // Starts with a map that must not be offered, so the empty list expected below shows that the
  // call replaces the old content instead of adding to it.
  std::vector<EMap> offered{EMap::Airport};
  // With both objective counts at 0 there is nothing left to find, which counts as complete and
  // takes the map out of the offer.
  for (const char* map : {"VieuxPort", "Studio"}) {  // both complete: nothing offered
    ProgressionSave::SetCharacterObjectiveCount(map, 0);
    ProgressionSave::SetEcoCitizenObjectiveCount(map, 0);
  }
  EXPECT_TRUE(LevelDesignTBL::GameComplete(offered));
  EXPECT_THAT(offered, IsEmpty());

  // One gesture to find and none found makes a map incomplete again, so both return to the offer.
  // They tie on state and progress, and VieuxPort leads by its earlier row.
  ProgressionSave::SetEcoCitizenObjectiveCount("VieuxPort", 1);
  ProgressionSave::SetEcoCitizenObjectiveCount("Studio", 2);
  EXPECT_FALSE(LevelDesignTBL::GameComplete(offered));  // the first offer is on its first play
  EXPECT_THAT(offered, ElementsAre(EMap::VieuxPort, EMap::Studio));
  ProgressionSave::SetMapState(EMap::VieuxPort, EMapState::EndedOnce);
  EXPECT_FALSE(LevelDesignTBL::GameComplete(offered));  // ended once is still a first play
  ProgressionSave::SetMapState(EMap::VieuxPort, EMapState::Replay);
  EXPECT_FALSE(LevelDesignTBL::GameComplete(offered));  // Studio, on its first play, now comes first
  EXPECT_THAT(offered, ElementsAre(EMap::Studio, EMap::VieuxPort));
  // Now both offered maps are replays, so the first one is no longer on its first play and the
  // game counts as complete, even though the offer is not empty.
  ProgressionSave::SetMapState(EMap::Studio, EMapState::Replay);
  EXPECT_TRUE(LevelDesignTBL::GameComplete(offered));

  ProgressionSave::SetMapState(EMap::Calanques, EMapState::EndedAgain);  // the current map was a replay
  EXPECT_FALSE(LevelDesignTBL::GameComplete(offered));
}

TEST_F(LevelDesignTBLTest, TheKioskModeAlwaysCompletesTheGame) {
  StartProgression(true);
  LoadMap(EMap::Calanques);
  std::vector<EMap> offered;
  // No map state is set here, whereas without the kiosk mode an offer led by a first play gave
  // false.
  EXPECT_TRUE(LevelDesignTBL::GameComplete(offered));
  // Fatal when empty, because front() on an empty vector is undefined.
  ASSERT_FALSE(offered.empty());  // everything open, nothing complete
  // VieuxPort has index 3, while a map without a row gets 12 and sorts after it.
  EXPECT_EQ(offered.front(), EMap::VieuxPort);  // the one with a row comes first by sheet index
}

TEST_F(LevelDesignTBLTest, APullRebuildsTheTablesOnce) {
  LevelDesignTBL::Init();
  // If the second call hooked the rebuild up again, the pull would build twice and the error lines
  // compared at the end would appear twice.
  LevelDesignTBL::Init();  // once per process
  // Removes what the first build logged, so only the rebuild's lines are counted.
  Platform::Headless::ClearConsole();
  Pull(R"({"LevelDesign":[{"Map":"Airport","UnlockCharacterCount":"7"},{"Map":"Calanques"}]})");

  ASSERT_NE(LevelDesignTBL::GetLevel(EMap::Airport), nullptr);
  EXPECT_EQ(LevelDesignTBL::GetLevel(EMap::Airport)->UnlockCharacterCount, 7);
  // Calanques moves from index 2 to 1, and Basilique below has no row any more: the pulled sheet
  // replaces the old tables as a whole, with nothing kept from them.
  EXPECT_EQ(LevelDesignTBL::GetLevelIndex(EMap::Calanques), 1);
  EXPECT_EQ(LevelDesignTBL::GetLevel(EMap::Basilique), nullptr);
  EXPECT_EQ(EngineErrors(), MissingLines({"MapMenu", "Basilique", "MistralStreet", "PanierStreet", "VieuxPort",
                                          "IfCastle", "Studio", "Mucem", "Submarine", "VallonDesAuffes"}));
}

}  // namespace

namespace {

// --- Unlocking and offers ---------------------------------------------------------------------------------

class LevelDesignUnlockTest : public RQTest::PlayTest {
 protected:
  // The thresholds are chosen to be reached at different moments: VieuxPort at 10 characters and 2
  // gestures, Airport at 10 and 1, Studio at 2 gestures alone. Calanques has none and is open from
  // the start.
  void SetUp() override {
    PlayTest::SetUp();
    RegisterSheets(R"({"LevelDesign":[{"Map":"MapMenu"},{"Map":"Basilique","Tutorial":"TRUE"},)"
                   R"({"Map":"Calanques"},{"Map":"VieuxPort","UnlockCharacterCount":"10","UnlockGestureCount":"2"},)"
                   R"({"Map":"Airport","UnlockCharacterCount":"10","UnlockGestureCount":"1"},)"
                   R"({"Map":"Studio","UnlockGestureCount":"2","CheatOnly":"TRUE","ColliderConstrain":"TRUE",)"
                   R"("OrthoSizeBounds":"","DisplayGestureStrips":"TRUE","DisplayAirportVoucher":"TRUE",)"
                   R"("DisplayRandomInteractiveFX":"TRUE","SnifferMoveCount":"3"}]})");
    StartProgression();
  }
  // Sets both totals outright instead of adding to them, so a test can jump past a threshold in
  // one call.
  static void Counters(int characters, int gestures) {
    ProgressionSave::SetUnlockedObjectiveCount(characters);
    ProgressionSave::SetUnlockedEcoCount(gestures);
  }
};

// The cases run in order on one save, and each call that announces a map marks it as announced.
// Swapping or dropping a row changes what the later ones expect.
TEST_F(LevelDesignUnlockTest, TheTenTwoExampleUnlocksAtTheThresholdAndAnnouncesOnce) {
  struct Case {
    int characters, gestures;
    std::vector<EMap> unlocked;
    bool vieuxPortLocked;
  };
  // In the first row Studio is already open, as 5 gestures exceed its 2, but it is not announced:
  // no counter equals its threshold. It comes up only in the third row, when the gestures are
  // exactly 2.
  const std::vector<Case> cases = {
      {9, 5, {}, true},                                  // characters below
      {10, 1, {EMap::Airport}, true},                    // gestures below for VieuxPort
      {10, 2, {EMap::VieuxPort, EMap::Studio}, false},   // both reach theirs with one find, in EMap order
      {11, 2, {}, false},                                // already announced
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.characters) + ", " + std::to_string(c.gestures));
    Counters(c.characters, c.gestures);
    EXPECT_EQ(LevelDesignTBL::IsLeveLocked(EMap::VieuxPort), c.vieuxPortLocked);
    EXPECT_EQ(LevelDesignTBL::GetRecentlyUnlockedMaps(), c.unlocked);
  }
  EXPECT_TRUE(ProgressionSave::GetMapUnlockingAnouncement(EMap::VieuxPort));
  EXPECT_FALSE(ProgressionSave::GetMapUnlockingAnouncement(EMap::Calanques));  // open from the start
}

TEST_F(LevelDesignUnlockTest, AThresholdPassedByTheEndingFindIsAnnouncedByTheNextFind) {
  Counters(10, 2);  // reached by the find that ended a map: no check then
  Counters(11, 2);  // the next find leaves the gestures at their threshold
  // At 11 and 2 the gestures still equal the 2 of VieuxPort and Studio, which is enough to
  // announce them. Airport, at 10 and 1, is past on both counters and is missing from the list
  // although it is open.
  EXPECT_EQ(LevelDesignTBL::GetRecentlyUnlockedMaps(), (std::vector<EMap>{EMap::VieuxPort, EMap::Studio}));
  Counters(12, 4);  // past both: a map never announced by equality stays quiet
  EXPECT_TRUE(LevelDesignTBL::GetRecentlyUnlockedMaps().empty());
}

TEST_F(LevelDesignUnlockTest, AnUnlockMarkerOpensALockedMap) {
  Counters(0, 0);
  EXPECT_TRUE(LevelDesignTBL::IsLeveLocked(EMap::Airport));
  ProgressionSave::UnlockLevel(EMap::Airport);
  EXPECT_FALSE(LevelDesignTBL::IsLeveLocked(EMap::Airport));
  EXPECT_FALSE(LevelDesignTBL::IsLeveLocked(EMap::IfCastle));  // no row
}

// Gives each reason for leaving a map out one example, then checks how the two remaining maps are
// ordered.
TEST_F(LevelDesignUnlockTest, TheOfferSkipsLockedTutorialCheatOnlyCurrentAndCompleteMaps) {
  Counters(10, 1);  // Airport open, VieuxPort locked
  // This sheet drops Airport's thresholds, and VieuxPort stays locked because 1 gesture is below
  // 2. The remaining maps get cheat-only rows, as a map without a row is not locked.
  RegisterSheets(R"({"LevelDesign":[{"Map":"MapMenu"},{"Map":"Basilique","Tutorial":"TRUE"},{"Map":"Calanques"},)"
                 R"({"Map":"VieuxPort","UnlockCharacterCount":"10","UnlockGestureCount":"2"},{"Map":"Airport"},)"
                 R"({"Map":"MistralStreet","CheatOnly":"TRUE"},{"Map":"PanierStreet","CheatOnly":"TRUE"},)"
                 R"({"Map":"IfCastle"},{"Map":"Studio"},{"Map":"Mucem","CheatOnly":"TRUE"},)"
                 R"({"Map":"Submarine","CheatOnly":"TRUE"},{"Map":"VallonDesAuffes","CheatOnly":"TRUE"}]})");
  LoadMap(EMap::Calanques);
  ProgressionSave::SetCharacterObjectiveCount("IfCastle", 2);
  ProgressionSave::SetEcoCitizenObjectiveCount("IfCastle", 0);
  ProgressionSave::SetCharacterObjectiveFound("IfCastle", 2);  // complete: not offered
  // One of four characters found gives a progress of 0.25. Airport stands before Studio in the
  // sheet, so Studio leading below shows that less progress outranks the row order.
  ProgressionSave::SetCharacterObjectiveCount("Airport", 4);
  ProgressionSave::SetEcoCitizenObjectiveCount("Airport", 0);
  ProgressionSave::SetCharacterObjectiveFound("Airport", 1);
  // Studio (first play, 0) before Airport (first play, 0.25); an ended map with mismatched counts after.
  EXPECT_EQ(LevelDesignTBL::GetAvailableMaps(), (std::vector<EMap>{EMap::Studio, EMap::Airport}));
  ProgressionSave::SetMapState(EMap::Studio, EMapState::EndedAgain);
  ProgressionSave::SetMapState(EMap::Airport, EMapState::Replay);
  // Airport now leads in spite of its higher progress: the play state is compared first, and
  // Replay comes before EndedAgain.
  EXPECT_EQ(LevelDesignTBL::GetAvailableMaps(), (std::vector<EMap>{EMap::Airport, EMap::Studio}));  // state order
}

TEST_F(LevelDesignUnlockTest, FlagLookupsAndCameraColumnsOfTheCurrentMap) {
  EXPECT_FALSE(LevelDesignTBL::IsCheatOnly(EMap::Count));  // no current map
  EXPECT_EQ(LevelDesignTBL::GetOrthoSizeBounds(), (Platform::Vector2{5.0f, 25.0f}));
  LoadMap(EMap::Studio);
  // Count resolves to Studio for the first four lookups, and the last one names the map directly;
  // both ways must read the same row.
  for (bool flag : {LevelDesignTBL::IsCheatOnly(EMap::Count), LevelDesignTBL::UseColliderConstrain(EMap::Count),
                    LevelDesignTBL::CanDisplayGestureStrips(EMap::Count),
                    LevelDesignTBL::CanDisplayAirportVoucher(EMap::Count),
                    LevelDesignTBL::CanDisplayRandomInteractiveFX(EMap::Studio)})
    EXPECT_TRUE(flag);
  EXPECT_FALSE(LevelDesignTBL::UseColliderConstrain(EMap::Calanques));
  EXPECT_EQ(LevelDesignTBL::GetOrthoSizeBounds(), (Platform::Vector2{0.0f, 0.0f}));  // an empty cell
  EXPECT_EQ(LevelDesignTBL::GetLevel(EMap::Studio)->SnifferMoveCount, 3);
  EXPECT_EQ(LevelDesignTBL::GetOrthoSizeMu(), 0.5f);
}

}  // namespace
