// The bars' statics the shell uses: the switch of the scene's bars, the click hook, and the events the
// shell listens to.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

#include "game/play/GameplayBar.h"
#include "game/play/GameplayBars.h"
#include "game/play/InteractiveMapSelector.h"
#include "platform/scene/Scene.h"
#include "game/sound/SoundPlayer.h"
#include "tests/game/GameSoundSupport.h"
#include "tests/support/FreshProcessTest.h"

namespace {

using DEZuri::EMap;
using DEZuri::GameplayBar;
using DEZuri::GameplayBars;
using DEZuri::InteractiveMapSelector;
using ::testing::ElementsAre;

// Exercises the static entry points through which other code reaches the bars without holding
// them. Enable acts on the instance of the scene, the click hook is a replaceable function that
// the sound player fills in, and the events hand their raises to the current subscribers. This
// state is static and outlives a scene, so each test relies on the fresh-process fixture to start
// empty.
class GameplayBarsStaticsTest : public RQTest::FreshProcessTest {};

TEST_F(GameplayBarsStaticsTest, EnableSwitchesTheScenesBarsAndWithoutThemDoesNothing) {
  GameplayBars::Enable(false);  // no bars yet: nothing to switch
  EXPECT_FALSE(GameplayBars::Instance());
  const auto bars = Platform::Scene::CreateObject("GameCanvas")->AddScript<GameplayBars>();
  ASSERT_EQ(GameplayBars::Instance().Get(), bars.Get());
  GameplayBars::Enable(false);
  EXPECT_FALSE(bars->Enabled());
  GameplayBars::Enable(true);
  EXPECT_TRUE(bars->Enabled());
  // Once the bars are destroyed, Instance must test false, and a further Enable has nothing to act
  // on.
  Platform::Scene::DestroyImmediate(bars->GameObject());
  EXPECT_FALSE(GameplayBars::Instance()) << "a removed component counts as absent";
  GameplayBars::Enable(false);
}

TEST_F(GameplayBarsStaticsTest, TheClickHookIsEmptyInEachTest) {
  EXPECT_FALSE(GameplayBars::PlayButtonSound());
}

TEST_F(GameplayBarsStaticsTest, TheBarsClickHookIsTheOneTheSoundPlayerInstalls) {
  RQTest::StartGameSound();
  // The hook starts empty and is filled by starting the game sound, so it is tested before it is
  // called.
  ASSERT_TRUE(GameplayBars::PlayButtonSound());
  GameplayBars::PlayButtonSound()("Clue_0");
  EXPECT_THAT(RQTest::HeardSounds(), ElementsAre("Clic@1.0"));
}

TEST_F(GameplayBarsStaticsTest, TheShellsEventsReachTheirHandlersUntilReset) {
  int settings = 0;
  std::vector<EMap> selected;
  GameplayBar::OnSettingsButton().Subscribe([&settings] { ++settings; });
  const auto token = InteractiveMapSelector::OnMapSelected().Subscribe([&selected](EMap map) { selected.push_back(map); });
  GameplayBar::OnSettingsButton().Raise();
  InteractiveMapSelector::OnMapSelected().Raise(EMap::Studio);
  // Mucem is raised after the token is given back, so Studio remains the one recorded map.
  InteractiveMapSelector::OnMapSelected().Unsubscribe(token);
  InteractiveMapSelector::OnMapSelected().Raise(EMap::Mucem);
  EXPECT_EQ(settings, 1);
  EXPECT_THAT(selected, ElementsAre(EMap::Studio));

  // The settings handler was never unsubscribed and refers to a local of this test, so the reset
  // has to drop it.
  ResetEverything();
  EXPECT_FALSE(GameplayBar::OnSettingsButton().HasHandlers());
}

}  // namespace
