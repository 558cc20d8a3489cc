#pragma once
// WindowFill: the part of a rectangle a filled image shows, as triangles of the unit square (x right,
// y up, 0 to 1), which the rasteriser maps onto the image's rectangle and its sprite's texture alike.
//
// Invariants: the amount is clamped to [0, 1] (NaN as 0); 0 gives no triangle, 1 the whole square.
// Horizontal fills from the left edge and Vertical from the bottom (the amount of the square's area);
// Radial360 sweeps the amount of a full turn clockwise from the top around the centre (a wedge of the
// square, cut by its edges).
// Ownership: plain values. Failures: none.

#include <vector>

#include "platform/math/Vector.h"

namespace Platform::Window {

enum class EFillMethod { Horizontal, Vertical, Radial360 };

// Three points a triangle, counter-clockwise.
std::vector<Vector2> FillTriangles(EFillMethod method, float amount);

}  // namespace Platform::Window
