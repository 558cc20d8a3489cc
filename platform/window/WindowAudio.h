#pragma once
// WindowAudio: the windowed backend's audio device. Every frame's mix moves the sources by the
// simulated rules (AudioDevice::AdvanceSources, as the headless device does); the sources that play a
// clip with samples are also heard: the stretch of the clip the frame moved over, at the source's
// pitch and level, mixed and queued to SDL's audio output. A clip without samples is simulated only.
//
// Invariants: Output() tells whether an output device opened; without one everything is simulated.
// At most c_MaxQueuedSeconds wait in the output queue; a frame's sound beyond that is dropped.
// Ownership: owns SDL's audio system and the device it opened, both closed by the destructor. Shared
// with AudioDevice while installed. Main thread only.
// Failures: when no output device opens (a machine without sound, Xvfb in CI), one warning line.

#include <cstdint>
#include <span>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioDevice.h"

namespace Platform::Window {

class WindowAudio final : public AudioDeviceService {
 public:
  static constexpr int c_Frequency = 44100;  // stereo frames a second sent to the output
  static constexpr double c_MaxQueuedSeconds = 0.25;

  WindowAudio();
  ~WindowAudio() override;
  WindowAudio(const WindowAudio&) = delete;
  WindowAudio& operator=(const WindowAudio&) = delete;

  bool Output() const noexcept { return m_Device != 0; }
  void Mix(float unscaledDelta) override;

  // Adds `samples` played from `from` seconds on at `pitch` times their speed and `level` into
  // `stereo` (interleaved left, right at c_Frequency): one channel goes to both sides, the first two of
  // more to left and right. At the clip's end it starts again when `loop`, else the rest stays as it is.
  static void MixInto(std::span<float> stereo, const AudioSamples& samples, double from, float pitch, float level,
                      bool loop);

 private:
  bool m_Started = false;
  std::uint32_t m_Device = 0;
  double m_FrameCarry = 0.0;
  std::vector<float> m_Buffer;
};

}  // namespace Platform::Window
