/*
 * Drives the object it sits on from keyboard and mouse, one frame step at a time. OnFrame settles
 * the lock and the Shift factor first, then moves and turns the object, and handles the function
 * keys last, so a recalled viewpoint overrides that frame's movement. The lock stops only movement
 * and turning; presets and the help key still work. Presets pass through the stored preferences as
 * text, while the pose to return to after a preview is held in members. OnGUI only draws from the
 * state the frame step leaves behind.
 */
#include "toolkit/graphics/debug/FlyCamera.h"

#include <array>

#include "platform/device/Prefs.h"
#include "platform/device/Time.h"
#include "platform/gui/GUI.h"
#include "platform/math/QuaternionMath.h"
#include "platform/scene/GameObject.h"
#include "toolkit/core/engine/ScreenDevice.h"
#include "toolkit/data/text/Str.h"

namespace RQTools {

namespace {

using Platform::Input;
using Platform::Quaternion;
using Platform::Vector3;
using EKeyCode = Platform::EKeyCode;

constexpr int c_FunctionKeyCount = 12;

// Takes n from 0 (F1) to 11 (F12) and relies on the function keys having consecutive values.
EKeyCode FunctionKey(int n) {
  return static_cast<EKeyCode>(static_cast<int>(EKeyCode::F1) + n);
}

bool ShiftHeld() {
  return Input::GetKey(EKeyCode::LeftShift) || Input::GetKey(EKeyCode::RightShift);
}

bool ControlHeld() {
  return Input::GetKey(EKeyCode::LeftControl) || Input::GetKey(EKeyCode::RightControl);
}

Vector3 MousePosition() {
  return Platform::ToVector3(Input::MousePosition());
}

}  // namespace

// The result is also the stem of the preference keys, so changing its form would cut off
// viewpoints already stored.
std::string FlyCamera::KeyName(EKeyCode key) {
  return "F" + std::to_string(static_cast<int>(key) - static_cast<int>(EKeyCode::F1) + 1);
}

std::string FlyCamera::HelpText() {
  static const std::array<const char*, 20> c_Lines = {
      "\n",
      "FlyCamera shortcuts...\n",
      "\n",
      "Move: Arrows\n",
      "Modulate move speed: Shift\n",
      "Modulate move speed modulation: + and -\n",
      "\n",
      "Create Preset: Control + F1 - F12\n",
      "Goto Preset: Shift + F1 - F12\n",
      "Previsualize Preset: F1 - F12\n",
      "\n",
      "Lock / Unlock Camera: Right Click\n",
      "\n",
      "\n",
      "A few more ajustments can be made on this script (Look for Camera3D)\n",
      "\n",
      "\n",
      "\n",
      "Deactivate FlyCam: F + C\n",
      "Show / Hide Help: H\n",
  };
  std::string text;
  for (const char* line : c_Lines)
    text += line;
  return text;
}

void FlyCamera::OnBegin() {
  RQBehaviour::OnBegin();
  // Without this the first frame would measure the mouse movement from (0, 0, 0) and swing the
  // view.
  m_LastMouse = MousePosition();
}

// Goes back to the start setting, dropping any change made earlier with H.
void FlyCamera::OnActivated() {
  m_DisplayGui = m_DisplayGuiAtStart;
}

void FlyCamera::OnFrame() {
  RQBehaviour::OnFrame();
  UpdateLocking();
  UpdateShiftModulation();
  UpdateTransform();
  SaveAndLoadPresets();
  if (Input::GetKeyDown(EKeyCode::H)) m_DisplayGui = !m_DisplayGui;
}

void FlyCamera::UpdateLocking() {
  if (Input::GetMouseButtonDown(1)) m_Locked = !m_Locked;
}

// The factor is scaled, not shifted: from 0.5, minus gives 0.45 and a following plus gives 0.495,
// so the two do not quite cancel. Only the press counts, not holding the key.
void FlyCamera::UpdateShiftModulation() {
  if (Input::GetKeyDown(EKeyCode::KeypadMinus) || Input::GetKeyDown(EKeyCode::Minus)) {
    m_Shift *= 1.0f - m_ShiftModulation;
  } else if (Input::GetKeyDown(EKeyCode::KeypadPlus) || Input::GetKeyDown(EKeyCode::Plus)) {
    m_Shift *= 1.0f + m_ShiftModulation;
  }
}

void FlyCamera::UpdateTransform() {
  if (!m_Locked) {
    // A target ends free targeting for good: if it is later removed while a parent is set, the
    // camera takes the parent's rotation until free targeting is set again.
    if (m_TargetNode) m_FreeTargeting = false;
    MoveCamera();
    OrientateCamera();
  }
  m_LastMouse = MousePosition();
}

// Sums the object's own axes for the keys held. Opposite keys cancel, and the sum is not
// normalised, so two perpendicular directions together move about 1.41 times as fast as one.
Vector3 FlyCamera::GetBaseInput() const {
  const Quaternion rotation = GameObject()->WorldRotation();
  const Vector3 forward = rotation * Vector3::Forward;
  const Vector3 right = rotation * Vector3::Right;
  const Vector3 up = rotation * Vector3::Up;
  Vector3 input;
  if (Input::GetKey(EKeyCode::UpArrow)) input += forward;
  if (Input::GetKey(EKeyCode::DownArrow)) input -= forward;
  if (Input::GetKey(EKeyCode::LeftArrow)) input -= right;
  if (Input::GetKey(EKeyCode::RightArrow)) input += right;
  if (Input::GetKey(EKeyCode::PageUp)) input += up;
  if (Input::GetKey(EKeyCode::PageDown)) input -= up;
  return input;
}

// A parent pins the position and makes the movement keys ineffective. Otherwise the step is scaled
// by the frame time, so the speed is in units per second: 25 by default, 12.5 with Shift at its
// initial factor.
void FlyCamera::MoveCamera() {
  Platform::GameObject& self = *GameObject();
  if (m_ParentNode) {
    self.SetWorldPosition(m_ParentNode->WorldPosition());
    return;
  }
  Vector3 input = GetBaseInput();
  if (ShiftHeld()) input *= m_Shift;
  Vector3 movement = input * m_MainSpeed * Platform::Time::DeltaTime();
  // Cleared after the rotation has been applied, so the camera keeps its height whatever its
  // pitch; the rest is not rescaled, so a steep view moves forward more slowly.
  if (ControlHeld()) movement.y = 0.0f;
  self.SetWorldPosition(self.WorldPosition() + movement);
}

// Picks one source in order of precedence: the target, the mouse, then the parent's rotation. It
// runs after MoveCamera, so the target is aimed at from the new position.
void FlyCamera::OrientateCamera() {
  Platform::GameObject& self = *GameObject();
  if (m_TargetNode) {
    self.SetWorldRotation(Platform::LookRotation(m_TargetNode->WorldPosition() - self.WorldPosition()));
    return;
  }
  if (!m_ParentNode || m_FreeTargeting) {
    const Vector3 d = MousePosition() - m_LastMouse;
    const Vector3 euler = Platform::EulerAngles(self.WorldRotation());
    // Mouse movement of (8, 4) at sensitivity 0.25 changes yaw by +2 and pitch by -1 degrees; roll
    // is forced to 0 so that it cannot build up.
    self.SetWorldRotation(
        Platform::Euler(euler.x - d.y * m_MouseSensitivity, euler.y + d.x * m_MouseSensitivity, 0.0f));
    return;
  }
  self.SetWorldRotation(Platform::Euler(Platform::EulerAngles(m_ParentNode->WorldRotation())));
}

void FlyCamera::SaveAndLoadPresets() {
  Platform::GameObject& self = *GameObject();
  for (int n = 0; n < c_FunctionKeyCount; ++n) {
    const EKeyCode key = FunctionKey(n);
    if (Input::GetKeyDown(key)) {
      if (ControlHeld()) {
        StoreKey(key);
      } else if (ShiftHeld()) {
        if (HasKey(key)) {
          RevertKey(key);
          // Locking keeps the recalled view from being turned away by the mouse on the next frame.
          m_Locked = true;
        }
      } else if (HasKey(key) && m_PrevisualizeKey == EKeyCode::None) {
        // The current pose must be saved before RevertKey overwrites it. The test for None allows
        // one preview at a time; a second would save the previewed pose as the one to return to.
        m_LastPosition = self.WorldPosition();
        m_LastRotation = self.WorldRotation();
        m_PrevisualizeKey = key;
        RevertKey(key);
      }
    } else if (Input::GetKeyUp(key) && m_PrevisualizeKey == key) {
      self.SetWorldPosition(m_LastPosition);
      self.SetWorldRotation(m_LastRotation);
      m_PrevisualizeKey = EKeyCode::None;
    }
  }
}

void FlyCamera::StoreKey(EKeyCode key) {
  const Platform::GameObject& self = *GameObject();
  const std::string name = KeyName(key);
  Platform::Prefs::SetString(name + "Pos", Str::ToString(self.WorldPosition()));
  Platform::Prefs::SetString(name + "Rot", Str::ToString(self.WorldRotation()));
}

// Looks at the position entry alone, which stands for the whole viewpoint, so both entries have to
// be written together as StoreKey does.
bool FlyCamera::HasKey(EKeyCode key) {
  return Platform::Prefs::HasKey(KeyName(key) + "Pos");
}

void FlyCamera::RevertKey(EKeyCode key) {
  Platform::GameObject& self = *GameObject();
  const std::string name = KeyName(key);
  self.SetWorldPosition(Str::FromString(Platform::Prefs::GetString(name + "Pos", ""), Vector3{0.0f, 1.0f, 0.0f}));
  self.SetWorldRotation(Str::FromString(Platform::Prefs::GetString(name + "Rot", ""), Quaternion::Identity));
}

void FlyCamera::OnGUI() {
  if (!m_DisplayGui) return;
  Platform::GUIStyle style;
  style.alignment = Platform::ETextAnchor::UpperRight;
  style.normal.textColor = m_HelpColor;
  const Platform::Rect rect = EngineGUI::ScreenDevice::CreateRect(0.05f, 0.05f, 0.9f, 0.9f);
  Platform::GUI::Label(rect, HelpText(), style);
  style.normal.textColor = m_Locked ? Platform::Color{1.0f, 0.0f, 0.0f, 1.0f} : Platform::Color{0.0f, 1.0f, 0.0f, 1.0f};
  // Shares the help text's rectangle; the help begins with an empty line, which leaves room for
  // this one.
  Platform::GUI::Label(rect, std::string("Locked: ") + (m_Locked ? "True" : "False") + "\n", style);
}

}  // namespace RQTools
