#pragma once
// PlayerDriver: the scripted player's hands and clock. The player decides what to do from the scene
// state and acts only through its driver: finger 0 pressed, moved and released at a screen point
// (pixels, origin at the bottom left, y up), a control clicked by its object name, one frame stepped
// at a given unscaled delta. A backend gives the driver that feeds its input and steps its frames
// (HeadlessDriver.h for the headless backend).
// Ownership: the caller owns the driver and keeps it alive while a player uses it. Main thread only.
// Failures: Click gives false, changing nothing, when there is no single active control of that name
// that would take the click.

#include <string_view>

#include "platform/math/Vector.h"

namespace DEZuri {

class PlayerDriver {
 public:
  virtual ~PlayerDriver() = default;

  // Finger 0: down at the point, moved to a point, lifted where it is.
  virtual void Press(Platform::Vector2 screen) = 0;
  virtual void Move(Platform::Vector2 screen) = 0;
  virtual void Release() = 0;
  // Clicks the one active control of that name that takes input; it reaches the control within the
  // next two frames stepped.
  virtual bool Click(std::string_view name) = 0;

  // One whole frame of the engine at that unscaled delta.
  virtual void Step(float unscaledDelta) = 0;
  // Frames stepped through this driver.
  int Frames() const noexcept { return m_Frames; }

 protected:
  int m_Frames = 0;
};

}  // namespace DEZuri
