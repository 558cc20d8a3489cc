#pragma once
// WindowDriver: the scripted player's driver on the windowed backend. Finger 0 is the left mouse
// button: each press, move and release is an SDL mouse event pushed to the window (SDL_PushEvent, its
// window id, window coordinates with y down), which the window latches at the next frame's step 1 as a
// player's mouse. A control is clicked with the mouse at its point (ControlPoint.h): pressed now,
// released after the next frame. A frame is Window::Step: the events pumped, the engine's frame run and
// presented.
// Ownership: borrows the window, which outlives the driver. Main thread only.
// Failures: Click is false when the control has no point; once the window is closed or the game has
// quit, Step runs nothing and Open() is false.

#include "platform/math/Vector.h"
#include "player/PlayerDriver.h"

namespace Platform::Window {
class Window;
}

namespace DEZuri {

// A point of the window in its own units: x right, y down from the top left.
struct WindowPoint {
  int X = 0;
  int Y = 0;
};

class WindowDriver final : public PlayerDriver {
 public:
  explicit WindowDriver(Platform::Window::Window& window);

  void Press(Platform::Vector2 screen) override;
  void Move(Platform::Vector2 screen) override;
  void Release() override;
  bool Click(std::string_view name) override;
  void Step(float unscaledDelta) override;

  // Whether the window still runs: false once a step found it closed or the game quit.
  bool Open() const noexcept { return m_Open; }
  // The window point of a screen point (pixels, y up), by the window's size over its pixel size.
  WindowPoint ToWindow(Platform::Vector2 screen) const;

 private:
  void PushMotion(WindowPoint at) const;
  void PushButton(bool down, WindowPoint at) const;

  Platform::Window::Window& m_Window;
  WindowPoint m_At;
  bool m_Down = false;
  bool m_ReleaseAfterStep = false;
  bool m_Open = true;
};

}  // namespace DEZuri
