/*
 * Holds each map's record, the global counters and the lists of announced maps and shown strips in
 * one save, behind static calls. The helpers in the unnamed namespace turn loosely typed stored
 * values into ints, seconds, tables and lists, so a public method mostly picks a key and a
 * default. CreateSave builds the save and FinalizeSave then takes its live "Maps" table into the
 * shared state. The record helpers use that table without a null check, so their callers first
 * make sure that a save exists. Setters of map data edit the table in place and then call
 * SaveMaps. Play time runs from StartPlaying through repeated UpdateTime calls to StopPlaying.
 */
#include "game/map/ProgressionSave.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <utility>

#include "game/data/DC_Launcher.h"
#include "game/data/SettingsTBL.h"
#include "game/map/CurrentMap.h"
#include "game/services/RQAnalytics.h"
#include "platform/content/ScriptTypes.h"
#include "platform/device/Time.h"
#include "platform/math/Random.h"
#include "toolkit/core/base/ClassResets.h"
#include "toolkit/core/log/LogCategory.h"
#include "toolkit/core/log/RQLog.h"
#include "toolkit/data/save/SaveFile.h"

namespace DEZuri {

using RQTools::Value;
using RQTools::ValueList;
using RQTools::ValueTable;

namespace {

// Top-level keys.
const std::string c_Maps = "Maps";
const std::string c_ObjCount = "ObjCount";
const std::string c_EcoCount = "EcoCount";
const std::string c_Announcements = "UnlockedMapsAnouncement";
const std::string c_TutorialEnded = "TutorialEnded";
const std::string c_PlayedStrips = "PlayedStrips";
const std::string c_CheatingIsNotPlaying = "PlayedCheatingIsNotPlaying";
// Map record keys.
const std::string c_Unlocked = "UL";
const std::string c_MapState = "MapState";
const std::string c_CurrentTime = "CurrentTime";
const std::string c_BestTime = "BestTime";
const std::string c_CharacterCount = "CharacterObjectiveCount";
const std::string c_EcoCitizenCount = "EcoCitizenObjectiveCount";
const std::string c_Objectives = "Objectives";
// "Objectives" record keys.
const std::string c_CharacterFound = "CharacterObjectiveFound";
const std::string c_EcoCitizenFound = "EcoCitizenObjectiveFound";
const std::string c_Details = "ObjectivesDetails";
// Objective record keys.
const std::string c_Found = "Found";
const std::string c_MaxClueIdx = "MaxClueIdx";

// `maps` is set by FinalizeSave, so it is still null while CreateSave initializes the save.
// `currentTime` keeps its last value after StopPlaying, until the next StartPlaying loads another.
struct ProgressionState {
  std::shared_ptr<RQTools::SaveFile> saveFile;
  std::shared_ptr<ValueTable> maps;
  float currentTime = 0.0f;
  bool isPlaying = false;
};

ProgressionState& State() {
  return RQTools::ClassState<ProgressionState, &ProgressionSave::ResetState>();
}

// A borrowed pointer, null in the kiosk mode and before CreateSave; most callers use it as their
// test for a save.
RQTools::SaveFile* Save() {
  return State().saveFile.get();
}

// The enumerator's name is the key of the map's record and its entry in the announcements, so
// renaming an EMap value would leave stored progress behind under the old name.
std::string NameOf(EMap map) {
  return RQTools::EnumName(map);
}

// An integer of any width that fits an int; nothing for another kind.
std::optional<int> ReadInt(const Value& value) {
  using RQTools::EValueKind;
  // Every width is first widened to 64 bits, so that a single range test at the end serves them
  // all.
  std::optional<std::int64_t> wide;
  switch (value.Kind()) {
    case EValueKind::SByte: wide = value.As<std::int8_t>(); break;
    case EValueKind::Byte: wide = value.As<std::uint8_t>(); break;
    case EValueKind::Short: wide = value.As<std::int16_t>(); break;
    case EValueKind::UShort: wide = value.As<std::uint16_t>(); break;
    case EValueKind::Int: wide = value.As<std::int32_t>(); break;
    case EValueKind::UInt: wide = value.As<std::uint32_t>(); break;
    case EValueKind::Long: wide = value.As<std::int64_t>(); break;
    case EValueKind::ULong: {
      const std::uint64_t raw = value.As<std::uint64_t>();
      // The test must come before the cast: 18446744073709551615 would turn into -1 and then pass
      // as a valid int.
      if (raw <= static_cast<std::uint64_t>(std::numeric_limits<int>::max())) wide = static_cast<std::int64_t>(raw);
      break;
    }
    default: break;
  }
  // Out-of-range values are refused, not cut down: an unsigned 3000000000 gives nothing.
  if (!wide || !std::in_range<int>(*wide)) return std::nullopt;
  return static_cast<int>(*wide);
}

// A count: a negative or non-integer value reads as absent.
std::optional<int> ReadCount(const ValueTable& table, const std::string& key) {
  const Value* value = table.Find(Value(key));
  if (value == nullptr) return std::nullopt;
  const std::optional<int> count = ReadInt(*value);
  // Because negatives read as absent, a stored -1 and a missing key look the same to the callers,
  // whose own default then applies.
  if (!count || *count < 0) return std::nullopt;
  return count;
}

// A time in seconds from any number; nothing for another kind or a value that is not finite.
std::optional<float> ReadSeconds(const ValueTable& table, const std::string& key) {
  const Value* value = table.Find(Value(key));
  if (value == nullptr) return std::nullopt;
  double seconds = 0.0;
  if (const auto f = value->TryAs<float>()) {
    seconds = *f;
  } else if (const auto d = value->TryAs<double>()) {
    // Floating kinds are tried before ReadInt, which knows integers only; a time stored as a whole
    // number, such as 12, is still accepted there.
    seconds = *d;
  } else if (const auto i = ReadInt(*value)) {
    seconds = *i;
  } else {
    return std::nullopt;
  }
  // The range is checked while the value is still a double, because converting one beyond the
  // float range is undefined: 1e39 gives nothing.
  if (!std::isfinite(seconds) || std::fabs(seconds) > std::numeric_limits<float>::max()) return std::nullopt;
  return static_cast<float>(seconds);
}

// The table under `key` in `parent`, made empty when missing; one that is no table is replaced by an
// empty one with an "Error" line.
ValueTable& Child(ValueTable& parent, const std::string& key, std::string_view what) {
  const Value* value = parent.Find(Value(key));
  if (value != nullptr) {
    // The reference points into the stored table, so a caller's edits land in the tree itself. It
    // must not be kept past a removal or replacement of the entry.
    if (value->TryGetTable() != nullptr) return *value->TryGetTable();
    RQTools::RQLog::Log(RQTools::LogCategory::c_Error,
                        "ProgressionSave.GetRecord() failed - the " + std::string(what) + " \"" + key +
                            "\" is a " + std::string(value->TypeName()) + ", not a table; it is replaced by an empty one");
  }
  auto made = std::make_shared<ValueTable>();
  // The new table is put into the parent before it is returned; the reference relies on that entry
  // to keep the table alive once `made` is gone.
  parent.Set(Value(key), Value(made));
  return *made;
}

// Getters come through here too, so asking about an unknown map adds an empty record to the live
// table. They don't call SaveMaps, so the lookup alone does not mark the save as changed.
ValueTable& MapRecord(const std::string& mapName) {
  return Child(*State().maps, mapName, "map record");
}

// What lies under this record belongs to the current play, since ResetMap removes it whole. Data
// that must survive a replay goes directly into the map record.
ValueTable& ObjectivesRecord(const std::string& mapName) {
  return Child(MapRecord(mapName), c_Objectives, "record");
}

// The full path is "Maps", map name, "Objectives", "ObjectivesDetails", objective name, and each
// missing level is made on the way down.
ValueTable& ObjectiveRecord(const std::string& mapName, const std::string& objectiveName) {
  return Child(Child(ObjectivesRecord(mapName), c_Details, "record"), objectiveName, "objective record");
}

// A top-level list of texts, or null when the stored value is no list (it then reads empty).
ValueList* TopList(const std::string& key) {
  // The list is not owned by the caller; use the pointer at once, before a SetValue on the same
  // key can replace the list.
  return Save()->GetValue(key).TryGetList();
}

// A null list holds no text, so a stored value of the wrong kind simply answers false.
bool ListHasText(const ValueList* list, const std::string& text) {
  return list != nullptr && list->Contains(Value(text));
}

// Adds the text to the top-level list when missing and stores the list; a value that is no list is
// replaced by a new list.
void AddToList(const std::string& key, const std::string& text) {
  Value stored = Save()->GetValue(key);
  ValueList* list = stored.TryGetList();
  if (list == nullptr) {
    stored = Value::NewList();
    list = stored.TryGetList();
  }
  if (!list->Contains(Value(text))) list->Add(Value(text));
  // Runs even when the text was already there, so callers that want to leave an unchanged save
  // alone test with ListHasText first.
  Save()->SetValue(key, stored);
}

// Used for the flags: a value that is no int, or doesn't fit one, reads 0 and so counts as not
// set.
int TopInt(const std::string& key) {
  return ReadInt(Save()->GetValue(key)).value_or(0);
}

}  // namespace

// --- The scene script ----------------------------------------------------------------------------------

void ProgressionSave::OnWake() {
  RQBehaviour::OnWake();
  CreateSave();
  SetEnabled(false);
}

void ProgressionSave::OnAppPause(bool paused) {
  RQBehaviour::OnAppPause(paused);
  // The setters leave their changes in memory, so this and OnAppQuit are where ordinary progress
  // reaches the file.
  if (RQTools::SaveFile* save = Save()) save->WriteSave();
}

void ProgressionSave::OnAppQuit() {
  RQBehaviour::OnAppQuit();
  if (RQTools::SaveFile* save = Save()) save->WriteSave();
}

bool ProgressionSave::HasSave() {
  return Save() != nullptr;
}

const std::shared_ptr<RQTools::SaveFile>& ProgressionSave::SaveFile() {
  return State().saveFile;
}

void ProgressionSave::ResetState() {
  // Save, live table and play time go together, so no table outlives its save here and a later
  // CreateSave starts afresh.
  State() = ProgressionState{};
}

void ProgressionSave::RegisterScriptType() {
  Platform::ScriptTypeOptions<ProgressionSave> options;
  // The progress is class-wide and the script has no fields of its own, so a clone has nothing to
  // copy.
  options.Clone = [](const ProgressionSave&, ProgressionSave&) {};
  Platform::ScriptTypes::Register<ProgressionSave>(std::string(c_FullTypeName), std::move(options));
}

// --- The save ------------------------------------------------------------------------------------------

void ProgressionSave::CreateSave() {
  // Leaving the save null is what makes HasSave false and switches the other methods to their
  // kiosk answers.
  if (DC_Launcher::Airport()) return;
  // The save of the run stays: reading the file again would drop the values not yet written.
  if (Save() != nullptr) return;
  auto save = std::make_shared<RQTools::SaveFile>(std::string(c_SaveName), RQTools::SaveFile::EOutputMode::Json,
                                                  c_SaveRevision);
  // The keys and their defaults are declared before Initialize, which needs them to fill in the
  // save.
  save->AddPatternEntry(c_Maps, Value::NewTable(), 0);
  save->AddPatternEntry(c_ObjCount, Value(0), 0);
  save->AddPatternEntry(c_EcoCount, Value(0), 0);
  save->AddPatternEntry(c_Announcements, Value::NewList(), 0);
  save->AddPatternEntry(c_TutorialEnded, Value(0), 0);
  save->AddPatternEntry(c_PlayedStrips, Value::NewList(), 0);
  save->AddPatternEntry(c_CheatingIsNotPlaying, Value(0), 0);
  // FinalizeSave fetches the save from the state, so it has to be stored there first. It also has
  // to run after Initialize, when the values are in place.
  State().saveFile = save;
  save->Initialize();
  FinalizeSave();
}

void ProgressionSave::FinalizeSave() {
  RQTools::SaveFile* save = Save();
  if (save == nullptr) return;
  const std::string menu = NameOf(EMap::MapMenu);
  // The test looks redundant beside the one in AddToList, but that function stores the list in any
  // case; without it each start would mark the save as changed.
  if (!ListHasText(TopList(c_Announcements), menu)) AddToList(c_Announcements, menu);
  const Value maps = save->GetValue(c_Maps);
  if (maps.TryGetTable() != nullptr) {
    // Holds the same table as the save's value, not a new one, so records edited through the state
    // and the save stay in step.
    State().maps = maps.AsTable();
    return;
  }
  RQTools::RQLog::Log(RQTools::LogCategory::c_Error, "ProgressionSave.FinalizeSave() failed - \"Maps\" is a " +
                                                         std::string(maps.TypeName()) +
                                                         ", not a table; it is replaced by an empty one");
  State().maps = std::make_shared<ValueTable>();
  // The save still holds the value of the wrong kind at this point; storing the new table replaces
  // it.
  SaveMaps();
}

void ProgressionSave::ResetSave() {
  RQTools::SaveFile* save = Save();
  if (save == nullptr) return;
  // The live tables and lists may be the declared defaults themselves (a fresh save shares them), so
  // they are emptied in place before the save goes back to those defaults.
  State().maps->Clear();
  for (const std::string& key : {c_Announcements, c_PlayedStrips})
    if (ValueList* list = TopList(key)) list->Clear();
  save->ResetSave();
  // Needed after the reset: the emptied announcements lack "MapMenu" again, and the state has to
  // take the table that the save now holds.
  FinalizeSave();
}

void ProgressionSave::SaveMaps() {
  // Edits made inside a record bypass the save, so without this call it would not learn that
  // anything changed.
  if (RQTools::SaveFile* save = Save()) save->SetValue(c_Maps, Value(State().maps));
}

// --- Objectives ----------------------------------------------------------------------------------------

bool ProgressionSave::IsObjectiveFound(const std::string& mapName, const std::string& objectiveName) {
  if (!HasSave()) return false;
  // The presence of the key decides, not its value; the 1 written by SetObjectiveFound is only a
  // marker.
  return ObjectiveRecord(mapName, objectiveName).Contains(Value(c_Found));
}

void ProgressionSave::SetObjectiveFound(const std::string& mapName, const std::string& objectiveName) {
  if (!HasSave()) return;
  ValueTable& record = ObjectiveRecord(mapName, objectiveName);
  if (!record.Contains(Value(c_Found))) record.Set(Value(c_Found), Value(1));
  SaveMaps();
}

int ProgressionSave::GetMaxClueIdx(const std::string& mapName, const std::string& objectiveName) {
  if (!HasSave()) return 1;
  return ReadCount(ObjectiveRecord(mapName, objectiveName), c_MaxClueIdx).value_or(1);
}

void ProgressionSave::SetMaxClueIdx(const std::string& mapName, const std::string& objectiveName, int maxClueIdx) {
  if (!HasSave()) return;
  ValueTable& record = ObjectiveRecord(mapName, objectiveName);
  const std::optional<int> stored = ReadCount(record, c_MaxClueIdx);
  // The index only grows: with 3 stored, 2 and 3 are ignored and 4 is stored. A negative stored
  // index reads as absent, so any new value replaces it.
  if (stored && maxClueIdx <= *stored) return;
  record.Set(Value(c_MaxClueIdx), Value(maxClueIdx));
  SaveMaps();
}

// --- Map states ----------------------------------------------------------------------------------------

EMapState ProgressionSave::GetMapState(EMap map) {
  if (!HasSave()) return EMapState::FirstPlay;
  const Value* stored = MapRecord(NameOf(map)).Find(Value(c_MapState));
  const std::optional<int> state = stored != nullptr ? ReadInt(*stored) : std::nullopt;
  // The range is checked before the cast, so callers never get a state outside the four
  // enumerators; this relies on FirstPlay being the lowest and EndedAgain the highest.
  if (!state || *state < static_cast<int>(EMapState::FirstPlay) || *state > static_cast<int>(EMapState::EndedAgain))
    return EMapState::FirstPlay;
  return static_cast<EMapState>(*state);
}

void ProgressionSave::SetMapState(EMap map, EMapState state) {
  if (!HasSave()) return;
  MapRecord(NameOf(map)).Set(Value(c_MapState), Value(static_cast<int>(state)));
  SaveMaps();
}

bool ProgressionSave::FirstPlay(EMap map) {
  const EMapState state = GetMapState(map);
  // EndedOnce still belongs to the first play: it lasts until ResetMap moves the map on to Replay.
  return state == EMapState::FirstPlay || state == EMapState::EndedOnce;
}

bool ProgressionSave::MapEnded(EMap map) {
  if (!HasSave()) return false;
  const EMapState state = GetMapState(map);
  return state == EMapState::EndedOnce || state == EMapState::EndedAgain;
}

void ProgressionSave::EndMap(EMap map) {
  if (!HasSave()) return;
  // A map goes FirstPlay, EndedOnce, then by ResetMap to Replay, and by EndMap to EndedAgain;
  // later resets go back to Replay. A second EndMap in a row matches neither test and changes
  // nothing.
  const EMapState state = GetMapState(map);
  if (state == EMapState::FirstPlay) SetMapState(map, EMapState::EndedOnce);
  if (state == EMapState::Replay) SetMapState(map, EMapState::EndedAgain);
}

void ProgressionSave::ResetMap(EMap map) {
  // MapEnded is also false without a save, so no separate test is needed before the record is
  // touched.
  if (!MapEnded(map)) return;
  ValueTable& record = MapRecord(NameOf(map));
  record.Set(Value(c_MapState), Value(static_cast<int>(EMapState::Replay)));
  // One removal drops the found marks, clue indices and found counts. Best time, unlock mark and
  // objective counts sit beside it in the map record and stay.
  record.Remove(Value(c_Objectives));
  record.Set(Value(c_CurrentTime), Value(0.0f));
  SaveMaps();
  RQAnalytics::Custom("ResetMap", "Map", NameOf(map));
}

// --- Play time -----------------------------------------------------------------------------------------

bool ProgressionSave::StartPlaying() {
  ProgressionState& state = State();
  const EMap map = CurrentMap::Map();
  // An ended map has to go through ResetMap before its time can run again; otherwise its finished
  // time would go on growing.
  if (state.isPlaying || MapEnded(map)) return false;
  // Without a save the count starts at 0 and lives in memory only.
  state.currentTime = HasSave() ? ReadSeconds(MapRecord(NameOf(map)), c_CurrentTime).value_or(0.0f) : 0.0f;
  state.isPlaying = true;
  return true;
}

void ProgressionSave::UpdateTime() {
  ProgressionState& state = State();
  if (!state.isPlaying) return;
  state.currentTime += Platform::Time::DeltaTime();
  if (!HasSave()) return;
  // The current map is looked up anew on each call, so it must stay the same from StartPlaying to
  // StopPlaying or the time goes into another map's record.
  MapRecord(NameOf(CurrentMap::Map())).Set(Value(c_CurrentTime), Value(state.currentTime));
  SaveMaps();
}

void ProgressionSave::StopPlaying() {
  ProgressionState& state = State();
  if (!state.isPlaying) return;
  const EMap map = CurrentMap::Map();
  // EndMap has to come before this call for the run to count toward the best time. If the map has
  // not ended, the time just stays in its record to be resumed.
  if (MapEnded(map)) UpdateBestTime(map);
  state.isPlaying = false;
}

void ProgressionSave::UpdateBestTime(EMap map) {
  if (!HasSave()) return;
  const std::string name = NameOf(map);
  ValueTable& record = MapRecord(name);
  // The time comes from the record, not from the running count in the state, so what UpdateTime
  // last stored is what counts.
  const float current = ReadSeconds(record, c_CurrentTime).value_or(0.0f);
  const std::optional<float> best = ReadSeconds(record, c_BestTime);
  // With 95.0 stored, a run of 80.5 replaces it and one of 120.0 doesn't.
  if (!best || *best > current) record.Set(Value(c_BestTime), Value(current));
  // Sent for slower runs as well, with the fraction cut off: 80.9 is reported as "80".
  RQAnalytics::Custom("MapTime", name, std::to_string(static_cast<long long>(std::trunc(current))));
  SaveMaps();
}

float ProgressionSave::GetBestTime(EMap map) {
  if (!HasSave()) return -1.0f;
  return ReadSeconds(MapRecord(NameOf(map)), c_BestTime).value_or(-1.0f);
}

bool ProgressionSave::IsPlaying() {
  return State().isPlaying;
}

float ProgressionSave::CurrentTime() {
  return State().currentTime;
}

// --- Unlocking -----------------------------------------------------------------------------------------

void ProgressionSave::UnlockLevel(EMap map) {
  if (!HasSave()) return;
  // IsLevelUnlocked looks only for the key, so the number drawn here does not affect its answer.
  MapRecord(NameOf(map)).Set(Value(c_Unlocked), Value(Platform::Random::Range(1, 250)));
  SaveMaps();
}

bool ProgressionSave::IsLevelUnlocked(EMap map) {
  if (!HasSave()) return false;
  return MapRecord(NameOf(map)).Contains(Value(c_Unlocked));
}

bool ProgressionSave::GetMapUnlockingAnouncement(EMap map) {
  if (!HasSave()) return true;
  return ListHasText(TopList(c_Announcements), NameOf(map));
}

void ProgressionSave::SetMapUnlockingAnouncement(EMap map) {
  if (HasSave()) AddToList(c_Announcements, NameOf(map));
}

int ProgressionSave::UnlockedObjectiveCount() {
  // With the largest int, any threshold a caller compares this with is reached.
  if (!HasSave()) return std::numeric_limits<int>::max();
  const std::optional<int> count = ReadInt(Save()->GetValue(c_ObjCount));
  // Negative counts are raised to 0 on reading, as the setter stores what it is given: -3 reads 0.
  return count && *count > 0 ? *count : 0;
}

void ProgressionSave::SetUnlockedObjectiveCount(int count) {
  if (RQTools::SaveFile* save = Save()) save->SetValue(c_ObjCount, Value(count));
}

int ProgressionSave::UnlockedEcoCount() {
  if (!HasSave()) return std::numeric_limits<int>::max();
  const std::optional<int> count = ReadInt(Save()->GetValue(c_EcoCount));
  return count && *count > 0 ? *count : 0;
}

void ProgressionSave::SetUnlockedEcoCount(int count) {
  if (RQTools::SaveFile* save = Save()) save->SetValue(c_EcoCount, Value(count));
}

// --- Counts --------------------------------------------------------------------------------------------

int ProgressionSave::GetCharacterObjectiveFound(EMap map) {
  if (!HasSave()) return 0;
  // The count lies under "Objectives", so it reads 0 again after ResetMap, while the total in the
  // map record remains.
  return ReadCount(ObjectivesRecord(NameOf(map)), c_CharacterFound).value_or(0);
}

void ProgressionSave::SetCharacterObjectiveFound(const std::string& mapName, int found) {
  if (!HasSave()) return;
  ObjectivesRecord(mapName).Set(Value(c_CharacterFound), Value(found));
  SaveMaps();
}

int ProgressionSave::GetEcoCitizenObjectiveFound(EMap map) {
  if (!HasSave()) return 0;
  return ReadCount(ObjectivesRecord(NameOf(map)), c_EcoCitizenFound).value_or(0);
}

void ProgressionSave::SetEcoCitizenObjectiveFound(const std::string& mapName, int found) {
  if (!HasSave()) return;
  ObjectivesRecord(mapName).Set(Value(c_EcoCitizenFound), Value(found));
  SaveMaps();
}

int ProgressionSave::GetCharacterObjectiveCount(EMap map) {
  // -1 means unknown and must stay distinct from 0, which GetCompletion treats as complete.
  if (!HasSave()) return -1;
  return ReadCount(MapRecord(NameOf(map)), c_CharacterCount).value_or(-1);
}

void ProgressionSave::SetCharacterObjectiveCount(const std::string& mapName, int count) {
  if (!HasSave()) return;
  ValueTable& record = MapRecord(mapName);
  // The first valid count wins, so a later call with another number is ignored. A stored negative
  // count reads as absent and can still be replaced.
  if (ReadCount(record, c_CharacterCount)) return;
  record.Set(Value(c_CharacterCount), Value(count));
  SaveMaps();
}

int ProgressionSave::GetEcoCitizenObjectiveCount(EMap map) {
  if (!HasSave()) return -1;
  return ReadCount(MapRecord(NameOf(map)), c_EcoCitizenCount).value_or(-1);
}

void ProgressionSave::SetEcoCitizenObjectiveCount(const std::string& mapName, int count) {
  if (!HasSave()) return;
  MapRecord(mapName).Set(Value(c_EcoCitizenCount), Value(count));
  SaveMaps();
}

float ProgressionSave::GetCompletion(int found, int count) {
  if (count == -1) return 0.0f;
  // Nothing to find counts as complete, which also avoids a division by zero. The ratio below is
  // not capped: 3 of 4 gives 0.75, 5 of 4 gives 1.25.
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
  // The joint value weighs each kind by its count: 1 of 2 and 3 of 8 give 0.5 and 0.375, but 4 of
  // 10, so 0.4, together. One unknown count leaves it at 0 even when the other part is known.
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
  if (!HasSave()) return true;
  return TopInt(c_TutorialEnded) > 0;
}

void ProgressionSave::SetTutorialEnded(bool ended) {
  if (RQTools::SaveFile* save = Save()) save->SetValue(c_TutorialEnded, Value(ended ? 1 : 0));
}

bool ProgressionSave::PlayStrip(const std::string& stripName) {
  if (!HasSave()) return true;
  if (ListHasText(TopList(c_PlayedStrips), stripName)) return false;
  // Asking also marks the strip as shown, so call this only when the page will really be opened on
  // a true answer.
  AddToList(c_PlayedStrips, stripName);
  return true;
}

bool ProgressionSave::PlayCheatingIsNotPlaying() {
  if (!HasSave()) return false;
  if (TopInt(c_CheatingIsNotPlaying) > 0) return false;
  // The flag is set in the same call that answers true, so a second call answers false even if the
  // caller showed nothing.
  Save()->SetValue(c_CheatingIsNotPlaying, Value(1));
  return true;
}

bool ProgressionSave::IsAirportVoucherUnlocked() {
  if (!HasSave()) return true;
  // The found count is that of the current play, so resetting the airport map can turn this back
  // to false. With a threshold of 5, 4 found is not enough and 5 is.
  return GetCharacterObjectiveFound(EMap::Airport) >= SettingsTBL::Instance()->AirportVoucherUnlockCount;
}

}  // namespace DEZuri
