/*
 * Adds up scaled frame time while active and hands the running total to its callbacks.
 * StartCounter sets the total, Update grows and reports it, and StopCounter reports it a last time
 * through OnEnd.
 */
#include "toolkit/core/timing/RQTimeCounter.h"

#include "platform/device/Time.h"

namespace RQTools {
namespace {

const RQTimeCounter::TimeCallback c_NoCallback;

}  // namespace

const RQTimeCounter::TimeCallback& RQTimeCounter::SetValue() const noexcept {
  return m_SetValue ? *m_SetValue : c_NoCallback;
}

void RQTimeCounter::SetSetValue(TimeCallback callback) {
  m_SetValue = callback ? std::make_shared<const TimeCallback>(std::move(callback)) : nullptr;
}

const RQTimeCounter::TimeCallback& RQTimeCounter::OnEnd() const noexcept {
  return m_OnEnd ? *m_OnEnd : c_NoCallback;
}

void RQTimeCounter::SetOnEnd(TimeCallback callback) {
  m_OnEnd = callback ? std::make_shared<const TimeCallback>(std::move(callback)) : nullptr;
}

void RQTimeCounter::StartCounter(float startTime) {
  if (!RQActive()) SetRQActive(true);
  m_StartTime = startTime;
  m_Time = startTime;
}

void RQTimeCounter::StopCounter() {
  // The flag is cleared before OnEnd runs, so a callback that calls StartCounter leaves the
  // counter running.
  if (RQActive()) SetRQActive(false);
  if (m_OnEnd) {
    const std::shared_ptr<const TimeCallback> onEnd = m_OnEnd;
    (*onEnd)(m_Time);
  }
}

void RQTimeCounter::Update() {
  RQObject::Update();
  // Started at 10, two frames of 0.02 s report 10.02 and then 10.04.
  m_Time += Platform::Time::DeltaTime();
  if (m_SetValue) {
    const std::shared_ptr<const TimeCallback> setValue = m_SetValue;
    (*setValue)(m_Time);
  }
}

}  // namespace RQTools
