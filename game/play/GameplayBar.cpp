#include "game/play/GameplayBar.h"

#include "toolkit/core/base/ClassResets.h"

namespace DEZuri {

namespace {

struct BarState {
  GameplayBar::ButtonEvent home;
  GameplayBar::ButtonEvent settings;
  GameplayBar::ButtonEvent closeClue;
  GameplayBar::ButtonEvent info;
  GameplayBar::ButtonEvent airportVoucher;
  Platform::Rect constraints{0.0f, 0.0f, 1.0f, 1.0f};
};

BarState& State() {
  return RQTools::ClassState<BarState, &GameplayBar::ResetState>();
}

}  // namespace

GameplayBar::ButtonEvent& GameplayBar::OnHomeButton() { return State().home; }
GameplayBar::ButtonEvent& GameplayBar::OnSettingsButton() { return State().settings; }
GameplayBar::ButtonEvent& GameplayBar::OnCloseClue() { return State().closeClue; }
GameplayBar::ButtonEvent& GameplayBar::OnInfoButton() { return State().info; }
GameplayBar::ButtonEvent& GameplayBar::OnAirportVoucherButton() { return State().airportVoucher; }
Platform::Rect& GameplayBar::Constraints() { return State().constraints; }

void GameplayBar::ResetState() {
  BarState& state = State();
  state.home.Clear();
  state.settings.Clear();
  state.closeClue.Clear();
  state.info.Clear();
  state.airportVoucher.Clear();
  state.constraints = Platform::Rect{0.0f, 0.0f, 1.0f, 1.0f};
}

}  // namespace DEZuri
