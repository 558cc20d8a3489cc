/*
 * Moves an offset between random points of a sphere, driven by two child timers. The shake timer
 * carries each movement: its values interpolate the offset, and its end calls SelectDestination,
 * which starts the next movement. The overall timer moves nothing; its end only sets m_Stop, which
 * the next SelectDestination reads to begin the return to zero.
 */
#include "toolkit/core/timing/RQShaker.h"

#include <algorithm>
#include <utility>

#include "platform/math/Random.h"

namespace RQTools {

namespace {

const RQShaker::Action c_NoAction;

// A child timer that ends silently when it is shut down, so that no movement starts on a timer being
// taken down.
std::shared_ptr<RQTimer> AddQuietTimer(RQObject& owner) {
  std::shared_ptr<RQTimer> timer = owner.AddRQComponent<RQTimer>(true);
  if (timer) timer->SetCallOnEndAtShutdown(false);
  return timer;
}

}  // namespace

void RQShaker::Initialize() {
  RQObject::Initialize();
  m_OverallTimer = AddQuietTimer(*this);
  m_ShakeTimer = AddQuietTimer(*this);
  if (!m_OverallTimer || !m_ShakeTimer) return;  // a tree restored without its list; logged
  m_OverallTimer->SetOnEnd([this] { OnOverallEnd(); });
  m_OverallTimer->StartTimer(1.0f, ETimerStyle::Linear, true, EDeltaTime::Scaled);
  m_ShakeTimer->SetSetValue([this](float v) { SetValue(v); });
  m_ShakeTimer->SetOnEnd([this] { SelectDestination(); });
  m_ShakeTimer->StartTimer(1.0f, ETimerStyle::Linear, true, EDeltaTime::Scaled);
}

void RQShaker::Shake(float time, float amplitude) {
  if (!m_OverallTimer || !m_ShakeTimer) return;
  if (m_OverallTimer->IsRunning()) m_OverallTimer->StopTimer(false);
  if (m_ShakeTimer->IsRunning()) m_ShakeTimer->StopTimer(false);
  m_Amplitude = amplitude;
  // Cleared before the overall timer starts, since a time of 0 ends that timer inside StartTimer:
  // m_Stop is then true again and the first movement is already the settling one.
  m_Stop = false;
  m_Ended = false;
  m_OverallTimer->StartTimer(time, ETimerStyle::Linear, true, EDeltaTime::Scaled);
  SelectDestination();
}

void RQShaker::SelectDestination() {
  if (m_Ended) {
    if (m_OnShakeEnd) {
      // Emptied before the call, so a handler set from inside it is kept for the next shake.
      const std::shared_ptr<const Action> handler = std::move(m_OnShakeEnd);  // raised once, then dropped
      (*handler)();
    }
    return;
  }
  m_LastPosition = m_Destination;
  m_Destination =
      m_Stop ? Vector3::Zero : Platform::Normalized(Platform::Random::InsideUnitSphere()) * m_Amplitude;
  const float duration = m_Stop ? c_SettleTime : Platform::Random::Range(c_MinMoveTime, c_MaxMoveTime);
  // Halfway through, the remaining 0.5 squares to 0.25, so the offset is already 75% of the way.
  m_ShakeTimer->StartTimer(duration, ETimerStyle::Square, true, EDeltaTime::Scaled);
  // Set only once the settling movement has begun; the end of that movement comes back here and
  // raises the handler.
  m_Ended = m_Stop;
}

void RQShaker::SetValue(float v) {
  m_Offset = m_LastPosition + (m_Destination - m_LastPosition) * std::clamp(v, 0.0f, 1.0f);
}

void RQShaker::OnOverallEnd() {
  m_Stop = true;
}

const RQShaker::Action& RQShaker::OnShakeEnd() const noexcept {
  return m_OnShakeEnd ? *m_OnShakeEnd : c_NoAction;
}

void RQShaker::SetOnShakeEnd(Action handler) {
  m_OnShakeEnd = handler ? std::make_shared<const Action>(std::move(handler)) : nullptr;
}

}  // namespace RQTools
