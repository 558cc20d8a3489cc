#pragma once
// QuaternionMath: free functions that build, measure and step rotations: Euler angles, angle and axis,
// look rotations, the angle between two rotations and spherical interpolation.
//
// Invariants (x right, y up, z forward, as everywhere in the engine): angles are in degrees at every
// interface; the arithmetic runs in double precision and each result is rounded to single precision
// once. Every rotation returned is a unit quaternion. Quaternion inputs need not be unit: they are
// normalised first, one too short counting as Identity; q and -q are the same rotation to every function.
// Ownership: values; nothing is kept between calls. Any thread.
// Failures: none logged or thrown; degenerate inputs have defined answers: a non-finite angle counts as
// 0, a zero axis or a zero forward gives Identity, and a NaN fraction or step counts as 0.

#include "platform/math/Quaternion.h"
#include "platform/math/Vector.h"

namespace Platform {

// --- Building rotations ---------------------------------------------------------------------------------
// The rotation of the Euler angles `degrees`: about z first, then x, then y, each about the fixed world
// axes (AngleAxis(y, Up) * AngleAxis(x, Right) * AngleAxis(z, Forward)). A positive turn about y takes
// Forward towards Right; a positive turn about x takes Forward towards -Up.
Quaternion Euler(const Vector3& degrees) noexcept;
Quaternion Euler(float x, float y, float z) noexcept;

// The rotation by `degrees` about `axis` (any length; a zero axis gives Identity). Positive angles turn
// the way the Euler angles do: AngleAxis(a, Up) == Euler(0, a, 0).
Quaternion AngleAxis(float degrees, const Vector3& axis) noexcept;

// The rotation that turns Forward onto `forward` and Up as close to `up` as it can go: its Right is
// along Cross(up, forward). A zero `forward` gives Identity; a `forward` along `up` (or a zero `up`)
// gives FromToRotation(Forward, forward).
Quaternion LookRotation(const Vector3& forward, const Vector3& up = Vector3::Up) noexcept;

// The shortest rotation that turns the direction `from` onto the direction `to`. Opposite directions
// turn half a turn about an axis perpendicular to `from`; a zero vector gives Identity.
Quaternion FromToRotation(const Vector3& from, const Vector3& to) noexcept;

// --- Reading rotations ----------------------------------------------------------------------------------
// The Euler angles of `rotation` in degrees, each in [0, 360), x in [0, 90] or [270, 360); at x = 90 or
// 270 (gimbal lock) z is 0 and y carries the whole turn.
Vector3 EulerAngles(const Quaternion& rotation) noexcept;

// The angle in degrees, in [0, 180], of the smallest turn from `a` to `b`.
float Angle(const Quaternion& a, const Quaternion& b) noexcept;

// --- Stepping between rotations -------------------------------------------------------------------------
// The rotation the fraction `t` (clamped to [0, 1]) of the way from `a` to `b` along the shortest arc, at
// constant angular speed. Slerp(a, b, 0) turns like a and Slerp(a, b, 1) like b.
Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t) noexcept;

// `from` turned towards `to` by at most `maxDegrees`, along the shortest arc, never past it: when `to`
// is within the step the result is `to` itself, so repeated steps land on it exactly (normalised
// first when it is not a unit quaternion). A step of 0 or less gives `from` in the same way.
Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegrees) noexcept;

}  // namespace Platform
