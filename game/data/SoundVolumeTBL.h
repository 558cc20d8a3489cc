#pragma once
// SoundVolumeTBL: the row of the one-row sheet "SoundVolume": one volume factor per named sound.
//
// Invariants: Init builds the table from sound name to factor out of the first kept row (one entry
// per column) and, on its first call only, registers the same build as a row-class pull listener;
// a build without a kept row leaves the table empty. GetVolumeCoef gives the factor of a name, 1 for
// a name without a column or while the table is empty; it calls Init when it never ran.
// Ownership: the table is class-wide (reset through ClassResets). Main thread only.
// Failures: none of its own.

#include <string>
#include <string_view>

#include "toolkit/core/base/TypeName.h"
#include "toolkit/data/sheet/BaseTBL.h"
#include "toolkit/data/sheet/TBLRowTypes.h"

namespace DEZuri {

class SoundVolumeTBL : public RQTools::BaseTBL {
  RQ_TYPE_NAME(DEZuri, SoundVolumeTBL)

 public:
  static constexpr std::string_view c_SheetName = "SoundVolume";

  float Harvest = 0.0f;
  float Fire = 0.0f;
  float MapMoveTo = 0.0f;
  float MapSelected = 0.0f;
  float Solar = 0.0f;
  float Poo = 0.0f;
  float EcoCitizenComplete = 0.0f;
  float Bin = 0.0f;

  static void Init();
  static float GetVolumeCoef(std::string_view soundName);
  static void ResetState();

 private:
  static void FetchTBL();
};

RQ_TBL_ROW(SoundVolumeTBL, (), Harvest, Fire, MapMoveTo, MapSelected, Solar, Poo, EcoCitizenComplete, Bin)

}  // namespace DEZuri
