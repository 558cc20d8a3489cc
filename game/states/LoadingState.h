#pragma once
// LoadingState and UnloadingState: the game machine's passage between maps. Loading loads the scene
// of the map stored under EStateExchange::LevelToLoad and leads to the main menu (the map menu) or to
// the play state; Unloading fades the screen to black before the next load. Neither has a screen.
// Ownership: that of GameState; the fade's end callback holds only a weak ticket of the entry that
// started it, so a callback arriving after the state went, or after a later entry, does nothing.
// Main thread only.
// Failures: a missing scene is the engine's error line; a fade the fader refuses ends at once.

#include <functional>
#include <memory>

#include "game/data/EMap.h"
#include "game/states/GameState.h"
#include "toolkit/core/base/TypeName.h"
#include "toolkit/core/value/Value.h"

namespace DEZuri {

class LoadingState : public GameState {
  RQ_DYNAMIC_TYPE_NAME(DEZuri, LoadingState)

 public:
  explicit LoadingState(RQTools::Value reference) : GameState(std::move(reference)) {}

  // Reads LevelToLoad as an EMap (storing DC_Launcher::LevelToLoad when missing) and asks for its
  // scene (loaded at the end of the frame, before the machine's next pass); then over at once, it
  // requests EAppState::MainMenu for MapMenu, else EGameState::Play, with the machine's default change.
  void Enter() override;
  // The base, then the owning state receives EGameMessage::GameLoaded.
  void Exit() override;
  // The over flag: true once entered.
  bool CanMoveTo(RQTools::FSMState* nextState) override;
  // Over, then the next state requested as on entry (kept for a loading screen that fades; nothing
  // calls it).
  void OnLoadingFadeEnded();

  EMap MapToLoad() const noexcept { return m_MapToLoad; }

 private:
  void RequestNextState();

  EMap m_MapToLoad = EMap::Count;
};

class UnloadingState : public GameState {
  RQ_DYNAMIC_TYPE_NAME(DEZuri, UnloadingState)

 public:
  static constexpr float c_FadeTime = 0.5f;

  using EndFade = std::function<void()>;
  using FadeFunction = std::function<void(EndFade onEndFade, float fadeTime)>;

  explicit UnloadingState(RQTools::Value reference) : GameState(std::move(reference)) {}

  // A fade to black in place of the screen fader's; empty: BlackFader::FadeIn (class-wide; reset
  // through ClassResets).
  static FadeFunction& Fader();
  static void ResetState();

  // The base, then the fade to black, whose end makes the state over.
  void Enter() override;
  // False, so a request that replaces or clears the stack, such as the Loading request queued behind
  // it, waits until the fade has ended and the machine has removed the state as over; a push goes on
  // top without waiting.
  bool CanMoveTo(RQTools::FSMState* nextState) override;

 private:
  std::shared_ptr<int> m_FadeTicket;
};

}  // namespace DEZuri
