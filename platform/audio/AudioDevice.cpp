#include "platform/audio/AudioDevice.h"

#include <utility>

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

AudioDeviceService& AudioDevice::Current() {
  return *Installed();
}

}  // namespace Platform
