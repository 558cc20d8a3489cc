/*
 * Shows the stored performance level and the language on a settings screen and turns clicks into
 * saved choices or state changes. OnGuiLoaded collects the controls of a newly loaded screen and
 * marks the current choices by opacity. OnUIButton routes a click by the button's name: a level is
 * stored in MainSave, applied and repainted in place, while a language goes through ReloadGui,
 * which loads the screen anew so that it is marked again. The state machine may be null; jumps to
 * other states are then skipped.
 */
#include "game/shell/AirportSettingsState.h"

#include <cstddef>
#include <optional>

#include "game/play/AdaptativePerfComp.h"
#include "game/play/EMap.h"
#include "game/services/RQAnalytics.h"
#include "game/shell/GameFlowReferences.h"
#include "platform/math/Color.h"
#include "platform/math/Vector.h"
#include "platform/scene/GameObject.h"
#include "toolkit/core/base/Enum.h"
#include "toolkit/data/sheet/TBL.h"
#include "toolkit/frame/fsm/FSM.h"
#include "toolkit/frame/text/Localization.h"

namespace DEZuri {

namespace {

using RQTools::FSM;
using RQTools::Value;

bool Contains(const std::string& name, std::string_view part) {
  return name.find(part) != std::string::npos;
}

}  // namespace

AirportSettingsState::AirportSettingsState() : MenuState(Value(EAppState::AirportSettings)) {}

void AirportSettingsState::Enter() {
  MenuState::Enter();
  LoadGui();
}

void AirportSettingsState::Exit() {
  MenuState::Exit();
  UnloadGui();
}

void AirportSettingsState::OnGuiLoaded(const std::string& name) {
  MenuState::OnGuiLoaded(name);
  // Cleared first, so that after a rebuild no reference still points into the previous screen,
  // even where a lookup finds nothing.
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
      // Only the other languages are dimmed and nothing here restores a dimmed image, so a new
      // language needs the fresh colours of a reloaded screen.
      if (!Contains(image->GameObject()->Name(), language)) image->SetColor(Platform::Color{1.0f, 1.0f, 1.0f, c_InactiveAlpha});
    }
  }
}

void AirportSettingsState::SetupPerf() {
  const auto stored = static_cast<std::size_t>(MainSave::Battery());
  for (std::size_t i = 0; i < m_PerfLevels.size(); ++i) {
    if (!m_PerfLevels[i]) continue;
    m_PerfLevels[i]->SetColor(Platform::Color{1.0f, 1.0f, 1.0f, i == stored ? 1.0f : c_InactiveAlpha});
  }
}

bool AirportSettingsState::SelectPerfLevel(const Platform::Ref<Button>& button) {
  const std::optional<EBattery> level = RQTools::EnumParse<EBattery>(button->Name());
  if (!level || *level == EBattery::Count) return false;
  MainSave::SetBattery(*level);
  AdaptativePerfComp::SetupPerfs(true);
  SetupPerf();
  return true;
}

bool AirportSettingsState::LoadLanguage(const Platform::Ref<Button>& button, const std::string& language) {
  if (!Contains(button->Name(), language)) return false;
  // A failed load leaves the saved language alone, yet the click still counts as handled. The
  // button belongs to the screen that ReloadGui unloads, so nothing reads it afterwards.
  if (RQTools::Localization::LoadLanguage(language)) MainSave::SetLanguage(language);
  ReloadGui();
  return true;
}

void AirportSettingsState::ReloadGui() {
  // Read before UnloadGui, while the old view is still there; the test after LoadGui concerns the
  // view that OnGuiLoaded found in the new screen.
  const Platform::Vector2 position = m_Scrollrect ? m_Scrollrect->NormalizedPosition() : Platform::Vector2{0.0f, 0.0f};
  UnloadGui();
  LoadGui();
  if (m_Scrollrect) m_Scrollrect->SetNormalizedPosition(position);
}

// Names are matched by case-sensitive substring, so the order decides: "CloseCredits" would only
// close.
bool AirportSettingsState::OnUIButton(const Platform::Ref<Button>& button) {
  if (MenuState::OnUIButton(button)) return true;
  const std::string& name = button->Name();
  FSM* fsm = Fsm();
  if (Contains(name, "Close")) {
    EndState();
    return true;
  }
  if (Contains(name, "Credits")) {
    EndState();
    WriteValue(Value(EStateExchange::PreCreditsState), Reference());
    if (fsm != nullptr) fsm->SetState(Value(EAppState::Credits));
    RQAnalytics::Custom("Partners", "PopUp", "CreditsGeneral");
    return true;
  }
  if (Contains(name, "ResetProgression")) {
    // Restarts the airport map and erases no save; the map is written before the two state
    // requests, so it is in place when they take effect.
    WriteValue(Value(EStateExchange::LevelToLoad), Value(EMap::Airport));
    if (fsm != nullptr) {
      fsm->SetState(Value(EGameState::Unloading));
      fsm->SetState(Value(EGameState::Loading), FSM::EQueue::Push, FSM::EStack::Replace);
    }
    EndState();
    return true;
  }
  if (Contains(name, "PullData")) {
    RQTools::TBL::PullData();
    return true;
  }
  if (SelectPerfLevel(button) || LoadLanguage(button, "French") || LoadLanguage(button, "English")) return true;
  // Count names no state.
  const std::optional<EGameState> state = RQTools::EnumParse<EGameState>(name);
  if (state && *state != EGameState::Count && fsm != nullptr) fsm->SetState(Value(*state));
  return false;
}

}  // namespace DEZuri
