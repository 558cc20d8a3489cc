/*
 * Turns pinch values into a zoom speed that Pinch sets and Update reports and fades, so zooming
 * runs on briefly after the fingers lift.
 */
#include "game/camera/CameraPinchComp.h"

#include <algorithm>
#include <cmath>

#include "game/data/CameraTBL.h"
#include "game/data/MainServices.h"
#include "platform/device/Time.h"

namespace DEZuri {

void CameraPinchComp::Shutdown() {
  PinchComp::Shutdown();
  m_OnPinch.Clear();
}

void CameraPinchComp::Update() {
  PinchComp::Update();
  if (std::fabs(m_Accumulator) > 0.01f) {
    m_OnPinch.Raise(m_Accumulator);
    const float f = std::clamp(Platform::Time::DeltaTime() * c_SmoothFactor, 0.0f, 1.0f);
    m_Accumulator = m_Accumulator + (0.0f - m_Accumulator) * f;
  }
}

void CameraPinchComp::ResetAccumulator() {
  PinchComp::ResetAccumulator();
  m_Accumulator = 0.0f;
}

void CameraPinchComp::Pinch(float value) {
  const float speed = MainServices::IsSmartPhone() ? c_PinchSpeed * CameraTBL::Instance()->SmartphonePinchSpeed
                                                   : c_PinchSpeed;
  // A value of 1 means no change; 1.2 gives a speed of 2 at the base factor, and values below 1
  // give a negative speed.
  m_Accumulator = (value - 1.0f) * speed;
}

}  // namespace DEZuri
