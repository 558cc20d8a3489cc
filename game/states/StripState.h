#pragma once
// StripState and GrayBinStripState: the strip pages of the game machine (the tutorial and the three
// bins, registered under EGameState::Tutorial, GreenBin, YellowBin and GrayBin). For now stand-ins
// that load and unload the screen named after their reference ("Game/GreenBin").
//
// Invariants: the screen exists from Enter to Exit.
// Ownership: that of GameState. Main thread only.
// Failures: a missing screen template is the screen loader's.

#include "game/states/GameState.h"
#include "toolkit/core/base/TypeName.h"
#include "toolkit/core/value/Value.h"

namespace DEZuri {

class StripState : public GameState {
  RQ_DYNAMIC_TYPE_NAME(DEZuri, StripState)

 public:
  explicit StripState(RQTools::Value reference) : GameState(std::move(reference)) {}

  void Enter() override {
    GameState::Enter();
    LoadGui();
  }
  void Exit() override {
    GameState::Exit();
    UnloadGui();
  }
};

}  // namespace DEZuri
