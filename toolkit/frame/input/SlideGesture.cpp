#include "toolkit/frame/input/SlideGesture.h"

namespace RQTools {
namespace {

constexpr float c_MinSqrMove = 0.0001f;

}  // namespace

void SlideGesture::Update() {
  m_Gesture = ESlideGesture::None;
  GestureBaseComponent::Update();
}

bool SlideGesture::OnUpdateTouch(Vector2 dir) {
  m_SlideDirection = dir;
  m_Gesture = Platform::SqrMagnitude(dir) > c_MinSqrMove ? ESlideGesture::Move : ESlideGesture::StationaryMove;
  // Always a move, so the reference follows the finger and the next direction is one frame's.
  return true;
}

void SlideGesture::OnLeaveTouch(Vector2 constraintRelativePos) {
  GestureBaseComponent::OnLeaveTouch(constraintRelativePos);
  m_Gesture = ESlideGesture::Leave;
}

}  // namespace RQTools
