#pragma once
// EMap: the maps of the game. Each member names the map's scene and the objects that stand for it in
// the map pop-ups and the map menu; save keys and text ids are formed from the names too. EMapState:
// the state of a map in the progression.
//
// Invariants: MapMenu is the map-menu world, Basilique to VallonDesAuffes the eleven playable maps in
// their order, Count means "no map" (or "the current map" where an operation says so), and
// InteractiveTester is the test map, after Count. A map counts as ended in EndedOnce and EndedAgain.
// The values never change: saves keep them.

#include "toolkit/core/base/Enum.h"

namespace DEZuri {

RQ_ENUM(DEZuri, EMap, int, MapMenu = 0, Basilique = 1, Calanques = 2, MistralStreet = 3, PanierStreet = 4,
        VieuxPort = 5, Airport = 6, IfCastle = 7, Studio = 8, Mucem = 9, Submarine = 10, VallonDesAuffes = 11,
        Count = 12, InteractiveTester = 13)

RQ_ENUM(DEZuri, EMapState, int, FirstPlay = 0, EndedOnce = 1, Replay = 2, EndedAgain = 3, Count = 4)

}  // namespace DEZuri
