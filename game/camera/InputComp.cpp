/*
 * Checks touches against a configurable zone and drops gathered motion when the active state is
 * set.
 */
#include "game/camera/InputComp.h"

#include "toolkit/frame/input/Durazad.h"

namespace DEZuri {

void InputComp::ConfigureInputZone(float x, float y, float width, float height) {
  m_InputZone = Platform::Rect{x, y, width, height};
}

bool InputComp::IsDurazadInZone(bool atLeastOneBegan) const {
  using RQTools::Durazad;
  const int count = Durazad::TouchCount();
  const Durazad::TouchArray& touches = Durazad::Touches();
  bool began = false;
  for (int i = 0; i < count && i < Durazad::c_MaxTouchCount; ++i) {
    const Durazad::STouch& touch = touches[static_cast<std::size_t>(i)];
    // One touch outside rejects them all. Without touches the answer is true, unless a begun touch
    // is required.
    if (!m_InputZone.Contains(touch.RelativePosition)) return false;
    if (touch.Phase == Durazad::EPhase::Began) began = true;
  }
  return !atLeastOneBegan || began;
}

void InputComp::OnSetRQActive(RQTools::RQObject* affectedObject) {
  RQObject::OnSetRQActive(affectedObject);
  // Motion gathered before the switch must not carry on after it.
  ResetAccumulator();
}

}  // namespace DEZuri
