#pragma once
// RQTimer: a normalised countdown over a duration, the toolkit's tool for timed transitions.
// ETimerStyle, EDeltaTime: its easings and the frame time that drives it. A timer is a child
// component: make it with owner.AddRQComponent<RQTimer>(), set SetValue and OnEnd, and call
// StartTimer whenever a transition begins. The owner's tree must be updated every frame (a scene
// script's container is).
// Invariants: the timer is running exactly while its own active flag (RQActive) is set, so a stopped
// timer is skipped by its parent's Update and costs nothing per frame. The remaining fraction is 1 at
// start, falls towards 0 and is -1 while stopped.
// Ownership: the timer owns its callbacks, each kept alive while it runs, so a callback may replace or
// clear itself; Shutdown drops both. Nothing is allocated per frame. Main thread only.
// Failures: starting a running timer and stopping a stopped one are refused with a plain Error line
// and change nothing.

#include <functional>
#include <memory>

#include "toolkit/core/base/Enum.h"
#include "toolkit/core/component/RQObject.h"

namespace RQTools {

RQ_ENUM(RQTools, ETimerStyle, int, Linear = 0, Square = 1, SquareRoot = 2, SmoothStep = 3)

// Scaled: the engine's frame time, affected by the time scale. Unscaled: the real frame time.
RQ_ENUM(RQTools, EDeltaTime, int, Scaled = 0, Unscaled = 1)

class RQTimer : public RQObject {
 public:
  RQ_DYNAMIC_TYPE_NAME(RQTools, RQTimer)

  using ValueCallback = std::function<void(float)>;
  using EndCallback = std::function<void()>;

  static constexpr float c_MinimumTime = 0.016f;

  RQTimer() = default;
  ~RQTimer() override = default;

  // --- Runs ---
  // Starts a run of `time` seconds (at least c_MinimumTime). A time of 0 or less (or not a number)
  // ends the run inside the call: one SetValue with the end value, then OnEnd.
  void StartTimer(float time, ETimerStyle style = ETimerStyle::Linear, bool growValue = true,
                  EDeltaTime deltaTime = EDeltaTime::Scaled);
  void StopTimer(bool callOnEnd = true);
  bool IsRunning() const noexcept { return RQActive(); }

  // --- Properties ---
  // Receives the value every frame of a run.
  const ValueCallback& SetValue() const noexcept;
  void SetSetValue(ValueCallback callback);
  // Called when a run ends.
  const EndCallback& OnEnd() const noexcept;
  void SetOnEnd(EndCallback callback);
  // Whether Reset and Shutdown of a running timer call OnEnd (both true at first).
  bool CallOnEndAtReset() const noexcept { return m_CallOnEndAtReset; }
  void SetCallOnEndAtReset(bool call) noexcept { m_CallOnEndAtReset = call; }
  bool CallOnEndAtShutdown() const noexcept { return m_CallOnEndAtShutdown; }
  void SetCallOnEndAtShutdown(bool call) noexcept { m_CallOnEndAtShutdown = call; }
  // When above 0, the largest frame time taken in one step (-1 at first).
  float MaxDeltaTime() const noexcept { return m_MaxDeltaTime; }
  void SetMaxDeltaTime(float maxDeltaTime) noexcept { m_MaxDeltaTime = maxDeltaTime; }
  // The duration in seconds of the current (or last) run; a run started with 0 or less keeps the one
  // before.
  float Time() const noexcept { return m_Time; }
  // 1 at start of a run, falling to 0; -1 while stopped.
  float RemainingFraction() const noexcept { return m_T; }
  ETimerStyle Style() const noexcept { return m_Style; }
  bool GrowValue() const noexcept { return m_GrowValue; }
  EDeltaTime DeltaTimeKind() const noexcept { return m_DeltaTime; }

  // --- Life cycle ---
  // Leaves the timer stopped whatever the flag AddRQComponent was given.
  void Initialize() override;
  // The children first; then a running timer is stopped, calling OnEnd when CallOnEndAtShutdown;
  // then both callbacks are dropped.
  void Shutdown() override;
  // The children first; then a running timer is stopped, calling OnEnd when CallOnEndAtReset.
  void Reset() override;
  // The children first; then the frame time (scaled or unscaled as the run asked, capped at
  // MaxDeltaTime when that is above 0) divided by the duration is taken from the remaining fraction,
  // the value is reported and the run is ended once the fraction is below 0: the last frame reports
  // exactly the end value (1 growing, 0 otherwise) before OnEnd. OnEnd may start a new run; SetValue
  // may stop the run it reports (the frame then ends no second time).
  void Update() override;

  // The eased value for a remaining fraction `t`: v = clamp01(t), eased (Linear v, Square v*v,
  // SquareRoot sqrt(v), SmoothStep 3v^2 - 2v^3) and, when growing, taken from 1.
  static float EasedValue(float t, ETimerStyle style, bool growValue) noexcept;

 private:
  void ApplyValue();

  float m_T = -1.0f;
  ETimerStyle m_Style = ETimerStyle::Linear;
  bool m_GrowValue = true;
  EDeltaTime m_DeltaTime = EDeltaTime::Scaled;
  float m_MaxDeltaTime = -1.0f;
  // Shared so that a running callback stays alive when it is replaced; set rarely, read every frame.
  std::shared_ptr<const ValueCallback> m_SetValue;
  std::shared_ptr<const EndCallback> m_OnEnd;
  bool m_CallOnEndAtReset = true;
  bool m_CallOnEndAtShutdown = true;
  float m_Time = 0.0f;
};

}  // namespace RQTools
