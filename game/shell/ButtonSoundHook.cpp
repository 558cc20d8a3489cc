#include "game/shell/ButtonSoundHook.h"

#include "toolkit/core/base/ClassResets.h"

namespace DEZuri {

ButtonSoundHook::Callback& ButtonSoundHook::PlayButtonSound() {
  return RQTools::ClassState<Callback, &ButtonSoundHook::ResetState>();
}

void ButtonSoundHook::Play(const std::string& buttonName) {
  // A copy, so that a callback that installs another one runs to its end.
  const Callback callback = PlayButtonSound();
  if (callback) callback(buttonName);
}

void ButtonSoundHook::ResetState() {
  PlayButtonSound() = nullptr;
}

}  // namespace DEZuri
