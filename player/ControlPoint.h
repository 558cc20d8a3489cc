#pragma once
// ControlPoint: where a finger or the mouse clicks a control named as HeadlessUI names it: the centre
// of the screen rectangle of the one active object of that name, when the interface's hit test there
// reaches that object or one below it and the object carries an enabled control that takes input
// (Selectable.h). A driver that clicks through real input (the window's mouse) presses there, so the
// click goes through the input and the dispatcher like a player's.
// Ownership: nothing is kept. Main thread only.
// Failures: none when the control is missing, inactive, ambiguous, refusing input or covered.

#include <optional>
#include <string_view>

#include "platform/math/Vector.h"

namespace DEZuri {

std::optional<Platform::Vector2> ControlPoint(std::string_view name);

}  // namespace DEZuri
