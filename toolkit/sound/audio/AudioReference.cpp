/*
 * Ties a clip path to the sound manager that loads it. Both constructors put the manager singleton
 * into a class-wide weak pointer; LoadClip locks it and passes m_ClipPath on, so the clip is
 * fetched on request and not kept here. ResetState drops that pointer, and the next reference made
 * takes it again.
 */
#include "toolkit/sound/audio/AudioReference.h"

#include <utility>

#include "platform/audio/AudioSource.h"
#include "toolkit/core/base/ClassResets.h"
#include "toolkit/sound/audio/AudioElement.h"
#include "toolkit/sound/audio/SoundManager.h"

namespace RQTools {

namespace {

struct ReferenceStatics {
  std::weak_ptr<SoundManager> soundManager;
};

ReferenceStatics& Statics() {
  return ClassState<ReferenceStatics, &AudioReference::ResetState>();
}

void TakeManager() {
  if (Statics().soundManager.expired()) Statics().soundManager = Singleton<SoundManager>::Instance();
}

}  // namespace

AudioReference::AudioReference() {
  TakeManager();
}

AudioReference::AudioReference(std::string clipPath, float volume, bool recorded)
    : m_ClipPath(std::move(clipPath)), m_Recorded(recorded), m_Volume(volume) {
  TakeManager();
}

void AudioReference::InitializeAudioElement(AudioElement& audioElement) {
  if (const auto& source = audioElement.Source()) source->SetDopplerLevel(0.0f);
}

AudioReference::ClipPtr AudioReference::LoadClip() {
  // The local shared pointer keeps the manager alive until its load returns.
  const auto manager = Manager();
  return manager ? manager->LoadClip(m_ClipPath) : nullptr;
}

std::shared_ptr<SoundManager> AudioReference::Manager() {
  return Statics().soundManager.lock();
}

void AudioReference::ResetState() {
  Statics() = ReferenceStatics{};
}

}  // namespace RQTools
