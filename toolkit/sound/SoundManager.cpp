/*
 * Keeps the master volume and raises one class-wide event when it changes; resetting the class
 * state replaces the event with a fresh one.
 */
#include "toolkit/sound/SoundManager.h"

#include <cmath>

#include "toolkit/core/base/ClassResets.h"

namespace RQTools {

namespace {

struct SoundManagerStatics {
  SoundManager::MasterVolumeEvent onMasterVolumeChanged;
};

void ResetSoundManagerStatics();

SoundManagerStatics& Statics() {
  return ClassState<SoundManagerStatics, &ResetSoundManagerStatics>();
}

void ResetSoundManagerStatics() {
  Statics() = SoundManagerStatics{};
}

}  // namespace

SoundManager::MasterVolumeEvent& SoundManager::OnMasterVolumeChanged() {
  return Statics().onMasterVolumeChanged;
}

void SoundManager::SetMasterVolume(float volume) {
  // NaN equals nothing, itself included, so without the first test it would be stored and raised
  // on every call.
  if (std::isnan(volume) || volume == m_MasterVolume) return;
  m_MasterVolume = volume;
  OnMasterVolumeChanged().Raise(volume);
}

}  // namespace RQTools
