/*
 * Serves the current settings row through FirstRowSheet and converts one of its two filler columns
 * into a colour.
 */
#include "game/data/SettingsTBL.h"

#include "game/data/FirstRowSheet.h"

namespace DEZuri {

void SettingsTBL::Init() {
  FirstRowSheet<SettingsTBL>::Init();
}

std::shared_ptr<const SettingsTBL> SettingsTBL::Instance() {
  return FirstRowSheet<SettingsTBL>::Instance();
}

Platform::Color SettingsTBL::GetFillerColor(bool firstPlay) {
  // Holding the shared pointer keeps the row alive while its list is read.
  const std::shared_ptr<const SettingsTBL> row = Instance();
  return GetColor(firstPlay ? row->FillerColorFirstPlay : row->FillerColorReplay);
}

}  // namespace DEZuri
