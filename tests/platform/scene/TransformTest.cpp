// Placement of scene objects: world values composed through the hierarchy, setting world values under a
// transformed parent, and keeping the world or the local placement when the parent changes.

#include <gmock/gmock.h>

#include <cmath>
#include <ostream>
#include <string>

#include "tests/platform/PlatformTest.h"
#include "tests/platform/ValueMatchers.h"

namespace PlatformTests {
namespace {

using Platform::ObjectRef;
using Platform::Quaternion;
using Platform::Scene;
using Platform::Vector3;

const Quaternion c_QuarterX = AboutAxis(Vector3::Right, 90.0f);
const Quaternion c_QuarterY = AboutAxis(Vector3::Up, 90.0f);
const Quaternion c_QuarterZ = AboutAxis(Vector3::Forward, 90.0f);

ObjectRef MakePlaced(const std::string& name, ObjectRef parent, const Vector3& position,
                     const Quaternion& rotation, const Vector3& scale) {
  ObjectRef object = Scene::CreateObject(name, parent);
  object->SetLocalPosition(position);
  object->SetLocalRotation(rotation);
  object->SetLocalScale(scale);
  return object;
}

bool IsFinite(const Vector3& v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

class TransformTest : public PlatformTest {};

TEST_F(TransformTest, ANewObjectSitsAtItsParentsOriginWithUnitScale) {
  ObjectRef parent = MakePlaced("Parent", {}, {1.0f, 2.0f, 3.0f}, c_QuarterY, {2.0f, 2.0f, 2.0f});
  ObjectRef child = Scene::CreateObject("Child", parent);
  EXPECT_EQ(child->LocalPosition(), Vector3::Zero);
  EXPECT_EQ(child->LocalRotation(), Quaternion::Identity);
  EXPECT_EQ(child->LocalScale(), Vector3::One);
  EXPECT_EQ(child->WorldPosition(), (Vector3{1.0f, 2.0f, 3.0f}));
}

// Root: at (10, 0, 0), a quarter turn about z, scale 2. Middle: at (1, 0, 0), scale (1, 3, 1). Leaf: at
// (0, 1, 0), a quarter turn about x. Composing in the wrong order, or scaling after rotating, moves the
// leaf elsewhere and swaps its scale components.
class ChainTest : public TransformTest {
 protected:
  void SetUp() override {
    TransformTest::SetUp();
    m_Root = MakePlaced("Root", {}, {10.0f, 0.0f, 0.0f}, c_QuarterZ, {2.0f, 2.0f, 2.0f});
    m_Middle = MakePlaced("Middle", m_Root, {1.0f, 0.0f, 0.0f}, Quaternion::Identity, {1.0f, 3.0f, 1.0f});
    m_Leaf = MakePlaced("Leaf", m_Middle, {0.0f, 1.0f, 0.0f}, c_QuarterX, Vector3::One);
  }

  ObjectRef m_Root;
  ObjectRef m_Middle;
  ObjectRef m_Leaf;
};

TEST_F(ChainTest, WorldValuesComposeParentFirst) {
  // (0, 1, 0) -> middle's scale (0, 3, 0) -> + (1, 0, 0) -> root's scale (2, 6, 0) -> turned (-6, 2, 0)
  // -> + (10, 0, 0).
  EXPECT_THAT(m_Leaf->WorldPosition(), IsNear(Vector3{4.0f, 2.0f, 0.0f}));
  EXPECT_THAT(m_Leaf->WorldRotation(), RotatesLike(c_QuarterZ * c_QuarterX));
  EXPECT_THAT(m_Leaf->TransformDirection(Vector3::Up), IsNear(Vector3::Forward));
  // The leaf's x stays on the middle's x (scale 1, then 2); its y goes to the middle's z (1, then 2);
  // its z goes to the middle's -y (3, then 2).
  EXPECT_THAT(m_Leaf->LossyScale(), IsNear(Vector3{2.0f, 2.0f, 6.0f}));
  EXPECT_EQ(m_Root->LossyScale(), (Vector3{2.0f, 2.0f, 2.0f}));
}

// The world scale is measured along the object's own turned axes, not as the length of each axis: it
// keeps the sign of a mirroring scale, and under a non-uniform parent a turned child loses the skew.
TEST_F(TransformTest, LossyScaleKeepsAMirrorsSignAndDropsTheSkew) {
  ObjectRef mirror = MakePlaced("Mirror", {}, Vector3::Zero, Quaternion::Identity, {-2.0f, 1.0f, 1.0f});
  ObjectRef mirrored =
      MakePlaced("Mirrored", mirror, Vector3::Zero, Quaternion::Identity, {1.0f, 3.0f, 1.0f});
  EXPECT_THAT(mirrored->LossyScale(), IsNear(Vector3{-2.0f, 3.0f, 1.0f}));

  ObjectRef stretched = MakePlaced("Stretched", {}, Vector3::Zero, Quaternion::Identity, {2.0f, 1.0f, 1.0f});
  ObjectRef turned =
      MakePlaced("Turned", stretched, Vector3::Zero, AboutAxis(Vector3::Forward, 45.0f), Vector3::One);
  // Its x axis (c, c, 0), c = cos 45, becomes (2c, c, 0); measured along (c, c, 0) that is 2c^2 + c^2.
  EXPECT_THAT(turned->LossyScale(), IsNear(Vector3{1.5f, 1.5f, 1.0f}));
}

TEST_F(ChainTest, PointsAndVectorsMapToTheWorldAndBack) {
  // The leaf's z axis is the middle's -y: 3 long there, 6 in the world, along +x after the root's turn.
  EXPECT_THAT(m_Leaf->TransformVector(Vector3::Forward), IsNear(Vector3{6.0f, 0.0f, 0.0f}));
  EXPECT_THAT(m_Leaf->TransformPoint(Vector3::Forward), IsNear(Vector3{10.0f, 2.0f, 0.0f}));

  const Vector3 point{0.5f, -2.0f, 1.5f};
  EXPECT_THAT(m_Leaf->InverseTransformPoint(m_Leaf->TransformPoint(point)), IsNear(point));
  EXPECT_THAT(m_Leaf->InverseTransformVector(m_Leaf->TransformVector(point)), IsNear(point));
  EXPECT_THAT(m_Leaf->InverseTransformDirection(m_Leaf->TransformDirection(point)), IsNear(point));
}

// --- Setting world values -------------------------------------------------------------------------------

// Parent: at (5, 5, 0), a quarter turn about y, scale (2, 1, 4).
class UnderTransformedParentTest : public TransformTest {
 protected:
  void SetUp() override {
    TransformTest::SetUp();
    m_Parent = MakePlaced("Parent", {}, {5.0f, 5.0f, 0.0f}, c_QuarterY, {2.0f, 1.0f, 4.0f});
    m_Child = Scene::CreateObject("Child", m_Parent);
  }

  ObjectRef m_Parent;
  ObjectRef m_Child;
};

TEST_F(UnderTransformedParentTest, SettingTheWorldPositionUndoesTranslationThenRotationThenScale) {
  m_Child->SetWorldPosition({1.0f, 2.0f, 3.0f});
  // (1, 2, 3) - (5, 5, 0) = (-4, -3, 3); turned back about y: (-3, -3, -4); unscaled: (-1.5, -3, -1).
  EXPECT_THAT(m_Child->LocalPosition(), IsNear(Vector3{-1.5f, -3.0f, -1.0f}));
  EXPECT_THAT(m_Child->WorldPosition(), IsNear(Vector3{1.0f, 2.0f, 3.0f}));
}

TEST_F(UnderTransformedParentTest, SettingTheWorldRotationLeavesTheParentsTurnOutOfTheLocalOne) {
  const Quaternion target = AboutAxis(Vector3::Forward, 30.0f);
  m_Child->SetWorldRotation(target);
  EXPECT_THAT(m_Child->WorldRotation(), RotatesLike(target));
  EXPECT_THAT(m_Child->LocalRotation(), RotatesLike(Platform::Inverse(c_QuarterY) * target));
  EXPECT_NEAR(Platform::Dot(m_Child->LocalRotation(), m_Child->LocalRotation()), 1.0f, c_Tolerance);
}

TEST_F(UnderTransformedParentTest, AZeroScaleMapsToZeroInsteadOfDividing) {
  m_Parent->SetLocalScale({0.0f, 1.0f, 4.0f});
  m_Child->SetWorldPosition({1.0f, 2.0f, 3.0f});
  EXPECT_TRUE(IsFinite(m_Child->LocalPosition()));
  ObjectRef mover = MakePlaced("Mover", {}, {1.0f, 1.0f, 1.0f}, c_QuarterX, {2.0f, 2.0f, 2.0f});
  mover->SetParent(m_Parent);
  EXPECT_TRUE(IsFinite(mover->LocalPosition()));
  EXPECT_TRUE(IsFinite(mover->LocalScale()));
}

TEST_F(TransformTest, ALocalRotationIsStoredAsGivenWhenUnitAndNormalisedOtherwise) {
  ObjectRef object = Scene::CreateObject("Object");
  object->SetLocalRotation(c_QuarterX);
  EXPECT_EQ(object->LocalRotation(), c_QuarterX);
  object->SetLocalRotation({0.0f, 0.0f, 0.0f, 2.0f});
  EXPECT_EQ(object->LocalRotation(), Quaternion::Identity);
  object->SetLocalRotation({});
  EXPECT_EQ(object->LocalRotation(), Quaternion::Identity);
}

// --- Changing the parent --------------------------------------------------------------------------------

enum class EPlace { Root, First, Second };

struct ReparentCase {
  std::string Name;
  EPlace From;
  EPlace To;

  friend void PrintTo(const ReparentCase& c, std::ostream* out) { *out << c.Name; }
};

// Two transformed parents; all turns are quarter turns, so every world scale is exactly representable
// and "kept" can be tested strictly. The second parent's scale is non-uniform and its turn maps the
// mover's axes onto different ones of its own, which a component-by-component division gets wrong.
class ReparentTest : public TransformTest, public ::testing::WithParamInterface<ReparentCase> {
 protected:
  void SetUp() override {
    TransformTest::SetUp();
    m_First = MakePlaced("First", {}, {3.0f, 0.0f, 0.0f}, c_QuarterZ, {2.0f, 2.0f, 2.0f});
    m_Second = MakePlaced("Second", {}, {0.0f, -4.0f, 1.0f}, c_QuarterX, {1.0f, 2.0f, 3.0f});
    m_Mover = MakePlaced("Mover", Place(GetParam().From), {1.0f, 1.0f, 1.0f}, c_QuarterY, {1.0f, 2.0f, 3.0f});
  }

  ObjectRef Place(EPlace place) const {
    switch (place) {
      case EPlace::Root:
        return {};
      case EPlace::First:
        return m_First;
      case EPlace::Second:
        return m_Second;
    }
    return {};
  }

  ObjectRef m_First;
  ObjectRef m_Second;
  ObjectRef m_Mover;
};

TEST_P(ReparentTest, KeepingTheWorldPlacementRecomputesTheLocalOne) {
  const Vector3 position = m_Mover->WorldPosition();
  const Quaternion rotation = m_Mover->WorldRotation();
  const Vector3 scale = m_Mover->LossyScale();

  m_Mover->SetParent(Place(GetParam().To), true);
  ASSERT_EQ(m_Mover->Parent(), Place(GetParam().To));
  EXPECT_THAT(m_Mover->WorldPosition(), IsNear(position));
  EXPECT_THAT(m_Mover->WorldRotation(), RotatesLike(rotation));
  EXPECT_THAT(m_Mover->LossyScale(), IsNear(scale));
  // Not just the summary values: the whole placement, seen through a point off every axis.
  ObjectRef probe = MakePlaced("Probe", m_Mover, {0.5f, -1.0f, 2.0f}, Quaternion::Identity, Vector3::One);
  const Vector3 probeWorld = probe->WorldPosition();
  m_Mover->SetParent(Place(GetParam().From), true);
  EXPECT_THAT(probe->WorldPosition(), IsNear(probeWorld));
}

TEST_P(ReparentTest, KeepingTheLocalPlacementMovesTheObjectWithItsNewParent) {
  const Vector3 position = m_Mover->LocalPosition();
  const Quaternion rotation = m_Mover->LocalRotation();
  const Vector3 scale = m_Mover->LocalScale();

  m_Mover->SetParent(Place(GetParam().To), false);
  ASSERT_EQ(m_Mover->Parent(), Place(GetParam().To));
  EXPECT_EQ(m_Mover->LocalPosition(), position);
  EXPECT_EQ(m_Mover->LocalRotation(), rotation);
  EXPECT_EQ(m_Mover->LocalScale(), scale);
  const ObjectRef parent = Place(GetParam().To);
  EXPECT_THAT(m_Mover->WorldPosition(), IsNear(parent ? parent->TransformPoint(position) : position));
}

INSTANTIATE_TEST_SUITE_P(Moves, ReparentTest,
                         ::testing::Values(ReparentCase{"RootToParent", EPlace::Root, EPlace::Second},
                                           ReparentCase{"ParentToRoot", EPlace::First, EPlace::Root},
                                           ReparentCase{"ParentToParent", EPlace::First, EPlace::Second},
                                           ReparentCase{"BackFromTheSecondParent", EPlace::Second,
                                                        EPlace::First}),
                         CaseName());

TEST_F(TransformTest, KeepingTheWorldScaleUnderATurnedNonUniformParentMatchesAxesNotComponents) {
  ObjectRef parent = MakePlaced("Parent", {}, Vector3::Zero, c_QuarterZ, {2.0f, 1.0f, 1.0f});
  ObjectRef mover = MakePlaced("Mover", {}, Vector3::Zero, Quaternion::Identity, {3.0f, 3.0f, 3.0f});
  mover->SetParent(parent);
  // The parent's x (scale 2) lies along the world's y, so the mover's local y takes the halving.
  EXPECT_THAT(mover->LocalScale(), IsNear(Vector3{3.0f, 1.5f, 3.0f}));
  EXPECT_THAT(mover->LossyScale(), IsNear(Vector3{3.0f, 3.0f, 3.0f}));
}

TEST_F(TransformTest, ARefusedOrEmptyMoveLeavesThePlacementAlone) {
  ObjectRef root = MakePlaced("Root", {}, {1.0f, 2.0f, 3.0f}, c_QuarterX, {2.0f, 2.0f, 2.0f});
  ObjectRef child = MakePlaced("Child", root, {4.0f, 5.0f, 6.0f}, c_QuarterY, {1.0f, 2.0f, 3.0f});
  root->SetParent(child);  // a cycle: refused
  child->SetParent(root);  // already there
  EXPECT_EQ(root->LocalPosition(), (Vector3{1.0f, 2.0f, 3.0f}));
  EXPECT_EQ(child->LocalPosition(), (Vector3{4.0f, 5.0f, 6.0f}));
  EXPECT_EQ(child->LocalRotation(), c_QuarterY);
  EXPECT_EQ(child->LocalScale(), (Vector3{1.0f, 2.0f, 3.0f}));
}

// A script that wakes because its object moved into an active tree already sees its new placement.
TEST_F(TransformTest, APlacementIsSettledBeforeTheMoveWakesScripts) {
  ObjectRef hidden = MakePlaced("Hidden", {}, {7.0f, 0.0f, 0.0f}, Quaternion::Identity, Vector3::One);
  hidden->SetActive(false);
  ObjectRef mover = MakePlaced("Mover", hidden, {1.0f, 0.0f, 0.0f}, Quaternion::Identity, Vector3::One);
  Vector3 seenOnWake{-1.0f, -1.0f, -1.0f};
  mover->AddScript<Probe>(m_Log, "Mover", Probe::Actions{{ECall::Wake, [&seenOnWake](Probe& self) {
                                                            seenOnWake = self.GameObject()->WorldPosition();
                                                          }}});
  ObjectRef host = MakePlaced("Host", {}, {0.0f, 10.0f, 0.0f}, c_QuarterZ, {2.0f, 2.0f, 2.0f});

  mover->SetParent(host, true);
  EXPECT_THAT(Only({ECall::Wake}), ::testing::ElementsAre("Mover:Wake"));
  EXPECT_THAT(seenOnWake, IsNear(Vector3{8.0f, 0.0f, 0.0f}));
}

}  // namespace
}  // namespace PlatformTests
