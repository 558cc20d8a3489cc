#pragma once
// The game manager's per-map components, added to its component container at its wake, each in its
// own pair: the tap reader (InteractiveHitComp), the random sparkles (RandomInteractiveFX) and, on the
// map menu, the map-menu voices (MapMenuSoundifier).

#include "game/play/InteractiveHitComp.h"
#include "game/play/MapMenuSoundifier.h"
#include "game/play/RandomInteractiveFX.h"
