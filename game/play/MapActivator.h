#pragma once
// MapActivator: shows or hides a map's object in the map-menu world by the level design: before the
// tutorial is completed only the tutorial map's object shows; afterwards every map's object but the
// tutorial's and the cheat-only maps'.
//
// Invariants: at its wake m_Map is taken from the first InteractiveMapSelector on its object or below
// it, then ActivateMap decides once; with m_Map Count the object is hidden.
// Ownership: a scene script. Main thread only.
// Failures: a missing selector is the red "Error" line "MapActivator.InteractiveMapSelector is
// invalid"; the object then stays hidden.

#include "game/data/EMap.h"
#include "toolkit/core/base/TypeName.h"
#include "toolkit/core/component/RQBehaviour.h"

namespace DEZuri {

class MapActivator : public RQTools::RQBehaviour {
  RQ_DYNAMIC_TYPE_NAME(DEZuri, MapActivator)

 public:
  MapActivator() = default;

  void ActivateMap();
  EMap Map() const noexcept { return m_Map; }

  static void RegisterScriptType();

 protected:
  void OnWake() override;

 private:
  EMap m_Map = EMap::Count;
};

}  // namespace DEZuri
