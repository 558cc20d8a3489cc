/*
 * Checks the Matht helpers, from segment and circle geometry through interpolation, angles and
 * rounding to roots and Elo ratings, against fixed expected values. Many tests walk a local Case
 * table: each row feeds one or more overloads, and a trace or message names the row that failed.
 * Output arguments usually start with a value the row does not expect, so a function that forgets
 * to write one is caught. Forms working in one plane get noise in the spare component, which must
 * not reach the result except where it is copied on purpose. There is no fixture or shared mutable
 * state, so the tests can run in any order.
 */
#include "toolkit/core/math/Matht.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>

#include "toolkit/core/base/NotImplementedError.h"

namespace {

using Platform::Color;
using Platform::Rect;
using Platform::Vector2;
using Platform::Vector3;
using RQTools::Matht;
using EResult = Matht::EResult;
using ERoots = Matht::EQuadraticPolynomialResult;
using EElo = Matht::EEloGameResult;

// Absolute, not relative. It leaves room for rounding around 1 to 20, but at 200 neighbouring
// floats are about 1.5e-5 apart, so there it accepts only the exact value.
constexpr float c_Tolerance = 1e-5f;
// Serves both as an input and as the "no root" mark in the quadratic table. NaN is unequal to
// itself, so rows carrying it need std::isnan instead of an equality check.
constexpr float c_NaN = std::numeric_limits<float>::quiet_NaN();

// The type of the first argument picks the overload, which lets callers write the expected value
// as a bare braced list. The checks are non-fatal, so one failure still reports the other
// components, and a NaN component fails because no comparison with NaN holds.
void ExpectNear(Vector2 actual, Vector2 expected, float tolerance = c_Tolerance) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
}

void ExpectNear(Vector3 actual, Vector3 expected, float tolerance = c_Tolerance) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

void ExpectNear(Color actual, Color expected, float tolerance = c_Tolerance) {
  EXPECT_NEAR(actual.r, expected.r, tolerance);
  EXPECT_NEAR(actual.g, expected.g, tolerance);
  EXPECT_NEAR(actual.b, expected.b, tolerance);
  EXPECT_NEAR(actual.a, expected.a, tolerance);
}

// --- Constants ----------------------------------------------------------------------------------------

TEST(MathtConstants, AreTheRoundedSinglePrecisionValues) {
  // Exact equality pins the three-decimal values: the true cosine of 15 degrees is about 0.96593,
  // and putting that in would fail here. Code relying on these constants therefore sees errors of
  // up to a few 1e-4, for example 0.707 squared is 0.499849, not 0.5.
  EXPECT_EQ(Matht::Cos15, 0.966f);
  EXPECT_EQ(Matht::Cos30, 0.866f);
  EXPECT_EQ(Matht::Cos45, 0.707f);
  EXPECT_EQ(Matht::Cos60, 0.5f);
  EXPECT_EQ(Matht::c_Deg2Rad, 0.017453292f);
  EXPECT_EQ(Matht::c_Rad2Deg, 57.29578f);
  EXPECT_EQ(Matht::c_Pi, 3.1415927f);
  // The underlying numbers are part of the contract, so inserting or reordering enumerators ahead
  // of these fails even though code using the names would still compile.
  EXPECT_EQ(static_cast<int>(EResult::Parallel), 2);
  EXPECT_EQ(static_cast<int>(ERoots::InfiniteNumberOfRoots), 4);
  EXPECT_EQ(static_cast<int>(EElo::Tie), 2);
}

// --- Segment intersection -------------------------------------------------------------------------------

TEST(MathtSegments, PlanarCases) {
  // p is the tolerance handed to the parallel test, and point is what the output must hold
  // afterwards, which is (0, 0) for each row that does not intersect.
  struct Case {
    const char* name;
    Vector2 s1a, s1b, s2a, s2b;
    float p;
    EResult result;
    Vector2 point;
  };
  // In the "lines cross outside" row the second segment is (2 - 0.8t, 0.5t), which meets y = x at
  // t = 1.54, beyond its end at t = 1, although the bounding boxes overlap. In the large tolerance
  // row the directions (2, 2) and (2, -2) have determinant -8, small against 100, so a plain
  // crossing is reported as Parallel. Parallel segments on distinct lines give DontIntersect; the
  // Parallel answer is kept for overlap on one line.
  const Case cases[] = {
      {"diagonals cross", {0, 0}, {2, 2}, {0, 2}, {2, 0}, 1e-6f, EResult::Intersect, {1, 1}},
      {"first segment reversed", {2, 2}, {0, 0}, {0, 2}, {2, 0}, 1e-6f, EResult::Intersect, {1, 1}},
      {"second segment runs towards -x", {0, 0}, {2, 2}, {2, 0}, {0, 2}, 1e-6f, EResult::Intersect, {1, 1}},
      {"shared end point", {0, 0}, {1, 1}, {1, 1}, {2, 0}, 1e-6f, EResult::Intersect, {1, 1}},
      {"end point on the other segment", {0, 0}, {2, 0}, {1, 0}, {1, 1}, 1e-6f, EResult::Intersect, {1, 0}},
      {"boxes apart", {0, 0}, {1, 0}, {2, 1}, {3, 1}, 1e-6f, EResult::DontIntersect, {0, 0}},
      {"boxes apart, second towards -x",
       {0, 0},
       {1, 1},
       {5, 0},
       {3, 1},
       1e-6f,
       EResult::DontIntersect,
       {0, 0}},
      {"boxes overlap, lines cross outside",
       {0, 0},
       {2, 2},
       {2, 0},
       {1.2f, 0.5f},
       1e-6f,
       EResult::DontIntersect,
       {0, 0}},
      {"parallel on distinct lines", {0, 0}, {2, 2}, {0, 1}, {2, 3}, 1e-6f, EResult::DontIntersect, {0, 0}},
      {"overlap on one line", {0, 0}, {2, 0}, {1, 0}, {3, 0}, 1e-6f, EResult::Parallel, {0, 0}},
      {"crossing under a large tolerance", {0, 0}, {2, 2}, {0, 2}, {2, 0}, 100.0f, EResult::Parallel, {0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // No row expects -7, so a path that returns without writing the outputs shows up, including
    // the paths that find no crossing.
    float x = -7.0f;
    float y = -7.0f;
    EXPECT_EQ(Matht::SegmentsIntersect(c.s1a.x, c.s1a.y, c.s1b.x, c.s1b.y, c.s2a.x, c.s2a.y, c.s2b.x, c.s2b.y,
                                       c.p, x, y),
              c.result);
    ExpectNear(Vector2{x, y}, c.point);
    Vector2 point{-7.0f, -7.0f};
    // The vector overload has to agree with the scalar one on the same row, for the result and for
    // the point.
    EXPECT_EQ(Matht::SegmentsIntersect(c.s1a, c.s1b, c.s2a, c.s2b, c.p, point), c.result);
    ExpectNear(point, c.point);
  }
}

TEST(MathtSegments, PlaneVariantsReadAndWriteTheirComponents) {
  // The diagonals of the unit square scaled by 2, laid in each plane; the spare component holds noise.
  Vector3 point{9, 9, 9};
  // The z values 5, -5, 3 and 4 differ on purpose: if any of them entered the calculation, the
  // crossing would move away from (1, 1). The output z changes from 9 to 0, so it is written and
  // not left alone.
  EXPECT_EQ(Matht::SegmentsIntersectXY({0, 0, 5}, {2, 2, -5}, {0, 2, 3}, {2, 0, 4}, 1e-6f, point),
            EResult::Intersect);
  ExpectNear(point, {1, 1, 0});
  EXPECT_EQ(Matht::SegmentsIntersectXZ({0, 5, 0}, {2, -5, 2}, {0, 3, 2}, {2, 4, 0}, 1e-6f, point),
            EResult::Intersect);
  ExpectNear(point, {1, 0, 1});
  // In the y-z plane the planar x goes to y and the planar y to z: (0.5, 1.5) is y 0.5, z 1.5.
  EXPECT_EQ(Matht::SegmentsIntersectYZ({5, 0, 1}, {-5, 1, 2}, {3, 0, 2}, {4, 1, 1}, 1e-6f, point),
            EResult::Intersect);
  ExpectNear(point, {0, 0.5f, 1.5f});
  // point still holds (0, 0.5, 1.5) from the call before, so the zeros checked next prove that a
  // miss clears the output.
  EXPECT_EQ(Matht::SegmentsIntersectXY({0, 0, 0}, {1, 0, 0}, {2, 1, 0}, {3, 1, 0}, 1e-6f, point),
            EResult::DontIntersect);
  EXPECT_EQ(point, (Vector3{0, 0, 0}));
}

// Intersect here means that at least one of the two plane tests crosses, not that the segments
// meet in space. In the "both intersect" row the first segment has z 2 at x 1 while the second has
// z 3, yet the answer is Intersect. If only one plane crosses, x comes from that plane and the
// component it does not cover is 0.
TEST(MathtSegments, SpatialFormCombinesTheXYAndXZTests) {
  struct Case {
    const char* name;
    Vector3 s1a, s1b, s2a, s2b;
    EResult result;
    Vector3 point;
  };
  const Case cases[] = {
      // XY: collinear overlap (Parallel); XZ: crossing at x 1.5, z 1.5.
      {"XY parallel gives the XZ answer",
       {0, 0, 0},
       {2, 0, 2},
       {1, 0, 2},
       {3, 0, 0},
       EResult::Intersect,
       {1.5f, 0, 1.5f}},
      // XY crosses at (1, 1); XZ crosses at x 1.5, z 3: x and y from XY, z from XZ.
      {"both intersect", {0, 0, 0}, {2, 2, 4}, {0, 2, 3}, {2, 0, 3}, EResult::Intersect, {1, 1, 3}},
      {"XY intersects, XZ misses", {0, 0, 0}, {2, 2, 0}, {0, 2, 5}, {2, 0, 5}, EResult::Intersect, {1, 1, 0}},
      {"XY misses, XZ parallel",
       {0, 0, 0},
       {2, 0, 0},
       {1, 5, 0},
       {3, 5, 0},
       EResult::DontIntersect,
       {0, 0, 0}},
      {"XY misses, XZ intersects", {0, 0, 0}, {2, 0, 2}, {0, 5, 2}, {2, 5, 0}, EResult::Intersect, {1, 0, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The 9s would survive in a component that neither plane test writes; the rows expect 0 there.
    Vector3 point{9, 9, 9};
    EXPECT_EQ(Matht::SegmentsIntersect(c.s1a, c.s1b, c.s2a, c.s2b, 1e-6f, point), c.result);
    ExpectNear(point, c.point);
  }
}

TEST(MathtSegments, Companions) {
  // Zero counts as positive: it matches 3 but not -1.
  EXPECT_TRUE(Matht::IsSameSign(0.0f, 3.0f));
  EXPECT_TRUE(Matht::IsSameSign(-1.0f, -0.5f));
  EXPECT_FALSE(Matht::IsSameSign(0.0f, -1.0f));
  EXPECT_FALSE(Matht::IsSameSign(-2.0f, 2.0f));
  // 1 * 4 - 2 * 3 = -2. The vector form takes its two arguments in the same order as the scalar
  // pairs, and swapping them would flip the sign.
  EXPECT_EQ(Matht::Determinant(1, 2, 3, 4), -2.0f);
  EXPECT_EQ(Matht::Determinant(Vector2{1, 2}, Vector2{3, 4}), -2.0f);
}

// --- Circle and line --------------------------------------------------------------------------------------

TEST(MathtCircle, CrossingPointsOfTheLine) {
  // first and second are compared in order, not as a set. In the rows with two distinct crossings,
  // first is the one farther along the direction from start to end.
  struct Case {
    const char* name;
    Vector2 center;
    float radius;
    Vector2 start, end;
    bool meets;
    Vector2 first, second;
  };
  // For the vertical chord, the line lies 0.6 right of the centre, so half the chord is sqrt(1 -
  // 0.36) = 0.8 and the points are y 1 + 0.8 and 1 - 0.8. A tangent counts as meeting and gives
  // its point twice. Equal start and end define no line; the convention is true with that point in
  // both outputs, even at (5, 5) outside the circle, so callers needing a real crossing must rule
  // this out first.
  const Case cases[] = {
      {"through the centre", {0, 0}, 1, {-2, 0}, {2, 0}, true, {1, 0}, {-1, 0}},
      {"vertical chord off a moved centre",
       {1, 1},
       1,
       {1.6f, -5},
       {1.6f, 5},
       true,
       {1.6f, 1.8f},
       {1.6f, 0.2f}},
      {"tangent", {0, 0}, 1, {-2, 1}, {2, 1}, true, {0, 1}, {0, 1}},
      {"miss", {0, 0}, 1, {-2, 2}, {2, 2}, false, {0, 0}, {0, 0}},
      {"line, not segment: both points beyond the end", {0, 0}, 1, {5, 0}, {6, 0}, true, {1, 0}, {-1, 0}},
      {"two equal points give that point", {0, 0}, 1, {5, 5}, {5, 5}, true, {5, 5}, {5, 5}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The short form returns only the answer and must agree with the form that also gives the
    // points.
    EXPECT_EQ(Matht::CircleSegmentIntersect(c.center, c.radius, c.start, c.end), c.meets);
    Vector2 first{9, 9};
    Vector2 second{9, 9};
    EXPECT_EQ(Matht::CircleSegmentIntersect(c.center, c.radius, c.start, c.end, first, second), c.meets);
    ExpectNear(first, c.first);
    ExpectNear(second, c.second);
    // Every point given as crossing lies on the circle (except for the undefined line).
    if (c.meets && c.start != c.end) {
      // This check does not depend on the table: the distance to the centre must equal the radius,
      // which would expose a mistyped expected point as well.
      EXPECT_NEAR(Platform::Distance(first, c.center), c.radius, c_Tolerance);
      EXPECT_NEAR(Platform::Distance(second, c.center), c.radius, c_Tolerance);
    }
  }
}

TEST(MathtCircle, IntermediateQuantities) {
  float dx = 0, dy = 0, dr = 0, d = 0, delta = 0;
  // Relative to the centre the line runs from (0.6, -6) to (0.6, 4). The cross product of these
  // points gives d = 0.6 * 4 - 0.6 * (-6) = 6, and delta = radius squared * dr - d squared = 100 -
  // 36 = 64. The sign of delta decides the answer.
  EXPECT_TRUE(Matht::CircleSegmentIntersect(1, 1, 1, 1.6f, -5, 1.6f, 5, dx, dy, dr, d, delta));
  EXPECT_FLOAT_EQ(dx, 0.0f);
  EXPECT_FLOAT_EQ(dy, 10.0f);
  EXPECT_FLOAT_EQ(dr, 100.0f);  // the squared length
  EXPECT_FLOAT_EQ(d, 6.0f);
  EXPECT_FLOAT_EQ(delta, 64.0f);
  // Here dr is 16 and d is -8, so delta = 16 - 64 = -48: negative means no crossing. The
  // intermediate values are written on a miss too.
  EXPECT_FALSE(Matht::CircleSegmentIntersect(0, 0, 1, -2, 2, 2, 2, dx, dy, dr, d, delta));
  EXPECT_LT(delta, 0.0f);
}

TEST(MathtCircle, PlaneVariantsZeroTheSpareComponent) {
  Vector3 first{9, 9, 9};
  Vector3 second{9, 9, 9};
  // The y values 7, 3 and -3 are noise; in x and z this is the line through the centre, crossing
  // at x 1 and -1.
  EXPECT_TRUE(Matht::CircleSegmentIntersectXZ({0, 7, 0}, 1, {-2, 3, 0}, {2, -3, 0}, first, second));
  ExpectNear(first, {1, 0, 0});
  ExpectNear(second, {-1, 0, 0});
  // The form without points, once at z 2, outside the radius of 1, and once at z 0.5, inside it.
  EXPECT_FALSE(Matht::CircleSegmentIntersectXZ({0, 0, 0}, 1, {-2, 0, 2}, {2, 0, 2}));
  EXPECT_TRUE(Matht::CircleSegmentIntersectXZ({0, 0, 0}, 1, {-2, 5, 0.5f}, {2, 5, 0.5f}));

  EXPECT_TRUE(Matht::CircleSegmentIntersectXY({0, 0, 7}, 1, {0, -2, 3}, {0, 2, -3}, first, second));
  ExpectNear(first, {0, 1, 0});
  ExpectNear(second, {0, -1, 0});
  // Both outputs still hold the crossings found above, so the zeros after this miss show that
  // stale points are cleared.
  EXPECT_FALSE(Matht::CircleSegmentIntersectXY({0, 0, 0}, 1, {-2, 2, 0}, {2, 2, 0}, first, second));
  EXPECT_EQ(first, (Vector3{0, 0, 0}));
  EXPECT_EQ(second, (Vector3{0, 0, 0}));
}

// --- Containment and clipping ------------------------------------------------------------------------------

TEST(MathtContainment, Parallelogram) {
  // Spanned by (2, 0) and (1, 1) from the origin: corners (0,0), (2,0), (1,1), (3,1).
  const Vector2 P{0, 0}, Q{2, 0}, R{1, 1};
  struct Case {
    Vector2 point;
    bool inside;
  };
  // Writing a point as s * (2, 0) + t * (1, 1), it is inside when s and t both lie in 0..1, edges
  // and corners included. (1.5, 0.5) gives t 0.5 and s 0.5. The false rows each break one limit:
  // (2.5, 0.2) has s 1.15, (0.2, 0.5) has s -0.15, (1, -0.1) has t -0.1 and (2, 1.1) has t 1.1.
  const Case cases[] = {
      {{1.5f, 0.5f}, true},  {{1, 0.5f}, true},     {{0, 0}, true},      {{3, 1}, true},     {{2, 0}, true},
      {{2.5f, 0.2f}, false}, {{0.2f, 0.5f}, false}, {{1, -0.1f}, false}, {{2, 1.1f}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "(" << c.point.x << ", " << c.point.y << ")");
    // Four entry points share the row: vectors, plain floats, and the two plane forms, whose spare
    // components carry values that must be ignored.
    EXPECT_EQ(Matht::ParallelogramContainsPoint(P, Q, R, c.point), c.inside);
    EXPECT_EQ(Matht::ParallelogramContainsPoint(P.x, P.y, Q.x, Q.y, R.x, R.y, c.point.x, c.point.y),
              c.inside);
    EXPECT_EQ(Matht::ParallelogramContainsPointXY({P.x, P.y, 5}, {Q.x, Q.y, -5}, {R.x, R.y, 1},
                                                  {c.point.x, c.point.y, 9}),
              c.inside);
    EXPECT_EQ(Matht::ParallelogramContainsPointXZ({P.x, 5, P.y}, {Q.x, -5, Q.y}, {R.x, 1, R.y},
                                                  {c.point.x, 9, c.point.y}),
              c.inside);
  }
  // Collinear corners span no area: not even a point on their line is inside.
  EXPECT_FALSE(Matht::ParallelogramContainsPoint({0, 0}, {2, 0}, {4, 0}, {1, 0}));
}

TEST(MathtContainment, Triangle) {
  struct Case {
    Vector2 point;
    bool inside;
  };
  // The triangle is (0, 0), (4, 0), (0, 4), so inside means x >= 0, y >= 0 and x + y <= 4. The
  // edge belongs to it: (2, 2) sums to exactly 4 and is accepted, while (1, -0.01) is just below
  // the base and refused.
  const Case cases[] = {
      {{1, 1}, true},  {{0, 0}, true},   {{2, 0}, true},       {{2, 2}, true},
      {{3, 3}, false}, {{-1, 1}, false}, {{1, -0.01f}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "(" << c.point.x << ", " << c.point.y << ")");
    EXPECT_EQ(Matht::IsInTriangle(c.point, {0, 0}, {4, 0}, {0, 4}), c.inside);
    // The order of the vertices does not matter.
    EXPECT_EQ(Matht::IsInTriangle(c.point, {0, 0}, {0, 4}, {4, 0}), c.inside);
  }
  // Triangles without area contain nothing, not even a point on their line or their single shared
  // corner. A test made only of edge signs would see zeros here and accept, so this case needs its
  // own handling.
  EXPECT_FALSE(Matht::IsInTriangle({1, 0}, {0, 0}, {2, 0}, {4, 0}));
  EXPECT_FALSE(Matht::IsInTriangle({0, 0}, {0, 0}, {0, 0}, {0, 0}));
}

TEST(MathtContainment, LeftSideAndBetween) {
  // Only the sign tells the side: positive is left of the direction from the first point to the
  // second, zero is on the line. The last check fixes the size too: (2, 1) cross (-1, 3) = 2 * 3 -
  // 1 * (-1) = 7, twice the area of the triangle.
  EXPECT_GT(Matht::IsInLeftSide({0, 0}, {1, 0}, {0, 1}), 0.0f);
  EXPECT_LT(Matht::IsInLeftSide({0, 0}, {1, 0}, {0, -1}), 0.0f);
  EXPECT_EQ(Matht::IsInLeftSide({0, 0}, {1, 0}, {5, 0}), 0.0f);
  EXPECT_EQ(Matht::IsInLeftSide({1, 1}, {3, 2}, {0, 4}), 7.0f);

  struct Case {
    Vector3 v, c1, c2;
    float p;
    bool between;
  };
  // The corners may come in either order, and the bounds are inclusive. p is not a margin that
  // widens the box: with p 1.5 the value 1 drops out of 0..2 and the value 3 comes in, as for a
  // box moved to 1.5..3.5. One component out of range is enough to refuse the point.
  const Case cases[] = {
      {{1, 1, 1}, {0, 0, 0}, {2, 2, 2}, 0, true},    {{1, 1, 1}, {2, 2, 2}, {0, 0, 0}, 0, true},
      {{2, 0, 2}, {0, 0, 0}, {2, 2, 2}, 0, true},    {{1, 1, 1}, {0, 0, 0}, {2, 2, 2}, 1.5f, false},
      {{3, 3, 3}, {0, 0, 0}, {2, 2, 2}, 1.5f, true}, {{1, 1, 3}, {0, 0, 0}, {2, 2, 2}, 0, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Matht::IsBetween(c.v, c.c1, c.c2, c.p), c.between);
}

TEST(MathtContainment, ClipToRectFollowsTheLineFromTheCentre) {
  const Rect area{0, 0, 4, 2};  // centre (2, 1)
  struct Case {
    const char* name;
    Vector2 point;
    Vector2 clipped;
  };
  // An outside point is pulled towards the centre until it touches the border, instead of having
  // each coordinate clamped. (3, 5) is (1, 4) from the centre; the half height is 1, so the offset
  // shrinks by 1/4 to (0.25, 1) and gives (2.25, 2), where clamping would give (3, 2). (10, 2) is
  // (8, 1) away; the half width is 2, so it also shrinks by 1/4, to (4, 1.25).
  const Case cases[] = {
      {"inside", {1, 1}, {1, 1}},
      {"upper corner counts as inside", {4, 2}, {4, 2}},
      {"right of it", {6, 1}, {4, 1}},
      {"above it", {2, 5}, {2, 2}},
      {"steeply above", {3, 5}, {2.25f, 2}},
      {"shallow right, on the top's height", {10, 2}, {4, 1.25f}},
      {"far left", {-6, 1.5f}, {0, 1.125f}},
      {"through the upper right corner", {6, 3}, {4, 2}},
      {"through the lower left corner", {-2, -1}, {0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ExpectNear(Matht::ClipToRect(c.point, area), c.clipped);
  }
}

// --- Interpolation and remapping ---------------------------------------------------------------------------

TEST(MathtInterpolation, ScalarRemappingsDoNotClamp) {
  struct Case {
    float actual;
    float expected;
  };
  // Three forms are covered: factor to range, value to factor, and value from one range to
  // another. The last chains the other two: 12 in 10..20 is factor 0.2, and 0.2 of the way from
  // 200 to 100 is 180. Factors outside 0..1 extrapolate, as 25 in 10..20 gives 1.5, so callers
  // wanting a limit must clamp themselves.
  const Case cases[] = {
      {Matht::LinearInterpolation01(0.25f, 10, 20), 12.5f},
      {Matht::LinearInterpolation01(2.0f, 10, 20), 30.0f},
      {Matht::LinearInterpolation01(0.5f, 20, 10), 15.0f},
      {Matht::LinearInterpolation(15, 10, 20), 0.5f},
      {Matht::LinearInterpolation(25, 10, 20), 1.5f},
      {Matht::LinearInterpolation(15, 10, 20, 100, 200), 150.0f},
      {Matht::LinearInterpolation(5, 10, 20, 100, 200), 50.0f},
      {Matht::LinearInterpolation(15, 10, 20, 200, 100), 150.0f},
      {Matht::LinearInterpolation(12, 10, 20, 200, 100), 180.0f},
  };
  for (const Case& c : cases)
    EXPECT_FLOAT_EQ(c.actual, c.expected);
}

TEST(MathtInterpolation, VectorRemappingsUseEachComponentsBounds) {
  // Exact comparison works because these inputs and results are representable in float. The factor
  // 2 in y gives 10 + 2 * 10 = 30, beyond the upper bound of 20.
  EXPECT_EQ(Matht::LinearInterpolation01(Vector2{0.5f, 2}, Vector2{0, 10}, Vector2{10, 20}),
            (Vector2{5, 30}));
  EXPECT_EQ(Matht::LinearInterpolation01(Vector3{0.5f, 2, -1}, Vector3{0, 10, 0}, Vector3{10, 20, 4}),
            (Vector3{5, 30, -4}));
  EXPECT_EQ(Matht::LinearInterpolation(Vector2{5, 15}, Vector2{0, 10}, Vector2{10, 20}),
            (Vector2{0.5f, 0.5f}));
  EXPECT_EQ(Matht::LinearInterpolation(Vector3{5, 15, 3}, Vector3{0, 10, 2}, Vector3{10, 20, 4}),
            (Vector3{0.5f, 0.5f, 0.5f}));
  // Each component sits halfway in its own input range, so each output is half of 2, 4 and 8.
  EXPECT_EQ(Matht::LinearInterpolation(Vector3{5, 15, 3}, Vector3{0, 10, 2}, Vector3{10, 20, 4},
                                       Vector3{0, 0, 0}, Vector3{2, 4, 8}),
            (Vector3{1, 2, 4}));
  EXPECT_EQ(Matht::LinearInterpolation(Vector2{5, 15}, Vector2{0, 10}, Vector2{10, 20}, Vector2{0, 0},
                                       Vector2{2, 4}),
            (Vector2{1, 2}));

  // Plane variants copy the spare component from inValue.
  const Vector3 in{0.5f, 0.25f, 7};
  // The spare bounds 100 and 200 are bait: interpolating that component as well would give far
  // more than the 7 that has to be carried over.
  EXPECT_EQ(Matht::LinearInterpolation01XY(in, {0, 0, 100}, {10, 20, 200}), (Vector3{5, 5, 7}));
  EXPECT_EQ(Matht::LinearInterpolation01XZ({0.5f, 7, 0.25f}, {0, 100, 0}, {10, 200, 20}), (Vector3{5, 7, 5}));
  EXPECT_EQ(Matht::LinearInterpolationXY({5, 15, 7}, {0, 10, 100}, {10, 20, 200}), (Vector3{0.5f, 0.5f, 7}));
  EXPECT_EQ(Matht::LinearInterpolationXZ({5, 7, 15}, {0, 100, 10}, {10, 200, 20}), (Vector3{0.5f, 7, 0.5f}));
  EXPECT_EQ(Matht::LinearInterpolationXY({5, 15, 7}, {0, 10, 100}, {10, 20, 200}, {0, 0, 0}, {2, 4, 8}),
            (Vector3{1, 2, 7}));
  EXPECT_EQ(Matht::LinearInterpolationXZ({5, 7, 15}, {0, 100, 10}, {10, 200, 20}, {0, 0, 0}, {2, 4, 8}),
            (Vector3{1, 7, 4}));
}

TEST(MathtInterpolation, ColourRemappingsComputeOrCopyAlpha) {
  const Color in{0, 0.5f, 1, 0.25f};
  // Alpha separates the two forms: computed it is 10 + 0.25 * 10 = 12.5, copied it stays 0.25.
  ExpectNear(Matht::LinearInterpolation(in, 10.0f, 20.0f), {10, 15, 20, 12.5f});
  ExpectNear(Matht::LinearInterpolationRGB(in, 10.0f, 20.0f), {10, 15, 20, 0.25f});
  const Color lo{0, 10, 100, 0};
  const Color hi{1, 20, 200, 4};
  // With colour bounds each channel has its own range. Alpha runs over 0..4, so 0.25 becomes 1
  // when computed and stays 0.25 in the RGB form.
  ExpectNear(Matht::LinearInterpolation(in, lo, hi), {0, 15, 200, 1});
  ExpectNear(Matht::LinearInterpolationRGB(in, lo, hi), {0, 15, 200, 0.25f});
}

TEST(MathtInterpolation, LerpClampsEachFactor) {
  // Unlike LinearInterpolation01, a factor of -1 acts as 0 and a factor of 2 as 1, independently
  // for each component, so the result cannot leave the bounds.
  EXPECT_EQ(Matht::Lerp(Vector3{0, 0, 0}, Vector3{10, 10, 10}, Vector3{0.5f, -1, 2}), (Vector3{5, 0, 10}));
  EXPECT_EQ(Matht::Lerp(Vector2{0, 10}, Vector2{10, 20}, Vector2{0.25f, 3}), (Vector2{2.5f, 20}));
}

TEST(MathtInterpolation, MuSubTSmoothingAndEasing) {
  // The arguments are minimum, maximum, value, epsilon and fallback. If the range is no wider than
  // epsilon, the fallback is returned in place of a division by almost nothing; a range exactly
  // equal to epsilon already counts as too narrow.
  EXPECT_FLOAT_EQ(Matht::GetMu(0, 10, 5, 1e-8f, 7), 0.5f);
  EXPECT_FLOAT_EQ(Matht::GetMu(0, 10, 15, 1e-8f, 7), 1.5f);  // not clamped
  EXPECT_FLOAT_EQ(Matht::GetMu(3, 3, 5, 1e-8f, 7), 7.0f);
  EXPECT_FLOAT_EQ(Matht::GetMu(0, 0.5f, 0.25f, 0.5f, -1), -1.0f);  // |max - min| == epsilon

  // The third argument is a duration, not an end: 0.75 with start 0.5 and duration 0.5 gives 0.25
  // / 0.5 = 0.5, whereas reading it as an end would leave an empty range. Times before the start
  // give 0 and times past the end give 1.
  EXPECT_FLOAT_EQ(Matht::ComputeSubT(0.5f, 0, 1), 0.5f);
  EXPECT_FLOAT_EQ(Matht::ComputeSubT(0.75f, 0.5f, 0.5f), 0.5f);
  EXPECT_FLOAT_EQ(Matht::ComputeSubT(0.25f, 0.5f, 0.5f), 0.0f);
  EXPECT_FLOAT_EQ(Matht::ComputeSubT(2, 0, 1), 1.0f);

  // A plain blend without clamping: a factor of 1.5 from 10 to 0 overshoots to -5.
  EXPECT_FLOAT_EQ(Matht::SmoothValue(0, 10, 0.25f), 2.5f);
  EXPECT_FLOAT_EQ(Matht::SmoothValue(10, 0, 1.5f), -5.0f);

  // A sine ease: flat at both ends, linear speed in the middle, t clamped.
  EXPECT_FLOAT_EQ(Matht::Slerp(0, 10, 0), 0.0f);
  EXPECT_FLOAT_EQ(Matht::Slerp(0, 10, 1), 10.0f);
  EXPECT_NEAR(Matht::Slerp(0, 10, 0.5f), 5.0f, c_Tolerance);
  // The ease is (1 - cos(pi * t)) / 2. At t 0.25 the cosine is sqrt(0.5), which gives about 1.464,
  // where a straight blend would give 2.5.
  EXPECT_NEAR(Matht::Slerp(0, 10, 0.25f), 5.0f * (1.0f - std::sqrt(0.5f)), c_Tolerance);
  EXPECT_FLOAT_EQ(Matht::Slerp(0, 10, -1), 0.0f);
  EXPECT_FLOAT_EQ(Matht::Slerp(0, 10, 2), 10.0f);

  // The curve passes through the second value at 0 and the third at 1; the outer two only shape
  // it. For 1, 0, 0, 1 it reduces to t * t - t, so the middle dips to -0.25, below both inner
  // values. A Catmull-Rom curve would give -0.125 there, so the two are not interchangeable.
  EXPECT_FLOAT_EQ(Matht::Cerp(0, 1, 2, 3, 0), 1.0f);
  EXPECT_FLOAT_EQ(Matht::Cerp(0, 1, 2, 3, 1), 2.0f);
  EXPECT_FLOAT_EQ(Matht::Cerp(0, 1, 2, 3, 0.5f), 1.5f);
  EXPECT_FLOAT_EQ(Matht::Cerp(1, 0, 0, 1, 0.5f), -0.25f);
  EXPECT_FLOAT_EQ(Matht::Cerp(5, -2, 7, 1, 1), 7.0f);
}

// --- Distances ---------------------------------------------------------------------------------------------

TEST(MathtDistances, PointToSegment) {
  // inSeg tells whether the foot of the perpendicular falls on the segment, ends included, while
  // ratio and projection are already clamped to the ends.
  struct Case {
    const char* name;
    Vector3 start, end, point;
    float sqrDistance;
    bool inSeg;
    float ratio;
    Vector3 projection;
  };
  // "Past the end" and "foot exactly on the end" share ratio 1 and the same projection, so only
  // inSeg tells them apart. The distance is measured to the clamped projection: (-3, 4, 0) to the
  // start is 9 + 16 = 25. A zero-length segment acts as its start point, with ratio 0 and no
  // division by its length.
  const Case cases[] = {
      {"foot inside", {0, 0, 0}, {10, 0, 0}, {5, 3, 0}, 9, true, 0.5f, {5, 0, 0}},
      {"before the start", {0, 0, 0}, {10, 0, 0}, {-3, 4, 0}, 25, false, 0, {0, 0, 0}},
      {"past the end", {0, 0, 0}, {10, 0, 0}, {13, 0, 4}, 25, false, 1, {10, 0, 0}},
      {"foot exactly on the end", {0, 0, 0}, {10, 0, 0}, {10, 2, 0}, 4, true, 1, {10, 0, 0}},
      {"zero-length segment", {1, 1, 1}, {1, 1, 1}, {1, 1, 3}, 4, false, 0, {1, 1, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Starts as the opposite of the expected answer, so leaving the flag unwritten fails in both
    // directions.
    bool inSeg = !c.inSeg;
    float ratio = -9;
    Vector3 projection{9, 9, 9};
    EXPECT_FLOAT_EQ(Matht::GetSqrDistance(c.start, c.end, c.point, inSeg, ratio, projection), c.sqrDistance);
    EXPECT_EQ(inSeg, c.inSeg);
    EXPECT_FLOAT_EQ(ratio, c.ratio);
    ExpectNear(projection, c.projection);
    // Only the return value is compared here: it must be the root of the squared distance checked
    // above.
    EXPECT_FLOAT_EQ(Matht::GetDistance(c.start, c.end, c.point, inSeg, ratio, projection),
                    std::sqrt(c.sqrDistance));
  }
}

TEST(MathtDistances, PlanarSquaredDistancesAndNearness) {
  // Differences of 3 and 4 make 25 each time; the 100, -7 and -5 in the ignored component would
  // swamp it if they were used.
  EXPECT_EQ(Matht::SquareDist(1, 2, 4, 6), 25.0f);
  EXPECT_EQ(Matht::SquareDistXZ({1, 100, 2}, {4, -7, 6}), 25.0f);
  EXPECT_EQ(Matht::SquareDistXY({1, 2, 100}, {4, 6, -5}), 25.0f);
  // Strictly below the limit.
  EXPECT_FALSE(Matht::AreNearXY({1, 2, 100}, {4, 6, -5}, 25.0f));
  // The limit is a squared distance: these points are 5 apart, so a caller thinking in plain
  // distance has to square its limit before passing it.
  EXPECT_TRUE(Matht::AreNearXY({1, 2, 100}, {4, 6, -5}, 25.001f));
  EXPECT_FALSE(Matht::AreNearXZ({1, 100, 2}, {4, -7, 6}, 25.0f));
  EXPECT_TRUE(Matht::AreNearXZ({1, 100, 2}, {4, -7, 6}, 25.001f));
}

// --- Angles and rotations
// -----------------------------------------------------------------------------------

TEST(MathtAngles, AngleBetweenSegments) {
  // Only the directions count, so the segments need not touch: (1, 0, 0) against (0, 2, 0) is 90
  // degrees although they start at different points.
  EXPECT_NEAR(Matht::AngleBetweenSegments({0, 0, 0}, {1, 0, 0}, {5, 5, 5}, {5, 7, 5}), 90.0f, 1e-4f);
  EXPECT_NEAR(Matht::AngleBetweenSegments({0, 0, 0}, {1, 0, 0}, {5, 5, 5}, {3, 5, 5}), 180.0f, 1e-4f);
  EXPECT_NEAR(Matht::AngleBetweenSegments({0, 0, 0}, {1, 0, 0}, {0, 0, 0}, {3, 3, 0}), 45.0f, 1e-4f);
  // A segment without length has no direction; the answer is exactly 0 instead of the NaN that
  // dividing by its length would give.
  EXPECT_EQ(Matht::AngleBetweenSegments({0, 0, 0}, {1, 0, 0}, {2, 2, 2}, {2, 2, 2}), 0.0f);
}

TEST(MathtAngles, SmoothAngleTakesTheShortWayRound) {
  struct Case {
    float start, target, coef, expected;
  };
  // From 350 to 10 the short way is +20, so half of it lands on 360, which is reported as 0. At
  // exactly half a turn there is no short way; both rows go through 90, without crossing the wrap.
  // A coefficient of 0 still normalises the start: 720 becomes 0 and -30 becomes 330.
  const Case cases[] = {
      {350, 10, 0.5f, 0}, {10, 350, 1, 350},  {10, 350, 0.5f, 0}, {0, 90, 0.5f, 45},
      {0, 180, 0.5f, 90}, {180, 0, 0.5f, 90}, {90, 90, 0.5f, 90}, {0, -10, 1, 350},
      {720, 0, 0, 0},     {-30, 0, 0, 330},   {1e10f, 0, 0, 280},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.start << " -> " << c.target << " by " << c.coef);
    const float result = Matht::SmoothAngle(c.start, c.target, c.coef);
    EXPECT_NEAR(result, c.expected, 1e-4f);
    // The range is half open: a result rounded up to 360 itself would be refused.
    EXPECT_GE(result, 0.0f);
    EXPECT_LT(result, 360.0f);
  }
}

TEST(MathtAngles, LimitAngleRange360WrapsByWholeTurns) {
  struct Case {
    float angle, expected;
  };
  // The last row shows why whole turns cannot simply be subtracted in a loop. Floats near 1e10 are
  // 1024 apart, so taking 360 away rounds back to the same number and the loop would not end. The
  // exact remainder is 1e10 - 27777777 * 360 = 280.
  const Case cases[] = {
      {370, 10},
      {-10, 350},
      {360, 0},
      {0, 0},
      {359.5f, 359.5f},
      {-720, 0},
      {725, 5},
      // Adding a turn to a tiny negative angle rounds to 360; the result still lands inside.
      {-1e-6f, 0},
      // Far beyond the step range: reduced exactly, never stuck.
      {1e10f, 280},
  };
  for (const Case& c : cases) {
    float angle = c.angle;
    Matht::LimitAngleRange360(angle);
    EXPECT_FLOAT_EQ(angle, c.expected) << c.angle;
  }
  // An angle already in range must keep its exact bits, so this uses EXPECT_EQ and not a
  // tolerance.
  float untouched = 123.456f;
  Matht::LimitAngleRange360(untouched);
  EXPECT_EQ(untouched, 123.456f);
  // Infinity has no remainder and does not shrink by subtraction, so it has to be passed through
  // without looping or turning into NaN.
  float infinite = std::numeric_limits<float>::infinity();
  Matht::LimitAngleRange360(infinite);
  EXPECT_TRUE(std::isinf(infinite));
}

TEST(MathtAngles, OrientedAngleInSpace) {
  struct Case {
    const char* name;
    Vector3 from, to, up;
    float expected;
  };
  // The sign is that of the cross product along up: x cross z is -y, hence -90 about +y. If up is
  // perpendicular to that product, the answer is 0 although the vectors are 90 apart. Near 180 the
  // product is mere noise: 1e-8 along z against an up of -z would give -180 if it were trusted.
  // The vectors of length 1e-3 also have a tiny product, 1e-6, but keep their sign, so the noise
  // limit must scale with the lengths.
  const Case cases[] = {
      {"x to z about y", {1, 0, 0}, {0, 0, 1}, {0, 1, 0}, -90},
      {"z to x about y", {0, 0, 1}, {1, 0, 0}, {0, 1, 0}, 90},
      {"up perpendicular to the cross product", {1, 0, 0}, {0, 0, 1}, {1, 0, 0}, 0},
      {"opposite: unsigned", {1, 0, 0}, {-2, 0, 0}, {0, 1, 0}, 180},
      {"nearly opposite: noise picks no sign", {1, 0, 0}, {-1, 1e-8f, 0}, {0, 0, -1}, 180},
      {"same direction", {1, 0, 0}, {3, 0, 0}, {0, 1, 0}, 0},
      {"small vectors keep their sign", {1e-3f, 0, 0}, {0, 0, 1e-3f}, {0, 1, 0}, -90},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_NEAR(Matht::ComputeOrientedAngle(c.from, c.to, c.up), c.expected, 1e-3f);
  }
}

TEST(MathtAngles, OrientedAngleInThePlaneIsClockwise) {
  struct Case {
    Vector2 from, to;
    float expected;
  };
  // The answer lies in 0..360 and has no sign: a quarter turn counter-clockwise from +x to +y is
  // 270 clockwise, and (1, 1) is 360 - 45 = 315. A zero vector gives 0.
  const Case cases[] = {
      {{1, 0}, {0, 1}, 270}, {{1, 0}, {0, -1}, 90}, {{0, 1}, {1, 0}, 90},  {{1, 0}, {-1, 0}, 180},
      {{1, 0}, {2, 0}, 0},   {{0, 0}, {1, 0}, 0},   {{1, 0}, {1, 1}, 315},
  };
  for (const Case& c : cases)
    EXPECT_NEAR(Matht::ComputeOrientedAngle(c.from, c.to), c.expected, 1e-3f);
}

TEST(MathtRotations, PlanarRotationsRoundTripThroughTheirAngle) {
  // The angles stay inside -pi..pi because the inverse functions answer in that range; 4 would
  // come back as 4 - 2 * pi and break the round trip.
  const float angles[] = {-3.0f, -2.0f, -1.0f, -0.25f, 0.0f, 0.5f, 1.0f, 2.0f, 3.0f};
  for (const float theta : angles) {
    SCOPED_TRACE(theta);
    // x-z: from +z towards +x.
    const Vector3 turned = Matht::RotateRadXZ({0, 0, 1}, theta);
    ExpectNear(turned, {std::sin(theta), 0, std::cos(theta)});
    EXPECT_NEAR(Matht::GetRotationRadXZ(turned), theta, 1e-5f);
    // Degrees get a wider tolerance because an error of 1e-5 radians is already about 5.7e-4
    // degrees.
    EXPECT_NEAR(Matht::GetRotationDegXZ(turned), theta * Matht::c_Rad2Deg, 1e-3f);
    EXPECT_NEAR(Matht::GetRotationRadXZ(Matht::RotateDegXZ({0, 0, 1}, theta * Matht::c_Rad2Deg)), theta,
                1e-5f);
    // x-y: counter-clockwise from +x.
    const Vector2 rotated = Matht::RotateRad({1, 0}, theta);
    ExpectNear(rotated, {std::cos(theta), std::sin(theta)});
    EXPECT_NEAR(Matht::GetRotationRad(rotated), theta, 1e-5f);
    EXPECT_NEAR(Matht::GetRotationDeg(Matht::RotateDeg({1, 0}, theta * Matht::c_Rad2Deg)),
                theta * Matht::c_Rad2Deg, 1e-3f);
    // The XY form normalises over z as well, and the round trip holds here because the rotation
    // leaves z at 0.
    EXPECT_NEAR(Matht::GetRotationRadXY(Matht::RotateRadXY({1, 0, 0}, theta)), theta, 1e-5f);
  }
}

TEST(MathtRotations, ComponentsAndSpecialDirections) {
  // The rotations write 0 to the component outside their plane.
  ExpectNear(Matht::RotateRadXZ({2, 5, 3}, 0), {2, 0, 3});
  // Turning from +z towards +x, a quarter turn beyond +x arrives at -z.
  ExpectNear(Matht::RotateDegXZ({1, 0, 0}, 90), {0, 0, -1});
  ExpectNear(Matht::RotateDegXY({1, 0, 7}, 90), {0, 1, 0});
  ExpectNear(Matht::RotateDeg({0, 2}, 90), {-2, 0});

  EXPECT_NEAR(Matht::GetRotationDeg({-1, 0}), 180.0f, 1e-4f);
  EXPECT_NEAR(Matht::GetRotationDeg({0, -3}), -90.0f, 1e-4f);
  // 0.01 squared twice is 0.0002, so the vector is treated as having no direction and gives 0
  // instead of 45 degrees.
  EXPECT_EQ(Matht::GetRotationRad({0.01f, 0.01f}), 0.0f);  // squared length below 0.001
  EXPECT_NEAR(Matht::GetRotationDegXZ({0, 0, -1}), 180.0f, 1e-4f);
  EXPECT_NEAR(Matht::GetRotationDegXZ({-1, 0, 0}), -90.0f, 1e-4f);
  // Long enough to pass the length limit but with nothing in the x-z plane: z divided by the
  // length is 0, and the arc cosine of 0 is pi / 2. Callers cannot tell this from a vector along
  // +x.
  EXPECT_NEAR(Matht::GetRotationRadXZ({0, 5, 0}), Matht::c_Pi / 2, 1e-6f);  // along y alone
  EXPECT_EQ(Matht::GetRotationRadXZ({0.01f, 0.01f, 0.01f}), 0.0f);
  // The XY angle normalises over all three components: z shortens x.
  EXPECT_NEAR(Matht::GetRotationRadXY({1, 0, 1}), Matht::c_Pi / 4, 1e-6f);
  EXPECT_NEAR(Matht::GetRotationRadXY({0, 0, 1}), Matht::c_Pi / 2, 1e-6f);

  // (x, y) becomes (-y, x), a quarter turn counter-clockwise that keeps the length.
  ExpectNear(Matht::Perp({3, 4}), {-4, 3});
}

TEST(MathtRotations, RotateVectorAboutAnAxisInDegrees) {
  // The turn is right-handed: x goes to y about z, and y goes to z about x. The axis is normalised
  // first, so a zero axis needs its own path, which returns the vector as it was.
  ExpectNear(Matht::RotateVector(Vector3{1, 0, 0}, Vector3{0, 0, 1}, 90), {0, 1, 0});
  ExpectNear(Matht::RotateVector(Vector3{1, 0, 0}, Vector3{0, 0, 5}, 90), {0, 1, 0});  // axis length ignored
  ExpectNear(Matht::RotateVector(Vector3{0, 1, 0}, Vector3{1, 0, 0}, 90), {0, 0, 1});
  ExpectNear(Matht::RotateVector(Vector3{1, 2, 3}, Vector3{0, 0, 0}, 90), {1, 2, 3});  // no axis, no turn
  // About +y it turns like the x-z rotation (for vectors in that plane).
  const Vector3 flat{0.6f, 0, 0.8f};
  // The vector has y 0 because RotateDegXZ clears that component, while a rotation about y would
  // keep it; with any other y the two would differ.
  for (const float degrees : {-120.0f, 30.0f, 90.0f, 200.0f})
    ExpectNear(Matht::RotateVector(flat, Vector3{0, 1, 0}, degrees), Matht::RotateDegXZ(flat, degrees));

  // The in-place form equals the copy, and the inverse angle undoes it.
  const Vector3 axis{1, 2, -1};
  Vector3 v{3, -1, 2};
  const Vector3 copy = Matht::RotateVector(v, axis, 37);
  Matht::RotateVector(&v, axis, 37);
  // Exact equality requires both forms to do the same arithmetic; two merely equivalent formulas
  // could differ in the last bit.
  EXPECT_EQ(v, copy);
  Matht::RotateVector(&v, axis, -37);
  ExpectNear(v, {3, -1, 2}, 1e-5f);
  // A rotation must not change the length, even about a skewed axis that is not of unit length.
  EXPECT_NEAR(Platform::Magnitude(copy), Platform::Magnitude(Vector3{3, -1, 2}), 1e-5f);
}

// --- Per-component operations
// -------------------------------------------------------------------------------

TEST(MathtComponents, VectorOperationsCopyTheSpareComponent) {
  const Vector3 a{2, 3, 4};
  const Vector3 b{5, 6, 7};
  struct Case {
    const char* name;
    Vector3 actual, expected;
  };
  // The spare component comes from the first argument: ScaleXY gives z 4 from a, neither 7 from b
  // nor the product 28. The rows marked f use one number for both components.
  const Case cases[] = {
      {"ScaleXY", Matht::ScaleXY(a, b), {10, 18, 4}},
      {"ScaleXY f", Matht::ScaleXY(a, 2), {4, 6, 4}},
      {"ScaleXZ", Matht::ScaleXZ(a, b), {10, 3, 28}},
      {"ScaleXZ f", Matht::ScaleXZ(a, 2), {4, 3, 8}},
      {"AddXY", Matht::AddXY(a, b), {7, 9, 4}},
      {"AddXY f", Matht::AddXY(a, 1), {3, 4, 4}},
      {"AddXZ", Matht::AddXZ(a, b), {7, 3, 11}},
      {"AddXZ f", Matht::AddXZ(a, 1), {3, 3, 5}},
      {"SubstractXY", Matht::SubstractXY(a, b), {-3, -3, 4}},
      {"SubstractXZ", Matht::SubstractXZ(a, b), {-3, 3, -3}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(c.actual, c.expected) << c.name;
}

TEST(MathtComponents, ColourOperationsKeepAlpha) {
  const Color a{0.2f, 0.4f, 0.6f, 0.5f};
  const Color b{0.5f, 0.25f, 2, 0.75f};
  // Results are not limited to 0..1: blue reaches 2.6 when added and -1.4 when subtracted. Alpha
  // stays at the 0.5 of the first colour, whatever the second one holds.
  ExpectNear(Matht::ScaleRGB(a, 2), {0.4f, 0.8f, 1.2f, 0.5f});
  ExpectNear(Matht::ScaleRGB(a, b), {0.1f, 0.1f, 1.2f, 0.5f});
  ExpectNear(Matht::AddRGB(a, 0.1f), {0.3f, 0.5f, 0.7f, 0.5f});
  ExpectNear(Matht::AddRGB(a, b), {0.7f, 0.65f, 2.6f, 0.5f});
  ExpectNear(Matht::SubstractRGB(a, b), {-0.3f, 0.15f, -1.4f, 0.5f});

  // Each pure channel exposes its own weight: 0.7154 green, 0.2125 red and 0.0721 blue. They add
  // up to 1, so white stays white in the last check. Alpha is copied.
  ExpectNear(Matht::ConvertToGreyScale({0, 1, 0, 0.3f}), {0.7154f, 0.7154f, 0.7154f, 0.3f});
  ExpectNear(Matht::ConvertToGreyScale({1, 0, 0, 1}), {0.2125f, 0.2125f, 0.2125f, 1});
  ExpectNear(Matht::ConvertToGreyScale({0, 0, 1, 0}), {0.0721f, 0.0721f, 0.0721f, 0});
  ExpectNear(Matht::ConvertToGreyScale({1, 1, 1, 0.5f}), {1, 1, 1, 0.5f});
}

// --- Tolerant comparisons and rounding
// ----------------------------------------------------------------------

TEST(MathtComparisons, ToleranceBoundaries) {
  EXPECT_TRUE(Matht::MoreOrLessEquals(1.0f, 1.0005f));
  EXPECT_FALSE(Matht::MoreOrLessEquals(1.0f, 1.002f));
  // The default tolerance is inclusive, and the next check moves one representable step beyond it,
  // so changing <= to < or altering the constant fails one of the two.
  EXPECT_TRUE(Matht::MoreOrLessEquals(0.0f, 0.001f));  // exactly the tolerance
  EXPECT_FALSE(Matht::MoreOrLessEquals(0.0f, std::nextafter(0.001f, 1.0f)));
  EXPECT_TRUE(Matht::MoreOrLessEquals(0.0f, 0.5f, 0.5f));
  EXPECT_FALSE(Matht::MoreOrLessEquals(c_NaN, c_NaN));

  EXPECT_TRUE(Matht::MoreOrLessEquals(1.0, 1.0005));
  EXPECT_FALSE(Matht::MoreOrLessEquals(1.0, 1.002));
  EXPECT_TRUE(Matht::MoreOrLessEquals(0.0, 0.001));
  EXPECT_FALSE(Matht::MoreOrLessEquals(0.0, std::nextafter(0.001, 1.0)));
  EXPECT_TRUE(Matht::MoreOrLessEquals(2.0, 2.25, 0.25));

  // Vectors: the squared distance in single precision against (double) 0.001f squared.
  EXPECT_TRUE(Matht::MoreOrLessEquals(Vector3{1, 2, 3}, Vector3{1.0005f, 2, 3}));
  // The length decides, not each component: 2 * 0.0007 squared is 9.8e-7, below 1e-6, while 2 *
  // 0.0008 squared is 1.28e-6 and too far, although each component alone is within 0.001.
  EXPECT_TRUE(Matht::MoreOrLessEquals(Vector3{0, 0, 0}, Vector3{0.0007f, 0.0007f, 0}));
  EXPECT_FALSE(Matht::MoreOrLessEquals(Vector3{0, 0, 0}, Vector3{0.0008f, 0.0008f, 0}));
  EXPECT_TRUE(Matht::MoreOrLessEquals(Vector3{0, 0, 0}, Vector3{0.000999f, 0, 0}));
  // 0.001f squared rounds up in single precision, just past the double threshold.
  EXPECT_FALSE(Matht::MoreOrLessEquals(Vector3{0, 0, 0}, Vector3{0.001f, 0, 0}));
  EXPECT_TRUE(Matht::MoreOrLessEquals(Vector3{0, 0, 0}, Vector3{0.5f, 0, 0}, 0.5));  // exactly delta
  // 0.25 + 0.0001 exceeds 0.5 squared, so a small second component is enough to cross the limit.
  EXPECT_FALSE(Matht::MoreOrLessEquals(Vector3{0, 0, 0}, Vector3{0.5f, 0.01f, 0}, 0.5));

  EXPECT_EQ(Matht::Abs(-2.5), 2.5);
  EXPECT_EQ(Matht::Abs(2.5), 2.5);
  EXPECT_EQ(Matht::LimitValue(5, 0, 10), 5.0f);
  EXPECT_EQ(Matht::LimitValue(-1, 0, 10), 0.0f);
  EXPECT_EQ(Matht::LimitValue(11, 0, 10), 10.0f);
}

TEST(MathtRounding, HalvesAwayFromOrTowardsZero) {
  struct Case {
    float value;
    int roundToInt;
    int roundDownToInt;
  };
  // The two functions differ only at exact halves; both go to the nearest integer otherwise.
  // RoundDownToInt is therefore no floor: 2.51 gives 3 and -2.51 gives -3. Converting a float
  // outside the int range is undefined in C++, as is converting NaN, so these inputs must be
  // caught before the cast.
  const Case cases[] = {
      {2.5f, 3, 2},
      {-2.5f, -3, -2},
      {-0.5f, -1, 0},
      {0.5f, 1, 0},
      {1.5f, 2, 1},
      {2.51f, 3, 3},
      {-2.51f, -3, -3},
      {0.49f, 0, 0},
      {2.4999998f, 2, 2},
      {-1.2f, -1, -1},
      {0.0f, 0, 0},
      {7.0f, 7, 7},
      // Beyond the int range the answer saturates; NaN gives 0.
      {3e9f, std::numeric_limits<int>::max(), std::numeric_limits<int>::max()},
      {-3e9f, std::numeric_limits<int>::min(), std::numeric_limits<int>::min()},
      {c_NaN, 0, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Matht::RoundToInt(c.value), c.roundToInt) << c.value;
    EXPECT_EQ(Matht::RoundDownToInt(c.value), c.roundDownToInt) << c.value;
  }
}

TEST(MathtIntegers, SupOrEgalPow2) {
  constexpr int c_Min = std::numeric_limits<int>::min();
  struct Case {
    int n, expected;
  };
  // Exact powers stay as they are, and 0 gives 1. Above 2^30 the next power is 2^31, which does
  // not fit an int and comes back as the minimum; signed overflow is undefined, so the arithmetic
  // has to be done unsigned. Negative inputs do not give a usable size: 0, or the minimum for the
  // minimum itself.
  const Case cases[] = {
      {0, 1},
      {1, 1},
      {2, 2},
      {3, 4},
      {5, 8},
      {64, 64},
      {65, 128},
      {1 << 30, 1 << 30},
      {(1 << 30) + 1, c_Min},
      {std::numeric_limits<int>::max(), c_Min},
      {-1, 0},
      {-5, 0},
      {c_Min, c_Min},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Matht::SupOrEgalPow2(c.n), c.expected) << c.n;
}

TEST(MathtIntegers, FactorialWrapsIn32Bits) {
  struct Case {
    int a, expected;
  };
  // 12 is the largest input whose factorial fits in 32 bits. From 34 on the product has at least
  // 17 + 8 + 4 + 2 + 1 = 32 factors of two, so the low 32 bits stay 0. Inputs below 1 give the
  // empty product, 1.
  const Case cases[] = {
      {-3, 1},
      {0, 1},
      {1, 1},
      {5, 120},
      {12, 479001600},
      {13, 1932053504},  // 6227020800 mod 2^32
      {17, -288522240},  // wraps into the negative half
      {34, 0},           // holds 2^32
      {std::numeric_limits<int>::max(), 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Matht::Factorial(c.a), c.expected) << c.a;
}

TEST(MathtIntegers, AdjustIdxWrapsAroundAndRefusesAZeroCount) {
  struct Case {
    int step, current, max, expected;
  };
  // The rows follow (step + current + max) % max: -1 + 0 + 5 is 4, and 1 + 4 + 5 wraps to 0.
  // Adding max only once is what limits how far back a step may go: -6 + 0 + 5 leaves -1, which is
  // not a valid index, so larger steps back must be reduced by the caller.
  const Case cases[] = {
      {-1, 0, 5, 4},
      {1, 4, 5, 0},
      {2, 1, 5, 3},
      {-5, 0, 5, 0},
      {0, 3, 5, 3},
      // Below -(current + max) the remainder keeps the dividend's sign.
      {-6, 0, 5, -1},
      // The sum wraps in 32 bits: INT_MAX + 1 + 5 is INT_MIN + 5.
      {std::numeric_limits<int>::max(), 1, 5, -3},
      {std::numeric_limits<int>::min(), 0, -1, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Matht::AdjustIdx(c.step, c.current, c.max), c.expected)
        << c.step << " " << c.current << " " << c.max;
  // A remainder by zero is undefined and cannot be caught, so an empty range is reported as an
  // exception before the division.
  EXPECT_THROW(Matht::AdjustIdx(1, 0, 0), std::domain_error);
}

// --- Algebra and rating
// --------------------------------------------------------------------------------------

TEST(MathtAlgebra, LineEquation) {
  float a = 0, b = 0;
  // a is the slope and b the value at x 0: (5 - 1) / (2 - 0) = 2 and 1 - 2 * 0 = 1. The second
  // line falls: (0 - 1) / (3 - 1) = -0.5, and 1 + 0.5 * 1 = 1.5.
  Matht::GetLineEquationCoef({0, 1}, {2, 5}, a, b);
  EXPECT_FLOAT_EQ(a, 2.0f);
  EXPECT_FLOAT_EQ(b, 1.0f);
  Matht::GetLineEquationCoef({1, 1}, {3, 0}, a, b);
  EXPECT_FLOAT_EQ(a, -0.5f);
  EXPECT_FLOAT_EQ(b, 1.5f);
}

TEST(MathtAlgebra, QuadraticRoots) {
  struct Case {
    float a, b, c;
    ERoots result;
    float x1, x2;  // NaN where there is no root
  };
  // Two roots come out in ascending order. For -2, 2, 4 the discriminant is 4 + 32 = 36, and
  // dividing by the negative 2a reverses the order of the pair 2 and -1. With a at 0 the equation
  // is linear and its root fills both outputs. With a and b at 0, c decides between no solution
  // and infinitely many, and in the latter case both outputs are 0.
  const Case cases[] = {
      {-1, 0, 4, ERoots::TwoRoots, -2, 2},
      {1, -3, 2, ERoots::TwoRoots, 1, 2},
      {-2, 2, 4, ERoots::TwoRoots, -1, 2},  // a < 0: swapped into order
      {1, 2, 1, ERoots::OneRoot, -1, -1},
      {1, 0, 1, ERoots::NoRoot, c_NaN, c_NaN},
      {0, 2, -4, ERoots::OneRoot, 2, 2},
      {0, 0, 3, ERoots::InvalidPolynomial, c_NaN, c_NaN},
      {0, 0, 0, ERoots::InfiniteNumberOfRoots, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.a << " x^2 + " << c.b << " x + " << c.c);
    float x1 = 42;
    float x2 = 42;
    EXPECT_EQ(Matht::SolveQuadraticPolynomialRoots(c.a, c.b, c.c, x1, x2), c.result);
    // The table marks missing roots with NaN, which also requires the function to overwrite the
    // 42s even when it finds none.
    if (std::isnan(c.x1)) {
      EXPECT_TRUE(std::isnan(x1));
      EXPECT_TRUE(std::isnan(x2));
    } else {
      EXPECT_FLOAT_EQ(x1, c.x1);
      EXPECT_FLOAT_EQ(x2, c.x2);
    }
  }
}

TEST(MathtElo, ExpectedScoreAndRatingChange) {
  // The score is 1 / (1 + 10^((against - elo) / 400)). A gap of 400 gives 1 / 11 for the weaker
  // side and 10 / 11 for the stronger, which add up to 1.
  EXPECT_FLOAT_EQ(Matht::EloValuation(1500, 1500), 0.5f);
  EXPECT_NEAR(Matht::EloValuation(1500, 1900), 1.0f / 11.0f, 1e-6f);
  EXPECT_NEAR(Matht::EloValuation(1900, 1500), 10.0f / 11.0f, 1e-6f);

  struct Case {
    int elo, against;
    EElo result;
    int change;
  };
  // The change is 32 * (score - expected score), with score 1 for a win, 0.5 for a tie and 0 for a
  // loss, rounded down. The tie of 1900 against 1500 gives 32 * (0.5 - 10/11) = -13.09, hence -14:
  // the favourite loses points by drawing.
  const Case cases[] = {
      {1500, 1500, EElo::Win, 16},  {1500, 1500, EElo::Lose, -16},
      {1500, 1500, EElo::Tie, 0},   {1500, 1900, EElo::Win, 29},  // 32 * 10/11 = 29.09
      {1500, 1900, EElo::Lose, -3},                               // -2.91 rounds down, not towards zero
      {1900, 1500, EElo::Tie, -14},                               // -13.09
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.elo << " vs " << c.against << " " << RQTools::EnumName(c.result));
    EXPECT_EQ(Matht::EloRateAddition(c.elo, c.against, c.result, 32), c.change);
    // Starts outside the possible range of an expected score, so the longer overload must have
    // written it.
    float valuation = -1;
    EXPECT_EQ(Matht::EloRateAddition(c.elo, c.against, c.result, 32, valuation), c.change);
    EXPECT_FLOAT_EQ(valuation, Matht::EloValuation(c.elo, c.against));
  }
}

TEST(MathtElo, UnknownResultThrowsAfterWritingTheValuation) {
  float valuation = -1;
  // A try block and not EXPECT_THROW, because the message is inspected too. FAIL stops the test if
  // the call returns normally.
  try {
    Matht::EloRateAddition(1500, 1500, static_cast<EElo>(7), 32, valuation);
    FAIL() << "no exception";
  } catch (const RQTools::NotImplementedError& error) {
    // The message is just the number of the unknown value.
    EXPECT_EQ(std::string(error.what()), "7");
  }
  // Equal ratings give 0.5, so the expected score is stored before the result is looked at. Moving
  // that check first would leave -1 here.
  EXPECT_FLOAT_EQ(valuation, 0.5f);
  EXPECT_THROW(Matht::EloRateAddition(1500, 1500, static_cast<EElo>(-1), 32), RQTools::NotImplementedError);
}

}  // namespace
