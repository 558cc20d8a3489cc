#pragma once
// GestureBaseComponent: the shared part of the gesture components. It follows one finger of the
// input manager's final touch records and hands its life to four virtual steps: enter, update (with
// the direction from the reference position), set the reference position, and leave.
// Invariants: the component is idle (no finger, FingerId -1), tracking one finger, or invalid (Valid
// false). Idle -> tracking on an accepted Began; tracking -> idle on that finger's Leave; tracking ->
// invalid when that finger turns Invalid, or when a second finger begins in the zone under
// Invalidate; invalid -> idle once no touch is current. While invalid it reads nothing.
// Ownership: a child of the Durazad instance (DurazadComponent). Main thread only.
// Failures: none; a zone of zero width or height gives 0 on that axis in GetConstraintRelativePos.

#include <string_view>

#include "platform/math/Rect.h"
#include "platform/math/Vector.h"
#include "toolkit/core/base/Enum.h"
#include "toolkit/frame/input/DurazadComponent.h"

namespace RQTools {

// What a second finger beginning in the zone does while one is tracked.
RQ_ENUM(RQTools, ESecondTouchBehaviour, int, None = 0, Invalidate = 1, Override = 2)

class GestureBaseComponent : public DurazadComponent {
  RQ_DYNAMIC_TYPE_NAME(RQTools, GestureBaseComponent)

 public:
  using STouch = Durazad::STouch;
  using Vector2 = Platform::Vector2;

  ~GestureBaseComponent() override = 0;

  // Its own children first, then the tracking of this update. It reads Durazad::Touches(), which the
  // manager has not yet refreshed: the records are those of the previous frame. The touch count is
  // read once per update.
  void Update() override;

  // --- Settings -------------------------------------------------------------------------------------
  // x min, y min, width, height in relative screen coordinates; (0, 0, 1, 1) at first. A finger is
  // taken only when it begins inside (both edges included, a negative width or height accepted);
  // with ConstraintTouchUpdate it must also stay inside to be updated.
  const Platform::Rect& ConstraintZone() const noexcept { return m_ConstraintZone; }
  void SetConstraintZone(const Platform::Rect& zone) noexcept { m_ConstraintZone = zone; }
  bool ConstraintTouchUpdate() const noexcept { return m_ConstraintTouchUpdate; }
  void SetConstraintTouchUpdate(bool constrained) noexcept { m_ConstraintTouchUpdate = constrained; }
  ESecondTouchBehaviour SecondTouchBehaviour() const noexcept { return m_SecondTouchBehaviour; }
  void SetSecondTouchBehaviour(ESecondTouchBehaviour behaviour) noexcept { m_SecondTouchBehaviour = behaviour; }

  // --- State ----------------------------------------------------------------------------------------
  // Where the last tracked finger lifted, relative to the zone.
  Vector2 LastGesturePos() const noexcept { return m_LastGesturePos; }
  int FingerId() const noexcept { return m_FingerId; }
  bool Valid() const noexcept { return m_Valid; }
  // Stops the component until no finger is down.
  void InvalidateTouch() noexcept { m_Valid = false; }

  // --- Zone -----------------------------------------------------------------------------------------
  // The point lies between the zone's edges on both axes, edges included, in either order.
  bool FitsConstraintZone(Vector2 relativePosition) const noexcept;
  // The point in the zone's own coordinates (0..1 inside it); 0 on an axis where the zone is flat.
  Vector2 GetConstraintRelativePos(Vector2 relativePosition) const noexcept;

  // The update of one Stationary or Moved record: for the tracked finger (inside the zone when
  // ConstraintTouchUpdate), the direction from the reference position goes to the update step, and
  // a step that reports a move marks the finger moved and sets the reference position.
  void OnUpdateTouch(const STouch& touch);

 protected:
  GestureBaseComponent() = default;

  // --- The four steps -------------------------------------------------------------------------------
  // A finger is taken: a tracked one leaves first (with position zero), then the state starts afresh
  // with the finger's position as the reference.
  virtual void OnEnterTouch(const STouch& touch);
  // The tracked finger is `dir` away from the reference; true when that is a move. False here.
  virtual bool OnUpdateTouch(Vector2 dir);
  // After a move: the reference becomes the finger's position here.
  virtual void SetLastPosition(const STouch& touch, Vector2 dir);
  // The tracked finger lifted at `constraintRelativePos` (zone coordinates): it is kept and the
  // finger is forgotten.
  virtual void OnLeaveTouch(Vector2 constraintRelativePos);

  bool m_Valid = true;
  bool m_Moved = false;       // the tracked finger has produced a move
  bool m_Stationary = false;  // a move happened since the last stationary report
  Vector2 m_LastPosition;     // reference position for the next direction, in pixels
  Vector2 m_LastGesturePos;
  int m_FingerId = -1;

 private:
  void OnBeganTouch(const STouch& touch);

  Platform::Rect m_ConstraintZone{0.0f, 0.0f, 1.0f, 1.0f};
  bool m_ConstraintTouchUpdate = false;
  ESecondTouchBehaviour m_SecondTouchBehaviour = ESecondTouchBehaviour::None;
};

}  // namespace RQTools
