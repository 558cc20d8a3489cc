/*
 * Turns the lone touch of each frame into the start, move and end calls of a pan. m_Panning and
 * m_TouchOri carry the gesture from one Update to the next, and OnSetRQActive drops both.
 * KeyboardPan shares none of that state and writes only to its caller's accumulator.
 */
#include "game/camera/PanComp.h"

#include "platform/device/Input.h"
#include "toolkit/frame/input/Durazad.h"

namespace DEZuri {

using RQTools::Durazad;

void PanComp::KeyboardPan(float speed, Platform::Vector2& accumulator) {
  using Platform::EKeyCode;
  using Platform::Input;
  if (Input::GetKey(EKeyCode::LeftArrow))
    accumulator.x = speed;
  else if (Input::GetKey(EKeyCode::RightArrow))
    accumulator.x = -speed;
  if (Input::GetKey(EKeyCode::DownArrow))
    accumulator.y = speed;
  else if (Input::GetKey(EKeyCode::UpArrow))
    accumulator.y = -speed;
}

void PanComp::Update() {
  InputComp::Update();
  if (Durazad::TouchCount() == 1 && Durazad::AreTouchesValid()) {
    const Durazad::STouch& touch = Durazad::Touches()[0];
    // A finger swapped for another between two frames still counts as one touch; without the phase
    // test, Pan would span the jump between them.
    if (m_Panning && touch.Phase != Durazad::EPhase::Began) {
      Pan(m_TouchOri, touch.RelativePosition);
      m_TouchOri = touch.RelativePosition;
    } else if (IsDurazadInZone(false)) {
      m_Panning = true;
      m_TouchOri = touch.RelativePosition;
      StartPanning({touch.RelativePosition.x, touch.RelativePosition.y, 0.0f});
    }
  } else if (m_Panning) {
    m_Panning = false;
    m_TouchOri = {};
    EndPanning();
  }
}

void PanComp::OnSetRQActive(RQTools::RQObject* affectedObject) {
  InputComp::OnSetRQActive(affectedObject);
  if (affectedObject == this && RQActive()) {
    m_Panning = false;
    m_TouchOri = {};
  }
}

}  // namespace DEZuri
