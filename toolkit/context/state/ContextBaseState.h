#pragma once
// ContextBaseState: the base of the context machine's states, which are also the routers of
// incoming messages. The manager offers every received message to every state of the machine's
// stack; a state accepts the messages of its own kind (the derived classes test the class first)
// and routes them by direction (OnNetMessage).
// Ownership: the state holds the user context it was made with (the manager's local user) until
// its shutdown, and a weak link to the manager, obtained at construction. Main thread only.
// Failures: an unhandled direction is logged on Error and refused; a missing message is refused.

#include <memory>

#include "toolkit/context/message/MessageBase.h"
#include "toolkit/core/value/Value.h"
#include "toolkit/frame/fsm/FSMState.h"

namespace RQTools::Context {
class ContextManager;
class UserContext;
}  // namespace RQTools::Context

namespace RQTools::Context::State::Context {

class ContextBaseState : public FSMState {
  RQ_DYNAMIC_TYPE_NAME(RQTools.Context.State.Context, ContextBaseState)

 public:
  using MessagePtr = std::shared_ptr<Message::MessageBase>;
  using UserContextPtr = std::shared_ptr<::RQTools::Context::UserContext>;

  ~ContextBaseState() override;

  void Initialize() override;
  // The base shutdown; the user context is dropped.
  void Shutdown() override;
  void Enter() override;
  void Exit() override;
  // The base request; with a next state, the state is over at once, so that the machine (immediate
  // changes) replaces it in the same request.
  void AskForExit(FSMState* nextState) override;

  // True when the state accepted the message. ClientToServer: on the local server, a message that
  // passes CheckValidity(true) is turned ServerToClient and sent again, to reach every user.
  // ServerToClient, NotStored, Stored: the sending user context receives it (runs or keeps it).
  virtual bool OnNetMessage(const MessagePtr& msg, const UserContextPtr& from);

  const UserContextPtr& UserContext() const noexcept { return m_UserContext; }

 protected:
  ContextBaseState(Value reference, UserContextPtr context);

 private:
  static bool ValidateAction(const MessagePtr& msg, bool isServer);

  std::weak_ptr<::RQTools::Context::ContextManager> m_ContextManager;
  UserContextPtr m_UserContext;
};

}  // namespace RQTools::Context::State::Context
