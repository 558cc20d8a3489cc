#pragma once
// ContinuousGesture: a gesture component that turns the tracked finger into step-wise directional
// moves, one per Move() pixels travelled, and a lift without a move into a short, medium or long tap.
// Invariants: Gesture() holds at most one output per update: LeftMove, RightMove, UpMove or DownMove
// when the finger went Move() pixels beyond the reference (only FirstMoveCoef() of that for the first
// step), StationaryMove once when it stops after moving, ShortTap, MediumTap or LongTap when it lifts
// without having moved (by the seconds it was updated: under c_MediumTapTime, under c_LongTapTime, or
// more). After a move the reference advances Move() pixels towards the finger, so a long drag gives
// one move per Move() pixels, frame after frame.
// Ownership: a child of the Durazad instance (GestureBaseComponent). Main thread only.
// Failures: ComputeMoveFromHeightSubdivision and SetHeightSubdivision refuse counts of 0 or less with
// an Error line and keep Move() and the subdivision as they were.

#include "toolkit/core/base/Enum.h"
#include "toolkit/frame/input/GestureBaseComponent.h"

namespace RQTools {

RQ_ENUM(RQTools, EContinuousGesture, int, None = 0, StationaryMove = 1, LeftMove = 2, RightMove = 3, UpMove = 4,
        DownMove = 5, ShortTap = 6, MediumTap = 7, LongTap = 8)

class ContinuousGesture : public GestureBaseComponent {
  RQ_DYNAMIC_TYPE_NAME(RQTools, ContinuousGesture)

 public:
  using Vector3 = Platform::Vector3;
  using GestureBaseComponent::OnUpdateTouch;

  static constexpr float c_MediumTapTime = 0.28f;  // seconds
  static constexpr float c_LongTapTime = 0.5f;

  // The base's, then Move() = the input manager's density / 4.
  void Initialize() override;
  // Gesture() = None; Move() from the height when asked; then the base's update.
  void Update() override;

  EContinuousGesture Gesture() const noexcept { return m_Gesture; }
  void SetGesture(EContinuousGesture gesture) noexcept { m_Gesture = gesture; }
  int HeightSubdivision() const noexcept { return m_HeightSubdivision; }
  // At least 1: 0 or less is refused with an Error line.
  void SetHeightSubdivision(int subdivision);
  bool ComputeMoveFromHeight() const noexcept { return m_ComputeMoveFromHeight; }
  void SetComputeMoveFromHeight(bool compute) noexcept { m_ComputeMoveFromHeight = compute; }
  float FirstMoveCoef() const noexcept { return m_FirstMoveCoef; }
  void SetFirstMoveCoef(float coef) noexcept { m_FirstMoveCoef = coef; }
  // Degrees: directions are turned by -Rotation() before they are tested (a screen held sideways),
  // and so is the lift position about the zone's centre.
  float Rotation() const noexcept { return m_Rotation; }
  void SetRotation(float degrees) noexcept { m_Rotation = degrees; }
  // The step length in pixels: a quarter inch at start (the input manager's density / 4), or, with
  // ComputeMoveFromHeight(), the screen height / HeightSubdivision() (whole pixels) at every update.
  float Move() const noexcept { return m_Move; }

  // Move() = screen height / eltCount in whole pixels; 0 or less is refused with an Error line.
  void ComputeMoveFromHeightSubdivision(int eltCount);
  // Ends the first step: Gesture() = g.
  void SetMoveGesture(EContinuousGesture g) noexcept;
  // `v` turned by -Rotation() degrees, keeping its length; a vector of length 0.0001 or less as it is.
  Vector2 RotateDir(Vector2 v) const;
  // `pos` turned the same way about `center`, in x and y.
  Vector2 RotatePos(Vector3 pos, Vector3 center) const;

 protected:
  void OnEnterTouch(const STouch& touch) override;
  bool OnUpdateTouch(Vector2 dir) override;
  void SetLastPosition(const STouch& touch, Vector2 dir) override;
  void OnLeaveTouch(Vector2 constraintRelativePos) override;

 private:
  // Move() from the screen height; `operation` names the caller in the refusal line.
  void MoveFromHeight(int eltCount, const char* operation);

  float m_Timer = 0.0f;  // seconds the finger was updated
  bool m_FirstMove = false;
  float m_FirstMoveCoef = 0.5f;
  EContinuousGesture m_Gesture = EContinuousGesture::None;
  bool m_ComputeMoveFromHeight = false;
  int m_HeightSubdivision = 10;
  float m_Move = 25.0f;  // pixels, until Initialize
  float m_Rotation = 0.0f;
};

}  // namespace RQTools
