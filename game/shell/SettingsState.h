#pragma once
// SettingsState: the settings screen of the normal build ("Menu/Settings"), pushed over the screen
// that opened it. Sound on or off, the performance level, the language (French or English), the
// credits, resetting the progression or the settings save, and a sheet-data refresh.
//
// Invariants:
// - Sound counts as on when the master volume is above 0.1; a press sets it to 0 when on, else to 1,
//   and shows the button that applies ("SoundOn" while on, "SoundOff" while off).
// - The images "HighPerf" and "LowPerf" are at full colour when their level is the stored one, else at
//   alpha c_InactiveAlpha; the Adaptative slot stays empty. Only the three levels select one: a button
//   named "Count" stores nothing.
// - Button rules are name tests ("contains") in a fixed order; the first match wins.
// - A language change rebuilds the screen and keeps the scroll view's normalised position.
// Ownership: that of MenuState; the control handles point into the screen. Main thread only.
// Failures: a missing control is reported by the lookups and its feature is skipped; a language that
// does not load leaves the stored language unchanged, the screen is rebuilt all the same.

#include <array>
#include <string>
#include <string_view>

#include "game/shell/MainSave.h"
#include "game/shell/MenuState.h"
#include "platform/base/Ref.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/ScrollRect.h"
#include "toolkit/core/base/TypeName.h"

namespace DEZuri {

class SettingsState : public MenuState {
  RQ_DYNAMIC_TYPE_NAME(DEZuri, SettingsState)

 public:
  static constexpr float c_InactiveAlpha = 0.25f;

  SettingsState();

  void Enter() override;
  void Exit() override;

  void SetSound();
  void SetupPerf();
  // Stores and applies the level named by the button; false when the name is not a level.
  bool SelectVsync(const Platform::Ref<Button>& button);
  // Loads `language` when the button's name holds it, then rebuilds the screen; false otherwise.
  bool LoadLanguage(const Platform::Ref<Button>& button, const std::string& language);
  void ReloadGui();

  const Platform::Ref<Button>& SoundOn() const noexcept { return m_SoundOn; }
  const Platform::Ref<Button>& SoundOff() const noexcept { return m_SoundOff; }
  const std::array<Platform::Ref<Platform::UI::Image>, 3>& PerfLevels() const noexcept { return m_PerfLevels; }
  const Platform::Ref<Platform::UI::ScrollRect>& Scrollrect() const noexcept { return m_Scrollrect; }

  bool OnUIButton(const Platform::Ref<Button>& button) override;

 protected:
  void OnGuiLoaded(const std::string& name) override;

 private:
  Platform::Ref<Button> m_SoundOn;
  Platform::Ref<Button> m_SoundOff;
  std::array<Platform::Ref<Platform::UI::Image>, 3> m_PerfLevels{};
  Platform::Ref<Platform::UI::ScrollRect> m_Scrollrect;
};

}  // namespace DEZuri
