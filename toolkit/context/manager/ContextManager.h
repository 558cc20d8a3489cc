#pragma once
// ContextManager: the toolkit's layer for games of several participants. It keeps the participants
// as user contexts registered by id, owns the context machine that routes incoming messages through
// its states, queues outgoing messages in four queues (to the server or to all, reliable or not) and
// flushes each as one envelope (NetData). There is no transport: on a single device every envelope
// comes back to the local user context, and envelopes meant for the network are dropped.
// Invariants: the id registry and the user list hold the same contexts. Delivery is re-entrant: the
// manager walks copies of its users and of the machine's stack, so a message that clears them frees
// nothing that runs, and a state that has left the stack meanwhile is not offered the message.
// Ownership: the manager holds its user contexts, the machine and the queues; the palette is the
// caller's array, adjusted in place. Contexts, states and messages link back weakly. Main thread only.
// Failures: logged, and the operation returns; a message that fails its checksum or its sequence
// check is dropped and changes nothing.

#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/math/Color.h"
#include "toolkit/context/manager/EPlayerType.h"
#include "toolkit/context/message/ContextConst.h"
#include "toolkit/context/net/NetEnums.h"
#include "toolkit/core/base/TypeName.h"
#include "toolkit/core/managers/ManagerBase.h"
#include "toolkit/core/value/Value.h"
#include "toolkit/frame/fsm/FSM.h"

namespace RQTools {
class ControllerManager;
}

namespace RQTools::Net {
class INetworkable;
class PlayerData;
}  // namespace RQTools::Net

namespace RQTools::Context {

class UserContext;

namespace Message {
class MessageBase;
}
namespace State::Context {
class ContextBaseState;
}

class ContextManager : public ManagerBase<ContextManager> {
  RQ_DYNAMIC_TYPE_NAME(RQTools.Context, ContextManager)

 public:
  using UserContextPtr = std::shared_ptr<UserContext>;
  using UserContextList = std::vector<UserContextPtr>;
  using MessagePtr = std::shared_ptr<Message::MessageBase>;
  using MessageQueue = std::vector<std::shared_ptr<ValueList>>;
  using Palette = std::vector<Platform::Color>;
  // Makes the user contexts; when empty a plain UserContext is made.
  using UserContextCreatorDlg = std::function<UserContextPtr()>;
  // After each user context is made: (context, isLocalUser).
  using UserContextCreatedDlg = std::function<void(const UserContextPtr&, bool)>;

  static constexpr std::string_view c_SyncTag = "NetSync";  // user creation and readiness
  static constexpr std::string_view c_FsmTag = "CtxFsm";    // the context machine's name
  static constexpr std::string_view c_NetTag = "CtxMsg";    // the sent-message dump
  static constexpr int c_AiIdStart = 200;                   // the first id of networkable AI users

  ContextManager();
  ~ContextManager() override;

  // --- Class-wide settings (reset through ClassResets) ---
  // Obtain the controller manager and take each local player's controller kind from it (true).
  static bool UseControllerManager();
  static void SetUseControllerManager(bool use);
  static const UserContextCreatorDlg& UserContextCreator();
  static void SetUserContextCreator(UserContextCreatorDlg creator);
  static void ResetState();
  static void ConfigureNetworkController() {}

  // --- Manager operations ---
  // Made once through the singleton registry; its scene object hangs under "CoreSystems". Obtains the
  // controller manager (when UseControllerManager) and, in the editor on macOS or Windows, adds a
  // ContextViewer to the scene object.
  void Initialize() override;
  // The manager base's shutdown, then the context machine is shut down and dropped.
  void Shutdown() override;
  // Not ticked by the application root: runs when a host calls it (each user context, the machine,
  // the barrier, then the flush).
  void Update() override;
  void OnGUI() override;

  // --- Colours ---
  // Keeps `colors` as the palette, every entry brought into [minBright, maxBright]
  // (ColorExtensions::AdjustLit), all entries free; a null palette drops the availability.
  void SetAvailableColors(std::shared_ptr<Palette> colors, float minBright = 0.0f,
                          float maxBright = std::numeric_limits<float>::infinity());
  // Frees a palette entry; indexes outside the palette are ignored.
  void ReturnColor(int colorIdx);
  // Frees `previousColorIdx` and takes `colorIdx` (user contexts call it when their index changes).
  void RefreshColorAvailability(int previousColorIdx, int colorIdx);

  // --- Users ---
  // Default users: with no user yet (or after the first call), one context per entry other than
  // Count (the server while there is none; local when localMultiplayer or while there is no local
  // user), then a local human server when there is still no server.
  void AddDefaultUserContext();
  void AddDefaultUserContext(EPlayerType player);
  void AddDefaultUserContext(EPlayerType player1, EPlayerType player2);
  void AddDefaultUserContext(std::span<const EPlayerType> players, bool localMultiplayer);
  // A remote user that keeps the requested type, marked fake (ready at every barrier) and giving its
  // colour back at shutdown.
  UserContextPtr AddFakeUserContext(EPlayerType playerType);
  // Removes and shuts down every fake user; AI ids start at 200 again.
  void ClearFakeUsers();
  // Makes, configures and registers a user context for the player data (see the source).
  std::shared_ptr<Net::INetworkable> CreatePlayerCallback(bool isLocalPlayer, bool isServer,
                                                          const std::shared_ptr<Net::PlayerData>& playerDatas,
                                                          bool detectProps = true);
  // Removes a context from the list and the registry and shuts it down; one the manager does not
  // hold is logged on Error and left alone.
  void UnregisterUserContext(const UserContextPtr& uc);
  // Shuts every context down and puts the manager back to having no users, no machine, empty queues
  // and no barrier.
  void ClearContextes();
  UserContextPtr GetContext(int id) const;
  UserContextPtr GetContext(const std::shared_ptr<FSM>& fsm) const;
  void LinkFsmToUserContextes(const std::shared_ptr<FSM>& fsm);
  void LinkFsmToUserContext(const std::shared_ptr<FSM>& fsm, const UserContextPtr& uc);
  void UnlinkFsm(const std::shared_ptr<FSM>& fsm);

  // --- Messages ---
  // Stamps, flattens, dumps ("CtxMsg") and queues the message by direction and reliability; flushes
  // at once when messages are not retained.
  void SendMessage(const MessagePtr& msg);
  // Sends every non-empty queue as one envelope: to the server's queues first, reliable first. A
  // queue is emptied before its envelope is delivered, so a message sent during delivery lands in a
  // queue again: one flush carries a client-to-server round trip on a single device.
  void FlushData();
  // A received message list: recreated, checked (checksum, sequence) and offered to every state of
  // the machine's stack, from the top; an unhandled one is logged with the stack.
  void OnMessage(const std::shared_ptr<ValueList>& data, const std::shared_ptr<Net::INetworkable>& from);

  // --- Readiness (server only; elsewhere nothing happens and the answers are false) ---
  void WaitForOtherUsers(const MessagePtr& waitForMsg);
  void StopWaitingForOtherUsers();
  bool IsWaitingForOthers() const noexcept { return m_Server && m_WaitingForUsers; }
  // Hands the reference and arguments to the held message's ReceiveData.
  void SetUserReadyArguments(const Value& reference, std::span<const Value> args);
  bool AUserIsReady(int userId);
  bool AllUsersAreReady();

  // --- Context machine ---
  void SetState(Const::EContextState state);
  void SetState(Const::EContextState state, FSM::EStack stack);
  std::optional<Const::EContextState> GetTopStateReference() const;
  std::shared_ptr<State::Context::ContextBaseState> GetState(Const::EContextState state) const;

  // --- Properties ---
  const UserContextList& Contextes() const noexcept { return m_Contextes; }
  const UserContextPtr& LocalUser() const noexcept { return m_LocalUser; }
  const UserContextPtr& ServerUser() const noexcept { return m_ServerUser; }
  bool SingleDevice() const noexcept { return m_SingleDevice; }
  bool Server() const noexcept { return m_Server; }
  bool Solo() const noexcept { return m_Solo; }
  const std::shared_ptr<Palette>& AvailableColors() const noexcept { return m_AvailableColors; }
  int LocalHumanPlayerCount() const noexcept { return m_LocalHumanPlayerCount; }
  // Owned by the first local user (or a later local server): made with WaitForSync pushed on Common,
  // after the previous machine is shut down.
  const std::shared_ptr<FSM>& ContextFsm() const noexcept { return m_ContextFsm; }
  bool WaitingForUsers() const noexcept { return m_WaitingForUsers; }
  const MessagePtr& WaitingForMsg() const noexcept { return m_WaitingForMsg; }
  std::uint8_t SequenceId() const noexcept { return m_SequenceId; }
  bool SequenceInitialized() const noexcept { return m_SequenceInitialized; }
  // Null without a palette.
  const std::vector<bool>* ColorsAvailability() const noexcept {
    return m_ColorsAvailability ? &*m_ColorsAvailability : nullptr;
  }
  bool RetainMessages() const noexcept { return m_RetainMessages; }
  void SetRetainMessages(bool retain) noexcept { m_RetainMessages = retain; }
  const UserContextCreatedDlg& OnUserContextCreated() const noexcept { return m_OnUserContextCreated; }
  void SetOnUserContextCreated(UserContextCreatedDlg handler) { m_OnUserContextCreated = std::move(handler); }
  const std::shared_ptr<ControllerManager>& GetControllerManager() const noexcept { return m_ControllerManager; }
  // The four queues, for inspection.
  const MessageQueue& ReliableMessagesToSendToServer() const noexcept { return m_ReliableMessagesToSendToServer; }
  const MessageQueue& UnreliableMessagesToSendToServer() const noexcept {
    return m_UnreliableMessagesToSendToServer;
  }
  const MessageQueue& ReliableMessagesToSendToAll() const noexcept { return m_ReliableMessagesToSendToAll; }
  const MessageQueue& UnreliableMessagesToSendToAll() const noexcept { return m_UnreliableMessagesToSendToAll; }

 private:
  UserContextPtr CreateUserContext(bool server, EPlayerType playerType) {
    return CreateUserContext(server, true, playerType, true);
  }
  UserContextPtr CreateUserContext(bool server, bool local, EPlayerType playerType, bool detectProps);
  int FindAvailableId(bool ai);
  void AttributeColor(const UserContextPtr& context, int userId);
  void ConfigureContext(const UserContextPtr& context, bool isLocalPlayer, bool isServer, bool detectProps);
  void SetColorAvailability(int idx, bool b);
  void CreateContextFsm();
  void UpdateContext();
  void FlushData(MessageQueue& queue, Net::ERPCMode rpcMode, bool throughNetwork, bool reliable);
  bool UsersAreReady();
  void OnReadyUsers();
  void RemoveFromRegistry(const UserContextPtr& uc);

  std::shared_ptr<ControllerManager> m_ControllerManager;
  UserContextPtr m_LocalUser;
  UserContextPtr m_ServerUser;
  std::shared_ptr<FSM> m_ContextFsm;
  int m_LocalHumanPlayerCount = 0;
  UserContextCreatedDlg m_OnUserContextCreated;
  UserContextList m_Contextes;
  bool m_SingleDevice = false;
  bool m_Solo = true;
  bool m_Server = false;
  bool m_RetainMessages = true;
  MessageQueue m_UnreliableMessagesToSendToAll;
  MessageQueue m_UnreliableMessagesToSendToServer;
  MessageQueue m_ReliableMessagesToSendToAll;
  MessageQueue m_ReliableMessagesToSendToServer;
  MessagePtr m_WaitingForMsg;
  bool m_WaitingForUsers = false;
  std::vector<std::pair<std::shared_ptr<FSM>, UserContextPtr>> m_FsmToUserContext;
  std::map<int, UserContextPtr> m_IdToUserContext;
  int m_AiIdFinder = c_AiIdStart;
  std::shared_ptr<Palette> m_AvailableColors;
  std::optional<std::vector<bool>> m_ColorsAvailability;
  std::uint8_t m_SequenceId = 0;
  bool m_SequenceInitialized = false;
  bool m_AuthorizeDefaultUsers = false;
};

}  // namespace RQTools::Context
