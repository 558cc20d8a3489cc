/*
 * Answers the camera's questions about the current level through installed callbacks, kept in one
 * class-wide set. Each getter calls its callback, or returns a fixed default when that one is
 * empty.
 */
#include "game/camera/CameraLevelDesign.h"

#include <utility>

#include "toolkit/core/base/ClassResets.h"

namespace DEZuri {

namespace {

CameraLevelDesign& Hooks() {
  return RQTools::ClassState<CameraLevelDesign, &CameraLevelDesign::ResetState>();
}

}  // namespace

void CameraLevelDesign::Install(CameraLevelDesign hooks) {
  // The whole set is replaced: a hook left empty in the new one returns to its default.
  Hooks() = std::move(hooks);
}

Platform::Vector3 CameraLevelDesign::GetStartPosition() {
  return Hooks().StartPosition ? Hooks().StartPosition() : Platform::Vector3{};
}

Platform::Vector2 CameraLevelDesign::GetOrthoSizeBounds() {
  return Hooks().OrthoSizeBounds ? Hooks().OrthoSizeBounds() : Platform::Vector2{5.0f, 25.0f};
}

float CameraLevelDesign::GetOrthoSizeMu() {
  return Hooks().OrthoSizeMu ? Hooks().OrthoSizeMu() : 0.5f;
}

bool CameraLevelDesign::GetUseColliderConstrain() {
  return Hooks().UseColliderConstrain ? Hooks().UseColliderConstrain() : false;
}

void CameraLevelDesign::ResetState() {
  Hooks() = CameraLevelDesign{};
}

}  // namespace DEZuri
