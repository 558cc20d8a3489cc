#pragma once
// AudioClip: a sound resource: a name (by default the last part of its path) and a length in seconds.
// Content gives one as a data asset of the type "Platform.AudioClip" (AudioClipReader, platform/content).
//
// Invariants: the length is finite and not negative (a refused value leaves 0); it never changes.
// Ownership: held by the resource store and by the sources that play it (shared, const). Main thread
// only.
// Failures: none; see the constructor.

#include <string>
#include <string_view>

#include "platform/resources/Resources.h"

namespace Platform {

class AudioClip : public Resource {
 public:
  static constexpr std::string_view c_AssetType = "Platform.AudioClip";

  // A length that is not finite or below 0 counts as 0.
  explicit AudioClip(float lengthSeconds = 0.0f, std::string name = {});

  float Length() const noexcept { return m_Length; }

 private:
  float m_Length = 0.0f;
};

}  // namespace Platform
