#pragma once
// AudioSource: the script that plays a clip on its object: the settings a device reads (volume, pitch,
// priority, loop, mute, roll-off, distances, spatial blend...), the playback position and state, and
// Play, Pause, UnPause, Stop. The installed audio device (AudioDevice.h) is told of each of those and
// moves the position of playing sources at the start of each frame.
//
// Invariants: volume and spatial blend lie in [0, 1], priority in [0, 256], distances are not negative;
// the position lies in [0, clip length]. Playing and paused exclude each other; Stop puts the position
// at 0. Every source made through AddScript is listed (All) until it is destroyed.
// Ownership: a script like any other; the clip is shared. Main thread only.
// Failures: values that are not numbers are ignored, others clamped; Play without a clip does nothing.

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/base/Ref.h"
#include "platform/scene/Script.h"

namespace Platform {

enum class EAudioRolloffMode : std::int32_t { Logarithmic = 0, Linear = 1 };

class AudioSource : public Script {
 public:
  AudioSource();

  // --- Settings ---------------------------------------------------------------------------------------
  const std::shared_ptr<const AudioClip>& Clip() const noexcept { return m_Clip; }
  // A new clip stops the source first (as a device does).
  void SetClip(std::shared_ptr<const AudioClip> clip);
  float Volume() const noexcept { return m_Volume; }
  void SetVolume(float volume) noexcept;
  float Pitch() const noexcept { return m_Pitch; }
  void SetPitch(float pitch) noexcept;
  int Priority() const noexcept { return m_Priority; }
  void SetPriority(int priority) noexcept;
  bool Loop() const noexcept { return m_Loop; }
  void SetLoop(bool loop) noexcept { m_Loop = loop; }
  bool Mute() const noexcept { return m_Mute; }
  void SetMute(bool mute) noexcept { m_Mute = mute; }
  // Plays the clip when the source wakes (true, as a device's default).
  bool PlayOnAwake() const noexcept { return m_PlayOnAwake; }
  void SetPlayOnAwake(bool play) noexcept { m_PlayOnAwake = play; }
  EAudioRolloffMode RolloffMode() const noexcept { return m_RolloffMode; }
  void SetRolloffMode(EAudioRolloffMode mode) noexcept { m_RolloffMode = mode; }
  float DopplerLevel() const noexcept { return m_DopplerLevel; }
  void SetDopplerLevel(float level) noexcept;
  float MinDistance() const noexcept { return m_MinDistance; }
  void SetMinDistance(float distance) noexcept;
  float MaxDistance() const noexcept { return m_MaxDistance; }
  void SetMaxDistance(float distance) noexcept;
  // 0: heard alike everywhere; 1: fully positional.
  float SpatialBlend() const noexcept { return m_SpatialBlend; }
  void SetSpatialBlend(float blend) noexcept;
  bool IgnoreListenerVolume() const noexcept { return m_IgnoreListenerVolume; }
  void SetIgnoreListenerVolume(bool ignore) noexcept { m_IgnoreListenerVolume = ignore; }

  // --- Playback ---------------------------------------------------------------------------------------
  // The playback position in seconds; set within [0, clip length] (0 without a clip).
  float Time() const noexcept { return m_Time; }
  void SetTime(float seconds) noexcept;
  bool IsPlaying() const noexcept { return m_Playing; }
  bool IsPaused() const noexcept { return m_Paused; }
  // Starts from the current position (also when paused or playing).
  void Play();
  // A playing source holds its position; anything else is left alone.
  void Pause();
  // A paused source plays on from its position.
  void UnPause();
  // Not playing, not paused, position 0.
  void Stop();

  // What the listener hears of it: 0 while muted; else the listener volume (unless ignored) x the volume
  // x the roll-off factor of its distance to the listener (from the world origin without one), weighed
  // by the spatial blend. Logarithmic: min / distance beyond the minimum distance; linear: falling from 1
  // at the minimum to 0 at the maximum distance.
  float Level() const;

  // --- Device side ------------------------------------------------------------------------------------
  // Moves a playing source by `seconds` x pitch; at the clip's end it loops or stops (position 0).
  // Returns true when that ended it.
  bool Advance(float seconds);
  // Every live source, in creation order.
  static std::vector<Ref<AudioSource>> All();
  // Forgets every source (Engine::Reset).
  static void ResetRegistry();

 protected:
  void OnWake() override;

 private:
  std::shared_ptr<const AudioClip> m_Clip;
  float m_Volume = 1.0f;
  float m_Pitch = 1.0f;
  int m_Priority = 128;
  bool m_Loop = false;
  bool m_Mute = false;
  bool m_PlayOnAwake = true;
  bool m_IgnoreListenerVolume = false;
  EAudioRolloffMode m_RolloffMode = EAudioRolloffMode::Logarithmic;
  float m_DopplerLevel = 1.0f;
  float m_MinDistance = 1.0f;
  float m_MaxDistance = 500.0f;
  float m_SpatialBlend = 0.0f;
  float m_Time = 0.0f;
  bool m_Playing = false;
  bool m_Paused = false;
};

}  // namespace Platform
