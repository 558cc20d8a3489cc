// The scripted player on the game booted as the program boots it: it finds a map's objectives by
// touches alone, dragging the map to bring each into view and tapping what hides the hidden ones; and
// it plays the tutorial and the next map from the map menu to their ends, whose progress the
// "Progression" file holds after the quit. A player given a driver acts and steps through it alone.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/app/BootWatch.h"
#include "game/app/BuiltInCreators.h"
#include "game/camera/CameraController.h"
#include "game/map/InteractiveEcoCitizenGesture.h"
#include "game/map/InteractiveObjective.h"
#include "game/menus/GameAppState.h"
#include "game/play/GameplayBar.h"
#include "game/play/GameplayBars.h"
#include "game/play/InteractiveMapSelector.h"
#include "game/states/StripState.h"
#include "game/ui/BlackFader.h"
#include "platform/content/ContentFolder.h"
#include "platform/headless/HeadlessUI.h"
#include "platform/scene/Scene.h"
#include "player/ControlPoint.h"
#include "player/HeadlessDriver.h"
#include "player/ScriptedPlayer.h"
#include "tests/game/GameTestSupport.h"

namespace {

using DEZuri::EMap;
using DEZuri::ScriptedPlayer;
using ::testing::Contains;
using ::testing::ElementsAre;

struct Screen {
  int Width;
  int Height;
  friend void PrintTo(const Screen& screen, std::ostream* out) { *out << screen.Width << "x" << screen.Height; }
};

// The game booted on a phone of the given screen, at its map menu.
class BootedPhoneTest : public RQTest::GameTest {
 protected:
  // `driver`: the player's, else one of its own.
  void Boot(Screen screen, DEZuri::PlayerDriver* driver = nullptr) {
    Platform::Headless::SetScreen(screen.Width, screen.Height);
    // A phone, whose input is the touches the player injects.
    Platform::Headless::SetPlatform(Platform::ERuntimePlatform::Android);
    DEZuri::RegisterAll();
    ASSERT_EQ(Platform::ContentFolder::Mount(RQ_GAME_CONTENT).Refused, 0);
    watch = std::make_unique<DEZuri::BootWatch>();
    player = driver ? std::make_unique<ScriptedPlayer>(*watch, *driver, ScriptedPlayer::Options{})
                    : std::make_unique<ScriptedPlayer>(*watch);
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

class ScriptedPlayerTest : public BootedPhoneTest, public ::testing::WithParamInterface<Screen> {
 protected:
  void SetUp() override {
    BootedPhoneTest::SetUp();
    Boot(GetParam());
  }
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

using PlayedGameTest = BootedPhoneTest;

TEST_F(PlayedGameTest, TheTutorialAndCalanquesPlayedByTapsLeaveTheirProgressInTheFileWrittenAtQuit) {
  ASSERT_NO_FATAL_FAILURE(Boot({1080, 1920}));
  ASSERT_TRUE(player->Play(EMap::Basilique)) << player->Failure();
  ASSERT_TRUE(player->Play(EMap::Calanques)) << player->Failure();
  std::set<std::string> calanques;
  for (const ScriptedPlayer::Find& find : player->Finds())
    if (find.Map == "Calanques") calanques.insert(find.Objective);
  EXPECT_EQ(calanques.size(), 9u);
  Platform::Headless::Quit();

  const nlohmann::ordered_json save = ReadSave("Progression");
  ASSERT_TRUE(save.is_object());
  const nlohmann::ordered_json& maps = save["Maps"]["Value"];
  for (const char* map : {"Basilique", "Calanques"}) {
    SCOPED_TRACE(map);
    EXPECT_EQ(maps[map]["MapState"], 1) << "EndedOnce";
    EXPECT_GT(maps[map]["BestTime"].get<double>(), 0.0);
    EXPECT_EQ(maps[map]["BestTime"], maps[map]["CurrentTime"]);
    const nlohmann::ordered_json& objectives = maps[map]["Objectives"];
    EXPECT_EQ(objectives["CharacterObjectiveFound"], maps[map]["CharacterObjectiveCount"]);
    EXPECT_EQ(objectives["EcoCitizenObjectiveFound"], maps[map]["EcoCitizenObjectiveCount"]);
    for (const auto& [name, details] : objectives["ObjectivesDetails"].items()) EXPECT_EQ(details["Found"], 1) << name;
  }
  EXPECT_EQ(maps["Calanques"]["Objectives"]["ObjectivesDetails"].size(), calanques.size());
  EXPECT_TRUE(maps["VieuxPort"].contains("UL")) << "unlocked";
  EXPECT_EQ(save["TutorialEnded"]["Value"], 1);
  EXPECT_THAT(save["UnlockedMapsAnouncement"]["Value"].get<std::vector<std::string>>(), Contains("VieuxPort"));
  EXPECT_THAT(save["PlayedStrips"]["Value"].get<std::vector<std::string>>(), ElementsAre("GreenBin"));
}

TEST_F(PlayedGameTest, TheClueTheTutorialOpensWhileThePlayerIdlesIsClosedOnTheWay) {
  ASSERT_NO_FATAL_FAILURE(Boot({1080, 1920}));
  DEZuri::InteractiveMapSelector::OnMapSelected().Raise(EMap::Basilique);
  const auto stripShown = [] {
    const auto* game = DEZuri::GameAppState::ActiveInstance();
    return game && std::dynamic_pointer_cast<DEZuri::StripState>(game->GetGameFsm(0)->TopState());
  };
  for (int frame = 0; frame < 600 && !stripShown(); ++frame) Platform::Headless::Step(1, 1.0f / 30);
  ASSERT_TRUE(stripShown()) << "the tutorial strip opens the map";
  // Paged and closed as a player would.
  for (int page = 0; page < 10 && stripShown(); ++page) {
    if (!Platform::Headless::HeadlessUI::Click("Next")) {
      ASSERT_TRUE(Platform::Headless::HeadlessUI::Click("Ok"));
    }
    Platform::Headless::Step(3, 1.0f / 30);
  }
  ASSERT_FALSE(stripShown());
  Platform::Headless::Step(30 * 32, 1.0f / 30);
  const DEZuri::GameplayBar* bar = DEZuri::GameplayBars::Instance()->CurrentBar();
  ASSERT_TRUE(bar->IsClueActive()) << "the tutorial opens a clue after its idle time";

  // The player's first act closes it, before any tap on the map.
  EXPECT_FALSE(player->FindEverything(1));
  EXPECT_FALSE(bar->IsClueActive());
  EXPECT_TRUE(player->Finds().empty());
  ASSERT_TRUE(player->FindEverything(30 * 60)) << player->Failure();
}

// The headless driver with a count of what the player asked of it.
class CountingDriver final : public DEZuri::PlayerDriver {
 public:
  void Press(Platform::Vector2 screen) override {
    ++Presses;
    m_Inner.Press(screen);
  }
  void Move(Platform::Vector2 screen) override {
    ++Moves;
    m_Inner.Move(screen);
  }
  void Release() override {
    ++Releases;
    m_Inner.Release();
  }
  bool Click(std::string_view name) override {
    const bool clicked = m_Inner.Click(name);
    if (clicked) Clicked.push_back(std::string(name));
    return clicked;
  }
  void Step(float unscaledDelta) override {
    EXPECT_FLOAT_EQ(unscaledDelta, ScriptedPlayer::Options{}.FrameTime);
    m_Inner.Step(unscaledDelta);
    ++m_Frames;
  }

  int Presses = 0, Moves = 0, Releases = 0;
  std::vector<std::string> Clicked;

 private:
  DEZuri::HeadlessDriver m_Inner;
};

TEST_F(PlayedGameTest, APlayerGivenADriverActsAndStepsThroughItAlone) {
  CountingDriver driver;
  ASSERT_NO_FATAL_FAILURE(Boot({1080, 1920}, &driver));
  ASSERT_TRUE(player->Play(EMap::Basilique)) << player->Failure();
  EXPECT_EQ(driver.Frames(), player->Frame());
  // The icon tapped twice, then the tutorial's four objectives.
  EXPECT_GE(driver.Presses, 6);
  EXPECT_EQ(driver.Releases, driver.Presses);
  EXPECT_THAT(driver.Clicked, Contains("ValidateButton"));
  EXPECT_EQ(player->Finds().size(), 4u);
}

// Clicks as a mouse or a finger does, not through HeadlessUI: down at the control's point, up a frame
// later, as the window's driver clicks.
class TouchClickDriver final : public DEZuri::PlayerDriver {
 public:
  void Press(Platform::Vector2 screen) override { m_Inner.Press(screen); }
  void Move(Platform::Vector2 screen) override { m_Inner.Move(screen); }
  void Release() override { m_Inner.Release(); }
  bool Click(std::string_view name) override {
    const std::optional<Platform::Vector2> point = DEZuri::ControlPoint(name);
    if (!point) return false;
    m_Inner.Press(*point);
    m_ReleaseAfterStep = true;
    Clicked.push_back(std::string(name));
    return true;
  }
  void Step(float unscaledDelta) override {
    m_Inner.Step(unscaledDelta);
    ++m_Frames;
    if (m_ReleaseAfterStep) m_Inner.Release();
    m_ReleaseAfterStep = false;
  }

  std::vector<std::string> Clicked;

 private:
  DEZuri::HeadlessDriver m_Inner;
  bool m_ReleaseAfterStep = false;
};

TEST_F(PlayedGameTest, ControlsClickedByTouchesAtTheirPointsPlayTheTutorialAndCalanques) {
  TouchClickDriver driver;
  ASSERT_NO_FATAL_FAILURE(Boot({540, 960}, &driver));
  ASSERT_TRUE(player->Play(EMap::Basilique)) << player->Failure();
  ASSERT_TRUE(player->Play(EMap::Calanques)) << player->Failure();
  EXPECT_THAT(driver.Clicked, Contains("Next"));
  EXPECT_THAT(driver.Clicked, Contains("ValidateButton"));
  std::set<std::string> calanques;
  for (const ScriptedPlayer::Find& find : player->Finds())
    if (find.Map == "Calanques") calanques.insert(find.Objective);
  EXPECT_EQ(calanques.size(), 9u);
}

TEST_F(PlayedGameTest, AControlHasAPointOnlyWhenItWouldTakeAClickThere) {
  ASSERT_NO_FATAL_FAILURE(Boot({540, 960}));
  EXPECT_FALSE(DEZuri::ControlPoint("NoSuchControl"));
  // The map menu's canvas is no control.
  EXPECT_FALSE(DEZuri::ControlPoint("Canvas"));
  DEZuri::InteractiveMapSelector::OnMapSelected().Raise(EMap::Basilique);
  const auto stripShown = [] {
    const auto* game = DEZuri::GameAppState::ActiveInstance();
    return game && std::dynamic_pointer_cast<DEZuri::StripState>(game->GetGameFsm(0)->TopState());
  };
  for (int frame = 0; frame < 600 && !stripShown(); ++frame) Platform::Headless::Step(1, 1.0f / 30);
  ASSERT_TRUE(stripShown());
  Platform::Headless::Step(30, 1.0f / 30);
  // The strip's page button, at the centre of its rectangle.
  const std::optional<Platform::Vector2> next = DEZuri::ControlPoint("Next");
  ASSERT_TRUE(next);
  const Platform::Headless::PointResult centre = Platform::Headless::HeadlessUI::ScreenPoint("Next");
  ASSERT_TRUE(centre) << centre.Failure;
  EXPECT_FLOAT_EQ(next->x, centre.Point.x);
  EXPECT_FLOAT_EQ(next->y, centre.Point.y);
  // The clue's close button, shut while no clue is open.
  EXPECT_FALSE(DEZuri::ControlPoint("Close"));
}

}  // namespace
