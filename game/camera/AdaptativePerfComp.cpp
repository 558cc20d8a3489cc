/*
 * Switches the display between full and half refresh rate. Other code raises signals in a shared
 * class-wide state; Update weighs them together with recent touches, calls SetupPerfs only when
 * the outcome changes, and clears them.
 */
#include "game/camera/AdaptativePerfComp.h"

#include "game/data/MainSave.h"
#include "platform/device/FrameRate.h"
#include "platform/device/Screen.h"
#include "platform/device/Time.h"
#include "toolkit/core/base/ClassResets.h"
#include "toolkit/frame/input/Durazad.h"

namespace DEZuri {

namespace {

struct PerfState {
  // Zero or less means that no touch is still counting down.
  float postInputTime = -1.0f;
  bool needPerfs = false;
  bool dontNeedPerfs = false;
  bool currentPerfNeed = false;
};

PerfState& State() {
  return RQTools::ClassState<PerfState, &AdaptativePerfComp::ResetState>();
}

}  // namespace

void AdaptativePerfComp::SetupPerfs(bool refreshCurrentPerf) {
  PerfState& state = State();
  if (refreshCurrentPerf) state.currentPerfNeed = MainSave::Battery() == EBattery::HighPerf;
  const int vsync = state.currentPerfNeed ? 1 : 2;
  Platform::FrameRate::SetVSyncCount(vsync);
  // Whole-number division: 75 Hz at half rate gives a target of 37.
  Platform::FrameRate::SetTargetFrameRate(Platform::Screen::RefreshRate() / vsync);
}

void AdaptativePerfComp::NeedPerfs() {
  State().needPerfs = true;
}

void AdaptativePerfComp::DontNeedPerfs() {
  State().dontNeedPerfs = true;
}

bool AdaptativePerfComp::CurrentPerfNeed() {
  return State().currentPerfNeed;
}

void AdaptativePerfComp::ResetState() {
  State() = PerfState{};
}

void AdaptativePerfComp::Initialize() {
  RQObject::Initialize();
  SetupPerfs(true);
}

void AdaptativePerfComp::Update() {
  RQObject::Update();
  PerfState& state = State();
  // The other levels are not applied here; a change of level takes effect through
  // SetupPerfs(true).
  if (MainSave::Battery() == EBattery::Adaptative) {
    if (RQTools::Durazad::TouchCount() > 0) state.postInputTime = c_PostInputTime;
    // With frames of 0.2 s, one brief touch asks for the full rate in three updates, as the timer
    // runs 0.5, 0.3, 0.1 and then below zero.
    if (state.postInputTime > 0.0f) {
      NeedPerfs();
      state.postInputTime -= Platform::Time::DeltaTime();
    }
    const bool need = state.needPerfs && !state.dontNeedPerfs;
    if (need != state.currentPerfNeed) {
      state.currentPerfNeed = need;
      SetupPerfs(false);
    }
  }
  state.needPerfs = false;
  state.dontNeedPerfs = false;
}

}  // namespace DEZuri
