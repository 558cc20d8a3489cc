#pragma once
// The gameplay tests' helpers: map scenes that carry a game manager, and the progression kept in
// memory.

#include <string>

#include "game/data/EMap.h"
#include "game/play/GameManager.h"
#include "game/map/ProgressionSave.h"
#include "platform/headless/Headless.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "tests/game/GameTestSupport.h"

namespace RQTest {

class PlayTest : public GameTest {
 protected:
  // Loads the scene `name`, which carries a game manager; the manager wakes at the end of the frame.
  static void LoadScene(const std::string& name) {
    Platform::SceneRegistry::Register(name, [] {
      Platform::Scene::CreateObject("GameManager")->AddScript<DEZuri::GameManager>();
    });
    Platform::Scene::Load(name);
    Platform::Headless::Step();
  }
  static void LoadMap(DEZuri::EMap map) { LoadScene(RQTools::EnumName(map)); }
  // The progression kept for the run (outside the kiosk mode).
  static void StartProgression(bool airport = false) {
    AddLauncher(airport);
    const Platform::ObjectRef progression = Platform::Scene::CreateObject("Progression");
    Platform::Scene::KeepAcrossLoads(progression);
    progression->AddScript<DEZuri::ProgressionSave>();
  }
};

}  // namespace RQTest
