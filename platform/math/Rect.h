#pragma once
// Rect: an axis-aligned rectangle given by its lower corner (x, y) and its size (width, height), in
// single precision.
//
// Invariants: a plain aggregate, zero by default; equality is exact, field by field. XMax() = x + width,
// YMax() = y + height. Contains takes the lower edges and excludes the upper ones (x <= p.x < XMax(),
// y <= p.y < YMax()), so a rectangle with a zero or negative width or height contains no point, and
// rectangles that tile the plane never share a point. A value: any thread, no failures.

#include "platform/math/Vector.h"

namespace Platform {

struct Rect {
  float x = 0.0f;
  float y = 0.0f;
  float width = 0.0f;
  float height = 0.0f;

  constexpr float XMax() const noexcept { return x + width; }
  constexpr float YMax() const noexcept { return y + height; }
  // The middle of the rectangle.
  constexpr Vector2 Center() const noexcept { return {x + width * 0.5f, y + height * 0.5f}; }
  constexpr bool Contains(const Vector2& point) const noexcept {
    return point.x >= x && point.x < XMax() && point.y >= y && point.y < YMax();
  }

  friend constexpr bool operator==(const Rect&, const Rect&) = default;
};

}  // namespace Platform
