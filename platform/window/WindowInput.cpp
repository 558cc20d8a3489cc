/*
 * Translates SDL mouse, wheel and key events into touches, a pointer position, an axis and keys on
 * a HeadlessInput. Handle applies an event at once, or queues it when its touch cannot begin yet;
 * Latch publishes the frame and then sends the queue through Handle again. m_LeftDown and
 * m_RightFinger record which fingers were put down here, so moves and releases go only to those.
 */
#include "platform/window/WindowInput.h"

#include <string>
#include <utility>

namespace Platform::Window {

namespace {

constexpr int c_Finger = 0;
constexpr int c_SecondFinger = 1;

// Asked only at the press: the second finger then lasts until the right button is released, even
// if the modifier is let go first.
bool SecondFingerModifier() noexcept {
  return (SDL_GetModState() & (KMOD_CTRL | KMOD_SHIFT)) != 0;
}

}  // namespace

EKeyCode WindowInput::KeyCode(SDL_Keycode key) noexcept {
  // Letters, digits and the printable keys share their numbers with the key codes.
  if (key >= SDLK_a && key <= SDLK_z) return static_cast<EKeyCode>(key);
  if (key >= SDLK_0 && key <= SDLK_9) return static_cast<EKeyCode>(key);
  // The distance from F1 carries over, so F5 is F1 + 4; this needs F1 to F12 to be consecutive in
  // EKeyCode as well.
  if (key >= SDLK_F1 && key <= SDLK_F12)
    return static_cast<EKeyCode>(static_cast<int>(EKeyCode::F1) + (key - SDLK_F1));
  switch (key) {
    case SDLK_BACKSPACE: return EKeyCode::Backspace;
    case SDLK_TAB: return EKeyCode::Tab;
    case SDLK_RETURN: return EKeyCode::Return;
    // Keypad Enter counts as Return, so the game cannot tell the two apart.
    case SDLK_KP_ENTER: return EKeyCode::Return;
    case SDLK_ESCAPE: return EKeyCode::Escape;
    case SDLK_SPACE: return EKeyCode::Space;
    case SDLK_PLUS: return EKeyCode::Plus;
    case SDLK_MINUS: return EKeyCode::Minus;
    case SDLK_DELETE: return EKeyCode::Delete;
    case SDLK_KP_MINUS: return EKeyCode::KeypadMinus;
    case SDLK_KP_PLUS: return EKeyCode::KeypadPlus;
    case SDLK_UP: return EKeyCode::UpArrow;
    case SDLK_DOWN: return EKeyCode::DownArrow;
    case SDLK_RIGHT: return EKeyCode::RightArrow;
    case SDLK_LEFT: return EKeyCode::LeftArrow;
    case SDLK_INSERT: return EKeyCode::Insert;
    case SDLK_HOME: return EKeyCode::Home;
    case SDLK_END: return EKeyCode::End;
    case SDLK_PAGEUP: return EKeyCode::PageUp;
    case SDLK_PAGEDOWN: return EKeyCode::PageDown;
    case SDLK_RSHIFT: return EKeyCode::RightShift;
    case SDLK_LSHIFT: return EKeyCode::LeftShift;
    case SDLK_RCTRL: return EKeyCode::RightControl;
    case SDLK_LCTRL: return EKeyCode::LeftControl;
    case SDLK_RALT: return EKeyCode::RightAlt;
    case SDLK_LALT: return EKeyCode::LeftAlt;
    default: return EKeyCode::None;
  }
}

Vector2 WindowInput::ScreenPoint(float x, float y, const WindowGeometry& geometry) noexcept {
  // Width and Height are divisors and must not be 0.
  const float scaleX = static_cast<float>(geometry.PixelWidth) / static_cast<float>(geometry.Width);
  const float scaleY = static_cast<float>(geometry.PixelHeight) / static_cast<float>(geometry.Height);
  // In an 800 x 600 window of 1600 x 1200 pixels the scale is 2, so (0, 0) becomes (1, 1199).
  return {(x + 0.5f) * scaleX, static_cast<float>(geometry.PixelHeight) - (y + 0.5f) * scaleY};
}

void WindowInput::Handle(const SDL_Event& event, const WindowGeometry& geometry) {
  // While anything waits, Apply is not even tried, so no event overtakes a queued one.
  if (!m_Waiting.empty() || !Apply(event, geometry)) m_Waiting.push_back({event, geometry});
}

bool WindowInput::Apply(const SDL_Event& event, const WindowGeometry& geometry) {
  switch (event.type) {
    case SDL_MOUSEBUTTONDOWN: {
      const Vector2 point = ScreenPoint(static_cast<float>(event.button.x), static_cast<float>(event.button.y), geometry);
      if (event.button.button == SDL_BUTTON_LEFT && !m_LeftDown) {
        // A refused press returns before any member changes, so the whole event can be applied
        // again later. A click count of 0 is passed as 1.
        if (!m_Input.TouchDown(c_Finger, point, event.button.clicks > 0 ? event.button.clicks : 1)) return false;
        m_LeftDown = true;
      } else if (event.button.button == SDL_BUTTON_RIGHT && !m_RightFinger && SecondFingerModifier()) {
        if (!m_Input.TouchDown(c_SecondFinger, point, 1)) return false;
        m_RightFinger = true;
      }
      // Reached by presses that start no touch too: a plain right click only moves the pointer.
      m_Input.SetMousePosition(point);
      return true;
    }
    case SDL_MOUSEMOTION: {
      const Vector2 point = ScreenPoint(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y), geometry);
      m_Input.SetMousePosition(point);
      if (m_LeftDown) m_Input.TouchMove(c_Finger, point);
      if (m_RightFinger) m_Input.TouchMove(c_SecondFinger, point);
      return true;
    }
    case SDL_MOUSEBUTTONUP: {
      const Vector2 point = ScreenPoint(static_cast<float>(event.button.x), static_cast<float>(event.button.y), geometry);
      m_Input.SetMousePosition(point);
      if (event.button.button == SDL_BUTTON_LEFT && m_LeftDown) {
        // Moved before it is lifted, so the touch ends at the release point even without a motion
        // event just before.
        m_Input.TouchMove(c_Finger, point);
        m_Input.TouchUp(c_Finger, false);
        m_LeftDown = false;
      } else if (event.button.button == SDL_BUTTON_RIGHT && m_RightFinger) {
        m_Input.TouchMove(c_SecondFinger, point);
        m_Input.TouchUp(c_SecondFinger, false);
        m_RightFinger = false;
      }
      return true;
    }
    case SDL_MOUSEWHEEL: {
      float notches = event.wheel.preciseY;
      // SDL reports a flipped wheel with its sign reversed; this turns it back so that up stays
      // positive.
      if (event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) notches = -notches;
      // Turns within one frame add up: two notches up give 0.2.
      m_Wheel += notches * c_WheelNotch;
      m_WheelSet = true;
      return true;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      if (event.key.repeat != 0) return true;
      const EKeyCode key = KeyCode(event.key.keysym.sym);
      if (key == EKeyCode::None) return true;
      if (event.type == SDL_KEYDOWN)
        m_Input.PressKey(key);
      else
        m_Input.ReleaseKey(key);
      return true;
    }
    default:
      return true;
  }
}

void WindowInput::Latch(InputState& latched, float deltaTime) {
  // The wheel's axis is the turn of this frame only; it appears once the wheel was first turned.
  if (m_WheelSet) m_Input.SetAxis(std::string(Input::c_ScrollWheelAxis), m_Wheel);
  // Cleared before the queue is replayed, so a wheel event that waited counts for the next frame.
  m_Wheel = 0.0f;
  m_Input.Latch(latched, deltaTime);
  std::vector<Waiting> waiting;
  // Emptied first because Handle queues everything while m_Waiting holds an item. During the
  // replay, the first event refused again goes back in and the rest line up behind it.
  waiting.swap(m_Waiting);
  for (const Waiting& item : waiting) Handle(item.Event, item.Geometry);
}

void WindowInput::Reset() {
  *this = WindowInput();
}

}  // namespace Platform::Window
