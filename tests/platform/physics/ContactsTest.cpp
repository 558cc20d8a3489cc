// Contacts: constraints and MovePosition in the body motion, the layer matrix, the pairs by world
// bounds with their push-out, a sphere against a box exactly, and the collision and trigger notices to
// both objects' scripts.

#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "platform/device/Time.h"
#include "platform/physics/Contacts.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/math/QuaternionMath.h"
#include "platform/render/Collider.h"
#include "platform/render/RoundColliders.h"
#include "tests/platform/PlatformTest.h"

namespace PlatformTests {
namespace {

using Platform::BoxCollider;
using Platform::Collider;
using Platform::Contacts;
using Platform::EContactNotice;
using Platform::ObjectRef;
using Platform::Physics;
using Platform::Ref;
using Platform::Rigidbody;
using Platform::RigidbodyConstraints;
using Platform::Scene;
using Platform::Vector3;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Boxes and spheres are placed in a scene, the engine is run by steps of this length, and the
// outcome is read from the body's position and velocity, the number of current pairs, and the
// notices, either from the headless log or from a script that collects them. A pair needs a
// Rigidbody on at least one side, and most setups make it kinematic so that push-out does not
// disturb what is measured. Moves take effect and notices go out during a step, so a test has to
// step after each change before it checks. Pairs, notices and the layer matrix are shared state
// that a headless reset clears.
constexpr float c_Step = 0.02f;

// Writes every notice it gets as "<kind> <other's object>".
class NoticeReader : public Platform::Script {
 public:
  // Kept in order of arrival, so the tests compare the sequence of notices as well as their
  // content.
  std::vector<std::string> seen;

 protected:
  void OnCollisionEnter(const Ref<Collider>& other) override { seen.push_back("CollisionEnter " + NameOf(other)); }
  void OnCollisionExit(const Ref<Collider>& other) override { seen.push_back("CollisionExit " + NameOf(other)); }
  void OnTriggerEnter(const Ref<Collider>& other) override { seen.push_back("TriggerEnter " + NameOf(other)); }
  void OnTriggerExit(const Ref<Collider>& other) override { seen.push_back("TriggerExit " + NameOf(other)); }

 private:
  // When the other collider has been destroyed, its exit arrives with an empty reference, which
  // has no name to read.
  static std::string NameOf(const Ref<Collider>& other) { return other ? other->Name() : "(gone)"; }
};

// The default unit box reaches 0.5 from its centre on each axis, so two of them touch when their
// centres are exactly 1 apart.
Ref<BoxCollider> AddBox(const std::string& name, const Vector3& position, const Vector3& size = Vector3::One,
                        int layer = 0) {
  ObjectRef object = Scene::CreateObject(name);
  object->SetWorldPosition(position);
  object->SetLayer(layer);
  Ref<BoxCollider> box = object->AddScript<BoxCollider>();
  box->SetSize(size);
  return box;
}

Ref<Rigidbody> AddBodyTo(const Ref<BoxCollider>& box) {
  Ref<Rigidbody> body = box->GameObject()->AddScript<Rigidbody>();
  // Without gravity the body moves only by the velocity or the moves a test gives it, so the
  // expected positions can be worked out exactly.
  body->SetUseGravity(false);
  return body;
}

class ContactsTest : public PlatformTest {
 protected:
  static void StepOnce() { Platform::Headless::Step(1, c_Step); }

  static std::vector<std::string> Notices() {
    std::vector<std::string> lines;
    // The notice's kind is used as an index, so the order here has to follow the values of the
    // enumerators.
    static const char* const c_Kinds[] = {"CollisionEnter", "CollisionExit", "TriggerEnter", "TriggerExit"};
    for (const Platform::ContactNotice& notice : Platform::Headless::ContactNotices())
      lines.push_back(notice.receiverName + " " + c_Kinds[static_cast<int>(notice.kind)] + " " + notice.otherName);
    return lines;
  }
};

TEST_F(ContactsTest, FrozenAxesKeepTheirValueAndRotationFlagsAreOnlyKept) {
  Ref<BoxCollider> box = AddBox("Body", {1.0f, 2.0f, 3.0f});
  Ref<Rigidbody> body = AddBodyTo(box);
  body->SetVelocity({1.0f, 1.0f, 1.0f});
  body->SetConstraints(RigidbodyConstraints::FreezePositionZ | RigidbodyConstraints::FreezeRotation);
  // The flags are read back as one integer, rotation flags included, even though the checks here
  // concern only the position.
  EXPECT_EQ(body->Constraints(), 120);
  StepOnce();
  EXPECT_EQ(body->Position(), (Vector3{1.0f + c_Step, 2.0f + c_Step, 3.0f}));
  // Setting constraints replaces the earlier flags and does not add to them: z is free again and
  // moves to 3.02, while x and y stay where the first step left them.
  body->SetConstraints(RigidbodyConstraints::FreezePositionX | RigidbodyConstraints::FreezePositionY);
  StepOnce();
  EXPECT_EQ(body->Position(), (Vector3{1.0f + c_Step, 2.0f + c_Step, 3.0f + c_Step}));
}

TEST_F(ContactsTest, MovePositionPlacesTheBodyAtTheNextStepBeforeContacts) {
  AddBox("Wall", {5.0f, 0.0f, 0.0f});
  Ref<BoxCollider> box = AddBox("Body", {0.0f, 0.0f, 0.0f});
  Ref<Rigidbody> body = AddBodyTo(box);
  body->SetIsKinematic(true);  // moved by its scripts only, so nothing pushes it out
  // Integrated over one step this velocity would move the body by 100 * 0.02 = 2 units, so a step
  // that applied it on top of the move, or in its place, would show in the position.
  body->SetVelocity({100.0f, 0.0f, 0.0f});
  body->MovePosition({5.5f, 0.0f, 0.0f});
  EXPECT_EQ(body->Position(), Vector3{}) << "not before the step";
  StepOnce();
  EXPECT_EQ(body->Position(), (Vector3{5.5f, 0.0f, 0.0f})) << "placed, the velocity not integrated";
  EXPECT_EQ(body->Velocity(), (Vector3{100.0f, 0.0f, 0.0f}));
  // The wall spans x from 4.5 to 5.5 and the moved body from 5 to 6. At its old place the body was
  // far away, so the pair exists only if contacts are looked for after the move.
  EXPECT_EQ(Contacts::PairCount(), 1u) << "the contact of the new place";
  StepOnce();
  // The velocity it still has does not carry a kinematic body along either.
  EXPECT_EQ(body->Position(), (Vector3{5.5f, 0.0f, 0.0f})) << "a move is carried out once";
}

TEST_F(ContactsTest, TheLayerMatrixIsSymmetricRefusesBadLayersAndResetsToAllMeeting) {
  EXPECT_FALSE(Physics::GetIgnoreLayerCollision(13, 12));
  Physics::IgnoreLayerCollision(13, 0, true);
  EXPECT_TRUE(Physics::GetIgnoreLayerCollision(13, 0));
  EXPECT_TRUE(Physics::GetIgnoreLayerCollision(0, 13));
  // Written with the layers swapped, this clears the entry set above: both orders stand for one
  // entry.
  Physics::IgnoreLayerCollision(0, 13, false);
  EXPECT_FALSE(Physics::GetIgnoreLayerCollision(13, 0));
  // Leaving out the third argument means ignore, and a layer can be set to ignore itself.
  Physics::IgnoreLayerCollision(31, 31);
  EXPECT_TRUE(Physics::GetIgnoreLayerCollision(31, 31));

  // Layers run from 0 to 31. The write with 32 and the read with -1 each log one error, which
  // makes the two counted below, and the refused read answers false.
  Physics::IgnoreLayerCollision(32, 0);
  EXPECT_FALSE(Physics::GetIgnoreLayerCollision(-1, 0));
  EXPECT_EQ(EntriesAt(Platform::ELogLevel::Error).size(), 2u);

  Platform::Headless::Reset();
  // An ignored pair of layers would otherwise last beyond the test that set it.
  EXPECT_FALSE(Physics::GetIgnoreLayerCollision(31, 31));
}

// A pair of shapes: whether they pair, and the notice the body's object gets.
struct PairCase {
  std::string Name;
  Vector3 otherPosition;
  bool otherTrigger;
  bool otherHasBody;  // a second body of its own
  bool sameBody;      // the other box is a child of the body's object
  int otherLayer;
  bool ignoreLayers;  // layers 0 and otherLayer ignore each other
  // Expected in this order, for both objects; an empty list means that no pair is made.
  std::vector<std::string> notices;
};

class ContactsPairTest : public ContactsTest, public ::testing::WithParamInterface<PairCase> {};

TEST_P(ContactsPairTest, PairsAreMadeByBoundsLayersAndBodies) {
  const PairCase& c = GetParam();
  Ref<BoxCollider> box = AddBox("Body", {0.0f, 0.0f, 0.0f});
  Ref<Rigidbody> body = AddBodyTo(box);
  // A kinematic body is not pushed out, so the boxes stay where the case puts them.
  body->SetIsKinematic(true);
  Ref<BoxCollider> other = AddBox("Other", c.otherPosition, Vector3::One, c.otherLayer);
  other->SetIsTrigger(c.otherTrigger);
  if (c.otherHasBody) AddBodyTo(other)->SetIsKinematic(true);
  // The parent is at the origin, so the child overlaps as much as before; what rules out the pair
  // is that both boxes now belong to one body.
  if (c.sameBody) other->GameObject()->SetParent(box->GameObject());
  // The matrix has to be set before the step, since that is when the pairs are made.
  if (c.ignoreLayers) Physics::IgnoreLayerCollision(0, c.otherLayer);
  StepOnce();
  EXPECT_THAT(Notices(), ::testing::ElementsAreArray(c.notices));
}

// At distance 1.0 the faces coincide and count as a contact; at 1.5 a gap of 0.5 is left. The two
// cases with layer 12 differ only in the ignore flag, so the matrix alone decides between them.
INSTANTIATE_TEST_SUITE_P(
    Cases, ContactsPairTest,
    ::testing::Values(
        PairCase{"SolidOverlap", {0.5f, 0.5f, 0.0f}, false, false, false, 0, false,
                 {"Body CollisionEnter Other", "Other CollisionEnter Body"}},
        PairCase{"Touching", {1.0f, 0.0f, 0.0f}, false, false, false, 0, false,
                 {"Body CollisionEnter Other", "Other CollisionEnter Body"}},
        PairCase{"Apart", {1.5f, 0.0f, 0.0f}, false, false, false, 0, false, {}},
        PairCase{"Trigger", {0.5f, 0.0f, 0.0f}, true, false, false, 0, false,
                 {"Body TriggerEnter Other", "Other TriggerEnter Body"}},
        PairCase{"TwoBodies", {0.5f, 0.0f, 0.0f}, false, true, false, 0, false,
                 {"Body CollisionEnter Other", "Other CollisionEnter Body"}},
        PairCase{"OneBody", {0.5f, 0.0f, 0.0f}, false, false, true, 0, false, {}},
        PairCase{"OtherLayerMeets", {0.5f, 0.0f, 0.0f}, false, false, false, 12, false,
                 {"Body CollisionEnter Other", "Other CollisionEnter Body"}},
        PairCase{"LayersIgnored", {0.5f, 0.0f, 0.0f}, false, false, false, 12, true, {}}),
    CaseName());

// A sphere of radius 0.5 with a kinematic body at `spherePosition` against a unit box at the origin,
// turned by `boxTurn` (degrees about z) and scaled by `boxScale`.
struct SphereBoxCase {
  std::string Name;
  Vector3 spherePosition;
  float boxTurn;
  Vector3 boxScale;
  bool meets;
};

class ContactsSphereBoxTest : public ContactsTest, public ::testing::WithParamInterface<SphereBoxCase> {};

TEST_P(ContactsSphereBoxTest, ASphereMeetsABoxAsPlacedNotItsBounds) {
  const SphereBoxCase& c = GetParam();
  Ref<BoxCollider> box = AddBox("Box", {0.0f, 0.0f, 0.0f});
  // The turn and the scale are set on the object, not on the collider, so the test has to measure
  // the distance to the box as it stands in the world.
  box->GameObject()->SetLocalRotation(Platform::AngleAxis(c.boxTurn, {0.0f, 0.0f, 1.0f}));
  box->GameObject()->SetLocalScale(c.boxScale);
  ObjectRef ball = Scene::CreateObject("Ball");
  ball->SetWorldPosition(c.spherePosition);
  ball->AddScript<Platform::SphereCollider>();
  ball->AddScript<Rigidbody>()->SetIsKinematic(true);
  StepOnce();
  // The pair should exist exactly when the point of the box nearest to the sphere's centre is at
  // most the radius, 0.5, away.
  EXPECT_EQ(Contacts::PairCount(), c.meets ? 1u : 0u);
}

// A distance equal to the radius still meets: 1.0 - 0.5 is 0.5, while 1.01 leaves 0.51. For the
// scaled box, turned a quarter, 2.4 - 2 = 0.4 meets along the long side and 1.1 - 0.5 = 0.6 misses
// across the short one.
INSTANTIATE_TEST_SUITE_P(
    Cases, ContactsSphereBoxTest,
    ::testing::Values(
        // Bounds overlap at the corner, the sphere does not reach it: (0.9, 0.9) is 0.566 from (0.5, 0.5).
        SphereBoxCase{"BesideTheCorner", {0.9f, 0.9f, 0.0f}, 0.0f, Vector3::One, false},
        SphereBoxCase{"OverTheCorner", {0.8f, 0.8f, 0.0f}, 0.0f, Vector3::One, true},  // 0.424
        SphereBoxCase{"TouchingAFace", {1.0f, 0.0f, 0.0f}, 0.0f, Vector3::One, true},
        SphereBoxCase{"OffAFace", {1.01f, 0.0f, 0.0f}, 0.0f, Vector3::One, false},
        // Turned 45 degrees, a corner points along x at 0.707 (0.443 from a sphere at 1.15) and a face
        // lies 0.5 from the centre towards (1, 1) (0.773 from a sphere at (0.9, 0.9), inside the bounds).
        SphereBoxCase{"UnturnedBesideAFace", {1.15f, 0.0f, 0.0f}, 0.0f, Vector3::One, false},
        SphereBoxCase{"OnATurnedCorner", {1.15f, 0.0f, 0.0f}, 45.0f, Vector3::One, true},
        SphereBoxCase{"BesideATurnedFace", {0.9f, 0.9f, 0.0f}, 45.0f, Vector3::One, false},
        // Scaled to 4 x 1 and turned a quarter: the long side along y reaches 2.
        SphereBoxCase{"AlongAScaledTurnedSide", {0.0f, 2.4f, 0.0f}, 90.0f, {4.0f, 1.0f, 1.0f}, true},
        SphereBoxCase{"BesideAScaledTurnedSide", {1.1f, 0.0f, 0.0f}, 90.0f, {4.0f, 1.0f, 1.0f}, false}),
    CaseName());

TEST_F(ContactsTest, TwoCollidersWithoutBodiesNeverPair) {
  AddBox("A", {0.0f, 0.0f, 0.0f});
  // The boxes overlap by half, so it is only the lack of a Rigidbody that keeps them from pairing.
  AddBox("B", {0.5f, 0.0f, 0.0f});
  StepOnce();
  EXPECT_EQ(Contacts::PairCount(), 0u);
  EXPECT_THAT(Notices(), IsEmpty());
}

TEST_F(ContactsTest, ABodyIsPushedOutAlongTheShallowestFreeAxisAndLosesItsVelocityIntoTheWall) {
  // The wall reaches 1 on x and y and 10 on z. With the body's own 0.5 added, z overlaps by 10.5
  // and could not be the shallowest axis even if it were free.
  AddBox("Wall", {0.0f, 0.0f, 0.0f}, {2.0f, 2.0f, 20.0f});
  Ref<BoxCollider> box = AddBox("Body", {1.2f, 0.5f, 0.0f});
  Ref<Rigidbody> body = AddBodyTo(box);
  body->SetConstraints(RigidbodyConstraints::FreezePositionZ);  // z would be deeper anyway
  body->SetVelocity({-10.0f, 3.0f, 0.0f});
  StepOnce();
  // The motion takes it to (1.0, 0.56): out by +0.5 on x or +0.94 on y, so x it is.
  EXPECT_FLOAT_EQ(body->Position().x, 1.5f);
  // The push acts on x alone, so the motion along the wall is kept in full.
  EXPECT_FLOAT_EQ(body->Position().y, 0.5f + 3.0f * c_Step);
  EXPECT_EQ(body->Velocity(), (Vector3{0.0f, 3.0f, 0.0f})) << "only the part into the wall goes";
  // The object whose collider was added first is told first: the wall here, the body in the pair
  // cases.
  EXPECT_THAT(Notices(), ElementsAre("Wall CollisionEnter Body", "Body CollisionEnter Wall"));

  // Cleared so that the next check sees only what the second step adds.
  Platform::Headless::ClearContactNotices();
  StepOnce();
  // At x = 1.5 the body's face lies exactly on the wall's face at 1.0. Touching counts as contact,
  // so the pair lives on without an exit and a new enter at each step.
  EXPECT_EQ(Contacts::PairCount(), 1u) << "resting against it stays a contact";
  EXPECT_THAT(Notices(), IsEmpty());
}

TEST_F(ContactsTest, ATriggerOrAKinematicBodyIsNeverPushed) {
  AddBox("Wall", {0.0f, 0.0f, 0.0f}, {2.0f, 2.0f, 2.0f});
  Ref<BoxCollider> sensor = AddBox("Sensor", {0.5f, 0.0f, 0.0f});
  sensor->SetIsTrigger(true);
  // This body is not kinematic, so it is being a trigger that keeps it from being pushed.
  AddBodyTo(sensor);
  Ref<BoxCollider> kinematic = AddBox("Kinematic", {-0.5f, 0.0f, 0.0f});
  AddBodyTo(kinematic)->SetIsKinematic(true);
  StepOnce();
  EXPECT_EQ(sensor->GameObject()->WorldPosition(), (Vector3{0.5f, 0.0f, 0.0f}));
  EXPECT_EQ(kinematic->GameObject()->WorldPosition(), (Vector3{-0.5f, 0.0f, 0.0f}));
  // The wall pairs with both, and the sensor, from 0 to 1 on x, touches the kinematic box, from -1
  // to 0, at x = 0.
  EXPECT_EQ(Contacts::PairCount(), 3u);
}

TEST_F(ContactsTest, NoticesReachEveryScriptOfBothObjectsAndExitsComeWhenThePairEnds) {
  Ref<BoxCollider> wall = AddBox("Wall", {0.0f, 0.0f, 0.0f});
  Ref<NoticeReader> wallReader = wall->GameObject()->AddScript<NoticeReader>();
  // At a height of 5 the body starts clear of the wall, so the first step shows that the readers
  // get nothing without a contact.
  Ref<BoxCollider> box = AddBox("Body", {0.5f, 5.0f, 0.0f});
  Ref<Rigidbody> body = AddBodyTo(box);
  body->SetIsKinematic(true);
  Ref<NoticeReader> first = box->GameObject()->AddScript<NoticeReader>();
  Ref<NoticeReader> second = box->GameObject()->AddScript<NoticeReader>();
  StepOnce();
  EXPECT_THAT(first->seen, IsEmpty());

  body->MovePosition({0.5f, 0.5f, 0.0f});
  StepOnce();
  EXPECT_THAT(first->seen, ElementsAre("CollisionEnter Wall"));
  EXPECT_THAT(second->seen, ElementsAre("CollisionEnter Wall"));
  // The wall has no body of its own, yet its script is told as well.
  EXPECT_THAT(wallReader->seen, ElementsAre("CollisionEnter Body"));

  body->MovePosition({0.5f, 5.0f, 0.0f});
  StepOnce();
  EXPECT_THAT(first->seen, ElementsAre("CollisionEnter Wall", "CollisionExit Wall"));
  EXPECT_THAT(wallReader->seen, ElementsAre("CollisionEnter Body", "CollisionExit Body"));
}

// How a pair ends while the colliders still overlap.
struct EndCase {
  std::string Name;
  // A plain function pointer is enough, because the lambdas in the table capture nothing.
  void (*end)(Ref<BoxCollider>& wall);
  std::string wallSide;  // what the body's script is told the other collider is
};

class ContactsEndTest : public ContactsTest, public ::testing::WithParamInterface<EndCase> {};

TEST_P(ContactsEndTest, ADisabledOrDestroyedColliderEndsItsPairsWithExits) {
  Ref<BoxCollider> wall = AddBox("Wall", {0.0f, 0.0f, 0.0f});
  wall->SetIsTrigger(true);
  Ref<BoxCollider> box = AddBox("Body", {0.5f, 0.0f, 0.0f});
  AddBodyTo(box)->SetIsKinematic(true);
  Ref<NoticeReader> reader = box->GameObject()->AddScript<NoticeReader>();
  Platform::Headless::Step(1, 0.0f);  // the reader begins: notices reach scripts that take frame calls
  // This step makes the pair and sends the enter; the exit comes only with the step after the
  // collider is gone.
  StepOnce();
  GetParam().end(wall);
  StepOnce();
  // Neither box has moved, so the exit can come only from the collider being switched off or
  // destroyed.
  EXPECT_THAT(reader->seen, ElementsAre("TriggerEnter Wall", "TriggerExit " + GetParam().wallSide));
  EXPECT_EQ(Contacts::PairCount(), 0u);
}

// Deactivating the object ends the pair just as disabling the collider does, and in both cases the
// collider can still be named. Destroying takes effect at once, before the step that reports the
// exit, so the reference is already empty by then.
INSTANTIATE_TEST_SUITE_P(
    Cases, ContactsEndTest,
    ::testing::Values(EndCase{"Disabled", [](Ref<BoxCollider>& wall) { wall->SetEnabled(false); }, "Wall"},
                      EndCase{"ObjectInactive", [](Ref<BoxCollider>& wall) { wall->GameObject()->SetActive(false); },
                              "Wall"},
                      EndCase{"Destroyed", [](Ref<BoxCollider>& wall) { Scene::DestroyImmediate(wall->GameObject()); },
                              "(gone)"}),
    CaseName());

TEST_F(ContactsTest, AResetDropsThePairsWithoutNotices) {
  AddBox("Wall", {0.0f, 0.0f, 0.0f});
  AddBodyTo(AddBox("Body", {0.5f, 0.0f, 0.0f}))->SetIsKinematic(true);
  StepOnce();
  // Makes sure a pair exists; otherwise the zero after the reset would show nothing.
  ASSERT_EQ(Contacts::PairCount(), 1u);
  Platform::Headless::Reset();
  EXPECT_EQ(Contacts::PairCount(), 0u);
  // The step had logged two enter notices, so an empty list means that the reset cleared the log
  // and added no exits for the pair it dropped.
  EXPECT_THAT(Platform::Headless::ContactNotices(), IsEmpty());
}

}  // namespace
}  // namespace PlatformTests
