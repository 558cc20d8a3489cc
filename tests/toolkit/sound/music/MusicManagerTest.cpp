// The music sequencer through the sound manager: playlists with play counts and pauses, a looping
// music started at the next update, the preview level, the mute, stops with their callbacks, the log
// lines, bad playlists and a key that gives no element (the stall).

#include "toolkit/sound/music/MusicManager.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/device/Time.h"
#include "tests/toolkit/sound/SoundTestSupport.h"

namespace SoundTests {
namespace {

using RQTools::AudioElement;
using RQTools::EAudioGroup;
using RQTools::MusicManager;
using RQTools::Value;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ElementPtr = std::shared_ptr<AudioElement>;

// Runs the music manager on top of a real sound manager, with two clips of two seconds and one
// music group. Requests go in through Music(), frames of a quarter of a second move the playlist
// on, and the start and end callbacks record what happened and when. The tests read those records
// together with the log lines, so they check both the timing of a change and its order.
class MusicManagerTest : public SoundTest {
 protected:
  void SetUp() override {
    // The base has to be set up first, as the clips and managers below are built on it.
    SoundTest::SetUp();
    AddClip("Music/A", 2.0f);
    AddClip("Music/B", 2.0f);
    auto& sound = Sound();
    sound.AddGroup(EAudioGroup::Music);
    sound.AddClipPath(ESound::Clic, "Music/A");
    sound.AddClipPath(ESound::Boom, "Music/B");
    Music().SetOnMusicStart([this](const ElementPtr& element) {
      m_Started.push_back(element ? element->Clip()->Name() + "@" + std::to_string(Platform::Time::GameTime())
                                  : std::string("none"));
    });
    Music().SetOnMusicEnd([this](const ElementPtr&) { ++m_Ended; });
  }

  std::vector<std::string> m_Started;
  int m_Ended = 0;
};

// One turn is 2 s of clip and 3 s of pause, so starts are 5 s apart. After A twice and B once the
// list wraps round and A gets its count of two again.
TEST_F(MusicManagerTest, PlayCountsTwoAndOneWithAPauseOfThreeSecondsPlayAABA) {
  Music().SetLoopMusic(false);
  Music().SwitchMusics({Value(ESound::Clic), Value(ESound::Boom)}, {2, 1}, 0.0f, 3.0f);
  Frame(4 * 21);  // 21 s: A at 0, A at 5, B at 10, A at 15, A at 20
  EXPECT_THAT(m_Started, ElementsAre("A@0.250000", "A@5.250000", "B@10.250000", "A@15.250000", "A@20.250000"));
  const auto lines = RQTest::Messages("MusicManager");
  EXPECT_EQ(lines[0], "Playing music Clic");
  EXPECT_EQ(lines[1], "MusicManager stopped");
  // The end is seen at 2.25 s, and the pause is counted from there: 2.25 + 3 = 5.25.
  EXPECT_EQ(lines[2], "Music Clic will be played at 5.25 (in 3s)");
  // Only a change of music counts as a switch: A to B and B to A. The repeats of A do not.
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "Switching music"), 2);
  // The fifth play began at 20.25 s and would end at 22.25 s, after the 21 s that were run.
  EXPECT_EQ(m_Ended, 4);
}

// The request only marks the music as next; the element appears with the following update, so
// CurrentElement is not to be relied on before a frame has passed.
TEST_F(MusicManagerTest, ALoopingMusicStartsAtTheNextUpdateAndNeverAdvancesThePlaylist) {
  Music().PlayLoopMusic(ESound::Clic);
  EXPECT_THAT(m_Started, IsEmpty());
  Frame();
  ASSERT_THAT(m_Started, ElementsAre("A@0.250000"));
  const ElementPtr element = Music().CurrentElement();
  EXPECT_TRUE(element->Loop());
  EXPECT_TRUE(element->MustFadeIn());
  EXPECT_EQ(element->FadeOutDuration(), 1.0f);
  EXPECT_TRUE(element->UnloadClipOnStop());
  EXPECT_EQ(element->Group(), Sound().GetAudioGroup(EAudioGroup::Music));
  // Ten seconds are five lengths of the clip, enough for a wrong end or a restart to show up.
  Frame(40);
  EXPECT_TRUE(Music().IsPlaying());
  EXPECT_EQ(m_Started.size(), 1u);
  EXPECT_THAT(RQTest::Messages("MusicManager"), ElementsAre("Playing music Clic"));
}

// The first call remembers the volume to return to. If the second did so too, it would store the
// lowered one and the reset would never get back to 0.8.
TEST_F(MusicManagerTest, TheSecondLowVolumeChangesNothingAndTheResetRampsBackToTheFirstsVolume) {
  Music().PlayMusic(ESound::Clic);
  const ElementPtr element = Music().CurrentElement();
  element->SetVolume(0.8f);
  Music().SetLowVolume();
  Music().SetLowVolume();
  EXPECT_TRUE(Music().InLevelPreview());
  Music().ResetVolume();
  Music().ResetVolume();
  EXPECT_FALSE(Music().InLevelPreview());
  std::vector<std::string> ramps;
  for (const std::string& line : RQTest::Messages("Sound"))
    if (line.starts_with("ChangeVolume")) ramps.push_back(line);
  // The preview level is three tenths of the current volume: 0.8 * 0.3 = 0.24. Two calls of each
  // kind leave just one ramp each.
  EXPECT_THAT(ramps, ElementsAre("ChangeVolume - New volume: '0.24' in '2's - Clip: 'A' - Group: 'Music'",
                                 "ChangeVolume - New volume: '0.8' in '2's - Clip: 'A' - Group: 'Music'"));
  EXPECT_EQ(Music().Volume(), 0.8f);
  EXPECT_EQ(MusicManager::MasterVolume(), 0.6f);
}

// Clearing the mute does not bring back the earlier 0.5 but sets the full own volume, so a caller
// who wants the old level has to set it again.
TEST_F(MusicManagerTest, MutedSetsTheOwnVolumeToZeroAndClearingItSetsOne) {
  Music().PlayMusic(ESound::Clic);
  Music().CurrentElement()->SetVolume(0.5f);
  Music().SetMuted(true);
  EXPECT_EQ(Music().Volume(), 0.0f);
  // The source follows the own volume at the update, so a frame is needed before it is silent.
  Frame();
  EXPECT_EQ(Music().CurrentElement()->SourceVolume(), 0.0f);
  Music().SetMuted(false);
  EXPECT_EQ(Music().Volume(), 1.0f);
  Music().SetMuted(true);
  Music().PlayMusic(ESound::Boom);  // a music started while muted starts silent
  EXPECT_EQ(Music().Volume(), 0.0f);
}

// The manager lets go of the element at once and reports the end, while the element goes on fading
// by itself. The later real stop must not call the end a second time.
TEST_F(MusicManagerTest, StopFadesOutOverASecondCallsTheEndOnceAndClearsThePlaylist) {
  Music().PlayLoopMusic(ESound::Clic);
  Frame();
  const ElementPtr element = Music().CurrentElement();
  Music().Stop(true);
  EXPECT_EQ(m_Ended, 1);
  EXPECT_EQ(Music().CurrentElement(), nullptr);
  EXPECT_TRUE(element->IsPlaying());
  // At 0.75 s the fade of one second is still running; the next frame completes it and stops the
  // element.
  Frame(3);
  EXPECT_TRUE(element->IsPlaying());
  Frame();
  EXPECT_FALSE(element->IsPlaying());
  Frame(20);
  EXPECT_EQ(m_Ended, 1);
  EXPECT_EQ(m_Started.size(), 1u);  // nothing left to play
  EXPECT_FALSE(Music().IsPlaying());
  EXPECT_EQ(Music().Volume(), 0.0f);
}

// The due time is the current game time plus the delay, 0 + 1, and the music starts in the very
// frame that reaches it.
TEST_F(MusicManagerTest, PlayMusicWithDelaySchedulesItByGameTime) {
  Music().PlayMusicWithDelay(ESound::Boom, 1.0f);
  Frame(3);
  EXPECT_THAT(m_Started, IsEmpty());
  Frame();
  EXPECT_THAT(m_Started, ElementsAre("B@1.000000"));
  EXPECT_THAT(RQTest::Messages("MusicManager"),
              ElementsAre("Music Boom will be played at 1 (in 1s)", "Playing music Boom"));
}

// Two kinds of list are turned down before anything is scheduled: one music with two play counts,
// and an empty list.
TEST_F(MusicManagerTest, BadPlaylistsAreRefusedAndAKeyWithoutElementStallsThePlaylist) {
  Music().SwitchMusics({Value(ESound::Clic)}, {1, 2}, 0.0f, 0.0f);
  Music().SwitchMusics(std::vector<Value>{}, 0.0f, 0.0f);
  EXPECT_THAT(RQTest::Messages("Warning"), ElementsAre("Invalid use of SwitchMusic", "Invalid use of SwitchMusic"));
  Music().SetLoopMusic(false);
  // Other has no clip path here, so no element comes back for the first entry. The sequencer then
  // does not skip to Clic, even in the ten seconds that follow.
  Music().SwitchMusics({Value(ESound::Other), Value(ESound::Clic)}, 0.0f, 0.0f);
  Frame(40);
  EXPECT_THAT(m_Started, ElementsAre("none"));  // the start callback still runs, then nothing moves
  EXPECT_EQ(RQTest::Messages("Warning").back(), "couldn't load music Other");
  EXPECT_FALSE(Music().IsPlaying());
  Music().PlayMusic(ESound::Clic);  // a new request plays
  EXPECT_TRUE(Music().IsPlaying());
}

}  // namespace
}  // namespace SoundTests
