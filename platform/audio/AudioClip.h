#pragma once
// AudioClip: a sound resource: a name (by default the last part of its path), a length in seconds and,
// when it has them, its samples. Content gives one as a data asset of the type "Platform.AudioClip"
// (AudioClipReader, platform/content), with a length and no samples.
//
// Invariants: the length is finite and not negative (a refused value leaves 0); it never changes. A clip
// made from samples is as long as they last.
// Ownership: held by the resource store and by the sources that play it (shared, const). Main thread
// only.
// Failures: none; see the constructors.

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/resources/Resources.h"

namespace Platform {

// A clip's sound: interleaved frames of `Channels` values in [-1, 1], `Frequency` frames a second.
struct AudioSamples {
  int Frequency = 44100;
  int Channels = 1;
  std::vector<float> Data;
  // Whole frames; none when the frequency or the channel count is below 1.
  std::size_t FrameCount() const noexcept {
    return Frequency < 1 || Channels < 1 ? 0 : Data.size() / static_cast<std::size_t>(Channels);
  }
};

class AudioClip : public Resource {
 public:
  static constexpr std::string_view c_AssetType = "Platform.AudioClip";

  // A length that is not finite or below 0 counts as 0.
  explicit AudioClip(float lengthSeconds = 0.0f, std::string name = {});
  // A clip of `samples` (null: none), as long as its frames last.
  AudioClip(std::shared_ptr<const AudioSamples> samples, std::string name);

  float Length() const noexcept { return m_Length; }
  // Null for a clip without samples.
  const AudioSamples* Samples() const noexcept { return m_Samples.get(); }

 private:
  float m_Length = 0.0f;
  std::shared_ptr<const AudioSamples> m_Samples;
};

}  // namespace Platform
