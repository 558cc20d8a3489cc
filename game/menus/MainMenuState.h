#pragma once
// MainMenuState: the map-menu screen, entered by Loading when the map-menu world is loaded. Its
// screen "Menu/MainMenu" lies over the world; it moves the camera to the sheet's opening position,
// listens to the world's map selectors and to the gameplay bar's settings button, starts the chosen
// map (or opens the locked-map or reset-map pop-up), asks for the banner and opens the rate prompt.
// The screen may carry a level carousel "Level" and a Play button that starts the shown map.
//
// Invariants: a map starts at most once per entry: after a selection has started a map (or Play was
// pressed), further selections, pop-up answers and Play presses are ignored until the next entry, and
// the fade's end does nothing once the state has ended or left.
// Ownership: that of MenuState; the carousel belongs to the state. Main thread only.
// Failures: a selection of EMap::Count is logged on the engine's error log; a missing locked-map state
// is reported through EngineExtensions::IsValid: no pop-up shows, but the locked sound plays.

#include <functional>
#include <memory>
#include <string>

#include "game/data/EMap.h"
#include "game/states/MenuState.h"
#include "toolkit/core/base/Event.h"
#include "toolkit/core/base/TypeName.h"

namespace DEZuri {

class MainMenuState : public MenuState {
  RQ_DYNAMIC_TYPE_NAME(DEZuri, MainMenuState)

 public:
  static constexpr float c_FadeTime = 0.5f;
  static constexpr const char* c_ResetMapVariant = "ResetMapPopUp";

  MainMenuState();
  ~MainMenuState() override;

  // The map selectors are listened to from Enter until a map starts or the state exits; the settings
  // button from Enter to Exit.
  void Enter() override;
  void Exit() override;

  // A map selector was tapped.
  void OnMapSelected(EMap map);
  // Starts the map: sound, LevelToLoad, fade to black, then Loading (see the invariants).
  void SelectMap(EMap map);
  // The settings screen pushed over the main menu.
  void OnSettingsButton();

  // The three answers of the reset-map pop-up for `map`: Validate resets the map and starts it,
  // Cancel starts it with its progress kept, Close does nothing.
  struct ResetMapActions {
    std::function<void()> OnValidate;
    std::function<void()> OnCancel;
    std::function<void()> OnClose;
  };
  ResetMapActions MakeResetMapActions(EMap map);

  const std::unique_ptr<CSelector>& LevelSelector() const noexcept { return m_LevelSelector; }
  // Whether a map has been started during this entry.
  bool MapStarted() const noexcept { return m_MapStarted; }

  // Entries counted while the tutorial is completed, for the whole run; the rate rule
  // (MonetizationTBL::RateGame) is asked only from the second counted entry on.
  static int EnterCount();
  // No entry counted, as at start-up (tests).
  static void ResetState();

 protected:
  // Covered: the camera glide paused and the gameplay bars disabled; uncovered, both resume.
  void FrontToBack() override;
  void BackToFront() override;
  void OnGuiLoaded(const std::string& name) override;
  bool OnUIButton(const Platform::Ref<Button>& button) override;

 private:
  // Still entered, and no map started during this entry.
  bool CanStartMap();
  void UnsubscribeMapSelected();
  void UnsubscribeSettingsButton();

  std::unique_ptr<CSelector> m_LevelSelector;
  bool m_MapStarted = false;
  RQTools::Event<EMap>::Token m_MapSelectedToken = 0;
  RQTools::Event<>::Token m_SettingsToken = 0;
};

}  // namespace DEZuri
