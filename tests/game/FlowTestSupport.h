#pragma once
// The flow tests' fixture: the application machine with the game state, the game screen and the map
// scenes built in code, a fader that keeps the end of its fade until the test ends it, and frames
// that run the engine and then the application machine, as the application root does.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/data/EMap.h"
#include "game/data/GameFlowReferences.h"
#include "game/menus/GameAppState.h"
#include "game/states/LoadingState.h"
#include "tests/game/StateTestSupport.h"

namespace FlowTests {

using DEZuri::EAppState;
using DEZuri::ECommonState;
using DEZuri::EGameState;
using DEZuri::EMap;
using DEZuri::EStateExchange;
using DEZuri::GameAppState;
using StateTests::ObjectRef;
using StateTests::Value;
using RQTools::FSM;

class FlowTest : public StateTests::StateTest {
 protected:
  void SetUp() override {
    StateTest::SetUp();
    AddLauncher();
    for (const char* map : {"MapMenu", "Calanques", "Airport"})
      Platform::SceneRegistry::Register(map, [] {});
    RegisterTemplate("Game/Game", [](const ObjectRef& root) {
      ButtonChild(root, "BackButton");
      ButtonChild(root, "PauseButton");
    });
    DEZuri::UnloadingState::Fader() = [this](DEZuri::UnloadingState::EndFade onEnd, float time) {
      fadeTimes.push_back(time);
      pendingFade = std::move(onEnd);
    };
  }
  void TearDown() override {
    game.reset();
    pendingFade = nullptr;
    StateTest::TearDown();
  }

  // The game state registered on the application machine and requested, then `frames` frames.
  void StartGame(int frames = 3) {
    game = std::make_shared<GameAppState>();
    fsm->RegisterState(game);
    fsm->SetState(Value(EAppState::Game));
    Run(frames);
  }
  // One engine frame of `delta` seconds (scene loads happen at its end), then the application
  // machine's update.
  void Run(int frames = 1, float delta = 1.0f / 60) {
    for (int i = 0; i < frames; ++i) {
      Platform::Headless::Step(1, delta);
      input->Update();
      fsm->Update();
    }
  }
  FSM& GameFsm() const { return *game->GetGameFsm(0); }
  std::string GameTop() const {
    const auto top = GameFsm().TopState();
    return top ? top->Reference().ToString() : std::string("<none>");
  }
  // Ends the fade the unloading state started.
  void EndFade() {
    auto onEnd = std::move(pendingFade);
    pendingFade = nullptr;
    ASSERT_TRUE(onEnd) << "no fade is running";
    onEnd();
  }

  std::shared_ptr<GameAppState> game;
  DEZuri::UnloadingState::EndFade pendingFade;
  std::vector<float> fadeTimes;
};

}  // namespace FlowTests
