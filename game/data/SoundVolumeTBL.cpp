/*
 * Turns the first row of the sheet into a map from sound name to volume factor, so that callers
 * ask by name rather than by field. Init fills the map and has it rebuilt after later pulls; the
 * first lookup runs Init if nobody has.
 */
#include "game/data/SoundVolumeTBL.h"

#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "toolkit/core/base/ClassResets.h"
#include "toolkit/data/sheet/TBL.h"

namespace DEZuri {

namespace {

struct SoundVolumeState {
  bool registered = false;
  // The transparent comparator lets find take a string_view without building a string.
  std::map<std::string, float, std::less<>> soundNameToVolume;
};

SoundVolumeState& State() {
  return RQTools::ClassState<SoundVolumeState, &SoundVolumeTBL::ResetState>();
}

}  // namespace

void SoundVolumeTBL::Init() {
  FetchTBL();
  SoundVolumeState& state = State();
  if (state.registered) return;
  // Marks that Init ran, not that rows were found, so lookups on an empty sheet do not fetch it
  // again.
  state.registered = true;
  RQTools::TBL::RegisterOnPullSuccess(&state, &SoundVolumeTBL::FetchTBL, true);
}

void SoundVolumeTBL::FetchTBL() {
  auto& table = State().soundNameToVolume;
  // Cleared before the row check, so a pull without rows brings the factors back to 1 instead of
  // leaving old ones.
  table.clear();
  const std::vector<std::shared_ptr<SoundVolumeTBL>> rows = RQTools::TBL::GetSheet<SoundVolumeTBL>(c_SheetName);
  if (rows.empty()) return;
  const SoundVolumeTBL& row = *rows.front();
  // A new column needs an entry here too, or its sound keeps the factor 1.
  table = {{"Harvest", row.Harvest}, {"Fire", row.Fire},   {"MapMoveTo", row.MapMoveTo},
           {"MapSelected", row.MapSelected}, {"Solar", row.Solar}, {"Poo", row.Poo},
           {"EcoCitizenComplete", row.EcoCitizenComplete}, {"Bin", row.Bin}};
}

float SoundVolumeTBL::GetVolumeCoef(std::string_view soundName) {
  if (!State().registered) Init();
  const auto& table = State().soundNameToVolume;
  const auto found = table.find(soundName);
  return found != table.end() ? found->second : 1.0f;
}

void SoundVolumeTBL::ResetState() {
  State() = SoundVolumeState{};
}

}  // namespace DEZuri
