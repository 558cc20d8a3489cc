// The sound stand-ins: managers made once through the registry with their scene objects under
// "CoreSystems", the spam setting, their calls in one ordered record, and the creator's warning when it
// is used without being registered.

#include "toolkit/sound/StandInManager.h"

#include <gmock/gmock.h>

#include <string>

#include "platform/scene/GameObject.h"
#include "tests/support/FreshProcessTest.h"
#include "toolkit/core/managers/Finder.h"
#include "toolkit/core/managers/SingletonConstructor.h"
#include "toolkit/sound/MusicManager.h"
#include "toolkit/sound/SoundManager.h"

namespace {

using RQTools::ManagerCallRecord;
using RQTools::MusicManager;
using RQTools::SingletonConstructor;
using RQTools::SoundManager;
using RQTools::Type;
using ::testing::ElementsAre;

// Checks the managers through what they leave in shared state: instances and creators in
// SingletonConstructor, root objects in the scene, log messages, and the call list in
// ManagerCallRecord. SetUp turns recording on but registers no creators. A test that needs
// Instance() calls Register() first, then drives the managers and compares the whole list of
// entries, so an extra, missing or misplaced call fails it.
class StandInManagerTest : public RQTest::FreshProcessTest {
 protected:
  void SetUp() override {
    FreshProcessTest::SetUp();
    // A reset leaves recording off, as the last test shows, so without this line the tests that
    // expect entries would find none.
    ManagerCallRecord::SetRecording(true);
  }

  // Separate from SetUp because the creator test needs CreateInstance() to run while no creator is
  // registered.
  void Register() {
    SingletonConstructor::SetBuiltInCreators({{Type::Of<SoundManager>(), &SoundManager::CreateInstance},
                                              {Type::Of<MusicManager>(), &MusicManager::CreateInstance}});
  }
};

TEST_F(StandInManagerTest, EachIsMadeOnceWithItsSceneObjectUnderCoreSystems) {
  Register();
  const auto sound = SoundManager::Instance();
  const auto music = MusicManager::Instance();
  ASSERT_NE(sound, nullptr);
  ASSERT_NE(music, nullptr);
  EXPECT_EQ(SoundManager::Instance(), sound);
  // The list's element type is deduced from the first entry alone, so that one spells out its pair
  // and string; the second entry's braces then convert to it.
  for (const auto& [name, object] : {std::pair{std::string("SoundManager"), sound->SceneObject()},
                                     {"MusicManager", music->SceneObject()}}) {
    ASSERT_TRUE(object) << name;
    EXPECT_EQ(object->Name(), name);
    EXPECT_EQ(object->Parent(), RQTools::Finder::FindRoot("CoreSystems")) << name;
    EXPECT_EQ(RQTools::Finder::FindRoot(name), object) << name;
  }
  EXPECT_FALSE(sound->CheckSpam());
  sound->SetCheckSpam(true);
  EXPECT_TRUE(SoundManager::Instance()->CheckSpam());
}

TEST_F(StandInManagerTest, TicksAndClearsAreNotedInOneRecordInCallOrder) {
  Register();
  const auto sound = SoundManager::Instance();
  const auto music = MusicManager::Instance();
  sound->Update();
  music->Update();
  music->FixedUpdate();
  sound->LateUpdate();
  ManagerCallRecord::Add("Probe.Update");
  // One Clear goes through the IManager interface and the other through the manager's own type;
  // both must leave an entry.
  static_cast<RQTools::IManager&>(*sound).Clear();
  music->Clear();
  EXPECT_THAT(
      ManagerCallRecord::Entries(),
      ElementsAre("SoundManager.Update", "MusicManager.Update", "MusicManager.FixedUpdate",
                  "SoundManager.LateUpdate", "Probe.Update", "SoundManager.Clear", "MusicManager.Clear"));
}

// The ticks still reach the manager's own children.
TEST_F(StandInManagerTest, TicksReachTheManagersChildren) {
  struct Child : RQTools::RQObject {
    void Update() override { ManagerCallRecord::Add("Child.Update"); }
  };
  Register();
  SoundManager::Instance()->AddRQComponent<Child>();
  SoundManager::Instance()->Update();
  // The order matters too: the manager notes its own tick before it passes the tick on to its
  // children.
  EXPECT_THAT(ManagerCallRecord::Entries(), ElementsAre("SoundManager.Update", "Child.Update"));
}

// Register() is left out on purpose, since a registered creator would not warn. The direct call
// still returns a usable manager and adds the missing constructor.
TEST_F(StandInManagerTest, TheCreatorUsedUnregisteredWarnsWithTheShortNameAndRegistersItself) {
  const auto made = SoundManager::CreateInstance();
  EXPECT_NE(std::dynamic_pointer_cast<SoundManager>(made), nullptr);
  EXPECT_TRUE(SingletonConstructor::ContainsConstructor(Type::Of<SoundManager>()));
  MusicManager::CreateInstance();
  EXPECT_THAT(
      RQTest::Messages("Warning"),
      ElementsAre("SoundManager.CreateInstance() was called without being defined in SingletonCreator "
                  "tables. This function is not meant to be used directly!",
                  "MusicManager.CreateInstance() was called without being defined in SingletonCreator "
                  "tables. This function is not meant to be used directly!"));
}

TEST_F(StandInManagerTest, TheRecordStartsEmptyInEveryTest) {
  EXPECT_TRUE(ManagerCallRecord::Entries().empty());
}

TEST_F(StandInManagerTest, RecordingIsOffAtStartAndWhileOffTheCallsKeepNothing) {
  // Undoes the SetRecording(true) of SetUp, so that the starting state can be seen.
  ResetEverything();
  EXPECT_FALSE(ManagerCallRecord::Recording());
  Register();
  SoundManager::Instance()->Update();
  ManagerCallRecord::Add("Probe.Update");
  EXPECT_TRUE(ManagerCallRecord::Entries().empty());

  // Calls made while recording was off are not added later, and switching it off again keeps the
  // entries already there, so just the middle Update remains.
  ManagerCallRecord::SetRecording(true);
  SoundManager::Instance()->Update();
  ManagerCallRecord::SetRecording(false);
  MusicManager::Instance()->Update();
  EXPECT_THAT(ManagerCallRecord::Entries(), ElementsAre("SoundManager.Update"));
}

}  // namespace
