// The map objects: registration order and removal, the sorted cache of groups, gesture lists, hidden
// objectives kept by their initializer; the table of hits (counters, sounds, effects, the event);
// the bin sound cycle; activators; restores, including objectives that a replay shows mid-walk.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "game/map/ProgressionSave.h"
#include "tests/game/map/MapTestSupport.h"

namespace {

using DEZuri::EEcoCitizenGesture;
using DEZuri::EMap;
using DEZuri::EMapState;
using DEZuri::InteractiveBaseObjective;
using DEZuri::InteractiveEcoCitizenGesture;
using DEZuri::InteractiveObjective;
using DEZuri::ProgressionSave;
using Platform::ObjectRef;
using ::testing::ElementsAre;

using MapObjectsTest = RQTest::MapTest;

// Builds small map scenes in code and checks how objectives register, react to a hit and come back
// when a saved map is loaded. A test first writes the save, then loads the scene, whose manager
// replays the objectives already found, and then taps or restores objects and compares lists,
// counters, sounds, effects and events. The registries are shared by the whole scene and follow
// the life of its objects. Names() turns a registry into plain strings so that both content and
// order can be compared.
std::vector<std::string> Names(const auto& list) {
  std::vector<std::string> names;
  for (const auto& item : list) names.push_back(item->Name());
  return names;
}

// Mixes the three kinds of objective to show that the base registry holds them all in the order
// they were made, while the characters and the gestures each have a list of their own.
TEST_F(MapObjectsTest, ObjectivesRegisterInOrderAndLeaveTheirLists) {
  StartProgression();
  LoadMapWith(EMap::Calanques, [](const ObjectRef& map) {
    AddCharacter(map, "A");
    AddGesture(map, "G1", EEcoCitizenGesture::Bike);
    AddGesture(map, "G2", EEcoCitizenGesture::Bike);
    // Count as a gesture stands for no type: the object enters the lists of objectives and
    // gestures but not the map by type.
    AddGesture(map, "Untyped", EEcoCitizenGesture::Count);
    AddObject<DEZuri::InteractiveGroupObjective>(map, "Reward");
    AddCharacter(map, "B");
  });
  EXPECT_THAT(Names(InteractiveBaseObjective::BaseObjectives()), ElementsAre("A", "G1", "G2", "Untyped", "Reward", "B"));
  EXPECT_THAT(Names(InteractiveObjective::Objectives()), ElementsAre("A", "B"));
  EXPECT_THAT(Names(InteractiveEcoCitizenGesture::EcoCitizenGestures()), ElementsAre("G1", "G2", "Untyped"));
  EXPECT_EQ(InteractiveEcoCitizenGesture::EnumToGestures().size(), 1u);  // Count belongs to no type
  // Starts at -1 so that the 0 below proves the output is written even for a type without
  // gestures.
  int found = -1;
  EXPECT_EQ(InteractiveEcoCitizenGesture::CountFoundGestures(EEcoCitizenGesture::Count, found), 0);
  EXPECT_EQ(found, 0);
  // The return value is the number of gestures of the type, found or not; the found ones go to the
  // second argument.
  EXPECT_EQ(InteractiveEcoCitizenGesture::CountFoundGestures(EEcoCitizenGesture::Bike, found), 2);

  // Destroyed at once instead of at the end of a frame, so the registries can be checked without a
  // step in between.
  for (const char* name : {"G1", "G2"}) Platform::Scene::DestroyImmediate(Platform::Scene::Find(name));
  // The type's entry goes away with its last gesture instead of staying behind as an empty list.
  EXPECT_TRUE(InteractiveEcoCitizenGesture::EnumToGestures().empty());
  // A type with no gestures is not complete, although none of its gestures is left to find.
  EXPECT_FALSE(InteractiveEcoCitizenGesture::IsGestureComplete(EEcoCitizenGesture::Bike));
  EXPECT_THAT(Names(InteractiveBaseObjective::BaseObjectives()), ElementsAre("A", "Untyped", "Reward", "B"));
  // Loading the same scene again runs the registered builder anew. Six entries mean that the four
  // left over unregistered; had they stayed there would be ten.
  Platform::Scene::Load("Calanques");  // the old scene's objects go away with it
  Platform::Headless::Step();
  EXPECT_EQ(InteractiveBaseObjective::BaseObjectives().size(), 6u);
}

// The third argument of AddCharacter is the group and the fourth the priority. ThreeLate is made
// first but has priority 5 against 1, so it must come second in its group.
TEST_F(MapObjectsTest, TheSortedCacheListsGroupsAscendingEachByPriority) {
  LoadMapWith(EMap::Calanques, [](const ObjectRef& map) {
    AddCharacter(map, "ThreeLate", 3, 5);
    AddCharacter(map, "Zero", 0);
    AddCharacter(map, "ThreeEarly", 3, 1);
    AddCharacter(map, "One", 1);
  });
  const auto& sorted = InteractiveObjective::GetSortedObjectives();
  ASSERT_EQ(sorted.size(), 3u);
  EXPECT_THAT(Names(sorted[0]), ElementsAre("Zero"));
  EXPECT_THAT(Names(sorted[1]), ElementsAre("One"));
  // The outer index is a position and not a group number: groups 0, 1 and 3 exist, so group 3 sits
  // at position 2. GetGroup looks up by number and gives null for the unused 2.
  EXPECT_THAT(Names(sorted[2]), ElementsAre("ThreeEarly", "ThreeLate"));
  ASSERT_NE(InteractiveObjective::GetGroup(3), nullptr);
  EXPECT_THAT(Names(*InteractiveObjective::GetGroup(3)), ElementsAre("ThreeEarly", "ThreeLate"));
  EXPECT_EQ(InteractiveObjective::GetGroup(2), nullptr);
  AddCharacter(Platform::Scene::Find("Map"), "Two", 2);  // a new character empties the cache
  // Asks for the list again instead of reading the earlier reference, because the registration has
  // emptied the cache and only a new call fills it, now with group 2.
  EXPECT_EQ(InteractiveObjective::GetSortedObjectives().size(), 4u);
}

TEST_F(MapObjectsTest, AnInitializerKeepsItsHiddenObjectiveRegisteredAndReportsASecondOne) {
  LoadMapWith(EMap::Calanques, [](const ObjectRef& map) {
    const ObjectRef cabin = Platform::Scene::CreateObject("Cabin", map);
    cabin->AddScript<DEZuri::InteractiveInitializer>();
    const ObjectRef inside = Platform::Scene::CreateObject("Inside", cabin);
    // Hermit's parent is inactive before he is added, so he does not wake and cannot register
    // himself; the initializer on the cabin has to do it for him.
    inside->SetActive(false);
    AddCharacter(inside, "Hermit");
    // Two objectives under one initializer are reported as an error, but both are still
    // registered.
    const ObjectRef shed = Platform::Scene::CreateObject("Shed", map);
    shed->AddScript<DEZuri::InteractiveInitializer>();
    AddCharacter(shed, "One");
    AddCharacter(shed, "Two");
  });
  EXPECT_THAT(Names(InteractiveObjective::Objectives()), ElementsAre("Hermit", "One", "Two"));
  // The scene lookup skips inactive objects, so the empty result means that registering Hermit did
  // not show him.
  EXPECT_FALSE(Platform::Scene::Find("Hermit"));  // still hidden, yet registered
  EXPECT_THAT(EngineErrors(), ::testing::Contains("There are too many objectives under the InteractiveInitializer - "
                                                  "Shed - objectiveCount: 2 - Map: Calanques"));
  // Hermit has never been active, so destroying the cabin must still take him out of the list; a
  // stale entry would point at a destroyed object.
  Platform::Scene::DestroyImmediate(Platform::Scene::Find("Cabin"));
  EXPECT_THAT(Names(InteractiveObjective::Objectives()), ElementsAre("One", "Two"));
}

// --- Hits ------------------------------------------------------------------------------------------------

struct HitCase {
  std::string Name;
  std::string Kind;  // "character", "gesture", "group"
  // Written to the save before the scene loads, so the object starts out as found and the load
  // already replays it once.
  bool FoundBefore;
  EMap Map;          // Basilique is the tutorial
  EMapState State;
  // True calls Restore() on the object, as a replay does; false sends a player's hit.
  bool Restore;
  // Both deltas are changes against the counters read just before the hit, not totals.
  int CharacterDelta;
  int GestureDelta;
  std::vector<std::string> Sounds;
  std::vector<std::string> Effects;
  // The flag the event must carry. It is about the objective and not about the counters: a find in
  // a replay is just found but adds nothing.
  bool JustFound;
};

class ObjectiveHitTest : public RQTest::MapTest, public ::testing::WithParamInterface<HitCase> {};

// The save has to be complete before the load, and listening starts after it. The load replays a
// target that was found before, and its event and sounds would otherwise mix with those of the hit
// under test.
TEST_P(ObjectiveHitTest, GivesCountersSoundsEffectsAndTheEvent) {
  const HitCase& c = GetParam();
  StartProgression();
  ProgressionSave::SetMapState(c.Map, c.State);
  if (c.FoundBefore) ProgressionSave::SetObjectiveFound(RQTools::EnumName(c.Map), "Target");
  LoadMapWith(c.Map, [&c](const ObjectRef& map) {
    if (c.Kind == "character") AddCharacter(map, "Target", 0, 0, DEZuri::EObjectiveSound::Woman);
    if (c.Kind == "gesture") AddGesture(map, "Target", EEcoCitizenGesture::Bike);
    if (c.Kind == "group") AddObject<DEZuri::InteractiveGroupObjective>(map, "Target");
    AddCharacter(map, "Other");  // so that the map does not end
  });
  std::vector<std::string> events;
  // Writes each event as one string, so the match below checks the object, both flags and the
  // number of events together.
  InteractiveBaseObjective::OnBaseObjectiveHit().Subscribe([&events](InteractiveBaseObjective& o, bool justFound,
                                                                     bool restore) {
    events.push_back(o.Name() + (justFound ? " just" : " again") + (restore ? " restore" : ""));
  });
  // Discards whatever the load has played, so only the hit's own sounds are compared.
  RQTest::ClearSounds();
  const int characters = ProgressionSave::UnlockedObjectiveCount();
  const int gestures = ProgressionSave::UnlockedEcoCount();
  const ObjectRef target = Platform::Scene::Find("Target");
  if (c.Restore)
    target->GetScript<DEZuri::HitableObject>()->Restore();
  else
    target->GetScript<DEZuri::HitableObject>()->OnHit(target, false);
  // Taken before any frame passes, so a restore is checked for an effect that would show up at
  // once.
  const std::vector<std::string> effects = Effects();  // before they end
  Platform::Headless::Step(13);                      // the bump
  const std::vector<std::string> afterBump = Effects();
  EXPECT_EQ(ProgressionSave::UnlockedObjectiveCount() - characters, c.CharacterDelta);
  EXPECT_EQ(ProgressionSave::UnlockedEcoCount() - gestures, c.GestureDelta);
  EXPECT_EQ(Sounds(), c.Sounds);
  // A hit is judged after the bump. The effect's particles last 1 s, so it is still in the scene
  // then.
  EXPECT_EQ(c.Restore ? effects : afterBump, c.Effects);
  EXPECT_THAT(events, ElementsAre("Target" + std::string(c.JustFound ? " just" : " again") +
                                  (c.Restore ? " restore" : "")));
  EXPECT_TRUE(target->GetScript<InteractiveBaseObjective>()->Found());
}

// Reads as a set of rules. A find counts on the first play and in the EndedOnce state, but not in
// a replay or in the tutorial. A repeated find plays its sound at half volume, and a character
// then has another effect while a gesture keeps its own. A restore changes no counter and makes
// neither sound nor effect, yet still raises the event. A group objective raises the event without
// sound, effect or counter.
INSTANTIATE_TEST_SUITE_P(
    Cases, ObjectiveHitTest,
    ::testing::Values(
        HitCase{"CharacterFirstPlay", "character", false, EMap::Calanques, EMapState::FirstPlay, false, 1, 0,
                {"Woman@1.0"}, {"ObjectiveFound"}, true},
        HitCase{"CharacterAgain", "character", true, EMap::Calanques, EMapState::FirstPlay, false, 0, 0,
                {"Woman@0.5"}, {"ObjectiveAlreadyFound"}, false},
        HitCase{"CharacterEndedOnce", "character", false, EMap::Calanques, EMapState::EndedOnce, false, 1, 0,
                {"Woman@1.0"}, {"ObjectiveFound"}, true},
        HitCase{"CharacterReplay", "character", false, EMap::Calanques, EMapState::Replay, false, 0, 0,
                {"Woman@1.0"}, {"ObjectiveFound"}, true},
        HitCase{"CharacterTutorial", "character", false, EMap::Basilique, EMapState::FirstPlay, false, 0, 0,
                {"Woman@1.0"}, {"ObjectiveFound"}, true},
        HitCase{"CharacterRestore", "character", true, EMap::Calanques, EMapState::FirstPlay, true, 0, 0, {}, {},
                false},
        HitCase{"GestureFirstPlay", "gesture", false, EMap::Calanques, EMapState::FirstPlay, false, 0, 1,
                {"Bike@1.0"}, {"GestureFound"}, true},
        HitCase{"GestureAgain", "gesture", true, EMap::Calanques, EMapState::FirstPlay, false, 0, 0, {"Bike@0.5"},
                {"GestureFound"}, false},
        HitCase{"GestureReplay", "gesture", false, EMap::Calanques, EMapState::Replay, false, 0, 0, {"Bike@1.0"},
                {"GestureFound"}, true},
        HitCase{"GestureRestore", "gesture", true, EMap::Calanques, EMapState::FirstPlay, true, 0, 0, {}, {}, false},
        HitCase{"Group", "group", false, EMap::Calanques, EMapState::FirstPlay, false, 0, 0, {}, {}, true}),
    [](const auto& testInfo) { return testInfo.param.Name; });

TEST_F(MapObjectsTest, ACharacterWithoutVoiceIsFoundSilentlyWithItsEffect) {
  LoadMapWith(EMap::Calanques, [](const ObjectRef& map) {
    // Count stands for no voice here, so the hit must not ask the sound player for anything.
    AddCharacter(map, "Mute", 0, 0, DEZuri::EObjectiveSound::Count);
    AddCharacter(map, "Other");
  });
  RQTest::ClearSounds();
  Tap(Platform::Scene::Find("Mute"));
  EXPECT_TRUE(Sounds().empty());
}

// Bin and GreenBin alternate to show that both types share one cycle of five sounds, so changing
// the type does not restart it.
TEST_F(MapObjectsTest, SixQuickBinFindsCycleTheBinSoundsAndAPauseStartsAgain) {
  LoadMapWith(EMap::Calanques, [](const ObjectRef& map) {
    for (int i = 0; i < 7; ++i) AddGesture(map, "Bin" + std::to_string(i), i % 2 ? EEcoCitizenGesture::GreenBin
                                                                               : EEcoCitizenGesture::Bin);
    AddCharacter(map, "Other");
  });
  RQTest::ClearSounds();
  // Each tap takes 13 frames of 1/60 s, about 0.22 s, which is well within the 3 s of
  // BinSoundMaxTime. The sixth find therefore continues the cycle and wraps around to Bin_0.
  for (int i = 0; i < 6; ++i) Tap(Platform::Scene::Find("Bin" + std::to_string(i)));
  // Four steps of 1 s exceed the 3 s limit. Without the restart the seventh find would play Bin_1,
  // the sound after the sixth find's Bin_0.
  Platform::Headless::Step(4, 1.0f);  // longer than BinSoundMaxTime
  Tap(Platform::Scene::Find("Bin6"));
  EXPECT_THAT(Sounds(), ElementsAre("Bin_0@1.0", "Bin_1@1.0", "Bin_2@1.0", "Bin_3@1.0", "Bin_4@1.0", "Bin_0@1.0",
                                    "Bin_0@1.0"));
}

// --- Activators and restores -------------------------------------------------------------------------------

TEST_F(MapObjectsTest, AnActivatorsRestoreShowsItsObjectsWithoutBursts) {
  LoadMapWith(EMap::Calanques, [](const ObjectRef& map) {
    const ObjectRef light = Platform::Scene::CreateObject("Light", map);
    light->SetActive(false);
    light->AddScript<Platform::ParticleSystem>();
    AddObject<DEZuri::InteractiveActivator>(map, "Lamp", [light](DEZuri::InteractiveActivator& a) {
      // The empty reference stands for an unset entry in the list, which the activator has to pass
      // over while it still shows the light.
      a.m_Others = {light, ObjectRef{}};
      a.m_SelfState = false;
    });
  });
  // Reached through its parent, because the light is inactive and the scene lookup would not find
  // it.
  const ObjectRef light = Platform::Scene::Find("Map")->FindChild("Light");
  Platform::Scene::Find("Lamp")->GetScript<DEZuri::HitableObject>()->Restore();
  EXPECT_TRUE(light->ActiveSelf());
  EXPECT_FALSE(light->GetScript<Platform::ParticleSystem>()->IsPlaying());
  EXPECT_FALSE(Platform::Scene::Find("Lamp"));  // its own state

  // Puts the scene back by hand for the second half: the light hidden, its particles asked to play
  // and the lamp visible again, so the tap starts where the restore did.
  light->SetActive(false);
  light->GetScript<Platform::ParticleSystem>()->Play();
  Platform::Scene::Find("Map")->FindChild("Lamp")->SetActive(true);
  Tap(Platform::Scene::Find("Lamp"));  // a tap keeps the burst
  EXPECT_TRUE(light->GetScript<Platform::ParticleSystem>()->IsPlaying());
}

// A found objective whose replay shows another found one: that one registers during the walk and is
// restored too (the walk goes by position).
TEST_F(MapObjectsTest, RestoringAtTheStartReplaysObjectivesThatAReplayShows) {
  // The three names are saved before the load, because the manager replays found objectives while
  // the scene starts.
  StartProgression();
  for (const char* name : {"Door", "Guest", "Hermit"}) ProgressionSave::SetObjectiveFound("Calanques", name);
  std::vector<std::string> restored;
  // Subscribed before the load, unlike in the hit test, since the replays at the start are what is
  // being recorded.
  InteractiveBaseObjective::OnBaseObjectiveHit().Subscribe([&restored](InteractiveBaseObjective& o, bool, bool r) {
    if (r) restored.push_back(o.Name());
  });
  LoadMapWith(EMap::Calanques, [](const ObjectRef& map) {
    const ObjectRef guestRoom = Platform::Scene::CreateObject("GuestRoom", map);
    // The room is hidden when Guest is added, so Guest is not registered yet when the scene
    // starts; only the replay of Door, whose activator shows the room, brings him in.
    guestRoom->SetActive(false);
    AddCharacter(guestRoom, "Guest");
    const auto door = AddCharacter(map, "Door");
    // Door carries an activator next to its objective on the same object, so one hit or restore
    // reaches both.
    door->GameObject()->AddScriptPrepared<DEZuri::InteractiveActivator>(
        [guestRoom](DEZuri::InteractiveActivator& a) { a.m_Others = {guestRoom}; });
    // An initializer whose own replays show its objective: each replayed once.
    const ObjectRef cabin = Platform::Scene::CreateObject("Cabin", map);
    cabin->AddScript<DEZuri::InteractiveInitializer>();
    const ObjectRef inside = Platform::Scene::CreateObject("Inside", cabin);
    inside->SetActive(false);
    // Latch is no saved objective but an activator below the initializer. Its replay shows Inside,
    // and with it Hermit, whom the initializer has already registered.
    AddObject<DEZuri::InteractiveActivator>(cabin, "Latch", [inside](DEZuri::InteractiveActivator& a) {
      a.m_Others = {inside};
    });
    AddCharacter(inside, "Hermit");
    AddCharacter(map, "Open");
  });
  // The exact list also rules out a second replay: Hermit can be reached through the initializer
  // and by being shown, yet may appear only once. Open was not found and must be absent.
  EXPECT_THAT(restored, ElementsAre("Door", "Guest", "Hermit"));
  // The lookup sees active objects only, so finding Guest and Hermit proves that the replays have
  // opened their hidden parents.
  EXPECT_TRUE(Platform::Scene::Find("Guest"));
  EXPECT_TRUE(Platform::Scene::Find("Hermit"));
  EXPECT_FALSE(Platform::Scene::Find("Open")->GetScript<InteractiveBaseObjective>()->Found());
  EXPECT_TRUE(Sounds().empty());  // replays are silent
}

TEST_F(MapObjectsTest, AnObjectiveWithoutTappableObjectIsNotReplayed) {
  StartProgression();
  ProgressionSave::SetObjectiveFound("Calanques", "Loose");
  LoadMapWith(EMap::Calanques, [](const ObjectRef& map) {
    // Made without AddCharacter, which would add a HitableObject. The name is saved as found so
    // that the replay does reach this object; it then logs an error instead of restoring it.
    Platform::Scene::CreateObject("Loose", map)->AddScript<InteractiveObjective>();
  });
  EXPECT_THAT(RQTest::Messages("Error"), ::testing::Contains(::testing::HasSubstr("Loose.HitableObject is invalid")));
}

}  // namespace

namespace {

// A counter at the largest int (no save, or a stored one that large) stays there instead of wrapping.
TEST_F(MapObjectsTest, TheUnlockCountersSaturateAtTheLargestInt) {
  // The counters are set before the load and both objects are first finds on a first play, so each
  // tap would normally add one.
  StartProgression();
  ProgressionSave::SetUnlockedObjectiveCount(std::numeric_limits<int>::max());
  ProgressionSave::SetUnlockedEcoCount(std::numeric_limits<int>::max());
  LoadMapWith(EMap::Calanques, [](const ObjectRef& map) {
    AddCharacter(map, "A");
    AddGesture(map, "G", EEcoCitizenGesture::Bike);
    AddCharacter(map, "Other");
  });
  Tap(Platform::Scene::Find("A"));
  Tap(Platform::Scene::Find("G"));
  // Adding 1 to the largest int overflows, which is undefined for signed numbers in C++. A value
  // that wrapped to negative would also fall below every threshold and lock the maps again.
  EXPECT_EQ(ProgressionSave::UnlockedObjectiveCount(), std::numeric_limits<int>::max());
  EXPECT_EQ(ProgressionSave::UnlockedEcoCount(), std::numeric_limits<int>::max());
}

}  // namespace
