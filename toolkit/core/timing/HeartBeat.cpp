#include "toolkit/core/timing/HeartBeat.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "toolkit/core/math/Matht.h"

namespace RQTools {

namespace {

const HeartBeat::SetValueDlg c_NoSetValue;
const HeartBeat::OnEndDlg c_NoOnEnd;

}  // namespace

// --- Life cycle ----------------------------------------------------------------------------------------

void HeartBeat::Initialize() {
  RQObject::Initialize();
  SetRQActive(false);
  m_Timer = AddRQComponent<RQTimer>(true);
  if (!m_Timer) return;  // a tree restored without its list; the failure is logged
  // A beat cut short by a shutdown ends silently: no end event, so no cycle restarts on a timer
  // that is being taken down.
  m_Timer->SetCallOnEndAtShutdown(false);
  m_Timer->SetSetValue([this](float t) { SetTimerValue(t); });
  m_Timer->SetOnEnd([this] { OnTimerEnd(); });
}

void HeartBeat::Shutdown() {
  RQObject::Shutdown();
  m_Timer.reset();
}

// --- Beating -------------------------------------------------------------------------------------------

bool HeartBeat::StartHeartBeat(float cycleTime, float pausePercent, float pauseBetweenCycles,
                               EDeltaTime deltaTime) {
  if (!m_Timer || RQActive()) return false;
  // A cycle of no length (or none at all) would end inside the timer's own start, whose end starts
  // the next cycle there again: without end for Loop -1.
  const float cycleLength = cycleTime + pauseBetweenCycles;
  if (!std::isfinite(cycleLength) || !(cycleLength > 0.0f)) return false;
  SetRQActive(true);
  m_CallOnEnd = true;
  m_CycleTime = cycleTime;
  m_PausePercent = pausePercent;
  m_PauseBetweenCycles = pauseBetweenCycles;
  m_DeltaTime = deltaTime;
  StartTimer();
  return true;
}

void HeartBeat::StopBeat(bool immediate, bool callOnEnd) {
  if (!RQActive()) return;
  m_CallOnEnd = callOnEnd;
  if (!immediate) {
    m_AskedForStop = true;
    return;
  }
  if (m_Timer && m_Timer->IsRunning()) m_Timer->StopTimer(false);
  EndHeartBeat();
}

void HeartBeat::StartTimer() {
  m_Timer->StartTimer(m_CycleTime + m_PauseBetweenCycles, ETimerStyle::Linear, true, m_DeltaTime);
}

void HeartBeat::SetTimerValue(float t) {
  if (!m_SetValue) return;
  const float u = Matht::ComputeSubT(t, 0.0f, m_CycleTime / (m_CycleTime + m_PauseBetweenCycles));
  const float pulse = PulseValue(u, m_PausePercent);
  const std::shared_ptr<const SetValueDlg> handler = m_SetValue;
  (*handler)(pulse);
}

float HeartBeat::PulseValue(float u, float pausePercent) noexcept {
  const float w = Matht::ComputeSubT(u, 0.0f, std::clamp(1.0f - pausePercent, 0.0f, 1.0f));
  const float theta = 2.0f * Matht::c_Pi * w;
  const float curve = std::fabs(std::sin(theta)) + std::sin(theta * 0.5f);
  return std::clamp(curve / c_PulseNorm, 0.0f, 1.0f);
}

void HeartBeat::OnTimerEnd() {
  if (m_RemainingLoop == 0 || m_AskedForStop) {
    EndHeartBeat();
    return;
  }
  if (m_RemainingLoop > 0) --m_RemainingLoop;
  StartTimer();
}

void HeartBeat::EndHeartBeat() {
  SetRQActive(false);
  m_AskedForStop = false;
  if (m_CallOnEnd && m_OnEnd) {
    const std::shared_ptr<const OnEndDlg> handler = m_OnEnd;
    (*handler)();
  }
}

// --- Properties ----------------------------------------------------------------------------------------

const HeartBeat::SetValueDlg& HeartBeat::SetValue() const noexcept {
  return m_SetValue ? *m_SetValue : c_NoSetValue;
}

void HeartBeat::SetSetValue(SetValueDlg handler) {
  m_SetValue = handler ? std::make_shared<const SetValueDlg>(std::move(handler)) : nullptr;
}

const HeartBeat::OnEndDlg& HeartBeat::OnEnd() const noexcept {
  return m_OnEnd ? *m_OnEnd : c_NoOnEnd;
}

void HeartBeat::SetOnEnd(OnEndDlg handler) {
  m_OnEnd = handler ? std::make_shared<const OnEndDlg>(std::move(handler)) : nullptr;
}

}  // namespace RQTools
