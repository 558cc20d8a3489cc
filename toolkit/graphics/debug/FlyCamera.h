#pragma once
// FlyCamera: a scene script that turns its object, as a rule a camera, into a free-flying debug
// viewpoint: the arrows and Page Up / Down move it, the mouse turns it, Shift scales the move, + and -
// change that scale, the right mouse button locks it, and F1 to F12 store (Control), recall (Shift)
// and preview (held alone) up to twelve viewpoints kept in the stored preferences. It can sit on a
// parent object and keep looking at a target. A help text is drawn over the screen.
// Invariants: positions and rotations are the object's world ones. The viewpoint of key K (KeyName)
// is the string preferences K + "Pos" (Str::ToString of the position) and K + "Rot" (of the
// rotation); it exists when K + "Pos" does. They carry no object name: every fly camera shares them.
// Ownership: holds handles to the parent and target objects. Main thread only.
// Failures: unreadable stored values fall back to the position (0, 1, 0) and the identity rotation;
// a function key without a viewpoint does nothing without Control.

#include <string>

#include "platform/base/Ref.h"
#include "platform/device/Input.h"
#include "platform/math/Color.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector.h"
#include "toolkit/core/component/RQBehaviour.h"

namespace RQTools {

class FlyCamera : public RQBehaviour {
 public:
  RQ_DYNAMIC_TYPE_NAME(RQTools, FlyCamera)

  using Vector3 = Platform::Vector3;
  using ObjectRef = Platform::ObjectRef;
  using EKeyCode = Platform::EKeyCode;

  FlyCamera() = default;

  // --- Properties -------------------------------------------------------------------------------------
  float MainSpeed() const noexcept { return m_MainSpeed; }
  void SetMainSpeed(float speed) noexcept { m_MainSpeed = speed; }
  float MouseSensitivity() const noexcept { return m_MouseSensitivity; }
  void SetMouseSensitivity(float sensitivity) noexcept { m_MouseSensitivity = sensitivity; }
  const ObjectRef& ParentNode() const noexcept { return m_ParentNode; }
  void SetParentNode(ObjectRef parent) noexcept { m_ParentNode = std::move(parent); }
  const ObjectRef& TargetNode() const noexcept { return m_TargetNode; }
  void SetTargetNode(ObjectRef target) noexcept { m_TargetNode = std::move(target); }
  bool FreeTargeting() const noexcept { return m_FreeTargeting; }
  void SetFreeTargeting(bool free) noexcept { m_FreeTargeting = free; }
  // Read access for tools and tests.
  bool Locked() const noexcept { return m_Locked; }
  float Shift() const noexcept { return m_Shift; }
  bool DisplayGui() const noexcept { return m_DisplayGui; }
  void SetDisplayGuiAtStart(bool display) noexcept { m_DisplayGuiAtStart = display; }
  void SetHelpColor(const Platform::Color& color) noexcept { m_HelpColor = color; }

  // The right mouse button pressed this frame toggles the lock (the frame step does the same inline).
  void UpdateLocking();

  // The help text drawn while the help shows.
  static std::string HelpText();
  // The name of function key F1 ... F12 ("F1" ... "F12").
  static std::string KeyName(EKeyCode key);

 protected:
  void OnBegin() override;
  void OnActivated() override;
  // In order: the right button pressed toggles the lock; + / - scale the shift by 1 +- its modulation;
  // unless locked the camera moves and turns; the function keys; H toggles the help. The last mouse
  // position is taken every frame, locked or not, so unlocking never jumps.
  void OnFrame() override;
  void OnGUI() override;

 private:
  void UpdateShiftModulation();
  void UpdateTransform();
  void MoveCamera();
  void OrientateCamera();
  Vector3 GetBaseInput() const;
  void SaveAndLoadPresets();
  void StoreKey(EKeyCode key);
  static bool HasKey(EKeyCode key);
  void RevertKey(EKeyCode key);

  Platform::Color m_HelpColor{1.0f, 0.0f, 0.0f, 1.0f};
  float m_MainSpeed = 25.0f;
  float m_ShiftModulation = 0.1f;
  float m_Shift = 0.5f;
  float m_MouseSensitivity = 0.25f;
  ObjectRef m_ParentNode;
  ObjectRef m_TargetNode;
  bool m_FreeTargeting = false;
  bool m_Locked = false;
  bool m_DisplayGuiAtStart = true;
  bool m_DisplayGui = true;
  Vector3 m_LastMouse;
  EKeyCode m_PrevisualizeKey = EKeyCode::None;
  Vector3 m_LastPosition;
  Platform::Quaternion m_LastRotation = Platform::Quaternion::Identity;
};

}  // namespace RQTools
