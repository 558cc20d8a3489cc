#pragma once
// PanComp: the one-finger pan detector of the camera's input. Each update, after its children: with
// exactly one valid touch it starts a pan (the touch in the zone) or goes on with it (Pan from the last
// position to this one); any other touch state ends a pan in progress (EndPanning).
//
// Invariants: a touch that began this frame starts a new pan even while one runs. An activation
// change resets the accumulated motion; the component's own activation also ends the pan without
// EndPanning, so a finger already down starts a new pan at once. StartPanning, Pan and EndPanning
// are empty here. Positions are relative (screen fractions).
// Ownership: a component of its owner's tree. Main thread only.
// Failures: none.

#include "game/camera/InputComp.h"
#include "platform/math/Vector.h"

namespace DEZuri {

class PanComp : public InputComp {
  RQ_DYNAMIC_TYPE_NAME(DEZuri, PanComp)

 public:
  bool Panning() const noexcept { return m_Panning; }

  // Left arrow: x = +speed, else right arrow: x = -speed; down arrow: y = +speed, else up arrow:
  // y = -speed. A component whose keys are not held is left as it is.
  static void KeyboardPan(float speed, Platform::Vector2& accumulator);

  virtual void StartPanning(const Platform::Vector3& pos) { (void)pos; }
  virtual void Pan(const Platform::Vector2& pos1, const Platform::Vector2& pos2) {
    (void)pos1;
    (void)pos2;
  }
  virtual void EndPanning() {}

  void Update() override;

 protected:
  PanComp() = default;
  void OnSetRQActive(RQTools::RQObject* affectedObject) override;

  bool m_Panning = false;
  Platform::Vector2 m_TouchOri;
};

}  // namespace DEZuri
