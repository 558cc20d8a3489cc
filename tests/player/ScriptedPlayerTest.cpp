// The scripted player on the game booted as the program boots it: it finds a map's objectives by
// touches alone, dragging the map to bring each into view and tapping what hides the hidden ones.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <set>
#include <string>

#include "game/app/BootWatch.h"
#include "game/app/BuiltInCreators.h"
#include "game/camera/CameraController.h"
#include "game/map/InteractiveEcoCitizenGesture.h"
#include "game/map/InteractiveObjective.h"
#include "game/play/InteractiveMapSelector.h"
#include "game/ui/BlackFader.h"
#include "platform/content/ContentFolder.h"
#include "platform/scene/Scene.h"
#include "player/ScriptedPlayer.h"
#include "tests/game/GameTestSupport.h"

namespace {

using DEZuri::EMap;
using DEZuri::ScriptedPlayer;

struct Screen {
  int Width;
  int Height;
  friend void PrintTo(const Screen& screen, std::ostream* out) { *out << screen.Width << "x" << screen.Height; }
};

class ScriptedPlayerTest : public RQTest::GameTest, public ::testing::WithParamInterface<Screen> {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    Platform::Headless::SetScreen(GetParam().Width, GetParam().Height);
    // A phone, whose input is the touches the player injects.
    Platform::Headless::SetPlatform(Platform::ERuntimePlatform::Android);
    DEZuri::RegisterAll();
    ASSERT_EQ(Platform::ContentFolder::Mount(RQ_GAME_CONTENT).Refused, 0);
    watch = std::make_unique<DEZuri::BootWatch>();
    player = std::make_unique<ScriptedPlayer>(*watch);
    Platform::Scene::Load(std::string(Platform::Scene::c_BootSceneName));
    ASSERT_TRUE(player->ReachMapMenu(300)) << player->Failure();
  }
  void TearDown() override {
    player.reset();
    watch.reset();
    GameTest::TearDown();
  }

  std::unique_ptr<DEZuri::BootWatch> watch;
  std::unique_ptr<ScriptedPlayer> player;
};

TEST_P(ScriptedPlayerTest, FindsEveryObjectiveOfAMapByTouchesAlone) {
  DEZuri::InteractiveMapSelector::OnMapSelected().Raise(EMap::Calanques);
  for (int frame = 0; frame < 300 && Platform::Scene::ActiveSceneName() != "Calanques"; ++frame)
    Platform::Headless::Step(1, 1.0f / 30);
  ASSERT_EQ(Platform::Scene::ActiveSceneName(), "Calanques");
  // The opening fade and the camera's tour of the map, waited out.
  for (int frame = 0; frame < 900 && (DEZuri::BlackFader::IsFading() || DEZuri::CameraController::IsMoving() ||
                                       frame < 30);
       ++frame)
    Platform::Headless::Step(1, 1.0f / 30);
  // Zoomed in on a corner, so that most objectives are off the screen and the player drags to them.
  ASSERT_TRUE(DEZuri::CameraController::MoveTo({-6, -6, 0}, 0.0f, {}, 0.5f, false, {}));
  Platform::Headless::Step(30, 1.0f / 30);
  int offScreen = 0;
  for (const auto& objective : DEZuri::InteractiveObjective::Objectives())
    if (!DEZuri::CameraController::IsInScreen(objective->GameObject()->WorldPosition())) ++offScreen;
  ASSERT_GE(offScreen, 3);

  ASSERT_TRUE(player->FindEverything(30 * 60 * 5)) << player->Failure();

  std::set<std::string> found;
  for (const ScriptedPlayer::Find& find : player->Finds()) {
    EXPECT_EQ(find.Map, "Calanques");
    found.insert(find.Objective);
  }
  for (const auto& objective : DEZuri::InteractiveObjective::Objectives())
    EXPECT_TRUE(objective->Found()) << objective->GameObject()->Name();
  for (const auto& gesture : DEZuri::InteractiveEcoCitizenGesture::EcoCitizenGestures())
    EXPECT_TRUE(gesture->Found()) << gesture->GameObject()->Name();
  // The hidden hermit was revealed and found too.
  EXPECT_TRUE(found.contains("Objective_Hermit"));
}

// A phone held upright, held sideways (the map shows less of its height, so the player drags), and
// a small square screen.
INSTANTIATE_TEST_SUITE_P(Screens, ScriptedPlayerTest,
                         ::testing::Values(Screen{1080, 1920}, Screen{1920, 1080}, Screen{600, 600}),
                         [](const ::testing::TestParamInfo<Screen>& screen) {
                           return std::to_string(screen.param.Width) + "x" + std::to_string(screen.param.Height);
                         });

}  // namespace
