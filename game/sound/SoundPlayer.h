#pragma once
// SoundPlayer: the game's front to the sound manager, for now a stand-in that keeps the manager and
// notes the button clicks and the sounds it would play.
//
// Invariants: InitSoundManager keeps the manager and installs PlayButtonSound as the interface's and
// the gameplay bars' click hooks (ButtonSoundHook). PlayButtonSound notes the button's name, in order,
// unless the name ends with "__Mute"; whether a sound manager is kept or not (the stand-in plays
// nothing). PlaySound notes each request (clip, volume, delayer, delay, wait, transform), in order,
// and plays nothing either; both only while recording is on (SetRecording: off at start-up and in the
// program, a test turns it on). Clip tables, audio groups and volumes come with the real player.
// Ownership: the manager is shared with the singleton registry; the state is class-wide (reset
// through ClassResets, the switch with it). Main thread only. Failures: none of its own.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/Ref.h"
#include "toolkit/core/base/TypeName.h"
#include "toolkit/core/value/Value.h"

namespace RQTools {
class RQBehaviour;
class SoundManager;
}  // namespace RQTools

namespace DEZuri {

class SoundPlayer {
  RQ_TYPE_NAME(DEZuri, SoundPlayer)

 public:
  static constexpr std::string_view c_MuteSuffix = "__Mute";

  SoundPlayer() = delete;

  static void InitSoundManager(std::shared_ptr<RQTools::SoundManager> soundManager);
  // The menu click for the button named `buttonName`, unless the name ends with "__Mute".
  static void PlayButtonSound(const std::string& buttonName);

  // One sound request as PlaySound received it.
  struct PlayedSound {
    RQTools::Value ClipReference;
    float Volume = 1.0f;
    const RQTools::RQBehaviour* Delayer = nullptr;
    float Delay = -1.0f;
    float SecondsBeforePlay = -1.0f;
    Platform::ObjectRef Transform;
  };

  // The one play operation of the game: the clip registered under clipReference (an enumeration
  // member such as an EFeedbackSound), at volume, after delay seconds run on delayer when one is
  // given, waiting secondsBeforePlay, placed at transform when given. The stand-in only notes it.
  static void PlaySound(const RQTools::Value& clipReference, float volume = 1.0f,
                        const RQTools::RQBehaviour* delayer = nullptr, float delay = -1.0f,
                        float secondsBeforePlay = -1.0f, const Platform::ObjectRef& transform = {});

  // The kept manager; null before InitSoundManager.
  static const std::shared_ptr<RQTools::SoundManager>& SoundManager();
  // The names of the clicks played, in order.
  static const std::vector<std::string>& PlayedButtonSounds();
  // The sound requests, in order.
  static const std::vector<PlayedSound>& PlayedSounds();
  // No manager, no clicks and no sounds, as at start-up (tests); the switch stays as it is.
  static void ResetState();

  // Whether clicks and sound requests are noted (off at start-up).
  static bool Recording() noexcept;
  static void SetRecording(bool on);
};

}  // namespace DEZuri
