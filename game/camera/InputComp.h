#pragma once
// InputComp: the base of the camera's input components: an input zone in screen fractions that
// touches must lie in to start a gesture, and the reset of accumulated motion on every change of
// activity (its own or an ancestor's).
//
// Invariants: the zone is (x, y, width, height), at first the whole screen (0, 0, 1, 1); its test
// includes the lower edges and excludes the upper ones. ResetAccumulator is empty here.
// Ownership: a component of its owner's tree. Main thread only.
// Failures: none.

#include "platform/math/Rect.h"
#include "toolkit/core/base/TypeName.h"
#include "toolkit/core/component/RQObject.h"

namespace DEZuri {

class InputComp : public RQTools::RQObject {
  RQ_DYNAMIC_TYPE_NAME(DEZuri, InputComp)

 public:
  void ConfigureInputZone(float x, float y, float width, float height);
  const Platform::Rect& InputZone() const noexcept { return m_InputZone; }
  // False when a current touch (Durazad) lies outside the zone; otherwise, with atLeastOneBegan, true
  // only when one of them touched down this frame.
  bool IsDurazadInZone(bool atLeastOneBegan) const;

  // Forgets the accumulated motion.
  virtual void ResetAccumulator() {}

 protected:
  InputComp() = default;
  void OnSetRQActive(RQTools::RQObject* affectedObject) override;

  Platform::Rect m_InputZone{0.0f, 0.0f, 1.0f, 1.0f};
};

}  // namespace DEZuri
