#pragma once
// AudioDevice: the engine's door to the sound output. AudioDeviceService is the interface a backend
// fills (the headless HeadlessAudio, which advances the sources by the frame time and records what it was
// told; a real output device can come behind it later); AudioDevice holds the one that answers.
//
// Invariants: one service answers at a time, Current(); until one is installed (and after
// Install(nullptr)) the null device answers: it hears the calls and moves nothing, like a device without
// sound output. Mix runs once per frame, right after the clocks advance (Engine::RunFrame).
// Ownership: the installed service is shared (std::shared_ptr). Main thread only.
// Failures: nothing is thrown or logged here.

#include <memory>

namespace Platform {

class AudioSource;

class AudioDeviceService {
 public:
  virtual ~AudioDeviceService() = default;
  // What the sources were asked to do, after they did it.
  virtual void Played(const AudioSource& source) { (void)source; }
  virtual void Paused(const AudioSource& source) { (void)source; }
  virtual void Resumed(const AudioSource& source) { (void)source; }
  virtual void Stopped(const AudioSource& source) { (void)source; }
  // A source reached its clip's end without looping (Advance).
  virtual void Ended(const AudioSource& source) { (void)source; }
  // The frame's mix, `unscaledDelta` real seconds after the last.
  virtual void Mix(float unscaledDelta) { (void)unscaledDelta; }
};

class AudioDevice {
 public:
  AudioDevice() = delete;

  // nullptr puts the null device back.
  static void Install(std::shared_ptr<AudioDeviceService> service);
  static AudioDeviceService& Current();

  // The simulated output's mix, shared by the backends: unless the listener is paused, moves every
  // playing source that is enabled on an active object by `unscaledDelta` (x its pitch,
  // AudioSource::Advance).
  static void AdvanceSources(float unscaledDelta);
  // Whether the mix moves `source`: playing, enabled, on an object active in the hierarchy.
  static bool Moves(const AudioSource& source);
};

}  // namespace Platform
