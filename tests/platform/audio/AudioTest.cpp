// The audio service on the headless device: sources advance by the real frame time x pitch whatever
// the time scale, the listener's pause holds them, a clip's end loops or stops; the level a listener
// hears; the record of plays, pauses, resumes and stops.

#include <gmock/gmock.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "tests/platform/PlatformTest.h"

namespace PlatformTests {
namespace {

using Platform::AudioClip;
using Platform::AudioListener;
using Platform::AudioSource;
using Platform::EAudioRolloffMode;
using Platform::ObjectRef;
using Platform::Ref;
using Platform::Scene;
using Platform::Headless::AudioEventRecord;
using Platform::Headless::EAudioEventKind;
namespace Headless = Platform::Headless;
using ::testing::ElementsAre;
using ::testing::FloatNear;

class AudioTest : public PlatformTest {
 protected:
  static std::shared_ptr<const AudioClip> Clip(float length, std::string name = "Clip") {
    return std::make_shared<AudioClip>(length, std::move(name));
  }
  // A source on a new root object "name", not playing on its wake, with `clip`.
  static Ref<AudioSource> AddSource(const std::string& name, std::shared_ptr<const AudioClip> clip) {
    const ObjectRef object = Scene::CreateObject(name);
    const Ref<AudioSource> source = object->AddScript<AudioSource>();
    source->SetPlayOnAwake(false);
    source->SetClip(std::move(clip));
    return source;
  }
};

TEST_F(AudioTest, APlayingSourceMovesByTheRealFrameTimeTimesItsPitchWhateverTheTimeScale) {
  const auto source = AddSource("Music", Clip(10.0f));
  source->SetPitch(2.0f);
  source->Play();
  // Four frames of 0.25 s at pitch 2 make 4 * 0.25 * 2 = 2 s. The time scale of 0 would leave the
  // source at 0 if it followed the scaled clock.
  Headless::Step({.Frames = 4, .UnscaledDelta = 0.25f, .TimeScale = 0.0f});
  EXPECT_FLOAT_EQ(source->Time(), 2.0f);
  AudioListener::SetPause(true);
  Headless::Step(4, 0.25f);
  EXPECT_FLOAT_EQ(source->Time(), 2.0f);  // the listener's pause holds every source
  // A source held by the listener still counts as playing, so it goes on without another Play once
  // the pause is lifted.
  EXPECT_TRUE(source->IsPlaying());
  AudioListener::SetPause(false);
  source->GameObject()->SetActive(false);
  Headless::Step(4, 0.25f);
  EXPECT_FLOAT_EQ(source->Time(), 2.0f);  // nor is a source of an inactive object moved
}

TEST_F(AudioTest, AtTheClipsEndASourceLoopsOrStopsAtTimeZero) {
  const auto once = AddSource("Once", Clip(1.0f));
  const auto looped = AddSource("Looped", Clip(1.0f));
  looped->SetLoop(true);
  once->Play();
  looped->Play();
  // Three frames of 0.5 s run 1.5 s against clips of 1 s. The looped source wraps to 1.5 - 1 =
  // 0.5, and the other one stops and goes back to 0 instead of staying at the end.
  Headless::Step(3, 0.5f);
  EXPECT_FALSE(once->IsPlaying());
  EXPECT_EQ(once->Time(), 0.0f);
  EXPECT_TRUE(looped->IsPlaying());
  EXPECT_FLOAT_EQ(looped->Time(), 0.5f);
}

TEST_F(AudioTest, SettingsAreKeptInTheirRangesAndPlayWithoutClipDoesNothing) {
  const auto source = AddSource("Source", nullptr);
  // Values outside [0, 1] are moved to the nearer end, not refused: 1.5 becomes 1 and -1 becomes
  // 0.
  source->SetVolume(1.5f);
  EXPECT_EQ(source->Volume(), 1.0f);
  source->SetVolume(-1.0f);
  EXPECT_EQ(source->Volume(), 0.0f);
  source->SetSpatialBlend(2.0f);
  EXPECT_EQ(source->SpatialBlend(), 1.0f);
  source->SetTime(3.0f);
  EXPECT_EQ(source->Time(), 0.0f);  // no clip: no length
  source->Play();
  EXPECT_FALSE(source->IsPlaying());
  AudioListener::SetVolume(4.0f);
  EXPECT_EQ(AudioListener::Volume(), 1.0f);
}

// Distance is measured from the listener to the source. Level is the expected result with the
// volumes 0.8 and 0.5 that the test sets, so 0.4 is the most a row can reach.
struct LevelCase {
  std::string Name;
  EAudioRolloffMode Rolloff;
  float SpatialBlend;
  float Distance;
  float Level;
};

// WithParamInterface adds only the parameter; AudioTest is already a gtest Test, and a second Test
// base would make its members ambiguous.
class AudioLevelTest : public AudioTest, public ::testing::WithParamInterface<LevelCase> {};

TEST_P(AudioLevelTest, TheLevelIsListenerVolumeTimesVolumeTimesTheRolloffWeighedByTheBlend) {
  const LevelCase& c = GetParam();
  const ObjectRef listener = Scene::CreateObject("Listener");
  listener->AddScript<AudioListener>();
  // The listener is kept off the origin, so a level computed from the source's world position
  // alone would come out wrong.
  listener->SetWorldPosition({1.0f, 0.0f, 0.0f});
  const auto source = AddSource("Source", Clip(1.0f));
  source->GameObject()->SetWorldPosition({1.0f + c.Distance, 0.0f, 0.0f});
  source->SetRolloffMode(c.Rolloff);
  source->SetSpatialBlend(c.SpatialBlend);
  source->SetMinDistance(1.0f);
  source->SetMaxDistance(9.0f);
  source->SetVolume(0.8f);
  AudioListener::SetVolume(0.5f);
  EXPECT_THAT(source->Level(), FloatNear(c.Level, 1e-6f));
  source->SetMute(true);
  EXPECT_EQ(source->Level(), 0.0f);
}

// The level is 0.5 * 0.8 * (1 - blend + blend * rolloff). The logarithmic rolloff at distance 4 is
// minimum / distance = 1/4, which gives 0.1 at full blend and 0.4 * (0.5 + 0.125) = 0.25 at half.
// The linear one at 5 is (9 - 5) / (9 - 1) = 0.5 and gives 0.2. Below the minimum the rolloff
// stays 1, and past the maximum the linear one is 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, AudioLevelTest,
    ::testing::Values(LevelCase{"FlatIgnoresDistance", EAudioRolloffMode::Logarithmic, 0.0f, 4.0f, 0.4f},
                      LevelCase{"LogarithmicAtFour", EAudioRolloffMode::Logarithmic, 1.0f, 4.0f, 0.1f},
                      LevelCase{"HalfBlendAtFour", EAudioRolloffMode::Logarithmic, 0.5f, 4.0f, 0.25f},
                      LevelCase{"InsideTheMinimum", EAudioRolloffMode::Logarithmic, 1.0f, 0.5f, 0.4f},
                      LevelCase{"LinearHalfWay", EAudioRolloffMode::Linear, 1.0f, 5.0f, 0.2f},
                      LevelCase{"LinearBeyondTheMaximum", EAudioRolloffMode::Linear, 1.0f, 20.0f, 0.0f}),
    CaseName());

TEST_F(AudioTest, TheDeviceRecordsPlaysPausesResumesStopsAndEndsWithTheirFrameAndClip) {
  const auto source = AddSource("Voice", Clip(0.5f, "Hello"));
  source->Play();
  Headless::Step(1, 0.1f);
  source->Pause();
  source->Pause();  // not playing: nothing
  source->UnPause();
  Headless::Step(1, 0.1f);
  source->Stop();
  source->Stop();  // already stopped: nothing
  source->Play();
  // Four frames of 0.125 s add up to exactly 0.5 in binary floating point, the clip's length, so
  // the end falls in frame 2 + 4 = 6 without a rounding doubt. It is recorded as End, a kind apart
  // from the Stop of a call.
  Headless::Step(4, 0.125f);
  std::vector<std::string> seen;
  // Each record becomes "kind@frame:clip:path", the same form that `at` builds for the expected
  // ones, so a mismatch prints as readable text.
  for (const AudioEventRecord& e : Headless::Audio()->Events())
    seen.push_back(std::to_string(static_cast<int>(e.Kind)) + "@" + std::to_string(e.Frame) + ":" + e.Clip + ":" +
                   e.Path);
  const auto at = [](EAudioEventKind kind, int frame) {
    return std::to_string(static_cast<int>(kind)) + "@" + std::to_string(frame) + ":Hello:Voice";
  };
  EXPECT_THAT(seen, ElementsAre(at(EAudioEventKind::Play, 0), at(EAudioEventKind::Pause, 1),
                                at(EAudioEventKind::Resume, 1), at(EAudioEventKind::Stop, 2),
                                at(EAudioEventKind::Play, 2), at(EAudioEventKind::End, 6)));
  // A source that has ended is still listed by the device, with Playing false.
  const auto sources = Headless::Audio()->Sources();
  ASSERT_EQ(sources.size(), 1u);
  EXPECT_EQ(sources[0].Path, "Voice");
  EXPECT_EQ(sources[0].Clip, "Hello");
  EXPECT_FALSE(sources[0].Playing);
}

}  // namespace
}  // namespace PlatformTests
