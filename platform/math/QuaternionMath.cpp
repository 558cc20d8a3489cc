#include "platform/math/QuaternionMath.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Platform {

namespace {

// Below this length a quaternion or a vector counts as zero (the same threshold as Normalized).
constexpr double c_Tiny = c_NormalizeEpsilon;
// Above this |dot| two unit quaternions are so close that slerp would divide by a vanishing sine; a
// normalised linear blend is exact to single precision there.
constexpr double c_NearlyParallel = 1.0 - 1e-9;
// Below this cos(x) the pitch counts as a right angle: y and z turn about the same axis.
constexpr double c_GimbalCosine = 1e-6;

constexpr double c_DegToRad = std::numbers::pi / 180.0;
constexpr double c_RadToDeg = 180.0 / std::numbers::pi;

struct DQuat {
  double x = 0.0;
  double y = 0.0;
  double z = 0.0;
  double w = 1.0;
};

struct DVec {
  double x = 0.0;
  double y = 0.0;
  double z = 0.0;
};

DQuat Multiply(const DQuat& a, const DQuat& b) noexcept {
  return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y + a.y * b.w + a.z * b.x - a.x * b.z,
          a.w * b.z + a.z * b.w + a.x * b.y - a.y * b.x, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}

double Dot(const DQuat& a, const DQuat& b) noexcept {
  return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
}

// The unit quaternion of `q`, or Identity when it is too short or not finite.
DQuat Unit(const Quaternion& q) noexcept {
  const DQuat d{q.x, q.y, q.z, q.w};
  const double length = std::sqrt(Dot(d, d));
  if (!(length > c_Tiny) || !std::isfinite(length)) return {};
  return {d.x / length, d.y / length, d.z / length, d.w / length};
}

Quaternion ToFloat(const DQuat& q) noexcept {
  return {static_cast<float>(q.x), static_cast<float>(q.y), static_cast<float>(q.z), static_cast<float>(q.w)};
}

double Length(const DVec& v) noexcept {
  return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
}

DVec Cross(const DVec& a, const DVec& b) noexcept {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

double Dot(const DVec& a, const DVec& b) noexcept {
  return a.x * b.x + a.y * b.y + a.z * b.z;
}

// The unit vector of `v`; the zero vector when it is too short or not finite.
DVec Unit(const Vector3& v) noexcept {
  const DVec d{v.x, v.y, v.z};
  const double length = Length(d);
  if (!(length > c_Tiny) || !std::isfinite(length)) return {};
  return {d.x / length, d.y / length, d.z / length};
}

bool IsZero(const DVec& v) noexcept {
  return v.x == 0.0 && v.y == 0.0 && v.z == 0.0;
}

// The half-angle quaternion about a unit axis, with the angle reduced first so that large angles keep
// their precision.
DQuat AboutUnitAxis(double degrees, const DVec& axis) noexcept {
  if (!std::isfinite(degrees)) degrees = 0.0;
  const double half = std::fmod(degrees, 720.0) * c_DegToRad * 0.5;
  const double s = std::sin(half);
  return {axis.x * s, axis.y * s, axis.z * s, std::cos(half)};
}

// The quaternion of the rotation matrix whose columns are the unit, orthogonal axes `right`, `up`,
// `forward` (the images of Right, Up and Forward).
DQuat FromAxes(const DVec& right, const DVec& up, const DVec& forward) noexcept {
  const double m00 = right.x, m01 = up.x, m02 = forward.x;
  const double m10 = right.y, m11 = up.y, m12 = forward.y;
  const double m20 = right.z, m21 = up.z, m22 = forward.z;
  const double trace = m00 + m11 + m22;
  DQuat q;
  // Each branch divides by the largest of the four candidate components, which is at least 1/2.
  if (trace > 0.0) {
    const double s = std::sqrt(trace + 1.0) * 2.0;
    q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25 * s};
  } else if (m00 > m11 && m00 > m22) {
    const double s = std::sqrt(1.0 + m00 - m11 - m22) * 2.0;
    q = {0.25 * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
  } else if (m11 > m22) {
    const double s = std::sqrt(1.0 + m11 - m00 - m22) * 2.0;
    q = {(m01 + m10) / s, 0.25 * s, (m12 + m21) / s, (m02 - m20) / s};
  } else {
    const double s = std::sqrt(1.0 + m22 - m00 - m11) * 2.0;
    q = {(m02 + m20) / s, (m12 + m21) / s, 0.25 * s, (m10 - m01) / s};
  }
  const double length = std::sqrt(Dot(q, q));
  return {q.x / length, q.y / length, q.z / length, q.w / length};
}

DQuat FromTo(const DVec& from, const DVec& to) noexcept {
  if (IsZero(from) || IsZero(to)) return {};
  const double dot = Dot(from, to);
  if (dot < -c_NearlyParallel) {
    // Half a turn: about any axis perpendicular to `from`; take the one from the world axis least
    // aligned with it.
    DVec axis = Cross(from, std::fabs(from.x) < 0.9 ? DVec{1.0, 0.0, 0.0} : DVec{0.0, 1.0, 0.0});
    const double length = Length(axis);
    axis = {axis.x / length, axis.y / length, axis.z / length};
    return {axis.x, axis.y, axis.z, 0.0};
  }
  // The half-way quaternion: (from x to, 1 + from . to), normalised, for unit vectors.
  const DVec c = Cross(from, to);
  DQuat q{c.x, c.y, c.z, 1.0 + dot};
  const double length = std::sqrt(Dot(q, q));
  return {q.x / length, q.y / length, q.z / length, q.w / length};
}

// Degrees in [0, 360) in single precision; values that round up to 360 become 0.
float Wrap360(double degrees) noexcept {
  double wrapped = std::fmod(degrees, 360.0);
  if (wrapped < 0.0) wrapped += 360.0;
  const auto result = static_cast<float>(wrapped);
  return result >= 360.0f || result == 0.0f ? 0.0f : result;  // also turns -0 into +0
}

// The spherical blend of unit quaternions, `t` unclamped, along the shorter arc.
DQuat SlerpUnit(const DQuat& a, DQuat b, double t) noexcept {
  double dot = Dot(a, b);
  if (dot < 0.0) {
    b = {-b.x, -b.y, -b.z, -b.w};
    dot = -dot;
  }
  double wa = 1.0 - t;
  double wb = t;
  if (dot < c_NearlyParallel) {
    const double theta = std::acos(std::min(dot, 1.0));
    const double sine = std::sin(theta);
    wa = std::sin((1.0 - t) * theta) / sine;
    wb = std::sin(t * theta) / sine;
  }
  DQuat q{wa * a.x + wb * b.x, wa * a.y + wb * b.y, wa * a.z + wb * b.z, wa * a.w + wb * b.w};
  const double length = std::sqrt(Dot(q, q));
  if (!(length > c_Tiny)) return a;
  return {q.x / length, q.y / length, q.z / length, q.w / length};
}

// `q` as given when it is unit to single precision, so that a rotation handed back unchanged compares
// equal to itself; otherwise normalised.
Quaternion AsGivenOrUnit(const Quaternion& q) noexcept {
  const float length = std::sqrt(Platform::Dot(q, q));
  return std::fabs(length - 1.0f) <= 1e-6f ? q : ToFloat(Unit(q));
}

double AngleBetweenUnit(const DQuat& a, const DQuat& b) noexcept {
  const double dot = std::min(std::fabs(Dot(a, b)), 1.0);
  return 2.0 * std::acos(dot) * c_RadToDeg;
}

}  // namespace

// --- Building rotations ---------------------------------------------------------------------------------

Quaternion Euler(const Vector3& degrees) noexcept {
  const DQuat x = AboutUnitAxis(degrees.x, {1.0, 0.0, 0.0});
  const DQuat y = AboutUnitAxis(degrees.y, {0.0, 1.0, 0.0});
  const DQuat z = AboutUnitAxis(degrees.z, {0.0, 0.0, 1.0});
  return ToFloat(Multiply(y, Multiply(x, z)));
}

Quaternion Euler(float x, float y, float z) noexcept {
  return Euler(Vector3{x, y, z});
}

Quaternion AngleAxis(float degrees, const Vector3& axis) noexcept {
  const DVec unit = Unit(axis);
  if (IsZero(unit)) return Quaternion::Identity;
  return ToFloat(AboutUnitAxis(degrees, unit));
}

Quaternion LookRotation(const Vector3& forward, const Vector3& up) noexcept {
  const DVec f = Unit(forward);
  if (IsZero(f)) return Quaternion::Identity;
  const DVec u = Unit(up);
  const DVec side = Cross(u, f);
  const double sideLength = Length(side);
  if (!(sideLength > c_Tiny)) return ToFloat(FromTo({0.0, 0.0, 1.0}, f));
  const DVec right{side.x / sideLength, side.y / sideLength, side.z / sideLength};
  return ToFloat(FromAxes(right, Cross(f, right), f));
}

Quaternion FromToRotation(const Vector3& from, const Vector3& to) noexcept {
  return ToFloat(FromTo(Unit(from), Unit(to)));
}

// --- Reading rotations ----------------------------------------------------------------------------------

Vector3 EulerAngles(const Quaternion& rotation) noexcept {
  const DQuat q = Unit(rotation);
  // The entries of the rotation matrix R = Ry * Rx * Rz that the angles are read from:
  // m12 = -sin x, (m10, m11) = cos x (sin z, cos z), (m02, m22) = cos x (sin y, cos y).
  const double m00 = 1.0 - 2.0 * (q.y * q.y + q.z * q.z);
  const double m02 = 2.0 * (q.x * q.z + q.w * q.y);
  const double m10 = 2.0 * (q.x * q.y + q.w * q.z);
  const double m11 = 1.0 - 2.0 * (q.x * q.x + q.z * q.z);
  const double m12 = 2.0 * (q.y * q.z - q.w * q.x);
  const double m20 = 2.0 * (q.x * q.z - q.w * q.y);
  const double m22 = 1.0 - 2.0 * (q.x * q.x + q.y * q.y);
  const double sinX = std::clamp(-m12, -1.0, 1.0);
  const double cosX = std::sqrt(m10 * m10 + m11 * m11);
  const double x = std::atan2(sinX, cosX);
  double y = 0.0;
  double z = 0.0;
  if (cosX > c_GimbalCosine) {
    y = std::atan2(m02, m22);
    z = std::atan2(m10, m11);
  } else {
    // x is a right angle: R = Ry(y) Rx(+-90) Rz(z) depends on y -+ z only; put it all in y.
    y = std::atan2(-m20, m00);
  }
  return {Wrap360(x * c_RadToDeg), Wrap360(y * c_RadToDeg), Wrap360(z * c_RadToDeg)};
}

float Angle(const Quaternion& a, const Quaternion& b) noexcept {
  return static_cast<float>(AngleBetweenUnit(Unit(a), Unit(b)));
}

// --- Stepping between rotations -------------------------------------------------------------------------

Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t) noexcept {
  const double clamped = t > 0.0f ? (t < 1.0f ? t : 1.0f) : 0.0f;
  return ToFloat(SlerpUnit(Unit(a), Unit(b), clamped));
}

Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegrees) noexcept {
  const DQuat a = Unit(from);
  const DQuat b = Unit(to);
  if (!(maxDegrees > 0.0f)) return AsGivenOrUnit(from);
  const double angle = AngleBetweenUnit(a, b);
  if (angle <= maxDegrees) return AsGivenOrUnit(to);
  return ToFloat(SlerpUnit(a, b, maxDegrees / angle));
}

}  // namespace Platform
