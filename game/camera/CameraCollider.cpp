/*
 * Keeps the map camera from passing through walls by steering a physics body and correcting the
 * wanted position. Contact callbacks maintain a count, UpdatePosition chooses between free
 * movement and pushing by that count, and OnFrame ends a push that was not renewed. Setup must run
 * first, since it creates the body the others use.
 */
#include "game/camera/CameraCollider.h"

#include "game/data/ERoot.h"
#include "platform/device/Time.h"
#include "platform/physics/Physics.h"
#include "platform/render/RoundColliders.h"
#include "platform/scene/GameObject.h"

namespace DEZuri {

namespace {

void AddShape(Platform::GameObject& object, float radius, bool trigger) {
  Platform::Ref<Platform::SphereCollider> shape = object.AddScript<Platform::SphereCollider>();
  shape->SetRadius(radius);
  shape->SetIsTrigger(trigger);
}

}  // namespace

void CameraCollider::Setup() {
  Platform::GameObject* object = GameObject().Get();
  if (object == nullptr) return;
  AddShape(*object, c_TriggerRadius, true);
  AddShape(*object, c_SolidRadius, false);
  m_Rigidbody = object->AddScript<Platform::Rigidbody>();
  m_Rigidbody->SetUseGravity(false);
  m_Rigidbody->SetIsKinematic(false);
  m_Rigidbody->SetConstraints(c_Constraints);
  object->SetLayer(static_cast<int>(ELayer::Camera));
}

// The position is both input and output: it is changed only while in contact, and a free move
// leaves it as asked.
void CameraCollider::UpdatePosition(Platform::Vector3& position, bool forceNonCollidedMode) {
  Platform::Rigidbody* body = m_Rigidbody.Get();
  if (body == nullptr) return;
  if (m_CollisionCount <= 0 || forceNonCollidedMode) {
    body->MovePosition(position);
    return;
  }
  const Platform::Vector3 bodyPosition = body->Position();
  // With the body at x 1 and the camera wanted at x 2, the push speed is 30 and the camera is
  // placed at 1.5.
  Platform::Vector3 velocity = (position - bodyPosition) * c_PushSpeed;
  velocity.z = 0.0f;
  body->SetVelocity(velocity);
  position = (position + bodyPosition) * 0.5f;
  // Stamps the frame so that OnFrame does not cancel this push within the same frame.
  m_LastUpdateFrame = Platform::Time::FrameCount();
}

void CameraCollider::OnFrame() {
  RQBehaviour::OnFrame();
  Platform::Rigidbody* body = m_Rigidbody.Get();
  // Without this, the body would keep drifting at the speed of its last push.
  if (body != nullptr && m_LastUpdateFrame != Platform::Time::FrameCount()) body->SetVelocity({});
}

// One wall can count twice, through the trigger and the solid shape, so the camera is free again
// only once both have left.
void CameraCollider::OnCollisionEnter(const Platform::Ref<Platform::Collider>&) {
  ++m_CollisionCount;
}

void CameraCollider::OnCollisionExit(const Platform::Ref<Platform::Collider>&) {
  --m_CollisionCount;
}

void CameraCollider::OnTriggerEnter(const Platform::Ref<Platform::Collider>&) {
  ++m_CollisionCount;
}

void CameraCollider::OnTriggerExit(const Platform::Ref<Platform::Collider>&) {
  --m_CollisionCount;
}

void CameraCollider::SetLayerCollisions() {
  const int camera = static_cast<int>(ELayer::Camera);
  const int spawned = static_cast<int>(ELayer::Spawned);
  for (int layer = 0; layer < Platform::Physics::c_LayerCount; ++layer) {
    // The last argument means "ignore", so it is false, and contact stays on, only for the one
    // layer named.
    Platform::Physics::IgnoreLayerCollision(camera, layer, layer != static_cast<int>(ELayer::CameraWall));
    Platform::Physics::IgnoreLayerCollision(spawned, layer, layer != static_cast<int>(ELayer::DestroyZone));
  }
}

}  // namespace DEZuri
