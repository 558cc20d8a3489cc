#pragma once
// GameAppState: the one long-lived state of the application machine. It owns the game machine, whose
// states are the whole game flow (loading and unloading of maps, menus, the play state, the strip
// pages and the map pop-ups), the scene root "Game" and the game screen ("Game/Game").
//
// Invariants: it never consents to a move (CanMoveTo false): application requests that would replace
// or clear it wait; pop-ups, pushed, go on top.
// Ownership: the state owns its game machines (as sub-machines); ActiveInstance is a plain pointer
// cleared on exit and by the class reset. Main thread only.
// Failures: requests for references a machine does not know are the machine's error lines (the
// "Pause" button's request among them: no machine registers the pause state).

#include <memory>
#include <vector>

#include "game/data/GameFlowReferences.h"
#include "game/states/ProjectAppState.h"
#include "toolkit/core/base/TypeName.h"
#include "toolkit/core/value/Value.h"
#include "toolkit/frame/fsm/FSM.h"

namespace DEZuri {

class GameAppState : public ProjectAppState {
  RQ_DYNAMIC_TYPE_NAME(DEZuri, GameAppState)

 public:
  GameAppState();
  ~GameAppState() override;

  // The entered game state, or null.
  static GameAppState* ActiveInstance();
  // As at start-up (tests).
  static void ResetState();

  // Builds the game machine (reference ESubFsm::Game; default change Push, Replace, DoNothing),
  // registers its fifteen states in a fixed order, attaches it as sub-machine, requests Loading.
  void Enter() override;
  // Destroys the "Game" root, unloads the screen and shuts the machine down.
  void Exit() override;
  // The base handling; the EGameMessage members are accepted and have no further effect.
  void ReceiveData(const RQTools::Value& reference, std::span<const RQTools::Value> args) override;
  // True once every game machine is over. Then, with nothing queued on the application machine, the
  // state stored under EStateExchange::AppState (MainMenu when missing) is requested there if that
  // machine registers it; if not (the menus live in the game machine), or when it is Count, the state
  // stays and goes back to the map menu: a Warning, LevelToLoad = MapMenu, Loading on its machine.
  bool IsOver() override;
  // False: see the invariants.
  bool CanMoveTo(RQTools::FSMState* nextState) override;
  // While covered: the frame does not need the full rate (AdaptativePerfComp::DontNeedPerfs).
  void BackgroundUpdate() override;

  // The game machine at idx; null when out of range.
  RQTools::FSM* GetGameFsm(int idx) const;
  // The state registered under `reference` in the game machine at idx when it is a T; else null.
  template <class T>
  std::shared_ptr<T> GetGameFsmState(const RQTools::Value& reference, int idx) const;
  // Every running game machine is asked to unload (queue and stack cleared); `state`, unless Count,
  // is written under EStateExchange::AppState. `disconnect` is not used.
  void BackToMenu(EAppState state, bool disconnect);
  void BackToMenu() { BackToMenu(EAppState::Count, false); }
  // Requests on the application machine the state stored under key (the default stored when the key
  // is missing); Count gives false and nothing else; with reset, Count is then written under key.
  bool ReadAppState(EStateExchange key, EAppState defaultState, bool reset);
  void EndGameLoading() {}
  void UpdateKeyboardInputs() {}

  const std::vector<std::shared_ptr<RQTools::FSM>>& GameFsms() const noexcept { return m_GameFsms; }

 protected:
  void OnGuiLoaded(const std::string& name) override { (void)name; }
  // The base; "Pause" pushes ECommonState::Pause on the application machine, "Back" goes back to
  // the menu; both give true.
  bool OnUIButton(const Platform::Ref<Button>& button) override;

 private:
  std::shared_ptr<RQTools::FSM> CreateGameFsm();

  std::vector<std::shared_ptr<RQTools::FSM>> m_GameFsms;
};

template <class T>
std::shared_ptr<T> GameAppState::GetGameFsmState(const RQTools::Value& reference, int idx) const {
  RQTools::FSM* fsm = GetGameFsm(idx);
  return fsm != nullptr ? std::dynamic_pointer_cast<T>(fsm->GetState(reference)) : nullptr;
}

}  // namespace DEZuri
