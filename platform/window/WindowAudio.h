#pragma once
// WindowAudio: the windowed backend's audio device. It opens SDL's audio output; the sources are moved
// by the simulated output's rules (AudioDevice::AdvanceSources, as the headless device does), since a
// clip carries only its length and no samples, so nothing is sent to the output.
//
// Invariants: Output() tells whether an output device opened; without one the sources are simulated
// all the same.
// Ownership: owns SDL's audio system and the device it opened, both closed by the destructor. Shared
// with AudioDevice while installed. Main thread only.
// Failures: when no output device opens (a machine without sound, Xvfb in CI), one warning line.

#include <cstdint>

#include "platform/audio/AudioDevice.h"

namespace Platform::Window {

class WindowAudio final : public AudioDeviceService {
 public:
  WindowAudio();
  ~WindowAudio() override;
  WindowAudio(const WindowAudio&) = delete;
  WindowAudio& operator=(const WindowAudio&) = delete;

  bool Output() const noexcept { return m_Device != 0; }
  void Mix(float unscaledDelta) override;

 private:
  bool m_Started = false;
  std::uint32_t m_Device = 0;
};

}  // namespace Platform::Window
