// Physics: the settings, the body motion of the physics step (after the scripts' own step, only for
// awake, dynamic, enabled bodies of active objects) and ray casts against box colliders with their
// record.

#include <gmock/gmock.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "platform/device/Time.h"
#include "platform/math/QuaternionMath.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Collider.h"
#include "tests/platform/PlatformTest.h"

namespace PlatformTests {
namespace {

using Platform::BoxCollider;
using Platform::ObjectRef;
using Platform::Physics;
using Platform::Ref;
using Platform::Rigidbody;
using Platform::Scene;
using Platform::Vector3;

// StepOnce advances a frame by this much and counts on getting one physics step from it, and the
// expected positions below use it as the time of a step. It therefore has to match the engine's
// fixed step length; a different value would change how many steps a frame holds.
constexpr float c_Step = 0.02f;

// A body and a box on new root objects; free functions, so that a table of cases can add one too.
Ref<Rigidbody> AddBody(const std::string& name, const Vector3& position, const Vector3& velocity) {
  ObjectRef object = Scene::CreateObject(name);
  object->SetWorldPosition(position);
  Ref<Rigidbody> body = object->AddScript<Rigidbody>();
  body->SetVelocity(velocity);
  return body;
}

// The size is the full edge length, so the default box reaches half a unit to each side of its
// position. The walls placed at z = 5 below thus span z from 4.5 to 5.5, and x and y from -0.5 to
// 0.5.
Ref<BoxCollider> AddBox(const std::string& name, const Vector3& position, const Vector3& size = Vector3::One) {
  ObjectRef object = Scene::CreateObject(name);
  object->SetWorldPosition(position);
  Ref<BoxCollider> box = object->AddScript<BoxCollider>();
  box->SetSize(size);
  return box;
}

class PhysicsTest : public PlatformTest {
 protected:
  // One frame holding exactly one physics step.
  static void StepOnce() { Platform::Headless::Step(1, c_Step); }
};

// Reads its object's position in every physics step.
class PositionReader : public Platform::Script {
 public:
  // One entry per physics step, in step order, so the size also tells how many steps ran.
  std::vector<Vector3> seen;

 protected:
  void OnPhysicsStep() override { seen.push_back(GameObject()->WorldPosition()); }
};

// Both settings are moved off their defaults before the reset; otherwise the last two checks would
// pass even if Reset left the settings alone.
TEST_F(PhysicsTest, GravityStartsDownwardAndAResetBringsItBack) {
  EXPECT_EQ(Physics::Gravity(), (Vector3{0.0f, -9.81f, 0.0f}));
  EXPECT_TRUE(Physics::QueriesHitTriggers());
  Physics::SetGravity({1.0f, 2.0f, 3.0f});
  Physics::SetQueriesHitTriggers(false);
  Platform::Headless::Reset();
  EXPECT_EQ(Physics::Gravity(), Physics::c_DefaultGravity);
  EXPECT_TRUE(Physics::QueriesHitTriggers());
}

// The order matters: the position moves by the velocity that already includes this step's gravity.
// With a step of 0.02 the y velocity becomes -0.1962, so y goes from 2 to 1.996076, while x goes
// from 1 to 1.08. Moving by the old velocity would leave y at 2.
TEST_F(PhysicsTest, AStepAddsGravityToTheVelocityThenMovesByIt) {
  Ref<Rigidbody> body = AddBody("Body", {1.0f, 2.0f, 3.0f}, {4.0f, 0.0f, -1.0f});
  StepOnce();
  const Vector3 velocity = Vector3{4.0f, 0.0f, -1.0f} + Physics::Gravity() * c_Step;
  EXPECT_EQ(body->Velocity(), velocity);
  EXPECT_EQ(body->Position(), (Vector3{1.0f, 2.0f, 3.0f} + velocity * c_Step));

  // Switching gravity off stops further gain but keeps the speed already picked up, so the second
  // step covers the same distance as the first, including the small drop in y.
  body->SetUseGravity(false);
  const Vector3 before = body->Position();
  StepOnce();
  EXPECT_EQ(body->Velocity(), velocity);
  EXPECT_EQ(body->Position(), before + velocity * c_Step);
}

// A body that the physics step leaves where it is, and why.
struct StillCase {
  std::string Name;
  // Runs on the body once it has its position and velocity, just before the step.
  std::function<void(Rigidbody&)> set;
};

class PhysicsStillBodyTest : public PhysicsTest, public ::testing::WithParamInterface<StillCase> {};

// The velocity is checked as well as the position because gravity is still on: a step that added
// gravity but skipped the move would show up only there. It also shows that sleeping or turning
// kinematic does not clear a velocity set earlier.
TEST_P(PhysicsStillBodyTest, OnlyAwakeDynamicEnabledBodiesOfActiveObjectsMove) {
  Ref<Rigidbody> body = AddBody("Body", {0.0f, 5.0f, 0.0f}, {1.0f, 0.0f, 0.0f});
  GetParam().set(*body);
  StepOnce();
  EXPECT_EQ(body->Position(), (Vector3{0.0f, 5.0f, 0.0f}));
  EXPECT_EQ(body->Velocity(), (Vector3{1.0f, 0.0f, 0.0f}));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PhysicsStillBodyTest,
    ::testing::Values(StillCase{"Asleep", [](Rigidbody& body) { body.Sleep(); }},
                      StillCase{"Kinematic", [](Rigidbody& body) { body.SetIsKinematic(true); }},
                      StillCase{"Disabled", [](Rigidbody& body) { body.SetEnabled(false); }},
                      StillCase{"InactiveObject",
                                [](Rigidbody& body) { body.GameObject()->SetActive(false); }}),
    CaseName());

// The counterpart of the Asleep case above: same start, but the body is woken before the step. Any
// change of position is enough here, as the exact motion is checked by the gravity test.
TEST_F(PhysicsTest, ASleepingBodyWokenUpMovesAgain) {
  Ref<Rigidbody> body = AddBody("Body", {0.0f, 5.0f, 0.0f}, {1.0f, 0.0f, 0.0f});
  body->Sleep();
  body->WakeUp();
  EXPECT_FALSE(body->IsSleeping());
  StepOnce();
  EXPECT_NE(body->Position(), (Vector3{0.0f, 5.0f, 0.0f}));
}

// Within each step the scripts run first and the bodies move afterwards. The reader therefore sees
// x = 0 in the first step and 0.02 in the second, and never the final 0.04. Were the motion first,
// it would see 0.02 and 0.04.
TEST_F(PhysicsTest, ScriptsSeeTheBodyBeforeTheMotionOfTheirStep) {
  Ref<Rigidbody> body = AddBody("Body", {0.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f});
  body->SetUseGravity(false);
  Ref<PositionReader> reader = body->GameObject()->AddScript<PositionReader>();
  Platform::Headless::Step(1, 0.0f);        // the reader begins; no physics step yet
  Platform::Headless::Step(1, 2 * c_Step);  // two physics steps in one frame  // two physics steps in one frame
  ASSERT_EQ(reader->seen.size(), 2u);
  EXPECT_EQ(reader->seen[0], (Vector3{0.0f, 0.0f, 0.0f}));
  EXPECT_EQ(reader->seen[1], (Vector3{c_Step, 0.0f, 0.0f}));
}

struct RayCase {
  std::string Name;
  // May be empty, which leaves the wall as AddBox made it. Otherwise it runs after the wall is
  // placed and before the cast, and may also add boxes or change the physics settings.
  std::function<void(Ref<BoxCollider>&)> set;
  Vector3 origin;
  Vector3 direction;
  float maxDistance;
  int mask;
  float distance;  // negative: no hit
};
constexpr float c_Inf = Physics::c_Infinity;

class PhysicsRayTest : public PhysicsTest, public ::testing::WithParamInterface<RayCase> {};

// A plain ray from the origin meets the front face at 4.5. Doubling the scale brings that face to
// 4, and a turn of 45 degrees points an edge at the ray, half a diagonal before the centre: 5 -
// 0.7071 = 4.2929. A box at z = 2 is met at 1.5, before the wall.
TEST_P(PhysicsRayTest, RaysHitTheNearestBoxTheyMayHit) {
  const RayCase& c = GetParam();
  Ref<BoxCollider> box = AddBox("Wall", {0, 0, 5});
  // Calling an empty std::function throws, so cases without a change skip it.
  if (c.set) c.set(box);
  const auto hit = Physics::Raycast(c.origin, c.direction, c.maxDistance, c.mask);
  if (c.distance < 0) {
    EXPECT_FALSE(hit.has_value());
    return;
  }
  ASSERT_TRUE(hit.has_value());
  // The distance is in world units, not in multiples of the direction's length: the direction (0,
  // 0, 2) still gives 4.5, not 2.25.
  EXPECT_NEAR(hit->distance, c.distance, 1e-5f);
  // Adding the distance to the origin's z works only because the rays of the hitting cases run
  // straight along +z. A slanted case would need its point worked out differently.
  EXPECT_NEAR(hit->point.z, c.origin.z + c.distance, 1e-5f);
  EXPECT_TRUE(hit->collider);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, PhysicsRayTest, ::testing::Values(
    RayCase{"StraightAhead", {}, {0, 0, 0}, {0, 0, 2}, c_Inf, Physics::c_AllLayers, 4.5f},
    RayCase{"BeyondTheDistance", {}, {0, 0, 0}, {0, 0, 1}, 4.4f, Physics::c_AllLayers, -1},
    RayCase{"WithinTheDistance", {}, {0, 0, 0}, {0, 0, 1}, 4.5f, Physics::c_AllLayers, 4.5f},
    RayCase{"PointingAway", {}, {0, 0, 0}, {0, 0, -1}, c_Inf, Physics::c_AllLayers, -1},
    RayCase{"PassingBeside", {}, {0.6f, 0, 0}, {0, 0, 1}, c_Inf, Physics::c_AllLayers, -1},
    RayCase{"LayerMaskedOut", [](Ref<BoxCollider>& box) { box->GameObject()->SetLayer(3); },
            {0, 0, 0}, {0, 0, 1}, c_Inf, ~(1 << 3), -1},
    RayCase{"LayerInTheMask", [](Ref<BoxCollider>& box) { box->GameObject()->SetLayer(3); },
            {0, 0, 0}, {0, 0, 1}, c_Inf, 1 << 3, 4.5f},
    RayCase{"Trigger", [](Ref<BoxCollider>& box) { box->SetIsTrigger(true); },
            {0, 0, 0}, {0, 0, 1}, c_Inf, Physics::c_AllLayers, 4.5f},
    RayCase{"TriggerNotQueried",
            [](Ref<BoxCollider>& box) {
              box->SetIsTrigger(true);
              // This belongs to Physics rather than to the box, so it affects every collider and
              // stays in force until it is set again or Headless::Reset restores it.
              Physics::SetQueriesHitTriggers(false);
            },
            {0, 0, 0}, {0, 0, 1}, c_Inf, Physics::c_AllLayers, -1},
    RayCase{"Disabled", [](Ref<BoxCollider>& box) { box->SetEnabled(false); },
            {0, 0, 0}, {0, 0, 1}, c_Inf, Physics::c_AllLayers, -1},
    RayCase{"Inactive", [](Ref<BoxCollider>& box) { box->GameObject()->SetActive(false); },
            {0, 0, 0}, {0, 0, 1}, c_Inf, Physics::c_AllLayers, -1},
    RayCase{"StartingInside", {}, {0, 0, 5}, {0, 0, 1}, c_Inf, Physics::c_AllLayers, -1},
    RayCase{"StartingOnTheFace", {}, {0, 0, 4.5f}, {0, 0, 1}, c_Inf, Physics::c_AllLayers, 0.0f},
    RayCase{"ZeroDirection", {}, {0, 0, 0}, {0, 0, 0}, c_Inf, Physics::c_AllLayers, -1},
    RayCase{"NegativeDistance", {}, {0, 0, 0}, {0, 0, 1}, -1.0f, Physics::c_AllLayers, -1},
    RayCase{"Scaled", [](Ref<BoxCollider>& box) { box->GameObject()->SetLocalScale({2, 2, 2}); },
            {0, 0, 0}, {0, 0, 1}, c_Inf, Physics::c_AllLayers, 4.0f},
    RayCase{"Turned",
            [](Ref<BoxCollider>& box) { box->GameObject()->SetWorldRotation(Platform::Euler(0, 45, 0)); },
            {0, 0, 0}, {0, 0, 1}, c_Inf, Physics::c_AllLayers, 5.0f - std::sqrt(0.5f)},
    RayCase{"NearerBoxFirst", [](Ref<BoxCollider>&) { AddBox("Near", {0, 0, 2}); },
            {0, 0, 0}, {0, 0, 1}, c_Inf, Physics::c_AllLayers, 1.5f}),
    CaseName());
// clang-format on

TEST_F(PhysicsTest, TheHitNamesItsColliderAndEveryCastIsRecorded) {
  Ref<BoxCollider> wall = AddBox("Wall", {0, 0, 5});
  Platform::RaycastHit hit;
  // The mask 1 has only the bit of layer 0 set, so this hit also shows that a new object starts on
  // layer 0.
  EXPECT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 10.0f, 1));
  EXPECT_EQ(hit.collider, Ref<Platform::Collider>(wall));
  EXPECT_EQ(hit.point, (Vector3{0, 0, 4.5f}));
  Platform::RaycastHit untouched;
  // A marker value: a miss must leave the caller's record as it was, so the 7 has to survive the
  // cast.
  untouched.distance = 7.0f;
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 1, 0}, untouched));
  EXPECT_EQ(untouched.distance, 7.0f);

  // Casts are listed in call order with the arguments they were given, and a miss is recorded too,
  // with an empty hit.
  const auto casts = Platform::Headless::Raycasts();
  ASSERT_EQ(casts.size(), 2u);
  EXPECT_EQ(casts[0].origin, (Vector3{0, 0, 0}));
  EXPECT_EQ(casts[0].direction, (Vector3{0, 0, 1}));
  EXPECT_EQ(casts[0].maxDistance, 10.0f);
  EXPECT_EQ(casts[0].layerMask, 1);
  ASSERT_TRUE(casts[0].hit.has_value());
  EXPECT_EQ(casts[0].hit->distance, 4.5f);
  EXPECT_EQ(casts[1].direction, (Vector3{0, 1, 0}));
  EXPECT_FALSE(casts[1].hit.has_value());

  Platform::Headless::ClearRaycasts();
  EXPECT_TRUE(Platform::Headless::Raycasts().empty());
  // Puts a new entry into the record just cleared, so that the check after Reset has something to
  // lose.
  Physics::Raycast({0, 0, 0}, {0, 0, 1});
  Platform::Headless::Reset();
  EXPECT_TRUE(Platform::Headless::Raycasts().empty());
}

}  // namespace
}  // namespace PlatformTests
