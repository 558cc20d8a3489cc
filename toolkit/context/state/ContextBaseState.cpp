/*
 * Routes each message by its direction. A client's request is checked on the local server and sent
 * out again through the manager, while the other known directions go to the sender's user context.
 * The result tells whether the direction was handled, not whether the message had an effect.
 */
#include "toolkit/context/state/ContextBaseState.h"

#include <string>
#include <utility>

#include "toolkit/context/manager/ContextManager.h"
#include "toolkit/context/manager/UserContext.h"
#include "toolkit/core/log/LogCategory.h"
#include "toolkit/core/log/RQLog.h"
#include "toolkit/core/managers/Singleton.h"

namespace RQTools::Context::State::Context {

using Const::ENetDirection;
using ::RQTools::Context::ContextManager;

ContextBaseState::ContextBaseState(Value reference, UserContextPtr context)
    : FSMState(std::move(reference)),
      m_ContextManager(Singleton<ContextManager>::Instance()),
      m_UserContext(std::move(context)) {}

ContextBaseState::~ContextBaseState() = default;

void ContextBaseState::Initialize() {
  FSMState::Initialize();
}

void ContextBaseState::Shutdown() {
  // The base shutdown runs first, while the user context is still held.
  FSMState::Shutdown();
  m_UserContext.reset();
}

void ContextBaseState::Enter() {
  FSMState::Enter();
}

void ContextBaseState::Exit() {
  FSMState::Exit();
}

void ContextBaseState::AskForExit(FSMState* nextState) {
  FSMState::AskForExit(nextState);
  // A null next state makes only the base request and does not end this state.
  if (nextState != nullptr) EndState();
}

bool ContextBaseState::ValidateAction(const MessagePtr& msg, bool isServer) {
  return msg->CheckValidity(isServer);
}

bool ContextBaseState::OnNetMessage(const MessagePtr& msg, const UserContextPtr& from) {
  if (!msg) return false;
  // Held for the call: routing may clear the users and shut this machine down.
  const MessagePtr held = msg;
  switch (held->NetDirection()) {
    case ENetDirection::ClientToServer: {
      // A local copy, because Shutdown resets the member and may run during the send.
      const UserContextPtr user = m_UserContext;
      // Elsewhere than on the local server, or when the check fails, the message is dropped but
      // still counts as accepted.
      if (user && user->IsLocalServer() && ValidateAction(held, true)) {
        // Turned before sending, since a message still marked ClientToServer would enter this same
        // case if it came back.
        held->SetNetDirection(ENetDirection::ServerToClient);
        if (const std::shared_ptr<ContextManager> manager = m_ContextManager.lock()) manager->SendMessage(held);
      }
      return true;
    }
    case ENetDirection::ServerToClient:
    case ENetDirection::NotStored:
    case ENetDirection::Stored:
      // Without a sender nothing receives the message, yet it counts as accepted.
      if (const UserContextPtr sender = from) sender->ReceiveMessage(held);
      return true;
    default:
      RQLog::Log(LogCategory::c_Error, "Unhandled NetDirection: " + Value(held->NetDirection()).ToString());
      return false;
  }
}

}  // namespace RQTools::Context::State::Context
