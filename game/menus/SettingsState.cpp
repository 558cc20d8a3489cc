/*
 * Turns presses on the settings screen into changes of sound, saves, language and screen.
 * OnUIButton offers each press to the base screen, then works through its own name tests. Both the
 * GUI load and a sound press call SetSound, which reads the volume back from the sound manager, so
 * the two buttons keep no on/off state of their own. Both resets share one pop-up question that
 * receives the save's reset function.
 */
#include "game/menus/SettingsState.h"

#include "game/data/GameFlowReferences.h"
#include "game/data/MainServices.h"
#include "game/play/GameManager.h"
#include "game/map/ProgressionSave.h"
#include "platform/scene/GameObject.h"
#include "toolkit/core/managers/Singleton.h"
#include "toolkit/data/sheet/TBL.h"
#include "toolkit/frame/text/Localization.h"
#include "toolkit/sound/audio/SoundManager.h"

namespace DEZuri {

namespace {

using RQTools::Value;

constexpr float c_SoundThreshold = 0.1f;

// The reset question on the default pop-up: Validate runs `reset`, then reloads the scene; Cancel
// does nothing.
void AskToReset(void (*reset)()) {
  MainServices::PopUp(
      RQTools::Localization::GetLocalizedText("ResetSave"),
      [reset] {
        reset();
        // Comes after the reset, so the scene starts again from the cleared save; with no current
        // map ReloadScene returns without loading.
        GameManager::ReloadScene();
      },
      {}, [] {});
}

}  // namespace

SettingsState::SettingsState() : SettingsScreen(Value(EAppState::Settings)) {}

void SettingsState::OnGuiLoaded(const std::string& name) {
  SettingsScreen::OnGuiLoaded(name);
  // Cleared before the lookups, so a button that is not found cannot leave a handle into an
  // earlier screen.
  m_SoundOff = {};
  m_SoundOn = {};
  FindComponent(m_SoundOff, "SoundOff", false);
  FindComponent(m_SoundOn, "SoundOn", false);
  SetSound();
  BindSettingsParts();
}

void SettingsState::SetSound() {
  const float volume = RQTools::Singleton<RQTools::SoundManager>::Instance()->MasterVolume();
  const bool on = volume > c_SoundThreshold;
  if (m_SoundOn) m_SoundOn->GameObject()->SetActive(on);
  if (m_SoundOff) m_SoundOff->GameObject()->SetActive(!on);
}

bool SettingsState::OnUIButton(const Platform::Ref<Button>& button) {
  if (SettingsScreen::OnUIButton(button)) return true;
  const std::string& name = button->Name();
  if (NameHolds(name, "Sound")) {
    RQTools::SoundManager& sound = *RQTools::Singleton<RQTools::SoundManager>::Instance();
    // The previous level is not kept: from 0.4 a press gives 0, and the next gives 1. A volume of
    // 0.05 already counts as off, so it goes to 1.
    sound.SetMasterVolume(sound.MasterVolume() > c_SoundThreshold ? 0.0f : 1.0f);
    SetSound();
    return true;
  }
  if (NameHolds(name, "Close")) {
    EndState();
    return true;
  }
  if (NameHolds(name, "Credits")) {
    OpenCredits();
    return true;
  }
  if (NameHolds(name, "ResetProgression")) {
    AskToReset(&ProgressionSave::ResetSave);
    return true;
  }
  if (NameHolds(name, "ResetMainSave")) {
    AskToReset(&MainSave::ResetSave);
    return true;
  }
  if (NameHolds(name, "PullData")) {
    RQTools::TBL::PullData();
    return true;
  }
  // Stops at the first part that accepts the button; false tells the caller that nothing here
  // handled it.
  return SelectVsync(button) || LoadLanguage(button, "French") || LoadLanguage(button, "English");
}

}  // namespace DEZuri
