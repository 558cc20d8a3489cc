#pragma once
// The game manager's per-map components, added to its component container at its wake: the tap reader
// (InteractiveHitComp, its own pair), the random sparkles (RandomInteractiveFX) and, on the map menu,
// the map-menu voices (MapMenuSoundifier, its own pair). The sparkles are empty for now: their
// behaviour comes with the decoration issue.

#include "game/play/InteractiveHitComp.h"
#include "game/play/MapMenuSoundifier.h"
#include "toolkit/core/base/TypeName.h"
#include "toolkit/core/component/RQObject.h"

namespace DEZuri {

class RandomInteractiveFX : public RQTools::RQObject {
 public:
  RQ_DYNAMIC_TYPE_NAME(DEZuri, RandomInteractiveFX)
};

}  // namespace DEZuri
