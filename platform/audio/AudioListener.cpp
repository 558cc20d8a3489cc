/*
 * Keeps the volume, the pause and the known listeners in one state shared by the whole process.
 * Constructors append to the list, so its order is creation order; Current drops dead entries and
 * picks the first usable one.
 */
#include "platform/audio/AudioListener.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/scene/GameObject.h"

namespace Platform {

namespace {

struct ListenerState {
  float volume = 1.0f;
  bool pause = false;
  std::vector<Ref<AudioListener>> listeners;
};

ListenerState& State() {
  // Never destroyed: listeners may go after the statics at exit.
  static auto* const s_State = new ListenerState();
  return *s_State;
}

}  // namespace

AudioListener::AudioListener() {
  // An object whose id is 0 is left out of the list.
  if (Id() != 0) State().listeners.push_back(SelfRef<AudioListener>());
}

float AudioListener::Volume() noexcept {
  return State().volume;
}

void AudioListener::SetVolume(float volume) noexcept {
  // clamp would pass NaN through, since its comparisons are false. Infinity is accepted and
  // becomes 1.
  if (std::isnan(volume)) return;
  State().volume = std::clamp(volume, 0.0f, 1.0f);
}

bool AudioListener::Pause() noexcept {
  return State().pause;
}

void AudioListener::SetPause(bool pause) noexcept {
  State().pause = pause;
}

Ref<AudioListener> AudioListener::Current() {
  auto& listeners = State().listeners;
  // Dead entries are removed here, keeping the order of the rest.
  std::erase_if(listeners, [](const Ref<AudioListener>& listener) { return !listener; });
  for (const Ref<AudioListener>& listener : listeners) {
    if (listener->Enabled() && listener->GameObject() && listener->GameObject()->ActiveInHierarchy()) return listener;
  }
  return {};
}

void AudioListener::ResetState() {
  // Only constructors add to the list, so a listener that outlives the reset is no longer found by
  // Current.
  State() = ListenerState{};
}

}  // namespace Platform
