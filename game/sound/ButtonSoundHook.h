#pragma once
// ButtonSoundHook: the click hooks that the interface states and the gameplay bars call with a tapped
// button's object name, so that the game's sound player plays the click. The generic application state
// exposes the first as GenericAppState::PlayButtonSound, the bars the second as
// GameplayBars::PlayButtonSound; the sound player installs both at start-up. They live here, below the
// interface and the gameplay, so that the sound player can install them without naming either.
//
// Both are empty at start-up (a click then plays nothing); installing replaces the callback. The
// callbacks are class-wide (reset through ClassResets). Main thread only.

#include <functional>
#include <string>

#include "toolkit/core/base/TypeName.h"

namespace DEZuri {

class ButtonSoundHook {
  RQ_TYPE_NAME(DEZuri, ButtonSoundHook)

 public:
  using Callback = std::function<void(const std::string& buttonName)>;

  ButtonSoundHook() = delete;

  // The interface states' callback, settable in place.
  static Callback& PlayButtonSound();
  // Calls the interface states' callback, when there is one.
  static void Play(const std::string& buttonName);
  // The gameplay bars' callback, settable in place.
  static Callback& PlayBarsButtonSound();
  // No callbacks, as at start-up (tests).
  static void ResetState();
};

}  // namespace DEZuri
