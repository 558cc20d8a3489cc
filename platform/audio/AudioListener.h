#pragma once
// AudioListener: the script that hears the sources (AudioSource::Level measures from it), with the
// class-wide listener volume (the master volume every source is scaled by) and pause (which holds every
// source where it is), and a stored velocity-update mode.
//
// Invariants: the volume is finite, within [0, 1]; the first live listener, in creation order, is the one
// that hears (Current). Engine::Reset puts the volume at 1 and the pause off.
// Ownership: a script like any other; the class-wide values are the engine's. Main thread only.
// Failures: a volume that is not a number is ignored; others are clamped into [0, 1].

#include <cstdint>

#include "platform/base/Ref.h"
#include "platform/scene/Script.h"

namespace Platform {

enum class EAudioVelocityUpdateMode : std::int32_t { Auto = 0, Fixed = 1, Dynamic = 2 };

class AudioListener : public Script {
 public:
  AudioListener();

  static float Volume() noexcept;
  static void SetVolume(float volume) noexcept;
  static bool Pause() noexcept;
  static void SetPause(bool pause) noexcept;

  EAudioVelocityUpdateMode VelocityUpdateMode() const noexcept { return m_VelocityUpdateMode; }
  void SetVelocityUpdateMode(EAudioVelocityUpdateMode mode) noexcept { m_VelocityUpdateMode = mode; }

  // The listener that hears: the first one made that is still alive and enabled on an object active in
  // the hierarchy; empty when there is none.
  static Ref<AudioListener> Current();

  // Volume 1, no pause, no listener known (Engine::Reset).
  static void ResetState();

 private:
  EAudioVelocityUpdateMode m_VelocityUpdateMode = EAudioVelocityUpdateMode::Auto;
};

}  // namespace Platform
