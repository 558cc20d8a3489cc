// Stack order and notifications, front and background updates, front/back moves, nested
// sub-machines with their background flags, and clearing.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/headless/Headless.h"
#include "tests/toolkit/frame/FsmTestSupport.h"

namespace FsmTests {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using Strings = std::vector<std::string>;

// The fixture holds a tree of two machines. Only the root is updated by the tests; Flow is reached
// through Game, which owns it, so Game's place in Main decides how Flow is treated.
class FsmHierarchyTest : public FsmTest {
 protected:
  // Main: Game at index 0 (Pause registered); Game owns the sub-machine Flow: Play at index 0
  // (Bonus registered). The journal starts empty.
  void BuildNested() {
    game = Register(EScreen::Game);
    pause = Register(EScreen::Pause);
    flow = std::make_shared<FSM>(Value("Flow"));
    play = Register(*flow, Value("Play"));
    bonus = Register(*flow, Value("Bonus"));
    game->PushSubFsm(flow);
    // The request only waits in Flow's queue here. The single root update below pushes Game, and
    // Game then updates Flow, which pushes Play.
    flow->SetState("Play");
    fsm->SetState(EScreen::Game);
    fsm->Update();
    journal.clear();
  }

  // Pause pushed over Game, which goes to the background.
  void PushPause() {
    fsm->SetState(EScreen::Pause, FSM::EStack::Push);
    fsm->Update();
  }

  std::shared_ptr<Recorder> game, pause, play, bonus;
  std::shared_ptr<FSM> flow;
};

// --- Order of a push and of a removal ----------------------------------------------------------------

TEST_F(FsmHierarchyTest, PushAndRemovalCallTheHooksInOrder) {
  auto menu = Register(EScreen::Menu);
  auto gameState = Register(EScreen::Game);
  fsm->SetState(EScreen::Menu);
  fsm->Update();
  journal.clear();

  fsm->SetState(EScreen::Game, FSM::EStack::Push);
  fsm->Update();
  // Menu hears of Game before and after Game.Enter, then moves to the back, and only then is the
  // new top announced to both. The same Update goes on to update the stack from top to bottom.
  EXPECT_THAT(journal,
              ElementsAre("Menu.OnStateWillEnter(Game)", "Game.Enter", "Game.OnStateHasEntered(Game)",
                          "Menu.OnStateHasEntered(Game)", "Menu.FrontToBack", "Game.OnTopStateChanged(Game)",
                          "Menu.OnTopStateChanged(Game)", "Game.FrontUpdate", "Menu.BackgroundUpdate"));
  // Entered while active and not yet numbered.
  EXPECT_EQ(gameState->indexAtEnter, -1);
  EXPECT_TRUE(gameState->activeAtEnter);
  EXPECT_EQ(gameState->StackIndex(), 0);
  EXPECT_EQ(menu->StackIndex(), 1);

  journal.clear();
  gameState->EndState();
  fsm->Update();
  // Only the remaining state is told of the removal; Game just gets Exit. The pass has no request
  // to carry out, yet Menu is still asked for consent, with null as the target.
  EXPECT_THAT(journal, ElementsAre("Menu.OnStateWillExit(Game)", "Game.Exit", "Menu.OnStateHasExited(Game)",
                                   "Menu.CanMoveTo(null)", "Menu.BackToFront", "Menu.OnTopStateChanged(Menu)",
                                   "Menu.FrontUpdate"));
}

TEST_F(FsmHierarchyTest, TopStateIsAnnouncedOnlyWhenItChanges) {
  auto menu = Register(EScreen::Menu);
  auto gameState = Register(EScreen::Game);
  RecordEvents();
  fsm->SetState(EScreen::Menu);
  fsm->Update();
  fsm->SetState(EScreen::Game, FSM::EStack::Push);
  fsm->Update();
  gameState->EndState();
  fsm->Update();
  menu->EndState();
  fsm->Update();
  EXPECT_TRUE(fsm->IsOver());
  // The same state pushed again after the stack emptied was the last top: nothing is announced.
  fsm->SetState(EScreen::Menu);
  fsm->Update();
  // Emptying the stack announces no new top: "exit Menu" is not followed by a "top Menu>null".
  EXPECT_THAT(events, ElementsAre("enter Menu", "top null>Menu", "enter Game", "top Menu>Game", "exit Game",
                                  "top Game>Menu", "exit Menu", "enter Menu"));
}

TEST_F(FsmHierarchyTest, StateTimeCountsFromTheLastPush) {
  auto menu = Register(EScreen::Menu);
  Platform::Headless::Step(1, 0.25f);
  fsm->SetState(EScreen::Menu);
  fsm->Update();
  // The pass that pushes a state also updates it, so one step of 0.25 is already counted here and
  // the second update gives 0.5.
  EXPECT_FLOAT_EQ(menu->StateTime(), 0.25f);
  fsm->Update();
  EXPECT_FLOAT_EQ(menu->StateTime(), 0.5f);

  menu->EndState();
  fsm->Update();
  fsm->SetState(EScreen::Menu);
  fsm->Update();
  // The push starts the count again. Had it gone on from 0.5, the value would be 0.75.
  EXPECT_FLOAT_EQ(menu->StateTime(), 0.25f);
}

// --- Front and background ------------------------------------------------------------------------------

TEST_F(FsmHierarchyTest, TopOfTheHierarchyNeedsIndexZeroUpToTheRoot) {
  BuildNested();
  EXPECT_TRUE(game->IsTopStateInHierarchy());
  EXPECT_TRUE(play->IsTopStateInHierarchy());
  EXPECT_FALSE(bonus->IsTopStateInHierarchy());  // registered, never pushed
  // A state that belongs to no machine may be asked as well and gives false.
  EXPECT_FALSE(std::make_shared<Recorder>(Value("Loose"), journal)->IsTopStateInHierarchy());

  PushPause();
  EXPECT_TRUE(pause->IsTopStateInHierarchy());
  EXPECT_FALSE(game->IsTopStateInHierarchy());
  EXPECT_FALSE(play->IsTopStateInHierarchy());
  // The self query looks at the state's own machine only. Play is still at index 0 in Flow,
  // although Game, the owner of Flow, has dropped to index 1 in Main.
  EXPECT_TRUE(play->IsTopStateSelf());
}

TEST_F(FsmHierarchyTest, BackgroundStateUpdatesItsSubMachineOnlyWithTheFlag) {
  BuildNested();
  fsm->Update();
  EXPECT_THAT(Calls({"FrontUpdate", "BackgroundUpdate"}),
              ElementsAre("Game.FrontUpdate", "Play.FrontUpdate"));

  PushPause();
  journal.clear();
  fsm->Update();
  // Game itself gets its background update, but Flow is skipped because its flag is off by
  // default.
  EXPECT_THAT(Calls({"FrontUpdate", "BackgroundUpdate"}),
              ElementsAre("Pause.FrontUpdate", "Game.BackgroundUpdate"));

  // With the flag on, Play gets the background form of the update although it is on top of Flow:
  // the place of the owner decides the form.
  flow->SetExecuteBackgroundUpdates(true);
  journal.clear();
  fsm->Update();
  EXPECT_THAT(Calls({"FrontUpdate", "BackgroundUpdate"}),
              ElementsAre("Pause.FrontUpdate", "Game.BackgroundUpdate", "Play.BackgroundUpdate"));
}

TEST_F(FsmHierarchyTest, BackgroundChangesNeedBothFlags) {
  struct Case {
    bool execute;
    bool process;
    bool updated;
    bool changed;
  };
  // The process flag has no effect alone, because a machine that is not updated never reaches its
  // change pass. With execute alone, Play is updated and the request for Bonus keeps waiting.
  const Case cases[] = {{false, false, false, false},
                        {false, true, false, false},
                        {true, false, true, false},
                        {true, true, true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "execute " << c.execute << ", process " << c.process);
    ResetEverything();
    fsm = std::make_shared<FSM>(Value("Main"));
    BuildNested();
    PushPause();
    flow->SetExecuteBackgroundUpdates(c.execute);
    flow->SetProcessBackgroundStateChanges(c.process);
    flow->SetState("Bonus", FSM::EStack::Push);
    journal.clear();

    fsm->Update();
    const Strings background = Calls({"BackgroundUpdate"});
    // Play's entry is searched for, since the list also holds the background update of Game.
    EXPECT_EQ(std::find(background.begin(), background.end(), "Play.BackgroundUpdate") != background.end(),
              c.updated);
    const Strings expected = c.changed ? Strings{"Bonus", "Play"} : Strings{"Play"};
    EXPECT_EQ(StackOf(*flow), expected);

    // Back at the front, the sub-machine carries the request out whatever its flags.
    pause->EndState();
    // One update is enough: Pause is removed, Game returns to the front and updates Flow in the
    // same pass. In the last case Bonus is already in the stack and must simply stay there.
    fsm->Update();
    EXPECT_THAT(StackOf(*flow), ElementsAre("Bonus", "Play"));
  }
}

TEST_F(FsmHierarchyTest, FixedAndLateUpdatesFollowTheSameRulesWithoutAChangePass) {
  BuildNested();
  // The request is left waiting on purpose. The whole journal is compared below, so an Enter or a
  // CanMoveTo(null) from a change pass would show up.
  fsm->SetState(EScreen::Pause, FSM::EStack::Push);
  fsm->FixedUpdate();
  fsm->LateUpdate();
  EXPECT_THAT(StackOf(*fsm), ElementsAre("Game"));
  EXPECT_THAT(journal, ElementsAre("Game.FrontFixedUpdate", "Play.FrontFixedUpdate", "Game.FrontLateUpdate",
                                   "Play.FrontLateUpdate"));

  // Only this call carries out the waiting push. Afterwards Game is in the background, and Flow
  // gets neither kind of update until its flag is set.
  fsm->Update();
  journal.clear();
  fsm->FixedUpdate();
  fsm->LateUpdate();
  EXPECT_THAT(journal, ElementsAre("Pause.FrontFixedUpdate", "Game.BackgroundFixedUpdate",
                                   "Pause.FrontLateUpdate", "Game.BackgroundLateUpdate"));

  flow->SetExecuteBackgroundUpdates(true);
  journal.clear();
  fsm->FixedUpdate();
  fsm->LateUpdate();
  EXPECT_THAT(journal, ElementsAre("Pause.FrontFixedUpdate", "Game.BackgroundFixedUpdate",
                                   "Play.BackgroundFixedUpdate", "Pause.FrontLateUpdate",
                                   "Game.BackgroundLateUpdate", "Play.BackgroundLateUpdate"));
}

TEST_F(FsmHierarchyTest, ComponentFlagsGateUpdatesButNotOnGUI) {
  BuildNested();
  // Switching the sub-machine off stops its states but not the state that owns it.
  flow->SetRQActive(false);
  fsm->Update();
  EXPECT_THAT(Calls({"FrontUpdate"}), ElementsAre("Game.FrontUpdate"));

  game->SetRQActive(false);
  journal.clear();
  fsm->Update();
  fsm->OnGUI();
  // Game and Flow are both inactive by now. CanMoveTo(null) shows that the change pass still runs,
  // and OnGUI still reaches both levels.
  EXPECT_THAT(journal, ElementsAre("Game.CanMoveTo(null)", "Game.OnGUI", "Play.OnGUI"));
}

TEST_F(FsmHierarchyTest, FrontAndBackMovesReachEveryStateOfTheSubMachines) {
  BuildNested();
  // The last argument puts Bonus under Play, at index 1. It is not on top of its own machine and
  // must hear of the moves all the same.
  flow->SetState("Bonus", FSM::EStack::Push, false);
  fsm->Update();
  ASSERT_THAT(StackOf(*flow), ElementsAre("Play", "Bonus"));
  journal.clear();

  PushPause();
  EXPECT_THAT(Calls({"FrontToBack", "BackToFront"}),
              ElementsAre("Game.FrontToBack", "Play.FrontToBack", "Bonus.FrontToBack"));

  journal.clear();
  pause->EndState();
  fsm->Update();
  EXPECT_THAT(Calls({"FrontToBack", "BackToFront"}),
              ElementsAre("Game.BackToFront", "Play.BackToFront", "Bonus.BackToFront"));

  // Leaving the stack is no move to the back.
  journal.clear();
  game->EndState();
  fsm->Update();
  EXPECT_THAT(Calls({"FrontToBack", "BackToFront"}), IsEmpty());
  EXPECT_EQ(game->StackIndex(), -1);
}

TEST_F(FsmHierarchyTest, SubStateChangesAreForwardedUpToTheRoot) {
  game = Register(EScreen::Game);
  flow = std::make_shared<FSM>(Value("Flow"));
  play = Register(*flow, Value("Play"));
  auto deep = std::make_shared<FSM>(Value("Deep"));
  Register(*deep, Value("Leaf"));
  game->PushSubFsm(flow);
  play->PushSubFsm(deep);
  deep->SetState("Leaf");
  flow->SetState("Play");
  fsm->SetState(EScreen::Game);

  // One root update: Game is pushed, then updates Flow, which pushes Play, which updates Deep.
  fsm->Update();
  // Each change is reported to the owning state nearest to it and then climbs: Leaf is told to
  // Play first and to Game second. Game's own push gives no entry, as no state owns Main.
  EXPECT_THAT(Calls({"OnSubStateChanged"}),
              ElementsAre("Game.OnSubStateChanged(Play)", "Play.OnSubStateChanged(Leaf)",
                          "Game.OnSubStateChanged(Leaf)"));
  EXPECT_THAT(StackOf(*deep), ElementsAre("Leaf"));
}

// --- Clearing and shutdown -----------------------------------------------------------------------------

TEST_F(FsmHierarchyTest, ShutdownExitsAndShutsDownTheWholeTree) {
  BuildNested();
  fsm->Shutdown();
  // Exit is called just for the states in a stack, Game and Play; Bonus and Pause were never
  // pushed and get Shutdown alone. Game is shut down before the machine it owns.
  EXPECT_THAT(Calls({"Exit", "Shutdown"}), ElementsAre("Game.Exit", "Game.Shutdown", "Play.Exit",
                                                       "Play.Shutdown", "Bonus.Shutdown", "Pause.Shutdown"));
  EXPECT_TRUE(fsm->States().Empty());
  EXPECT_TRUE(fsm->IsOver());
  // The fixture's own pointers keep the states and Flow alive, so their links can still be read
  // after the shutdown.
  EXPECT_EQ(game->Fsm(), nullptr);
  EXPECT_FALSE(game->Active());
  EXPECT_EQ(game->StackIndex(), -1);
  EXPECT_TRUE(game->SubFsmsList().empty());
  EXPECT_EQ(flow->Parent(), nullptr);
  EXPECT_TRUE(flow->States().Empty());
}

TEST_F(FsmHierarchyTest, ClearStatesExitsQuietlyAndKeepsTheRegistrations) {
  Register(EScreen::Menu);
  Register(EScreen::Game);
  fsm->SetState(EScreen::Menu);
  fsm->Update();
  fsm->SetState(EScreen::Game, FSM::EStack::Push);
  fsm->Update();
  // This request is never carried out. It waits in the queue, and since a waiting request alone
  // keeps IsOver false, the check after ClearStates proves that the queue was emptied too.
  fsm->SetState(EScreen::Menu);
  RecordEvents();
  journal.clear();

  fsm->ClearStates(false);
  // States leave from the top down, and the states below are not told: no OnStateWillExit,
  // OnStateHasExited or BackToFront appears.
  EXPECT_THAT(journal, ElementsAre("Game.Exit", "Menu.Exit"));
  EXPECT_THAT(events, IsEmpty());
  EXPECT_TRUE(fsm->IsOver());
  EXPECT_EQ(fsm->States().Count(), 2u);

  // Game stays the remembered top: pushing it again announces nothing.
  fsm->SetState(EScreen::Game);
  fsm->Update();
  EXPECT_THAT(events, ElementsAre("enter Game"));
}

}  // namespace
}  // namespace FsmTests
