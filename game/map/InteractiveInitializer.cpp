/*
 * Waking walks the sub-tree, inactive objects included, and fills two handle lists: everything
 * initialized, and the objectives among it. Restore reads only the first objective and replays
 * hits if that one reports Found. Removal walks the tree again, then the saved handles, and
 * empties both lists before the base removal runs.
 */
#include "game/map/InteractiveInitializer.h"

#include <set>
#include <utility>

#include "game/map/CurrentMap.h"
#include "game/map/HitableObject.h"
#include "platform/content/ScriptTypes.h"
#include "platform/device/Console.h"
#include "platform/scene/GameObject.h"

namespace DEZuri {

void InteractiveInitializer::OnWake() {
  RQBehaviour::OnWake();
  for (const auto& interactive : GameObject()->GetScriptsInChildren<InteractiveObject>(true)) {
    if (!interactive) continue;
    // A hidden object has not woken yet, so it is initialized from here; when it wakes later, its
    // own Initialize call returns at once.
    interactive->Initialize();
    m_Initialized.push_back(interactive);
    if (auto objective = interactive->SelfRef<InteractiveBaseObjective>()) m_Objectives.push_back(objective);
  }
  if (m_Objectives.size() >= 2)
    Platform::Console::Write(Platform::ELogLevel::Error,
                             "There are too many objectives under the InteractiveInitializer - " + Name() +
                                 " - objectiveCount: " + std::to_string(m_Objectives.size()) +
                                 " - Map: " + RQTools::EnumName(CurrentMap::Map()),
                             GameObject());
}

void InteractiveInitializer::OnRemoved() {
  for (const auto& interactive : GameObject()->GetScriptsInChildren<InteractiveObject>(true))
    if (interactive) interactive->Delete();
  // Catches objects initialized at wake that are no longer below this one. Those met in both loops
  // run OnDelete once, because Delete keeps a flag.
  for (const auto& interactive : m_Initialized)
    if (interactive) interactive->Delete();
  m_Initialized.clear();
  m_Objectives.clear();
  RQBehaviour::OnRemoved();
}

void InteractiveInitializer::Restore() {
  if (m_Objectives.empty() || !m_Objectives.front() || !m_Objectives.front()->Found()) return;
  // The replayed objects of this restore, by script id.
  std::set<std::uint64_t> restored;
  bool replayed = true;
  while (replayed) {
    replayed = false;
    for (const auto& hitable : GameObject()->GetScriptsInChildren<HitableObject>()) {
      // A failed insert means the script was already replayed. If replaying A shows B, the first
      // pass handles A, a later one B, and the pass that adds no id ends the loop.
      if (!hitable || !restored.insert(hitable.Id()).second) continue;
      hitable->Restore();
      replayed = true;
    }
  }
}

void InteractiveInitializer::RegisterScriptType() {
  Platform::ScriptTypeOptions<InteractiveInitializer> options;
  options.Clone = [](const InteractiveInitializer&, InteractiveInitializer&) {};
  Platform::ScriptTypes::Register<InteractiveInitializer>(std::string(c_FullTypeName), std::move(options));
}

}  // namespace DEZuri
