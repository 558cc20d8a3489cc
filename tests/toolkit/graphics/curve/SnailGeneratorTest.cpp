// Spiral generators: the square walk both ways with its rings, the first heading, and the circle's
// positions, radii, rings and least step.

#include <cmath>
#include <string>
#include <vector>

#include "tests/toolkit/graphics/GraphicsTest.h"
#include "toolkit/graphics/curve/CircleSnailGenerator.h"
#include "toolkit/graphics/curve/SquareSnailGenerator.h"

namespace {

using Platform::Vector2;
using RQTest::Near2;
using RQTools::ProceduralGeneration::CircleSnailGenerator;
using RQTools::ProceduralGeneration::EDirection;
using RQTools::ProceduralGeneration::SquareSnailGenerator;
using ::testing::ElementsAreArray;

// Steps the two snail generators from a fresh state and compares their positions, ring numbers,
// radii and rotations with worked values. The square cases come from a parameter table and go
// through Walk, which collects one position per call; the circle cases also read the generator's
// state between calls. A generator carries its place in the spiral from call to call, so heading
// and turning side are set before the first GenerateSnailPos where a test needs them.
class SnailGeneratorTest : public RQTest::GraphicsTest {};

std::vector<Vector2> Walk(SquareSnailGenerator& generator, int count) {
  std::vector<Vector2> positions;
  for (int i = 0; i < count; ++i)
    positions.push_back(generator.GenerateSnailPos());
  return positions;
}

struct SquareCase {
  std::string Name;
  bool Clockwise;
  EDirection Start;
  std::vector<Vector2> Positions;
};

class SquareWalkTest : public SnailGeneratorTest, public ::testing::WithParamInterface<SquareCase> {};

TEST_P(SquareWalkTest, LegsOfOneOneTwoTwoThreeThree) {
  SquareSnailGenerator generator;
  generator.SetRotateClockwise(GetParam().Clockwise);
  generator.SetDirection(GetParam().Start);
  // Before the first call the generator stands at the origin, which the walk does not return:
  // Positions starts one step away from it.
  EXPECT_EQ(generator.CurrentPosition(), Vector2{});
  const auto positions = Walk(generator, static_cast<int>(GetParam().Positions.size()));
  EXPECT_THAT(positions, ElementsAreArray(GetParam().Positions));
  EXPECT_EQ(generator.CurrentPosition(), GetParam().Positions.back());
}

// The flag picks the side of each turn. Counter-clockwise from North the walk goes one up, one
// left, two down, two right and three up to {1, 2}; {0, 2} then opens the sixth leg.
INSTANTIATE_TEST_SUITE_P(
    Walks, SquareWalkTest,
    ::testing::Values(SquareCase{"CounterClockwise",
                                 false,
                                 EDirection::North,
                                 {{0, 1}, {-1, 1}, {-1, 0}, {-1, -1}, {0, -1}, {1, -1}, {1, 0}, {1, 1}, {1, 2}, {0, 2}}},
                      SquareCase{"Clockwise",
                                 true,
                                 EDirection::North,
                                 {{0, 1}, {1, 1}, {1, 0}, {1, -1}, {0, -1}, {-1, -1}, {-1, 0}, {-1, 1}, {-1, 2}}},
                      SquareCase{"StartingEast", false, EDirection::East, {{1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}}},
                      SquareCase{"StartingWestClockwise", true, EDirection::West, {{-1, 0}, {-1, 1}, {0, 1}, {1, 1}}},
                      SquareCase{"OutOfRangeCountsAsNorth", false, EDirection::Count, {{0, 1}, {-1, 1}, {-1, 0}}}),
    RQTest::CaseName{});

TEST_F(SnailGeneratorTest, TheSquareRingsGrowEverySecondTurn) {
  SquareSnailGenerator generator;
  std::vector<int> crowns;
  for (int i = 0; i < 7; ++i) {
    generator.GenerateSnailPos();
    crowns.push_back(generator.CrownIndex());
  }
  // The ring number rises on the call that ends the second leg and again on the one that ends the
  // fourth: 1 + 1 = 2 calls, then 2 + 2 more = 6.
  EXPECT_EQ(crowns, (std::vector<int>{1, 2, 2, 2, 2, 3, 3}));
}

TEST_F(SnailGeneratorTest, TheFirstHeadingIsTakenAtTheFirstCall) {
  SquareSnailGenerator generator;
  generator.GenerateSnailPos();
  generator.SetDirection(EDirection::South);  // the walk goes on as it began
  EXPECT_EQ(generator.GenerateSnailPos(), (Vector2{-1, 1}));
  EXPECT_EQ(generator.Direction(), EDirection::South);
}

TEST_F(SnailGeneratorTest, TheCircleSpiralsOutOneUnitPerTurn) {
  CircleSnailGenerator generator;
  // A rotation of -1 marks a spiral not yet begun; the first call brings it to 0, where the radius
  // is 1.
  EXPECT_EQ(generator.CurrentRotation(), -1.0f);
  EXPECT_THAT(generator.GenerateSnailPos(), Near2(Vector2{0, 1}, 1e-6f));
  EXPECT_EQ(generator.CrownIndex(), 1);
  // The values fit radius = 1 + rotation / (2 pi), with each step adding 1 / radius to the
  // rotation. The second call has rotation 1 and radius 1.1592, the third 1 + 1 / 1.1592 = 1.8627
  // and radius 1.2965.
  const std::vector<Vector2> expected{{-0.9754f, 0.6263f}, {-1.2416f, -0.3731f}, {-0.6898f, -1.2403f}};
  const std::vector<float> radii{1.1592f, 1.2965f, 1.4192f};
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_THAT(generator.GenerateSnailPos(), Near2(expected[i], 1e-4f)) << i;
    EXPECT_NEAR(generator.CrownCoef(), radii[i], 1e-4f);
    EXPECT_NEAR(std::hypot(generator.CurrentPosition().x, generator.CurrentPosition().y), radii[i], 1e-4f);
  }
  int calls = 4;
  // The ring must stay 1 for each rotation below a full turn, and the call that crosses it must
  // give 2.
  while (generator.CurrentRotation() < CircleSnailGenerator::c_TwoPi) {
    EXPECT_EQ(generator.CrownIndex(), 1) << calls;
    generator.GenerateSnailPos();
    ++calls;
  }
  EXPECT_EQ(generator.CrownIndex(), 2);
}

TEST_F(SnailGeneratorTest, TheCircleTurnsTheOtherWayAndStartsWhereItsDirectionSays) {
  CircleSnailGenerator generator;
  generator.SetDirection(EDirection::East);
  generator.SetRotateClockwise(true);
  EXPECT_THAT(generator.GenerateSnailPos(), Near2(Vector2{1, 0}, 1e-6f));
  const Vector2 second = generator.GenerateSnailPos();
  EXPECT_LT(second.y, 0.0f);  // clockwise from +x goes down
  EXPECT_NEAR(std::atan2(second.y, second.x), -1.0f, 1e-5f);
}

TEST_F(SnailGeneratorTest, ASpacingOfZeroStepsByTheLeastAmount) {
  CircleSnailGenerator generator;
  generator.SetSpacing(0);
  generator.GenerateSnailPos();
  generator.GenerateSnailPos();
  EXPECT_FLOAT_EQ(generator.CurrentRotation(), 0.001f);
  const float radius = generator.CrownCoef();
  generator.GenerateSnailPos();
  // The least step is an arc length too, so it is divided by the radius reached before the call.
  EXPECT_FLOAT_EQ(generator.CurrentRotation(), 0.001f + 0.001f / radius);
}

}  // namespace
