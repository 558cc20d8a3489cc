#pragma once
// ButtonSoundHook: the hook the interface calls when a button is clicked, with the button's object
// name, so that the game's sound player plays the click. The generic application state exposes it as
// GenericAppState::PlayButtonSound; the sound player installs it at start-up.
//
// Invariants: empty at start-up (a click then plays nothing); installing replaces the callback.
// Ownership: the callback is class-wide (reset through ClassResets). Main thread only.
// Failures: Play with no callback installed does nothing.

#include <functional>
#include <string>

#include "toolkit/core/base/TypeName.h"

namespace DEZuri {

class ButtonSoundHook {
  RQ_TYPE_NAME(DEZuri, ButtonSoundHook)

 public:
  using Callback = std::function<void(const std::string& buttonName)>;

  ButtonSoundHook() = delete;

  // The installed callback, settable in place.
  static Callback& PlayButtonSound();
  // Calls the installed callback, when there is one.
  static void Play(const std::string& buttonName);
  // No callback, as at start-up (tests).
  static void ResetState();
};

}  // namespace DEZuri
