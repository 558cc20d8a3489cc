/*
 * Exercises three ways for a script type to offer one shared instance, using small script types on
 * headless scene objects. A persistent singleton registers the first script to wake, turns later
 * ones away and can create its own object on demand. A manager does the same and also hangs its
 * object under "CoreSystems" and registers it with Finder, while a debug component lets the latest
 * script win and falls back to "CoreSystems". Waking happens when a script is added to an active
 * object, or when an inactive object is activated. Registrations are static state, so each test
 * needs a fresh start.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/math/Vector.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "tests/support/FreshProcessTest.h"
#include "toolkit/core/log/RQLog.h"
#include "toolkit/core/managers/BehaviourManagerBase.h"
#include "toolkit/core/managers/BehaviourPersistantSingleton.h"
#include "toolkit/core/managers/DebugComponent.h"
#include "toolkit/core/managers/Finder.h"

namespace {

using Platform::ObjectRef;
using Platform::Scene;
using RQTest::Messages;
using RQTools::Finder;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::StartsWith;

// The two macro arguments form the name "DEZuri.GameSettings", which also names the object created
// on demand and appears in the messages.
class GameSettings : public RQTools::BehaviourPersistantSingleton<GameSettings> {
  RQ_DYNAMIC_TYPE_NAME(DEZuri, GameSettings)
};

// A persistent singleton whose script is not the registered type, so its wake finds nothing.
class Absent : public RQTools::BehaviourPersistantSingleton<Absent> {
  RQ_DYNAMIC_TYPE_NAME(DEZuri, Absent)
};
// Passes Absent instead of itself to the base, so it wakes on behalf of Absent and acts on
// Absent's registration.
class Stray : public RQTools::BehaviourPersistantSingleton<Absent> {
  RQ_DYNAMIC_TYPE_NAME(DEZuri, Stray)
};

class AppRoot : public RQTools::BehaviourManagerBase<AppRoot> {
  RQ_DYNAMIC_TYPE_NAME(DEZuri, AppRoot)
};

class DebugSettings : public RQTools::DebugComponent<DebugSettings> {
  RQ_DYNAMIC_TYPE_NAME(DEZuri, DebugSettings)
};

// Has no singleton behaviour; it gives an object something that must survive when the singleton
// script beside it is removed.
class Plain : public Platform::Script {};

// The texts of the engine's error-level entries (exceptions that escaped a callback, among others).
std::vector<std::string> EngineErrors() {
  std::vector<std::string> found;
  for (const auto& entry : Platform::Headless::ConsoleEntries())
    if (entry.Level == Platform::ELogLevel::Error) found.push_back(entry.Text);
  return found;
}

using BehaviourSingletonTest = RQTest::FreshProcessTest;

// --- Persistent singleton ------------------------------------------------------------------------

TEST_F(BehaviourSingletonTest, TheFirstToWakeIsRegisteredAndALaterObjectIsDestroyed) {
  // The first script wakes inside AddScript and is registered there. The second also wakes at
  // once, finds another object registered and is gone before AddScript returns, so no step is
  // needed before the checks.
  const ObjectRef first = Scene::CreateObject("Settings");
  const auto registered = first->AddScript<GameSettings>();
  EXPECT_TRUE(GameSettings::IsInstanciated());

  const ObjectRef second = Scene::CreateObject("SettingsCopy");
  const auto duplicate = second->AddScript<GameSettings>();
  EXPECT_FALSE(duplicate);
  EXPECT_FALSE(second) << "an object holding nothing else goes entirely";

  EXPECT_EQ(GameSettings::Instance().Id(), registered.Id());
  EXPECT_TRUE(registered);
  EXPECT_THAT(EngineErrors(), IsEmpty());
  EXPECT_TRUE(Scene::FindAll("DEZuri.GameSettings").empty()) << "nothing created on demand";
}

TEST_F(BehaviourSingletonTest, ALaterObjectWithOtherScriptsLosesOnlyTheSingletonScript) {
  Scene::CreateObject("Settings")->AddScript<GameSettings>();

  // Both scripts are in place before the wake, whatever their order.
  const ObjectRef second = Scene::CreateObject("SettingsCopy");
  // While the object is inactive neither script wakes. On an active object GameSettings would wake
  // while still alone, and the whole object would be destroyed before Plain could be added.
  second->SetActive(false);
  const auto duplicate = second->AddScript<GameSettings>();
  const auto other = second->AddScript<Plain>();
  second->SetActive(true);

  EXPECT_FALSE(duplicate);
  EXPECT_TRUE(second);
  EXPECT_TRUE(other);
  EXPECT_EQ(second->ScriptCount(), 1u);
  EXPECT_THAT(EngineErrors(), IsEmpty());
}

// A is built before B and therefore wakes first and stays. The step lets the load take place
// before the objects are searched for.
TEST_F(BehaviourSingletonTest, DuplicatesInALoadedSceneAreRemovedAsTheyWake) {
  Platform::SceneRegistry::Register("Level", [] {
    Scene::CreateObject("A")->AddScript<GameSettings>();
    Scene::CreateObject("B")->AddScript<GameSettings>();
  });
  Scene::Load("Level");
  Platform::Headless::Step();
  EXPECT_TRUE(Scene::Find("A"));
  EXPECT_FALSE(Scene::Find("B"));
  EXPECT_EQ(GameSettings::Instance()->Name(), "A");
}

// The wake of the second script finds its own object already registered, so it is not treated as a
// duplicate: both scripts stay and the handle still names the first.
TEST_F(BehaviourSingletonTest, ASecondScriptOnTheRegisteredObjectIsLeftAlone) {
  const ObjectRef object = Scene::CreateObject("Settings");
  object->SetActive(false);
  const auto first = object->AddScript<GameSettings>();
  const auto second = object->AddScript<GameSettings>();
  object->SetActive(true);
  EXPECT_TRUE(first);
  EXPECT_TRUE(second);
  EXPECT_EQ(GameSettings::Instance().Id(), first.Id());
}

TEST_F(BehaviourSingletonTest, InstanceCreatesAKeptObjectOnDemandOnce) {
  // The creation line is logged under this category, which must be on for the line to reach the
  // console.
  RQTools::RQLog::EnableLogType("Singleton", true);
  EXPECT_FALSE(GameSettings::IsInstanciated());

  const auto instance = GameSettings::Instance();
  ASSERT_TRUE(instance);
  const ObjectRef object = instance->GameObject();
  EXPECT_EQ(object->Name(), "DEZuri.GameSettings");
  EXPECT_TRUE(object->IsKeptAcrossLoads());
  EXPECT_TRUE(GameSettings::IsInstanciated());

  const auto entries = Platform::Headless::ConsoleEntries();
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_THAT(
      entries[0].Text,
      ::testing::EndsWith(" - Singleton - GameObject created for singleton use : DEZuri.GameSettings"));
  EXPECT_EQ(entries[0].Level, Platform::ELogLevel::Plain);
  EXPECT_EQ(entries[0].Context.Id(), object.Id());

  // Reading through the other getter must give the same script, without a second object and
  // without a second creation line.
  Platform::Ref<GameSettings> again;
  GameSettings::GetInstance(again);
  EXPECT_EQ(again.Id(), instance.Id());
  EXPECT_EQ(Scene::FindAll("DEZuri.GameSettings").size(), 1u);
  EXPECT_EQ(Messages("Singleton").size(), 1u);

  // Kept across a scene load.
  Platform::SceneRegistry::Register("Next", [] {});
  Scene::Load("Next");
  Platform::Headless::Step();
  EXPECT_TRUE(instance);
}

TEST_F(BehaviourSingletonTest, AfterTheInstanceIsDestroyedTheHandleTestsEmptyAndNothingIsRemade) {
  struct Case {
    const char* name;
    bool onDemand;  // made by Instance() rather than woken in a scene
  };
  for (const Case c : {Case{"from a scene", false}, Case{"on demand", true}}) {
    SCOPED_TRACE(c.name);
    // Registration outlives the instance, so without a reset the second case would get the handle
    // of the script destroyed in the first, and following it to its object would fail.
    ResetEverything();
    ObjectRef object;
    if (c.onDemand) {
      object = GameSettings::Instance()->GameObject();
    } else {
      object = Scene::CreateObject("Settings");
      object->AddScript<GameSettings>();
    }
    Scene::Destroy(object);
    // Lets the destruction take effect before the handle is read; the tests using DestroyImmediate
    // need no step.
    Platform::Headless::Step();

    const auto instance = GameSettings::Instance();
    EXPECT_FALSE(instance);
    EXPECT_NE(instance.Id(), 0u) << "the handle of the destroyed script, not an empty one";
    EXPECT_EQ(instance.Get(), nullptr);
    // Tells that an instance was registered at some time, not that it is still alive. Because of
    // this, Instance() returns the dead handle instead of creating a replacement, which the empty
    // scene below confirms.
    EXPECT_TRUE(GameSettings::IsInstanciated());
    EXPECT_TRUE(Scene::AllRootObjects().empty());
  }
}

// Differs from a duplicate of a script that woke in a scene: when the getter made the instance,
// the newcomer raises from its wake. The engine catches that and logs it as an error, the newcomer
// is not removed, and the registered instance stays the same.
TEST_F(BehaviourSingletonTest, AScriptWakingAfterTheGetterCreatedTheInstanceRaisesAndStays) {
  const auto created = GameSettings::Instance();
  const ObjectRef late = Scene::CreateObject("Late");
  const auto newcomer = late->AddScript<GameSettings>();

  EXPECT_TRUE(newcomer);
  EXPECT_EQ(GameSettings::Instance().Id(), created.Id());
  const auto errors = EngineErrors();
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_THAT(errors[0], StartsWith("Must wait behaviour awoken : DEZuri.GameSettings\n"));
}

// Waking Stray looks for an Absent script on the object and raises as there is none. The type
// counts as instantiated all the same, so Instance() afterwards gives an empty handle and creates
// nothing.
TEST_F(BehaviourSingletonTest, AWakeThatFindsNoScriptOfTheTypeRaises) {
  Scene::CreateObject("Stray")->AddScript<Stray>();
  const auto errors = EngineErrors();
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_THAT(errors[0], StartsWith("Component not found : DEZuri.Absent\n"));
  EXPECT_TRUE(Absent::IsInstanciated());
  EXPECT_FALSE(Absent::Instance());
}

// --- Behaviour manager ---------------------------------------------------------------------------

TEST_F(BehaviourSingletonTest, AManagerScriptHangsUnderCoreSystemsKeepingItsWorldPlacement) {
  const ObjectRef core = Finder::FindRoot("CoreSystems");
  // Moves the parent off the origin so that the check means something: keeping the local position
  // 5 under a parent at 1 would put the object at 6 in the world.
  core->SetLocalPosition({1.0f, 0.0f, 0.0f});
  const ObjectRef object = Scene::CreateObject("ApplicationRoot");
  object->SetLocalPosition({5.0f, 0.0f, 0.0f});
  object->AddScript<AppRoot>();

  EXPECT_EQ(object->Parent().Id(), core.Id());
  EXPECT_EQ(object->WorldPosition(), (Platform::Vector3{5.0f, 0.0f, 0.0f}));
  // Registered under its name: the entry outlives a rename, which a search by name would not.
  object->SetName("Renamed");
  EXPECT_EQ(Finder::FindRoot("ApplicationRoot").Id(), object.Id());
}

TEST_F(BehaviourSingletonTest, RemovingTheManagerScriptUnregistersItsRoot) {
  const ObjectRef object = Scene::CreateObject("ApplicationRoot");
  object->AddScript<AppRoot>();
  Scene::DestroyImmediate(object);
  EXPECT_THAT(Messages("Error"), IsEmpty());
  // Removing the root by hand is how the test sees that the entry is already gone: the call
  // complains that the root is not referenced. The check before it shows that the script's own
  // removal logged no error.
  Finder::RemoveRoot("ApplicationRoot");
  EXPECT_THAT(Messages("Error"), ElementsAre("RemoveRoot(ApplicationRoot): Root is not referenced"));
}

// Both objects have the same name, so the removal of the copy must not take away the entry that
// belongs to the original.
TEST_F(BehaviourSingletonTest, ATurnedAwayManagerLeavesTheRegisteredRootAlone) {
  const ObjectRef original = Scene::CreateObject("ApplicationRoot");
  original->AddScript<AppRoot>();
  const ObjectRef copy = Scene::CreateObject("ApplicationRoot");
  copy->AddScript<AppRoot>();

  EXPECT_FALSE(copy);
  EXPECT_THAT(Messages("Error"), IsEmpty());
  // After the rename a search of the scene by name would miss the object, so finding it proves
  // that the registered entry survived.
  original->SetName("Renamed");
  EXPECT_EQ(Finder::FindRoot("ApplicationRoot").Id(), original.Id());
}

// With no scene object to take a name from, the type name serves both as object name and as the
// key in Finder. Parenting and registration are the same as for a manager that woke in a scene.
TEST_F(BehaviourSingletonTest, AManagerMadeOnDemandIsNamedAfterItsTypeAndRegistered) {
  const auto root = AppRoot::Instance();
  ASSERT_TRUE(root);
  const ObjectRef object = root->GameObject();
  EXPECT_EQ(object->Name(), "DEZuri.AppRoot");
  EXPECT_EQ(object->Parent().Id(), Finder::FindRoot("CoreSystems").Id());
  EXPECT_EQ(Finder::FindRoot("DEZuri.AppRoot").Id(), object.Id());
  EXPECT_TRUE(Finder::FindRoot("CoreSystems")->IsKeptAcrossLoads()) << "the kept manager keeps its root tree";
}

// --- Debug component -----------------------------------------------------------------------------

TEST_F(BehaviourSingletonTest, InstAddsOneScriptToCoreSystemsWithOneWarning) {
  const auto settings = DebugSettings::Inst();
  ASSERT_TRUE(settings);
  const ObjectRef core = Finder::FindRoot("CoreSystems");
  EXPECT_EQ(settings->GameObject().Id(), core.Id());
  EXPECT_EQ(core->GetScripts<DebugSettings>().size(), 1u);
  EXPECT_THAT(Messages("Warning"), ElementsAre("Missing DebugComponent 'DEZuri.DebugSettings'"));

  // The first call registered the script it added, so the second returns it without another
  // search, script or warning.
  EXPECT_EQ(DebugSettings::Inst().Id(), settings.Id());
  EXPECT_EQ(core->GetScripts<DebugSettings>().size(), 1u);
  EXPECT_EQ(Messages("Warning").size(), 1u);
}

// Unlike the persistent singleton, a later script replaces the registration and the earlier one is
// not needed again: after the second is destroyed, Inst() does not go back to the first, but adds
// a script to "CoreSystems" with one warning.
TEST_F(BehaviourSingletonTest, AWokenDebugScriptRegistersItselfAndTheLatestWins) {
  const auto first = Scene::CreateObject("Debug")->AddScript<DebugSettings>();
  EXPECT_EQ(DebugSettings::Inst().Id(), first.Id());
  const auto second = Scene::CreateObject("MoreDebug")->AddScript<DebugSettings>();
  EXPECT_EQ(DebugSettings::Inst().Id(), second.Id());
  EXPECT_THAT(Messages("Warning"), IsEmpty());

  // Once the registered one is gone, the next read falls back to "CoreSystems".
  Scene::DestroyImmediate(second->GameObject());
  const auto fallback = DebugSettings::Inst();
  ASSERT_TRUE(fallback);
  EXPECT_EQ(fallback->GameObject().Id(), Finder::FindRoot("CoreSystems").Id());
  EXPECT_EQ(Messages("Warning").size(), 1u);
}

TEST_F(BehaviourSingletonTest, InstReusesAScriptAlreadyOnCoreSystems) {
  const ObjectRef core = Finder::FindRoot("CoreSystems");
  const auto existing = core->AddScript<DebugSettings>();
  // Forget the registration its wake made: the script stays on the object, and Inst takes it
  // instead of adding a second one.
  RQTools::DebugComponent<DebugSettings>::ResetState();
  EXPECT_EQ(DebugSettings::Inst().Id(), existing.Id());
  EXPECT_EQ(core->GetScripts<DebugSettings>().size(), 1u);
  // The warning is about the missing registration, so it is logged even though a script was found
  // on the object and none had to be added.
  EXPECT_EQ(Messages("Warning").size(), 1u);
}

}  // namespace
