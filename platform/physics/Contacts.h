#pragma once
// Contacts: the pairs of colliders that touch after each physics step's body motion, the push-out of
// bodies from what stops them, and the collision and trigger notices to the scripts of both objects.
//
// Invariants: a pair is two enabled colliders of objects active in the hierarchy whose layers meet
// (Physics::GetIgnoreLayerCollision), one at least with a Rigidbody on its object or an ancestor, not
// both of one body, that overlap or touch: a sphere and a box exactly (the box as placed, turned or
// not), other shapes by their world bounds (Collider::WorldBounds). A solid pair of a
// simulated body and a collider without body or of a kinematic one pushes the body out along the
// shallowest of its unfrozen axes and removes its velocity into the surface. A pair that starts or ends
// sends Enter or Exit (Trigger when one was a trigger at the start) to both objects, the other collider
// as argument; exits first, each in pair order. Notices go to the listener too (Headless records them).
// Ownership: the pairs are statics, dropped without notices by Reset (Engine::Reset). Main thread only.

#include <cstddef>
#include <functional>
#include <string>

#include "platform/base/Ref.h"
#include "platform/render/Collider.h"

namespace Platform {

enum class EContactNotice { CollisionEnter, CollisionExit, TriggerEnter, TriggerExit };

// One notice as it was sent: to the object `receiver` (named receiverName), about `other`.
struct ContactNotice {
  EContactNotice kind = EContactNotice::CollisionEnter;
  ObjectRef receiver;
  std::string receiverName;
  Ref<Collider> other;
  std::string otherName;
};

class Contacts {
 public:
  Contacts() = delete;

  // After Physics::Simulate in each physics step (Engine::RunFrame).
  static void Step();
  // The pairs in contact after the last step.
  static std::size_t PairCount() noexcept;
  // Called with every notice sent; an empty function sets none. Kept by Reset.
  using NoticeListener = std::function<void(const ContactNotice&)>;
  static void SetNoticeListener(NoticeListener listener);
  static void Reset() noexcept;
};

}  // namespace Platform
