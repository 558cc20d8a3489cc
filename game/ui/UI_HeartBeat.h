#pragma once
// UI_HeartBeat: a scene script that makes its object (a button, usually) pulse after a delay, driven
// by the toolkit's HeartBeat over unscaled time, so it also pulses while the game's time scale is 0.
//
// Invariants: it waits (a countdown of real seconds), then pulses: cycles of 1 s with half of each as
// the beat and m_PauseBetweenCycles between cycles, m_Loop further cycles (-1: endless). Disabled (the
// script or its object), a pulsing heart beat stops at once, without its end, and the object returns
// to its rest scale; enabled again with m_AutoRestart, it waits m_TimeBeforeHeartBeat before pulsing.
// Content fields: "m_TimeBeforeHeartBeat", "m_HeartBeatAmplitude", "m_PauseBetweenCycles" (numbers),
// "m_Loop" (int), "m_AutoRestart" (bool); clones copy them.
// Ownership: the engine owns the script; the heart beat is a child of its component container; the
// button is a handle, ignored once gone. Main thread only. Failures: none are logged; a rest that
// makes a cycle of no length (m_PauseBetweenCycles -1 or less) is refused by HeartBeat: no pulse.

#include <functional>
#include <memory>

#include "platform/base/Ref.h"
#include "platform/math/Vector.h"
#include "platform/ui/Selectable.h"
#include "toolkit/core/base/TypeName.h"
#include "toolkit/core/component/RQBehaviour.h"
#include "toolkit/core/timing/HeartBeat.h"

namespace DEZuri {

class UI_HeartBeat : public RQTools::RQBehaviour {
  RQ_DYNAMIC_TYPE_NAME(DEZuri, UI_HeartBeat)

 public:
  using ScaleAction = std::function<void(float factor)>;

  // The heart beat's cycle and the share of it the beat takes.
  static constexpr float c_CycleTime = 1.0f;
  static constexpr float c_PausePercent = 0.5f;
  // How far the boost moves towards the wanted one at each pulse step.
  static constexpr float c_BoostEasing = 0.07f;

  UI_HeartBeat() = default;

  // m_Loop, and the heart beat's remaining cycles when it exists.
  void SetLoop(int loop);
  // Waits `delay` seconds (now and at each restart), then pulses.
  void StartHeartBeat(float delay);
  // A pulsing heart beat stops at the end of its current cycle.
  void StopHeartBeat();
  // The amplitude multiplier the pulses ease towards.
  void BoostAmplitude(float coef) noexcept { m_WantedBoostAmplitudeCoef = coef; }

  // One pulse step: `value` v in [0, 1] gives f = 1 + boost x m_HeartBeatAmplitude x v, the boost easing
  // by c_BoostEasing towards the wanted one; with ApplyScaleOnTransform the local scale becomes f times
  // the rest scale (the scale at the wake), and OnUpdateLocalScale receives f.
  void SetHeartBeatValue(float value);

  const ScaleAction& OnUpdateLocalScale() const noexcept { return m_OnUpdateLocalScale; }
  void SetOnUpdateLocalScale(ScaleAction action) { m_OnUpdateLocalScale = std::move(action); }
  bool ApplyScaleOnTransform() const noexcept { return m_ApplyScaleOnTransform; }
  void SetApplyScaleOnTransform(bool apply) noexcept { m_ApplyScaleOnTransform = apply; }

  float TimeBeforeHeartBeat() const noexcept { return m_TimeBeforeHeartBeat; }
  void SetTimeBeforeHeartBeat(float seconds) noexcept { m_TimeBeforeHeartBeat = seconds; }
  float HeartBeatAmplitude() const noexcept { return m_HeartBeatAmplitude; }
  void SetHeartBeatAmplitude(float amplitude) noexcept { m_HeartBeatAmplitude = amplitude; }
  float PauseBetweenCycles() const noexcept { return m_PauseBetweenCycles; }
  void SetPauseBetweenCycles(float seconds) noexcept { m_PauseBetweenCycles = seconds; }
  int Loop() const noexcept { return m_Loop; }
  bool AutoRestart() const noexcept { return m_AutoRestart; }
  void SetAutoRestart(bool restart) noexcept { m_AutoRestart = restart; }
  // The countdown; negative while none runs. It runs only while not negative and, when the object has
  // a button, while that button is enabled on an active object; run out, it stays negative.
  float Countdown() const noexcept { return m_TimeBeforeHeartBeatInternal; }
  float CurrentBoostAmplitudeCoef() const noexcept { return m_CurrentBoostAmplitudeCoef; }
  bool IsPulsing() const noexcept { return m_HeartBeat && m_HeartBeat->IsBeating(); }
  const Platform::Vector3& StartScale() const noexcept { return m_StartScale; }

  static void RegisterScriptType();

 protected:
  void OnWake() override;
  void OnFrame() override;
  void OnActivated() override;
  void OnDeactivated() override;

 private:
  Platform::Ref<Platform::UI::Button> m_Button;
  float m_TimeBeforeHeartBeat = 2.0f;
  float m_HeartBeatAmplitude = 0.1f;
  float m_PauseBetweenCycles = 0.3f;
  int m_Loop = -1;
  bool m_AutoRestart = true;
  std::shared_ptr<RQTools::HeartBeat> m_HeartBeat;
  Platform::Vector3 m_StartScale = Platform::Vector3::One;
  float m_CurrentBoostAmplitudeCoef = 1.0f;
  float m_WantedBoostAmplitudeCoef = 1.0f;
  float m_TimeBeforeHeartBeatInternal = -1.0f;
  ScaleAction m_OnUpdateLocalScale;
  bool m_ApplyScaleOnTransform = true;
};

}  // namespace DEZuri
