// Fuzz target of the progression save. The bytes are the stored "Progression" file; the save loads it
// (through the save file's text hooks, so nothing touches the disk), then every operation runs for
// every map and objective name, twice, with a reset between. Nothing may crash or read out of bounds:
// stored values of any type read as their defaults, and the answers stay in their ranges.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "game/data/EMap.h"
#include "game/map/CurrentMap.h"
#include "game/map/ProgressionSave.h"
#include "platform/headless/Headless.h"
#include "toolkit/core/base/ClassResets.h"
#include "toolkit/core/log/RQLog.h"
#include "toolkit/data/save/SaveFile.h"

namespace {

using DEZuri::EMap;
using DEZuri::EMapState;
using DEZuri::ProgressionSave;

// Traps rather than asserts, so a failed check stops the run even in a build where assert compiles
// to nothing.
void Check(bool condition) {
  if (!condition) __builtin_trap();
}

// For each map the getters run before the setters, so in the first pass they meet whatever the
// input stored; the setters then overwrite it and some results are read back.
void EveryOperation() {
  // Casts each integer from 0 up to InteractiveTester, that one included, so an enumerator placed
  // after it would not be visited.
  for (int value = 0; value <= static_cast<int>(EMap::InteractiveTester); ++value) {
    const auto map = static_cast<EMap>(value);
    const std::string name = RQTools::EnumName(map);
    DEZuri::CurrentMap::Set(map, name);
    const EMapState state = ProgressionSave::GetMapState(map);
    Check(static_cast<int>(state) >= 0 && static_cast<int>(state) <= 3);
    (void)ProgressionSave::FirstPlay(map);
    (void)ProgressionSave::MapEnded(map);
    // The empty name goes through the same calls and must be readable after it is set, like the
    // others.
    for (const char* objective : {"Objective_A", "Bike_Objective_B", ""}) {
      (void)ProgressionSave::IsObjectiveFound(name, objective);
      Check(ProgressionSave::GetMaxClueIdx(name, objective) >= 0);
      ProgressionSave::SetMaxClueIdx(name, objective, 2);
      ProgressionSave::SetObjectiveFound(name, objective);
      Check(ProgressionSave::IsObjectiveFound(name, objective));
    }
    Check(ProgressionSave::GetCharacterObjectiveFound(map) >= 0);
    Check(ProgressionSave::GetEcoCitizenObjectiveFound(map) >= 0);
    // The two counts may be -1, while the found numbers above must not go below 0.
    Check(ProgressionSave::GetCharacterObjectiveCount(map) >= -1);
    Check(ProgressionSave::GetEcoCitizenObjectiveCount(map) >= -1);
    (void)ProgressionSave::GetMapCompletion(map);
    (void)ProgressionSave::GetBestTime(map);
    (void)ProgressionSave::IsLevelUnlocked(map);
    (void)ProgressionSave::GetMapUnlockingAnouncement(map);
    ProgressionSave::SetCharacterObjectiveFound(name, 1);
    ProgressionSave::SetEcoCitizenObjectiveFound(name, 1);
    ProgressionSave::SetCharacterObjectiveCount(name, 2);
    ProgressionSave::SetEcoCitizenObjectiveCount(name, 2);
    ProgressionSave::UnlockLevel(map);
    Check(ProgressionSave::IsLevelUnlocked(map));
    ProgressionSave::SetMapUnlockingAnouncement(map);
    Check(ProgressionSave::GetMapUnlockingAnouncement(map));
    // The clock is updated and stopped only when StartPlaying accepts.
    if (ProgressionSave::StartPlaying()) {
      ProgressionSave::UpdateTime();
      ProgressionSave::StopPlaying();
    }
    ProgressionSave::EndMap(map);
    ProgressionSave::UpdateBestTime(map);
    ProgressionSave::ResetMap(map);
    // Comes after ResetMap, so the state set last for each map is EndedAgain.
    ProgressionSave::SetMapState(map, EMapState::EndedAgain);
  }
  (void)ProgressionSave::UnlockedObjectiveCount();
  (void)ProgressionSave::UnlockedEcoCount();
  // Halving before adding keeps the sum from overflowing even at the largest int: 9 gives 5, and 0
  // gives 1.
  ProgressionSave::SetUnlockedObjectiveCount(ProgressionSave::UnlockedObjectiveCount() / 2 + 1);
  (void)ProgressionSave::TutorialEnded();
  ProgressionSave::SetTutorialEnded(true);
  (void)ProgressionSave::PlayStrip("GreenBin");
  // The first call's answer depends on the stored data, but it must use the strip up, so the
  // second is false.
  Check(!ProgressionSave::PlayStrip("GreenBin"));
  (void)ProgressionSave::PlayCheatingIsNotPlaying();
  ProgressionSave::SaveFile()->WriteSave();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool s_Quiet = (RQTools::RQLog::SetIsLog(false), true);  // no console or trace growth
  (void)s_Quiet;
  Platform::Headless::Reset();
  RQTools::ClassResets::ResetAll();
  // Repeated after ResetAll for each input, because the static initialiser above runs once per
  // process.
  RQTools::RQLog::SetIsLog(false);

  // Static, so the captureless hooks below can name it and it outlives this call.
  static std::string s_Stored;
  s_Stored.assign(reinterpret_cast<const char*>(data), size);
  // Answers true even once the delete hook has emptied the text, so a load can then meet an empty
  // file.
  RQTools::SaveFile::SetExists([](const std::string&) { return true; });
  RQTools::SaveFile::SetLoadData([](const std::string&) -> std::optional<std::string> { return s_Stored; });
  RQTools::SaveFile::SetSaveData([](const std::string&, const std::string& text) { s_Stored = text; });
  RQTools::SaveFile::SetDeleteData([](const std::string&) { s_Stored.clear(); });

  ProgressionSave::CreateSave();
  Check(ProgressionSave::HasSave());
  Check(ProgressionSave::GetMapUnlockingAnouncement(EMap::MapMenu));
  EveryOperation();
  ProgressionSave::ResetSave();
  // The first pass unlocked this map, so the reset must have dropped that.
  Check(!ProgressionSave::IsLevelUnlocked(EMap::Calanques));
  EveryOperation();
  return 0;
}
