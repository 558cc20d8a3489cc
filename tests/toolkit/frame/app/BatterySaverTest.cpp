// The battery saver: the profile table as it reaches the platform's frame-rate record, the first
// application, the input boost and its end, the two pending frames of a change, revert references,
// its exact lines, the save "Battery" (read at the first start, written only by SetBatteryProfile,
// edited values refused), calls made before any saver started, and the cameras it switches off and
// on across scene loads.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/device/Application.h"
#include "platform/device/FrameRate.h"
#include "platform/headless/Headless.h"
#include "platform/render/Camera.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "tests/support/CaseName.h"
#include "tests/support/FreshProcessTest.h"
#include "toolkit/core/log/RQLog.h"
#include "toolkit/core/managers/SingletonConstructor.h"
#include "toolkit/data/save/SaveFile.h"
#include "toolkit/frame/app/BatterySaver.h"
#include "toolkit/frame/input/Durazad.h"

namespace RQTools {

// GoogleTest finds PrintTo by argument-dependent lookup, so it has to live in the namespace of the
// printed type. In the anonymous namespace below, a failed expectation would not pick it up.
inline void PrintTo(EPerfSetting value, std::ostream* out) {
  *out << EnumName(value);
}
inline void PrintTo(EBatteryProfile value, std::ostream* out) {
  *out << EnumName(value);
}

}  // namespace RQTools

namespace Platform {

// Also used for the elements of a vector, so a failed comparison of change lists shows each
// setting's name with its value. It sits in Platform for the same lookup reason as the two
// printers above.
inline void PrintTo(const FrameRateChange& change, std::ostream* out) {
  *out << FrameRate::SettingName(change.Setting) << " " << change.Value;
}

}  // namespace Platform

namespace {

using Platform::EFrameRateSetting;
using Platform::ERuntimePlatform;
using Platform::FrameRate;
using Platform::FrameRateChange;
using Platform::ObjectRef;
using RQTools::BatterySaver;
using RQTools::Durazad;
using RQTools::EBatteryProfile;
using RQTools::EPerfSetting;
using RQTools::Value;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
namespace Headless = Platform::Headless;

constexpr float c_Frame = 1.0f / 64;  // adds up exactly: 2 s is 128 frames

// The records that exactly one application leaves: the vsync count first, then the target frame
// rate. Tests compare the whole list, so a second application, a missing record or a swapped order
// all fail.
std::vector<FrameRateChange> Applied(int vsync, int framerate) {
  return {{EFrameRateSetting::VSyncCount, vsync}, {EFrameRateSetting::TargetFrameRate, framerate}};
}

class BatterySaverTest : public RQTest::FreshProcessTest {
 protected:
  // The base fixture is set up first, then this one adds to it. The creator is what lets
  // Durazad::Instance() build a manager in StartInput. The two log types are enabled because
  // Lines() reads the saver's tag and the web player test reads the info messages.
  void SetUp() override {
    FreshProcessTest::SetUp();
    RQTools::SingletonConstructor::SetBuiltInCreators({{RQTools::Type::Of<Durazad>(), &Durazad::CreateInstance}});
    RQTools::RQLog::EnableLogType(BatterySaver::c_Tag, true);
    RQTools::RQLog::EnableLogType(RQTools::LogCategory::c_Info, true);
  }
  // The manager is released before the base fixture tears down, the reverse of the order in which
  // they came up.
  void TearDown() override {
    input.reset();
    FreshProcessTest::TearDown();
  }

  // A saver on a kept object; its start (OnBegin) runs in the next frame.
  void StartSaver() {
    // The object is kept across loads because the scene tests load another scene and then go on
    // using the same saver. The frame at the end already contains the first application, so its
    // two records are waiting for NewChanges() when this returns. Anything a test wants in place
    // at the start must be set before this call.
    saver = Platform::Scene::CreateObject("BatterySaver");
    Platform::Scene::KeepAcrossLoads(saver);
    saver->AddScript<BatterySaver>();
    Frame();
  }
  // One frame of the engine (the saver's frame call), then the input manager's update, whose input
  // event the saver sees at its next frame call.
  void Frame() {
    Headless::Step(1, c_Frame);
    // Tests that never call StartInput have no manager, and their frames only step the engine.
    if (input) input->Update();
  }
  void Frames(int count) {
    for (int i = 0; i < count; ++i)
      Frame();
  }
  // The platform is set before the instance is made because the manager's start reads it. Tests
  // that need touches call this before StartSaver.
  void StartInput() {
    Headless::SetPlatform(ERuntimePlatform::Android);
    input = Durazad::Instance();
  }
  // The records added since the last call.
  std::vector<FrameRateChange> NewChanges() {
    // The platform's list only grows, so `seen` marks where the unread part begins. After a start
    // it holds 2 records and `seen` becomes 2; the next call returns the records from index 2 on.
    // Tests also call this and drop the result to skip the start's records.
    const std::vector<FrameRateChange> all = Headless::FrameRateChanges();
    std::vector<FrameRateChange> fresh(all.begin() + static_cast<std::ptrdiff_t>(seen), all.end());
    seen = all.size();
    return fresh;
  }

  static std::string SavePath() { return Platform::Application::PersistentDataPath() + "/Saves/Battery.json"; }
  // The value is pasted in as raw JSON, so text must bring its own quotes: "3" stores a number and
  // "\"abc\"" a string. The stream is a temporary that closes at the end of the statement, so the
  // file is complete before a saver can read it.
  static void WriteSave(const std::string& storedValue) {
    std::filesystem::create_directories(Platform::Application::PersistentDataPath() + "/Saves");
    std::ofstream(SavePath()) << "{\"FileRevision\":{\"Rev\":0, \"Value\":0}, \"BatteryProfile\":{\"Rev\":0, "
                                 "\"Value\":"
                              << storedValue << "}}";
  }
  // Reads the file back through a separate SaveFile instead of asking the saver, so it proves what
  // was really stored. The declared default is -1, which is no profile, so an entry missing from
  // the file can't pass for a stored one. The existence check comes before Initialize so that a
  // missing file gives nullopt and not that default.
  static std::optional<Value> StoredProfile() {
    RQTools::SaveFile save("Battery", RQTools::SaveFile::EOutputMode::Json, 0);
    save.AddPatternEntry("BatteryProfile", Value(-1), 0);
    if (!std::filesystem::exists(SavePath())) return std::nullopt;
    save.Initialize();
    return save.GetValue("BatteryProfile");
  }
  // The saver's own lines in the order written. Errors are a separate message type, so a test that
  // expects both has to check two lists.
  static std::vector<std::string> Lines() { return RQTest::Messages(std::string(BatterySaver::c_Tag)); }
  static std::vector<std::string> Errors() { return RQTest::Messages("Error"); }

  // Each camera gets an object of its own, since the tests judge a camera by whether its object is
  // active.
  static ObjectRef AddCamera(const std::string& name) {
    const ObjectRef object = Platform::Scene::CreateObject(name);
    object->AddScript<Platform::Camera>();
    return object;
  }

  // Kept so that tests can add a second saver to the same object.
  ObjectRef saver;
  std::shared_ptr<Durazad> input;
  // Count of frame-rate records already handed out by NewChanges().
  std::size_t seen = 0;
};

TEST_F(BatterySaverTest, TheFirstApplicationAlwaysHappensAtTheStart) {
  StartSaver();
  EXPECT_EQ(BatterySaver::GetCurrentPerfSetting(), EPerfSetting::High);
  EXPECT_EQ(BatterySaver::GetBatteryProfile(), EBatteryProfile::Typical);
  // With no save and no request made, the start applies High of the Typical profile.
  EXPECT_EQ(NewChanges(), Applied(1, 60));
  EXPECT_THAT(Lines(), ElementsAre("BatterySaver.ApplyBatteryProfile() | perfSetting: High | fps: 60 | "
                                   "vSyncCount: 1 | noCamera: False"));
  // Later frames without a request add no records, so the platform isn't written to on every
  // frame.
  Frames(5);
  EXPECT_THAT(NewChanges(), IsEmpty());
}

// Walks the 25 pairs of profile and setting in one process. Each row differs from the one before
// it in at least the setting, so each has a change to apply, even where the numbers are equal: the
// five Typical rows all expect a new pair of 1 and 60.
TEST_F(BatterySaverTest, EachProfileAndSettingReachesThePlatformFromTheTable) {
  struct Case {
    EBatteryProfile profile;
    EPerfSetting setting;
    int vsync;
    int framerate;
    bool camerasOff;
  };
  // Cameras go off only in the Static rows. A frame rate of -1 belongs to NoLimit, whose five rows
  // share the same numbers.
  const Case cases[] = {
      {EBatteryProfile::Scrooge, EPerfSetting::Static, 0, 3, true},
      {EBatteryProfile::Scrooge, EPerfSetting::Low, 0, 8, false},
      {EBatteryProfile::Scrooge, EPerfSetting::High, 0, 15, false},
      {EBatteryProfile::Scrooge, EPerfSetting::Custom1, 0, 15, false},
      {EBatteryProfile::Scrooge, EPerfSetting::Custom2, 0, 15, false},
      {EBatteryProfile::Mild, EPerfSetting::Static, 0, 5, true},
      {EBatteryProfile::Mild, EPerfSetting::Low, 0, 15, false},
      {EBatteryProfile::Mild, EPerfSetting::High, 2, 30, false},
      {EBatteryProfile::Mild, EPerfSetting::Custom1, 2, 30, false},
      {EBatteryProfile::Mild, EPerfSetting::Custom2, 2, 30, false},
      {EBatteryProfile::Typical, EPerfSetting::Static, 1, 60, true},
      {EBatteryProfile::Typical, EPerfSetting::Low, 1, 60, false},
      {EBatteryProfile::Typical, EPerfSetting::High, 1, 60, false},
      {EBatteryProfile::Typical, EPerfSetting::Custom1, 1, 60, false},
      {EBatteryProfile::Typical, EPerfSetting::Custom2, 1, 60, false},
      {EBatteryProfile::NoLimit, EPerfSetting::Static, 0, -1, true},
      {EBatteryProfile::NoLimit, EPerfSetting::Low, 0, -1, false},
      {EBatteryProfile::NoLimit, EPerfSetting::High, 0, -1, false},
      {EBatteryProfile::NoLimit, EPerfSetting::Custom1, 0, -1, false},
      {EBatteryProfile::NoLimit, EPerfSetting::Custom2, 0, -1, false},
      {EBatteryProfile::Custom, EPerfSetting::Static, 1, 60, true},
      {EBatteryProfile::Custom, EPerfSetting::Low, 1, 60, false},
      {EBatteryProfile::Custom, EPerfSetting::High, 1, 60, false},
      {EBatteryProfile::Custom, EPerfSetting::Custom1, 1, 60, false},
      {EBatteryProfile::Custom, EPerfSetting::Custom2, 1, 60, false},
  };
  // Created before the saver so that the Static rows have a camera to switch off. The Low row
  // after each of them then proves that it comes back.
  const ObjectRef camera = AddCamera("MainCamera");
  StartSaver();
  // Drops the records of the first application so that the first row sees only its own.
  NewChanges();
  for (const Case& c : cases) {
    SCOPED_TRACE(RQTools::EnumName(c.profile) + " " + RQTools::EnumName(c.setting));
    // Profile and setting are requested in the same frame, yet only one pair of records is
    // expected: the two requests end in a single application.
    BatterySaver::SetBatteryProfile(c.profile);
    BatterySaver::SetPerfSetting(c.setting);
    Frames(2);
    EXPECT_EQ(NewChanges(), Applied(c.vsync, c.framerate));
    EXPECT_EQ(FrameRate::VSyncCount(), c.vsync);
    EXPECT_EQ(FrameRate::TargetFrameRate(), c.framerate);
    EXPECT_EQ(BatterySaver::GetCurrentPerfSetting(), c.setting);
    EXPECT_EQ(camera->ActiveSelf(), !c.camerasOff);
    // Asks the profile's component as well, so the table is checked both where it is stored and
    // where it takes effect.
    const auto component = BatterySaver::GetBatteryProfile(c.profile);
    ASSERT_TRUE(component);
    EXPECT_EQ(component->GetNoCamera(c.setting), c.camerasOff);
  }
  EXPECT_THAT(Errors(), IsEmpty());
}

// Follows a profile change and then a setting change frame by frame. Each is still pending after
// the first frame call and applied in the second.
TEST_F(BatterySaverTest, AChangeIsAppliedByTheSecondFrameCallAfterIt) {
  StartSaver();
  NewChanges();
  BatterySaver::SetBatteryProfile(EBatteryProfile::Mild);  // same setting, another profile
  Frame();
  EXPECT_THAT(NewChanges(), IsEmpty());
  Frame();
  // The requested setting is still High, so this is Mild's High row: vsync 2 at 30 frames.
  EXPECT_EQ(NewChanges(), Applied(2, 30));
  BatterySaver::SetPerfSetting(EPerfSetting::Low);
  // The next setting shows a request at once, while the current one stays at High until the
  // application two frames later.
  EXPECT_EQ(BatterySaver::GetNextPerfSetting(), EPerfSetting::Low);
  Frame();
  EXPECT_THAT(NewChanges(), IsEmpty());
  EXPECT_EQ(BatterySaver::GetCurrentPerfSetting(), EPerfSetting::High);
  Frame();
  EXPECT_EQ(NewChanges(), Applied(0, 15));
  EXPECT_EQ(BatterySaver::GetCurrentPerfSetting(), EPerfSetting::Low);
  // Requesting the applied setting again changes nothing.
  BatterySaver::SetPerfSetting(EPerfSetting::Low);
  // Three frames are more than the two a change needs, so a wrongly accepted repeat would show up
  // here.
  Frames(3);
  EXPECT_THAT(NewChanges(), IsEmpty());
}

// The boost works on top of the requested setting: Static stays the next setting throughout, and
// High of the same profile is applied only while the timer runs.
TEST_F(BatterySaverTest, ATouchAfterIdleBoostsToHighAtTheNextFrameCallUntilTheTimerRunsOut) {
  StartInput();
  // Requests made before the start go straight into the first application, which is why Mild's
  // Static row, 0 and 5, is expected right after StartSaver.
  BatterySaver::SetBatteryProfile(EBatteryProfile::Mild);
  BatterySaver::SetPerfSetting(EPerfSetting::Static);
  StartSaver();
  EXPECT_EQ(NewChanges(), Applied(0, 5));
  // 200 frames are more than the 128 of a boost, so this also shows that no boost is started, or
  // ends, without input.
  Frames(200);  // idle
  EXPECT_THAT(NewChanges(), IsEmpty());

  Headless::TouchDown(0, {500.0f, 500.0f});
  Frame();  // the input manager raises its event after the saver's frame call
  EXPECT_THAT(NewChanges(), IsEmpty());
  // Unlike a requested change, the boost is applied in the first frame call that sees the event,
  // with no second pending frame.
  Frame();
  EXPECT_EQ(NewChanges(), Applied(2, 30));
  EXPECT_EQ(BatterySaver::GetCurrentPerfSetting(), EPerfSetting::High);
  EXPECT_EQ(BatterySaver::GetNextPerfSetting(), EPerfSetting::Static);
  Frames(20);  // the finger stays down: each frame restarts the boost
  Headless::TouchUp(0);
  // The first of these frames lifts the finger and raises the last event after the saver's frame
  // call. The second is the frame call that sees it and restarts the timer, so the count below
  // begins there.
  Frames(2);  // the lift frame still counts a touch
  EXPECT_THAT(NewChanges(), IsEmpty());
  // Two seconds are 128 frame calls: the timer reaches 0 and runs out at the next one.
  Frames(127);
  EXPECT_THAT(NewChanges(), IsEmpty());
  Frame();
  // The end of the boost is applied in that same frame call and returns to Mild's Static row.
  EXPECT_EQ(NewChanges(), Applied(0, 5));
  EXPECT_EQ(BatterySaver::GetCurrentPerfSetting(), EPerfSetting::Static);
}

TEST_F(BatterySaverTest, TheBoostLengthCanBeConfigured) {
  StartInput();
  BatterySaver::SetPerfSetting(EPerfSetting::Low);
  BatterySaver::SetBatteryProfile(EBatteryProfile::Scrooge);
  // A length of 0.25 s is 16 frames of 1/64 s. It is set before the saver starts and has to
  // survive the start.
  BatterySaver::ConfigureInputTime(0.25f);  // 16 frames
  StartSaver();
  NewChanges();
  Headless::TouchDown(0, {500.0f, 500.0f});
  Headless::TouchUp(0);  // down, then lifted at the next latch
  // The first frame raises the event of the touch, the second boosts and then raises the event of
  // the lift, and the third restarts the timer. The third therefore counts as the first of the 16
  // frame calls.
  Frames(3);
  EXPECT_EQ(NewChanges(), Applied(0, 15));
  // Frame calls 2 to 16 of the boost; the one after them returns to Scrooge's Low row, 0 and 8.
  Frames(15);
  EXPECT_THAT(NewChanges(), IsEmpty());
  Frame();
  EXPECT_EQ(NewChanges(), Applied(0, 8));
}

// A reference stores the setting that was requested at the moment it was used, not the one it asks
// for. No frame runs after the start, so everything here concerns requests, and the log holds only
// one application line.
TEST_F(BatterySaverTest, RevertReferencesRememberTheSettingRequestedBeforeTheirLastUse) {
  StartSaver();
  // High is already the requested setting, so this counts as a duplicate and logs a different
  // line, but the reference is remembered all the same.
  BatterySaver::SetPerfSetting(EPerfSetting::High, Value("menu"));  // already requested
  EXPECT_EQ(BatterySaver::GetLastPerfSetting(Value("menu")), EPerfSetting::High);
  BatterySaver::SetPerfSetting(EPerfSetting::Low, Value("popup"));
  BatterySaver::SetPerfSetting(EPerfSetting::Static, Value("popup"));  // remembered twice: Low now
  EXPECT_EQ(BatterySaver::GetLastPerfSetting(Value("popup")), EPerfSetting::Low);
  // The revert requests the remembered setting without a reference, as the "reference: null" line
  // below shows. That is why the entry for "popup" is not overwritten by it.
  BatterySaver::RevertPerfSetting(Value("popup"));
  EXPECT_EQ(BatterySaver::GetNextPerfSetting(), EPerfSetting::Low);
  EXPECT_EQ(BatterySaver::GetLastPerfSetting(Value("popup")), EPerfSetting::Low);  // the entry stays
  // Changes only what a later revert returns to; the requested setting stays Low until the revert
  // below.
  BatterySaver::OverrideLastPerfSetting(Value("popup"), EPerfSetting::Custom2);
  BatterySaver::RevertPerfSetting(Value("popup"));
  EXPECT_EQ(BatterySaver::GetNextPerfSetting(), EPerfSetting::Custom2);
  // References of other kinds are other references.
  BatterySaver::SetPerfSetting(EPerfSetting::Low, Value(7));
  // The setting requested just before was Custom2, from the revert above, so that is what the
  // number 7 remembers.
  EXPECT_EQ(BatterySaver::GetLastPerfSetting(Value(7)), EPerfSetting::Custom2);
  // The text "7" does not match the number 7. An unknown reference answers Count and logs a line,
  // the last one in the list below.
  EXPECT_EQ(BatterySaver::GetLastPerfSetting(Value("7")), EPerfSetting::Count);

  EXPECT_THAT(Lines(), ElementsAre("BatterySaver.ApplyBatteryProfile() | perfSetting: High | fps: 60 | "
                                   "vSyncCount: 1 | noCamera: False",
                                   "BatterySaver.SetPerfSetting() action duplication  |  perfSetting: High |  "
                                   "reference: menu",
                                   "BatterySaver.SetPerfSetting() |  perfSetting: Low |  reference: popup",
                                   "BatterySaver.SetPerfSetting() |  perfSetting: Static |  reference: popup",
                                   "BatterySaver.RevertPerfSetting() reference: popup",
                                   "BatterySaver.SetPerfSetting() |  perfSetting: Low |  reference: null",
                                   "BatterySaver.RevertPerfSetting() reference: popup",
                                   "BatterySaver.SetPerfSetting() |  perfSetting: Custom2 |  reference: null",
                                   "BatterySaver.SetPerfSetting() |  perfSetting: Low |  reference: 7",
                                   "BatterySaver.GetLastPerfSetting fail revertReference unknown"));
}

// Bad arguments must leave both the request and the remembered references alone. A null reference
// or a Count argument is an error, while an unknown reference is only a line under the saver's
// tag.
TEST_F(BatterySaverTest, NullAndUnknownReferencesAndCountChangeNothing) {
  StartSaver();
  // Clears the start's application line so that the lists below hold only what these calls write.
  Headless::ClearConsole();
  BatterySaver::RevertPerfSetting(Value());
  BatterySaver::RevertPerfSetting(Value("nobody"));
  EXPECT_EQ(BatterySaver::GetLastPerfSetting(Value()), EPerfSetting::Count);
  EXPECT_EQ(BatterySaver::GetLastPerfSetting(Value("nobody")), EPerfSetting::Count);
  BatterySaver::OverrideLastPerfSetting(Value(), EPerfSetting::Low);
  BatterySaver::OverrideLastPerfSetting(Value("nobody"), EPerfSetting::Low);
  EXPECT_EQ(BatterySaver::GetLastPerfSetting(Value("nobody")), EPerfSetting::Count);  // nothing added
  // The refusal comes before the reference is remembered, so "menu" is still unknown afterwards.
  // That lookup writes the last of the five lines below.
  BatterySaver::SetPerfSetting(EPerfSetting::Count, Value("menu"));
  EXPECT_EQ(BatterySaver::GetLastPerfSetting(Value("menu")), EPerfSetting::Count);
  BatterySaver::SetBatteryProfile(EBatteryProfile::Count);
  EXPECT_EQ(BatterySaver::GetNextPerfSetting(), EPerfSetting::High);
  EXPECT_EQ(BatterySaver::GetBatteryProfile(), EBatteryProfile::Typical);
  EXPECT_THAT(Errors(), ElementsAre("BatterySaver.RevertPerfSetting failed - revertReference is null",
                                    "BatterySaver.GetLastPerfSetting fail revertReference is null",
                                    "BatterySaver.OverrideLastPerfSetting fail revertReference is null",
                                    "BatterySaver.SetPerfSetting() failed - Unhandled EPerfSetting.Count",
                                    "BatterySaver.SetBatteryProfile() failed - Unhandled EBatteryProfile.Count"));
  EXPECT_THAT(Lines(), ElementsAre("BatterySaver.RevertPerfSetting() failed - unable to revert 'nobody', it is "
                                   "unknown!",
                                   "BatterySaver.GetLastPerfSetting fail revertReference unknown",
                                   "BatterySaver.OverrideLastPerfSetting fail revertReference unknown",
                                   "BatterySaver.GetLastPerfSetting fail revertReference unknown",
                                   "BatterySaver.GetLastPerfSetting fail revertReference unknown"));
  // Long enough for a pending change to be applied, so the refused calls really left nothing
  // waiting.
  Frames(3);
  EXPECT_EQ(BatterySaver::GetCurrentPerfSetting(), EPerfSetting::High);
}

// Replaces the save's load, exists and save hooks with a string in memory, so that each write can
// be counted. An empty string stands for a missing save, and the load and exists hooks have to
// agree on that.
TEST_F(BatterySaverTest, TheProfileIsWrittenToTheSaveOnlyBySetBatteryProfile) {
  int writes = 0;
  std::string stored;
  RQTools::SaveFile::SetLoadData([&](const std::string&) -> std::optional<std::string> {
    if (stored.empty()) return std::nullopt;
    return stored;
  });
  RQTools::SaveFile::SetExists([&](const std::string&) { return !stored.empty(); });
  RQTools::SaveFile::SetSaveData([&](const std::string& name, const std::string& text) {
    EXPECT_EQ(name, "Battery");
    ++writes;
    stored = text;
  });
  StartSaver();
  EXPECT_EQ(writes, 1);  // the new file, with the default
  BatterySaver::SetPerfSetting(EPerfSetting::Low, Value("a"));
  BatterySaver::RevertPerfSetting(Value("a"));
  Frames(5);
  saver->AddScript<BatterySaver>();  // a second saver reads no save again
  Frames(2);
  EXPECT_EQ(writes, 1);
  BatterySaver::SetBatteryProfile(EBatteryProfile::Scrooge);
  // The write happens inside the call itself, with no frame in between, and even though the saver
  // has already started.
  EXPECT_EQ(writes, 2);
  BatterySaver::SetBatteryProfile(EBatteryProfile::Scrooge);  // the current one: nothing
  EXPECT_EQ(writes, 2);
  EXPECT_NE(stored.find("\"Value\":0"), std::string::npos) << stored;
  EXPECT_THAT(Lines(), testing::Contains("BatterySaver.SetBatteryProfile() | profile: Scrooge"));
}

// The profile chosen before the start is only the default of the save's entry, so the stored 3,
// NoLimit, replaces it when the save is read.
TEST_F(BatterySaverTest, AStoredProfileWinsOverTheOneChosenBeforeTheStart) {
  WriteSave("3");
  BatterySaver::SetBatteryProfile(EBatteryProfile::Mild);
  StartSaver();
  EXPECT_EQ(BatterySaver::GetBatteryProfile(), EBatteryProfile::NoLimit);
  EXPECT_EQ(NewChanges(), Applied(0, -1));
  BatterySaver::SetBatteryProfile(EBatteryProfile::Scrooge);
  // The profile is stored as its number, and Scrooge is 0.
  EXPECT_EQ(StoredProfile(), std::optional<Value>(Value(0)));
}

// Before a saver has started, the chosen profile is held in memory only. Calls that need the
// profile components are refused with a warning: the getter returns null and the configuration is
// dropped.
TEST_F(BatterySaverTest, BeforeTheFirstStartAChosenProfileBecomesTheSavesDefault) {
  BatterySaver::SetBatteryProfile(EBatteryProfile::Mild);
  EXPECT_EQ(BatterySaver::GetBatteryProfile(), EBatteryProfile::Mild);
  EXPECT_FALSE(std::filesystem::exists(SavePath()));  // nothing written yet
  EXPECT_EQ(BatterySaver::GetBatteryProfile(EBatteryProfile::Mild), nullptr);
  BatterySaver::ConfigureBatteryProfile(EBatteryProfile::Mild, EPerfSetting::High, 4, 120, false);
  EXPECT_THAT(RQTest::Messages("Warning"),
              ElementsAre("BatterySaver.GetBatteryProfile() failed - no battery saver has started yet",
                          "BatterySaver.ConfigureBatteryProfile() failed - no battery saver has started yet"));
  StartSaver();
  EXPECT_EQ(NewChanges(), Applied(2, 30));  // the table's values, not the ignored configuration
  // The start created the file with the chosen default, and Mild is stored as 1.
  EXPECT_EQ(StoredProfile(), std::optional<Value>(Value(1)));
}

// `stored` is the raw JSON put into the save file, and `shown` is how the same value reads in the
// error message. They differ for text, which loses its quotes, for decimals and for lists.
struct StoredCase {
  const char* name;
  std::string stored;
  std::string shown;
};
// Profiles run from 0 to 4. The decimal 2.0 is refused even though its number is in range, so the
// kind of the value counts as well as its size; it is shown as 2.
const StoredCase c_StoredCases[] = {{"BeyondTheProfiles", "7", "7"},
                                    {"Negative", "-1", "-1"},
                                    {"Text", "\"abc\"", "abc"},
                                    {"Decimal", "2.0", "2"},
                                    {"List", "[1]", "System.Collections.ArrayList"}};

class BatterySaverStoredValueTest : public BatterySaverTest,
                                    public ::testing::WithParamInterface<StoredCase> {};

// Mild is chosen first so that the fallback can be told from the built-in Typical: it is the
// default declared by the caller that is kept.
TEST_P(BatterySaverStoredValueTest, AStoredValueThatIsNoProfileKeepsTheDeclaredDefault) {
  const StoredCase& c = GetParam();
  WriteSave(c.stored);
  BatterySaver::SetBatteryProfile(EBatteryProfile::Mild);
  StartSaver();
  EXPECT_EQ(BatterySaver::GetBatteryProfile(), EBatteryProfile::Mild);
  EXPECT_EQ(NewChanges(), Applied(2, 30));
  EXPECT_THAT(Errors(), ElementsAre("BatterySaver.RegisterSaveFile() failed - BatteryProfile holds '" +
                                    c.shown + "', not a profile from 0 to 4; keeping Mild"));
}

INSTANTIATE_TEST_SUITE_P(Values, BatterySaverStoredValueTest, ::testing::ValuesIn(c_StoredCases),
                         RQTest::CaseName());

TEST_F(BatterySaverTest, ProfilesOutOfRangeAreRefused) {
  StartSaver();
  Headless::ClearConsole();
  // A profile out of range gives null plus an error, so callers have to check the result before
  // using it.
  EXPECT_EQ(BatterySaver::GetBatteryProfile(EBatteryProfile::Count), nullptr);
  BatterySaver::ConfigureBatteryProfile(EBatteryProfile::Count, EPerfSetting::High, 0, 10, false);
  // Only the profile is checked by the saver. A bad setting is passed on to the profile's
  // component, which is why its error is named after BatteryProfile.SetSetting().
  BatterySaver::ConfigureBatteryProfile(EBatteryProfile::Typical, EPerfSetting::Count, 0, 10, false);
  const auto typical = BatterySaver::GetBatteryProfile(EBatteryProfile::Typical);
  ASSERT_TRUE(typical);
  typical->SetSetting(EPerfSetting::Count, 0, 10, false);
  // A refused getter still returns a usable value: vsync 1, frame rate -1 and cameras on.
  EXPECT_EQ(typical->GetVSync(EPerfSetting::Count), 1);
  EXPECT_EQ(typical->GetFramerate(EPerfSetting::Count), -1);
  EXPECT_FALSE(typical->GetNoCamera(EPerfSetting::Count));
  EXPECT_THAT(Errors(), ElementsAre("BatterySaver.GetBatteryProfile() failed - Unhandled EBatteryProfile.Count",
                                    "BatterySaver.ConfigureBatteryProfile() failed - Unhandled EBatteryProfile.Count",
                                    "BatteryProfile.SetSetting() failed - Unhandled EPerfSetting.Count",
                                    "BatteryProfile.SetSetting() failed - Unhandled EPerfSetting.Count",
                                    "BatteryProfile.GetVSync() failed - Unhandled EPerfSetting.Count",
                                    "BatteryProfile.GetFramerate() failed - Unhandled EPerfSetting.Count",
                                    "BatteryProfile.GetNoCamera() failed - Unhandled EPerfSetting.Count"));
}

// Only the camera flag is refused. The vsync count and frame rate of the same call are still
// stored, so the error doesn't mean that the whole call was dropped.
TEST_F(BatterySaverTest, TheCameraFlagIsRefusedForOtherSettingsThanStatic) {
  StartSaver();
  Headless::ClearConsole();
  BatterySaver::ConfigureBatteryProfile(EBatteryProfile::Custom, EPerfSetting::Low, 0, 30, true);
  const auto custom = BatterySaver::GetBatteryProfile(EBatteryProfile::Custom);
  EXPECT_FALSE(custom->GetNoCamera(EPerfSetting::Low));
  EXPECT_EQ(custom->GetVSync(EPerfSetting::Low), 0);
  EXPECT_EQ(custom->GetFramerate(EPerfSetting::Low), 30);
  EXPECT_THAT(Errors(), ElementsAre("BatterProfile.SetSetting() failed - noCamera is prohibited with: Low"));
}

struct WebPlayerCase {
  const char* name;
  ERuntimePlatform platform;
};

class BatterySaverWebPlayerTest : public BatterySaverTest,
                                  public ::testing::WithParamInterface<WebPlayerCase> {};

TEST_P(BatterySaverWebPlayerTest, OnAWebPlayerTheCamerasNeverGoOff) {
  // The platform has to be set before the saver starts, because the start fills the profiles and
  // refuses the flag there.
  Headless::SetPlatform(GetParam().platform);
  const ObjectRef camera = AddCamera("MainCamera");
  // Static is requested before the start, so the first application is already one that would
  // switch the cameras off elsewhere.
  BatterySaver::SetPerfSetting(EPerfSetting::Static);
  StartSaver();
  EXPECT_TRUE(camera->ActiveSelf());
  EXPECT_FALSE(BatterySaver::GetBatteryProfile(EBatteryProfile::Typical)->GetNoCamera(EPerfSetting::Static));
  const std::vector<std::string> infos = RQTest::Messages("Info");
  // Each of the five profiles asks for cameras off in its Static row. The refusal is an info
  // message, not an error, because the built-in table causes it itself.
  EXPECT_EQ(infos.size(), 5u);  // one per profile
  EXPECT_THAT(infos, testing::Each(
                         std::string("BatterProfile.SetSetting() failed - noCamera is prohibited on WebGL")));
  EXPECT_THAT(Errors(), IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(Platforms, BatterySaverWebPlayerTest,
                         ::testing::Values(WebPlayerCase{"WebGL", ERuntimePlatform::WebGL},
                                           WebPlayerCase{"WebPlayer", ERuntimePlatform::WebPlayer}),
                         RQTest::CaseName());

TEST_F(BatterySaverTest, TheCamerasSwitchedOffAreTheOnesSwitchedBackOn) {
  const ObjectRef main = AddCamera("MainCamera");
  const ObjectRef overlay = AddCamera("Overlay");
  StartSaver();
  BatterySaver::SetPerfSetting(EPerfSetting::Static);
  Frames(2);
  EXPECT_FALSE(main->ActiveSelf());
  EXPECT_FALSE(overlay->ActiveSelf());
  // AllCameras() leaves out cameras on inactive objects, so it can't be used to find the ones to
  // switch back on. The saver has to remember those itself.
  EXPECT_THAT(Platform::Camera::AllCameras(), IsEmpty());
  EXPECT_THAT(Lines().back(), testing::EndsWith("noCamera: True"));
  BatterySaver::SetPerfSetting(EPerfSetting::Low);
  Frames(2);
  EXPECT_TRUE(main->ActiveSelf());
  EXPECT_TRUE(overlay->ActiveSelf());
  EXPECT_THAT(Errors(), IsEmpty());
}

TEST_F(BatterySaverTest, ACameraDestroyedByALoadIsSkippedWhenTheCamerasComeBack) {
  Platform::SceneRegistry::Register("Empty", [] {});
  AddCamera("MainCamera");
  StartSaver();
  BatterySaver::SetPerfSetting(EPerfSetting::Static);
  Frames(2);
  // The load takes effect in the next frame. It destroys the camera that the saver switched off
  // and still remembers, while the saver lives on because its object is kept.
  Platform::Scene::Load("Empty");
  Frame();
  BatterySaver::SetPerfSetting(EPerfSetting::High);
  Frames(2);
  EXPECT_THAT(Errors(), IsEmpty());  // no camera and the saver's cameras off agree
  // The next switch-off finds no camera, which is reported, and the switch-on after it agrees again.
  const ObjectRef late = AddCamera("Late");
  // Made inactive by the test and not by the saver, so the switch-off finds nothing to switch off
  // and reports a count of 0.
  late->SetActive(false);
  BatterySaver::SetPerfSetting(EPerfSetting::Static);
  Frames(2);
  EXPECT_THAT(Errors(), ElementsAre("CameraCount does not match cameras activity - True - 0"));
  BatterySaver::SetPerfSetting(EPerfSetting::High);
  Frames(2);
  EXPECT_FALSE(late->ActiveSelf());  // never switched off by the saver, so not switched on either
  EXPECT_EQ(Errors().size(), 1u);
}

// Mixes three cameras: one destroyed by the load, one kept across it while off, and one that the
// new scene brings in switched on.
TEST_F(BatterySaverTest, ANewCameraAfterALoadStaysOnWhenTheCamerasComeBack) {
  ObjectRef next;
  // The scene's builder runs during the load and hands its camera out through `next`, which must
  // therefore outlive the load.
  Platform::SceneRegistry::Register("Next", [&] { next = AddCamera("MainCamera"); });
  const ObjectRef first = AddCamera("MainCamera");
  const ObjectRef kept = AddCamera("KeptCamera");
  Platform::Scene::KeepAcrossLoads(kept);
  StartSaver();
  BatterySaver::SetPerfSetting(EPerfSetting::Static);
  Frames(2);
  ASSERT_FALSE(kept->ActiveSelf());
  Platform::Scene::Load("Next");
  Frame();
  ASSERT_TRUE(next);
  // A reference to a destroyed object tests as false.
  EXPECT_FALSE(first);
  BatterySaver::SetPerfSetting(EPerfSetting::High);
  Frames(2);
  // The new scene's camera stays on, the kept one comes back, and the saver's flag agrees with them.
  EXPECT_TRUE(next->ActiveSelf());
  EXPECT_TRUE(kept->ActiveSelf());
  EXPECT_EQ(Platform::Camera::AllCameras().size(), 2u);
  // When the cameras come back, the new scene's camera is already on although the saver had
  // switched them off. That mismatch is reported once, with the count of 1, and the switch-on goes
  // ahead anyway.
  EXPECT_THAT(Errors(), ElementsAre("CameraCount does not match cameras activity - False - 1"));
  BatterySaver::SetPerfSetting(EPerfSetting::Static);
  Frames(2);
  // The following switch-off covers both cameras, including the one that the saver had never
  // switched off before, and adds no further error.
  EXPECT_FALSE(next->ActiveSelf());
  EXPECT_FALSE(kept->ActiveSelf());
  EXPECT_EQ(Errors().size(), 1u);
}

// A starting saver replaces all handlers of the input event instead of adding its own. Code that
// subscribes before a saver starts loses its subscription.
TEST_F(BatterySaverTest, EveryStartTakesTheInputEventOver) {
  StartInput();
  int others = 0;
  Durazad::OnInputEvent().Subscribe([&] { ++others; });
  BatterySaver::SetPerfSetting(EPerfSetting::Low);
  StartSaver();
  EXPECT_EQ(Durazad::OnInputEvent().HandlerCount(), 1u);
  // The second saver takes the event over from the first, so the count stays at one and does not
  // grow with each start.
  saver->AddScript<BatterySaver>();
  Frame();
  EXPECT_EQ(Durazad::OnInputEvent().HandlerCount(), 1u);
  Headless::TouchDown(0, {10.0f, 10.0f});
  // The first frame raises the event and the second lets the saver act on it. The boost to High
  // shows that the remaining handler works, while the test's own handler is never called.
  Frames(2);
  EXPECT_EQ(others, 0);
  EXPECT_EQ(BatterySaver::GetCurrentPerfSetting(), EPerfSetting::High);
}

}  // namespace
