#pragma once
// HeadlessAudio: the audio device of tests and the command-line run, installed by Headless::Reset. It
// outputs nothing: at each frame's mix it moves every playing source that is enabled on an active object
// by the unscaled frame time (x its pitch, AudioSource::Advance), unless the listener is paused; and it
// records the plays, pauses, resumes, stops and ends it is told of, with their frame and clip.
//
// Invariants: the record is kept only while frame records are (Headless::KeepFrameRecords); Sources
// reads the live sources as they are now.
// Ownership: Headless::Audio() holds the one instance; Reset empties the record. Main thread only.
// Failures: none of its own.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioSource.h"

namespace Platform::Headless {

// One live source as a test reads it.
struct AudioSourceRecord {
  std::string Path;  // object names from the root, "/" between them
  std::string Clip;  // the clip's name, "" without one
  float Volume = 1.0f;
  float Pitch = 1.0f;
  int Priority = 128;
  bool Loop = false;
  bool Mute = false;
  bool PlayOnAwake = true;
  bool IgnoreListenerVolume = false;
  EAudioRolloffMode RolloffMode = EAudioRolloffMode::Logarithmic;
  float DopplerLevel = 1.0f;
  float MinDistance = 1.0f;
  float MaxDistance = 500.0f;
  float SpatialBlend = 0.0f;
  float Time = 0.0f;
  bool Playing = false;
  bool Paused = false;
  float Level = 0.0f;  // AudioSource::Level
};

enum class EAudioEventKind { Play, Pause, Resume, Stop, End };

struct AudioEventRecord {
  EAudioEventKind Kind = EAudioEventKind::Play;
  std::int64_t Frame = 0;
  std::string Clip;
  std::string Path;
};

class HeadlessAudio final : public AudioDeviceService {
 public:
  void Played(const AudioSource& source) override { Note(EAudioEventKind::Play, source); }
  void Paused(const AudioSource& source) override { Note(EAudioEventKind::Pause, source); }
  void Resumed(const AudioSource& source) override { Note(EAudioEventKind::Resume, source); }
  void Stopped(const AudioSource& source) override { Note(EAudioEventKind::Stop, source); }
  void Ended(const AudioSource& source) override { Note(EAudioEventKind::End, source); }
  void Mix(float unscaledDelta) override;

  // --- Test side ------------------------------------------------------------------------------------
  static std::vector<AudioSourceRecord> Sources();
  const std::vector<AudioEventRecord>& Events() const noexcept { return m_Events; }
  void ClearEvents() noexcept { m_Events.clear(); }
  void SetKeepEvents(bool keep) noexcept { m_KeepEvents = keep; }
  // No events; the keep switch stays.
  void Reset() noexcept { m_Events.clear(); }

 private:
  void Note(EAudioEventKind kind, const AudioSource& source);

  bool m_KeepEvents = false;
  std::vector<AudioEventRecord> m_Events;
};

}  // namespace Platform::Headless
