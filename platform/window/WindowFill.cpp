#include "platform/window/WindowFill.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Platform::Window {

namespace {

void Rectangle(std::vector<Vector2>& out, float x0, float y0, float x1, float y1) {
  out.insert(out.end(), {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y0}, {x1, y1}, {x0, y1}});
}

// The point of the square's edge in the direction `angle` (radians, clockwise from up) from the centre.
Vector2 EdgePoint(double angle) {
  const double dx = std::sin(angle);
  const double dy = std::cos(angle);
  const double reach = 0.5 / std::max(std::fabs(dx), std::fabs(dy));
  return {static_cast<float>(0.5 + dx * reach), static_cast<float>(0.5 + dy * reach)};
}

}  // namespace

std::vector<Vector2> FillTriangles(EFillMethod method, float amount) {
  const float fill = std::isnan(amount) ? 0.0f : std::clamp(amount, 0.0f, 1.0f);
  std::vector<Vector2> out;
  if (fill <= 0.0f) return out;
  switch (method) {
    case EFillMethod::Horizontal:
      Rectangle(out, 0.0f, 0.0f, fill, 1.0f);
      break;
    case EFillMethod::Vertical:
      Rectangle(out, 0.0f, 0.0f, 1.0f, fill);
      break;
    case EFillMethod::Radial360: {
      // A fan from the centre, cut at the square's corners so each triangle ends on one edge.
      const double end = 2.0 * std::numbers::pi * fill;
      const double q = std::numbers::pi / 4.0;
      double from = 0.0;
      for (const double corner : {q, 3.0 * q, 5.0 * q, 7.0 * q, 8.0 * q}) {
        const double to = std::min(corner, end);
        if (to > from) {
          // Clockwise on the square: centre, the later point, the earlier one is counter-clockwise.
          out.push_back({0.5f, 0.5f});
          out.push_back(EdgePoint(to));
          out.push_back(EdgePoint(from));
        }
        from = to;
      }
      break;
    }
  }
  return out;
}

}  // namespace Platform::Window
