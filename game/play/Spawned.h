#pragma once
// Spawned: the script a Spawner adds to each clone it makes. It counts the live clones of all scenes
// (the cap CanSpawn reads) and destroys a clone that has lived too long.
//
// Invariants: SpawnedCount is the number of woken, not yet removed clones, across scene loads (a scene
// unload destroys its clones, which leave the count). A clone's life time grows by the scaled frame
// time; once above c_MaxLifeTime it is destroyed.
// Ownership: a scene script on the clone's root; the spawner is a handle. The count is class-wide
// (reset through ClassResets). Main thread only.
// Failures: a clone alive for too long is an "Error" line (its spawner's object as context) and its
// destruction.

#include "platform/base/Ref.h"
#include "toolkit/core/base/TypeName.h"
#include "toolkit/core/component/RQBehaviour.h"

namespace DEZuri {

class Spawner;

class Spawned : public RQTools::RQBehaviour {
  RQ_DYNAMIC_TYPE_NAME(DEZuri, Spawned)

 public:
  static constexpr int c_MaxSpawnedAllowed = 250;
  static constexpr float c_MaxLifeTime = 200.0f;

  Spawned() = default;

  // Fewer than c_MaxSpawnedAllowed live clones.
  static bool CanSpawn();
  static int SpawnedCount();
  static void ResetState();
  // No content fields; registered so that a clone of a clone keeps it.
  static void RegisterScriptType();

  const Platform::Ref<Spawner>& GetSpawner() const noexcept { return m_Spawner; }
  void SetSpawner(Platform::Ref<Spawner> spawner) noexcept { m_Spawner = spawner; }
  float LifeTime() const noexcept { return m_LifeTime; }

 protected:
  void OnWake() override;
  void OnFrame() override;
  void OnRemoved() override;

 private:
  float m_LifeTime = 0.0f;
  Platform::Ref<Spawner> m_Spawner;
  bool m_Counted = false;
};

}  // namespace DEZuri
