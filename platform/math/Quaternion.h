#pragma once
// Quaternion: a rotation as a single-precision quaternion (x, y, z, w), w the real part.
//
// Invariants: a plain aggregate, zero by default (not a rotation); Identity is (0, 0, 0, 1). Equality is
// exact, component by component, so q and -q (the same rotation) are not equal. a * b is the rotation b
// followed by a. Rotating a vector (q * v) assumes a unit quaternion.
// Ownership: values; nothing is shared. Any thread.
// Failures: none; every function is noexcept and logs nothing.
// Building rotations from angles and directions, and stepping between them: QuaternionMath.h.

#include "platform/math/Vector.h"

namespace Platform {

struct Quaternion {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;
  float w = 0.0f;

  static const Quaternion Identity;

  friend constexpr bool operator==(const Quaternion&, const Quaternion&) = default;
};

inline constexpr Quaternion Quaternion::Identity{0.0f, 0.0f, 0.0f, 1.0f};

// The Hamilton product: the rotation `b`, then the rotation `a`.
constexpr Quaternion operator*(const Quaternion& a, const Quaternion& b) noexcept {
  return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y + a.y * b.w + a.z * b.x - a.x * b.z,
          a.w * b.z + a.z * b.w + a.x * b.y - a.y * b.x, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}

// `v` rotated by the unit quaternion `q`.
constexpr Vector3 operator*(const Quaternion& q, const Vector3& v) noexcept {
  // v + w t + u x t with u the vector part and t = 2 (u x v): q v q* without building a matrix.
  const Vector3 u{q.x, q.y, q.z};
  const Vector3 t = Cross(u, v) * 2.0f;
  return v + t * q.w + Cross(u, t);
}

constexpr float Dot(const Quaternion& a, const Quaternion& b) noexcept {
  return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
}

// A unit quaternion; Identity for one whose length is not above c_NormalizeEpsilon (or is not finite).
Quaternion Normalized(const Quaternion& q) noexcept;
// The conjugate divided by the squared length, so it undoes any non-zero quaternion; the zero
// quaternion's inverse is the zero quaternion.
Quaternion Inverse(const Quaternion& q) noexcept;

}  // namespace Platform
