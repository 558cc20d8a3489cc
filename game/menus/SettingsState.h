#pragma once
// SettingsState: the settings screen of the normal build ("Menu/Settings"), pushed over the screen
// that opened it. Sound on or off, the performance level, the language (French or English), the
// credits, resetting the progression or the settings save, and a sheet-data refresh.
//
// Invariants:
// - Sound counts as on when the master volume is above 0.1; a press sets it to 0 when on, else to 1,
//   and shows the button that applies ("SoundOn" while on, "SoundOff" while off).
// - Performance images, language marks and the rebuild after a language change: SettingsScreen.
// - Button rules are name tests ("contains") in a fixed order; the first match wins.
// Ownership: that of MenuState; the control handles point into the screen. Main thread only.
// Failures: a missing control is reported by the lookups and its feature is skipped.

#include <string>

#include "game/menus/SettingsScreen.h"
#include "platform/base/Ref.h"
#include "toolkit/core/base/TypeName.h"

namespace DEZuri {

class SettingsState : public SettingsScreen {
  RQ_DYNAMIC_TYPE_NAME(DEZuri, SettingsState)

 public:
  SettingsState();

  void SetSound();
  // Stores and applies the level named by the button; false when the name is not a level.
  bool SelectVsync(const Platform::Ref<Button>& button) { return SelectLevel(button); }

  const Platform::Ref<Button>& SoundOn() const noexcept { return m_SoundOn; }
  const Platform::Ref<Button>& SoundOff() const noexcept { return m_SoundOff; }

  bool OnUIButton(const Platform::Ref<Button>& button) override;

 protected:
  void OnGuiLoaded(const std::string& name) override;

 private:
  Platform::Ref<Button> m_SoundOn;
  Platform::Ref<Button> m_SoundOff;
};

}  // namespace DEZuri
