// Physics prediction: the static paths and launch searches (the bisection's shots, the choice of a
// shot that beats the one before it, the slope adjustment, the step cap, a missing condition), the
// bounce factors, and the component's path array, per-step prediction and searches, which never write
// past their array, and its drawn path.

#include <gmock/gmock.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "platform/device/Time.h"
#include "platform/physics/Physics.h"
#include "platform/render/Gizmos.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "tests/support/FreshProcessTest.h"
#include "toolkit/graphics/physics/PhysicPrediction.h"
#include "toolkit/graphics/physics/PhysicPredictionComponent.h"

namespace {

using Platform::Vector3;
using RQTools::PhysicPrediction;
using RQTools::PhysicPredictionComponent;
using ECondition = PhysicPredictionComponent::EDefaultEndCondition;
using ::testing::ElementsAre;
using ::testing::FloatEq;

// Checks flight prediction by repeating it: expected points come from After, which advances a
// point with PhysicPrediction::Step, so paths can be compared exactly. The searches draw a random
// first speed, which the tests queue beforehand so that the shots are known. Condition callbacks
// double as probes, since a flight asks its condition at t = 0, before its first step, where a
// shot can be counted and its launch velocity read. The component tests use the same 0.02 s step,
// set their fields before the component wakes, because waking sizes the path array, and then run
// physics steps or call the predictions directly.
constexpr float c_Step = 0.02f;

class PhysicPredictionTest : public RQTest::FreshProcessTest {
 protected:
  // The first frame of 0.02 s, so that the engine's delta time is the physics step.
  void SetUp() override {
    FreshProcessTest::SetUp();
    Platform::Headless::Step(1, c_Step);
  }

  // Step advances both arguments in place, so they are taken by value and the caller's vectors
  // stay as they were; zero steps give back the start. Repeating the float additions matters: a
  // closed formula for the fall would give slightly different points and fail the exact
  // comparisons.
  static Vector3 After(Vector3 p, Vector3 v, int steps) {
    for (int i = 0; i < steps; ++i)
      PhysicPrediction::Step(p, v, Platform::Physics::Gravity(), c_Step);
    return p;
  }

  static std::vector<std::string> Errors() { return RQTest::Messages("Error"); }
};

// The direction of the worked search: 45 degrees up along x.
const Vector3 c_Diagonal{std::cos(0.785398163f), std::sin(0.785398163f), 0.0f};
// Starts slightly above the ground. At y = 0 the recorder's y <= 0 would already hold at t = 0 and
// each shot would end where it began.
const Vector3 c_Origin{0.0f, 0.01f, 0.0f};
const Vector3 c_Target{10.0f, 0.0f, 0.0f};

// y <= 0, noting the speed and the velocity of every shot when its flight starts.
struct ShotRecorder {
  std::vector<float> speeds;
  std::vector<Vector3> launches;
  // The check holds a pointer to this recorder, so the recorder must stay alive and in place while
  // a search uses it.
  PhysicPrediction::ConditionCheck Condition() {
    return [this](const Vector3& p, const Vector3& v, float t) {
      if (t == 0.0f) {
        // A launch is the direction times the speed, so dividing one axis by the direction's share
        // of it gives the speed back, up to rounding.
        speeds.push_back(v.x / c_Diagonal.x);
        launches.push_back(v);
      }
      return p.y <= 0.0f;
    };
  }
};

// The same vector within a few units in the last place on each axis.
MATCHER_P(NearlyEq, expected, "") {
  return ::testing::Matches(FloatEq(expected.x))(arg.x) && ::testing::Matches(FloatEq(expected.y))(arg.y) &&
         ::testing::Matches(FloatEq(expected.z))(arg.z);
}

// The type of the last argument picks the form: an int is a number of points, a float a time in
// seconds. A count of zero or less gives an empty path. 0.5 s is 25 steps of 0.02 s plus one more
// point, hence 26 entries, and entry i lies i + 1 steps after the start.
TEST_F(PhysicPredictionTest, FixedCountPathsStartOneStepAfterTheStart) {
  EXPECT_TRUE(PhysicPrediction::PredictPhysic(Vector3{}, Vector3{1, 1, 0}, 0).empty());
  EXPECT_TRUE(PhysicPrediction::PredictPhysic(Vector3{}, Vector3{1, 1, 0}, -3).empty());
  const auto path = PhysicPrediction::PredictPhysic(Vector3{0, 5, 0}, Vector3{1, 2, 0}, 0.5f);
  ASSERT_EQ(path.size(), 26u);
  EXPECT_EQ(path.front(), After({0, 5, 0}, {1, 2, 0}, 1));
  EXPECT_EQ(path.back(), After({0, 5, 0}, {1, 2, 0}, 26));
}

// A tie goes to the even neighbour, so 2.5 gives 2 while 3.5 gives 4. Quotients outside the int
// range are clamped to its ends, as a plain conversion of such a float is undefined in C++, and a
// NaN time counts as 0 steps.
TEST_F(PhysicPredictionTest, TimeToStepConversionsRoundHalvesToEvenAndSaturate) {
  EXPECT_EQ(PhysicPrediction::StepCount(0.5f, 0.02f), 25);
  EXPECT_EQ(PhysicPrediction::StepCount(2.5f, 1.0f), 2);
  EXPECT_EQ(PhysicPrediction::StepCount(3.5f, 1.0f), 4);
  EXPECT_EQ(PhysicPrediction::StepCount(-2.5f, 1.0f), -2);
  EXPECT_EQ(PhysicPrediction::StepCount(1e30f, 0.02f), std::numeric_limits<int>::max());
  EXPECT_EQ(PhysicPrediction::StepCount(-1e30f, 0.02f), std::numeric_limits<int>::min());
  EXPECT_EQ(PhysicPrediction::StepCount(std::nanf(""), 0.02f), 0);
}

TEST_F(PhysicPredictionTest, AConditionTrueAtTheStartEndsEveryFlightBeforeItsFirstStep) {
  EXPECT_TRUE(PhysicPrediction::PredictPhysic(Vector3{0, 0, 0}, Vector3{1, 1, 0}, &PhysicPrediction::YUnderZero).empty());
  // Each shot ends at the origin and misses the target by the same distance. An equal miss does
  // not beat the shot before it, so the first speed, 12.5, survives all the tries.
  Platform::Headless::QueueRandomFloats({12.5f});
  const Vector3 found = PhysicPrediction::PredictVelocityNeeded(Vector3{}, c_Diagonal, c_Target,
                                                                &PhysicPrediction::YUnderZero, 6, 0.075f);
  EXPECT_EQ(found, c_Diagonal * 12.5f);
}

// The shots fit a bisection with a lower bound of 5: 12.5 flies too far, so the next is (5 + 12.5)
// / 2 = 8.75; that falls short, so (8.75 + 12.5) / 2 = 10.625 follows, then (8.75 + 10.625) / 2 =
// 9.6875. In this table a search flies tries + 2 shots, so -1 leaves just the first one.
TEST_F(PhysicPredictionTest, TheSearchBisectsAndKeepsAShotOnlyWhenItBeatsTheOneBeforeIt) {
  struct Case {
    int tries;
    std::vector<float> shots;
    float chosen;
  };
  // With 3 tries the last shot, 10.15625, does not beat 9.6875 and is dropped. With 6, the last
  // shot beats 9.8046875 and is returned. Because the comparison is with the shot just before and
  // not with the closest so far, the result need not be the closest of all.
  const std::vector<Case> cases = {
      {-1, {12.5f}, 12.5f},
      {0, {12.5f, 8.75f}, 8.75f},
      {3, {12.5f, 8.75f, 10.625f, 9.6875f, 10.15625f}, 9.6875f},
      {6, {12.5f, 8.75f, 10.625f, 9.6875f, 10.15625f, 9.921875f, 9.8046875f, 9.86328125f}, 9.86328125f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tries);
    ShotRecorder recorder;
    // Each search draws one first speed, so the value is queued again for each case.
    Platform::Headless::QueueRandomFloats({12.5f});
    const Vector3 found =
        PhysicPrediction::PredictVelocityNeeded(c_Origin, c_Diagonal, c_Target, recorder.Condition(), c.tries, 0.075f);
    ASSERT_EQ(recorder.speeds.size(), c.shots.size());
    for (std::size_t i = 0; i < c.shots.size(); ++i)
      EXPECT_THAT(recorder.speeds[i], FloatEq(c.shots[i])) << "shot " << i;
    EXPECT_THAT(found, NearlyEq(c_Diagonal * c.chosen));
  }
}

TEST_F(PhysicPredictionTest, TheTimeAndPathFormsGiveTheLastShotSimulated) {
  ShotRecorder recorder;
  float time = -1.0f;
  Platform::Headless::QueueRandomFloats({12.5f});
  // With 0 tries two shots are flown, 12.5 and 8.75, and the time belongs to the second. A path
  // has one point per step, so its length times 0.02 s is that flight's duration.
  PhysicPrediction::PredictVelocityNeeded(c_Origin, c_Diagonal, c_Target, recorder.Condition(), 0, 0.075f, time);
  ASSERT_EQ(recorder.launches.size(), 2u);
  const auto lastPath = PhysicPrediction::PredictPhysic(c_Origin, recorder.launches[1], &PhysicPrediction::YUnderZero);
  EXPECT_NEAR(time, c_Step * static_cast<float>(lastPath.size()), 1e-5f);

  std::vector<Vector3> trajectory{Vector3{9, 9, 9}};
  // The same first speed makes this search repeat the two shots above. The entry (9, 9, 9) must be
  // gone afterwards: the path replaces the vector's content and is not appended to it.
  Platform::Headless::QueueRandomFloats({12.5f});
  PhysicPrediction::PredictVelocityNeeded(c_Origin, c_Diagonal, c_Target, recorder.Condition(), 0, 0.075f, trajectory);
  EXPECT_EQ(trajectory, lastPath);
}

TEST_F(PhysicPredictionTest, TheSlopeSearchRaisesTheDirectionByATenthOfAVerticalMissBeyondATolerance) {
  struct Case {
    float targetY;
    float raise;
  };
  // A tenth of the miss is added to the slope: 2.125 gives 0.5 + 0.2125, and a target 2 below
  // gives 0.5 - 0.2. The miss of 0.25 is within the tolerance and leaves the slope at 0.5.
  for (const Case& c : {Case{2.125f, 0.2125f}, Case{0.25f, 0.0f}, Case{-2.0f, -0.2f}}) {
    SCOPED_TRACE(c.targetY);
    std::vector<Vector3> starts;
    // True at the start: every shot lands where it starts, so each vertical miss is the target's y.
    const PhysicPrediction::ConditionCheck atOnce = [&](const Vector3&, const Vector3& v, float) {
      starts.push_back(v);
      return true;
    };
    Platform::Headless::QueueRandomFloats({12.0f});
    const Vector3 direction{1.0f, 0.5f, 0.0f};
    PhysicPrediction::PredictVelocityAndSlopeNeeded(Vector3{}, direction, Vector3{10.0f, c.targetY, 0.0f}, atOnce, 0,
                                                    0.075f);
    ASSERT_EQ(starts.size(), 2u);
    // Dividing y by x cancels the speed, which scales both, so the two shots can be compared by
    // slope although their speeds differ.
    EXPECT_THAT(starts[0].y / starts[0].x, FloatEq(0.5f));
    EXPECT_THAT(starts[1].y / starts[1].x, FloatEq(0.5f + c.raise));
  }
}

TEST_F(PhysicPredictionTest, AFlightTheConditionNeverEndsStopsAtTheStepCap) {
  const auto never = [](const Vector3&, const Vector3&, float) { return false; };
  // The points computed up to the cap are still returned, along with one logged error, so a
  // condition that never holds costs a full-length path but cannot hang the caller.
  const auto path = PhysicPrediction::PredictPhysic(Vector3{}, Vector3{}, never);
  EXPECT_EQ(path.size(), static_cast<std::size_t>(PhysicPrediction::c_MaxConditionSteps));
  EXPECT_THAT(Errors(), ElementsAre("PhysicPrediction.PredictPhysic() failed - the condition did not end the flight "
                                    "within 100000 steps"));
}

TEST_F(PhysicPredictionTest, ASearchWithoutAConditionLogsAndWritesNothing) {
  // The outputs get recognisable values first, to show that all three forms return the zero vector
  // without touching them. A caller that ignores the returned velocity would go on with its old
  // time or path.
  float time = 3.0f;
  std::vector<Vector3> trajectory{Vector3{1, 2, 3}};
  EXPECT_EQ(PhysicPrediction::PredictVelocityNeeded(Vector3{}, c_Diagonal, c_Target, {}, 5, 0.1f), Vector3{});
  EXPECT_EQ(PhysicPrediction::PredictVelocityNeeded(Vector3{}, c_Diagonal, c_Target, {}, 5, 0.1f, time), Vector3{});
  EXPECT_EQ(PhysicPrediction::PredictVelocityNeeded(Vector3{}, c_Diagonal, c_Target, {}, 5, 0.1f, trajectory),
            Vector3{});
  EXPECT_EQ(time, 3.0f);
  EXPECT_THAT(trajectory, ElementsAre(Vector3{1, 2, 3}));
  EXPECT_EQ(Errors().size(), 3u);
  EXPECT_EQ(Errors()[0], "PhysicPrediction.PredictVelocityNeeded() failed - no condition to end the flight");
}

TEST_F(PhysicPredictionTest, BouncesSplitIntoFrictionAndReflectionAndBuildBack) {
  float friction = 0.0f;
  float reflection = 0.0f;
  const Vector3 up{0, 1, 0};
  // With the normal along y, x is the tangential part and y the normal part: 4 becoming 2 gives a
  // friction factor of 0.5, and -3 becoming 1.5 gives a reflection factor of 0.5. Building back
  // gives 4 * 0.5 = 2 and 3 * 0.5 = 1.5, with the normal part turned round.
  PhysicPrediction::ComputeFrictionAndReflectionCoef({4, -3, 0}, {2, 1.5f, 0}, up, friction, reflection);
  EXPECT_FLOAT_EQ(friction, 0.5f);
  EXPECT_FLOAT_EQ(reflection, 0.5f);
  EXPECT_EQ(PhysicPrediction::PredictBounceVelocity({4, -3, 0}, up, friction, reflection), (Vector3{2, 1.5f, 0}));
  // Straight down: no tangential part, so the friction factor divides by zero as floats do.
  PhysicPrediction::ComputeFrictionAndReflectionCoef({0, -3, 0}, {1, 3, 0}, up, friction, reflection);
  EXPECT_TRUE(std::isinf(friction));
  EXPECT_FLOAT_EQ(reflection, 1.0f);
}

// --- The component -----------------------------------------------------------------------------------------

class PredictionComponentTest : public PhysicPredictionTest {
 protected:
  // The object is placed first, and prepare sets the fields before the component wakes, because
  // the path array gets its size at that moment.
  template <class Prepare>
  static Platform::Ref<PhysicPredictionComponent> Make(Prepare&& prepare, const Vector3& position = {}) {
    Platform::ObjectRef object = Platform::Scene::CreateObject("Predictor");
    object->SetWorldPosition(position);
    return object->AddScriptPrepared<PhysicPredictionComponent>(std::forward<Prepare>(prepare));
  }
  static Platform::Ref<PhysicPredictionComponent> Make() {
    return Make([](PhysicPredictionComponent&) {});
  }
};

TEST_F(PredictionComponentTest, ThePathArrayIsSizedByTheConditionWhenTheComponentWakes) {
  struct Case {
    std::string name;
    int condition;
    float start;
    float end;
    std::size_t size;
    bool error;
  };
  // Timed sizes are the steps between start and end plus one: 10 / 0.02 + 1 = 501 for DefinedTime,
  // which ignores the start, and (2 - 1) / 0.02 + 1 = 51 for FromTimeToTime. The latter's defaults
  // run backwards, from 20 to 10, giving -500 + 1 = -499, which is logged and leaves the array
  // empty, as does a value outside the table.
  const std::vector<Case> cases = {
      {"Custom", 0, 20, 10, 300, false},           {"DefinedFrame", 1, 20, 10, 200, false},
      {"DefinedTime", 2, 20, 10, 501, false},      {"FromTimeToTime defaults", 3, 20, 10, 0, true},
      {"FromTimeToTime", 3, 1, 2, 51, false},      {"YUnderZero", 4, 20, 10, 300, false},
      {"ZAfterTargetPosZ", 7, 20, 10, 300, false}, {"outside the table", 8, 20, 10, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ResetEverything();
    auto component = Make([&](PhysicPredictionComponent& p) {
      p.SetDefaultEndCondition(static_cast<ECondition>(c.condition));
      p.SetStartDefinedTime(c.start);
      p.SetDefinedTime(c.end);
    });
    EXPECT_EQ(component->TrajectoryPos().size(), c.size);
    EXPECT_EQ(Errors().size(), c.error ? 1u : 0u);
  }
  ResetEverything();
  Make([](PhysicPredictionComponent& p) { p.SetDefaultEndCondition(ECondition::FromTimeToTime); });
  EXPECT_THAT(Errors(),
              ElementsAre("PhysicPredictionComponent.OnWake() failed - the path size of FromTimeToTime is negative: -499"));
}

TEST_F(PredictionComponentTest, EachPhysicsStepPredictsAFullPathEndingWhereTheFlightEnds) {
  // With predict on, the physics step fills the array by itself, launching from the object's
  // position with the wanted velocity.
  auto component = Make(
      [](PhysicPredictionComponent& p) {
        p.SetDefaultEndCondition(ECondition::YUnderZero);
        p.SetPredict(true);
        p.SetWantedVelocity({1, 0, 0});
      },
      {0, 1, 0});
  Platform::Headless::Step(1, 0.0f);    // begins
  Platform::Headless::Step(1, c_Step);  // one physics step
  const auto& path = component->TrajectoryPos();
  ASSERT_EQ(path.size(), 300u);
  EXPECT_EQ(path[0], After({0, 1, 0}, {1, 0, 0}, 1));
  // From 1 m up the point falls below 0 within 23 steps; the rest of the array holds where it landed.
  const auto landedAt = static_cast<std::size_t>(std::find_if(path.begin(), path.end(),
                                                              [](const Vector3& p) { return p.y <= 0.0f; }) -
                                                 path.begin());
  ASSERT_LT(landedAt, 300u);
  // Entry 0 is already one step into the flight, so an index is one less than its number of steps.
  EXPECT_EQ(path[landedAt], After({0, 1, 0}, {1, 0, 0}, static_cast<int>(landedAt) + 1));
  EXPECT_EQ(path.back(), path[landedAt]);
}

TEST_F(PredictionComponentTest, TheDelayedFormAdvancesUnrecordedFirst) {
  auto component = Make([](PhysicPredictionComponent& p) {
    p.SetDefaultEndCondition(ECondition::FromTimeToTime);
    p.SetStartDefinedTime(0.1f);
    p.SetDefinedTime(0.2f);
  });
  ASSERT_EQ(component->TrajectoryPos().size(), 6u);
  // The delay of 0.1 s is 5 steps that leave no entry, so the first of the 6 entries is step 6 and
  // the last is step 11.
  component->PredictPhysic(Vector3{0, 10, 0}, Vector3{1, 0, 0}, 0.1f, component->DefaultConditionCheck());
  EXPECT_EQ(component->TrajectoryPos()[0], After({0, 10, 0}, {1, 0, 0}, 6));
  EXPECT_EQ(component->TrajectoryPos()[5], After({0, 10, 0}, {1, 0, 0}, 11));
}

TEST_F(PredictionComponentTest, WithoutAnArrayPredictionsRecordNothing) {
  // The default times give a negative size, so the array is empty. Both the automatic prediction
  // in the physics steps and the direct calls must then cope with having no slot to write to.
  auto component = Make([](PhysicPredictionComponent& p) {
    p.SetDefaultEndCondition(ECondition::FromTimeToTime);
    p.SetPredict(true);
  });
  Platform::Headless::Step(3, c_Step);
  component->PredictPhysic(Vector3{}, Vector3{1, 1, 1}, 10);
  component->PredictPhysic(Vector3{}, Vector3{1, 1, 1}, 0.5f, component->DefaultConditionCheck());
  EXPECT_TRUE(component->TrajectoryPos().empty());
}

TEST_F(PredictionComponentTest, SearchShotsAreCappedAndTheFirstSpeedStaysWithoutTries) {
  struct Case {
    int tries;
    std::size_t bisections;
  };
  // Here a search flies one random shot plus one per try, unlike the static form, which flies one
  // more. Tries are capped at 200, and a negative count acts as 0, in which case the first speed,
  // 7, is the result.
  for (const Case& c : {Case{25, 25}, Case{300, 200}, Case{0, 0}, Case{-4, 0}}) {
    SCOPED_TRACE(c.tries);
    auto component = Make();
    int shots = 0;
    component->SetConditionToCheck([&](const Vector3&, const Vector3&, float t) {
      if (t == 0.0f) ++shots;
      return true;  // every shot lands on its start: never within the tolerance
    });
    component->SetTargetPosition({10, 0, 0});
    component->SetTryCount(c.tries);
    Platform::Headless::QueueRandomFloats({7.0f});
    const Vector3 found = component->PredictVelocityNeeded(Vector3{}, Vector3{1, 0, 0});
    EXPECT_EQ(static_cast<std::size_t>(shots), c.bisections + 1);
    if (c.bisections == 0) {
      EXPECT_EQ(found, (Vector3{7, 0, 0}));
    }
    // The result is also stored as the wanted velocity, the one the automatic prediction launches
    // with.
    EXPECT_EQ(component->ComputedVelocity(), found);
    EXPECT_EQ(component->WantedVelocity(), found);
    // The component's condition refers to the local shot counter, so the component is removed
    // before that counter goes out of scope.
    Platform::Scene::DestroyImmediate(component->GameObject());
  }
}

TEST_F(PredictionComponentTest, TheDefaultsNeverWritePastThePathArray) {
  // DefinedFrame: 200 entries, while a search shot may take m_MaxFrameCount = 300 steps.
  auto component = Make();
  ASSERT_EQ(component->TrajectoryPos().size(), 200u);
  component->SetConditionToCheck([](const Vector3&, const Vector3&, float) { return false; });
  component->SetTargetPosition({10, 0, 0});
  component->SetTryCount(0);
  Platform::Headless::QueueRandomFloats({7.0f});
  component->PredictVelocityNeeded(Vector3{}, Vector3{1, 0, 0});
  ASSERT_EQ(component->TrajectoryPos().size(), 200u);
  // The flight runs on past the array, but entry 199 still holds step 200: later steps are dropped
  // and do not overwrite the last slot.
  EXPECT_EQ(component->TrajectoryPos()[199], After({}, {7, 0, 0}, 200));
}

TEST_F(PredictionComponentTest, ASearchWithoutAConditionLogsAndChangesNothing) {
  auto component = Make();
  // A successful search would overwrite the wanted velocity, so a value set beforehand shows that
  // both failing searches leave it alone.
  component->SetWantedVelocity({1, 2, 3});
  EXPECT_EQ(component->PredictVelocityNeeded(Vector3{}, Vector3{1, 0, 0}), Vector3{});
  EXPECT_EQ(component->PredictVelocityAndSlopeNeeded(Vector3{}), Vector3{});
  EXPECT_EQ(component->WantedVelocity(), (Vector3{1, 2, 3}));
  EXPECT_THAT(Errors(), ElementsAre("PhysicPredictionComponent.PredictVelocityNeeded() failed - no condition to end "
                                    "the flight",
                                    "PhysicPredictionComponent.PredictVelocityAndSlopeNeeded() failed - no condition "
                                    "to end the flight"));
}

TEST_F(PredictionComponentTest, XAfterTargetPosXLooksTowardTheTargetFromTheInitialPosition) {
  auto component = Make([](PhysicPredictionComponent& p) { p.SetDefaultEndCondition(ECondition::XAfterTargetPosX); });
  component->SetInitialPosition({5, 0, 0});
  component->SetTargetPosition({0, 0, 0});
  // The condition reads the component's positions when it is called, not when it is created, so
  // this one object follows the later change of the initial position. Starting from 5, the target
  // at 0 is passed once x <= 0; starting from -5, once x >= 0. Reaching the target exactly counts
  // in both directions.
  const auto condition = component->DefaultConditionCheck();
  EXPECT_FALSE(condition({0.5f, 0, 0}, {}, 0));
  EXPECT_TRUE(condition({0, 0, 0}, {}, 0));
  EXPECT_TRUE(condition({-1, 0, 0}, {}, 0));
  component->SetInitialPosition({-5, 0, 0});
  EXPECT_FALSE(condition({-0.5f, 0, 0}, {}, 0));
  EXPECT_TRUE(condition({0, 0, 0}, {}, 0));
}

}  // namespace

// --- The drawn path -----------------------------------------------------------------------------------------

TEST_F(PredictionComponentTest, TheDrawnPathJoinsEachPointToTheNextInItsColourThenTurnsWhite) {
  Platform::Headless::SetEditor(true);
  const Platform::Color green{0, 1, 0, 1};
  auto component = Make([&](PhysicPredictionComponent& p) {
    p.SetDefinedFrame(4);
    p.SetDrawGizmo(true);
    p.SetColor(green);
  });
  component->PredictPhysic(Vector3{0, 10, 0}, Vector3{1, 0, 0}, 4);
  // Clearing just before the step means that the shapes counted below come from that one step.
  Platform::Headless::ClearDebugShapes();
  Platform::Headless::Step(1, c_Step);
  const auto& path = component->TrajectoryPos();
  ASSERT_EQ(path.size(), 4u);
  const auto shapes = Platform::Headless::DebugShapes();
  // Four points are joined by three lines; no line closes the path from the last point back to the
  // first.
  ASSERT_EQ(shapes.size(), 3u);
  for (std::size_t i = 0; i < shapes.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(shapes[i].Kind, Platform::EDebugShape::Line);
    EXPECT_EQ(shapes[i].ShapeColor, green);
    EXPECT_EQ(shapes[i].From, path[i]);
    EXPECT_EQ(shapes[i].To, path[i + 1]);
  }
  EXPECT_EQ(Platform::Gizmos::GetColor(), (Platform::Color{1, 1, 1, 1}));
}

TEST_F(PredictionComponentTest, NothingIsDrawnWithoutTheFlagOrWithoutAnArray) {
  Platform::Headless::SetEditor(true);
  struct Case {
    std::string name;
    bool draw;
    ECondition condition;
  };
  // The first case has a path array but the flag off; the second has the flag on, but its default
  // times leave it without an array.
  for (const Case& c : {Case{"flag off", false, ECondition::DefinedFrame},
                        Case{"no array", true, ECondition::FromTimeToTime}}) {
    SCOPED_TRACE(c.name);
    ResetEverything();
    Platform::Headless::SetEditor(true);
    Make([&](PhysicPredictionComponent& p) {
      p.SetDrawGizmo(c.draw);
      p.SetDefaultEndCondition(c.condition);
    });
    Platform::Headless::Step(2, c_Step);
    EXPECT_TRUE(Platform::Headless::DebugShapes().empty());
  }
}
