/*
 * Shows sound, performance level and language on a settings screen and changes them on clicks. The
 * state holds references to controls but no copy of the settings: SetSound paints from the sound
 * manager's master volume and SetupPerf from MainSave, so a change must be written there before
 * the repaint. OnGuiLoaded finds the controls and does the first painting; OnUIButton picks the
 * action from the button's name. The two reset buttons go through Main::PopUp, which receives the
 * reset as its validate action.
 */
#include "game/shell/SettingsState.h"

#include <cstddef>
#include <optional>
#include <utility>

#include "game/play/AdaptativePerfComp.h"
#include "game/play/GameManager.h"
#include "game/play/ProgressionSave.h"
#include "game/services/RQAnalytics.h"
#include "game/shell/GameFlowReferences.h"
#include "game/shell/Main.h"
#include "platform/math/Color.h"
#include "platform/math/Vector.h"
#include "platform/scene/GameObject.h"
#include "toolkit/core/base/Enum.h"
#include "toolkit/core/managers/Singleton.h"
#include "toolkit/data/sheet/TBL.h"
#include "toolkit/frame/fsm/FSM.h"
#include "toolkit/frame/text/Localization.h"
#include "toolkit/sound/SoundManager.h"

namespace DEZuri {

namespace {

using RQTools::Value;

// Shared by SetSound and the sound button so that picture and click agree. The comparison is
// strict: a volume of 0.05, or exactly this value, shows as off and a click turns it on.
constexpr float c_SoundThreshold = 0.1f;

bool Contains(const std::string& name, std::string_view part) {
  return name.find(part) != std::string::npos;
}

// The stored level for one of the three levels named exactly; none for any other name ("Count").
std::optional<EBattery> LevelOf(const std::string& name) {
  const std::optional<EBattery> level = RQTools::EnumParse<EBattery>(name);
  if (!level || *level == EBattery::Count) return std::nullopt;
  return level;
}

}  // namespace

SettingsState::SettingsState() : MenuState(Value(EAppState::Settings)) {}

void SettingsState::Enter() {
  MenuState::Enter();
  LoadGui();
}

void SettingsState::Exit() {
  MenuState::Exit();
  UnloadGui();
}

void SettingsState::OnGuiLoaded(const std::string& name) {
  MenuState::OnGuiLoaded(name);
  m_SoundOff = {};
  m_SoundOn = {};
  m_PerfLevels = {};
  m_Scrollrect = {};
  FindComponent(m_SoundOff, "SoundOff", false);
  FindComponent(m_SoundOn, "SoundOn", false);
  SetSound();

  // The level's enum value is the slot index. Two of the three slots are looked up; the other
  // stays empty and SetupPerf skips it. Were that level the stored one, both images would be
  // dimmed.
  FindComponent(m_PerfLevels[static_cast<std::size_t>(EBattery::LowPerf)], "LowPerf");
  FindComponent(m_PerfLevels[static_cast<std::size_t>(EBattery::HighPerf)], "HighPerf");
  SetupPerf();

  FindComponent(m_Scrollrect, "Scroll View");

  ObjectRef container;
  if (FindObject(container, "LanguageContainer")) {
    const std::string language = RQTools::Localization::GetLanguage();
    for (const Platform::Ref<Platform::UI::Image>& image : container->GetScriptsInChildren<Platform::UI::Image>()) {
      if (!Contains(image->GameObject()->Name(), language)) image->SetColor(Platform::Color{1.0f, 1.0f, 1.0f, c_InactiveAlpha});
    }
  }
}

void SettingsState::SetSound() {
  const float volume = RQTools::Singleton<RQTools::SoundManager>::Instance()->MasterVolume();
  const bool on = volume > c_SoundThreshold;
  // The two objects get opposite states, so one shows at a time; each is tested alone because a
  // screen may carry only one.
  if (m_SoundOn) m_SoundOn->GameObject()->SetActive(on);
  if (m_SoundOff) m_SoundOff->GameObject()->SetActive(!on);
}

void SettingsState::SetupPerf() {
  const auto stored = static_cast<std::size_t>(MainSave::Battery());
  for (std::size_t i = 0; i < m_PerfLevels.size(); ++i) {
    if (!m_PerfLevels[i]) continue;
    m_PerfLevels[i]->SetColor(Platform::Color{1.0f, 1.0f, 1.0f, i == stored ? 1.0f : c_InactiveAlpha});
  }
}

bool SettingsState::SelectVsync(const Platform::Ref<Button>& button) {
  const std::optional<EBattery> level = LevelOf(button->Name());
  if (!level) return false;
  // Saved first, because SetupPerf reads the level back from MainSave to choose the image at full
  // opacity.
  MainSave::SetBattery(*level);
  AdaptativePerfComp::SetupPerfs(true);
  SetupPerf();
  return true;
}

bool SettingsState::LoadLanguage(const Platform::Ref<Button>& button, const std::string& language) {
  if (!Contains(button->Name(), language)) return false;
  // The choice is saved only when the language loads; the screen is rebuilt and the click consumed
  // either way.
  if (RQTools::Localization::LoadLanguage(language)) MainSave::SetLanguage(language);
  ReloadGui();
  return true;
}

void SettingsState::ReloadGui() {
  // The position has to be taken before UnloadGui. Without a scroll view it falls back to zero,
  // which is used only if the new screen has one.
  const Platform::Vector2 position = m_Scrollrect ? m_Scrollrect->NormalizedPosition() : Platform::Vector2{0.0f, 0.0f};
  UnloadGui();
  LoadGui();
  if (m_Scrollrect) m_Scrollrect->SetNormalizedPosition(position);
}

// The base class gets the click first, then the first matching rule wins. Most rules accept a part
// of the name, while a level must match exactly.
bool SettingsState::OnUIButton(const Platform::Ref<Button>& button) {
  if (MenuState::OnUIButton(button)) return true;
  const std::string& name = button->Name();
  if (Contains(name, "Sound")) {
    RQTools::SoundManager& sound = *RQTools::Singleton<RQTools::SoundManager>::Instance();
    // The earlier volume is not remembered: 0.5 goes to 0, and the next click gives 1, not 0.5.
    sound.SetMasterVolume(sound.MasterVolume() > c_SoundThreshold ? 0.0f : 1.0f);
    SetSound();
    return true;
  }
  if (Contains(name, "Close")) {
    EndState();
    return true;
  }
  if (Contains(name, "Credits")) {
    EndState();
    WriteValue(Value(EStateExchange::PreCreditsState), Reference());
    if (RQTools::FSM* fsm = Fsm()) fsm->SetState(Value(EAppState::Credits));
    RQAnalytics::Custom("Partners", "PopUp", "CreditsGeneral");
    return true;
  }
  if (Contains(name, "ResetProgression")) {
    Main::PopUp(
        RQTools::Localization::GetLocalizedText("ResetSave"),
        [] {
          // The save is reset before the reload, so that the scene starts again from the reset
          // progression.
          ProgressionSave::ResetSave();
          GameManager::ReloadScene();
        },
        {}, [] {});
    return true;
  }
  if (Contains(name, "ResetMainSave")) {
    Main::PopUp(
        RQTools::Localization::GetLocalizedText("ResetSave"),
        [] {
          MainSave::ResetSave();
          GameManager::ReloadScene();
        },
        {}, [] {});
    return true;
  }
  if (Contains(name, "PullData")) {
    RQTools::TBL::PullData();
    return true;
  }
  // Evaluation stops at the first success, so at most one choice is applied; with none, false
  // reports the click as unhandled.
  return SelectVsync(button) || LoadLanguage(button, "French") || LoadLanguage(button, "English");
}

}  // namespace DEZuri
