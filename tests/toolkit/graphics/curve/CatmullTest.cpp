// Catmull-Rom segments: the three-point constructor, the ends of the segment, the samples with and
// without the last point, chaining by shifting the points.

#include "toolkit/graphics/curve/Catmull.h"

#include <vector>

#include "tests/toolkit/graphics/GraphicsTest.h"

namespace {

using Platform::Vector3;
using RQTest::Near3;
using RQTools::Spline::Catmull;
using ::testing::IsEmpty;
using ::testing::SizeIs;

// Checks a cubic segment that runs from its second point to its third, while the outer two only
// shape it. Sample appends points to the caller's list, and UpdateP3 moves the segment one point
// along a chain. Sampling each segment but the last without its end point keeps shared points from
// appearing twice.
class CatmullTest : public RQTest::GraphicsTest {};

TEST_F(CatmullTest, FromAlmostByToMirrorsTheMiddlePointAtBothEnds) {
  // The outer points are the middle one mirrored at each end: 2 * (2, 0, 0) - (1, 1, 0) = (3, -1,
  // 0). The curve bends towards the middle point without reaching it: at t = 0.5 it is at (1,
  // 0.125, 0).
  const Catmull curve({0, 0, 0}, {1, 1, 0}, {2, 0, 0});
  EXPECT_EQ(curve.P0(), (Vector3{-1, -1, 0}));
  EXPECT_EQ(curve.P1(), (Vector3{0, 0, 0}));
  EXPECT_EQ(curve.P2(), (Vector3{2, 0, 0}));
  EXPECT_EQ(curve.P3(), (Vector3{3, -1, 0}));
  EXPECT_THAT(curve.ComputeValue(0), Near3({0, 0, 0}, 1e-6f));
  EXPECT_THAT(curve.ComputeValue(1), Near3({2, 0, 0}, 1e-6f));
}

TEST_F(CatmullTest, TheValueFollowsTheCubicOfEachCoordinate) {
  const Catmull curve({0, 0, 0}, {1, 2, 0}, {3, 3, 1}, {4, 1, 2});
  const float t = 0.25f;
  const auto axis = [t](float p0, float p1, float p2, float p3) {
    return 0.5f * (2 * p1 + (p2 - p0) * t + (2 * p0 - 5 * p1 + 4 * p2 - p3) * t * t +
                   (3 * p1 - p0 - 3 * p2 + p3) * t * t * t);
  };
  EXPECT_THAT(curve.ComputeValue(t), Near3({axis(0, 1, 3, 4), axis(0, 2, 3, 1), axis(0, 0, 1, 2)}, 1e-6f));
  EXPECT_THAT(Catmull().ComputeValue(0.5f), Near3({0, 0, 0}, 0.0f));
}

TEST_F(CatmullTest, SamplesWithAndWithoutTheLastPointAreAppended) {
  const Catmull curve({0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0});
  std::vector<Vector3> points{{9, 9, 9}};
  curve.Sample(points, 4, false);
  ASSERT_THAT(points, SizeIs(5));
  EXPECT_EQ(points[0], (Vector3{9, 9, 9}));  // appended after what was there
  EXPECT_THAT(points[1], Near3(curve.ComputeValue(0), 0.0f));
  // The parameter is the index over the count: 0, 0.25, 0.5 and 0.75.
  EXPECT_THAT(points[2], Near3(curve.ComputeValue(0.25f), 0.0f));
  EXPECT_THAT(points[4], Near3(curve.ComputeValue(0.75f), 0.0f));
  curve.Sample(points, 4, true);
  // Asking for the last point adds one to the count: 5 + 4 + 1.
  ASSERT_THAT(points, SizeIs(10));
  EXPECT_THAT(points[9], Near3({2, 0, 0}, 1e-6f));
}

TEST_F(CatmullTest, ACountBelowOneAppendsNothing) {
  const Catmull curve({0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0});
  std::vector<Vector3> points;
  for (const int count : {0, -1, -100}) {
    curve.Sample(points, count, true);
    curve.Sample(points, count, false);
  }
  EXPECT_THAT(points, IsEmpty());
}

TEST_F(CatmullTest, ShiftingThePointsWalksAChainWithoutRepeats) {
  const std::vector<Vector3> chain{{0, 0, 0}, {1, 1, 0}, {2, 0, 0}, {3, 1, 0}, {4, 0, 0}};
  Catmull curve(chain[0], chain[1], chain[2], chain[3]);
  std::vector<Vector3> points;
  // The end is left out here because the next segment starts there.
  curve.Sample(points, 3, false);
  curve.UpdateP3(chain[4]);
  EXPECT_EQ(curve.P0(), chain[1]);
  EXPECT_EQ(curve.P1(), chain[2]);
  EXPECT_EQ(curve.P2(), chain[3]);
  EXPECT_EQ(curve.P3(), chain[4]);
  curve.Sample(points, 3, true);
  // 3 points from the first segment and 3 + 1 from the last.
  ASSERT_THAT(points, SizeIs(7));
  EXPECT_THAT(points[3], Near3(chain[2], 1e-6f));  // the shared point, once
  EXPECT_THAT(points[6], Near3(chain[3], 1e-6f));
}

}  // namespace
