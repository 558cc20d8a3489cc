/*
 * Keeps the loaded map and its name in one class-wide record; MapName returns a reference into it,
 * so text held across Set or Clear changes under the holder and needs copying.
 */
#include "game/map/CurrentMap.h"

#include <utility>

#include "toolkit/core/base/ClassResets.h"

namespace DEZuri {

namespace {

struct CurrentMapState {
  EMap map = EMap::Count;
  std::string mapName;
};

CurrentMapState& State() {
  return RQTools::ClassState<CurrentMapState, &CurrentMap::ResetState>();
}

}  // namespace

EMap CurrentMap::Map() {
  return State().map;
}

const std::string& CurrentMap::MapName() {
  return State().mapName;
}

void CurrentMap::Set(EMap map, std::string mapName) {
  State().map = map;
  State().mapName = std::move(mapName);
}

void CurrentMap::Clear() {
  State() = CurrentMapState{};
}

}  // namespace DEZuri
