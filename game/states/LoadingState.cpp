/*
 * Takes the game from one map to another through two states. UnloadingState waits for a fade to
 * black and is over when the fade reports its end; LoadingState asks for the scene, keeps the map
 * it read and uses it to choose the state that follows.
 */
#include "game/states/LoadingState.h"

#include <string>

#include "game/data/DC_Launcher.h"
#include "game/data/GameFlowReferences.h"
#include "game/ui/BlackFader.h"
#include "platform/scene/Scene.h"
#include "toolkit/core/base/ClassResets.h"
#include "toolkit/core/base/Enum.h"
#include "toolkit/frame/fsm/FSM.h"

namespace DEZuri {

using RQTools::Value;

void LoadingState::Enter() {
  GameState::Enter();
  m_MapToLoad = ReadValue<EMap>(Value(EStateExchange::LevelToLoad), DC_Launcher::LevelToLoad(), true);
  Platform::Scene::Load(std::string(RQTools::EnumName(m_MapToLoad)));
  // Ended before the request, since CanMoveTo answers with the over flag and would refuse the move
  // while it is down.
  EndState();
  RequestNextState();
}

void LoadingState::Exit() {
  GameState::Exit();
  RQTools::FSM* fsm = Fsm();
  if (fsm != nullptr && fsm->Parent() != nullptr) fsm->Parent()->ReceiveData(Value(EGameMessage::GameLoaded), {});
}

bool LoadingState::CanMoveTo(RQTools::FSMState* nextState) {
  (void)nextState;
  return FSMState::IsOver();
}

void LoadingState::OnLoadingFadeEnded() {
  EndState();
  RequestNextState();
}

void LoadingState::RequestNextState() {
  RQTools::FSM* fsm = Fsm();
  if (fsm == nullptr) return;
  fsm->SetState(m_MapToLoad == EMap::MapMenu ? Value(EAppState::MainMenu) : Value(EGameState::Play));
}

namespace {

struct UnloadingStatics {
  UnloadingState::FadeFunction Fader;
};

UnloadingStatics& Statics() {
  return RQTools::ClassState<UnloadingStatics, &UnloadingState::ResetState>();
}

}  // namespace

UnloadingState::FadeFunction& UnloadingState::Fader() {
  return Statics().Fader;
}

void UnloadingState::ResetState() {
  // A fresh value leaves Fader empty, so the next Enter falls back to BlackFader.
  Statics() = {};
}

void UnloadingState::Enter() {
  GameState::Enter();
  m_FadeTicket = std::make_shared<int>(0);
  std::weak_ptr<int> ticket = m_FadeTicket;
  // The ticket is captured weakly and tested before the state is touched; a shared copy would keep
  // it alive and the test would always pass.
  EndFade onEndFade = [this, ticket] {
    if (!ticket.expired()) EndState();
  };
  // Copied: the fader may be replaced from inside the call.
  FadeFunction fader = Fader();
  if (fader) {
    fader(std::move(onEndFade), c_FadeTime);
  } else {
    BlackFader::FadeIn(std::move(onEndFade), c_FadeTime);
  }
}

bool UnloadingState::CanMoveTo(RQTools::FSMState* nextState) {
  (void)nextState;
  return false;
}

}  // namespace DEZuri
