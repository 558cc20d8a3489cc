#pragma once
// MusicManager: the toolkit's music playlist sequencer over the sound manager, for now a stand-in
// (StandInManager.h).
//
// Invariants: a manager made once through the singleton registry (Singleton<MusicManager>::Instance();
// its creator CreateInstance warns when used without being registered); its scene object "MusicManager"
// hangs under "CoreSystems". The application root ticks it second, after the sound manager and before
// the input layer, and clears it with them; each call is noted in ManagerCallRecord while it records.
// Ownership: the registry holds the manager. Main thread only.
// Failures: none of its own.

#include "toolkit/core/base/TypeName.h"
#include "toolkit/sound/StandInManager.h"

namespace RQTools {

class MusicManager : public StandInManager<MusicManager> {
  RQ_DYNAMIC_TYPE_NAME(RQTools, MusicManager)

 public:
  MusicManager() = default;
};

}  // namespace RQTools
