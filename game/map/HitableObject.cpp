/*
 * Turns a tap, a countdown or a replay into calls on the interactive objects around the hit spot.
 * OnWake prepares the collider and joins the class-wide list that OnRemoved leaves. Each kind of
 * hit goes through OnHit, which walks the parent chain twice: first for objects that act at once,
 * then for those that wait for the animation. m_StartObject carries the start of the chain from
 * the first pass to the second. The group functions work on sets of InteractiveGroupObjective
 * instead of a single object.
 */
#include "game/map/HitableObject.h"

#include <algorithm>
#include <string>
#include <utility>

#include "game/data/ERoot.h"
#include "game/data/EnumField.h"
#include "game/data/SettingsTBL.h"
#include "game/map/ComponentHelper.h"
#include "game/map/CurrentMap.h"
#include "game/map/InteractiveActivator.h"
#include "game/map/InteractiveGroupObjective.h"
#include "game/map/MapObjectFields.h"
#include "game/sound/EFeedbackSound.h"
#include "game/sound/SoundPlayer.h"
#include "game/ui/UI_BaseAnimator.h"
#include "platform/device/Console.h"
#include "platform/device/Time.h"
#include "platform/render/RoundColliders.h"
#include "toolkit/core/base/ClassResets.h"
#include "toolkit/core/engine/EngineExtensions.h"

namespace DEZuri {

namespace {

struct HitableState {
  std::vector<Platform::Ref<HitableObject>> hitableObjects;
  HitableObject::HitEvent onInteractiveHit;
};

HitableState& State() {
  return RQTools::ClassState<HitableState, &HitableObject::ResetState>();
}

std::string MapText() {
  return RQTools::EnumName(CurrentMap::Map());
}

// The active interactive objects on `start` and its ancestors, nearest first.
std::vector<Platform::Ref<InteractiveObject>> ChainOf(const Platform::ObjectRef& start) {
  std::vector<Platform::Ref<InteractiveObject>> chain;
  if (!start) return chain;
  for (auto& interactive : start->GetScriptsInParent<InteractiveObject>())
    if (interactive->Enabled()) chain.push_back(std::move(interactive));
  return chain;
}

}  // namespace

const std::vector<Platform::Ref<HitableObject>>& HitableObject::HitableObjects() {
  return State().hitableObjects;
}

HitableObject::HitEvent& HitableObject::OnInteractiveHit() {
  return State().onInteractiveHit;
}

void HitableObject::ResetState() {
  State() = HitableState{};
}

// --- Life cycle ----------------------------------------------------------------------------------------

void HitableObject::OnWake() {
  RQBehaviour::OnWake();
  // Only an object the player can tap gets a collider here; for the others m_Collider stays empty,
  // and HitOrigin and ActivateCollider cope with that.
  if (m_HitableByUser) {
    m_Collider = ComponentHelper::FindInChildrenOrCreateOnRenderer<Platform::Collider, Platform::BoxCollider>(
        GameObject(), true);
    OverscaleCollider();
  }
  RQTools::EngineExtensions::SetLayer(GameObject(), static_cast<int>(ELayer::Interactive), true);
  State().hitableObjects.push_back(SelfRef<HitableObject>());
}

void HitableObject::OnRemoved() {
  RQBehaviour::OnRemoved();
  std::erase_if(State().hitableObjects, [this](const auto& ref) { return ref.Id() == Id(); });
}

void HitableObject::OnFrame() {
  RQBehaviour::OnFrame();
  if (m_AutoHitTime <= 0.0f) return;
  m_AutoHitTime -= Platform::Time::DeltaTime();
  // With 0.05 s left and a frame of 0.1 s the value drops to -0.05 and the hit comes in this
  // frame; OnHit then sets -1, so it comes once.
  if (m_AutoHitTime <= 0.0f) OnHit(HitOrigin(), false);
}

// The collider may sit on a child, so a hit without a tap starts there and climbs through the same
// ancestors as a tap on the collider would.
Platform::ObjectRef HitableObject::HitOrigin() const {
  if (const Platform::Collider* collider = m_Collider.Get()) return collider->GameObject();
  return GameObject();
}

// --- Hits ----------------------------------------------------------------------------------------------

void HitableObject::OnHit(const Platform::ObjectRef& go, bool restore) {
  // Any hit ends the countdown; otherwise an object tapped early would be hit a second time when
  // its time ran out.
  m_AutoHitTime = -1.0f;
  m_StartObject = go;
  if (m_DeactivateColliderAtHit && m_Collider) m_Collider->SetEnabled(false);
  HitInteractives(m_StartObject, false, restore);
  // Without an animation to wait for, the second pass follows the first directly, so a restore has
  // made both passes when OnHit returns.
  if (m_OnHitAnimation == EAnimation::None || restore) {
    HitInteractives(m_StartObject, true, restore);
  } else if (m_OnHitAnimation == EAnimation::Bump) {
    // The bump outlives this call, so the callback holds a handle and not `this`: if the object is
    // destroyed meanwhile, Get gives null and the second pass is dropped.
    const Platform::Ref<HitableObject> self = SelfRef<HitableObject>();
    UI_BaseAnimator::BumpOnceAndDelete(
        GameObject(), {},
        [self] {
          if (HitableObject* alive = self.Get()) alive->OnAnimationEnd();
        },
        m_OnHitAnimationStrength);
  } else {
    Platform::Console::Write(Platform::ELogLevel::Plain,
                             "HitableObject.OnHit() is having an unexpected value, skipping animation - "
                             "m_OnHitAnimation: " + RQTools::EnumName(m_OnHitAnimation),
                             GameObject());
    // The second pass must still run for a value without an animation, or the objects waiting for
    // it would not be hit at all.
    OnAnimationEnd();
  }
  if (PlayActionInProgressSound(m_StartObject, restore))
    SoundPlayer::PlaySound(RQTools::Value(EFeedbackSound::ActionInProgress), 1.0f);
}

void HitableObject::OnAnimationEnd() {
  HitInteractives(m_StartObject, true, false);
}

void HitableObject::Restore() {
  OnHit(HitOrigin(), true);
}

std::vector<Platform::Ref<InteractiveObject>> HitableObject::FindInteractiveObjects() const {
  return ChainOf(HitOrigin());
}

void HitableObject::HitInteractives(const Platform::ObjectRef& startObject, bool postAnimation, bool restore) {
  // The chain as it stands when the hits start; an object an earlier hit destroyed is skipped.
  for (const auto& ref : ChainOf(startObject)) {
    InteractiveObject* interactive = ref.Get();
    if (interactive == nullptr) continue;
    // The flag puts each object in one of the two passes, so a full hit reaches it at most once.
    if (interactive->ApplyPostAnimation() != postAnimation) continue;
    if (restore && !interactive->ApplyOnRestore()) continue;
    interactive->OnHit(restore);
    // OnHit may destroy its own object, so the handle is read again before listeners get a
    // reference to it.
    if ((interactive = ref.Get()) != nullptr) State().onInteractiveHit.Raise(*interactive, restore);
  }
}

bool HitableObject::PlayActionInProgressSound(const Platform::ObjectRef& startObject, bool restore) {
  if (restore) return false;
  for (const auto& interactive : ChainOf(startObject))
    if (interactive && interactive->PlaysOwnSound()) return false;
  return true;
}

// --- Collider ------------------------------------------------------------------------------------------

void HitableObject::OverscaleCollider() {
  Platform::Collider* collider = m_Collider.Get();
  if (collider == nullptr) return;
  const float size = Platform::Magnitude(collider->WorldBounds().Size());
  // A collider of no size would make the factor infinite: it is kept as it is.
  if (!(size >= 1e-6f)) return;
  // With ColliderSizeMin 2, a bounds diagonal of 0.5 gives factor 4, while a diagonal of 4 gives
  // 0.5, raised to 1: the collider can grow here but not shrink.
  const float factor = std::max(SettingsTBL::Instance()->ColliderSizeMin / size, 1.0f);
  if (auto* box = dynamic_cast<Platform::BoxCollider*>(collider)) {
    box->SetSize(box->Size() * factor);
  } else if (auto* sphere = dynamic_cast<Platform::SphereCollider*>(collider)) {
    sphere->SetRadius(sphere->Radius() * factor);
  } else if (auto* capsule = dynamic_cast<Platform::CapsuleCollider*>(collider)) {
    capsule->SetRadius(capsule->Radius() * factor);
    capsule->SetHeight(capsule->Height() * factor);
  }
}

void HitableObject::ActivateCollider(bool b) {
  if (m_Collider) m_Collider->SetEnabled(b);
}

// --- Groups --------------------------------------------------------------------------------------------

void HitableObject::PreSaveGroup(int objectiveGroupIdx) {
  for (const auto& objective : InteractiveGroupObjective::GetGroupInteractions(objectiveGroupIdx))
    objective->SaveObjectFound();
}

// Picks the point that stands for a group: the average position of the switched objects for the
// first objective that asks for it and has an activator with entries, else the position of the
// first objective registered. An unknown group gives the zero vector after an error line.
Platform::Vector3 HitableObject::GetGroupObjectivesPosition(int objectiveGroupIdx) {
  const InteractiveGroupObjective::List group = InteractiveGroupObjective::GetGroupInteractions(objectiveGroupIdx);
  const std::string number = std::to_string(objectiveGroupIdx);
  if (group.empty()) {
    Platform::Console::Write(Platform::ELogLevel::Error,
                             "HitableObject.GetGroupObjectivesPosition() failed - there is no InteractiveGroupObjective "
                             "linked against objectiveGroupIdx: " + number + " - Map: " + MapText());
    return {};
  }
  if (group.size() > 1)
    Platform::Console::Write(Platform::ELogLevel::Error,
                             "HitableObject.GetGroupObjectivesPosition() is at trouble - there is more than one "
                             "InteractiveGroupObjective linked against objectiveGroupIdx: " + number +
                                 " - Map: " + MapText());
  for (const auto& objective : group) {
    if (!objective->ZoomToAveragePosition()) continue;
    const auto activator = objective->GameObject()->GetScript<InteractiveActivator>();
    if (activator && !activator->Others().empty()) {
      Platform::Vector3 sum;
      int count = 0;
      for (const Platform::ObjectRef& other : activator->Others()) {
        // Empty entries are left out of the divisor too: entries at x 2, empty and x 6 give 8 / 2
        // = 4. If all are empty the result is the zero vector.
        if (!other) continue;
        sum = sum + other->WorldPosition();
        ++count;
      }
      return count > 0 ? sum / static_cast<float>(count) : Platform::Vector3{};
    }
    Platform::Console::Write(Platform::ELogLevel::Error,
                             "HitableObject.GetGroupObjectivesPosition() is at trouble - there is no InteractiveActivator "
                             "linked against InteractiveGroupObjective - objectiveGroupIdx: " + number + " - " +
                                 objective->Name() + " - Map: " + MapText(),
                             objective->GameObject());
  }
  return group.front()->GameObject()->WorldPosition();
}

void HitableObject::HitGroupObjectives(int objectiveGroupIdx, bool restore) {
  // The list is a copy, so hits that register or remove objectives cannot upset the loop; one
  // destroyed by an earlier hit shows up as an empty handle.
  const InteractiveGroupObjective::List group = InteractiveGroupObjective::GetGroupInteractions(objectiveGroupIdx);
  for (const auto& objective : group) {
    if (!objective) continue;
    const Platform::Ref<HitableObject> hitable = objective->GameObject()->GetScript<HitableObject>();
    if (!RQTools::EngineExtensions::IsValid(hitable, "HitableObject", true, objective->GameObject())) continue;
    // Objects the player can tap are left for the player. The rest got no collider at wake, so the
    // chain starts at their own object.
    if (!hitable->m_HitableByUser) hitable->OnHit(hitable->GameObject(), restore);
  }
  if (!restore && !group.empty()) SoundPlayer::PlaySound(RQTools::Value(EObjectiveSound::Group), 1.0f);
}

void HitableObject::RegisterScriptType() {
  Platform::ScriptTypeOptions<HitableObject> options;
  options.Fields = {
      {"m_HitableByUser", Platform::ScriptTypes::Member(&HitableObject::m_HitableByUser)},
      {"m_DeactivateColliderAtHit", Platform::ScriptTypes::Member(&HitableObject::m_DeactivateColliderAtHit)},
      {"m_OnHitAnimation", EnumField(&HitableObject::m_OnHitAnimation)},
      {"m_OnHitAnimationStrength", Platform::ScriptTypes::Member(&HitableObject::m_OnHitAnimationStrength)},
      {"m_AutoHitTime", Platform::ScriptTypes::Member(&HitableObject::m_AutoHitTime)},
  };
  // m_Collider and m_StartObject are not copied: a tappable copy sets up its own collider in
  // OnWake. A running countdown is taken over with the time it has left.
  options.Clone = [](const HitableObject& from, HitableObject& to) {
    to.m_HitableByUser = from.m_HitableByUser;
    to.m_DeactivateColliderAtHit = from.m_DeactivateColliderAtHit;
    to.m_OnHitAnimation = from.m_OnHitAnimation;
    to.m_OnHitAnimationStrength = from.m_OnHitAnimationStrength;
    to.m_AutoHitTime = from.m_AutoHitTime;
  };
  Platform::ScriptTypes::Register<HitableObject>(std::string(c_FullTypeName), std::move(options));
}

}  // namespace DEZuri
