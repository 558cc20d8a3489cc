#pragma once
// DebugShape: one shape drawn by the editor's debug-shape pass (platform/render/Gizmos.h), as the
// backend receives it.
//
// Invariants: a plain aggregate. A line runs from From to To; a sphere (solid or wire) has its centre
// in From and its radius in Radius (To unused). Positions are world positions; Frame is the frame
// count (Time::FrameCount) of the pass that drew it.
// Ownership: a value. Failures: none.

#include <cstdint>

#include "platform/math/Color.h"
#include "platform/math/Vector.h"

namespace Platform {

enum class EDebugShape { Line, Sphere, WireSphere };

struct DebugShape {
  EDebugShape Kind = EDebugShape::Line;
  Color ShapeColor;
  Vector3 From;
  Vector3 To;
  float Radius = 0.0f;
  std::int64_t Frame = 0;

  friend constexpr bool operator==(const DebugShape&, const DebugShape&) = default;
};

}  // namespace Platform
