#pragma once
// InteractiveHitComp: the tap reader, a child of the game manager's component container. After the
// frame's other work it turns a clean one-finger tap (one touch, lifted this frame, never moved) into a
// ray of the map camera on the Interactive layer, and hits the nearest HitableObject on the hit
// collider's object or its ancestors with that object.
// Invariants: a tap during a glide that cannot be stopped is dropped; a stoppable glide is stopped (its
// stop action, then its end action) before the ray. A scene without map camera drops taps silently.
// Ownership: no state. Main thread only. Failures: none; a miss does nothing.

#include "toolkit/core/base/TypeName.h"
#include "toolkit/core/component/RQObject.h"

namespace DEZuri {

class InteractiveHitComp : public RQTools::RQObject {
 public:
  RQ_DYNAMIC_TYPE_NAME(DEZuri, InteractiveHitComp)

  void LateUpdate() override;
};

}  // namespace DEZuri
