// The context manager's users: default, AI and fake users, their ids, names, flags, controllers and
// colours; removal and clearing; game machines linked to users; the user context's own properties,
// its pending messages and its departure.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/math/Color.h"
#include "tests/toolkit/context/ContextTestSupport.h"
#include "toolkit/context/manager/ContextManager.h"
#include "toolkit/context/manager/UserContext.h"
#include "toolkit/context/message/ContextConst.h"
#include "toolkit/context/net/PlayerData.h"
#include "toolkit/context/state/ContextBaseState.h"
#include "toolkit/core/log/RQLog.h"
#include "toolkit/frame/fsm/FSM.h"
#include "toolkit/frame/fsm/FSMState.h"

namespace {

using RQTest::Context::Journal;
using RQTest::Context::TestCommonMessage;
using RQTools::EController;
using RQTools::EPlayerType;
using RQTools::FSM;
using RQTools::FSMState;
using RQTools::Value;
using RQTools::Context::ContextManager;
using RQTools::Context::UserContext;
using RQTools::Context::Const::EContextState;
using RQTools::Context::Const::ENetDirection;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Most tests create users through the manager and read back its list, its roles and its log lines.
// The sync category is switched on so that user creation can be followed, and the manager is kept
// in a shared pointer for the whole test.
class UserContextsTest : public RQTest::Context::ContextTest {
 protected:
  void SetUp() override {
    ContextTest::SetUp();
    RQTools::RQLog::EnableLogType(ContextManager::c_SyncTag, true);
    manager = Manager();
    ASSERT_TRUE(manager);
    SetPalette(8);  // users get a colour without a line; tests of the palette set their own
  }

  // Entry i gets a red of 0.1 * (i + 1), so eight entries run from 0.1 to 0.8 and a user's colour
  // tells which entry it took. The manager works on this same palette, and the caller gets it back
  // for comparison.
  std::shared_ptr<ContextManager::Palette> SetPalette(std::size_t count) {
    auto palette = std::make_shared<ContextManager::Palette>();
    for (std::size_t i = 0; i < count; ++i)
      palette->push_back({0.1f * static_cast<float>(i + 1), 0.0f, 0.0f, 1.0f});
    manager->SetAvailableColors(palette);
    return palette;
  }

  // The references come top state first. At least one user must exist, because without users the
  // manager has no machine to read.
  std::vector<Value> StackReferences() const {
    std::vector<Value> references;
    for (const auto& state : manager->ContextFsm()->GetStates())
      references.push_back(state->Reference());
    return references;
  }

  std::shared_ptr<ContextManager> manager;
};

TEST_F(UserContextsTest, TheFirstDefaultUserIsTheLocalServerOnASingleDevice) {
  SetPalette(4);
  manager->AddDefaultUserContext();
  ASSERT_EQ(manager->Contextes().size(), 1u);
  const auto& uc = manager->Contextes()[0];
  EXPECT_EQ(uc->PlayerDatas()->Name(), "Local 0");
  EXPECT_EQ(uc->PlayerDatas()->GUID(), "0");
  EXPECT_EQ(uc->Id(), 0);
  EXPECT_TRUE(uc->IsLocalPlayer());
  EXPECT_TRUE(uc->IsServer());
  EXPECT_TRUE(uc->IsLocalServer());
  EXPECT_TRUE(uc->HasEntered());
  EXPECT_EQ(uc->PlayerType(), EPlayerType::Human);
  EXPECT_EQ(uc->Player(), 0);
  EXPECT_EQ(uc->Controller(), EController::Keyboard);  // the controller manager's kind of player 0
  EXPECT_EQ(uc->ColorIdx(), 0);
  EXPECT_TRUE(uc->ReturnColor());
  EXPECT_EQ(manager->LocalUser(), uc);
  EXPECT_EQ(manager->ServerUser(), uc);
  EXPECT_EQ(manager->GetContext(0), uc);
  EXPECT_TRUE(manager->Server());
  EXPECT_TRUE(manager->SingleDevice());
  EXPECT_TRUE(manager->Solo());
  EXPECT_EQ(manager->LocalHumanPlayerCount(), 1);
  ASSERT_TRUE(manager->ContextFsm());
  EXPECT_EQ(manager->ContextFsm()->Name(), "CtxFsm");
  // The wait lies above the common state from the start, so a new user begins by waiting for
  // synchronisation.
  EXPECT_THAT(StackReferences(), ElementsAre(Value(EContextState::WaitForSync), Value(EContextState::Common)));
  EXPECT_EQ(manager->GetTopStateReference(), EContextState::WaitForSync);
  // The states need a user to act for; here it is the local one.
  EXPECT_EQ(manager->GetState(EContextState::Common)->UserContext(), uc);
  // The count already includes the user being created, so the first one is logged as 1.
  EXPECT_THAT(RQTest::Messages("NetSync"), ElementsAre("CreatePlayerCB - isLocalPlayer: True - isServer: True - users: 1"));
  EXPECT_THAT(RQTest::Messages("Error"), IsEmpty());
}

TEST_F(UserContextsTest, LaterDefaultUsersTakeTheSmallestFreeIdsAsLocalHumans) {
  manager->AddDefaultUserContext();
  manager->AddDefaultUserContext();
  manager->AddDefaultUserContext();
  ASSERT_EQ(manager->Contextes().size(), 3u);
  for (int i = 1; i < 3; ++i) {
    const auto& uc = manager->Contextes()[static_cast<std::size_t>(i)];
    EXPECT_EQ(uc->Id(), i);
    EXPECT_EQ(uc->PlayerDatas()->Name(), "Local " + std::to_string(i));
    EXPECT_EQ(uc->Player(), i);
    EXPECT_TRUE(uc->IsLocalPlayer());
    EXPECT_FALSE(uc->IsServer());
  }
  // The later default users are local players as well, but the first one stays the manager's local
  // user.
  EXPECT_EQ(manager->LocalUser(), manager->Contextes()[0]);
  EXPECT_FALSE(manager->Solo());
  EXPECT_EQ(manager->LocalHumanPlayerCount(), 3);

  // A freed id is taken again first.
  manager->UnregisterUserContext(manager->Contextes()[1]);
  // Users 0 and 2 remain, so the smallest free id is 1. The name is numbered by the count of users
  // instead, which is 2 at this moment, hence id 1 with the name "Local 2".
  manager->AddDefaultUserContext();
  EXPECT_EQ(manager->Contextes().back()->Id(), 1);
  EXPECT_EQ(manager->Contextes().back()->PlayerDatas()->Name(), "Local 2");
}

TEST_F(UserContextsTest, ANetworkableAIFirstUserIsTheServerWithId200AndNoPlayerIndex) {
  SetPalette(3);
  manager->AddDefaultUserContext(EPlayerType::NetworkableAI);
  ASSERT_EQ(manager->Contextes().size(), 1u);
  const auto& uc = manager->Contextes()[0];
  // Networkable AI users draw their ids from a range that starts at 200, apart from the small ids
  // of the other users.
  EXPECT_EQ(uc->Id(), 200);
  EXPECT_TRUE(uc->IsLocalServer());
  EXPECT_EQ(uc->PlayerType(), EPlayerType::NetworkableAI);
  EXPECT_EQ(uc->Player(), -1);
  // Colours are normally taken by id. Id 200 lies outside the palette of three, so the user falls
  // back on the first free index, 0.
  EXPECT_EQ(uc->ColorIdx(), 0);  // the first free colour
  // The user is local and the server, but it is no human, so it is not counted here.
  EXPECT_EQ(manager->LocalHumanPlayerCount(), 0);
}

TEST_F(UserContextsTest, DefaultUsersAreOnlyAddedToAnEmptyManagerOrAfterTheFirstCall) {
  manager->AddFakeUserContext(EPlayerType::LocalAI);
  // The manager is no longer empty and no default user began this game, so the call adds nothing.
  manager->AddDefaultUserContext();
  EXPECT_EQ(manager->Contextes().size(), 1u);

  manager->ClearContextes();
  // One call makes two users here: Count as the first type gives a human, and the second argument
  // adds a local AI after it.
  manager->AddDefaultUserContext(EPlayerType::Count, EPlayerType::LocalAI);
  ASSERT_EQ(manager->Contextes().size(), 2u);
  EXPECT_EQ(manager->Contextes()[0]->PlayerType(), EPlayerType::Human);
  EXPECT_TRUE(manager->Contextes()[0]->IsServer());
  EXPECT_EQ(manager->Contextes()[1]->PlayerType(), EPlayerType::LocalAI);
  // An AI added this way is a local player, unlike one added as a fake user, but it has no player
  // index and is not counted as a human.
  EXPECT_TRUE(manager->Contextes()[1]->IsLocalPlayer());
  EXPECT_EQ(manager->Contextes()[1]->Player(), -1);
  EXPECT_EQ(manager->LocalHumanPlayerCount(), 1);
}

TEST_F(UserContextsTest, FakeUsersKeepTheirTypeAndClearingThemRestartsTheAiIds) {
  manager->AddDefaultUserContext();
  const auto fake = manager->AddFakeUserContext(EPlayerType::LocalAI);
  ASSERT_TRUE(fake);
  // A fake user takes part in ids and colours like the others but is never the local player.
  EXPECT_TRUE(fake->Fake());
  EXPECT_TRUE(fake->ReturnColor());
  EXPECT_FALSE(fake->IsLocalPlayer());
  EXPECT_EQ(fake->PlayerType(), EPlayerType::LocalAI);
  // A local AI takes the smallest free id, 1, while the networkable ones count up from 200 in
  // their own range.
  EXPECT_EQ(fake->Id(), 1);
  EXPECT_EQ(manager->AddFakeUserContext(EPlayerType::NetworkableAI)->Id(), 200);
  EXPECT_EQ(manager->AddFakeUserContext(EPlayerType::NetworkableAI)->Id(), 201);
  manager->ClearFakeUsers();
  // Only the real user survives the clearing, and the cleared ones can no longer be found by id
  // either.
  ASSERT_EQ(manager->Contextes().size(), 1u);
  EXPECT_FALSE(manager->GetContext(1));
  EXPECT_FALSE(manager->GetContext(200));
  EXPECT_FALSE(fake->GetContextManager());  // shut down
  // The AI range starts again at 200 rather than going on with 202.
  EXPECT_EQ(manager->AddFakeUserContext(EPlayerType::NetworkableAI)->Id(), 200);
}

TEST_F(UserContextsTest, AFakeUserOnAnotherDeviceIsANetworkPlayerWhenTheDeviceIsNoServer) {
  // The one real user is local but not the server, so this device does not own the AI it is about
  // to add.
  manager->CreatePlayerCallback(true, false, std::make_shared<RQTools::Net::PlayerData>(), false);
  const auto fake = manager->AddFakeUserContext(EPlayerType::NetworkableAI);
  // On a device that is no server the requested type is not kept: the AI is run elsewhere and
  // appears here as a network player.
  EXPECT_EQ(fake->PlayerType(), EPlayerType::Network);
}

TEST_F(UserContextsTest, ColoursAreAttributedByIdReservedAndReturned) {
  const auto palette = SetPalette(2);
  EXPECT_THAT(*manager->ColorsAvailability(), ElementsAre(true, true));
  // Three users for two colours: ids 0 and 1 take the entries of the same index, and the third
  // finds none left.
  manager->AddDefaultUserContext();
  manager->AddDefaultUserContext();
  manager->AddDefaultUserContext();
  const auto& users = manager->Contextes();
  EXPECT_EQ(users[0]->ColorIdx(), 0);
  EXPECT_EQ(users[1]->ColorIdx(), 1);
  EXPECT_EQ(users[1]->Color(), (*palette)[1]);
  // Without a colour the index is -1, the colour reads as opaque black, and there is nothing to
  // give back when the user goes.
  EXPECT_EQ(users[2]->ColorIdx(), -1);
  EXPECT_EQ(users[2]->Color(), (Platform::Color{0.0f, 0.0f, 0.0f, 1.0f}));
  EXPECT_FALSE(users[2]->ReturnColor());
  EXPECT_THAT(RQTest::Messages("Error"),
              ElementsAre("ContextManager.AttributeColor - Unable to attribute a color, userId: 2 | "
                          "m_ColorsAvailability.Length: 2"));
  EXPECT_THAT(*manager->ColorsAvailability(), ElementsAre(false, false));

  manager->UnregisterUserContext(users[1]);
  // Unregistering gives entry 1 back while user 0 keeps entry 0.
  EXPECT_THAT(*manager->ColorsAvailability(), ElementsAre(false, true));
  // The setter frees the old entry before or as it takes the new one: 0 becomes available and 1
  // reserved, so a user never holds two.
  manager->Contextes()[0]->SetColorIdx(1);  // moves the reservation
  EXPECT_THAT(*manager->ColorsAvailability(), ElementsAre(true, false));
  manager->ClearContextes();
  EXPECT_THAT(*manager->ColorsAvailability(), ElementsAre(true, true));
}

TEST_F(UserContextsTest, ThePaletteIsAdjustedInPlaceAndWithoutOneNoColourIsGiven) {
  // Red and green of 3 and 4 have the length 5, so the adjusted colour is 3 / 5 = 0.6 and 4 / 5 =
  // 0.8. Alpha takes no part and stays 0.5.
  auto palette = std::make_shared<ContextManager::Palette>(ContextManager::Palette{{3.0f, 4.0f, 0.0f, 0.5f}});
  manager->SetAvailableColors(palette, 0.0f, 1.0f);
  EXPECT_FLOAT_EQ((*palette)[0].r, 0.6f);
  EXPECT_FLOAT_EQ((*palette)[0].g, 0.8f);
  EXPECT_FLOAT_EQ((*palette)[0].a, 0.5f);
  // Without a palette there is no availability list at all, which is a null pointer and not an
  // empty list.
  manager->SetAvailableColors(nullptr);
  EXPECT_EQ(manager->ColorsAvailability(), nullptr);
  manager->AddDefaultUserContext();
  // The user is still created; it only goes without a colour, and the error gives the missing list
  // a length of 0.
  EXPECT_EQ(manager->Contextes()[0]->ColorIdx(), -1);
  EXPECT_THAT(RQTest::Messages("Error"),
              ElementsAre("ContextManager.AttributeColor - Unable to attribute a color, userId: 0 | "
                          "m_ColorsAvailability.Length: 0"));
}

TEST_F(UserContextsTest, ARepeatedIdReplacesTheRegisteredUserWithAnError) {
  manager->AddDefaultUserContext();
  auto data = std::make_shared<RQTools::Net::PlayerData>();
  data->SetId(0);
  // The id is one that the first user already holds. The lookup by id is overwritten, but the list
  // keeps both users, hence a size of 2.
  const auto second = manager->CreatePlayerCallback(false, false, data, false);
  EXPECT_EQ(manager->GetContext(0), std::dynamic_pointer_cast<UserContext>(second));
  EXPECT_EQ(manager->Contextes().size(), 2u);
  EXPECT_THAT(RQTest::Messages("Error"),
              ElementsAre("ContextManager.AttributeColor - Unable to attribute a color, userId: 0 | "
                          "m_ColorsAvailability.Length: 8",  // colour 0 is taken
                          "A user was already registered as id '0', replacing with the new guy"));
}

TEST_F(UserContextsTest, TheCreationHandlerAndTheCreatorAreUsed) {
  std::vector<bool> created;
  // The handler's flag tells whether the new user is the local player: true for the default user
  // and false for the fake one.
  manager->SetOnUserContextCreated([&created](const auto&, bool local) { created.push_back(local); });
  int made = 0;
  // The creator stands in for the manager's own way of making a user and is called once for the
  // default and once for the fake user.
  ContextManager::SetUserContextCreator([&made] {
    ++made;
    return RQTools::MakeRQ<UserContext>();
  });
  manager->AddDefaultUserContext();
  manager->AddFakeUserContext(EPlayerType::Replay);
  EXPECT_THAT(created, ElementsAre(true, false));
  EXPECT_EQ(made, 2);
}

TEST_F(UserContextsTest, UnregisteringAnUnknownUserIsRefused) {
  manager->UnregisterUserContext(RQTools::MakeRQ<UserContext>());
  EXPECT_THAT(RQTest::Messages("Error"), ElementsAre("UnregisterUserContext does not know the given UserContext"));
}

TEST_F(UserContextsTest, ClearingPutsTheManagerBackAsNew) {
  manager->AddDefaultUserContext();
  manager->AddFakeUserContext(EPlayerType::Human);
  // A message is left in a queue on purpose, so that the clearing has something to throw away.
  manager->SendMessage(std::make_shared<TestCommonMessage>());
  // Held so that the machine can be examined after the manager has let go of it.
  const auto fsm = manager->ContextFsm();
  manager->ClearContextes();
  EXPECT_TRUE(manager->Contextes().empty());
  EXPECT_FALSE(manager->LocalUser());
  EXPECT_FALSE(manager->ServerUser());
  EXPECT_FALSE(manager->ContextFsm());
  // The states are gone from the old machine, so it was shut down and not just dropped.
  EXPECT_TRUE(fsm->States().Items().empty());
  EXPECT_FALSE(manager->Server());
  EXPECT_FALSE(manager->SingleDevice());
  // Solo holds with no users as well, although the count of local humans is 0.
  EXPECT_TRUE(manager->Solo());
  EXPECT_EQ(manager->LocalHumanPlayerCount(), 0);
  EXPECT_TRUE(manager->ReliableMessagesToSendToServer().empty());
  EXPECT_FALSE(manager->GetContext(0));
  // Default users can be added again as on a new manager.
  manager->AddDefaultUserContext();
  EXPECT_EQ(manager->Contextes().size(), 1u);
}

TEST_F(UserContextsTest, GameMachinesAreLinkedToOneUserOrSharedByAll) {
  manager->AddDefaultUserContext();
  manager->AddDefaultUserContext();
  const auto board = std::make_shared<FSM>(Value("Board"));
  const auto& first = manager->Contextes()[0];
  manager->LinkFsmToUserContext(board, first);
  EXPECT_EQ(manager->GetContext(board), first);
  EXPECT_EQ(first->GameFsm(), board);
  EXPECT_FALSE(first->GameFsmShared());
  // The machine is already linked, which draws a warning and no error.
  manager->LinkFsmToUserContext(board, manager->Contextes()[1]);
  manager->UnlinkFsm(board);
  // The first call unlinks in silence; the second finds nothing and only warns.
  manager->UnlinkFsm(board);
  EXPECT_FALSE(manager->GetContext(board));
  // The typed empty pointer picks the lookup by machine, since the method also takes an id. A null
  // machine is reported and gives no user.
  EXPECT_FALSE(manager->GetContext(std::shared_ptr<FSM>()));
  EXPECT_THAT(RQTest::Messages("Warning"),
              ElementsAre("LinkFsmToData - A gameboard is already registered on this fsm: Board",
                          "UnlinkFsm - No context is registered with fsm: Board"));
  EXPECT_THAT(RQTest::Messages("Error"),
              ElementsAre("No context is registered with fsm: Board", "ContextManager.GetContext.fsm is invalid"));

  const auto shared = std::make_shared<FSM>(Value("Table"));
  // One machine for everybody: each user is marked as sharing it, which matters when a single user
  // leaves.
  manager->LinkFsmToUserContextes(shared);
  for (const auto& uc : manager->Contextes()) {
    EXPECT_EQ(uc->GameFsm(), shared);
    EXPECT_TRUE(uc->GameFsmShared());
  }
}

TEST_F(UserContextsTest, AUsersPropertiesAndText) {
  manager->AddDefaultUserContext();
  const auto& uc = manager->Contextes()[0];
  // An index outside the range is wrapped and keeps its sign: 13 becomes 3 and -13 becomes -3.
  uc->SetDeviceSyncIdx(13);
  EXPECT_EQ(uc->DeviceSyncIdx(), 3);
  uc->SetDeviceSyncIdx(-13);
  EXPECT_EQ(uc->DeviceSyncIdx(), -3);
  EXPECT_EQ(uc->ToString(), "Id(0), Server(True), Local(True)");
  uc->PlayerDatas()->SetName("Bartholomew");
  // The length counts the letters that are kept, half from each end: "Bar" and "mew" make six, and
  // the two dots come on top.
  EXPECT_EQ(uc->ShortUserName(6), "Bar..mew");
  EXPECT_EQ(uc->Difficulty(), RQTools::EDifficulty::Medium);
}

TEST_F(UserContextsTest, StoredMessagesWaitInThePendingListMadeByTheFirstOfThem) {
  manager->AddDefaultUserContext();
  const auto& uc = manager->Contextes()[0];
  // Nothing has been stored yet, so there is no list and the call is an error, which is not the
  // same as reading an empty list.
  uc->ReadPendingAsyncMessages();
  EXPECT_THAT(RQTest::Messages("Error"), ElementsAre("ReadPendingAsyncMessages is only used in async"));
  EXPECT_FALSE(uc->HasPendingAsyncMessages());

  auto stored = std::make_shared<TestCommonMessage>();
  stored->SetNetDirection(ENetDirection::Stored);
  // The Stored direction makes the user put the message aside instead of running it, so the
  // journal stays empty until the list is read.
  uc->ReceiveMessage(stored);
  EXPECT_TRUE(Journal().empty());
  EXPECT_EQ(uc->PendingAsyncMessageCount(), 1u);
  uc->ReadPendingAsyncMessages();
  // The sender is -1 because the message was given straight to the user and no sender was ever set
  // on it.
  EXPECT_THAT(Journal(), ElementsAre("TestCommonMessage from -1"));
  EXPECT_EQ(uc->PendingAsyncMessageCount(), 0u);
  uc->ReadPendingAsyncMessages();
  EXPECT_EQ(RQTest::Messages("Error").size(), 1u);  // the list exists now: no error
}

TEST_F(UserContextsTest, ARemoteUserLeavingIsUnregisteredWithItsOwnMachineCleared) {
  manager->AddDefaultUserContext();
  const auto remote = std::dynamic_pointer_cast<UserContext>(
      manager->CreatePlayerCallback(false, false, std::make_shared<RQTools::Net::PlayerData>(), false));
  const auto board = std::make_shared<FSM>(Value("Board"));
  board->RegisterState(std::make_shared<FSMState>(Value("Play")));
  // Immediate mode lets SetState take effect without an update, so the machine is in a state when
  // its user leaves.
  board->SetStateChangeMode(FSM::EMode::Immediate);
  board->SetState(Value("Play"));
  manager->LinkFsmToUserContext(board, remote);
  remote->OnLeave();
  // A machine that belongs to the leaving user alone is brought to its end, but its states stay
  // registered, so its owner could start it again.
  EXPECT_TRUE(board->IsOver());
  EXPECT_TRUE(board->IsStateRegistered(Value("Play")));  // cleared, not shut down
  EXPECT_FALSE(manager->GetContext(board));
  // Only the remote user goes; the local one and its game are left as they were.
  EXPECT_EQ(manager->Contextes().size(), 1u);
  EXPECT_FALSE(remote->GetContextManager());
}

TEST_F(UserContextsTest, TheLocalUserLeavingClearsTheSharedMachineAndEveryUser) {
  manager->AddDefaultUserContext();
  manager->AddDefaultUserContext();
  const auto table = std::make_shared<FSM>(Value("Table"));
  table->RegisterState(std::make_shared<FSMState>(Value("Play")));
  table->SetStateChangeMode(FSM::EMode::Immediate);
  table->SetState(Value("Play"));
  manager->LinkFsmToUserContextes(table);
  // Held by the test, because the manager gives up its users during the call and the local user is
  // still needed afterwards.
  const auto local = manager->LocalUser();
  local->OnLeave();
  // A shared machine is ended here, since the local user's departure ends the game for everybody
  // on this device.
  EXPECT_TRUE(table->IsOver());
  EXPECT_TRUE(manager->Contextes().empty());
  EXPECT_FALSE(manager->ContextFsm());
  EXPECT_FALSE(local->GetContextManager());
  // A repeated departure finds no manager and must do nothing, rather than reach for one that has
  // already let the user go.
  local->OnLeave();  // without a manager: nothing
}

TEST_F(UserContextsTest, ANewLocalServerGetsANewMachineAndTheOldOneIsShutDown) {
  // This first local user is no server, yet it already gets a machine with its states.
  manager->CreatePlayerCallback(true, false, std::make_shared<RQTools::Net::PlayerData>(), true);
  const auto first = manager->ContextFsm();
  // The state is held beyond the life of its machine to see below whether it still keeps the
  // earlier user.
  const auto firstCommon = manager->GetState(EContextState::Common);
  ASSERT_TRUE(firstCommon);
  auto data = std::make_shared<RQTools::Net::PlayerData>();
  data->SetId(1);
  // A second local user, now as the server, takes over as the local user, and the machine is
  // rebuilt around it.
  manager->CreatePlayerCallback(true, true, data, true);
  EXPECT_NE(manager->ContextFsm(), first);
  EXPECT_EQ(manager->LocalUser()->Id(), 1);
  // The old machine must be shut down and not just replaced, because its states refer to the
  // earlier user.
  EXPECT_TRUE(first->States().Items().empty());
  EXPECT_FALSE(firstCommon->UserContext());  // let go of the earlier user
  EXPECT_EQ(manager->GetState(EContextState::Common)->UserContext(), manager->LocalUser());
}

}  // namespace
