#pragma once
// HeartBeat: a child component that produces a pulsing value in [0, 1] (two equal beats, then a rest),
// cycle after cycle, through a child RQTimer. The interface's heartbeat animation scales a widget by it.
// A cycle is one growing linear run of the timer over cycleTime + pauseBetweenCycles seconds. Its
// value t maps to the beating-part fraction u = ComputeSubT(t, 0, cycleTime / (cycleTime +
// pauseBetweenCycles)), which reaches 1 when the beating part is over; u gives the pulse (PulseValue).
// Invariants: inactive (RQActive false) except while beating, from a successful StartHeartBeat until
// the beat ends. The timer, a child, is only updated while the heartbeat is active.
// Ownership: the heartbeat owns its timer and its handlers; handlers are kept alive while they run, so
// one may replace or clear itself. Shutting down (or dropping) a beating heartbeat raises nothing and
// starts no cycle. Main thread only.
// Failures: nothing is logged or thrown. StartHeartBeat refuses (false) a cycle length cycleTime +
// pauseBetweenCycles that is not finite and above 0; pausePercent below 1 is the caller's, unchecked.

#include <functional>
#include <memory>

#include "toolkit/core/component/RQObject.h"
#include "toolkit/core/timing/RQTimer.h"

namespace RQTools {

class HeartBeat : public RQObject {
 public:
  RQ_DYNAMIC_TYPE_NAME(RQTools, HeartBeat)

  using SetValueDlg = std::function<void(float value)>;
  using OnEndDlg = std::function<void()>;

  // The maximum of |sin theta| + sin(theta / 2), as the pulse formula rounds it.
  static constexpr float c_PulseNorm = 1.760171f;

  HeartBeat() = default;
  ~HeartBeat() override = default;

  // --- Life cycle ---------------------------------------------------------------------------------------
  // Base Initialize; makes itself inactive; adds its active timer child and wires its value and end.
  void Initialize() override;
  // Base Shutdown (which shuts the timer down), then forgets the timer.
  void Shutdown() override;

  // --- Beating ------------------------------------------------------------------------------------------
  // False, changing nothing, before Initialize, while beating, or when cycleTime + pauseBetweenCycles
  // is not finite and above 0 (such a cycle would restart itself at once, for ever). Otherwise
  // activates the heartbeat, sets the end to be raised, keeps the four settings, starts the first
  // cycle and returns true.
  bool StartHeartBeat(float cycleTime = 1.0f, float pausePercent = 0.5f, float pauseBetweenCycles = 1.0f,
                      EDeltaTime deltaTime = EDeltaTime::Scaled);
  // Nothing when not beating. Otherwise keeps `callOnEnd`; `immediate` stops the timer without its end
  // and ends the beat now, else the beat ends at the close of the current cycle.
  void StopBeat(bool immediate, bool callOnEnd);
  // Initialised, not shut down, and active.
  bool IsBeating() const noexcept { return m_Timer != nullptr && RQActive(); }

  // The pulse of a beating-part fraction u in [0, 1]. u maps to w = ComputeSubT(u, 0, clamp01(1 -
  // pausePercent)), so the curve is already over for the last pausePercent of the beating part. With
  // theta = 2 pi w the pulse is
  //     clamp01((|sin theta| + sin(theta / 2)) / c_PulseNorm)
  // 0 at the start, two equal peaks (theta near 1.872 and 4.411), 1 / c_PulseNorm (about 0.568)
  // between them at theta = pi, and 0 again from theta = 2 pi to the end of the cycle.
  static float PulseValue(float u, float pausePercent) noexcept;

  // --- Properties ---------------------------------------------------------------------------------------
  // The cycles still to run after the current one; -1 (at first) repeats for ever. At the end of a
  // cycle the beat ends when it is 0 or an end was asked for; otherwise a positive count is decreased
  // by one and the next cycle starts, so n gives n + 1 cycles. StartHeartBeat does not reset it.
  int Loop() const noexcept { return m_RemainingLoop; }
  void SetLoop(int loop) noexcept { m_RemainingLoop = loop; }
  // Receives each new pulse value; without it the timer's values are ignored.
  const SetValueDlg& SetValue() const noexcept;
  void SetSetValue(SetValueDlg handler);
  // Raised when the beat ends, if the beat was started or stopped with callOnEnd (StartHeartBeat
  // sets it). Ending makes the heartbeat inactive and clears the end request first.
  const OnEndDlg& OnEnd() const noexcept;
  void SetOnEnd(OnEndDlg handler);

  float CycleTime() const noexcept { return m_CycleTime; }
  float PausePercent() const noexcept { return m_PausePercent; }
  float PauseBetweenCycles() const noexcept { return m_PauseBetweenCycles; }
  EDeltaTime DeltaTimeKind() const noexcept { return m_DeltaTime; }
  // The child timer, for reading; null before Initialize and after Shutdown.
  const RQTimer* Timer() const noexcept { return m_Timer.get(); }

 private:
  void StartTimer();
  void SetTimerValue(float t);
  void OnTimerEnd();
  void EndHeartBeat();

  std::shared_ptr<RQTimer> m_Timer;
  int m_RemainingLoop = -1;
  bool m_AskedForStop = false;
  bool m_CallOnEnd = true;
  float m_CycleTime = 1.0f;
  float m_PauseBetweenCycles = 1.0f;
  float m_PausePercent = 0.5f;
  EDeltaTime m_DeltaTime = EDeltaTime::Scaled;
  std::shared_ptr<const SetValueDlg> m_SetValue;
  std::shared_ptr<const OnEndDlg> m_OnEnd;
};

}  // namespace RQTools
