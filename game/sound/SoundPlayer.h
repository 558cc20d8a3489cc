#pragma once
// SoundPlayer: the game's catalogue over the toolkit's sound manager. InitSoundManager installs the
// click hooks, keeps the manager, ties its music and effects volume events to the groups, creates the
// five groups under the listener and registers every game sound under its enumeration key with its
// clip path and group; afterwards every part of the game plays through PlaySound.
//
// Invariants: a key is registered with its group once (the first registration keeps it); the Count
// members of the enumeration-wide registrations are registered and never played. Music and Ambient
// follow the music volume, SFX, AmbientFX and MenuFX the effects volume.
// Ownership: the manager is shared with the singleton registry; the tables are class-wide (reset
// through ClassResets). Main thread only.
// Failures: logged, never thrown; PlaySound then gives null.

#include <memory>
#include <string>
#include <string_view>

#include "platform/base/Ref.h"
#include "toolkit/core/base/Enum.h"
#include "toolkit/core/base/TypeName.h"
#include "toolkit/core/value/Value.h"
#include "toolkit/sound/audio/AudioElement.h"
#include "toolkit/sound/audio/EAudioGroup.h"

namespace RQTools {
class RQBehaviour;
class SoundManager;
}  // namespace RQTools

namespace DEZuri {

class SoundPlayer {
  RQ_TYPE_NAME(DEZuri, SoundPlayer)

 public:
  static constexpr std::string_view c_Tag = "SoundPlayer";
  static constexpr std::string_view c_MuteSuffix = "__Mute";
  static constexpr int c_ManSoundCount = 14;
  static constexpr int c_WomanSoundCount = 13;
  static constexpr int c_MapMoveToSoundCount = 5;
  static constexpr std::string_view c_Objectives = "Sound/Objectives/";
  static constexpr std::string_view c_Feedbacks = "Sound/Feedbacks/";
  static constexpr std::string_view c_EcoCitizenGestures = "Sound/EcoCitizenGestures/";
  static constexpr std::string_view c_MenuPath = "Sound/Menu/";
  static constexpr std::string_view c_MusicPath = "Sound/Music/";
  static constexpr float c_3DSoundsMaxDistance = 0.25f;
  static constexpr float c_SourceMaxDistance = 2.0f;
  static constexpr float c_SourceMinDistance = 0.8f;

  using ElementPtr = std::shared_ptr<RQTools::AudioElement>;

  SoundPlayer() = delete;

  static void InitSoundManager(std::shared_ptr<RQTools::SoundManager> soundManager);
  // The menu click for the button named `buttonName`, unless the name ends with "__Mute".
  static void PlayButtonSound(const std::string& buttonName);

  // The one play operation of the game: a new element of the clip registered under clipReference (an
  // enumeration member such as an EFeedbackSound) in its group, at volume x the sound-volume sheet's
  // factor of the key's name, played through the manager with the delayer and delay (delayer null: no
  // delayer), or queued secondsBeforePlay seconds when above 0, placed at transform when given. Null
  // without manager, for a key without group or when the manager makes no element.
  static ElementPtr PlaySound(const RQTools::Value& clipReference, float volume = 1.0f,
                              const RQTools::RQBehaviour* delayer = nullptr, float delay = -1.0f,
                              float secondsBeforePlay = -1.0f, const Platform::ObjectRef& transform = {});

  // --- Volumes --------------------------------------------------------------------------------------
  static void AdjustMusicVolume(float musicVolume);
  static void AdjustFXVolume(float fxVolume);
  static void OnMusicVolumeChanged(float musicVolume);
  static void OnFxVolumeChanged(float fxVolume);

  // --- Registrations (made by InitSoundManager) -----------------------------------------------------
  static void InitGameSounds();
  static void InitMenuSounds();
  static void InitMusicSounds();
  static void InitObjectiveSounds(RQTools::EAudioGroup group);
  static void InitFeedbackSounds(RQTools::EAudioGroup group);
  // The paths basePath + the key's name + "_" + i for i in [0, soundCount), drawn at random.
  static void InitRandomSounds(const RQTools::Value& reference, const std::string& basePath, int soundCount,
                               RQTools::EAudioGroup group);
  template <typename T>
  static void InitSound(T o, const std::string& path, RQTools::EAudioGroup group) {
    InitSoundValue(RQTools::Value(o), path, group);
  }
  // Every member of T in declaration order, under basePath + its name.
  template <typename T>
  static void InitSounds(const std::string& basePath, RQTools::EAudioGroup group) {
    static_assert(RQTools::IsRQEnum<T>, "T must be of type System.Enum");
    if constexpr (RQTools::IsRQEnum<T>) {
      for (const T member : RQTools::EnumMembers<T>())
        InitSound(member, basePath + std::string(RQTools::EnumName(member)), group);
    }
  }
  // The reference volume of every member of T.
  template <typename T>
  static void InitVolume(float volume) {
    static_assert(RQTools::IsRQEnum<T>, "T must be of type System.Enum");
    if constexpr (RQTools::IsRQEnum<T>) {
      for (const T member : RQTools::EnumMembers<T>()) SetClipVolume(RQTools::Value(member), volume);
    }
  }

  // --- Inspection -----------------------------------------------------------------------------------
  // The kept manager; null before InitSoundManager.
  static const std::shared_ptr<RQTools::SoundManager>& SoundManager();
  // The group a key was registered in; null for a key without one.
  static RQTools::Value AudioGroupOf(const RQTools::Value& reference);
  // No manager, no groups and no volume handlers of the player's, as at start-up (tests).
  static void ResetState();

 private:
  static void InitSoundValue(const RQTools::Value& reference, const std::string& path, RQTools::EAudioGroup group);
  static void SetClipVolume(const RQTools::Value& reference, float volume);
};

}  // namespace DEZuri
