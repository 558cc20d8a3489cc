#pragma once
// Controller: the abstract controller of one player, which hands actions to their listeners. An
// action is any non-Null value (an enumeration member, a text, a number); each has its listeners,
// called in registration order with the arguments of the action. A concrete controller decides when
// an action fires (TrigAction): HumanController polls keys, axes and gestures for it; the manager
// (ControllerManager.h) updates the registered ones whose Enabled is set.
// Invariants: a controller starts disabled with player id -1. A raise calls the listeners registered
// when it began, so one may unregister itself (or another) during the call; a listener added during
// it is first called by the next raise.
// Ownership: the controller owns its listeners; a listener is identified by the token RegisterListener
// gives, or by the owner pointer given with it (only compared, never followed). Main thread only.
// Failures: a Null action is refused by the listener operations with the validity check's red Error
// line; an unknown action or token removes nothing; an action without listeners fires nothing.

#include <functional>
#include <span>
#include <unordered_map>

#include "toolkit/core/base/Event.h"
#include "toolkit/core/component/RQObject.h"
#include "toolkit/core/value/Value.h"

namespace RQTools {

class Controller : public RQObject {
  RQ_DYNAMIC_TYPE_NAME(RQTools, Controller)

 public:
  // A listener of an action: the action's arguments.
  using Reaction = std::function<void(std::span<const Value> args)>;
  using Token = Event<std::span<const Value>>::Token;

  ~Controller() override = 0;

  void Initialize() override;
  void Update() override;
  void Shutdown() override;

  // Adds a listener of the action; the token (0 when refused) removes it again.
  Token RegisterListener(const Value& action, Reaction reaction);
  // The same, identified by its owner for the owner form of UnRegisterListener.
  Token RegisterListener(const Value& action, const void* owner, Reaction reaction);
  void UnRegisterListener(const Value& action, Token token);
  // Removes every listener of the action that this owner registered.
  void UnRegisterListener(const Value& action, const void* owner);

  int PlayerId() const noexcept { return m_PlayerId; }
  void SetPlayerId(int playerId) noexcept { m_PlayerId = playerId; }
  bool Enabled() const noexcept { return m_Enabled; }
  // On a change only: stores it and calls OnEnable (true) or OnDisable (false).
  void SetEnabled(bool enabled);

 protected:
  Controller() = default;

  // Calls the action's listeners with the arguments, in registration order.
  void TrigAction(const Value& action, std::span<const Value> args);
  virtual void OnEnable() {}
  virtual void OnDisable() {}

 private:
  using Listeners = Event<std::span<const Value>>;

  // The action's listeners, made on first use; null (with the validity line) for a Null action.
  Listeners* ListenersFor(const Value& action, const char* checkName);

  bool m_Enabled = false;
  int m_PlayerId = -1;
  std::unordered_map<Value, Listeners> m_Events;
};

}  // namespace RQTools
