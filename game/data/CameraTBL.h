#pragma once
// CameraTBL: the row of the one-row sheet "Camera", the tuning of the map camera: key, wheel and
// phone pinch speeds, the pinch's dependence on the zoom, the smallest zoom range, the zoom fractions
// and shortest duration of scripted glides, and the camera tour.
//
// Invariants: Init reads the sheet and registers its re-read once (FirstRowSheet); Instance is the
// current row, read on first use, or a row of defaults when the sheet has none (numbers 0, lists
// empty). A pull without a kept row keeps the current row. Readers take Instance at each use.
// Ownership: the row is shared with the sheet data. Main thread only.
// Failures: none of its own.

#include <memory>
#include <string_view>
#include <vector>

#include "toolkit/core/base/TypeName.h"
#include "toolkit/data/sheet/BaseTBL.h"
#include "toolkit/data/sheet/TBLRowTypes.h"

namespace DEZuri {

class CameraTBL : public RQTools::BaseTBL {
  RQ_TYPE_NAME(DEZuri, CameraTBL)

 public:
  static constexpr std::string_view c_SheetName = "Camera";

  // The pan motion an arrow key sets; keypad plus and minus pinch with 1 +/- KeyboardPinchSpeed; the
  // wheel pinches with 1 + roll * MouseRollPinchSpeed; SmartphonePinchSpeed scales the pinch speed 10.
  float KeyboardPanSpeed = 0.0f;
  float KeyboardPinchSpeed = 0.0f;
  float MouseRollPinchSpeed = 0.0f;
  float SmartphonePinchSpeed = 0.0f;
  // The pinch factor: lerp(1, (size / 20) ^ PinchDistanceStrength, PinchDistanceInfluence).
  float PinchDistanceStrength = 0.0f;
  float PinchDistanceInfluence = 0.0f;
  // Not read (the tap collider minimum is the Settings sheet's).
  float ColliderSizeMin = 0.0f;
  // Zoom limits closer than this are merged into their average.
  float OrthoSizeMinGap = 0.0f;
  // Zoom fractions of the glide to a map on the map menu, and to a group reveal or a clue's objective.
  float MoveToMapZoomMu = 0.0f;
  float MoveToObjectiveZoomMu = 0.0f;
  // Seconds: the shortest automatic glide.
  float MoveToMinTime = 0.0f;
  // The camera tour: its glides' zoom fractions, the radius of the random offset of each target, and
  // the seconds of each glide.
  std::vector<float> SnifferMoveMus;
  float SnifferRandomOffset = 0.0f;
  float SnifferMoveTime = 0.0f;

  static void Init();
  static std::shared_ptr<const CameraTBL> Instance();
  // Reads the sheet; its first kept row becomes the instance, none keeps the instance.
  static void FetchCamera();
  // SnifferMoveMus[objectiveCount modulo its length]; 0.5 with an empty list. A negative count counts
  // from the end of the list.
  static float GetSnifferMu(int objectiveCount);
};

RQ_TBL_ROW(CameraTBL, (), KeyboardPanSpeed, KeyboardPinchSpeed, MouseRollPinchSpeed, SmartphonePinchSpeed,
           PinchDistanceStrength, PinchDistanceInfluence, ColliderSizeMin, OrthoSizeMinGap, MoveToMapZoomMu,
           MoveToObjectiveZoomMu, MoveToMinTime, SnifferMoveMus, SnifferRandomOffset, SnifferMoveTime)

}  // namespace DEZuri
