#pragma once
// GameplayBars: the static front of the gameplay bars. For now a stand-in for a scene without bars:
// Enable is noted in PlayCallRecord, and the click hook the bars will call is kept.
//
// PlayButtonSound is the bars' click hook of ButtonSoundHook: empty at start-up, installed by the
// sound player; the bars call it with the object name of every tapped entry (empty means no sound).
// Main thread only. Failures: none.

#include "game/sound/ButtonSoundHook.h"
#include "toolkit/core/base/TypeName.h"

namespace DEZuri {

class GameplayBars {
  RQ_TYPE_NAME(DEZuri, GameplayBars)

 public:
  using ButtonSound = ButtonSoundHook::Callback;

  GameplayBars() = delete;

  // Switches the bars' per-frame work on or off when the bars exist.
  static void Enable(bool b);
  // The click hook, settable in place.
  static ButtonSound& PlayButtonSound();
};

}  // namespace DEZuri
