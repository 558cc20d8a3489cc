#pragma once
// EcoGestureTBL: a row of the sheet "EcoGesture", one per gesture type, and the order of the gesture
// types in the gameplay bars.
//
// Invariants: Init builds the list once (later calls do nothing) and registers its rebuild as a
// row-class pull listener; a build takes the Gesture of each kept row in sheet order, each type once
// (Count rows are left out). GetGesture(idx) runs Init, then gives the type at idx, or Count when idx
// is negative or past the list.
// Ownership: the list is class-wide (reset through ClassResets). Main thread only.
// Failures: none of its own; the sheet-data client reports a missing sheet.

#include <string_view>
#include <vector>

#include "game/data/ObjectiveEnums.h"
#include "toolkit/core/base/TypeName.h"
#include "toolkit/data/sheet/BaseTBL.h"
#include "toolkit/data/sheet/TBLRowTypes.h"

namespace DEZuri {

class EcoGestureTBL : public RQTools::BaseTBL {
  RQ_TYPE_NAME(DEZuri, EcoGestureTBL)

 public:
  static constexpr std::string_view c_SheetName = "EcoGesture";

  EEcoCitizenGesture Gesture = EEcoCitizenGesture::Count;

  static void Init();
  static void FetchEcoGesture();
  static EEcoCitizenGesture GetGesture(int idx);
  // s_Gestures: the types in bar order.
  static const std::vector<EEcoCitizenGesture>& Gestures();
  static void ResetState();
};

RQ_TBL_ROW(EcoGestureTBL, (), Gesture)

}  // namespace DEZuri
