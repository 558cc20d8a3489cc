// The "Progression" file on a temporary data folder: written on pause, resume and quit only when
// changed, read back with its types; no file in the kiosk mode; objective records, clue indexes and
// play times; and the stored values of another type that read as their defaults.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "game/map/ProgressionSave.h"
#include "game/services/RQAnalytics.h"
#include "platform/headless/Headless.h"
#include "tests/game/PlayTestSupport.h"
#include "toolkit/core/component/RQObject.h"
#include "toolkit/data/save/SaveFile.h"

namespace {

using DEZuri::EMap;
using DEZuri::EMapState;
using DEZuri::ProgressionSave;
using nlohmann::ordered_json;

// Each test here runs on the same static ProgressionSave, started through StartProgression, and
// compares what its getters answer with the JSON on disk. A test that needs a damaged or partial
// file has to call PutSave before StartProgression, since the stored values are read when the
// progression starts. After that, Pause, Quit and ResetSave are the moments at which the tests
// expect the file to change.
class ProgressionSaveFileTest : public RQTest::PlayTest {
 protected:
  // A stored file of revision 10 whose "Maps" entry holds `maps` (JSON text), other keys defaulted.
  static std::string Stored(const std::string& maps) {
    // The text is joined as it stands, so `maps` must itself be valid JSON; the closing braces end
    // the "Maps" entry and then the root object. Stored("3") gives a "Maps" entry whose "Value" is
    // the number 3.
    return R"({"FileRevision":{"Rev":0,"Value":10},"Maps":{"Rev":0,"Value":)" + maps + "}}";
  }
  // The "Error" lines that begin with `start`.
  static std::size_t CountErrors(const std::string& start) {
    std::size_t count = 0;
    // With a start position of 0, rfind can only match at the front of the line, so this is a
    // prefix test: a line that holds `start` further on counts 0.
    for (const std::string& line : RQTest::Messages("Error")) count += line.rfind(start, 0) == 0 ? 1 : 0;
    return count;
  }
  // This overload of last_write_time throws when the file does not exist, so call it only once a
  // save has been written.
  static std::filesystem::file_time_type Stamp() {
    return std::filesystem::last_write_time(SavePath("Progression"));
  }
};

TEST_F(ProgressionSaveFileTest, AFreshSaveIsWrittenWithItsDefaultsAndMapMenuAnnounced) {
  StartProgression();
  // Neither a pause nor a quit has run yet, so the start alone must have written the file.
  const ordered_json stored = ReadSave("Progression");
  // Stops the test when there is no file, because the lookups below need a JSON object.
  ASSERT_FALSE(stored.is_null());
  EXPECT_EQ(stored["FileRevision"]["Value"], 10);
  std::vector<std::string> keys;
  for (const auto& [key, value] : stored.items()) keys.push_back(key);
  // ElementsAre checks the order too, and ordered_json keeps the keys as they stand in the file
  // where plain json would sort them. A key that is added, dropped or moved fails here.
  EXPECT_THAT(keys, ::testing::ElementsAre("FileRevision", "Maps", "ObjCount", "EcoCount", "UnlockedMapsAnouncement",
                                           "TutorialEnded", "PlayedStrips", "PlayedCheatingIsNotPlaying"));
  EXPECT_TRUE(ProgressionSave::GetMapUnlockingAnouncement(EMap::MapMenu));
}

TEST_F(ProgressionSaveFileTest, ChangesAreWrittenOnPauseResumeAndQuitOnlyWhenChanged) {
  StartProgression();
  ProgressionSave::SetCharacterObjectiveFound("Calanques", 2);
  ProgressionSave::SetObjectiveFound("Calanques", "Objective_Fisher");
  EXPECT_FALSE(ReadSave("Progression")["Maps"]["Value"].contains("Calanques"));  // nothing written in play
  // One pause has to write both changes made above: the map's found count and the objective's own
  // record.
  Platform::Headless::Pause(true);
  const ordered_json written = ReadSave("Progression")["Maps"]["Value"]["Calanques"]["Objectives"];
  EXPECT_EQ(written["CharacterObjectiveFound"], 2);
  // "Found" is stored as the number 1, not as a JSON true, which would not compare equal to 1.
  EXPECT_EQ(written["ObjectivesDetails"]["Objective_Fisher"]["Found"], 1);

  // Nothing changed: resume writes nothing (the file is left as it is).
  std::filesystem::last_write_time(SavePath("Progression"), std::filesystem::file_time_type{});
  // The file time was just set to the clock's epoch, so even a rewrite with identical content
  // would move it. Comparing the content alone could not show that.
  Platform::Headless::Pause(false);
  EXPECT_EQ(Stamp(), std::filesystem::file_time_type{});
  ProgressionSave::SetTutorialEnded(true);
  // A second resume with no pause in between: the changed tutorial flag must be written by the
  // resume itself.
  Platform::Headless::Pause(false);
  EXPECT_EQ(ReadSave("Progression")["TutorialEnded"]["Value"], 1);
  // Changed after the last resume, so only the quit can bring this 4 into the file.
  ProgressionSave::SetUnlockedEcoCount(4);
  Platform::Headless::Quit();
  EXPECT_EQ(ReadSave("Progression")["EcoCount"]["Value"], 4);
}

TEST_F(ProgressionSaveFileTest, AWrittenSaveReadsBackWithItsTypes) {
  StartProgression();
  ProgressionSave::SetMapState(EMap::Calanques, EMapState::EndedOnce);
  ProgressionSave::UnlockLevel(EMap::VieuxPort);
  ProgressionSave::SetMaxClueIdx("Calanques", "Objective_Fisher", 3);
  ProgressionSave::SetCharacterObjectiveCount("Calanques", 5);
  ProgressionSave::SetMapUnlockingAnouncement(EMap::VieuxPort);
  ProgressionSave::PlayStrip("GreenBin");
  ProgressionSave::SetUnlockedObjectiveCount(7);
  LoadMap(EMap::Calanques);
  ASSERT_TRUE(ProgressionSave::StartPlaying() == false);  // the map has ended: no time counts
  // From EndedOnce to Replay the map is open again, which is what lets StartPlaying succeed on the
  // next line.
  ProgressionSave::SetMapState(EMap::Calanques, EMapState::Replay);
  ASSERT_TRUE(ProgressionSave::StartPlaying());
  // Three frames pass but UpdateTime runs once, after the last, so the time grows by one frame's
  // 0.5 and not by 1.5.
  Platform::Headless::Step(3, 0.5f);
  ProgressionSave::UpdateTime();
  // The pause writes the file and must come before ResetState, or the new run below would not find
  // these changes.
  Platform::Headless::Pause(true);

  // The file as a new run reads it.
  DEZuri::ProgressionSave::ResetState();
  // The state in memory was dropped above, so from here the getters answer from what the file
  // held.
  StartProgression();
  EXPECT_EQ(ProgressionSave::GetMapState(EMap::Calanques), EMapState::Replay);
  EXPECT_TRUE(ProgressionSave::IsLevelUnlocked(EMap::VieuxPort));
  EXPECT_EQ(ProgressionSave::GetMaxClueIdx("Calanques", "Objective_Fisher"), 3);
  EXPECT_EQ(ProgressionSave::GetCharacterObjectiveCount(EMap::Calanques), 5);
  EXPECT_TRUE(ProgressionSave::GetMapUnlockingAnouncement(EMap::VieuxPort));
  // The strip was played before the reset, so a false answer shows that the list of played strips
  // was read back.
  EXPECT_FALSE(ProgressionSave::PlayStrip("GreenBin"));
  EXPECT_EQ(ProgressionSave::UnlockedObjectiveCount(), 7);
  const RQTools::Value maps = ProgressionSave::SaveFile()->GetValue("Maps");
  const RQTools::ValueTable& calanques = *maps.AsTable()->Get(RQTools::Value("Calanques")).AsTable();
  // The kinds are checked apart from the values, because a count read back as a float, or a time
  // as an int, could still compare equal.
  EXPECT_EQ(calanques.Get(RQTools::Value("MapState")).Kind(), RQTools::EValueKind::Int);
  EXPECT_EQ(calanques.Get(RQTools::Value("CurrentTime")).Kind(), RQTools::EValueKind::Float);
  EXPECT_EQ(calanques.Get(RQTools::Value("CurrentTime")).As<float>(), 0.5f);  // the one frame counted
  // The unlock mark is a number and the test accepts 1 to 249, so nothing here may rely on one
  // particular value. IsLevelUnlocked has already answered true for it above.
  const int unlocked = ReadSave("Progression")["Maps"]["Value"]["VieuxPort"]["UL"];
  EXPECT_GE(unlocked, 1);
  EXPECT_LE(unlocked, 249);
}

TEST_F(ProgressionSaveFileTest, TheKioskModeWritesNoFile) {
  StartProgression(true);
  ProgressionSave::SetUnlockedObjectiveCount(3);
  // The same pause writes changes when there is a save, so the missing file below is due to the
  // mode and not to a missing trigger.
  Platform::Headless::Pause(true);
  EXPECT_FALSE(SaveExists("Progression"));
  // SaveFile() is empty in this mode, so code that uses it directly has to test it first.
  EXPECT_FALSE(ProgressionSave::SaveFile());
  // The default clue index is 1, not 0, the same as for a found objective whose index was never
  // raised.
  EXPECT_EQ(ProgressionSave::GetMaxClueIdx("Calanques", "A"), 1);
  EXPECT_FALSE(ProgressionSave::IsObjectiveFound("Calanques", "A"));
  // With a save the first call answers true; here even the first answers false.
  EXPECT_FALSE(ProgressionSave::PlayCheatingIsNotPlaying());
  EXPECT_EQ(ProgressionSave::GetBestTime(EMap::Calanques), -1.0f);
}

TEST_F(ProgressionSaveFileTest, ObjectiveRecordsAndClueIndexes) {
  StartProgression();
  EXPECT_FALSE(ProgressionSave::IsObjectiveFound("Calanques", "Objective_Fisher"));
  ProgressionSave::SetObjectiveFound("Calanques", "Objective_Fisher");
  // Setting the same objective twice is allowed and leaves it found, with its clue index still at
  // the default 1.
  ProgressionSave::SetObjectiveFound("Calanques", "Objective_Fisher");
  EXPECT_TRUE(ProgressionSave::IsObjectiveFound("Calanques", "Objective_Fisher"));
  EXPECT_EQ(ProgressionSave::GetMaxClueIdx("Calanques", "Objective_Fisher"), 1);
  ProgressionSave::SetMaxClueIdx("Calanques", "Objective_Fisher", 3);
  ProgressionSave::SetMaxClueIdx("Calanques", "Objective_Fisher", 2);  // not greater: kept
  EXPECT_EQ(ProgressionSave::GetMaxClueIdx("Calanques", "Objective_Fisher"), 3);
  // The first call uses up the answer, so the order of these two lines matters.
  EXPECT_TRUE(ProgressionSave::PlayCheatingIsNotPlaying());
  EXPECT_FALSE(ProgressionSave::PlayCheatingIsNotPlaying());
  // A replay drops the current play's objectives.
  ProgressionSave::SetMapState(EMap::Calanques, EMapState::EndedOnce);
  // ResetMap takes the map from EndedOnce to Replay, and the objective found above must not count
  // in the new play.
  ProgressionSave::ResetMap(EMap::Calanques);
  EXPECT_FALSE(ProgressionSave::IsObjectiveFound("Calanques", "Objective_Fisher"));
}

TEST_F(ProgressionSaveFileTest, PlayTimeResumesAndTheBestTimeKeepsTheSmaller) {
  StartProgression();
  // The analytics component has to be there before the times are reported; the local keeps its
  // object for the whole test.
  auto root = RQTools::MakeRQ<RQTools::RQObject>();
  root->AddRQComponent<DEZuri::RQAnalytics>();
  LoadMap(EMap::Calanques);
  ASSERT_TRUE(ProgressionSave::StartPlaying());
  EXPECT_FALSE(ProgressionSave::StartPlaying());  // already counting
  // UpdateTime runs once per frame here, so all four frames count: 4 x 1.25 = 5.0, which floats
  // hold exactly and the checks below can compare with ==.
  for (int frame = 0; frame < 4; ++frame) {
    Platform::Headless::Step(1, 1.25f);
    ProgressionSave::UpdateTime();
  }
  ProgressionSave::StopPlaying();  // not ended: no best time
  EXPECT_EQ(ProgressionSave::GetBestTime(EMap::Calanques), -1.0f);
  ASSERT_TRUE(ProgressionSave::StartPlaying());
  EXPECT_EQ(ProgressionSave::CurrentTime(), 5.0f);  // resumed
  // EndMap has to come before StopPlaying: the earlier stop, on a map not yet ended, left the best
  // time at -1, while this one records 5.
  ProgressionSave::EndMap(EMap::Calanques);
  ProgressionSave::StopPlaying();
  ProgressionSave::StopPlaying();  // the second call does nothing
  EXPECT_EQ(ProgressionSave::GetBestTime(EMap::Calanques), 5.0f);
  EXPECT_FALSE(ProgressionSave::StartPlaying());  // ended
  const std::vector<std::string>& calls = Platform::Headless::EngineAnalytics()->Calls();
  // StopPlaying ran three times in all, yet only the one that followed the end of the map may send
  // the event.
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "Custom MapTime Calanques=5"), 1);
}

// --- Stored values of another type -----------------------------------------------------------------------

TEST_F(ProgressionSaveFileTest, MapsOfAnotherTypeIsReplacedByAnEmptyTable) {
  // A number stands where the table of maps belongs.
  PutSave("Progression", Stored("3"));
  StartProgression();
  EXPECT_EQ(CountErrors("ProgressionSave.FinalizeSave() failed - \"Maps\" is a Int32"), 1u);
  EXPECT_EQ(ProgressionSave::GetMapState(EMap::Calanques), EMapState::FirstPlay);
  // A setter after the repair shows that the new table can be written to, not only read as
  // defaults.
  ProgressionSave::SetMapState(EMap::Calanques, EMapState::EndedOnce);
  EXPECT_TRUE(ProgressionSave::MapEnded(EMap::Calanques));
}

// One damaged "Maps" value and what the getters must answer for Calanques. A CharacterCount of -1
// means that no usable count is stored.
struct StoredCase {
  // Used as the test's name suffix, so it must be unique and hold only letters, digits and
  // underscores.
  std::string Name;
  std::string Maps;  // the stored "Maps" value
  EMapState State;
  int CharacterCount;
  int Found;
  // The "GetRecord() failed" lines after all the getters together, not per getter. For
  // RecordIsAList four getters run and one error is expected, so the bad record is replaced at the
  // first and not reported again.
  std::size_t Errors;
};

class ProgressionStoredTypeTest : public ProgressionSaveFileTest,
                                  public ::testing::WithParamInterface<StoredCase> {};

TEST_P(ProgressionStoredTypeTest, ReadsAsItsDefault) {
  const StoredCase& c = GetParam();
  PutSave("Progression", Stored(c.Maps));
  StartProgression();
  EXPECT_EQ(ProgressionSave::GetMapState(EMap::Calanques), c.State);
  EXPECT_EQ(ProgressionSave::GetCharacterObjectiveCount(EMap::Calanques), c.CharacterCount);
  EXPECT_EQ(ProgressionSave::GetCharacterObjectiveFound(EMap::Calanques), c.Found);
  EXPECT_FALSE(ProgressionSave::IsObjectiveFound("Calanques", "A"));
  // Counted after IsObjectiveFound, the getter that goes down to the objective "A", and before the
  // setter, so the total covers reading alone.
  EXPECT_EQ(CountErrors("ProgressionSave.GetRecord() failed"), c.Errors);
  ProgressionSave::SetObjectiveFound("Calanques", "A");  // works on the replaced record
  EXPECT_TRUE(ProgressionSave::IsObjectiveFound("Calanques", "A"));
}

// Bad single values (a state of 9, a state as text, negative counts) read as defaults without an
// error, while a wrong type where a table belongs logs one. Good values beside the damage survive:
// ObjectivesIsText still reads its state 1 as EndedOnce, and DetailsIsANumber keeps its found
// count of 2.
INSTANTIATE_TEST_SUITE_P(
    Cases, ProgressionStoredTypeTest,
    ::testing::Values(StoredCase{"MapState9", R"({"Calanques":{"MapState":9}})", EMapState::FirstPlay, -1, 0, 0},
                      StoredCase{"MapStateText", R"({"Calanques":{"MapState":"2"}})", EMapState::FirstPlay, -1, 0, 0},
                      StoredCase{"NegativeCounts",
                                 R"({"Calanques":{"CharacterObjectiveCount":-4,"Objectives":{"CharacterObjectiveFound":-2}}})",
                                 EMapState::FirstPlay, -1, 0, 0},
                      StoredCase{"RecordIsAList", R"({"Calanques":[1,2]})", EMapState::FirstPlay, -1, 0, 1},
                      StoredCase{"ObjectivesIsText", R"({"Calanques":{"MapState":1,"Objectives":"x"}})",
                                 EMapState::EndedOnce, -1, 0, 1},
                      StoredCase{"DetailsIsANumber",
                                 R"({"Calanques":{"Objectives":{"CharacterObjectiveFound":2,"ObjectivesDetails":5}}})",
                                 EMapState::FirstPlay, -1, 2, 1},
                      StoredCase{"ObjectiveIsABool", R"({"Calanques":{"Objectives":{"ObjectivesDetails":{"A":true}}}})",
                                 EMapState::FirstPlay, -1, 0, 1}),
    [](const auto& testInfo) { return testInfo.param.Name; });

TEST_F(ProgressionSaveFileTest, ListsOfAnotherTypeReadEmpty) {
  // One list is stored as a number and the other as an object.
  PutSave("Progression", R"({"FileRevision":{"Rev":0,"Value":10},"UnlockedMapsAnouncement":{"Rev":0,"Value":7},)"
                         R"("PlayedStrips":{"Rev":0,"Value":{"GreenBin":1}}})");
  StartProgression();
  EXPECT_TRUE(ProgressionSave::GetMapUnlockingAnouncement(EMap::MapMenu));  // added again as a list
  EXPECT_FALSE(ProgressionSave::GetMapUnlockingAnouncement(EMap::Studio));
  // The stored object has a "GreenBin" key, yet the strip counts as not played: its keys are not
  // taken for list entries. The next call shows that the new list records it.
  EXPECT_TRUE(ProgressionSave::PlayStrip("GreenBin"));
  EXPECT_FALSE(ProgressionSave::PlayStrip("GreenBin"));
}

// A fresh save's lists are its declared defaults until replaced: a reset after an announcement and a
// strip of the same run must not keep them.
TEST_F(ProgressionSaveFileTest, AResetAfterAnAnnouncementAndAStripOfTheSameRunForgetsThem) {
  StartProgression();
  ProgressionSave::SetMapUnlockingAnouncement(EMap::VieuxPort);
  // Must answer true, or the same answer after the reset would prove nothing.
  ASSERT_TRUE(ProgressionSave::PlayStrip("YellowBin"));
  ProgressionSave::UnlockLevel(EMap::VieuxPort);
  ProgressionSave::ResetSave();
  EXPECT_FALSE(ProgressionSave::GetMapUnlockingAnouncement(EMap::VieuxPort));
  EXPECT_TRUE(ProgressionSave::GetMapUnlockingAnouncement(EMap::MapMenu));
  // Asking also records the strip again, which gives the second reset below something to forget.
  EXPECT_TRUE(ProgressionSave::PlayStrip("YellowBin"));
  EXPECT_FALSE(ProgressionSave::IsLevelUnlocked(EMap::VieuxPort));
  const ordered_json written = ReadSave("Progression");  // written at once
  // The list on disk is empty although MapMenu already answers true in memory, so the two differ
  // at this point.
  EXPECT_EQ(written["UnlockedMapsAnouncement"]["Value"], ordered_json::array());
  // The second reset starts from lists that a reset has already replaced, and must clear them just
  // as well.
  ProgressionSave::ResetSave();
  EXPECT_TRUE(ProgressionSave::PlayStrip("YellowBin"));
}

}  // namespace
