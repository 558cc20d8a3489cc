/*
 * Shows the information screen and turns its button names into actions. Enter and Exit load and
 * unload the screen, while OnUIButton lets the base class answer first and then either ends the
 * state, hands over to another one or starts a side action.
 */
#include "game/menus/InfoState.h"

#include <optional>
#include <string>

#include "game/data/GameFlowReferences.h"
#include "game/data/MainServices.h"
#include "game/services/RQAnalytics.h"
#include "toolkit/core/base/Enum.h"
#include "toolkit/data/sheet/TBL.h"
#include "toolkit/frame/fsm/FSM.h"
#include "toolkit/frame/text/Localization.h"

namespace DEZuri {

using RQTools::Value;

InfoState::InfoState() : MenuState(Value(EGameState::Info)) {}

void InfoState::Initialize() {
  MenuState::Initialize();
  m_BackgroundBehaviour = EBackBehaviour::Hidden;
}

void InfoState::Enter() {
  MenuState::Enter();
  LoadGui();
}

void InfoState::Exit() {
  MenuState::Exit();
  UnloadGui();
}

bool InfoState::OnUIButton(const Platform::Ref<Button>& button) {
  if (MenuState::OnUIButton(button)) return true;
  const std::string& name = button->Name();
  RQTools::FSM* fsm = Fsm();
  if (NameHolds(name, "Close")) {
    EndState();
    return true;
  }
  if (NameHolds(name, "Partners")) {
    RQAnalytics::Custom("Partners", "PopUp", "CreditsPartners");
    // Both exchange values are written before Credits is requested, so they are in place whenever
    // that screen enters and reads them.
    WriteValue(Value(EStateExchange::PreCreditsState), Reference());
    WriteValue(Value(EStateExchange::CreditsPartnersOnly), Value(true));
    if (fsm != nullptr) fsm->SetState(Value(EAppState::Credits));
    EndState();
    return true;
  }
  if (NameHolds(name, "Cheating")) {
    MainServices::PopUp(RQTools::Localization::GetLocalizedText("CheatingIsNotPlaying"), [] {}, {}, {}, {}, {},
                "CheatingIsNotPlayingPopUp");
    return true;
  }
  if (NameHolds(name, "PullData")) {
    RQTools::TBL::PullData();
    return true;
  }
  // Count names no state.
  const std::optional<EGameState> state = RQTools::EnumParse<EGameState>(name);
  // A button named "GreenBin" requests EGameState::GreenBin with the machine's default options.
  // The false returned afterwards tells the caller that the press was not consumed.
  if (state && *state != EGameState::Count && fsm != nullptr) fsm->SetState(Value(*state));
  return false;
}

}  // namespace DEZuri
