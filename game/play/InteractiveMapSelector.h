#pragma once
// InteractiveMapSelector: the map menu's notice the main menu listens to. For now only the event; the
// map selectors that raise it come with the gameplay.
//
// Invariants: OnMapSelected is raised with the map whose selector the player tapped in the map menu;
// a class-wide event without handlers at start-up.
// Ownership: the event is class-wide (reset through ClassResets). Main thread only.
// Failures: an exception from a handler ends the raise and reaches the raiser (Event.h).

#include "game/data/EMap.h"
#include "toolkit/core/base/Event.h"
#include "toolkit/core/base/TypeName.h"

namespace DEZuri {

class InteractiveMapSelector {
  RQ_TYPE_NAME(DEZuri, InteractiveMapSelector)

 public:
  using MapSelectedEvent = RQTools::Event<EMap>;

  InteractiveMapSelector() = delete;

  static MapSelectedEvent& OnMapSelected();
  static void ResetState();
};

}  // namespace DEZuri
