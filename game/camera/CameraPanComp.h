#pragma once
// CameraPanComp: the map camera's pan: each pan frame's finger motion, 50 times the displacement in
// screen heights, is this frame's motion; at the lift the fling is the average of the last samples
// but the newest; the arrow keys set it too. Each update raises OnPan with the motion while its
// squared length is above 0.01, then moves the motion towards zero by clamp01(frame time * 5).
//
// Invariants: at most c_MaxAcc recent samples, oldest first. A one-sample pan keeps that sample as
// its fling. The motion left inside the dead zone stays, unreported, until the next pan.
// Ownership: a component of the camera's tree; OnPan is cleared at shutdown. Main thread only.
// Failures: none.

#include <vector>

#include "game/camera/PanComp.h"
#include "toolkit/core/base/Event.h"

namespace DEZuri {

class CameraPanComp : public PanComp {
  RQ_DYNAMIC_TYPE_NAME(DEZuri, CameraPanComp)

 public:
  static constexpr float c_PanSpeed = 50.0f;
  static constexpr float c_SmoothFactor = 5.0f;
  static constexpr std::size_t c_MaxAcc = 5;

  CameraPanComp() = default;

  RQTools::Event<Platform::Vector2>& OnPan() noexcept { return m_OnPan; }
  const Platform::Vector2& Accumulator() const noexcept { return m_Accumulator; }

  void Initialize() override;
  void Shutdown() override;
  void Update() override;
  void ResetAccumulator() override;
  void Pan(const Platform::Vector2& pos1, const Platform::Vector2& pos2) override;
  void EndPanning() override;

 private:
  std::vector<Platform::Vector2> m_RecentAccumulators;
  Platform::Vector2 m_Accumulator;
  RQTools::Event<Platform::Vector2> m_OnPan;
};

}  // namespace DEZuri
