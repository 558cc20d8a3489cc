/*
 * Characters enter a class-wide registry when initialized and leave it when deleted, and either
 * event empties the sorted cache derived from it. Sort rebuilds that cache from the registry as
 * one list per group plus a lookup from group number to list position. Hits use the found state to
 * choose counter, volume and effect, then hand over to the base objective.
 */
#include "game/map/InteractiveObjective.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "game/data/EnumField.h"
#include "game/map/CurrentMap.h"
#include "game/map/LevelDesignTBL.h"
#include "game/map/MapObjectFields.h"
#include "game/map/ProgressionSave.h"
#include "game/sound/SoundPlayer.h"
#include "toolkit/core/base/ClassResets.h"

namespace DEZuri {

namespace {

struct ObjectiveState {
  InteractiveObjective::List objectives;
  std::vector<InteractiveObjective::List> sorted;
  // Holds positions in sorted, not group numbers, since group numbers may have gaps.
  std::map<int, std::size_t> groupIdxToSorted;
};

ObjectiveState& State() {
  return RQTools::ClassState<ObjectiveState, &InteractiveObjective::ResetState>();
}

void ClearCache() {
  State().sorted.clear();
  State().groupIdxToSorted.clear();
}

}  // namespace

const InteractiveObjective::List& InteractiveObjective::Objectives() {
  // A character destroyed before it ever woke (a hidden one) was never deleted: it is dropped here.
  if (std::erase_if(State().objectives, [](const auto& ref) { return !ref; }) > 0) ClearCache();
  return State().objectives;
}

void InteractiveObjective::ResetState() {
  State() = ObjectiveState{};
}

void InteractiveObjective::OnInitialize() {
  InteractiveBaseObjective::OnInitialize();
  State().objectives.push_back(SelfRef<InteractiveObjective>());
  ClearCache();
}

void InteractiveObjective::OnDelete() {
  InteractiveBaseObjective::OnDelete();
  std::erase_if(State().objectives, [this](const auto& ref) { return ref.Id() == Id(); });
  ClearCache();
}

void InteractiveObjective::OnHit(bool restore) {
  if (!restore) {
    // Read once, before the base hit at the end, so the counter, the volume and the effect all
    // rest on the same answer.
    const bool found = Found();
    // The counter saturates: it reads the largest int without a save, and a stored one may be as large.
    const int count = ProgressionSave::UnlockedObjectiveCount();
    // Passing Count makes IsTutorial look at the current map.
    if (!found && !LevelDesignTBL::IsTutorial(EMap::Count) && ProgressionSave::FirstPlay(CurrentMap::Map()) &&
        count < std::numeric_limits<int>::max())
      ProgressionSave::SetUnlockedObjectiveCount(count + 1);
    if (m_SoundToPlay != EObjectiveSound::Count) SoundPlayer::PlaySound(RQTools::Value(m_SoundToPlay), found ? 0.5f : 1.0f);
    PlayFX(found ? EFx::ObjectiveAlreadyFound : EFx::ObjectiveFound, 1.0f);
  }
  InteractiveBaseObjective::OnHit(restore);
}

// For example, A (group 2, priority 1), B (group 1, priority 5) and C (group 2, priority 0) become
// the lists [B] and [C, A], with group 1 mapped to 0 and group 2 to 1.
void InteractiveObjective::Sort() {
  ObjectiveState& state = State();
  state.sorted.clear();
  state.groupIdxToSorted.clear();
  List copy;
  // Objectives may drop dead handles and clear the cache, so it has to run before the cache is
  // filled. Null handles are left out because the comparisons below dereference each entry.
  for (const auto& ref : Objectives())
    if (ref) copy.push_back(ref);
  std::stable_sort(copy.begin(), copy.end(), [](const auto& a, const auto& b) { return a->m_Group < b->m_Group; });
  for (std::size_t i = 0; i < copy.size(); ++i) {
    // The copy is ordered by group, so a change from the previous entry is enough to open a new
    // list.
    if (i == 0 || copy[i]->m_Group != copy[i - 1]->m_Group) {
      state.groupIdxToSorted[copy[i]->m_Group] = state.sorted.size();
      state.sorted.emplace_back();
    }
    state.sorted.back().push_back(copy[i]);
  }
  for (List& group : state.sorted)
    std::stable_sort(group.begin(), group.end(),
                     [](const auto& a, const auto& b) { return a->m_Priority < b->m_Priority; });
}

const std::vector<InteractiveObjective::List>& InteractiveObjective::GetSortedObjectives() {
  // An empty cache stands for "not built"; without characters, Sort therefore runs again on each
  // call.
  if (State().sorted.empty()) Sort();
  return State().sorted;
}

// The pointer aims into the cache that this call has just rebuilt. It is valid only until the next
// Sort, which includes the next GetGroup call, or until a character comes or goes.
const InteractiveObjective::List* InteractiveObjective::GetGroup(int groupIdx) {
  Sort();
  const auto found = State().groupIdxToSorted.find(groupIdx);
  return found != State().groupIdxToSorted.end() ? &State().sorted[found->second] : nullptr;
}

void InteractiveObjective::RegisterScriptType() {
  Platform::ScriptTypeOptions<InteractiveObjective> options;
  MapObjectFields::Sprite(options);
  options.Fields.push_back({"m_Group", Platform::ScriptTypes::Member(&InteractiveObjective::m_Group)});
  options.Fields.push_back({"m_Priority", Platform::ScriptTypes::Member(&InteractiveObjective::m_Priority)});
  options.Fields.push_back({"m_SoundToPlay", EnumField(&InteractiveObjective::m_SoundToPlay)});
  // Copies content fields only; the initialized flag and the registry entry are not carried over.
  options.Clone = [](const InteractiveObjective& from, InteractiveObjective& to) {
    MapObjectFields::CopySprite(from, to);
    to.m_Group = from.m_Group;
    to.m_Priority = from.m_Priority;
    to.m_SoundToPlay = from.m_SoundToPlay;
  };
  Platform::ScriptTypes::Register<InteractiveObjective>(std::string(c_FullTypeName), std::move(options));
}

}  // namespace DEZuri
