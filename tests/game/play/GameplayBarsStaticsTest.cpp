// The gameplay's recording stand-ins: the bars' switch, in the order it was called, and the events the
// shell listens to.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

#include "game/play/GameplayBar.h"
#include "game/play/GameplayBars.h"
#include "game/play/InteractiveMapSelector.h"
#include "game/play/PlayCallRecord.h"
#include "game/sound/SoundPlayer.h"
#include "tests/game/GameSoundSupport.h"
#include "tests/support/FreshProcessTest.h"

namespace {

using DEZuri::EMap;
using DEZuri::GameplayBar;
using DEZuri::GameplayBars;
using DEZuri::InteractiveMapSelector;
using DEZuri::PlayCallRecord;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

class RecordedStandInsTest : public RQTest::FreshProcessTest {
 protected:
  void SetUp() override {
    FreshProcessTest::SetUp();
    PlayCallRecord::SetRecording(true);
  }
};

TEST_F(RecordedStandInsTest, TheBarsSwitchIsRecordedInOrder) {
  GameplayBars::Enable(false);
  GameplayBars::Enable(true);
  EXPECT_THAT(PlayCallRecord::Entries(), ElementsAre("GameplayBars.Enable(False)", "GameplayBars.Enable(True)"));
}

TEST_F(RecordedStandInsTest, RecordingIsOffAtStartAndWhileOffNothingIsKept) {
  ResetEverything();
  EXPECT_FALSE(PlayCallRecord::Recording());
  GameplayBars::Enable(false);
  EXPECT_THAT(PlayCallRecord::Entries(), IsEmpty());

  PlayCallRecord::SetRecording(true);
  GameplayBars::Enable(true);
  EXPECT_THAT(PlayCallRecord::Entries(), ElementsAre("GameplayBars.Enable(True)"));
}

TEST_F(RecordedStandInsTest, TheRecordStartsEmptyInEachTest) {
  EXPECT_THAT(PlayCallRecord::Entries(), IsEmpty());
  EXPECT_FALSE(GameplayBars::PlayButtonSound());
}

TEST_F(RecordedStandInsTest, TheBarsClickHookIsTheOneTheSoundPlayerInstalls) {
  RQTest::StartGameSound();
  ASSERT_TRUE(GameplayBars::PlayButtonSound());
  GameplayBars::PlayButtonSound()("Clue_0");
  EXPECT_THAT(RQTest::HeardSounds(), ElementsAre("Clic@1.0"));
}

TEST_F(RecordedStandInsTest, TheShellsEventsReachTheirHandlersUntilReset) {
  int settings = 0;
  std::vector<EMap> selected;
  GameplayBar::OnSettingsButton().Subscribe([&settings] { ++settings; });
  const auto token = InteractiveMapSelector::OnMapSelected().Subscribe([&selected](EMap map) { selected.push_back(map); });
  GameplayBar::OnSettingsButton().Raise();
  InteractiveMapSelector::OnMapSelected().Raise(EMap::Studio);
  InteractiveMapSelector::OnMapSelected().Unsubscribe(token);
  InteractiveMapSelector::OnMapSelected().Raise(EMap::Mucem);
  EXPECT_EQ(settings, 1);
  EXPECT_THAT(selected, ElementsAre(EMap::Studio));

  ResetEverything();
  EXPECT_FALSE(GameplayBar::OnSettingsButton().HasHandlers());
}

}  // namespace
