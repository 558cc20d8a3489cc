// The settings screens: the sound button, the performance images, the rule order, credits, the reset
// pop-ups' question, a language switch; the kiosk screen's marks, map restart and strip buttons.

#include "game/shell/SettingsState.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "game/services/RQAnalytics.h"
#include "game/shell/AirportSettingsState.h"
#include "game/shell/GameFlowReferences.h"
#include "game/shell/MainSave.h"
#include "game/play/EMap.h"
#include "platform/resources/TextAsset.h"
#include "tests/game/shell/StateTestSupport.h"
#include "toolkit/core/component/RQObject.h"
#include "toolkit/core/managers/Singleton.h"
#include "toolkit/frame/text/Localization.h"
#include "toolkit/sound/SoundManager.h"

namespace {

using DEZuri::AirportSettingsState;
using DEZuri::EAppState;
using DEZuri::EBattery;
using DEZuri::EGameState;
using DEZuri::EStateExchange;
using DEZuri::MainSave;
using DEZuri::SettingsState;
using StateTests::ObjectRef;
using StateTests::Value;
using ::testing::Contains;
namespace Headless = Platform::Headless;
namespace UI = Platform::UI;

// The fixture sets up what the two screens read as they open (sound manager, languages, templates,
// analytics) and enters one of them through the state machine. Tests then press buttons by name
// and judge the result by image alpha, active objects, stored values and the state requested next.
// A press only requests a state; the machine changes to it at its next Update, which the tests
// leave out so that the request can still be seen.
class SettingsStateTest : public StateTests::StateTest {
 protected:
  void SetUp() override {
    StateTest::SetUp();
    // The creator has to be known before Sound() first asks for the instance.
    RQTools::SingletonConstructor::PushCreatorTable(RQTools::Type::Of<RQTools::SoundManager>(),
                                                    &RQTools::SoundManager::CreateInstance);
    // Holds the analytics component that the credits press reports through, and keeps it alive
    // until TearDown.
    services = RQTools::MakeRQ<RQTools::RQObject>();
    services->AddRQComponent<DEZuri::RQAnalytics>();
    AddLanguage("English", "Reset everything?");
    AddLanguage("French", "Tout effacer ?");
    // French is the language in force when a screen opens, which the language test takes as its
    // starting point.
    RQTools::Localization::LoadLanguage("French");
    for (const char* path : {"Menu/Settings", "Menu/AirportSettings"}) RegisterSettingsTemplate(path);
    credits = AddEnumState(Value(EAppState::Credits));
  }
  void TearDown() override {
    // The fixture's own references to the screens and services are dropped before the base takes
    // down what they were built on.
    settings.reset();
    kiosk.reset();
    services.reset();
    StateTest::TearDown();
  }
  static void AddLanguage(const std::string& language, const std::string& resetText) {
    // The key is the folder plus the language name, so LoadLanguage must be given the same name.
    // The text goes into the XML attribute as it is, so it must hold no quote, ampersand or angle
    // bracket.
    Platform::Resources::Register(std::string(RQTools::Localization::c_ResourceFolder) + language,
                                  std::make_shared<Platform::TextAsset>(
                                      "<Texts><Text id=\"ResetSave\" value=\"" + resetText + "\"/></Texts>"));
  }
  static void RegisterSettingsTemplate(const std::string& path) {
    RegisterTemplate(path, [](const ObjectRef& root) {
      // Both screens get the same children. Two names are there for the edge cases:
      // "SoundCloseButton" fits both the sound and the close rule, and "Count" looks like a level
      // but must not be stored as one.
      for (const char* name : {"SoundOn", "SoundOff", "HighPerf", "LowPerf", "Count", "SoundCloseButton",
                               "CloseButton", "CreditsButton", "GreenBin", "ResetProgressionButton"})
        ButtonChild(root, name);
      // The language buttons sit one level deeper than the rest, so finding them by name has to
      // search below the direct children.
      ObjectRef languages = Child(root, "LanguageContainer");
      ButtonChild(languages, "FrenchButton");
      ButtonChild(languages, "EnglishButton");
    });
  }
  // A screen state registered under an enumeration reference, as the game's states are.
  std::shared_ptr<StateTests::ScreenState> AddEnumState(const Value& reference) {
    auto state = std::make_shared<StateTests::ScreenState>(reference, journal);
    fsm->RegisterState(state);
    states.push_back(state);
    return state;
  }
  static RQTools::SoundManager& Sound() { return *RQTools::Singleton<RQTools::SoundManager>::Instance(); }
  // Called first by the tests that store or read the battery level or the language through
  // MainSave.
  static void StartSave() { Platform::Scene::CreateObject("MainSave")->AddScript<MainSave>(); }

  void EnterSettings() {
    settings = std::make_shared<SettingsState>();
    fsm->RegisterState(settings);
    // This only asks for the screen; the Update below makes the change.
    fsm->SetState(Value(EAppState::Settings));
    fsm->Update();
    // An assertion in a helper ends the helper and not the calling test, which goes on with the
    // failure recorded.
    ASSERT_EQ(fsm->TopState(), settings);
  }
  void EnterKiosk() {
    kiosk = std::make_shared<AirportSettingsState>();
    fsm->RegisterState(kiosk);
    // The states the kiosk's buttons may ask for are registered before the screen opens, so that
    // each request has a target.
    for (EGameState state : {EGameState::Loading, EGameState::Unloading, EGameState::GreenBin})
      AddEnumState(Value(state));
    fsm->SetState(Value(EAppState::AirportSettings));
    fsm->Update();
    ASSERT_EQ(fsm->TopState(), kiosk);
  }
  template <class S>
  static bool Press(S& state, const std::string& name) {
    // False has two meanings: no object of that name, or a press the screen did not take. A test
    // expecting false should therefore also check an effect, or that nothing changed.
    ObjectRef object;
    if (!state.FindObject(object, name)) return false;
    return state.OnUIButton(object->template GetScript<UI::Button>());
  }
  template <class S>
  static float Alpha(S& state, const std::string& name) {
    ObjectRef object;
    // -1 stands for a missing object, a value no expected alpha has, so a wrong name fails the
    // comparison.
    return state.FindObject(object, name) ? object->template GetScript<UI::Image>()->GetColor().a : -1.0f;
  }
  bool Shown(const std::string& name) const {
    ObjectRef object;
    // Looks at the object's own switch, not at its parents. A missing object counts as not shown.
    return settings->FindObject(object, name) && object->ActiveSelf();
  }

  // Null until EnterSettings, which the performance test uses to enter only once.
  std::shared_ptr<SettingsState> settings;
  std::shared_ptr<AirportSettingsState> kiosk;
  std::shared_ptr<StateTests::ScreenState> credits;
  std::shared_ptr<RQTools::RQObject> services;
};

TEST_F(SettingsStateTest, TheSoundButtonShowsTheStateAndAPressGoesToZeroOrOne) {
  struct Case {
    float start;
    bool shownOn;
    float afterFirst;
    float afterSecond;
  };
  // 0.05 is audible but counts as off, so the switch lies somewhere above it and at or below 0.5.
  // From 0.05 the first press gives 1 and the next 0; the starting volume is not brought back.
  for (const Case& c : {Case{0.05f, false, 1.0f, 0.0f}, Case{0.5f, true, 0.0f, 1.0f}, Case{1.0f, true, 0.0f, 1.0f},
                        Case{0.0f, false, 1.0f, 0.0f}}) {
    SCOPED_TRACE(c.start);
    Restart();
    // Set before the screen opens, because the button takes its look from the volume at entry.
    Sound().SetMasterVolume(c.start);
    EnterSettings();
    EXPECT_EQ(Shown("SoundOn"), c.shownOn);
    EXPECT_EQ(Shown("SoundOff"), !c.shownOn);
    EXPECT_TRUE(Press(*settings, c.shownOn ? "SoundOn" : "SoundOff"));
    EXPECT_EQ(Sound().MasterVolume(), c.afterFirst);
    EXPECT_EQ(Shown("SoundOn"), !c.shownOn);
    // Pressed even when this button is the hidden one. Starting at 0.5, the first press leaves
    // volume 0 with "SoundOn" hidden, and this press still gives 1: the volume decides the
    // direction, not the button's name.
    EXPECT_TRUE(Press(*settings, "SoundOn"));
    EXPECT_EQ(Sound().MasterVolume(), c.afterSecond);
  }
}

TEST_F(SettingsStateTest, ThePerfImagesFollowTheStoredLevelAndCountStoresNothing) {
  StartSave();
  struct Case {
    EBattery stored;
    float high;
    float low;
  };
  // A chosen level is drawn at full alpha and the other at 0.25; with Adaptative neither is
  // chosen, so both are dim.
  for (const Case& c : {Case{EBattery::Adaptative, 0.25f, 0.25f}, Case{EBattery::HighPerf, 1.0f, 0.25f},
                        Case{EBattery::LowPerf, 0.25f, 1.0f}}) {
    SCOPED_TRACE(RQTools::EnumName(c.stored));
    MainSave::SetBattery(c.stored);
    // The screen is entered in the first round only. Later rounds change the stored level behind
    // it, and SetupPerf has to read it anew.
    if (!settings) EnterSettings();
    settings->SetupPerf();
    EXPECT_EQ(Alpha(*settings, "HighPerf"), c.high);
    EXPECT_EQ(Alpha(*settings, "LowPerf"), c.low);
    // Entry 0 holds no object, whichever level is stored.
    EXPECT_FALSE(settings->PerfLevels()[0]);
  }
  // The last round left LowPerf stored, so the change to HighPerf is a real one.
  EXPECT_TRUE(Press(*settings, "HighPerf"));
  EXPECT_EQ(MainSave::Battery(), EBattery::HighPerf);
  EXPECT_EQ(Alpha(*settings, "HighPerf"), 1.0f);
  // The template does have this button, so false means that the screen refused the press. The
  // stored level below confirms it.
  EXPECT_FALSE(Press(*settings, "Count"));
  EXPECT_EQ(MainSave::Battery(), EBattery::HighPerf);
}

TEST_F(SettingsStateTest, SoundComesBeforeCloseAndCloseEndsTheScreen) {
  Sound().SetMasterVolume(1.0f);
  EnterSettings();
  // The name matches two rules. The volume going from 1 to 0 while the screen stays open shows
  // that the sound rule is tried first and ends the search.
  EXPECT_TRUE(Press(*settings, "SoundCloseButton"));
  EXPECT_EQ(Sound().MasterVolume(), 0.0f);
  EXPECT_FALSE(settings->IsOver());
  EXPECT_TRUE(Press(*settings, "CloseButton"));
  EXPECT_TRUE(settings->IsOver());
}

TEST_F(SettingsStateTest, CreditsEndsTheScreenRecordsItAndRequestsTheCredits) {
  // Counted before the screen opens, so that calls made during set-up cannot satisfy the check at
  // the end.
  const std::size_t start = Headless::EngineAnalytics()->Calls().size();
  EnterSettings();
  EXPECT_TRUE(Press(*settings, "CreditsButton"));
  EXPECT_TRUE(settings->IsOver());
  // The screen leaves its own state in the exchange, which tells the credits what they were opened
  // from.
  EXPECT_EQ(RQTools::FSMState::ReadValueSimple(Value(EStateExchange::PreCreditsState), Value()),
            Value(EAppState::Settings));
  EXPECT_TRUE(fsm->IsNextState(Value(EAppState::Credits)));
  const std::vector<std::string>& calls = Headless::EngineAnalytics()->Calls();
  ASSERT_GT(calls.size(), start);
  EXPECT_NE(calls.back().find("CreditsGeneral"), std::string::npos) << calls.back();
}

TEST_F(SettingsStateTest, ALanguageSwitchRebuildsTheScreenAndSwapsTheMarks) {
  StartSave();
  EnterSettings();
  EXPECT_EQ(Alpha(*settings, "FrenchButton"), 1.0f);
  EXPECT_EQ(Alpha(*settings, "EnglishButton"), 0.25f);
  // Kept to compare with the root after the switch: a different object shows a rebuild and not
  // just new texts.
  const ObjectRef before = settings->Gui();
  EXPECT_TRUE(Press(*settings, "EnglishButton"));
  EXPECT_EQ(RQTools::Localization::GetLanguage(), "English");
  // The switch reaches the save as well as the running localization, so the choice is stored.
  EXPECT_EQ(MainSave::Language(), "English");
  EXPECT_NE(settings->Gui(), before);
  // The lookup by name runs again here, so the alpha is that of the rebuilt screen.
  EXPECT_EQ(Alpha(*settings, "EnglishButton"), 1.0f);
  EXPECT_EQ(Alpha(*settings, "FrenchButton"), 0.25f);
}

TEST_F(SettingsStateTest, TheKioskScreenMarksHighPerfRestartsTheAirportAndOpensStrips) {
  EnterKiosk();
  EXPECT_EQ(Alpha(*kiosk, "HighPerf"), 1.0f);
  EXPECT_EQ(Alpha(*kiosk, "LowPerf"), 0.25f);
  // The press is taken, yet the mark stays on "HighPerf", unlike on the settings screen.
  EXPECT_TRUE(Press(*kiosk, "LowPerf"));
  EXPECT_EQ(Alpha(*kiosk, "HighPerf"), 1.0f);

  // Opening a strip reports the press as not taken although it requests a state. The next line is
  // what proves that the button was found and acted.
  EXPECT_FALSE(Press(*kiosk, "GreenBin"));
  EXPECT_TRUE(fsm->IsNextState(Value(EGameState::GreenBin)));
  EXPECT_FALSE(kiosk->IsOver());
}

TEST_F(SettingsStateTest, TheKioskRestartWritesTheAirportUnloadsAndEnds) {
  EnterKiosk();
  EXPECT_TRUE(Press(*kiosk, "ResetProgressionButton"));
  // The map is written to the exchange for whoever loads next, while the state requested is the
  // unloading of the present one.
  EXPECT_EQ(RQTools::FSMState::ReadValueSimple(Value(EStateExchange::LevelToLoad), Value()),
            Value(DEZuri::EMap::Airport));
  EXPECT_TRUE(fsm->IsNextState(Value(EGameState::Unloading)));
  EXPECT_TRUE(kiosk->IsOver());
}

}  // namespace
