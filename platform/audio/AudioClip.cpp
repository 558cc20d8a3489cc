/*
 * Fixes a clip's length at construction, either from a checked number or from its samples.
 */
#include "platform/audio/AudioClip.h"

#include <cmath>
#include <utility>

namespace Platform {

AudioClip::AudioClip(float lengthSeconds, std::string name)
    : Resource(std::move(name)), m_Length(std::isfinite(lengthSeconds) && lengthSeconds > 0.0f ? lengthSeconds : 0.0f) {}

AudioClip::AudioClip(std::shared_ptr<const AudioSamples> samples, std::string name)
    : Resource(std::move(name)), m_Samples(std::move(samples)) {
  // FrameCount is 0 for a frequency below 1, which keeps the divisor positive. For example, 88200
  // frames at 44100 give 2 seconds.
  if (m_Samples != nullptr && m_Samples->FrameCount() > 0)
    m_Length = static_cast<float>(static_cast<double>(m_Samples->FrameCount()) / m_Samples->Frequency);
}

}  // namespace Platform
