#pragma once
// DeviceOrientationFaker: an editor tool that raises the input manager's device-orientation events
// from the keyboard, as if a phone had been turned (the application root hangs it under Durazad in
// the editor when its fake-orientation option is set).
// Invariants: a new orientation (not Unknown, not the current one) raises
// Durazad::OnDeviceOrientationChanged (current, new) when the game filter allows the new one, and
// OnDeviceOrientationGUIChanged when the interface filter does; then it becomes the current one, so
// holding or pressing it again raises nothing. The filters themselves are never changed.
// Ownership: a plain component, owned by its parent (the input manager). Main thread only.
// Failures: none; without an input manager both filters answer false and no event is raised.

#include "platform/device/Input.h"
#include "toolkit/core/base/TypeName.h"
#include "toolkit/core/component/RQObject.h"

namespace RQTools {

class DeviceOrientationFaker : public RQObject {
  RQ_DYNAMIC_TYPE_NAME(RQTools, DeviceOrientationFaker)

 public:
  using EDeviceOrientation = Platform::EDeviceOrientation;

  bool DefaultIsLandscape() const noexcept { return m_DefaultIsLandscape; }
  void SetDefaultIsLandscape(bool landscape) noexcept { m_DefaultIsLandscape = landscape; }
  // The orientation last raised (Unknown until one is).
  EDeviceOrientation CurrentOrientation() const noexcept { return m_CurrentOrientation; }

  // After its own children's update, reads the keys only while left shift is held: the first of
  // left, right, up, down arrow, page up, page down that went down this frame names the orientation,
  // by the table of the device kind (page up is FaceUp and page down FaceDown on both).
  void Update() override;

 private:
  // The orientation the keys pressed this frame ask for, Unknown for none.
  EDeviceOrientation WantedOrientation() const;
  void Apply(EDeviceOrientation orientation);

  bool m_DefaultIsLandscape = true;
  EDeviceOrientation m_CurrentOrientation = EDeviceOrientation::Unknown;
};

}  // namespace RQTools
