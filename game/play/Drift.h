#pragma once
// Drift: moves its object at a constant world velocity, by the scaled frame time: the motion a decor
// template carries (the clouds a Spawner makes drift towards a DestroyZone).
//
// Invariants: it moves only while enabled on an active object; a zero velocity keeps it in place.
// Content field: m_Velocity (vector3, world units per second); a clone copies it.
// Ownership: a scene script. Main thread only. Failures: none.

#include "platform/math/Vector.h"
#include "toolkit/core/base/TypeName.h"
#include "toolkit/core/component/RQBehaviour.h"

namespace DEZuri {

class Drift : public RQTools::RQBehaviour {
  RQ_DYNAMIC_TYPE_NAME(DEZuri, Drift)

 public:
  Drift() = default;

  static void RegisterScriptType();

  Platform::Vector3 m_Velocity;

 protected:
  void OnFrame() override;
};

}  // namespace DEZuri
