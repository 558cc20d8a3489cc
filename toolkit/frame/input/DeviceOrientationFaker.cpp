/*
 * Turns key presses into simulated device rotations. While left shift is held, Update asks
 * WantedOrientation for the orientation of the first rule whose key went down this frame and hands
 * it to Apply. Apply asks Durazad's game and interface filters separately, so one key can raise
 * both events, one or neither. The current orientation, kept between frames, filters out repeats.
 */
#include "toolkit/frame/input/DeviceOrientationFaker.h"

#include <array>

#include "toolkit/frame/input/Durazad.h"

namespace RQTools {

namespace {

using Platform::EKeyCode;
using EOrientation = Platform::EDeviceOrientation;

struct KeyRule {
  EKeyCode key;
  EOrientation portraitDevice;
  EOrientation landscapeDevice;
};

// In the order the keys are tried.
constexpr std::array<KeyRule, 6> c_Rules = {{
    {EKeyCode::LeftArrow, EOrientation::LandscapeLeft, EOrientation::PortraitUpsideDown},
    {EKeyCode::RightArrow, EOrientation::LandscapeRight, EOrientation::Portrait},
    {EKeyCode::UpArrow, EOrientation::PortraitUpsideDown, EOrientation::LandscapeRight},
    {EKeyCode::DownArrow, EOrientation::Portrait, EOrientation::LandscapeLeft},
    {EKeyCode::PageUp, EOrientation::FaceUp, EOrientation::FaceUp},
    {EKeyCode::PageDown, EOrientation::FaceDown, EOrientation::FaceDown},
}};

}  // namespace

void DeviceOrientationFaker::Update() {
  RQObject::Update();
  if (!Platform::Input::GetKey(EKeyCode::LeftShift)) return;
  Apply(WantedOrientation());
}

DeviceOrientationFaker::EDeviceOrientation DeviceOrientationFaker::WantedOrientation() const {
  // With m_DefaultIsLandscape true the up arrow asks for LandscapeRight, with false for
  // PortraitUpsideDown.
  for (const KeyRule& rule : c_Rules)
    if (Platform::Input::GetKeyDown(rule.key))
      return m_DefaultIsLandscape ? rule.landscapeDevice : rule.portraitDevice;
  return EDeviceOrientation::Unknown;
}

void DeviceOrientationFaker::Apply(EDeviceOrientation orientation) {
  if (orientation == EDeviceOrientation::Unknown || orientation == m_CurrentOrientation) return;
  const EDeviceOrientation previous = m_CurrentOrientation;
  if (Durazad::IsDeviceOrientationEnabled(orientation))
    Durazad::OnDeviceOrientationChanged().Raise(previous, orientation);
  if (Durazad::IsDeviceOrientationGUIEnabled(orientation))
    Durazad::OnDeviceOrientationGUIChanged().Raise(previous, orientation);
  // Stored even when both filters refused it, and only after the events, so a handler that reads
  // CurrentOrientation still gets the old one.
  m_CurrentOrientation = orientation;
}

}  // namespace RQTools
