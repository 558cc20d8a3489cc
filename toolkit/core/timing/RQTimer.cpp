/*
 * Counts a remaining fraction down from 1 and turns it into an eased value for a callback.
 * StartTimer sets the fraction and reports a first value, Update lowers it and reports again, and
 * StopTimer closes the run for the other methods too. Since the value callback may itself stop the
 * run, the active flag is tested again before a run is ended.
 */
#include "toolkit/core/timing/RQTimer.h"

#include <algorithm>
#include <cmath>

#include "platform/device/Time.h"
#include "toolkit/core/log/RQLog.h"

namespace RQTools {
namespace {

const RQTimer::ValueCallback c_NoValueCallback;
const RQTimer::EndCallback c_NoEndCallback;

}  // namespace

const RQTimer::ValueCallback& RQTimer::SetValue() const noexcept {
  return m_SetValue ? *m_SetValue : c_NoValueCallback;
}

void RQTimer::SetSetValue(ValueCallback callback) {
  m_SetValue = callback ? std::make_shared<const ValueCallback>(std::move(callback)) : nullptr;
}

const RQTimer::EndCallback& RQTimer::OnEnd() const noexcept {
  return m_OnEnd ? *m_OnEnd : c_NoEndCallback;
}

void RQTimer::SetOnEnd(EndCallback callback) {
  m_OnEnd = callback ? std::make_shared<const EndCallback>(std::move(callback)) : nullptr;
}

void RQTimer::Initialize() {
  RQObject::Initialize();
  if (RQActive()) SetRQActive(false);
}

void RQTimer::StartTimer(float time, ETimerStyle style, bool growValue, EDeltaTime deltaTime) {
  if (RQActive()) {
    RQLog::Log(LogCategory::c_Error, "RQTimer.StartTimer() failed - Timer is already running");
    return;
  }
  SetRQActive(true);
  m_GrowValue = growValue;
  m_Style = style;
  m_DeltaTime = deltaTime;
  // Written as a negation so that NaN, which fails the comparison, also ends the run here. The
  // fraction of 0 makes ApplyValue report 1 when growing, else 0.
  if (!(time > 0.0f)) {
    m_T = 0.0f;
    ApplyValue();
    // The value callback may have stopped the run already.
    if (RQActive()) StopTimer(true);
    return;
  }
  m_T = 1.0f;
  m_Time = std::max(time, c_MinimumTime);
  // Comes last, with the run fully set up, because the callback may stop it.
  ApplyValue();
}

void RQTimer::StopTimer(bool callOnEnd) {
  if (!RQActive()) {
    RQLog::Log(LogCategory::c_Error, "RQTimer.StopTimer() failed - Timer is not running");
    return;
  }
  m_T = -1.0f;
  // Cleared before OnEnd, which can then call StartTimer without being refused.
  SetRQActive(false);
  if (callOnEnd && m_OnEnd) {
    const std::shared_ptr<const EndCallback> onEnd = m_OnEnd;
    (*onEnd)();
  }
}

void RQTimer::Reset() {
  RQObject::Reset();
  if (RQActive()) StopTimer(m_CallOnEndAtReset);
}

void RQTimer::Shutdown() {
  RQObject::Shutdown();
  // The run is stopped before the callbacks are dropped, or OnEnd could not be called.
  if (RQActive()) StopTimer(m_CallOnEndAtShutdown);
  m_SetValue.reset();
  m_OnEnd.reset();
}

void RQTimer::Update() {
  RQObject::Update();
  if (m_T >= 0.0f) {
    float delta = m_DeltaTime == EDeltaTime::Unscaled ? Platform::Time::UnscaledDeltaTime()
                                                      : Platform::Time::DeltaTime();
    if (m_MaxDeltaTime > 0.0f && delta > m_MaxDeltaTime) delta = m_MaxDeltaTime;
    // In a 0.5 s run, a first frame of 0.1 s takes the fraction from 1 to 0.8.
    m_T -= delta / m_Time;  // m_Time is at least c_MinimumTime while a run goes on
  }
  ApplyValue();
  // The value callback may have stopped the run already.
  if (m_T < 0.0f && RQActive()) StopTimer(true);
}

float RQTimer::EasedValue(float t, ETimerStyle style, bool growValue) noexcept {
  // The clamp turns a last fraction such as -0.1 into 0, which gives the exact end value. For
  // SmoothStep, 0.25 becomes 0.1875 - 0.03125 = 0.15625, or 0.84375 when growing.
  float v = std::clamp(t, 0.0f, 1.0f);
  switch (style) {
    case ETimerStyle::Square:
      v = v * v;
      break;
    case ETimerStyle::SquareRoot:
      v = std::sqrt(v);
      break;
    case ETimerStyle::SmoothStep:
      v = 3.0f * v * v - 2.0f * v * v * v;
      break;
    case ETimerStyle::Linear:
      break;
  }
  return growValue ? 1.0f - v : v;
}

void RQTimer::ApplyValue() {
  if (!m_SetValue) return;
  const std::shared_ptr<const ValueCallback> setValue = m_SetValue;
  (*setValue)(EasedValue(m_T, m_Style, m_GrowValue));
}

}  // namespace RQTools
