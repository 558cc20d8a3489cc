/*
 * Gathers the input a test asks for and hands it over as one state per frame. The setters change
 * fingers, buttons, keys and axes at any time between frames; Latch copies the result out, clears
 * the one-frame edges and moves each finger to its next phase. Calls made between two latches
 * merge, so a key pressed and released in between shows both edges and is not held.
 */
#include "platform/headless/HeadlessInput.h"

#include <algorithm>
#include <utility>

namespace Platform::Headless {

namespace {

// The key's place in the bitsets; nullopt outside them.
std::optional<std::size_t> KeyIndex(EKeyCode key) noexcept {
  const int code = static_cast<int>(key);
  // Code 0 would fit the bitset but is refused as well, so the key methods ignore it.
  if (code <= 0 || code >= c_KeyCodeLimit) return std::nullopt;
  return static_cast<std::size_t>(code);
}

bool IsButton(int button) noexcept {
  return button >= 0 && button < InputState::c_MouseButtonCount;
}

}  // namespace

void HeadlessInput::Latch(InputState& latched, float deltaTime) {
  // An empty raw list still counts as set and latches no touches at all. Because LatchFingers is
  // skipped here, finger moves and lifts pile up and show at the next latch without a raw list.
  if (m_RawTouches) {
    latched.Touches.assign(m_RawTouches->begin(), m_RawTouches->end());
    m_RawTouches.reset();
  } else {
    LatchFingers(latched.Touches, deltaTime);
  }

  latched.MousePosition = m_MousePosition;
  for (std::size_t b = 0; b < std::size(m_Mouse); ++b) {
    Button& button = m_Mouse[b];
    latched.MouseButtons[b] = MouseButtonState{button.Held, button.Down, button.Up};
    // An edge lasts for one latch. Left set, the same press would be reported again each frame.
    button.Down = false;
    button.Up = false;
  }

  latched.KeysHeld = m_KeysHeld;
  latched.KeysDown = m_KeysDown;
  latched.KeysUp = m_KeysUp;
  m_KeysDown.reset();
  m_KeysUp.reset();

  // Element-wise, so that names of the same length reuse their storage frame after frame.
  latched.Axes.resize(m_Axes.size());
  std::copy(m_Axes.begin(), m_Axes.end(), latched.Axes.begin());
  latched.Acceleration = m_Acceleration;
  latched.DeviceOrientation = m_DeviceOrientation;
  latched.SplashShowing = m_SplashShowing;
}

// Example: a finger goes down at (10, 10) and moves to (14, 10) before its first latch, which
// reports Began at (14, 10) with no delta. Moved on to (20, 10), the next latch reports Moved with
// delta (6, 0). Left there, the one after reports Stationary.
void HeadlessInput::LatchFingers(std::vector<Touch>& touches, float deltaTime) {
  touches.clear();
  for (Finger& finger : m_Fingers) {
    Touch touch;
    touch.FingerId = finger.Id;
    touch.Position = finger.Position;
    touch.TapCount = finger.TapCount;
    if (!finger.Latched) {
      touch.Phase = ETouchPhase::Began;
      finger.Latched = true;
    } else {
      touch.DeltaPosition = {finger.Position.x - finger.LatchedPosition.x,
                             finger.Position.y - finger.LatchedPosition.y};
      touch.DeltaTime = deltaTime;
      if (finger.End == EEnd::None)
        touch.Phase =
            finger.Position == finger.LatchedPosition ? ETouchPhase::Stationary : ETouchPhase::Moved;
      else
        touch.Phase = finger.End == EEnd::Ended ? ETouchPhase::Ended : ETouchPhase::Canceled;
      // The finger is only marked here, since erasing it would upset the loop over m_Fingers; the
      // erase_if after the loop removes it.
      finger.Gone = finger.End != EEnd::None;
    }
    // This must follow the delta and phase above, which compare against the position of the
    // previous latch.
    finger.LatchedPosition = finger.Position;
    touches.push_back(touch);
  }
  std::erase_if(m_Fingers, [](const Finger& finger) { return finger.Gone; });
}

void HeadlessInput::SetTouches(std::vector<Touch> touches) {
  m_RawTouches = std::move(touches);
}

HeadlessInput::Finger* HeadlessInput::FindFinger(int fingerId) {
  const auto it = std::find_if(m_Fingers.begin(), m_Fingers.end(),
                               [fingerId](const Finger& finger) { return finger.Id == fingerId; });
  return it == m_Fingers.end() ? nullptr : &*it;
}

bool HeadlessInput::TouchDown(int fingerId, Vector2 position, int tapCount) {
  // A lifted finger keeps its id until its end is latched, so the same id can't go down again
  // before that.
  if (FindFinger(fingerId) != nullptr) return false;
  Finger finger;
  finger.Id = fingerId;
  finger.Position = position;
  finger.LatchedPosition = position;
  finger.TapCount = tapCount;
  m_Fingers.push_back(finger);
  return true;
}

// Only the last position before a latch counts; the steps between are not reported.
bool HeadlessInput::TouchMove(int fingerId, Vector2 position) {
  Finger* finger = FindFinger(fingerId);
  if (finger == nullptr || finger->End != EEnd::None) return false;
  finger->Position = position;
  return true;
}

bool HeadlessInput::TouchUp(int fingerId, bool canceled) {
  Finger* finger = FindFinger(fingerId);
  if (finger == nullptr || finger->End != EEnd::None) return false;
  // The lift is only noted, so the finger stays in the list for LatchFingers to report its end.
  finger->End = canceled ? EEnd::Canceled : EEnd::Ended;
  return true;
}

void HeadlessInput::PressMouseButton(int button) noexcept {
  if (!IsButton(button)) return;
  Button& state = m_Mouse[button];
  if (state.Held) return;
  state.Held = true;
  state.Down = true;
}

void HeadlessInput::ReleaseMouseButton(int button) noexcept {
  if (!IsButton(button)) return;
  Button& state = m_Mouse[button];
  if (!state.Held) return;
  state.Held = false;
  state.Up = true;
}

void HeadlessInput::ClickMouseButton(int button) noexcept {
  if (!IsButton(button)) return;
  Button& state = m_Mouse[button];
  // A click on a held button also ends the hold, with no further up edge from a later release.
  state.Held = false;
  state.Down = true;
  state.Up = true;
}

void HeadlessInput::PressKey(EKeyCode key) noexcept {
  const auto index = KeyIndex(key);
  if (!index || m_KeysHeld.test(*index)) return;
  m_KeysHeld.set(*index);
  m_KeysDown.set(*index);
}

void HeadlessInput::ReleaseKey(EKeyCode key) noexcept {
  const auto index = KeyIndex(key);
  if (!index || !m_KeysHeld.test(*index)) return;
  m_KeysHeld.reset(*index);
  m_KeysUp.set(*index);
}

void HeadlessInput::TapKey(EKeyCode key) noexcept {
  const auto index = KeyIndex(key);
  if (!index) return;
  // As with a mouse click, a tap on a held key leaves it released.
  m_KeysHeld.reset(*index);
  m_KeysDown.set(*index);
  m_KeysUp.set(*index);
}

// A known name is overwritten in place, so each axis appears once, in the order the names were
// first set.
void HeadlessInput::SetAxis(std::string name, float value) {
  for (auto& [axis, current] : m_Axes) {
    if (axis == name) {
      current = value;
      return;
    }
  }
  m_Axes.emplace_back(std::move(name), value);
}

// Assigning a fresh object also drops edges, raw touches and fingers that were waiting for a
// latch.
void HeadlessInput::Reset() {
  *this = HeadlessInput();
}

}  // namespace Platform::Headless
