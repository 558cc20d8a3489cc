#pragma once
// The game manager's per-map components, added to its component container at its wake: the tap reader
// (InteractiveHitComp), the random sparkles (RandomInteractiveFX) and, on the map menu, the map-menu
// voices (MapMenuSoundifier). Empty for now: their behaviour comes with the camera, decoration and
// map-menu issues.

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

class MapMenuSoundifier : public RQTools::RQObject {
 public:
  RQ_DYNAMIC_TYPE_NAME(DEZuri, MapMenuSoundifier)
};

}  // namespace DEZuri
