/*
 * Level rows are indexed by map in two class-wide tables, built on first use and rebuilt when the
 * sheet is pulled. Lookups go through GetLevel or GetLevelIndex, which call Init first, so callers
 * need no setup order. The unlocking rules combine a row's thresholds with the counters and map
 * states of ProgressionSave, and the camera getters read the current map's row with fallbacks for
 * absent data.
 */
#include "game/map/LevelDesignTBL.h"

#include <algorithm>
#include <map>
#include <tuple>
#include <optional>
#include <string>
#include <utility>

#include "game/data/DC_Launcher.h"
#include "game/map/CurrentMap.h"
#include "game/map/ProgressionSave.h"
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
};

LevelDesignState& State() {
  return RQTools::ClassState<LevelDesignState, &LevelDesignTBL::ResetState>();
}

// The map that `map` stands for: the current map for Count.
EMap Resolve(EMap map) {
  return map == EMap::Count ? CurrentMap::Map() : map;
}

}  // namespace

void LevelDesignTBL::ResetState() {
  State() = LevelDesignState{};
}

void LevelDesignTBL::Init() {
  LevelDesignState& state = State();
  if (state.initialized) return;
  state.initialized = true;
  FetchLevelDesign();
  RQTools::TBL::RegisterOnPullSuccess(&state, &LevelDesignTBL::FetchLevelDesign, true);
}

void LevelDesignTBL::FetchLevelDesign() {
  LevelDesignState& state = State();
  state.mapToLevelDesign.clear();
  state.mapToLevelDesignIndex.clear();
  int index = 0;
  for (const std::shared_ptr<LevelDesignTBL>& row : RQTools::TBL::GetSheet<LevelDesignTBL>(c_SheetName)) {
    // Repeated maps are skipped before the index advances: rows for maps A, B, A, C give the
    // indexes 0, 1 and 2 to A, B and C.
    if (state.mapToLevelDesign.contains(row->Map)) continue;
    state.mapToLevelDesign.emplace(row->Map, row);
    state.mapToLevelDesignIndex.emplace(row->Map, index++);
  }
  // Both ends of the range are included, so the map menu needs a row too.
  for (int value = static_cast<int>(EMap::MapMenu); value <= static_cast<int>(EMap::VallonDesAuffes); ++value) {
    const auto map = static_cast<EMap>(value);
    if (!state.mapToLevelDesign.contains(map))
      Platform::Console::Write(Platform::ELogLevel::Error,
                               "FetchLevelDesign() is at troubles - unknown map: " + RQTools::EnumName(map));
  }
}

// The caller shares ownership of the row, so a row it holds outlives a rebuild that clears the
// table, but it then keeps the old values.
std::shared_ptr<LevelDesignTBL> LevelDesignTBL::GetLevel(EMap map, bool createDefaultIfUnknown) {
  Init();
  const auto& table = State().mapToLevelDesign;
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

// Resolving Count can still yield Count when there is no current map. That case returns null
// before any table lookup, which is what makes the flag queries below answer false.
std::shared_ptr<LevelDesignTBL> LevelDesignTBL::RowOf(EMap map) {
  const EMap resolved = Resolve(map);
  if (resolved == EMap::Count) return nullptr;
  return GetLevel(resolved);
}

bool LevelDesignTBL::IsTutorial(EMap map) {
  const std::shared_ptr<LevelDesignTBL> row = RowOf(map);
  return row != nullptr && row->Tutorial;
}

bool LevelDesignTBL::IsCheatOnly(EMap map) {
  const std::shared_ptr<LevelDesignTBL> row = RowOf(map);
  return row != nullptr && row->CheatOnly;
}

bool LevelDesignTBL::UseColliderConstrain(EMap map) {
  const std::shared_ptr<LevelDesignTBL> row = RowOf(map);
  return row != nullptr && row->ColliderConstrain;
}

bool LevelDesignTBL::CanDisplayGestureStrips(EMap map) {
  const std::shared_ptr<LevelDesignTBL> row = RowOf(map);
  return row != nullptr && row->DisplayGestureStrips;
}

bool LevelDesignTBL::CanDisplayAirportVoucher(EMap map) {
  const std::shared_ptr<LevelDesignTBL> row = RowOf(map);
  return row != nullptr && row->DisplayAirportVoucher;
}

bool LevelDesignTBL::CanDisplayRandomInteractiveFX(EMap map) {
  const std::shared_ptr<LevelDesignTBL> row = RowOf(map);
  return row != nullptr && row->DisplayRandomInteractiveFX;
}

// The map is looked up as given, so Count is not replaced by the current map here. A recorded
// unlock wins over the counters. Otherwise both thresholds must be met: with thresholds of 10
// characters and 3 gestures, counters of 12 and 2 leave the map locked.
bool LevelDesignTBL::IsLeveLocked(EMap map) {
  const std::shared_ptr<LevelDesignTBL> row = GetLevel(map);
  if (row == nullptr || ProgressionSave::IsLevelUnlocked(map)) return false;
  return ProgressionSave::UnlockedObjectiveCount() < row->UnlockCharacterCount ||
         ProgressionSave::UnlockedEcoCount() < row->UnlockGestureCount;
}

// Calling this changes the save: a map returned once is marked as announced and is skipped by the
// next call, even if the counters have not moved.
std::vector<EMap> LevelDesignTBL::GetRecentlyUnlockedMaps() {
  std::vector<EMap> unlocked;
  const int characters = ProgressionSave::UnlockedObjectiveCount();
  const int gestures = ProgressionSave::UnlockedEcoCount();
  for (int value = static_cast<int>(EMap::MapMenu); value <= static_cast<int>(EMap::VallonDesAuffes); ++value) {
    const auto map = static_cast<EMap>(value);
    if (ProgressionSave::GetMapUnlockingAnouncement(map)) continue;
    const std::shared_ptr<LevelDesignTBL> row = GetLevel(map);
    if (row == nullptr) continue;
    const int c = row->UnlockCharacterCount;
    const int g = row->UnlockGestureCount;
    if (c <= 0 && g <= 0) continue;  // open from the start: never announced
    // The equalities catch the moment a counter reaches its threshold, the counters growing by one.
    if ((characters == c && gestures >= g) || (characters >= c && gestures == g)) {
      ProgressionSave::SetMapUnlockingAnouncement(map);
      unlocked.push_back(map);
    }
  }
  return unlocked;
}

// Filters first and sorts afterwards, copying state, completion and index into each offer so that
// the comparisons work on fixed values and do not query the save again.
std::vector<EMap> LevelDesignTBL::GetAvailableMaps() {
  struct Offer {
    EMap map;
    EMapState state;
    float completion;
    int index;
  };
  std::vector<Offer> offers;
  const EMap current = CurrentMap::Map();
  for (int value = static_cast<int>(EMap::MapMenu); value <= static_cast<int>(EMap::VallonDesAuffes); ++value) {
    const auto map = static_cast<EMap>(value);
    if (map == EMap::MapMenu || map == current || IsLeveLocked(map) || IsTutorial(map) || IsCheatOnly(map)) continue;
    const float completion = ProgressionSave::GetMapCompletion(map).z;
    // Written as a negation so that a completion that is not a number is dropped as well; such a
    // value would break the ordering required by the sort.
    if (!(completion < 1.0f)) continue;
    offers.push_back({map, ProgressionSave::GetMapState(map), completion, GetLevelIndex(map)});
  }
  // A total order (the sort needs one): FirstPlay first, then the other states in their order, the
  // lower completion, the lower sheet index, the EMap order.
  std::sort(offers.begin(), offers.end(), [](const Offer& a, const Offer& b) {
    // False sorts before true, so the first element puts FirstPlay maps in front whatever their
    // completion. Between two maps in the same state, a completion of 0.4 comes before 0.6, and
    // equal completions fall back to the sheet index.
    const auto key = [](const Offer& o) {
      return std::make_tuple(o.state != EMapState::FirstPlay, static_cast<int>(o.state), o.completion, o.index,
                             static_cast<int>(o.map));
    };
    return key(a) < key(b);
  });
  std::vector<EMap> maps;
  for (const Offer& offer : offers) maps.push_back(offer.map);
  return maps;
}

// The list is filled before any return, so the caller can use it whatever the result. The empty
// check also protects the front access in the last line, and looking at the front alone is enough
// because the offers put the FirstPlay state first.
bool LevelDesignTBL::GameComplete(std::vector<EMap>& availableMaps) {
  availableMaps = GetAvailableMaps();
  if (availableMaps.empty() || DC_Launcher::Airport()) return true;
  if (!ProgressionSave::FirstPlay(CurrentMap::Map())) return false;
  return !ProgressionSave::FirstPlay(availableMaps.front());
}

Platform::Vector2 LevelDesignTBL::GetOrthoSizeBounds() {
  const std::shared_ptr<LevelDesignTBL> row = RowOf(EMap::Count);
  return row != nullptr ? GetVector2(row->OrthoSizeBounds) : Platform::Vector2{5.0f, 25.0f};
}

float LevelDesignTBL::GetOrthoSizeMu() {
  return GetStartCamMu(0, 0.5f);
}

// Count is tested here because GetLevel does not translate it to the current map.
Platform::Vector3 LevelDesignTBL::GetStartPosition() {
  const EMap map = CurrentMap::Map();
  if (map == EMap::Count) return Platform::Vector3{};
  const std::shared_ptr<LevelDesignTBL> row = GetLevel(map);
  return row != nullptr ? GetVector3(row->StartCamPosition) : Platform::Vector3{};
}

float LevelDesignTBL::GetStartCamMu(std::size_t idx, float defaultValue) {
  const EMap map = CurrentMap::Map();
  if (map == EMap::Count) return defaultValue;
  const std::shared_ptr<LevelDesignTBL> row = GetLevel(map);
  // The column may be shorter than three entries: with a single value, index 0 is read from the
  // row while 1 and 2 give the caller's default.
  if (row == nullptr || row->StartCamMove.size() <= idx) return defaultValue;
  return row->StartCamMove[idx];
}

// The default of -1 doubles as "no glide": an entry of 0 is a valid target and gives true, while a
// missing or negative one gives false. toMu is written in both cases.
bool LevelDesignTBL::GetStartMoveToMu(float& toMu) {
  toMu = GetStartCamMu(1, -1.0f);
  return toMu >= 0.0f;
}

// A missing duration comes back as -1, so the caller must tell a negative result from a real time.
float LevelDesignTBL::GetStartMoveTime() {
  return GetStartCamMu(2, -1.0f);
}

}  // namespace DEZuri
