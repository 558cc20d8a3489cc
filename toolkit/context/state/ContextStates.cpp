/*
 * Filters the messages that reach each phase of the context machine by their dynamic type and
 * decides when a phase is over. Each handler refuses a foreign or null message with false before
 * the base class sees it. ReceiveData stores the game state that Update later polls and Exit
 * releases.
 */
#include "toolkit/context/state/ContextStates.h"

#include <string>

#include "toolkit/context/manager/UserContext.h"
#include "toolkit/context/message/MessageKinds.h"
#include "toolkit/core/log/LogCategory.h"
#include "toolkit/core/log/RQLog.h"
#include "toolkit/data/system/SystemExtensions.h"
#include "toolkit/frame/fsm/FSM.h"

namespace RQTools::Context::State::Context {

bool CommonState::OnNetMessage(const MessagePtr& msg, const UserContextPtr& from) {
  if (dynamic_cast<const Message::CommonMessage*>(msg.get()) == nullptr) return false;
  return ContextBaseState::OnNetMessage(msg, from);
}

bool WaitForSyncState::OnNetMessage(const MessagePtr& msg, const UserContextPtr& from) {
  const auto* sync = dynamic_cast<const Message::SyncMessage*>(msg.get());
  if (sync == nullptr) return false;
  // EndState comes before the base call, so the message that ends the phase is still routed and
  // its result returned.
  if (sync->EndSyncMessage()) EndState();
  return ContextBaseState::OnNetMessage(msg, from);
}

bool GamingState::OnNetMessage(const MessagePtr& msg, const UserContextPtr& from) {
  if (dynamic_cast<const Message::GameMessage*>(msg.get()) == nullptr) return false;
  return ContextBaseState::OnNetMessage(msg, from);
}

void GamingState::Update() {
  ContextBaseState::Update();
  // Without a game state the phase goes on, since there is nothing to poll yet.
  if (m_GameState && !m_GameState->Active()) EndState();
}

void GamingState::Exit() {
  ContextBaseState::Exit();
  m_GameState.reset();
}

void GamingState::ReceiveData(const Value& reference, std::span<const Value> vals) {
  ContextBaseState::ReceiveData(reference, vals);
  if (!SystemExtensions::EqualsEnum(reference, Const::EContextData::GameState)) return;
  // The empty test must come first, as it guards the read of vals[0].
  if (vals.empty() || vals[0].IsNull()) {
    RQLog::Log(LogCategory::c_Error, "GamingState.ReceiveData() failed - no game state was given");
    return;
  }
  const UserContextPtr& user = UserContext();
  const std::shared_ptr<FSM> gameFsm = user ? user->GameFsm() : nullptr;
  // A missing user, machine or state each ends as null here, so one check covers all three.
  std::shared_ptr<FSMState> state = gameFsm ? gameFsm->GetState(vals[0]) : nullptr;
  if (!state) {
    RQLog::Log(LogCategory::c_Error, "GamingState.ReceiveData() failed - '" + vals[0].ToString() +
                                         "' is not a state of the game machine");
    return;
  }
  m_GameState = std::move(state);
}

}  // namespace RQTools::Context::State::Context
