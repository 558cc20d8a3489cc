#pragma once
// DestroyZone: a trigger zone that destroys the spawned clones reaching it. A collider on layer Spawned
// entering it has its topmost ancestor still on that layer destroyed: the clone whole ("SpawnedRoot"
// is on another layer); other colliders are ignored.
//
// Invariants: at its wake the colliders on its object (else the first below it, else a box on the first
// renderer below it, else a box on its object) become triggers, and the zone with everything below it
// goes on layer DestroyZone.
// Ownership: a scene script. Main thread only.
// Failures: a zone without collider or renderer is an "Error" line and gets a default box collider.

#include "platform/base/Ref.h"
#include "platform/render/Collider.h"
#include "toolkit/core/base/TypeName.h"
#include "toolkit/core/component/RQBehaviour.h"

namespace DEZuri {

class DestroyZone : public RQTools::RQBehaviour {
  RQ_DYNAMIC_TYPE_NAME(DEZuri, DestroyZone)

 public:
  DestroyZone() = default;

  static void RegisterScriptType();

 protected:
  void OnWake() override;
  void OnTriggerEnter(const Platform::Ref<Platform::Collider>& other) override;
};

}  // namespace DEZuri
