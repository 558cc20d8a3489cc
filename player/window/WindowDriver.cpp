/*
 * Turns the scripted player's screen points into SDL left-button mouse events for one window.
 * Press and Move convert their point to window units, push the events and record the last point,
 * which later motion and release events draw on. The window takes the events when Step runs its
 * next frame, so Click leaves its release to that Step.
 */
#include "player/window/WindowDriver.h"

#include <cmath>
#include <optional>

#include <SDL.h>

#include "platform/window/Window.h"
#include "player/ControlPoint.h"

namespace DEZuri {

WindowDriver::WindowDriver(Platform::Window::Window& window) : m_Window(window) {}

WindowPoint WindowDriver::ToWindow(Platform::Vector2 screen) const {
  const Platform::Window::WindowGeometry geometry = m_Window.Geometry();
  const int width = geometry.Width;
  const int height = geometry.Height;
  const auto pixelWidth = static_cast<float>(geometry.PixelWidth);
  const auto pixelHeight = static_cast<float>(geometry.PixelHeight);
  // The window unit whose pixel-centre point is nearest, kept inside the window.
  const float x = screen.x * static_cast<float>(width) / pixelWidth;
  // Flips y: with 600 units over 1200 pixels, a screen y of 900 gives (1200 - 900) * 600 / 1200 =
  // 150.
  const float y = (pixelHeight - screen.y) * static_cast<float>(height) / pixelHeight;
  const auto clamp = [](float value, int size) {
    const float unit = std::floor(value);
    // A point on the far edge floors to size itself and is brought back to size - 1.
    return unit < 0.0f ? 0 : unit > static_cast<float>(size - 1) ? size - 1 : static_cast<int>(unit);
  };
  return {clamp(x, width), clamp(y, height)};
}

void WindowDriver::PushMotion(WindowPoint at) const {
  SDL_Event event{};
  event.type = SDL_MOUSEMOTION;
  event.motion.windowID = SDL_GetWindowID(m_Window.Handle());
  event.motion.which = 0;
  event.motion.state = m_Down ? SDL_BUTTON_LMASK : 0;
  event.motion.x = at.X;
  event.motion.y = at.Y;
  event.motion.xrel = at.X - m_At.X;
  event.motion.yrel = at.Y - m_At.Y;
  SDL_PushEvent(&event);
}

void WindowDriver::PushButton(bool down, WindowPoint at) const {
  SDL_Event event{};
  event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
  event.button.windowID = SDL_GetWindowID(m_Window.Handle());
  event.button.which = 0;
  event.button.button = SDL_BUTTON_LEFT;
  event.button.state = down ? SDL_PRESSED : SDL_RELEASED;
  event.button.clicks = 1;
  event.button.x = at.X;
  event.button.y = at.Y;
  SDL_PushEvent(&event);
}

void WindowDriver::Press(Platform::Vector2 screen) {
  const WindowPoint at = ToWindow(screen);
  // Pushed before m_At and m_Down change, so the relative motion is measured from the former
  // point.
  PushMotion(at);
  m_At = at;
  m_Down = true;
  PushButton(true, at);
}

void WindowDriver::Move(Platform::Vector2 screen) {
  const WindowPoint at = ToWindow(screen);
  PushMotion(at);
  m_At = at;
}

void WindowDriver::Release() {
  if (!m_Down) return;
  m_Down = false;
  PushButton(false, m_At);
}

bool WindowDriver::Click(std::string_view name) {
  const std::optional<Platform::Vector2> point = ControlPoint(name);
  if (!point) return false;
  Press(*point);
  m_ReleaseAfterStep = true;
  return true;
}

void WindowDriver::Step(float unscaledDelta) {
  if (m_Open) m_Open = m_Window.Step(unscaledDelta);
  ++m_Frames;
  // Released only after the frame, so that the frame sees the button held.
  if (m_ReleaseAfterStep) Release();
  m_ReleaseAfterStep = false;
}

}  // namespace DEZuri
