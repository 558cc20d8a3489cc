/*
 * Adds the kiosk buttons to the shared settings screen, which is offered each press first; the
 * remaining names are tested in order, and one that parses as a game state requests that state.
 */
#include "game/menus/AirportSettingsState.h"

#include <optional>

#include "game/data/EMap.h"
#include "game/data/GameFlowReferences.h"
#include "toolkit/core/base/Enum.h"
#include "toolkit/data/sheet/TBL.h"
#include "toolkit/frame/fsm/FSM.h"

namespace DEZuri {

using RQTools::FSM;
using RQTools::Value;

AirportSettingsState::AirportSettingsState() : SettingsScreen(Value(EAppState::AirportSettings)) {}

void AirportSettingsState::OnGuiLoaded(const std::string& name) {
  SettingsScreen::OnGuiLoaded(name);
  BindSettingsParts();
}

bool AirportSettingsState::OnUIButton(const Platform::Ref<Button>& button) {
  if (SettingsScreen::OnUIButton(button)) return true;
  const std::string& name = button->Name();
  FSM* fsm = Fsm();
  if (NameHolds(name, "Close")) {
    EndState();
    return true;
  }
  if (NameHolds(name, "Credits")) {
    OpenCredits();
    return true;
  }
  if (NameHolds(name, "ResetProgression")) {
    // The target map is written before the states are requested, so that it is in place when
    // Loading runs. Stored progress is not cleared here.
    WriteValue(Value(EStateExchange::LevelToLoad), Value(EMap::Airport));
    if (fsm != nullptr) {
      fsm->SetState(Value(EGameState::Unloading));
      // Pushed behind Unloading, so that the two requests run one after the other.
      fsm->SetState(Value(EGameState::Loading), FSM::EQueue::Push, FSM::EStack::Replace);
    }
    EndState();
    return true;
  }
  if (NameHolds(name, "PullData")) {
    RQTools::TBL::PullData();
    return true;
  }
  // The chain stops at the first call that takes the button.
  if (SelectPerfLevel(button) || LoadLanguage(button, "French") || LoadLanguage(button, "English")) return true;
  // Count names no state.
  const std::optional<EGameState> state = RQTools::EnumParse<EGameState>(name);
  if (state && *state != EGameState::Count && fsm != nullptr) fsm->SetState(Value(*state));
  return false;
}

}  // namespace DEZuri
