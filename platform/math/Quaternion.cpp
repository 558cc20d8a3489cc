/*
 * Scales quaternions to unit length and inverts them, testing each divisor with a negated
 * comparison so that NaN takes the same fallback as zero.
 */
#include "platform/math/Quaternion.h"

#include <cmath>

namespace Platform {

Quaternion Normalized(const Quaternion& q) noexcept {
  const float length = std::sqrt(Dot(q, q));
  if (!(length > c_NormalizeEpsilon) || !std::isfinite(length)) return Quaternion::Identity;
  return {q.x / length, q.y / length, q.z / length, q.w / length};
}

Quaternion Inverse(const Quaternion& q) noexcept {
  const float squared = Dot(q, q);
  if (!(squared > 0.0f)) return {};
  return {-q.x / squared, -q.y / squared, -q.z / squared, q.w / squared};
}

}  // namespace Platform
