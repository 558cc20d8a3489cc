#pragma once
// Test support for the engine value types: readable printing in failed expectations, and matchers that
// compare vectors within a tolerance and rotations by what they do to the three axes (so that q and -q,
// the same rotation, match).

#include <gmock/gmock.h>

#include <cmath>
#include <ostream>

#include "platform/math/Color.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Rect.h"
#include "platform/math/Vector.h"

namespace Platform {

inline void PrintTo(const Vector2& v, std::ostream* out) {
  *out << "(" << v.x << ", " << v.y << ")";
}
inline void PrintTo(const Vector3& v, std::ostream* out) {
  *out << "(" << v.x << ", " << v.y << ", " << v.z << ")";
}
inline void PrintTo(const Vector4& v, std::ostream* out) {
  *out << "(" << v.x << ", " << v.y << ", " << v.z << ", " << v.w << ")";
}
inline void PrintTo(const Quaternion& q, std::ostream* out) {
  *out << "Q(" << q.x << ", " << q.y << ", " << q.z << ", " << q.w << ")";
}
inline void PrintTo(const Color& c, std::ostream* out) {
  *out << "RGBA(" << c.r << ", " << c.g << ", " << c.b << ", " << c.a << ")";
}
inline void PrintTo(const Color32& c, std::ostream* out) {
  *out << "RGBA32(" << +c.r << ", " << +c.g << ", " << +c.b << ", " << +c.a << ")";
}
inline void PrintTo(const Rect& r, std::ostream* out) {
  *out << "Rect(" << r.x << ", " << r.y << ", " << r.width << ", " << r.height << ")";
}

}  // namespace Platform

namespace PlatformTests {

inline constexpr float c_Tolerance = 1e-5f;

// The rotation by `degrees` about the unit vector `axis`.
inline Platform::Quaternion AboutAxis(const Platform::Vector3& axis, float degrees) {
  const double half = degrees * 3.14159265358979323846 / 360.0;
  const auto s = static_cast<float>(std::sin(half));
  return {axis.x * s, axis.y * s, axis.z * s, static_cast<float>(std::cos(half))};
}

MATCHER_P(IsNear, expected, ::testing::PrintToString(expected)) {
  const Platform::Vector3 e = expected;
  return std::fabs(arg.x - e.x) <= c_Tolerance && std::fabs(arg.y - e.y) <= c_Tolerance &&
         std::fabs(arg.z - e.z) <= c_Tolerance;
}

MATCHER_P(RotatesLike, expected, "rotates like " + ::testing::PrintToString(expected)) {
  const Platform::Quaternion e = expected;
  for (const Platform::Vector3& axis :
       {Platform::Vector3::Right, Platform::Vector3::Up, Platform::Vector3::Forward}) {
    const Platform::Vector3 got = arg * axis;
    const Platform::Vector3 want = e * axis;
    if (Platform::Distance(got, want) > c_Tolerance) {
      *result_listener << "turns " << ::testing::PrintToString(axis) << " to "
                       << ::testing::PrintToString(got) << " instead of " << ::testing::PrintToString(want);
      return false;
    }
  }
  return true;
}

}  // namespace PlatformTests
