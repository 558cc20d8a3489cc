/*
 * Answers ray casts by going through the active colliders, and moves the bodies through one step
 * of time. Raycast filters by flags and layer mask, gets an entry distance from the box test here
 * or from the sphere and capsule colliders themselves, with a negative value for no hit, and keeps
 * the nearest. Simulate moves bodies without regard to obstacles; the contact pass that follows
 * corrects them and reads the layer matrix kept here.
 */
#include "platform/physics/Physics.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/device/Console.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/RoundColliders.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"

namespace Platform {

// Must stand before s_Gravity, which copies it: statics of one file are initialised in the order
// of their definitions.
const Vector3 Physics::c_DefaultGravity{0.0f, -9.81f, 0.0f};

namespace {

Vector3 s_Gravity = Physics::c_DefaultGravity;
bool s_QueriesHitTriggers = true;
// Bit b of row a set: layers a and b ignore each other.
std::uint32_t s_IgnoredLayers[Physics::c_LayerCount] = {};

bool IsLayer(int layer) noexcept {
  return layer >= 0 && layer < Physics::c_LayerCount;
}

bool CheckLayers(const char* operation, int layer1, int layer2) {
  if (IsLayer(layer1) && IsLayer(layer2)) return true;
  Console::Write(ELogLevel::Error, std::string("Physics.") + operation + ": layers " + std::to_string(layer1) +
                                       " and " + std::to_string(layer2) + " must lie in 0..31; ignored");
  return false;
}

Physics::CastListener& Listener() {
  static Physics::CastListener s_Listener;
  return s_Listener;
}

// Every script of type T on the objects active in the hierarchy, in search order.
template <class T>
std::shared_ptr<const std::vector<Ref<T>>> ActiveScripts() {
  return Scene::ActiveScripts<T>();
}

// The distance along the unit ray (origin, direction) at which it enters the box collider, or a
// negative value when it misses it or starts inside it.
float EnterDistance(const BoxCollider& box, const Vector3& origin, const Vector3& direction) {
  const GameObject* object = box.GameObject().Get();
  if (object == nullptr) return -1.0f;
  // In the object's own space the box is axis-aligned; a point at world distance t along the ray maps
  // to localOrigin + localDirection * t, since the placement is affine.
  const Vector3 localOrigin = object->InverseTransformPoint(origin);
  // Must not be normalised again: under a scale of 2 its length is 0.5, which keeps t in world
  // units.
  const Vector3 localDirection = object->InverseTransformVector(direction);
  // A negative size would otherwise swap lo and hi, and the parallel test below would reject every
  // origin.
  const Vector3 half{std::fabs(box.Size().x) * 0.5f, std::fabs(box.Size().y) * 0.5f,
                     std::fabs(box.Size().z) * 0.5f};
  const float o[3] = {localOrigin.x, localOrigin.y, localOrigin.z};
  const float d[3] = {localDirection.x, localDirection.y, localDirection.z};
  const float lo[3] = {box.Center().x - half.x, box.Center().y - half.y, box.Center().z - half.z};
  const float hi[3] = {box.Center().x + half.x, box.Center().y + half.y, box.Center().z + half.z};
  // Each axis gives the stretch of t between its two faces; the ray is inside from the latest
  // entry to the earliest exit. From (0, 0, -5) along +z, a centred cube of size 2 gives 4..6 on z
  // and no limit on x and y, so enter is 4.
  float enter = -std::numeric_limits<float>::infinity();
  float leave = std::numeric_limits<float>::infinity();
  for (int axis = 0; axis < 3; ++axis) {
    // A ray parallel to the faces would divide by about zero: outside them it misses, between them
    // this axis sets no limit.
    if (std::fabs(d[axis]) < 1e-12f) {
      if (o[axis] < lo[axis] || o[axis] > hi[axis]) return -1.0f;
      continue;
    }
    float t1 = (lo[axis] - o[axis]) / d[axis];
    float t2 = (hi[axis] - o[axis]) / d[axis];
    // A ray that runs towards the negative side reaches the hi face first.
    if (t1 > t2) std::swap(t1, t2);
    enter = std::max(enter, t1);
    leave = std::min(leave, t2);
  }
  if (!(enter <= leave) || enter < 0.0f) return -1.0f;  // a miss, a box behind, or an origin inside
  return enter;
}

}  // namespace

const Vector3& Physics::Gravity() noexcept {
  return s_Gravity;
}

void Physics::SetGravity(const Vector3& gravity) noexcept {
  s_Gravity = gravity;
}

bool Physics::QueriesHitTriggers() noexcept {
  return s_QueriesHitTriggers;
}

void Physics::SetQueriesHitTriggers(bool hit) noexcept {
  s_QueriesHitTriggers = hit;
}

void Physics::IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
  if (!CheckLayers("IgnoreLayerCollision", layer1, layer2)) return;
  const auto a = static_cast<unsigned>(layer1);
  const auto b = static_cast<unsigned>(layer2);
  if (ignore) {
    // Both rows are written so that either argument order reads the same: for layers 3 and 5, bit
    // 5 of row 3 and bit 3 of row 5. The unsigned 1 keeps the shift valid for layer 31.
    s_IgnoredLayers[a] |= 1u << b;
    s_IgnoredLayers[b] |= 1u << a;
  } else {
    s_IgnoredLayers[a] &= ~(1u << b);
    s_IgnoredLayers[b] &= ~(1u << a);
  }
}

bool Physics::GetIgnoreLayerCollision(int layer1, int layer2) {
  // The contact pass asks this for every pair: the check's message is only built for bad layers.
  if (!(IsLayer(layer1) && IsLayer(layer2)) && !CheckLayers("GetIgnoreLayerCollision", layer1, layer2))
    return false;
  return (s_IgnoredLayers[static_cast<unsigned>(layer1)] & (1u << static_cast<unsigned>(layer2))) != 0;
}

std::optional<RaycastHit> Physics::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance,
                                           int layerMask) {
  RaycastRecord record{origin, direction, maxDistance, layerMask, std::nullopt};
  const Vector3 unit = Normalized(direction);
  // Both comparisons are false for NaN. A refused cast skips the search but still reaches the
  // listener, with no hit.
  if (SqrMagnitude(unit) > 0.0f && maxDistance >= 0.0f) {
    const auto mask = static_cast<unsigned>(layerMask);
    const auto colliders = ActiveScripts<Collider>();
    for (const Ref<Collider>& collider : *colliders) {
      const Collider* shape = collider.Get();
      if (shape == nullptr || !shape->Enabled()) continue;
      if (shape->IsTrigger() && !s_QueriesHitTriggers) continue;
      const GameObject* object = shape->GameObject().Get();
      // The mask -1 becomes 32 set bits and lets every layer through; layer 3 is tested with the
      // value 8.
      if (object == nullptr || (mask & (1u << static_cast<unsigned>(object->Layer()))) == 0) continue;
      float distance = -1.0f;
      if (const auto* box = dynamic_cast<const BoxCollider*>(shape))
        distance = EnterDistance(*box, origin, unit);
      else if (const auto* sphere = dynamic_cast<const SphereCollider*>(shape))
        distance = sphere->EnterDistance(origin, unit);
      else if (const auto* capsule = dynamic_cast<const CapsuleCollider*>(shape))
        distance = capsule->EnterDistance(origin, unit);
      else
        continue;
      if (distance < 0.0f || distance > maxDistance) continue;
      if (record.hit.has_value() && record.hit->distance <= distance) continue;
      record.hit = RaycastHit{origin + unit * distance, distance, collider};
    }
  }
  if (Listener()) Listener()(record);
  return record.hit;
}

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance,
                      int layerMask) {
  std::optional<RaycastHit> found = Raycast(origin, direction, maxDistance, layerMask);
  if (!found.has_value()) return false;
  hit = std::move(*found);
  return true;
}

void Physics::Simulate(float step) {
  const auto bodies = ActiveScripts<Rigidbody>();
  for (const Ref<Rigidbody>& body : *bodies) {
    Rigidbody* moving = body.Get();
    if (moving == nullptr || !moving->Enabled()) continue;
    // Comes before the IsSimulated test because a kinematic or sleeping body takes its pending
    // move too. A body placed this way gets no gravity or velocity motion in this step.
    if (moving->ApplyPendingMove()) continue;
    if (!moving->IsSimulated()) continue;
    Vector3 velocity = moving->Velocity();
    // The velocity is updated first and the position then uses the new one: from rest with a step
    // of 0.02, default gravity gives -0.1962 and a move of -0.003924.
    if (moving->UseGravity()) velocity += s_Gravity * step;
    moving->SetVelocity(velocity);
    const Vector3 start = moving->Position();
    Vector3 next = start + velocity * step;
    // Only the position is held back; the velocity was set above with its part along the frozen
    // axes.
    if (moving->IsPositionFrozen(0)) next.x = start.x;
    if (moving->IsPositionFrozen(1)) next.y = start.y;
    if (moving->IsPositionFrozen(2)) next.z = start.z;
    moving->SetPosition(next);
  }
}

void Physics::SetCastListener(CastListener listener) {
  Listener() = std::move(listener);
}

void Physics::Reset() noexcept {
  s_Gravity = c_DefaultGravity;
  s_QueriesHitTriggers = true;
  for (std::uint32_t& row : s_IgnoredLayers) row = 0;
}

}  // namespace Platform
