#pragma once
// ParticleSystem: a script that emits particles for a duration, once or in a loop; the engine draws
// nothing of them, it keeps whether the system plays.
//
// Invariants: duration 1 s, looping and playing on wake at first. Play starts the system from its
// beginning (again when it plays); Stop ends it at once. A system that does not loop stops by itself
// once its duration of scaled time has run (counted in its frames, so only while the system is
// enabled on an active object); a looping one plays until stopped. Each Play and Stop that changes
// or restarts the state goes to the backend (Backend::RecordParticles), the end of a run too.
// Ownership: a script like any other, owned by the world through its object. Main thread only.
// Failures: a duration that is negative or not finite counts as 0; nothing is logged.

#include "platform/scene/Script.h"

namespace Platform {

class ParticleSystem : public Script {
 public:
  static constexpr float c_DefaultDuration = 1.0f;

  ParticleSystem() = default;

  float Duration() const noexcept { return m_Duration; }
  void SetDuration(float seconds) noexcept;
  bool Loop() const noexcept { return m_Loop; }
  void SetLoop(bool loop) noexcept { m_Loop = loop; }
  bool PlayOnWake() const noexcept { return m_PlayOnWake; }
  void SetPlayOnWake(bool play) noexcept { m_PlayOnWake = play; }

  void Play();
  void Stop();
  bool IsPlaying() const noexcept { return m_Playing; }
  // Scaled seconds played since the last Play.
  float Time() const noexcept { return m_Time; }

 protected:
  void OnWake() override;
  void OnFrame() override;

 private:
  void Record(bool play) const;

  float m_Duration = c_DefaultDuration;
  bool m_Loop = true;
  bool m_PlayOnWake = true;
  bool m_Playing = false;
  float m_Time = 0.0f;
};

}  // namespace Platform
