// Animation curves against values worked out by hand: the Hermite segment and its time scaling,
// clamping outside the keys, steps, weighted segments (and weights that the mode leaves unused), the
// empty curve, and the order keys are kept in.

#include <gmock/gmock.h>

#include <cmath>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include "platform/math/AnimationCurve.h"
#include "tests/platform/PlatformTest.h"

namespace PlatformTests {
namespace {

using Platform::AnimationCurve;
using Platform::EWeightedMode;
using Platform::Keyframe;

constexpr float c_Inf = std::numeric_limits<float>::infinity();

Keyframe Key(float time, float value, float inSlope = 0.0f, float outSlope = 0.0f) {
  return {time, value, inSlope, outSlope};
}

Keyframe Weighted(float time, float value, float inWeight, float outWeight, EWeightedMode mode,
                  float inSlope = 0.0f, float outSlope = 0.0f) {
  return {time, value, inSlope, outSlope, inWeight, outWeight, mode};
}

struct EvaluateCase {
  std::string Name;
  std::vector<Keyframe> Keys;
  float Time;
  float Value;

  friend void PrintTo(const EvaluateCase& c, std::ostream* out) { *out << c.Name; }
};

class AnimationCurveEvaluateTest : public PlatformTest, public ::testing::WithParamInterface<EvaluateCase> {};

TEST_P(AnimationCurveEvaluateTest, GivesTheWorkedOutValue) {
  const EvaluateCase& c = GetParam();
  EXPECT_NEAR(AnimationCurve(c.Keys).Evaluate(c.Time), c.Value, 1e-6);
}

// Flat slopes from 0 to 1 give 3u^2 - 2u^3: 0.15625 at a quarter. A slope of 1 leaving 0 towards 0
// adds dt (u^3 - 2u^2 + u): 0.25 at the middle of a segment two long. Weights of 1 on both sides put
// the inner control points at times 1 and 0: at the parameter 1/4 the time is 0.4375 and the value
// 0.15625.
INSTANTIATE_TEST_SUITE_P(
    Cases, AnimationCurveEvaluateTest,
    ::testing::Values(
        EvaluateCase{"EmptyGivesZero", {}, 0.5f, 0.0f},
        EvaluateCase{"OneKeyEverywhereBefore", {Key(2, 7)}, -5.0f, 7.0f},
        EvaluateCase{"OneKeyEverywhereAfter", {Key(2, 7)}, 100.0f, 7.0f},
        EvaluateCase{"FlatSlopesEaseInAndOut", {Key(0, 0), Key(1, 1)}, 0.25f, 0.15625f},
        EvaluateCase{"MatchingSlopesAreAStraightLine", {Key(0, 0, 1, 1), Key(1, 1, 1, 1)}, 0.25f, 0.25f},
        EvaluateCase{"SlopesAreScaledByTheSegmentLength", {Key(0, 0, 0, 1), Key(2, 0)}, 1.0f, 0.25f},
        EvaluateCase{"SlopesOfTheOtherSidesAreUnused", {Key(0, 0, 9, 0), Key(1, 1, 0, 9)}, 0.25f, 0.15625f},
        EvaluateCase{"LaterSegment", {Key(0, 5), Key(1, 0), Key(3, 2)}, 1.5f, 0.3125f},
        EvaluateCase{"AtAKey", {Key(0, 5), Key(1, 0), Key(3, 2)}, 1.0f, 0.0f},
        EvaluateCase{"ClampedBeforeTheFirstKey", {Key(1, 3, 5, 5), Key(2, 4)}, 0.0f, 3.0f},
        EvaluateCase{"ClampedAfterTheLastKey", {Key(1, 3), Key(2, 4, 5, 5)}, 9.0f, 4.0f},
        EvaluateCase{"NotANumberTakesTheFirstKey", {Key(1, 3), Key(2, 4)}, std::nanf(""), 3.0f},
        EvaluateCase{"InfiniteSlopeHoldsTheValue", {Key(0, 1, 0, c_Inf), Key(1, 3)}, 0.99f, 1.0f},
        EvaluateCase{"InfiniteSlopeStepsAtTheNextKey", {Key(0, 1, 0, c_Inf), Key(1, 3), Key(2, 3)}, 1.0f, 3.0f},
        EvaluateCase{"KeysOfEqualTimeStep", {Key(0, 0), Key(1, 1), Key(1, 5), Key(2, 5)}, 1.0f, 5.0f},
        EvaluateCase{"BeforeAStep", {Key(0, 0), Key(1, 1), Key(1, 5), Key(2, 5)}, 0.5f, 0.5f},
        EvaluateCase{"FullWeights", {Weighted(0, 0, 0, 1, EWeightedMode::Out), Weighted(1, 1, 1, 0, EWeightedMode::In)},
                     0.4375f, 0.15625f},
        EvaluateCase{"ZeroWeightsAreAStraightLine",
                     {Weighted(0, 0, 0, 0, EWeightedMode::Both, 5, 5), Weighted(1, 1, 0, 0, EWeightedMode::Both, -5, -5)},
                     0.3f, 0.3f},
        EvaluateCase{"ModeNoneIgnoresWeights", {Weighted(0, 0, 1, 1, EWeightedMode::None), Weighted(1, 1, 1, 1, EWeightedMode::None)},
                     0.25f, 0.15625f},
        EvaluateCase{"ModeInDoesNotWeightTheOutSide",
                     {Weighted(0, 0, 1, 0, EWeightedMode::In), Weighted(1, 1, 0, 1, EWeightedMode::Out)}, 0.25f, 0.15625f},
        EvaluateCase{"WeightsOfAThirdAreHermite",
                     {Weighted(0, 0, 1.0f / 3, 1.0f / 3, EWeightedMode::Both, 0, 2), Weighted(2, 0, 1.0f / 3, 1.0f / 3, EWeightedMode::Both)},
                     1.0f, 0.5f},
        EvaluateCase{"WeightsAreClampedToOne",
                     {Weighted(0, 0, 0, 7, EWeightedMode::Out), Weighted(1, 1, 9, 0, EWeightedMode::In)}, 0.4375f, 0.15625f}),
    CaseName{});

class AnimationCurveTest : public PlatformTest {};

TEST_F(AnimationCurveTest, TheBumpScaleCurvePeaksAtHalfTimeAndComesBack) {
  const float peak = 0.2f;
  const AnimationCurve scale{
      Weighted(0.0f, 1.0f, 0.0f, 0.33f, EWeightedMode::Both, 0.12f, 0.12f),
      Weighted(0.5f, 1.0f + peak, 0.33f, 0.33f, EWeightedMode::Both),
      Weighted(1.0f, 1.0f, 0.33f, 0.0f, EWeightedMode::Both, -0.12f, -0.12f),
  };
  EXPECT_FLOAT_EQ(scale.Evaluate(0.0f), 1.0f);
  EXPECT_FLOAT_EQ(scale.Evaluate(0.5f), 1.0f + peak);
  EXPECT_FLOAT_EQ(scale.Evaluate(1.0f), 1.0f);
  float previous = scale.Evaluate(0.0f);
  for (int i = 1; i <= 10; ++i) {  // rising to the peak, falling after it, never beyond it
    const float value = scale.Evaluate(0.05f * static_cast<float>(i));
    EXPECT_GT(value, previous) << i;
    EXPECT_LE(value, 1.0f + peak);
    previous = value;
  }
  for (int i = 11; i <= 20; ++i) {
    const float value = scale.Evaluate(0.05f * static_cast<float>(i));
    EXPECT_LT(value, previous) << i;
    previous = value;
  }
}

TEST_F(AnimationCurveTest, EmptyCurvesAreDetectable) {
  AnimationCurve curve;
  EXPECT_TRUE(curve.IsEmpty());
  EXPECT_EQ(curve.Length(), 0u);
  EXPECT_EQ(curve.Evaluate(0.0f), 0.0f);
  EXPECT_EQ(curve.AddKey(Key(0, 0)), 0);
  EXPECT_FALSE(curve.IsEmpty());
  curve.ClearKeys();
  EXPECT_TRUE(curve.IsEmpty());
  // A curve whose only key gives 0 is not empty.
  EXPECT_FALSE(AnimationCurve{Key(0, 0)}.IsEmpty());
}

TEST_F(AnimationCurveTest, KeysAreKeptInTimeOrderAndUnplaceableKeysAreRefused) {
  AnimationCurve curve{Key(2, 20), Key(std::nanf(""), 99), Key(0, 0), Key(2, 21), Key(c_Inf, 98)};
  EXPECT_THAT(curve.Keys(), ::testing::ElementsAre(Key(0, 0), Key(2, 20), Key(2, 21)));
  EXPECT_EQ(curve.AddKey(Key(1, 10)), 1);
  EXPECT_EQ(curve.AddKey(Key(2, 22)), 4);  // after the keys of the same time
  EXPECT_EQ(curve.AddKey(Key(-c_Inf, 97)), -1);
  EXPECT_EQ(curve.Length(), 5u);
  EXPECT_FLOAT_EQ(curve.Evaluate(2.0f), 22.0f);
}

}  // namespace
}  // namespace PlatformTests
