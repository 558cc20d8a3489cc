// The sound player stand-in: the manager it keeps, the button-click hooks it installs (the interface's
// and the gameplay bars') and the clicks it notes, muted names left out.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>

#include "game/sound/ButtonSoundHook.h"
#include "game/sound/EFeedbackSound.h"
#include "game/sound/SoundPlayer.h"
#include "tests/support/FreshProcessTest.h"
#include "toolkit/core/base/TypeName.h"
#include "toolkit/core/managers/Singleton.h"
#include "toolkit/core/managers/SingletonConstructor.h"
#include "toolkit/sound/audio/SoundManager.h"

namespace {

using DEZuri::ButtonSoundHook;
using DEZuri::SoundPlayer;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

class SoundPlayerTest : public RQTest::FreshProcessTest {
 protected:
  void SetUp() override {
    FreshProcessTest::SetUp();
    SoundPlayer::SetRecording(true);
  }
};

TEST_F(SoundPlayerTest, BeforeItsStartAClickPlaysNothing) {
  EXPECT_FALSE(ButtonSoundHook::PlayButtonSound());
  ButtonSoundHook::Play("Play");
  EXPECT_THAT(SoundPlayer::PlayedButtonSounds(), IsEmpty());
  EXPECT_EQ(SoundPlayer::SoundManager(), nullptr);
}

TEST_F(SoundPlayerTest, InitSoundManagerKeepsTheManagerAndInstallsTheClickHook) {
  RQTools::SingletonConstructor::SetBuiltInCreators(
      {{RQTools::Type::Of<RQTools::SoundManager>(), &RQTools::SoundManager::CreateInstance}});
  const auto manager = RQTools::Singleton<RQTools::SoundManager>::Instance();
  SoundPlayer::InitSoundManager(manager);
  EXPECT_EQ(SoundPlayer::SoundManager(), manager);

  for (const char* name : {"Play", "Back__Mute", "__Mute_Settings", "Close", "__Mute", "Credits_Mute"})
    ButtonSoundHook::Play(name);
  ASSERT_TRUE(ButtonSoundHook::PlayBarsButtonSound());  // the bars' taps go the same way
  ButtonSoundHook::PlayBarsButtonSound()("Clue_0");
  ButtonSoundHook::PlayBarsButtonSound()("Clue_1__Mute");
  EXPECT_THAT(SoundPlayer::PlayedButtonSounds(),
              ElementsAre("Play", "__Mute_Settings", "Close", "Credits_Mute", "Clue_0"));
}

TEST_F(SoundPlayerTest, ClicksAreNotedWithoutAManagerToo) {
  SoundPlayer::InitSoundManager(nullptr);
  SoundPlayer::PlayButtonSound("Settings");
  EXPECT_THAT(SoundPlayer::PlayedButtonSounds(), ElementsAre("Settings"));
}

TEST_F(SoundPlayerTest, PlaySoundNotesEachRequestWithItsArguments) {
  RQTools::RQBehaviour* const noDelayer = nullptr;
  SoundPlayer::PlaySound(RQTools::Value(DEZuri::EFeedbackSound::LockedMap));
  SoundPlayer::PlaySound(RQTools::Value(DEZuri::EFeedbackSound::EcoCitizenComplete), 0.5f, noDelayer, 0.7f, 2.0f);
  const auto& played = SoundPlayer::PlayedSounds();
  ASSERT_EQ(played.size(), 2u);
  EXPECT_EQ(played[0].ClipReference, RQTools::Value(DEZuri::EFeedbackSound::LockedMap));
  EXPECT_EQ(played[0].Volume, 1.0f);
  EXPECT_EQ(played[0].Delay, -1.0f);
  EXPECT_EQ(played[0].SecondsBeforePlay, -1.0f);
  EXPECT_FALSE(played[0].Transform);
  EXPECT_EQ(played[1].ClipReference, RQTools::Value(DEZuri::EFeedbackSound::EcoCitizenComplete));
  EXPECT_EQ(played[1].Volume, 0.5f);
  EXPECT_EQ(played[1].Delay, 0.7f);
  EXPECT_EQ(played[1].SecondsBeforePlay, 2.0f);
  EXPECT_THAT(SoundPlayer::PlayedButtonSounds(), IsEmpty());  // sounds and clicks are kept apart
}

TEST_F(SoundPlayerTest, RecordingIsOffAtStartAndWhileOffNothingIsNoted) {
  ResetEverything();
  EXPECT_FALSE(SoundPlayer::Recording());
  SoundPlayer::InitSoundManager(nullptr);
  SoundPlayer::PlayButtonSound("Play");
  SoundPlayer::PlaySound(RQTools::Value(DEZuri::EFeedbackSound::LockedMap));
  EXPECT_THAT(SoundPlayer::PlayedButtonSounds(), IsEmpty());
  EXPECT_THAT(SoundPlayer::PlayedSounds(), IsEmpty());

  SoundPlayer::SetRecording(true);
  SoundPlayer::PlayButtonSound("Close");
  EXPECT_THAT(SoundPlayer::PlayedButtonSounds(), ElementsAre("Close"));
}

}  // namespace
