#include "game/play/GameManager.h"

#include <optional>

#include "platform/content/ScriptTypes.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "toolkit/core/base/ClassResets.h"

namespace DEZuri {

namespace {

struct GameManagerState {
  Platform::Ref<GameManager> instance;
  EMap map = EMap::Count;
  std::string mapName;
};

GameManagerState& State() {
  return RQTools::ClassState<GameManagerState, &GameManager::ResetState>();
}

}  // namespace

Platform::Ref<GameManager> GameManager::Instance() {
  return State().instance;
}

EMap GameManager::Map() {
  return State().map;
}

const std::string& GameManager::MapName() {
  return State().mapName;
}

void GameManager::ResetState() {
  State() = GameManagerState{};
}

void GameManager::OnWake() {
  GameManagerState& state = State();
  state.map = EMap::Count;
  state.instance = GameObject()->GetScript<GameManager>();
  RQBehaviour::OnWake();
  state.mapName = Platform::Scene::ActiveSceneName();
  if (const std::optional<EMap> map = RQTools::EnumParse<EMap>(state.mapName)) state.map = *map;
}

void GameManager::OnRemoved() {
  RQBehaviour::OnRemoved();
  GameManagerState& state = State();
  // Only the instance's own removal clears the map: a second manager going away leaves it alone.
  if (state.instance.Get() != this) return;
  state = GameManagerState{};
}

void GameManager::ReloadScene() {
  if (State().map == EMap::Count) return;
  Platform::Scene::Load(State().mapName);
}

void GameManager::RegisterScriptType() {
  Platform::ScriptTypeOptions<GameManager> options;
  options.Clone = [](const GameManager&, GameManager&) {};
  Platform::ScriptTypes::Register<GameManager>(std::string(c_FullTypeName), std::move(options));
}

}  // namespace DEZuri
