// Arrows, wide arrows and crosses as the debug-shape lines they record: the head and the wide shafts in
// the plane of the arrow and its side (horizontal for a horizontal arrow), the margin step and its
// threshold, arrows along the world up and arrows of no length (finite lines, shaft only), and the
// cross that sets its colour and keeps it.

#include <gmock/gmock.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "platform/render/Gizmos.h"
#include "tests/support/FreshProcessTest.h"
#include "tests/toolkit/graphics/GraphicsTest.h"
#include "toolkit/graphics/debug/GizmosTools.h"

namespace {

using Platform::Color;
using Platform::Gizmos;
using Platform::Vector3;
using RQTools::GizmosTools;
namespace Headless = Platform::Headless;

struct Line {
  Vector3 From;
  Vector3 To;
};

class GizmosToolsTest : public RQTest::FreshProcessTest {
 protected:
  // The lines `draw` records inside a debug-shape pass opened here.
  static std::vector<Line> LinesOf(const std::function<void()>& draw) {
    Headless::ClearDebugShapes();
    {
      Gizmos::Pass pass;
      draw();
    }
    std::vector<Line> lines;
    for (const Platform::DebugShape& shape : Headless::DebugShapes()) {
      EXPECT_EQ(shape.Kind, Platform::EDebugShape::Line);
      lines.push_back({shape.From, shape.To});
    }
    return lines;
  }

  static void ExpectLines(const std::vector<Line>& actual, const std::vector<Line>& expected) {
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
      SCOPED_TRACE("line " + std::to_string(i));
      EXPECT_THAT(actual[i].From, RQTest::Near3(expected[i].From, 1e-5f));
      EXPECT_THAT(actual[i].To, RQTest::Near3(expected[i].To, 1e-5f));
    }
  }
};

const Vector3 c_Origin{0, 0, 0};
const Vector3 c_Target{4, 0, 0};  // along x: f = (1, 0, 0), s = (0, 0, 1)

struct DrawCase {
  std::string Name;
  std::function<void()> Draw;
  std::vector<Line> Lines;
};

class GizmosToolsDrawTest : public GizmosToolsTest, public ::testing::WithParamInterface<DrawCase> {};

TEST_P(GizmosToolsDrawTest, RecordsItsLinesInOrder) {
  ExpectLines(LinesOf(GetParam().Draw), GetParam().Lines);
}

INSTANTIATE_TEST_SUITE_P(
    Arrows, GizmosToolsDrawTest,
    ::testing::Values(
        DrawCase{"Arrow", [] { GizmosTools::DrawArrow(c_Origin, c_Target); },
                 {{{0, 0, 0}, {4, 0, 0}}, {{4, 0, 0}, {3, 0, 1}}, {{4, 0, 0}, {3, 0, -1}}}},
        DrawCase{"SizedArrow", [] { GizmosTools::DrawArrow(c_Origin, c_Target, 2.0f); },
                 {{{0, 0, 0}, {4, 0, 0}}, {{4, 0, 0}, {2, 0, 2}}, {{4, 0, 0}, {2, 0, -2}}}},
        DrawCase{"WideArrow", [] { GizmosTools::DrawWideArrow(c_Origin, c_Target); },
                 {{{0, 0, -1}, {3, 0, -1}},
                  {{0, 0, 1}, {3, 0, 1}},
                  {{4, 0, 0}, {3, 0, 1}},
                  {{4, 0, 0}, {3, 0, -1}}}},
        DrawCase{"SizedWideArrow", [] { GizmosTools::DrawWideArrow(c_Origin, c_Target, 2.0f); },
                 {{{0, 0, 2}, {2, 0, 2}},
                  {{0, 0, -2}, {2, 0, -2}},
                  {{4, 0, 0}, {2, 0, 2}},
                  {{4, 0, 0}, {2, 0, -2}}}},
        // The side of an arrow along z is -x; one climbing in the x-y plane keeps z as its side.
        DrawCase{"ArrowAlongZ", [] { GizmosTools::DrawArrow({0, 0, 0}, {0, 0, 2}); },
                 {{{0, 0, 0}, {0, 0, 2}}, {{0, 0, 2}, {-1, 0, 1}}, {{0, 0, 2}, {1, 0, 1}}}},
        DrawCase{"ClimbingArrow", [] { GizmosTools::DrawArrow({0, 0, 0}, {3, 4, 0}); },
                 {{{0, 0, 0}, {3, 4, 0}}, {{3, 4, 0}, {2.4f, 3.2f, 1}}, {{3, 4, 0}, {2.4f, 3.2f, -1}}}},
        // Margins: 4 units long, so a margin of 1 shortens it to 1 .. 3.
        DrawCase{"MarginArrow", [] { GizmosTools::DrawArrow(1.0f, c_Origin, c_Target); },
                 {{{1, 0, 0}, {3, 0, 0}}, {{3, 0, 0}, {2, 0, 1}}, {{3, 0, 0}, {2, 0, -1}}}},
        DrawCase{"MarginSizedArrow", [] { GizmosTools::DrawArrow(1.0f, c_Origin, c_Target, 0.5f); },
                 {{{1, 0, 0}, {3, 0, 0}}, {{3, 0, 0}, {2.5f, 0, 0.5f}}, {{3, 0, 0}, {2.5f, 0, -0.5f}}}},
        DrawCase{"MarginWideArrow", [] { GizmosTools::DrawWideArrow(1.0f, c_Origin, c_Target); },
                 {{{1, 0, -1}, {2, 0, -1}},
                  {{1, 0, 1}, {2, 0, 1}},
                  {{3, 0, 0}, {2, 0, 1}},
                  {{3, 0, 0}, {2, 0, -1}}}},
        DrawCase{"MarginSizedWideArrow", [] { GizmosTools::DrawWideArrow(1.0f, c_Origin, c_Target, 0.5f); },
                 {{{1, 0, 0.5f}, {2.5f, 0, 0.5f}},
                  {{1, 0, -0.5f}, {2.5f, 0, -0.5f}},
                  {{3, 0, 0}, {2.5f, 0, 0.5f}},
                  {{3, 0, 0}, {2.5f, 0, -0.5f}}}},
        // At exactly twice the margin the arrow keeps its full length.
        DrawCase{"MarginOfHalfTheLength", [] { GizmosTools::DrawArrow(2.0f, c_Origin, c_Target); },
                 {{{0, 0, 0}, {4, 0, 0}}, {{4, 0, 0}, {3, 0, 1}}, {{4, 0, 0}, {3, 0, -1}}}},
        DrawCase{"WideMarginAboveHalfTheLength", [] { GizmosTools::DrawWideArrow(3.0f, c_Origin, c_Target, 2.0f); },
                 {{{0, 0, 2}, {2, 0, 2}},
                  {{0, 0, -2}, {2, 0, -2}},
                  {{4, 0, 0}, {2, 0, 2}},
                  {{4, 0, 0}, {2, 0, -2}}}},
        // Straight up or down, the world forward stands in for the up: the head lies in the x-y plane.
        DrawCase{"ArrowUp", [] { GizmosTools::DrawArrow({0, 0, 0}, {0, 2, 0}); },
                 {{{0, 0, 0}, {0, 2, 0}}, {{0, 2, 0}, {1, 1, 0}}, {{0, 2, 0}, {-1, 1, 0}}}},
        DrawCase{"ArrowDown", [] { GizmosTools::DrawArrow({0, 0, 0}, {0, -2, 0}); },
                 {{{0, 0, 0}, {0, -2, 0}}, {{0, -2, 0}, {-1, -1, 0}}, {{0, -2, 0}, {1, -1, 0}}}},
        DrawCase{"WideArrowUp", [] { GizmosTools::DrawWideArrow({0, 0, 0}, {0, 2, 0}); },
                 {{{-1, 0, 0}, {-1, 1, 0}},
                  {{1, 0, 0}, {1, 1, 0}},
                  {{0, 2, 0}, {1, 1, 0}},
                  {{0, 2, 0}, {-1, 1, 0}}}},
        // No length, no direction: the shaft alone.
        DrawCase{"ArrowOfNoLength", [] { GizmosTools::DrawArrow({1, 2, 3}, {1, 2, 3}); }, {{{1, 2, 3}, {1, 2, 3}}}},
        DrawCase{"SizedWideArrowOfNoLength", [] { GizmosTools::DrawWideArrow({1, 2, 3}, {1, 2, 3}, 2.0f); },
                 {{{1, 2, 3}, {1, 2, 3}}}},
        DrawCase{"WideArrowOfNoLength", [] { GizmosTools::DrawWideArrow({1, 2, 3}, {1, 2, 3}); },
                 {{{1, 2, 3}, {1, 2, 3}}}},
        DrawCase{"MarginArrowOfNoLength", [] { GizmosTools::DrawArrow(0.0f, {1, 2, 3}, {1, 2, 3}, 2.0f); },
                 {{{1, 2, 3}, {1, 2, 3}}}}),
    RQTest::CaseName{});

// Whatever the direction, every line is finite; an arrow with a head has two head lines of length
// k * sqrt(2) at right angles to each other. No length (the last two cases): one shaft each.
TEST_F(GizmosToolsTest, EveryDirectionGivesFiniteLinesAndASquareHead) {
  const std::vector<Vector3> directions = {{0, 1, 0},    {0, -1, 0}, {1e-6f, 1, 0}, {1e-4f, 1, 0},
                                           {0, 1, 1e-4f}, {1e-7f, 0, 0}, {0, 0, 0},   {-2, 5, 0.5f}};
  for (const Vector3& direction : directions) {
    SCOPED_TRACE(::testing::PrintToString(direction));
    const Vector3 origin{1, 1, 1};
    const Vector3 target = origin + direction;
    const auto lines = LinesOf([&] {
      GizmosTools::DrawArrow(origin, target, 0.5f);
      GizmosTools::DrawWideArrow(origin, target, 0.5f);
    });
    for (const Line& line : lines) {
      for (float value : {line.From.x, line.From.y, line.From.z, line.To.x, line.To.y, line.To.z})
        ASSERT_TRUE(std::isfinite(value));
    }
    if (lines.size() == 2) continue;  // no length: one shaft from each
    ASSERT_EQ(lines.size(), 7u);
    const Vector3 left = lines[1].To - lines[1].From;
    const Vector3 right = lines[2].To - lines[2].From;
    EXPECT_NEAR(Platform::Magnitude(left), 0.5f * std::sqrt(2.0f), 1e-4f);
    EXPECT_NEAR(Platform::Magnitude(right), 0.5f * std::sqrt(2.0f), 1e-4f);
    EXPECT_NEAR(Platform::Dot(left, right), 0.0f, 1e-4f);
  }
}

TEST_F(GizmosToolsTest, TheArrowsDrawInTheCurrentColourAndLeaveIt) {
  const Color blue{0, 0, 1, 1};
  Headless::ClearDebugShapes();
  {
    Gizmos::Pass pass;
    Gizmos::SetColor(blue);
    GizmosTools::DrawWideArrow(0.5f, c_Origin, c_Target, 1.5f);
    EXPECT_EQ(Gizmos::GetColor(), blue);
  }
  const auto shapes = Headless::DebugShapes();
  ASSERT_EQ(shapes.size(), 4u);
  for (const Platform::DebugShape& shape : shapes) EXPECT_EQ(shape.ShapeColor, blue);
}

TEST_F(GizmosToolsTest, ANegativeRadiusDrawsTheCrossOfItsAbsoluteValueAndLeavesTheColourSet) {
  const Color red{1, 0, 0, 1};
  const std::vector<Line> expected = {{{3, 1, -1}, {-1, 1, -1}}, {{1, 3, -1}, {1, -1, -1}}};
  Headless::ClearDebugShapes();
  {
    Gizmos::Pass pass;
    GizmosTools::DrawCross({1, 1, -1}, -2.0f, red);
    EXPECT_EQ(Gizmos::GetColor(), red);
    GizmosTools::DrawArrow(c_Origin, c_Target);  // drawn in the colour the cross left
  }
  const auto shapes = Headless::DebugShapes();
  ASSERT_EQ(shapes.size(), 5u);
  for (const Platform::DebugShape& shape : shapes) EXPECT_EQ(shape.ShapeColor, red);
  ExpectLines({{shapes[0].From, shapes[0].To}, {shapes[1].From, shapes[1].To}}, expected);
  ExpectLines(LinesOf([] { GizmosTools::DrawCross({1, 1, -1}, 2.0f, Color{0, 1, 0, 1}); }), expected);
}

TEST_F(GizmosToolsTest, OutsideAPassTheCrossSetsItsColourButDrawsNothing) {
  const Color yellow{1, 1, 0, 1};
  Headless::ClearDebugShapes();
  GizmosTools::DrawCross({0, 0, 0}, 1.0f, yellow);
  GizmosTools::DrawArrow(c_Origin, c_Target);
  EXPECT_TRUE(Headless::DebugShapes().empty());
  EXPECT_EQ(Gizmos::GetColor(), yellow);
}

}  // namespace
