/*
 * Gives settings screens their shared controls: performance level, language marks, scroll position
 * and the way to the credits. Each load creates new controls, so BindSettingsParts has to run
 * again after it, and the handles are only good until the next unload. The marks are drawn from
 * the stored level and the current language, so changes are stored first and displayed second.
 */
#include "game/menus/SettingsScreen.h"

#include <cstddef>
#include <optional>

#include "game/data/GameFlowReferences.h"
#include "game/camera/AdaptativePerfComp.h"
#include "game/services/RQAnalytics.h"
#include "platform/math/Color.h"
#include "platform/math/Vector.h"
#include "platform/scene/GameObject.h"
#include "toolkit/core/base/Enum.h"
#include "toolkit/frame/fsm/FSM.h"
#include "toolkit/frame/text/Localization.h"

namespace DEZuri {

using RQTools::Value;

void SettingsScreen::Enter() {
  MenuState::Enter();
  LoadGui();
}

void SettingsScreen::Exit() {
  MenuState::Exit();
  UnloadGui();
}

void SettingsScreen::BindSettingsParts() {
  // Emptied first, so that a control missing from the new screen does not leave a handle to the
  // old one.
  m_PerfLevels = {};
  m_Scrollrect = {};
  FindComponent(m_PerfLevels[static_cast<std::size_t>(EBattery::LowPerf)], "LowPerf");
  FindComponent(m_PerfLevels[static_cast<std::size_t>(EBattery::HighPerf)], "HighPerf");
  SetupPerf();

  FindComponent(m_Scrollrect, "Scroll View");

  ObjectRef container;
  if (FindObject(container, "LanguageContainer")) {
    const std::string language = RQTools::Localization::GetLanguage();
    for (const Platform::Ref<Platform::UI::Image>& image : container->GetScriptsInChildren<Platform::UI::Image>()) {
      // Only the images of other languages are dimmed; the matching one keeps the colour it was
      // loaded with.
      if (!NameHolds(image->GameObject()->Name(), language))
        image->SetColor(Platform::Color{1.0f, 1.0f, 1.0f, c_InactiveAlpha});
    }
  }
}

void SettingsScreen::SetupPerf() {
  // If the stored level has no image of its own, no index matches and both images are dimmed.
  const auto stored = static_cast<std::size_t>(MainSave::Battery());
  for (std::size_t i = 0; i < m_PerfLevels.size(); ++i) {
    if (!m_PerfLevels[i]) continue;
    m_PerfLevels[i]->SetColor(Platform::Color{1.0f, 1.0f, 1.0f, i == stored ? 1.0f : c_InactiveAlpha});
  }
}

bool SettingsScreen::SelectLevel(const Platform::Ref<Button>& button) {
  const std::optional<EBattery> level = RQTools::EnumParse<EBattery>(button->Name());
  if (!level || *level == EBattery::Count) return false;
  // SetupPerf reads the level back from the save, so it has to be stored before the images are
  // coloured.
  MainSave::SetBattery(*level);
  AdaptativePerfComp::SetupPerfs(true);
  SetupPerf();
  return true;
}

bool SettingsScreen::LoadLanguage(const Platform::Ref<Button>& button, const std::string& language) {
  if (!NameHolds(button->Name(), language)) return false;
  if (RQTools::Localization::LoadLanguage(language)) MainSave::SetLanguage(language);
  ReloadGui();
  return true;
}

void SettingsScreen::ReloadGui() {
  // Read before the unload, which destroys the scroll view. Line by line, the load then has to
  // bind a new one before the position can be put back.
  const Platform::Vector2 position = m_Scrollrect ? m_Scrollrect->NormalizedPosition() : Platform::Vector2{0.0f, 0.0f};
  UnloadGui();
  LoadGui();
  if (m_Scrollrect) m_Scrollrect->SetNormalizedPosition(position);
}

void SettingsScreen::OpenCredits() {
  EndState();
  // Written before the credits are requested, so the opener is on record by the time they are
  // entered.
  WriteValue(Value(EStateExchange::PreCreditsState), Reference());
  if (RQTools::FSM* fsm = Fsm()) fsm->SetState(Value(EAppState::Credits));
  RQAnalytics::Custom("Partners", "PopUp", "CreditsGeneral");
}

}  // namespace DEZuri
