// The maps' decorations: the random sparkles on visible, unfound objectives, the spawners with their
// shuffle bag, intervals, global cap and the mended interval of 0, the clones' life time and the
// destroy zones, and the timed game animations.

#include <gmock/gmock.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "game/camera/CameraBound.h"
#include "game/camera/CameraController.h"
#include "game/data/ERoot.h"
#include "game/play/DestroyZone.h"
#include "game/play/Drift.h"
#include "game/play/GameAnimation.h"
#include "game/play/GameManagerComponents.h"
#include "game/play/Spawned.h"
#include "game/play/Spawner.h"
#include "platform/math/QuaternionMath.h"
#include "platform/math/Random.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/render/Collider.h"
#include "platform/ui/SpriteRenderer.h"
#include "tests/game/map/MapTestSupport.h"
#include "tests/support/CaseName.h"

namespace {

using DEZuri::EMap;
using DEZuri::Spawned;
using DEZuri::Spawner;
using Platform::ObjectRef;
using Platform::Vector3;
using ::testing::ElementsAre;
using ::testing::Each;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// Runs the decorations of a map in a headless scene with a fixed frame length, so that times can
// be checked to the frame. A test first writes the sheets with Settings, then loads a map whose
// builder adds the objects in question, then steps frames and looks at the scene. This order
// matters because the decorations take up their settings and fields as the map loads. Sparkles are
// found as effect objects at the scene's root, clones as children of the spawners' common root.
// The game animations need no map and run on a single object.
constexpr float c_Frame = 0.0625f;  // exact in binary

class DecorationsTest : public RQTest::MapTest {
 protected:
  // Calanques and Airport differ in the sparkle column alone, so a difference between the two maps
  // comes from it.
  static constexpr const char* c_LevelDesign =
      R"({"Map":"MapMenu"},{"Map":"Basilique","Tutorial":"TRUE"},)"
      R"({"Map":"Calanques","DisplayRandomInteractiveFX":"TRUE","OrthoSizeBounds":"5,25","StartCamMove":"0.25"},)"
      R"({"Map":"Airport","OrthoSizeBounds":"5,25","StartCamMove":"0.25"})";

  void SetUp() override {
    MapTest::SetUp();
    // A screen half as wide as high makes the view of zoom 10 reach 5 units to the sides and 10 up
    // and down.
    Platform::Headless::SetScreen(1000, 2000);
    StartProgression();
  }

  // Takes "shortest,longest" in seconds; an empty text means there is no range.
  static void Settings(const std::string& sparkleTimes) {
    Sheets(R"({"RandomInteractiveFXTime":")" + sparkleTimes + R"(","RandomInteractiveFXScreenMargin":"0"})",
           c_LevelDesign);
  }

  // The map with a camera at (0, 0) of zoom 10 (view x in [-5, 5], y in [-10, 10]) and what `build` makes.
  static void LoadWithCamera(EMap map, const std::function<void(const ObjectRef&)>& build) {
    LoadMapWith(map, [build](const ObjectRef& root) {
      // The map's bounds are wider than the view, which leaves room for an objective that is on
      // the map but out of sight.
      for (const Vector3 corner : {Vector3{-15, -25, 0}, Vector3{15, 25, 0}}) {
        const ObjectRef marker = Platform::Scene::CreateObject("Bound");
        marker->SetWorldPosition(corner);
        marker->AddScript<DEZuri::CameraBound>();
      }
      const ObjectRef camera = Platform::Scene::CreateObject("MainCamera");
      camera->SetWorldPosition({0, 0, -10});
      camera->AddScript<Platform::Camera>()->SetOrthographic(true);
      camera->AddScript<DEZuri::CameraController>();
      // Runs last, so the builder's objects find the bounds and the camera in place.
      build(root);
    });
  }

  // Steps `seconds` of frames of c_Frame and gives, for each finder effect that appeared, the second
  // at which it appeared and where.
  struct Sparkle {
    // Seconds since the start of Run, in steps of c_Frame; a sparkle in the first frame has
    // 0.0625.
    float at;
    Vector3 where;
  };
  static std::vector<Sparkle> Run(float seconds) {
    std::vector<Sparkle> sparkles;
    // An effect lives for several frames; remembering its id keeps it from being counted again.
    std::set<std::uint64_t> seen;
    // 100 s gives 1600 frames; a part of a frame at the end is cut off.
    const int frames = static_cast<int>(seconds / c_Frame);
    for (int frame = 1; frame <= frames; ++frame) {
      Platform::Headless::Step(1, c_Frame);
      // The insertion stands last in the condition, so ids are noted just for finder effects, and
      // its result is true the first time an id is seen.
      for (const ObjectRef& root : Platform::Scene::RootObjects())
        if (root->GetScript<DEZuri::FxPlayer>() && root->Name().find("InteractiveFinder") != std::string::npos &&
            seen.insert(root->Id()).second)
          sparkles.push_back({static_cast<float>(frame) * c_Frame, root->WorldPosition()});
    }
    return sparkles;
  }

  static std::shared_ptr<DEZuri::RandomInteractiveFX> Sparkles() {
    // Reached through the GameManager, so a map has to be loaded before this is called.
    return DEZuri::GameManager::Instance()->ComponentContainer().GetRQComponent<DEZuri::RandomInteractiveFX>();
  }
};

// --- Sparkles -------------------------------------------------------------------------------------------

TEST_F(DecorationsTest, SparklesComeEveryFourToEightSecondsOnlyOnVisibleUnfoundObjectives) {
  Settings("4,8");
  // Saved before the map loads, so the objective counts as found from the start.
  DEZuri::ProgressionSave::SetObjectiveFound("Calanques", "Objective_Found");
  LoadWithCamera(EMap::Calanques, [](const ObjectRef& root) {
    AddCharacter(root, "Objective_Visible")->GameObject()->SetLocalPosition({1, 2, 0});
    AddCharacter(root, "Objective_Found")->GameObject()->SetLocalPosition({-1, -2, 0});
    // Outside the view, which ends at x = 5 and y = 10.
    AddCharacter(root, "Objective_Far")->GameObject()->SetLocalPosition({12, 20, 0});
    AddObject<DEZuri::InteractiveObjective>(root, "Objective_Untappable", {},
                                            [](DEZuri::HitableObject& h) { h.m_HitableByUser = false; });
  });
  const std::vector<Sparkle> sparkles = Run(100.0f);
  // 100 s at intervals of 8 s give at least 12 sparkles, at 4 s no more than 25; the upper limit
  // leaves one to spare.
  ASSERT_GE(sparkles.size(), 12u);
  ASSERT_LE(sparkles.size(), 26u);
  float last = 0.0f;
  for (const Sparkle& sparkle : sparkles) {
    // Effects are noticed at whole frames, hence the tolerance of one frame on either side. The
    // first gap is measured from the start of Run.
    EXPECT_GE(sparkle.at - last, 4.0f - c_Frame);
    EXPECT_LE(sparkle.at - last, 8.0f + c_Frame);
    EXPECT_EQ(sparkle.where, (Vector3{1, 2, 0})) << "only the visible, unfound, tappable objective";
    last = sparkle.at;
  }
}

TEST_F(DecorationsTest, NoSparkleOnAMapWithoutTheColumnNorWithAnEmptyRange) {
  Settings("4,8");
  LoadWithCamera(EMap::Airport, [](const ObjectRef& root) { AddCharacter(root, "Objective_Visible"); });
  EXPECT_TRUE(Sparkles()->Timer()->IsRunning()) << "the timer runs; the map shows nothing";
  // 30 s hold at least three full intervals of up to 8 s, so a sparkle would have had its chance.
  EXPECT_THAT(Run(30.0f), IsEmpty());
}

TEST_F(DecorationsTest, AnEmptyRangeStartsNoTimerAtAll) {
  Settings("");
  LoadWithCamera(EMap::Calanques, [](const ObjectRef& root) { AddCharacter(root, "Objective_Visible"); });
  EXPECT_FALSE(Sparkles()->Timer()->IsRunning());
  EXPECT_THAT(Run(30.0f), IsEmpty());
}

// The launch settings' switch keeps the sparkles off on a map that shows them.
class PreventedSparklesTest : public DecorationsTest {
 protected:
  void SetUp() override {
    // Skips DecorationsTest::SetUp and its StartProgression, because the settings object needs its
    // own field value here. The screen size and the progression are therefore set up again below.
    RQTest::MapTest::SetUp();
    Platform::Headless::SetScreen(1000, 2000);
    const ObjectRef settings = Platform::Scene::CreateObject("Settings");
    // Loading the map destroys the objects of the scene it leaves; both objects must outlast that.
    Platform::Scene::KeepAcrossLoads(settings);
    Platform::ScriptTypes::AddByName(settings, "DEZuri.DC_Launcher", {{"m_PreventRandomInteractiveFX", true}});
    const ObjectRef progression = Platform::Scene::CreateObject("Progression");
    Platform::Scene::KeepAcrossLoads(progression);
    progression->AddScript<DEZuri::ProgressionSave>();
  }
};

TEST_F(PreventedSparklesTest, NoSparkleWhenTheLaunchSettingsPreventThem) {
  Settings("4,8");
  LoadWithCamera(EMap::Calanques, [](const ObjectRef& root) { AddCharacter(root, "Objective_Visible"); });
  // The map's column asks for sparkles, so it is the launch setting that turns them off.
  EXPECT_FALSE(Sparkles()->ShowParticles());
  EXPECT_THAT(Run(30.0f), IsEmpty());
}

TEST_F(DecorationsTest, CandidatesAreEveryInteractiveOnTheChainOfAVisibleUnfoundObject) {
  Settings("4,8");
  LoadWithCamera(EMap::Calanques, [](const ObjectRef& root) {
    // The lamp can be interacted with itself and also carries an objective, so it is reached in
    // two ways.
    const auto lamp = AddObject<DEZuri::InteractiveActivator>(root, "Lamp");
    AddCharacter(lamp->GameObject(), "Objective_OnLamp")->GameObject()->SetLocalPosition({0, 1, 0});
    AddCharacter(root, "Objective_Hidden")->GameObject()->SetActive(false);
  });
  const auto sparkles = Sparkles();
  // Called directly, so the candidates can be read without waiting for the timer.
  sparkles->RefeshRandomableInteractive();
  std::vector<std::string> names;
  for (const auto& candidate : sparkles->RandomableInteractive()) names.push_back(candidate->GameObject()->Name());
  // Duplicates are kept: the lamp is listed once for itself and once as the parent of its
  // objective. The inactive objective is missing.
  EXPECT_THAT(names, ElementsAre("Lamp", "Objective_OnLamp", "Lamp")) << "the lamp alone, then the chain above";
}

// --- Spawners -------------------------------------------------------------------------------------------

class SpawnerTest : public DecorationsTest {
 protected:
  void SetUp() override {
    DecorationsTest::SetUp();
    // An empty range keeps sparkles out of the spawner tests.
    Settings("");
  }
  // A template below `parent`: a root with a child carrying the sprite (so the collider goes there).
  static ObjectRef AddTemplate(const ObjectRef& parent, const std::string& name) {
    const ObjectRef cloud = Platform::Scene::CreateObject(name, parent);
    Platform::Scene::CreateObject("Sprite", cloud)->AddScript<Platform::SpriteRenderer>()->SetSprite(
        std::make_shared<Platform::UI::Sprite>("Cloud", Platform::Vector2{100, 100}));
    return cloud;
  }
  static Platform::Ref<Spawner> AddSpawner(const ObjectRef& parent, std::vector<ObjectRef> templates, float rate,
                                           float deviation) {
    const ObjectRef object = Platform::Scene::CreateObject("Spawner", parent);
    object->SetLocalPosition({3, 4, 0});
    // The fields are filled in before the script wakes. A spawner that woke without templates
    // would be disabled, as NoTemplatesDisableTheSpawner shows.
    return object->AddScriptPrepared<Spawner>([&](Spawner& s) {
      s.m_SpawnableObjects = templates;
      s.m_SpawnRate = rate;
      s.m_SpawnDeviationPercent = deviation;
      s.m_RotationZ = 90.0f;
    });
  }
  // The clones below "SpawnedRoot", in spawn order, by name.
  static std::vector<std::string> Clones() {
    std::vector<std::string> names;
    // There is no root to look under when nothing has been spawned, and the list is then empty.
    if (const ObjectRef root = Spawner::SpawnedRoot())
      for (const ObjectRef& child : root->Children()) names.push_back(child->Name());
    return names;
  }
};

TEST_F(SpawnerTest, TemplatesArePreparedAndClonesPlacedTurnedAndGathered) {
  ObjectRef cloud;
  Platform::Ref<Spawner> spawner;
  // The builder captures by reference to hand the objects it makes back to the test.
  LoadMapWith(EMap::Calanques, [&](const ObjectRef& root) {
    cloud = AddTemplate(root, "Cloud");
    spawner = AddSpawner(root, {cloud}, 1.0f, 0.0f);
  });
  EXPECT_FALSE(cloud->ActiveSelf());
  EXPECT_EQ(cloud->Layer(), static_cast<int>(DEZuri::ELayer::Spawned));
  EXPECT_EQ(cloud->Children()[0]->Layer(), static_cast<int>(DEZuri::ELayer::Spawned));
  // The template is inactive by now, so the search has to include inactive objects (true).
  const auto collider = cloud->GetScriptInChildren<Platform::Collider>(true);
  ASSERT_TRUE(collider);
  EXPECT_EQ(collider->GameObject()->Name(), "Sprite") << "made on the renderer";
  const auto body = cloud->GetScriptInChildren<Platform::Rigidbody>(true);
  ASSERT_TRUE(body);
  EXPECT_TRUE(body->IsKinematic());

  // An interval of 1 s fills 16 frames and ends in the following one, so 17 frames give exactly
  // one clone.
  Platform::Headless::Step(17, c_Frame);  // 1.0625 s
  ASSERT_THAT(Clones(), ElementsAre("Cloud(Clone)"));
  const ObjectRef clone = Spawner::SpawnedRoot()->Children()[0];
  EXPECT_TRUE(clone->ActiveSelf());
  // The clone appears where the spawner stands, although it hangs below the common root.
  EXPECT_EQ(clone->WorldPosition(), (Vector3{3, 4, 0}));
  const Vector3 euler = Platform::EulerAngles(clone->WorldRotation());
  EXPECT_NEAR(euler.z, 90.0f, 1e-3f);
  EXPECT_EQ(clone->GetScript<Spawned>()->GetSpawner(), spawner);
  EXPECT_EQ(Spawned::SpawnedCount(), 1);
}

TEST_F(SpawnerTest, EachOfThreeTemplatesComesOnceInEveryThreeSpawns) {
  LoadMapWith(EMap::Calanques, [&](const ObjectRef& root) {
    AddSpawner(root, {AddTemplate(root, "A"), AddTemplate(root, "B"), AddTemplate(root, "C")}, 0.5f, 0.0f);
  });
  // 0.5 s are 8 frames plus the one in which the run ends, so 9 frames per spawn and 162 for all
  // 18.
  Platform::Headless::Step(18 * 9, c_Frame);  // 18 spawns: a run of 0.5 s ends in its ninth frame
  const std::vector<std::string> clones = Clones();
  ASSERT_EQ(clones.size(), 18u);
  for (std::size_t cycle = 0; cycle < clones.size(); cycle += 3) {
    std::vector<std::string> three(clones.begin() + static_cast<long>(cycle), clones.begin() + static_cast<long>(cycle) + 3);
    // The order within a cycle is random, so the three names are sorted before the comparison.
    std::sort(three.begin(), three.end());
    EXPECT_THAT(three, ElementsAre("A(Clone)", "B(Clone)", "C(Clone)")) << "cycle " << cycle / 3;
  }
}

TEST_F(SpawnerTest, IntervalsStayWithinTheRateAndItsDeviation) {
  Platform::Ref<Spawner> spawner;
  LoadMapWith(EMap::Calanques, [&](const ObjectRef& root) {
    // A rate of 2 s with a deviation of 0.25 gives intervals from 1.5 s to 2.5 s.
    spawner = AddSpawner(root, {AddTemplate(root, "Cloud")}, 2.0f, 0.25f);
  });
  std::vector<float> intervals;
  // The inner loop ends when a new clone appears, so the cap must allow at least 40 clones. The 40
  // spawns take about 100 s at most, well below the 200 s after which clones are removed.
  for (int spawn = 0; spawn < 40; ++spawn) {
    // Read before stepping: this is the interval now running, and the next start replaces it.
    intervals.push_back(spawner->Timer()->Time());
    while (Clones().size() == static_cast<std::size_t>(spawn)) Platform::Headless::Step(1, c_Frame);
  }
  EXPECT_THAT(intervals, Each(::testing::AllOf(::testing::Ge(1.5f), ::testing::Le(2.5f))));
  const auto [low, high] = std::minmax_element(intervals.begin(), intervals.end());
  // An interval fixed at 2 s would pass the range check above; these two limits ask for real
  // variation.
  EXPECT_LT(*low, 1.8f);
  EXPECT_GT(*high, 2.2f) << "spread over the range";
}

TEST_F(SpawnerTest, AtTheCapSpawnersKeepTheirRhythmButSpawnNothingUntilACloneGoes) {
  std::vector<ObjectRef> others;
  for (int i = 0; i < Spawned::c_MaxSpawnedAllowed; ++i) {
    others.push_back(Platform::Scene::CreateObject("Other"));
    others.back()->AddScript<Spawned>();
  }
  // One of them outlives the load and is the one destroyed later to free a place.
  Platform::Scene::KeepAcrossLoads(others.front());
  Platform::Ref<Spawner> spawner;
  LoadMapWith(EMap::Calanques, [&](const ObjectRef& root) {
    spawner = AddSpawner(root, {AddTemplate(root, "Cloud")}, 1.0f, 0.0f);
  });
  EXPECT_EQ(Spawned::SpawnedCount(), 1) << "the load destroyed the clones of the scene it left";
  // Starts at 1 because the kept object still counts; this fills up to the cap again.
  for (int i = 1; i < Spawned::c_MaxSpawnedAllowed; ++i) {
    const ObjectRef kept = Platform::Scene::CreateObject("Other");
    kept->AddScript<Spawned>();
  }
  ASSERT_FALSE(Spawned::CanSpawn());
  // With 17 frames per interval the ends fall in frames 17 and 34, and both pass without a clone.
  Platform::Headless::Step(40, c_Frame);  // 2.5 s: two ends, no clone
  EXPECT_THAT(Clones(), IsEmpty());
  EXPECT_TRUE(spawner->Timer()->IsRunning());
  Platform::Scene::Destroy(others.front());
  // 40 and 12 frames make 52, just past the third end.
  Platform::Headless::Step(12, c_Frame);  // the third end, at frame 51
  EXPECT_THAT(Clones(), ElementsAre("Cloud(Clone)"));
  // One went and one came, so the count is back at the cap.
  EXPECT_EQ(Spawned::SpawnedCount(), Spawned::c_MaxSpawnedAllowed);
}

TEST_F(SpawnerTest, ACloneWhoseChildColliderEntersADestroyZoneIsDestroyedWhole) {
  ObjectRef zone;
  LoadMapWith(EMap::Calanques, [&](const ObjectRef& root) {
    const ObjectRef cloud = AddTemplate(root, "Cloud");
    cloud->Children()[0]->SetLocalPosition({0, 0, 0});
    // Just the child moves and takes its collider along, while the clone's root stays at the
    // spawner. The whole clone has to go all the same.
    cloud->Children()[0]->AddScript<DEZuri::Drift>()->m_Velocity = {4, 0, 0};
    AddSpawner(root, {cloud}, 1.0f, 0.0f);
    zone = Platform::Scene::CreateObject("Zone", root);
    // 3 units to the right of the spawner at (3, 4); at 4 units a second that takes 0.75 s, or 12
    // frames.
    zone->SetLocalPosition({6, 4, 0});
    zone->AddScript<Platform::BoxCollider>();
    // A child without any script, to show that the zone passes its layer on.
    Platform::Scene::CreateObject("Mark", zone);
    // Added after the collider, because the zone looks for one as it wakes and would otherwise
    // make its own.
    zone->AddScript<DEZuri::DestroyZone>();
  });
  EXPECT_EQ(zone->Layer(), static_cast<int>(DEZuri::ELayer::DestroyZone));
  EXPECT_EQ(zone->Children()[0]->Layer(), static_cast<int>(DEZuri::ELayer::DestroyZone));
  EXPECT_TRUE(zone->GetScript<Platform::Collider>()->IsTrigger());
  Platform::Headless::Step(17, c_Frame);
  ASSERT_EQ(Clones().size(), 1u);
  EXPECT_EQ(Spawned::SpawnedCount(), 1);
  Platform::Headless::Step(12, c_Frame);  // the child drifts 3 units, into the zone
  EXPECT_THAT(Clones(), IsEmpty());
  // The count follows the destruction, which frees a place for the next spawn.
  EXPECT_EQ(Spawned::SpawnedCount(), 0);
  EXPECT_TRUE(Spawner::SpawnedRoot()) << "the root stays";
}

TEST_F(SpawnerTest, AZoneWithoutColliderMakesADefaultOneAndOtherObjectsAreIgnored) {
  ObjectRef zone;
  ObjectRef passer;
  LoadMapWith(EMap::Calanques, [&](const ObjectRef& root) {
    zone = Platform::Scene::CreateObject("Zone", root);
    // No collider is added on purpose, which leads to the error line and the default box checked
    // below.
    zone->AddScript<DEZuri::DestroyZone>();
  });
  EXPECT_THAT(RQTest::Messages("Error"),
              ::testing::Contains("DestroyZone.Awake() failed - there is no collider, creating a default one"));
  const auto box = zone->GetScript<Platform::BoxCollider>();
  ASSERT_TRUE(box);
  EXPECT_TRUE(box->IsTrigger());
  passer = Platform::Scene::CreateObject("Passer");
  passer->AddScript<Platform::BoxCollider>();
  // Without gravity the object doesn't fall away from the zone during the four frames.
  passer->AddScript<Platform::Rigidbody>()->SetUseGravity(false);
  Platform::Headless::Step(4, c_Frame);
  EXPECT_TRUE(passer) << "not on the Spawned layer: left alone";
}

TEST_F(SpawnerTest, ACloneAliveForTwoHundredSecondsIsDestroyedWithAnErrorLine) {
  Platform::Ref<Spawner> spawner;
  LoadMapWith(EMap::Calanques, [&](const ObjectRef& root) {
    // An interval of 150 s keeps further clones away while the first one ages.
    spawner = AddSpawner(root, {AddTemplate(root, "Cloud")}, 150.0f, 0.0f);
  });
  Platform::Headless::Step(1, 150.0f);
  ASSERT_THAT(Clones(), ElementsAre("Cloud(Clone)"));
  Platform::Headless::Step(1, 100.0f);
  EXPECT_THAT(Clones(), ElementsAre("Cloud(Clone)")) << "100 s old";
  // Clears earlier lines, so the exact match below sees just the one about the clone's age.
  Platform::Headless::ClearConsole();
  // Brings the clone's age to 200.5 s, just over the limit. The 200.5 s since the first spawn also
  // exceed the interval of 150 s, hence a new clone in the same frame.
  Platform::Headless::Step(1, 100.5f);
  EXPECT_THAT(RQTest::Messages("Error"),
              ElementsAre("Spawned.Update() - An object has been alive for too long, it's getting deleted "
                          "(Cloud(Clone)). Click this message to find the Spawner"));
  EXPECT_EQ(Spawned::SpawnedCount(), 1) << "the old one went; the spawn of that frame is new";
}

// Mended: an interval of 0 ended inside its start, whose end started it again, without end.
struct IntervalCase {
  std::string name;
  float rate;
  float deviation;
  // Random values handed to the spawner in this order; an empty list queues none.
  std::vector<float> draws;
};

class SpawnerIntervalTest : public SpawnerTest, public ::testing::WithParamInterface<IntervalCase> {};

TEST_P(SpawnerIntervalTest, AnIntervalBelowTheShortestRunIsRaisedToItWithOneWarning) {
  const IntervalCase& c = GetParam();
  // Queued before the load, because the spawner starts its timer and draws its first interval
  // while the map loads.
  Platform::Headless::QueueRandomFloats(c.draws);
  Platform::Ref<Spawner> spawner;
  LoadMapWith(EMap::Calanques, [&](const ObjectRef& root) {
    spawner = AddSpawner(root, {AddTemplate(root, "Cloud")}, c.rate, c.deviation);
  });
  EXPECT_FLOAT_EQ(spawner->Timer()->Time(), RQTools::RQTimer::c_MinimumTime);
  // Taken after the load, so spawns that already happened during it don't count.
  const std::size_t before = Clones().size();
  Platform::Headless::Step(3, c_Frame);
  EXPECT_EQ(Clones().size(), before + 3) << "one per frame, none twice in one";
  std::vector<std::string> warnings = RQTest::Messages("Warning");
  // Several intervals were raised by now, yet the warning comes just once.
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_THAT(warnings[0], HasSubstr("Spawner.StartTimer() - Spawner: a spawn interval of"));
}

// RateZero gives an interval of 0 directly. FullDeviation allows 0 to 2 s, and a draw of 0 picks
// the lower end: 1 s less 100 % is 0. Twelve draws are queued so that the restarts in the test get
// the lower end too.
INSTANTIATE_TEST_SUITE_P(Cases, SpawnerIntervalTest,
                         ::testing::Values(IntervalCase{"RateZero", 0.0f, 0.0f, {}},
                                           IntervalCase{"FullDeviation", 1.0f, 1.0f, std::vector<float>(12, 0.0f)}),
                         RQTest::CaseName());

TEST_F(SpawnerTest, NoTemplatesDisableTheSpawner) {
  Platform::Ref<Spawner> spawner;
  LoadMapWith(EMap::Calanques, [&](const ObjectRef& root) { spawner = AddSpawner(root, {}, 1.0f, 0.0f); });
  // An empty list is noticed at the start: the script is switched off and no timer is made.
  EXPECT_FALSE(spawner->Enabled());
  EXPECT_FALSE(spawner->Timer());
  // Longer than the 17 frames that one interval of 1 s would need.
  Platform::Headless::Step(20, c_Frame);
  EXPECT_FALSE(Spawner::SpawnedRoot());
}

// --- Game animations ------------------------------------------------------------------------------------

class Fade : public DEZuri::GameAnimation {
 public:
  // Records each value it is given, repeats included, so the tests can count the calls.
  void SetAnimationValue(float t) override { values.push_back(t); }
  // Notes whether the object is still active at this moment, which shows that the end is reported
  // before the object is hidden.
  void OnAnimationEnd() override { ended = GameObject()->ActiveSelf(); }
  std::vector<float> values;
  bool ended = false;
};

TEST_F(DecorationsTest, AGameAnimationRunsAtStartThenHidesItsObjectAndRaisesOnEnd) {
  Settings("");
  const ObjectRef object = Platform::Scene::CreateObject("Animated");
  int ends = 0;
  // Prepared before the script wakes, because both start and hiding are decided by these fields.
  const auto fade = object->AddScriptPrepared<Fade>([&](Fade& f) {
    f.m_AnimateAtStart = true;
    f.m_DeactivateAtAwake = false;
    f.m_AnimationTime = 0.5f;
    f.SetOnEnd([&ends] { ++ends; });
  });
  EXPECT_TRUE(object->ActiveSelf());
  EXPECT_TRUE(fade->IsAnimating());
  // A second start during a run is refused and leaves the run as it is.
  EXPECT_FALSE(fade->StartAnimation()) << "it runs";
  Platform::Headless::Step(8, c_Frame);  // 0.5 s: the value reaches 1; the run ends in the next frame
  EXPECT_EQ(ends, 0);
  Platform::Headless::Step(1, c_Frame);
  EXPECT_EQ(ends, 1);
  EXPECT_TRUE(fade->ended) << "OnAnimationEnd before the hiding";
  EXPECT_FALSE(object->ActiveSelf());
  // One value at the start, eight from 0.125 to 1 in steps of 0.0625 / 0.5, and another 1 in the
  // frame that ends the run.
  ASSERT_EQ(fade->values.size(), 10u);
  EXPECT_FLOAT_EQ(fade->values.front(), 0.0f) << "the start";
  EXPECT_FLOAT_EQ(fade->values[1], 0.125f);
  EXPECT_FLOAT_EQ(fade->values.back(), 1.0f);
  EXPECT_TRUE(std::is_sorted(fade->values.begin(), fade->values.end()));
}

TEST_F(DecorationsTest, AGameAnimationHiddenAtItsWakeWaitsForItsObject) {
  Settings("");
  const ObjectRef object = Platform::Scene::CreateObject("Animated");
  const auto fade = object->AddScriptPrepared<Fade>([](Fade& f) { f.m_AnimationTime = 0.25f; });
  EXPECT_FALSE(object->ActiveSelf()) << "m_DeactivateAtAwake";
  // Starting works on an inactive object and sets the value 0 at once, but time doesn't pass for
  // it yet.
  EXPECT_TRUE(fade->StartAnimation());
  Platform::Headless::Step(8, c_Frame);
  EXPECT_THAT(fade->values, ElementsAre(0.0f)) << "the timer advances only while the object is active";
  object->SetActive(true);
  // 0.25 s are four frames, and the fifth ends the run and hides the object again.
  Platform::Headless::Step(5, c_Frame);
  EXPECT_FALSE(object->ActiveSelf());
  EXPECT_FLOAT_EQ(fade->values.back(), 1.0f);
  EXPECT_TRUE(fade->StartAnimation()) << "ended: it may run again";
}

}  // namespace
