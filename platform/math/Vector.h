#pragma once
// Vector2, Vector3, Vector4: single-precision 2-, 3- and 4-component vectors, the engine's value types.
//
// Invariants:
// - Plain aggregates ({x, y, ...}, zero by default), compared component by component with exact float
//   equality. The constants (Zero, One, Up, ...) are static members.
// - Arithmetic is IEEE single precision throughout: dividing by zero gives infinities or NaN, as a float
//   division does; nothing here is undefined for any input.
// - Normalized gives the zero vector for a vector whose length is not above c_NormalizeEpsilon (or is not
//   finite), so it never divides by zero. Lerp clamps its fraction to [0, 1].
// - The conversions between 2- and 3-vectors are explicit: ToVector3 sets z to 0, ToVector2 drops z.
// Ownership: values; nothing is shared. Any thread.
// Failures: none; every function is noexcept, logs nothing and has an answer for every input.

#include <cmath>
#include <concepts>

namespace Platform {

// Vectors not longer than this normalise to zero.
inline constexpr float c_NormalizeEpsilon = 1e-5f;

struct Vector2 {
  float x = 0.0f;
  float y = 0.0f;

  static const Vector2 Zero;   // (0, 0)
  static const Vector2 One;    // (1, 1)
  static const Vector2 Up;     // (0, 1)
  static const Vector2 Right;  // (1, 0)

  friend constexpr bool operator==(const Vector2&, const Vector2&) = default;
};

struct Vector3 {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;

  static const Vector3 Zero;     // (0, 0, 0)
  static const Vector3 One;      // (1, 1, 1)
  static const Vector3 Up;       // (0, 1, 0)
  static const Vector3 Right;    // (1, 0, 0)
  static const Vector3 Forward;  // (0, 0, 1)

  friend constexpr bool operator==(const Vector3&, const Vector3&) = default;
};

struct Vector4 {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;
  float w = 0.0f;

  static const Vector4 Zero;  // (0, 0, 0, 0)
  static const Vector4 One;   // (1, 1, 1, 1)

  friend constexpr bool operator==(const Vector4&, const Vector4&) = default;
};

inline constexpr Vector2 Vector2::Zero{0.0f, 0.0f};
inline constexpr Vector2 Vector2::One{1.0f, 1.0f};
inline constexpr Vector2 Vector2::Up{0.0f, 1.0f};
inline constexpr Vector2 Vector2::Right{1.0f, 0.0f};

inline constexpr Vector3 Vector3::Zero{0.0f, 0.0f, 0.0f};
inline constexpr Vector3 Vector3::One{1.0f, 1.0f, 1.0f};
inline constexpr Vector3 Vector3::Up{0.0f, 1.0f, 0.0f};
inline constexpr Vector3 Vector3::Right{1.0f, 0.0f, 0.0f};
inline constexpr Vector3 Vector3::Forward{0.0f, 0.0f, 1.0f};

inline constexpr Vector4 Vector4::Zero{0.0f, 0.0f, 0.0f, 0.0f};
inline constexpr Vector4 Vector4::One{1.0f, 1.0f, 1.0f, 1.0f};

// --- Conversions ----------------------------------------------------------------------------------------
constexpr Vector3 ToVector3(const Vector2& v) noexcept {
  return {v.x, v.y, 0.0f};
}
constexpr Vector2 ToVector2(const Vector3& v) noexcept {
  return {v.x, v.y};
}

// --- Arithmetic -----------------------------------------------------------------------------------------
constexpr Vector2 operator+(const Vector2& a, const Vector2& b) noexcept {
  return {a.x + b.x, a.y + b.y};
}
constexpr Vector2 operator-(const Vector2& a, const Vector2& b) noexcept {
  return {a.x - b.x, a.y - b.y};
}
constexpr Vector2 operator-(const Vector2& v) noexcept {
  return {-v.x, -v.y};
}
constexpr Vector2 operator*(const Vector2& v, float s) noexcept {
  return {v.x * s, v.y * s};
}
constexpr Vector2 operator*(float s, const Vector2& v) noexcept {
  return v * s;
}
constexpr Vector2 operator/(const Vector2& v, float s) noexcept {
  return {v.x / s, v.y / s};
}

constexpr Vector3 operator+(const Vector3& a, const Vector3& b) noexcept {
  return {a.x + b.x, a.y + b.y, a.z + b.z};
}
constexpr Vector3 operator-(const Vector3& a, const Vector3& b) noexcept {
  return {a.x - b.x, a.y - b.y, a.z - b.z};
}
constexpr Vector3 operator-(const Vector3& v) noexcept {
  return {-v.x, -v.y, -v.z};
}
constexpr Vector3 operator*(const Vector3& v, float s) noexcept {
  return {v.x * s, v.y * s, v.z * s};
}
constexpr Vector3 operator*(float s, const Vector3& v) noexcept {
  return v * s;
}
constexpr Vector3 operator/(const Vector3& v, float s) noexcept {
  return {v.x / s, v.y / s, v.z / s};
}

constexpr Vector4 operator+(const Vector4& a, const Vector4& b) noexcept {
  return {a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w};
}
constexpr Vector4 operator-(const Vector4& a, const Vector4& b) noexcept {
  return {a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w};
}
constexpr Vector4 operator-(const Vector4& v) noexcept {
  return {-v.x, -v.y, -v.z, -v.w};
}
constexpr Vector4 operator*(const Vector4& v, float s) noexcept {
  return {v.x * s, v.y * s, v.z * s, v.w * s};
}
constexpr Vector4 operator*(float s, const Vector4& v) noexcept {
  return v * s;
}
constexpr Vector4 operator/(const Vector4& v, float s) noexcept {
  return {v.x / s, v.y / s, v.z / s, v.w / s};
}

template <class V>
concept EngineVector = std::same_as<V, Vector2> || std::same_as<V, Vector3> || std::same_as<V, Vector4>;

template <EngineVector V>
constexpr V& operator+=(V& a, const V& b) noexcept {
  return a = a + b;
}
template <EngineVector V>
constexpr V& operator-=(V& a, const V& b) noexcept {
  return a = a - b;
}
template <EngineVector V>
constexpr V& operator*=(V& v, float s) noexcept {
  return v = v * s;
}
template <EngineVector V>
constexpr V& operator/=(V& v, float s) noexcept {
  return v = v / s;
}

// Component by component product.
constexpr Vector2 Scale(const Vector2& a, const Vector2& b) noexcept {
  return {a.x * b.x, a.y * b.y};
}
constexpr Vector3 Scale(const Vector3& a, const Vector3& b) noexcept {
  return {a.x * b.x, a.y * b.y, a.z * b.z};
}
constexpr Vector4 Scale(const Vector4& a, const Vector4& b) noexcept {
  return {a.x * b.x, a.y * b.y, a.z * b.z, a.w * b.w};
}

// --- Products and lengths -------------------------------------------------------------------------------
constexpr float Dot(const Vector2& a, const Vector2& b) noexcept {
  return a.x * b.x + a.y * b.y;
}
constexpr float Dot(const Vector3& a, const Vector3& b) noexcept {
  return a.x * b.x + a.y * b.y + a.z * b.z;
}
constexpr float Dot(const Vector4& a, const Vector4& b) noexcept {
  return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
}

// Right-handed in the usual formula: Cross(Right, Up) == Forward.
constexpr Vector3 Cross(const Vector3& a, const Vector3& b) noexcept {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

template <EngineVector V>
constexpr float SqrMagnitude(const V& v) noexcept {
  return Dot(v, v);
}
template <EngineVector V>
float Magnitude(const V& v) noexcept {
  return std::sqrt(SqrMagnitude(v));
}
template <EngineVector V>
float Distance(const V& a, const V& b) noexcept {
  return Magnitude(a - b);
}
template <EngineVector V>
V Normalized(const V& v) noexcept {
  const float length = Magnitude(v);
  if (!(length > c_NormalizeEpsilon) || !std::isfinite(length)) return V{};
  return v / length;
}

// a + (b - a) * t with t clamped to [0, 1]; a NaN fraction counts as 0.
template <EngineVector V>
constexpr V Lerp(const V& a, const V& b, float t) noexcept {
  const float clamped = t > 0.0f ? (t < 1.0f ? t : 1.0f) : 0.0f;
  return a + (b - a) * clamped;
}

}  // namespace Platform
