/*
 * Solves small plane and space geometry problems, remaps and eases values, measures and applies
 * rotations, and rounds, rates and compares numbers, all as static functions that keep no state
 * between calls. The geometry sits in a few float versions, and the vector overloads pick two
 * components (XY, XZ or YZ), call them and put the answer back into a vector. Angles are in
 * degrees unless the name says Rad, and the Deg functions convert and call their Rad twin. Results
 * beyond the return value go out through reference parameters, which the intersection and root
 * functions fill even when they find nothing. Apart from AdjustIdx with a zero maxIdx and
 * EloRateAddition with an unlisted result, bad input is answered with a value, not an exception.
 */
#include "toolkit/core/math/Matht.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <stdexcept>

#include "platform/math/Quaternion.h"
#include "toolkit/core/base/FloatToInt.h"
#include "toolkit/core/base/NotImplementedError.h"

namespace RQTools {

namespace {

using Platform::Color;
using Platform::Quaternion;
using Platform::Rect;
using Platform::Vector2;
using Platform::Vector3;

// [0, 1]; NaN counts as 0, as in the platform's Lerp.
float Clamp01(float value) {
  // Both comparisons are false for NaN, which is how it ends up as 0; std::clamp would hand the
  // NaN back.
  return value > 0.0f ? (value < 1.0f ? value : 1.0f) : 0.0f;
}

// At t = 1 the result is a + (b - a), which rounding can leave a hair away from b when the two
// differ greatly in size.
float LerpClamped(float a, float b, float t) {
  return a + (b - a) * Clamp01(t);
}

// +1 for x >= 0, -1 otherwise (never 0).
float Sign1(float x) {
  return x >= 0.0f ? 1.0f : -1.0f;
}

// -1, 0 or +1.
float Sign3(float x) {
  return x > 0.0f ? 1.0f : (x < 0.0f ? -1.0f : 0.0f);
}

// The unsigned angle in degrees, [0, 180]; 0 when either vector is (nearly) zero.
template <class V>
float UnsignedAngle(const V& from, const V& to) {
  // One square root of the product of both squared lengths gives |from| * |to|, the divisor that
  // turns the dot product into a cosine.
  const float n = std::sqrt(Platform::SqrMagnitude(from) * Platform::SqrMagnitude(to));
  if (n < 1e-15f) return 0.0f;
  // For parallel vectors rounding can push the quotient slightly past 1 or -1, where acos answers
  // NaN, hence the clamp.
  const float cosine = std::clamp(Platform::Dot(from, to) / n, -1.0f, 1.0f);
  return static_cast<float>(std::acos(static_cast<double>(cosine))) * Matht::c_Rad2Deg;
}

// acos of a normalised component; rounding may put it a hair outside [-1, 1].
float AcosUnit(float value) {
  return std::acos(std::clamp(value, -1.0f, 1.0f));
}

// Beyond this size an angle is first reduced with fmod (exact), so that whole-turn steps always
// end: near 2^33 adding 360 would no longer change a float.
constexpr float c_AngleStepLimit = 360.0f * 4096.0f;

// [0, 360) by whole turns; non-finite angles are returned as they are.
float WrapAngle360(float angle) {
  // Adding or taking 360 leaves an infinity unchanged, so without this exit the loop below would
  // never end.
  if (!std::isfinite(angle)) return angle;
  // fmod keeps the sign of its argument, so the remainder lies in (-360, 360) and the loop still
  // has to lift a negative one. Smaller angles go straight to the loop: 725 becomes 365, then 5,
  // and -30 becomes 330.
  if (std::fabs(angle) > c_AngleStepLimit) angle = std::fmod(angle, 360.0f);
  // An angle just below 0 may round up to 360 when a turn is added; the loop then takes it to 0.
  while (angle < 0.0f || angle >= 360.0f)
    angle += angle < 0.0f ? 360.0f : -360.0f;
  return angle;
}

// A rotation of `degrees` about `axis` (normalised here; a zero axis gives no rotation).
Quaternion AngleAxis(float degrees, const Vector3& axis) {
  const Vector3 unit = Platform::Normalized(axis);
  // A quaternion acts on a vector from both sides, so it has to hold half the angle for the full
  // angle to come out.
  const float half = degrees * Matht::c_Deg2Rad * 0.5f;
  const float s = std::sin(half);
  return Quaternion{unit.x * s, unit.y * s, unit.z * s, std::cos(half)};
}

// Takes the argument once, so a difference such as x2 - x1 is computed a single time and then
// multiplied by itself.
float Square(float x) {
  return x * x;
}

}  // namespace

// --- Segment intersection --------------------------------------------------------------------------

Matht::EResult Matht::SegmentsIntersect(float seg1StartX, float seg1StartY, float seg1EndX, float seg1EndY,
                                        float seg2StartX, float seg2StartY, float seg2EndX, float seg2EndY,
                                        float p, float& x, float& y) {
  // Cleared before the first possible return, so a caller that ignores the result reads (0, 0) and
  // not an old point.
  x = 0.0f;
  y = 0.0f;

  // Bounding-box rejection on x, then on y.
  const float ax = seg1EndX - seg1StartX;
  // Taken as start minus end, so its sign tells which end of segment 2 is the larger one. The
  // branches below use that in place of a min and max, and the cross products further down rely on
  // the same direction.
  const float bx = seg2StartX - seg2EndX;
  const float loX = std::min(seg1StartX, seg1EndX);
  const float hiX = std::max(seg1StartX, seg1EndX);
  if (bx > 0.0f) {
    // Strict comparisons: boxes that merely touch go on to the exact test, so segments sharing an
    // end point are not lost here.
    if (hiX < seg2EndX || seg2StartX < loX) return EResult::DontIntersect;
  } else if (hiX < seg2StartX || seg2EndX < loX) {
    return EResult::DontIntersect;
  }

  const float ay = seg1EndY - seg1StartY;
  const float by = seg2StartY - seg2EndY;
  const float loY = std::min(seg1StartY, seg1EndY);
  const float hiY = std::max(seg1StartY, seg1EndY);
  if (by > 0.0f) {
    if (hiY < seg2EndY || seg2StartY < loY) return EResult::DontIntersect;
  } else if (hiY < seg2StartY || seg2EndY < loY) {
    return EResult::DontIntersect;
  }

  // d / f and e / f are the positions of the crossing along each segment.
  const float cx = seg1StartX - seg2StartX;
  const float cy = seg1StartY - seg2StartY;
  // f is the cross product of the two directions and is 0 when they are parallel. For (0,0)-(4,4)
  // and (0,4)-(4,0): ax = ay = 4, bx = -4, by = 4, so f = -32, d = -16 and e = -16; d / f = 0.5
  // puts the crossing at (2, 2).
  const float f = ay * bx - ax * by;
  const float d = by * cx - bx * cy;
  const float e = ax * cy - ay * cx;
  // The ranges 0 to 1 for d / f and e / f are tested without dividing, so f may still be 0 here;
  // the comparisons flip when f is negative. With f = 0 the second branch lets only d = e = 0
  // through, so parallel segments on different lines end as DontIntersect.
  if (f > 0.0f) {
    if (d < 0.0f || d > f || e < 0.0f || e > f) return EResult::DontIntersect;
  } else if (d > 0.0f || d < f || e > 0.0f || e < f) {
    return EResult::DontIntersect;
  }

  // What arrives here with f = 0 lies on one line with overlapping boxes, such as (0,0)-(4,0) and
  // (2,0)-(6,0). p must be above 0: with p = 0 such a pair would go on to divide 0 by 0. Since f
  // grows with both lengths, p is not a pure angle tolerance.
  if (std::fabs(f) < p) return EResult::Parallel;

  x = seg1StartX + ax * d / f;
  y = seg1StartY + ay * d / f;
  return EResult::Intersect;
}

// The end points are copies, so intersect may be the same variable as one of them.
Matht::EResult Matht::SegmentsIntersect(Vector2 seg1Start, Vector2 seg1End, Vector2 seg2Start,
                                        Vector2 seg2End, float p, Vector2& intersect) {
  return SegmentsIntersect(seg1Start.x, seg1Start.y, seg1End.x, seg1End.y, seg2Start.x, seg2Start.y,
                           seg2End.x, seg2End.y, p, intersect.x, intersect.y);
}

Matht::EResult Matht::SegmentsIntersectXY(Vector3 seg1Start, Vector3 seg1End, Vector3 seg2Start,
                                          Vector3 seg2End, float p, Vector3& intersect) {
  float x = 0.0f;
  float y = 0.0f;
  const EResult result = SegmentsIntersect(seg1Start.x, seg1Start.y, seg1End.x, seg1End.y, seg2Start.x,
                                           seg2Start.y, seg2End.x, seg2End.y, p, x, y);
  // The flat test knows nothing of the third axis, so that component is set to 0 rather than taken
  // from the segments. The XZ and YZ versions do the same with y and x.
  intersect = Vector3{x, y, 0.0f};
  return result;
}

Matht::EResult Matht::SegmentsIntersectXZ(Vector3 seg1Start, Vector3 seg1End, Vector3 seg2Start,
                                          Vector3 seg2End, float p, Vector3& intersect) {
  float x = 0.0f;
  float z = 0.0f;
  const EResult result = SegmentsIntersect(seg1Start.x, seg1Start.z, seg1End.x, seg1End.z, seg2Start.x,
                                           seg2Start.z, seg2End.x, seg2End.z, p, x, z);
  intersect = Vector3{x, 0.0f, z};
  return result;
}

Matht::EResult Matht::SegmentsIntersectYZ(Vector3 seg1Start, Vector3 seg1End, Vector3 seg2Start,
                                          Vector3 seg2End, float p, Vector3& intersect) {
  float y = 0.0f;
  float z = 0.0f;
  const EResult result = SegmentsIntersect(seg1Start.y, seg1Start.z, seg1End.y, seg1End.z, seg2Start.y,
                                           seg2Start.z, seg2End.y, seg2End.z, p, y, z);
  intersect = Vector3{0.0f, y, z};
  return result;
}

Matht::EResult Matht::SegmentsIntersect(Vector3 seg1Start, Vector3 seg1End, Vector3 seg2Start,
                                        Vector3 seg2End, float p, Vector3& intersect) {
  Vector3 pointXY;
  Vector3 pointXZ;
  const EResult xy = SegmentsIntersectXY(seg1Start, seg1End, seg2Start, seg2End, p, pointXY);
  const EResult xz = SegmentsIntersectXZ(seg1Start, seg1End, seg2Start, seg2End, p, pointXZ);
  // The XY view is looked at first. When it reports Parallel it cannot fix a point, so both the
  // answer and the point come from the XZ view, whose y is 0.
  switch (xy) {
    case EResult::Parallel:
      intersect = pointXZ;
      return xz;
    case EResult::Intersect:
      // When both views cross, x and y come from XY and z can only come from XZ, since pointXY
      // carries z = 0.
      intersect = xz == EResult::Intersect ? Vector3{pointXY.x, pointXY.y, pointXZ.z} : pointXY;
      return EResult::Intersect;
    case EResult::DontIntersect:
      break;
  }
  if (xz == EResult::Parallel) {
    intersect = pointXY;
    return EResult::DontIntersect;
  }
  intersect = pointXZ;
  return xz;
}

// Zero counts as positive: (0, 5) agree and (0, -5) do not. A NaN agrees with nothing.
bool Matht::IsSameSign(float a, float b) {
  return (a >= 0.0f && b >= 0.0f) || (a < 0.0f && b < 0.0f);
}

// Positive when the second vector lies counterclockwise of the first with y up, negative when
// clockwise, and 0 when they are parallel; IsInTriangle relies on that sign.
float Matht::Determinant(float x1, float y1, float x2, float y2) {
  return x1 * y2 - y1 * x2;
}

float Matht::Determinant(Vector2 a, Vector2 b) {
  return a.x * b.y - a.y * b.x;
}

// --- Circle and line ---------------------------------------------------------------------------------

bool Matht::CircleSegmentIntersect(float cx, float cy, float r, float x1, float y1, float x2, float y2,
                                   float& dx, float& dy, float& dr, float& d, float& delta) {
  // The points relative to the centre.
  const float rx1 = x1 - cx;
  const float ry1 = y1 - cy;
  const float rx2 = x2 - cx;
  const float ry2 = y2 - cy;
  // The difference of the shifted points, which the centre does not change. Despite its name dr
  // receives the squared length, and the other overload divides by it as such.
  dx = rx2 - rx1;
  dy = ry2 - ry1;
  dr = dx * dx + dy * dy;
  d = rx1 * ry2 - ry1 * rx2;
  // Says whether the whole line through both points meets the circle, not just the piece between
  // them: d squared over dr is the squared distance from the centre to the line. A delta of 0 is a
  // tangent. With the centre at (0,0), r = 5 and points (-10,3) and (10,3): dr = 400, d = -60,
  // delta = 10000 - 3600 = 6400.
  delta = r * r * dr - d * d;
  return delta >= 0.0f;
}

// For callers that want the answer alone; the intermediate values are computed all the same and
// dropped.
bool Matht::CircleSegmentIntersect(float cx, float cy, float r, float x1, float y1, float x2, float y2) {
  float dx = 0.0f;
  float dy = 0.0f;
  float dr = 0.0f;
  float d = 0.0f;
  float delta = 0.0f;
  return CircleSegmentIntersect(cx, cy, r, x1, y1, x2, y2, dx, dy, dr, d, delta);
}

bool Matht::CircleSegmentIntersect(float cx, float cy, float r, float x1, float y1, float x2, float y2,
                                   float& i1x, float& i1y, float& i2x, float& i2y) {
  float dx = 0.0f;
  float dy = 0.0f;
  float dr = 0.0f;
  float d = 0.0f;
  float delta = 0.0f;
  if (!CircleSegmentIntersect(cx, cy, r, x1, y1, x2, y2, dx, dy, dr, d, delta)) {
    i1x = i1y = i2x = i2y = 0.0f;
    return false;
  }
  // Has to come before the divisions by dr, which would be 0 / 0 for such points: d and delta are
  // 0 as well.
  if (dr == 0.0f) {
    // Two equal points define no line: both answers are that point.
    i1x = i2x = x1;
    i1y = i2y = y1;
    return true;
  }
  const float s = std::sqrt(delta);
  // Sign1 gives 1 for dy = 0, where a sign of 0 would make both x values of a horizontal line
  // equal. For the line y = 3 and r = 5, s = 80 and the points are x = 20 * 80 / 400 = 4 and x =
  // -4.
  const float g = Sign1(dy);
  i1x = cx + (d * dy + g * dx * s) / dr;
  i2x = cx + (d * dy - g * dx * s) / dr;
  // The absolute value of dy puts the point with the larger y first, whichever way the two line
  // points were given.
  i1y = cy + (-d * dx + std::fabs(dy) * s) / dr;
  i2y = cy + (-d * dx - std::fabs(dy) * s) / dr;
  return true;
}

bool Matht::CircleSegmentIntersect(Vector2 center, float radius, Vector2 segStart, Vector2 segEnd) {
  return CircleSegmentIntersect(center.x, center.y, radius, segStart.x, segStart.y, segEnd.x, segEnd.y);
}

bool Matht::CircleSegmentIntersect(Vector2 center, float radius, Vector2 segStart, Vector2 segEnd,
                                   Vector2& inter1, Vector2& inter2) {
  return CircleSegmentIntersect(center.x, center.y, radius, segStart.x, segStart.y, segEnd.x, segEnd.y,
                                inter1.x, inter1.y, inter2.x, inter2.y);
}

bool Matht::CircleSegmentIntersectXZ(Vector3 center, float radius, Vector3 segStart, Vector3 segEnd) {
  return CircleSegmentIntersect(center.x, center.z, radius, segStart.x, segStart.z, segEnd.x, segEnd.z);
}

bool Matht::CircleSegmentIntersectXZ(Vector3 center, float radius, Vector3 segStart, Vector3 segEnd,
                                     Vector3& inter1, Vector3& inter2) {
  // The call writes x and z only, so y has to be given its value here.
  inter1 = Vector3{};
  inter2 = Vector3{};
  return CircleSegmentIntersect(center.x, center.z, radius, segStart.x, segStart.z, segEnd.x, segEnd.z,
                                inter1.x, inter1.z, inter2.x, inter2.z);
}

bool Matht::CircleSegmentIntersectXY(Vector3 center, float radius, Vector3 segStart, Vector3 segEnd) {
  return CircleSegmentIntersect(center.x, center.y, radius, segStart.x, segStart.y, segEnd.x, segEnd.y);
}

bool Matht::CircleSegmentIntersectXY(Vector3 center, float radius, Vector3 segStart, Vector3 segEnd,
                                     Vector3& inter1, Vector3& inter2) {
  inter1 = Vector3{};
  inter2 = Vector3{};
  return CircleSegmentIntersect(center.x, center.y, radius, segStart.x, segStart.y, segEnd.x, segEnd.y,
                                inter1.x, inter1.y, inter2.x, inter2.y);
}

// --- Containment and clipping ------------------------------------------------------------------------

bool Matht::ParallelogramContainsPoint(float Px, float Py, float Qx, float Qy, float Rx, float Ry, float x,
                                       float y) {
  // (x, y) = P + v (Q - P) - u (R - P); inside when both factors are in [0, 1].
  const float determinant = (Qx - Px) * (Ry - Py) - (Qy - Py) * (Rx - Px);
  // P, Q and R on one line span no area, and the reciprocal below would divide by 0.
  if (determinant == 0.0f) return false;
  const float k = 1.0f / determinant;
  // u runs from -1 to 0 because of the minus sign in front of it, and points on an edge count as
  // inside. For P (0,0), Q (2,0), R (0,2) and the point (1,1): determinant = 4, u = 0.25 * -2 =
  // -0.5 and v = 0.25 * 2 = 0.5, so it is inside.
  const float u = k * ((Qy - Py) * (x - Px) - (Qx - Px) * (y - Py));
  if (u < -1.0f || u > 0.0f) return false;
  const float v = k * ((Ry - Py) * (x - Px) - (Rx - Px) * (y - Py));
  return v >= 0.0f && v <= 1.0f;
}

bool Matht::ParallelogramContainsPoint(Vector2 P, Vector2 Q, Vector2 R, Vector2 A) {
  return ParallelogramContainsPoint(P.x, P.y, Q.x, Q.y, R.x, R.y, A.x, A.y);
}

bool Matht::ParallelogramContainsPointXZ(Vector3 P, Vector3 Q, Vector3 R, Vector3 A) {
  return ParallelogramContainsPoint(P.x, P.z, Q.x, Q.z, R.x, R.z, A.x, A.z);
}

bool Matht::ParallelogramContainsPointXY(Vector3 P, Vector3 Q, Vector3 R, Vector3 A) {
  return ParallelogramContainsPoint(P.x, P.y, Q.x, Q.y, R.x, R.y, A.x, A.y);
}

// Multiplying the two determinants of a side cancels the winding, so the vertices may come in
// either order. For A (0,0), B (4,0), C (0,4) and the point (1,1), s1 = 4 * 16 = 64.
bool Matht::IsInTriangle(Vector2 point, Vector2 vertexA, Vector2 vertexB, Vector2 vertexC) {
  // For each side, the point and the opposite vertex must lie on the same side of it.
  const float s1 =
      Determinant(vertexB - vertexA, point - vertexA) * Determinant(vertexB - vertexA, vertexC - vertexA);
  const float s2 =
      Determinant(vertexA - vertexC, point - vertexC) * Determinant(vertexA - vertexC, vertexB - vertexC);
  const float s3 =
      Determinant(vertexB - vertexC, point - vertexC) * Determinant(vertexB - vertexC, vertexA - vertexC);
  // All three are 0 when the vertices lie on one line, and such a triangle contains nothing.
  // Without this check the test below would accept every point. A single zero is just a point on a
  // side's line and is left to that test.
  if (s1 == 0.0f && s2 == 0.0f && s3 == 0.0f) return false;
  return s1 >= 0.0f && s2 >= 0.0f && s3 >= 0.0f;
}

// Returns a measure, not a flag: above 0 when p is left of the direction a to b with y up, 0 on
// the line, below 0 to the right. From (0,0) to (1,0) the point (0,1) gives 1.
float Matht::IsInLeftSide(Vector2 a, Vector2 b, Vector2 p) {
  return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
}

bool Matht::IsBetween(Vector3 v, Vector3 c1, Vector3 c2, float p) {
  const auto between = [p](float value, float bound1, float bound2) {
    const float t = value - p;
    // Either bound may be the larger one, and the bounds themselves count as between.
    return (bound1 <= t && t <= bound2) || (bound2 <= t && t <= bound1);
  };
  return between(v.x, c1.x, c2.x) && between(v.y, c1.y, c2.y) && between(v.z, c1.z, c2.z);
}

// Pulls an outside point along its line to the centre until it meets the border; a point inside or
// on the border comes back unchanged. Plain clamping of each coordinate would change the direction
// seen from the centre.
Platform::Vector2 Matht::ClipToRect(Vector2 point, Rect area) {
  const Vector2 centre = area.Center();
  if (point.y < area.y || point.y > area.YMax()) {
    const float g = Sign1(point.y - area.y);
    // The offset from the centre shrinks in proportion to y. In a rectangle from (0,0) to (4,2)
    // with centre (2,1), the point (6,5) gives x = 2 + 1 * (4 / 4) = 3 and y = 2. g makes up for
    // the negative divisor below the centre.
    point.x = centre.x + (area.height * 0.5f) * ((point.x - centre.x) / (point.y - centre.y)) * g;
    point.y = g < 0.0f ? area.y : area.YMax();
  }
  // Works on the point already moved by the first step, as that one may still be too far to the
  // side. In the same rectangle (10,3) first becomes (6,2), then y = 1 + 2 * (1 / 4) = 1.5 and x =
  // 4.
  if (point.x < area.x || point.x > area.XMax()) {
    const float g = Sign1(point.x - area.x);
    point.y = centre.y + (area.width * 0.5f) * ((point.y - centre.y) / (point.x - centre.x)) * g;
    point.x = g < 0.0f ? area.x : area.XMax();
  }
  return point;
}

// --- Interpolation and remapping ---------------------------------------------------------------------

float Matht::LinearInterpolation01(float inValue, float outMin, float outMax) {
  // inValue is not limited to [0, 1]: for outputs 10 and 20, 0.5 gives 15 and 1.5 gives 25. outMin
  // may exceed outMax, which reverses the mapping.
  return outMin + (outMax - outMin) * inValue;
}

Platform::Vector2 Matht::LinearInterpolation01(Vector2 inValue, Vector2 outMin, Vector2 outMax) {
  return {LinearInterpolation01(inValue.x, outMin.x, outMax.x),
          LinearInterpolation01(inValue.y, outMin.y, outMax.y)};
}

Platform::Vector3 Matht::LinearInterpolation01(Vector3 inValue, Vector3 outMin, Vector3 outMax) {
  return {LinearInterpolation01(inValue.x, outMin.x, outMax.x),
          LinearInterpolation01(inValue.y, outMin.y, outMax.y),
          LinearInterpolation01(inValue.z, outMin.z, outMax.z)};
}

float Matht::LinearInterpolation(float inValue, float inMin, float inMax) {
  // The inverse step: where inValue lies between the bounds, unlimited, so 15 between 10 and 20
  // gives 0.5. The bounds must differ; equal ones divide by 0 and give an infinity or NaN. GetMu
  // is the variant that guards against this.
  return (inValue - inMin) / (inMax - inMin);
}

Platform::Vector2 Matht::LinearInterpolation(Vector2 inValue, Vector2 inMin, Vector2 inMax) {
  return {LinearInterpolation(inValue.x, inMin.x, inMax.x), LinearInterpolation(inValue.y, inMin.y, inMax.y)};
}

Platform::Vector3 Matht::LinearInterpolation(Vector3 inValue, Vector3 inMin, Vector3 inMax) {
  return {LinearInterpolation(inValue.x, inMin.x, inMax.x), LinearInterpolation(inValue.y, inMin.y, inMax.y),
          LinearInterpolation(inValue.z, inMin.z, inMax.z)};
}

float Matht::LinearInterpolation(float inValue, float inMin, float inMax, float outMin, float outMax) {
  // Does both steps at once: 5 from [0, 10] to [100, 200] is 5 * 100 / 10 + 100 = 150. It does not
  // limit the result, and it also needs inMin and inMax to differ.
  return (inValue - inMin) * (outMax - outMin) / (inMax - inMin) + outMin;
}

Platform::Vector2 Matht::LinearInterpolation(Vector2 inValue, Vector2 inMin, Vector2 inMax, Vector2 outMin,
                                             Vector2 outMax) {
  return {LinearInterpolation(inValue.x, inMin.x, inMax.x, outMin.x, outMax.x),
          LinearInterpolation(inValue.y, inMin.y, inMax.y, outMin.y, outMax.y)};
}

Platform::Vector3 Matht::LinearInterpolation(Vector3 inValue, Vector3 inMin, Vector3 inMax, Vector3 outMin,
                                             Vector3 outMax) {
  return {LinearInterpolation(inValue.x, inMin.x, inMax.x, outMin.x, outMax.x),
          LinearInterpolation(inValue.y, inMin.y, inMax.y, outMin.y, outMax.y),
          LinearInterpolation(inValue.z, inMin.z, inMax.z, outMin.z, outMax.z)};
}

// The axis left out of the name passes through as it came in, in this and the other XY and XZ
// versions.
Platform::Vector3 Matht::LinearInterpolation01XY(Vector3 inValue, Vector3 outMin, Vector3 outMax) {
  return {LinearInterpolation01(inValue.x, outMin.x, outMax.x),
          LinearInterpolation01(inValue.y, outMin.y, outMax.y), inValue.z};
}

Platform::Vector3 Matht::LinearInterpolationXY(Vector3 inValue, Vector3 inMin, Vector3 inMax) {
  return {LinearInterpolation(inValue.x, inMin.x, inMax.x), LinearInterpolation(inValue.y, inMin.y, inMax.y),
          inValue.z};
}

Platform::Vector3 Matht::LinearInterpolationXY(Vector3 inValue, Vector3 inMin, Vector3 inMax, Vector3 outMin,
                                               Vector3 outMax) {
  return {LinearInterpolation(inValue.x, inMin.x, inMax.x, outMin.x, outMax.x),
          LinearInterpolation(inValue.y, inMin.y, inMax.y, outMin.y, outMax.y), inValue.z};
}

Platform::Vector3 Matht::LinearInterpolation01XZ(Vector3 inValue, Vector3 outMin, Vector3 outMax) {
  return {LinearInterpolation01(inValue.x, outMin.x, outMax.x), inValue.y,
          LinearInterpolation01(inValue.z, outMin.z, outMax.z)};
}

Platform::Vector3 Matht::LinearInterpolationXZ(Vector3 inValue, Vector3 inMin, Vector3 inMax) {
  return {LinearInterpolation(inValue.x, inMin.x, inMax.x), inValue.y,
          LinearInterpolation(inValue.z, inMin.z, inMax.z)};
}

Platform::Vector3 Matht::LinearInterpolationXZ(Vector3 inValue, Vector3 inMin, Vector3 inMax, Vector3 outMin,
                                               Vector3 outMax) {
  return {LinearInterpolation(inValue.x, inMin.x, inMax.x, outMin.x, outMax.x), inValue.y,
          LinearInterpolation(inValue.z, inMin.z, inMax.z, outMin.z, outMax.z)};
}

// Unlike the three-argument float version, the two limits here are output bounds: the channels are
// taken as already in [0, 1] and mapped onto them. The RGB versions keep the alpha of inValue.
Platform::Color Matht::LinearInterpolation(Color inValue, float outMin, float outMax) {
  return {LinearInterpolation01(inValue.r, outMin, outMax), LinearInterpolation01(inValue.g, outMin, outMax),
          LinearInterpolation01(inValue.b, outMin, outMax), LinearInterpolation01(inValue.a, outMin, outMax)};
}

Platform::Color Matht::LinearInterpolationRGB(Color inValue, float outMin, float outMax) {
  return {LinearInterpolation01(inValue.r, outMin, outMax), LinearInterpolation01(inValue.g, outMin, outMax),
          LinearInterpolation01(inValue.b, outMin, outMax), inValue.a};
}

Platform::Color Matht::LinearInterpolation(Color inValue, Color outMin, Color outMax) {
  return {LinearInterpolation01(inValue.r, outMin.r, outMax.r),
          LinearInterpolation01(inValue.g, outMin.g, outMax.g),
          LinearInterpolation01(inValue.b, outMin.b, outMax.b),
          LinearInterpolation01(inValue.a, outMin.a, outMax.a)};
}

Platform::Color Matht::LinearInterpolationRGB(Color inValue, Color outMin, Color outMax) {
  return {LinearInterpolation01(inValue.r, outMin.r, outMax.r),
          LinearInterpolation01(inValue.g, outMin.g, outMax.g),
          LinearInterpolation01(inValue.b, outMin.b, outMax.b), inValue.a};
}

// Each axis has a factor of its own, limited to [0, 1], so the path between the ends need not be a
// straight line.
Platform::Vector3 Matht::Lerp(Vector3 from, Vector3 to, Vector3 f) {
  return {LerpClamped(from.x, to.x, f.x), LerpClamped(from.y, to.y, f.y), LerpClamped(from.z, to.z, f.z)};
}

Platform::Vector2 Matht::Lerp(Vector2 from, Vector2 to, Vector2 f) {
  return {LerpClamped(from.x, to.x, f.x), LerpClamped(from.y, to.y, f.y)};
}

float Matht::GetMu(float min, float max, float f, float epsilon, float subEpsilonMu) {
  // Equal bounds meet this even with an epsilon of 0, so the division below is never by 0 for an
  // epsilon of 0 or more. The caller picks the answer for such a narrow range; otherwise the
  // result is not limited to [0, 1].
  if (std::fabs(max - min) <= epsilon) return subEpsilonMu;
  return (f - min) / (max - min);
}

float Matht::ComputeSubT(float t, float offset, float scale) {
  // The progress inside a window that begins at offset and is scale long: t = 0.5 with offset 0.25
  // and scale 0.5 gives 0.5. Before the window it is 0, after it 1.
  return Clamp01((t - offset) / scale);
}

float Matht::SmoothValue(float currentValue, float wantedValue, float smoothCoef) {
  // One step towards the goal: 0 stays, 1 arrives, and a coefficient above 1 overshoots. Called
  // repeatedly, the gap shrinks by the same factor per call, so the speed depends on how often
  // that happens.
  return currentValue + (wantedValue - currentValue) * smoothCoef;
}

float Matht::Slerp(float from, float to, float t) {
  // Eases a plain number with half a sine wave, slow at both ends: t = 0.25 gives about 0.146, t =
  // 0.5 gives 0.5. t is limited before the sine, which would otherwise swing back beyond 1.
  return LerpClamped(from, to, (std::sin((Clamp01(t) - 0.5f) * c_Pi) + 1.0f) * 0.5f);
}

// A cubic curve from y1 at mu = 0 to y2 at mu = 1; y0 and y3 are the neighbours. The slope is y2 -
// y0 at the start and y3 - y1 at the end, so spans chained over a list of values join without a
// kink. mu is not limited.
float Matht::Cerp(float y0, float y1, float y2, float y3, float mu) {
  const float mu2 = mu * mu;
  const float a0 = y3 - y2 - y0 + y1;
  const float a1 = y0 - y1 - a0;
  const float a2 = y2 - y0;
  const float a3 = y1;
  return a0 * mu * mu2 + a1 * mu2 + a2 * mu + a3;
}

// --- Distances ---------------------------------------------------------------------------------------

float Matht::GetSqrDistance(Vector3 segStart, Vector3 segEnd, Vector3 point, bool& inSeg, float& ratio,
                            Vector3& projection) {
  inSeg = false;
  const Vector3 direction = segEnd - segStart;
  const float lengthSquared = Platform::SqrMagnitude(direction);
  // No positive float is smaller than denorm_min, so this catches exactly a length of 0, where the
  // ratio would be 0 / 0. inSeg then stays false even if the point equals segStart.
  if (lengthSquared < std::numeric_limits<float>::denorm_min()) {
    ratio = 0.0f;
    projection = segStart;
    return Platform::SqrMagnitude(point - segStart);
  }
  // The position of the foot of the perpendicular, 0 at the start and 1 at the end. From (0,0,0)
  // to (4,0,0) the point (1,2,0) gives 4 / 16 = 0.25, the projection (1,0,0) and a squared
  // distance of 4.
  ratio = Platform::Dot(point - segStart, direction) / lengthSquared;
  if (ratio < 0.0f) {
    ratio = 0.0f;
    projection = segStart;
    return Platform::SqrMagnitude(point - segStart);
  }
  // Beyond an end the nearest point is that end, and ratio is limited to match, with inSeg left
  // false. A foot exactly on an end, ratio 0 or 1, still counts as inside the segment.
  if (ratio > 1.0f) {
    ratio = 1.0f;
    projection = segEnd;
    return Platform::SqrMagnitude(point - segEnd);
  }
  inSeg = true;
  projection = segStart + direction * ratio;
  return Platform::SqrMagnitude(point - projection);
}

float Matht::GetDistance(Vector3 segStart, Vector3 segEnd, Vector3 point, bool& inSeg, float& ratio,
                         Vector3& projection) {
  return std::sqrt(GetSqrDistance(segStart, segEnd, point, inSeg, ratio, projection));
}

float Matht::SquareDist(float x1, float y1, float x2, float y2) {
  return Square(x2 - x1) + Square(y2 - y1);
}

float Matht::SquareDistXZ(Vector3 from, Vector3 to) {
  return SquareDist(from.x, from.z, to.x, to.z);
}

float Matht::SquareDistXY(Vector3 from, Vector3 to) {
  return SquareDist(from.x, from.y, to.x, to.y);
}

// The limit is compared with a squared distance, so pass 4 for a reach of 2. A distance equal to
// the limit is not near.
bool Matht::AreNearXY(Vector3 v1, Vector3 v2, float minSqrDist) {
  return SquareDistXY(v1, v2) < minSqrDist;
}

bool Matht::AreNearXZ(Vector3 v1, Vector3 v2, float minSqrDist) {
  return SquareDistXZ(v1, v2) < minSqrDist;
}

// --- Angles and rotations ----------------------------------------------------------------------------

float Matht::AngleBetweenSegments(Vector3 seg1Start, Vector3 seg1End, Vector3 seg2Start, Vector3 seg2End) {
  return UnsignedAngle(seg1End - seg1Start, seg2End - seg2Start);
}

float Matht::SmoothAngle(float startAngle, float angleToReach, float smoothCoef) {
  // The shortest way round; ties keep the earlier choice.
  const float diff = angleToReach - startAngle;
  // Of the direct step and the ones a full turn either way the smallest wins. From 350 to 10 the
  // direct step is -340 and the other 20, so half a step ends at 360, which is wrapped to 0. As
  // just one turn is tried, the result is the shortest way for differences up to 540 degrees.
  float step = diff;
  if (std::fabs(diff + 360.0f) < std::fabs(diff)) step = diff + 360.0f;
  if (std::fabs(diff - 360.0f) < std::fabs(step)) step = diff - 360.0f;
  return WrapAngle360(startAngle + step * smoothCoef);
}

void Matht::LimitAngleRange360(float& angle) {
  angle = WrapAngle360(angle);
}

float Matht::ComputeOrientedAngle(Vector3 from, Vector3 to, Vector3 up) {
  const float angle = UnsignedAngle(from, to);
  const Vector3 cross = Platform::Cross(from, to);
  // The cross product counts as zero when the sine of the angle is below 1e-6, relative to the
  // lengths, so that noise on (anti)parallel vectors never picks a sign.
  const double crossSquared = Platform::SqrMagnitude(cross);
  const double lengthsSquared =
      static_cast<double>(Platform::SqrMagnitude(from)) * static_cast<double>(Platform::SqrMagnitude(to));
  // Both sides are squares, so 1e-12 stands for the 1e-6 on the sine. The comparison includes
  // equality so that zero vectors stop here as well; opposite vectors return plain 180.
  if (crossSquared <= 1e-12 * lengthsSquared) return angle;
  // The sign is positive when the turn from from to to is counterclockwise seen from the tip of
  // up. If up lies in the plane of the two vectors the dot product is 0, and so is the result,
  // whatever the angle.
  return angle * Sign3(Platform::Dot(up, cross));
}

float Matht::ComputeOrientedAngle(Vector2 from, Vector2 to) {
  const float angle = UnsignedAngle(from, to);
  const float z = from.x * to.y - from.y * to.x;
  // Counts clockwise with y up, from 0 towards 360, unlike the signed angle of the Vector3
  // overload: from (1,0) to (0,-1) is 90 and to (0,1) is 270.
  return z > 0.0f ? 360.0f - angle : angle;
}

// Counterclockwise with y up for a positive angle: (1,0) turned by a quarter gives (0,1).
Platform::Vector2 Matht::RotateRad(Vector2 v, float angle) {
  const float c = std::cos(angle);
  const float s = std::sin(angle);
  return {c * v.x - s * v.y, s * v.x + c * v.y};
}

Platform::Vector2 Matht::RotateDeg(Vector2 v, float angle) {
  return RotateRad(v, angle * c_Deg2Rad);
}

Platform::Vector3 Matht::RotateRadXY(Vector3 v, float angle) {
  const Vector2 rotated = RotateRad(Vector2{v.x, v.y}, angle);
  // z becomes 0 and is not carried over, unlike in ScaleXY and AddXY.
  return {rotated.x, rotated.y, 0.0f};
}

Platform::Vector3 Matht::RotateDegXY(Vector3 v, float angle) {
  return RotateRadXY(v, angle * c_Deg2Rad);
}

Platform::Vector3 Matht::RotateRadXZ(Vector3 v, float angle) {
  const float c = std::cos(angle);
  const float s = std::sin(angle);
  // A positive angle turns +z towards +x: (0,0,1) by a quarter gives (1,0,0). GetRotationRadXZ
  // measures in the same direction, and the y of v is replaced by 0.
  return {v.x * c + v.z * s, 0.0f, v.z * c - v.x * s};
}

Platform::Vector3 Matht::RotateDegXZ(Vector3 v, float angle) {
  return RotateRadXZ(v, angle * c_Deg2Rad);
}

float Matht::GetRotationRad(Vector2 v) {
  // The limit is on the squared length, so vectors shorter than about 0.032 are treated as having
  // no direction.
  if (Platform::SqrMagnitude(v) < 0.001f) return 0.0f;
  const Vector2 n = Platform::Normalized(v);
  const float a = AcosUnit(n.x);
  // acos yields only 0 to pi, and the sign of y tells the lower half apart: (0,-1) gives -pi / 2.
  // Straight along -x the answer is +pi.
  return n.y < 0.0f ? -a : a;
}

float Matht::GetRotationDeg(Vector2 v) {
  return GetRotationRad(v) * c_Rad2Deg;
}

float Matht::GetRotationRadXY(Vector3 v) {
  if (Platform::SqrMagnitude(v) < 0.001f) return 0.0f;
  const Vector3 n = Platform::Normalized(v);
  const float a = AcosUnit(n.x);
  return n.y < 0.0f ? -a : a;
}

float Matht::GetRotationDegXY(Vector3 v) {
  return GetRotationRadXY(v) * c_Rad2Deg;
}

float Matht::GetRotationRadXZ(Vector3 v) {
  if (Platform::SqrMagnitude(v) < 0.001f) return 0.0f;
  // With y dropped before normalising, w.z is the cosine of the heading measured from +z, and x
  // supplies the sign below.
  const Vector3 w = Platform::Normalized(Vector3{v.x, 0.0f, v.z});
  const float a = AcosUnit(w.z);
  return w.x < 0.0f ? -a : a;
}

float Matht::GetRotationDegXZ(Vector3 v) {
  return GetRotationRadXZ(v) * c_Rad2Deg;
}

// Turns the vector in place by degrees; a null pointer is accepted and nothing happens.
void Matht::RotateVector(Vector3* v, Vector3 axe, float angle) {
  if (v == nullptr) return;
  *v = AngleAxis(angle, axe) * *v;
}

Platform::Vector3 Matht::RotateVector(Vector3 v, Vector3 axe, float angle) {
  return AngleAxis(angle, axe) * v;
}

// A quarter turn counterclockwise with y up, length unchanged: (1,0) becomes (0,1).
Platform::Vector2 Matht::Perp(Vector2 v) {
  return {-v.y, v.x};
}

// --- Per-component operations ------------------------------------------------------------------------

Platform::Vector3 Matht::ScaleXY(Vector3 a, Vector3 b) {
  // In this and the following XY and XZ functions the axis not named is taken from a; that of b is
  // ignored.
  return {a.x * b.x, a.y * b.y, a.z};
}
Platform::Vector3 Matht::ScaleXY(Vector3 a, float f) {
  return {a.x * f, a.y * f, a.z};
}
Platform::Vector3 Matht::ScaleXZ(Vector3 a, Vector3 b) {
  return {a.x * b.x, a.y, a.z * b.z};
}
Platform::Vector3 Matht::ScaleXZ(Vector3 a, float f) {
  return {a.x * f, a.y, a.z * f};
}
Platform::Vector3 Matht::AddXY(Vector3 a, Vector3 b) {
  return {a.x + b.x, a.y + b.y, a.z};
}
Platform::Vector3 Matht::AddXY(Vector3 a, float f) {
  return {a.x + f, a.y + f, a.z};
}
Platform::Vector3 Matht::AddXZ(Vector3 a, Vector3 b) {
  return {a.x + b.x, a.y, a.z + b.z};
}
Platform::Vector3 Matht::AddXZ(Vector3 a, float f) {
  return {a.x + f, a.y, a.z + f};
}
Platform::Vector3 Matht::SubstractXY(Vector3 a, Vector3 b) {
  return {a.x - b.x, a.y - b.y, a.z};
}
Platform::Vector3 Matht::SubstractXZ(Vector3 a, Vector3 b) {
  return {a.x - b.x, a.y, a.z - b.z};
}
// In the RGB functions alpha comes from the first colour and no channel is limited, so sums can
// exceed 1 and differences can fall below 0.
Platform::Color Matht::ScaleRGB(Color c, float f) {
  return {c.r * f, c.g * f, c.b * f, c.a};
}
Platform::Color Matht::ScaleRGB(Color a, Color b) {
  return {a.r * b.r, a.g * b.g, a.b * b.b, a.a};
}
Platform::Color Matht::AddRGB(Color a, float b) {
  return {a.r + b, a.g + b, a.b + b, a.a};
}
Platform::Color Matht::AddRGB(Color a, Color b) {
  return {a.r + b.r, a.g + b.g, a.b + b.b, a.a};
}
Platform::Color Matht::SubstractRGB(Color a, Color b) {
  return {a.r - b.r, a.g - b.g, a.b - b.b, a.a};
}
Platform::Color Matht::ConvertToGreyScale(Color col) {
  // The weights add up to 1, so white stays white. They are not those of ColorExtensions::GrayOf:
  // pure green gives 0.7154 here and 0.587 there.
  const float grey = 0.2125f * col.r + 0.7154f * col.g + 0.0721f * col.b;
  return {grey, grey, grey, col.a};
}

// --- Tolerant comparisons and rounding ---------------------------------------------------------------

bool Matht::MoreOrLessEquals(float a, float b) {
  return std::fabs(a - b) <= 0.001f;
}

bool Matht::MoreOrLessEquals(float a, float b, float delta) {
  return std::fabs(a - b) <= delta;
}

bool Matht::MoreOrLessEquals(double a, double b) {
  return std::fabs(a - b) <= 0.001;
}

bool Matht::MoreOrLessEquals(double a, double b, double delta) {
  return std::fabs(a - b) <= delta;
}

bool Matht::MoreOrLessEquals(Vector3 u, Vector3 v) {
  // The square of 0.001f, taken in double.
  constexpr double c_Tolerance = static_cast<double>(0.001f) * static_cast<double>(0.001f);
  return static_cast<double>(Platform::SqrMagnitude(u - v)) <= c_Tolerance;
}

bool Matht::MoreOrLessEquals(Vector3 u, Vector3 v, double delta) {
  // Comparing squares saves the root, and it makes a negative delta act like a positive one,
  // whereas the scalar versions never match with a negative delta.
  return static_cast<double>(Platform::SqrMagnitude(u - v)) <= delta * delta;
}

double Matht::Abs(double v) {
  return v < 0.0 ? -v : v;
}

int Matht::RoundToInt(float f) {
  double whole = std::trunc(static_cast<double>(f));
  // Whole part and fraction are split in double, where both are exact; adding 0.5 to the float
  // instead could carry a value just under one half over to the next integer. Halves go away from
  // zero: 2.5 gives 3 and -2.5 gives -3.
  const double fraction = static_cast<double>(f) - whole;
  if (fraction >= 0.5) {
    whole += 1.0;
  } else if (fraction <= -0.5) {
    whole -= 1.0;
  }
  return TruncateToInt(whole);
}

int Matht::RoundDownToInt(float f) {
  double whole = std::trunc(static_cast<double>(f));
  const double fraction = static_cast<double>(f) - whole;
  // The strict comparison is the difference from RoundToInt: halves go towards zero, so 2.5 gives
  // 2 and -2.5 gives -2. It is no floor, as 2.6 still gives 3.
  if (fraction > 0.5) {
    whole += 1.0;
  } else if (fraction < -0.5) {
    whole -= 1.0;
  }
  return TruncateToInt(whole);
}

float Matht::LimitValue(float value, float min, float max) {
  // max is applied last and wins when the bounds are crossed: 5 with min 10 and max 3 gives 3. A
  // NaN value passes through.
  return std::min(std::max(value, min), max);
}

int Matht::SupOrEgalPow2(int n) {
  std::uint32_t bits = static_cast<std::uint32_t>(n);
  // bits & (bits - 1) removes the lowest set bit, so 0 is left when at most one bit was set. Zero
  // itself is answered with 1.
  if ((bits & (bits - 1u)) == 0u) return bits == 0u ? 1 : n;
  while ((bits & (bits - 1u)) != 0u)
    bits &= bits - 1u;
  // The loop has left the highest bit alone, and one shift gives the next power: 12 is 1100, then
  // 1000, then 16. A positive result needs n to be at most 2^30; above that the power no longer
  // fits in an int.
  return static_cast<int>(bits << 1u);
}

int Matht::Factorial(int a) {
  // Unsigned, because overflow there is defined to wrap. 12! is the last factorial that fits in an
  // int, and from 13 on the low 32 bits are returned. Arguments below 2, negative ones included,
  // give 1.
  std::uint32_t product = 1u;
  // From 34 on the product holds 2^32 and stays 0; stopping there keeps large arguments cheap.
  for (std::int64_t i = 2; i <= a && product != 0u; ++i)
    product *= static_cast<std::uint32_t>(i);
  return static_cast<int>(product);
}

int Matht::AdjustIdx(int step, int currentIdx, int maxIdx) {
  if (maxIdx == 0) throw std::domain_error("Matht.AdjustIdx failed - maxIdx is 0");
  // maxIdx is the number of entries, not the last index. Adding it once lets a step back from the
  // first entry wrap: -1 + 0 + 5 = 4, and 4 % 5 = 4. A step further back than that leaves a
  // negative sum and so a negative index: -7 from 0 gives -2.
  const int sum = static_cast<int>(static_cast<std::uint32_t>(step) + static_cast<std::uint32_t>(currentIdx) +
                                   static_cast<std::uint32_t>(maxIdx));
  // Every remainder of -1 is 0; asking the hardware for the lowest int's would overflow.
  if (maxIdx == -1) return 0;
  return sum % maxIdx;
}

// --- Algebra and rating ------------------------------------------------------------------------------

void Matht::GetLineEquationCoef(Vector2 pointA, Vector2 pointB, float& a, float& b) {
  // Finds y = a * x + b: (1,3) and (3,7) give a = 2 and b = 1. The points need different x values,
  // since a vertical line has no such form and divides by 0.
  a = (pointB.y - pointA.y) / (pointB.x - pointA.x);
  b = pointA.y - a * pointA.x;
}

Matht::EQuadraticPolynomialResult Matht::SolveQuadraticPolynomialRoots(float a, float b, float c, float& x1,
                                                                       float& x2) {
  // The roots stay NaN for NoRoot and InvalidPolynomial, so a caller that skips the result cannot
  // take a leftover number for a root.
  x1 = x2 = std::numeric_limits<float>::quiet_NaN();
  if (a != 0.0f) {
    const float disc = b * b - 4.0f * a * c;
    if (disc < 0.0f) return EQuadraticPolynomialResult::NoRoot;
    if (disc > 0.0f) {
      const float s = std::sqrt(disc);
      // For x^2 - 3x + 2, disc = 1 and s = 1, so x1 = -(1 - 3) / 2 = 1 and x2 = (1 + 3) / 2 = 2.
      x1 = -(s + b) / (2.0f * a);
      x2 = (s - b) / (2.0f * a);
      // A negative a reverses the order of the two quotients, and the swap keeps x1 the smaller
      // root.
      if (a < 0.0f) std::swap(x1, x2);
      return EQuadraticPolynomialResult::TwoRoots;
    }
    x1 = x2 = -b / (2.0f * a);
    return EQuadraticPolynomialResult::OneRoot;
  }
  // Without the squared term b * x + c = 0 is left, with one root. If b is 0 too, c decides:
  // nonzero can never be solved, while zero holds for every x and 0 is handed out as one of them.
  if (b != 0.0f) {
    x1 = x2 = -c / b;
    return EQuadraticPolynomialResult::OneRoot;
  }
  if (c != 0.0f) return EQuadraticPolynomialResult::InvalidPolynomial;
  x1 = x2 = 0.0f;
  return EQuadraticPolynomialResult::InfiniteNumberOfRoots;
}

float Matht::EloValuation(int elo, int eloAgainst) {
  // The difference wraps in 32 bits like every integer operation here.
  const int difference =
      static_cast<int>(static_cast<std::uint32_t>(eloAgainst) - static_cast<std::uint32_t>(elo));
  // The expected score between 0 and 1: equal ratings give 0.5, and an opponent 400 points
  // stronger leaves 1 / 11, about 0.09. The values of both players add up to 1.
  return 1.0f / (std::pow(10.0f, static_cast<float>(difference) / 400.0f) + 1.0f);
}

int Matht::EloRateAddition(int elo, int eloAgainst, EEloGameResult gameResult, float k) {
  float eloValuation = 0.0f;
  return EloRateAddition(elo, eloAgainst, gameResult, k, eloValuation);
}

int Matht::EloRateAddition(int elo, int eloAgainst, EEloGameResult gameResult, float k, float& eloValuation) {
  // Written before the result is checked, so the caller receives it even when an unlisted
  // gameResult throws.
  eloValuation = EloValuation(elo, eloAgainst);
  float score = 0.0f;
  switch (gameResult) {
    case EEloGameResult::Win:
      score = 1.0f;
      break;
    case EEloGameResult::Lose:
      score = 0.0f;
      break;
    case EEloGameResult::Tie:
      score = 0.5f;
      break;
    default:
      throw NotImplementedError(EnumName(gameResult));
  }
  // Rounding down favours neither side evenly: with equal ratings and k = 25 a win brings 12.5, so
  // 12, and a loss costs 12.5, so -13. The two changes of one game therefore need not cancel out.
  return FloorToInt(static_cast<double>((score - eloValuation) * k));
}

}  // namespace RQTools
