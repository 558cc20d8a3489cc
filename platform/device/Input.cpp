/*
 * Answers input queries from the state the backend latched for the current frame, so repeated
 * queries within a frame agree until the next latch or reset. Mouse and key queries first turn
 * their argument into a checked index, and one out of range reads as not pressed. Separately, a
 * sorted table of the known key codes is built at compile time; it serves listing and membership
 * tests and plays no part in reading key state.
 */
#include "platform/device/Input.h"

#include <algorithm>

#include "platform/device/Backend.h"

namespace Platform {

namespace {

const InputState& Current() {
  return Backend::Current().CurrentInput();
}

// The named keys of EKeyCode as runs of consecutive codes, ascending; the joystick buttons follow them.
struct KeyRun {
  EKeyCode First;
  EKeyCode Last;
};
// Keep the runs ascending and free of overlap when adding a key: the table is filled in this order
// and searched by bisection.
constexpr KeyRun c_NamedKeyRuns[] = {
    {EKeyCode::Backspace, EKeyCode::Tab},      {EKeyCode::Return, EKeyCode::Return},
    {EKeyCode::Escape, EKeyCode::Escape},      {EKeyCode::Space, EKeyCode::Space},
    {EKeyCode::Plus, EKeyCode::Plus},          {EKeyCode::Minus, EKeyCode::Minus},
    {EKeyCode::Alpha0, EKeyCode::Alpha9},      {EKeyCode::A, EKeyCode::Z},
    {EKeyCode::Delete, EKeyCode::Delete},      {EKeyCode::KeypadMinus, EKeyCode::KeypadPlus},
    {EKeyCode::UpArrow, EKeyCode::F12},
    {EKeyCode::RightShift, EKeyCode::LeftAlt},
};

// Both ends of a run count, hence the + 1: a run whose First and Last are the same key adds 1. The
// total sizes the array that AllKeyCodes fills, so the two must walk the same runs.
constexpr std::size_t NamedKeyCount() {
  std::size_t count = 0;
  for (const KeyRun& run : c_NamedKeyRuns)
    count += static_cast<std::size_t>(static_cast<int>(run.Last) - static_cast<int>(run.First) + 1);
  return count;
}

constexpr std::size_t c_AllKeyCount = NamedKeyCount() + c_JoystickCount * c_JoystickButtonCount;

constexpr std::array<EKeyCode, c_AllKeyCount> AllKeyCodes() {
  std::array<EKeyCode, c_AllKeyCount> codes{};
  std::size_t next = 0;
  for (const KeyRun& run : c_NamedKeyRuns)
    for (int code = static_cast<int>(run.First); code <= static_cast<int>(run.Last); ++code)
      codes[next++] = static_cast<EKeyCode>(code);
  // Joysticks are numbered from 1 but their buttons from 0.
  for (int joystick = 1; joystick <= c_JoystickCount; ++joystick)
    for (int button = 0; button < c_JoystickButtonCount; ++button)
      codes[next++] = JoystickButton(joystick, button);
  return codes;
}

constexpr std::array<EKeyCode, c_AllKeyCount> c_KeyCodes = AllKeyCodes();

// IsKeyCode's binary search gives wrong answers on an unsorted table, so a misplaced run stops the
// build here.
static_assert(std::is_sorted(c_KeyCodes.begin(), c_KeyCodes.end()),
              "key codes are listed in ascending order");
// Checking the last code is enough because the table is known to be sorted.
static_assert(static_cast<int>(c_KeyCodes.back()) < c_KeyCodeLimit, "every key code is below the limit");

// The index of `key` in the key bitsets; -1 outside them.
int KeyIndex(EKeyCode key) noexcept {
  const int code = static_cast<int>(key);
  // Code 0 is rejected as well as negative ones. A code inside the range that no key is named for
  // still gets an index, so this is a looser test than IsKeyCode.
  return code > 0 && code < c_KeyCodeLimit ? code : -1;
}

// Gives null for a button outside 0 to c_MouseButtonCount - 1, which the callers read as not
// pressed. The pointer leads into the latched state, so it must not be kept past the frame.
const MouseButtonState* Button(int button) {
  if (button < 0 || button >= Input::c_MouseButtonCount) return nullptr;
  return &Current().MouseButtons[static_cast<std::size_t>(button)];
}

}  // namespace

// The span views the latched state without copying it; copy the touches to keep them beyond the
// next latch.
std::span<const Touch> Input::Touches() {
  return Current().Touches;
}

int Input::TouchCount() {
  return static_cast<int>(Current().Touches.size());
}

Vector2 Input::MousePosition() {
  return Current().MousePosition;
}

bool Input::GetMouseButton(int button) {
  const MouseButtonState* state = Button(button);
  return state != nullptr && state->Held;
}

bool Input::GetMouseButtonDown(int button) {
  const MouseButtonState* state = Button(button);
  return state != nullptr && state->Down;
}

bool Input::GetMouseButtonUp(int button) {
  const MouseButtonState* state = Button(button);
  return state != nullptr && state->Up;
}

// Searches the axes in order and returns the first whose name matches exactly. An unknown name
// gives 0, which a caller cannot tell from an axis at rest.
float Input::GetAxis(std::string_view name) {
  for (const auto& [axis, value] : Current().Axes)
    if (axis == name) return value;
  return 0.0f;
}

bool Input::GetKey(EKeyCode key) {
  const int index = KeyIndex(key);
  // The index test must come first: a -1 cast to size_t would be a huge position, for which a
  // bitset's test throws.
  return index >= 0 && Current().KeysHeld.test(static_cast<std::size_t>(index));
}

bool Input::GetKeyDown(EKeyCode key) {
  const int index = KeyIndex(key);
  return index >= 0 && Current().KeysDown.test(static_cast<std::size_t>(index));
}

bool Input::GetKeyUp(EKeyCode key) {
  const int index = KeyIndex(key);
  return index >= 0 && Current().KeysUp.test(static_cast<std::size_t>(index));
}

bool Input::AnyKey() {
  const InputState& state = Current();
  // KeysDown is included so that a key marked as pressed this frame counts even if it is not
  // marked as held. Mouse buttons are looked at only if the backend reports them as keys too.
  return state.KeysHeld.any() || state.KeysDown.any();
}

std::span<const EKeyCode> Input::KeyCodes() noexcept {
  return c_KeyCodes;
}

// True just for codes in the table, joystick buttons included; it says nothing about whether the
// key is pressed.
bool Input::IsKeyCode(EKeyCode key) noexcept {
  return std::binary_search(c_KeyCodes.begin(), c_KeyCodes.end(), key);
}

Vector3 Input::Acceleration() {
  return Current().Acceleration;
}

EDeviceOrientation Input::DeviceOrientation() {
  return Current().DeviceOrientation;
}

bool Input::IsSplashShowing() {
  return Current().SplashShowing;
}

std::string_view Input::DeviceOrientationName(EDeviceOrientation orientation) noexcept {
  switch (orientation) {
    case EDeviceOrientation::Unknown:
      return "Unknown";
    case EDeviceOrientation::Portrait:
      return "Portrait";
    case EDeviceOrientation::PortraitUpsideDown:
      return "PortraitUpsideDown";
    case EDeviceOrientation::LandscapeLeft:
      return "LandscapeLeft";
    case EDeviceOrientation::LandscapeRight:
      return "LandscapeRight";
    case EDeviceOrientation::FaceUp:
      return "FaceUp";
    case EDeviceOrientation::FaceDown:
      return "FaceDown";
  }
  return "Unknown";
}

}  // namespace Platform
