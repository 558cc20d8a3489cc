#pragma once
// Input: the touches, mouse, keys, axes, motion and splash state of the current frame.
//
// Invariants: everything here is read from the installed backend (Backend.h) as it latched it at step 1
// of the frame (Backend::LatchInput), so a frame sees one input from start to end; between frames the
// last frame's input stays readable. A backend without input reports none: no touch, button or key,
// every axis 0, zero acceleration, device orientation Unknown, no splash. Mouse buttons and keys alike:
// down and up are edges of this frame and held is the state at the latch, so a press and a release
// within one frame give down and up, not held; a button or key outside the range reads as false.
// Main thread only; nothing here allocates.

#include <array>
#include <bitset>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/math/Vector.h"

namespace Platform {

enum class ETouchPhase { Began, Moved, Stationary, Ended, Canceled };

// One finger as the platform reports it in a frame, in the platform's order. The finger id is any int;
// positions are pixels from the bottom left (y up).
struct Touch {
  int FingerId = 0;
  Vector2 Position;
  Vector2 DeltaPosition;   // since the finger's previous sample
  float DeltaTime = 0.0f;  // seconds since that sample
  int TapCount = 1;
  ETouchPhase Phase = ETouchPhase::Began;

  friend bool operator==(const Touch&, const Touch&) = default;
};

// How the device is held, as its motion sensor reports it.
enum class EDeviceOrientation {
  Unknown = 0,
  Portrait = 1,
  PortraitUpsideDown = 2,
  LandscapeLeft = 3,
  LandscapeRight = 4,
  FaceUp = 5,
  FaceDown = 6,
};

// Key codes. The numbers are stored in saves (the "Controllers" save) and never change: letters 97-122,
// space 32, return 13, the arrows 273-276, right shift 303, right control 305, joystick n button k
// 350 + 20(n - 1) + k (JoystickButton), none 0.
// The runs of consecutive codes stay on one line each.
// clang-format off
enum class EKeyCode : int {
  None = 0,
  Backspace = 8,
  Tab = 9,
  Return = 13,
  Escape = 27,
  Space = 32,
  Plus = 43,
  Minus = 45,
  Alpha0 = 48, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
  A = 97, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  Delete = 127,
  KeypadMinus = 269,
  KeypadPlus = 270,
  UpArrow = 273,
  DownArrow = 274,
  RightArrow = 275,
  LeftArrow = 276,
  Insert = 277,
  Home = 278,
  End = 279,
  PageUp = 280,
  PageDown = 281,
  F1 = 282, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
  RightShift = 303,
  LeftShift = 304,
  RightControl = 305,
  LeftControl = 306,
  RightAlt = 307,
  LeftAlt = 308,
};
// clang-format on

inline constexpr int c_JoystickCount = 16;
inline constexpr int c_JoystickButtonCount = 20;
inline constexpr int c_FirstJoystickButton = 350;
// Every key code is below this number.
inline constexpr int c_KeyCodeLimit = c_FirstJoystickButton + c_JoystickCount * c_JoystickButtonCount;

// Button `button` (0-19) of joystick `joystick` (1-16); None outside those ranges.
constexpr EKeyCode JoystickButton(int joystick, int button) noexcept {
  if (joystick < 1 || joystick > c_JoystickCount || button < 0 || button >= c_JoystickButtonCount)
    return EKeyCode::None;
  return static_cast<EKeyCode>(c_FirstJoystickButton + c_JoystickButtonCount * (joystick - 1) + button);
}

struct MouseButtonState {
  bool Held = false;
  bool Down = false;  // went down this frame
  bool Up = false;    // came up this frame

  friend bool operator==(const MouseButtonState&, const MouseButtonState&) = default;
};

// What a backend latches for a frame.
struct InputState {
  static constexpr int c_MouseButtonCount = 3;

  std::vector<Touch> Touches;
  Vector2 MousePosition;
  std::array<MouseButtonState, c_MouseButtonCount> MouseButtons{};
  std::vector<std::pair<std::string, float>> Axes;  // by name, each name once
  std::bitset<c_KeyCodeLimit> KeysHeld;
  std::bitset<c_KeyCodeLimit> KeysDown;
  std::bitset<c_KeyCodeLimit> KeysUp;
  Vector3 Acceleration;
  EDeviceOrientation DeviceOrientation = EDeviceOrientation::Unknown;
  bool SplashShowing = false;
};

class Input {
 public:
  static constexpr int c_MouseButtonCount = InputState::c_MouseButtonCount;
  static constexpr std::string_view c_ScrollWheelAxis = "Mouse ScrollWheel";

  // --- Touches ------------------------------------------------------------------------------------
  static std::span<const Touch> Touches();
  static int TouchCount();

  // --- Mouse --------------------------------------------------------------------------------------
  // Buttons 0 (left), 1 (right), 2 (middle); any other number reads as false.
  static Vector2 MousePosition();
  static bool GetMouseButton(int button);
  static bool GetMouseButtonDown(int button);
  static bool GetMouseButtonUp(int button);

  // --- Axes ---------------------------------------------------------------------------------------
  // By name: c_ScrollWheelAxis, joystick axes "<axis>_<n>"; an unknown name is 0.
  static float GetAxis(std::string_view name);

  // --- Keys ---------------------------------------------------------------------------------------
  static bool GetKey(EKeyCode key);
  static bool GetKeyDown(EKeyCode key);
  static bool GetKeyUp(EKeyCode key);
  // A key is held or went down this frame.
  static bool AnyKey();
  // Every key code the platform has, in ascending order (None left out).
  static std::span<const EKeyCode> KeyCodes() noexcept;
  // Whether `key` is one of KeyCodes().
  static bool IsKeyCode(EKeyCode key) noexcept;

  // --- Motion and start-up ------------------------------------------------------------------------
  static Vector3 Acceleration();
  static EDeviceOrientation DeviceOrientation();
  // The engine's start-up splash screen is still showing.
  static bool IsSplashShowing();

  // The member's name, e.g. "FaceUp".
  static std::string_view DeviceOrientationName(EDeviceOrientation orientation) noexcept;
};

}  // namespace Platform
