#pragma once
// GameState: the base of the states of the game machine that are neither menus nor pop-ups (loading,
// unloading, the play state and the strip pages). Its screens come from the interface sub-folder
// "Game/" and are hidden while the state is covered.
//
// Invariants: a request for the unloading state makes any game state over at once (AskForExit), so
// the whole stack leaves when a map is unloaded.
// Ownership: that of GenericAppState. Main thread only.
// Failures: a state left on top for more than c_LockedStateTime seconds (its own time) is logged on
// Error with its type name, once per entry.

#include "game/states/ProjectAppState.h"
#include "platform/base/Ref.h"
#include "toolkit/core/base/TypeName.h"
#include "toolkit/core/value/Value.h"

namespace DEZuri {

class GameState : public ProjectAppState {
  RQ_DYNAMIC_TYPE_NAME(DEZuri, GameState)

 public:
  // Seconds on top after which a state counts as stuck.
  static constexpr float c_LockedStateTime = 20.0f;

  explicit GameState(RQTools::Value reference) : ProjectAppState(std::move(reference)) {}

  // The base, then the "Game/" folder and the Hidden background behaviour.
  void Initialize() override;
  // The state base's shutdown (through GenericAppState), which unloads the screen.
  void Shutdown() override;
  // The base, then the stuck-state warning is armed: it logs once after c_LockedStateTime on top and
  // disarms itself until the next entry.
  void Enter() override;
  // Every state renderer removed, the base, then the game screen handle cleared.
  void Exit() override;
  // The base; the state is over when the next state is the unloading state.
  void AskForExit(RQTools::FSMState* nextState) override;
  // The base, then the stuck-state check.
  void FrontUpdate() override;
  // The exchange table read, then the base preload.
  void PreloadGui() override;

  // No stuck-state warning until the next Enter (the play state, which may run for as long as the
  // player likes).
  void SkipLockedStateDetection() noexcept { m_LogError = false; }
  bool LockedStateDetectionArmed() const noexcept { return m_LogError; }

 protected:
  Platform::ObjectRef m_GameGui;
  bool m_LogError = false;
};

}  // namespace DEZuri
