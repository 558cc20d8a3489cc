// The progression's operations: the answers without it (kiosk mode, or before its wake), the map
// states and their moves, unlocking and announcements, the counts and completions, the strips, the
// airport voucher, and a second wake keeping the progress.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "game/map/ProgressionSave.h"
#include "game/services/RQAnalytics.h"
#include "platform/headless/Headless.h"
#include "tests/game/PlayTestSupport.h"
#include "toolkit/core/component/RQObject.h"

namespace {

using DEZuri::EMap;
using DEZuri::EMapState;
using DEZuri::ProgressionSave;
using Platform::Vector3;
using ::testing::ElementsAre;

using ProgressionSaveTest = RQTest::PlayTest;

// What every operation answers without the progress; each is tried after a setter.
void ExpectKioskAnswers() {
  // The setters run first, each with a value unlike the answer expected below: EndedOnce against
  // FirstPlay, a count of 6 against -1, a tutorial not ended against an ended one. A setter that
  // kept anything would show.
  ProgressionSave::SetMapState(EMap::Calanques, EMapState::EndedOnce);
  ProgressionSave::UnlockLevel(EMap::Calanques);
  ProgressionSave::SetCharacterObjectiveFound("Calanques", 3);
  ProgressionSave::SetCharacterObjectiveCount("Calanques", 6);
  ProgressionSave::SetUnlockedObjectiveCount(4);
  ProgressionSave::SetUnlockedEcoCount(4);
  ProgressionSave::SetTutorialEnded(false);
  EXPECT_FALSE(ProgressionSave::HasSave());
  EXPECT_EQ(ProgressionSave::GetMapState(EMap::Calanques), EMapState::FirstPlay);
  EXPECT_TRUE(ProgressionSave::FirstPlay(EMap::Calanques));
  EXPECT_FALSE(ProgressionSave::MapEnded(EMap::Calanques));
  EXPECT_FALSE(ProgressionSave::IsLevelUnlocked(EMap::Calanques));
  // Studio reads as already announced here, while a fresh save answers false for it.
  EXPECT_TRUE(ProgressionSave::GetMapUnlockingAnouncement(EMap::Studio));
  EXPECT_EQ(ProgressionSave::GetCharacterObjectiveFound(EMap::Calanques), 0);
  EXPECT_EQ(ProgressionSave::GetCharacterObjectiveCount(EMap::Calanques), -1);
  EXPECT_EQ(ProgressionSave::GetMapCompletion(EMap::Calanques), Vector3{});
  // Both counters answer the largest int, so any limit compared with them is reached, though
  // IsLevelUnlocked above still answers false.
  EXPECT_EQ(ProgressionSave::UnlockedObjectiveCount(), std::numeric_limits<int>::max());
  EXPECT_EQ(ProgressionSave::UnlockedEcoCount(), std::numeric_limits<int>::max());
  EXPECT_TRUE(ProgressionSave::TutorialEnded());
  EXPECT_TRUE(ProgressionSave::PlayStrip("GreenBin"));
  // Asked twice on purpose: nothing remembers the first call, whereas with a save the second would
  // answer false.
  EXPECT_TRUE(ProgressionSave::PlayStrip("GreenBin"));
  EXPECT_TRUE(ProgressionSave::IsAirportVoucherUnlocked());
}

TEST_F(ProgressionSaveTest, TheKioskModeKeepsNoProgress) {
  StartProgression(true);
  ExpectKioskAnswers();
}

TEST_F(ProgressionSaveTest, BeforeItsWakeTheProgressAnswersAsInTheKioskMode) {
  // StartProgression is left out on purpose, as the static operations must answer before any
  // instance has woken. This also needs the fixture to leave no progression behind from an earlier
  // test.
  ExpectKioskAnswers();
}

TEST_F(ProgressionSaveTest, MapStatesMoveByEndAndReset) {
  StartProgression();
  // One row per starting state. `firstPlay` holds for FirstPlay and EndedOnce, the first round of
  // the map, and `ended` for EndedOnce and EndedAgain, so each state has its own pair of answers.
  struct Case {
    EMapState from;
    EMapState afterEnd;
    EMapState afterReset;
    bool firstPlay;
    bool ended;
  };
  const std::vector<Case> cases = {
      {EMapState::FirstPlay, EMapState::EndedOnce, EMapState::FirstPlay, true, false},
      {EMapState::EndedOnce, EMapState::EndedOnce, EMapState::Replay, true, true},
      {EMapState::Replay, EMapState::EndedAgain, EMapState::Replay, false, false},
      {EMapState::EndedAgain, EMapState::EndedAgain, EMapState::Replay, false, true},
  };
  for (const Case& c : cases) {
    const auto name = RQTools::EnumName(c.from);
    ProgressionSave::SetMapState(EMap::Studio, c.from);
    EXPECT_EQ(ProgressionSave::FirstPlay(EMap::Studio), c.firstPlay) << name;
    EXPECT_EQ(ProgressionSave::MapEnded(EMap::Studio), c.ended) << name;
    ProgressionSave::EndMap(EMap::Studio);
    EXPECT_EQ(ProgressionSave::GetMapState(EMap::Studio), c.afterEnd) << name;
    // Set again because EndMap has moved the state. Without this the FirstPlay row would be reset
    // from EndedOnce and give Replay instead of FirstPlay.
    ProgressionSave::SetMapState(EMap::Studio, c.from);
    ProgressionSave::ResetMap(EMap::Studio);
    EXPECT_EQ(ProgressionSave::GetMapState(EMap::Studio), c.afterReset) << name;
  }
  EXPECT_EQ(ProgressionSave::GetMapState(EMap::Mucem), EMapState::FirstPlay);  // never set
}

TEST_F(ProgressionSaveTest, AResetOfAnEndedMapDropsTheFoundCountsAndKeepsTheCounts) {
  StartProgression();
  ProgressionSave::SetCharacterObjectiveCount("Studio", 4);
  ProgressionSave::SetCharacterObjectiveFound("Studio", 4);
  ProgressionSave::SetEcoCitizenObjectiveFound("Studio", 2);
  // The map has to count as ended for this reset to start a new play; the setters above leave its
  // state alone.
  ProgressionSave::SetMapState(EMap::Studio, EMapState::EndedOnce);
  ProgressionSave::ResetMap(EMap::Studio);
  EXPECT_EQ(ProgressionSave::GetCharacterObjectiveFound(EMap::Studio), 0);
  EXPECT_EQ(ProgressionSave::GetEcoCitizenObjectiveFound(EMap::Studio), 0);
  // Only the found numbers fall to 0, so the replay starts at 0 of 4 and the total need not be
  // stored again.
  EXPECT_EQ(ProgressionSave::GetCharacterObjectiveCount(EMap::Studio), 4);
}

TEST_F(ProgressionSaveTest, AResetSendsItsEventOnlyWhenTheMapHadEnded) {
  StartProgression();
  auto root = RQTools::MakeRQ<RQTools::RQObject>();
  root->AddRQComponent<DEZuri::RQAnalytics>();
  // Taken after the component is added, so that calls made up to here are left out of the
  // comparison.
  const std::size_t before = Platform::Headless::EngineAnalytics()->Calls().size();
  // Four resets, two events: FirstPlay and Replay send nothing, EndedOnce and EndedAgain one each.
  for (EMapState state : {EMapState::FirstPlay, EMapState::Replay, EMapState::EndedOnce, EMapState::EndedAgain}) {
    ProgressionSave::SetMapState(EMap::Studio, state);
    ProgressionSave::ResetMap(EMap::Studio);
  }
  const std::vector<std::string>& calls = Platform::Headless::EngineAnalytics()->Calls();
  // Copies only the calls made since `before`. ElementsAre wants exactly these two, so an extra
  // event from a map that had not ended fails too.
  EXPECT_THAT(std::vector<std::string>(calls.begin() + static_cast<std::ptrdiff_t>(before), calls.end()),
              ElementsAre("Custom ResetMap Map=Studio", "Custom ResetMap Map=Studio"));
}

TEST_F(ProgressionSaveTest, CountsAndCompletions) {
  StartProgression();
  ProgressionSave::SetCharacterObjectiveCount("Studio", 4);
  ProgressionSave::SetCharacterObjectiveCount("Studio", 9);  // the first count stays
  ProgressionSave::SetEcoCitizenObjectiveCount("Studio", 3);
  ProgressionSave::SetEcoCitizenObjectiveCount("Studio", 2);  // the latest count is kept
  ProgressionSave::SetCharacterObjectiveFound("Studio", 1);
  ProgressionSave::SetEcoCitizenObjectiveFound("Studio", 1);
  EXPECT_EQ(ProgressionSave::GetCharacterObjectiveCount(EMap::Studio), 4);
  EXPECT_EQ(ProgressionSave::GetEcoCitizenObjectiveCount(EMap::Studio), 2);
  // Characters 1/4, eco-citizen objectives 1/2, and both together (1 + 1) / (4 + 2). The third
  // part is a ratio of the sums, not the mean of the first two, which would be 0.375.
  EXPECT_EQ(ProgressionSave::GetMapCompletion(EMap::Studio), (Vector3{0.25f, 0.5f, 2.0f / 6.0f}));

  EXPECT_EQ(ProgressionSave::GetMapCompletion(EMap::Mucem), Vector3{});  // never visited
  // A stored count of 0 differs from a missing one: 0 of 0 is complete, so the first part is 1,
  // and the total is (0 + 3) / (0 + 3) = 1.
  ProgressionSave::SetCharacterObjectiveCount("Mucem", 0);
  ProgressionSave::SetEcoCitizenObjectiveCount("Mucem", 3);
  ProgressionSave::SetEcoCitizenObjectiveFound("Mucem", 3);
  EXPECT_EQ(ProgressionSave::GetMapCompletion(EMap::Mucem), (Vector3{1, 1, 1}));
  ProgressionSave::SetEcoCitizenObjectiveCount("Airport", 2);  // no character count stored
  ProgressionSave::SetEcoCitizenObjectiveFound("Airport", 1);
  // The missing character count reads as -1, which makes both the first part and the total 0.
  // Simply adding it in would give (0 + 1) / (-1 + 2) = 1, a finished map.
  EXPECT_EQ(ProgressionSave::GetMapCompletion(EMap::Airport), (Vector3{0, 0.5f, 0}));

  // Found and count are both the largest int for both kinds, so either sum, taken as int, would
  // overflow.
  const int big = std::numeric_limits<int>::max();
  ProgressionSave::SetCharacterObjectiveCount("Submarine", big);
  ProgressionSave::SetEcoCitizenObjectiveCount("Submarine", big);
  ProgressionSave::SetCharacterObjectiveFound("Submarine", big);
  ProgressionSave::SetEcoCitizenObjectiveFound("Submarine", big);
  EXPECT_EQ(ProgressionSave::GetMapCompletion(EMap::Submarine).z, 1.0f);  // summed without overflow

  // A negative count gives 0 whatever was found, and a count of 0 gives 1, so neither reaches a
  // division by zero.
  EXPECT_EQ(ProgressionSave::GetCompletion(3, -1), 0.0f);
  EXPECT_EQ(ProgressionSave::GetCompletion(0, 0), 1.0f);
  EXPECT_EQ(ProgressionSave::GetCompletion(1, 4), 0.25f);
}

TEST_F(ProgressionSaveTest, UnlockingCountersAnnouncementsStripsAndTheTutorial) {
  StartProgression();
  EXPECT_FALSE(ProgressionSave::IsLevelUnlocked(EMap::Calanques));
  ProgressionSave::UnlockLevel(EMap::Calanques);
  EXPECT_TRUE(ProgressionSave::IsLevelUnlocked(EMap::Calanques));

  // A fresh save counts from 0, unlike the largest int answered without one.
  EXPECT_EQ(ProgressionSave::UnlockedObjectiveCount(), 0);
  ProgressionSave::SetUnlockedObjectiveCount(5);
  ProgressionSave::SetUnlockedEcoCount(2);
  EXPECT_EQ(ProgressionSave::UnlockedObjectiveCount(), 5);
  EXPECT_EQ(ProgressionSave::UnlockedEcoCount(), 2);

  EXPECT_TRUE(ProgressionSave::GetMapUnlockingAnouncement(EMap::MapMenu));
  EXPECT_FALSE(ProgressionSave::GetMapUnlockingAnouncement(EMap::Studio));
  ProgressionSave::SetMapUnlockingAnouncement(EMap::Studio);
  EXPECT_TRUE(ProgressionSave::GetMapUnlockingAnouncement(EMap::Studio));

  EXPECT_FALSE(ProgressionSave::TutorialEnded());
  ProgressionSave::SetTutorialEnded(true);
  EXPECT_TRUE(ProgressionSave::TutorialEnded());

  // PlayStrip both asks and records: true the first time for a name, false after that. Each name
  // is kept apart, so "GrayBin" is still new.
  EXPECT_TRUE(ProgressionSave::PlayStrip("GreenBin"));
  EXPECT_FALSE(ProgressionSave::PlayStrip("GreenBin"));
  EXPECT_TRUE(ProgressionSave::PlayStrip("GrayBin"));

  // The reset has to undo each kind of change made above, yet leave the progression running:
  // HasSave stays true and MapMenu is announced again.
  ProgressionSave::ResetSave();
  EXPECT_FALSE(ProgressionSave::IsLevelUnlocked(EMap::Calanques));
  EXPECT_EQ(ProgressionSave::UnlockedObjectiveCount(), 0);
  EXPECT_TRUE(ProgressionSave::GetMapUnlockingAnouncement(EMap::MapMenu));
  EXPECT_FALSE(ProgressionSave::GetMapUnlockingAnouncement(EMap::Studio));
  // "GreenBin" was played before the reset, so true here means that the list was emptied.
  EXPECT_TRUE(ProgressionSave::PlayStrip("GreenBin"));
  EXPECT_TRUE(ProgressionSave::HasSave());
}

TEST_F(ProgressionSaveTest, TheAirportVoucherUnlocksAtTheSettingsCount) {
  // The limit is given as the text "3" and registered before the progression starts.
  RegisterSheets(R"({"Settings":[{"AirportVoucherUnlockCount":"3"}]})");
  StartProgression();
  ProgressionSave::SetCharacterObjectiveFound("Airport", 2);
  // 2 is below the limit of 3; the next check, at exactly 3, shows that reaching the limit is
  // enough.
  EXPECT_FALSE(ProgressionSave::IsAirportVoucherUnlocked());
  ProgressionSave::SetCharacterObjectiveFound("Airport", 3);
  EXPECT_TRUE(ProgressionSave::IsAirportVoucherUnlocked());
}

TEST_F(ProgressionSaveTest, ASecondWakeKeepsTheProgress) {
  StartProgression();
  // Replay is not the default, so a second wake that started over would show as FirstPlay.
  ProgressionSave::SetMapState(EMap::Studio, EMapState::Replay);
  const auto second = Platform::Scene::CreateObject("Progression")->AddScript<ProgressionSave>();
  EXPECT_EQ(ProgressionSave::GetMapState(EMap::Studio), EMapState::Replay);
  // The second instance turns itself off and leaves the progress with the first.
  EXPECT_FALSE(second->Enabled());
}

}  // namespace
