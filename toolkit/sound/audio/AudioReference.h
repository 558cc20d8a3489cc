#pragma once
// AudioReference: what the sound manager stores under a sound key: the resource path of one clip, a
// volume (stored and read back only; no play multiplies it in) and the recorded flag of the replay forms.
// The manager asks it for its clip (through the manager's clip cache) and lets it adjust each element it
// hands out. MultiAudioReference.h holds the references with several paths.
//
// Invariants: the first reference made takes the sound manager singleton (class-wide, weakly held, taken
// again once that manager is gone); a reference holds nothing else of the manager.
// Ownership: shared by the manager's table and the elements made from it. Main thread only.
// Failures: without a sound manager a reference loads no clip (none).

#include <memory>
#include <string>

#include "platform/audio/AudioClip.h"

namespace RQTools {

class AudioElement;
class SoundManager;

class AudioReference {
 public:
  using ClipPtr = std::shared_ptr<const Platform::AudioClip>;

  AudioReference();
  explicit AudioReference(std::string clipPath, float volume = 1.0f, bool recorded = false);
  virtual ~AudioReference() = default;
  AudioReference(const AudioReference&) = delete;
  AudioReference& operator=(const AudioReference&) = delete;

  // Called by the manager before it asks for the clip of a new element; nothing here.
  virtual void OnNewAudioElement() {}
  // Called on each element the manager hands out: the source's doppler level goes to 0.
  virtual void InitializeAudioElement(AudioElement& audioElement);
  // The clip through the manager's path cache.
  virtual ClipPtr LoadClip();
  virtual std::string ClipPath() const { return m_ClipPath; }
  virtual void SetClipPath(std::string clipPath) { m_ClipPath = std::move(clipPath); }
  virtual float Volume() const { return m_Volume; }
  virtual void SetVolume(float volume) { m_Volume = volume; }

  bool Recorded() const noexcept { return m_Recorded; }
  ClipPtr Clip() { return LoadClip(); }

  // The manager the references load through; empty before the first reference or once it is gone.
  static std::shared_ptr<SoundManager> Manager();
  // No manager taken (tests).
  static void ResetState();

 protected:
  std::string m_ClipPath;
  bool m_Recorded = false;
  float m_Volume = 1.0f;
};

}  // namespace RQTools
