// The engine value types where they can go wrong: colour rounding and clamping, rotation direction and
// the order of quaternion products, degenerate inputs, and the edges of a rectangle.

#include <gmock/gmock.h>

#include <cstdint>
#include <limits>
#include <ostream>
#include <string>

#include "tests/platform/PlatformTest.h"
#include "tests/platform/ValueMatchers.h"

namespace PlatformTests {
namespace {

using Platform::Color;
using Platform::Color32;
using Platform::Quaternion;
using Platform::Rect;
using Platform::Vector2;
using Platform::Vector3;

// --- Colour to 32-bit colour ----------------------------------------------------------------------------

struct ChannelCase {
  std::string Name;
  float Channel;
  std::uint8_t Byte;

  // GoogleTest finds this by argument-dependent lookup and prints the name for a case instead of
  // the object's raw bytes.
  friend void PrintTo(const ChannelCase& c, std::ostream* out) { *out << c.Name; }
};

class ColorConversionTest : public ::testing::TestWithParam<ChannelCase> {};

// (k + 0.5) / 255 times 255 gives k + 0.5 exactly in single precision, so these cases test the rounding
// of true halves.
TEST_P(ColorConversionTest, ChannelsAreClampedScaledAndRoundedHalfToEven) {
  const auto [name, channel, byte] = GetParam();
  // The case's channel in each position in turn, with distinct neighbours, so that a mixed-up channel
  // shows as well as a wrong byte.
  EXPECT_EQ(Platform::ToColor32(Color{channel, 0.0f, 1.0f, 0.0f}), (Color32{byte, 0, 255, 0}));
  EXPECT_EQ(Platform::ToColor32(Color{1.0f, channel, 0.0f, 0.0f}), (Color32{255, byte, 0, 0}));
  EXPECT_EQ(Platform::ToColor32(Color{0.0f, 1.0f, channel, 0.0f}), (Color32{0, 255, byte, 0}));
  // Alpha goes through the same clamping and rounding as the colour channels.
  EXPECT_EQ(Platform::ToColor32(Color{0.0f, 0.0f, 1.0f, channel}), (Color32{0, 0, 255, byte}));
}

INSTANTIATE_TEST_SUITE_P(
    Table, ColorConversionTest,
    ::testing::Values(ChannelCase{"FarBelowZero", -100.0f, 0}, ChannelCase{"BelowZero", -0.001f, 0},
                      ChannelCase{"Zero", 0.0f, 0}, ChannelCase{"HalfOfOneGoesDownToZero", 0.5f / 255, 0},
                      ChannelCase{"OneAndAHalfGoesUpToTwo", 1.5f / 255, 2},
                      ChannelCase{"TwoAndAHalfGoesDownToTwo", 2.5f / 255, 2},
                      ChannelCase{"JustAboveAHalf", 0.51f / 255, 1}, ChannelCase{"Middle", 0.5f, 128},
                      ChannelCase{"TwoHundredFiftyFourAndAHalf", 254.5f / 255, 254},
                      ChannelCase{"TwoHundredFiftyThreeAndAHalf", 253.5f / 255, 254},
                      ChannelCase{"One", 1.0f, 255}, ChannelCase{"AboveOne", 1.001f, 255},
                      ChannelCase{"FarAboveOne", 1e30f, 255},
                      ChannelCase{"Infinity", std::numeric_limits<float>::infinity(), 255},
                      ChannelCase{"NaN", std::numeric_limits<float>::quiet_NaN(), 0}),
    CaseName());

TEST(ColorRoundTripTest, EveryByteSurvivesTheWayToAFloatColourAndBack) {
  for (int value = 0; value <= 255; ++value) {
    const auto byte = static_cast<std::uint8_t>(value);
    // Green runs against red and blue, and value and 255 - value are never equal, so swapping
    // green with either of them shows at each step. The constant 7 does the same for alpha, apart
    // from the few values where it coincides.
    const Color32 original{byte, static_cast<std::uint8_t>(255 - value), byte, 7};
    EXPECT_EQ(Platform::ToColor32(Platform::ToColor(original)), original) << "byte " << value;
  }
  // The round trip alone would not show the float values in between: 51 / 255 is 0.2.
  EXPECT_EQ(Platform::ToColor(Color32{255, 0, 51, 255}), (Color{1.0f, 0.0f, 0.2f, 1.0f}));
}

// --- Rotations ------------------------------------------------------------------------------------------

struct QuarterTurnCase {
  std::string Name;
  Vector3 Axis;
  Vector3 From;
  // Where a turn of +90 degrees about Axis takes From.
  Vector3 To;

  friend void PrintTo(const QuarterTurnCase& c, std::ostream* out) { *out << c.Name; }
};

class QuarterTurnTest : public ::testing::TestWithParam<QuarterTurnCase> {};

// A positive quarter turn about each axis takes the next axis to the one after it (x: y to z, y: z to x,
// z: x to y), and leaves the axis itself alone.
TEST_P(QuarterTurnTest, TurnsTheNextAxisOntoTheOneAfterIt) {
  const auto& [name, axis, from, to] = GetParam();
  const Quaternion turn = AboutAxis(axis, 90.0f);
  EXPECT_THAT(turn * from, IsNear(to));
  // A second quarter turn completes a half turn, so the start comes out reversed: about x, Up goes
  // to Forward and Forward to -Up.
  EXPECT_THAT(turn * to, IsNear(-from));
  EXPECT_THAT(turn * axis, IsNear(axis));
  EXPECT_THAT(turn * (from * 3.0f), IsNear(to * 3.0f));  // lengths are kept
}

// Each row turns about a different axis and so uses a different vector component of the
// quaternion; a wrong sign in one of them fails its own row.
INSTANTIATE_TEST_SUITE_P(
    Axes, QuarterTurnTest,
    ::testing::Values(QuarterTurnCase{"X", Vector3::Right, Vector3::Up, Vector3::Forward},
                      QuarterTurnCase{"Y", Vector3::Up, Vector3::Forward, Vector3::Right},
                      QuarterTurnCase{"Z", Vector3::Forward, Vector3::Right, Vector3::Up}),
    CaseName());

TEST(QuaternionTest, AProductAppliesItsRightFactorFirst) {
  const Quaternion aboutZ = AboutAxis(Vector3::Forward, 90.0f);
  const Quaternion aboutX = AboutAxis(Vector3::Right, 90.0f);
  // Up turns to Forward about x, which z leaves alone; the other way round Up turns to -Right first.
  EXPECT_THAT((aboutZ * aboutX) * Vector3::Up, IsNear(Vector3::Forward));
  EXPECT_THAT((aboutX * aboutZ) * Vector3::Up, IsNear(-Vector3::Right));
  // Exact equality is fair here, because multiplying by the identity adds only zero terms to each
  // component and nothing is rounded.
  EXPECT_EQ(Quaternion::Identity * aboutX, aboutX);
  EXPECT_EQ(aboutX * Quaternion::Identity, aboutX);
}

TEST(QuaternionTest, InverseUndoesUnitAndNonUnitRotationsAndLeavesZeroAlone) {
  // Combining turns about two axes makes all four components nonzero, so a component that the
  // inverse fails to negate shows up.
  const Quaternion turn = AboutAxis(Vector3::Up, 30.0f) * AboutAxis(Vector3::Right, 45.0f);
  EXPECT_THAT(Platform::Inverse(turn) * turn, RotatesLike(Quaternion::Identity));
  EXPECT_THAT(Platform::Inverse(turn) * (turn * Vector3{1.0f, 2.0f, 3.0f}),
              IsNear(Vector3{1.0f, 2.0f, 3.0f}));

  // Doubling the components makes the squared length 4. Negating the vector part alone would give
  // a product with w = 4; only dividing by the squared length as well brings it to 1.
  const Quaternion doubled{turn.x * 2.0f, turn.y * 2.0f, turn.z * 2.0f, turn.w * 2.0f};
  const Quaternion product = Platform::Inverse(doubled) * doubled;
  // The components are compared directly, because a multiple of the identity could still pass as
  // the same rotation.
  EXPECT_NEAR(product.w, 1.0f, c_Tolerance);
  EXPECT_THAT((Vector3{product.x, product.y, product.z}), IsNear(Vector3::Zero));

  // There is no inverse at length zero, and dividing by it would give NaN; the input comes back
  // instead.
  EXPECT_EQ(Platform::Inverse(Quaternion{}), Quaternion{});
}

TEST(QuaternionTest, NormalizedGivesUnitLengthAndIdentityForTheZeroQuaternion) {
  // The length is 5, so 3 and 4 become 0.6 and 0.8.
  const Quaternion scaled = Platform::Normalized(Quaternion{0.0f, 0.0f, 3.0f, 4.0f});
  EXPECT_EQ(scaled, (Quaternion{0.0f, 0.0f, 0.6f, 0.8f}));
  EXPECT_NEAR(Platform::Dot(scaled, scaled), 1.0f, c_Tolerance);
  EXPECT_EQ(Platform::Normalized(Quaternion{}), Quaternion::Identity);
  // The length is not zero here, yet so small that it counts as zero and gives the identity.
  EXPECT_EQ(Platform::Normalized(Quaternion{1e-7f, 0.0f, 0.0f, 0.0f}), Quaternion::Identity);
}

// --- Vectors --------------------------------------------------------------------------------------------

TEST(VectorTest, CrossFollowsTheRightHandRuleOnTheBasis) {
  EXPECT_EQ(Platform::Cross(Vector3::Right, Vector3::Up), Vector3::Forward);
  EXPECT_EQ(Platform::Cross(Vector3::Up, Vector3::Forward), Vector3::Right);
  // Swapping the operands flips the sign, so this line catches a product that ignores their order.
  EXPECT_EQ(Platform::Cross(Vector3::Up, Vector3::Right), -Vector3::Forward);
}

TEST(VectorTest, NormalizingAVanishingOrInfiniteVectorGivesZeroInsteadOfDividing) {
  EXPECT_EQ(Platform::Normalized(Vector2{3.0f, 4.0f}), (Vector2{0.6f, 0.8f}));
  EXPECT_EQ(Platform::Normalized(Vector3::Zero), Vector3::Zero);
  // A tiny length is treated like zero, so rounding noise does not become a full-length direction.
  EXPECT_EQ(Platform::Normalized(Vector3{1e-6f, 0.0f, 0.0f}), Vector3::Zero);
  // Dividing infinity by an infinite length would give NaN, which would then spread through later
  // arithmetic.
  EXPECT_EQ(Platform::Normalized(Vector3{std::numeric_limits<float>::infinity(), 0.0f, 0.0f}), Vector3::Zero);
  // The fourth component counts towards the length: 2 / 2 is 1.
  EXPECT_EQ(Platform::Normalized(Platform::Vector4{0.0f, 0.0f, 0.0f, 2.0f}),
            (Platform::Vector4{0.0f, 0.0f, 0.0f, 1.0f}));
}

TEST(VectorTest, LerpClampsItsFraction) {
  const Vector3 from{1.0f, 2.0f, 3.0f};
  const Vector3 to{3.0f, 6.0f, -1.0f};
  // Halfway along each component: 1 + 2 * 0.5 = 2, 2 + 4 * 0.5 = 4 and 3 - 4 * 0.5 = 1, so a
  // falling component is covered too.
  EXPECT_EQ(Platform::Lerp(from, to, 0.5f), (Vector3{2.0f, 4.0f, 1.0f}));
  EXPECT_EQ(Platform::Lerp(from, to, 2.0f), to);
  EXPECT_EQ(Platform::Lerp(from, to, -1.0f), from);
  // NaN counts as a fraction of 0 and gives the start, not a vector of NaNs.
  EXPECT_EQ(Platform::Lerp(from, to, std::numeric_limits<float>::quiet_NaN()), from);
}

// --- Rectangles -----------------------------------------------------------------------------------------

struct ContainsCase {
  std::string Name;
  Rect Area;
  Vector2 Point;
  bool Inside;

  friend void PrintTo(const ContainsCase& c, std::ostream* out) { *out << c.Name; }
};

class RectContainsTest : public ::testing::TestWithParam<ContainsCase> {};

// With lower edges in and upper edges out, two rectangles that share an edge do not both claim a
// point on it.
TEST_P(RectContainsTest, LowerEdgesAreInsideAndUpperEdgesOutside) {
  EXPECT_EQ(GetParam().Area.Contains(GetParam().Point), GetParam().Inside);
}

constexpr Rect c_Area{10.0f, 20.0f, 30.0f, 40.0f};  // x in [10, 40), y in [20, 60)

// A width of -5 puts the upper edge at 5, and no x is both at least 10 and below 5, so the point
// at 8 is outside although it lies between the edges. With size zero even the corner fails, as 10
// is not below 10.
INSTANTIATE_TEST_SUITE_P(
    Edges, RectContainsTest,
    ::testing::Values(ContainsCase{"Inside", c_Area, {25.0f, 30.0f}, true},
                      ContainsCase{"LowerCorner", c_Area, {10.0f, 20.0f}, true},
                      ContainsCase{"RightEdge", c_Area, {40.0f, 30.0f}, false},
                      ContainsCase{"TopEdge", c_Area, {25.0f, 60.0f}, false},
                      ContainsCase{"JustLeft", c_Area, {9.999f, 30.0f}, false},
                      ContainsCase{"JustBelow", c_Area, {25.0f, 19.999f}, false},
                      ContainsCase{"NegativeWidth", Rect{10.0f, 20.0f, -5.0f, 40.0f}, {8.0f, 30.0f}, false},
                      ContainsCase{"ZeroSize", Rect{10.0f, 20.0f, 0.0f, 0.0f}, {10.0f, 20.0f}, false}),
    CaseName());

TEST(RectTest, UpperEdgesAndCentreComeFromCornerAndSize) {
  EXPECT_EQ(c_Area.XMax(), 40.0f);
  EXPECT_EQ(c_Area.YMax(), 60.0f);
  // The centre is the corner plus half the size: 10 + 15 and 20 + 20.
  EXPECT_EQ(c_Area.Center(), (Vector2{25.0f, 40.0f}));
}

}  // namespace
}  // namespace PlatformTests
