/*
 * Adds a registry of group objectives on top of the one in the base class, and the look-up of a
 * group by its number. An instance enters both registries at OnInitialize and leaves both at
 * OnDelete; GroupObjectives clears out dead handles whenever it is called, and
 * GetGroupInteractions reads through it.
 */
#include "game/map/InteractiveGroupObjective.h"

#include <utility>

#include "game/map/MapObjectFields.h"
#include "toolkit/core/base/ClassResets.h"

namespace DEZuri {

namespace {

InteractiveGroupObjective::List& Registry() {
  return RQTools::ClassState<InteractiveGroupObjective::List, &InteractiveGroupObjective::ResetState>();
}

}  // namespace

const InteractiveGroupObjective::List& InteractiveGroupObjective::GroupObjectives() {
  // A group objective destroyed before it ever woke was never deleted: it is dropped here.
  std::erase_if(Registry(), [](const auto& ref) { return !ref; });
  return Registry();
}

void InteractiveGroupObjective::ResetState() {
  Registry().clear();
}

InteractiveGroupObjective::List InteractiveGroupObjective::GetGroupInteractions(int groupIdx) {
  List group;
  // A scan in registration order; an index that no objective carries gives an empty list, and the
  // result is a copy that later registrations do not change.
  for (const auto& objective : GroupObjectives())
    if (objective && objective->m_Group == groupIdx) group.push_back(objective);
  return group;
}

void InteractiveGroupObjective::OnInitialize() {
  InteractiveBaseObjective::OnInitialize();
  Registry().push_back(SelfRef<InteractiveGroupObjective>());
}

void InteractiveGroupObjective::OnDelete() {
  InteractiveBaseObjective::OnDelete();
  std::erase_if(Registry(), [this](const auto& ref) { return ref.Id() == Id(); });
}

void InteractiveGroupObjective::RegisterScriptType() {
  Platform::ScriptTypeOptions<InteractiveGroupObjective> options;
  MapObjectFields::Sprite(options);
  options.Fields.push_back({"m_Group", Platform::ScriptTypes::Member(&InteractiveGroupObjective::m_Group)});
  options.Fields.push_back(
      {"m_ZoomToAveragePosition", Platform::ScriptTypes::Member(&InteractiveGroupObjective::m_ZoomToAveragePosition)});
  // The group number is copied, so a clone joins its source's group once it initializes.
  options.Clone = [](const InteractiveGroupObjective& from, InteractiveGroupObjective& to) {
    MapObjectFields::CopySprite(from, to);
    to.m_Group = from.m_Group;
    to.m_ZoomToAveragePosition = from.m_ZoomToAveragePosition;
  };
  Platform::ScriptTypes::Register<InteractiveGroupObjective>(std::string(c_FullTypeName), std::move(options));
}

}  // namespace DEZuri
