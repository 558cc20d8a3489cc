#pragma once
// RQShaker: a child component that produces a random offset jumping between random points of a sphere
// for a given time, then settling back to zero, through two child RQTimers (both in scaled time with
// growing values, the overall one linear).
// Invariants: while one amplitude is kept, Offset() never lies farther from zero than it: every point
// is on the sphere of that radius or at its centre, and each movement runs along a chord.
// Ownership: the shaker owns its two timers (children made by Initialize) and its handler. Shutting
// down a shaking shaker raises nothing and starts no movement. Main thread only.
// Failures: nothing is logged or thrown; before Initialize (or on a tree restored without its list)
// Shake does nothing.

#include <functional>
#include <memory>

#include "platform/math/Vector.h"
#include "toolkit/core/component/RQObject.h"
#include "toolkit/core/timing/RQTimer.h"

namespace RQTools {

class RQShaker : public RQObject {
 public:
  RQ_DYNAMIC_TYPE_NAME(RQTools, RQShaker)

  using Vector3 = Platform::Vector3;
  using Action = std::function<void()>;

  static constexpr float c_DefaultAmplitude = 0.2f;
  static constexpr float c_MinMoveTime = 0.005f;
  static constexpr float c_MaxMoveTime = 0.02f;
  static constexpr float c_SettleTime = 0.15f;

  RQShaker() = default;
  ~RQShaker() override = default;

  // Adds the overall and shake timers and starts the resting shake of 1 s: its points are all at
  // rest, so Offset() stays zero and the settling step follows; the first Shake restarts everything.
  void Initialize() override;

  // Stops any running timer without its end event, keeps the amplitude, starts the overall timer for
  // `time` seconds and the first movement. During a shake it restarts from the current destination.
  // Each movement goes from the last destination to a random direction times the amplitude, over a
  // random c_MinMoveTime to c_MaxMoveTime (stretched to RQTimer::c_MinimumTime), the square style
  // starting fast; after the overall time, a c_SettleTime return to zero, then OnShakeEnd.
  void Shake(float time, float amplitude);

  // --- Properties -----------------------------------------------------------------------------------------
  const Vector3& Offset() const noexcept { return m_Offset; }
  void SetOffset(const Vector3& offset) noexcept { m_Offset = offset; }
  // Raised once when the shake has settled, then dropped (a one-shot handler).
  const Action& OnShakeEnd() const noexcept;
  void SetOnShakeEnd(Action handler);
  float Amplitude() const noexcept { return m_Amplitude; }
  // The overall time of the shake is over (the settling movement is next or running).
  bool IsStopping() const noexcept { return m_Stop; }

 private:
  void SelectDestination();
  void SetValue(float v);
  void OnOverallEnd();

  std::shared_ptr<RQTimer> m_OverallTimer;
  std::shared_ptr<RQTimer> m_ShakeTimer;
  Vector3 m_LastPosition;
  Vector3 m_Destination;
  bool m_Stop = false;
  bool m_Ended = false;
  float m_Amplitude = c_DefaultAmplitude;
  Vector3 m_Offset;
  std::shared_ptr<const Action> m_OnShakeEnd;
};

}  // namespace RQTools
