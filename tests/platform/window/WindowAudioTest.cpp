/*
 * Checks the audio mixer at two levels. The first test calls the static mixing function on small
 * hand-made clips and compares every output sample. The fixture tests build a whole WindowAudio,
 * with and without an output device, and run both through the same routine, since playback
 * positions must advance alike in either case. SDL picks its audio driver from an environment
 * variable, so each of these tests sets that variable before it constructs the object.
 */
#include "platform/window/WindowAudio.h"

#include <gtest/gtest.h>

#include <stdlib.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/headless/Headless.h"
#include "platform/scene/Scene.h"

namespace Platform::Window {
namespace {

// The default frequency equals the output's, so at pitch 1 each clip frame fills exactly one
// output frame and the expected samples can be read straight from the data.
std::shared_ptr<const AudioSamples> Mono(std::vector<float> data, int frequency = WindowAudio::c_Frequency) {
  auto samples = std::make_shared<AudioSamples>();
  samples->Frequency = frequency;
  samples->Channels = 1;
  samples->Data = std::move(data);
  return samples;
}

// From is in seconds, not frames. The length of Expected also sets how long a buffer is mixed, so
// six values mean three stereo frames.
struct MixCase {
  const char* Name;
  std::shared_ptr<const AudioSamples> Samples;
  double From;
  float Pitch;
  float Level;
  bool Loop;
  std::vector<float> Expected;  // stereo, from silence
};

TEST(WindowAudioMixTest, AddsTheStretchOfTheClipAtItsPitchAndLevel) {
  auto stereo = std::make_shared<AudioSamples>();
  stereo->Channels = 2;
  stereo->Data = {0.1f, -0.1f, 0.2f, -0.2f};
  // The length of one frame in seconds. Starting at 1.5 frames lands in the middle of frame 1, so
  // the first output is that frame's -0.5 without blending, and rounding cannot tip it into a
  // neighbour. At half the output's rate the position moves half a frame at a time, which reads
  // frames 0, 0 and 1; at pitch 2 it reads 0 and 2, then runs past the end.
  const double frame = 1.0 / WindowAudio::c_Frequency;
  const std::vector<MixCase> cases = {
      {"one channel to both sides", Mono({0.5f, -0.5f}), 0.0, 1.0f, 1.0f, false, {0.5f, 0.5f, -0.5f, -0.5f, 0, 0}},
      {"at its level", Mono({0.5f, -0.5f}), 0.0, 1.0f, 0.5f, false, {0.25f, 0.25f, -0.25f, -0.25f, 0, 0}},
      {"from its position", Mono({0.5f, -0.5f, 1.0f}), 1.5 * frame, 1.0f, 1.0f, false, {-0.5f, -0.5f, 1.0f, 1.0f, 0, 0}},
      {"looping at its end", Mono({0.5f, -0.5f}), 0.0, 1.0f, 1.0f, true, {0.5f, 0.5f, -0.5f, -0.5f, 0.5f, 0.5f}},
      {"twice as fast", Mono({0.1f, 0.2f, 0.3f, 0.4f}), 0.0, 2.0f, 1.0f, false, {0.1f, 0.1f, 0.3f, 0.3f, 0, 0}},
      {"at half the output's rate", Mono({0.1f, 0.2f}, WindowAudio::c_Frequency / 2), 0.0, 1.0f, 1.0f, false,
       {0.1f, 0.1f, 0.1f, 0.1f, 0.2f, 0.2f}},
      {"two channels apart", stereo, 0.0, 1.0f, 1.0f, false, {0.1f, -0.1f, 0.2f, -0.2f, 0, 0}},
      {"no pitch, nothing", Mono({0.5f}), 0.0, 0.0f, 1.0f, false, {0, 0, 0, 0, 0, 0}},
      {"no frames, nothing", Mono({}), 0.0, 1.0f, 1.0f, true, {0, 0, 0, 0, 0, 0}},
  };
  for (const MixCase& c : cases) {
    // The mixer adds to what the buffer holds, so it has to start at zero for the sums to equal
    // the clip's own contribution.
    std::vector<float> out(c.Expected.size(), 0.0f);
    WindowAudio::MixInto(out, *c.Samples, c.From, c.Pitch, c.Level, c.Loop);
    ASSERT_EQ(out.size(), c.Expected.size());
    for (std::size_t i = 0; i < out.size(); ++i) EXPECT_FLOAT_EQ(out[i], c.Expected[i]) << c.Name << " at " << i;
  }
}

class WindowAudioTest : public ::testing::Test {
 protected:
  void SetUp() override { Headless::Reset(); }
  void TearDown() override { Headless::Reset(); }

  // A playing source of `clip` on a fresh object.
  static Ref<AudioSource> Playing(std::shared_ptr<const AudioClip> clip) {
    const Ref<AudioSource> source = Scene::CreateObject("Source")->AddScript<AudioSource>();
    source->SetClip(std::move(clip));
    source->Play();
    return source;
  }

  // Both a clip with samples and one without move by the simulated rules.
  static void ExpectSimulated(WindowAudio& audio) {
    const Ref<AudioSource> heard = Playing(std::make_shared<AudioClip>(Mono(std::vector<float>(44100, 0.0f)), "Tone"));
    const Ref<AudioSource> silent = Playing(std::make_shared<AudioClip>(1.0f, "Silent"));
    // At pitch 2 the one-second clip moves 0.5 seconds in the first 0.25, and the next 0.5 would
    // carry it to 1.5, past its end. The other clip keeps pitch 1 and reaches 0.25, then 0.75, so
    // it is still inside its second.
    heard->SetPitch(2.0f);
    audio.Mix(0.25f);
    EXPECT_FLOAT_EQ(heard->Time(), 0.5f);
    EXPECT_FLOAT_EQ(silent->Time(), 0.25f);
    audio.Mix(0.5f);
    EXPECT_FALSE(heard->IsPlaying());  // its one second is over
    EXPECT_FLOAT_EQ(silent->Time(), 0.75f);
  }
};

TEST_F(WindowAudioTest, WithAnOutputTheSourcesMoveAsSimulated) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  WindowAudio audio;
  EXPECT_TRUE(audio.Output());
  ExpectSimulated(audio);
}

TEST_F(WindowAudioTest, WithoutAnOutputOneWarningAndTheSourcesMoveAsSimulated) {
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  WindowAudio audio;
  // The driver name is needed only while the constructor opens the device. The environment belongs
  // to the whole process, so the bad name is replaced at once and does not reach later tests.
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  EXPECT_FALSE(audio.Output());
  const std::vector<ConsoleEntry> entries = Headless::ConsoleEntries();
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].Level, ELogLevel::Warning);
  ExpectSimulated(audio);
}

}  // namespace
}  // namespace Platform::Window
