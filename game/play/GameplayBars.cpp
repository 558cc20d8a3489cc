#include "game/play/GameplayBars.h"

#include <fmt/format.h>

#include "game/play/PlayCallRecord.h"
#include "game/sound/ButtonSoundHook.h"

namespace DEZuri {

void GameplayBars::Enable(bool b) {
  if (PlayCallRecord::Recording())
    PlayCallRecord::Add(fmt::format("GameplayBars.Enable({})", PlayCallRecord::Flag(b)));
}

GameplayBars::ButtonSound& GameplayBars::PlayButtonSound() {
  return ButtonSoundHook::PlayBarsButtonSound();
}

}  // namespace DEZuri
