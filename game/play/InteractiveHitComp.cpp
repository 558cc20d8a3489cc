/*
 * Polls the touch state late in the frame and turns a tap into at most one OnHit call. The tests
 * run in order (touch, camera glide, map camera, ray, collider, owner), and the first that fails
 * ends the work; a dropped tap is not kept for a later frame.
 */
#include "game/play/InteractiveHitComp.h"

#include <limits>

#include "game/camera/CameraController.h"
#include "game/data/ERoot.h"
#include "game/map/HitableObject.h"
#include "platform/physics/Physics.h"
#include "platform/scene/GameObject.h"
#include "toolkit/frame/input/Durazad.h"

namespace DEZuri {

namespace {

// One touch, lifted this frame, never moved beyond the input layer's tolerance.
bool IsTap() {
  using RQTools::Durazad;
  // Two fingers never make a tap, even if one lifts; the count also guards the access to element
  // 0.
  if (Durazad::TouchCount() != 1) return false;
  const Durazad::STouch& touch = Durazad::Touches()[0];
  return touch.Phase == Durazad::EPhase::Leave && !touch.Moved;
}

}  // namespace

void InteractiveHitComp::LateUpdate() {
  RQObject::LateUpdate();
  if (!IsTap()) return;
  if (CameraController::IsMoving()) {
    if (!CameraController::MoveIsStoppable()) return;
    CameraController::StopMove();
  }
  const Platform::Ref<Platform::Camera> camera = CameraController::Camera();
  if (!camera) return;
  const Platform::Vector2 position = RQTools::Durazad::Touches()[0].Position;
  const Platform::Ray ray = camera->ScreenPointToRay({position.x, position.y, 0.0f});
  // The shift turns the layer number into a one-bit mask: layer 8 would give 256.
  const std::optional<Platform::RaycastHit> hit =
      Platform::Physics::Raycast(ray.origin, ray.direction, std::numeric_limits<float>::max(),
                                 1 << static_cast<int>(ELayer::Interactive));
  if (!hit || !hit->collider) return;
  const Platform::ObjectRef object = hit->collider->GameObject();
  if (!object) return;
  if (const Platform::Ref<HitableObject> hitable = object->GetScriptInParent<HitableObject>())
    hitable->OnHit(object, false);
}

}  // namespace DEZuri
