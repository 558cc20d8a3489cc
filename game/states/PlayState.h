#pragma once
// PlayState: the in-map state of the game machine (EGameState::Play, screen "Game/Play"). A visit:
// the screen fades from black, then the tutorial strip (tutorial map), the camera tour over unfound
// objectives nearest first and the play time; the bars' buttons, the game manager's events (map end,
// unlocked maps, gesture strips, voucher) and the tutorial info button open screens and pop-ups; it
// leaves through Unloading then Loading (home, reload, a map chosen, the map-end validation).
//
// Invariants: once over (leaving, or asked to by the unloading state) every handler does nothing, so
// one visit queues one way out. Callbacks handed out (fader, camera, pop-ups) hold a ticket of the
// visit that made them and do nothing once it has ended. Handlers are subscribed from Enter to Exit.
// Ownership: that of GameState; the tour targets are handles. Main thread only.
// Failures: a missing pop-up state is the validity line and the pop-up is skipped; the rest of the
// handler still runs. A map without a level-design row has no tour, start move, strips or tutorial.

#include <memory>
#include <string>
#include <vector>

#include "game/data/EMap.h"
#include "game/data/ObjectiveEnums.h"
#include "game/map/InteractiveBaseObjective.h"
#include "game/states/GameState.h"
#include "platform/base/Ref.h"
#include "toolkit/core/base/TypeName.h"
#include "toolkit/core/value/Value.h"

namespace DEZuri {

class PlayState : public GameState {
  RQ_DYNAMIC_TYPE_NAME(DEZuri, PlayState)

 public:
  // Seconds of the opening fade and of the fades of the home and reload buttons.
  static constexpr float c_FadeTime = 0.5f;

  explicit PlayState(RQTools::Value reference);

  // The base, no stuck-state warning, the screen, the pacing reset, the handlers, then the fade from
  // black whose end starts the visit.
  void Enter() override;
  // Touches invalidated, the base, the screen unloaded, the handlers removed, the play time stopped.
  void Exit() override;
  // The unloading state makes it over and gets no consent; any other move the base rule.
  bool CanMoveTo(RQTools::FSMState* nextState) override;
  // The base, the play time, the interstitial pacing, then the debug keys.
  void FrontUpdate() override;
  // The base; a covered play state does not need the full frame rate.
  void BackgroundUpdate() override;

  // --- Ways out (each does nothing once over) ----------------------------------------------------------
  // Over; LevelToLoad = MapMenu; Unloading (the default change) then Loading (Push, Replace).
  void BackToMenu();
  // LevelToLoad = map; Unloading then Loading as above; then over.
  void OnSelectMap(EMap map);
  // The map-end validation: Airport again in the kiosk mode, else the map menu.
  void OnValidatePopup();
  // Over; Unloading (queue and stack cleared) then Loading; LevelToLoad unchanged: the same map.
  void ReloadLevel();

  // --- Handlers (each does nothing once over) ----------------------------------------------------------
  // A fade to black into BackToMenu, and the "LevelQuit" report with the map and its state's name.
  void OnHomeButton();
  // The settings screen pushed over the map (the kiosk one in the kiosk mode).
  void OnSettingsButton();
  void OnInfoButton();
  // The tutorial strip, only while the play state is the top of its machine.
  void OnTutorialInfoButton();
  // The voucher pop-up (Main::PopUp, variant "AirportVoucherPopUp") with its analytics.
  void OnAirportVoucherButton();
  void OnUnlockAirportVoucher() { OnAirportVoucherButton(); }
  // The map-end pop-up ("YouFoundThemAll" and its suffixes), then the play time stopped.
  void OnGameEnded();
  // The unlock pop-up for a non-empty list, and one "LevelUnlocked" report per map.
  void OnUnlockMaps(const std::vector<EMap>& maps);
  // On maps that show gesture strips: a bin's strip the first time for the save.
  void OnGestureComplete(EEcoCitizenGesture gesture);
  // The pacing timer and counter back to 0 (entry, a watched rewarded video).
  void ResetInterstitial();

  // --- Debug keys -----------------------------------------------------------------------------------
  // A short glide to the first unfound, active objective.
  void FindNext();
  // Every active tappable object the user may tap hit as a tap (not a group's while it is inactive).
  void HitThemAll();

  // --- Inspection -----------------------------------------------------------------------------------
  float InterstitialTimer() const noexcept { return m_InterstitialTimer; }
  int InterstitialFound() const noexcept { return m_InterstitialFound; }
  bool CanMoveCam() const noexcept { return m_CanMoveCam; }
  const std::vector<Platform::Ref<InteractiveBaseObjective>>& TourTargets() const noexcept { return m_Objectives; }

 protected:
  // The base, then the camera's glide frozen and the bars disabled; BackToFront undoes both.
  void FrontToBack() override;
  void BackToFront() override;
  // The base first; then names holding "Pause" (the pause state), "Exit" (home), "Reload" (a fade to
  // black into ReloadLevel). True when handled.
  bool OnUIButton(const Platform::Ref<Button>& button) override;

 private:
  using Action = RQTools::Value::ActionFunction;

  void OnEndFadeOut();
  void RefreshFindables();
  void StartSnifferCamMoves();
  Platform::Ref<InteractiveBaseObjective> SelectSnifferTarget();
  void StartCamMove();
  void UpdateInterstitialAds();
  void OnBaseObjectiveHit(InteractiveBaseObjective& objective, bool justFound, bool restore);
  void AskDisplayAds(const std::string& context);
  void UpdateDebugKeys();
  void DeactivateTouch();
  void Subscribe();
  void Unsubscribe();
  // `call` run only while the visit that made it lasts.
  Action WhileVisiting(Action call) const;
  // Sends the messages to the state `reference` of the game machine; false (the validity line of
  // `name`) when the machine has no such state.
  bool SendToState(const RQTools::Value& reference, const std::string& name,
                   const std::vector<std::pair<RQTools::Value, RQTools::Value>>& messages);

  float m_InterstitialTimer = 0.0f;
  int m_InterstitialFound = 0;
  bool m_CanMoveCam = false;
  std::vector<Platform::Ref<InteractiveBaseObjective>> m_Objectives;
  std::shared_ptr<int> m_Visit;
};

}  // namespace DEZuri
