// The application object booted on a headless scene: the language and log categories of start-up,
// the states, services and sheets in their order, the start-state check, the pop-up service and its
// pool, the debug keys behind the cheat switch, and the frame guard.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "game/app/Main.h"
#include "game/data/DC_Launcher.h"
#include "game/data/GameFlowReferences.h"
#include "game/data/SettingsTBL.h"
#include "game/menus/PopUp.h"
#include "game/menus/RateGamePopUp.h"
#include "game/sound/SoundPlayer.h"
#include "platform/resources/TextAsset.h"
#include "platform/scene/Scene.h"
#include "tests/game/FlowTestSupport.h"
#include "toolkit/core/log/RQLog.h"
#include "toolkit/sound/audio/SoundManager.h"
#include "toolkit/sound/music/MusicManager.h"

namespace {

using DEZuri::ECommonState;
using DEZuri::EStartState;
using DEZuri::Main;
using Platform::EKeyCode;
using RQTools::FSM;
using StateTests::ObjectRef;
using StateTests::Value;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// A component of the application object's tree that throws from its update while armed.
class Thrower : public RQTools::RQObject {
  RQ_DYNAMIC_TYPE_NAME(MainBootTests, Thrower)

 public:
  // Empty while disarmed. A test arms it by assigning a function that throws.
  std::function<void()> toThrow;
  void Update() override {
    // The function is moved out before it runs, so toThrow is already empty when the exception
    // leaves. The throw therefore happens in a single frame, and the next update goes straight on
    // to the base class.
    if (auto thrower = std::exchange(toThrow, nullptr)) thrower();
    RQObject::Update();
  }
};

// A component that counts its updates.
class Counter : public RQTools::RQObject {
  RQ_DYNAMIC_TYPE_NAME(MainBootTests, Counter)

 public:
  // Goes up by one for an update that reaches this component. Added after a Thrower, it stays
  // unchanged in the throwing frame, which shows that the frame was cut short.
  int updates = 0;
  void Update() override {
    ++updates;
    RQObject::Update();
  }
};

class MainBootTest : public StateTests::StateTest {
 protected:
  // Whatever the boot looks up by type, name or path has to be registered here, because Boot adds
  // the application object and runs its first frame at once.
  void SetUp() override {
    StateTest::SetUp();
    using RQTools::Type;
    // The sound managers, which the screen fixture does not make.
    RQTools::SingletonConstructor::PushCreatorTable(RQTools::Type::Of<RQTools::SoundManager>(),
                                                    &RQTools::SoundManager::CreateInstance);
    RQTools::SingletonConstructor::PushCreatorTable(RQTools::Type::Of<RQTools::MusicManager>(),
                                                    &RQTools::MusicManager::CreateInstance);
    // The count is written as text in the sheet and read back as the number 7 by the start-up
    // test.
    RegisterSheets(R"({"Settings":[{"AirportVoucherUnlockCount":"7"}],"SoundVolume":[],"LevelDesign":[]})");
    // The map menu's load keeps only what is kept across loads.
    Platform::Scene::KeepAcrossLoads(Platform::UI::EventDispatcher::Current()->GameObject());
    // The scene's builder does nothing: these tests need the name to be loadable, not its content.
    Platform::SceneRegistry::Register("MapMenu", [] {});
    RegisterTemplate("Game/Game", [](const ObjectRef& root) { ButtonChild(root, "PauseButton"); });
    DEZuri::UnloadingState::Fader() = [](DEZuri::UnloadingState::EndFade, float) {};
    for (const char* path : {"Common/PopUp", "Common/ErrorPopUp", "Common/WatchAdPopUpSolution"})
      RegisterTemplate(path, [](const ObjectRef& root) {
        // The three pop-up templates share one shape: the text below "Panel" and the four buttons
        // directly below the root. They differ in path, and so in the root's name, which the key A
        // test compares.
        Child(Child(root, "Panel"), "PopUpText")->AddScript<Platform::UI::RichText>();
        for (const char* button : {"CancelButton", "RetryButton", "ValidateButton", "CloseButton"})
          ButtonChild(root, button);
      });
    // The start-up test expects "French" from this system language; no test here picks a language
    // by hand.
    Platform::Headless::SetSystemLanguage(Platform::ESystemLanguage::French);
    AddLanguage("English", "<Texts/>");
    // "Regarde" is the text the key A test expects on the pop-up, so a lookup in the empty English
    // resource could not pass for it.
    AddLanguage("French",
                "<Texts><Text id=\"WatchAdToUnlockSolution\" value=\"Regarde\"/>"
                "<Text id=\"AirportVoucher\" value=\"Bon {0}\"/></Texts>");
  }
  void TearDown() override {
    // The fader is reached through a static function and would outlive the fixture, so it is
    // cleared before the base tears down.
    DEZuri::UnloadingState::Fader() = nullptr;
    StateTest::TearDown();
  }

  static void AddLanguage(const std::string& name, std::string xml) {
    // The key is the localization folder prefix followed by the bare language name, so the name
    // has to match the one that is loaded, such as "French".
    Platform::Resources::Register(std::string(RQTools::Localization::c_ResourceFolder) + name,
                                  std::make_shared<Platform::TextAsset>(std::move(xml)));
  }

  // The boot object as the first scene carries it, then `frames` frames (the first begins it).
  Main& Boot(bool easyCheat = false, int frames = 1) {
    ObjectRef boot = Platform::Scene::CreateObject("Boot");
    // The data and save components go on before "DEZuri.Main", so they are already on the object
    // when the application's script is added.
    for (const char* type : {"DEZuri.DC_Editor", "DEZuri.DC_Log", "DEZuri.DC_Modifier", "DEZuri.MainSave"})
      Platform::ScriptTypes::AddByName(boot, type, {});
    Platform::ScriptTypes::AddByName(boot, "DEZuri.DC_Launcher", {{"m_EasyCheat", easyCheat}});
    // The market is passed by its enumerator's name, as a scene stores it, and the start-up test
    // reads it back as EMarket::Count.
    Platform::ScriptTypes::AddByName(boot, "DEZuri.Main", {{"m_Market", std::string("Count")}});
    // The application object is expected to be reachable as soon as its script is added, before a
    // frame has run.
    Main* main = Main::Application();
    EXPECT_NE(main, nullptr);
    Steps(frames);
    return *main;
  }
  static void Steps(int frames = 1) {
    for (int i = 0; i < frames; ++i)
      Platform::Headless::Step();
  }
  // Valid only after a boot: with no application object ApplicationFsm() is null, as the test
  // without a machine checks, and there would be nothing to dereference.
  static FSM& App() { return *Main::ApplicationFsm(); }
  // Lists the references from the top of the stack down, so a pop-up over the game reads
  // {"PopUp0", "Game"}.
  static std::vector<std::string> Stack() {
    std::vector<std::string> references;
    for (const auto& record : App().StateStack())
      references.push_back(record->State()->Reference().ToString());
    return references;
  }
  static std::shared_ptr<DEZuri::PopUp> Pooled(std::size_t index) {
    Main* main = Main::Application();
    // Null both when there is no application object and when the pool has index or fewer entries.
    return main != nullptr && index < main->PopUps().size() ? main->PopUps()[index] : nullptr;
  }
};

TEST_F(MainBootTest, StartUpLoadsTheSavedLanguageAndSetsTheLogCategoriesFromTheLogSettings) {
  Boot();
  EXPECT_EQ(RQTools::Localization::GetLanguage(), "French");
  // The trailing space belongs to the expected name.
  EXPECT_EQ(RQTools::RQLog::ProjectName(), "DEZuri ");
  for (const char* on : {"Error", "Errors", "Warning", "Warnings", "FSMDump", "Game", "Save"})
    EXPECT_TRUE(RQTools::RQLog::IsLogTypeEnabled(on)) << on;
  for (const char* off : {"Debug", "Object", "Info", "Device", "Client", "Net", "CtxFsm", "CtxMsg", "MusicManager",
                          "SoundPlayer", "FSM", "FSMState", "Battery", "Input", "RQAds", "RQAnalytics", "RQFirebase"})
    EXPECT_FALSE(RQTools::RQLog::IsLogTypeEnabled(off)) << off;
  EXPECT_EQ(Main::Market(), DEZuri::EMarket::Count);
}

TEST_F(MainBootTest, StartUpRegistersTheStatesAddsTheServicesAndRequestsTheGame) {
  // Checked before the boot as well, so that the true below is known to come from it.
  EXPECT_FALSE(Main::IsRuntime());
  Main& main = Boot();
  EXPECT_TRUE(Main::IsRuntime());
  std::vector<std::string> registered;
  for (const auto& state : App().States().Items())
    registered.push_back(std::string(state->GetTypeName()));
  // ElementsAre compares the order too: moving a registration in the start-up breaks this test
  // even if the set of states stays the same.
  EXPECT_THAT(registered, ElementsAre("GameAppState", "ErrorPopUp", "RateGamePopUp"));
  EXPECT_EQ(App().Name(), "Application");
  std::vector<std::string> children;
  for (const auto& child : *main.ComponentContainer().Components())
    children.push_back(std::string(child->GetTypeName()));
  EXPECT_THAT(children, ElementsAre("RQAds", "RQAnalytics", "RQFirebase", "AdaptativePerfComp"));
  for (const auto& child : *main.ComponentContainer().Components())
    EXPECT_TRUE(child->RQActive()) << child->GetTypeName();
  // One frame is enough for the request and the change: Boot() ran a single step and the game is
  // already on the stack.
  EXPECT_THAT(Stack(), ElementsAre("Game"));
  EXPECT_EQ(DEZuri::SoundPlayer::SoundManager(), RQTools::Singleton<RQTools::SoundManager>::Instance());
  EXPECT_EQ(RQTools::Singleton<RQTools::AssetManager>::Instance()->GetPathFromFolder(Value(DEZuri::EResourcePath::Piece)),
            "Game/Piece/");
  EXPECT_EQ(DEZuri::SettingsTBL::Instance()->AirportVoucherUnlockCount, 7);
  EXPECT_THAT(RQTest::Messages("Error"), IsEmpty());
}

TEST_F(MainBootTest, AnUnhandledStartStateIsLoggedAndNothingIsRequested) {
  ObjectRef boot = Platform::Scene::CreateObject("Boot");
  Platform::ScriptTypes::AddByName(boot, "DEZuri.DC_Launcher", {});
  // The start state is overridden between the two scripts: the launcher component exists by then,
  // and Main has not yet begun. The value 3 is one the start-up does not handle.
  DEZuri::DC_Launcher::SetStartState(static_cast<EStartState>(3));
  Platform::ScriptTypes::AddByName(boot, "DEZuri.Main", {});
  Steps(2);
  EXPECT_THAT(RQTest::Messages("Error"), ElementsAre("Unhandled Start State: 3"));
  // The error stops only the request. The three states and four service components are still
  // there, as after a normal boot, but the machine has nothing to run.
  EXPECT_TRUE(App().IsOver());
  EXPECT_EQ(App().States().Count(), 3u);
  EXPECT_EQ(Main::Application()->ComponentContainer().ComponentCount(), 4u);
}

TEST_F(MainBootTest, TwoRequestsInOneFrameShareAPooledStateAndTheSecondWins) {
  Boot();
  std::vector<std::string> ran;
  Main::PopUp("First", [&] { ran.push_back("first"); });
  // No frame runs between the two requests, so the first pop-up has not been shown when the second
  // arrives. The pool stays at one entry, which then carries the second request's text and action.
  Main::PopUpInfo("Second", [&] { ran.push_back("second exit"); });
  ASSERT_EQ(Main::Application()->PopUps().size(), 1u);
  Steps();
  EXPECT_THAT(Stack(), ElementsAre("PopUp0", "Game"));
  EXPECT_EQ(Pooled(0)->Info(), "Second");
  const auto clicked = Platform::Headless::HeadlessUI::Click("CloseButton");
  ASSERT_TRUE(clicked) << clicked.Failure;
  Steps(2);
  // The first request's action was replaced along with its text, so closing the pop-up runs the
  // second one's exit action alone.
  EXPECT_THAT(ran, ElementsAre("second exit"));
  EXPECT_THAT(Stack(), ElementsAre("Game"));
  // Left the stack: the same state serves the next request.
  Main::PopUp("Third");
  EXPECT_EQ(Main::Application()->PopUps().size(), 1u);
}

TEST_F(MainBootTest, ARequestWhileThePooledPopUpIsShownPushesASecondOne) {
  Boot();
  Main::PopUp("First");
  // The frame between the requests makes the difference from the shared case: PopUp0 is on the
  // stack when the second request comes, so a new state has to be made and registered for it.
  Steps();
  Main::PopUp("Second");
  Steps();
  EXPECT_THAT(Stack(), ElementsAre("PopUp1", "PopUp0", "Game"));
  EXPECT_TRUE(App().IsStateRegistered(Value("PopUp1")));
  EXPECT_EQ(Pooled(1)->Info(), "Second");
  EXPECT_EQ(Main::TopState(), Pooled(1).get());
}

TEST_F(MainBootTest, WithoutAMachineTheActionsRunAtOnceAndErrorsDoNothing) {
  struct Case {
    bool validate, retry, cancel, close;
    std::vector<std::string> ran;
  };
  // With several actions given, one answer runs, chosen in the order validate, close, cancel,
  // retry, and the exit action follows it. In the third row close is missing, so cancel runs
  // although retry is given too; with no answers, exit runs alone.
  const std::vector<Case> cases = {
      {true, true, true, true, {"validate", "exit"}}, {false, true, true, true, {"close", "exit"}},
      {false, true, true, false, {"cancel", "exit"}}, {false, true, false, false, {"retry", "exit"}},
      {false, false, false, false, {"exit"}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> ran;
    // Wraps a label in an action that records it, so the order of the calls can be compared with
    // the row's list.
    auto note = [&ran](const char* text) { return Main::Action([&ran, text] { ran.push_back(text); }); };
    Main::PopUp("Hi", c.validate ? note("validate") : nullptr, c.retry ? note("retry") : nullptr,
                c.cancel ? note("cancel") : nullptr, c.close ? note("close") : nullptr, note("exit"));
    EXPECT_EQ(ran, c.ran);
  }
  // Nothing was booted in this test, so the error request finds no machine to show it on; the
  // console is emptied to prove that it logs no error either.
  Platform::Headless::ClearConsole();
  Main::PopUpError("lost");
  EXPECT_THAT(RQTest::Messages("Error"), IsEmpty());
  EXPECT_EQ(Main::ApplicationFsm(), nullptr);
  EXPECT_EQ(Main::TopState(), nullptr);
  EXPECT_EQ(Main::Market(), DEZuri::EMarket::Default);
}

TEST_F(MainBootTest, DebugKeysWorkOnlyWithTheCheatSwitchAndKeyAShowsTheWatchAdPopUp) {
  for (const bool easyCheat : {false, true}) {
    Restart();
    Boot(easyCheat, 2);
    // U is pressed and stays down while A is tapped, so the pop-up is asked for with both keys in
    // play.
    Platform::Headless::PressKey(EKeyCode::U);
    Platform::Headless::TapKey(EKeyCode::A);
    Steps(2);
    if (!easyCheat) {
      // With the switch off, the same keys must leave no trace: neither a state on the stack nor
      // an entry in the pool.
      EXPECT_THAT(Stack(), ElementsAre("Game"));
      EXPECT_TRUE(Main::Application()->PopUps().empty());
      continue;
    }
    EXPECT_THAT(Stack(), ElementsAre("PopUp0", "Game"));
    ASSERT_EQ(Main::Application()->PopUps().size(), 1u);
    // The variant name selects the template: the root that was built carries the same name, not
    // that of the default "PopUp".
    EXPECT_EQ(Pooled(0)->VariantPopUpName(), "WatchAdPopUpSolution");
    EXPECT_EQ(Pooled(0)->Info(), "Regarde");
    ASSERT_TRUE(Pooled(0)->Gui());
    EXPECT_EQ(Pooled(0)->Gui()->Name(), "WatchAdPopUpSolution");
  }
}

TEST_F(MainBootTest, ThrowingFrameBecomesTwoErrorLinesAndTheNextFrameRuns) {
  struct Case {
    std::function<void()> toThrow;
    std::string message;
  };
  // The rows cover an exception with a text, one whose text is empty, and a thrown value that is
  // no std::exception. The last two have nothing to show and fall back to "Unknown exception".
  const std::vector<Case> cases = {
      {[] { throw std::runtime_error("boom"); }, "boom"},
      {[] { throw std::runtime_error(""); }, "Unknown exception"},
      {[] { throw 42; }, "Unknown exception"},
  };
  for (const Case& c : cases) {
    Restart();
    Main& main = Boot(false, 2);
    // The thrower has to be added before the counter, because the counter's missing update shows
    // that the frame stopped at the exception.
    auto thrower = main.ComponentContainer().AddRQComponent<Thrower>();
    auto counter = main.ComponentContainer().AddRQComponent<Counter>();
    // An unarmed frame first, so that the count of 1 proves both components are being updated
    // before the throw.
    Steps();
    ASSERT_EQ(counter->updates, 1);
    Platform::Headless::ClearConsole();
    thrower->toThrow = c.toThrow;
    Steps();
    EXPECT_EQ(counter->updates, 1) << "the rest of the throwing frame is skipped";
    const std::vector<std::string> logged = RQTest::Messages("Error");
    ASSERT_EQ(logged.size(), 2u) << c.message;
    // The first line is the exception's message; of the second the test requires only that it is
    // not empty.
    EXPECT_EQ(logged[0], c.message);
    EXPECT_FALSE(logged[1].empty());
    Steps();
    EXPECT_EQ(counter->updates, 2);
    EXPECT_EQ(RQTest::Messages("Error"), logged) << "showing the pop-up logs nothing more";
    EXPECT_EQ(Stack().front(), "Error");
    auto error = std::dynamic_pointer_cast<DEZuri::ErrorPopUp>(App().GetState(Value(ECommonState::Error)));
    ASSERT_TRUE(error);
    // The pop-up collects the logged lines in order, each closed by a line break, so its text can
    // be rebuilt from the console.
    EXPECT_EQ(error->Errors(), logged[0] + "\n" + logged[1] + "\n");
  }
}

}  // namespace

namespace {

TEST_F(MainBootTest, ASecondApplicationObjectDestroysItselfAndTheFirstKeepsItsMachineAndPool) {
  Main& first = Boot();
  // Puts one entry in the pool and on the stack, so that losing or rebuilding either would show
  // after the second object arrives.
  Main::PopUp("Kept");
  Steps();
  ObjectRef later = Platform::Scene::CreateObject("LaterBoot");
  Platform::ScriptTypes::AddByName(later, "DEZuri.Main", {});
  Steps();
  // The reference turns false once its object is destroyed, so this checks that the whole second
  // boot object has gone, not only its script.
  EXPECT_FALSE(later);
  EXPECT_EQ(Main::Application(), &first);
  EXPECT_THAT(Stack(), ElementsAre("PopUp0", "Game"));
  EXPECT_EQ(first.PopUps().size(), 1u);
}

}  // namespace
