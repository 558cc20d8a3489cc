/*
 * Turns the finger tracking of the base component into one gesture value that is cleared at the
 * start of each update. A touch starts the timer and the first-step state, updates compare the
 * rotated direction with the step length, and the lift picks a tap when no move took place. The
 * shared state is the step length, the timer and the first-move flag.
 */
#include "toolkit/frame/input/ContinuousGesture.h"

#include <cmath>
#include <string>

#include "platform/device/Screen.h"
#include "platform/device/Time.h"
#include "toolkit/core/engine/EngineExtensions.h"
#include "toolkit/core/log/RQLog.h"

namespace RQTools {
namespace {

constexpr float c_MinRotatedLength = 0.0001f;

bool RefuseCount(const char* operation, int count) {
  if (count > 0) return false;
  RQLog::LogRed(LogCategory::c_Error, std::string("ContinuousGesture.") + operation + "() failed - " +
                                          std::to_string(count) + " is not a count above 0");
  return true;
}

}  // namespace

void ContinuousGesture::Initialize() {
  GestureBaseComponent::Initialize();
  m_Move = Durazad::ScreenDpi() * 0.25f;
}

// The gesture is cleared and the step length refreshed before the base update, so that what the
// touch handlers set during that call remains readable until the next update.
void ContinuousGesture::Update() {
  m_Gesture = EContinuousGesture::None;
  if (m_ComputeMoveFromHeight) MoveFromHeight(m_HeightSubdivision, "Update");
  GestureBaseComponent::Update();
}

void ContinuousGesture::SetHeightSubdivision(int subdivision) {
  if (RefuseCount("HeightSubdivision", subdivision)) return;
  m_HeightSubdivision = subdivision;
}

void ContinuousGesture::ComputeMoveFromHeightSubdivision(int eltCount) {
  MoveFromHeight(eltCount, "ComputeMoveFromHeightSubdivision");
}

void ContinuousGesture::MoveFromHeight(int eltCount, const char* operation) {
  if (RefuseCount(operation, eltCount)) return;
  // The division is done before the conversion to float, so the fraction is dropped: a height of
  // 1080 over 7 gives 154. A count above the height gives 0.
  m_Move = static_cast<float>(Platform::Screen::Height() / eltCount);
}

void ContinuousGesture::SetMoveGesture(EContinuousGesture g) noexcept {
  m_FirstMove = false;
  m_Gesture = g;
}

Platform::Vector2 ContinuousGesture::RotateDir(Vector2 v) const {
  const float length = Platform::Magnitude(v);
  // The negated test also returns a vector with a NaN length unchanged, and keeps the division
  // below away from zero.
  if (!(length > c_MinRotatedLength)) return v;
  return EngineExtensions::RotateDeg(v / length, -m_Rotation) * length;
}

Platform::Vector2 ContinuousGesture::RotatePos(Vector3 pos, Vector3 center) const {
  const Vector2 turned = RotateDir(Vector2{pos.x - center.x, pos.y - center.y});
  return {turned.x + center.x, turned.y + center.y};
}

void ContinuousGesture::OnEnterTouch(const STouch& touch) {
  GestureBaseComponent::OnEnterTouch(touch);
  m_Timer = 0.0f;
  m_FirstMove = true;
}

bool ContinuousGesture::OnUpdateTouch(Vector2 dir) {
  const float k = m_FirstMove ? m_FirstMoveCoef : 1.0f;
  const Vector2 r = RotateDir(dir);
  m_Timer += Platform::Time::DeltaTime();
  // With a step of 40 and a coefficient of 0.5, the first move needs more than 20 pixels and later
  // ones more than 40.
  const float s = k * m_Move;
  EContinuousGesture move = EContinuousGesture::None;
  // Horizontal comes first, so a diagonal beyond both limits gives a left or right move.
  if (r.x > s)
    move = EContinuousGesture::RightMove;
  else if (r.x < -s)
    move = EContinuousGesture::LeftMove;
  else if (r.y > s)
    move = EContinuousGesture::UpMove;
  else if (r.y < -s)
    move = EContinuousGesture::DownMove;
  if (move != EContinuousGesture::None) {
    SetMoveGesture(move);
    return true;
  }
  if (m_Stationary) {
    // One stationary report when the finger stops after moving.
    m_Stationary = false;
    m_Gesture = EContinuousGesture::StationaryMove;
    return false;
  }
  return static_cast<int>(m_Gesture) >= static_cast<int>(EContinuousGesture::LeftMove);
}

void ContinuousGesture::SetLastPosition(const STouch& touch, Vector2 dir) {
  (void)dir;
  // A zero direction (the finger on the reference) leaves the reference where it is.
  m_LastPosition = m_LastPosition + Platform::Normalized(touch.Position - m_LastPosition) * m_Move;
}

void ContinuousGesture::OnLeaveTouch(Vector2 constraintRelativePos) {
  if (!m_Moved) {
    // The limits belong to the longer tap: exactly 0.28 seconds is already a medium tap.
    if (m_Timer < c_MediumTapTime)
      m_Gesture = EContinuousGesture::ShortTap;
    else if (m_Timer < c_LongTapTime)
      m_Gesture = EContinuousGesture::MediumTap;
    else
      m_Gesture = EContinuousGesture::LongTap;
  }
  m_LastGesturePos = RotatePos(Vector3{constraintRelativePos.x, constraintRelativePos.y, 0.0f},
                               Vector3{0.5f, 0.5f, 0.0f});
  m_FingerId = -1;
}

}  // namespace RQTools
