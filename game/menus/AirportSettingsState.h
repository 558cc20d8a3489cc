#pragma once
// AirportSettingsState: the settings screen of the kiosk build ("Menu/AirportSettings"): performance
// level, language, credits, sheet-data refresh, a restart of the airport map, and buttons that open
// the strip pages.
//
// Invariants:
// - Performance images and language marks as on the settings screen; without a settings save the
//   stored level reads HighPerf, so that image is always the marked one.
// - Button rules in a fixed order, the first match wins; a button named after a game state requests
//   that state and the handler still answers false.
// - A language change rebuilds the screen and keeps the scroll view's normalised position.
// Ownership: that of MenuState; the control handles point into the screen. Main thread only.
// Failures: a missing control is reported by the lookups and its feature is skipped.

#include <string>

#include "game/menus/SettingsScreen.h"
#include "platform/base/Ref.h"
#include "toolkit/core/base/TypeName.h"

namespace DEZuri {

class AirportSettingsState : public SettingsScreen {
  RQ_DYNAMIC_TYPE_NAME(DEZuri, AirportSettingsState)

 public:
  AirportSettingsState();

  // Stores and applies the level named by the button; false when the name is not a level.
  bool SelectPerfLevel(const Platform::Ref<Button>& button) { return SelectLevel(button); }

  bool OnUIButton(const Platform::Ref<Button>& button) override;

 protected:
  void OnGuiLoaded(const std::string& name) override;
};

}  // namespace DEZuri
