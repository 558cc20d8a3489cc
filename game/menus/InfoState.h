#pragma once
// InfoState: the in-map information screen ("Menu/Info"), a state of the game machine opened over
// the play state. It leads to the partners list, to the explanation that cheating is not playing, to
// the strip pages and to a sheet-data refresh. While another state of its machine covers it, its
// screen is hidden (background behaviour Hidden).
// Ownership: that of MenuState. Main thread only.
// Failures: those of the screen loader and of the requests (an unknown state is the machine's line).

#include "game/states/MenuState.h"
#include "toolkit/core/base/TypeName.h"

namespace DEZuri {

class InfoState : public MenuState {
  RQ_DYNAMIC_TYPE_NAME(DEZuri, InfoState)

 public:
  InfoState();

  void Initialize() override;
  void Enter() override;
  void Exit() override;

  // Rules in a fixed order, the first match winning, each a "contains" test but the last: "Close" ends
  // the screen; "Partners" records the screen as the one to come back to, asks for the partners list
  // and the credits screen, and ends the screen; "Cheating" shows the pop-up variant
  // "CheatingIsNotPlayingPopUp"; "PullData" refreshes the sheet data; a name that is exactly an
  // EGameState member requests that state and answers false.
  bool OnUIButton(const Platform::Ref<Button>& button) override;
};

}  // namespace DEZuri
