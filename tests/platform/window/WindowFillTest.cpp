// The fill geometry: each method covers its amount of the square, from its own edge or angle (the
// radial fill by angle: 36 degrees past the top cut the top edge at tan 36 degrees from its middle).

#include "platform/window/WindowFill.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "tests/platform/PlatformTest.h"

namespace Platform::Window {
namespace {

using PlatformTests::CaseName;

// Sums half the absolute cross product of each triangle, so the winding does not matter.
// Overlapping triangles count twice, which makes an overlap show up as too large an area.
float Area(const std::vector<Vector2>& triangles) {
  float area = 0.0f;
  for (std::size_t i = 0; i + 2 < triangles.size(); i += 3) {
    const Vector2 a = triangles[i], b = triangles[i + 1], c = triangles[i + 2];
    area += std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5f;
  }
  return area;
}

// A point is in a triangle when it lies on the same side of all three edges. Both signs are
// accepted because the winding may go either way, and zero counts, so points on an edge are
// covered.
bool Covers(const std::vector<Vector2>& triangles, const Vector2& p) {
  for (std::size_t i = 0; i + 2 < triangles.size(); i += 3) {
    const Vector2 a = triangles[i], b = triangles[i + 1], c = triangles[i + 2];
    // The cross product of the edge from u to v with the line from u to p; its sign tells on which
    // side of the edge p lies.
    const auto side = [&](const Vector2& u, const Vector2& v) {
      return (v.x - u.x) * (p.y - u.y) - (v.y - u.y) * (p.x - u.x);
    };
    const float s0 = side(a, b), s1 = side(b, c), s2 = side(c, a);
    if ((s0 >= 0 && s1 >= 0 && s2 >= 0) || (s0 <= 0 && s1 <= 0 && s2 <= 0)) return true;
  }
  return false;
}

// The wedge from the top to 36 degrees clockwise.
const float c_TenthTurn = 0.125f * std::tan(0.2f * 3.14159265f);

// Area is the expected share of the unit square. Inside is tested only when that share is above 0
// and Outside only when it is below 1, so the full and empty cases can leave the unused point
// blank.
struct FillCase {
  const char* Name;
  EFillMethod Method;
  float Amount;
  float Area;
  Vector2 Inside;
  Vector2 Outside;
};

class FillTrianglesTest : public ::testing::TestWithParam<FillCase> {};

TEST_P(FillTrianglesTest, CoversItsAmountFromItsOrigin) {
  const FillCase& c = GetParam();
  const std::vector<Vector2> triangles = FillTriangles(c.Method, c.Amount);
  EXPECT_NEAR(Area(triangles), c.Area, 1e-4f);
  if (c.Area > 0.0f) {
    EXPECT_TRUE(Covers(triangles, c.Inside));
  }
  if (c.Area < 1.0f) {
    EXPECT_FALSE(Covers(triangles, c.Outside));
  }
}

// The tenth of a turn is a right triangle from the centre: 0.5 high and 0.5 * tan 36 degrees wide,
// so its area is 0.125 * tan 36 degrees, about 0.091. Its inside point lies about 7 degrees past
// the top and its outside point about 83. Nine tenths leave out the mirrored wedge just left of
// the top, where (0.45, 0.9) lies.
INSTANTIATE_TEST_SUITE_P(
    Fills, FillTrianglesTest,
    ::testing::Values(
        FillCase{"HorizontalHalf", EFillMethod::Horizontal, 0.5f, 0.5f, {0.25f, 0.5f}, {0.75f, 0.5f}},
        FillCase{"VerticalQuarter", EFillMethod::Vertical, 0.25f, 0.25f, {0.5f, 0.1f}, {0.5f, 0.5f}},
        FillCase{"RadialQuarter", EFillMethod::Radial360, 0.25f, 0.25f, {0.75f, 0.75f}, {0.25f, 0.75f}},
        FillCase{"RadialTenth", EFillMethod::Radial360, 0.1f, c_TenthTurn, {0.55f, 0.9f}, {0.9f, 0.55f}},
        FillCase{
            "RadialAlmostAll", EFillMethod::Radial360, 0.9f, 1.0f - c_TenthTurn, {0.2f, 0.2f}, {0.45f, 0.9f}},
        FillCase{"RadialFull", EFillMethod::Radial360, 1.0f, 1.0f, {0.1f, 0.9f}, {}},
        FillCase{"AboveOneClamped", EFillMethod::Horizontal, 3.0f, 1.0f, {0.9f, 0.9f}, {}},
        FillCase{"NegativeIsEmpty", EFillMethod::Vertical, -1.0f, 0.0f, {}, {0.5f, 0.5f}},
        FillCase{"NaNIsEmpty",
                 EFillMethod::Radial360,
                 std::numeric_limits<float>::quiet_NaN(),
                 0.0f,
                 {},
                 {0.5f, 0.9f}}),
    CaseName());

}  // namespace
}  // namespace Platform::Window
