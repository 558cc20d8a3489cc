// Particle systems playing for their scaled duration or in a loop, recorded by the backend; sprite
// renderers covering their sprite in world units; sphere and capsule bounds; box colliders taking a
// renderer's bounds; the sprite data asset; scripts looked up on an object and its ancestors.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/content/ContentFile.h"
#include "platform/content/ScriptTypes.h"
#include "platform/physics/Physics.h"
#include "platform/render/Collider.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RoundColliders.h"
#include "platform/ui/SpriteRenderer.h"
#include "tests/platform/PlatformTest.h"

namespace PlatformTests {
namespace {

using Platform::Bounds;
using Platform::ObjectRef;
using Platform::ParticleSystem;
using Platform::Scene;
using Platform::Vector3;

// Checks scripts through the objects that carry them: a test creates an object in the scene, adds
// a script, steps frames where time matters, and compares what the script reports with worked
// values. Settings that must be in place before a script wakes go in through a prepare callback or
// as named fields, because a system left at its defaults starts playing as it wakes. Playback is
// also checked from outside, through the plays and stops that the headless backend records under
// the object's name. The ray cases share one scene of a ball and a pill and vary just the ray and
// the expected distance.
class ParticlesAndShapesTest : public PlatformTest {};

// (plays, stops) in the backend's record for one object.
std::vector<bool> PlaysOf(const std::string& name) {
  std::vector<bool> plays;
  // The backend keeps one list for all objects, so it is filtered by name; the order of the
  // records is kept, and an object that never played or stopped gives an empty list.
  for (const auto& record : Platform::Headless::Particles())
    if (record.ObjectName == name) plays.push_back(record.Play);
  return plays;
}

TEST_F(ParticlesAndShapesTest, AOnceSystemPlaysForItsScaledDurationALoopingOneUntilStopped) {
  ObjectRef burst = Scene::CreateObject("Burst");
  // The loop flag is cleared in the prepare callback, so it already holds when the system wakes
  // and starts playing.
  auto once = burst->AddScriptPrepared<ParticleSystem>([](ParticleSystem& system) { system.SetLoop(false); });
  EXPECT_TRUE(once->IsPlaying());  // plays on wake
  Platform::Headless::FrameSettings half;
  // Each frame advances the system by 0.25 * 2 = 0.5 s. With the default duration of 1 s it is
  // halfway after the first step and finished after the second, which a system ignoring the time
  // scale would not be.
  half.UnscaledDelta = 0.25f;
  half.TimeScale = 2.0f;  // 0.5 s of scaled time per frame
  Platform::Headless::Step(half);
  EXPECT_TRUE(once->IsPlaying());
  Platform::Headless::Step(half);
  EXPECT_FALSE(once->IsPlaying());

  ObjectRef rain = Scene::CreateObject("Rain");
  auto loop = rain->AddScript<ParticleSystem>();
  // Ten steps of 0.5 s run far past the 1 s default duration, so a system that still plays here
  // must have looped.
  Platform::Headless::Step(10, 0.5f);
  EXPECT_TRUE(loop->IsPlaying());
  loop->Stop();
  loop->Stop();  // a second stop is no change
  EXPECT_FALSE(loop->IsPlaying());
  // The stop in this record comes from the system itself when its time ran out; the test never
  // calls Stop on it.
  EXPECT_EQ(PlaysOf("Burst"), (std::vector<bool>{true, false}));
  // Looping leaves no extra plays in the record, and the two Stop calls leave a single false,
  // since only a change of state is recorded.
  EXPECT_EQ(PlaysOf("Rain"), (std::vector<bool>{true, false}));
}

TEST_F(ParticlesAndShapesTest, ASystemThatDoesNotPlayOnWakeWaitsForPlay) {
  ObjectRef burst = Scene::CreateObject("Burst");
  // Clearing the flag after the script was added would be too late, as the wake would already have
  // started the system.
  auto system = burst->AddScriptPrepared<ParticleSystem>([](ParticleSystem& s) { s.SetPlayOnWake(false); });
  EXPECT_FALSE(system->IsPlaying());
  // Not playing on wake leaves no record at all, not even a stop.
  EXPECT_TRUE(PlaysOf("Burst").empty());
  system->Play();
  EXPECT_TRUE(system->IsPlaying());
  // Pins the default duration of 1 s, on which the frame counts of the test above depend.
  EXPECT_EQ(system->Duration(), 1.0f);
}

TEST_F(ParticlesAndShapesTest, ASpriteRendererCoversItsSpriteInWorldUnitsFlatInZ) {
  ObjectRef object = Scene::CreateObject("Character");
  auto renderer = object->AddScript<Platform::SpriteRenderer>();
  // Without a sprite the renderer reports empty bounds instead of failing.
  EXPECT_EQ(renderer->LocalBounds(), Bounds{});
  renderer->SetSprite(std::make_shared<Platform::UI::Sprite>("Face", Platform::Vector2{200.0f, 50.0f}));
  // Bounds hold a centre and half sizes. At the default 100 pixels per unit, 200 x 50 pixels are 2
  // x 0.5 units, so the half sizes are 1 and 0.25.
  EXPECT_EQ(renderer->LocalBounds(), (Bounds{{}, {1.0f, 0.25f, 0.0f}}));
  // The last argument is the pixels per unit. Halving it to 50 doubles the same sprite to 4 x 1
  // units, and the bounds must follow the newly set sprite.
  renderer->SetSprite(std::make_shared<Platform::UI::Sprite>("Face", Platform::Vector2{200.0f, 50.0f}, nullptr, 50.0f));
  EXPECT_EQ(renderer->LocalBounds(), (Bounds{{}, {2.0f, 0.5f, 0.0f}}));

  // A box collider added to the drawn object takes the drawing's box; elsewhere the unit cube.
  auto box = object->AddScript<Platform::BoxCollider>();
  // A collider's size is the full extent, twice the half sizes above: 2 * 2 = 4 and 2 * 0.5 = 1.
  // The depth stays 0 because the drawing is flat.
  EXPECT_EQ(box->Size(), (Vector3{4.0f, 1.0f, 0.0f}));
  EXPECT_EQ(Scene::CreateObject("Bare")->AddScript<Platform::BoxCollider>()->Size(), Vector3::One);
}

TEST_F(ParticlesAndShapesTest, SphereAndCapsuleBoundsFollowThePlacement) {
  ObjectRef object = Scene::CreateObject("Round");
  object->SetLocalPosition({1.0f, 2.0f, 3.0f});
  // A sphere stays round under an uneven scale: it takes the largest factor by absolute value,
  // here |-3| = 3, so its radius becomes 0.5 * 3 = 1.5 on all axes. The negative sign must not
  // turn the bounds inside out.
  object->SetLocalScale({1.0f, -3.0f, 2.0f});
  auto sphere = object->AddScript<Platform::SphereCollider>();
  EXPECT_EQ(sphere->Radius(), 0.5f);
  EXPECT_EQ(sphere->WorldBounds(), (Bounds{{1.0f, 2.0f, 3.0f}, {1.5f, 1.5f, 1.5f}}));
  ObjectRef upright = Scene::CreateObject("Upright");
  auto capsule = upright->AddScript<Platform::CapsuleCollider>();
  // The half sizes show the defaults: radius 0.5 and a full height of 2 along y, caps included.
  EXPECT_EQ(capsule->WorldBounds(), (Bounds{{}, {0.5f, 1.0f, 0.5f}}));
  // A height of 0.2 is less than twice the radius, 1, so the half height stops at the radius 0.5
  // instead of shrinking to 0.1.
  capsule->SetHeight(0.2f);  // shorter than its two caps: a sphere
  EXPECT_EQ(capsule->WorldBounds(), (Bounds{{}, {0.5f, 0.5f, 0.5f}}));
}

TEST_F(ParticlesAndShapesTest, TheSpriteAssetGivesItsSizeAndPixelsPerUnit) {
  std::string fault;
  auto read = Platform::ContentFile::ReadAsset(
      R"({"type": "Platform.UI.Sprite", "fields": {"m_Size": {"vector2": [64, 32]}}})", fault);
  // The reader returns a general asset pointer. The cast gives null both for a failed read and for
  // an asset of another type, and the assertion then prints the fault.
  auto sprite = std::dynamic_pointer_cast<Platform::UI::Sprite>(read);
  ASSERT_TRUE(sprite) << fault;
  EXPECT_EQ(sprite->Size(), (Platform::Vector2{64.0f, 32.0f}));
  // The asset text names just the size, so the remaining fields must keep their defaults: 100
  // pixels per unit and no texture.
  EXPECT_EQ(sprite->PixelsPerUnit(), 100.0f);
  EXPECT_EQ(sprite->TexturePath(), "");
  EXPECT_FALSE(sprite->Texture());
  // Each text spoils a single field: pixels per unit of zero, a negative size, a field the sprite
  // does not accept in this form, and three unusable texture values. Such a field must refuse the
  // whole asset rather than fall back to a default.
  for (const char* text : {R"({"type": "Platform.UI.Sprite", "fields": {"m_PixelsPerUnit": {"double": 0}}})",
                           R"({"type": "Platform.UI.Sprite", "fields": {"m_Size": {"vector2": [-1, 2]}}})",
                           R"({"type": "Platform.UI.Sprite", "fields": {"m_Colour": {"bool": true}}})",
                           R"({"type": "Platform.UI.Sprite", "fields": {"m_Texture": {"string": "../Star"}}})",
                           R"({"type": "Platform.UI.Sprite", "fields": {"m_Texture": {"string": ""}}})",
                           R"({"type": "Platform.UI.Sprite", "fields": {"m_Texture": {"int": 3}}})"}) {
    // Cleared on each round, so that a message left by the previous text cannot satisfy the check
    // below.
    fault.clear();
    EXPECT_FALSE(Platform::ContentFile::ReadAsset(text, fault)) << text;
    EXPECT_FALSE(fault.empty());
  }
  // The reader comes back after every reset.
  Platform::Headless::Reset();
  // A whole number is accepted for the pixels per unit as well, although the refused text above
  // writes it as a double.
  EXPECT_TRUE(Platform::ContentFile::ReadAsset(
      R"({"type": "Platform.UI.Sprite", "fields": {"m_PixelsPerUnit": {"int": 32}}})", fault));
}

TEST_F(ParticlesAndShapesTest, ScriptsInParentComeNearestFirstActiveOnesUnlessAsked) {
  ObjectRef top = Scene::CreateObject("Top");
  ObjectRef middle = Scene::CreateObject("Middle", top);
  ObjectRef leaf = Scene::CreateObject("Leaf", middle);
  auto topSystem = top->AddScript<ParticleSystem>();
  auto middleSystem = middle->AddScript<ParticleSystem>();
  // Two scripts of the same type on one object are both found, in the order they were added.
  auto leafFirst = leaf->AddScript<ParticleSystem>();
  auto leafSecond = leaf->AddScript<ParticleSystem>();
  // Comparing ids checks identity and order together, as the four systems are otherwise alike.
  const auto ids = [](const std::vector<Platform::Ref<ParticleSystem>>& found) {
    std::vector<std::uint64_t> out;
    for (const auto& ref : found) out.push_back(ref.Id());
    return out;
  };
  EXPECT_EQ(ids(leaf->GetScriptsInParent<ParticleSystem>()),
            (std::vector<std::uint64_t>{leafFirst.Id(), leafSecond.Id(), middleSystem.Id(), topSystem.Id()}));
  // Switching off the middle object also takes the leaf out of the active set, because the leaf
  // hangs below it. Its two systems and the middle one drop out, which leaves the top one.
  middle->SetActive(false);
  EXPECT_EQ(ids(leaf->GetScriptsInParent<ParticleSystem>()), (std::vector<std::uint64_t>{topSystem.Id()}));
  // Passing true includes scripts on inactive objects, so all four are back.
  EXPECT_EQ(ids(leaf->GetScriptsInParent<ParticleSystem>(true)).size(), 4u);
}

TEST_F(ParticlesAndShapesTest, TheNewPlatformTypesAreRegisteredWithTheirFields) {
  for (const char* name : {"Platform.ParticleSystem", "Platform.SphereCollider", "Platform.CapsuleCollider",
                           "Platform.SpriteRenderer"})
    EXPECT_TRUE(Platform::ScriptTypes::Find(name)) << name;
  ObjectRef object = Scene::CreateObject("Fx");
  // The fields are set by their registered names before the script wakes; otherwise m_PlayOnWake
  // would have no effect and the last check would find the system playing.
  Platform::ScriptTypes::AddByName(
      object, "Platform.ParticleSystem", {{"m_Duration", 2.5}, {"m_Loop", false}, {"m_PlayOnWake", false}});
  auto system = object->GetScript<ParticleSystem>();
  ASSERT_TRUE(system);
  EXPECT_EQ(system->Duration(), 2.5f);
  EXPECT_FALSE(system->Loop());
  EXPECT_FALSE(system->IsPlaying());
}

}  // namespace
}  // namespace PlatformTests

namespace PlatformTests {
namespace {

struct RayCase {
  // Becomes the suffix of the test's name, so it must be unique in the table and hold just
  // letters, digits and underscores.
  std::string Name;
  Platform::Vector3 Origin;
  // The directions in the table have length 1, so the hit distance is in world units.
  Platform::Vector3 Direction;
  float Distance;  // negative: no hit
};

class RoundRaycastTest : public PlatformTest, public ::testing::WithParamInterface<RayCase> {};

// A sphere of radius 1 (0.5 scaled 2) at (0, 0, 5) and a capsule at (10, 0, 5): radius 0.5, height 3
// along y, so its caps' centres at y = -1 and 1.
TEST_P(RoundRaycastTest, RaysHitSpheresAndCapsulesWhereTheyEnter) {
  const RayCase& c = GetParam();
  ObjectRef ball = Platform::Scene::CreateObject("Ball");
  ball->SetLocalPosition({0, 0, 5});
  ball->SetLocalScale({2, 2, 2});
  ball->AddScript<Platform::SphereCollider>();
  ObjectRef pill = Platform::Scene::CreateObject("Pill");
  pill->SetLocalPosition({10, 0, 5});
  pill->AddScriptPrepared<Platform::CapsuleCollider>([](Platform::CapsuleCollider& capsule) { capsule.SetHeight(3); });
  // The two shapes stand 10 units apart in x, so a ray aimed at one cannot meet the other, and a
  // single scene serves all the cases.
  const auto hit = Platform::Physics::Raycast(c.Origin, c.Direction);
  if (c.Distance < 0.0f) {
    EXPECT_FALSE(hit.has_value());
    return;
  }
  ASSERT_TRUE(hit.has_value());
  // The tolerance covers rounding in the square roots behind the off-centre hits.
  EXPECT_NEAR(hit->distance, c.Distance, 1e-4f);
}

// Off the axis, the entry point moves back by a square root. SphereOffCentre passes 0.6 from the
// centre: sqrt(1 - 0.36) = 0.8, so 5 - 0.8 = 4.2. CapsuleCapEdge passes 0.3 above the cap's centre
// at y = 1: sqrt(0.25 - 0.09) = 0.4, so 4.6. CapsuleFromAbove meets the top at y = 1.5, 3.5 below
// its origin. A ray that starts inside a shape does not hit it, while one starting on the surface
// and pointing inwards hits at 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, RoundRaycastTest,
    ::testing::Values(RayCase{"SphereFront", {0, 0, 0}, {0, 0, 1}, 4.0f},
                      RayCase{"SphereOffCentre", {0, 0.6f, 0}, {0, 0, 1}, 5.0f - 0.8f},
                      RayCase{"SphereMissed", {0, 1.5f, 0}, {0, 0, 1}, -1.0f},
                      RayCase{"SphereBehind", {0, 0, 10}, {0, 0, 1}, -1.0f},
                      RayCase{"InsideTheSphere", {0, 0, 5}, {0, 0, 1}, -1.0f},
                      RayCase{"CapsuleSide", {10, 0.5f, 0}, {0, 0, 1}, 4.5f},
                      RayCase{"InsideTheCapsulesCap", {10, 1.2f, 5}, {0, -1, 0}, -1.0f},
                      RayCase{"CapsuleCapSurface", {10, 1.5f, 5}, {0, -1, 0}, 0.0f},
                      RayCase{"CapsuleFromAbove", {10, 5, 5}, {0, -1, 0}, 3.5f},
                      RayCase{"CapsuleCapEdge", {10, 1.3f, 0}, {0, 0, 1}, 5.0f - 0.4f},
                      RayCase{"CapsuleMissed", {10.6f, 0, 0}, {0, 0, 1}, -1.0f}),
    [](const auto& testInfo) { return testInfo.param.Name; });

}  // namespace
}  // namespace PlatformTests
