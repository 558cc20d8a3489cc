#pragma once
// Spawner: keeps making clones of decor templates at a rate, within the global cap of live clones
// (Spawned::CanSpawn). Each template comes once per cycle of the shuffle bag, in random order; a clone
// is placed at the spawner, turned by m_RotationZ about z and parented under the scene's "SpawnedRoot".
//
// Invariants: at its wake each non-empty template gets a collider and a kinematic rigid body, is put on
// layer Spawned with everything below it, and is hidden. Intervals are uniform in m_SpawnRate x (1 ±
// m_SpawnDeviationPercent), never below the timer's shortest run (RQTimer::c_MinimumTime); at the cap
// the rhythm goes on without spawning. "SpawnedRoot" is made at the first spawn of a scene.
// Content fields: m_SpawnableObjects (objects), m_SpawnRate, m_SpawnDeviationPercent, m_RotationZ.
// Ownership: a scene script; templates and the root are handles. Main thread only.
// Failures: no templates disables the spawner; a raised interval is one "Warning" line per spawner; a
// template with neither collider nor renderer is the ComponentHelper's error and is still cloned.

#include <memory>
#include <vector>

#include "platform/base/Ref.h"
#include "toolkit/core/base/TypeName.h"
#include "toolkit/core/component/RQBehaviour.h"
#include "toolkit/core/random/BufferedRandom.h"
#include "toolkit/core/timing/RQTimer.h"

namespace DEZuri {

class Spawner : public RQTools::RQBehaviour {
  RQ_DYNAMIC_TYPE_NAME(DEZuri, Spawner)

 public:
  Spawner() = default;

  // The next interval: m_SpawnRate plus a uniform spread of ± m_SpawnRate x m_SpawnDeviationPercent.
  void StartTimer();
  void OnTimerEnd();
  // Clones the next template of the bag (nothing without one).
  void SpawnRandomObject();

  const std::shared_ptr<RQTools::RQTimer>& Timer() const noexcept { return m_Timer; }
  const std::shared_ptr<RQTools::IntBufferedRandom>& Random() const noexcept { return m_Random; }

  // The scene's "SpawnedRoot", or none before the first spawn of the scene.
  static Platform::ObjectRef SpawnedRoot();
  static void ResetState();
  static void RegisterScriptType();

  std::vector<Platform::ObjectRef> m_SpawnableObjects{Platform::ObjectRef{}};
  float m_SpawnRate = 1.0f;
  float m_SpawnDeviationPercent = 0.0f;
  float m_RotationZ = 0.0f;

 protected:
  void OnWake() override;

 private:
  std::shared_ptr<RQTools::RQTimer> m_Timer;
  std::shared_ptr<RQTools::IntBufferedRandom> m_Random;
  bool m_IntervalWarned = false;
};

}  // namespace DEZuri
