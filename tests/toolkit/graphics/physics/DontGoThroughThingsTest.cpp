// The anti-tunnelling guard: the steps it counts before the obstacle ahead, the values it reports
// without an active body or a hit, the counter kept while the body barely moves, and the correction
// that puts a fast body in front of a wall it would cross in this step, read by a script woken after
// the guard in the same physics step.

#include <gmock/gmock.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "platform/physics/Rigidbody.h"
#include "platform/render/Collider.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "tests/support/FreshProcessTest.h"
#include "toolkit/graphics/physics/DontGoThroughThings.h"

namespace {

using Platform::Ref;
using Platform::Rigidbody;
using Platform::Vector3;
using RQTools::DontGoThroughThings;

constexpr float c_Step = 0.02f;

// Reads the guard after its physics step, before the body moves.
class GuardReader : public Platform::Script {
 public:
  Ref<DontGoThroughThings> guard;
  Ref<Rigidbody> body;
  std::vector<int> frames;
  std::vector<Vector3> positions;

 protected:
  void OnPhysicsStep() override {
    frames.push_back(guard->FramesBeforeCollision());
    positions.push_back(body->Position());
  }
};

class DontGoThroughThingsTest : public RQTest::FreshProcessTest {
 protected:
  // A unit box body at the origin (minimum extent 0.5) with the guard and, woken after it, the reader;
  // the body begins without moving.
  void Build(bool collider = true) {
    Platform::ObjectRef object = Platform::Scene::CreateObject("Body");
    body = object->AddScript<Rigidbody>();
    body->SetUseGravity(false);
    if (collider) object->AddScript<Platform::BoxCollider>();
    guard = object->AddScript<DontGoThroughThings>();
    reader = Platform::Scene::CreateObject("Reader")->AddScript<GuardReader>();
    reader->guard = guard;
    reader->body = body;
    Platform::Headless::Step(1, 0.0f);
  }

  // A wall whose near face stands `ahead` units in front of the ray's start (0.5, 0, 0).
  static void Wall(float ahead) {
    Platform::ObjectRef wall = Platform::Scene::CreateObject("Wall");
    wall->SetWorldPosition({0.5f + ahead + 0.5f, 0, 0});
    wall->AddScript<Platform::BoxCollider>();
  }

  Ref<Rigidbody> body;
  Ref<DontGoThroughThings> guard;
  Ref<GuardReader> reader;
};

TEST_F(DontGoThroughThingsTest, TheExtentsComeFromTheColliderBeforeTheFirstFrame) {
  Build();
  EXPECT_EQ(guard->MinimumExtent(), 0.5f);
  EXPECT_FLOAT_EQ(guard->PartialExtent(), 0.45f);
  EXPECT_EQ(guard->FramesBeforeCollision(), -3);
}

TEST_F(DontGoThroughThingsTest, ABodyThatIsNotSimulatedReportsMinusTwo) {
  const std::vector<std::function<void(Rigidbody&)>> cases = {[](Rigidbody& b) { b.Sleep(); },
                                                              [](Rigidbody& b) { b.SetIsKinematic(true); }};
  for (const auto& set : cases) {
    ResetEverything();
    Build();
    Wall(9.0f);
    body->SetVelocity({100, 0, 0});
    set(*body);
    Platform::Headless::Step(1, c_Step);
    EXPECT_THAT(reader->frames, ::testing::ElementsAre(-2));
  }
}

TEST_F(DontGoThroughThingsTest, WithoutAHitTheCounterIsMinusOneAndASlowBodyKeepsIt) {
  Build();
  body->SetVelocity({100, 0, 0});
  Platform::Headless::Step(1, c_Step);
  Wall(20.0f);
  body->SetPosition({});
  Platform::Headless::Step(1, c_Step);
  body->SetVelocity({std::sqrt(0.0005f), 0, 0});
  Platform::Headless::Step(1, c_Step);
  EXPECT_THAT(reader->frames, ::testing::ElementsAre(-1, 10, 10));
}

TEST_F(DontGoThroughThingsTest, TheCounterAndTheCorrectionFollowTheHitDistance) {
  struct Case {
    std::string name;
    float speed;  // units per second; 100 is 2 units per step
    float ahead;
    bool ccd;
    int frames;
    float correctedX;  // NaN: not moved
  };
  const float notMoved = std::nanf("");
  const std::vector<Case> cases = {
      {"far wall", 100, 9.0f, true, 4, notMoved},
      {"wall crossed in this step, corrected", 100, 1.5f, true, 0, 2.0f - 0.5f - 0.99f * 0.45f},
      {"wall crossed in this step, no correction", 100, 1.5f, false, 0, notMoved},
      {"slow body near a wall", 20, 0.2f, true, 0, notMoved},
      {"slow body further away", 20, 1.0f, true, 2, notMoved},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ResetEverything();
    Build();
    Wall(c.ahead);
    guard->SetCCD(c.ccd);
    body->SetVelocity({c.speed, 0, 0});
    Platform::Headless::Step(1, c_Step);
    ASSERT_EQ(reader->frames.size(), 1u);
    EXPECT_EQ(reader->frames[0], c.frames);
    if (std::isnan(c.correctedX)) {
      EXPECT_EQ(reader->positions[0], Vector3{});
    } else {
      EXPECT_NEAR(reader->positions[0].x, c.correctedX, 1e-5f);
    }
  }
}

TEST_F(DontGoThroughThingsTest, ABodyWithoutAColliderLogsAtInitializeAndMeasuresNothing) {
  Build(false);
  EXPECT_THAT(RQTest::Messages("Error"),
              ::testing::ElementsAre("DontGoThroughThings.Initialize() failed - no collider beside the rigid body"));
  EXPECT_EQ(guard->MinimumExtent(), 0.0f);
  EXPECT_EQ(guard->PartialExtent(), 0.0f);
}

}  // namespace
