#pragma once
// InteractiveActivator: an interactive object that, when hit, switches other scene objects on or off
// and then its own object.
//
// Invariants: a hit gives each non-empty entry of m_Others the active state m_OthersState; in a restore
// that shows them, every particle system in them and below them is stopped, so a replayed reveal shows
// no burst; then its own object takes m_SelfState.
// Ownership: the entries are handles into the scene. Main thread only. Failures: none.

#include <vector>

#include "game/map/InteractiveObject.h"

namespace DEZuri {

class InteractiveActivator : public InteractiveObject {
  RQ_DYNAMIC_TYPE_NAME(DEZuri, InteractiveActivator)

 public:
  InteractiveActivator() = default;

  void OnHit(bool restore) override;
  void ActivateOthers(bool restore);
  bool OthersState() const noexcept { return m_OthersState; }
  const std::vector<Platform::ObjectRef>& Others() const noexcept { return m_Others; }

  static void RegisterScriptType();

  bool m_OthersState = true;
  std::vector<Platform::ObjectRef> m_Others{Platform::ObjectRef{}};
  bool m_SelfState = true;
};

}  // namespace DEZuri
