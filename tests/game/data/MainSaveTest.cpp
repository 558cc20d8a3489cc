// The settings save on a temporary data folder: the first file, key revisions, stored levels out of
// range, the kiosk mode, the writes on pause, resume and quit, and a second wake that keeps the run's
// values.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "game/data/MainSave.h"
#include "platform/device/SystemLanguage.h"
#include "platform/headless/Headless.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "tests/game/GameTestSupport.h"
#include "toolkit/data/save/SaveFile.h"

namespace DEZuri {

// GoogleTest finds this overload by argument-dependent lookup, so it has to sit in the namespace
// of EBattery; a failed comparison then prints the level's name.
inline void PrintTo(EBattery value, std::ostream* out) {
  *out << RQTools::EnumName(value);
}

}  // namespace DEZuri

namespace {

using DEZuri::EBattery;
using DEZuri::MainSave;
using nlohmann::ordered_json;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
namespace Headless = Platform::Headless;

class MainSaveTest : public RQTest::GameTest {
 protected:
  // A scene object carrying the settings save; it wakes at once.
  static Platform::Ref<MainSave> WakeMainSave() {
    return Platform::Scene::CreateObject("MainSave")->AddScript<MainSave>();
  }
  // The value goes in as JSON, so a number and a string both fit, and the result can be compared
  // whole with what ReadSave returns for a key.
  static ordered_json Entry(int revision, ordered_json value) { return {{"Rev", revision}, {"Value", value}}; }
  // The battery text is spliced in as raw JSON, so the caller picks its type as well as its value:
  // 1 gives a number, "1" with its quotes a string. The other keys stay at revision 0 with values
  // that differ from a first run's, such as 5 for RT.
  static std::string Stored(int batteryRevision, const std::string& battery) {
    return R"({"FileRevision":{"Rev":0,"Value":2},"Announcements":{"Rev":0,"Value":0},"LN":{"Rev":0,"Value":"French"},)"
           R"("RT":{"Rev":0,"Value":5},"BTR":{"Rev":)" +
           std::to_string(batteryRevision) + R"(,"Value":)" + battery + "}}";
  }
};

TEST_F(MainSaveTest, TheFirstRunWritesTheDeclaredKeysWithTheSystemLanguage) {
  // The language has to be set before the wake, because the first save takes it over as the stored
  // LN value.
  Headless::SetSystemLanguage(Platform::ESystemLanguage::French);
  AddLauncher();
  const auto save = WakeMainSave();

  // ordered_json compares its members in sequence, so this also fixes the order in which the keys
  // are written.
  const ordered_json expected = {{"FileRevision", Entry(0, 2)},  {"Announcements", Entry(0, 0)},
                                 {"LN", Entry(0, "French")},     {"RT", Entry(0, 0)},
                                 {"BTR", Entry(2, 2)}};
  EXPECT_EQ(ReadSave("MainSave"), expected);
  EXPECT_EQ(MainSave::Language(), "French");
  EXPECT_EQ(MainSave::Rate(), 0);
  EXPECT_EQ(MainSave::Battery(), EBattery::LowPerf);
  EXPECT_FALSE(save->Enabled());  // it switches its frame calls off
  EXPECT_THAT(RQTest::Messages("Warning"), IsEmpty());
  EXPECT_THAT(RQTest::Messages("Error"), IsEmpty());
}

TEST_F(MainSaveTest, ABatteryLevelStoredUnderAnOlderKeyRevisionIsReadAsTheDefault) {
  // The stored file holds BTR at revision 0 with level 1, while the declared key is at revision 2
  // with level 2. The stored 1 must therefore be dropped, although it is a valid level in itself.
  PutSave("MainSave", Stored(0, "1"));
  AddLauncher();
  WakeMainSave();

  EXPECT_EQ(MainSave::Battery(), EBattery::LowPerf);
  EXPECT_EQ(MainSave::Rate(), 5);  // keys at their own revision are taken as they are
  EXPECT_EQ(MainSave::Language(), "French");
  EXPECT_EQ(ReadSave("MainSave")["BTR"], Entry(2, 2));  // rewritten at once
}

TEST_F(MainSaveTest, OnlyAStoredLevelFromAdaptativeToLowPerfIsTaken) {
  struct Case {
    std::string stored;
    EBattery read;
  };
  // 3 and -1 lie just outside the range 0 to 2 on either side; the quoted "1" and 1.5 have the
  // wrong type. These fall back to LowPerf rather than being rounded or converted.
  const std::vector<Case> cases = {{"0", EBattery::Adaptative}, {"1", EBattery::HighPerf},
                                   {"2", EBattery::LowPerf},    {"3", EBattery::LowPerf},
                                   {"-1", EBattery::LowPerf},   {"99", EBattery::LowPerf},
                                   {"\"1\"", EBattery::LowPerf}, {"1.5", EBattery::LowPerf}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    // The accessors are static and a second wake keeps the run's values, so without a full reset
    // each round would still answer with the first round's level. The script types have to be
    // registered again after it.
    ResetEverything();
    DEZuri::GameScriptTypes::Register();
    PutSave("MainSave", Stored(2, c.stored));
    AddLauncher();
    WakeMainSave();
    EXPECT_EQ(MainSave::Battery(), c.read);
  }
}

TEST_F(MainSaveTest, TheKioskModeHasNoSaveAndAnswersItsOwnValues) {
  Headless::SetSystemLanguage(Platform::ESystemLanguage::German);
  AddLauncher(true);
  WakeMainSave();
  // Each value set here differs from the one expected below, so a setter that took effect would
  // show. The pause and the quit are the moments at which a save would otherwise reach the disk.
  MainSave::SetRate(4);
  MainSave::SetBattery(EBattery::Adaptative);
  MainSave::SetLanguage("French");
  MainSave::ResetSave();
  Headless::Pause(true);
  Headless::Quit();

  EXPECT_EQ(MainSave::SaveFile(), nullptr);
  EXPECT_FALSE(SaveExists("MainSave"));
  EXPECT_EQ(MainSave::Rate(), -1);
  EXPECT_EQ(MainSave::Battery(), EBattery::HighPerf);
  EXPECT_EQ(MainSave::Language(), "German");
}

TEST_F(MainSaveTest, BeforeAnySaveWakesTheAccessorsAnswerAsWithoutASave) {
  Headless::SetSystemLanguage(Platform::ESystemLanguage::Italian);
  // There is no table yet to hold the 3, so the setter must do nothing and the rate stays at -1.
  MainSave::SetRate(3);
  EXPECT_EQ(MainSave::Rate(), -1);
  EXPECT_EQ(MainSave::Battery(), EBattery::HighPerf);
  EXPECT_EQ(MainSave::Language(), "Italian");
}

TEST_F(MainSaveTest, SettersChangeTheTableAndPauseResumeAndQuitWriteIt) {
  AddLauncher();
  WakeMainSave();

  MainSave::SetRate(3);
  EXPECT_EQ(MainSave::Rate(), 3);
  EXPECT_EQ(ReadSave("MainSave")["RT"]["Value"], 0);  // nothing written yet
  // Each of the three events follows a change to a different key, so every write is proved by
  // itself and not by an earlier one.
  Headless::Pause(true);
  EXPECT_EQ(ReadSave("MainSave")["RT"]["Value"], 3);

  MainSave::SetLanguage("Spanish");
  // Pause(false) is the resume, which writes just as the pause does.
  Headless::Pause(false);
  EXPECT_EQ(ReadSave("MainSave")["LN"]["Value"], "Spanish");

  MainSave::SetBattery(EBattery::Adaptative);
  Headless::Quit();
  // Adaptative is stored as 0, under the key's own revision 2, so the next start takes it as it
  // is.
  EXPECT_EQ(ReadSave("MainSave")["BTR"], Entry(2, 0));
}

TEST_F(MainSaveTest, ASecondSaveScriptKeepsTheRunsUnsavedValues) {
  AddLauncher();
  WakeMainSave();
  const auto first = MainSave::SaveFile();
  MainSave::SetRate(7);
  MainSave::SetBattery(EBattery::HighPerf);

  WakeMainSave();  // a later scene's own settings save
  // The second script shares the first one's save object instead of loading the file again, which
  // would bring the rate back to 0.
  EXPECT_EQ(MainSave::SaveFile(), first);
  EXPECT_EQ(MainSave::Rate(), 7);
  EXPECT_EQ(MainSave::Battery(), EBattery::HighPerf);
  // The second wake does not write either: the file keeps 0 until the pause below.
  EXPECT_EQ(ReadSave("MainSave")["RT"]["Value"], 0);
  Headless::Pause(true);
  EXPECT_EQ(ReadSave("MainSave")["RT"]["Value"], 7);
}

TEST_F(MainSaveTest, ResetSaveWritesTheDefaultsAtOnce) {
  AddLauncher();
  WakeMainSave();
  MainSave::SetRate(-1);
  Headless::Pause(true);
  // This has to hold before the reset, or the 0 read at the end could be left over from the first
  // write. Outside the kiosk mode -1 is stored like any other rate.
  ASSERT_EQ(ReadSave("MainSave")["RT"]["Value"], -1);

  MainSave::ResetSave();
  EXPECT_EQ(MainSave::Rate(), 0);
  EXPECT_EQ(ReadSave("MainSave")["RT"]["Value"], 0);
}

TEST_F(MainSaveTest, WithoutLaunchSettingsTheSaveIsMadeAfterOneWarning) {
  WakeMainSave();
  EXPECT_THAT(RQTest::Messages("Warning"), ElementsAre("Missing DebugComponent 'DEZuri.DC_Launcher'"));
  EXPECT_TRUE(SaveExists("MainSave"));
}

TEST_F(MainSaveTest, UpgradeKeyGivesTheDeclaredValueForEveryKey) {
  // The arguments are the key, its stored revision and value, then the declared revision and
  // value. The last one is returned in both calls, even where the stored revision 1 is above the
  // declared 0.
  EXPECT_EQ(MainSave::UpgradeKey("BTR", 0, 1, 2, 2), RQTools::Value(2));
  EXPECT_EQ(MainSave::UpgradeKey("LN", 1, "French", 0, "English"), RQTools::Value("English"));
}

}  // namespace
