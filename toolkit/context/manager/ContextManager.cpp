/*
 * Keeps the participants of a game, gives them ids and colours, and moves their messages. Users
 * are made through CreatePlayerCallback, which registers them and, for the local user, builds the
 * context machine; until one exists, SetState and OnMessage simply return. SendMessage flattens a
 * message into one of four queues, FlushData packs each queue into an envelope for the local user,
 * and OnMessage offers a received list to the machine's active states. A readiness barrier on the
 * server can hold one message until the users are ready. m_Contextes, m_Server and m_SingleDevice
 * steer these paths, and ClearContextes resets them together.
 */
#include "toolkit/context/manager/ContextManager.h"

#include <algorithm>
#include <fmt/format.h>

#include "platform/device/Application.h"
#include "toolkit/context/manager/ContextViewer.h"
#include "toolkit/context/manager/UserContext.h"
#include "toolkit/context/message/MessageBase.h"
#include "toolkit/context/message/MessageBuilder.h"
#include "toolkit/context/net/NetData.h"
#include "toolkit/context/net/PlayerData.h"
#include "toolkit/context/state/ContextBaseState.h"
#include "toolkit/context/state/ContextStates.h"
#include "toolkit/core/base/ClassResets.h"
#include "toolkit/core/engine/EngineExtensions.h"
#include "toolkit/core/log/LogCategory.h"
#include "toolkit/core/log/RQLog.h"
#include "toolkit/core/math/ColorExtensions.h"
#include "toolkit/core/managers/Singleton.h"
#include "toolkit/data/serial/CollectionSerializer.h"
#include "toolkit/data/system/SystemExtensions.h"
#include "toolkit/frame/fsm/FSMState.h"
#include "toolkit/frame/input/ControllerManager.h"

namespace RQTools::Context {
namespace {

using Const::EContextState;
using Const::ENetDirection;
using State::Context::CommonState;
using State::Context::ContextBaseState;
using State::Context::GamingState;
using State::Context::WaitForSyncState;

struct ManagerState {
  bool useControllerManager = true;
  ContextManager::UserContextCreatorDlg userContextCreator;
};

ManagerState& Statics() {
  return ClassState<ManagerState, &ContextManager::ResetState>();
}

void LogError(const std::string& text) {
  RQLog::Log(LogCategory::c_Error, text);
}

const char* Flag(bool b) {
  return b ? "True" : "False";
}

std::string Json(const std::shared_ptr<ValueList>& list) {
  if (!list) return "null";
  return CollectionSerializer::ToJson(Value(list), false, 1).value_or("null");
}

}  // namespace

ContextManager::ContextManager() = default;
ContextManager::~ContextManager() = default;

// --- Class-wide settings ---

bool ContextManager::UseControllerManager() {
  return Statics().useControllerManager;
}
void ContextManager::SetUseControllerManager(bool use) {
  Statics().useControllerManager = use;
}
const ContextManager::UserContextCreatorDlg& ContextManager::UserContextCreator() {
  return Statics().userContextCreator;
}
void ContextManager::SetUserContextCreator(UserContextCreatorDlg creator) {
  Statics().userContextCreator = std::move(creator);
}
void ContextManager::ResetState() {
  Statics() = ManagerState();
}

// --- Manager operations ---

void ContextManager::Initialize() {
  ManagerBase<ContextManager>::Initialize();
  // Fetched only here: turning the setting on after Initialize leaves m_ControllerManager null,
  // and local players then get EController::Keyboard. Turning it off later does take effect, as
  // CreatePlayerCallback asks again for each local player.
  if (UseControllerManager()) m_ControllerManager = Singleton<ControllerManager>::Instance();
  const Platform::ERuntimePlatform platform = Platform::Application::Platform();
  if (Platform::Application::IsEditor() &&
      (platform == Platform::ERuntimePlatform::OSXEditor || platform == Platform::ERuntimePlatform::WindowsEditor) &&
      SceneObject())
    SceneObject()->AddScript<ContextViewer>();
}

void ContextManager::Shutdown() {
  ManagerBase<ContextManager>::Shutdown();
  // The member is emptied before the machine shuts down, so a state that calls SetState on its way
  // out finds no machine and the call returns at once.
  if (const std::shared_ptr<FSM> fsm = std::exchange(m_ContextFsm, nullptr)) fsm->Shutdown();
}

void ContextManager::Update() {
  RQObject::Update();
  UpdateContext();
  FlushData();
}

void ContextManager::UpdateContext() {
  const UserContextList contexts = m_Contextes;
  for (const UserContextPtr& uc : contexts)
    uc->Update();
  if (const std::shared_ptr<FSM> fsm = m_ContextFsm) fsm->Update();
  // The barrier is polled here as well as in AUserIsReady: UsersAreReady itself marks fake users,
  // so a wait in which only they were outstanding ends without any user being reported.
  if (m_WaitingForUsers && UsersAreReady()) OnReadyUsers();
}

void ContextManager::OnGUI() {
  ManagerBase<ContextManager>::OnGUI();
  if (const std::shared_ptr<FSM> fsm = m_ContextFsm) fsm->OnGUI();
}

// --- Colours ---

void ContextManager::SetAvailableColors(std::shared_ptr<Palette> colors, float minBright, float maxBright) {
  m_AvailableColors = std::move(colors);
  if (!m_AvailableColors) {
    m_ColorsAvailability.reset();
    return;
  }
  m_ColorsAvailability.emplace(m_AvailableColors->size(), true);
  // The entries are changed inside the caller's array, so passing the same palette a second time
  // adjusts colours that were already adjusted.
  for (Platform::Color& entry : *m_AvailableColors)
    entry = ColorExtensions::AdjustLit(entry, minBright, maxBright);
}

// An AI id (c_AiIdStart and up) takes the first free entry, a lower id only the entry with its own
// number. With four entries and only 0 taken, id 200 gets entry 1, id 2 gets entry 2, and id 5
// gets none: it falls through to black with index -1, which ReturnColor ignores.
void ContextManager::AttributeColor(const UserContextPtr& context, int userId) {
  if (m_AvailableColors && m_ColorsAvailability) {
    std::vector<bool>& availability = *m_ColorsAvailability;
    // The palette is shared with the caller, who may have resized it since the availability was
    // built; the smaller size keeps both indexings in range.
    const std::size_t count = std::min(availability.size(), m_AvailableColors->size());
    int colorIdx = -1;
    if (userId >= c_AiIdStart) {
      for (std::size_t i = 0; i < count; ++i) {
        if (availability[i]) {
          colorIdx = static_cast<int>(i);
          break;
        }
      }
    } else if (userId >= 0 && static_cast<std::size_t>(userId) < count &&
               availability[static_cast<std::size_t>(userId)]) {
      colorIdx = userId;
    }
    if (colorIdx != -1) {
      context->SetColorIdx(colorIdx);
      context->SetReturnColor(true);
      context->SetColor((*m_AvailableColors)[static_cast<std::size_t>(colorIdx)]);
      availability[static_cast<std::size_t>(colorIdx)] = false;
      return;
    }
  }
  RQLog::LB(LogCategory::c_Error,
            {"ContextManager.AttributeColor - Unable to attribute a color, userId: ", userId,
             "m_ColorsAvailability.Length: ",
             static_cast<std::int32_t>(m_ColorsAvailability ? m_ColorsAvailability->size() : 0)});
  context->SetColor({0.0f, 0.0f, 0.0f, 1.0f});
  context->SetColorIdx(-1);
  context->SetReturnColor(false);
}

void ContextManager::ReturnColor(int colorIdx) {
  if (!m_ColorsAvailability || colorIdx < 0 || static_cast<std::size_t>(colorIdx) >= m_ColorsAvailability->size())
    return;
  (*m_ColorsAvailability)[static_cast<std::size_t>(colorIdx)] = true;
}

void ContextManager::RefreshColorAvailability(int previousColorIdx, int colorIdx) {
  SetColorAvailability(previousColorIdx, true);
  SetColorAvailability(colorIdx, false);
}

// Setting the value an entry already has is logged on Debug, and the write that follows changes
// nothing. The range check drops -1, the index of a user without a palette colour, so
// RefreshColorAvailability accepts it on either side.
void ContextManager::SetColorAvailability(int idx, bool b) {
  if (!m_ColorsAvailability || idx < 0 || static_cast<std::size_t>(idx) >= m_ColorsAvailability->size()) return;
  const auto at = static_cast<std::size_t>(idx);
  if ((*m_ColorsAvailability)[at] == b)
    RQLog::Log(LogCategory::c_Debug, "SetColorAvailability failed, the colorIdx '" + std::to_string(idx) +
                                         "' was already set on '" + Flag(b) + "'");
  (*m_ColorsAvailability)[at] = b;
}

// --- Users ---

void ContextManager::AddDefaultUserContext() {
  AddDefaultUserContext(EPlayerType::Human);
}

void ContextManager::AddDefaultUserContext(EPlayerType player) {
  const EPlayerType players[] = {player};
  AddDefaultUserContext(players, true);
}

void ContextManager::AddDefaultUserContext(EPlayerType player1, EPlayerType player2) {
  std::vector<EPlayerType> players{player1 == EPlayerType::Count ? EPlayerType::Human : player1};
  if (player2 != EPlayerType::Count) players.push_back(player2);
  AddDefaultUserContext(players, true);
}

// Starting empty with {Human, NetworkableAI} and localMultiplayer, the first entry becomes local
// user and server with id 0, which sets m_Server and m_SingleDevice. The second finds a server in
// place, gets id 200 if no AI id was used before, and keeps its AI type because m_Server is true.
// The order of the entries therefore decides who is the server.
void ContextManager::AddDefaultUserContext(std::span<const EPlayerType> players, bool localMultiplayer) {
  if (!m_AuthorizeDefaultUsers && !m_Contextes.empty()) return;
  for (const EPlayerType player : players) {
    if (player == EPlayerType::Count) continue;
    CreateUserContext(!m_ServerUser, localMultiplayer || !m_LocalUser, player, true);
  }
  if (!m_ServerUser) CreateUserContext(true, EPlayerType::Human);
  m_AuthorizeDefaultUsers = true;
}

ContextManager::UserContextPtr ContextManager::AddFakeUserContext(EPlayerType playerType) {
  // The last argument keeps a fake user from changing the kind of session: CreateUserContext sets
  // m_SingleDevice when it is true, so true is passed only when that already holds or there is no
  // user yet.
  UserContextPtr uc = CreateUserContext(false, false, playerType, m_SingleDevice || m_Contextes.empty());
  if (!uc) return nullptr;
  uc->SetFake(true);
  uc->SetReturnColor(true);
  return uc;
}

void ContextManager::ClearFakeUsers() {
  const UserContextList contexts = m_Contextes;
  for (const UserContextPtr& uc : contexts) {
    if (!uc->Fake()) continue;
    RemoveFromRegistry(uc);
    std::erase(m_Contextes, uc);
    uc->Shutdown();
  }
  m_AiIdFinder = c_AiIdStart;
}

ContextManager::UserContextPtr ContextManager::CreateUserContext(bool server, bool local, EPlayerType playerType,
                                                                 bool detectProps) {
  auto playerData = std::make_shared<Net::PlayerData>();
  playerData->SetName("Local " + std::to_string(m_Contextes.size()));
  const int id = FindAvailableId(playerType == EPlayerType::NetworkableAI);
  playerData->SetId(id);
  playerData->SetGUID(std::to_string(id));
  const UserContextPtr context =
      std::dynamic_pointer_cast<UserContext>(CreatePlayerCallback(local, server, playerData, detectProps));
  if (!context) return nullptr;
  const EPlayerType type =
      playerType == EPlayerType::NetworkableAI && !m_Server ? EPlayerType::Network : playerType;
  context->SetPlayerType(type);
  context->OnEnter();
  // CreatePlayerCallback has given this local user a player index as if it were human; here it is
  // taken back. After one human (index 0, count 1) a local AI first gets index 1 and count 2, then
  // -1 and count 1, so the next human gets index 1.
  if (type != EPlayerType::Human && context->IsLocalPlayer()) {
    context->SetPlayer(-1);
    --m_LocalHumanPlayerCount;
  }
  if (detectProps) m_SingleDevice = true;
  return context;
}

// AI ids come from a running counter; other ids are the lowest number no listed user has, so with
// 0, 2 and 200 taken the next is 1. CreateUserContext asks before the new context joins
// m_Contextes, so it cannot block its own id.
int ContextManager::FindAvailableId(bool ai) {
  if (ai) return m_AiIdFinder++;
  for (int candidate = 0;; ++candidate) {
    const bool taken = std::any_of(m_Contextes.begin(), m_Contextes.end(),
                                   [candidate](const UserContextPtr& uc) { return uc->Id() == candidate; });
    if (!taken) return candidate;
  }
}

// The order of the steps matters. ConfigureContext decides whether this is the local user, and the
// machine's states are then built around that user. The id is read back only after SetPlayerDatas,
// and the context is registered before Initialize, so code run there can find it by id. The
// created handler comes last, with index and controller set; a call from CreateUserContext applies
// the requested player type only after that handler has run.
std::shared_ptr<Net::INetworkable> ContextManager::CreatePlayerCallback(
    bool isLocalPlayer, bool isServer, const std::shared_ptr<Net::PlayerData>& playerDatas, bool detectProps) {
  // A copy, since UserContextCreator returns a reference to the shared setting: a creator that
  // calls SetUserContextCreator would otherwise destroy itself while it runs.
  const UserContextCreatorDlg creator = UserContextCreator();
  UserContextPtr context = creator ? creator() : MakeRQ<UserContext>();
  if (!context) {
    LogError("ContextManager.CreatePlayerCallback() failed - the user context creator gave no context");
    return nullptr;
  }
  const std::shared_ptr<Net::PlayerData> data = playerDatas ? playerDatas : std::make_shared<Net::PlayerData>();
  AttributeColor(context, data->Id());
  ConfigureContext(context, isLocalPlayer, isServer, detectProps);
  if (context == m_LocalUser) CreateContextFsm();
  context->SetLocalServer(isLocalPlayer, isServer);
  context->SetPlayerDatas(data);
  const int id = context->Id();
  if (m_IdToUserContext.contains(id))
    LogError("A user was already registered as id '" + std::to_string(id) + "', replacing with the new guy");
  m_IdToUserContext[id] = context;
  context->Initialize();
  if (isLocalPlayer) {
    const int index = m_LocalHumanPlayerCount++;
    context->SetPlayer(index);
    context->SetController(UseControllerManager() && m_ControllerManager && index >= 0 &&
                                   index < ControllerManager::c_MaxPlayerCount
                               ? m_ControllerManager->GetController(index)
                               : EController::Keyboard);
  } else {
    context->SetPlayerType(EPlayerType::Network);
  }
  if (m_OnUserContextCreated) {
    const UserContextCreatedDlg handler = m_OnUserContextCreated;
    handler(context, isLocalPlayer);
  }
  RQLog::Log(c_SyncTag, std::string("CreatePlayerCB - isLocalPlayer: ") + Flag(isLocalPlayer) +
                            " - isServer: " + Flag(isServer) + " - users: " + std::to_string(m_Contextes.size()));
  return context;
}

void ContextManager::ConfigureContext(const UserContextPtr& context, bool isLocalPlayer, bool isServer,
                                      bool detectProps) {
  m_Contextes.push_back(context);
  m_Solo = m_Contextes.size() < 2;
  if (isLocalPlayer) {
    if (!m_LocalUser || isServer) m_LocalUser = context;
    // m_Server means that this manager itself acts as the server; a remote server only fills
    // m_ServerUser. The flag opens the readiness calls and turns on the stamping of sequence ids.
    if (isServer && detectProps) m_Server = true;
  }
  if (isServer) m_ServerUser = context;
}

void ContextManager::RemoveFromRegistry(const UserContextPtr& uc) {
  const auto found = m_IdToUserContext.find(uc->Id());
  // Only its own entry: a context that replaced it under the same id stays registered.
  if (found != m_IdToUserContext.end() && found->second == uc) m_IdToUserContext.erase(found);
}

void ContextManager::UnregisterUserContext(const UserContextPtr& uc) {
  if (!uc || std::find(m_Contextes.begin(), m_Contextes.end(), uc) == m_Contextes.end()) {
    LogError("UnregisterUserContext does not know the given UserContext");
    return;
  }
  // `uc` may refer to an element of m_Contextes itself, since Contextes() hands out the list.
  // Erasing would then change what it refers to; the copy keeps the right context named, and alive
  // through its Shutdown.
  const UserContextPtr held = uc;
  std::erase(m_Contextes, held);
  RemoveFromRegistry(held);
  held->Shutdown();
}

void ContextManager::ClearContextes() {
  // The contexts are held until the end: the caller may be one of them.
  const UserContextList contexts = std::exchange(m_Contextes, {});
  for (const UserContextPtr& uc : contexts)
    uc->Shutdown();
  if (m_ColorsAvailability) std::fill(m_ColorsAvailability->begin(), m_ColorsAvailability->end(), true);
  m_FsmToUserContext.clear();
  m_IdToUserContext.clear();
  m_Server = false;
  m_SingleDevice = false;
  m_LocalUser.reset();
  m_ServerUser.reset();
  m_Solo = true;
  m_LocalHumanPlayerCount = 0;
  m_UnreliableMessagesToSendToAll.clear();
  m_UnreliableMessagesToSendToServer.clear();
  m_ReliableMessagesToSendToAll.clear();
  m_ReliableMessagesToSendToServer.clear();
  m_WaitingForUsers = false;
  m_WaitingForMsg.reset();
  m_AiIdFinder = c_AiIdStart;
  m_SequenceId = 0;
  m_SequenceInitialized = false;
  if (const std::shared_ptr<FSM> fsm = std::exchange(m_ContextFsm, nullptr)) fsm->Shutdown();
  m_AuthorizeDefaultUsers = false;
}

ContextManager::UserContextPtr ContextManager::GetContext(int id) const {
  const auto found = m_IdToUserContext.find(id);
  return found == m_IdToUserContext.end() ? nullptr : found->second;
}

// Finds only links made by LinkFsmToUserContext. A machine shared through LinkFsmToUserContextes
// is not recorded in m_FsmToUserContext, so asking for it logs an error and returns null.
ContextManager::UserContextPtr ContextManager::GetContext(const std::shared_ptr<FSM>& fsm) const {
  if (!EngineExtensions::IsValid(fsm, "ContextManager.GetContext.fsm")) return nullptr;
  for (const auto& [linked, uc] : m_FsmToUserContext)
    if (linked == fsm) return uc;
  LogError("No context is registered with fsm: " + fsm->Name());
  return nullptr;
}

void ContextManager::LinkFsmToUserContextes(const std::shared_ptr<FSM>& fsm) {
  if (!EngineExtensions::IsValid(fsm, "ContextManager.LinkFsmToUserContextes.fsm")) return;
  for (const UserContextPtr& uc : m_Contextes) {
    uc->SetGameFsm(fsm);
    uc->SetGameFsmShared(true);
  }
}

void ContextManager::LinkFsmToUserContext(const std::shared_ptr<FSM>& fsm, const UserContextPtr& uc) {
  if (!EngineExtensions::IsValid(fsm, "ContextManager.LinkFsmToUserContext.fsm") ||
      !EngineExtensions::IsValid(uc, "ContextManager.LinkFsmToUserContext.uc"))
    return;
  const bool linked = std::any_of(m_FsmToUserContext.begin(), m_FsmToUserContext.end(),
                                  [&fsm](const auto& link) { return link.first == fsm; });
  // The first link wins: a machine belongs to one user, which keeps the lookup by machine
  // unambiguous. To move it, call UnlinkFsm first; that drops only the link and does not touch the
  // former user's GameFsm.
  if (linked) {
    RQLog::Log(LogCategory::c_Warning, "LinkFsmToData - A gameboard is already registered on this fsm: " + fsm->Name());
    return;
  }
  m_FsmToUserContext.emplace_back(fsm, uc);
  uc->SetGameFsm(fsm);
  uc->SetGameFsmShared(false);
}

void ContextManager::UnlinkFsm(const std::shared_ptr<FSM>& fsm) {
  const auto found = std::find_if(m_FsmToUserContext.begin(), m_FsmToUserContext.end(),
                                  [&fsm](const auto& link) { return link.first == fsm; });
  if (found == m_FsmToUserContext.end()) {
    RQLog::Log(LogCategory::c_Warning,
               "UnlinkFsm - No context is registered with fsm: " + (fsm ? fsm->Name() : std::string("null")));
    return;
  }
  m_FsmToUserContext.erase(found);
}

// --- Context machine ---

void ContextManager::CreateContextFsm() {
  // The machine of an earlier local user is shut down, so that its states let go of that user.
  if (const std::shared_ptr<FSM> former = std::exchange(m_ContextFsm, nullptr)) former->Shutdown();
  auto fsm = std::make_shared<FSM>(Value(std::string(c_FsmTag)));
  fsm->Initialize();
  fsm->SetDefaultOption(FSM::EQueue::Push);
  fsm->SetDefaultOption(FSM::EStack::Replace);
  fsm->SetDefaultOption(FSM::EExit::DoNothing);
  fsm->SetStateChangeMode(FSM::EMode::Immediate);
  fsm->RegisterState(std::make_shared<CommonState>(Value(EContextState::Common), m_LocalUser));
  fsm->RegisterState(std::make_shared<WaitForSyncState>(Value(EContextState::WaitForSync), m_LocalUser));
  fsm->RegisterState(std::make_shared<GamingState>(Value(EContextState::Gaming), m_LocalUser));
  m_ContextFsm = fsm;
  fsm->SetState(Value(EContextState::Common));
  // Push has to be asked for here, as the default set above is Replace, which would put
  // WaitForSync in Common's place instead of on top of it.
  fsm->SetState(Value(EContextState::WaitForSync), FSM::EQueue::Push, FSM::EStack::Push);
}

// Only the top of the stack is compared, so asking for the state already there does not enter it
// again. Without a machine the request is dropped silently, not kept for later.
void ContextManager::SetState(EContextState state) {
  const std::shared_ptr<FSM> fsm = m_ContextFsm;
  if (!fsm || SystemExtensions::EqualsEnum(fsm->TopStateReference(), state)) return;
  fsm->SetState(Value(state));
}

void ContextManager::SetState(EContextState state, FSM::EStack stack) {
  const std::shared_ptr<FSM> fsm = m_ContextFsm;
  if (!fsm || SystemExtensions::EqualsEnum(fsm->TopStateReference(), state)) return;
  fsm->SetState(Value(state), stack);
}

std::optional<EContextState> ContextManager::GetTopStateReference() const {
  if (!m_ContextFsm) return std::nullopt;
  return m_ContextFsm->TopStateReference().TryAs<EContextState>();
}

std::shared_ptr<ContextBaseState> ContextManager::GetState(EContextState state) const {
  if (!m_ContextFsm) return nullptr;
  return std::dynamic_pointer_cast<ContextBaseState>(m_ContextFsm->GetState(Value(state)));
}

// --- Messages ---

void ContextManager::SendMessage(const MessagePtr& msg) {
  if (!msg) {
    LogError("ContextManager.SendMessage() failed - null message");
    return;
  }
  // Stamped before ToObjectList, because the flattened list is what travels. The counter is eight
  // bits wide and wraps from 255 to 0; on the server it holds the next id to send, elsewhere the
  // last one received. NotStored messages share the queues of ServerToClient but take no number
  // here.
  if (m_Server && msg->NetDirection() == ENetDirection::ServerToClient) msg->SetSequenceId(m_SequenceId++);
  const std::shared_ptr<ValueList> list = msg->ToObjectList();
  if (RQLog::IsLogTypeEnabled(c_NetTag))
    RQLog::Log(c_NetTag, "SendMessage: " + EngineExtensions::ClassNameClean(msg->GetFullTypeName()) + " - " +
                             Json(list));
  switch (msg->NetDirection()) {
    case ENetDirection::ServerToClient:
    case ENetDirection::NotStored:
      (msg->Reliable() ? m_ReliableMessagesToSendToAll : m_UnreliableMessagesToSendToAll).push_back(list);
      break;
    case ENetDirection::ClientToServer:
    case ENetDirection::Stored:
      (msg->Reliable() ? m_ReliableMessagesToSendToServer : m_UnreliableMessagesToSendToServer).push_back(list);
      break;
    default:
      LogError("Unhandled NetDirection: " + Value(msg->NetDirection()).ToString());
      break;
  }
  if (!m_RetainMessages) FlushData();
}

// The order favours replies to all. A message to the server that arises while the last two queues
// are delivered waits for the next flush, unless messages are not retained and SendMessage flushes
// by itself.
void ContextManager::FlushData() {
  FlushData(m_ReliableMessagesToSendToServer, Net::ERPCMode::Server, !m_SingleDevice, true);
  FlushData(m_UnreliableMessagesToSendToServer, Net::ERPCMode::Server, !m_SingleDevice, false);
  FlushData(m_ReliableMessagesToSendToAll, Net::ERPCMode::All, !m_SingleDevice, true);
  FlushData(m_UnreliableMessagesToSendToAll, Net::ERPCMode::All, !m_SingleDevice, false);
}

void ContextManager::FlushData(MessageQueue& queue, Net::ERPCMode rpcMode, bool throughNetwork, bool reliable) {
  if (queue.empty()) return;
  // Emptied before the delivery: what is sent meanwhile lands in a queue again.
  const MessageQueue pending = std::exchange(queue, {});
  Net::NetData data(std::string(UserContext::s_GameReference), rpcMode, Net::NetData::ESendType::Immediate);
  for (const std::shared_ptr<ValueList>& list : pending)
    data.PushData(Value(list));
  data.SetReliable(reliable);
  if (throughNetwork) return;  // no transport: the envelope goes nowhere
  const Net::NetData::Bytes bytes = data.Serialize();
  // The local user is both the receiver and the stated sender. The batch has already left its
  // queue, so without a local user it is logged and lost, not tried again.
  const UserContextPtr local = m_LocalUser;
  if (!local) {
    LogError("ContextManager.FlushData() failed - there is no local user to deliver the envelope to");
    return;
  }
  local->ReceiveData(UserContext::s_GameReference, bytes, local);
}

void ContextManager::OnMessage(const std::shared_ptr<ValueList>& data, const std::shared_ptr<Net::INetworkable>& from) {
  const std::shared_ptr<FSM> fsm = m_ContextFsm;
  if (!fsm) return;
  UserContextPtr sender;
  if (from) {
    sender = std::dynamic_pointer_cast<UserContext>(from);
    if (!sender) {
      LogError("ContextManager.OnMessage() failed - the sender is not a user context");
      return;
    }
  }
  const MessagePtr msg = Message::MessageBuilder::RecreateMessage(data.get());
  if (msg) {
    if (!msg->SumChecked()) {
      LogError("Checksum failed on message: " + std::string(msg->GetFullTypeName()));
      return;
    }
    // The server skips this check, as its m_SequenceId counts what it sends. Elsewhere the first
    // stamped message sets the start, whatever its id, and each later one must follow the last
    // modulo 256: after 255 the sum is 256, and 256 % 256 = 0 is accepted. A message with
    // ResetSequenceId skips the comparison, and counting goes on from its own id.
    if (!m_Server && (!sender || sender->IsServer()) && msg->SequenceIdSet()) {
      const int awaited = m_SequenceId + 1;
      if (m_SequenceInitialized && !msg->ResetSequenceId() && msg->SequenceId() != awaited % 256) {
        LogError(fmt::format("Sequence received: {0} awaited: {1} message: {2}\nThis error might be due to a null ref",
                             msg->SequenceId(), awaited, msg->GetFullTypeName()));
        return;
      }
      m_SequenceInitialized = true;
      m_SequenceId = msg->SequenceId();
    }
    // The stack as it is now; each state is held while it is offered the message.
    const std::vector<std::shared_ptr<FSMState>> stack = fsm->GetStates();
    bool handled = false;
    // There is no break at the first taker: the message goes to every context state that is still
    // active when its turn comes. Active is asked inside the loop because an earlier handler may
    // have changed the stack.
    for (const std::shared_ptr<FSMState>& state : stack) {
      const auto contextState = std::dynamic_pointer_cast<ContextBaseState>(state);
      if (!contextState || !contextState->Active()) continue;
      if (contextState->OnNetMessage(msg, sender)) handled = true;
    }
    if (handled) return;
  }
  LogError(fmt::format("Unhandled message: {0} - message: {1}", Json(data), msg ? msg->GetFullTypeName() : ""));
  fsm->LogStack();
}

// --- Readiness ---

void ContextManager::WaitForOtherUsers(const MessagePtr& waitForMsg) {
  if (!m_Server) return;
  if (m_WaitingForUsers) {
    LogError("WaitForOtherUsers's been asked but previous waiting was not over, there an issue with logic in here - " +
             (waitForMsg ? std::string(waitForMsg->GetFullTypeName()) : std::string("null")));
    return;
  }
  // Both fields are set before anyone is reported ready below, because the last AUserIsReady may
  // call OnReadyUsers, which sends and clears m_WaitingForMsg.
  m_WaitingForUsers = true;
  m_WaitingForMsg = waitForMsg;
  const std::shared_ptr<FSM> fsm = m_ContextFsm;
  if (!fsm) return;
  const std::shared_ptr<FSMState> gaming = fsm->GetState(Value(EContextState::Gaming));
  const std::shared_ptr<FSMState> waiting = fsm->GetState(Value(EContextState::WaitForSync));
  // Only with both states active do users that already have a GameFsm count as ready straight
  // away. With three users of whom two have a machine, `remaining` goes from 3 to 1.
  if (!gaming || !gaming->Active() || !waiting || !waiting->Active()) return;
  const UserContextList contexts = m_Contextes;
  std::size_t remaining = contexts.size();
  for (const UserContextPtr& uc : contexts) {
    if (!uc->GameFsm()) continue;
    AUserIsReady(uc->Id());
    --remaining;
  }
  RQLog::Log(c_SyncTag, "Waiting for " + std::to_string(remaining) + " users");
}

void ContextManager::StopWaitingForOtherUsers() {
  if (!m_Server) return;
  if (!m_WaitingForUsers) {
    LogError("StopWaitingForOtherUsers's been asked but we were not waiting for others");
    return;
  }
  m_WaitingForUsers = false;
  m_WaitingForMsg.reset();
}

void ContextManager::SetUserReadyArguments(const Value& reference, std::span<const Value> args) {
  if (const MessagePtr held = m_WaitingForMsg) held->ReceiveData(reference, args);
}

// True means that this call released the barrier, not merely that the user was marked. An unknown
// id marks nobody, yet the barrier is still evaluated.
bool ContextManager::AUserIsReady(int userId) {
  if (!m_Server) return false;
  const UserContextPtr uc = GetContext(userId);
  if (EngineExtensions::IsValid(uc, "UserContext(" + std::to_string(userId) + ")")) {
    uc->SetReady(true);
    const std::string name = uc->PlayerDatas() ? uc->PlayerDatas()->Name() : std::string();
    RQLog::Log(c_SyncTag, "AUserIsReady - " + name + " Id:" + std::to_string(uc->Id()));
  }
  if (!UsersAreReady()) return false;
  OnReadyUsers();
  return true;
}

bool ContextManager::AllUsersAreReady() {
  if (!m_Server) return false;
  for (const UserContextPtr& uc : m_Contextes)
    uc->SetReady(true);
  if (!UsersAreReady()) return false;
  OnReadyUsers();
  return true;
}

// Not a pure question: fake users met on the way are marked ready. The walk stops at the first
// real user who is not ready, so fakes behind that one are left to a later call. An empty list
// counts as ready.
bool ContextManager::UsersAreReady() {
  for (const UserContextPtr& uc : m_Contextes) {
    if (uc->Ready()) continue;
    if (uc->Fake()) {
      uc->SetReady(true);
      continue;
    }
    return false;
  }
  return true;
}

// The wait is cleared before the message is sent, because sending may lead to a new
// WaitForOtherUsers. That call would be refused while m_WaitingForUsers is set, and its message
// would be lost if m_WaitingForMsg were emptied afterwards. The ready flags go first, so the next
// barrier starts with nobody ready.
void ContextManager::OnReadyUsers() {
  for (const UserContextPtr& uc : m_Contextes)
    uc->SetReady(false);
  m_WaitingForUsers = false;
  const MessagePtr held = std::exchange(m_WaitingForMsg, nullptr);
  if (!held) return;
  if (const UserContextPtr local = m_LocalUser) {
    local->SendMessage(held, false);
  } else {
    LogError("ContextManager.OnReadyUsers() failed - there is no local user to send the held message");
  }
}

}  // namespace RQTools::Context
