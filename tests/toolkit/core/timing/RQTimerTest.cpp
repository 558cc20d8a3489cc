/*
 * Drives an RQTimer, and its count-up counterpart RQTimeCounter, through headless frames of chosen
 * length and compares what their callbacks report with exact lists. The fixtures attach the
 * subject to the component tree of a scene script, so each Step advances the clock and then
 * reaches the timer through its parents. Value and end callbacks write to fixture members, which
 * the tests clear between runs. A timer reports its starting value inside StartTimer, then one
 * value a frame, and ends on the frame that takes the remaining time below zero. Frame lengths are
 * mostly binary fractions such as 0.25, so sums are exact and plain equality works.
 */
#include "toolkit/core/timing/RQTimer.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "platform/device/Time.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "tests/support/FreshProcessTest.h"
#include "toolkit/core/component/RQBehaviour.h"
#include "toolkit/core/timing/RQTimeCounter.h"

namespace {

using RQTools::EDeltaTime;
using RQTools::ETimerStyle;
using RQTools::RQTimer;
using ::testing::ElementsAre;
using ::testing::EndsWith;
using ::testing::FloatEq;
using ::testing::FloatNear;

// Adds no behaviour of its own: it exists so that a scene object has a ComponentContainer to hang
// timers on.
class TimerHost : public RQTools::RQBehaviour {
  RQ_DYNAMIC_TYPE_NAME(Tests, TimerHost)
};

// A timer in the tree of a scene script, so that stepping frames drives it; every value and end is
// written to a journal.
class RQTimerTest : public RQTest::FreshProcessTest {
 protected:
  void SetUp() override {
    FreshProcessTest::SetUp();
    host = Platform::Scene::CreateObject("Host")->AddScript<TimerHost>();
    timer = AddJournaledTimer(host->ComponentContainer());
  }

  // Every timer made here writes to the same values and ends, so a test that adds a second one
  // must run only one at a time or the journals mix. The callbacks capture the fixture and must
  // not outlive it.
  std::shared_ptr<RQTimer> AddJournaledTimer(RQTools::RQObject& parent) {
    auto added = parent.AddRQComponent<RQTimer>();
    added->SetSetValue([this](float v) { values.push_back(v); });
    added->SetOnEnd([this] { ++ends; });
    return added;
  }

  Platform::Ref<TimerHost> host;
  std::shared_ptr<RQTimer> timer;
  std::vector<float> values;
  int ends = 0;
};

TEST_F(RQTimerTest, AttachedTimerIsStoppedWhateverTheFlagGiven) {
  auto active = host->ComponentContainer().AddRQComponent<RQTimer>(true);
  EXPECT_FALSE(active->IsRunning());
  EXPECT_FALSE(active->RQActive());
  // -1 marks a timer that is not running, which keeps it apart from 0, the fraction of a run that
  // has used up its time but not yet ended.
  EXPECT_EQ(active->RemainingFraction(), -1.0f);
  Platform::Headless::Step(3, 0.25f);
  EXPECT_TRUE(values.empty());
}

TEST_F(RQTimerTest, GrowingLinearRunReportsEveryFrameAndEndsAfterReachingZero) {
  timer->StartTimer(1.0f, ETimerStyle::Linear, true, EDeltaTime::Scaled);
  EXPECT_TRUE(timer->IsRunning());
  EXPECT_EQ(timer->Time(), 1.0f);
  // The starting value comes from StartTimer itself, before any frame has passed.
  EXPECT_THAT(values, ElementsAre(0.0f));

  Platform::Headless::Step(4, 0.25f);
  EXPECT_THAT(values, ElementsAre(0.0f, 0.25f, 0.5f, 0.75f, 1.0f));
  EXPECT_EQ(timer->RemainingFraction(), 0.0f);
  EXPECT_EQ(ends, 0) << "a remaining fraction of exactly 0 does not end the run";

  Platform::Headless::Step(1, 0.25f);
  // The fifth frame takes the remaining time from 0 to below it. The value is held at 1, so the
  // end value is reported a second time before OnEnd.
  EXPECT_THAT(values, ElementsAre(0.0f, 0.25f, 0.5f, 0.75f, 1.0f, 1.0f));
  EXPECT_EQ(ends, 1);
  EXPECT_FALSE(timer->IsRunning());
  EXPECT_EQ(timer->RemainingFraction(), -1.0f);

  Platform::Headless::Step(2, 0.25f);
  EXPECT_EQ(values.size(), 6u) << "a stopped timer is not updated";
  EXPECT_EQ(ends, 1);
}

TEST_F(RQTimerTest, EveryStyleEasesTheRemainingFraction) {
  struct Case {
    ETimerStyle style;
    bool grow;
    float afterQuarter;  // the value once a quarter of the run has passed
  };
  // After a quarter of the run 0.75 remains, and the style is applied to that. Square falls to
  // 0.75 * 0.75 = 0.5625, SmoothStep to 3 * 0.5625 - 2 * 0.421875 = 0.84375. A growing run reports
  // 1 minus the falling value, so growing Square gives 0.4375.
  const Case cases[] = {
      {ETimerStyle::Linear, true, 0.25f},
      {ETimerStyle::Linear, false, 0.75f},
      {ETimerStyle::Square, true, 0.4375f},
      {ETimerStyle::Square, false, 0.5625f},
      {ETimerStyle::SquareRoot, true, 1.0f - std::sqrt(0.75f)},
      {ETimerStyle::SquareRoot, false, std::sqrt(0.75f)},
      {ETimerStyle::SmoothStep, true, 0.15625f},
      {ETimerStyle::SmoothStep, false, 0.84375f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(RQTools::EnumName(c.style) + (c.grow ? " growing" : " falling"));
    values.clear();
    ends = 0;
    timer->StartTimer(1.0f, c.style, c.grow, EDeltaTime::Scaled);
    Platform::Headless::Step(1, 0.25f);
    Platform::Headless::Step(4, 0.25f);  // runs out at the fifth frame
    // One value from the start and five from the frames. This has to be an ASSERT, because the
    // checks below index into the list.
    ASSERT_EQ(values.size(), 6u);
    EXPECT_EQ(values.front(), c.grow ? 0.0f : 1.0f);
    EXPECT_THAT(values[1], FloatNear(c.afterQuarter, 1e-6f));
    EXPECT_EQ(values.back(), c.grow ? 1.0f : 0.0f) << "the end value exactly";
    EXPECT_EQ(ends, 1);
  }
}

TEST_F(RQTimerTest, ScaledAndUnscaledTime) {
  const std::shared_ptr<RQTimer> unscaled = host->ComponentContainer().AddRQComponent<RQTimer>();
  std::vector<float> unscaledValues;
  unscaled->SetSetValue([&](float v) { unscaledValues.push_back(v); });

  // At half scale a 0.25 s frame counts as 0.125 s for the scaled timer and as the full 0.25 s for
  // the unscaled one.
  Platform::Time::SetTimeScale(0.5f);
  timer->StartTimer(1.0f, ETimerStyle::Linear, true, EDeltaTime::Scaled);
  unscaled->StartTimer(1.0f, ETimerStyle::Linear, true, EDeltaTime::Unscaled);
  Platform::Headless::Step(2, 0.25f);
  EXPECT_THAT(values, ElementsAre(0.0f, 0.125f, 0.25f));
  EXPECT_THAT(unscaledValues, ElementsAre(0.0f, 0.25f, 0.5f));

  Platform::Time::SetTimeScale(0.0f);  // a paused game stops only the scaled timer
  Platform::Headless::Step(1, 0.25f);
  // Only the last value is compared, so this holds whether or not a frame of no scaled time
  // reports 0.25 again.
  EXPECT_EQ(values.back(), 0.25f);
  EXPECT_EQ(unscaledValues.back(), 0.75f);
}

TEST_F(RQTimerTest, MaxDeltaTimeCapsEachStep) {
  // With the cap, a frame of 0.5 s takes only 0.1 s off the run.
  timer->SetMaxDeltaTime(0.1f);
  timer->StartTimer(1.0f, ETimerStyle::Linear, true, EDeltaTime::Scaled);
  Platform::Headless::Step(1, 0.5f);
  EXPECT_THAT(values.back(), FloatEq(0.1f));
  int frames = 1;
  // The limit of 100 frames keeps a timer that never ends from hanging the test.
  while (timer->IsRunning() && frames < 100) {
    Platform::Headless::Step(1, 0.5f);
    ++frames;
  }
  // Ten steps of 0.1 add up to about 1, but 0.1 has no exact float. The remainder after the tenth
  // may be just below zero, which ends the run, or not, which takes one more frame.
  EXPECT_GE(frames, 10);
  EXPECT_LE(frames, 11);
  EXPECT_EQ(ends, 1);

  // Frames below the cap are taken whole.
  values.clear();
  // The cap is still set for this second run; 0.0625 is below it and exact in binary.
  timer->StartTimer(1.0f, ETimerStyle::Linear, true, EDeltaTime::Scaled);
  Platform::Headless::Step(1, 0.0625f);
  EXPECT_EQ(values.back(), 0.0625f);
}

TEST_F(RQTimerTest, ZeroNegativeOrUndefinedTimeEndsInsideTheCall) {
  // NaN fails every ordered comparison, so a test of the form time <= 0 would not catch it by
  // itself.
  for (const float time : {0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN()}) {
    for (const bool grow : {true, false}) {
      SCOPED_TRACE(testing::Message() << "time " << time << (grow ? " growing" : " falling"));
      values.clear();
      ends = 0;
      timer->StartTimer(time, ETimerStyle::SmoothStep, grow, EDeltaTime::Scaled);
      // A run of no time skips its starting value and reports the end value once.
      EXPECT_THAT(values, ElementsAre(grow ? 1.0f : 0.0f));
      EXPECT_EQ(ends, 1);
      EXPECT_FALSE(timer->IsRunning());
    }
  }
  // Starting a running timer logs an error, so an empty console also shows that each of the six
  // starts found the timer stopped.
  EXPECT_TRUE(Platform::Headless::ConsoleEntries().empty());
}

TEST_F(RQTimerTest, VeryShortRunLastsAtLeastSixteenMilliseconds) {
  timer->StartTimer(0.01f, ETimerStyle::Linear, true, EDeltaTime::Scaled);
  // The requested 0.01 s is raised to 0.016 s, and Time() gives the raised value.
  EXPECT_EQ(timer->Time(), 0.016f);
  Platform::Headless::Step(1, 0.008f);
  EXPECT_EQ(values.back(), 0.5f) << "half of 0.016 s, not most of 0.01 s";
  EXPECT_EQ(ends, 0);
  // The first of these frames brings the remaining time to exactly 0, which reports 1 without
  // ending; the second goes below and ends the run.
  Platform::Headless::Step(2, 0.008f);
  EXPECT_EQ(ends, 1);
  EXPECT_THAT(values, ElementsAre(0.0f, 0.5f, 1.0f, 1.0f));
}

TEST_F(RQTimerTest, StartingARunningTimerAndStoppingAStoppedOneAreRefused) {
  timer->StartTimer(1.0f, ETimerStyle::Linear, true, EDeltaTime::Scaled);
  Platform::Headless::Step(1, 0.25f);
  // Each argument differs from the running timer's, so a refused start that still overwrote a
  // setting would show in the checks below.
  timer->StartTimer(4.0f, ETimerStyle::Square, false, EDeltaTime::Unscaled);
  EXPECT_THAT(ConsoleTexts(),
              ElementsAre(EndsWith(" - Error - RQTimer.StartTimer() failed - Timer is already running")));
  EXPECT_EQ(timer->Time(), 1.0f);
  EXPECT_EQ(timer->Style(), ETimerStyle::Linear);
  Platform::Headless::Step(1, 0.25f);
  EXPECT_THAT(values, ElementsAre(0.0f, 0.25f, 0.5f)) << "the first run goes on";

  timer->StopTimer(false);
  EXPECT_EQ(ends, 0);
  // Clears the message of the refused start, so that the next check sees only the one from
  // StopTimer.
  Platform::Headless::ClearConsole();
  timer->StopTimer(true);
  EXPECT_THAT(ConsoleTexts(),
              ElementsAre(EndsWith(" - Error - RQTimer.StopTimer() failed - Timer is not running")));
  // A refused stop does not call OnEnd, even though true was passed.
  EXPECT_EQ(ends, 0);
}

TEST_F(RQTimerTest, StopTimerCallsOnEndWhenAsked) {
  timer->StartTimer(1.0f);
  timer->StopTimer(true);
  EXPECT_EQ(ends, 1);
  EXPECT_FALSE(timer->IsRunning());
  EXPECT_EQ(timer->RemainingFraction(), -1.0f);
}

TEST_F(RQTimerTest, ResetAndShutdownOfARunningTimerFollowTheirFlags) {
  enum class EOp { Reset, Shutdown };
  struct Case {
    EOp op;
    bool callOnEnd;
  };
  for (const Case c : {Case{EOp::Reset, true}, Case{EOp::Reset, false}, Case{EOp::Shutdown, true},
                       Case{EOp::Shutdown, false}}) {
    SCOPED_TRACE(testing::Message() << (c.op == EOp::Reset ? "Reset" : "Shutdown") << " " << c.callOnEnd);
    ends = 0;
    // Each case needs a new timer, because Shutdown drops the callbacks and would leave the next
    // case nothing to count.
    auto subject = AddJournaledTimer(host->ComponentContainer());
    // The flag of the other operation gets the opposite value, so reading the wrong one gives the
    // wrong count. For Reset with true, the shutdown flag is false.
    subject->SetCallOnEndAtReset(c.op == EOp::Reset ? c.callOnEnd : !c.callOnEnd);
    subject->SetCallOnEndAtShutdown(c.op == EOp::Shutdown ? c.callOnEnd : !c.callOnEnd);
    subject->StartTimer(1.0f);
    if (c.op == EOp::Reset) {
      subject->Reset();
    } else {
      subject->Shutdown();
    }
    EXPECT_EQ(ends, c.callOnEnd ? 1 : 0);
    EXPECT_FALSE(subject->IsRunning());

    // Stopped: neither calls anything now.
    ends = 0;
    // One of the two flags is true in each case, so a count of 0 here comes from the timer being
    // stopped, not from the flags.
    subject->Reset();
    subject->Shutdown();
    EXPECT_EQ(ends, 0);
    EXPECT_TRUE(Platform::Headless::ConsoleEntries().empty());
    host->ComponentContainer().RemoveRQComponent(subject);
  }
}

TEST_F(RQTimerTest, ShutdownDropsTheCallbacks) {
  timer->Shutdown();
  EXPECT_FALSE(static_cast<bool>(timer->SetValue()));
  EXPECT_FALSE(static_cast<bool>(timer->OnEnd()));
  values.clear();
  // A start of no time calls both callbacks at once if they are set, so silence shows that neither
  // was kept.
  timer->StartTimer(0.0f);
  EXPECT_TRUE(values.empty());
  EXPECT_EQ(ends, 0);
}

TEST_F(RQTimerTest, OnEndMayStartTheNextRun) {
  int runs = 0;
  // Replaces the fixture's OnEnd, so this test counts in runs and leaves ends alone.
  timer->SetOnEnd([&] {
    ++runs;
    // For this restart to be accepted, the timer must already count as stopped when it calls
    // OnEnd. Starting only after the first run keeps the test from restarting forever.
    if (runs == 1) timer->StartTimer(0.5f, ETimerStyle::Linear, false, EDeltaTime::Scaled);
  });
  timer->StartTimer(0.5f, ETimerStyle::Linear, true, EDeltaTime::Scaled);
  // Two frames use up the 0.5 s and the third ends the run. The new run reports its starting 1
  // within that same frame but takes no time from it.
  Platform::Headless::Step(3, 0.25f);
  EXPECT_EQ(runs, 1);
  EXPECT_TRUE(timer->IsRunning()) << "restarted from OnEnd";
  EXPECT_FALSE(timer->GrowValue());
  EXPECT_TRUE(Platform::Headless::ConsoleEntries().empty()) << "the restart was not refused";
  Platform::Headless::Step(3, 0.25f);
  EXPECT_EQ(runs, 2);
  EXPECT_FALSE(timer->IsRunning());
  EXPECT_THAT(values, ElementsAre(0.0f, 0.5f, 1.0f, 1.0f, /* second run */ 1.0f, 0.5f, 0.0f, 0.0f));
}

// A value callback that stops its own timer (in the middle of a run, on its last frame, or inside
// a start of no time): the run ends once, with one OnEnd, and nothing is refused.
TEST_F(RQTimerTest, AValueCallbackMayStopItsOwnTimer) {
  struct Case {
    const char* label;
    float time;
    float stopAt;  // the reported value that stops the run
    std::vector<float> reported;
  };
  // Without the stop, the second case would report 1 once more on a third frame. In the third case
  // the callback stops the timer while StartTimer is still executing, so StartTimer must not end
  // the run again afterwards.
  for (const Case& c : {Case{"mid-run", 1.0f, 0.5f, {0.0f, 0.25f, 0.5f}},
                        Case{"last frame", 0.5f, 1.0f, {0.0f, 0.5f, 1.0f}},
                        Case{"no time", 0.0f, 1.0f, {1.0f}}}) {
    SCOPED_TRACE(c.label);
    Platform::Headless::ClearConsole();
    values.clear();
    ends = 0;
    timer->SetSetValue([this, stopAt = c.stopAt](float v) {
      values.push_back(v);
      // Exact comparison works because the reported values are whole quarters or halves.
      if (v == stopAt) timer->StopTimer(true);
    });
    timer->StartTimer(c.time);
    // Runs past the point of the stop, so a second OnEnd or a late value would show up.
    Platform::Headless::Step(4, 0.25f);
    EXPECT_EQ(values, c.reported);
    EXPECT_EQ(ends, 1);
    EXPECT_FALSE(timer->IsRunning());
    EXPECT_TRUE(Platform::Headless::ConsoleEntries().empty());
  }
}

TEST_F(RQTimerTest, TimerWithoutSetValueStillRunsAndEnds) {
  timer->SetSetValue(nullptr);
  timer->StartTimer(0.5f);
  // Two frames use up the 0.5 s and the third ends the run, just as with a value callback.
  Platform::Headless::Step(3, 0.25f);
  EXPECT_TRUE(values.empty());
  EXPECT_EQ(ends, 1);
}

TEST_F(RQTimerTest, AnInactiveParentHoldsTheTimerWithoutStoppingIt) {
  auto parent = host->ComponentContainer().AddRQComponent<RQTools::RQObject>();
  auto nested = AddJournaledTimer(*parent);
  nested->StartTimer(1.0f);
  Platform::Headless::Step(1, 0.25f);
  parent->SetRQActive(false);
  // These two frames are not charged to the run: after reactivation it goes on from 0.25 to 0.5,
  // with no jump to catch up.
  Platform::Headless::Step(2, 0.25f);
  EXPECT_TRUE(nested->IsRunning());
  EXPECT_THAT(values, ElementsAre(0.0f, 0.25f));
  parent->SetRQActive(true);
  Platform::Headless::Step(1, 0.25f);
  EXPECT_THAT(values, ElementsAre(0.0f, 0.25f, 0.5f));
}

TEST_F(RQTimerTest, UpdatingTheParentDirectlyDrivesTheTimer) {
  // This owner belongs to no scene object, so frames do not reach it and only the direct Update
  // calls below drive its timer.
  auto owner = RQTools::MakeRQ<RQTools::RQObject>();
  auto direct = AddJournaledTimer(*owner);
  Platform::Headless::Step(1, 0.5f);  // the clocks now give 0.5 s a frame
  direct->StartTimer(1.0f);
  // No frame passes between the calls, so each one reads the same 0.5 s delta. The second reaches
  // exactly 0 and the third ends the run.
  owner->Update();
  owner->Update();
  owner->Update();
  EXPECT_THAT(values, ElementsAre(0.0f, 0.5f, 1.0f, 1.0f));
  EXPECT_EQ(ends, 1);
}

// --- The count-up sibling ------------------------------------------------------------------------------

class RQTimeCounterTest : public RQTest::FreshProcessTest {
 protected:
  void SetUp() override {
    FreshProcessTest::SetUp();
    host = Platform::Scene::CreateObject("Host")->AddScript<TimerHost>();
    // Unlike RQTimer, the counter runs from the moment it is attached, so tests that need it idle
    // must stop it first.
    counter = host->ComponentContainer().AddRQComponent<RQTools::RQTimeCounter>();
    counter->SetSetValue([this](float total) { totals.push_back(total); });
    counter->SetOnEnd([this](float total) { ends.push_back(total); });
  }

  Platform::Ref<TimerHost> host;
  std::shared_ptr<RQTools::RQTimeCounter> counter;
  std::vector<float> totals;
  std::vector<float> ends;
};

TEST_F(RQTimeCounterTest, AttachedActiveItCountsScaledTimeFromZeroAtOnce) {
  Platform::Headless::Step(2, 0.25f);
  EXPECT_THAT(totals, ElementsAre(0.25f, 0.5f));
  Platform::Time::SetTimeScale(0.5f);
  Platform::Headless::Step(1, 0.25f);
  // 0.5 from the two full frames plus 0.125 from one at half scale.
  EXPECT_EQ(counter->CurrentTime(), 0.625f);
  EXPECT_EQ(counter->StartTime(), 0.0f);
}

TEST_F(RQTimeCounterTest, StartFromATimeAndStopReportsTheTotal) {
  counter->StopCounter();
  // Stopped before its first frame, the counter still reports its total, here the starting 0.
  EXPECT_THAT(ends, ElementsAre(0.0f));
  Platform::Headless::Step(1, 0.25f);
  EXPECT_TRUE(totals.empty()) << "stopped";

  counter->StartCounter(10.0f);
  EXPECT_EQ(counter->StartTime(), 10.0f);
  EXPECT_EQ(counter->CurrentTime(), 10.0f);
  Platform::Headless::Step(2, 0.25f);
  EXPECT_THAT(totals, ElementsAre(10.25f, 10.5f));

  // A running counter accepts a new start and drops its total, where RQTimer refuses one with an
  // error.
  counter->StartCounter(1.0f);  // while running: starts over
  Platform::Headless::Step(1, 0.25f);
  EXPECT_EQ(totals.back(), 1.25f);

  counter->StopCounter();
  counter->StopCounter();  // reported again, though not running
  // 0 from the first stop, then 1.25 twice: the second of the last two stops finds the counter
  // idle and reports the kept total again.
  EXPECT_THAT(ends, ElementsAre(0.0f, 1.25f, 1.25f));
  EXPECT_FALSE(counter->RQActive());
}

}  // namespace
