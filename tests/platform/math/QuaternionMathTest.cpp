// Rotation maths where it goes wrong: the order and direction of Euler angles, the choice of triple read
// back (wrapping, pitch past a right angle, gimbal lock), look rotations with their up, the shortest arc
// in every interpolation, and rotate-towards never passing its target.

#include <gmock/gmock.h>

#include <cmath>
#include <limits>
#include <ostream>
#include <string>

#include "platform/math/QuaternionMath.h"
#include "tests/platform/PlatformTest.h"
#include "tests/platform/ValueMatchers.h"

namespace PlatformTests {
namespace {

using Platform::Quaternion;
using Platform::Vector3;

constexpr float c_AngleTolerance = 2e-3f;  // degrees
const float c_NaN = std::numeric_limits<float>::quiet_NaN();

Quaternion Negated(const Quaternion& q) {
  return {-q.x, -q.y, -q.z, -q.w};
}

// The difference of two angles in degrees, modulo 360, in [0, 180].
float AngleGap(float a, float b) {
  const float gap = std::fmod(std::fabs(a - b), 360.0f);
  return gap > 180.0f ? 360.0f - gap : gap;
}

MATCHER_P(AnglesNear, expected, "Euler angles near " + ::testing::PrintToString(expected)) {
  const Vector3 e = expected;
  return AngleGap(arg.x, e.x) <= c_AngleTolerance && AngleGap(arg.y, e.y) <= c_AngleTolerance &&
         AngleGap(arg.z, e.z) <= c_AngleTolerance;
}

MATCHER(IsUnit, "a unit quaternion") {
  return std::fabs(Platform::Dot(arg, arg) - 1.0f) <= 1e-5f;
}

// --- Euler angles ---------------------------------------------------------------------------------------

TEST(EulerTest, TurnsAboutZThenXThenYAboutTheWorldAxes) {
  // Each axis on its own: its direction of turn.
  EXPECT_THAT(Platform::Euler(0.0f, 90.0f, 0.0f) * Vector3::Forward, IsNear(Vector3::Right));
  EXPECT_THAT(Platform::Euler(90.0f, 0.0f, 0.0f) * Vector3::Forward, IsNear(-Vector3::Up));
  EXPECT_THAT(Platform::Euler(0.0f, 0.0f, 90.0f) * Vector3::Right, IsNear(Vector3::Up));
  // x then y: Up goes to Forward, then to Right. Turning about y first would leave Up on Forward.
  EXPECT_THAT(Platform::Euler(90.0f, 90.0f, 0.0f) * Vector3::Up, IsNear(Vector3::Right));
  // z then x: Right goes to Up, then to Forward. Turning about x first would leave Right on Up.
  EXPECT_THAT(Platform::Euler(90.0f, 0.0f, 90.0f) * Vector3::Right, IsNear(Vector3::Forward));
  EXPECT_THAT(Platform::Euler(Vector3{10.0f, 20.0f, 30.0f}),
              RotatesLike(AboutAxis(Vector3::Up, 20.0f) * AboutAxis(Vector3::Right, 10.0f) *
                          AboutAxis(Vector3::Forward, 30.0f)));
}

TEST(EulerTest, DegenerateAnglesCountAsZero) {
  EXPECT_THAT(Platform::Euler(c_NaN, 90.0f, std::numeric_limits<float>::infinity()),
              RotatesLike(AboutAxis(Vector3::Up, 90.0f)));
}

struct EulerCase {
  std::string Name;
  Vector3 Degrees;
  Vector3 ReadBack;  // the triple EulerAngles gives for the rotation

  friend void PrintTo(const EulerCase& c, std::ostream* out) { *out << c.Name; }
};

class EulerRoundTripTest : public ::testing::TestWithParam<EulerCase> {};

TEST_P(EulerRoundTripTest, ReadsBackTheCanonicalTripleOfTheSameRotation) {
  const EulerCase& c = GetParam();
  const Quaternion rotation = Platform::Euler(c.Degrees);
  const Vector3 read = Platform::EulerAngles(rotation);
  EXPECT_THAT(read, AnglesNear(c.ReadBack));
  for (const float angle : {read.x, read.y, read.z}) {
    EXPECT_GE(angle, 0.0f);
    EXPECT_LT(angle, 360.0f);
  }
  EXPECT_THAT(Platform::Euler(read), RotatesLike(rotation));
  // Not a unit quaternion, and the same rotation with the other sign: the same angles.
  const Quaternion scaled{rotation.x * 3.0f, rotation.y * 3.0f, rotation.z * 3.0f, rotation.w * 3.0f};
  EXPECT_THAT(Platform::EulerAngles(scaled), AnglesNear(c.ReadBack));
  EXPECT_THAT(Platform::EulerAngles(Negated(rotation)), AnglesNear(c.ReadBack));
}

INSTANTIATE_TEST_SUITE_P(
    Table, EulerRoundTripTest,
    ::testing::Values(EulerCase{"Zero", {0, 0, 0}, {0, 0, 0}}, EulerCase{"PitchOnly", {30, 0, 0}, {30, 0, 0}},
                      EulerCase{"YawOnly", {0, 135, 0}, {0, 135, 0}},
                      EulerCase{"RollOnly", {0, 0, 300}, {0, 0, 300}},
                      EulerCase{"AllThree", {10, 20, 30}, {10, 20, 30}},
                      EulerCase{"PitchUpward", {320, 200, 100}, {320, 200, 100}},
                      EulerCase{"NegativeAnglesWrap", {-30, -45, -60}, {330, 315, 300}},
                      EulerCase{"WholeTurnsWrap", {370, 725, -1080}, {10, 5, 0}},
                      EulerCase{"JustBelowAWholeTurn", {359.5f, 359.5f, 359.5f}, {359.5f, 359.5f, 359.5f}},
                      // Past a right angle the other triple, (180 - x, y + 180, z + 180), is given.
                      EulerCase{"PitchPastAQuarter", {120, 0, 0}, {60, 180, 180}},
                      EulerCase{"PitchPastAQuarterTurned", {100, 30, 40}, {80, 210, 220}},
                      // Gimbal lock: z is 0 and y carries y - z (pitch down) or y + z (pitch up).
                      EulerCase{"PitchedStraightDown", {90, 30, 0}, {90, 30, 0}},
                      EulerCase{"PitchedStraightDownRolled", {90, 30, 20}, {90, 10, 0}},
                      EulerCase{"PitchedStraightUpRolled", {270, 45, 10}, {270, 55, 0}}),
    CaseName{});

TEST(EulerTest, ReadingADegenerateQuaternionGivesZeroAngles) {
  EXPECT_EQ(Platform::EulerAngles(Quaternion{}), Vector3::Zero);
  EXPECT_EQ(Platform::EulerAngles(Quaternion{c_NaN, 0.0f, 0.0f, 1.0f}), Vector3::Zero);
}

// --- Angle and axis -------------------------------------------------------------------------------------

TEST(AngleAxisTest, TurnsByTheAngleAboutTheNormalisedAxis) {
  EXPECT_THAT(Platform::AngleAxis(90.0f, Vector3::Up) * Vector3::Forward, IsNear(Vector3::Right));
  EXPECT_THAT(Platform::AngleAxis(90.0f, Vector3{0.0f, 5.0f, 0.0f}), RotatesLike(Platform::Euler(0, 90, 0)));
  const Vector3 axis = Platform::Normalized(Vector3{1.0f, -2.0f, 3.0f});
  EXPECT_THAT(Platform::AngleAxis(77.0f, axis * 4.0f), RotatesLike(AboutAxis(axis, 77.0f)));
  EXPECT_THAT(Platform::AngleAxis(-77.0f, axis), RotatesLike(AboutAxis(axis, -77.0f)));
  EXPECT_THAT(Platform::AngleAxis(90.0f + 3600.0f, Vector3::Right),
              RotatesLike(AboutAxis(Vector3::Right, 90)));
  EXPECT_THAT(Platform::AngleAxis(77.0f, axis), IsUnit());
}

TEST(AngleAxisTest, AZeroAxisOrABadAngleGivesIdentity) {
  EXPECT_EQ(Platform::AngleAxis(45.0f, Vector3::Zero), Quaternion::Identity);
  EXPECT_EQ(Platform::AngleAxis(45.0f, Vector3{1e-7f, 0.0f, 0.0f}), Quaternion::Identity);
  EXPECT_THAT(Platform::AngleAxis(c_NaN, Vector3::Up), RotatesLike(Quaternion::Identity));
}

// --- Look rotation and from-to --------------------------------------------------------------------------

class LookRotationTest : public ::testing::TestWithParam<Vector3> {};

// The result looks along the direction, keeps its up on the side of the world's up and its right
// along Cross(Up, forward), whatever the length of the forward.
TEST_P(LookRotationTest, LooksAlongTheDirectionWithUpKeptUp) {
  const Vector3 forward = GetParam();
  const Quaternion look = Platform::LookRotation(forward);
  EXPECT_THAT(look, IsUnit());
  EXPECT_THAT(look * Vector3::Forward, IsNear(Platform::Normalized(forward)));
  EXPECT_THAT(look * Vector3::Right, IsNear(Platform::Normalized(Platform::Cross(Vector3::Up, forward))));
  EXPECT_GT(Platform::Dot(look * Vector3::Up, Vector3::Up), 0.0f);
}

INSTANTIATE_TEST_SUITE_P(Directions, LookRotationTest,
                         ::testing::Values(Vector3{0, 0, 1}, Vector3{0, 0, -3}, Vector3{1, 0, 0},
                                           Vector3{-2, 0, 0}, Vector3{1, 1, 1}, Vector3{0.3f, -0.8f, -0.2f},
                                           Vector3{0.0f, 10.0f, 0.01f}));

TEST(LookRotationSpecialTest, ForwardIsIdentityAndBackwardTurnsAboutUp) {
  EXPECT_THAT(Platform::LookRotation(Vector3::Forward), RotatesLike(Quaternion::Identity));
  // Half a turn about y, not about x: the camera does not end upside down.
  EXPECT_THAT(Platform::LookRotation(-Vector3::Forward), RotatesLike(AboutAxis(Vector3::Up, 180.0f)));
}

TEST(LookRotationSpecialTest, AGivenUpIsFollowed) {
  const Quaternion look = Platform::LookRotation(Vector3::Forward, Vector3::Right);
  EXPECT_THAT(look * Vector3::Up, IsNear(Vector3::Right));
  EXPECT_THAT(look * Vector3::Forward, IsNear(Vector3::Forward));
}

TEST(LookRotationSpecialTest, DegenerateDirectionsHaveDefinedAnswers) {
  EXPECT_EQ(Platform::LookRotation(Vector3::Zero), Quaternion::Identity);
  // Along the up: no side to take; the shortest turn from Forward is used.
  const Quaternion up = Platform::LookRotation(Vector3{0.0f, 2.0f, 0.0f});
  EXPECT_THAT(up, IsUnit());
  EXPECT_THAT(up * Vector3::Forward, IsNear(Vector3::Up));
  EXPECT_THAT(Platform::LookRotation(Vector3::Right, Vector3::Zero) * Vector3::Forward,
              IsNear(Vector3::Right));
}

TEST(FromToRotationTest, TurnsOneDirectionOntoTheOther) {
  EXPECT_THAT(Platform::FromToRotation(Vector3::Right, Vector3::Up),
              RotatesLike(AboutAxis(Vector3::Forward, 90)));
  const Vector3 from{1.0f, 2.0f, -1.0f};
  const Vector3 to{-3.0f, 0.5f, 2.0f};
  EXPECT_THAT(Platform::FromToRotation(from, to) * Platform::Normalized(from),
              IsNear(Platform::Normalized(to)));
  // Opposite directions: half a turn about some perpendicular axis.
  for (const Vector3& direction : {Vector3::Right, Vector3::Up, Vector3{1.0f, 1.0f, 0.0f}}) {
    const Quaternion flip = Platform::FromToRotation(direction, -direction);
    EXPECT_THAT(flip, IsUnit());
    EXPECT_THAT(flip * Platform::Normalized(direction), IsNear(-Platform::Normalized(direction)));
  }
  EXPECT_EQ(Platform::FromToRotation(Vector3::Zero, Vector3::Up), Quaternion::Identity);
}

// --- Angle between rotations ----------------------------------------------------------------------------

TEST(RotationAngleTest, MeasuresTheSmallestTurn) {
  EXPECT_NEAR(Platform::Angle(Quaternion::Identity, AboutAxis(Vector3::Up, 30.0f)), 30.0f, c_AngleTolerance);
  EXPECT_NEAR(Platform::Angle(AboutAxis(Vector3::Up, 10.0f), AboutAxis(Vector3::Up, 50.0f)), 40.0f,
              c_AngleTolerance);
  // 270 one way is 90 the other.
  EXPECT_NEAR(Platform::Angle(Quaternion::Identity, AboutAxis(Vector3::Up, 270.0f)), 90.0f, c_AngleTolerance);
  // Quarter turns about two perpendicular axes are 120 degrees apart.
  EXPECT_NEAR(Platform::Angle(AboutAxis(Vector3::Up, 90.0f), AboutAxis(Vector3::Right, 90.0f)), 120.0f,
              c_AngleTolerance);
  const Quaternion q = Platform::Euler(10.0f, 20.0f, 30.0f);
  EXPECT_NEAR(Platform::Angle(q, Negated(q)), 0.0f, c_AngleTolerance);
}

// --- Slerp ----------------------------------------------------------------------------------------------

TEST(SlerpTest, MovesAtConstantAngularSpeedAlongTheShortestArc) {
  const Quaternion wide = AboutAxis(Vector3::Up, 170.0f);
  // A normalised linear blend would be at about 29 degrees a quarter of the way along so wide an arc.
  EXPECT_THAT(Platform::Slerp(Quaternion::Identity, wide, 0.25f), RotatesLike(AboutAxis(Vector3::Up, 42.5f)));
  EXPECT_THAT(Platform::Slerp(Quaternion::Identity, wide, 0.5f), RotatesLike(AboutAxis(Vector3::Up, 85.0f)));
  // The same end rotation given with the other sign: still the short way round.
  EXPECT_THAT(Platform::Slerp(Quaternion::Identity, Negated(AboutAxis(Vector3::Up, 90.0f)), 0.5f),
              RotatesLike(AboutAxis(Vector3::Up, 45.0f)));
  // Very close ends take the linear branch and stay unit.
  const Quaternion close = AboutAxis(Vector3::Up, 1e-4f);
  EXPECT_THAT(Platform::Slerp(Quaternion::Identity, close, 0.5f), IsUnit());
}

TEST(SlerpTest, TheFractionIsClamped) {
  const Quaternion a = Platform::Euler(10.0f, 0.0f, 0.0f);
  const Quaternion b = Platform::Euler(0.0f, 80.0f, 0.0f);
  EXPECT_THAT(Platform::Slerp(a, b, -1.0f), RotatesLike(a));
  EXPECT_THAT(Platform::Slerp(a, b, 0.0f), RotatesLike(a));
  EXPECT_THAT(Platform::Slerp(a, b, 1.0f), RotatesLike(b));
  EXPECT_THAT(Platform::Slerp(a, b, 2.0f), RotatesLike(b));
  EXPECT_THAT(Platform::Slerp(a, b, c_NaN), RotatesLike(a));
}

// --- Rotate towards -------------------------------------------------------------------------------------

TEST(RotateTowardsTest, TurnsByTheStepAlongTheShortestArc) {
  const Quaternion target = AboutAxis(Vector3::Up, 90.0f);
  EXPECT_THAT(Platform::RotateTowards(Quaternion::Identity, target, 30.0f),
              RotatesLike(AboutAxis(Vector3::Up, 30)));
  EXPECT_THAT(Platform::RotateTowards(Quaternion::Identity, Negated(target), 30.0f),
              RotatesLike(AboutAxis(Vector3::Up, 30.0f)));
}

TEST(RotateTowardsTest, AStepThatReachesTheTargetLandsExactlyOnIt) {
  const Quaternion target = Platform::Euler(10.0f, 20.0f, 30.0f);
  EXPECT_EQ(Platform::RotateTowards(Quaternion::Identity, target, 1000.0f), target);
  EXPECT_EQ(Platform::RotateTowards(target, target, 5.0f), target);
}

TEST(RotateTowardsTest, RepeatedStepsNeverPassTheTarget) {
  const Quaternion from = Platform::Euler(10.0f, 20.0f, 30.0f);
  const Quaternion to = Platform::Euler(200.0f, -40.0f, 75.0f);
  const float start = Platform::Angle(from, to);
  ASSERT_GT(start, 100.0f);
  constexpr float c_Step = 7.0f;
  Quaternion current = from;
  int steps = 0;
  float remaining = start;
  while (!(current == to) && steps < 100) {
    current = Platform::RotateTowards(current, to, c_Step);
    ++steps;
    const float now = Platform::Angle(current, to);
    // Each step closes the gap by the step exactly, or lands on the target: it never goes beyond.
    if (!(current == to)) {
      EXPECT_NEAR(now, remaining - c_Step, 0.01f) << "step " << steps;
    }
    EXPECT_LE(Platform::Angle(from, current), start + c_AngleTolerance);
    remaining = now;
  }
  EXPECT_EQ(steps, static_cast<int>(std::ceil(start / c_Step)));
  EXPECT_EQ(Platform::RotateTowards(current, to, c_Step), to);
}

TEST(RotateTowardsTest, ANonPositiveStepStaysWhereItIs) {
  const Quaternion from = Platform::Euler(0.0f, 45.0f, 0.0f);
  const Quaternion to = Platform::Euler(0.0f, 90.0f, 0.0f);
  for (const float step : {0.0f, -30.0f, c_NaN}) {
    EXPECT_THAT(Platform::RotateTowards(from, to, step), RotatesLike(from)) << "step " << step;
  }
}

}  // namespace
}  // namespace PlatformTests
