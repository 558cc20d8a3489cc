/*
 * Turns the sheet's rows into two class-wide lookups by map and answers questions about levels
 * from them. GetLevel and GetLevelIndex run Init first, so the tables are built at the first use
 * and rebuilt after a pull. The locking, tutorial and start-camera queries go through GetLevel and
 * add what ProgressionSave or GameManager knows. The list of offered maps lives in the same state,
 * but comes from SetAvailableMaps and not from the sheet.
 */
#include "game/play/LevelDesignTBL.h"

#include <map>
#include <optional>
#include <string>
#include <utility>

#include "game/data/DC_Launcher.h"
#include "game/play/GameManager.h"
#include "game/play/ProgressionSave.h"
#include "platform/device/Console.h"
#include "toolkit/core/base/ClassResets.h"
#include "toolkit/data/sheet/TBL.h"

namespace DEZuri {

namespace {

struct LevelDesignState {
  // Set once the tables exist (Init ran).
  bool initialized = false;
  std::map<EMap, std::shared_ptr<LevelDesignTBL>> mapToLevelDesign;
  std::map<EMap, int> mapToLevelDesignIndex;
  std::vector<EMap> availableMaps;
};

LevelDesignState& State() {
  return RQTools::ClassState<LevelDesignState, &LevelDesignTBL::ResetState>();
}

// The map that `map` stands for: the current map for Count.
EMap Resolve(EMap map) {
  return map == EMap::Count ? GameManager::Map() : map;
}

}  // namespace

void LevelDesignTBL::ResetState() {
  // This clears the initialized flag together with the tables, so the next lookup fetches the
  // sheet again.
  State() = LevelDesignState{};
}

void LevelDesignTBL::Init() {
  LevelDesignState& state = State();
  if (state.initialized) return;
  // Set before the fetch, so that a call to Init made while fetching returns at once instead of
  // starting over.
  state.initialized = true;
  FetchLevelDesign();
  RQTools::TBL::RegisterOnPullSuccess(&state, &LevelDesignTBL::FetchLevelDesign, true);
}

void LevelDesignTBL::FetchLevelDesign() {
  LevelDesignState& state = State();
  // Without the clearing, rows of an earlier pull would count as already present below and the new
  // ones would be skipped.
  state.mapToLevelDesign.clear();
  state.mapToLevelDesignIndex.clear();
  int index = 0;
  for (const std::shared_ptr<LevelDesignTBL>& row : RQTools::TBL::GetSheet<LevelDesignTBL>(c_SheetName)) {
    // A repeated map is skipped before the index advances: rows for A, B, A, C give A 0, B 1 and C
    // 2.
    if (state.mapToLevelDesign.contains(row->Map)) continue;
    state.mapToLevelDesign.emplace(row->Map, row);
    state.mapToLevelDesignIndex.emplace(row->Map, index++);
  }
  // Both ends are included, and stepping through the integers relies on the enumerators between
  // them being consecutive.
  for (int value = static_cast<int>(EMap::MapMenu); value <= static_cast<int>(EMap::VallonDesAuffes); ++value) {
    const auto map = static_cast<EMap>(value);
    if (!state.mapToLevelDesign.contains(map))
      Platform::Console::Write(Platform::ELogLevel::Error,
                               "FetchLevelDesign() is at troubles - unknown map: " + RQTools::EnumName(map));
  }
}

std::shared_ptr<LevelDesignTBL> LevelDesignTBL::GetLevel(EMap map, bool createDefaultIfUnknown) {
  Init();
  const auto& table = State().mapToLevelDesign;
  // The shared pointer keeps the row alive for its holder, but after a rebuild it may be a row
  // that is no longer in the table.
  if (const auto found = table.find(map); found != table.end()) return found->second;
  if (!createDefaultIfUnknown) return nullptr;
  Platform::Console::Write(Platform::ELogLevel::Error, "Unregistered map: " + RQTools::EnumName(map));
  return std::make_shared<LevelDesignTBL>();
}

int LevelDesignTBL::GetLevelIndex(EMap map) {
  Init();
  const auto& table = State().mapToLevelDesignIndex;
  const auto found = table.find(map);
  return found != table.end() ? found->second : static_cast<int>(EMap::Count);
}

bool LevelDesignTBL::IsTutorial(EMap map) {
  const EMap resolved = Resolve(map);
  if (resolved == EMap::Count) return false;
  const std::shared_ptr<LevelDesignTBL> row = GetLevel(resolved);
  return row != nullptr && row->Tutorial;
}

bool LevelDesignTBL::IsLeveLocked(EMap map) {
  const std::shared_ptr<LevelDesignTBL> row = GetLevel(map);
  // The recorded unlock is checked before the counters, so an unlocked map stays open even if they
  // are below the row's thresholds.
  if (row == nullptr || ProgressionSave::IsLevelUnlocked(map)) return false;
  // Both thresholds must be met: with 10 and 5 required, counters of 12 and 4 still leave the map
  // locked. Without progress both counters read as the largest int, so neither comparison can
  // lock.
  return ProgressionSave::UnlockedObjectiveCount() < row->UnlockCharacterCount ||
         ProgressionSave::UnlockedEcoCount() < row->UnlockGestureCount;
}

bool LevelDesignTBL::GameComplete(std::vector<EMap>& availableMaps) {
  // The caller's list is replaced before any return, so it is filled whatever the answer.
  availableMaps = GetAvailableMaps();
  if (availableMaps.empty() || DC_Launcher::Airport()) return true;
  if (!ProgressionSave::FirstPlay(GameManager::Map())) return false;
  // front() is valid here because an empty list has already returned above.
  return !ProgressionSave::FirstPlay(availableMaps.front());
}

void LevelDesignTBL::SetAvailableMaps(std::vector<EMap> maps) {
  State().availableMaps = std::move(maps);
}

const std::vector<EMap>& LevelDesignTBL::GetAvailableMaps() {
  return State().availableMaps;
}

Platform::Vector3 LevelDesignTBL::GetStartPosition() {
  const EMap map = GameManager::Map();
  if (map == EMap::Count) return Platform::Vector3{};
  const std::shared_ptr<LevelDesignTBL> row = GetLevel(map);
  return row != nullptr ? GetVector3(row->StartCamPosition) : Platform::Vector3{};
}

float LevelDesignTBL::GetStartCamMu(std::size_t idx, float defaultValue) {
  const EMap map = GameManager::Map();
  if (map == EMap::Count) return defaultValue;
  const std::shared_ptr<LevelDesignTBL> row = GetLevel(map);
  // Comparing the size with the index covers short lists: a StartCamMove of one value gives the
  // default for index 1.
  if (row == nullptr || row->StartCamMove.size() <= idx) return defaultValue;
  return row->StartCamMove[idx];
}

bool LevelDesignTBL::GetStartMoveToMu(float& toMu) {
  toMu = GetStartCamMu(1, -1.0f);
  return toMu >= 0.0f;
}

float LevelDesignTBL::GetStartMoveTime() {
  return GetStartCamMu(2, -1.0f);
}

}  // namespace DEZuri
