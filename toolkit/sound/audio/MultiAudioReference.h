#pragma once
// MultiAudioReference: several clip paths, one plain sub-reference each, of which each new element takes
// the next drawn from a shuffle bag: every path once per filling of the bag, in random order, and never
// the last of one filling as the first of the next. RandomizedAudioReference draws the same way and
// also switches off the destroy-on-stop and unload-on-stop flags of every element it hands out.
//
// Invariants: the bag holds indices of the sub-references, each at most once. Without a path nothing is
// ever drawn (no current sub-reference, no clip). Path and volume are the current sub-reference's.
// Ownership: the sub-references are owned here. Main thread only.
// Failures: an empty path list, a read of the path or volume before the first draw and an index out of
// range in SetVolume are logged on "Error"; the read then gives "" or 1, the write does nothing.

#include <memory>
#include <string>
#include <vector>

#include "toolkit/sound/audio/AudioReference.h"

namespace RQTools {

class MultiAudioReference : public AudioReference {
 public:
  explicit MultiAudioReference(std::vector<std::string> clipPaths, float volume = 1.0f, bool recorded = false);

  // Draws the next sub-reference.
  void OnNewAudioElement() override { NextAudioReference(); }
  // Loads every variant's clip once (through the cache), then gives the current one's (the first's
  // before any draw).
  ClipPtr LoadClip() override;
  std::string ClipPath() const override;
  float Volume() const override;
  void SetVolume(float volume) override;
  void SetVolume(int index, float volume);

  // The sub-reference at GetNextIndex, which becomes current (none when nothing can be drawn).
  std::shared_ptr<AudioReference> NextAudioReference();
  // The shuffle bag's draw; -1 when there is no path.
  int GetNextIndex();
  // The bag becomes 0, 1, ..., count - 1.
  void FillBuffer();

  bool IsFirst() const noexcept;
  bool IsLast() const noexcept;
  bool IsSecondToLast() const noexcept;
  const std::shared_ptr<AudioReference>& Current() const noexcept { return m_CurrentReference; }
  const std::vector<std::shared_ptr<AudioReference>>& ClipReferences() const noexcept { return m_ClipReferences; }
  const std::vector<int>& IndexBuffer() const noexcept { return m_IndexBuffer; }

 protected:
  // Kept for derived references; no draw consults it. 0 here.
  virtual int GetNextIndexFromIndexBuffer() { return 0; }

 private:
  std::vector<std::shared_ptr<AudioReference>> m_ClipReferences;
  std::shared_ptr<AudioReference> m_CurrentReference;
  std::vector<int> m_IndexBuffer;
};

class RandomizedAudioReference : public MultiAudioReference {
 public:
  using MultiAudioReference::MultiAudioReference;

  // The base step, then the element's unload-on-stop and destroy-on-stop flags are cleared.
  void InitializeAudioElement(AudioElement& audioElement) override;

 protected:
  // A random position in the bag.
  int GetNextIndexFromIndexBuffer() override;
};

}  // namespace RQTools
