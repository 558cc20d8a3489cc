/*
 * Keeps a map from action values to listener events and raises the event of an action when a
 * derived controller fires it. Registration creates the map entry on first use, while removal and
 * raising just look it up. Enabling is a stored flag with a hook on each side.
 */
#include "toolkit/frame/input/Controller.h"

#include <utility>

#include "toolkit/core/engine/EngineExtensions.h"

namespace RQTools {

Controller::~Controller() = default;

void Controller::Initialize() {
  RQObject::Initialize();
}

void Controller::Update() {
  RQObject::Update();
}

void Controller::Shutdown() {
  RQObject::Shutdown();
}

// IsValid is given a pointer, so a Null action is passed as a null one. The returned pointer
// survives later insertions, because an unordered_map does not move its elements when it grows.
Controller::Listeners* Controller::ListenersFor(const Value& action, const char* checkName) {
  if (!EngineExtensions::IsValid(action.IsNull() ? nullptr : &action, checkName)) return nullptr;
  return &m_Events[action];
}

Controller::Token Controller::RegisterListener(const Value& action, Reaction reaction) {
  Listeners* listeners = ListenersFor(action, "Controller.RegisterListener.action");
  return listeners != nullptr ? listeners->Subscribe(std::move(reaction)) : 0;
}

Controller::Token Controller::RegisterListener(const Value& action, const void* owner, Reaction reaction) {
  Listeners* listeners = ListenersFor(action, "Controller.RegisterListener.action");
  return listeners != nullptr ? listeners->Subscribe(owner, std::move(reaction)) : 0;
}

void Controller::UnRegisterListener(const Value& action, Token token) {
  if (!EngineExtensions::IsValid(action.IsNull() ? nullptr : &action, "Controller.UnRegisterListener.action"))
    return;
  // The entry stays, so that a raise in progress keeps its event.
  if (const auto found = m_Events.find(action); found != m_Events.end()) found->second.Unsubscribe(token);
}

void Controller::UnRegisterListener(const Value& action, const void* owner) {
  if (!EngineExtensions::IsValid(action.IsNull() ? nullptr : &action, "Controller.UnRegisterListener.action"))
    return;
  if (const auto found = m_Events.find(action); found != m_Events.end()) found->second.UnsubscribeOwner(owner);
}

void Controller::TrigAction(const Value& action, std::span<const Value> args) {
  if (action.IsNull()) return;
  // A find instead of the index operator keeps actions without listeners from filling the map.
  const auto found = m_Events.find(action);
  if (found != m_Events.end()) found->second.Raise(args);
}

void Controller::SetEnabled(bool enabled) {
  if (enabled == m_Enabled) return;
  // Stored before the hook runs, so a hook that reads Enabled() sees the new state.
  m_Enabled = enabled;
  if (enabled)
    OnEnable();
  else
    OnDisable();
}

}  // namespace RQTools
