#pragma once
// WindowInput: the SDL events of a window turned into the input the backend latches each frame.
//
// Invariants: the left mouse button is finger 0 (press, drag, release: Began, Moved, Ended, as
// HeadlessInput derives them); a right press with Ctrl or Shift held is finger 1 until its release;
// the mouse buttons themselves are never reported, so a click reaches the game once, as a touch. The
// pointer's position is the mouse position; the wheel's notches of a frame are the "Mouse ScrollWheel"
// axis for that frame (0.1 a notch, up positive); keys by their EKeyCode, repeats ignored. Window
// coordinates become screen points at pixel centres (x right, y up). An event that cannot apply before
// the next latch (a press of a finger still lifting) waits, with every later event, for the latch after.
// Ownership: plain values. Main thread only.
// Failures: events of no interest and keys without an EKeyCode are ignored.

#include <vector>

#include <SDL_events.h>

#include "platform/device/Input.h"
#include "platform/headless/HeadlessInput.h"

namespace Platform::Window {

// How window coordinates map to screen pixels: the window's size in its own units and in pixels.
struct WindowGeometry {
  int Width = 1;  // window units
  int Height = 1;
  int PixelWidth = 1;
  int PixelHeight = 1;
};

class WindowInput {
 public:
  static constexpr float c_WheelNotch = 0.1f;

  // One event, its coordinates read with `geometry`.
  void Handle(const SDL_Event& event, const WindowGeometry& geometry);
  // Builds the frame's input into `latched`; `deltaTime` is the frame's real duration.
  void Latch(InputState& latched, float deltaTime);
  void Reset();

  // The key code of an SDL key; None when it has none.
  static EKeyCode KeyCode(SDL_Keycode key) noexcept;
  // The screen point of window coordinates (`x`, `y`).
  static Vector2 ScreenPoint(float x, float y, const WindowGeometry& geometry) noexcept;

 private:
  struct Waiting {
    SDL_Event Event;
    WindowGeometry Geometry;
  };
  // False when the event must wait for the next latch.
  bool Apply(const SDL_Event& event, const WindowGeometry& geometry);

  Headless::HeadlessInput m_Input;
  bool m_LeftDown = false;
  bool m_RightFinger = false;
  float m_Wheel = 0.0f;
  bool m_WheelSet = false;
  std::vector<Waiting> m_Waiting;
};

}  // namespace Platform::Window
