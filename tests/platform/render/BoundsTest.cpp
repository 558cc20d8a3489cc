// Bounds: corners in any order, containment on the faces, growing to hold points and boxes; and the
// world bounds of renderers and box colliders following position, rotation, scale and ancestors.

#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <string>

#include "platform/math/QuaternionMath.h"
#include "platform/render/Bounds.h"
#include "platform/render/Collider.h"
#include "platform/render/Renderer.h"
#include "tests/platform/PlatformTest.h"
#include "tests/platform/ValueMatchers.h"

namespace Platform {

// GoogleTest finds this by argument-dependent lookup, so it has to stand in the namespace of
// Bounds. In PlatformTests it would not be found that way, and failures would print the box in a
// less readable form.
inline void PrintTo(const Bounds& b, std::ostream* out) {
  *out << "Bounds(center " << ::testing::PrintToString(b.center) << ", extents "
       << ::testing::PrintToString(b.extents) << ")";
}

}  // namespace Platform

namespace PlatformTests {
namespace {

using Platform::Bounds;
using Platform::ObjectRef;
using Platform::Scene;
using Platform::Vector3;

// Centre and extents are compared separately, each by the length of its difference, so an error in
// one cannot be offset by the other. The tolerance takes up the rounding of rotations, where sines
// and cosines rarely come out exact.
MATCHER_P(BoundsNear, expected, ::testing::PrintToString(expected)) {
  const Bounds e = expected;
  return Platform::Distance(arg.center, e.center) <= 1e-4f &&
         Platform::Distance(arg.extents, e.extents) <= 1e-4f;
}

// --- The value type -------------------------------------------------------------------------------------

TEST(BoundsTest, CornersSizeAndCentreAgree) {
  // Each axis is sorted on its own, since neither corner is the lower one throughout. On z, 2 and
  // -6 give the centre -2 and the extent 4; extents are half the size, which is why Size reports
  // 8.
  const Bounds box = Bounds::FromMinMax({4.0f, -1.0f, 2.0f}, {0.0f, 3.0f, -6.0f});  // corners mixed up
  EXPECT_EQ(box.center, (Vector3{2.0f, 1.0f, -2.0f}));
  EXPECT_EQ(box.extents, (Vector3{2.0f, 2.0f, 4.0f}));
  EXPECT_EQ(box.Min(), (Vector3{0.0f, -1.0f, -6.0f}));
  EXPECT_EQ(box.Max(), (Vector3{4.0f, 3.0f, 2.0f}));
  EXPECT_EQ(box.Size(), (Vector3{4.0f, 4.0f, 8.0f}));
}

struct ContainsCase {
  std::string Name;
  Vector3 Point;
  bool Inside;

  // Makes GoogleTest show the case's name as the parameter value instead of a dump of its bytes.
  friend void PrintTo(const ContainsCase& c, std::ostream* out) { *out << c.Name; }
};

class BoundsContainsTest : public ::testing::TestWithParam<ContainsCase> {};

// The box from (0, 0, 0) to (2, 4, 6).
TEST_P(BoundsContainsTest, IncludesTheFaces) {
  const Bounds box{{1.0f, 2.0f, 3.0f}, {1.0f, 2.0f, 3.0f}};
  EXPECT_EQ(box.Contains(GetParam().Point), GetParam().Inside);
}

// Each of the three cases just outside leaves the box along a single axis and stays within it on
// the other two, so a missing comparison for that side makes its case fail.
INSTANTIATE_TEST_SUITE_P(Table, BoundsContainsTest,
                         ::testing::Values(ContainsCase{"Centre", {1, 2, 3}, true},
                                           ContainsCase{"LowCorner", {0, 0, 0}, true},
                                           ContainsCase{"HighCorner", {2, 4, 6}, true},
                                           ContainsCase{"OnAFace", {2, 1, 1}, true},
                                           ContainsCase{"JustPastX", {2.001f, 1, 1}, false},
                                           ContainsCase{"JustBelowY", {1, -0.001f, 1}, false},
                                           ContainsCase{"JustPastZ", {1, 1, 6.001f}, false},
                                           ContainsCase{"FarAway", {-10, 20, 3}, false}),
                         CaseName{});

// With an extent of -1 the low x is 1 and the high x is -1, and no number is both at least 1 and
// at most -1. Even the centre is outside, although the other two axes would admit it.
TEST(BoundsTest, ANegativeExtentContainsNothing) {
  const Bounds inverted{{0.0f, 0.0f, 0.0f}, {-1.0f, 1.0f, 1.0f}};
  EXPECT_FALSE(inverted.Contains(Vector3::Zero));
}

TEST(BoundsTest, EncapsulateGrowsToTheSmallestBoxHoldingBoth) {
  Bounds box{{0.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 1.0f}};
  // Only the sides the point lies beyond move: the high x to 3 and the low y to -2. Its z of 0.5
  // is already within -1 to 1, so z stays.
  box.Encapsulate(Vector3{3.0f, -2.0f, 0.5f});
  EXPECT_EQ(box.Min(), (Vector3{-1.0f, -2.0f, -1.0f}));
  EXPECT_EQ(box.Max(), (Vector3{3.0f, 1.0f, 1.0f}));
  const Bounds before = box;
  box.Encapsulate(Vector3{0.0f, 0.0f, 0.0f});  // already inside: nothing moves
  EXPECT_EQ(box, before);
  // This box spans z from 9 to 11 and lies within the x and y ranges, so only the high z changes.
  // The gap between 1 and 9 becomes part of the result.
  box.Encapsulate(Bounds{{0.0f, 0.0f, 10.0f}, {0.5f, 0.5f, 1.0f}});
  EXPECT_EQ(box.Min(), (Vector3{-1.0f, -2.0f, -1.0f}));
  EXPECT_EQ(box.Max(), (Vector3{3.0f, 1.0f, 11.0f}));
  // From a point: the zero box at the origin grows from there, it is not replaced.
  Bounds point;
  // A default box is not an empty one: it holds the origin. To bound a set of points, start from a
  // box at the first point, or the origin will be included as well.
  point.Encapsulate(Vector3{2.0f, 2.0f, 2.0f});
  EXPECT_EQ(point.Min(), Vector3::Zero);
  EXPECT_EQ(point.Max(), (Vector3{2.0f, 2.0f, 2.0f}));
}

// --- Renderers and colliders ----------------------------------------------------------------------------

class SceneBoundsTest : public PlatformTest {};

// At (10, 0, 0), a quarter turn about z, scale 2: the local box centred at (1, 0, 0) with extents
// (1, 0.5, 0) is scaled to (2, 0, 0) / (2, 1, 0), turned to (0, 2, 0) / (1, 2, 0), moved by (10, 0, 0).
TEST_F(SceneBoundsTest, RendererBoundsFollowTheObjectsPlacement) {
  ObjectRef object = Scene::CreateObject("Sprite");
  object->SetLocalPosition({10.0f, 0.0f, 0.0f});
  object->SetLocalRotation(Platform::AngleAxis(90.0f, Vector3::Forward));
  object->SetLocalScale({2.0f, 2.0f, 2.0f});
  auto renderer = object->AddScript<Platform::Renderer>();
  // Until local bounds are set, the local box has no size and sits at the object's origin, so
  // scale and rotation have nothing to act on and the result is the object's position.
  EXPECT_EQ(renderer->WorldBounds(), (Bounds{{10.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}}));
  renderer->SetLocalBounds({{1.0f, 0.0f, 0.0f}, {1.0f, 0.5f, 0.0f}});
  EXPECT_THAT(renderer->WorldBounds(), BoundsNear(Bounds{{10.0f, 2.0f, 0.0f}, {1.0f, 2.0f, 0.0f}}));
  // Moving the object after the bounds were read and without setting them again shows that the
  // result follows the current placement. The turned offset (0, 2, 0) is unchanged and is now
  // added to (0, 0, 5).
  object->SetLocalPosition({0.0f, 0.0f, 5.0f});
  EXPECT_THAT(renderer->WorldBounds(), BoundsNear(Bounds{{0.0f, 2.0f, 5.0f}, {1.0f, 2.0f, 0.0f}}));
}

// The box must enclose the turned cube, not turn with it: at 45 degrees the half diagonal, 0.7071,
// replaces the half edge 0.5 on x and z. The parent's scale then acts on y alone, giving 0.5 * 3 =
// 1.5.
TEST_F(SceneBoundsTest, BoxColliderBoundsHoldTheTurnedBoxAndFollowAncestors) {
  ObjectRef parent = Scene::CreateObject("Parent");
  parent->SetLocalPosition({0.0f, 100.0f, 0.0f});
  parent->SetLocalScale({1.0f, 3.0f, 1.0f});
  ObjectRef object = Scene::CreateObject("Crate", parent);
  object->SetLocalRotation(Platform::AngleAxis(45.0f, Vector3::Up));
  auto box = object->AddScript<Platform::BoxCollider>();
  // The default: a unit cube at the origin, turned by 45 degrees about y, stretched 3 times along y.
  const float half = std::sqrt(2.0f) * 0.5f;
  EXPECT_THAT(box->WorldBounds(), BoundsNear(Bounds{{0.0f, 100.0f, 0.0f}, {half, 1.5f, half}}));
  // The new centre lies on the axis of the turn, so only the parent changes it: 1 * 3 + 100 = 103.
  // The half edges become 1, hence 1.4142 on x and z and 3 on y.
  box->SetCenter({0.0f, 1.0f, 0.0f});
  box->SetSize({-2.0f, 2.0f, 2.0f});  // a negative size counts as its magnitude
  EXPECT_THAT(box->WorldBounds(), BoundsNear(Bounds{{0.0f, 103.0f, 0.0f}, {2.0f * half, 3.0f, 2.0f * half}}));
  // Only the parent moves here, yet the child's box must follow it.
  parent->SetLocalPosition({5.0f, 0.0f, 0.0f});
  EXPECT_THAT(box->WorldBounds(), BoundsNear(Bounds{{5.0f, 3.0f, 0.0f}, {2.0f * half, 3.0f, 2.0f * half}}));
}

// A point through the chain of ancestors with every rotation's arithmetic carried out, as the
// placement is defined (GameObject.h).
Vector3 PlacedWithEveryTurn(ObjectRef level, Vector3 point) {
  // Climbs from the object to its root, turning the point from each level's space into that of its
  // parent: first scale, then rotation, then translation. The loop ends when a root's parent comes
  // back null. The order cannot be swapped, as uneven scales and rotations do not commute.
  for (; level; level = level->Parent())
    point = level->LocalPosition() + level->LocalRotation() * Platform::Scale(level->LocalScale(), point);
  return point;
}

struct ChainCase {
  std::string Name;
  // Each turn belongs to one level of a chain of two; the shorter way may be taken only if neither
  // level turns anything.
  Platform::Quaternion RootTurn;
  Platform::Quaternion ChildTurn;
};

class UnturnedBoundsTest : public PlatformTest, public ::testing::WithParamInterface<ChainCase> {};

// Unturned chains take a shorter way (two corners, no rotation arithmetic); the box must be the one
// all eight placed corners give, exactly.
TEST_P(UnturnedBoundsTest, TheBoxIsTheOneOfAllEightPlacedCorners) {
  ObjectRef root = Scene::CreateObject("Root");
  root->SetLocalPosition({0.3f, -7.1f, 2.9f});
  // The negative scales mirror the box. Without turns, x is scaled by 1.7 * -2.5 = -4.25 and y by
  // -0.3 * 1.1 = -0.33, so the local low corner lands on the high side of both axes. A way that
  // uses two corners has to sort them again.
  root->SetLocalScale({1.7f, -0.3f, 2.2f});
  root->SetLocalRotation(GetParam().RootTurn);
  ObjectRef child = Scene::CreateObject("Child", root);
  child->SetLocalPosition({-1.3f, 0.7f, 0.1f});
  child->SetLocalScale({-2.5f, 1.1f, 0.9f});
  child->SetLocalRotation(GetParam().ChildTurn);
  // The box is flat in z, so its corners coincide in pairs; it spans x from -0.6 to 0.8 and y from
  // -1.5 to 1.1.
  const Bounds local{{0.1f, -0.2f, 0.3f}, {0.7f, 1.3f, 0.0f}};
  Vector3 low = PlacedWithEveryTurn(child, local.Min());
  Vector3 high = low;
  // The three bits of the number choose the high or low side of x, y and z. Corner 5, binary 101,
  // takes the high x, the low y and the high z. Corner 0 is the low corner that low and high
  // started from, so the loop begins at 1.
  for (int corner = 1; corner < 8; ++corner) {
    const Vector3 point{(corner & 1) != 0 ? local.Max().x : local.Min().x, (corner & 2) != 0 ? local.Max().y : local.Min().y,
                        (corner & 4) != 0 ? local.Max().z : local.Min().z};
    const Vector3 placed = PlacedWithEveryTurn(child, point);
    low = {std::min(low.x, placed.x), std::min(low.y, placed.y), std::min(low.z, placed.z)};
    high = {std::max(high.x, placed.x), std::max(high.y, placed.y), std::max(high.z, placed.z)};
  }
  EXPECT_EQ(Platform::WorldBoundsOfBox(*child, local), Bounds::FromMinMax(low, high));
  // The same agreement for a single point, so that TransformPoint and the bounds cannot drift
  // apart.
  EXPECT_EQ(child->TransformPoint(local.Max()), PlacedWithEveryTurn(child, local.Max()));
}

// A quaternion and its negative describe the same rotation, so w = -1 turns nothing although it
// differs from Identity in its components. The last two cases turn one level each, so a check that
// looks only at the object or only at its root would be caught.
const ChainCase c_ChainCases[] = {
    {"NoTurn", Platform::Quaternion::Identity, Platform::Quaternion::Identity},
    {"TheNegativeIdentity", Platform::Quaternion{0.0f, 0.0f, 0.0f, -1.0f}, Platform::Quaternion::Identity},
    {"ATurnedRoot", Platform::AngleAxis(30.0f, Vector3::Forward), Platform::Quaternion::Identity},
    {"ATurnedChild", Platform::Quaternion::Identity, Platform::AngleAxis(-75.0f, Vector3::Up)},
};

INSTANTIATE_TEST_SUITE_P(Chains, UnturnedBoundsTest, ::testing::ValuesIn(c_ChainCases), CaseName{});

// The collider is added as a BoxCollider but looked up and asked as a Collider, so the lookup has
// to match derived types and WorldBounds has to reach the box's own result: half a unit to each
// side of the position.
TEST_F(SceneBoundsTest, ColliderBoundsAreReachableThroughTheBase) {
  ObjectRef object = Scene::CreateObject("Crate");
  object->SetLocalPosition({1.0f, 2.0f, 3.0f});
  object->AddScript<Platform::BoxCollider>();
  Platform::Ref<Platform::Collider> collider = object->GetScript<Platform::Collider>();
  ASSERT_TRUE(collider);
  EXPECT_THAT(collider->WorldBounds(), BoundsNear(Bounds{{1.0f, 2.0f, 3.0f}, {0.5f, 0.5f, 0.5f}}));
}

}  // namespace
}  // namespace PlatformTests
