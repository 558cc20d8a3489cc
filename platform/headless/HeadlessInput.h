#pragma once
// HeadlessInput: the input a test asks for, turned into what the headless backend latches each frame.
//
// Everything asked for applies at the next latch (step 1 of the next frame); the latched input then
// stays as it is until the latch after, so a frame sees one input throughout. Axes, mouse position,
// acceleration, device orientation and splash state hold until changed. Reset brings back the
// defaults: no touch, finger, button or key, no axis, zero vectors, device orientation Unknown, no
// splash. Main thread only.

#include <bitset>
#include <optional>
#include <string>
#include <vector>

#include "platform/device/Input.h"

namespace Platform::Headless {

class HeadlessInput {
 public:
  // Builds the next frame's input into `latched`; `deltaTime` is the frame's real duration.
  void Latch(InputState& latched, float deltaTime);

  // --- Touches ------------------------------------------------------------------------------------
  // A raw list (any finger id, any phase, fingers that simply vanish) is the next latch's list and that
  // latch's only; while one is pending, the fingers below wait.
  void SetTouches(std::vector<Touch> touches);
  // Fingers report in the order they went down: Began at their first latch, then Moved (the move since
  // the last latch as delta) or Stationary, then Ended (Canceled) at the latch after the lift, and gone.
  // Every latch but a finger's first gives the frame time as delta time; a finger lifted before its
  // first latch still reports Began first.
  //
  // False, with nothing changed, when the finger is already down.
  bool TouchDown(int fingerId, Vector2 position, int tapCount);
  // False when the finger is not down or is already lifting.
  bool TouchMove(int fingerId, Vector2 position);
  bool TouchUp(int fingerId, bool canceled);

  // --- Mouse and keys (buttons 0-2, key codes below c_KeyCodeLimit; the caller checks them) ---------
  // Held states with edges: a press of a free button is a down edge, a release of a held one an up edge;
  // a click is a down and an up edge in one latch without the held state. Presses of held and releases
  // of free buttons change nothing.
  void SetMousePosition(Vector2 position) noexcept { m_MousePosition = position; }
  void PressMouseButton(int button) noexcept;
  void ReleaseMouseButton(int button) noexcept;
  void ClickMouseButton(int button) noexcept;
  void PressKey(EKeyCode key) noexcept;
  void ReleaseKey(EKeyCode key) noexcept;
  void TapKey(EKeyCode key) noexcept;

  // --- Axes, motion, splash -----------------------------------------------------------------------
  void SetAxis(std::string name, float value);
  void SetAcceleration(Vector3 acceleration) noexcept { m_Acceleration = acceleration; }
  void SetDeviceOrientation(EDeviceOrientation orientation) noexcept { m_DeviceOrientation = orientation; }
  void SetSplashShowing(bool showing) noexcept { m_SplashShowing = showing; }

  void Reset();

 private:
  enum class EEnd { None, Ended, Canceled };
  struct Finger {
    int Id = 0;
    Vector2 Position;
    Vector2 LatchedPosition;
    int TapCount = 1;
    bool Latched = false;
    EEnd End = EEnd::None;
    bool Gone = false;  // its end was latched
  };
  struct Button {
    bool Held = false;
    bool Down = false;
    bool Up = false;
  };

  Finger* FindFinger(int fingerId);
  void LatchFingers(std::vector<Touch>& touches, float deltaTime);

  std::optional<std::vector<Touch>> m_RawTouches;
  std::vector<Finger> m_Fingers;
  Vector2 m_MousePosition;
  Button m_Mouse[InputState::c_MouseButtonCount];
  std::bitset<c_KeyCodeLimit> m_KeysHeld;
  std::bitset<c_KeyCodeLimit> m_KeysDown;
  std::bitset<c_KeyCodeLimit> m_KeysUp;
  std::vector<std::pair<std::string, float>> m_Axes;
  Vector3 m_Acceleration;
  EDeviceOrientation m_DeviceOrientation = EDeviceOrientation::Unknown;
  bool m_SplashShowing = false;
};

}  // namespace Platform::Headless
