#pragma once
// EResourcePath, ERoot and ELayer: the game's resource folders, named scene roots and render and hit
// layers.
//
// ERoot members name the root objects the scene finder finds or creates (Finder::FindRoot takes a
// member and names the object after it: "Game", "Canvas"); every interface screen hangs under
// "Canvas". ELayer members are the engine's layer numbers; a screen lives on UI (5), a covered one
// on UIInactive (20), which the interface's event dispatcher leaves out of its hit tests.
// Failures: none.

#include "toolkit/core/base/Enum.h"

namespace DEZuri {

// The folder ids the asset manager knows: UI is "UI", Piece is "Game/Piece" (Main registers them).
RQ_ENUM(DEZuri, EResourcePath, int, UI = 0, Piece = 1)

RQ_ENUM(DEZuri, ERoot, int, Game = 0, Canvas = 1)

RQ_ENUM(DEZuri, ELayer, int, Default = 0, TransparentFX = 1, IgnoreRaycast = 2, Water = 4, UI = 5, Spawned = 8,
        DestroyZone = 9, Interactive = 10, CameraWall = 12, Camera = 13, UIInactive = 20)

}  // namespace DEZuri
