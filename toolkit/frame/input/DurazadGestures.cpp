// Durazad: the built-in recogniser of taps (single, double, triple, long), swipes and pinches, run on
// the final touches after all reading of the frame. One gesture per touch: once one fires, the
// recogniser waits for every finger to lift.

#include <limits>

#include "platform/device/Input.h"
#include "platform/device/Time.h"
#include "toolkit/core/base/FloatToInt.h"
#include "toolkit/core/math/Matht.h"
#include "toolkit/core/value/Value.h"
#include "toolkit/frame/input/Durazad.h"

namespace RQTools {
namespace {

using Platform::Input;

constexpr float c_SwipeDirection = 0.8f;  // a swipe's unit vector beyond this on an axis
constexpr float c_PinchOutRatio = 1.5f;   // of the squared base distance
constexpr float c_PinchInRatio = 0.75f;

float SquareDistance(Platform::Vector2 a, Platform::Vector2 b) {
  return Matht::SquareDistXY(Platform::ToVector3(a), Platform::ToVector3(b));
}

}  // namespace

void Durazad::UpdateGesture() {
  if (!m_UseGest) return;
  m_FiredGesture = EFiringGesture::None;
  m_GestureInfo = EGestureInfos::None;
  const Vector2 p0 = m_FinalTouches[0].Position;
  const Vector2 p1 = m_FinalTouches[1].Position;

  switch (m_GestureState) {
    case EGestureStates::Freeing:
      if (m_TouchCount == 0) m_GestureState = EGestureStates::Waiting;
      break;
    case EGestureStates::Waiting:
      if (m_TouchCount == 1)
        m_GestureState = EGestureStates::InitSingle;
      else if (m_TouchCount == 2)
        m_GestureState = EGestureStates::InitDouble;
      else if (m_TouchCount == 0)
        WaitingStep();
      break;
    case EGestureStates::InitSingle:
      OneFingerStart(p0);
      break;
    case EGestureStates::TrackingSingle:
      OneFingerUpdate(p0);
      break;
    case EGestureStates::InitDouble:
      TwoFingerStart(p0, p1);
      break;
    case EGestureStates::TrackingDouble:
      TwoFingerUpdate(p0, p1);
      break;
    case EGestureStates::Analysing:
      break;
  }

  // Keyboard stand-ins for the pinches, on every platform; I wins over O.
  if (Input::GetKeyDown(EKeyCode::O)) FireGesture(EFiringGesture::PinchOut);
  if (Input::GetKeyDown(EKeyCode::I)) FireGesture(EFiringGesture::PinchIn);
  if (m_FiredGesture != EFiringGesture::None) m_GestureState = EGestureStates::Freeing;

  if (m_GestureInfo == EGestureInfos::LongTapEnd) {
    m_TouchDelay = 0.0f;
    m_LongTapTrackOn = false;
  } else if (m_GestureInfo == EGestureInfos::LongTapStart) {
    m_LongTapTrackOn = true;
  }

  if (m_FiredGesture != EFiringGesture::None) OnGestureRecognized().Raise(m_FiredGesture, Value());
}

void Durazad::FireGesture(EFiringGesture g) {
  m_TapCount = 0;
  m_FiredGesture = g;
}

void Durazad::WaitingStep() {
  if (m_TapCount < 1 || Platform::Time::GameTime() - m_LastTap <= m_DoubleTimeDelay) return;
  switch (m_TapCount) {
    case 1:
      FireGesture(EFiringGesture::SingleTap);
      break;
    case 2:
      FireGesture(EFiringGesture::DoubleTap);
      break;
    case 3:
      FireGesture(EFiringGesture::TripleTap);
      break;
    default:
      break;
  }
  m_TapCount = 0;
}

void Durazad::OneFingerStart(Vector2 p) {
  const float now = Platform::Time::GameTime();
  float tolerance = m_ContinuousFingerTolerance;
  if (tolerance > c_FingerToleranceBase) tolerance *= 0.5f;
  if (now - m_LastTap >= m_DoubleTimeDelay) {
    ++m_TapCount;  // a new series
  } else if (SquareDistance(m_Finger0StartPos, p) < tolerance * static_cast<float>(m_DBTapDistTrigger)) {
    ++m_TapCount;  // a quick repeat near the last tap
  }
  if (m_LongTapTrackOn) m_GestureInfo = EGestureInfos::LongTapEnd;
  m_TouchDelay = 0.0f;
  m_GestureState = EGestureStates::TrackingSingle;
  m_Finger0StartPos = p;
  m_LastTap = now;
}

void Durazad::OneFingerUpdate(Vector2 p) {
  if (m_TouchCount == 0) {
    m_GestureState = EGestureStates::Waiting;
    m_GestureInfo = EGestureInfos::LongTapEnd;
    return;
  }
  if (m_TouchCount == 2) {
    m_GestureState = EGestureStates::InitDouble;
    m_GestureInfo = EGestureInfos::LongTapEnd;
    return;
  }
  if (m_TouchCount != 1) return;

  const int d = TruncateToInt(SquareDistance(m_Finger0StartPos, p));
  if (d > m_MaxDistTrigger) {
    // A swipe; a diagonal within the cone of no axis fires nothing and is tried again next frame.
    if (m_LongTapTrackOn) m_GestureInfo = EGestureInfos::LongTapEnd;
    const Vector2 v = Platform::Normalized(p - m_Finger0StartPos);
    if (v.x < -c_SwipeDirection)
      FireGesture(EFiringGesture::LeftMove);
    else if (v.x > c_SwipeDirection)
      FireGesture(EFiringGesture::RightMove);
    if (v.y > c_SwipeDirection)
      FireGesture(EFiringGesture::UpMove);
    else if (v.y < -c_SwipeDirection)
      FireGesture(EFiringGesture::DownMove);
  } else if (d < m_MinDistTrigger) {
    // Resting: a long press builds up.
    m_TouchDelay += Platform::Time::DeltaTime();
    if (m_TouchDelay >= m_LongTouchMinDelay) m_GestureInfo = EGestureInfos::LongTapStart;
    if (m_TouchDelay >= m_LongTouchDelay) {
      FireGesture(EFiringGesture::LongTap);
      m_GestureInfo = EGestureInfos::LongTapEnd;
    }
    // The two delays are fixed, 0.5 s apart.
    m_LongTouchInfoValue = (Platform::Time::GameTime() - m_LastTap - m_LongTouchMinDelay) /
                           (m_LongTouchDelay - m_LongTouchMinDelay);
  } else if (m_LongTapTrackOn) {
    m_GestureInfo = EGestureInfos::LongTapEnd;
  }
}

void Durazad::TwoFingerStart(Vector2 p0, Vector2 p1) {
  m_Finger0StartPos = p0;
  m_FingersBaseDist = TruncateToInt(SquareDistance(p0, p1));
  m_GestureState = EGestureStates::TrackingDouble;
  m_GestureInfo = EGestureInfos::PinchStart;
}

void Durazad::TwoFingerUpdate(Vector2 p0, Vector2 p1) {
  if (m_TouchCount != 2) {
    m_GestureInfo = EGestureInfos::PinchEnd;
    m_GestureState = EGestureStates::Waiting;
    return;
  }
  const float s = SquareDistance(p0, p1);
  const auto base = static_cast<float>(m_FingersBaseDist);
  if (m_FingersBaseDist != 0)
    m_PinchValue = s / base;
  else  // fingers that began at one point: an infinite ratio, undefined while they stay there
    m_PinchValue =
        s > 0.0f ? std::numeric_limits<float>::infinity() : std::numeric_limits<float>::quiet_NaN();
  if (s > c_PinchOutRatio * base)
    FireGesture(EFiringGesture::PinchOut);
  else if (s < c_PinchInRatio * base)
    FireGesture(EFiringGesture::PinchIn);
}

}  // namespace RQTools
