/*
 * Holds each source's playback state and computes how loud it is heard. Play, Pause, UnPause and
 * Stop change the state first and then tell the current device, which therefore sees the result.
 * Time moves only through Advance, called by AudioDevice::AdvanceSources, and SetTime.
 * Constructors enter sources in a shared registry, which All prunes and copies for that loop.
 */
#include "platform/audio/AudioSource.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioListener.h"
#include "platform/math/Vector.h"
#include "platform/scene/GameObject.h"

namespace Platform {

namespace {

std::vector<Ref<AudioSource>>& Registry() {
  // Never destroyed: sources may go after the statics at exit.
  static auto* const s_Sources = new std::vector<Ref<AudioSource>>();
  return *s_Sources;
}

// The value when it is a number, clamped; the current one otherwise.
float Clamped(float value, float current, float low, float high) noexcept {
  // NaN keeps the current value because clamp would return it unchanged; infinities go to the
  // nearer bound.
  return std::isnan(value) ? current : std::clamp(value, low, high);
}

}  // namespace

AudioSource::AudioSource() {
  if (Id() != 0) Registry().push_back(SelfRef<AudioSource>());
}

void AudioSource::SetClip(std::shared_ptr<const AudioClip> clip) {
  if (clip == m_Clip) return;
  // Stopping comes before the swap so that the device hears of the stop while the source still
  // holds the old clip. Setting the same clip again leaves playback alone.
  if (m_Playing || m_Paused) Stop();
  m_Clip = std::move(clip);
  m_Time = 0.0f;
}

void AudioSource::SetVolume(float volume) noexcept {
  m_Volume = Clamped(volume, m_Volume, 0.0f, 1.0f);
}

void AudioSource::SetPitch(float pitch) noexcept {
  // Refuses infinities as well as NaN. A negative pitch is allowed and makes Advance move
  // backwards.
  if (std::isfinite(pitch)) m_Pitch = pitch;
}

void AudioSource::SetPriority(int priority) noexcept {
  m_Priority = std::clamp(priority, 0, 256);
}

void AudioSource::SetDopplerLevel(float level) noexcept {
  m_DopplerLevel = Clamped(level, m_DopplerLevel, 0.0f, 5.0f);
}

void AudioSource::SetMinDistance(float distance) noexcept {
  if (!std::isnan(distance)) m_MinDistance = std::max(distance, 0.0f);
}

void AudioSource::SetMaxDistance(float distance) noexcept {
  if (!std::isnan(distance)) m_MaxDistance = std::max(distance, 0.0f);
}

void AudioSource::SetSpatialBlend(float blend) noexcept {
  m_SpatialBlend = Clamped(blend, m_SpatialBlend, 0.0f, 1.0f);
}

void AudioSource::SetTime(float seconds) noexcept {
  const float length = m_Clip ? m_Clip->Length() : 0.0f;
  // Without a clip the upper bound is 0, so any number gives time 0.
  m_Time = Clamped(seconds, m_Time, 0.0f, length);
}

void AudioSource::Play() {
  if (!m_Clip) return;
  // m_Time is not reset, so playing a paused source continues from where it was held.
  m_Playing = true;
  m_Paused = false;
  AudioDevice::Current().Played(*this);
}

void AudioSource::Pause() {
  if (!m_Playing) return;
  m_Playing = false;
  m_Paused = true;
  AudioDevice::Current().Paused(*this);
}

void AudioSource::UnPause() {
  if (!m_Paused) return;
  m_Paused = false;
  m_Playing = true;
  AudioDevice::Current().Resumed(*this);
}

void AudioSource::Stop() {
  // Remembered before the flags are cleared: a source already stopped is still rewound, but the
  // device is not told.
  const bool wasOn = m_Playing || m_Paused;
  m_Playing = false;
  m_Paused = false;
  m_Time = 0.0f;
  if (wasOn) AudioDevice::Current().Stopped(*this);
}

float AudioSource::Level() const {
  if (m_Mute) return 0.0f;
  const float listenerVolume = m_IgnoreListenerVolume ? 1.0f : AudioListener::Volume();
  Vector3 heard;
  if (const Ref<AudioListener> listener = AudioListener::Current()) heard = listener->GameObject()->WorldPosition();
  const ObjectRef object = GameObject();
  const Vector3 at = object ? object->WorldPosition() : Vector3();
  const float distance = Magnitude(at - heard);
  float rolloff = 1.0f;
  if (m_RolloffMode == EAudioRolloffMode::Logarithmic) {
    // Gain falls as minimum over distance: with a minimum of 1, distance 4 gives 0.25. The maximum
    // distance plays no part in this mode.
    if (distance > m_MinDistance) rolloff = distance > 0.0f ? m_MinDistance / distance : 1.0f;
  } else if (distance > m_MinDistance) {
    const float span = m_MaxDistance - m_MinDistance;
    // Gain falls in a straight line: with a range of 1 to 11, distance 6 gives 0.5. When the
    // maximum is not above the minimum, everything beyond the minimum is silent.
    rolloff = span > 0.0f ? std::clamp(1.0f - (distance - m_MinDistance) / span, 0.0f, 1.0f) : 0.0f;
  }
  // The blend mixes full gain with the rolloff: a blend of 0.5 and a rolloff of 0.5 give 0.75, and
  // a blend of 0 ignores distance.
  const float spatial = (1.0f - m_SpatialBlend) + m_SpatialBlend * rolloff;
  return listenerVolume * m_Volume * spatial;
}

bool AudioSource::Advance(float seconds) {
  // The negated comparison also refuses NaN, which would otherwise reach m_Time.
  if (!m_Playing || !(seconds > 0.0f)) return false;
  const float length = m_Clip ? m_Clip->Length() : 0.0f;
  float time = m_Time + seconds * m_Pitch;
  if (time >= 0.0f && time < length) {
    m_Time = time;
    return false;
  }
  if (m_Loop && length > 0.0f) {
    // fmod keeps the sign, so backward play needs the length added: in a 10 second clip, 12
    // becomes 2 and -3 becomes 7. Steps longer than the clip wrap too.
    time = std::fmod(time, length);
    m_Time = time < 0.0f ? time + length : time;
    return false;
  }
  // State is cleared before Ended so that the device sees a stopped, rewound source. A source
  // moving backwards past 0 ends here as well.
  m_Playing = false;
  m_Time = 0.0f;
  AudioDevice::Current().Ended(*this);
  return true;
}

std::vector<Ref<AudioSource>> AudioSource::All() {
  auto& sources = Registry();
  std::erase_if(sources, [](const Ref<AudioSource>& source) { return !source; });
  return sources;
}

void AudioSource::ResetRegistry() {
  // Sources that are still alive are not entered again, so All no longer lists them.
  Registry().clear();
}

void AudioSource::OnWake() {
  // Starts only a clip that is already set; SetClip does not start playback later.
  if (m_PlayOnAwake && m_Clip) Play();
}

}  // namespace Platform
