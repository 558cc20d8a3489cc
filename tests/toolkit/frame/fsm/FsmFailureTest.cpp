// Failures: states whose Enter or Exit throws, pushes of active states, requests at a forbidden
// time and exceptions from the other hooks.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "tests/toolkit/frame/FsmTestSupport.h"

namespace FsmTests {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::SizeIs;
using ::testing::StartsWith;

// The text stops at its separator because the tests append the name the machine puts there:
// c_Forbidden + "Game" for a call made while the request for Game is being carried out.
const std::string c_Forbidden =
    "You're trying to change the state at a forbidden time (AskForExit(), IsOver() or Exit() for instance). "
    "The new state should be processed on next Update.  | ";

class FsmFailureTest : public FsmTest {
 protected:
  // Menu alone in the stack; Game registered. Events are recorded from here on.
  void StartWithMenu() {
    menu = Register(EScreen::Menu);
    game = Register(EScreen::Game);
    fsm->SetState(EScreen::Menu);
    fsm->Update();
    // Recording starts after the first update, so Menu's own entries ("enter Menu", "top
    // null>Menu") stay out of the expected lists.
    RecordEvents();
    journal.clear();
  }

  std::shared_ptr<Recorder> menu, game;
};

TEST_F(FsmFailureTest, StateThatThrowsOnEnterDiesAndIsRemovedInTheSamePass) {
  struct Case {
    const char* name;
    std::function<void(Recorder&)> arm;
    std::string message;
  };
  // The second case throws an int, which carries no text of its own, so the log falls back to the
  // fixed message "Unknown exception".
  const Case cases[] = {
      {"std::exception", [](Recorder& r) { r.throwOnEnter = true; }, "boom on enter"},
      {"other object", [](Recorder& r) { r.onEnter = [] { throw 42; }; }, "Unknown exception"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ResetEverything();
    // Each case needs its own machine and an empty event list, since the lists below are compared
    // as a whole.
    events.clear();
    fsm = std::make_shared<FSM>(Value("Main"));
    StartWithMenu();
    // Arming has to follow StartWithMenu, which replaces the recorder that game points to.
    c.arm(*game);

    fsm->SetState(EScreen::Game, FSM::EStack::Push);
    fsm->Update();
    // Announced as top, then exited and removed, then the former top is announced again.
    EXPECT_THAT(events, ElementsAre("exception " + c.message, "enter Game", "top Menu>Game", "exit Game",
                                    "top Game>Menu"));
    const auto errors = Messages("Error", Platform::ELogLevel::Error);
    ASSERT_THAT(errors, SizeIs(1));
    EXPECT_THAT(errors[0], StartsWith("Game has crashed on Enter()\n" + c.message + "\n"));
    // Exit runs although Enter failed, so an Exit hook has to cope with a state that was only
    // partly entered.
    EXPECT_THAT(Calls({"Enter", "Exit"}), ElementsAre("Game.Enter", "Game.Exit"));
    EXPECT_THAT(StackOf(*fsm), ElementsAre("Menu"));
    EXPECT_TRUE(game->IsDead());
    EXPECT_FALSE(game->Active());
    EXPECT_EQ(game->StackIndex(), -1);

    // A later push brings it back to life.
    game->throwOnEnter = false;
    // Both ways of throwing are switched off, whichever case is running, so the second Enter
    // succeeds.
    game->onEnter = nullptr;
    fsm->SetState(EScreen::Game, FSM::EStack::Push);
    fsm->Update();
    EXPECT_FALSE(game->IsDead());
    EXPECT_THAT(StackOf(*fsm), ElementsAre("Game", "Menu"));
  }
}

// A throwing Exit still takes the state out of the stack, but its active flag and index keep their
// old values. A later push is refused because of them, not because of the stack itself.
TEST_F(FsmFailureTest, StateThatThrowsOnExitStaysFlaggedActiveAndIsRefusedLater) {
  RQTools::RQLog::EnableLogType("FSMDump", true);
  StartWithMenu();
  game->throwOnExit = true;
  fsm->SetState(EScreen::Game, FSM::EStack::Push);
  fsm->Update();
  events.clear();

  game->EndState();
  fsm->Update();
  const auto errors = Messages("Error", Platform::ELogLevel::Error);
  ASSERT_THAT(errors, SizeIs(1));
  EXPECT_THAT(errors[0], StartsWith("Game has crashed on Exit()\nboom on exit\n"));
  EXPECT_THAT(events, ElementsAre("exception boom on exit", "exit Game", "top Game>Menu"));
  EXPECT_THAT(StackOf(*fsm), ElementsAre("Menu"));
  EXPECT_TRUE(game->IsDead());
  EXPECT_TRUE(game->Active());
  // Index 0 is left over from the time Game was on top. The refusal below quotes it as stack(0),
  // while the dump lists Menu at 0.
  EXPECT_EQ(game->StackIndex(), 0);

  // The request is consumed with the error line and a dump of the machine.
  Platform::Headless::ClearConsole();
  fsm->SetState(EScreen::Game, FSM::EStack::Push);
  fsm->Update();
  EXPECT_THAT(
      Errors(),
      ElementsAre("AdvancedFSM.PushStateToStack failed (Main) - Game is already active in stack(0)!"));
  EXPECT_THAT(Messages("FSMDump"), ElementsAre("Menu at 0 - in Stack\nFSM: Main - Name: Main \n"));
  EXPECT_THAT(StackOf(*fsm), ElementsAre("Menu"));
  EXPECT_EQ(fsm->NextStatesCount(), 0u);
}

TEST_F(FsmFailureTest, RequestForAStackedStateIsConsumedWithAnError) {
  StartWithMenu();
  fsm->SetState(EScreen::Game, FSM::EStack::Push);
  fsm->Update();
  journal.clear();

  // Menu lies under Game, so the message names index 1. The empty journal at the end shows that
  // the refusal comes before OnStateWillEnter and Enter are called.
  fsm->SetState(EScreen::Menu, FSM::EStack::Push);
  fsm->Update();
  EXPECT_THAT(
      Errors(),
      ElementsAre("AdvancedFSM.PushStateToStack failed (Main) - Menu is already active in stack(1)!"));
  EXPECT_THAT(StackOf(*fsm), ElementsAre("Game", "Menu"));
  EXPECT_EQ(fsm->NextStatesCount(), 0u);
  EXPECT_THAT(Calls({"Enter", "OnStateWillEnter"}), IsEmpty());
}

TEST_F(FsmFailureTest, RequestsFromHooksDuringAPassWaitForTheNext) {
  // The lock token names the request being carried out, or the top state in a pass without one.
  auto shop = Register(EScreen::Shop);
  StartWithMenu();
  // In this mode SetState runs a pass inside the call, so a hook that calls SetState again meets a
  // lock already taken and the error is logged.
  fsm->SetStateChangeMode(FSM::EMode::Immediate);
  // One ask is enough to end Menu, so the request for Game finishes within its own call and only
  // Shop, queued by the hook, is left for the next Update.
  menu->endAfterAsks = 1;
  menu->onAskForExit = [this] { fsm->SetState(EScreen::Shop, FSM::EStack::Push); };

  fsm->SetState(EScreen::Game);
  EXPECT_THAT(Errors(), ElementsAre(c_Forbidden + "Game"));
  EXPECT_THAT(StackOf(*fsm), ElementsAre("Game"));
  EXPECT_THAT(QueueOf(*fsm), ElementsAre("Shop"));
  fsm->Update();
  EXPECT_THAT(StackOf(*fsm), ElementsAre("Shop", "Game"));

  Platform::Headless::ClearConsole();
  game->onExit = [this] { fsm->SetState(EScreen::Menu, FSM::EStack::Push); };
  game->EndState();
  // Game ends at index 1, below Shop. This pass carries out no request, so the error names the top
  // state, Shop.
  fsm->Update();
  EXPECT_THAT(Errors(), ElementsAre(c_Forbidden + "Shop"));
  EXPECT_THAT(QueueOf(*fsm), ElementsAre("Menu"));
  fsm->Update();
  EXPECT_THAT(StackOf(*fsm), ElementsAre("Menu", "Shop"));
}

// Exceptions from Enter and Exit are caught and logged, but one from AskForExit leaves Update. The
// request stays in the queue and can be tried again.
TEST_F(FsmFailureTest, ExceptionFromAnotherHookReachesTheCallerAndFreesTheLock) {
  StartWithMenu();
  menu->throwOnAsk = true;
  fsm->SetState(EScreen::Game);
  EXPECT_THROW(fsm->Update(), std::logic_error);
  EXPECT_THAT(QueueOf(*fsm), ElementsAre("Game"));

  menu->throwOnAsk = false;
  menu->endAfterAsks = 1;
  // This pass succeeds only if the throwing one released the lock on its way out.
  fsm->Update();
  EXPECT_THAT(Errors(), IsEmpty());
  EXPECT_THAT(StackOf(*fsm), ElementsAre("Game"));
}

TEST_F(FsmFailureTest, OtherMachinesMayChangeFromInsideAPass) {
  // Each machine has its own lock: a hook of one machine's pass may drive another machine.
  auto side = std::make_shared<FSM>(Value("Side"));
  // Immediate mode makes the hook below run a whole pass of Side within Main's pass. With a shared
  // lock, Panel would stay queued and an error would be logged.
  side->SetStateChangeMode(FSM::EMode::Immediate);
  Register(*side, Value("Panel"));
  StartWithMenu();
  game->onEnter = [&side] { side->SetState("Panel"); };
  fsm->SetState(EScreen::Game, FSM::EStack::Push);
  fsm->Update();
  EXPECT_THAT(Errors(), IsEmpty());
  EXPECT_THAT(StackOf(*side), ElementsAre("Panel"));
}

}  // namespace
}  // namespace FsmTests
