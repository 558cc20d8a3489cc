/*
 * Carries messages between a participant and the ContextManager. Outgoing ones are stamped here
 * and sent by the manager; incoming envelopes are split in ReceiveData and passed to the manager,
 * while ReceiveMessage runs a message or queues it for ReadPendingAsyncMessages. Running a message
 * can clear the users or end the game, so shared pointers are held across such calls. Shutdown
 * drops the manager link, after which SendMessage sends nothing and OnLeave and ReceiveData return
 * early.
 */
#include "toolkit/context/manager/UserContext.h"

#include <string>
#include <utility>

#include "toolkit/context/manager/ContextManager.h"
#include "toolkit/context/message/MessageBase.h"
#include "toolkit/context/net/NetData.h"
#include "toolkit/context/net/PlayerData.h"
#include "toolkit/core/log/LogCategory.h"
#include "toolkit/core/log/RQLog.h"
#include "toolkit/core/managers/Singleton.h"
#include "toolkit/core/value/StrExtensions.h"
#include "toolkit/frame/fsm/FSM.h"

namespace RQTools::Context {
namespace {

using Const::ENetDirection;

void LogError(const std::string& text) {
  RQLog::Log(LogCategory::c_Error, text);
}

const char* Flag(bool b) {
  return b ? "True" : "False";
}

// The text form of an envelope's bytes in the lines below.
std::string BufferText() {
  return std::string(Value::KindFullTypeName(EValueKind::ByteArray));
}

}  // namespace

UserContext::UserContext() : m_ContextManager(Singleton<ContextManager>::Instance()) {}

UserContext::~UserContext() = default;

// --- Messages ---

void UserContext::SendMessage(const MessagePtr& message, bool needServerValidationOrStoring) {
  if (!message) {
    LogError("UserContext.SendMessage: null message");
    return;
  }
  message->SetSenderId(m_Id);
  message->SetNetDirection(needServerValidationOrStoring ? ENetDirection::ClientToServer
                                                         : ENetDirection::ServerToClient);
  if (const std::shared_ptr<ContextManager> manager = m_ContextManager.lock()) manager->SendMessage(message);
}

void UserContext::ReceiveMessage(const MessagePtr& message) {
  if (!message) return;
  if (message->NetDirection() == ENetDirection::Stored) {
    // The optional separates "never stored" from "stored and drained": once made, the list stays
    // until Shutdown, so reading it again when empty runs nothing and logs no error.
    if (!m_PendingAsyncMessages) m_PendingAsyncMessages.emplace();
    m_PendingAsyncMessages->push_back(message);
    return;
  }
  const MessagePtr held = message;  // the message may end the game that holds it
  held->Execute();
}

void UserContext::ReadPendingAsyncMessages() {
  if (!m_PendingAsyncMessages) {
    LogError("ReadPendingAsyncMessages is only used in async");
    return;
  }
  // Keeps this context alive if a message unregisters it; lock() yields null, without throwing,
  // for an object no shared_ptr owns.
  const std::shared_ptr<UserContext> self = weak_from_this().lock();
  std::vector<MessagePtr> pending;
  // Swapping first leaves the member list empty but present, so a message stored during Execute is
  // appended there and cannot invalidate the loop. With two pending and one more stored by the
  // first, two run now and one waits.
  pending.swap(*m_PendingAsyncMessages);
  for (const MessagePtr& message : pending)
    message->Execute();
}

// --- INetworkable ---

void UserContext::OnEnter() {
  m_HasEntered = true;
}

void UserContext::OnLeave() {
  const std::shared_ptr<ContextManager> manager = m_ContextManager.lock();
  if (!manager) return;
  const std::shared_ptr<UserContext> self = weak_from_this().lock();
  if (m_Local || m_Server) {
    if (const std::shared_ptr<FSM> gameFsm = m_GameFsm) {
      if (m_GameFsmShared) {
        ClearFsm(gameFsm);
        m_GameFsm.reset();
      } else {
        // A copy of the list, because clearing a machine may change the manager's users while the
        // loop runs.
        const std::vector<std::shared_ptr<UserContext>> contexts = manager->Contextes();
        for (const auto& uc : contexts)
          if (uc->GameFsm() && !uc->GameFsm()->IsOver()) ClearFsm(uc->GameFsm());
      }
    }
    manager->ClearContextes();
    return;
  }
  if (m_GameFsm && !m_GameFsmShared) {
    // A second owner, so the machine outlives both calls below even if m_GameFsm is reset
    // meanwhile.
    const std::shared_ptr<FSM> gameFsm = m_GameFsm;
    manager->UnlinkFsm(gameFsm);
    ClearFsm(gameFsm);
  }
  if (self) manager->UnregisterUserContext(self);
}

void UserContext::OnError(std::string_view /*error*/) {}

void UserContext::SetLocalServer(bool local, bool server) {
  m_Local = local;
  m_Server = server;
}

void UserContext::ReceiveData(std::string_view reference, std::span<const std::uint8_t> buffer,
                              const std::shared_ptr<Net::INetworkable>& from) {
  if (m_ContextManager.expired()) return;
  if (reference != s_GameReference) {
    LogError("Unknow message reference: " + std::string(reference));
    return;
  }
  std::shared_ptr<ValueList> envelope;
  if (!Net::NetData::ExtractListFromMessage(reference, buffer, envelope)) {
    LogError("UserContext.ReceiveData failed to extract datas - reference: " + std::string(reference) +
             " - buffer: " + BufferText());
    return;
  }
  // Held for the whole envelope: a message may clear the users, this one included.
  const std::shared_ptr<UserContext> self = weak_from_this().lock();
  const std::shared_ptr<Net::INetworkable> sender = from;
  for (std::size_t i = 0; i < envelope->Count(); ++i) {
    // Looked up for each element because the previous message may have destroyed the manager; the
    // remaining elements are then logged one by one.
    const std::shared_ptr<ContextManager> manager = m_ContextManager.lock();
    if (!manager) {
      LogError("UserContext.ReceiveData failed - ContextManager is null: " + std::string(reference) +
               " - buffer: " + BufferText());
      continue;
    }
    const Value& element = (*envelope)[i];
    if (element.Kind() != EValueKind::List) {
      LogError("UserContext.ReceiveData() failed - envelope element " + std::to_string(i) + " is a " +
               std::string(element.FullTypeName()) + ", not a message list");
      continue;
    }
    manager->OnMessage(element.AsList(), sender);
  }
}

void UserContext::SetPlayerDatas(std::shared_ptr<Net::PlayerData> playerDatas) {
  m_PlayerDatas = std::move(playerDatas);
  // Detaching with null keeps the last Id.
  if (m_PlayerDatas) m_Id = m_PlayerDatas->Id();
}

// --- Other operations ---

void UserContext::OnPingUpdated() {}

void UserContext::ClearFsm(const std::shared_ptr<FSM>& gameFsm) {
  if (!gameFsm || gameFsm->IsOver()) return;
  const std::shared_ptr<FSM> held = gameFsm;
  // The mode is set first so that the clear runs under it; the machine stays in Immediate mode
  // afterwards.
  held->SetStateChangeMode(FSM::EMode::Immediate);
  held->ClearStates(false);
}

void UserContext::Shutdown() {
  RQObject::Shutdown();
  // Locked before m_ContextManager is reset below, since returning the colour needs the manager.
  const std::shared_ptr<ContextManager> manager = m_ContextManager.lock();
  if (m_ReturnColor && manager) manager->ReturnColor(m_ColorIdx);
  m_ContextManager.reset();
  m_GameFsm.reset();
  // The player data is shared and can outlive this context, so subscriptions owned by this pointer
  // are removed.
  if (m_PlayerDatas) m_PlayerDatas->PingUpdated().UnsubscribeOwner(this);
  m_PendingAsyncMessages.reset();
}

std::string UserContext::ToString() const {
  return "Id(" + std::to_string(m_Id) + "), Server(" + Flag(m_Server) + "), Local(" + Flag(m_Local) + ")";
}

std::string UserContext::ShortUserName(int maxCharCount) const {
  if (!m_PlayerDatas) return {};
  return StrExtensions::Shorten(m_PlayerDatas->Name(), maxCharCount);
}

void UserContext::SetColorIdx(int colorIdx) {
  if (colorIdx != m_ColorIdx) {
    // The manager needs both the old and the new index, so this precedes the assignment: going
    // from the initial -1 to 3 calls RefreshColorAvailability(-1, 3), and setting 3 again calls
    // nothing.
    if (const std::shared_ptr<ContextManager> manager = m_ContextManager.lock())
      manager->RefreshColorAvailability(m_ColorIdx, colorIdx);
  }
  m_ColorIdx = colorIdx;
}

}  // namespace RQTools::Context
