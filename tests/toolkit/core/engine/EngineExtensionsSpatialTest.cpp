// Turning, moving, camera visibility and the vector operations of EngineExtensions.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "platform/math/QuaternionMath.h"
#include "platform/render/Camera.h"
#include "platform/render/Collider.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "tests/support/FreshProcessTest.h"
#include "toolkit/core/engine/EngineExtensions.h"

namespace {

using Platform::ObjectRef;
using Platform::Quaternion;
using Platform::Scene;
using Platform::Vector2;
using Platform::Vector3;
using Platform::Vector4;
using RQTools::EngineExtensions;
using ::testing::EndsWith;

constexpr float c_Pi = 3.1415927f;

// Names a parameterised case after its `name` field.
struct CaseName {
  // One functor serves the parameter structs in this file, as long as they have a name field.
  // GoogleTest needs these names to be unique within a suite and made of letters, digits or
  // underscores.
  template <class P>
  std::string operator()(const ::testing::TestParamInfo<P>& param) const {
    return param.param.name;
  }
};

// Comparing component by component makes a failure show which axis is off. The tolerance applies
// to each axis separately, not to the distance between the points.
void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance = 1e-5f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

void ExpectNear(const Vector2& actual, const Vector2& expected, float tolerance = 1e-5f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
}

class EngineExtensionsSpatialTest : public RQTest::FreshProcessTest {
 protected:
  void SetUp() override {
    FreshProcessTest::SetUp();
    // Tests that do not place the node rely on it starting at the origin without any rotation. The
    // object is made after the base SetUp has run.
    node = Scene::CreateObject("Node");
  }

  // Gives the size of the turn in degrees, not its axis, so tests that care about direction
  // compare the rotated axes as well.
  float TurnedFrom(const Quaternion& before) const { return Platform::Angle(before, node->WorldRotation()); }

  ObjectRef node;
};

// --- Turning --------------------------------------------------------------------------------------------

struct StepCase {
  const char* name;
  Vector3 fromEuler;
  Vector3 toEuler;
  // Whole degrees per call. The int type matters, because it selects the degree overload of
  // RotateTowards, while a float selects the one that takes radians.
  int step;
};

class RotateTowardsStepTest : public EngineExtensionsSpatialTest,
                              public ::testing::WithParamInterface<StepCase> {};

// Each call turns by exactly the step until the target is within it; then the node lands on the target
// itself and stays there: it never passes it.
TEST_P(RotateTowardsStepTest, StepsByTheStepAndLandsExactlyWithoutOvershoot) {
  const StepCase& c = GetParam();
  node->SetWorldRotation(Platform::Euler(c.fromEuler));
  const Quaternion target = Platform::Euler(c.toEuler);
  // Measured from the rotations and not from the Euler numbers, so it is the length of the
  // shortest arc: going from 10 to 350 degrees about y is a turn of 20, not 340.
  const float initial = Platform::Angle(node->WorldRotation(), target);
  // Forty calls outlast the slowest row. Even a half turn at 7 degrees a call would take 26, so
  // the remaining calls check that the node stays on its target.
  for (int k = 1; k <= 40; ++k) {
    EngineExtensions::RotateTowards(node, c.toEuler, c.step);
    // For a turn of 95 degrees with a step of 10, 5 degrees are left after nine calls, and the
    // tenth would give -5, which the maximum turns into 0.
    const float expected = std::max(0.0f, initial - static_cast<float>(k * c.step));
    ASSERT_NEAR(Platform::Angle(node->WorldRotation(), target), expected, 0.02f) << "after step " << k;
    // If rounding leaves the initial angle a hair above a whole number of steps, the expected rest
    // is tiny but not zero at that call, and the exact comparison starts one call later.
    if (expected == 0.0f) {
      ASSERT_EQ(node->WorldRotation(), target) << "after step " << k;
    }
  }
}

// The rows cover a turn that divides evenly, one with a shorter last step, one that crosses zero,
// one about a tilted axis, and a step of 500 that lands on the first call.
INSTANTIATE_TEST_SUITE_P(Cases, RotateTowardsStepTest,
                         ::testing::Values(StepCase{"WholeSteps", {0, 0, 0}, {0, 90, 0}, 10},
                                           StepCase{"LastStepPartial", {0, 0, 0}, {0, 95, 0}, 10},
                                           StepCase{"ShortestArc", {0, 10, 0}, {0, 350, 0}, 3},
                                           StepCase{"Oblique", {30, 0, 0}, {0, 120, 40}, 7},
                                           StepCase{"StepBeyondTheTurn", {0, 0, 0}, {45, 45, 0}, 500}),
                         CaseName{});

TEST_F(EngineExtensionsSpatialTest, RotateTowardsWithoutAPositiveStepStaysPut) {
  const Quaternion start = Platform::Euler(10.0f, 20.0f, 30.0f);
  node->SetWorldRotation(start);
  EngineExtensions::RotateTowards(node, Quaternion::Identity, 0);
  EngineExtensions::RotateTowards(node, Quaternion::Identity, -15);
  // The float literal picks the radian overload, so the negative step is tested in both units.
  EngineExtensions::RotateTowards(node, Vector3{0, 90, 0}, -0.5f);
  // Exact equality is intended: a step that is not positive must leave the stored rotation as it
  // is, without even a rounding change.
  EXPECT_EQ(node->WorldRotation(), start);
}

// The world rotation turns, not the local one: under a turned parent the node ends up turned like the
// target in the world.
TEST_F(EngineExtensionsSpatialTest, RotateTowardsTurnsTheWorldRotation) {
  const ObjectRef parent = Scene::CreateObject("Parent");
  parent->SetWorldRotation(Platform::Euler(0.0f, 90.0f, 0.0f));
  // With false the node keeps its local pose, so it takes on the parent's quarter turn and starts
  // 90 degrees away from the identity in the world.
  node->SetParent(parent, false);
  EngineExtensions::RotateTowards(node, Quaternion::Identity, 360);
  EXPECT_LT(Platform::Angle(node->WorldRotation(), Quaternion::Identity), 0.01f);
  // To stand unturned in the world, the node has to cancel the parent's 90 degrees with a local
  // rotation of the same size.
  EXPECT_NEAR(Platform::Angle(node->LocalRotation(), Quaternion::Identity), 90.0f, 0.01f);
}

// How far one call of each radian form turns from Identity towards a quarter turn about y. The
// quaternion form keeps the fraction of a degree; the others truncate the step to whole degrees.
enum class ERadianForm { Quaternion, Euler, LookAtPosition, LookAtPositionUp, LookAtTarget, LookAtTargetUp };

struct RadianCase {
  const char* name;
  ERadianForm form;
  float radians;
  // The step converted with 180 / pi, cut to whole degrees except in the quaternion form, and
  // limited to the 90 degrees there are to turn.
  float expectedDegrees;
};

class RadianStepTest : public EngineExtensionsSpatialTest,
                       public ::testing::WithParamInterface<RadianCase> {};

TEST_P(RadianStepTest, TurnsByTheConvertedStep) {
  const RadianCase& c = GetParam();
  const Vector3 quarterTurn{0.0f, 90.0f, 0.0f};
  const Vector3 onTheRight{10.0f, 0.0f, 0.0f};  // looking at it is the same quarter turn
  const ObjectRef target = Scene::CreateObject("Target");
  target->SetWorldPosition(onTheRight);
  // All the forms are given the same quarter turn, so differences between the rows come from the
  // conversion of the step. The radians field is a float, which keeps these calls away from the
  // degree overloads.
  switch (c.form) {
    case ERadianForm::Quaternion:
      EngineExtensions::RotateTowards(node, Platform::Euler(quarterTurn), c.radians);
      break;
    case ERadianForm::Euler:
      EngineExtensions::RotateTowards(node, quarterTurn, c.radians);
      break;
    case ERadianForm::LookAtPosition:
      EngineExtensions::SmoothLookAt(node, onTheRight, c.radians);
      break;
    case ERadianForm::LookAtPositionUp:
      EngineExtensions::SmoothLookAt(node, onTheRight, Vector3::Up, c.radians);
      break;
    case ERadianForm::LookAtTarget:
      EngineExtensions::SmoothLookAt(node, target, c.radians);
      break;
    case ERadianForm::LookAtTargetUp:
      EngineExtensions::SmoothLookAt(node, target, Vector3::Up, c.radians);
      break;
  }
  EXPECT_NEAR(TurnedFrom(Quaternion::Identity), c.expectedDegrees, 0.01f);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RadianStepTest,
    ::testing::Values(RadianCase{"QuaternionKeepsTheFraction", ERadianForm::Quaternion, 0.1f, 5.729578f},
                      RadianCase{"QuaternionBelowOneDegree", ERadianForm::Quaternion, 0.0174f, 0.99695f},
                      RadianCase{"EulerTruncates", ERadianForm::Euler, 0.1f, 5.0f},
                      RadianCase{"EulerBelowOneDegree", ERadianForm::Euler, 0.0174f, 0.0f},
                      RadianCase{"EulerJustOverOneDegree", ERadianForm::Euler, 0.0175f, 1.0f},
                      RadianCase{"LookAtTruncates", ERadianForm::LookAtPosition, 0.1f, 5.0f},
                      RadianCase{"LookAtHundredthDoesNotTurn", ERadianForm::LookAtPosition, 0.01f, 0.0f},
                      RadianCase{"LookAtUpHundredthDoesNotTurn", ERadianForm::LookAtPositionUp, 0.01f, 0.0f},
                      RadianCase{"LookAtTargetTruncates", ERadianForm::LookAtTarget, 0.3f, 17.0f},
                      RadianCase{"LookAtTargetHundredthDoesNotTurn", ERadianForm::LookAtTarget, 0.01f, 0.0f},
                      RadianCase{"LookAtTargetUpTruncates", ERadianForm::LookAtTargetUp, 0.2f, 11.0f},
                      RadianCase{"LargeStepReachesTheTarget", ERadianForm::LookAtTarget, 10.0f, 90.0f},
                      RadianCase{"HugeStepSaturates", ERadianForm::Euler, 1e30f, 90.0f},
                      RadianCase{"NaNStepStaysPut", ERadianForm::Euler,
                                 std::numeric_limits<float>::quiet_NaN(), 0.0f}),
    CaseName{});

// With a step large enough, SmoothLookAt points the node's forward at the target's world position, and
// the up direction decides the roll.
TEST_F(EngineExtensionsSpatialTest, SmoothLookAtFacesTheTargetsWorldPositionWithTheGivenUp) {
  // Away from the origin, the direction to look in is the target's position minus the node's.
  // Using the target's position alone would give a wrong heading.
  node->SetWorldPosition({1.0f, 2.0f, 3.0f});
  const ObjectRef holder = Scene::CreateObject("Holder");
  holder->SetWorldPosition({1.0f, 2.0f, 13.0f});
  // Its local position is zero, so only the world position (1, 2, 13) puts it straight ahead of
  // the node along +z.
  const ObjectRef target = Scene::CreateObject("Target", holder);  // at its parent's origin

  EngineExtensions::SmoothLookAt(node, target, Vector3::Right, 360);
  ExpectNear(node->WorldRotation() * Vector3::Forward, Vector3::Forward);
  // The forward axis alone leaves the roll open. Passing Right as the up direction has to roll the
  // node by a quarter turn.
  ExpectNear(node->WorldRotation() * Vector3::Up, Vector3::Right);

  // The target lies straight above the node, so the world's up axis would be parallel to the view
  // direction and could not fix the roll. Forward is given as the up direction instead.
  EngineExtensions::SmoothLookAt(node, Vector3{1.0f, 12.0f, 3.0f}, Vector3::Forward, 360);
  ExpectNear(node->WorldRotation() * Vector3::Forward, Vector3::Up);
  ExpectNear(node->WorldRotation() * Vector3::Up, Vector3::Forward);

  EngineExtensions::SmoothLookAt(node, Vector3{-9.0f, 2.0f, 3.0f}, 360);
  ExpectNear(node->WorldRotation() * Vector3::Forward, -Vector3::Right);
  // This overload takes no up direction, and the result shows that the world's up is used.
  ExpectNear(node->WorldRotation() * Vector3::Up, Vector3::Up);
}

TEST_F(EngineExtensionsSpatialTest, SmoothLookAtTurnsAtMostTheStepPerCall) {
  // For an exact half turn the shortest way round is not unique, so the test measures how far the
  // node turned and not about which axis.
  EngineExtensions::SmoothLookAt(node, Vector3{0.0f, 0.0f, -10.0f}, 30);  // half a turn away
  EXPECT_NEAR(TurnedFrom(Quaternion::Identity), 30.0f, 0.01f);
  EngineExtensions::SmoothLookAt(node, Vector3{0.0f, 0.0f, -10.0f}, 30);
  EXPECT_NEAR(TurnedFrom(Quaternion::Identity), 60.0f, 0.01f);
}

// --- Moving -----------------------------------------------------------------------------------------------

struct MoveCase {
  const char* name;
  Vector3 start;
  Vector3 target;
  // The largest distance for one call, in world units. Zero, negative and NaN values leave the
  // node where it is.
  float delta;
  Vector3 expected;
};

class MoveTowardsTest : public EngineExtensionsSpatialTest, public ::testing::WithParamInterface<MoveCase> {};

TEST_P(MoveTowardsTest, MovesAtMostTheStepAndNeverPast) {
  const MoveCase& c = GetParam();
  node->SetWorldPosition(c.start);
  // In the diagonal row the target is 5 away and the step is 2.5, so the node covers half the way
  // and stops at (1.5, 2, 0). Moving each axis by the step on its own would miss that point.
  EngineExtensions::MoveTowards(node, c.target, c.delta);
  ExpectNear(node->WorldPosition(), c.expected);
}

// Besides partial moves, the rows cover a step equal to the distance, one beyond it, and a start
// on the target, where there is no direction to normalise.
INSTANTIATE_TEST_SUITE_P(
    Cases, MoveTowardsTest,
    ::testing::Values(
        MoveCase{"PartWay", {0, 0, 0}, {10, 0, 0}, 3.0f, {3, 0, 0}},
        MoveCase{"AlongTheDiagonal", {0, 0, 0}, {3, 4, 0}, 2.5f, {1.5f, 2.0f, 0}},
        MoveCase{"ExactlyTheDistance", {1, 1, 1}, {1, 1, 6}, 5.0f, {1, 1, 6}},
        MoveCase{"BeyondTheTarget", {0, 0, 0}, {10, 0, 0}, 20.0f, {10, 0, 0}},
        MoveCase{"AlreadyThere", {2, 2, 2}, {2, 2, 2}, 1.0f, {2, 2, 2}},
        MoveCase{"ZeroStep", {0, 0, 0}, {10, 0, 0}, 0.0f, {0, 0, 0}},
        MoveCase{"NegativeStepDoesNotBackAway", {0, 0, 0}, {10, 0, 0}, -3.0f, {0, 0, 0}},
        MoveCase{"NaNStep", {0, 0, 0}, {10, 0, 0}, std::numeric_limits<float>::quiet_NaN(), {0, 0, 0}}),
    CaseName{});

TEST_F(EngineExtensionsSpatialTest, RepeatedMovesLandExactlyOnTheTargetInTheWorld) {
  const ObjectRef parent = Scene::CreateObject("Parent");
  parent->SetWorldPosition({100.0f, 0.0f, 0.0f});
  // The parent's scale and offset separate local from world units. The target at world z = 10 is
  // local z = 5, so a step applied to the local position would move the node 6 world units instead
  // of 3.
  parent->SetLocalScale({2.0f, 2.0f, 2.0f});
  node->SetParent(parent, false);
  const Vector3 target{100.0f, 0.0f, 10.0f};
  int calls = 0;
  // The exact comparison can end the loop because the last move has to land on the target itself.
  // The limit of 100 calls turns a near miss into a failed count and not an endless loop.
  while (node->WorldPosition() != target && calls < 100) {
    const float before = Platform::Distance(node->WorldPosition(), target);
    EngineExtensions::MoveTowards(node, target, 3.0f);
    ++calls;
    // Checked after each move: the distance must not grow and z must not pass the target, so
    // stepping over it and coming back would be noticed.
    ASSERT_LE(Platform::Distance(node->WorldPosition(), target), before);
    ASSERT_LE(node->WorldPosition().z, target.z + 1e-5f);
  }
  EXPECT_EQ(calls, 4);  // 3, 6, 9, then the last metre
}

TEST_F(EngineExtensionsSpatialTest, TurningOrMovingAMissingObjectThrows) {
  // The reference outlives the object it names, so the calls below receive a reference that is set
  // but whose object is gone.
  const ObjectRef gone = Scene::CreateObject("Gone");
  Scene::DestroyImmediate(gone);
  EXPECT_THROW(EngineExtensions::RotateTowards(gone, Quaternion::Identity, 5), Platform::MissingObjectError);
  EXPECT_THROW(EngineExtensions::SmoothLookAt(gone, Vector3{1, 0, 0}, 5), Platform::MissingObjectError);
  // Here the node exists and the target is the missing one, which has to throw as well.
  EXPECT_THROW(EngineExtensions::SmoothLookAt(node, gone, 5), Platform::MissingObjectError);
  EXPECT_THROW(EngineExtensions::MoveTowards(gone, Vector3{1, 0, 0}, 1.0f), Platform::MissingObjectError);
}

// --- Camera visibility -----------------------------------------------------------------------------------

// An orthographic camera at the origin looking along +z on a 1000 x 500 screen: the view spans x in
// [-10, 10] and y in [-5, 5] at every depth, and those bounds are exact in single precision.
class CanViewTest : public EngineExtensionsSpatialTest {
 protected:
  void SetUp() override {
    EngineExtensionsSpatialTest::SetUp();
    Platform::Headless::SetScreen(1000, 500);
    camera = Scene::CreateObject("Eye")->AddScript<Platform::Camera>();
    camera->SetOrthographic(true);
    // The size is half the height of the view, which gives y from -5 to 5. The screen is twice as
    // wide as high, so x runs from -10 to 10.
    camera->SetOrthographicSize(5.0f);
  }

  Platform::Ref<Platform::Camera> camera;
};

struct PointCase {
  const char* name;
  Vector3 point;
  bool visible;
};

class CanViewPointTest : public CanViewTest, public ::testing::WithParamInterface<PointCase> {};

TEST_P(CanViewPointTest, ViewportBorderCounts) {
  EXPECT_EQ(EngineExtensions::CanView(camera, GetParam().point), GetParam().visible);
}

// Points on the border count as visible, and a thousandth of a unit beyond it does not. In the
// last row the point lies behind the camera at z = -50, yet its x and y are within the view and
// depth is not checked.
INSTANTIATE_TEST_SUITE_P(
    Cases, CanViewPointTest,
    ::testing::Values(PointCase{"Centre", {0, 0, 5}, true}, PointCase{"RightBorder", {10, 0, 5}, true},
                      PointCase{"LeftBorder", {-10, 0, 5}, true}, PointCase{"TopBorder", {0, 5, 5}, true},
                      PointCase{"BottomBorder", {0, -5, 5}, true}, PointCase{"Corner", {10, -5, 5}, true},
                      PointCase{"JustRight", {10.001f, 0, 5}, false},
                      PointCase{"JustBelow", {0, -5.001f, 5}, false},
                      PointCase{"BehindIsNotTested", {3, 2, -50}, true}),
    CaseName{});

// The box is given by its centre and half sizes, and the tested points are the centre moved by one
// half size along a single axis. With centre x = 12 and half size 2, the left face point is at 10,
// on the border; with 1.9 it is at 10.1, outside.
TEST_F(CanViewTest, BoxIsSeenWhenOneOfItsSixFacePointsIs) {
  EXPECT_TRUE(EngineExtensions::CanView(camera, Vector3{12, 0, 5}, Vector3{2, 0, 0}));      // (10, 0, 5)
  EXPECT_FALSE(EngineExtensions::CanView(camera, Vector3{12, 0, 5}, Vector3{1.9f, 0, 0}));  // not quite
  EXPECT_TRUE(EngineExtensions::CanView(camera, Vector3{0, 9, 5}, Vector3{0, 4, 0}));       // (0, 5, 5)
  // The corners are not tested: this box overlaps the view's corner with every face point outside.
  EXPECT_FALSE(EngineExtensions::CanView(camera, Vector3{11, 6, 5}, Vector3{1.5f, 1.5f, 0}));
  // Depth changes nothing in an orthographic view.
  EXPECT_FALSE(EngineExtensions::CanView(camera, Vector3{12, 0, 5}, Vector3{0, 0, 100}));
}

// The collider's world bounds already hold the object's position: it is not added a second time.
TEST_F(CanViewTest, ColliderIsTestedThroughItsWorldBounds) {
  const ObjectRef crate = Scene::CreateObject("Crate");
  crate->SetWorldPosition({6.0f, 0.0f, 5.0f});
  auto box = crate->AddScript<Platform::BoxCollider>();
  // The half width is 1, so the crate at x = 6 spans 5 to 7 and is in view. Adding its position
  // twice would put it at 11 to 13.
  box->SetSize({2.0f, 1.0f, 1.0f});
  EXPECT_TRUE(EngineExtensions::CanView(camera, Platform::Ref<Platform::Collider>(box)));  // 12 with twice

  // Now the bounds run from 11 to 13, so no face point is within the limit of 10.
  crate->SetWorldPosition({12.0f, 0.0f, 5.0f});
  EXPECT_FALSE(EngineExtensions::CanView(camera, Platform::Ref<Platform::Collider>(box)));
  crate->SetLocalScale({4.0f, 1.0f, 1.0f});  // half width 4: the left face is at x = 8
  EXPECT_TRUE(EngineExtensions::CanView(camera, Platform::Ref<Platform::Collider>(box)));
}

// --- Vectors: normalisation and normals ------------------------------------------------------------------

TEST_F(EngineExtensionsSpatialTest, NormalizedSafeNormalisesAboveTheThreshold) {
  ExpectNear(EngineExtensions::NormalizedSafe(Vector2{3, 4}, true), {0.6f, 0.8f}, 1e-6f);
  ExpectNear(EngineExtensions::NormalizedSafe(Vector3{0, -2, 0}, true), {0, -1, 0}, 1e-6f);
  // The squared length of four ones is 4, so the length is 2 and the components become 0.5.
  const Vector4 v4 = EngineExtensions::NormalizedSafe(Vector4{1, 1, 1, 1}, true);
  EXPECT_FLOAT_EQ(v4.x, 0.5f);
  EXPECT_FLOAT_EQ(v4.w, 0.5f);
  // Squared length 1e-8 is above 1e-9: normalised, although the platform's Normalized gives zero.
  ExpectNear(EngineExtensions::NormalizedSafe(Vector2{1e-4f, 0}, true), {1, 0}, 1e-6f);
  // Logging was requested in the calls above, so the empty console shows that a vector over the
  // threshold produces no message.
  EXPECT_TRUE(ConsoleTexts().empty());
}

struct ZeroCase {
  const char* name;
  // Wraps the call and the comparison with zero, which hides the vector type and lets one test
  // body serve two, three and four components.
  std::function<bool(bool logError)> normalizesToZero;
  const char* message;
};

class NormalizedSafeZeroTest : public EngineExtensionsSpatialTest,
                               public ::testing::WithParamInterface<ZeroCase> {};

TEST_P(NormalizedSafeZeroTest, GivesZeroAndLogsOnlyWhenAsked) {
  // The silent call goes first. The single console entry expected after the second call therefore
  // belongs to the one that asked for logging.
  EXPECT_TRUE(GetParam().normalizesToZero(false));
  EXPECT_TRUE(ConsoleTexts().empty());
  EXPECT_TRUE(GetParam().normalizesToZero(true));
  const auto entries = Platform::Headless::ConsoleEntries();
  ASSERT_EQ(entries.size(), 1u);
  // The entry has the plain console level even though its text contains "Error".
  EXPECT_EQ(entries[0].Level, Platform::ELogLevel::Plain);
  // Only the end is compared, which leaves the part in front of " - Error - " open. The messages
  // begin with a space of their own, so two spaces follow the dash.
  EXPECT_THAT(entries[0].Text, EndsWith(std::string(" - Error - ") + GetParam().message));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NormalizedSafeZeroTest,
    ::testing::Values(
        ZeroCase{"Vector2Zero",
                 [](bool log) { return EngineExtensions::NormalizedSafe(Vector2{}, log) == Vector2{}; },
                 " Trying to normalize a Vector2.zero!"},
        ZeroCase{"Vector2AtTheThreshold",
                 [](bool log) {
                   // The squared length is 9e-10, just under the limit of 1e-9, so the vector
                   // counts as zero although its x is not.
                   return EngineExtensions::NormalizedSafe(Vector2{3e-5f, 0}, log) == Vector2{};
                 },
                 " Trying to normalize a Vector2.zero!"},
        ZeroCase{"Vector3Tiny",
                 [](bool log) {
                   // Two components of 1e-5 give a squared length of 2e-10, which is under the
                   // limit too.
                   return EngineExtensions::NormalizedSafe(Vector3{1e-5f, 1e-5f, 0}, log) == Vector3{};
                 },
                 " Trying to normalize Vector3.zero!"},
        ZeroCase{"Vector4Zero",
                 [](bool log) { return EngineExtensions::NormalizedSafe(Vector4{}, log) == Vector4{}; },
                 " Trying to normalize Vector4.zero!"}),
    CaseName{});

struct NormalCase {
  const char* name;
  // A plain function pointer, so a row can name the function for its plane directly and the test
  // body stays the same for all three.
  Vector3 (*normal)(const Vector3&);
  Vector3 input;
  Vector3 expected;
};

class PlaneNormalTest : public EngineExtensionsSpatialTest,
                        public ::testing::WithParamInterface<NormalCase> {};

TEST_P(PlaneNormalTest, TurnsTheUnitVectorAQuarterInItsPlane) {
  const NormalCase& c = GetParam();
  ExpectNear(c.normal(c.input), c.expected, 1e-6f);
  // This holds for the rows with a zero vector too: the normals return zero for it without
  // logging.
  EXPECT_TRUE(ConsoleTexts().empty());
}

// In the XZ plane the turn takes (x, z) to (-z, x). The input is normalised with all three
// components before that: (0, 3, 4) becomes (0, 0.6, 0.8), and the result is (-0.8, 0, 0), which
// is shorter than a unit vector because y still counted towards the length.
INSTANTIATE_TEST_SUITE_P(
    Cases, PlaneNormalTest,
    ::testing::Values(NormalCase{"XZOfX", &EngineExtensions::NormalXZ, {2, 0, 0}, {0, 0, 1}},
                      NormalCase{"XZOfZ", &EngineExtensions::NormalXZ, {0, 0, 3}, {-1, 0, 0}},
                      NormalCase{"XZIgnoresNothing", &EngineExtensions::NormalXZ, {0, 3, 4}, {-0.8f, 0, 0}},
                      NormalCase{"XYOfY", &EngineExtensions::NormalXY, {0, 5, 0}, {-1, 0, 0}},
                      NormalCase{"XYOfX", &EngineExtensions::NormalXY, {4, 0, 0}, {0, 1, 0}},
                      NormalCase{"YZOfZ", &EngineExtensions::NormalYZ, {0, 0, 2}, {0, -1, 0}},
                      NormalCase{"YZOfY", &EngineExtensions::NormalYZ, {0, 7, 0}, {0, 0, 1}},
                      NormalCase{"XZOfZero", &EngineExtensions::NormalXZ, {0, 0, 0}, {0, 0, 0}},
                      NormalCase{"YZOfZero", &EngineExtensions::NormalYZ, {0, 0, 0}, {0, 0, 0}}),
    CaseName{});

// --- Vectors: angles ---------------------------------------------------------------------------------------

struct AngleCase {
  const char* name;
  // Computed while the table of cases is built, before the fixture of a case is set up. The
  // functions called in the rows therefore cannot rely on anything that SetUp prepares.
  float actual;
  float expected;
};

class AngleForwardTest : public EngineExtensionsSpatialTest,
                         public ::testing::WithParamInterface<AngleCase> {};

TEST_P(AngleForwardTest, ReadsTheAngleInItsPlaneAndUnit) {
  EXPECT_NEAR(GetParam().actual, GetParam().expected, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AngleForwardTest,
    ::testing::Values(AngleCase{"DegUp", EngineExtensions::ToDeg(Vector2{0, 2}), 90.0f},
                      AngleCase{"DegDown", EngineExtensions::ToDeg(Vector2{0, -2}), -90.0f},
                      AngleCase{"DegLeft", EngineExtensions::ToDeg(Vector2{-1, 0}), 180.0f},
                      AngleCase{"RadUp", EngineExtensions::ToRad(Vector2{0, 1}), c_Pi / 2},
                      AngleCase{"DegXYDiagonal", EngineExtensions::ToDegXY(Vector3{1, 1, 0}), 45.0f},
                      AngleCase{"RadXYOfAVector2", EngineExtensions::ToRadXY(Vector2{0, 3}), c_Pi / 2},
                      AngleCase{"DegXZOfX", EngineExtensions::ToDegXZ(Vector3{1, 5, 0}), 90.0f},
                      AngleCase{"DegXZOfMinusX", EngineExtensions::ToDegXZ(Vector3{-2, 0, 0}), -90.0f},
                      AngleCase{"RadXZBehind", EngineExtensions::ToRadXZ(Vector3{0, 0, -1}), c_Pi},
                      AngleCase{"DegOfATinyVector", EngineExtensions::ToDeg(Vector2{0, 0.01f}), 0.0f}),
    CaseName{});

TEST_F(EngineExtensionsSpatialTest, AngleVectorsStartFromTheirPlanesReferenceAxis) {
  ExpectNear(EngineExtensions::ToDegVector2(90.0f), {0, 1});
  ExpectNear(EngineExtensions::ToRadVector2(c_Pi), {-1, 0});
  // The rotation goes from +x towards +y and keeps the length, so (0, 2) ends at (-2, 0) and not
  // at a unit vector.
  ExpectNear(EngineExtensions::RotateDeg(Vector2{0, 2}, 90.0f), {-2, 0});
  ExpectNear(EngineExtensions::RotateRad(Vector2{1, 0}, -c_Pi / 2), {0, -1});
  ExpectNear(EngineExtensions::ToDegVector3XY(90.0f), {0, 1, 0});
  ExpectNear(EngineExtensions::ToRadVector3XY(c_Pi / 2), {0, 1, 0});
  // Zero degrees in the XZ plane is the forward axis, unlike the XY makers, which start at +x.
  ExpectNear(EngineExtensions::ToDegVector3XZ(0.0f), {0, 0, 1});
  ExpectNear(EngineExtensions::ToDegVector3XZ(90.0f), {1, 0, 0});
  ExpectNear(EngineExtensions::ToRadVector3XZ(-c_Pi / 2), {-1, 0, 0});
  // The angle readers undo the vector makers.
  for (const float degrees : {-135.0f, -30.0f, 10.0f, 100.0f, 179.0f}) {
    // The samples stay between -180 and 180 because the readers answer in that range; 225 would
    // come back as -135 and fail the comparison.
    EXPECT_NEAR(EngineExtensions::ToDeg(EngineExtensions::ToDegVector2(degrees)), degrees, 1e-3f);
    EXPECT_NEAR(EngineExtensions::ToDegXY(EngineExtensions::ToDegVector3XY(degrees)), degrees, 1e-3f);
    EXPECT_NEAR(EngineExtensions::ToDegXZ(EngineExtensions::ToDegVector3XZ(degrees)), degrees, 1e-3f);
  }
}

// --- Vectors: comparisons ----------------------------------------------------------------------------------

struct CompareCase {
  const char* name;
  // Evaluated when the table is built, like the angle rows, so the test body only compares two
  // stored values.
  bool actual;
  bool expected;
};

class VectorCompareTest : public EngineExtensionsSpatialTest,
                          public ::testing::WithParamInterface<CompareCase> {};

TEST_P(VectorCompareTest, ComparesEveryComponent) {
  EXPECT_EQ(GetParam().actual, GetParam().expected);
}

// The smallest positive float. Near zero a bound relative to the operands shrinks to nothing, so
// these rows measure the fixed floor of Approximately in units of this value.
constexpr float c_Denormal = std::numeric_limits<float>::denorm_min();
// Comparisons with NaN are false, so a NaN component has to fail even with a precision of 1e9.
constexpr float c_NaN = std::numeric_limits<float>::quiet_NaN();

// MoreOrLessEquals includes its limit: differences of exactly 0.25 pass, and the values used have
// exact binary forms, so rounding does not blur the border. The bound of Approximately grows with
// the operands: a gap of 1 passes at 1e7, while a gap of 2 fails at 1e6. At zero, a gap of seven
// of the smallest floats passes and eight does not.
INSTANTIATE_TEST_SUITE_P(
    Cases, VectorCompareTest,
    ::testing::Values(
        CompareCase{"WithinPrecision2",
                    EngineExtensions::MoreOrLessEquals(Vector2{1, 2}, Vector2{1.25f, 1.75f}, 0.25f), true},
        CompareCase{"BeyondPrecisionOnY2",
                    EngineExtensions::MoreOrLessEquals(Vector2{1, 2}, Vector2{1, 2.5f}, 0.25f), false},
        CompareCase{"BeyondPrecisionOnZ3",
                    EngineExtensions::MoreOrLessEquals(Vector3{0, 0, 0}, Vector3{0, 0, 0.5f}, 0.25f), false},
        CompareCase{"BeyondPrecisionOnW4",
                    EngineExtensions::MoreOrLessEquals(Vector4{0, 0, 0, 0}, Vector4{0, 0, 0, -0.5f}, 0.25f),
                    false},
        CompareCase{"Within4",
                    EngineExtensions::MoreOrLessEquals(Vector4{1, 1, 1, 1}, Vector4{1, 1, 1, 1.5f}, 0.5f),
                    true},
        CompareCase{"NaNIsNeverClose",
                    EngineExtensions::MoreOrLessEquals(Vector3{c_NaN, 0, 0}, Vector3{}, 1e9f), false},
        CompareCase{"ApproxRelative", EngineExtensions::Approximately(Vector2{1, 1}, Vector2{1.0000001f, 1}),
                    true},
        CompareCase{"ApproxTooFar", EngineExtensions::Approximately(Vector2{1, 1}, Vector2{1.00001f, 1}),
                    false},
        CompareCase{"ApproxScalesWithSize",
                    EngineExtensions::Approximately(Vector3{1e7f, 0, 0}, Vector3{1e7f + 1, 0, 0}), true},
        CompareCase{"ApproxWithinTheRelativeBound",
                    EngineExtensions::Approximately(Vector3{1e6f, 0, 0}, Vector3{1e6f + 0.5f, 0, 0}), true},
        CompareCase{"ApproxBeyondTheRelativeBound",
                    EngineExtensions::Approximately(Vector3{1e6f, 0, 0}, Vector3{1e6f + 2, 0, 0}), false},
        CompareCase{"ApproxZeros", EngineExtensions::Approximately(Vector4{}, Vector4{}), true},
        CompareCase{"ApproxSevenDenormals", EngineExtensions::Approximately(0.0f, 7 * c_Denormal), true},
        CompareCase{"ApproxEightDenormalsIsOut", EngineExtensions::Approximately(0.0f, 8 * c_Denormal),
                    false},
        CompareCase{"ApproxChecksW",
                    EngineExtensions::Approximately(Vector4{0, 0, 0, 1}, Vector4{0, 0, 0, 2}), false}),
    CaseName{});

// --- Vectors: component edits ------------------------------------------------------------------------------

TEST_F(EngineExtensionsSpatialTest, ComponentEditsKeepTheOtherComponentsInPlace) {
  // The components within a vector all differ, so a result that takes the wrong one or swaps two
  // cannot match.
  const Vector2 a{1, 2};
  const Vector3 b{1, 2, 3};
  const Vector4 c{1, 2, 3, 4};
  // Exact equality works here because the edits copy components or set them to zero, and the
  // products below are of small whole numbers.
  EXPECT_EQ(EngineExtensions::NoX(a), (Vector2{0, 2}));
  EXPECT_EQ(EngineExtensions::NoY(a), (Vector2{1, 0}));
  EXPECT_EQ(EngineExtensions::NoX(b), (Vector3{0, 2, 3}));
  EXPECT_EQ(EngineExtensions::NoY(b), (Vector3{1, 0, 3}));
  EXPECT_EQ(EngineExtensions::NoZ(b), (Vector3{1, 2, 0}));
  EXPECT_EQ(EngineExtensions::NoX(c), (Vector4{0, 2, 3, 4}));
  EXPECT_EQ(EngineExtensions::NoY(c), (Vector4{1, 0, 3, 4}));
  EXPECT_EQ(EngineExtensions::NoZ(c), (Vector4{1, 2, 0, 4}));
  EXPECT_EQ(EngineExtensions::NoW(c), (Vector4{1, 2, 3, 0}));
  // The two letters name the axes that receive x and y, in that order, and the remaining axis
  // becomes zero.
  EXPECT_EQ(EngineExtensions::ToVector3XY(a), (Vector3{1, 2, 0}));
  EXPECT_EQ(EngineExtensions::ToVector3XZ(a), (Vector3{1, 0, 2}));
  EXPECT_EQ(EngineExtensions::ToVector3YZ(a), (Vector3{0, 1, 2}));
  EXPECT_EQ(EngineExtensions::XY(b), (Vector2{1, 2}));
  // Goes the other way and picks the named components, so z of the input becomes y of the result.
  EXPECT_EQ(EngineExtensions::XZ(b), (Vector2{1, 3}));
  EXPECT_EQ(EngineExtensions::YZ(b), (Vector2{2, 3}));
  // The product is taken per component, (1 * 3, 2 * -1), and is neither a dot nor a cross product.
  EXPECT_EQ(EngineExtensions::Multiply(a, Vector2{3, -1}), (Vector2{3, -2}));
  EXPECT_EQ(EngineExtensions::Multiply(b, Vector3{2, 0, -1}), (Vector3{2, 0, -3}));
  EXPECT_EQ(EngineExtensions::Multiply(c, Vector4{1, 2, 3, 4}), (Vector4{1, 4, 9, 16}));
}

}  // namespace
