#pragma once
// CameraPinchComp: the map camera's zoom speed from the pinch detector: a pinch value v sets the speed
// (v - 1) * 10 (times SmartphonePinchSpeed on phones). Each update raises OnPinch with the speed while
// its magnitude is above 0.01, then moves it towards zero by clamp01(frame time * 10).
//
// Invariants: a finger frame without distance change sets the speed to 0 at once; after the lift the
// last speed decays.
// Ownership: a component of the camera's tree; OnPinch is cleared at shutdown. Main thread only.
// Failures: none.

#include "game/camera/PinchComp.h"
#include "toolkit/core/base/Event.h"

namespace DEZuri {

class CameraPinchComp : public PinchComp {
  RQ_DYNAMIC_TYPE_NAME(DEZuri, CameraPinchComp)

 public:
  static constexpr float c_PinchSpeed = 10.0f;
  static constexpr float c_SmoothFactor = 10.0f;

  CameraPinchComp() = default;

  RQTools::Event<float>& OnPinch() noexcept { return m_OnPinch; }
  float Accumulator() const noexcept { return m_Accumulator; }

  void Shutdown() override;
  void Update() override;
  void ResetAccumulator() override;
  void Pinch(float value) override;

 private:
  float m_Accumulator = 0.0f;
  RQTools::Event<float> m_OnPinch;
};

}  // namespace DEZuri
