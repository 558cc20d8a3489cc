// The state base: construction and names, the default hooks' lines, and sub-machines.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/toolkit/frame/FsmTestSupport.h"

namespace FsmTests {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

using FsmStateTest = FsmTest;

// A state built without a reference is legal and reports nothing, unlike one built on an explicit
// null Value, which logs an error. An index of -1 stands for being on no stack, and IsOver is
// already true although the state has never been entered.
TEST_F(FsmStateTest, NewStateIsOverInactiveAndUnstacked) {
  const auto state = std::make_shared<PlainState>();
  EXPECT_EQ(state->StackIndex(), -1);
  EXPECT_TRUE(state->IsOver());
  EXPECT_FALSE(state->Active());
  EXPECT_FALSE(state->NeedToExit());
  EXPECT_FALSE(state->IsDead());
  EXPECT_EQ(state->Name(), "");
  EXPECT_EQ(state->Fsm(), nullptr);
  EXPECT_TRUE(state->Reference().IsNull());
  EXPECT_FALSE(state->IsTopStateSelf());
  EXPECT_THAT(Errors(), IsEmpty());
}

TEST_F(FsmStateTest, NullReferencesAreReportedButObjectsAreBuilt) {
  // Each of the three steps adds one error in this order: the state's constructor, the machine's
  // constructor, then Initialize. None of them throws, so the objects stay usable enough for the
  // next call.
  const auto state = std::make_shared<PlainState>(Value());
  const FSM machine{Value()};
  state->Initialize();
  EXPECT_THAT(Messages("Error", Platform::ELogLevel::Error),
              ElementsAre("FSMState must have a non null reference identifier is invalid",
                          "FSM must have a non null reference identifier is invalid",
                          "FSMState.Reference is invalid"));
}

TEST_F(FsmStateTest, InitializeNamesTheStateAfterItsTypeAndReference) {
  struct Case {
    Value reference;
    const char* name;
  };
  // The name is built as type, then reference type, then value. The reference type keeps equal
  // values apart: EScreen.Menu and ELayer.Menu differ, and the integer 7 becomes Int32.7.
  const Case cases[] = {{EScreen::Menu, "PlainState - EScreen.Menu"},
                        {ELayer::Menu, "PlainState - ELayer.Menu"},
                        {Value("Popup"), "PlainState - String.Popup"},
                        {Value(7), "PlainState - Int32.7"}};
  for (const Case& c : cases) {
    const auto state = std::make_shared<PlainState>(c.reference);
    state->Initialize();
    EXPECT_EQ(state->Name(), c.name);
  }
}

TEST_F(FsmStateTest, MachineIsNamedAfterItsReferenceUnlessNamed) {
  // A machine takes the bare value as its name, so EScreen::Menu gives "Menu" where a state would
  // give "PlainState - EScreen.Menu".
  EXPECT_EQ(FSM(EScreen::Menu).Name(), "Menu");
  EXPECT_EQ(FSM(Value("Application")).Name(), "Application");
  // An explicit name replaces the displayed name alone; the reference that identifies the machine
  // stays "Ctx".
  const FSM named(Value("Ctx"), "Contexts");
  EXPECT_EQ(named.Name(), "Contexts");
  EXPECT_EQ(named.Reference(), Value("Ctx"));
}

TEST_F(FsmStateTest, DefaultHooksWriteTheirLines) {
  // The expected lines belong to the FSMState log type, so it is switched on before the first
  // state is registered.
  RQTools::RQLog::EnableLogType("FSMState", true);
  auto a = std::make_shared<PlainState>(Value("A"));
  auto b = std::make_shared<PlainState>(Value("B"));
  fsm->RegisterState(a);
  fsm->RegisterState(b);
  fsm->SetState("A");
  fsm->Update();
  // Moving to B does not take A off the stack: A is asked, B is entered, and A then gets
  // FrontToBack instead of Exit. A's Exit line comes last of the machine's lines, once EndState
  // has marked it and another Update has run.
  fsm->SetState("B");
  fsm->Update();
  a->EndState();
  fsm->Update();
  // From here the hooks are called directly, without the machine. A null next state must be
  // printed as "null" and not dereferenced.
  a->AskForExit(nullptr);
  a->Reset();
  a->Shutdown();
  EXPECT_THAT(
      Messages("FSMState"),
      ElementsAre("Set State A", "Enter: PlainState - String.A",
                  "OnTopStateChanged: PlainState - String.A | \ntopState: PlainState - String.A",
                  "Set State B", "AskForExit: PlainState - String.A | \nnextState: PlainState - String.B",
                  "Enter: PlainState - String.B", "FrontToBack: PlainState - String.A",
                  "OnTopStateChanged: PlainState - String.B | \ntopState: PlainState - String.B",
                  "OnTopStateChanged: PlainState - String.A | \ntopState: PlainState - String.B",
                  "Exit: PlainState - String.A", "AskForExit: PlainState - String.A | \nnextState: null",
                  "Reset: PlainState - String.A", "ClearSubFsms: PlainState - String.A",
                  "Shutdown: PlainState - String.A"));
  // The default consent needs a next state.
  EXPECT_TRUE(a->CanMoveTo(b.get()));
  // Both CanMoveTo calls run after A's shutdown, so the default answer depends on the argument and
  // not on A still belonging to a machine.
  EXPECT_FALSE(a->CanMoveTo(nullptr));
  EXPECT_EQ(a->Fsm(), nullptr);
}

TEST_F(FsmStateTest, EndStateBeforeAPushHasNoLastingEffect) {
  auto menu = Register(EScreen::Menu);
  // EndState marks the state as over before it is on the stack. The push that follows has to clear
  // that mark, or the state would leave again as soon as it was entered.
  menu->EndState();
  fsm->SetState(EScreen::Menu);
  fsm->Update();
  // One Update enters Menu; the second gives the machine a chance to remove a state that still
  // counts as over, which must not happen.
  fsm->Update();
  EXPECT_FALSE(menu->IsOver());
  EXPECT_THAT(StackOf(*fsm), ElementsAre("Menu"));
}

// --- Sub-machines -----------------------------------------------------------------------------------

TEST_F(FsmStateTest, PushSubFsmAttachesInitialisesAndKeepsOrder) {
  auto owner = Register(EScreen::Game);
  auto first = std::make_shared<RecordingFsm>(Value("First"), journal);
  auto second = std::make_shared<RecordingFsm>(EScreen::Menu, journal);
  // Clearing here leaves just what the two pushes write.
  journal.clear();
  owner->PushSubFsm(first);
  // Passing false skips FsmInitialize, so the journal holds a line for First alone. The parent
  // link, the table entry and the place in the list are set all the same.
  owner->PushSubFsm(second, false);
  EXPECT_THAT(journal, ElementsAre("First.FsmInitialize"));
  EXPECT_EQ(first->Parent(), owner.get());
  EXPECT_EQ(second->Parent(), owner.get());
  // The table finds a sub-machine by its reference, whether a string or an enumeration member,
  // while the list keeps the order of the pushes.
  EXPECT_EQ(owner->SubFsms().Get("First"), first);
  EXPECT_EQ(owner->SubFsms().Get(EScreen::Menu), second);
  ASSERT_EQ(owner->SubFsmsList().size(), 2u);
  EXPECT_EQ(owner->SubFsmsList()[0], first);
  EXPECT_EQ(owner->SubFsmsList()[1], second);
}

TEST_F(FsmStateTest, PushSubFsmRefusalsChangeNothing) {
  auto owner = Register(EScreen::Game);
  owner->PushSubFsm(std::make_shared<FSM>(Value("Flow")));
  journal.clear();
  // This is a different object with the reference "Flow", so the refusal rests on the reference
  // and not on the pointer.
  auto duplicate = std::make_shared<RecordingFsm>(Value("Flow"), journal);
  auto unnamed = std::make_shared<RecordingFsm>(Value(), journal);
  // Building a machine on a null reference reports an error of its own, which must not mix with
  // the three refusals below.
  Platform::Headless::ClearConsole();

  owner->PushSubFsm(nullptr);
  owner->PushSubFsm(duplicate);
  owner->PushSubFsm(unnamed);
  EXPECT_THAT(
      Errors(),
      ElementsAre(
          "AdvancedFSMState.PushSubFsm() - fsm is invalid",
          "AdvancedFSMState.PushSubFsm() - a sub FSM is already referenced as Flow, this is prohibited!",
          "AdvancedFSMState.PushSubFsm() - fsm.Reference is invalid"));
  // A refused machine is neither initialised nor given a parent, and the "Flow" pushed first keeps
  // its place in both the table and the list.
  EXPECT_THAT(journal, IsEmpty());
  EXPECT_EQ(duplicate->Parent(), nullptr);
  EXPECT_EQ(owner->SubFsms().Count(), 1u);
  EXPECT_EQ(owner->SubFsmsList().size(), 1u);
}

TEST_F(FsmStateTest, RemoveSubFsmDetachesWithOrWithoutShutdown) {
  auto owner = Register(EScreen::Game);
  auto kept = std::make_shared<RecordingFsm>(Value("Kept"), journal);
  auto closed = std::make_shared<RecordingFsm>(Value("Closed"), journal);
  owner->PushSubFsm(kept);
  owner->PushSubFsm(closed);
  journal.clear();

  // Passing false removes the machine from the table and the list but leaves its parent link as it
  // was. With true, FsmShutdown runs and the link is null afterwards.
  EXPECT_EQ(owner->RemoveSubFsm("Kept", false), kept);
  EXPECT_EQ(kept->Parent(), owner.get());
  EXPECT_EQ(owner->RemoveSubFsm("Closed", true), closed);
  EXPECT_EQ(closed->Parent(), nullptr);
  EXPECT_THAT(journal, ElementsAre("Closed.FsmShutdown"));
  EXPECT_TRUE(owner->SubFsms().Empty());
  EXPECT_TRUE(owner->SubFsmsList().empty());

  // Asking for a name that is no longer there is a normal case and returns null quietly. A null
  // identifier and an entry without a machine return null too, but each reports an error.
  EXPECT_EQ(owner->RemoveSubFsm("Kept", true), nullptr);
  EXPECT_THAT(Errors(), IsEmpty());
  EXPECT_EQ(owner->RemoveSubFsm(Value(), true), nullptr);
  // The null entry is written straight into the table because PushSubFsm refuses a null machine.
  owner->SubFsms().Set("Ghost", nullptr);
  EXPECT_EQ(owner->RemoveSubFsm("Ghost", true), nullptr);
  EXPECT_THAT(Errors(), ElementsAre("FSMState.RemoveSubFsm.identifier is invalid",
                                    "FSMState.RemoveSubFsm: Ghost is invalid"));
}

TEST_F(FsmStateTest, ClearSubFsmsShutsDownInOrderOnlyWhenAsked) {
  auto owner = Register(EScreen::Game);
  auto a = std::make_shared<RecordingFsm>(Value("A"), journal);
  auto b = std::make_shared<RecordingFsm>(Value("B"), journal);
  owner->PushSubFsm(a, false);
  owner->PushSubFsm(b, false);
  journal.clear();
  owner->ClearSubFsms(false);
  EXPECT_THAT(journal, IsEmpty());
  EXPECT_TRUE(owner->SubFsmsList().empty());

  // The same two machines can be pushed again, since the first clear emptied the table and their
  // references no longer count as duplicates.
  owner->PushSubFsm(a, false);
  owner->PushSubFsm(b, false);
  // Shutdown follows the order of the pushes, A before B.
  owner->ClearSubFsms(true);
  EXPECT_THAT(journal, ElementsAre("A.FsmShutdown", "B.FsmShutdown"));
  EXPECT_TRUE(owner->SubFsms().Empty());
}

TEST_F(FsmStateTest, SubMachineOutlivingItsStateLosesTheLink) {
  auto flow = std::make_shared<FSM>(Value("Flow"));
  {
    auto owner = std::make_shared<PlainState>(Value("Owner"));
    // The test keeps its own shared pointer to the sub-machine, so flow survives the block while
    // the state is destroyed. Parent() gives a raw pointer, so the dying state has to reset it or
    // it would dangle.
    owner->PushSubFsm(flow);
    EXPECT_EQ(flow->Parent(), owner.get());
  }
  EXPECT_EQ(flow->Parent(), nullptr);
}

}  // namespace
}  // namespace FsmTests
