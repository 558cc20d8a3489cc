#pragma once
// GameplayBar: the gameplay bar's class-wide notices and the part of the screen the shown bar leaves
// free. For now only those; the bar that raises them comes with the gameplay.
//
// Invariants: OnHomeButton, OnSettingsButton, OnInfoButton and OnAirportVoucherButton are raised by
// the bar's buttons, OnCloseClue when its clue panel closes; class-wide events without handlers at
// start-up. Constraints() is a rectangle in viewport units (x left to right, y bottom to top),
// (0, 0, 1, 1) at start-up.
// Ownership: the events and the rectangle are class-wide (reset through ClassResets). Main thread only.
// Failures: an exception from a handler ends the raise and reaches the raiser (Event.h).

#include "platform/math/Rect.h"
#include "toolkit/core/base/Event.h"
#include "toolkit/core/base/TypeName.h"

namespace DEZuri {

class GameplayBar {
  RQ_TYPE_NAME(DEZuri, GameplayBar)

 public:
  using ButtonEvent = RQTools::Event<>;

  GameplayBar() = delete;

  static ButtonEvent& OnHomeButton();
  static ButtonEvent& OnSettingsButton();
  static ButtonEvent& OnCloseClue();
  static ButtonEvent& OnInfoButton();
  static ButtonEvent& OnAirportVoucherButton();
  // s_Constraints: the part of the screen the shown bar leaves free.
  static Platform::Rect& Constraints();
  static void ResetState();
};

}  // namespace DEZuri
