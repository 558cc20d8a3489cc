#pragma once
// PlaceholderMenuState: a menu whose own screen logic is still to come (settings, credits,
// information): it shows its screen while entered and leaves as soon as another state asks it to.
//
// Invariants: the screen exists from Enter to Exit; the menu is over when asked to exit.
// Ownership: that of MenuState. Main thread only.
// Failures: a missing template is the screen loader's (the state runs without a screen).

#include "game/shell/MenuState.h"
#include "toolkit/core/base/TypeName.h"
#include "toolkit/core/value/Value.h"

namespace DEZuri {

class PlaceholderMenuState : public MenuState {
  RQ_DYNAMIC_TYPE_NAME(DEZuri, PlaceholderMenuState)

 public:
  explicit PlaceholderMenuState(RQTools::Value reference) : MenuState(std::move(reference)) {}

  void Enter() override {
    MenuState::Enter();
    LoadGui();
  }
  void Exit() override {
    MenuState::Exit();
    UnloadGui();
  }
  void AskForExit(RQTools::FSMState* nextState) override {
    MenuState::AskForExit(nextState);
    EndState();
  }
};

}  // namespace DEZuri
