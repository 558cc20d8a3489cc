#pragma once
// Matht: the toolkit's static maths library on numbers, 2- and 3-vectors, colours and rectangles.
// Invariants: everything is single precision unless a signature says double. Plane variants: a name
// ending in XY works on the x and y components of 3-vectors, XZ on x and z, YZ on y and z (what a
// 3-vector result holds in its third component is stated per group). Rad in a name means radians,
// Deg degrees; rotations are counter-clockwise for positive angles in the x-y plane, and in the x-z
// plane they turn +z towards +x.
// Ownership: every function is pure (no state, no log line, no allocation outside a throw); any
// thread may call it. Out parameters are references, always written, also on failure, unless stated.
// Failures: degenerate floating-point inputs (equal bounds of a remapping, a vertical line, a zero
// scale) give non-finite results, as a float division does. Integer operations wrap in 32 bits; float
// to int results saturate at the ends of the int range (NaN gives 0). Only AdjustIdx and
// EloRateAddition throw.

#include "platform/math/Color.h"
#include "platform/math/Rect.h"
#include "platform/math/Vector.h"
#include "toolkit/core/base/Enum.h"

namespace RQTools {

class Matht {
 public:
  using Vector2 = Platform::Vector2;
  using Vector3 = Platform::Vector3;
  using Color = Platform::Color;
  using Rect = Platform::Rect;

  RQ_NESTED_ENUM(RQTools.Matht, EResult, int, DontIntersect = 0, Intersect = 1, Parallel = 2)
  RQ_NESTED_ENUM(RQTools.Matht, EQuadraticPolynomialResult, int, InvalidPolynomial = 0, NoRoot = 1,
                 OneRoot = 2, TwoRoots = 3, InfiniteNumberOfRoots = 4)
  RQ_NESTED_ENUM(RQTools.Matht, EEloGameResult, int, Win = 0, Lose = 1, Tie = 2)

  // The rounded single-precision values the formulas use (not the exact cosines).
  static constexpr float Cos15 = 0.966f;
  static constexpr float Cos30 = 0.866f;
  static constexpr float Cos45 = 0.707f;
  static constexpr float Cos60 = 0.5f;

  static constexpr float c_Deg2Rad = 0.017453292f;
  static constexpr float c_Rad2Deg = 57.29578f;
  static constexpr float c_Pi = 3.1415927f;

  Matht() = delete;

  // --- Segment intersection ------------------------------------------------------------------------
  // Segments (seg1Start, seg1End) and (seg2Start, seg2End). `p` is the tolerance below which the
  // segments count as parallel (then the point is (0, 0) and the result Parallel). Touching end
  // points intersect. On DontIntersect and Parallel the point is zero.
  static EResult SegmentsIntersect(float seg1StartX, float seg1StartY, float seg1EndX, float seg1EndY,
                                   float seg2StartX, float seg2StartY, float seg2EndX, float seg2EndY,
                                   float p, float& x, float& y);
  static EResult SegmentsIntersect(Vector2 seg1Start, Vector2 seg1End, Vector2 seg2Start, Vector2 seg2End,
                                   float p, Vector2& intersect);
  // Point (x, y, 0).
  static EResult SegmentsIntersectXY(Vector3 seg1Start, Vector3 seg1End, Vector3 seg2Start, Vector3 seg2End,
                                     float p, Vector3& intersect);
  // Point (x, 0, z).
  static EResult SegmentsIntersectXZ(Vector3 seg1Start, Vector3 seg1End, Vector3 seg2Start, Vector3 seg2End,
                                     float p, Vector3& intersect);
  // Point (0, y, z).
  static EResult SegmentsIntersectYZ(Vector3 seg1Start, Vector3 seg1End, Vector3 seg2Start, Vector3 seg2End,
                                     float p, Vector3& intersect);
  // The XY test, then the XZ test, combined: a Parallel XY answer gives the XZ answer; an XY
  // intersection is kept (with the XZ z when that test intersects too); an XY miss stays a miss
  // when XZ is parallel and otherwise gives the XZ answer.
  static EResult SegmentsIntersect(Vector3 seg1Start, Vector3 seg1End, Vector3 seg2Start, Vector3 seg2End,
                                   float p, Vector3& intersect);

  // True when both are >= 0 or both < 0 (zero counts as positive).
  static bool IsSameSign(float a, float b);
  // x1 * y2 - y1 * x2.
  static float Determinant(float x1, float y1, float x2, float y2);
  static float Determinant(Vector2 a, Vector2 b);

  // --- Circle and line --------------------------------------------------------------------------------
  // The line through the two points (not limited to the segment) against the circle of centre
  // (cx, cy) and radius r. True when delta = r^2 * dr - d^2 >= 0 (a tangent counts). The crossing
  // points are both the touching point for a tangent, all zero when the line misses, and both the
  // given point when the two given points coincide (no line is defined; the test reports true).
  static bool CircleSegmentIntersect(float cx, float cy, float r, float x1, float y1, float x2, float y2,
                                     float& dx, float& dy, float& dr, float& d, float& delta);
  static bool CircleSegmentIntersect(float cx, float cy, float r, float x1, float y1, float x2, float y2);
  static bool CircleSegmentIntersect(float cx, float cy, float r, float x1, float y1, float x2, float y2,
                                     float& i1x, float& i1y, float& i2x, float& i2y);
  static bool CircleSegmentIntersect(Vector2 center, float radius, Vector2 segStart, Vector2 segEnd);
  static bool CircleSegmentIntersect(Vector2 center, float radius, Vector2 segStart, Vector2 segEnd,
                                     Vector2& inter1, Vector2& inter2);
  // On x and z; the points have y = 0.
  static bool CircleSegmentIntersectXZ(Vector3 center, float radius, Vector3 segStart, Vector3 segEnd);
  static bool CircleSegmentIntersectXZ(Vector3 center, float radius, Vector3 segStart, Vector3 segEnd,
                                       Vector3& inter1, Vector3& inter2);
  // On x and y; the points have z = 0.
  static bool CircleSegmentIntersectXY(Vector3 center, float radius, Vector3 segStart, Vector3 segEnd);
  static bool CircleSegmentIntersectXY(Vector3 center, float radius, Vector3 segStart, Vector3 segEnd,
                                       Vector3& inter1, Vector3& inter2);

  // --- Containment and clipping -----------------------------------------------------------------------
  // The parallelogram P, Q, R, Q + R - P, edges included; a degenerate one contains nothing.
  static bool ParallelogramContainsPoint(float Px, float Py, float Qx, float Qy, float Rx, float Ry, float x,
                                         float y);
  static bool ParallelogramContainsPoint(Vector2 P, Vector2 Q, Vector2 R, Vector2 A);
  static bool ParallelogramContainsPointXZ(Vector3 P, Vector3 Q, Vector3 R, Vector3 A);
  static bool ParallelogramContainsPointXY(Vector3 P, Vector3 Q, Vector3 R, Vector3 A);
  // Edges included; false when the point and the triangle are all degenerate (every side test 0).
  static bool IsInTriangle(Vector2 point, Vector2 vertexA, Vector2 vertexB, Vector2 vertexC);
  // Positive when p lies left of the directed line a -> b, negative right of it, 0 on it.
  static float IsInLeftSide(Vector2 a, Vector2 b, Vector2 p);
  // Per axis, v - p lies between c1 and c2 (bounds included, in either order).
  static bool IsBetween(Vector3 v, Vector3 c1, Vector3 c2, float p);
  // The point where the line from the rectangle's centre to `point` leaves the rectangle, or the
  // point itself when it is inside (edges count as inside).
  static Vector2 ClipToRect(Vector2 point, Rect area);

  // --- Interpolation and remapping (no LinearInterpolation clamps) -------------------------------------
  // outMin + (outMax - outMin) * inValue.
  static float LinearInterpolation01(float inValue, float outMin, float outMax);
  static Vector2 LinearInterpolation01(Vector2 inValue, Vector2 outMin, Vector2 outMax);
  static Vector3 LinearInterpolation01(Vector3 inValue, Vector3 outMin, Vector3 outMax);
  // (inValue - inMin) / (inMax - inMin).
  static float LinearInterpolation(float inValue, float inMin, float inMax);
  static Vector2 LinearInterpolation(Vector2 inValue, Vector2 inMin, Vector2 inMax);
  static Vector3 LinearInterpolation(Vector3 inValue, Vector3 inMin, Vector3 inMax);
  // (inValue - inMin) * (outMax - outMin) / (inMax - inMin) + outMin.
  static float LinearInterpolation(float inValue, float inMin, float inMax, float outMin, float outMax);
  static Vector2 LinearInterpolation(Vector2 inValue, Vector2 inMin, Vector2 inMax, Vector2 outMin,
                                     Vector2 outMax);
  static Vector3 LinearInterpolation(Vector3 inValue, Vector3 inMin, Vector3 inMax, Vector3 outMin,
                                     Vector3 outMax);
  // The same on x and y, z copied from inValue.
  static Vector3 LinearInterpolation01XY(Vector3 inValue, Vector3 outMin, Vector3 outMax);
  static Vector3 LinearInterpolationXY(Vector3 inValue, Vector3 inMin, Vector3 inMax);
  static Vector3 LinearInterpolationXY(Vector3 inValue, Vector3 inMin, Vector3 inMax, Vector3 outMin,
                                       Vector3 outMax);
  // The same on x and z, y copied from inValue.
  static Vector3 LinearInterpolation01XZ(Vector3 inValue, Vector3 outMin, Vector3 outMax);
  static Vector3 LinearInterpolationXZ(Vector3 inValue, Vector3 inMin, Vector3 inMax);
  static Vector3 LinearInterpolationXZ(Vector3 inValue, Vector3 inMin, Vector3 inMax, Vector3 outMin,
                                       Vector3 outMax);
  // outMin + (outMax - outMin) * channel, on every channel / on r, g, b with alpha copied.
  static Color LinearInterpolation(Color inValue, float outMin, float outMax);
  static Color LinearInterpolationRGB(Color inValue, float outMin, float outMax);
  static Color LinearInterpolation(Color inValue, Color outMin, Color outMax);
  static Color LinearInterpolationRGB(Color inValue, Color outMin, Color outMax);

  // Per component lerp with that component's factor clamped to [0, 1].
  static Vector3 Lerp(Vector3 from, Vector3 to, Vector3 f);
  static Vector2 Lerp(Vector2 from, Vector2 to, Vector2 f);
  // subEpsilonMu when |max - min| <= epsilon, else (f - min) / (max - min), not clamped.
  static float GetMu(float min, float max, float f, float epsilon, float subEpsilonMu);
  // clamp01((t - offset) / scale).
  static float ComputeSubT(float t, float offset, float scale);
  // currentValue + (wantedValue - currentValue) * smoothCoef.
  static float SmoothValue(float currentValue, float wantedValue, float smoothCoef);
  // A sine ease-in-out from `from` to `to`, t clamped to [0, 1].
  static float Slerp(float from, float to, float t);
  // The cubic through four samples: y1 at mu = 0, y2 at mu = 1.
  static float Cerp(float y0, float y1, float y2, float y3, float mu);

  // --- Distances --------------------------------------------------------------------------------------
  // The squared distance from `point` to the segment. `ratio` is the position of the nearest point
  // along the segment in [0, 1], `projection` that point, and `inSeg` whether the perpendicular
  // foot falls on the segment (false when it falls beyond an end). A segment of zero length gives ratio
  // 0, its start and inSeg false.
  static float GetSqrDistance(Vector3 segStart, Vector3 segEnd, Vector3 point, bool& inSeg, float& ratio,
                              Vector3& projection);
  static float GetDistance(Vector3 segStart, Vector3 segEnd, Vector3 point, bool& inSeg, float& ratio,
                           Vector3& projection);
  static float SquareDist(float x1, float y1, float x2, float y2);
  static float SquareDistXZ(Vector3 from, Vector3 to);
  static float SquareDistXY(Vector3 from, Vector3 to);
  // Planar squared distance strictly below minSqrDist.
  static bool AreNearXY(Vector3 v1, Vector3 v2, float minSqrDist);
  static bool AreNearXZ(Vector3 v1, Vector3 v2, float minSqrDist);

  // --- Angles and rotations ---------------------------------------------------------------------------
  // The unsigned angle in degrees, [0, 180], between the two segments' directions; 0 when one is zero.
  static float AngleBetweenSegments(Vector3 seg1Start, Vector3 seg1End, Vector3 seg2Start, Vector3 seg2End);
  // Moves startAngle towards angleToReach by smoothCoef of the shorter way round; result in [0, 360).
  static float SmoothAngle(float startAngle, float angleToReach, float smoothCoef);
  // Wraps into [0, 360) by whole turns; an angle already inside is untouched. A non-finite angle is
  // left as it is.
  static void LimitAngleRange360(float& angle);
  // The unsigned angle from `from` to `to`, signed by the side of `up` their cross product lies on
  // (0 when up is perpendicular to it); unsigned when the two are (numerically) parallel.
  static float ComputeOrientedAngle(Vector3 from, Vector3 to, Vector3 up);
  // The clockwise turn from `from` to `to` in degrees.
  static float ComputeOrientedAngle(Vector2 from, Vector2 to);
  // Counter-clockwise rotation by an angle in radians / degrees.
  static Vector2 RotateRad(Vector2 v, float angle);
  static Vector2 RotateDeg(Vector2 v, float angle);
  // x and y rotated as above, z = 0.
  static Vector3 RotateRadXY(Vector3 v, float angle);
  static Vector3 RotateDegXY(Vector3 v, float angle);
  // x and z turned from +z towards +x: (0, 0, 1) becomes (sin, 0, cos); y = 0.
  static Vector3 RotateRadXZ(Vector3 v, float angle);
  static Vector3 RotateDegXZ(Vector3 v, float angle);
  // The angle of v from +x, counter-clockwise, in (-pi, pi]; 0 for |v|^2 < 0.001.
  static float GetRotationRad(Vector2 v);
  static float GetRotationDeg(Vector2 v);
  // The same on x and y, with length and normalisation over all three components.
  static float GetRotationRadXY(Vector3 v);
  static float GetRotationDegXY(Vector3 v);
  // The angle from +z towards +x; pi/2 for a vector along y alone; 0 for |v|^2 < 0.001.
  static float GetRotationRadXZ(Vector3 v);
  static float GetRotationDegXZ(Vector3 v);
  // v rotated about the axis `axe` by `angle` degrees (right-handed): in place / as a copy. A zero
  // axis leaves v unchanged.
  static void RotateVector(Vector3* v, Vector3 axe, float angle);
  static Vector3 RotateVector(Vector3 v, Vector3 axe, float angle);
  // (-v.y, v.x).
  static Vector2 Perp(Vector2 v);

  // --- Per-component operations (the remaining component or alpha is copied from the first) -----------
  static Vector3 ScaleXY(Vector3 a, Vector3 b);
  static Vector3 ScaleXY(Vector3 a, float f);
  static Vector3 ScaleXZ(Vector3 a, Vector3 b);
  static Vector3 ScaleXZ(Vector3 a, float f);
  static Vector3 AddXY(Vector3 a, Vector3 b);
  static Vector3 AddXY(Vector3 a, float f);
  static Vector3 AddXZ(Vector3 a, Vector3 b);
  static Vector3 AddXZ(Vector3 a, float f);
  static Vector3 SubstractXY(Vector3 a, Vector3 b);
  static Vector3 SubstractXZ(Vector3 a, Vector3 b);
  static Color ScaleRGB(Color c, float f);
  static Color ScaleRGB(Color a, Color b);
  static Color AddRGB(Color a, float b);
  static Color AddRGB(Color a, Color b);
  static Color SubstractRGB(Color a, Color b);
  // r, g and b set to 0.2125 r + 0.7154 g + 0.0721 b.
  static Color ConvertToGreyScale(Color col);

  // --- Tolerant comparisons and rounding (a difference of exactly the tolerance counts as equal) -------
  static bool MoreOrLessEquals(float a, float b);  // tolerance 0.001f
  static bool MoreOrLessEquals(float a, float b, float delta);
  static bool MoreOrLessEquals(double a, double b);  // tolerance 0.001
  static bool MoreOrLessEquals(double a, double b, double delta);
  // Squared distance (single precision) against the square of 0.001f, compared in double.
  static bool MoreOrLessEquals(Vector3 u, Vector3 v);
  static bool MoreOrLessEquals(Vector3 u, Vector3 v, double delta);
  static double Abs(double v);
  // Halves away from zero: 2.5 -> 3, -2.5 -> -3.
  static int RoundToInt(float f);
  // Halves toward zero: 2.5 -> 2, -2.5 -> -2.
  static int RoundDownToInt(float f);
  // min(max(value, min), max).
  static float LimitValue(float value, float min, float max);
  // The smallest power of two >= n (1 for 0); wraps to the lowest int above 2^30, 0 for negatives
  // other than the lowest int (which comes back unchanged).
  static int SupOrEgalPow2(int n);
  // 2 * 3 * ... * a in wrapping 32-bit arithmetic; 1 for a < 2.
  static int Factorial(int a);
  // (step + currentIdx + maxIdx) remainder maxIdx, the sum wrapping in 32 bits, the remainder with
  // the dividend's sign. Throws std::domain_error when maxIdx is 0.
  static int AdjustIdx(int step, int currentIdx, int maxIdx);

  // --- Algebra and rating -----------------------------------------------------------------------------
  // Slope a and intercept b of the line through the two points.
  static void GetLineEquationCoef(Vector2 pointA, Vector2 pointB, float& a, float& b);
  // The real roots of a x^2 + b x + c, x1 <= x2; NaN where there is none.
  static EQuadraticPolynomialResult SolveQuadraticPolynomialRoots(float a, float b, float c, float& x1,
                                                                  float& x2);
  // The expected score 1 / (10^((eloAgainst - elo) / 400) + 1).
  static float EloValuation(int elo, int eloAgainst);
  // floor((score - expected) * k), score 1 / 0 / 0.5 for Win / Lose / Tie. Throws
  // NotImplementedError, naming the value, for a result that is no member (the long form has
  // written eloValuation by then).
  static int EloRateAddition(int elo, int eloAgainst, EEloGameResult gameResult, float k);
  static int EloRateAddition(int elo, int eloAgainst, EEloGameResult gameResult, float k,
                             float& eloValuation);
};

}  // namespace RQTools
