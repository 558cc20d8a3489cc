#include "game/states/PlayState.h"

#include "game/data/EMap.h"
#include "game/data/GameFlowReferences.h"
#include "toolkit/frame/fsm/FSM.h"

namespace DEZuri {

using RQTools::FSM;
using RQTools::Value;

void PlayState::Enter() {
  GameState::Enter();
  SkipLockedStateDetection();
  LoadGui();
}

void PlayState::Exit() {
  GameState::Exit();
  UnloadGui();
}

void PlayState::BackToMenu() {
  if (FSMState::IsOver()) return;
  EndState();
  WriteValue(Value(EStateExchange::LevelToLoad), Value(EMap::MapMenu));
  FSM* fsm = Fsm();
  if (fsm == nullptr) return;
  fsm->SetState(Value(EGameState::Unloading));
  fsm->SetState(Value(EGameState::Loading), FSM::EQueue::Push, FSM::EStack::Replace);
}

}  // namespace DEZuri
