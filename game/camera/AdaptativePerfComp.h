#pragma once
// AdaptativePerfComp: the frame-rate governor, a component the application object adds at start-up.
// It runs the game at the display's full refresh rate or at half of it, by the performance level of
// the settings save (MainSave::Battery) and by what the other parts signal each frame.
//
// Invariants: only the Adaptative level follows the signals, and there the declaration that a frame
// does not need the full rate wins over a need. The signals are cleared at each update whatever the
// level, so a signal raised after the update (as the state machine's are) decides at the next one.
// Ownership: the state is class-wide (reset through ClassResets). Main thread only.
// Failures: none of its own.

#include "toolkit/core/base/TypeName.h"
#include "toolkit/core/component/RQObject.h"

namespace DEZuri {

class AdaptativePerfComp : public RQTools::RQObject {
  RQ_DYNAMIC_TYPE_NAME(DEZuri, AdaptativePerfComp)

 public:
  // Seconds of scaled time for which a frame with a touch (Durazad::TouchCount) keeps the full rate
  // asked for.
  static constexpr float c_PostInputTime = 0.5f;

  AdaptativePerfComp() = default;

  // With refreshCurrentPerf, the need for the full rate becomes (Battery is HighPerf); then vertical
  // sync 1 with the full rate needed, else 2, and the target frame rate the display's refresh rate
  // (whole hertz) divided by that count (60 Hz: 60 or 30).
  static void SetupPerfs(bool refreshCurrentPerf);
  // This frame needs the full rate, or does not; both last until the next update.
  static void NeedPerfs();
  static void DontNeedPerfs();
  // The rate in force: true for the full rate.
  static bool CurrentPerfNeed();
  static void ResetState();

  // The base, then SetupPerfs(true).
  void Initialize() override;
  // After the component's children, in the Adaptative level only: a need that differs from the rate
  // in force is applied (SetupPerfs(false)). Then, in every level, the signals are cleared.
  void Update() override;
};

}  // namespace DEZuri
