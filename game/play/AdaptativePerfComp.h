#pragma once
// AdaptativePerfComp: the frame-rate governor, a component the application object adds at start-up.
// It runs the game at the display's full refresh rate or at half of it, by the performance level of
// the settings save (MainSave::Battery) and by what the other parts signal each frame.
//
// Invariants:
// - SetupPerfs(refresh): with refresh, the need for the full rate becomes (Battery is HighPerf); then
//   vertical sync 1 with the full rate needed, else 2, and the target frame rate the display's
//   refresh rate (whole hertz) divided by that count (60 Hz: 60 or 30). Initialize runs the base,
//   then SetupPerfs(true).
// - Each update, after the component's children, and only in the Adaptative level: a frame with at
//   least one touch (Durazad::TouchCount) keeps the full rate asked for during c_PostInputTime
//   seconds of scaled time; the need is NeedPerfs and not DontNeedPerfs (the declaration that a frame
//   does not need the full rate wins); a need that differs from the rate in force is applied
//   (SetupPerfs(false)). In every level the two signals are then cleared, so a signal raised after
//   the update (as the state machine's are) decides at the next frame's update.
// Ownership: the state is class-wide (reset through ClassResets). Main thread only.
// Failures: none of its own.

#include "toolkit/core/base/TypeName.h"
#include "toolkit/core/component/RQObject.h"

namespace DEZuri {

class AdaptativePerfComp : public RQTools::RQObject {
  RQ_DYNAMIC_TYPE_NAME(DEZuri, AdaptativePerfComp)

 public:
  static constexpr float c_PostInputTime = 0.5f;

  AdaptativePerfComp() = default;

  static void SetupPerfs(bool refreshCurrentPerf);
  static void NeedPerfs();
  static void DontNeedPerfs();
  // The rate in force: true for the full rate.
  static bool CurrentPerfNeed();
  static void ResetState();

  void Initialize() override;
  void Update() override;
};

}  // namespace DEZuri
