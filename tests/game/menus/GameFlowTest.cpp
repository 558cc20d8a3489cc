// The game flow: the game state's machine and its registrations, the "Game" root and screen, the
// first load and the way to the main menu, unloading's fade holding the next load back, the
// stuck-state line, the way back to the menu, the end of every game machine and the frame-rate
// governor while the game is covered.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "game/data/MainSave.h"
#include "game/menus/PopUp.h"
#include "game/camera/AdaptativePerfComp.h"
#include "game/states/PauseState.h"
#include "game/states/PlayState.h"
#include "game/states/StripState.h"
#include "game/ui/BlackFader.h"
#include "platform/resources/Prefab.h"
#include "platform/resources/Resources.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "tests/game/FlowTestSupport.h"
#include "toolkit/core/component/RQBehaviour.h"
#include "toolkit/core/managers/Finder.h"

namespace {

using namespace FlowTests;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Each registered state is written as "reference:type" and the whole list compared in order, so a
// state moved, dropped or made from another class fails here.
TEST_F(FlowTest, TheGameMachineRegistersTheFifteenStatesInOrderWithTheGameRootAndScreen) {
  StartGame(1);
  ASSERT_NE(game->GetGameFsm(0), nullptr);
  EXPECT_EQ(GameFsm().Reference(), Value(DEZuri::ESubFsm::Game));
  EXPECT_EQ(GameFsm().Parent(), game.get());
  std::vector<std::string> references;
  for (const auto& entry : GameFsm().States())
    references.push_back(entry.reference.ToString() + ":" + std::string(entry.item->DynamicTypeName()));
  EXPECT_THAT(references,
              ElementsAre("Loading:LoadingState", "Unloading:UnloadingState", "MainMenu:MainMenuState",
                          "Settings:SettingsState", "AirportSettings:AirportSettingsState",
                          "Credits:CreditsState",
                          "LockedMap:LockedMapPopUp", "Play:PlayState", "MapUnlock:MapUnlockPopUp",
                          "MapEnd:MapEndPopUp",
                          "Info:InfoState", "Tutorial:StripState", "GreenBin:StripState",
                          "YellowBin:StripState", "GrayBin:GrayBinStripState"));
  // A request made without options waits behind those already queued and replaces the top state;
  // the pushes in the tests below therefore have to name both options.
  const auto& defaults = GameFsm().DefaultChange();
  EXPECT_EQ(defaults.Queue, FSM::EQueue::Push);
  EXPECT_EQ(defaults.Stack, FSM::EStack::Replace);
  EXPECT_EQ(GameAppState::ActiveInstance(), game.get());
  ASSERT_TRUE(game->Gui());
  EXPECT_EQ(game->Gui()->Name(), "Game");
  EXPECT_EQ(game->Gui()->Parent()->Name(), "Canvas");
  // Two objects are named "Game": the screen under "Canvas" and the root, which has no parent. The
  // look-up must give the root, hence the comparison with the screen.
  const ObjectRef root = RQTools::Finder::FindRoot(Value(DEZuri::ERoot::Game));
  ASSERT_TRUE(root);
  EXPECT_EQ(root->Name(), "Game");
  EXPECT_FALSE(root->Parent());
  EXPECT_NE(root, game->Gui());
  EXPECT_EQ(game->GetGameFsm(1), nullptr);
  EXPECT_EQ(game->GetGameFsm(-1), nullptr);
  EXPECT_NE(game->GetGameFsmState<DEZuri::PlayState>(Value(EGameState::Play), 0), nullptr);
  // Tutorial is registered, but as a StripState, so asking for it as a PlayState gives null: the
  // look-up checks the type as well as the reference.
  EXPECT_EQ(game->GetGameFsmState<DEZuri::PlayState>(Value(EGameState::Tutorial), 0), nullptr);
}

// One frame is enough for the loading state to store MapMenu as the level, as the test stored none
// beforehand; two more bring the scene and the main menu.
TEST_F(FlowTest, TheFirstLoadingWritesTheMapMenuLoadsItsSceneAndReachesTheMainMenu) {
  StartGame(1);
  EXPECT_EQ(RQTools::FSMState::ReadValueSimple(Value(EStateExchange::LevelToLoad), Value()), Value(EMap::MapMenu));
  Run(2);
  EXPECT_EQ(Platform::Scene::ActiveSceneName(), "MapMenu");
  EXPECT_EQ(GameTop(), "MainMenu");
  EXPECT_EQ(GameFsm().StateStackCount(), 1u);
}

TEST_F(FlowTest, AMapOtherThanTheMapMenuLeadsToThePlayState) {
  RQTools::FSMState::WriteValue(Value(EStateExchange::LevelToLoad), Value(EMap::Calanques));
  StartGame();
  EXPECT_EQ(Platform::Scene::ActiveSceneName(), "Calanques");
  EXPECT_EQ(GameTop(), "Play");
}

// Going back from the play state puts Unloading on top with Loading queued behind it. The queue
// moves only once the fade has ended, and a later push keeps its place behind Loading.
TEST_F(FlowTest, LoadingWaitsBehindTheUnloadingFadeWhileAPushGoesOnTop) {
  RQTools::FSMState::WriteValue(Value(EStateExchange::LevelToLoad), Value(EMap::Calanques));
  StartGame();
  auto play = game->GetGameFsmState<DEZuri::PlayState>(Value(EGameState::Play), 0);
  ASSERT_EQ(GameTop(), "Play");
  play->BackToMenu();
  Run(3);
  EXPECT_EQ(GameTop(), "Unloading");
  EXPECT_THAT(fadeTimes, ElementsAre(0.5f));
  EXPECT_TRUE(GameFsm().IsNextState(Value(EGameState::Loading)));
  GameFsm().SetState(Value(EGameState::Tutorial), FSM::EQueue::Push, FSM::EStack::Push);
  Run(5);
  EXPECT_EQ(GameTop(), "Unloading");  // the push waits behind the queued Loading, in order
  EXPECT_EQ(Platform::Scene::ActiveSceneName(), "Calanques");

  // From here Unloading gives way to Loading, Tutorial is pushed over it, and the scene change
  // still goes through underneath.
  EndFade();
  Run(4);
  EXPECT_EQ(Platform::Scene::ActiveSceneName(), "MapMenu");
  // The strip, pushed over the load, holds the menu back until it is closed.
  EXPECT_TRUE(GameFsm().IsStateRunning(Value(EGameState::Tutorial)));
  // The load has already asked for the main menu, but the request stays queued as long as the
  // strip is on top.
  EXPECT_TRUE(GameFsm().IsNextState(Value(EAppState::MainMenu)));
  GameFsm().TopState()->EndState();
  Run(2);
  EXPECT_TRUE(GameFsm().IsStateRunning(Value(EAppState::MainMenu)));
}

// Here the way back starts at the game state instead of the play state, and no Loading waits in
// front of the push. The strip lands on Unloading within two frames, though the fade has not ended
// and Unloading still runs beneath.
TEST_F(FlowTest, APushArrivingWhileUnloadingIsStackedGoesOnTopWithoutWaiting) {
  StartGame();
  game->BackToMenu();
  Run(2);
  ASSERT_EQ(GameTop(), "Unloading");
  GameFsm().SetState(Value(EGameState::Tutorial), FSM::EQueue::Push, FSM::EStack::Push);
  Run(2);
  EXPECT_EQ(GameTop(), "Tutorial");
  EXPECT_TRUE(GameFsm().IsStateRunning(Value(EGameState::Unloading)));
}

// The stuck-state lines among the error lines (the bare screens' missing templates are the others).
std::vector<std::string> StuckLines() {
  std::vector<std::string> lines;
  for (const std::string& line : RQTest::Messages("Error"))
    if (line.find("20 seconds") != std::string::npos) lines.push_back(line);
  return lines;
}

TEST_F(FlowTest, TheStuckStateLineComesOncePerEntryButNotForThePlayState) {
  const std::string line = "A state is running for more that 20 seconds: StripState";
  StartGame();
  GameFsm().SetState(Value(EGameState::Tutorial));
  Run(1);
  ASSERT_EQ(GameTop(), "Tutorial");
  // 40 frames of 0.5 s make 20 s, and the 42 after them 21 s more. The strip stays past twice the
  // limit, and there must still be one line only.
  Run(40, 0.5f);
  Run(42, 0.5f);
  EXPECT_THAT(StuckLines(), ElementsAre(line));
  // A strip lets the next request through once it is closed.
  GameFsm().SetState(Value(EGameState::GreenBin));
  GameFsm().TopState()->EndState();
  Run(2);
  ASSERT_EQ(GameTop(), "GreenBin");
  Run(45, 0.5f);
  // 45 frames of 0.5 s are 22.5 s in GreenBin. It is a StripState as well, so the second line
  // reads the same as the first.
  EXPECT_THAT(StuckLines(), ElementsAre(line, line));  // re-armed by the entry

  GameFsm().SetState(Value(EGameState::Play));
  GameFsm().TopState()->EndState();
  Run(2);
  ASSERT_EQ(GameTop(), "Play");
  // 25 s in Play pass the limit too, yet the list keeps its two lines.
  Run(50, 0.5f);
  EXPECT_THAT(StuckLines(), ElementsAre(line, line));
}

struct BackToMenuCase {
  EAppState state;
  std::string stored;  // the AppState exchange value afterwards, "" for none
};

TEST_F(FlowTest, BackToMenuUnloadsEveryMachineAndRecordsTheStateUnlessCount) {
  // Credits is a real state to go on to; Count names none, so nothing is stored under AppState.
  for (const BackToMenuCase& c : {BackToMenuCase{EAppState::Credits, "Credits"}, BackToMenuCase{EAppState::Count, ""}}) {
    SCOPED_TRACE(c.stored);
    Restart();
    StartGame();
    game->BackToMenu(c.state, false);
    const Value stored = RQTools::FSMState::ReadValueSimple(Value(EStateExchange::AppState), Value());
    EXPECT_EQ(stored.IsNull() ? std::string() : stored.ToString(), c.stored);
    ASSERT_EQ(GameFsm().NextStatesCount(), 1u);
    EXPECT_EQ(GameFsm().GetNextState(0)->Reference(), Value(EGameState::Unloading));
    Run(4);
    EXPECT_EQ(GameTop(), "Unloading");
    // EndFade is not called, so Unloading stays on top, and MainMenu no longer runs below it: it
    // was replaced, not covered.
    EXPECT_FALSE(GameFsm().IsStateRunning(Value(EAppState::MainMenu)));
  }
}

// The application machine has no MainMenu state here, so when the game machine ends the game state
// has nowhere to leave for. It warns, stores MapMenu as the level and loads again, and so ends up
// in its own main menu.
TEST_F(FlowTest, AfterUnloadingTheGameGoesBackToTheMapMenuWhenItsMachineEnds) {
  StartGame();
  ASSERT_EQ(GameTop(), "MainMenu");
  game->BackToMenu();
  Run(2);
  ASSERT_EQ(GameTop(), "Unloading");
  EndFade();
  Run(1);
  // One frame after the fade the machine may still be over or may already be asking for Loading
  // again; either is right at this point.
  EXPECT_TRUE(GameFsm().IsOver() || GameFsm().IsNextState(Value(EGameState::Loading)));
  Run(3);
  EXPECT_THAT(RQTest::Messages("Warning"),
              ElementsAre("GameAppState.IsOver() - the application machine has no state MainMenu: going back to the "
                          "map menu"));
  EXPECT_EQ(fsm->TopState(), game);
  EXPECT_EQ(GameTop(), "MainMenu");
  EXPECT_EQ(RQTools::FSMState::ReadValueSimple(Value(EStateExchange::LevelToLoad), Value()), Value(EMap::MapMenu));
}

// The opposite of the test above: Credits is registered on the application machine, so the stored
// state is found there and the game state hands over to it.
TEST_F(FlowTest, WhenTheStoredStateIsRegisteredOnTheApplicationMachineTheGameStateLeavesForIt) {
  auto credits = std::make_shared<StateTests::ScreenState>(Value(EAppState::Credits), journal);
  fsm->RegisterState(credits);
  StartGame();
  game->BackToMenu(EAppState::Credits, false);
  Run(2);
  EndFade();
  Run(6);
  EXPECT_EQ(fsm->TopState(), credits);
  EXPECT_FALSE(fsm->IsStateRunning(Value(EAppState::Game)));
  EXPECT_EQ(GameAppState::ActiveInstance(), nullptr);
  EXPECT_THAT(RQTest::Messages("Warning"), IsEmpty());
}

TEST_F(FlowTest, ThePauseButtonAsksTheApplicationMachineWhichDoesNotKnowThePause) {
  StartGame();
  Platform::Headless::HeadlessUI::Click("PauseButton");
  Run(1);
  EXPECT_EQ(fsm->TopState(), game);
  EXPECT_EQ(GameTop(), "MainMenu");
}

// The application object's stand-in: the governor among its components.
class GovernorHost : public RQTools::RQBehaviour {
 protected:
  void OnWake() override {
    RQBehaviour::OnWake();
    ComponentContainer().AddRQComponent<DEZuri::AdaptativePerfComp>();
  }
};

// The same steps run twice (raise the need, pass the machine, step a frame), first with the game
// on top and then with a state over it, so that only the cover can account for the different
// answer.
TEST_F(FlowTest, WhileCoveredTheGameTellsTheGovernorTheFrameDoesNotNeedTheFullRate) {
  Platform::Scene::CreateObject("MainSave")->AddScript<DEZuri::MainSave>();
  DEZuri::MainSave::SetBattery(DEZuri::EBattery::Adaptative);
  // Kept across loads because StartGame changes the scene, which would otherwise take the governor
  // away with its object.
  Platform::Scene::KeepAcrossLoads(Platform::Scene::CreateObject("Main"));
  Platform::Scene::Find("Main")->AddScript<GovernorHost>();
  StartGame();
  DEZuri::AdaptativePerfComp::NeedPerfs();
  fsm->Update();
  Platform::Headless::Step();
  EXPECT_TRUE(DEZuri::AdaptativePerfComp::CurrentPerfNeed());  // on top: the need goes through

  AddState("Cover");
  Show("Cover", true);
  ASSERT_EQ(fsm->TopState()->Reference(), Value("Cover"));
  DEZuri::AdaptativePerfComp::NeedPerfs();
  fsm->Update();
  Platform::Headless::Step();
  EXPECT_FALSE(DEZuri::AdaptativePerfComp::CurrentPerfNeed());
}

TEST_F(FlowTest, ExitDestroysTheGameRootUnloadsTheScreenAndShutsTheMachineDown) {
  StartGame();
  // Held from before the exit, so the state can still be asked for its machine once the game's
  // list of machines is empty. A null there shows that it was detached.
  auto loading = game->GetGameFsmState<DEZuri::LoadingState>(Value(EGameState::Loading), 0);
  game->Exit();
  Run(1);
  EXPECT_EQ(GameAppState::ActiveInstance(), nullptr);
  EXPECT_FALSE(game->Gui());
  EXPECT_TRUE(game->GameFsms().empty());
  EXPECT_EQ(loading->Fsm(), nullptr);
}

}  // namespace

namespace {

using namespace FlowTests;

// The game with a kept interface root, as the game's first scene keeps it, and the screen fader.
class KeptCanvasFlowTest : public FlowTest {
 protected:
  void SetUp() override {
    FlowTest::SetUp();
    ObjectRef canvas = Platform::Scene::CreateObject("Canvas");
    canvas->AddScript<Platform::UI::RectTransform>();
    canvas->AddScript<Platform::UI::Canvas>();
    Platform::Scene::KeepAcrossLoads(canvas);
    Platform::Scene::KeepAcrossLoads(Platform::Scene::Find("EventDispatcher"));
    Platform::Resources::Register(
        "UI/Common/BlackFader", std::make_shared<Platform::Prefab>("BlackFader", [](ObjectRef root) {
          root->AddScript<Platform::UI::RectTransform>();
          ObjectRef fader = Platform::Scene::CreateObject("Fader", root);
          fader->AddScript<Platform::UI::RectTransform>();
          fader->AddScript<Platform::UI::Image>();
        }));
    ObjectRef main = Platform::Scene::CreateObject("Main");
    Platform::Scene::KeepAcrossLoads(main);
    main->AddScript<DEZuri::BlackFader>();
  }
};

TEST_F(KeptCanvasFlowTest, UnloadingWaitsForTheScreenFadersHalfSecondBeforeTheNextLoad) {
  // Cleared so that Unloading is held by the screen's own fader, which runs on frame time; no
  // EndFade is called here.
  DEZuri::UnloadingState::Fader() = nullptr;
  RQTools::FSMState::WriteValue(Value(EStateExchange::LevelToLoad), Value(EMap::Calanques));
  StartGame();
  ASSERT_EQ(GameTop(), "Play");
  game->GetGameFsmState<DEZuri::PlayState>(Value(EGameState::Play), 0)->BackToMenu();
  // Ten frames a second: each fade step is capped at 1/30 s, so the half second takes 15 frames.
  Run(1, 0.1f);
  ASSERT_EQ(GameTop(), "Unloading");
  // 13 frames so far make at most 13/30 s, about 0.43 s, which is short of the half second
  // although 1.3 s of frame time went by.
  Run(12, 0.1f);
  EXPECT_EQ(GameTop(), "Unloading");
  EXPECT_EQ(Platform::Scene::ActiveSceneName(), "Calanques");
  // 19 frames in all: 15 cover the fade and the other four leave room for the load and the main
  // menu.
  Run(6, 0.1f);
  EXPECT_EQ(Platform::Scene::ActiveSceneName(), "MapMenu");
  EXPECT_EQ(GameTop(), "MainMenu");
}

TEST_F(KeptCanvasFlowTest, APopUpOfTheGameMachineHidesTheGameScreenWhileItShows) {
  RegisterTemplate("Common/LockedMap", [](const ObjectRef& root) { ButtonChild(root, "CloseButton"); });
  StartGame();
  ASSERT_TRUE(game->Gui());
  ASSERT_TRUE(game->Gui()->ActiveSelf());
  auto locked = game->GetGameFsmState<DEZuri::PopUp>(Value(ECommonState::LockedMap), 0);
  ASSERT_NE(locked, nullptr);
  const std::vector<Value> info = {Value("Locked")};
  // Handing over "Info" is enough to bring the pop-up up; the test makes no state request of its
  // own.
  locked->ReceiveData(Value("Info"), info);
  Run(2);
  ASSERT_EQ(GameTop(), "LockedMap");
  EXPECT_FALSE(game->Gui()->ActiveSelf());
  ASSERT_TRUE(Platform::Headless::HeadlessUI::Click("CloseButton"));
  Run(3);
  EXPECT_EQ(GameTop(), "MainMenu");
  EXPECT_TRUE(game->Gui()->ActiveSelf());
}

}  // namespace

namespace {

using namespace FlowTests;

// The pause state without the game around it, pushed over a plain state "Base" so that its end
// shows as a return to Base.
class PauseStateTest : public StateTests::StateTest {
 protected:
  void SetUp() override {
    StateTest::SetUp();
    RegisterTemplate("Game/Pause", [](const ObjectRef& root) {
      ButtonChild(root, "PlayButton");
      ButtonChild(root, "Other");
    });
    AddState("Base");
    Show("Base");
    pause = std::make_shared<DEZuri::PauseState>();
    fsm->RegisterState(pause);
    fsm->SetState(Value(ECommonState::Pause), FSM::EQueue::Push, FSM::EStack::Push);
    fsm->Update();
  }
  void TearDown() override {
    pause.reset();
    StateTest::TearDown();
  }
  std::shared_ptr<DEZuri::PauseState> pause;
};

// Ending takes two steps: the state first reports itself over, and the next machine pass takes it
// off and drops its screen. The steps are checked apart.
TEST_F(PauseStateTest, ThePauseScreenEndsOnEscapeOrOnAPlayButtonOnly) {
  ASSERT_EQ(fsm->TopState(), pause);
  ASSERT_TRUE(pause->Gui());
  EXPECT_EQ(pause->Gui()->Name(), "Pause");
  ASSERT_TRUE(Platform::Headless::HeadlessUI::Click("Other"));
  Frame();
  fsm->Update();
  EXPECT_FALSE(pause->IsOver());
  ASSERT_TRUE(Platform::Headless::HeadlessUI::Click("PlayButton"));
  Frame();
  EXPECT_TRUE(pause->IsOver());
  fsm->Update();
  EXPECT_EQ(fsm->TopState()->Reference(), Value("Base"));
  EXPECT_FALSE(pause->Gui());

  fsm->SetState(Value(ECommonState::Pause), FSM::EQueue::Push, FSM::EStack::Push);
  fsm->Update();
  ASSERT_EQ(fsm->TopState(), pause);
  // With the key the state is over after a frame and a machine pass; the second pass then takes it
  // off.
  Platform::Headless::TapKey(Platform::EKeyCode::Escape);
  Frame();
  fsm->Update();
  EXPECT_TRUE(pause->IsOver());
  fsm->Update();
  EXPECT_EQ(fsm->TopState()->Reference(), Value("Base"));
}

}  // namespace
