#pragma once
// MenuState: the base of the menu-like screens of the game machine (main menu, settings, credits,
// information). Its screen is the template named after its reference in the interface sub-folder
// "Menu/", loaded on entry and unloaded on exit. For now the menus themselves are bare MenuStates
// registered under their references; their own screens' logic comes with them.
//
// Invariants: the screen exists from Enter to Exit; a bare menu is over when asked to exit.
// Ownership: that of GenericAppState. Main thread only.
// Failures: a missing template is the screen loader's (the state runs without a screen).

#include "game/shell/ProjectAppState.h"
#include "toolkit/core/base/TypeName.h"
#include "toolkit/core/value/Value.h"

namespace DEZuri {

class MenuState : public ProjectAppState {
  RQ_DYNAMIC_TYPE_NAME(DEZuri, MenuState)

 public:
  explicit MenuState(RQTools::Value reference) : ProjectAppState(std::move(reference)) { m_GuiPath = "Menu/"; }

  void Enter() override {
    ProjectAppState::Enter();
    LoadGui();
  }
  void Exit() override {
    ProjectAppState::Exit();
    UnloadGui();
  }
  // A bare menu leaves as soon as another state asks it to.
  void AskForExit(RQTools::FSMState* nextState) override {
    ProjectAppState::AskForExit(nextState);
    EndState();
  }
};

}  // namespace DEZuri
