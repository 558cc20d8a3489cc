#include "game/play/GameplayBars.h"

#include <fmt/format.h>

#include "game/play/PlayCallRecord.h"
#include "toolkit/core/base/ClassResets.h"

namespace DEZuri {

void GameplayBars::Enable(bool b) {
  PlayCallRecord::Add(fmt::format("GameplayBars.Enable({})", PlayCallRecord::Flag(b)));
}

GameplayBars::ButtonSound& GameplayBars::PlayButtonSound() {
  return RQTools::ClassState<ButtonSound, &GameplayBars::ResetState>();
}

void GameplayBars::ResetState() {
  PlayButtonSound() = nullptr;
}

}  // namespace DEZuri
