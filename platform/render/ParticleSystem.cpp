/*
 * Tracks whether a particle system plays and reports starts and stops to the backend. Waking may
 * start it, and each frame then adds time until a run that does not loop ends through Stop.
 */
#include "platform/render/ParticleSystem.h"

#include <cmath>

#include "platform/device/Backend.h"
#include "platform/device/Time.h"
#include "platform/scene/GameObject.h"

namespace Platform {

void ParticleSystem::SetDuration(float seconds) noexcept {
  m_Duration = std::isfinite(seconds) && seconds > 0.0f ? seconds : 0.0f;
}

void ParticleSystem::Play() {
  m_Playing = true;
  m_Time = 0.0f;
  Record(true);
}

void ParticleSystem::Stop() {
  if (!m_Playing) return;
  m_Playing = false;
  Record(false);
}

void ParticleSystem::OnWake() {
  if (m_PlayOnWake) Play();
}

void ParticleSystem::OnFrame() {
  if (!m_Playing) return;
  m_Time += Time::DeltaTime();
  // A duration of 0 therefore ends on the first frame after Play.
  if (!m_Loop && m_Time >= m_Duration) Stop();
}

void ParticleSystem::Record(bool play) const {
  const ::Platform::GameObject* object = GameObject().Get();
  Backend::Current().RecordParticles({Id(), object != nullptr ? object->Name() : std::string(), play});
}

}  // namespace Platform
