#pragma once
// Animator: the script that plays its object's animations. Only its playback settings exist so far: the
// enabled flag (the script's own) and the playback speed.
//
// Invariants: the speed is 1 at first and is kept as set (any float; a negative speed plays backwards).
// Nothing is animated yet. A script like any other, owned by the world through its object. Main thread
// only.
// Failures: none.

#include "platform/scene/Script.h"

namespace Platform {

class Animator : public Script {
 public:
  Animator() = default;

  float Speed() const noexcept { return m_Speed; }
  void SetSpeed(float speed) noexcept { m_Speed = speed; }

 private:
  float m_Speed = 1.0f;
};

}  // namespace Platform
