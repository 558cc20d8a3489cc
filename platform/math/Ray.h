#pragma once
// Ray: a half-line from an origin along a direction, in single precision.
//
// Invariants: a plain aggregate, zero by default; equality is exact, field by field. The direction is
// whatever was given; rays made by the engine (Camera::ScreenPointToRay) carry a unit direction, so
// GetPoint(d) lies at distance d from the origin. A value: any thread, no failures.

#include "platform/math/Vector.h"

namespace Platform {

struct Ray {
  Vector3 origin;
  Vector3 direction;

  // origin + direction * distance.
  constexpr Vector3 GetPoint(float distance) const noexcept { return origin + direction * distance; }

  friend constexpr bool operator==(const Ray&, const Ray&) = default;
};

}  // namespace Platform
