#pragma once
// AnimatorDesynchronizer: a plain scene script that gives the animator of its object a random playback
// speed once, before the first frame, so that copies of one animated object do not move in step.
//
// Invariants: in OnBegin the speed becomes a uniform draw in [m_MinSpeed, m_MaxSpeed] (engine random
// source), and the script then disables itself, with or without an animator.
// Ownership: reads the Animator on its own object through a handle. Main thread only.
// Failures: without an animator, EngineExtensions::IsValid logs its red Error line and nothing else
// happens.

#include "platform/scene/Script.h"
#include "toolkit/core/base/TypeName.h"

namespace RQTools {

class AnimatorDesynchronizer : public Platform::Script {
  RQ_TYPE_NAME(RQTools, AnimatorDesynchronizer)

 public:
  AnimatorDesynchronizer() = default;

  float MinSpeed() const noexcept { return m_MinSpeed; }
  void SetMinSpeed(float speed) noexcept { m_MinSpeed = speed; }
  float MaxSpeed() const noexcept { return m_MaxSpeed; }
  void SetMaxSpeed(float speed) noexcept { m_MaxSpeed = speed; }

 protected:
  void OnBegin() override;

 private:
  float m_MinSpeed = 0.5f;
  float m_MaxSpeed = 1.3f;
};

}  // namespace RQTools
