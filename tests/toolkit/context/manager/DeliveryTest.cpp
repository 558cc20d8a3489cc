// The context manager's messages: queues and retention, the single-device round trip in one flush,
// the client's sequence check, unhandled messages, the readiness barrier with its held message,
// and the envelopes that must not be trusted or that change the manager while they are delivered.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/toolkit/context/ContextTestSupport.h"
#include "toolkit/context/manager/ContextManager.h"
#include "toolkit/context/manager/UserContext.h"
#include "toolkit/context/message/ContextConst.h"
#include "toolkit/context/net/NetData.h"
#include "toolkit/context/net/PlayerData.h"
#include "toolkit/context/state/ContextBaseState.h"
#include "toolkit/core/log/RQLog.h"
#include "toolkit/frame/fsm/FSM.h"

namespace {

using RQTest::Context::Journal;
using RQTest::Context::Script;
using RQTest::Context::TestCommonMessage;
using RQTest::Context::TestGameMessage;
using RQTest::Context::TestSyncMessage;
using RQTools::EPlayerType;
using RQTools::Value;
using RQTools::ValueList;
using RQTools::Context::ContextManager;
using RQTools::Context::UserContext;
using RQTools::Context::Const::EContextState;
using RQTools::Context::Const::ENetDirection;
using RQTools::Context::Message::MessageBase;
using RQTools::Net::NetData;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::StartsWith;

using Bytes = std::vector<std::uint8_t>;

// A test message with a sequence id, as a server would have sent it.
std::shared_ptr<ValueList> Sequenced(int sequenceId) {
  // The id is narrowed to a byte, so callers stay within 0 to 255. The result is the list form
  // that OnMessage() takes, which lets a test feed the receiver without passing through the
  // sending side and its numbering.
  TestCommonMessage message;
  message.SetSenderId(0);
  message.SetNetDirection(ENetDirection::ServerToClient);
  message.SetSequenceId(static_cast<std::uint8_t>(sequenceId));
  return message.ToObjectList();
}

std::shared_ptr<RQTools::Net::PlayerData> Data(int id) {
  auto data = std::make_shared<RQTools::Net::PlayerData>();
  data->SetId(id);
  data->SetName("Player " + std::to_string(id));
  return data;
}

// The tests drive the manager from both ends: SendMessage() with a flush for the whole route, or
// OnMessage() and ReceiveData() for the receiving half alone. The journal records the messages
// that were run, and the error list shows why the others were not.
class DeliveryTest : public RQTest::Context::ContextTest {
 protected:
  void SetUp() override {
    ContextTest::SetUp();
    manager = Manager();
    ASSERT_TRUE(manager);
    // Eight colours are enough for the users made here. Without a palette each new user would log
    // a colour error, and many tests compare the complete list of errors.
    manager->SetAvailableColors(std::make_shared<ContextManager::Palette>(8, Platform::Color{1, 1, 1, 1}));
  }

  // The single device's local server.
  std::shared_ptr<UserContext> LocalServer() {
    // The first default user is local and server at once, so both halves of a message's route
    // happen in this one manager.
    manager->AddDefaultUserContext();
    return manager->LocalUser();
  }
  // A local user on a device that is not the server.
  std::shared_ptr<UserContext> LocalClient() {
    // The flags say local player, not server, and single device. The user therefore receives as a
    // client does, while the manager has no server role and does not number messages.
    manager->CreatePlayerCallback(true, false, Data(0), true);
    return manager->LocalUser();
  }

  std::shared_ptr<ContextManager> manager;
};

TEST_F(DeliveryTest, AClientToServerMessageMakesItsRoundTripInOneFlush) {
  const auto local = LocalServer();
  // The second argument chooses the queue: true sends towards the server, false sends from the
  // server to all.
  local->SendMessage(std::make_shared<TestCommonMessage>(), true);
  ASSERT_EQ(manager->ReliableMessagesToSendToServer().size(), 1u);
  EXPECT_TRUE(Journal().empty());  // retained until the flush
  // The flush delivers the server queue first. The local server accepts the message and sends it
  // again to all, which puts it in the other queue, and that queue is emptied by the same call.
  // Only this second delivery runs the message, hence one journal line and not two.
  manager->FlushData();
  EXPECT_THAT(Journal(), ElementsAre("TestCommonMessage from 0"));
  EXPECT_TRUE(manager->ReliableMessagesToSendToServer().empty());
  EXPECT_TRUE(manager->ReliableMessagesToSendToAll().empty());
  // On the server this is the next number to give: the re-sent message took 0, which leaves 1.
  EXPECT_EQ(manager->SequenceId(), 1);  // the re-sent message was numbered
  EXPECT_THAT(RQTest::Messages("Error"), IsEmpty());
}

TEST_F(DeliveryTest, AMessageTheServerFindsInvalidIsAcceptedButNotResent) {
  const auto local = LocalServer();
  // The server's validity check stands between the two legs. A message failing it never reaches
  // the queue to all, so it is neither run nor numbered, and the counter stays at 0.
  Script().valid = false;
  local->SendMessage(std::make_shared<TestCommonMessage>(), true);
  manager->FlushData();
  EXPECT_TRUE(Journal().empty());
  EXPECT_EQ(manager->SequenceId(), 0);
  EXPECT_THAT(RQTest::Messages("Error"), IsEmpty());
}

TEST_F(DeliveryTest, RetainedMessagesWaitForTheUpdateAndOthersGoAtOnce) {
  const auto local = LocalServer();
  local->SendMessage(std::make_shared<TestCommonMessage>(), false);
  EXPECT_EQ(manager->ReliableMessagesToSendToAll().size(), 1u);
  Platform::Headless::Step(3);  // the application does not tick the manager
  EXPECT_TRUE(Journal().empty());
  // Update() flushes the queues, so retained messages wait for whoever calls it.
  manager->Update();
  EXPECT_THAT(Journal(), ElementsAre("TestCommonMessage from 0"));

  Journal().clear();
  // Without retention SendMessage() does the delivery itself, so both legs are complete before the
  // call returns.
  manager->SetRetainMessages(false);
  local->SendMessage(std::make_shared<TestCommonMessage>(), true);
  EXPECT_THAT(Journal(), ElementsAre("TestCommonMessage from 0"));
}

TEST_F(DeliveryTest, TheSentMessageIsDumpedWhenItsCategoryIsOn) {
  const auto local = LocalServer();
  RQTools::RQLog::EnableLogType(ContextManager::c_NetTag, true);
  local->SendMessage(std::make_shared<TestCommonMessage>(), false);
  // The second group holds sender id and direction, here sender 0; the test on unknown directions
  // shows [-1, 7] for a message without sender and with direction 7. The last group is [1, 0] for
  // a message numbered 0 and a plain [0] for one without a number.
  EXPECT_THAT(RQTest::Messages("CtxMsg"), ElementsAre("SendMessage: TestCommonMessage - [[0, 7], [0, 1], [], [1, 0]]"));
}

TEST_F(DeliveryTest, TheServerNumbersItsMessagesAndWrapsAfter255) {
  const auto local = LocalServer();
  std::vector<int> numbers;
  // Two more than the 256 values of a byte, to see the wrap and the step after it: message 255
  // gets 255, message 256 gets 0 and message 257 gets 1. Nothing is flushed, so the numbers are
  // given when a message is sent, not when it is delivered.
  for (int i = 0; i < 258; ++i) {
    auto message = std::make_shared<TestCommonMessage>();
    local->SendMessage(message, false);
    numbers.push_back(message->SequenceId());
  }
  EXPECT_EQ(numbers[0], 0);
  EXPECT_EQ(numbers[255], 255);
  EXPECT_EQ(numbers[256], 0);
  EXPECT_EQ(numbers[257], 1);
}

TEST_F(DeliveryTest, AClientAcceptsTheNextSequenceIdAcross255AndRefusesAGap) {
  LocalClient();
  // The first id received is accepted whatever it is and starts the sequence. From then on each
  // must follow the last: 254, 255, then 0 after the byte wraps.
  manager->OnMessage(Sequenced(254), nullptr);
  manager->OnMessage(Sequenced(255), nullptr);
  manager->OnMessage(Sequenced(0), nullptr);
  EXPECT_EQ(Journal().size(), 0u);  // no sender to run them: accepted and routed, nothing more
  EXPECT_TRUE(manager->SequenceInitialized());
  // On a client this is the last id accepted, whereas on the server it is the next one to give.
  EXPECT_EQ(manager->SequenceId(), 0);
  EXPECT_THAT(RQTest::Messages("Error"), IsEmpty());

  // After 0 the client awaits 1, so 2 is refused. The counter stays at 0, which means that 1 is
  // still the awaited id.
  manager->OnMessage(Sequenced(2), nullptr);
  EXPECT_EQ(manager->SequenceId(), 0);
  EXPECT_THAT(RQTest::Messages("Error"),
              ElementsAre("Sequence received: 2 awaited: 1 message: RQTest.Context.TestCommonMessage\n"
                          "This error might be due to a null ref"));
}

TEST_F(DeliveryTest, AfterSequenceId255TheAwaitedNumberIsWrittenAs256) {
  LocalClient();
  manager->OnMessage(Sequenced(255), nullptr);
  // The text prints the last id plus one without wrapping, 255 + 1 = 256, although the id that
  // would be accepted here is 0, as the test above shows.
  manager->OnMessage(Sequenced(7), nullptr);
  EXPECT_THAT(RQTest::Messages("Error"), ElementsAre(HasSubstr("Sequence received: 7 awaited: 256 ")));
}

TEST_F(DeliveryTest, TheSequenceIsNotCheckedForMessagesOfAClientSender) {
  const auto local = LocalClient();
  // With a user that is no server as sender, the ids 3 and 9 both pass despite the gap, and the
  // sequence is not even started. There is also a sender to run the messages now, so they reach
  // the journal.
  manager->OnMessage(Sequenced(3), local);
  manager->OnMessage(Sequenced(9), local);
  EXPECT_THAT(Journal(), ElementsAre("TestCommonMessage from 0", "TestCommonMessage from 0"));
  EXPECT_FALSE(manager->SequenceInitialized());
}

TEST_F(DeliveryTest, MessagesNoStateAcceptsAreUnhandled) {
  LocalServer();
  RQTools::RQLog::EnableLogType(RQTools::FSM::c_TagDump, true);
  // The message type is known, but its state is missing: only WaitForSync and Common are stacked.
  TestGameMessage game;  // no gaming state on the stack
  game.SetSenderId(0);
  manager->OnMessage(game.ToObjectList(), manager->LocalUser());
  // This header names no known message, so no message can be built from it and the name at the end
  // of its error line is empty.
  const auto unknown = std::make_shared<ValueList>(ValueList{Value(std::make_shared<ValueList>(ValueList{Value(0), Value(55)}))});
  manager->OnMessage(unknown, manager->LocalUser());
  EXPECT_THAT(RQTest::Messages("Error"),
              ElementsAre("Unhandled message: [[2, 8], [0, 0], [], [0]] - message: RQTest.Context.TestGameMessage",
                          "Unhandled message: [[0, 55]] - message: "));
  const std::string stack = "WaitForSync at 0 - in Stack\nCommon at 1 - in Stack\nFSM: CtxFsm - Name: CtxFsm \n";
  // The stack is dumped once for each unhandled message, which helps to see which state was
  // missing. The top state is listed first.
  EXPECT_THAT(RQTest::Messages("FSMDump"), ElementsAre(stack, stack));
}

TEST_F(DeliveryTest, AMessageFailingItsChecksumIsDropped) {
  LocalServer();
  auto message = std::make_shared<TestCommonMessage>();
  message->SetNetDirection(ENetDirection::ServerToClient);
  // The list is written while checksums are off and read once they are on, so the order of these
  // two lines is what makes the message fail. The reader looks for an element that was never
  // written, which gives the first error, and the dropped message gives the second.
  const auto list = message->ToObjectList();
  MessageBase::SetChecksum(true);  // expected by the receiver only
  manager->OnMessage(list, manager->LocalUser());
  EXPECT_TRUE(Journal().empty());
  EXPECT_THAT(RQTest::Messages("Error"),
              ElementsAre(StartsWith("TestCommonMessage - Trying to pop object of type 'System.Int32' at idx 1"),
                          "Checksum failed on message: RQTest.Context.TestCommonMessage"));
}

TEST_F(DeliveryTest, DirectionsOutsideTheFourAreRefusedWhereverTheyAppear) {
  const auto local = LocalServer();
  auto message = std::make_shared<TestCommonMessage>();
  // The cast makes a value that the enumeration does not name, as could arrive in a received list.
  message->SetNetDirection(static_cast<ENetDirection>(7));
  // The sending side must put such a message in neither queue, since the direction is what chooses
  // between them.
  manager->SendMessage(message);
  EXPECT_TRUE(manager->ReliableMessagesToSendToAll().empty());
  EXPECT_TRUE(manager->ReliableMessagesToSendToServer().empty());
  // The same message is given straight to the receiver, which has to refuse the direction by
  // itself and then reports the message as unhandled.
  manager->OnMessage(message->ToObjectList(), local);
  EXPECT_THAT(RQTest::Messages("Error"),
              ElementsAre("Unhandled NetDirection: 7", "Unhandled NetDirection: 7",
                          StartsWith("Unhandled message: [[0, 7], [-1, 7], [], [0]]")));
}

TEST_F(DeliveryTest, ASenderThatIsNoUserContextIsRefused) {
  LocalServer();
  // This peer fulfils the network interface and even calls itself a server, so being no
  // UserContext is the one thing left to refuse it for.
  class Peer : public RQTools::Net::INetworkable {
   public:
    void OnEnter() override {}
    void OnLeave() override {}
    void OnError(std::string_view) override {}
    void SetLocalServer(bool, bool) override {}
    void ReceiveData(std::string_view, std::span<const std::uint8_t>, const std::shared_ptr<INetworkable>&) override {}
    bool IsLocalPlayer() const override { return false; }
    bool IsServer() const override { return true; }
    const std::shared_ptr<RQTools::Net::PlayerData>& PlayerDatas() const override { return m_Data; }
    void SetPlayerDatas(std::shared_ptr<RQTools::Net::PlayerData> data) override { m_Data = std::move(data); }

   private:
    std::shared_ptr<RQTools::Net::PlayerData> m_Data;
  };
  // The message itself is well formed; it must not be run on behalf of a sender that the manager
  // cannot treat as a user.
  manager->OnMessage(Sequenced(0), std::make_shared<Peer>());
  EXPECT_TRUE(Journal().empty());
  EXPECT_THAT(RQTest::Messages("Error"),
              ElementsAre("ContextManager.OnMessage() failed - the sender is not a user context"));
}

TEST_F(DeliveryTest, EnvelopesWithAnotherReferenceOrBrokenBytesAreDropped) {
  const auto local = LocalServer();
  // A complete, valid envelope, so that the first call below can fail on nothing but its
  // reference.
  const Bytes envelope = [] {
    NetData data("GameRef");
    data.PushData(Value(Sequenced(0)));
    return data.Serialize();
  }();
  local->ReceiveData("Other", envelope, local);
  // These two buffers carry the expected reference, so they get past that check and are stopped by
  // their content. Neither may lead to a message being run.
  local->ReceiveData("GameRef", Bytes{0x04, 0x00, 0x00}, local);
  local->ReceiveData("GameRef", Bytes{0x04, 0x00, 0x00, 0x00, 0x00, 0x00}, local);
  EXPECT_TRUE(Journal().empty());
  EXPECT_THAT(RQTest::Messages("Error"),
              ElementsAre("Unknow message reference: Other",
                          "NetData.ExtractListFromMessage - error detected in byte buffer: GameRef",
                          "UserContext.ReceiveData failed to extract datas - reference: GameRef - buffer: System.Byte[]"));
  EXPECT_THAT(RQTest::Messages("Warning"),
              ElementsAre("NetData.ExtractListFromMessage - a message without body was received as: GameRef"));
}

TEST_F(DeliveryTest, AnEnvelopeElementThatIsNoMessageListIsDroppedAlone) {
  const auto local = LocalServer();
  NetData data("GameRef");
  // The bad element comes first on purpose: the loop must report index 0 and go on, so that the
  // good message after it is still run.
  data.PushData(Value(5));
  data.PushData(Value(Sequenced(0)));
  local->ReceiveData("GameRef", data.Serialize(), local);
  EXPECT_THAT(Journal(), ElementsAre("TestCommonMessage from 0"));
  EXPECT_THAT(RQTest::Messages("Error"),
              ElementsAre("UserContext.ReceiveData() failed - envelope element 0 is a System.Int32, not a message list"));
}

TEST_F(DeliveryTest, WithoutALocalUserTheLoopBackEnvelopeIsDroppedWithAnError) {
  // A fake user makes this a single device without making a local user, which is the receiver that
  // a looped-back envelope needs.
  manager->AddFakeUserContext(EPlayerType::Human);  // single device, but no local user
  ASSERT_TRUE(manager->SingleDevice());
  ASSERT_FALSE(manager->LocalUser());
  auto message = std::make_shared<TestCommonMessage>();
  message->SetNetDirection(ENetDirection::ServerToClient);
  manager->SendMessage(message);
  manager->FlushData();
  // The queue is emptied although nobody took the envelope, so the next flush does not try it
  // again or repeat the error.
  EXPECT_TRUE(manager->ReliableMessagesToSendToAll().empty());
  EXPECT_THAT(RQTest::Messages("Error"),
              ElementsAre("ContextManager.FlushData() failed - there is no local user to deliver the envelope to"));
}

TEST_F(DeliveryTest, EnvelopesForTheNetworkAreBuiltAndDropped) {
  ContextManager& m = *manager;
  // Together these two users describe a real client: the local one is no server, and the server is
  // a user on another device.
  m.CreatePlayerCallback(true, false, Data(0), false);  // a local user, no single device
  m.CreatePlayerCallback(false, true, Data(1), false);  // the server elsewhere
  ASSERT_FALSE(m.SingleDevice());
  m.LocalUser()->SendMessage(std::make_shared<TestCommonMessage>(), true);
  m.FlushData();
  // An envelope meant for another device is not looped back to the local user. The queue must
  // still be emptied, or it would grow with each message.
  EXPECT_TRUE(m.ReliableMessagesToSendToServer().empty());
  EXPECT_TRUE(Journal().empty());
  EXPECT_THAT(RQTest::Messages("Error"), IsEmpty());
}

// A message that ends the game while its envelope is delivered: the users are cleared, the messages
// after it are reported one by one, and nothing that still runs is freed.
TEST_F(DeliveryTest, AMessageThatEndsTheGameMidEnvelopeStopsTheDeliveryCleanly) {
  const auto local = LocalServer();
  manager->AddDefaultUserContext();
  // The message is journalled before this hook runs, so a size of 1 means the first message. It
  // makes the local user leave, which clears all the users while the envelope loop is still going.
  Script().execute = [this](MessageBase&) {
    if (Journal().size() == 1) manager->LocalUser()->OnLeave();
  };
  // Three messages in one envelope: the first is run, and the other two find the user without a
  // manager, hence two error lines.
  for (int i = 0; i < 3; ++i)
    local->SendMessage(std::make_shared<TestCommonMessage>(), false);
  manager->FlushData();
  EXPECT_THAT(Journal(), ElementsAre("TestCommonMessage from 0"));
  EXPECT_TRUE(manager->Contextes().empty());
  EXPECT_FALSE(manager->ContextFsm());
  EXPECT_THAT(RQTest::Messages("Error"),
              ElementsAre("UserContext.ReceiveData failed - ContextManager is null: GameRef - buffer: System.Byte[]",
                          "UserContext.ReceiveData failed - ContextManager is null: GameRef - buffer: System.Byte[]"));
  manager->Update();  // nothing left to do
  // The manager must be usable again afterwards: the next default user starts a new game.
  manager->AddDefaultUserContext();
  EXPECT_EQ(manager->Contextes().size(), 1u);
}

// A state on top that accepts common messages too: both it and the common state run the message,
// and when the first run clears the users the common state, no longer stacked, is not offered it.
class GreedyState : public RQTools::Context::State::Context::ContextBaseState {
 public:
  RQ_DYNAMIC_TYPE_NAME(RQTest.Context, GreedyState)
  GreedyState(Value reference, UserContextPtr context) : ContextBaseState(std::move(reference), std::move(context)) {}
};

TEST_F(DeliveryTest, TwoStatesAcceptingAMessageBothRunItUnlessTheFirstClearsTheUsers) {
  const auto local = LocalServer();
  const auto fsm = manager->ContextFsm();
  fsm->RegisterState(std::make_shared<GreedyState>(Value("Greedy"), local));
  // Pushed, not set, so that WaitForSync and Common stay below it and the stack holds three
  // states.
  fsm->SetState(Value("Greedy"), RQTools::FSM::EStack::Push);
  ASSERT_EQ(fsm->StateStackCount(), 3u);
  local->SendMessage(std::make_shared<TestCommonMessage>(), false);
  manager->FlushData();
  // Acceptance by one state does not end the search: the message is offered down the stack, and
  // both the greedy and the common state run it.
  EXPECT_THAT(Journal(), ElementsAre("TestCommonMessage from 0", "TestCommonMessage from 0"));

  Journal().clear();
  // Now the first run clears the users and with them the machine, in the middle of the walk down
  // the stack. The common state must not be offered the message any more, hence a single line and
  // no error.
  Script().execute = [this](MessageBase&) { manager->LocalUser()->OnLeave(); };
  local->SendMessage(std::make_shared<TestCommonMessage>(), false);
  manager->FlushData();
  EXPECT_THAT(Journal(), ElementsAre("TestCommonMessage from 0"));
  EXPECT_FALSE(manager->ContextFsm());
  EXPECT_THAT(RQTest::Messages("Error"), IsEmpty());
}

TEST_F(DeliveryTest, TheBarrierHoldsItsMessageUntilEveryRealUserIsReady) {
  const auto local = LocalServer();
  // A fake user cannot report itself ready, so the barrier must not wait for it.
  manager->AddFakeUserContext(EPlayerType::LocalAI);
  // The callback returns the network interface; the cast is needed to reach the user's own
  // members.
  const auto remote = std::dynamic_pointer_cast<UserContext>(
      manager->CreatePlayerCallback(false, false, Data(2), false));
  RQTools::RQLog::EnableLogType(ContextManager::c_SyncTag, true);
  manager->WaitForOtherUsers(std::make_shared<TestCommonMessage>());
  EXPECT_TRUE(manager->IsWaitingForOthers());
  manager->Update();
  EXPECT_TRUE(manager->IsWaitingForOthers());  // the local and the remote user are not ready

  // The result tells whether this call completed the barrier. It is false for the local user
  // because the remote one is still missing, and true for the remote user, the last one awaited.
  EXPECT_FALSE(manager->AUserIsReady(local->Id()));
  EXPECT_TRUE(manager->AUserIsReady(remote->Id()));
  EXPECT_FALSE(manager->IsWaitingForOthers());
  EXPECT_FALSE(manager->WaitingForMsg());
  // The flags are taken back when the barrier falls, otherwise the next barrier would find
  // everyone ready from this one.
  for (const auto& uc : manager->Contextes())
    EXPECT_FALSE(uc->Ready());
  // The fall of the barrier only sends the held message; with retention on, it still needs a flush
  // to be delivered.
  manager->FlushData();
  EXPECT_THAT(Journal(), ElementsAre("TestCommonMessage from 0"));  // sent by the local user
  EXPECT_THAT(RQTest::Messages("NetSync"), ElementsAre("AUserIsReady - Local 0 Id:0", "AUserIsReady - Player 2 Id:2"));
}

TEST_F(DeliveryTest, TheBarrierFallsAtTheUpdateOnceAllAreReady) {
  LocalServer();
  manager->AddFakeUserContext(EPlayerType::LocalAI);
  manager->WaitForOtherUsers(std::make_shared<TestCommonMessage>());
  // Setting the flag directly does not test the barrier, unlike AUserIsReady(), so it stands until
  // the next update looks at it.
  manager->LocalUser()->SetReady(true);
  // The update checks the barrier before it flushes. In the other order the held message would
  // stay queued until the following update.
  manager->Update();
  EXPECT_FALSE(manager->IsWaitingForOthers());
  EXPECT_THAT(Journal(), ElementsAre("TestCommonMessage from 0"));  // sent, then flushed by the same update
}

TEST_F(DeliveryTest, TheBarrierRefusesWhatDoesNotFitItsState) {
  LocalServer();
  // Stopping without a wait in progress is reported and changes nothing.
  manager->StopWaitingForOtherUsers();
  manager->WaitForOtherUsers(std::make_shared<TestCommonMessage>());
  // A second wait is refused while the first one stands; the error names the refused message, not
  // the one already held.
  manager->WaitForOtherUsers(std::make_shared<TestGameMessage>());
  // An unknown id is reported and gives false, so it cannot complete the barrier.
  EXPECT_FALSE(manager->AUserIsReady(42));
  // This stop is legitimate: it ends the wait and lets go of the held message even though nobody
  // was ready.
  manager->StopWaitingForOtherUsers();
  EXPECT_FALSE(manager->IsWaitingForOthers());
  EXPECT_FALSE(manager->WaitingForMsg());
  // With no wait in progress the server answers true, although no user was marked ready.
  EXPECT_TRUE(manager->AllUsersAreReady());
  EXPECT_THAT(RQTest::Messages("Error"),
              ElementsAre("StopWaitingForOtherUsers's been asked but we were not waiting for others",
                          "WaitForOtherUsers's been asked but previous waiting was not over, there an issue with logic "
                          "in here - RQTest.Context.TestGameMessage",
                          "UserContext(42) is invalid"));
}

TEST_F(DeliveryTest, WhileAGameAndTheWaitAreStackedUsersWithAGameMachineCountAsReady) {
  LocalServer();
  const auto remote = std::dynamic_pointer_cast<UserContext>(
      manager->CreatePlayerCallback(false, false, Data(1), false));
  manager->CreatePlayerCallback(false, false, Data(2), false);
  // Users 0 and 1 get a game machine and user 2 does not, which is the difference that the barrier
  // looks at below.
  manager->LinkFsmToUserContext(std::make_shared<RQTools::FSM>(Value("Board")), manager->LocalUser());
  manager->LinkFsmToUserContext(std::make_shared<RQTools::FSM>(Value("Board 1")), remote);
  manager->SetState(EContextState::Gaming);
  // The wait is pushed on top of the game so that both states are stacked; a plain SetState would
  // not keep the game below it.
  manager->SetState(EContextState::WaitForSync, RQTools::FSM::EStack::Push);
  RQTools::RQLog::EnableLogType(ContextManager::c_SyncTag, true);
  manager->WaitForOtherUsers(std::make_shared<TestCommonMessage>());
  // Starting the wait already counts the two users with a machine as ready, which leaves 3 - 2 = 1
  // to wait for.
  EXPECT_TRUE(manager->IsWaitingForOthers());  // user 2 has no game machine and is not ready
  EXPECT_THAT(RQTest::Messages("NetSync"),
              ElementsAre("AUserIsReady - Local 0 Id:0", "AUserIsReady - Player 1 Id:1", "Waiting for 1 users"));
  // User 2 is the last one awaited, so this call completes the barrier and sends the held message.
  EXPECT_TRUE(manager->AUserIsReady(2));
  manager->FlushData();
  EXPECT_THAT(Journal(), ElementsAre("TestCommonMessage from 0"));
}

TEST_F(DeliveryTest, OnADeviceThatIsNoServerTheBarrierDoesNothing) {
  LocalClient();
  // The wait is the server's business, so on a client the call is ignored and the message is not
  // held.
  manager->WaitForOtherUsers(std::make_shared<TestCommonMessage>());
  EXPECT_FALSE(manager->WaitingForUsers());
  EXPECT_FALSE(manager->AUserIsReady(0));
  EXPECT_FALSE(manager->AllUsersAreReady());
  // On a server the same call without a wait is an error; here it stays silent, as the empty error
  // list shows.
  manager->StopWaitingForOtherUsers();
  EXPECT_THAT(RQTest::Messages("Error"), IsEmpty());
}

TEST_F(DeliveryTest, ASyncMessageAskingForItResetsEveryUsersPing) {
  LocalServer();
  manager->AddDefaultUserContext();
  for (const auto& uc : manager->Contextes())
    uc->PlayerDatas()->SetPing(90);
  RQTools::Context::Message::SyncMessage reset(true);
  // The message is executed directly, without a sender, a route or a manager passed in, so it has
  // to find the users by itself. Two users are present because resetting only the local one would
  // not be enough.
  reset.Execute();
  for (const auto& uc : manager->Contextes())
    EXPECT_EQ(uc->PlayerDatas()->PingAsMilliseconds(), 30);
}

}  // namespace
