#pragma once
// PlayState: the in-map state of the game machine, registered under EGameState::Play. For now a
// stand-in with the constructor, the entry that loads the play screen ("Game/Play") without the
// stuck-state warning, and the way back to the map menu.
//
// Invariants: BackToMenu acts once per entry (the state is then over): it writes
// EStateExchange::LevelToLoad = MapMenu, requests EGameState::Unloading with the machine's default
// change, then EGameState::Loading with queue Push and stack Replace, so the load waits for the fade.
// Ownership: that of GameState. Main thread only.
// Failures: a missing screen template is the screen loader's.

#include "game/states/GameState.h"
#include "toolkit/core/base/TypeName.h"
#include "toolkit/core/value/Value.h"

namespace DEZuri {

class PlayState : public GameState {
  RQ_DYNAMIC_TYPE_NAME(DEZuri, PlayState)

 public:
  explicit PlayState(RQTools::Value reference) : GameState(std::move(reference)) {}

  // The base, SkipLockedStateDetection, then the screen.
  void Enter() override;
  // The base, then the screen unloaded.
  void Exit() override;

  void BackToMenu();
};

}  // namespace DEZuri
