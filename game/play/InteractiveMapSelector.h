#pragma once
// InteractiveMapSelector: the interactive sprite that stands for a map in the map-menu world, with the
// notice the main menu listens to. Its tap behaviour comes with the map-menu world.
//
// Invariants: m_Map is the map it stands for (Count until set); OnMapSelected is raised with the map
// whose selector the player tapped, OnMoveToMapSelector with the former and the new selection (either
// may be null); class-wide events without handlers at start-up. A tap on it gives
// no action-in-progress feedback (it plays its own sound).
// Ownership: the events are class-wide (reset through ClassResets). Main thread only.
// Failures: an exception from a handler ends the raise and reaches the raiser (Event.h).

#include "game/data/EMap.h"
#include "game/map/InteractiveObject.h"
#include "toolkit/core/base/Event.h"
#include "toolkit/core/base/TypeName.h"

namespace DEZuri {

class InteractiveMapSelector : public InteractiveSprite {
  RQ_DYNAMIC_TYPE_NAME(DEZuri, InteractiveMapSelector)

 public:
  using MapSelectedEvent = RQTools::Event<EMap>;
  using MoveToMapSelectorEvent = RQTools::Event<InteractiveMapSelector*, InteractiveMapSelector*>;

  InteractiveMapSelector() = default;

  EMap Map() const noexcept { return m_Map; }
  bool PlaysOwnSound() const noexcept override { return true; }

  static MapSelectedEvent& OnMapSelected();
  static MoveToMapSelectorEvent& OnMoveToMapSelector();
  static void ResetState();
  static void RegisterScriptType();

  EMap m_Map = EMap::Count;
};

}  // namespace DEZuri
