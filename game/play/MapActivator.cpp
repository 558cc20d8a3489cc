/*
 * Switches its object on or off once at its wake, by combining the map of the selector found there
 * with the tutorial flag and the level design.
 */
#include "game/play/MapActivator.h"

#include <utility>

#include "game/map/LevelDesignTBL.h"
#include "game/map/ProgressionSave.h"
#include "game/play/InteractiveMapSelector.h"
#include "platform/content/ScriptTypes.h"
#include "platform/scene/GameObject.h"
#include "toolkit/core/engine/EngineExtensions.h"

namespace DEZuri {

void MapActivator::OnWake() {
  RQBehaviour::OnWake();
  const auto selector = GameObject()->GetScriptInChildren<InteractiveMapSelector>(true);
  if (RQTools::EngineExtensions::IsValid(selector, "MapActivator.InteractiveMapSelector")) m_Map = selector->Map();
  ActivateMap();
}

void MapActivator::ActivateMap() {
  if (m_Map == EMap::Count) {
    GameObject()->SetActive(false);
    return;
  }
  const bool afterTutorial = ProgressionSave::TutorialEnded() && !LevelDesignTBL::IsCheatOnly(m_Map);
  // The inequality acts as an exclusive or: once the tutorial has ended, an ordinary map gives
  // true != false and shows, while the tutorial map gives true != true and hides.
  GameObject()->SetActive(afterTutorial != LevelDesignTBL::IsTutorial(m_Map));
}

void MapActivator::RegisterScriptType() {
  Platform::ScriptTypeOptions<MapActivator> options;
  // Nothing is copied, since the copy finds its own m_Map at its wake.
  options.Clone = [](const MapActivator&, MapActivator&) {};
  Platform::ScriptTypes::Register<MapActivator>(std::string(c_FullTypeName), std::move(options));
}

}  // namespace DEZuri
