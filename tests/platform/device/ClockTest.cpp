// The clocks and the physics steps, stepped by hand; refused steps that change nothing.

#include <gmock/gmock.h>

#include <cmath>
#include <limits>

#include "platform/device/Time.h"
#include "tests/platform/PlatformTest.h"

namespace PlatformTests {
namespace {

using Platform::Time;
using ::testing::ElementsAre;
using ::testing::FloatNear;
namespace Headless = Platform::Headless;

// Time moves only when a test steps frames or advances it by hand, so the tests wait for nothing
// and their results can be worked out exactly from the frame counts and lengths passed in.
class ClockTest : public PlatformTest {};

TEST_F(ClockTest, EverythingIsZeroBeforeTheFirstFrame) {
  EXPECT_EQ(Time::FrameCount(), 0);
  EXPECT_EQ(Time::GameTime(), 0.0f);
  EXPECT_EQ(Time::DeltaTime(), 0.0f);
  EXPECT_EQ(Time::UnscaledTime(), 0.0f);
  EXPECT_EQ(Time::RealtimeSinceStartup(), 0.0);
  // The two settings, unlike the clocks, do not start at zero: normal speed and 50 physics steps
  // per second.
  EXPECT_EQ(Time::TimeScale(), 1.0f);
  EXPECT_EQ(Time::FixedDeltaTime(), 0.02f);
}

// One run of equal frames at a fixed time scale. The last two fields are the scaled results; the
// unscaled ones follow from Frames and Delta in the test.
struct SteppedCase {
  const char* Name;
  int Frames;
  float Delta;
  float Scale;
  float GameTime;  // expected after the frames
  float DeltaTime;
};

class SteppedClockTest : public PlatformTest, public ::testing::WithParamInterface<SteppedCase> {};

TEST_P(SteppedClockTest, ScaledClocksFollowTheScaleAndUnscaledOnesDoNot) {
  const SteppedCase& c = GetParam();
  // Set before stepping, so that it applies to every frame of the run.
  Time::SetTimeScale(c.Scale);
  Headless::Step(c.Frames, c.Delta);
  const float unscaled = static_cast<float>(c.Frames) * c.Delta;
  EXPECT_EQ(Time::FrameCount(), c.Frames);
  EXPECT_THAT(Time::GameTime(), FloatNear(c.GameTime, 1e-5f));
  EXPECT_THAT(Time::DeltaTime(), FloatNear(c.DeltaTime, 1e-7f));
  // The frame length is handed through unchanged and can be compared exactly. The totals are sums
  // of rounded floats and need a tolerance.
  EXPECT_EQ(Time::UnscaledDeltaTime(), c.Delta);
  EXPECT_THAT(Time::UnscaledTime(), FloatNear(unscaled, 1e-5f));
  EXPECT_NEAR(Time::RealtimeSinceStartup(), unscaled, 1e-5);
}

// GameTime is frames times delta times scale: "Half" gives 4 * 0.5 * 0.5 = 1.0 with a delta of
// 0.25. "Frozen" holds the scaled clocks at 0 while five frames are still counted and 0.5 seconds
// of unscaled time go by. "ZeroLength" counts its frames too.
INSTANTIATE_TEST_SUITE_P(Cases, SteppedClockTest,
                         ::testing::Values(SteppedCase{"Normal", 60, 1.0f / 60, 1.0f, 1.0f, 1.0f / 60},
                                           SteppedCase{"Double", 10, 0.1f, 2.0f, 2.0f, 0.2f},
                                           SteppedCase{"Half", 4, 0.5f, 0.5f, 1.0f, 0.25f},
                                           SteppedCase{"Frozen", 5, 0.1f, 0.0f, 0.0f, 0.0f},
                                           SteppedCase{"ZeroLength", 3, 0.0f, 1.0f, 0.0f, 0.0f}),
                         CaseName());

// Reads the clocks from inside the passes.
class ClockReader : public Platform::Script {
 public:
  // The lists get one entry per call, so their sizes also tell how often each pass ran.
  std::vector<float> m_FrameDeltas;
  std::vector<float> m_StepDeltas;
  std::vector<float> m_StepTimes;
  std::vector<std::int64_t> m_FrameCounts;
  // Starts at a value no game time takes, so a frame that never ran is not mistaken for time zero.
  float m_FrameGameTime = -1.0f;

 protected:
  void OnFrame() override {
    m_FrameDeltas.push_back(Time::DeltaTime());
    m_FrameCounts.push_back(Time::FrameCount());
    m_FrameGameTime = Time::GameTime();
  }
  void OnPhysicsStep() override {
    // Asks the same functions as OnFrame; within a physics step they answer with the fixed step
    // and the fixed time.
    m_StepDeltas.push_back(Time::DeltaTime());
    m_StepTimes.push_back(Time::GameTime());
  }
};

TEST_F(ClockTest, TheClocksHaveAdvancedWhenTheFrameRuns) {
  auto reader = Platform::Scene::CreateObject("Reader")->AddScript<ClockReader>();
  Headless::Step(2, 0.25f);
  // The first frame already sees count 1 and a full delta, so the clocks move before the scripts
  // run, not after.
  EXPECT_THAT(reader->m_FrameCounts, ElementsAre(1, 2));
  EXPECT_THAT(reader->m_FrameDeltas, ElementsAre(0.25f, 0.25f));
  EXPECT_EQ(reader->m_FrameGameTime, 0.5f);
}

TEST_F(ClockTest, APhysicsStepSeesTheFixedStepAsItsDeltaAndTheFixedTimeAsItsTime) {
  auto reader = Platform::Scene::CreateObject("Reader")->AddScript<ClockReader>();
  Time::SetFixedDeltaTime(0.25f);
  Headless::Step(1, 0.25f);  // begins; its first physics step comes with the next frame
  // Half a second holds two fixed steps of 0.25. The first frame had brought the fixed time to
  // 0.25, so these two run at 0.5 and 0.75.
  Headless::Step(1, 0.5f);
  EXPECT_THAT(reader->m_StepDeltas, ElementsAre(0.25f, 0.25f));
  EXPECT_THAT(reader->m_StepTimes, ElementsAre(0.5f, 0.75f));
  EXPECT_EQ(Time::DeltaTime(), 0.5f);  // outside the step, the frame's delta again
  EXPECT_FALSE(Time::InPhysicsStep());
}

struct PhysicsCase {
  const char* Name;
  float Fixed;
  float Delta;
  float Scale;
  // The expected number of steps in each frame; its length also sets how many frames the test
  // runs.
  std::vector<int> StepsPerFrame;
};

class PhysicsStepTest : public PlatformTest, public ::testing::WithParamInterface<PhysicsCase> {};

TEST_P(PhysicsStepTest, OneStepRunsForEachWholeFixedStepOfScaledTime) {
  const PhysicsCase& c = GetParam();
  auto reader = Platform::Scene::CreateObject("Reader")->AddScript<ClockReader>();
  // Without this frame the script's beginning would use up the first steps, and a frame with
  // length would leave time over that shifts all later counts.
  Headless::Step(1, 0.0f);  // begin, without time
  Time::SetFixedDeltaTime(c.Fixed);
  Time::SetTimeScale(c.Scale);
  std::vector<int> steps;
  for (std::size_t frame = 0; frame < c.StepsPerFrame.size(); ++frame) {
    const std::size_t before = reader->m_StepDeltas.size();
    Headless::Step(1, c.Delta);
    // The growth of the list during this frame is the number of physics steps it ran.
    steps.push_back(static_cast<int>(reader->m_StepDeltas.size() - before));
  }
  EXPECT_EQ(steps, c.StepsPerFrame);
}

// Time left over is carried into the next frame. With 0.05 per frame and steps of 0.02, the first
// frame runs 2 and leaves 0.01, so the next has 0.06 and runs 3. At 1/60 the first frame is
// shorter than a step and runs none. "ExactMultiple" guards against float rounding: 0.06 must give
// 3 steps every time, not 2.
INSTANTIATE_TEST_SUITE_P(
    Cases, PhysicsStepTest,
    ::testing::Values(PhysicsCase{"OnePerFrame", 0.02f, 0.02f, 1.0f, {1, 1, 1}},
                      PhysicsCase{"SixtyHertzFrames", 0.02f, 1.0f / 60, 1.0f, {0, 1, 1, 1, 1, 1}},
                      PhysicsCase{"SeveralPerFrame", 0.02f, 0.05f, 1.0f, {2, 3, 2, 3}},
                      PhysicsCase{"ExactMultiple", 0.02f, 0.06f, 1.0f, {3, 3, 3}},
                      PhysicsCase{"DoubleSpeed", 0.02f, 0.02f, 2.0f, {2, 2}},
                      PhysicsCase{"Frozen", 0.02f, 0.02f, 0.0f, {0, 0}}),
    CaseName());

struct RefusedCase {
  const char* Name;
  float Value;
  bool FixedStep;  // else the time scale
};

class RefusedClockTest : public PlatformTest, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(RefusedClockTest, InvalidSettingsAreRefusedWithAWarning) {
  const RefusedCase& c = GetParam();
  // Both are valid and differ from the defaults, so the checks can tell a setting that was kept
  // from one that was put back to its default.
  Time::SetTimeScale(0.5f);
  Time::SetFixedDeltaTime(0.1f);
  if (c.FixedStep)
    Time::SetFixedDeltaTime(c.Value);
  else
    Time::SetTimeScale(c.Value);
  EXPECT_EQ(Time::TimeScale(), 0.5f);
  EXPECT_EQ(Time::FixedDeltaTime(), 0.1f);
  // Only the bad call may warn; the two valid ones above must stay silent.
  EXPECT_EQ(EntriesAt(Platform::ELogLevel::Warning).size(), 1u);
}

// Zero is refused only as a fixed step. As a time scale it is valid and freezes the scaled clocks,
// so it has no row here.
INSTANTIATE_TEST_SUITE_P(
    Cases, RefusedClockTest,
    ::testing::Values(RefusedCase{"NegativeScale", -1.0f, false},
                      RefusedCase{"NaNScale", std::numeric_limits<float>::quiet_NaN(), false},
                      RefusedCase{"InfiniteScale", std::numeric_limits<float>::infinity(), false},
                      RefusedCase{"ZeroStep", 0.0f, true}, RefusedCase{"NegativeStep", -0.02f, true}),
    CaseName());

TEST_F(ClockTest, InvalidFrameTimesAreRefusedWithoutRunningAFrame) {
  // A negative length, a length that is not a number, and a negative count: each call logs one
  // error and leaves the frame count at 0.
  Headless::Step(1, -0.1f);
  Headless::Step(1, std::numeric_limits<float>::quiet_NaN());
  Headless::Step(-1);
  EXPECT_EQ(Time::FrameCount(), 0);
  EXPECT_EQ(EntriesAt(Platform::ELogLevel::Error).size(), 3u);
}

struct RefusedStepCase {
  const char* Name;
  Platform::Headless::FrameSettings Settings;
};

class RefusedStepTest : public PlatformTest, public ::testing::WithParamInterface<RefusedStepCase> {};

// Each case asks for a valid new time scale along with one bad value. The settings must be checked
// before the scale is applied, or a step that never ran would still change the speed.
TEST_P(RefusedStepTest, ARefusedStepLeavesTheTimeScaleAsItWas) {
  Headless::Step(GetParam().Settings);
  EXPECT_EQ(Time::TimeScale(), 1.0f);
  EXPECT_EQ(Time::FrameCount(), 0);
  EXPECT_EQ(EntriesAt(Platform::ELogLevel::Error).size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RefusedStepTest,
    ::testing::Values(
        RefusedStepCase{"NegativeCount", {.Frames = -1, .TimeScale = 0.5f}},
        RefusedStepCase{"NegativeDelta", {.Frames = 1, .UnscaledDelta = -0.1f, .TimeScale = 0.5f}},
        RefusedStepCase{
            "NaNDelta",
            {.Frames = 1, .UnscaledDelta = std::numeric_limits<float>::quiet_NaN(), .TimeScale = 2.0f}}),
    CaseName());

TEST_F(ClockTest, RealTimeMovesOnlyWithSteppedFramesOrByHand) {
  Headless::AdvanceRealtime(2.5);
  EXPECT_EQ(Time::RealtimeSinceStartup(), 2.5);
  EXPECT_EQ(Time::UnscaledTime(), 0.0f);
  // The two frames add 0.5 real seconds to the 2.5 moved by hand, giving 3.0. Game time counts
  // only the frames, at triple speed: 0.5 * 3 = 1.5.
  Headless::Step(Headless::FrameSettings{.Frames = 2, .UnscaledDelta = 0.25f, .TimeScale = 3.0f});
  EXPECT_EQ(Time::RealtimeSinceStartup(), 3.0);
  EXPECT_EQ(Time::GameTime(), 1.5f);
  // The scale passed with a step stays in force after it.
  EXPECT_EQ(Time::TimeScale(), 3.0f);
}

}  // namespace
}  // namespace PlatformTests
