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

constexpr float c_Step = 0.02f;

class PhysicsTest : public PlatformTest {
 protected:
  // One frame holding exactly one physics step.
  static void StepOnce() { Platform::Headless::Step(1, c_Step); }

  static Ref<Rigidbody> AddBody(const std::string& name, const Vector3& position, const Vector3& velocity) {
    ObjectRef object = Scene::CreateObject(name);
    object->SetWorldPosition(position);
    Ref<Rigidbody> body = object->AddScript<Rigidbody>();
    body->SetVelocity(velocity);
    return body;
  }

  static Ref<BoxCollider> AddBox(const std::string& name, const Vector3& position, const Vector3& size = Vector3::One) {
    ObjectRef object = Scene::CreateObject(name);
    object->SetWorldPosition(position);
    Ref<BoxCollider> box = object->AddScript<BoxCollider>();
    box->SetSize(size);
    return box;
  }
};

// Reads its object's position in every physics step.
class PositionReader : public Platform::Script {
 public:
  std::vector<Vector3> seen;

 protected:
  void OnPhysicsStep() override { seen.push_back(GameObject()->WorldPosition()); }
};

TEST_F(PhysicsTest, GravityStartsDownwardAndAResetBringsItBack) {
  EXPECT_EQ(Physics::Gravity(), (Vector3{0.0f, -9.81f, 0.0f}));
  EXPECT_TRUE(Physics::QueriesHitTriggers());
  Physics::SetGravity({1.0f, 2.0f, 3.0f});
  Physics::SetQueriesHitTriggers(false);
  Platform::Headless::Reset();
  EXPECT_EQ(Physics::Gravity(), Physics::c_DefaultGravity);
  EXPECT_TRUE(Physics::QueriesHitTriggers());
}

TEST_F(PhysicsTest, AStepAddsGravityToTheVelocityThenMovesByIt) {
  Ref<Rigidbody> body = AddBody("Body", {1.0f, 2.0f, 3.0f}, {4.0f, 0.0f, -1.0f});
  StepOnce();
  const Vector3 velocity = Vector3{4.0f, 0.0f, -1.0f} + Physics::Gravity() * c_Step;
  EXPECT_EQ(body->Velocity(), velocity);
  EXPECT_EQ(body->Position(), (Vector3{1.0f, 2.0f, 3.0f} + velocity * c_Step));

  body->SetUseGravity(false);
  const Vector3 before = body->Position();
  StepOnce();
  EXPECT_EQ(body->Velocity(), velocity);
  EXPECT_EQ(body->Position(), before + velocity * c_Step);
}

TEST_F(PhysicsTest, OnlyAwakeDynamicEnabledBodiesOfActiveObjectsMove) {
  struct Case {
    std::string name;
    std::function<void(Rigidbody&)> set;
  };
  const std::vector<Case> cases = {
      {"asleep", [](Rigidbody& body) { body.Sleep(); }},
      {"kinematic", [](Rigidbody& body) { body.SetIsKinematic(true); }},
      {"disabled", [](Rigidbody& body) { body.SetEnabled(false); }},
      {"inactive object", [](Rigidbody& body) { body.GameObject()->SetActive(false); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Platform::Headless::Reset();
    Ref<Rigidbody> body = AddBody("Body", {0.0f, 5.0f, 0.0f}, {1.0f, 0.0f, 0.0f});
    c.set(*body);
    StepOnce();
    EXPECT_EQ(body->Position(), (Vector3{0.0f, 5.0f, 0.0f}));
    EXPECT_EQ(body->Velocity(), (Vector3{1.0f, 0.0f, 0.0f}));
  }
  Platform::Headless::Reset();
  Ref<Rigidbody> body = AddBody("Body", {0.0f, 5.0f, 0.0f}, {1.0f, 0.0f, 0.0f});
  body->Sleep();
  body->WakeUp();
  EXPECT_FALSE(body->IsSleeping());
  StepOnce();
  EXPECT_NE(body->Position(), (Vector3{0.0f, 5.0f, 0.0f}));
}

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

TEST_F(PhysicsTest, RaysHitTheNearestBoxTheyMayHit) {
  struct Case {
    std::string name;
    std::function<void(Ref<BoxCollider>&)> set;
    Vector3 origin;
    Vector3 direction;
    float maxDistance;
    int mask;
    float distance;  // negative: no hit
  };
  const float inf = Physics::c_Infinity;
  const std::vector<Case> cases = {
      {"straight ahead", {}, {0, 0, 0}, {0, 0, 2}, inf, Physics::c_AllLayers, 4.5f},
      {"beyond the distance", {}, {0, 0, 0}, {0, 0, 1}, 4.4f, Physics::c_AllLayers, -1},
      {"within the distance", {}, {0, 0, 0}, {0, 0, 1}, 4.5f, Physics::c_AllLayers, 4.5f},
      {"pointing away", {}, {0, 0, 0}, {0, 0, -1}, inf, Physics::c_AllLayers, -1},
      {"passing beside", {}, {0.6f, 0, 0}, {0, 0, 1}, inf, Physics::c_AllLayers, -1},
      {"layer masked out", [](Ref<BoxCollider>& box) { box->GameObject()->SetLayer(3); }, {0, 0, 0}, {0, 0, 1}, inf,
       ~(1 << 3), -1},
      {"layer in the mask", [](Ref<BoxCollider>& box) { box->GameObject()->SetLayer(3); }, {0, 0, 0}, {0, 0, 1}, inf,
       1 << 3, 4.5f},
      {"trigger", [](Ref<BoxCollider>& box) { box->SetIsTrigger(true); }, {0, 0, 0}, {0, 0, 1}, inf,
       Physics::c_AllLayers, 4.5f},
      {"trigger not queried",
       [](Ref<BoxCollider>& box) {
         box->SetIsTrigger(true);
         Physics::SetQueriesHitTriggers(false);
       },
       {0, 0, 0}, {0, 0, 1}, inf, Physics::c_AllLayers, -1},
      {"disabled", [](Ref<BoxCollider>& box) { box->SetEnabled(false); }, {0, 0, 0}, {0, 0, 1}, inf,
       Physics::c_AllLayers, -1},
      {"inactive", [](Ref<BoxCollider>& box) { box->GameObject()->SetActive(false); }, {0, 0, 0}, {0, 0, 1}, inf,
       Physics::c_AllLayers, -1},
      {"starting inside", {}, {0, 0, 5}, {0, 0, 1}, inf, Physics::c_AllLayers, -1},
      {"starting on the face", {}, {0, 0, 4.5f}, {0, 0, 1}, inf, Physics::c_AllLayers, 0.0f},
      {"zero direction", {}, {0, 0, 0}, {0, 0, 0}, inf, Physics::c_AllLayers, -1},
      {"negative distance", {}, {0, 0, 0}, {0, 0, 1}, -1.0f, Physics::c_AllLayers, -1},
      {"scaled", [](Ref<BoxCollider>& box) { box->GameObject()->SetLocalScale({2, 2, 2}); }, {0, 0, 0}, {0, 0, 1}, inf,
       Physics::c_AllLayers, 4.0f},
      {"turned", [](Ref<BoxCollider>& box) { box->GameObject()->SetWorldRotation(Platform::Euler(0, 45, 0)); },
       {0, 0, 0}, {0, 0, 1}, inf, Physics::c_AllLayers, 5.0f - std::sqrt(0.5f)},
      {"nearer box first",
       [](Ref<BoxCollider>&) { AddBox("Near", {0, 0, 2}); }, {0, 0, 0}, {0, 0, 1}, inf, Physics::c_AllLayers, 1.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Platform::Headless::Reset();
    Ref<BoxCollider> box = AddBox("Wall", {0, 0, 5});
    if (c.set) c.set(box);
    const auto hit = Physics::Raycast(c.origin, c.direction, c.maxDistance, c.mask);
    if (c.distance < 0) {
      EXPECT_FALSE(hit.has_value());
      continue;
    }
    ASSERT_TRUE(hit.has_value());
    EXPECT_NEAR(hit->distance, c.distance, 1e-5f);
    EXPECT_NEAR(hit->point.z, c.origin.z + c.distance, 1e-5f);
    EXPECT_TRUE(hit->collider);
  }
}

TEST_F(PhysicsTest, TheHitNamesItsColliderAndEveryCastIsRecorded) {
  Ref<BoxCollider> wall = AddBox("Wall", {0, 0, 5});
  Platform::RaycastHit hit;
  EXPECT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 10.0f, 1));
  EXPECT_EQ(hit.collider, Ref<Platform::Collider>(wall));
  EXPECT_EQ(hit.point, (Vector3{0, 0, 4.5f}));
  Platform::RaycastHit untouched;
  untouched.distance = 7.0f;
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 1, 0}, untouched));
  EXPECT_EQ(untouched.distance, 7.0f);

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
  Physics::Raycast({0, 0, 0}, {0, 0, 1});
  Platform::Headless::Reset();
  EXPECT_TRUE(Platform::Headless::Raycasts().empty());
}

}  // namespace
}  // namespace PlatformTests
