#pragma once
// CurrentMap: the map whose scene is loaded, as the game manager names it at its wake (game/play's
// GameManager::Map and GameManager::MapName read it); the map objects, the progression save and the
// level-design rules, which lie below the game manager, read it here.
//
// Invariants: Map is EMap::Count and MapName empty when no map scene is loaded; Set and Clear are the
// game manager's.
// Ownership: class-wide (reset through ClassResets). Main thread only. Failures: none.

#include <string>

#include "game/data/EMap.h"
#include "toolkit/core/base/TypeName.h"

namespace DEZuri {

class CurrentMap {
  RQ_TYPE_NAME(DEZuri, CurrentMap)

 public:
  CurrentMap() = delete;

  static EMap Map();
  static const std::string& MapName();
  static void Set(EMap map, std::string mapName);
  static void Clear();
  static void ResetState() { Clear(); }
};

}  // namespace DEZuri
