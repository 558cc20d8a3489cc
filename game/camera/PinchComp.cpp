/*
 * Reduces touches, keypad and wheel to factors for Pinch, where 1 means no change. One Update can
 * call Pinch three times, once per source. The touch part needs the last frame's squared distance,
 * which m_TouchDistance keeps while m_Pinching is set.
 */
#include "game/camera/PinchComp.h"

#include "game/data/CameraTBL.h"
#include "platform/device/Input.h"
#include "toolkit/frame/input/Durazad.h"

namespace DEZuri {

using RQTools::Durazad;

void PinchComp::ResetAccumulator() {
  InputComp::ResetAccumulator();
  m_TouchDistance = 0.0f;
  m_Pinching = false;
}

void PinchComp::Update() {
  InputComp::Update();
  if (Durazad::TouchCount() == 2 && Durazad::AreTouchesValid()) {
    const Platform::Vector2 a = Durazad::Touches()[0].RelativePosition;
    const Platform::Vector2 b = Durazad::Touches()[1].RelativePosition;
    const float d = (a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y);
    if (m_Pinching) {
      // Fingers moving from 0.2 to 0.4 apart give squares 0.04 and 0.16, so the factor is 4, not
      // 2. The test avoids dividing by zero.
      if (m_TouchDistance != 0.0f) Pinch(d / m_TouchDistance);
      m_TouchDistance = d;
    } else if (IsDurazadInZone(true)) {
      m_Pinching = true;
      m_TouchDistance = d;
    }
  } else if (m_Pinching) {
    m_TouchDistance = 0.0f;
    m_Pinching = false;
  }

  using Platform::EKeyCode;
  using Platform::Input;
  const std::shared_ptr<const CameraTBL> tuning = CameraTBL::Instance();
  if (Input::GetKey(EKeyCode::KeypadPlus))
    Pinch(1.0f + tuning->KeyboardPinchSpeed);
  else if (Input::GetKey(EKeyCode::KeypadMinus))
    Pinch(1.0f - tuning->KeyboardPinchSpeed);
  const float roll = Durazad::Roll();
  if (roll != 0.0f) Pinch(1.0f + roll * tuning->MouseRollPinchSpeed);
}

}  // namespace DEZuri
