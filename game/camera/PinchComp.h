#pragma once
// PinchComp: the two-finger pinch detector of the camera's input, with the keypad and the wheel. Each
// update, after its children: with exactly two valid touches it starts a pinch (both in the zone, one
// of them new) or goes on with it (Pinch with the ratio of this frame's squared distance to the last);
// any other touch state ends it. Then keypad plus or minus and the wheel pinch too (the wheel last).
//
// Invariants: distances are squared, in screen fractions (x and y only); a last distance of 0 gives
// no pinch value. Two fingers down before a reset start no pinch until a new one lands. Pinch is
// empty here; FakePinch calls it.
// Ownership: a component of its owner's tree. Main thread only.
// Failures: none.

#include "game/camera/InputComp.h"

namespace DEZuri {

class PinchComp : public InputComp {
  RQ_DYNAMIC_TYPE_NAME(DEZuri, PinchComp)

 public:
  PinchComp() = default;

  bool Pinching() const noexcept { return m_Pinching; }
  void FakePinch(float value) { Pinch(value); }

  virtual void Pinch(float value) { (void)value; }
  void ResetAccumulator() override;
  void Update() override;

 protected:
  float m_TouchDistance = 0.0f;
  bool m_Pinching = false;
};

}  // namespace DEZuri
