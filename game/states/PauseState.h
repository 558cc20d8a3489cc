#pragma once
// PauseState: the pause screen, the template "Pause" of the interface sub-folder "Game/". The Escape
// key or a button whose name contains "Play" ends it. No machine registers it: the game screen's
// "Pause" button asks the application machine for it, which reports the reference as unknown.
//
// Invariants: the screen exists from Enter to Exit and is hidden while the state is covered.
// Ownership: that of GenericAppState. Main thread only.
// Failures: a missing template is the screen loader's (the state runs without a screen).

#include "game/states/ProjectAppState.h"
#include "toolkit/core/base/TypeName.h"

namespace DEZuri {

class PauseState : public ProjectAppState {
  RQ_DYNAMIC_TYPE_NAME(DEZuri, PauseState)

 public:
  PauseState();

  void Initialize() override;
  void Enter() override;
  void Exit() override;
  void FrontUpdate() override;

 protected:
  bool OnUIButton(const Platform::Ref<Button>& button) override;
};

}  // namespace DEZuri
