/*
 * Keeps the player's progress in one class-wide state in memory: a record per map, the unlock
 * counters, the tutorial flag and the sets of announced maps and played strips. OnWake turns it on
 * through hasSave, except in the airport mode. Without it the setters change nothing, and the
 * getters fall back to fixed answers. Writes reach a map through Record, which makes it, and reads
 * through Existing, which doesn't. Both use the map's name as the key, so setters taking a string
 * and getters taking an EMap meet in one record.
 */
#include "game/play/ProgressionSave.h"

#include <cstdint>
#include <limits>
#include <map>
#include <set>

#include "game/data/DC_Launcher.h"
#include "game/data/SettingsTBL.h"
#include "game/services/RQAnalytics.h"
#include "platform/content/ScriptTypes.h"
#include "toolkit/core/base/ClassResets.h"

namespace DEZuri {

namespace {

struct MapRecord {
  EMapState state = EMapState::FirstPlay;
  bool unlocked = false;
  int characterFound = 0;
  int ecoFound = 0;
  // -1 means that the total is not known yet, whereas 0 is a real total with nothing to find.
  int characterCount = -1;
  int ecoCount = -1;
};

struct ProgressionState {
  bool hasSave = false;
  std::map<std::string, MapRecord, std::less<>> maps;
  int unlockedObjectiveCount = 0;
  int unlockedEcoCount = 0;
  bool tutorialEnded = false;
  // The map menu counts as announced from the start, and again after each reset, since this is the
  // state's default.
  std::set<std::string, std::less<>> announcedMaps{std::string(RQTools::EnumMemberName(EMap::MapMenu))};
  std::set<std::string, std::less<>> playedStrips;
};

ProgressionState& State() {
  return RQTools::ClassState<ProgressionState, &ProgressionSave::ResetState>();
}

std::string NameOf(EMap map) {
  return RQTools::EnumName(map);
}

// The record of a map; null without the progress. Looking a record up makes it.
MapRecord* Record(const std::string& mapName) {
  ProgressionState& state = State();
  if (!state.hasSave) return nullptr;
  // The pointer stays valid when other maps are added, as std::map doesn't move its entries, but
  // not once the state is replaced by a reset.
  return &state.maps[mapName];
}

// The record of a map when it exists; nothing is made.
const MapRecord* Existing(EMap map) {
  const ProgressionState& state = State();
  if (!state.hasSave) return nullptr;
  const auto found = state.maps.find(NameOf(map));
  return found != state.maps.end() ? &found->second : nullptr;
}

}  // namespace

void ProgressionSave::OnWake() {
  RQBehaviour::OnWake();
  // The flag is only ever raised here, so a second wake keeps the progress already made.
  if (!DC_Launcher::Airport()) State().hasSave = true;
  SetEnabled(false);
}

bool ProgressionSave::HasSave() {
  return State().hasSave;
}

void ProgressionSave::ResetState() {
  State() = ProgressionState{};
}

void ProgressionSave::RegisterScriptType() {
  Platform::ScriptTypeOptions<ProgressionSave> options;
  options.Clone = [](const ProgressionSave&, ProgressionSave&) {};
  Platform::ScriptTypes::Register<ProgressionSave>(std::string(c_FullTypeName), std::move(options));
}

void ProgressionSave::ResetSave() {
  ProgressionState& state = State();
  // Without this check a reset would switch the progress on in a mode that runs without it.
  if (!state.hasSave) return;
  state = ProgressionState{};
  // The fresh state has hasSave false; setting it again is what sets this apart from ResetState,
  // which drops the progress altogether.
  state.hasSave = true;
}

// --- Map states ----------------------------------------------------------------------------------------

EMapState ProgressionSave::GetMapState(EMap map) {
  const MapRecord* record = Existing(map);
  // A map never written reads as FirstPlay, just as a newly made record does.
  return record != nullptr ? record->state : EMapState::FirstPlay;
}

void ProgressionSave::SetMapState(EMap map, EMapState state) {
  if (MapRecord* record = Record(NameOf(map))) record->state = state;
}

bool ProgressionSave::FirstPlay(EMap map) {
  const EMapState state = GetMapState(map);
  // The first play includes its ending: it lasts until ResetMap moves the map on to Replay.
  return state == EMapState::FirstPlay || state == EMapState::EndedOnce;
}

bool ProgressionSave::MapEnded(EMap map) {
  const EMapState state = GetMapState(map);
  return state == EMapState::EndedOnce || state == EMapState::EndedAgain;
}

void ProgressionSave::EndMap(EMap map) {
  // A map goes from FirstPlay to EndedOnce, through ResetMap to Replay, then to EndedAgain. An
  // ended state matches neither line below, so ending a map twice changes nothing.
  const EMapState state = GetMapState(map);
  if (state == EMapState::FirstPlay) SetMapState(map, EMapState::EndedOnce);
  if (state == EMapState::Replay) SetMapState(map, EMapState::EndedAgain);
}

void ProgressionSave::ResetMap(EMap map) {
  // A map still being played keeps its found counts; only an ended one starts over.
  if (!MapEnded(map)) return;
  MapRecord* record = Record(NameOf(map));
  if (record == nullptr) return;
  // The unlocked flag and both totals stay, because only the play itself starts again.
  record->state = EMapState::Replay;
  record->characterFound = 0;
  record->ecoFound = 0;
  RQAnalytics::Custom("ResetMap", "Map", NameOf(map));
}

// --- Unlocking -----------------------------------------------------------------------------------------

void ProgressionSave::UnlockLevel(EMap map) {
  if (MapRecord* record = Record(NameOf(map))) record->unlocked = true;
}

bool ProgressionSave::IsLevelUnlocked(EMap map) {
  const MapRecord* record = Existing(map);
  return record != nullptr && record->unlocked;
}

bool ProgressionSave::GetMapUnlockingAnouncement(EMap map) {
  const ProgressionState& state = State();
  // Without progress each map counts as announced, so no announcement is due.
  if (!state.hasSave) return true;
  return state.announcedMaps.contains(NameOf(map));
}

void ProgressionSave::SetMapUnlockingAnouncement(EMap map) {
  ProgressionState& state = State();
  if (state.hasSave) state.announcedMaps.insert(NameOf(map));
}

int ProgressionSave::UnlockedObjectiveCount() {
  const ProgressionState& state = State();
  // The largest int is below no threshold, so LevelDesignTBL::IsLeveLocked never locks a map on
  // this counter without progress.
  return state.hasSave ? state.unlockedObjectiveCount : std::numeric_limits<int>::max();
}

void ProgressionSave::SetUnlockedObjectiveCount(int count) {
  if (State().hasSave) State().unlockedObjectiveCount = count;
}

int ProgressionSave::UnlockedEcoCount() {
  const ProgressionState& state = State();
  return state.hasSave ? state.unlockedEcoCount : std::numeric_limits<int>::max();
}

void ProgressionSave::SetUnlockedEcoCount(int count) {
  if (State().hasSave) State().unlockedEcoCount = count;
}

// --- Counts --------------------------------------------------------------------------------------------

int ProgressionSave::GetCharacterObjectiveFound(EMap map) {
  const MapRecord* record = Existing(map);
  return record != nullptr ? record->characterFound : 0;
}

// The name must match EnumName of the map; any other text makes a record of its own that the
// getters never find.
void ProgressionSave::SetCharacterObjectiveFound(const std::string& mapName, int found) {
  if (MapRecord* record = Record(mapName)) record->characterFound = found;
}

int ProgressionSave::GetEcoCitizenObjectiveFound(EMap map) {
  const MapRecord* record = Existing(map);
  return record != nullptr ? record->ecoFound : 0;
}

void ProgressionSave::SetEcoCitizenObjectiveFound(const std::string& mapName, int found) {
  if (MapRecord* record = Record(mapName)) record->ecoFound = found;
}

int ProgressionSave::GetCharacterObjectiveCount(EMap map) {
  const MapRecord* record = Existing(map);
  return record != nullptr ? record->characterCount : -1;
}

void ProgressionSave::SetCharacterObjectiveCount(const std::string& mapName, int count) {
  MapRecord* record = Record(mapName);
  // The first total given stays: after 8, a later 10 is ignored until the state is reset.
  if (record != nullptr && record->characterCount == -1) record->characterCount = count;
}

int ProgressionSave::GetEcoCitizenObjectiveCount(EMap map) {
  const MapRecord* record = Existing(map);
  return record != nullptr ? record->ecoCount : -1;
}

void ProgressionSave::SetEcoCitizenObjectiveCount(const std::string& mapName, int count) {
  if (MapRecord* record = Record(mapName)) record->ecoCount = count;
}

// An unknown total gives 0 and an empty one 1, which also keeps the division from a zero count.
// The ratio isn't capped: 3 of 4 gives 0.75, 5 of 4 gives 1.25.
float ProgressionSave::GetCompletion(int found, int count) {
  if (count == -1) return 0.0f;
  if (count == 0) return 1.0f;
  return static_cast<float>(found) / static_cast<float>(count);
}

Platform::Vector3 ProgressionSave::GetMapCompletion(EMap map) {
  if (!HasSave()) return Platform::Vector3{};
  const int characterFound = GetCharacterObjectiveFound(map);
  const int ecoFound = GetEcoCitizenObjectiveFound(map);
  const int characterCount = GetCharacterObjectiveCount(map);
  const int ecoCount = GetEcoCitizenObjectiveCount(map);
  // Both together, summed in 64 bits so that no stored count can overflow.
  float all = 0.0f;
  // The joint value needs both totals and stays 0 while either is unknown. It weighs by items and
  // is no average: 3 of 4 and 1 of 6 give 4 / 10 = 0.4.
  if (characterCount != -1 && ecoCount != -1) {
    const std::int64_t count = std::int64_t{characterCount} + ecoCount;
    all = count == 0 ? 1.0f
                     : static_cast<float>(static_cast<double>(std::int64_t{characterFound} + ecoFound) /
                                          static_cast<double>(count));
  }
  return {GetCompletion(characterFound, characterCount), GetCompletion(ecoFound, ecoCount), all};
}

// --- Flags ---------------------------------------------------------------------------------------------

bool ProgressionSave::TutorialEnded() {
  const ProgressionState& state = State();
  // Without progress the tutorial counts as over, so MapActivator doesn't hold the ordinary maps
  // back.
  return !state.hasSave || state.tutorialEnded;
}

void ProgressionSave::SetTutorialEnded(bool ended) {
  if (State().hasSave) State().tutorialEnded = ended;
}

bool ProgressionSave::PlayStrip(const std::string& stripName) {
  ProgressionState& state = State();
  if (!state.hasSave) return true;
  // This records as well as asks: insert reports true only for a new name, so a strip's first call
  // gives true and later ones false. Without progress nothing is recorded and the answer stays
  // true.
  return state.playedStrips.insert(stripName).second;
}

bool ProgressionSave::IsAirportVoucherUnlocked() {
  if (!HasSave()) return true;
  // An Airport map without a record counts as 0 found, so the voucher is then open only if the
  // required count is 0 or less.
  return GetCharacterObjectiveFound(EMap::Airport) >= SettingsTBL::Instance()->AirportVoucherUnlockCount;
}

}  // namespace DEZuri
