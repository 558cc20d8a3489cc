#pragma once
// The game manager's per-map components, added to its component container at its wake: the tap reader
// (InteractiveHitComp), the random sparkles (RandomInteractiveFX) and, on the map menu, the map-menu
// voices (MapMenuSoundifier, in its own header). The first two are empty for now: their behaviour
// comes with the camera and decoration issues.

#include "game/play/MapMenuSoundifier.h"
#include "toolkit/core/base/TypeName.h"
#include "toolkit/core/component/RQObject.h"

namespace DEZuri {

class InteractiveHitComp : public RQTools::RQObject {
 public:
  RQ_DYNAMIC_TYPE_NAME(DEZuri, InteractiveHitComp)
};

class RandomInteractiveFX : public RQTools::RQObject {
 public:
  RQ_DYNAMIC_TYPE_NAME(DEZuri, RandomInteractiveFX)
};

}  // namespace DEZuri
