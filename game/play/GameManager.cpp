/*
 * Keeps one map scene's progress in step with the save and announces what each find leads to.
 * OnWake names the map and builds what the scene needs, then OnBegin subscribes to hits and
 * restores earlier finds. From there each new find flows through OnBaseObjectiveHit: counts are
 * saved first, then the gesture, voucher and map-end checks raise their events. The instance and
 * the events are class-wide state, while the current map lives in CurrentMap.
 */
#include "game/play/GameManager.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "game/data/MainServices.h"
#include "game/data/SettingsTBL.h"
#include "game/map/CurrentMap.h"
#include "game/map/InteractiveEcoCitizenGesture.h"
#include "game/map/InteractiveObjective.h"
#include "game/map/LevelDesignTBL.h"
#include "game/map/ProgressionSave.h"
#include "game/play/GameManagerComponents.h"
#include "game/services/RQAnalytics.h"
#include "platform/content/ScriptTypes.h"
#include "platform/device/Input.h"
#include "platform/resources/Prefab.h"
#include "platform/resources/Resources.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Canvas.h"
#include "toolkit/core/base/ClassResets.h"
#include "toolkit/core/engine/EngineExtensions.h"
#include "toolkit/core/log/LogCategory.h"
#include "toolkit/core/log/RQLog.h"
#include "toolkit/core/random/Lehmer.h"
#include "toolkit/data/sheet/TBL.h"

namespace DEZuri {

namespace {

// Kept outside the script object, so listeners can subscribe before a manager wakes.
struct GameManagerState {
  Platform::Ref<GameManager> instance;
  GameManager::EndedEvent onGameEnded;
  GameManager::GestureEvent onGestureComplete;
  GameManager::UnlockEvent onUnlockMaps;
  GameManager::EndedEvent onUnlockAirportVoucher;
};

GameManagerState& State() {
  return RQTools::ClassState<GameManagerState, &GameManager::ResetState>();
}

}  // namespace

Platform::Ref<GameManager> GameManager::Instance() {
  return State().instance;
}

EMap GameManager::Map() {
  return CurrentMap::Map();
}

const std::string& GameManager::MapName() {
  return CurrentMap::MapName();
}

GameManager::EndedEvent& GameManager::OnGameEnded() {
  return State().onGameEnded;
}

GameManager::GestureEvent& GameManager::OnGestureComplete() {
  return State().onGestureComplete;
}

GameManager::UnlockEvent& GameManager::OnUnlockMaps() {
  return State().onUnlockMaps;
}

GameManager::EndedEvent& GameManager::OnUnlockAirportVoucher() {
  return State().onUnlockAirportVoucher;
}

void GameManager::ResetState() {
  // Assigning a fresh state drops the instance and the subscribers of all four events together.
  State() = GameManagerState{};
  CurrentMap::Clear();
}

// --- Life cycle ----------------------------------------------------------------------------------------

void GameManager::OnWake() {
  GameManagerState& state = State();
  CurrentMap::Clear();
  // The last manager to wake takes over as the instance, which is why OnRemoved compares ids
  // before it clears anything.
  state.instance = SelfRef<GameManager>();
  RQBehaviour::OnWake();
  std::string mapName = Platform::Scene::ActiveSceneName();
  const std::optional<EMap> map = RQTools::EnumParse<EMap>(mapName);
  // The name is moved away here, so it must be parsed first. A scene whose name is no EMap member
  // gets Count but still keeps its name in CurrentMap.
  CurrentMap::Set(map.value_or(EMap::Count), std::move(mapName));
  // Read at wake so that a voucher unlocked earlier is not announced again by the next find.
  if (CurrentMap::Map() == EMap::Airport) m_AirportVoucherUnlocked = ProgressionSave::IsAirportVoucherUnlocked();
  // The gameplay canvas.
  const auto canvas = m_GameCanvas.empty() ? nullptr : Platform::Resources::Load<Platform::Prefab>(m_GameCanvas);
  if (RQTools::EngineExtensions::IsValid(canvas, "GameManager.GameCanvas")) m_GameCanvasClone = Platform::Scene::Instantiate(*canvas);
  // The per-map components.
  ComponentContainer().AddRQComponent<InteractiveHitComp>(true);
  ComponentContainer().AddRQComponent<RandomInteractiveFX>(true);
  if (CurrentMap::Map() == EMap::MapMenu) ComponentContainer().AddRQComponent<MapMenuSoundifier>(true);
  // Registered with this object as owner; OnRemoved unregisters by the same key, as the callback
  // captures this.
  RQTools::TBL::RegisterOnPullSuccess(this, [this] { OnPullSuccess(); }, false);
}

void GameManager::OnBegin() {
  RQBehaviour::OnBegin();
  InteractiveBaseObjective::OnBaseObjectiveHit().Subscribe(
      this, [this](InteractiveBaseObjective& objective, bool justFound, bool restore) {
        OnBaseObjectiveHit(objective, justFound, restore);
      });
  // Hits flagged as restored are ignored by the handler above, so old finds raise no events; the
  // single count below covers them all.
  InteractiveBaseObjective::RestoreObjectives();
  UpdateObjectivesFound();
}

void GameManager::OnFrame() {
  RQBehaviour::OnFrame();
  if (!MainServices::CanCheatGame()) return;
  if (Platform::Input::GetKeyDown(Platform::EKeyCode::G) && m_GameCanvasClone) {
    if (const auto canvas = m_GameCanvasClone->GetScript<Platform::UI::Canvas>())
      canvas->SetEnabled(!canvas->Enabled());
  }
  // Once DetectGameEnd has raised and cleared the event, this key does nothing until something
  // subscribes again.
  if (Platform::Input::GetKeyDown(Platform::EKeyCode::W) && State().onGameEnded.HasHandlers()) {
    if (LevelDesignTBL::IsTutorial(EMap::Count)) ProgressionSave::SetTutorialEnded(true);
    State().onGameEnded.Raise();
  }
}

void GameManager::OnRemoved() {
  RQBehaviour::OnRemoved();
  GameManagerState& state = State();
  // Only the instance's own removal clears the map: a second manager going away leaves it alone.
  if (state.instance.Id() != Id()) return;
  CurrentMap::Clear();
  state.instance = {};
  state.onGameEnded.Clear();
  InteractiveBaseObjective::OnBaseObjectiveHit().UnsubscribeOwner(this);
  RQTools::TBL::UnregisterOnPullSuccess(this);
}

// --- Finds ---------------------------------------------------------------------------------------------

void GameManager::OnBaseObjectiveHit(InteractiveBaseObjective& objective, bool justFound, bool restore) {
  // Restored and repeated hits stop here, so neither the counts nor the events react to them.
  if (restore || !justFound) return;
  // Goes first, so the checks below and the listeners they call find this hit already in the saved
  // counts.
  UpdateObjectivesFound();
  // The cast gives null for other kinds of objective, which therefore skip the gesture check.
  if (const auto* gesture = dynamic_cast<InteractiveEcoCitizenGesture*>(&objective))
    if (InteractiveEcoCitizenGesture::IsGestureComplete(gesture->Gesture()))
      State().onGestureComplete.Raise(gesture->Gesture());
  DetectAirportVoucherUnlock();
  DetectGameEnd();
}

void GameManager::UpdateObjectivesFound() {
  // Works for both lists, whose element types differ; null entries are not counted as found.
  const auto countFound = [](const auto& list) {
    int found = 0;
    for (const auto& objective : list)
      if (objective && objective->Found()) ++found;
    return found;
  };
  const auto& characters = InteractiveObjective::Objectives();
  const auto& gestures = InteractiveEcoCitizenGesture::EcoCitizenGestures();
  const std::string& name = CurrentMap::MapName();
  ProgressionSave::SetCharacterObjectiveFound(name, countFound(characters));
  ProgressionSave::SetEcoCitizenObjectiveFound(name, countFound(gestures));
  ProgressionSave::SetCharacterObjectiveCount(name, static_cast<int>(characters.size()));
  ProgressionSave::SetEcoCitizenObjectiveCount(name, static_cast<int>(gestures.size()));
}

void GameManager::DetectAirportVoucherUnlock() {
  // The flag makes the event fire at most once per manager: after the unlock, later finds return
  // here.
  if (CurrentMap::Map() != EMap::Airport || m_AirportVoucherUnlocked) return;
  m_AirportVoucherUnlocked = ProgressionSave::IsAirportVoucherUnlocked();
  if (m_AirportVoucherUnlocked) State().onUnlockAirportVoucher.Raise();
}

void GameManager::DetectGameEnd() {
  const auto& objectives = InteractiveBaseObjective::BaseObjectives();
  const auto found = std::count_if(objectives.begin(), objectives.end(),
                                   [](const auto& objective) { return objective && objective->Found(); });
  const EMap map = CurrentMap::Map();
  // With 10 objectives, the ninth find goes on to the unlock check below and the tenth ends the
  // map.
  if (static_cast<std::size_t>(found) == objectives.size()) {
    // Saved before the state is read for analytics and before the listeners run, so both see the
    // map as ended.
    ProgressionSave::EndMap(map);
    if (LevelDesignTBL::IsTutorial(map)) {
      ProgressionSave::SetTutorialEnded(true);
      RQAnalytics::TutorialComplete();
    }
    RQAnalytics::LevelComplete(RQTools::EnumName(map), RQTools::EnumName(ProgressionSave::GetMapState(map)));
    State().onGameEnded.Raise();
    // Clearing after the raise keeps a later find from ending the map twice for the same
    // listeners.
    State().onGameEnded.Clear();
    return;
  }
  // Maps are unlocked midway only during a first play; a replay stops here.
  if (!ProgressionSave::FirstPlay(map)) return;
  const std::vector<EMap> unlocked = LevelDesignTBL::GetRecentlyUnlockedMaps();
  if (unlocked.empty()) return;
  // All are stored before the event, so a listener finds each announced map already unlocked.
  for (const EMap each : unlocked) ProgressionSave::UnlockLevel(each);
  State().onUnlockMaps.Raise(unlocked);
}

// --- Sheets and scenes ---------------------------------------------------------------------------------

void GameManager::OnPullSuccess() {
  if (SettingsTBL::Instance()->ReloadSceneOnPullData) ReloadScene();
}

void GameManager::ReloadScene() {
  // Count means no manager has named a map, or the scene's name is no EMap member.
  if (CurrentMap::Map() == EMap::Count) return;
  Platform::Scene::Load(CurrentMap::MapName());
}

float GameManager::Range(const std::vector<float>* values, float t) {
  if (values == nullptr) {
    RQTools::RQLog::Log(RQTools::LogCategory::c_Error, "LevelModule.Range() failed - values == null");
    return 0.0f;
  }
  if (values->empty()) return 0.0f;
  if (values->size() == 1) return values->front();
  const float first = (*values)[0];
  const float second = (*values)[1];
  // A list of 5 and 2 gives 5. Written as a negation, the test also returns the first value when
  // either is NaN.
  if (!(first < second)) return first;
  // Must precede the clamp, which would turn a negative t into 0 and lose the request for a random
  // draw.
  if (t < 0.0f) t = RQTools::Lehmer::Range(0.0f, 1.0f);
  t = std::clamp(t, 0.0f, 1.0f);
  // For 2 and 6, t = 0.25 gives 3, and t = 1.5 is clamped to 1 and gives 6.
  return first + (second - first) * t;
}

void GameManager::RegisterScriptType() {
  Platform::ScriptTypeOptions<GameManager> options;
  options.Fields = {{"m_GameCanvas", Platform::ScriptTypes::Member(&GameManager::m_GameCanvas)}};
  // Only the template path is copied; the canvas clone and the voucher flag are set by each
  // manager's own wake.
  options.Clone = [](const GameManager& from, GameManager& to) { to.m_GameCanvas = from.m_GameCanvas; };
  Platform::ScriptTypes::Register<GameManager>(std::string(c_FullTypeName), std::move(options));
}

}  // namespace DEZuri
