#pragma once
// Physics: the engine's physics settings, the layer collision matrix, the body motion of each physics
// step and ray casts against the colliders of the scene (contacts: Contacts.h).
//
// Invariants: Gravity() is (0, -9.81, 0) at start-up and after Engine::Reset; QueriesHitTriggers() is
// true; every pair of layers meets. Every cast is handed to the cast listener, when one is set, with
// what it found (the headless backend records them: Headless::Raycasts).
// Ownership: the settings and the listener are statics. Hits hold a handle to their collider. Main
// thread only.
// Failures: none; refusals are results (no hit).

#include <functional>
#include <limits>
#include <optional>

#include "platform/base/Ref.h"
#include "platform/math/Vector.h"
#include "platform/render/Collider.h"

namespace Platform {

struct RaycastHit {
  Vector3 point;
  float distance = 0.0f;
  Ref<Collider> collider;
};

// One cast as it was asked for, and its answer.
struct RaycastRecord {
  Vector3 origin;
  Vector3 direction;
  float maxDistance = 0.0f;
  int layerMask = 0;
  std::optional<RaycastHit> hit;
};

class Physics {
 public:
  static constexpr int c_AllLayers = -1;
  static constexpr float c_Infinity = std::numeric_limits<float>::infinity();
  static const Vector3 c_DefaultGravity;  // (0, -9.81, 0)

  Physics() = delete;

  // --- Settings ---------------------------------------------------------------------------------------
  static const Vector3& Gravity() noexcept;
  static void SetGravity(const Vector3& gravity) noexcept;
  static bool QueriesHitTriggers() noexcept;
  static void SetQueriesHitTriggers(bool hit) noexcept;

  // --- Layer collision matrix -------------------------------------------------------------------------
  // Whether colliders of layers a and b ignore each other in contacts (ray casts use their mask). The
  // matrix is symmetric; a layer outside 0..31 is refused with an error line (and reads as meeting).
  static constexpr int c_LayerCount = 32;
  static void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
  static bool GetIgnoreLayerCollision(int layer1, int layer2);

  // --- Queries ----------------------------------------------------------------------------------------
  // The nearest hit within maxDistance (the first in search order among equals) on the enabled colliders
  // of active objects whose layer is in the mask, triggers while QueriesHitTriggers; boxes as turned and
  // scaled, spheres and capsules as RoundColliders.h places them. The direction is normalised: a zero or non-finite one, or a negative or NaN distance, hits
  // nothing. A ray starting inside a collider misses it; one starting on its surface hits it at 0.
  static std::optional<RaycastHit> Raycast(const Vector3& origin, const Vector3& direction,
                                           float maxDistance = c_Infinity, int layerMask = c_AllLayers);
  // The same, writing the hit to `hit` (left as it was when nothing is hit).
  static bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit,
                      float maxDistance = c_Infinity, int layerMask = c_AllLayers);

  // --- Engine side ------------------------------------------------------------------------------------
  // The body motion of one physics step of `step` seconds, after the scripts' OnPhysicsStep, in search
  // order (Scene::Find): an enabled body of an active object with a pending MovePosition is put there;
  // every other body that Rigidbody::IsSimulated gets v += g * h with gravity, then p += v * h on its
  // axes that are not frozen. Contacts (Contacts::Step) follow.
  static void Simulate(float step);
  // Called with every cast and its answer; an empty function sets none. Kept by Reset.
  using CastListener = std::function<void(const RaycastRecord&)>;
  static void SetCastListener(CastListener listener);
  // The default settings and matrix again (Engine::Reset).
  static void Reset() noexcept;
};

}  // namespace Platform
