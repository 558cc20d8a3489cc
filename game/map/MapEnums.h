#pragma once
// The enumerations of the map objects: EObjectiveSound, EEcoCitizenGesture and EBinSound (declared in
// game/data, where the sound catalogue reads them too) and EAnimation (a tapped object's animation).
// Member names double as clip names, save keys and text ids.

#include "game/data/ObjectiveEnums.h"
#include "toolkit/core/base/Enum.h"

namespace DEZuri {

RQ_ENUM(DEZuri, EAnimation, int, None = -1, Bump = 0)

}  // namespace DEZuri
