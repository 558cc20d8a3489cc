#pragma once
// HeadlessUI: the test driver of the interface: what a player's finger does to a control, asked for by
// the control's object name.
//
// Invariants: a control is found by the exact name of its object: of every object of the scenes with
// that name (active or not), exactly one must be active in the hierarchy and carry an enabled,
// interactable control of the kind asked for (Selectable.h). The driver checks this when called and
// otherwise fails with the reason, changing nothing. What it asks for is delivered at the current
// dispatcher's next pass (EventDispatcher.h), during a frame, as a player's touch would be; a control
// that no longer accepts input by then refuses it.
// Ownership: nothing is kept here; the queue belongs to the dispatcher. Main thread only.
// Failures: reported in the result (the reason names the object and what it lacks, or that no
// dispatcher exists), never thrown; nothing is written to the console.

#include <string>
#include <string_view>

#include "platform/math/Vector.h"

namespace Platform::Headless {

// Empty Failure: done (or queued). Tests write ASSERT_TRUE(result) << result.Failure.
struct DriverResult {
  std::string Failure;

  explicit operator bool() const noexcept { return Failure.empty(); }
};

struct PointResult {
  std::string Failure;
  Vector2 Point;

  explicit operator bool() const noexcept { return Failure.empty(); }
};

class HeadlessUI {
 public:
  HeadlessUI() = delete;

  // Clicks the object's Button, Toggle or InputField: a button's listeners, a toggle's flip, a field's
  // focus.
  static DriverResult Click(std::string_view name);
  // Sets the toggle as a player would (its event only on a change).
  static DriverResult SetToggle(std::string_view name, bool on);
  // Writes the text into the field and ends the edit (value-changed on a change, then end-edit).
  static DriverResult EndEdit(std::string_view name, std::string text);
  // Presses and releases the mouse over the first character of the link of that id in the one active
  // rich text that has it, so the click goes through input and the dispatcher like any other.
  static DriverResult ClickLink(std::string_view linkId);
  // The centre of the screen rectangle of the one active object of that name with a RectTransform, for
  // tests that touch through input.
  static PointResult ScreenPoint(std::string_view name);
  // Puts the finger down (Headless::TouchDown) at the centre of the one active object of that name with
  // an enabled ScrollRect, once the hit test there reaches that scroll view's subtree, and gives the
  // point; the test moves and lifts the finger over the frames it steps, so the drag goes through
  // input, the toolkit's input filter and the dispatcher like a player's.
  static PointResult TouchScrollView(std::string_view name, int fingerId = 0);
};

}  // namespace Platform::Headless
