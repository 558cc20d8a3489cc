#include "game/play/GameplayBar.h"

#include "toolkit/core/base/ClassResets.h"

namespace DEZuri {

GameplayBar::SettingsButtonEvent& GameplayBar::OnSettingsButton() {
  return RQTools::ClassState<SettingsButtonEvent, &GameplayBar::ResetState>();
}

void GameplayBar::ResetState() {
  OnSettingsButton().Clear();
}

}  // namespace DEZuri
