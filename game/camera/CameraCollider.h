#pragma once
// CameraCollider: the map camera's physics body on maps with camera walls. Its object (on layer
// Camera) carries a trigger shape of radius 1.5, a solid one of radius 0.5 and a body without gravity
// whose position z and rotations are frozen (constraints 120). It counts its contacts (collision and
// trigger enters add one, exits take one away) and adjusts the camera's wanted position: without
// contacts, or forced, the body moves there; in contact the body is pushed towards it at 30 times the
// gap and the camera is placed halfway between. A frame in which it was not pushed stops the body.
//
// Invariants: the shapes are sphere colliders; they meet the wall boxes exactly (Contacts).
// Ownership: a scene script; the controller holds a handle. Main thread only.
// Failures: none; without its body UpdatePosition leaves the position alone.

#include <cstdint>

#include "platform/base/Ref.h"
#include "platform/math/Vector.h"
#include "platform/physics/Rigidbody.h"
#include "toolkit/core/base/TypeName.h"
#include "toolkit/core/component/RQBehaviour.h"

namespace DEZuri {

class CameraCollider : public RQTools::RQBehaviour {
  RQ_DYNAMIC_TYPE_NAME(DEZuri, CameraCollider)

 public:
  static constexpr float c_TriggerRadius = 1.5f;
  static constexpr float c_SolidRadius = 0.5f;
  static constexpr float c_PushSpeed = 30.0f;
  static constexpr int c_Constraints = 120;

  CameraCollider() = default;

  // Adds the shapes and the body and puts the object on layer Camera (13).
  void Setup();
  void UpdatePosition(Platform::Vector3& position, bool forceNonCollidedMode);

  int CollisionCount() const noexcept { return m_CollisionCount; }
  const Platform::Ref<Platform::Rigidbody>& Body() const noexcept { return m_Rigidbody; }
  std::int64_t LastUpdateFrame() const noexcept { return m_LastUpdateFrame; }

  // Camera (13) meets only CameraWall (12), Spawned (8) only DestroyZone (9).
  static void SetLayerCollisions();

 protected:
  void OnFrame() override;
  void OnCollisionEnter(const Platform::Ref<Platform::Collider>& other) override;
  void OnCollisionExit(const Platform::Ref<Platform::Collider>& other) override;
  void OnTriggerEnter(const Platform::Ref<Platform::Collider>& other) override;
  void OnTriggerExit(const Platform::Ref<Platform::Collider>& other) override;

 private:
  Platform::Ref<Platform::Rigidbody> m_Rigidbody;
  int m_CollisionCount = 0;
  std::int64_t m_LastUpdateFrame = -1;
};

}  // namespace DEZuri
