#pragma once
// Catmull: one uniform Catmull-Rom segment, from P1 (t = 0) to P2 (t = 1), shaped at its ends by P0 and
// P3; evaluated, sampled, and shifted along a chain of points segment by segment.
//
// Invariants: ComputeValue(t) is, per coordinate, 0.5 (2 P1 + (P2 - P0) t + (2 P0 - 5 P1 + 4 P2 - P3) t^2
// + (3 P1 - P0 - 3 P2 + P3) t^3). Sample appends ComputeValue(i / n) for i = 0 .. n (with the last point)
// or 0 .. n - 1 (without it, so that chained segments do not repeat their shared point); a count below
// 1 appends nothing.
// Ownership: a plain component holding its four points; Sample writes only to the caller's list.
// Failures: none.

#include <vector>

#include "platform/math/Vector.h"
#include "toolkit/core/base/TypeName.h"
#include "toolkit/core/component/RQObject.h"

namespace RQTools::Spline {

class Catmull : public RQObject {
  RQ_DYNAMIC_TYPE_NAME(RQTools.Spline, Catmull)

 public:
  using Vector3 = Platform::Vector3;

  // Every point at (0, 0, 0).
  Catmull() = default;
  Catmull(const Vector3& p0, const Vector3& p1, const Vector3& p2, const Vector3& p3);
  // From `from` to `to`: P0 = 2 from - almostBy, P1 = from, P2 = to, P3 = 2 to - almostBy.
  Catmull(const Vector3& from, const Vector3& almostBy, const Vector3& to);

  const Vector3& P0() const noexcept { return m_P0; }
  const Vector3& P1() const noexcept { return m_P1; }
  const Vector3& P2() const noexcept { return m_P2; }
  const Vector3& P3() const noexcept { return m_P3; }
  void SetP0(const Vector3& p) noexcept { m_P0 = p; }
  void SetP1(const Vector3& p) noexcept { m_P1 = p; }
  void SetP2(const Vector3& p) noexcept { m_P2 = p; }
  void SetP3(const Vector3& p) noexcept { m_P3 = p; }

  Vector3 ComputeValue(float t) const noexcept;
  void Sample(std::vector<Vector3>& points, int sampleAmount, bool pushLast) const;
  // The next segment of a chain: P0 = P1, P1 = P2, P2 = P3, P3 = newP3.
  void UpdateP3(const Vector3& newP3) noexcept;

 private:
  Vector3 m_P0;
  Vector3 m_P1;
  Vector3 m_P2;
  Vector3 m_P3;
};

}  // namespace RQTools::Spline
