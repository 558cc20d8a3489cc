#pragma once
// GameplayBar: the gameplay bar's notice the main menu listens to. For now only the event; the bar
// that raises it comes with the gameplay.
//
// Invariants: OnSettingsButton is raised when the bar's settings button is pressed; a class-wide
// event without handlers at start-up.
// Ownership: the event is class-wide (reset through ClassResets). Main thread only.
// Failures: an exception from a handler ends the raise and reaches the raiser (Event.h).

#include "toolkit/core/base/Event.h"
#include "toolkit/core/base/TypeName.h"

namespace DEZuri {

class GameplayBar {
  RQ_TYPE_NAME(DEZuri, GameplayBar)

 public:
  using SettingsButtonEvent = RQTools::Event<>;

  GameplayBar() = delete;

  static SettingsButtonEvent& OnSettingsButton();
  static void ResetState();
};

}  // namespace DEZuri
