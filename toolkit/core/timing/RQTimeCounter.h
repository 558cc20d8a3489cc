#pragma once
// RQTimeCounter: the count-up sibling of RQTimer, a child component whose every Update adds the
// scaled frame time to a running total and reports the total.
//
// Invariants: a parent updates it only while its own active flag is set, so that flag is its running
// state (Update itself does not test it). It has no Initialize of its own: a counter attached active
// counts from 0 at once. StartCounter (re)starts the count from a given time; StopCounter stops it and
// reports the total to OnEnd, also when the counter was not running.
// Ownership: it owns its callbacks, each kept alive while it runs, so one may replace or clear itself.
// Main thread only.
// Failures: none; nothing is logged or thrown.

#include <functional>
#include <memory>

#include "toolkit/core/component/RQObject.h"

namespace RQTools {

class RQTimeCounter : public RQObject {
 public:
  RQ_DYNAMIC_TYPE_NAME(RQTools, RQTimeCounter)

  using TimeCallback = std::function<void(float)>;

  RQTimeCounter() = default;
  ~RQTimeCounter() override = default;

  // Sets the flag when it is clear (with the subtree notification), then both the start time and
  // the total to `startTime`.
  void StartCounter(float startTime);
  // Clears the flag when it is set (with the notification), then calls OnEnd(total) when set.
  void StopCounter();

  float StartTime() const noexcept { return m_StartTime; }
  float CurrentTime() const noexcept { return m_Time; }

  // Receives the total every frame.
  const TimeCallback& SetValue() const noexcept;
  void SetSetValue(TimeCallback callback);
  // Receives the total when the counter is stopped.
  const TimeCallback& OnEnd() const noexcept;
  void SetOnEnd(TimeCallback callback);

  // The children first; then the scaled frame time is added and the total reported.
  void Update() override;

 private:
  float m_StartTime = 0.0f;
  float m_Time = 0.0f;
  std::shared_ptr<const TimeCallback> m_SetValue;
  std::shared_ptr<const TimeCallback> m_OnEnd;
};

}  // namespace RQTools
