#include "toolkit/core/timing/HeartBeat.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "platform/device/Time.h"
#include "platform/scene/Scene.h"
#include "tests/support/FreshProcessTest.h"
#include "toolkit/core/component/RQBehaviour.h"

namespace {

using RQTools::EDeltaTime;
using RQTools::HeartBeat;

// Names a parameterised case after its `name` field.
struct CaseName {
  template <class P>
  std::string operator()(const ::testing::TestParamInfo<P>& param) const {
    return param.param.name;
  }
};

class BeatHost : public RQTools::RQBehaviour {
  RQ_DYNAMIC_TYPE_NAME(Tests, BeatHost)
};

// The pulse written out on its own, in double: 0 at w = 0 and 1, two peaks, 1 / 1.760171 at w = 0.5.
double ExpectedPulse(double w) {
  const double theta = 2.0 * 3.14159265358979 * std::clamp(w, 0.0, 1.0);
  return std::clamp((std::fabs(std::sin(theta)) + std::sin(theta / 2.0)) / 1.760171, 0.0, 1.0);
}

constexpr float c_MidBeat = 0.568127f;  // 1 / 1.760171, the pulse between the two beats
constexpr float c_Frame = 0.125f;       // exact in binary, so the timer's fractions are too

// A heartbeat in the tree of a scene script, so that stepping frames drives it. Every value is
// journalled with the frame it came in, every end counted with its frame.
class HeartBeatTest : public RQTest::FreshProcessTest {
 protected:
  void SetUp() override {
    FreshProcessTest::SetUp();
    host = Platform::Scene::CreateObject("Host")->AddScript<BeatHost>();
    beat = host->ComponentContainer().AddRQComponent<HeartBeat>();
    beat->SetSetValue([this](float v) {
      values.push_back(v);
      valueFrames.push_back(Platform::Time::FrameCount());
    });
    beat->SetOnEnd([this] { endFrames.push_back(Platform::Time::FrameCount()); });
  }

  // The values journalled in frame `frame` (the start of a cycle reports in the frame it begins).
  std::vector<float> ValuesOfFrame(std::int64_t frame) const {
    std::vector<float> found;
    for (std::size_t i = 0; i < values.size(); ++i)
      if (valueFrames[i] == frame) found.push_back(values[i]);
    return found;
  }

  // Beats heard: values rising above 0.9 from below it. Two per cycle.
  int Beats() const {
    int beats = 0;
    float previous = 0.0f;
    for (const float v : values) {
      if (v > 0.9f && previous <= 0.9f) ++beats;
      previous = v;
    }
    return beats;
  }

  Platform::Ref<BeatHost> host;
  std::shared_ptr<HeartBeat> beat;
  std::vector<float> values;
  std::vector<std::int64_t> valueFrames;
  std::vector<std::int64_t> endFrames;
};

// --- Life cycle -----------------------------------------------------------------------------------------

TEST_F(HeartBeatTest, InitializeLeavesItInactiveWithAStoppedTimer) {
  EXPECT_FALSE(beat->IsBeating());
  EXPECT_FALSE(beat->RQActive());
  ASSERT_NE(beat->Timer(), nullptr);
  EXPECT_FALSE(beat->Timer()->IsRunning());
  EXPECT_EQ(beat->ComponentCount(), 1u);
  EXPECT_EQ(beat->Loop(), -1);
  Platform::Headless::Step(20, c_Frame);
  EXPECT_TRUE(values.empty());
  EXPECT_TRUE(endFrames.empty());
}

TEST_F(HeartBeatTest, StartBeforeInitializeIsRefused) {
  const auto loose = RQTools::MakeRQ<HeartBeat>();
  EXPECT_FALSE(loose->StartHeartBeat());
  EXPECT_FALSE(loose->IsBeating());
  loose->StopBeat(true, true);  // not beating: nothing happens
  EXPECT_FALSE(loose->IsBeating());
}

// --- The pulse ------------------------------------------------------------------------------------------

// With the defaults (cycle 1 s, pause share 0.5, rest 1 s) and frames of 1/32 s the timer fraction is
// k/64 in frame k, and the curve parameter w = 4 * k/64: the two beats take the first 0.5 s (16
// frames) of the 2 s run, then the pulse is 0 until the run ends.
TEST_F(HeartBeatTest, PulseOverOneDefaultCycle) {
  ASSERT_TRUE(beat->StartHeartBeat());
  Platform::Headless::Step(64, 1.0f / 32);
  ASSERT_EQ(values.size(), 65u);  // the start, then one value a frame
  for (std::size_t k = 0; k < values.size(); ++k)
    EXPECT_NEAR(values[k], ExpectedPulse(static_cast<double>(k) / 16.0), 2e-6) << "frame " << k;
  EXPECT_EQ(values[0], 0.0f);
  EXPECT_NEAR(values[8], c_MidBeat, 1e-5f);  // theta = pi, between the beats
  const float firstPeak = *std::max_element(values.begin() + 1, values.begin() + 8);
  const float secondPeak = *std::max_element(values.begin() + 9, values.begin() + 16);
  EXPECT_NEAR(firstPeak, secondPeak, 1e-5f);  // two equal beats
  EXPECT_GT(firstPeak, 0.99f);
  for (std::size_t k = 16; k < values.size(); ++k)
    EXPECT_LT(values[k], 1e-6f) << "frame " << k;
  EXPECT_TRUE(endFrames.empty());
  EXPECT_TRUE(beat->IsBeating());
}

struct PulseCase {
  const char* name;
  float u;
  float pausePercent;
  float expected;
};

class PulseValueTest : public ::testing::TestWithParam<PulseCase> {};

TEST_P(PulseValueTest, MapsTheBeatingFractionOntoTheCurve) {
  EXPECT_NEAR(HeartBeat::PulseValue(GetParam().u, GetParam().pausePercent), GetParam().expected, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Cases, PulseValueTest,
                         ::testing::Values(PulseCase{"Start", 0.0f, 0.5f, 0.0f},
                                           PulseCase{"MidBeatWithHalfPause", 0.25f, 0.5f, c_MidBeat},
                                           PulseCase{"CurveOverAtHalf", 0.5f, 0.5f, 0.0f},
                                           PulseCase{"MidBeatWithoutPause", 0.5f, 0.0f, c_MidBeat},
                                           PulseCase{"FirstPeak", 1.872f / (2 * 3.1415927f), 0.0f, 1.0f},
                                           PulseCase{"SecondPeak", 4.411f / (2 * 3.1415927f), 0.0f, 1.0f},
                                           PulseCase{"NeverAboveOne", 0.29793f, 0.0f, 1.0f},
                                           PulseCase{"LongPause", 0.05f, 0.9f, c_MidBeat},
                                           PulseCase{"NegativePauseCountsAsNone", 0.5f, -0.5f, c_MidBeat},
                                           PulseCase{"BeyondTheEnd", 3.0f, 0.0f, 0.0f}),
                         CaseName{});

TEST(PulseValueShapeTest, BothBeatsAreMirrorImagesAndTheValueStaysInRange) {
  for (int i = 0; i <= 100; ++i) {
    const float u = static_cast<float>(i) / 100.0f;
    const float value = HeartBeat::PulseValue(u, 0.0f);
    EXPECT_GE(value, 0.0f);
    EXPECT_LE(value, 1.0f);
    EXPECT_NEAR(value, HeartBeat::PulseValue(1.0f - u, 0.0f), 2e-6f) << "u = " << u;
  }
}

// Where the beat falls inside the timer run for other settings, with frames of 0.125 s: the frame that
// reports the value between the beats and the first frame at which the curve is over.
struct TimingCase {
  const char* name;
  float cycleTime;
  float pausePercent;
  float pauseBetweenCycles;
  std::int64_t midBeatFrame;
  std::int64_t curveOverFrame;
};

class BeatTimingTest : public HeartBeatTest, public ::testing::WithParamInterface<TimingCase> {};

TEST_P(BeatTimingTest, CurveFillsTheBeatingShareOfTheCycle) {
  const TimingCase& c = GetParam();
  ASSERT_TRUE(beat->StartHeartBeat(c.cycleTime, c.pausePercent, c.pauseBetweenCycles, EDeltaTime::Scaled));
  Platform::Headless::Step(static_cast<int>(c.curveOverFrame) + 1, c_Frame);
  for (std::int64_t frame = 1; frame <= c.curveOverFrame; ++frame) {
    ASSERT_EQ(ValuesOfFrame(frame).size(), 1u);
    const float value = ValuesOfFrame(frame)[0];
    if (frame == c.midBeatFrame)
      EXPECT_NEAR(value, c_MidBeat, 1e-5f);
    else if (frame < c.curveOverFrame)
      EXPECT_GT(value, 0.1f) << "frame " << frame;
    else
      EXPECT_LT(value, 1e-6f) << "frame " << frame;
  }
  EXPECT_LT(ValuesOfFrame(c.curveOverFrame + 1).at(0), 1e-6f);
}

INSTANTIATE_TEST_SUITE_P(Cases, BeatTimingTest,
                         ::testing::Values(TimingCase{"Defaults", 1.0f, 0.5f, 1.0f, 2, 4},
                                           TimingCase{"NoPauseAtAll", 1.0f, 0.0f, 0.0f, 4, 8},
                                           TimingCase{"LongCycleAndRest", 2.0f, 0.5f, 2.0f, 4, 8},
                                           TimingCase{"LargePauseShare", 1.0f, 0.75f, 1.0f, 1, 2}),
                         CaseName{});

// --- Cycles and loops -----------------------------------------------------------------------------------

// A default cycle runs the 2 s timer over 17 frames of 0.125 s: 16 to use up its time, one more in which
// it reports its end value and ends.
constexpr std::int64_t c_FramesPerCycle = 17;

struct LoopCase {
  const char* name;
  int loop;
  int cycles;
};

class LoopCountTest : public HeartBeatTest, public ::testing::WithParamInterface<LoopCase> {};

TEST_P(LoopCountTest, LoopOfNGivesNPlusOneCyclesThenOneEnd) {
  beat->SetLoop(GetParam().loop);
  ASSERT_TRUE(beat->StartHeartBeat());
  Platform::Headless::Step(static_cast<int>(c_FramesPerCycle) * (GetParam().cycles + 2), c_Frame);
  EXPECT_THAT(endFrames, ::testing::ElementsAre(c_FramesPerCycle * GetParam().cycles));
  EXPECT_EQ(Beats(), 2 * GetParam().cycles);
  EXPECT_FALSE(beat->IsBeating());
  EXPECT_FALSE(beat->Timer()->IsRunning());
  EXPECT_EQ(beat->Loop(), 0);
  EXPECT_EQ(valueFrames.back(), c_FramesPerCycle * GetParam().cycles);  // nothing after the end
}

INSTANTIATE_TEST_SUITE_P(Cases, LoopCountTest,
                         ::testing::Values(LoopCase{"ZeroGivesOne", 0, 1}, LoopCase{"OneGivesTwo", 1, 2},
                                           LoopCase{"TwoGivesThree", 2, 3}),
                         CaseName{});

TEST_F(HeartBeatTest, NegativeLoopBeatsUntilStopped) {
  ASSERT_TRUE(beat->StartHeartBeat());
  Platform::Headless::Step(static_cast<int>(c_FramesPerCycle) * 10, c_Frame);
  EXPECT_TRUE(endFrames.empty());
  EXPECT_EQ(Beats(), 20);
  EXPECT_TRUE(beat->IsBeating());
  EXPECT_EQ(beat->Loop(), -1);
}

// The remaining count is not reset by a new start: after a run of Loop 1 it stands at 0.
TEST_F(HeartBeatTest, LoopIsKeptAcrossStarts) {
  beat->SetLoop(1);
  ASSERT_TRUE(beat->StartHeartBeat());
  Platform::Headless::Step(static_cast<int>(c_FramesPerCycle) * 2, c_Frame);
  ASSERT_EQ(endFrames.size(), 1u);
  values.clear();
  ASSERT_TRUE(beat->StartHeartBeat());
  Platform::Headless::Step(static_cast<int>(c_FramesPerCycle) * 3, c_Frame);
  EXPECT_EQ(endFrames.size(), 2u);
  EXPECT_EQ(endFrames.back() - endFrames.front(), c_FramesPerCycle);  // one cycle
  EXPECT_EQ(Beats(), 2);
}

TEST_F(HeartBeatTest, SecondStartWhileBeatingChangesNothing) {
  beat->SetLoop(0);
  ASSERT_TRUE(beat->StartHeartBeat(1.0f, 0.5f, 1.0f, EDeltaTime::Scaled));
  Platform::Headless::Step(5, c_Frame);
  EXPECT_FALSE(beat->StartHeartBeat(3.0f, 0.1f, 4.0f, EDeltaTime::Unscaled));
  EXPECT_EQ(beat->CycleTime(), 1.0f);
  EXPECT_EQ(beat->PausePercent(), 0.5f);
  EXPECT_EQ(beat->PauseBetweenCycles(), 1.0f);
  EXPECT_EQ(beat->DeltaTimeKind(), EDeltaTime::Scaled);
  Platform::Headless::Step(static_cast<int>(c_FramesPerCycle), c_Frame);
  EXPECT_THAT(endFrames, ::testing::ElementsAre(c_FramesPerCycle));  // the first cycle's timing
}

// A cycle whose length (cycleTime + pauseBetweenCycles) is not finite and above 0 would end inside the
// timer's own start and restart itself there, for ever with Loop -1: it is refused and changes nothing,
// and a good start still works afterwards.
struct RefusedCycleCase {
  const char* name;
  float cycleTime;
  float pauseBetweenCycles;
};

class RefusedCycleTest : public HeartBeatTest, public ::testing::WithParamInterface<RefusedCycleCase> {};

TEST_P(RefusedCycleTest, IsRefusedWithoutStartingTheTimer) {
  const RefusedCycleCase& c = GetParam();
  beat->SetLoop(-1);
  EXPECT_FALSE(beat->StartHeartBeat(c.cycleTime, 0.5f, c.pauseBetweenCycles, EDeltaTime::Unscaled));
  EXPECT_FALSE(beat->IsBeating());
  EXPECT_FALSE(beat->Timer()->IsRunning());
  EXPECT_EQ(beat->CycleTime(), 1.0f);
  EXPECT_EQ(beat->PauseBetweenCycles(), 1.0f);
  EXPECT_EQ(beat->DeltaTimeKind(), EDeltaTime::Scaled);
  EXPECT_EQ(beat->Loop(), -1);
  Platform::Headless::Step(3, c_Frame);
  EXPECT_TRUE(values.empty());
  EXPECT_TRUE(endFrames.empty());
  ASSERT_TRUE(beat->StartHeartBeat());
  Platform::Headless::Step(static_cast<int>(c_FramesPerCycle), c_Frame);
  EXPECT_EQ(Beats(), 2);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RefusedCycleTest,
    ::testing::Values(RefusedCycleCase{"NegativeLength", 1.0f, -1.0f},
                      RefusedCycleCase{"ZeroLength", 0.0f, 0.0f},
                      RefusedCycleCase{"NaNCycle", std::nanf(""), 1.0f},
                      RefusedCycleCase{"MinusInfinitePause", 1.0f, -std::numeric_limits<float>::infinity()},
                      RefusedCycleCase{"InfiniteCycle", std::numeric_limits<float>::infinity(), 1.0f},
                      RefusedCycleCase{"LengthOverflows", std::numeric_limits<float>::max(),
                                       std::numeric_limits<float>::max()}),
    CaseName{});

// --- Stopping -------------------------------------------------------------------------------------------

struct StopCase {
  const char* name;
  bool immediate;
  bool callOnEnd;
};

class StopBeatTest : public HeartBeatTest, public ::testing::WithParamInterface<StopCase> {};

// Stopped in frame 5 of a beat that would repeat for ever: an immediate stop ends it there, otherwise the
// cycle runs to its close (frame 17); OnEnd only with callOnEnd.
TEST_P(StopBeatTest, EndsNowOrAtTheCloseOfTheCycle) {
  const StopCase& c = GetParam();
  ASSERT_TRUE(beat->StartHeartBeat());
  Platform::Headless::Step(5, c_Frame);
  beat->StopBeat(c.immediate, c.callOnEnd);
  const std::int64_t endFrame = c.immediate ? 5 : c_FramesPerCycle;
  EXPECT_EQ(beat->IsBeating(), !c.immediate);
  Platform::Headless::Step(static_cast<int>(c_FramesPerCycle) * 3, c_Frame);
  EXPECT_FALSE(beat->IsBeating());
  EXPECT_FALSE(beat->Timer()->IsRunning());
  EXPECT_EQ(valueFrames.back(), endFrame);
  if (c.callOnEnd)
    EXPECT_THAT(endFrames, ::testing::ElementsAre(endFrame));
  else
    EXPECT_TRUE(endFrames.empty());
  // The end request is cleared: a new start repeats for ever again.
  ASSERT_TRUE(beat->StartHeartBeat());
  Platform::Headless::Step(static_cast<int>(c_FramesPerCycle) * 3, c_Frame);
  EXPECT_TRUE(beat->IsBeating());
}

INSTANTIATE_TEST_SUITE_P(Cases, StopBeatTest,
                         ::testing::Values(StopCase{"AtCloseWithEnd", false, true},
                                           StopCase{"AtCloseSilently", false, false},
                                           StopCase{"NowWithEnd", true, true},
                                           StopCase{"NowSilently", true, false}),
                         CaseName{});

// A silent stop does not leak into the next beat: StartHeartBeat raises OnEnd again.
TEST_F(HeartBeatTest, StartRestoresTheEndEventAfterASilentStop) {
  ASSERT_TRUE(beat->StartHeartBeat());
  beat->StopBeat(true, false);
  beat->SetLoop(0);
  ASSERT_TRUE(beat->StartHeartBeat());
  Platform::Headless::Step(static_cast<int>(c_FramesPerCycle), c_Frame);
  EXPECT_EQ(endFrames.size(), 1u);
}

TEST_F(HeartBeatTest, ShutdownWhileBeatingRaisesNothing) {
  beat->SetLoop(0);
  ASSERT_TRUE(beat->StartHeartBeat());
  Platform::Headless::Step(3, c_Frame);
  host->ComponentContainer().RemoveRQComponent(beat);
  EXPECT_EQ(beat->Timer(), nullptr);
  Platform::Headless::Step(static_cast<int>(c_FramesPerCycle) * 2, c_Frame);
  EXPECT_TRUE(endFrames.empty());
  EXPECT_EQ(valueFrames.back(), 3);
}

// --- Frame time -----------------------------------------------------------------------------------------

struct DeltaCase {
  const char* name;
  EDeltaTime deltaTime;
  bool ends;
};

class HeartBeatDeltaTest : public HeartBeatTest, public ::testing::WithParamInterface<DeltaCase> {};

TEST_P(HeartBeatDeltaTest, FollowsTheChosenClock) {
  beat->SetLoop(0);
  ASSERT_TRUE(beat->StartHeartBeat(1.0f, 0.5f, 1.0f, GetParam().deltaTime));
  Platform::Headless::Step({static_cast<int>(c_FramesPerCycle), c_Frame, 0.0f});  // the game is paused
  EXPECT_EQ(endFrames.size(), GetParam().ends ? 1u : 0u);
  EXPECT_EQ(beat->IsBeating(), !GetParam().ends);
}

INSTANTIATE_TEST_SUITE_P(Cases, HeartBeatDeltaTest,
                         ::testing::Values(DeltaCase{"ScaledWaits", EDeltaTime::Scaled, false},
                                           DeltaCase{"UnscaledRuns", EDeltaTime::Unscaled, true}),
                         CaseName{});

TEST_F(HeartBeatTest, CyclesRunWithoutAValueHandler) {
  beat->SetSetValue(nullptr);
  beat->SetLoop(1);
  ASSERT_TRUE(beat->StartHeartBeat());
  Platform::Headless::Step(static_cast<int>(c_FramesPerCycle) * 2, c_Frame);
  EXPECT_TRUE(values.empty());
  EXPECT_THAT(endFrames, ::testing::ElementsAre(2 * c_FramesPerCycle));
}

}  // namespace
