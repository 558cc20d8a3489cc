/*
 * Keeps a pause screen loaded between Enter and Exit, and ends the state on Escape or on a button
 * whose name holds "Play". Both ways out just call EndState.
 */
#include "game/states/PauseState.h"

#include "game/data/GameFlowReferences.h"
#include "platform/device/Input.h"

namespace DEZuri {

PauseState::PauseState() : ProjectAppState(RQTools::Value(ECommonState::Pause)) {}

void PauseState::Initialize() {
  ProjectAppState::Initialize();
  m_GuiPath = "Game/";
  m_BackgroundBehaviour = EBackBehaviour::Hidden;
}

void PauseState::Enter() {
  ProjectAppState::Enter();
  LoadGui();
}

void PauseState::Exit() {
  ProjectAppState::Exit();
  UnloadGui();
}

void PauseState::FrontUpdate() {
  ProjectAppState::FrontUpdate();
  if (Platform::Input::GetKeyDown(Platform::EKeyCode::Escape)) EndState();
}

bool PauseState::OnUIButton(const Platform::Ref<Button>& button) {
  // A press the base has handled stops here and cannot end the pause.
  if (ProjectAppState::OnUIButton(button)) return true;
  if (button->Name().find("Play") != std::string::npos) {
    EndState();
    return true;
  }
  return false;
}

}  // namespace DEZuri
