// Tappable objects: the post-animation hits 0.2 s of unscaled time after the tap, a second tap during
// the bump, the feedback-sound rule, collider enlargement (a collider of no size kept), the automatic
// hit and its cancel, the chain taken at the start, the group operations and their lines.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/data/ERoot.h"
#include "game/map/ComponentHelper.h"
#include "game/map/ProgressionSave.h"
#include "platform/render/RoundColliders.h"
#include "platform/ui/SpriteRenderer.h"
#include "tests/game/map/MapTestSupport.h"

namespace {

using DEZuri::EMap;
using DEZuri::HitableObject;
using DEZuri::InteractiveObject;
using Platform::ObjectRef;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// An interactive object that notes its hits.
class Probe : public InteractiveObject {
 public:
  // The base class handles the hit first, then the name is noted, and the callback runs last. A
  // callback that destroys objects therefore finds this hit already in the list.
  void OnHit(bool restore) override {
    InteractiveObject::OnHit(restore);
    hits.push_back(Name() + (restore ? " restore" : ""));
    if (onHit) onHit();
  }
  // Lets a test choose whether this object counts as one that brings its own sound.
  bool PlaysOwnSound() const noexcept override { return ownSound; }
  // Shared by all probes, so that it shows the order of hits across objects and outlives a
  // destroyed probe. It has to be emptied between tests.
  static inline std::vector<std::string> hits;
  // Optional: an empty function is skipped by OnHit.
  std::function<void()> onHit;
  bool ownSound = false;
};

class HitableObjectFixture : public RQTest::MapTest {
 protected:
  void SetUp() override {
    MapTest::SetUp();
    // The list is static and would otherwise carry the hits of the previous test into this one.
    Probe::hits.clear();
  }
};

TEST_F(HitableObjectFixture, PostAnimationHitsComeAfterTheBumpOfUnscaledTimeAndASecondTapAddsNone) {
  LoadMapWith(EMap::Calanques, [](const ObjectRef& map) {
    const auto later = AddObject<Probe>(map, "Later");
    // The object now carries two probes of the same name. This one does not wait for the animation
    // and is hit by the tap itself; the first one keeps the default and is hit after the bump.
    later->GameObject()->AddScriptPrepared<Probe>([](Probe& p) { p.m_ApplyPostAnimation = false; });
  });
  const ObjectRef object = Platform::Scene::Find("Later");
  RQTest::ClearSounds();
  object->GetScript<HitableObject>()->OnHit(object, false);
  EXPECT_THAT(Probe::hits, ElementsAre("Later"));  // the pre-animation one, at once
  EXPECT_THAT(Sounds(), ElementsAre("ActionInProgress@1.0"));
  Platform::Headless::FrameSettings frozen;
  // Six frames of 1/60 s are 0.1 s, which is half of the bump.
  frozen.Frames = 6;
  frozen.UnscaledDelta = 1.0f / 60;
  frozen.TimeScale = 0.0f;  // the bump counts unscaled time
  Platform::Headless::Step(frozen);
  // The second tap hits the immediate probe again and plays the sound again, but must neither
  // restart the bump nor queue a second late hit.
  object->GetScript<HitableObject>()->OnHit(object, false);  // during the bump
  EXPECT_THAT(Probe::hits, ElementsAre("Later", "Later"));
  EXPECT_THAT(Sounds(), ElementsAre("ActionInProgress@1.0", "ActionInProgress@1.0"));
  // Eleven frames in all, 11/60 or about 0.183 s, are still short of 0.2 s.
  frozen.Frames = 5;
  Platform::Headless::Step(frozen);  // 0.18 s
  EXPECT_EQ(Probe::hits.size(), 2u);
  // Fourteen frames in all are about 0.233 s. A bump restarted by the second tap would only be at
  // 0.133 s here, and the third hit would be missing.
  frozen.Frames = 3;
  Platform::Headless::Step(frozen);
  EXPECT_THAT(Probe::hits, ElementsAre("Later", "Later", "Later"));  // one post-animation hit only
  // Another half second leaves time for a late hit of the second tap, had one been queued.
  frozen.Frames = 30;
  Platform::Headless::Step(frozen);
  EXPECT_EQ(Probe::hits.size(), 3u);
}

TEST_F(HitableObjectFixture, ARestoreHitsEverythingAtOnceWithoutBumpOrSound) {
  LoadMapWith(EMap::Calanques, [](const ObjectRef& map) {
    AddObject<Probe>(map, "Chest");
    AddObject<Probe>(map, "Skipped")->m_ApplyOnRestore = false;
  });
  RQTest::ClearSounds();
  // No frame is stepped after the restore, so a hit that still waited for the bump would be
  // missing from the list.
  Platform::Scene::Find("Chest")->GetScript<HitableObject>()->Restore();
  Platform::Scene::Find("Skipped")->GetScript<HitableObject>()->Restore();
  EXPECT_THAT(Probe::hits, ElementsAre("Chest restore"));
  EXPECT_THAT(Sounds(), IsEmpty());
}

TEST_F(HitableObjectFixture, TheFeedbackSoundPlaysOnlyWhenNoObjectOnTheChainPlaysItsOwn) {
  struct Case {
    std::string name;
    bool withProbe;
    bool ownSound;
    bool expected;
  };
  // The probe sits on the parent and not on the tapped child, so the rule has to look up the whole
  // chain. Bare has no interactive object at all and still gets the feedback sound.
  for (const Case& c : {Case{"Decoration", true, false, true}, Case{"Bare", false, false, true},
                        Case{"Objective", true, true, false}}) {
    SCOPED_TRACE(c.name);
    // Each case needs a scene of its own. The first TearDown closes the SetUp that GoogleTest ran,
    // and the last SetUp here is closed by GoogleTest's own TearDown, so the calls stay paired.
    TearDown();
    SetUp();
    Probe::hits.clear();
    LoadMapWith(EMap::Calanques, [&c](const ObjectRef& map) {
      const ObjectRef parent = Platform::Scene::CreateObject("Parent", map);
      if (c.withProbe) parent->AddScriptPrepared<Probe>([&c](Probe& p) { p.ownSound = c.ownSound; });
      const ObjectRef child = Platform::Scene::CreateObject(c.name, parent);
      child->AddScript<HitableObject>();
      child->AddScript<Platform::BoxCollider>();
    });
    // Cleared after loading, so that only the tap can fill the list.
    RQTest::ClearSounds();
    const ObjectRef object = Platform::Scene::Find(c.name);
    object->GetScript<HitableObject>()->OnHit(object, false);
    EXPECT_EQ(!Sounds().empty(), c.expected);
  }
}

TEST_F(HitableObjectFixture, CollidersGrowToColliderSizeMinAndOneOfNoSizeIsKept) {
  Sheets(R"({"ColliderSizeMin":"2"})");
  struct Case {
    std::string name;
    float size;  // of the cube's side; the size vector's length is side x sqrt(3)
    float expected;
  };
  // A cube of side s has a size vector of length s x sqrt(3). Dividing by the root makes the
  // lengths 0.5 and 3, which are easy to hold against the minimum of 2.
  const float root3 = std::sqrt(3.0f);
  LoadMapWith(EMap::Calanques, [root3](const ObjectRef& map) {
    for (const auto& [name, side] : {std::pair{"Small", 0.5f / root3}, std::pair{"Large", 3.0f / root3},
                                      std::pair{"Flat", 0.0f}}) {
      const ObjectRef object = Platform::Scene::CreateObject(name, map);
      object->AddScript<HitableObject>();
      object->AddScriptPrepared<Platform::BoxCollider>(
          [side](Platform::BoxCollider& box) { box.SetSize({side, side, side}); });
    }
    const ObjectRef ball = Platform::Scene::CreateObject("Ball", map);
    ball->AddScript<HitableObject>();
    // A radius of half the small cube's side gives bounds of the same size, length 0.5, so the
    // ball must grow by the same factor 2 / 0.5 = 4.
    ball->AddScriptPrepared<Platform::SphereCollider>([root3](Platform::SphereCollider& s) { s.SetRadius(0.5f / root3 / 2); });
  });
  const auto side = [](const char* name) {
    return Platform::Scene::Find(name)->GetScript<Platform::BoxCollider>()->Size().x;
  };
  EXPECT_NEAR(side("Small"), 4.0f * 0.5f / root3, 1e-5f);  // grown four times
  EXPECT_NEAR(side("Large"), 3.0f / root3, 1e-5f);         // kept
  EXPECT_EQ(side("Flat"), 0.0f);                           // no size: kept, no division by it
  EXPECT_NEAR(Platform::Scene::Find("Ball")->GetScript<Platform::SphereCollider>()->Radius(), 4.0f * 0.25f / root3,
              1e-5f);
  // Skipping the enlargement must not skip the rest of the setup: the object still gets its layer.
  EXPECT_EQ(Platform::Scene::Find("Flat")->Layer(), static_cast<int>(DEZuri::ELayer::Interactive));
}

TEST_F(HitableObjectFixture, AColliderIsMadeOnTheRendererOrReportedMissing) {
  LoadMapWith(EMap::Calanques, [](const ObjectRef& map) {
    const ObjectRef drawn = Platform::Scene::CreateObject("Drawn", map);
    drawn->AddScript<HitableObject>();
    // The object has a sprite but no collider, so one has to be made from the drawn size: 300 by
    // 100 pixels become 3 by 1 units, with no depth.
    drawn->AddScriptPrepared<Platform::SpriteRenderer>([](Platform::SpriteRenderer& r) {
      r.SetSprite(std::make_shared<Platform::UI::Sprite>("S", Platform::Vector2{300, 100}));
    });
    // With neither a collider nor a renderer there is nothing to take a size from, so the object
    // ends up in the error line checked below.
    Platform::Scene::CreateObject("Nothing", map)->AddScript<HitableObject>();
  });
  const auto drawn = Platform::Scene::Find("Drawn")->GetScript<HitableObject>();
  ASSERT_TRUE(drawn->GetCollider());
  EXPECT_EQ(drawn->GetCollider()->WorldBounds().Size(), (Platform::Vector3{3, 1, 0}));
  EXPECT_THAT(EngineErrors(),
              ::testing::Contains("ColliderHelper.FindOrCreateInChildren() - No collider on this GameObject (Nothing)"));
}

TEST_F(HitableObjectFixture, TheAutomaticHitComesAfterItsTimeUnlessATapCameFirst) {
  LoadMapWith(EMap::Calanques, [](const ObjectRef& map) {
    AddObject<Probe>(map, "Self", {}, [](HitableObject& h) {
      h.m_AutoHitTime = 2.0f;
      // Without an animation there is no bump to wait for, so the hit is noted as soon as the two
      // seconds are over.
      h.m_OnHitAnimation = DEZuri::EAnimation::None;
    });
    AddObject<Probe>(map, "Tapped", {}, [](HitableObject& h) { h.m_AutoHitTime = 2.0f; });
  });
  Platform::Headless::Step(10, 0.1f);
  // One second has passed, half of the waiting time, so the tap comes before the automatic hit and
  // cancels it.
  Tap(Platform::Scene::Find("Tapped"));
  EXPECT_THAT(Probe::hits, ElementsAre("Tapped"));
  Platform::Headless::Step(10, 0.1f);
  EXPECT_THAT(Probe::hits, ElementsAre("Tapped", "Self"));
  // Three more seconds show that the automatic hit does not repeat and that the tapped object's
  // own one never comes.
  Platform::Headless::Step(30, 0.1f);
  EXPECT_EQ(Probe::hits.size(), 2u);
}

// A hit that destroys an object further up the chain: the chain was taken at the start, the destroyed
// one is skipped.
TEST_F(HitableObjectFixture, TheChainIsTakenAtTheStartAndADestroyedObjectIsSkipped) {
  LoadMapWith(EMap::Calanques, [](const ObjectRef& map) {
    const ObjectRef top = Platform::Scene::CreateObject("Top", map);
    top->AddScript<Probe>();
    const ObjectRef middle = Platform::Scene::CreateObject("Middle", top);
    middle->AddScript<Probe>();
    // With no animation the whole chain is hit within the one OnHit call, so no frame has to be
    // stepped.
    const auto leaf = AddObject<Probe>(middle, "Leaf", {}, [](HitableObject& h) {
      h.m_OnHitAnimation = DEZuri::EAnimation::None;
    });
    // Only the probe script is destroyed, not its object, so Top remains the parent further up.
    // The leaf does this during its own hit, before the chain reaches Middle.
    leaf->onHit = [middle] { Platform::Scene::DestroyImmediate(middle->GetScript<Probe>()); };
  });
  const ObjectRef leaf = Platform::Scene::Find("Leaf");
  std::vector<std::string> raised;
  // The event is recorded beside the probes' own notes, since a destroyed object must be left out
  // of both.
  HitableObject::OnInteractiveHit().Subscribe([&raised](InteractiveObject& o, bool) { raised.push_back(o.Name()); });
  leaf->GetScript<HitableObject>()->OnHit(leaf, false);
  EXPECT_THAT(Probe::hits, ElementsAre("Leaf", "Top"));
  EXPECT_THAT(raised, ElementsAre("Leaf", "Top"));
}

// --- Groups -----------------------------------------------------------------------------------------------

TEST_F(HitableObjectFixture, GroupOperationsSaveGlideAndHitWithTheirLines) {
  // The progression has to exist before PreSaveGroup can mark an objective as found in it.
  StartProgression();
  LoadMapWith(EMap::Calanques, [](const ObjectRef& map) {
    const ObjectRef a = Platform::Scene::CreateObject("A", map);
    a->SetLocalPosition({2, 0, 0});
    const ObjectRef b = Platform::Scene::CreateObject("B", map);
    b->SetLocalPosition({4, 2, 0});
    const auto reward = AddObject<DEZuri::InteractiveGroupObjective>(
        map, "Reward", [](DEZuri::InteractiveGroupObjective& g) { g.m_Group = 1; },
        [](HitableObject& h) { h.m_HitableByUser = false; });
    // The empty reference between the two objects must be left out of the average: (2,0) and (4,2)
    // over two give (3,1), while dividing by three would not.
    reward->GameObject()->AddScriptPrepared<DEZuri::InteractiveActivator>(
        [a, b](DEZuri::InteractiveActivator& act) { act.m_Others = {a, ObjectRef{}, b}; });
    // Group 2 has two objectives on purpose. This one turns the averaging off and answers with its
    // own place; Third leaves it on but has no activator to average over.
    const auto second = AddObject<DEZuri::InteractiveGroupObjective>(map, "Second", [](DEZuri::InteractiveGroupObjective& g) {
      g.m_Group = 2;
      g.m_ZoomToAveragePosition = false;
    });
    second->GameObject()->SetLocalPosition({7, 7, 0});
    const auto third = AddObject<DEZuri::InteractiveGroupObjective>(map, "Third",
                                                                    [](DEZuri::InteractiveGroupObjective& g) { g.m_Group = 2; });
    third->GameObject()->SetLocalPosition({1, 1, 0});
    AddCharacter(map, "Open");
  });
  // The save is marked before any object is hit, so the progress is kept even if the hits have not
  // run yet.
  HitableObject::PreSaveGroup(1);
  EXPECT_TRUE(DEZuri::ProgressionSave::IsObjectiveFound("Calanques", "Reward"));
  EXPECT_EQ(HitableObject::GetGroupObjectivesPosition(1), (Platform::Vector3{3, 1, 0}));
  // The lines of the next two calls are compared as a complete list, so the console has to be
  // empty here.
  Platform::Headless::ClearConsole();
  EXPECT_EQ(HitableObject::GetGroupObjectivesPosition(2), (Platform::Vector3{7, 7, 0}));  // the first one's own
  // An unknown group answers the zero position and one error line, and does not stop the caller.
  EXPECT_EQ(HitableObject::GetGroupObjectivesPosition(5), Platform::Vector3{});
  EXPECT_THAT(EngineErrors(),
              ElementsAre(::testing::HasSubstr("is at trouble - there is more than one InteractiveGroupObjective linked "
                                               "against objectiveGroupIdx: 2 - Map: Calanques"),
                          ::testing::HasSubstr("is at trouble - there is no InteractiveActivator linked against "
                                               "InteractiveGroupObjective - objectiveGroupIdx: 2 - Third - Map: Calanques"),
                          "HitableObject.GetGroupObjectivesPosition() failed - there is no InteractiveGroupObjective "
                          "linked against objectiveGroupIdx: 5 - Map: Calanques"));

  RQTest::ClearSounds();
  HitableObject::HitGroupObjectives(1, false);  // not user-tappable: hit by the game
  HitableObject::HitGroupObjectives(2, false);  // user-tappable: left for the player
  // The late hits need time to arrive: 13 frames at 60 a second are about 0.217 s, just past the
  // bump of 0.2 s.
  Platform::Headless::Step(13);
  EXPECT_TRUE(Platform::Scene::Find("Reward")->GetScript<DEZuri::InteractiveBaseObjective>()->Found());
  EXPECT_FALSE(Platform::Scene::Find("Third")->GetScript<DEZuri::InteractiveBaseObjective>()->Found());
  // The sound belongs to the call and not to the objectives hit: group 2 has two objectives, of
  // which none is hit here, and still plays it once.
  EXPECT_THAT(Sounds(), ElementsAre("Group@1.0", "Group@1.0"));
  HitableObject::HitGroupObjectives(9, false);  // no group objective: no sound
  EXPECT_EQ(Sounds().size(), 2u);
}

}  // namespace
