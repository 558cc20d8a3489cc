#pragma once
// GameAnimation: the base of timed animations of scene objects. StartAnimation runs a linear timer of
// m_AnimationTime seconds of scaled time that feeds SetAnimationValue with t rising from 0 to 1; at its
// end OnAnimationEnd runs, the object hides (m_DeactivateAtAnimEnd) and OnEnd is raised.
//
// Invariants: the timer is an active child of its container, so it advances only while the object is
// active; the object hides at the wake with m_DeactivateAtAwake and the animation starts there with
// m_AnimateAtStart. SetAnimationValue and OnAnimationEnd do nothing here: subclasses fill them.
// Content fields: m_AnimationTime (seconds), m_DeactivateAtAwake, m_AnimateAtStart,
// m_DeactivateAtAnimEnd (bool). Ownership: a scene script; OnEnd is owned. Main thread only.
// Failures: none of its own.

#include <functional>
#include <memory>

#include "toolkit/core/base/TypeName.h"
#include "toolkit/core/component/RQBehaviour.h"
#include "toolkit/core/timing/RQTimer.h"

namespace DEZuri {

class GameAnimation : public RQTools::RQBehaviour {
  RQ_DYNAMIC_TYPE_NAME(DEZuri, GameAnimation)

 public:
  using EndAction = std::function<void()>;

  GameAnimation() = default;

  virtual void SetAnimationValue(float t) { (void)t; }
  virtual void OnAnimationEnd() {}

  // False while the animation runs; otherwise starts it and true.
  bool StartAnimation();
  bool IsAnimating() const noexcept { return m_AnimationTimer && m_AnimationTimer->IsRunning(); }

  float AnimationTime() const noexcept { return m_AnimationTime; }
  void SetAnimationTime(float seconds) noexcept { m_AnimationTime = seconds; }
  const EndAction& OnEnd() const noexcept { return m_OnEnd; }
  void SetOnEnd(EndAction action) { m_OnEnd = std::move(action); }
  const std::shared_ptr<RQTools::RQTimer>& AnimationTimer() const noexcept { return m_AnimationTimer; }

  static void RegisterScriptType();

  float m_AnimationTime = 1.0f;
  bool m_DeactivateAtAwake = true;
  bool m_AnimateAtStart = false;
  bool m_DeactivateAtAnimEnd = true;

 protected:
  void OnWake() override;

 private:
  void End();

  std::shared_ptr<RQTools::RQTimer> m_AnimationTimer;
  EndAction m_OnEnd;
};

}  // namespace DEZuri
