// The game manager: the current map from the active scene at its wake, cleared at its removal (and
// only at the instance's), and the reload of the current map's scene.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "game/play/GameManager.h"
#include "tests/game/PlayTestSupport.h"

namespace {

using DEZuri::EMap;
using DEZuri::GameManager;

using GameManagerTest = RQTest::PlayTest;

// Checks how the static map state of GameManager follows its instances and the active scene.
// Waking takes the map from the scene's name, removing the current instance clears it, and
// ReloadScene queues the scene of that map again. A load runs in a frame step, so the tests step
// before they look at the result.
TEST_F(GameManagerTest, TheActiveScenesNameGivesTheMap) {
  EXPECT_EQ(GameManager::Map(), EMap::Count);
  EXPECT_EQ(GameManager::MapName(), "");
  struct Case {
    std::string scene;
    EMap map;
  };
  // The match is exact, so lower-case "calanques" is no map. MapName still returns the scene's
  // name where Map gives Count, as for Credits.
  for (const Case& c : {Case{"Calanques", EMap::Calanques}, Case{"MapMenu", EMap::MapMenu},
                        Case{"InteractiveTester", EMap::InteractiveTester}, Case{"Credits", EMap::Count},
                        Case{"calanques", EMap::Count}}) {
    LoadScene(c.scene);
    EXPECT_EQ(GameManager::Map(), c.map) << c.scene;
    EXPECT_EQ(GameManager::MapName(), c.scene);
    EXPECT_TRUE(GameManager::Instance());
  }
}

TEST_F(GameManagerTest, TheInstancesRemovalClearsTheMapAndAnotherManagersDoesNot) {
  LoadMap(EMap::Studio);
  const auto first = GameManager::Instance();
  const auto second = Platform::Scene::CreateObject("Second")->AddScript<GameManager>();
  ASSERT_EQ(GameManager::Instance().Get(), second.Get());  // the latest to wake

  // The first manager is no longer the instance, so its removal must leave the map of the second
  // one untouched.
  Platform::Scene::DestroyImmediate(first->GameObject());
  EXPECT_EQ(GameManager::Map(), EMap::Studio);
  Platform::Scene::DestroyImmediate(second->GameObject());
  EXPECT_EQ(GameManager::Map(), EMap::Count);
  EXPECT_EQ(GameManager::MapName(), "");
  EXPECT_FALSE(GameManager::Instance());
}

TEST_F(GameManagerTest, ReloadSceneLoadsTheCurrentMapAgainAtTheEndOfTheFrame) {
  int builds = 0;
  Platform::SceneRegistry::Register("Mucem", [&builds] {
    ++builds;
    Platform::Scene::CreateObject("GameManager")->AddScript<GameManager>();
  });
  Platform::Scene::Load("Mucem");
  Platform::Headless::Step();
  ASSERT_EQ(builds, 1);

  // The request just marks a load as pending. The build count stays at 1 until the step, so code
  // running after the call in the same frame still has the old scene.
  GameManager::ReloadScene();
  EXPECT_EQ(builds, 1);
  EXPECT_TRUE(Platform::Scene::IsLoadPending());
  Platform::Headless::Step();
  EXPECT_EQ(builds, 2);
  EXPECT_EQ(GameManager::Map(), EMap::Mucem);
}

TEST_F(GameManagerTest, ReloadSceneWithoutAMapDoesNothing) {
  // Without a manager the map is Count, and under Credits it is Count too; neither call queues a
  // load.
  GameManager::ReloadScene();  // no manager
  LoadScene("Credits");        // a scene that is no map
  GameManager::ReloadScene();
  EXPECT_FALSE(Platform::Scene::IsLoadPending());
}

}  // namespace
