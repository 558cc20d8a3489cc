#pragma once
// SettingsScreen: what the settings screen and its kiosk variant share: the screen built on entry and
// destroyed on exit, the performance-level images, the language marks, a language change that rebuilds
// the screen where the player had scrolled it, and the way to the credits.
//
// Invariants:
// - The images "HighPerf" and "LowPerf" are at full colour when their level is the stored one, else at
//   alpha c_InactiveAlpha; the Adaptative slot stays empty. Only the three levels select one: a button
//   named "Count" stores nothing.
// - A language change rebuilds the screen and keeps the scroll view's normalised position.
// Ownership: that of MenuState; the control handles point into the screen. Main thread only.
// Failures: a missing control is reported by the lookups and its feature is skipped; a language that
// does not load leaves the stored language unchanged, the screen is rebuilt all the same.

#include <array>
#include <string>
#include <utility>

#include "game/data/MainSave.h"
#include "game/states/MenuState.h"
#include "platform/base/Ref.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/ScrollRect.h"
#include "toolkit/core/base/TypeName.h"
#include "toolkit/core/value/Value.h"

namespace DEZuri {

class SettingsScreen : public MenuState {
  RQ_DYNAMIC_TYPE_NAME(DEZuri, SettingsScreen)

 public:
  static constexpr float c_InactiveAlpha = 0.25f;

  // The base, then the screen loaded.
  void Enter() override;
  // The base, then the screen unloaded.
  void Exit() override;

  void SetupPerf();
  // Loads `language` when the button's name holds it, then rebuilds the screen; false otherwise.
  bool LoadLanguage(const Platform::Ref<Button>& button, const std::string& language);
  void ReloadGui();

  const std::array<Platform::Ref<Platform::UI::Image>, 3>& PerfLevels() const noexcept { return m_PerfLevels; }
  const Platform::Ref<Platform::UI::ScrollRect>& Scrollrect() const noexcept { return m_Scrollrect; }

 protected:
  explicit SettingsScreen(RQTools::Value reference) : MenuState(std::move(reference)) {}

  // After the screen's own bindings: the performance images, the scroll view and the language marks
  // of the loaded screen.
  void BindSettingsParts();
  // Stores and applies the level named by the button; false when the name is not a level.
  bool SelectLevel(const Platform::Ref<Button>& button);
  // The screen ends, records itself as the credits' opener and asks for the general credits.
  void OpenCredits();

  std::array<Platform::Ref<Platform::UI::Image>, 3> m_PerfLevels{};
  Platform::Ref<Platform::UI::ScrollRect> m_Scrollrect;
};

}  // namespace DEZuri
