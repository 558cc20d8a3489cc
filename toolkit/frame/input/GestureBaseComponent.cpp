/*
 * Turns the manager's touch records into the life of one tracked finger. Update routes the records
 * by phase: a begin passes through OnBeganTouch, which decides whether the finger is taken, and a
 * move through the record form of OnUpdateTouch, which filters by finger and zone before it calls
 * the virtual step. m_FingerId and m_Valid carry the state between updates, so an overriding enter
 * or leave step must call the base one or keep them itself.
 */
#include "toolkit/frame/input/GestureBaseComponent.h"

#include <algorithm>

namespace RQTools {
namespace {

bool Between(float value, float a, float b) noexcept {
  return value >= std::min(a, b) && value <= std::max(a, b);
}

// Where `value` stands from `from` to `to`, 0 when the two are the same.
float Fraction(float value, float from, float to) noexcept {
  const float span = to - from;
  // The signed span lets a reversed zone work: 0.25 from 1 to 0 gives -0.75 / -1 = 0.75. Nothing
  // is clamped, so a value outside the range gives a result below 0 or above 1.
  return span != 0.0f ? (value - from) / span : 0.0f;
}

}  // namespace

GestureBaseComponent::~GestureBaseComponent() = default;

void GestureBaseComponent::Update() {
  RQObject::Update();
  const int count = Durazad::TouchCount();
  if (count == 0) {
    if (!m_Valid) {
      m_Valid = true;
      // Invalidation leaves the old finger id in place and runs no leave step; the id is dropped
      // only here.
      m_FingerId = -1;
    }
    return;
  }
  if (!m_Valid) return;

  const Durazad::TouchArray& touches = Durazad::Touches();
  for (int i = 0; i < count && i < Durazad::c_MaxTouchCount; ++i) {
    // A copy: a step may reach the manager, whose array is rewritten in place.
    const STouch touch = touches[static_cast<std::size_t>(i)];
    switch (touch.Phase) {
      case Durazad::EPhase::Began:
        OnBeganTouch(touch);
        break;
      case Durazad::EPhase::Stationary:
      case Durazad::EPhase::Moved:
        OnUpdateTouch(touch);
        break;
      case Durazad::EPhase::Leave:
        if (touch.FingerID == m_FingerId) OnLeaveTouch(GetConstraintRelativePos(touch.RelativePosition));
        break;
      case Durazad::EPhase::Invalid:
        if (touch.FingerID == m_FingerId) m_Valid = false;
        break;
      case Durazad::EPhase::InvalidLeave:
      case Durazad::EPhase::None:
        break;
    }
    // An invalid component reads nothing more until every finger has lifted.
    if (!m_Valid) return;
  }
}

void GestureBaseComponent::OnBeganTouch(const STouch& touch) {
  // The zone test comes first, so a second finger beginning outside neither invalidates nor
  // replaces the tracked one.
  if (!FitsConstraintZone(touch.RelativePosition)) return;
  if (m_FingerId != -1) {
    switch (m_SecondTouchBehaviour) {
      case ESecondTouchBehaviour::Invalidate:
        m_Valid = false;
        return;
      case ESecondTouchBehaviour::Override:
        break;
      case ESecondTouchBehaviour::None:
      default:
        return;
    }
  }
  OnEnterTouch(touch);
}

void GestureBaseComponent::OnUpdateTouch(const STouch& touch) {
  if (touch.FingerID != m_FingerId) return;
  if (m_ConstraintTouchUpdate && !FitsConstraintZone(touch.RelativePosition)) return;
  // Measured from the reference, not the previous frame, so small steps add up while the virtual
  // step returns false: reference x 100, then 103 and 106, gives 3, then 6.
  const Vector2 dir = touch.Position - m_LastPosition;
  if (!OnUpdateTouch(dir)) return;
  m_Moved = true;
  m_Stationary = true;
  SetLastPosition(touch, dir);
}

bool GestureBaseComponent::FitsConstraintZone(Vector2 relativePosition) const noexcept {
  const Platform::Rect& zone = m_ConstraintZone;
  return Between(relativePosition.x, zone.x, zone.XMax()) && Between(relativePosition.y, zone.y, zone.YMax());
}

Platform::Vector2 GestureBaseComponent::GetConstraintRelativePos(Vector2 relativePosition) const noexcept {
  const Platform::Rect& zone = m_ConstraintZone;
  return {Fraction(relativePosition.x, zone.x, zone.XMax()), Fraction(relativePosition.y, zone.y, zone.YMax())};
}

void GestureBaseComponent::OnEnterTouch(const STouch& touch) {
  // Must run before the new finger is stored, since the base leave step resets m_FingerId to -1.
  if (m_FingerId != -1) OnLeaveTouch(Vector2{});
  m_Stationary = false;
  m_Valid = true;
  m_Moved = false;
  m_LastPosition = touch.Position;
  m_FingerId = touch.FingerID;
}

bool GestureBaseComponent::OnUpdateTouch(Vector2 dir) {
  (void)dir;
  return false;
}

void GestureBaseComponent::SetLastPosition(const STouch& touch, Vector2 dir) {
  (void)dir;
  m_LastPosition = touch.Position;
}

void GestureBaseComponent::OnLeaveTouch(Vector2 constraintRelativePos) {
  m_LastGesturePos = constraintRelativePos;
  m_FingerId = -1;
}

}  // namespace RQTools
