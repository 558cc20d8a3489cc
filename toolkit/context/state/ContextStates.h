#pragma once
// The three states of the context machine "CtxFsm", the phases of a multi-participant game:
// CommonState (between games; accepts CommonMessage and its derived classes), WaitForSyncState
// (the users synchronise; accepts SyncMessage, and ends on one whose EndSyncMessage is set) and
// GamingState (a game runs; accepts GameMessage, and ends once the state of the game machine that
// the game runs in is no longer active).
//
// Invariants: each state routes what it accepts as ContextBaseState does. A message of another
// kind, or a missing one, is refused.
// Ownership: GamingState holds the game state it was given until it exits. Main thread only.
// Failures: GamingState::ReceiveData with the reference EContextData::GameState and no state (no
// value, or a value that names no state of the local user's game machine) logs the reason on Error
// and keeps its game state.

#include <memory>
#include <span>

#include "toolkit/context/state/ContextBaseState.h"

namespace RQTools::Context::State::Context {

class CommonState : public ContextBaseState {
  RQ_DYNAMIC_TYPE_NAME(RQTools.Context.State.Context, CommonState)

 public:
  CommonState(Value reference, UserContextPtr context) : ContextBaseState(std::move(reference), std::move(context)) {}
  bool OnNetMessage(const MessagePtr& msg, const UserContextPtr& from) override;
};

class WaitForSyncState : public ContextBaseState {
  RQ_DYNAMIC_TYPE_NAME(RQTools.Context.State.Context, WaitForSyncState)

 public:
  WaitForSyncState(Value reference, UserContextPtr context)
      : ContextBaseState(std::move(reference), std::move(context)) {}
  bool OnNetMessage(const MessagePtr& msg, const UserContextPtr& from) override;
};

class GamingState : public ContextBaseState {
  RQ_DYNAMIC_TYPE_NAME(RQTools.Context.State.Context, GamingState)

 public:
  GamingState(Value reference, UserContextPtr context) : ContextBaseState(std::move(reference), std::move(context)) {}

  bool OnNetMessage(const MessagePtr& msg, const UserContextPtr& from) override;
  // The base update; then, with a game state that is no longer active, the gaming state is over.
  void Update() override;
  // The base exit; the game state is forgotten.
  void Exit() override;
  // The base operation; with the reference EContextData::GameState, the first value names the game
  // state: the reference of a state registered in the game machine of the state's user context.
  void ReceiveData(const Value& reference, std::span<const Value> vals) override;

  // The state of the game machine that the current game runs in.
  const std::shared_ptr<FSMState>& GameState() const noexcept { return m_GameState; }
  void SetGameState(std::shared_ptr<FSMState> gameState) noexcept { m_GameState = std::move(gameState); }

 private:
  std::shared_ptr<FSMState> m_GameState;
};

}  // namespace RQTools::Context::State::Context
