/*
 * Waits out a delay in real time, then starts the toolkit's beat, whose callback turns each value
 * into a scale for the object. OnWake has to run first, since it takes the rest scale, the button
 * and the beat component that the other methods use. They share one countdown: StartHeartBeat and
 * OnActivated set it, OnFrame consumes it, and a negative value means that nothing is pending.
 */
#include "game/ui/UI_HeartBeat.h"

#include <string>

#include "platform/content/ScriptTypes.h"
#include "platform/device/Time.h"
#include "platform/scene/GameObject.h"

namespace DEZuri {

void UI_HeartBeat::OnWake() {
  RQBehaviour::OnWake();
  Platform::GameObject* object = GameObject().Get();
  if (object == nullptr) return;
  // Taken once, before any pulse. Each pulse multiplies this value and not the current scale, so
  // factors do not pile up from step to step.
  m_StartScale = object->LocalScale();
  m_Button = object->GetScript<Platform::UI::Button>();
  m_TimeBeforeHeartBeatInternal = m_TimeBeforeHeartBeat;
  m_HeartBeat = ComponentContainer().AddRQComponent<RQTools::HeartBeat>(true);
  if (!m_HeartBeat) return;
  m_HeartBeat->SetLoop(m_Loop);
  m_HeartBeat->SetSetValue([this](float value) { SetHeartBeatValue(value); });
}

void UI_HeartBeat::OnFrame() {
  RQBehaviour::OnFrame();
  // Zero still counts as pending: StartHeartBeat(0) passes this test and the beat starts on the
  // next frame that gets past the button check.
  if (m_TimeBeforeHeartBeatInternal < 0.0f) return;
  if (const Platform::UI::Button* button = m_Button.Get()) {
    const Platform::GameObject* object = button->GameObject().Get();
    // Returning before the subtraction freezes the countdown, so the remaining wait goes on once
    // the button is usable again.
    if (!button->Enabled() || object == nullptr || !object->ActiveInHierarchy()) return;
  }
  m_TimeBeforeHeartBeatInternal -= Platform::Time::UnscaledDeltaTime();
  if (m_TimeBeforeHeartBeatInternal > 0.0f) return;
  // Run out: no countdown until one is set again.
  m_TimeBeforeHeartBeatInternal = -1.0f;
  // The countdown is already spent here, so a delay that runs out during a beat is dropped and not
  // queued.
  if (!m_HeartBeat || m_HeartBeat->IsBeating()) return;
  // Set again because StopHeartBeat puts the beat's own loop count to 0 while m_Loop keeps its
  // value.
  m_HeartBeat->SetLoop(m_Loop);
  m_HeartBeat->StartHeartBeat(c_CycleTime, c_PausePercent, m_PauseBetweenCycles, RQTools::EDeltaTime::Unscaled);
}

void UI_HeartBeat::OnActivated() {
  RQBehaviour::OnActivated();
  // Without m_AutoRestart the countdown is left as it was: a wait that was cut short continues and
  // a spent one stays spent.
  if (m_HeartBeat && !m_HeartBeat->IsBeating() && m_AutoRestart)
    m_TimeBeforeHeartBeatInternal = m_TimeBeforeHeartBeat;
}

void UI_HeartBeat::OnDeactivated() {
  RQBehaviour::OnDeactivated();
  if (!m_HeartBeat || !m_HeartBeat->IsBeating()) return;
  m_HeartBeat->StopBeat(true, false);
  if (!m_ApplyScaleOnTransform) return;
  if (Platform::GameObject* object = GameObject().Get()) object->SetLocalScale(m_StartScale);
}

void UI_HeartBeat::SetHeartBeatValue(float value) {
  // The easing is per call, not per second. With a wanted boost of 2, a boost of 1 becomes 1.07
  // and then 1.1351.
  m_CurrentBoostAmplitudeCoef =
      m_CurrentBoostAmplitudeCoef + (m_WantedBoostAmplitudeCoef - m_CurrentBoostAmplitudeCoef) * c_BoostEasing;
  const float factor = 1.0f + m_CurrentBoostAmplitudeCoef * m_HeartBeatAmplitude * value;
  if (m_ApplyScaleOnTransform) {
    if (Platform::GameObject* object = GameObject().Get()) object->SetLocalScale(m_StartScale * factor);
  }
  if (m_OnUpdateLocalScale) m_OnUpdateLocalScale(factor);
}

void UI_HeartBeat::SetLoop(int loop) {
  m_Loop = loop;
  if (m_HeartBeat) m_HeartBeat->SetLoop(loop);
}

// Also replaces the delay used for later restarts. A negative value cancels a pending wait; a beat
// already running is not touched.
void UI_HeartBeat::StartHeartBeat(float delay) {
  m_TimeBeforeHeartBeatInternal = delay;
  m_TimeBeforeHeartBeat = delay;
}

void UI_HeartBeat::StopHeartBeat() {
  if (m_HeartBeat && m_HeartBeat->IsBeating()) m_HeartBeat->SetLoop(0);
}

void UI_HeartBeat::RegisterScriptType() {
  using Platform::ScriptTypes;
  Platform::ScriptTypeOptions<UI_HeartBeat> options;
  options.Fields = {
      {"m_TimeBeforeHeartBeat", ScriptTypes::Member(&UI_HeartBeat::m_TimeBeforeHeartBeat)},
      {"m_HeartBeatAmplitude", ScriptTypes::Member(&UI_HeartBeat::m_HeartBeatAmplitude)},
      {"m_PauseBetweenCycles", ScriptTypes::Member(&UI_HeartBeat::m_PauseBetweenCycles)},
      {"m_Loop", ScriptTypes::Member(&UI_HeartBeat::m_Loop)},
      {"m_AutoRestart", ScriptTypes::Member(&UI_HeartBeat::m_AutoRestart)},
  };
  // Copies the content fields alone. The button, the beat and the rest scale belong to one object
  // and are set by OnWake.
  options.Clone = [](const UI_HeartBeat& from, UI_HeartBeat& to) {
    to.m_TimeBeforeHeartBeat = from.m_TimeBeforeHeartBeat;
    to.m_HeartBeatAmplitude = from.m_HeartBeatAmplitude;
    to.m_PauseBetweenCycles = from.m_PauseBetweenCycles;
    to.m_Loop = from.m_Loop;
    to.m_AutoRestart = from.m_AutoRestart;
  };
  ScriptTypes::Register<UI_HeartBeat>(std::string(c_FullTypeName), std::move(options));
}

}  // namespace DEZuri
