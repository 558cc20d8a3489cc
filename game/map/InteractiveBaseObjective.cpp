/*
 * Keeps the found state and the registry of objectives. OnInitialize registers an objective and
 * reads its saved state, OnHit marks it found and tells the listeners, and OnDelete takes it out.
 * RestoreObjectives replays a scene from that state; a replay through HitableObject can reach
 * OnHit again with restore set, so listeners must check that flag to tell a replay from a player's
 * hit.
 */
#include "game/map/InteractiveBaseObjective.h"

#include "game/map/CurrentMap.h"
#include "game/map/HitableObject.h"
#include "game/map/InteractiveInitializer.h"
#include "game/map/ProgressionSave.h"
#include "platform/scene/GameObject.h"
#include "toolkit/core/base/ClassResets.h"
#include "toolkit/core/engine/EngineExtensions.h"

namespace DEZuri {

namespace {

struct BaseObjectiveState {
  std::vector<Platform::Ref<InteractiveBaseObjective>> baseObjectives;
  InteractiveBaseObjective::HitEvent onHit;
};

BaseObjectiveState& State() {
  return RQTools::ClassState<BaseObjectiveState, &InteractiveBaseObjective::ResetState>();
}

}  // namespace

const std::vector<Platform::Ref<InteractiveBaseObjective>>& InteractiveBaseObjective::BaseObjectives() {
  // An objective destroyed before it ever woke (a hidden one) was never deleted: it is dropped here.
  std::erase_if(State().baseObjectives, [](const auto& ref) { return !ref; });
  return State().baseObjectives;
}

InteractiveBaseObjective::HitEvent& InteractiveBaseObjective::OnBaseObjectiveHit() {
  return State().onHit;
}

void InteractiveBaseObjective::ResetState() {
  State() = BaseObjectiveState{};
}

void InteractiveBaseObjective::OnInitialize() {
  InteractiveSprite::OnInitialize();
  State().baseObjectives.push_back(SelfRef<InteractiveBaseObjective>());
  // Looked up by map name and object name, so CurrentMap::Set has to come before the scene's
  // objectives initialize.
  m_Found = ProgressionSave::IsObjectiveFound(CurrentMap::MapName(), Name());
}

void InteractiveBaseObjective::OnDelete() {
  InteractiveSprite::OnDelete();
  std::erase_if(State().baseObjectives, [this](const auto& ref) { return ref.Id() == Id(); });
}

void InteractiveBaseObjective::OnHit(bool restore) {
  InteractiveSprite::OnHit(restore);
  // Read before it is overwritten: the first hit raises the event with true, a second one with
  // false, and so does the replay of an objective already saved as found.
  const bool wasFound = m_Found;
  m_Found = true;
  State().onHit.Raise(*this, !wasFound, restore);
}

void InteractiveBaseObjective::Restore() {
  const Platform::Ref<HitableObject> hitable = GameObject()->GetScript<HitableObject>();
  if (!RQTools::EngineExtensions::IsValid(hitable, Name() + ".HitableObject", false)) return;
  hitable->Restore();
}

void InteractiveBaseObjective::RestoreObjectives() {
  std::vector<Platform::Ref<InteractiveInitializer>> initializers;
  // By position, re-reading the length: a replay may show (and so register) further objectives.
  BaseObjectives();
  for (std::size_t i = 0; i < State().baseObjectives.size(); ++i) {
    // A copied handle, not a reference: a replay may push to the registry and move its storage.
    const Platform::Ref<InteractiveBaseObjective> objective = State().baseObjectives[i];
    if (!objective || !objective->Found()) continue;
    const auto initializer = objective->GameObject()->GetScriptInParent<InteractiveInitializer>();
    if (initializer)
      initializers.push_back(initializer);
    else
      objective->Restore();
  }
  for (const auto& initializer : initializers)
    if (initializer) initializer->Restore();
}

}  // namespace DEZuri
