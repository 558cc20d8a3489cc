#include "game/sound/ButtonSoundHook.h"

#include "toolkit/core/base/ClassResets.h"

namespace DEZuri {

namespace {

struct Hooks {
  ButtonSoundHook::Callback interfaceStates;
  ButtonSoundHook::Callback gameplayBars;
};

Hooks& State() {
  return RQTools::ClassState<Hooks, &ButtonSoundHook::ResetState>();
}

}  // namespace

ButtonSoundHook::Callback& ButtonSoundHook::PlayButtonSound() {
  return State().interfaceStates;
}

void ButtonSoundHook::Play(const std::string& buttonName) {
  // A copy, so that a callback that installs another one runs to its end.
  const Callback callback = PlayButtonSound();
  if (callback) callback(buttonName);
}

ButtonSoundHook::Callback& ButtonSoundHook::PlayBarsButtonSound() {
  return State().gameplayBars;
}

void ButtonSoundHook::ResetState() {
  State() = Hooks{};
}

}  // namespace DEZuri
