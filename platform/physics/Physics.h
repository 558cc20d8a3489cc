#pragma once
// Physics: the engine's physics settings, the body motion of each physics step and ray casts against
// the colliders of the scene.
//
// Invariants:
// - Gravity() is (0, -9.81, 0) at start-up and after Engine::Reset; QueriesHitTriggers() is true.
// - Simulate(h) is the body motion of one physics step; the engine runs it after the scripts'
//   OnPhysicsStep (docs/platform.md). Every body that Rigidbody::IsSimulated takes part, in the scene's
//   search order (Scene::Find): v += g * h for a body that uses gravity, then p += v * h. There are no
//   contacts: bodies pass through colliders.
// - Raycast looks at the enabled colliders of objects active in the hierarchy whose layer is in
//   layerMask (bit n for layer n; c_AllLayers takes every layer); triggers too while QueriesHitTriggers.
//   Box colliders are hit as the boxes they are, turned and scaled with their object. The direction is
//   normalised; a zero or non-finite direction, a negative or NaN maxDistance hit nothing. A ray that
//   starts inside a collider does not hit that collider; one that starts on its surface hits it at
//   distance 0. The hit is the nearest one within maxDistance (the first in search order among equals).
// - Every cast is handed to the cast listener, when one is set, with what it found (the headless
//   backend records them: Headless::Raycasts).
// Ownership: the settings and the listener are statics. Hits hold a handle to their collider. Main
//   thread only.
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

  // --- Queries ----------------------------------------------------------------------------------------
  // The nearest hit along the ray, or nothing.
  static std::optional<RaycastHit> Raycast(const Vector3& origin, const Vector3& direction,
                                           float maxDistance = c_Infinity, int layerMask = c_AllLayers);
  // The same, writing the hit to `hit` (left as it was when nothing is hit).
  static bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit,
                      float maxDistance = c_Infinity, int layerMask = c_AllLayers);

  // --- Engine side ------------------------------------------------------------------------------------
  // The body motion of one physics step of `step` seconds.
  static void Simulate(float step);
  // Called with every cast and its answer; an empty function sets none. Kept by Reset.
  using CastListener = std::function<void(const RaycastRecord&)>;
  static void SetCastListener(CastListener listener);
  // The default settings again (Engine::Reset).
  static void Reset() noexcept;
};

}  // namespace Platform
