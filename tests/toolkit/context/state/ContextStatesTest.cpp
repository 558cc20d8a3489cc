// The context machine's states: which messages each accepts and how it routes them, the moves the
// host asks for with SetState, the end of the wait for synchronisation and of a game.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "tests/toolkit/context/ContextTestSupport.h"
#include "toolkit/context/manager/ContextManager.h"
#include "toolkit/context/manager/UserContext.h"
#include "toolkit/context/message/ContextConst.h"
#include "toolkit/context/net/PlayerData.h"
#include "toolkit/context/state/ContextStates.h"
#include "toolkit/frame/fsm/FSM.h"
#include "toolkit/frame/fsm/FSMState.h"

namespace {

using RQTest::Context::Journal;
using RQTest::Context::Script;
using RQTest::Context::TestCommonMessage;
using RQTest::Context::TestGameMessage;
using RQTest::Context::TestSyncMessage;
using RQTools::FSM;
using RQTools::FSMState;
using RQTools::Value;
using RQTools::Context::ContextManager;
using RQTools::Context::UserContext;
using RQTools::Context::Const::EContextData;
using RQTools::Context::Const::EContextState;
using RQTools::Context::Const::ENetDirection;
using RQTools::Context::State::Context::CommonState;
using RQTools::Context::State::Context::GamingState;
using RQTools::Context::State::Context::WaitForSyncState;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Gives each test a manager with a palette of four colours and one local user. The base SetUp must
// run first, as Manager() is called right after it. No state is set here, so a test starts with
// the manager's own stack, WaitForSync above Common.
class ContextStatesTest : public RQTest::Context::ContextTest {
 protected:
  void SetUp() override {
    ContextTest::SetUp();
    manager = Manager();
    manager->SetAvailableColors(std::make_shared<ContextManager::Palette>(4, Platform::Color{1, 1, 1, 1}));
    manager->AddDefaultUserContext();
    local = manager->LocalUser();
  }

  // The references of the stacked states with the top state first, so that a test can compare the
  // whole stack in one check.
  std::vector<Value> Stack() const {
    std::vector<Value> references;
    for (const auto& state : manager->ContextFsm()->GetStates())
      references.push_back(state->Reference());
    return references;
  }

  // Builds a message of the given type that names the local user as its sender; the direction is
  // left to the test because it decides the routing.
  template <class M>
  std::shared_ptr<M> Message(ENetDirection direction) {
    auto message = std::make_shared<M>();
    message->SetSenderId(local->Id());
    message->SetNetDirection(direction);
    return message;
  }

  std::shared_ptr<ContextManager> manager;
  std::shared_ptr<UserContext> local;
};

TEST_F(ContextStatesTest, EachStateAcceptsItsOwnKindOnly) {
  // The three flags are the answers expected from the Common, WaitForSync and Gaming states, in
  // that order.
  struct Case {
    const char* kind;
    std::shared_ptr<RQTools::Context::Message::MessageBase> message;
    bool common, waiting, gaming;
  };
  const std::vector<Case> cases = {
      {"common", Message<TestCommonMessage>(ENetDirection::NotStored), true, false, false},
      {"sync", Message<TestSyncMessage>(ENetDirection::NotStored), false, true, false},
      {"game", Message<TestGameMessage>(ENetDirection::NotStored), false, false, true},
      {"none", nullptr, false, false, false},
  };
  const auto common = manager->GetState(EContextState::Common);
  const auto waiting = manager->GetState(EContextState::WaitForSync);
  const auto gaming = manager->GetState(EContextState::Gaming);
  // The states are called directly and not through the manager, so each one is asked even when
  // another has accepted the message. Of the 4 x 3 = 12 calls three return true, and a null
  // message is refused by all three states.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    EXPECT_EQ(common->OnNetMessage(c.message, local), c.common);
    EXPECT_EQ(waiting->OnNetMessage(c.message, local), c.waiting);
    EXPECT_EQ(gaming->OnNetMessage(c.message, local), c.gaming);
  }
  EXPECT_EQ(Journal().size(), 3u);  // each accepted message run once by its sender
}

// The message goes through its list form, as it would on arrival, and the manager has to rebuild
// it. WaitForSync is on top and refuses it, then Common below takes it. The refusal by the top
// state alone is no error, hence the empty error list.
TEST_F(ContextStatesTest, ACommonMessageIsRefusedByTheWaitAcceptedByCommonAndRunByTheSender) {
  ASSERT_THAT(Stack(), ElementsAre(Value(EContextState::WaitForSync), Value(EContextState::Common)));
  manager->OnMessage(Message<TestCommonMessage>(ENetDirection::ServerToClient)->ToObjectList(), local);
  EXPECT_THAT(Journal(), ElementsAre("TestCommonMessage from 0"));
  EXPECT_THAT(RQTest::Messages("Error"), IsEmpty());
}

// With the direction Stored the message is accepted but not run: the journal stays empty and the
// sender's count of pending messages becomes 1.
TEST_F(ContextStatesTest, AStoredMessageIsKeptByTheSenderForLater) {
  manager->OnMessage(Message<TestCommonMessage>(ENetDirection::Stored)->ToObjectList(), local);
  EXPECT_TRUE(Journal().empty());
  EXPECT_EQ(local->PendingAsyncMessageCount(), 1u);
}

// The state is built here with the second user as its owner instead of being taken from the
// manager. OnNetMessage still returns true, which means that the message was accepted, not that it
// was run: it is neither queued for sending to all nor written to the journal.
TEST_F(ContextStatesTest, AClientToServerMessageOnADeviceThatIsNoServerGoesNoFurther) {
  auto data = std::make_shared<RQTools::Net::PlayerData>();
  data->SetId(1);
  const auto client = std::dynamic_pointer_cast<UserContext>(manager->CreatePlayerCallback(true, false, data, true));
  const CommonState state(Value(EContextState::Common), client);
  EXPECT_TRUE(const_cast<CommonState&>(state).OnNetMessage(Message<TestCommonMessage>(ENetDirection::ClientToServer), client));
  EXPECT_TRUE(manager->ReliableMessagesToSendToAll().empty());
  EXPECT_TRUE(Journal().empty());
}

TEST_F(ContextStatesTest, SetStateReplacesTheTopUnlessItIsAlreadyThere) {
  // WaitForSync is already on top, so the request changes nothing and no second entry appears.
  manager->SetState(EContextState::WaitForSync);
  EXPECT_THAT(Stack(), ElementsAre(Value(EContextState::WaitForSync), Value(EContextState::Common)));
  // By default the top state is replaced and the states below stay: WaitForSync goes and becomes
  // inactive, while Common remains underneath.
  manager->SetState(EContextState::Gaming);
  EXPECT_THAT(Stack(), ElementsAre(Value(EContextState::Gaming), Value(EContextState::Common)));
  EXPECT_FALSE(manager->GetState(EContextState::WaitForSync)->Active());
  // With Push the former top is kept, so Gaming stays between the new WaitForSync and Common and
  // the stack grows to three.
  manager->SetState(EContextState::WaitForSync, FSM::EStack::Push);
  EXPECT_THAT(Stack(), ElementsAre(Value(EContextState::WaitForSync), Value(EContextState::Gaming),
                                   Value(EContextState::Common)));
  EXPECT_EQ(manager->GetTopStateReference(), EContextState::WaitForSync);
}

// The message marks the state as over at once, but the stack changes only in the following Update.
// Until then the finished state can still be looked at, as the check of IsOver does.
TEST_F(ContextStatesTest, AnEndSyncMessageEndsTheWaitAtTheNextUpdate) {
  Script().endSync = true;
  manager->OnMessage(Message<TestSyncMessage>(ENetDirection::ServerToClient)->ToObjectList(), local);
  EXPECT_THAT(Journal(), ElementsAre("TestSyncMessage from 0"));
  EXPECT_TRUE(manager->GetState(EContextState::WaitForSync)->IsOver());
  manager->Update();
  EXPECT_THAT(Stack(), ElementsAre(Value(EContextState::Common)));
}

// Follows a game from start to end with two machines: the board's own and the context machine of
// the manager. The gaming state watches one state of the board and ends after that state has
// become inactive.
TEST_F(ContextStatesTest, AGameEndsOnceItsGameStateIsNoLongerActive) {
  const auto board = std::make_shared<FSM>(Value("Board"));
  // In this mode SetState takes effect at once, so Play is active before the gaming state is told
  // about it.
  board->SetStateChangeMode(FSM::EMode::Immediate);
  board->RegisterState(std::make_shared<FSMState>(Value("Play")));
  board->SetState(Value("Play"));
  // The board has to be linked before ReceiveData, which looks up the name "Play" in the linked
  // game machine; without a link it logs an error and keeps no state.
  manager->LinkFsmToUserContextes(board);
  manager->SetState(EContextState::Gaming);
  const auto gaming = std::dynamic_pointer_cast<GamingState>(manager->GetState(EContextState::Gaming));
  const Value args[] = {Value("Play")};
  gaming->ReceiveData(Value(EContextData::GameState), args);
  ASSERT_EQ(gaming->GameState(), board->GetState(Value("Play")));

  // While Play is active an update must leave the stack alone; this rules out that Gaming would
  // have ended anyway.
  manager->Update();
  EXPECT_THAT(Stack(), ElementsAre(Value(EContextState::Gaming), Value(EContextState::Common)));
  board->GetState(Value("Play"))->EndState();
  board->Update();                  // Play leaves the board's stack
  manager->Update();                // the gaming state sees it and is over
  manager->Update();                // the machine removes it
  EXPECT_THAT(Stack(), ElementsAre(Value(EContextState::Common)));
  // The gaming state also lets go of the board's state when it ends, so a later game does not
  // start with the old one.
  EXPECT_FALSE(gaming->GameState());
}

// Three calls give only two error lines: an empty argument list and a name that cannot be found
// are errors, while data under another reference is passed over in silence. No board is linked in
// this test, so even "Play" cannot be found.
TEST_F(ContextStatesTest, TheGamingStateRefusesDataThatNamesNoState) {
  const auto gaming = std::dynamic_pointer_cast<GamingState>(manager->GetState(EContextState::Gaming));
  const Value play[] = {Value("Play")};
  gaming->ReceiveData(Value(EContextData::GameState), {});
  gaming->ReceiveData(Value(EContextData::GameState), play);  // no game machine
  gaming->ReceiveData(Value("Other"), play);                 // another reference: ignored
  EXPECT_FALSE(gaming->GameState());
  EXPECT_THAT(RQTest::Messages("Error"),
              ElementsAre("GamingState.ReceiveData() failed - no game state was given",
                          "GamingState.ReceiveData() failed - 'Play' is not a state of the game machine"));
}

// The exit depends on the next state given: null leaves the state running, a real state marks it
// as over. The call takes a raw pointer, and the state it points to stays owned by shared
// pointers.
TEST_F(ContextStatesTest, AStateAskedToExitForANextStateIsOver) {
  const auto common = manager->GetState(EContextState::Common);
  common->AskForExit(nullptr);
  EXPECT_FALSE(common->IsOver());
  common->AskForExit(manager->GetState(EContextState::Gaming).get());
  EXPECT_TRUE(common->IsOver());
}

}  // namespace
