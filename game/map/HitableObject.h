#pragma once
// HitableObject: makes its object tappable: owns (or makes on its renderer, and enlarges to the
// settings' ColliderSizeMin) the collider on the Interactive layer, bumps the object when hit, passes
// the hit to the interactive objects on the tapped object and its ancestors, hits itself after
// m_AutoHitTime, and replays hits in restore mode; also the bars' group operations.
// Invariants: HitableObjects holds every woken, not removed one in waking order. A hit: pre-animation
// hits at once, post-animation ones after the 0.2 s bump of unscaled time (at once for a restore or
// without animation; a running bump drops the second set), the action-in-progress sound when no object
// on the chain plays its own; each object hit raises OnInteractiveHit. The chain is taken when the hits
// start (an object an earlier hit destroyed is skipped); a collider of no size (below 1e-6) is kept.
// Ownership: handles. Main thread only. Failures: engine console errors (no collider, unexpected
// animation, group look-ups); the red "Error" line "HitableObject is invalid" for a group objective.

#include <vector>

#include "game/map/InteractiveObject.h"
#include "game/map/MapEnums.h"
#include "platform/render/Collider.h"
#include "toolkit/core/base/Event.h"

namespace DEZuri {

class HitableObject : public RQTools::RQBehaviour {
  RQ_DYNAMIC_TYPE_NAME(DEZuri, HitableObject)

 public:
  using HitEvent = RQTools::Event<InteractiveObject&, bool>;

  HitableObject() = default;

  // A hit whose collider belongs to `go`.
  void OnHit(const Platform::ObjectRef& go, bool restore);
  // The same hit in restore mode, from the collider's object (or the own one without collider).
  void Restore();
  // The active interactive objects on the collider's object (or the own one) and its ancestors.
  std::vector<Platform::Ref<InteractiveObject>> FindInteractiveObjects() const;
  void OverscaleCollider();
  void ActivateCollider(bool b);

  bool HitableByUser() const noexcept { return m_HitableByUser; }
  const Platform::Ref<Platform::Collider>& GetCollider() const noexcept { return m_Collider; }
  const Platform::ObjectRef& StartObject() const noexcept { return m_StartObject; }

  static const std::vector<Platform::Ref<HitableObject>>& HitableObjects();
  static HitEvent& OnInteractiveHit();
  // SaveObjectFound on every group objective of the group.
  static void PreSaveGroup(int objectiveGroupIdx);
  static Platform::Vector3 GetGroupObjectivesPosition(int objectiveGroupIdx);
  // Hits the group objectives of the group that the player cannot tap, then the group sound.
  static void HitGroupObjectives(int objectiveGroupIdx, bool restore);
  static void ResetState();
  static void RegisterScriptType();

  bool m_HitableByUser = true;
  bool m_DeactivateColliderAtHit = false;
  EAnimation m_OnHitAnimation = EAnimation::Bump;
  float m_OnHitAnimationStrength = 1.0f;
  float m_AutoHitTime = -1.0f;

 protected:
  void OnWake() override;
  void OnFrame() override;
  void OnRemoved() override;

 private:
  static void HitInteractives(const Platform::ObjectRef& startObject, bool postAnimation, bool restore);
  static bool PlayActionInProgressSound(const Platform::ObjectRef& startObject, bool restore);
  void OnAnimationEnd();
  Platform::ObjectRef HitOrigin() const;

  Platform::Ref<Platform::Collider> m_Collider;
  Platform::ObjectRef m_StartObject;
};

}  // namespace DEZuri
