/*
 * Holds the one sound service that answers and offers backends a shared way to move the playing
 * sources. The slot starts with a service that ignores its calls, and Install replaces null with
 * another, so Current can dereference it without a test.
 */
#include "platform/audio/AudioDevice.h"

#include <utility>

#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/scene/GameObject.h"

namespace Platform {

namespace {

class NullAudioDevice final : public AudioDeviceService {};

std::shared_ptr<AudioDeviceService>& Installed() {
  // Never destroyed: sources may still call it at exit.
  static auto* const s_Service = new std::shared_ptr<AudioDeviceService>(std::make_shared<NullAudioDevice>());
  return *s_Service;
}

}  // namespace

void AudioDevice::Install(std::shared_ptr<AudioDeviceService> service) {
  Installed() = service != nullptr ? std::move(service) : std::make_shared<NullAudioDevice>();
}

// The reference holds no share of the service, so it should not be kept across an Install.
AudioDeviceService& AudioDevice::Current() {
  return *Installed();
}

void AudioDevice::AdvanceSources(float unscaledDelta) {
  if (AudioListener::Pause()) return;
  // All returns a copy, so a source created or removed during Ended does not disturb this loop.
  // The playing state is tested by Advance.
  for (const Ref<AudioSource>& source : AudioSource::All()) {
    if (!source || !source->Enabled() || !source->GameObject() || !source->GameObject()->ActiveInHierarchy()) continue;
    source->Advance(unscaledDelta);
  }
}

bool AudioDevice::Moves(const AudioSource& source) {
  return source.IsPlaying() && source.Enabled() && source.GameObject() && source.GameObject()->ActiveInHierarchy();
}

}  // namespace Platform
