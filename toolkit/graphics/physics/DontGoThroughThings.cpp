/*
 * Looks ahead of a moving rigid body on each physics step and can pull it back before an obstacle.
 * The start-up call measures the collider, and the ray step uses those extents for its starting
 * point and for the correction. The body is fetched anew each step, so one that is removed or put
 * to sleep just resets the counter.
 */
#include "toolkit/graphics/physics/DontGoThroughThings.h"

#include <algorithm>

#include "platform/device/Time.h"
#include "platform/physics/Physics.h"
#include "platform/render/Collider.h"
#include "platform/scene/GameObject.h"
#include "toolkit/core/base/FloatToInt.h"
#include "toolkit/core/log/RQLog.h"

namespace RQTools {

void DontGoThroughThings::OnBegin() {
  RQBehaviour::OnBegin();
  Platform::Ref<Platform::Rigidbody> body = GameObject()->GetScript<Platform::Rigidbody>();
  if (body) Initialize(body);
}

void DontGoThroughThings::Initialize(const Platform::Ref<Platform::Rigidbody>& body) {
  const Platform::GameObject* object = body ? body->GameObject().Get() : GameObject().Get();
  const Platform::Collider* collider =
      object != nullptr ? object->GetScript<Platform::Collider>().Get() : nullptr;
  if (collider == nullptr) {
    RQLog::Log(LogCategory::c_Error, "DontGoThroughThings.Initialize() failed - no collider beside the rigid body");
    // Zero extents let the script carry on: the ray then starts at the body's own position.
    m_MinimumExtent = 0.0f;
    m_PartialExtent = 0.0f;
    return;
  }
  const Platform::Vector3 extents = collider->WorldBounds().extents;
  m_MinimumExtent = std::min({extents.x, extents.y, extents.z});
  // A smallest half size of 0.5 with skin 0.1 gives 0.45.
  m_PartialExtent = m_MinimumExtent * (1.0f - m_SkinWidth);
}

void DontGoThroughThings::OnPhysicsStep() {
  RQBehaviour::OnPhysicsStep();
  LaunchRay();
}

void DontGoThroughThings::LaunchRay() {
  Platform::Rigidbody* body = GameObject()->GetScript<Platform::Rigidbody>().Get();
  if (body == nullptr || body->IsSleeping() || body->IsKinematic()) {
    m_FramesBeforeCollision = -2;
    return;
  }
  const Platform::Vector3 velocity = body->Velocity();
  if (Platform::SqrMagnitude(velocity) <= 0.001f) return;
  const Platform::Vector3 movement = velocity * Platform::Time::DeltaTime();
  const float step = Platform::Magnitude(movement);
  const Platform::Vector3 dir = Platform::Normalized(velocity);
  // Starts one minimum extent ahead, so distances count from about the body's front and not from
  // its centre.
  const Platform::Vector3 start = body->Position() + dir * m_MinimumExtent;
  const auto hit = Platform::Physics::Raycast(start, dir, c_RayLength, m_LayerMask);
  if (!hit.has_value()) {
    m_FramesBeforeCollision = -1;
    return;
  }
  // A hit 0.7 away with a step of 0.5 gives 1.4, so 1 whole step is left.
  m_FramesBeforeCollision = TruncateToInt(static_cast<double>(Platform::Distance(hit->point, start) / step));
  // Zero whole steps means the hit lies within this step's movement. With extents 0.5 and 0.45 the
  // body is placed 0.5 + 0.4455 = 0.9455 before the hit point, against the direction of travel.
  if (m_CCD && step > m_MinimumExtent && m_FramesBeforeCollision == 0)
    body->SetPosition(hit->point - dir * m_MinimumExtent - dir * (m_PartialExtent * 0.99f));
}

}  // namespace RQTools
