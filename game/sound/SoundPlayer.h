#pragma once
// SoundPlayer: the game's front to the sound manager, for now a stand-in that keeps the manager and
// notes the button clicks it would play.
//
// Invariants: InitSoundManager keeps the manager and installs PlayButtonSound as the interface's
// button-click hook (ButtonSoundHook, exposed by the generic application state) and as the gameplay
// bars' (GameplayBars::PlayButtonSound). PlayButtonSound
// notes the button's name, in order, unless the name ends with "__Mute"; whether a sound manager is
// kept or not (the stand-in plays nothing). The clip tables, audio groups and volumes belong to the
// sound player still to come.
// Ownership: the manager is shared with the singleton registry; the state is class-wide (reset
// through ClassResets). Main thread only.
// Failures: none of its own.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "toolkit/core/base/TypeName.h"

namespace RQTools {
class SoundManager;
}

namespace DEZuri {

class SoundPlayer {
  RQ_TYPE_NAME(DEZuri, SoundPlayer)

 public:
  static constexpr std::string_view c_MuteSuffix = "__Mute";

  SoundPlayer() = delete;

  static void InitSoundManager(std::shared_ptr<RQTools::SoundManager> soundManager);
  // The menu click for the button named `buttonName`, unless the name ends with "__Mute".
  static void PlayButtonSound(const std::string& buttonName);

  // The kept manager; null before InitSoundManager.
  static const std::shared_ptr<RQTools::SoundManager>& SoundManager();
  // The names of the clicks played, in order.
  static const std::vector<std::string>& PlayedButtonSounds();
  // No manager and no clicks, as at start-up (tests).
  static void ResetState();
};

}  // namespace DEZuri
