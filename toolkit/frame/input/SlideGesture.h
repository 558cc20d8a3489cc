#pragma once
// SlideGesture: a gesture component that reports the tracked finger's movement of each frame.
//
// Invariants: Gesture() is reset to None at the start of every update; for the tracked finger it is
// then Move (the finger moved since the previous frame: a squared length above 0.0001) or
// StationaryMove (it rested) in each update frame, and Leave in the frame it lifts. Direction() is
// the last movement (pixels since the previous frame) and LastPostion() the finger's position, which
// follows the finger every frame.
// Ownership: a child of the Durazad instance (GestureBaseComponent); nothing in the toolkit adds one.
// Main thread only.
// Failures: none.

#include "toolkit/core/base/Enum.h"
#include "toolkit/frame/input/GestureBaseComponent.h"

namespace RQTools {

RQ_ENUM(RQTools, ESlideGesture, int, None = 0, Move = 1, StationaryMove = 2, Leave = 3)

class SlideGesture : public GestureBaseComponent {
  RQ_DYNAMIC_TYPE_NAME(RQTools, SlideGesture)

 public:
  using GestureBaseComponent::OnUpdateTouch;

  // Gesture() = None, then the base's update.
  void Update() override;

  ESlideGesture Gesture() const noexcept { return m_Gesture; }
  Vector2 Direction() const noexcept { return m_SlideDirection; }
  // The tracked finger's position (spelled as the toolkit has always spelled it).
  Vector2 LastPostion() const noexcept { return m_LastPosition; }

 protected:
  bool OnUpdateTouch(Vector2 dir) override;
  void OnLeaveTouch(Vector2 constraintRelativePos) override;

 private:
  Vector2 m_SlideDirection;
  ESlideGesture m_Gesture = ESlideGesture::None;
};

}  // namespace RQTools
