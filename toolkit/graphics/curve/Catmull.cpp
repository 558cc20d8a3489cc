/*
 * Evaluates one curve piece from four points; Sample strings ComputeValue results into a list, and
 * UpdateP3 then moves on to the next piece of a chain.
 */
#include "toolkit/graphics/curve/Catmull.h"

#include <cstddef>

namespace RQTools::Spline {

Catmull::Catmull(const Vector3& p0, const Vector3& p1, const Vector3& p2, const Vector3& p3)
    : m_P0(p0), m_P1(p1), m_P2(p2), m_P3(p3) {}

// With from (0, 0, 0), almostBy (1, 2, 0) and to (2, 0, 0) the outer points become (-1, -2, 0) and
// (3, -2, 0), and t = 0.5 gives (1, 0.25, 0): the curve leans towards almostBy without reaching
// it.
Catmull::Catmull(const Vector3& from, const Vector3& almostBy, const Vector3& to)
    : m_P0(from * 2.0f - almostBy), m_P1(from), m_P2(to), m_P3(to * 2.0f - almostBy) {}

Platform::Vector3 Catmull::ComputeValue(float t) const noexcept {
  const float t2 = t * t;
  const float t3 = t2 * t;
  const auto axis = [&](float p0, float p1, float p2, float p3) {
    return 0.5f * (2.0f * p1 + (p2 - p0) * t + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * t2 +
                   (3.0f * p1 - p0 - 3.0f * p2 + p3) * t3);
  };
  return {axis(m_P0.x, m_P1.x, m_P2.x, m_P3.x), axis(m_P0.y, m_P1.y, m_P2.y, m_P3.y),
          axis(m_P0.z, m_P1.z, m_P2.z, m_P3.z)};
}

void Catmull::Sample(std::vector<Vector3>& points, int sampleAmount, bool pushLast) const {
  if (sampleAmount < 1) return;
  const int last = pushLast ? sampleAmount : sampleAmount - 1;
  points.reserve(points.size() + static_cast<std::size_t>(last) + 1);
  for (int i = 0; i <= last; ++i)
    points.push_back(ComputeValue(static_cast<float>(i) / static_cast<float>(sampleAmount)));
}

void Catmull::UpdateP3(const Vector3& newP3) noexcept {
  // Shifted front to back, so each point is read before it is overwritten.
  m_P0 = m_P1;
  m_P1 = m_P2;
  m_P2 = m_P3;
  m_P3 = newP3;
}

}  // namespace RQTools::Spline
