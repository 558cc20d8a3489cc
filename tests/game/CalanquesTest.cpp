// "Calanques" as shipped: its characters, gestures and groups register, the hidden one with its
// initializer; a tap on the lamp gives the feedback sound; the group reveal hits the reward; a new visit
// replays the earlier finds, the hidden one through its initializer; the map menu's activators.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "game/app/BuiltInCreators.h"
#include "game/map/HitableObject.h"
#include "game/map/InteractiveEcoCitizenGesture.h"
#include "game/map/InteractiveGroupObjective.h"
#include "game/map/InteractiveObjective.h"
#include "game/map/ProgressionSave.h"
#include "game/play/GameManager.h"
#include "game/play/InteractiveMapSelector.h"
#include "game/play/MapActivator.h"
#include "game/sound/EFeedbackSound.h"
#include "platform/render/ParticleSystem.h"
#include "platform/content/ContentFolder.h"
#include "tests/game/GameSoundSupport.h"
#include "tests/game/PlayTestSupport.h"

namespace {

using DEZuri::EMap;
using DEZuri::ProgressionSave;
using Platform::ObjectRef;
using ::testing::ElementsAre;

// Runs the shipped content on headless frames and checks the state left in the scene, the save and
// the sound log. SetUp registers the script types and mounts the folder before a test loads a
// scene, since building its objects needs both. Tests that play the map call Visit first, then
// Tap, and look objects up by name again after each load, because a load builds new ones.
// ProgressionSave carries finds from one visit to the next within a test. The last test builds
// bare menu objects instead and needs no scene file.
class CalanquesTest : public RQTest::PlayTest {
 protected:
  void SetUp() override {
    PlayTest::SetUp();
    DEZuri::RegisterAll();
    Platform::ContentFolder::Mount(RQ_GAME_CONTENT);
    RQTest::StartGameSound(false);
    StartProgression();
  }
  static void Visit() {
    Platform::Scene::Load("Calanques");
    Platform::Headless::Step(2);
  }
  // Calls the hit handler directly, so neither touch input nor the camera's view matters. The
  // object must be active to be found; a failed lookup ends only this helper, not the calling
  // test. The 13 frames outlast the bump, and a find counts only after it.
  static void Tap(const std::string& name) {
    const ObjectRef object = Platform::Scene::Find(name);
    ASSERT_TRUE(object) << name;
    object->GetScript<DEZuri::HitableObject>()->OnHit(object, false);
    Platform::Headless::Step(13);
  }
  // Keeps the list's order, so an ElementsAre on the result checks the order of registration as
  // well as the names.
  static std::vector<std::string> Names(const auto& list) {
    std::vector<std::string> names;
    for (const auto& item : list) names.push_back(item->Name());
    return names;
  }
};

TEST_F(CalanquesTest, ItsObjectivesRegisterTheHiddenOneToo) {
  Visit();
  EXPECT_EQ(DEZuri::GameManager::MapName(), "Calanques");
  EXPECT_THAT(Names(DEZuri::InteractiveObjective::Objectives()),
              ElementsAre("Objective_Fisher", "Objective_Swimmer", "Objective_DiverRed", "Objective_DiverBlue",
                          "Objective_Hermit"));
  EXPECT_EQ(DEZuri::InteractiveEcoCitizenGesture::EnumToGestures().at(DEZuri::EEcoCitizenGesture::GreenBin).size(), 2u);
  EXPECT_EQ(DEZuri::InteractiveEcoCitizenGesture::EnumToGestures().at(DEZuri::EEcoCitizenGesture::Bike).size(), 1u);
  ASSERT_NE(DEZuri::InteractiveObjective::GetGroup(1), nullptr);
  EXPECT_THAT(Names(*DEZuri::InteractiveObjective::GetGroup(1)), ElementsAre("Objective_DiverRed", "Objective_DiverBlue"));
  EXPECT_EQ(DEZuri::InteractiveGroupObjective::GetGroupInteractions(1).size(), 1u);
  // Find passes over inactive objects, so an empty result here means hidden, although the
  // objective list above already names the hermit.
  EXPECT_FALSE(Platform::Scene::Find("Objective_Hermit"));  // hidden in the cabin
  // The five are the names listed above, hermit included; the divers' reward does not add to them.
  // The three gestures are two GreenBin and one Bike.
  EXPECT_EQ(ProgressionSave::GetCharacterObjectiveCount(EMap::Calanques), 5);
  EXPECT_EQ(ProgressionSave::GetEcoCitizenObjectiveCount(EMap::Calanques), 3);
}

TEST_F(CalanquesTest, FindsAreReplayedOnTheNextVisitTheHiddenOneThroughItsInitializer) {
  Visit();
  // Must come before the hermit's tap, which could not find him while he is hidden.
  Tap("Cabin");  // shows the hermit
  Tap("Objective_Hermit");
  Tap("Objective_Fisher");
  DEZuri::HitableObject::PreSaveGroup(1);
  // Hits the group as a whole instead of through Tap, so the frames for the bump are stepped by
  // hand below.
  DEZuri::HitableObject::HitGroupObjectives(1, false);
  Platform::Headless::Step(13);
  EXPECT_TRUE(Platform::Scene::Find("Treasure"));  // the reward's activator
  // The bars saved the finds.
  for (const char* name : {"Objective_Hermit", "Objective_Fisher"})
    EXPECT_TRUE(ProgressionSave::IsObjectiveFound("Calanques", name)) << name;

  Visit();
  EXPECT_TRUE(Platform::Scene::Find("Objective_Hermit"));  // the cabin replayed
  // Nothing has been tapped since the reload, so a found state can only come from the save.
  EXPECT_TRUE(Platform::Scene::Find("Objective_Hermit")->GetScript<DEZuri::InteractiveBaseObjective>()->Found());
  EXPECT_TRUE(Platform::Scene::Find("Objective_DiversReward")->GetScript<DEZuri::InteractiveBaseObjective>()->Found());
  EXPECT_TRUE(Platform::Scene::Find("Treasure"));
  EXPECT_FALSE(Platform::Scene::Find("Treasure")->GetScript<Platform::ParticleSystem>()->IsPlaying());  // no burst
  // The swimmer was never tapped: this shows that the replay restores saved finds and not every
  // objective.
  EXPECT_FALSE(Platform::Scene::Find("Objective_Swimmer")->GetScript<DEZuri::InteractiveBaseObjective>()->Found());
}

TEST_F(CalanquesTest, TheLampGivesTheFeedbackSoundAndLightsAfterTheBump) {
  Visit();
  // Drops whatever loading the map played, so that the list holds the tap's sound alone.
  RQTest::ClearSounds();
  Tap("Lamp");
  EXPECT_THAT(RQTest::HeardSounds(false), ElementsAre("ActionInProgress"));
  EXPECT_TRUE(Platform::Scene::Find("Light"));
}

TEST_F(CalanquesTest, TheFisherFindPlaysItsEffectAtItsAnchor) {
  Visit();
  RQTest::ClearSounds();
  Tap("Objective_Fisher");
  // Its voice, one of the Man variants.
  ASSERT_EQ(RQTest::HeardSounds(false).size(), 1u);
  // The variant may differ from run to run, so only the prefix is fixed. The size assertion before
  // it keeps front() off an empty list.
  EXPECT_THAT(RQTest::HeardSounds(false).front(), ::testing::StartsWith("Man_"));
  const ObjectRef effect = Platform::Scene::Find("ObjectiveFound");
  ASSERT_TRUE(effect);
  EXPECT_EQ(effect->WorldPosition(), Platform::Scene::Find("FXAnchor")->WorldPosition());
  // Scaled by the fisher's size (its collider's bounds: the sprite's 1 x 1.5) x 0.25.
  const float size = Platform::Scene::Find("Objective_Fisher")->GetScript<DEZuri::InteractiveObjective>()->Size();
  // The diagonal of the 1 x 1.5 bounds: sqrt(1 + 2.25) is about 1.803, which makes the effect's
  // scale below about 0.451.
  EXPECT_NEAR(size, std::sqrt(1.0f + 1.5f * 1.5f), 1e-5f);
  EXPECT_NEAR(effect->LocalScale().x, size * 0.25f, 1e-5f);
}

// --- The map menu's activators -------------------------------------------------------------------------

TEST_F(CalanquesTest, MapActivatorsShowOnlyTheTutorialBeforeItsEndAndTheOthersAfter) {
  // Returns the names of the objects still active after their activator has run. Count stands for
  // no map and stays hidden in both cases.
  const auto shown = [](bool tutorialEnded) {
    ProgressionSave::SetTutorialEnded(tutorialEnded);
    std::vector<std::string> names;
    for (EMap map : {EMap::Basilique, EMap::Calanques, EMap::Count}) {
      const ObjectRef object = Platform::Scene::CreateObject("Menu" + RQTools::EnumName(map));
      // Inactive while it is put together, so that the activator first runs with the selector and
      // its map in place.
      object->SetActive(false);
      object->AddScriptPrepared<DEZuri::InteractiveMapSelector>([map](DEZuri::InteractiveMapSelector& s) { s.m_Map = map; });
      object->AddScript<DEZuri::MapActivator>();
      object->SetActive(true);
      // Read with no frame stepped in between: the activator has already switched the object off
      // during SetActive(true) if its map is not to be shown.
      if (object->ActiveSelf()) names.push_back(object->Name());
    }
    return names;
  };
  EXPECT_THAT(shown(false), ElementsAre("MenuBasilique"));
  EXPECT_THAT(shown(true), ElementsAre("MenuCalanques"));
}

}  // namespace
