#include "platform/audio/AudioClip.h"

#include <cmath>
#include <utility>

namespace Platform {

AudioClip::AudioClip(float lengthSeconds, std::string name)
    : Resource(std::move(name)), m_Length(std::isfinite(lengthSeconds) && lengthSeconds > 0.0f ? lengthSeconds : 0.0f) {}

}  // namespace Platform
