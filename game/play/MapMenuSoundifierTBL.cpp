/*
 * Holds the settings row class-wide and hands it out through Instance, which fetches it at the
 * first use; the listener registered by Init replaces it after later pulls.
 */
#include "game/play/MapMenuSoundifierTBL.h"

#include "toolkit/core/base/ClassResets.h"
#include "toolkit/data/sheet/TBL.h"

namespace DEZuri {

namespace {

struct SoundifierRowState {
  bool initialised = false;
  std::shared_ptr<const MapMenuSoundifierTBL> row;
};

SoundifierRowState& State() {
  return RQTools::ClassState<SoundifierRowState, &MapMenuSoundifierTBL::ResetState>();
}

}  // namespace

const MapMenuSoundifierTBL& MapMenuSoundifierTBL::Instance() {
  if (!State().initialised) Init();
  // Static, so the reference returned without a row stays valid after the call.
  static const MapMenuSoundifierTBL c_Defaults;
  // A later fetch can replace the row and free the old one, so callers should ask again rather
  // than keep the reference.
  const std::shared_ptr<const MapMenuSoundifierTBL>& row = State().row;
  return row ? *row : c_Defaults;
}

void MapMenuSoundifierTBL::Init() {
  SoundifierRowState& state = State();
  if (state.initialised) return;
  state.initialised = true;
  FetchMapMenuSoundifier();
  RQTools::TBL::RegisterOnPullSuccess(&state, &MapMenuSoundifierTBL::FetchMapMenuSoundifier, true);
}

void MapMenuSoundifierTBL::FetchMapMenuSoundifier() {
  const std::vector<std::shared_ptr<MapMenuSoundifierTBL>> rows =
      RQTools::TBL::GetSheet<MapMenuSoundifierTBL>(c_SheetName);
  if (!rows.empty()) State().row = rows.front();
}

void MapMenuSoundifierTBL::ResetState() {
  State() = SoundifierRowState{};
}

}  // namespace DEZuri
