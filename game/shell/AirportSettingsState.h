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
// Ownership: that of MenuState. Main thread only.
// Failures: a missing control is reported by the lookups and its feature is skipped.

#include <array>
#include <string>

#include "game/shell/MainSave.h"
#include "game/shell/MenuState.h"
#include "platform/base/Ref.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/ScrollRect.h"
#include "toolkit/core/base/TypeName.h"

namespace DEZuri {

class AirportSettingsState : public MenuState {
  RQ_DYNAMIC_TYPE_NAME(DEZuri, AirportSettingsState)

 public:
  static constexpr float c_InactiveAlpha = 0.25f;

  AirportSettingsState();

  void Enter() override;
  void Exit() override;

  void SetupPerf();
  // Stores and applies the level named by the button; false when the name is not a level.
  bool SelectPerfLevel(const Platform::Ref<Button>& button);
  // Loads `language` when the button's name holds it, then rebuilds the screen; false otherwise.
  bool LoadLanguage(const Platform::Ref<Button>& button, const std::string& language);
  void ReloadGui();

  const std::array<Platform::Ref<Platform::UI::Image>, 3>& PerfLevels() const noexcept { return m_PerfLevels; }
  const Platform::Ref<Platform::UI::ScrollRect>& Scrollrect() const noexcept { return m_Scrollrect; }

  bool OnUIButton(const Platform::Ref<Button>& button) override;

 protected:
  void OnGuiLoaded(const std::string& name) override;

 private:
  std::array<Platform::Ref<Platform::UI::Image>, 3> m_PerfLevels{};
  Platform::Ref<Platform::UI::ScrollRect> m_Scrollrect;
};

}  // namespace DEZuri
