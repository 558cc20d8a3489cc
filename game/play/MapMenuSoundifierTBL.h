#pragma once
// MapMenuSoundifierTBL: the row of the one-row sheet "MapMenuSoundifier", the settings of the map
// menu's voices: their volume, the wait before the first, the sounds that open every playlist, the
// voices and gestures shuffled after them, and the pause after each sound (min, max).
//
// Invariants: Init runs once, at the first use of Instance: it reads the first kept row and registers
// the same read as a row-class pull listener, so the row is re-read before the other pull handlers
// run. Without a kept row the row in use stays; before any row it is a row of defaults (StartTime 0,
// empty lists), with which the map menu plays nothing.
// Ownership: the row is class-wide (reset through ClassResets). Main thread only.
// Failures: none of its own.

#include <memory>
#include <string_view>
#include <vector>

#include "game/data/ObjectiveEnums.h"
#include "game/sound/GameSoundEnums.h"
#include "toolkit/core/base/TypeName.h"
#include "toolkit/data/sheet/BaseTBL.h"
#include "toolkit/data/sheet/TBLRowTypes.h"

namespace DEZuri {

class MapMenuSoundifierTBL : public RQTools::BaseTBL {
  RQ_TYPE_NAME(DEZuri, MapMenuSoundifierTBL)

 public:
  static constexpr std::string_view c_SheetName = "MapMenuSoundifier";

  float Volume = 0.0f;
  float StartTime = 0.0f;
  std::vector<ECharacterSound> FirstCharacterSounds;
  std::vector<EEcoCitizenGesture> EcoGestures;
  std::vector<ECharacterSound> Characters;
  std::vector<float> TimeRange;

  // The row in use; Init at the first call.
  static const MapMenuSoundifierTBL& Instance();
  static void Init();
  static void FetchMapMenuSoundifier();
  static void ResetState();
};

RQ_TBL_ROW(MapMenuSoundifierTBL, (), Volume, StartTime, FirstCharacterSounds, EcoGestures, Characters, TimeRange)

}  // namespace DEZuri
