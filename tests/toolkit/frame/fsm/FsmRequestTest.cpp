// Change requests: the queue and stack options, consent, the one-change-per-pass rule, the
// request forms and defaults, registration and the queries.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/toolkit/frame/FsmTestSupport.h"

namespace FsmTests {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using Strings = std::vector<std::string>;

using FsmRequestTest = FsmTest;

// --- One change per pass ------------------------------------------------------------------------

TEST_F(FsmRequestTest, DefaultModeCarriesOutOneRequestPerUpdate) {
  // Two requests are queued before the first pass, so the test can watch them being taken in
  // order: Menu by the first Update, Game by the second.
  Register(EScreen::Menu);
  Register(EScreen::Game);
  EXPECT_TRUE(fsm->IsOver());

  fsm->SetState(EScreen::Menu);
  fsm->SetState(EScreen::Game, FSM::EStack::Push);
  EXPECT_THAT(Calls({"Enter"}), IsEmpty());
  EXPECT_THAT(QueueOf(*fsm), ElementsAre("Menu", "Game"));
  // The stack is still empty here. IsOver also counts the queue, so waiting requests are enough to
  // make it false.
  EXPECT_FALSE(fsm->IsOver());

  fsm->Update();
  EXPECT_THAT(StackOf(*fsm), ElementsAre("Menu"));
  EXPECT_THAT(QueueOf(*fsm), ElementsAre("Game"));

  fsm->Update();
  EXPECT_THAT(StackOf(*fsm), ElementsAre("Game", "Menu"));
  EXPECT_THAT(QueueOf(*fsm), IsEmpty());
  EXPECT_THAT(Calls({"Enter"}), ElementsAre("Menu.Enter", "Game.Enter"));
}

TEST_F(FsmRequestTest, ImmediateModeCarriesOutEachRequestAtItsCall) {
  Register(EScreen::Menu);
  Register(EScreen::Game);
  // From here on SetState does the work itself; the test never calls Update.
  fsm->SetStateChangeMode(FSM::EMode::Immediate);

  fsm->SetState(EScreen::Menu);
  EXPECT_THAT(StackOf(*fsm), ElementsAre("Menu"));
  fsm->SetState(EScreen::Game, FSM::EStack::Push);
  EXPECT_THAT(StackOf(*fsm), ElementsAre("Game", "Menu"));
  EXPECT_TRUE(fsm->NextStates().empty());
}

TEST_F(FsmRequestTest, RequestFromEnterWaitsForTheNextPassInBothModes) {
  // The name at the end is Menu, the request being carried out while its Enter makes the forbidden
  // call, not Game, which is the state asked for.
  const std::string forbidden =
      "You're trying to change the state at a forbidden time (AskForExit(), IsOver() or Exit() for "
      "instance). "
      "The new state should be processed on next Update.  | Menu";
  struct Case {
    FSM::EMode mode;
    Strings errors;
  };
  // Both modes postpone the request, but only the immediate one logs an error, because there a
  // request normally takes effect at its call. With one frame of delay, waiting is the normal
  // course.
  const Case cases[] = {{FSM::EMode::Immediate, {forbidden}}, {FSM::EMode::OneFrameDelay, {}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(RQTools::EnumName(c.mode));
    ResetEverything();
    fsm = std::make_shared<FSM>(Value("Main"));
    fsm->SetStateChangeMode(c.mode);
    auto menu = Register(EScreen::Menu);
    Register(EScreen::Game);
    menu->onEnter = [this] { fsm->SetState(EScreen::Game, FSM::EStack::Push); };

    fsm->SetState(EScreen::Menu);
    // In immediate mode SetState has already pushed Menu. Another Update would carry out the
    // request for Game as well, and the checks on the stack and the queue would fail.
    if (c.mode == FSM::EMode::OneFrameDelay) fsm->Update();
    EXPECT_THAT(StackOf(*fsm), ElementsAre("Menu"));
    EXPECT_THAT(QueueOf(*fsm), ElementsAre("Game"));
    EXPECT_EQ(Messages("Error", Platform::ELogLevel::Error), c.errors);

    fsm->Update();
    EXPECT_THAT(StackOf(*fsm), ElementsAre("Game", "Menu"));
  }
}

// --- Queue and stack options ----------------------------------------------------------------------

TEST_F(FsmRequestTest, QueueClearDropsEveryWaitingRequest) {
  Register(EScreen::Menu);
  Register(EScreen::Game);
  Register(EScreen::Shop);
  fsm->SetState(EScreen::Menu);
  fsm->SetState(EScreen::Game);
  // The queue option is applied when the request is made: Menu and Game are dropped and the queue
  // goes from two entries to one before a pass has run.
  fsm->SetState(EScreen::Shop, FSM::EQueue::Clear);
  EXPECT_THAT(QueueOf(*fsm), ElementsAre("Shop"));

  fsm->Update();
  // The second update gives a leftover request the chance to show itself; the list of Enter calls
  // then proves that there was none.
  fsm->Update();
  EXPECT_THAT(StackOf(*fsm), ElementsAre("Shop"));
  EXPECT_THAT(Calls({"Enter"}), ElementsAre("Shop.Enter"));
}

TEST_F(FsmRequestTest, ClearRequestAsksAgainOnEveryPassUntilTheStateEnds) {
  auto menu = Register(EScreen::Menu);
  Register(EScreen::Game);
  menu->refuseMoves = true;
  // Menu refuses each move, so only its own end can let Game in. It ends at the third ask, which
  // makes the first two updates fail and the third succeed.
  menu->endAfterAsks = 3;
  fsm->SetState(EScreen::Menu);
  fsm->Update();
  journal.clear();

  // Without options the request takes the default stack option, Clear, which asks the states in
  // the stack to exit.
  fsm->SetState(EScreen::Game);
  fsm->Update();
  fsm->Update();
  EXPECT_THAT(StackOf(*fsm), ElementsAre("Menu"));
  EXPECT_THAT(QueueOf(*fsm), ElementsAre("Game"));
  // The wish to exit outlasts the pass: Menu has been asked twice, is still in the stack and stays
  // marked until it leaves.
  EXPECT_TRUE(menu->NeedToExit());

  fsm->Update();
  EXPECT_THAT(StackOf(*fsm), ElementsAre("Game"));
  // The third ask ends Menu: it is removed before the move, so nobody is left to consent.
  EXPECT_THAT(Calls({"AskForExit", "CanMoveTo", "Exit", "Enter"}),
              ElementsAre("Menu.AskForExit(Game)", "Menu.CanMoveTo(Game)", "Menu.AskForExit(Game)",
                          "Menu.CanMoveTo(Game)", "Menu.AskForExit(Game)", "Menu.Exit", "Game.Enter"));
  EXPECT_FALSE(menu->NeedToExit());
  EXPECT_FALSE(menu->Active());
  EXPECT_EQ(menu->StackIndex(), -1);
}

TEST_F(FsmRequestTest, StackOptionDecidesWhoIsAskedAndWhetherTheRequestWaits) {
  // Each case names the state that refuses to move and the calls expected in the first pass. The
  // last field tells whether the request gets through in spite of the refusal.
  struct Case {
    FSM::EStack stack;
    EScreen refuser;
    Strings asked;
    Strings consents;
    bool movesAtOnce;
  };
  // With Clear, Game refuses first and Menu is still asked, so one refusal does not cut the round
  // short. With Push nobody is asked, and Game's refusal has no effect.
  const Case cases[] = {
      {FSM::EStack::Clear,
       EScreen::Game,
       {"Game.AskForExit(Shop)", "Menu.AskForExit(Shop)"},
       {"Game.CanMoveTo(Shop)", "Menu.CanMoveTo(Shop)"},
       false},
      // Only the top is asked to exit, but the state below must consent too.
      {FSM::EStack::Replace,
       EScreen::Menu,
       {"Game.AskForExit(Shop)"},
       {"Game.CanMoveTo(Shop)", "Menu.CanMoveTo(Shop)"},
       false},
      {FSM::EStack::Push, EScreen::Game, {}, {}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(RQTools::EnumName(c.stack));
    ResetEverything();
    journal.clear();
    fsm = std::make_shared<FSM>(Value("Main"));
    auto menu = Register(EScreen::Menu);
    auto game = Register(EScreen::Game);
    Register(EScreen::Shop);
    fsm->SetState(EScreen::Menu);
    fsm->Update();
    fsm->SetState(EScreen::Game, FSM::EStack::Push);
    fsm->Update();
    (c.refuser == EScreen::Game ? game : menu)->refuseMoves = true;
    // Building the stack leaves entries of its own, which must not be counted among the asks for
    // Shop.
    journal.clear();

    fsm->SetState(EScreen::Shop, c.stack);
    fsm->Update();
    EXPECT_EQ(Calls({"AskForExit"}), c.asked);
    EXPECT_EQ(Calls({"CanMoveTo"}), c.consents);
    if (!c.movesAtOnce) {
      EXPECT_THAT(StackOf(*fsm), ElementsAre("Game", "Menu"));
      EXPECT_THAT(QueueOf(*fsm), ElementsAre("Shop"));
      // Either state may be the refuser, so both are released; the waiting request then goes
      // through on the next update without being made again.
      game->refuseMoves = menu->refuseMoves = false;
      fsm->Update();
    }
    // Nobody ended, so the asked states stay below the new top.
    EXPECT_THAT(StackOf(*fsm), ElementsAre("Shop", "Game", "Menu"));
  }
}

TEST_F(FsmRequestTest, RequestAtTheBottomLeavesTheTopAlone) {
  auto menu = Register(EScreen::Menu);
  auto game = Register(EScreen::Game);
  RecordEvents();
  fsm->SetState(EScreen::Menu);
  fsm->Update();
  // Recording began before Menu was pushed, so its events are dropped here and only those of the
  // request at the bottom remain.
  events.clear();
  journal.clear();

  // The last argument places Game below the stack, at index 1. Menu keeps index 0, so neither a
  // move nor a change of the top is reported, but the entering itself still is.
  fsm->SetState(EScreen::Game, FSM::EStack::Push, false);
  fsm->Update();
  EXPECT_THAT(StackOf(*fsm), ElementsAre("Menu", "Game"));
  EXPECT_EQ(menu->StackIndex(), 0);
  EXPECT_EQ(game->StackIndex(), 1);
  EXPECT_THAT(Calls({"FrontToBack", "BackToFront", "OnTopStateChanged"}), IsEmpty());
  EXPECT_THAT(events, ElementsAre("enter Game"));
}

// --- Exit options and volatile states --------------------------------------------------------------

TEST_F(FsmRequestTest, ExitOptionUnregisterShutsTheStateDownWhenItLeaves) {
  auto menu = Register(EScreen::Menu);
  auto game = Register(EScreen::Game);
  fsm->SetState(EScreen::Menu, FSM::EStack::Push);
  // This form gives only the exit option, so the stack option is the default Clear. Menu is asked
  // to exit, does not end and stays below Game.
  fsm->SetState(EScreen::Game, FSM::EExit::Unregister);
  fsm->Update();
  fsm->Update();
  journal.clear();

  menu->EndState();
  game->EndState();
  // Both states leave in this one pass, from the top down. Game's exit option shuts it down
  // directly after its Exit, before Menu is exited.
  fsm->Update();
  EXPECT_THAT(Calls({"Exit", "Shutdown"}), ElementsAre("Game.Exit", "Game.Shutdown", "Menu.Exit"));
  EXPECT_FALSE(fsm->IsStateRegistered(EScreen::Game));
  EXPECT_EQ(game->Fsm(), nullptr);
  EXPECT_TRUE(fsm->IsStateRegistered(EScreen::Menu));
  // Menu was requested without an exit option. The default, DoNothing, leaves it registered and
  // bound, so it can be requested again.
  EXPECT_EQ(menu->Fsm(), fsm.get());
}

TEST_F(FsmRequestTest, VolatileStateIsBoundAtOnceAndShutDownWhenItLeaves) {
  auto popup = std::make_shared<Recorder>(Value("Popup"), journal);
  // The state is linked to the machine within this call, before a pass has run, but it never
  // enters the table of registered states.
  fsm->SetVolatileState(popup, FSM::EQueue::Push, FSM::EStack::Push, true);
  EXPECT_EQ(popup->Fsm(), fsm.get());
  // The name is put together from the state's class, the kind of its reference and the reference
  // itself; for a text reference the kind is String.
  EXPECT_EQ(popup->Name(), "Recorder - String.Popup");
  EXPECT_FALSE(fsm->IsStateRegistered("Popup"));
  ASSERT_EQ(fsm->NextStatesCount(), 1u);
  // The caller passes no exit option. The machine sets Unregister itself, and this is what shuts
  // the popup down when it leaves.
  EXPECT_EQ(fsm->NextStates()[0]->Exit, FSM::EExit::Unregister);

  fsm->Update();
  EXPECT_THAT(StackOf(*fsm), ElementsAre("Popup"));
  popup->EndState();
  fsm->Update();
  // The full life of a volatile state, with a single Initialize and a single Shutdown. It is also
  // told of its own entering and of becoming the top.
  EXPECT_THAT(journal, ElementsAre("Popup.Initialize", "Popup.Enter", "Popup.OnStateHasEntered(Popup)",
                                   "Popup.OnTopStateChanged(Popup)", "Popup.FrontUpdate", "Popup.Exit",
                                   "Popup.Shutdown"));
  EXPECT_EQ(popup->Fsm(), nullptr);
  EXPECT_TRUE(fsm->IsOver());
}

TEST_F(FsmRequestTest, VolatileStateLeavesARegisteredStateOfTheSameReference) {
  auto menu = Register(EScreen::Menu);
  // The twin has the same reference as the registered Menu but is another object. A removal that
  // went by the reference alone would take Menu out of the table when the twin leaves.
  auto twin = std::make_shared<Recorder>(Value(EScreen::Menu), journal);
  fsm->SetVolatileState(twin, FSM::EQueue::Push, FSM::EStack::Push, true);
  fsm->Update();
  twin->EndState();
  fsm->Update();
  EXPECT_EQ(twin->Fsm(), nullptr);
  EXPECT_EQ(fsm->GetState(EScreen::Menu), menu);
  EXPECT_EQ(menu->Fsm(), fsm.get());
}

TEST_F(FsmRequestTest, NullVolatileStateIsRefused) {
  fsm->SetVolatileState(nullptr, FSM::EQueue::Push, FSM::EStack::Push, true);
  EXPECT_THAT(Errors(), ElementsAre("AdvancedFSM.SetState(newState) is invalid"));
  // IsOver covers the queue as well as the stack, so this also shows that no empty record was
  // queued.
  EXPECT_TRUE(fsm->IsOver());
}

// --- Request forms and defaults --------------------------------------------------------------------

TEST_F(FsmRequestTest, ShortFormsTakeTheMissingOptionsFromTheDefaults) {
  using Q = FSM::EQueue;
  using S = FSM::EStack;
  using E = FSM::EExit;
  // The form names list the arguments passed: q, s and e for the queue, stack and exit options,
  // top for the flag. The other fields are what the queued record has to hold.
  struct Case {
    const char* form;
    std::function<void(FSM&)> request;
    Q queue;
    S stack;
    E exit;
    bool onTop;
  };
  const Value game = EScreen::Game;
  const Case cases[] = {
      {"q s e top", [&](FSM& f) { f.SetState(game, Q::Push, S::Push, E::DoNothing, false); }, Q::Push,
       S::Push, E::DoNothing, false},
      {"q s e", [&](FSM& f) { f.SetState(game, Q::Push, S::Push, E::DoNothing); }, Q::Push, S::Push,
       E::DoNothing, true},
      {"q s", [&](FSM& f) { f.SetState(game, Q::Push, S::Push); }, Q::Push, S::Push, E::Unregister, true},
      {"q s top", [&](FSM& f) { f.SetState(game, Q::Push, S::Push, false); }, Q::Push, S::Push, E::Unregister,
       false},
      {"q", [&](FSM& f) { f.SetState(game, Q::Push); }, Q::Push, S::Replace, E::Unregister, true},
      {"q top", [&](FSM& f) { f.SetState(game, Q::Push, false); }, Q::Push, S::Replace, E::Unregister, false},
      {"s", [&](FSM& f) { f.SetState(game, S::Push); }, Q::Clear, S::Push, E::Unregister, true},
      {"s top", [&](FSM& f) { f.SetState(game, S::Push, false); }, Q::Clear, S::Push, E::Unregister, false},
      {"e", [&](FSM& f) { f.SetState(game, E::DoNothing); }, Q::Clear, S::Replace, E::DoNothing, true},
      {"e top", [&](FSM& f) { f.SetState(game, E::DoNothing, false); }, Q::Clear, S::Replace, E::DoNothing,
       false},
      {"none", [&](FSM& f) { f.SetState(game); }, Q::Clear, S::Replace, E::Unregister, true},
      {"top", [&](FSM& f) { f.SetState(game, false); }, Q::Clear, S::Replace, E::Unregister, false},
  };
  auto state = Register(EScreen::Game);
  // Defaults that differ from every explicit option above.
  fsm->SetDefaultOption(Q::Clear);
  // The contrast shows where a value came from. The form "s" passes only Push, so its record must
  // hold Clear and Unregister from the defaults set here.
  fsm->SetDefaultOption(S::Replace);
  fsm->SetDefaultOption(E::Unregister);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.form);
    // Forms that pass Q::Push append, so without this the count would grow and entry 0 would
    // belong to an earlier case.
    fsm->ClearNextStates();
    c.request(*fsm);
    ASSERT_EQ(fsm->NextStatesCount(), 1u);
    const FSM::CState& record = *fsm->NextStates()[0];
    EXPECT_EQ(record.State(), state);
    EXPECT_EQ(record.Queue, c.queue);
    EXPECT_EQ(record.Stack, c.stack);
    EXPECT_EQ(record.Exit, c.exit);
    // The flag has no setting among the defaults used here; a form that leaves it out puts the
    // state on top.
    EXPECT_EQ(record.PushOnTop, c.onTop);
  }
}

TEST_F(FsmRequestTest, LogicalPresetsSetTheDefaultOptions) {
  struct Case {
    FSM::ELogical logical;
    FSM::EStack stack;
  };
  const Case cases[] = {{FSM::ELogical::Simple, FSM::EStack::Clear},
                        {FSM::ELogical::Pool, FSM::EStack::Push},
                        {FSM::ELogical::Sequential, FSM::EStack::Replace}};
  for (const Case& c : cases) {
    SCOPED_TRACE(RQTools::EnumName(c.logical));
    // Queue and exit are set to values that no preset uses, so the checks hold only if the preset
    // overwrites them in each round.
    fsm->SetDefaultOption(FSM::EQueue::Clear);
    fsm->SetDefaultOption(FSM::EExit::Unregister);
    fsm->SetDefaultLogical(c.logical);
    EXPECT_EQ(fsm->DefaultChange().Queue, FSM::EQueue::Push);
    EXPECT_EQ(fsm->DefaultChange().Stack, c.stack);
    EXPECT_EQ(fsm->DefaultChange().Exit, FSM::EExit::DoNothing);
  }

  // Clear marks the queue option: a known preset would turn it back to Push. The stack option is
  // still Replace from Sequential, the last case, so an unknown preset is seen to change nothing.
  fsm->SetDefaultOption(FSM::EQueue::Clear);
  fsm->SetDefaultLogical(static_cast<FSM::ELogical>(9));
  EXPECT_EQ(fsm->DefaultChange().Queue, FSM::EQueue::Clear);
  EXPECT_EQ(fsm->DefaultChange().Stack, FSM::EStack::Replace);
}

TEST_F(FsmRequestTest, RequestsAreLoggedWithTheirOptions) {
  RQTools::RQLog::EnableLogType("FSM", true);
  RQTools::RQLog::EnableLogType("FSMState", true);
  Register(EScreen::Menu);
  fsm->SetState(EScreen::Menu);
  // The same state may wait more than once, as requests are not compared when queued: the count
  // goes from 1 to 2. The next call clears the queue first and ends at 1 again.
  fsm->SetState(EScreen::Menu, FSM::EQueue::Push, FSM::EStack::Replace);
  fsm->SetState(EScreen::Menu, FSM::EQueue::Clear, FSM::EStack::Push);
  EXPECT_THAT(
      Messages("FSM"),
      ElementsAre(
          "AddNextState - next: Menu | next.Queue: Push | next.Stack: Clear | m_NextStates.count: 1",
          "AddNextState - next: Menu | next.Queue: Push | next.Stack: Replace | m_NextStates.count: 2",
          "AddNextState - next: Menu | next.Queue: Clear | next.Stack: Push | m_NextStates.count: 1"));
  EXPECT_THAT(Messages("FSMState"), ElementsAre("Set State Menu", "Set State Menu", "Set State Menu"));
}

TEST_F(FsmRequestTest, UnknownOrNullRegisteredStateQueuesNothing) {
  RQTools::RQLog::EnableLogType("FSMDump", true);
  Register(EScreen::Menu);
  // Shop is not registered yet, so the lookup itself fails. The second half of the test covers a
  // reference that is found but has no state behind it.
  fsm->SetState(EScreen::Shop);
  EXPECT_THAT(Messages("Error", Platform::ELogLevel::Error),
              ElementsAre("AdvancedFSM.SetState() failed - unknown state: Shop"));

  Platform::Headless::ClearConsole();
  // The entry is written straight into the table, because RegisterState refuses a null state and
  // could not create this situation.
  fsm->States().Set(EScreen::Shop, nullptr);
  fsm->SetState(EScreen::Shop);
  EXPECT_THAT(Errors(), ElementsAre("AdvancedFSM.SetState(Shop) is invalid"));
  // The dump counts the null entry too, hence "2 states", and prints it as null instead of failing
  // on it.
  EXPECT_THAT(Messages("FSMDump"), ElementsAre("2 states\nMenu:\t\tRecorder\nShop:\t\tnull\n"));
  EXPECT_TRUE(fsm->IsOver());
}

TEST_F(FsmRequestTest, RemoveStateDropsTheChosenQueuedRequests) {
  struct Case {
    std::function<void(FSM&)> remove;
    const char* name;
    Strings left;
  };
  // Each case starts from Menu, Game, Menu, Shop, Menu. First drops entry 0, Last drops entry 4,
  // and All, which is also the default, leaves only Game and Shop. The other entries keep their
  // order.
  const Case cases[] = {
      {[](FSM& f) { f.RemoveState(EScreen::Menu, FSM::ERemoving::First); },
       "First",
       {"Game", "Menu", "Shop", "Menu"}},
      {[](FSM& f) { f.RemoveState(EScreen::Menu, FSM::ERemoving::Last); },
       "Last",
       {"Menu", "Game", "Menu", "Shop"}},
      {[](FSM& f) { f.RemoveState(EScreen::Menu, FSM::ERemoving::All); }, "All", {"Game", "Shop"}},
      {[](FSM& f) { f.RemoveState(EScreen::Menu); }, "default", {"Game", "Shop"}},
      // Another enumeration's member with the same name and number is another reference.
      {[](FSM& f) { f.RemoveState(ELayer::Menu); },
       "other enumeration",
       {"Menu", "Game", "Menu", "Shop", "Menu"}},
  };
  Register(EScreen::Menu);
  Register(EScreen::Game);
  Register(EScreen::Shop);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The queue is rebuilt for each case. The loop leaves the queue option to the default, Push,
    // so the five requests pile up in order.
    fsm->ClearNextStates();
    for (EScreen s : {EScreen::Menu, EScreen::Game, EScreen::Menu, EScreen::Shop, EScreen::Menu})
      fsm->SetState(s, FSM::EStack::Push);
    c.remove(*fsm);
    EXPECT_EQ(QueueOf(*fsm), c.left);
  }

  // The last case removed nothing, so five requests are waiting. A value outside the enumeration
  // is logged by its number and leaves all five in place.
  fsm->RemoveState(EScreen::Menu, static_cast<FSM::ERemoving>(7));
  EXPECT_THAT(Messages("Error", Platform::ELogLevel::Error), ElementsAre("7 is not implemented yet"));
  EXPECT_EQ(fsm->NextStatesCount(), 5u);

  fsm->ClearNextStates();
  EXPECT_TRUE(fsm->IsOver());
}

// --- Registration ------------------------------------------------------------------------------------

TEST_F(FsmRequestTest, RegistrationBindsInitialisesAndKeepsReferencesApart) {
  // The three references share the text Menu but differ in kind: two enumerations and a string.
  // Each must get its own entry and find its own state again.
  auto menu = Register(EScreen::Menu);
  auto layerMenu = Register(ELayer::Menu);
  auto textMenu = Register(Value("Menu"));
  // Initialize runs during the registration, before a state is requested. The entries look alike
  // because the recorder writes only the text of its reference.
  EXPECT_THAT(journal, ElementsAre("Menu.Initialize", "Menu.Initialize", "Menu.Initialize"));
  EXPECT_EQ(fsm->States().Count(), 3u);
  EXPECT_EQ(fsm->GetState(EScreen::Menu), menu);
  EXPECT_EQ(fsm->GetState(ELayer::Menu), layerMenu);
  EXPECT_EQ(fsm->GetState("Menu"), textMenu);
  EXPECT_EQ(layerMenu->Fsm(), fsm.get());
  EXPECT_EQ(layerMenu->Name(), "Recorder - ELayer.Menu");
  EXPECT_FALSE(fsm->IsStateRegistered(ELayer::Game));
  // A null reference is simply not registered; asking for it is allowed and gives false.
  EXPECT_FALSE(fsm->IsStateRegistered(Value()));
  EXPECT_EQ(fsm->GetState(EScreen::Game), nullptr);
}

TEST_F(FsmRequestTest, RegistrationRefusalsChangeNothing) {
  auto other = std::make_shared<FSM>(Value("Other"));
  Register(EScreen::Menu);
  struct Case {
    const char* name;
    std::function<std::shared_ptr<FSMState>()> make;
    std::string line;
  };
  // The first line ends after the dash because there is no state to name; the others end with the
  // class of the refused state.
  const Case cases[] = {
      {"null state", [] { return nullptr; }, "State is null, this is prohibited! - "},
      {"null reference", [this] { return std::make_shared<Recorder>(Value(), journal); },
       "State reference is null, this is prohibited! - Recorder"},
      {"duplicate", [this] { return std::make_shared<Recorder>(Value(EScreen::Menu), journal); },
       "State is already referenced, this is prohibited! - Recorder"},
      {"other machine", [&] { return Register(*other, EScreen::Game); },
       "State is referenced on several FSM, this is prohibited! - Recorder"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::shared_ptr<FSMState> candidate = c.make();
    // The last case arrives bound to the other machine and has to stay bound to it; the unbound
    // candidates have to stay unbound.
    FSM* formerLink = candidate ? candidate->Fsm() : nullptr;
    Platform::Headless::ClearConsole();
    // Clearing must come after make(), because registering with the other machine writes an
    // Initialize entry of its own.
    journal.clear();

    fsm->RegisterState(candidate);
    // These refusals are read at the Plain level, while failed requests such as an unknown state
    // are logged at the Error level.
    EXPECT_THAT(Messages("Error", Platform::ELogLevel::Plain), ElementsAre(c.line));
    EXPECT_EQ(fsm->States().Count(), 1u);
    EXPECT_THAT(journal, IsEmpty());
    if (candidate) {
      EXPECT_EQ(candidate->Fsm(), formerLink);
    }
  }
}

TEST_F(FsmRequestTest, UnregisterStateShutsTheRecordsStateDown) {
  auto menu = Register(EScreen::Menu);
  journal.clear();
  fsm->UnregisterState(nullptr);
  auto record = std::make_shared<FSM::CState>();
  // A record without a state is ignored just like a null record.
  fsm->UnregisterState(record);
  EXPECT_THAT(journal, IsEmpty());

  record->SetState(menu);
  fsm->UnregisterState(record);
  // Menu was never pushed, so it is shut down without an Exit.
  EXPECT_THAT(journal, ElementsAre("Menu.Shutdown"));
  EXPECT_FALSE(fsm->IsStateRegistered(EScreen::Menu));
  EXPECT_EQ(menu->Fsm(), nullptr);
}

// --- Queries -------------------------------------------------------------------------------------------

TEST_F(FsmRequestTest, QueriesGiveNoneOutsideTheLists) {
  auto menu = Register(EScreen::Menu);
  auto game = Register(EScreen::Game);
  EXPECT_EQ(fsm->TopState(), nullptr);
  EXPECT_TRUE(fsm->TopStateReference().IsNull());
  fsm->SetState(EScreen::Menu);
  fsm->Update();
  // No update follows, so Menu is in the stack and Game only in the queue. Each query can then be
  // checked against the list it must not look at.
  fsm->SetState(EScreen::Game, FSM::EStack::Push);

  EXPECT_EQ(fsm->TopState(), menu);
  EXPECT_EQ(fsm->TopStateReference(), Value(EScreen::Menu));
  EXPECT_EQ(fsm->StateStackCount(), 1u);
  EXPECT_EQ(fsm->GetStackState(), menu);
  EXPECT_EQ(fsm->GetStackState(1), nullptr);
  // An index past the end or below zero gives null and logs nothing, as the check for errors
  // further down confirms.
  EXPECT_EQ(fsm->GetStackState(-1), nullptr);
  EXPECT_EQ(fsm->GetNextState(), game);
  EXPECT_EQ(fsm->GetNextState(1), nullptr);
  EXPECT_EQ(fsm->GetNextState(-1), nullptr);

  EXPECT_TRUE(fsm->IsStateRunning(EScreen::Menu));
  EXPECT_FALSE(fsm->IsStateRunning(EScreen::Game));
  // ELayer::Menu has the same name as the running state but belongs to another enumeration, so it
  // does not match.
  EXPECT_FALSE(fsm->IsStateRunning(ELayer::Menu));
  EXPECT_TRUE(fsm->IsNextState(EScreen::Game));
  EXPECT_FALSE(fsm->IsNextState(EScreen::Menu));
  EXPECT_THAT(Errors(), IsEmpty());

  // A null reference also gives false, but unlike a reference that is merely absent it is logged
  // as an error.
  EXPECT_FALSE(fsm->IsStateRunning(Value()));
  EXPECT_FALSE(fsm->IsNextState(Value()));
  EXPECT_THAT(Messages("Error", Platform::ELogLevel::Error),
              ElementsAre("FSMState.IsStateRunning() failed - reference is null",
                          "FSMState.IsNextState() failed - reference is null"));
}

TEST_F(FsmRequestTest, ProfilingBracketsTheCallsIntoStatesOnlyWhileOn) {
  // This machine writes its profiling marks into the journal the states use, so the comparison
  // shows exactly which calls lie between a Begin and its End.
  auto machine = std::make_shared<RecordingFsm>(Value("Main"), journal);
  // Profiling has to be on before the registration for Initialize to be bracketed too.
  machine->SetProfileStatesAtUpdates(true);
  Register(*machine, EScreen::Menu);
  machine->SetState(EScreen::Menu);
  machine->Update();
  machine->FixedUpdate();
  // Enter, Initialize and the updates are bracketed; the notifications OnStateHasEntered and
  // OnTopStateChanged are not. The marks name the state's class and the general step, Update,
  // where the hook called is FrontUpdate.
  EXPECT_THAT(journal,
              ElementsAre("Begin Recorder.Initialize", "Menu.Initialize", "End", "Begin Recorder.Enter",
                          "Menu.Enter", "End", "Menu.OnStateHasEntered(Menu)", "Menu.OnTopStateChanged(Menu)",
                          "Begin Recorder.Update", "Menu.FrontUpdate", "End", "Begin Recorder.FixedUpdate",
                          "Menu.FrontFixedUpdate", "End"));

  machine->SetProfileStatesAtUpdates(false);
  journal.clear();
  machine->Update();
  // The marks are gone but the calls remain. CanMoveTo(null) appears because this pass has no
  // request, whereas the first update carried one out on an empty stack.
  EXPECT_THAT(journal, ElementsAre("Menu.CanMoveTo(null)", "Menu.FrontUpdate"));
}

}  // namespace
}  // namespace FsmTests
