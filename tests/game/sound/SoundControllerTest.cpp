// The map emitters on stepped frames with a fixture camera: the volume by the distance to the camera,
// the order of the clips with the pause between two, the loop switch and the controller without clips.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "game/sound/SoundController.h"
#include "platform/audio/AudioClip.h"
#include "platform/headless/Headless.h"
#include "platform/headless/HeadlessAudio.h"
#include "platform/math/Random.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "tests/support/FreshProcessTest.h"

namespace {

using DEZuri::Sound::SoundController;
using ::testing::ElementsAre;

// The fixture puts its own camera in place of the map's, wakes each emitter with its fields
// already filled, and moves time by hand. Tests then read the volume from the emitter's source,
// and the order and frames of the clips from the headless audio record.
class SoundControllerTest : public RQTest::FreshProcessTest {
 protected:
  void SetUp() override {
    FreshProcessTest::SetUp();
    Platform::Headless::KeepFrameRecords(true);
    // The functions read the fixture's fields at every call, so a test moves the camera by
    // assigning cameraPosition and the next frame sees it.
    SoundController::MapCamera() = {[this] { return cameraPosition; }, [this] { return cameraRadius; }};
  }

  static std::shared_ptr<const Platform::AudioClip> Clip(const std::string& name, float length = 1.0f) {
    return std::make_shared<Platform::AudioClip>(length, name);
  }
  // A controller at (x, y) whose fields `set` fills before it wakes.
  template <class Set>
  static Platform::Ref<SoundController> Add(float x, float y, Set set) {
    const Platform::ObjectRef object = Platform::Scene::CreateObject("Emitter");
    // On an active object the script would wake inside AddScript, before its clips are set, and
    // would then count as an emitter without clips. Switching the object on after `set` wakes it
    // with the fields ready.
    object->SetActive(false);
    object->SetLocalPosition({x, y, 0.0f});
    const Platform::Ref<SoundController> controller = object->AddScript<SoundController>();
    set(*controller);
    object->SetActive(true);
    return controller;
  }
  // The plays of the audio record, each as its frame and clip.
  static std::vector<std::string> Plays() {
    // Entries look like "3:Wind", in the order they happened; other kinds of event are left out.
    std::vector<std::string> plays;
    for (const auto& event : Platform::Headless::Audio()->Events())
      if (event.Kind == Platform::Headless::EAudioEventKind::Play)
        plays.push_back(std::to_string(event.Frame) + ":" + event.Clip);
    return plays;
  }

  Platform::Vector2 cameraPosition{0.0f, 0.0f};
  // The distance from the camera within which an emitter is at full volume; the fade begins beyond
  // it.
  float cameraRadius = 5.0f;
};

// One emitter at (X, 0) with its fade distance and top volume, and the source volume and playing
// state expected after one frame.
struct DistanceCase {
  std::string Name;
  float X;
  float Extra;
  float Max;
  float Volume;
  bool Plays;
};

class SoundControllerDistanceTest : public SoundControllerTest, public ::testing::WithParamInterface<DistanceCase> {};

TEST_P(SoundControllerDistanceTest, TheSourceVolumeFollowsTheDistanceToTheCamera) {
  const DistanceCase& c = GetParam();
  const auto controller = Add(c.X, 0.0f, [&c](SoundController& s) {
    s.m_Clips = {Clip("Wind")};
    s.m_ExtraActivationDistance = c.Extra;
    s.m_VolumeMax = c.Max;
  });
  // The volume is worked out during a frame, so one has to pass first.
  Platform::Headless::Step(1, 0.1f);
  // In these rows full volume is half of m_VolumeMax. At X 10 the emitter is 5 beyond the radius
  // of 5 with a fade of 10, so half is left: 0.5 * 0.5 = 0.25. At 16 it is 11 beyond, past the
  // fade, so it is silent and does not start. A fade distance of zero or less switches the fade
  // off, which also avoids dividing by it.
  EXPECT_FLOAT_EQ(controller->m_AudioPlayer->Volume(), c.Volume);
  EXPECT_EQ(controller->m_AudioPlayer->IsPlaying(), c.Plays);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SoundControllerDistanceTest,
    ::testing::Values(DistanceCase{"HalfWayThroughTheFade", 10.0f, 10.0f, 1.0f, 0.25f, true},
                      DistanceCase{"InsideTheRadius", 3.0f, 10.0f, 2.0f, 1.0f, true},
                      DistanceCase{"NegativeExtraIsFull", 100.0f, -1.0f, 1.0f, 0.5f, true},
                      DistanceCase{"NoExtraIsFull", 100.0f, 0.0f, 1.0f, 0.5f, true},
                      DistanceCase{"BeyondTheFadeIsSilentAndWaits", 16.0f, 10.0f, 1.0f, 0.0f, false}),
    [](const auto& testInfo) { return testInfo.param.Name; });

TEST_F(SoundControllerTest, TheCameraMovingAwayFadesTheSource) {
  const auto controller = Add(0.0f, 0.0f, [](SoundController& s) { s.m_Clips = {Clip("Wind")}; });
  Platform::Headless::Step(1, 0.1f);
  EXPECT_FLOAT_EQ(controller->m_AudioPlayer->Volume(), 0.5f);
  cameraPosition = {0.0f, 12.0f};  // 7 beyond the radius
  Platform::Headless::Step(1, 0.1f);
  // With the default fade of 10, 7 beyond the radius leaves 0.3 of the full 0.5, which is 0.15.
  EXPECT_FLOAT_EQ(controller->m_AudioPlayer->Volume(), 0.15f);
}

TEST_F(SoundControllerTest, CyclicOrderStartsAtTheSecondClipWithASecondOfSilenceBetween) {
  Add(0.0f, 0.0f, [](SoundController& s) {
    s.m_Clips = {Clip("A"), Clip("B")};
    s.m_Randomize = false;
  });
  // With the extra frame the starts lie about nine frames apart, so three of them fit into the 20
  // frames.
  Platform::Headless::Step(20, 0.25f);  // 5 s: 1 s of clip, then 1 s (and a frame) of silence, each
  std::vector<std::string> clips;
  std::vector<std::int64_t> frames;
  for (const auto& event : Platform::Headless::Audio()->Events())
    if (event.Kind == Platform::Headless::EAudioEventKind::Play) {
      clips.push_back(event.Clip);
      frames.push_back(event.Frame);
    }
  // An assertion, because the lines below read three clips and three frames.
  ASSERT_GE(clips.size(), 3u);
  EXPECT_THAT(std::vector<std::string>(clips.begin(), clips.begin() + 3), ElementsAre("B", "A", "B"));
  // Each start comes more than 2 s (a clip and the pause) after the one before.
  EXPECT_GE(frames[1] - frames[0], 8);
  EXPECT_GE(frames[2] - frames[1], 8);
}

TEST_F(SoundControllerTest, TheBagPlaysEveryClipOnceBeforeAnyAgain) {
  // Makes the run repeatable. The order itself is not checked, so another seed should pass as
  // well.
  Platform::Random::Seed(7);
  Add(0.0f, 0.0f, [](SoundController& s) {
    // Each clip lasts one step and the pause is off, so 12 steps leave room for more than one
    // round of the bag.
    s.m_Clips = {Clip("A", 0.25f), Clip("B", 0.25f), Clip("C", 0.25f)};
    s.m_TimeToWaitBetweenStopAndPlay = 0.0f;
  });
  Platform::Headless::Step(12, 0.25f);
  std::vector<std::string> clips;
  for (const auto& event : Platform::Headless::Audio()->Events())
    if (event.Kind == Platform::Headless::EAudioEventKind::Play) clips.push_back(event.Clip);
  ASSERT_GE(clips.size(), 3u);
  // A set drops repeats, so three different names in the first three plays are needed: A, B, A
  // would give only two.
  EXPECT_EQ(std::set<std::string>(clips.begin(), clips.begin() + 3), (std::set<std::string>{"A", "B", "C"}));
}

TEST_F(SoundControllerTest, OnlyASingleClipWithTheLoopSwitchLoops) {
  struct Case {
    int Clips;
    bool Loop;
    bool Expected;
  };
  // Earlier controllers stay in the scene, which does no harm because each is judged by its own
  // source right after it wakes.
  for (const Case c : {Case{1, true, true}, Case{1, false, false}, Case{2, true, false}}) {
    const auto controller = Add(0.0f, 0.0f, [&c](SoundController& s) {
      for (int i = 0; i < c.Clips; ++i) s.m_Clips.push_back(Clip("Clip" + std::to_string(i)));
      s.m_Loop = c.Loop;
    });
    // A looping source does not end by itself, so with two clips the second would not get its
    // turn. The switch is therefore ignored there.
    EXPECT_EQ(controller->m_AudioPlayer->Loop(), c.Expected) << c.Clips << " " << c.Loop;
    // The controller starts the source itself, since an emitter out of earshot has to wait.
    EXPECT_FALSE(controller->m_AudioPlayer->PlayOnAwake());
  }
}

TEST_F(SoundControllerTest, WithoutClipsItDisablesItselfAndPlaysNothing) {
  const auto controller = Add(0.0f, 0.0f, [](SoundController&) {});
  // Already disabled on waking, before any frame has run, while its source is still made.
  EXPECT_FALSE(controller->Enabled());
  EXPECT_TRUE(controller->m_AudioPlayer);
  // 2 s, more than the default pause, so that a late start would be seen too.
  Platform::Headless::Step(8, 0.25f);
  EXPECT_TRUE(Plays().empty());
}

}  // namespace
