/*
 * Checks the registry that gives each manager type one instance, using small counting managers. A
 * lookup through Singleton makes sure the built-in creators are registered, runs the creator of
 * the type, stores the result and then initialises it; the tests follow these stages through
 * static tallies, scene objects and log lines. Tallies outlive a test, so the fixture clears them
 * and installs the built-in creator list again before each one. The last group takes a single
 * manager through update, clear and shutdown.
 */
#include "toolkit/core/managers/SingletonConstructor.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/scene/Scene.h"
#include "tests/support/FreshProcessTest.h"
#include "toolkit/core/log/RQLog.h"
#include "toolkit/core/managers/Finder.h"
#include "toolkit/core/managers/IManager.h"
#include "toolkit/core/managers/ManagerBase.h"
#include "toolkit/core/managers/Singleton.h"

namespace {

using Platform::ObjectRef;
using RQTest::Messages;
using RQTools::Finder;
using RQTools::RQObject;
using RQTools::SingletonConstructor;
using RQTools::Type;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// What a stand-in manager went through; reset by the fixture.
struct Tally {
  int constructed = 0;
  int initialized = 0;
  // Written by both RecordingManager and ChildRecorder into one list, so that the order between a
  // manager and its component can be checked.
  std::vector<std::string> calls;
};

// Self is the concrete manager. It is handed on to ManagerBase and also gives every manager class
// a separate tally, since each instantiation has its own static.
template <class Self>
class CountingManager : public RQTools::ManagerBase<Self> {
 public:
  CountingManager() { ++Counts().constructed; }
  void Initialize() override {
    ++Counts().initialized;
    // Forwarding keeps the real initialisation running; without it the count would rise while the
    // set-up done by ManagerBase was skipped.
    RQTools::ManagerBase<Self>::Initialize();
  }
  static Tally& Counts() {
    static Tally tally;
    return tally;
  }
};

// Stand-ins for the managers of the higher layers, under their real names.
class AssetManager : public CountingManager<AssetManager> {
  // The two arguments form the full type name, here "RQTools.AssetManager", which the registry
  // prints in its log lines. The anonymous namespace around the class does not show in it.
  RQ_DYNAMIC_TYPE_NAME(RQTools, AssetManager)
};
class ControllerManager : public CountingManager<ControllerManager> {
  RQ_DYNAMIC_TYPE_NAME(RQTools, ControllerManager)
};
class Durazad : public CountingManager<Durazad> {
  RQ_DYNAMIC_TYPE_NAME(Durazad, Durazad)
};
class SoundManager : public CountingManager<SoundManager> {
  RQ_DYNAMIC_TYPE_NAME(RQTools, SoundManager)
};
class MusicManager : public CountingManager<MusicManager> {
  RQ_DYNAMIC_TYPE_NAME(RQTools, MusicManager)
};
class ContextManager : public CountingManager<ContextManager> {
  RQ_DYNAMIC_TYPE_NAME(RQTools, ContextManager)
};

// A manager that nobody registers.
class OrphanManager : public CountingManager<OrphanManager> {
  RQ_DYNAMIC_TYPE_NAME(Tests, OrphanManager)
};

// Looks itself up while it initialises.
class SelfLookingManager : public CountingManager<SelfLookingManager> {
  RQ_DYNAMIC_TYPE_NAME(Tests, SelfLookingManager)
 public:
  void Initialize() override {
    CountingManager::Initialize();
    // Runs while the outer lookup is still in progress. A raw pointer is kept because a shared one
    // would make the manager own itself and never be released.
    seenDuringInitialize = Instance().get();
  }
  SelfLookingManager* seenDuringInitialize = nullptr;
};

// Records which of its operations ran, whichever base the caller held.
class RecordingManager : public CountingManager<RecordingManager> {
  RQ_DYNAMIC_TYPE_NAME(Tests, RecordingManager)
 public:
  // Records itself before forwarding, so "Update" comes ahead of the "Child.Update" that the base
  // causes by updating the components.
  void Update() override {
    Counts().calls.push_back("Update");
    CountingManager::Update();
  }
  void Clear() override { Counts().calls.push_back("Clear"); }
};

class ChildRecorder : public RQObject {
  RQ_DYNAMIC_TYPE_NAME(Tests, ChildRecorder)
 public:
  void Update() override { RecordingManager::Counts().calls.push_back("Child.Update"); }
  // The entry is there to be missed: the shutdown test expects an empty list, which shows that a
  // manager does not shut its components down.
  void Shutdown() override {
    RecordingManager::Counts().calls.push_back("Child.Shutdown");
    RQObject::Shutdown();
  }
};

// Folds over the comma operator, giving one assignment for each listed type.
template <class... T>
void ResetTallies() {
  ((T::Counts() = Tally{}), ...);
}

// The application layer's start-up, as the program does it.
void InstallBuiltInCreators() {
  // Only installs the list; the creators enter the table at the first lookup or through
  // InitializeTables. The order matters, as the log test expects the lines in exactly this
  // sequence.
  SingletonConstructor::SetBuiltInCreators({
      {Type::Of<AssetManager>(), &AssetManager::CreateInstance},
      {Type::Of<ControllerManager>(), &ControllerManager::CreateInstance},
      {Type::Of<Durazad>(), &Durazad::CreateInstance},
      {Type::Of<SoundManager>(), &SoundManager::CreateInstance},
      {Type::Of<MusicManager>(), &MusicManager::CreateInstance},
      {Type::Of<ContextManager>(), &ContextManager::CreateInstance},
  });
}

class SingletonTest : public RQTest::FreshProcessTest {
 protected:
  // The list is installed after the base's SetUp because a reset drops it together with the
  // registry. Every counting manager has to be named in the tally reset, or its counts would carry
  // over into the next test.
  void SetUp() override {
    FreshProcessTest::SetUp();
    ResetTallies<AssetManager, ControllerManager, Durazad, SoundManager, MusicManager, ContextManager,
                 OrphanManager, SelfLookingManager, RecordingManager>();
    InstallBuiltInCreators();
  }
};

// --- Lookup and creation -------------------------------------------------------------------------

TEST_F(SingletonTest, OneManagerPerTypeHangsUnderCoreSystemsAsANamedRoot) {
  const auto sound = RQTools::Singleton<SoundManager>::Instance();
  ASSERT_NE(sound, nullptr);
  EXPECT_EQ(RQTools::Singleton<SoundManager>::Instance(), sound);
  EXPECT_EQ(SoundManager::Counts().constructed, 1);
  EXPECT_EQ(SoundManager::Counts().initialized, 1);

  const ObjectRef object = sound->SceneObject();
  ASSERT_TRUE(object);
  EXPECT_EQ(object->Name(), "SoundManager");
  EXPECT_EQ(object->Parent().Id(), Finder::FindRoot("CoreSystems").Id());
  // The manager's object is registered under its own name as well, although it hangs below
  // CoreSystems and is not a top-level object.
  EXPECT_EQ(Finder::FindRoot("SoundManager").Id(), object.Id());

  // Another type gets its own instance and object under the same root.
  const auto context = RQTools::Singleton<ContextManager>::Instance();
  ASSERT_NE(context, nullptr);
  EXPECT_EQ(context->SceneObject()->Parent().Id(), object->Parent().Id());
  EXPECT_EQ(Finder::FindRoot("ContextManager").Id(), context->SceneObject().Id());
  EXPECT_EQ(SoundManager::Counts().constructed, 1);
  // One child for each of the two managers made so far.
  EXPECT_EQ(Finder::FindRoot("CoreSystems")->ChildCount(), 2u);
  EXPECT_THAT(Messages("Error"), IsEmpty());
}

// The out-parameter form comes first here, so it has to create the manager itself; the plain
// lookup must then return that same one.
TEST_F(SingletonTest, GetInstanceStoresTheSameInstance) {
  std::shared_ptr<MusicManager> music;
  RQTools::Singleton<MusicManager>::GetInstance(music);
  ASSERT_NE(music, nullptr);
  EXPECT_EQ(music, RQTools::Singleton<MusicManager>::Instance());
}

TEST_F(SingletonTest, ALookupFromInsideInitializeReturnsTheInstanceBeingInitialised) {
  // This type is not among the built-in creators, so its own has to be pushed before the first
  // lookup.
  SingletonConstructor::PushCreatorTable(Type::Of<SelfLookingManager>(), &SelfLookingManager::CreateInstance);
  const auto manager = RQTools::Singleton<SelfLookingManager>::Instance();
  ASSERT_NE(manager, nullptr);
  // Holds only if the instance is stored before Initialize runs. Otherwise the inner lookup would
  // find no entry and start a second creation, which would look itself up in turn.
  EXPECT_EQ(manager->seenDuringInitialize, manager.get());
  EXPECT_EQ(SelfLookingManager::Counts().constructed, 1);
  EXPECT_EQ(SelfLookingManager::Counts().initialized, 1);
}

TEST_F(SingletonTest, KillInstanceLetsTheNextLookupMakeASecondManager) {
  const auto first = RQTools::Singleton<SoundManager>::Instance();
  RQTools::Singleton<SoundManager>::KillInstance();
  EXPECT_FALSE(SingletonConstructor::ContainsInstance(Type::Of<SoundManager>()));

  const auto second = RQTools::Singleton<SoundManager>::Instance();
  ASSERT_NE(second, nullptr);
  // The test still holds the first manager, so its address cannot be reused and the two pointers
  // are sure to differ if a new one was made.
  EXPECT_NE(second, first);
  EXPECT_EQ(SoundManager::Counts().initialized, 2);
  // Nothing was shut down: the first manager's object stays beside the second's.
  EXPECT_TRUE(first->SceneObject());
  // The second manager took over the root name, so the first one's object remains in the scene but
  // is no longer what FindRoot returns.
  EXPECT_EQ(Finder::FindRoot("SoundManager").Id(), second->SceneObject().Id());
  EXPECT_EQ(Platform::Scene::FindAll("SoundManager").size(), 2u);
}

TEST_F(SingletonTest, PushCreatorTableReplacesTheCreatorForTheNextCreation) {
  RQTools::RQLog::EnableLogType("Info", true);
  SingletonConstructor::EnableLog(true);
  // This lookup also registers the built-in creators, which is why the push below is logged as
  // "updated" and not as "added". Killing the instance is needed because a creator runs only while
  // no entry is stored.
  const auto first = RQTools::Singleton<MusicManager>::Instance();
  RQTools::Singleton<MusicManager>::KillInstance();

  int calls = 0;
  SingletonConstructor::PushCreatorTable(Type::Of<MusicManager>(), [&calls] {
    ++calls;
    return RQTools::MakeRQ<MusicManager>();
  });
  EXPECT_EQ(Messages("Info").back(), "SingletonConstructor : 'RQTools.MusicManager' constructor updated.");
  const auto second = RQTools::Singleton<MusicManager>::Instance();
  EXPECT_EQ(calls, 1);
  ASSERT_NE(second, nullptr);
  EXPECT_NE(second, first);
  EXPECT_EQ(MusicManager::Counts().initialized, 2);
}

// --- Registry lines ------------------------------------------------------------------------------

TEST_F(SingletonTest, WithLogOnTheFirstLookupWritesSixCreatorLinesThenTheCreation) {
  RQTools::RQLog::EnableLogType("Info", true);
  SingletonConstructor::EnableLog(true);
  RQTools::Singleton<SoundManager>::Instance();

  std::vector<std::string> lines;
  // The console text is read here instead of Messages, which returns one category at a time; the
  // order between "Info" and "Infos" lines could not be checked that way. Adding 3 to the match
  // position skips the leading " - ", so a line starts with its category.
  for (const auto& text : RQTest::FreshProcessTest::ConsoleTexts()) {
    for (const char* category : {" - Info - ", " - Infos - "})
      if (const auto at = text.find(category); at != std::string::npos) lines.push_back(text.substr(at + 3));
  }
  EXPECT_THAT(lines,
              ElementsAre("Info - SingletonConstructor : 'RQTools.AssetManager' constructor added.",
                          "Info - SingletonConstructor : 'RQTools.ControllerManager' constructor added.",
                          "Info - SingletonConstructor : 'Durazad.Durazad' constructor added.",
                          "Info - SingletonConstructor : 'RQTools.SoundManager' constructor added.",
                          "Info - SingletonConstructor : 'RQTools.MusicManager' constructor added.",
                          "Info - SingletonConstructor : 'RQTools.ContextManager' constructor added.",
                          "Infos - SingletonConstructor : 'RQTools.SoundManager' instance created."));

  // Later lookups of the same type write nothing; a second registration round says "updated".
  RQTools::Singleton<SoundManager>::Instance();
  EXPECT_EQ(Messages("Infos").size(), 1u);
  // Registering the six creators again adds six lines to the six from the first lookup, hence 12.
  SingletonConstructor::InitializeTables();
  EXPECT_EQ(Messages("Info").size(), 12u);
  EXPECT_EQ(Messages("Info").back(), "SingletonConstructor : 'RQTools.ContextManager' constructor updated.");
}

TEST_F(SingletonTest, WithLogOffTheRegistryWritesNothing) {
  // The log type is switched on and only the registry's own switch is left off, so the silence
  // must come from the latter.
  RQTools::RQLog::EnableLogType("Info", true);
  RQTools::Singleton<SoundManager>::Instance();
  EXPECT_THAT(Messages("Info"), IsEmpty());
  EXPECT_THAT(Messages("Infos"), IsEmpty());
}

// A failed lookup stores nothing, so the next one fails in the same way and writes its two lines
// again: 2 in total after the first, 4 after the second. The fatal size check protects the index
// counted back from the end.
TEST_F(SingletonTest, ATypeWithoutCreatorWritesTwoErrorLinesAtEachLookup) {
  for (int lookup = 1; lookup <= 2; ++lookup) {
    SCOPED_TRACE(lookup);
    EXPECT_EQ(RQTools::Singleton<OrphanManager>::Instance(), nullptr);
    EXPECT_FALSE(SingletonConstructor::ContainsInstance(Type::Of<OrphanManager>()));
    const auto errors = Messages("Error");
    ASSERT_EQ(errors.size(), 2u * static_cast<std::size_t>(lookup));
    EXPECT_EQ(
        errors[errors.size() - 2],
        "Contructor of type 'Tests.OrphanManager' has not been defined into SingletonConstructor tables. You "
        "may need to use function PushCreatorTable().");
    EXPECT_FALSE(errors.back().empty());  // the call stack
  }
  EXPECT_EQ(OrphanManager::Counts().constructed, 0);
  EXPECT_EQ(Platform::Scene::Find("OrphanManager"), ObjectRef{});
}

TEST_F(SingletonTest, ACreatorThatGivesNothingLeavesAnEmptyEntryAndIsNotCalledAgain) {
  int calls = 0;
  SingletonConstructor::PushCreatorTable(Type::Of<OrphanManager>(), [&calls] {
    ++calls;
    return std::shared_ptr<RQObject>();
  });
  // A creator that returns null still leaves an entry, and that entry keeps the second lookup from
  // calling it again. A type without any creator behaves differently: no entry is stored, and each
  // lookup reports errors.
  EXPECT_EQ(RQTools::Singleton<OrphanManager>::Instance(), nullptr);
  EXPECT_EQ(RQTools::Singleton<OrphanManager>::Instance(), nullptr);
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(SingletonConstructor::ContainsInstance(Type::Of<OrphanManager>()));
  EXPECT_THAT(Messages("Error"), IsEmpty());
}

TEST_F(SingletonTest, AStoredObjectOfAnotherTypeReadsAsNone) {
  // The registry is keyed by the exact type: SoundManager's entry holds a MusicManager here. (The
  // built-in creators are registered first, or the first lookup would put SoundManager's back.)
  SingletonConstructor::InitializeTables();
  SingletonConstructor::PushCreatorTable(Type::Of<SoundManager>(), &MusicManager::CreateInstance);
  // The entry exists, but its object is no SoundManager, so the typed lookup gives null while the
  // untyped table still hands the object out.
  EXPECT_EQ(RQTools::Singleton<SoundManager>::Instance(), nullptr);
  const auto stored = SingletonConstructor::GetInstanceTable(Type::Of<SoundManager>());
  ASSERT_NE(stored, nullptr);
  EXPECT_EQ(stored->GetFullTypeName(), "RQTools.MusicManager");
  // The mismatch does not stop the creation: the stored manager was initialised as usual.
  EXPECT_EQ(MusicManager::Counts().initialized, 1);
}

// --- The creator convention ----------------------------------------------------------------------

TEST_F(SingletonTest, CreateInstanceWithoutCreatorWarnsRegistersItselfAndBuildsAnUnstoredManager) {
  const auto built = SoundManager::CreateInstance();
  ASSERT_NE(std::dynamic_pointer_cast<SoundManager>(built), nullptr);
  EXPECT_THAT(
      Messages("Warning"),
      ElementsAre("SoundManager.CreateInstance() was called without being defined in SingletonCreator "
                  "tables. This function is not meant to be used directly!"));
  EXPECT_TRUE(SingletonConstructor::ContainsConstructor(Type::Of<SoundManager>()));
  // The direct call registers the creator but not the manager it builds. That manager is not
  // initialised either, and so has no scene object.
  EXPECT_FALSE(SingletonConstructor::ContainsInstance(Type::Of<SoundManager>()));
  EXPECT_EQ(SoundManager::Counts().initialized, 0);
  EXPECT_FALSE(std::dynamic_pointer_cast<SoundManager>(built)->SceneObject());

  // Registered now: a second direct call builds again without a second warning.
  const auto again = SoundManager::CreateInstance();
  // With a creator known but no instance stored, each direct call builds a separate manager.
  EXPECT_NE(again, built);
  EXPECT_EQ(Messages("Warning").size(), 1u);
}

TEST_F(SingletonTest, CreateInstanceGivesTheRegisteredInstanceWhenThereIsOne) {
  const auto manager = RQTools::Singleton<ContextManager>::Instance();
  // With an instance stored, the direct call hands it out and neither builds nor warns.
  EXPECT_EQ(ContextManager::CreateInstance(), manager);
  EXPECT_EQ(ContextManager::Counts().constructed, 1);
  EXPECT_THAT(Messages("Warning"), IsEmpty());
}

TEST_F(SingletonTest, TheRegistryStartsEmptyInEachTest) {
  RQTools::Singleton<SoundManager>::Instance();
  SingletonConstructor::EnableLog(true);
  ResetEverything();
  EXPECT_FALSE(SingletonConstructor::ContainsInstance(Type::Of<SoundManager>()));
  EXPECT_FALSE(SingletonConstructor::ContainsConstructor(Type::Of<SoundManager>()));
  // The built-in list went too: a fresh process has none until the program installs it.
  EXPECT_EQ(RQTools::Singleton<SoundManager>::Instance(), nullptr);
  // The two lines are those of a lookup for a type without creator, which proves that the built-in
  // list is gone as well.
  EXPECT_EQ(Messages("Error").size(), 2u);
  EXPECT_THAT(Messages("Infos"), IsEmpty());
}

// --- Managers ------------------------------------------------------------------------------------

class ManagerTest : public SingletonTest {
 protected:
  void SetUp() override {
    SingletonTest::SetUp();
    SingletonConstructor::PushCreatorTable(Type::Of<RecordingManager>(), &RecordingManager::CreateInstance);
    manager = RQTools::Singleton<RecordingManager>::Instance();
    // A fatal failure in SetUp keeps GoogleTest from running the test body, so the tests below can
    // use the manager unchecked.
    ASSERT_NE(manager, nullptr);
  }
  std::shared_ptr<RecordingManager> manager;
};

TEST_F(ManagerTest, EveryEntryPointReachesTheDerivedOverride) {
  manager->AddRQComponent<ChildRecorder>();
  // The same object is reached through both of its bases. Each Update call must give the same pair
  // of entries, the manager's first and the component's second, while Clear is recorded alone
  // because its override does not forward.
  RQTools::IManager& asManager = *manager;
  RQObject& asObject = *manager;
  asManager.Update();
  asObject.Update();
  asManager.Clear();
  EXPECT_THAT(RecordingManager::Counts().calls,
              ElementsAre("Update", "Child.Update", "Update", "Child.Update", "Clear"));
}

TEST_F(ManagerTest, ShutdownDestroysTheObjectAndUnregistersItsRootOnce) {
  manager->AddRQComponent<ChildRecorder>();
  // The handle is taken before the shutdown, after which the manager no longer gives its object
  // out.
  const ObjectRef object = manager->SceneObject();
  static_cast<RQTools::IManager&>(*manager).Shutdown();
  EXPECT_FALSE(manager->SceneObject());
  EXPECT_TRUE(object);  // removed by the engine at the end of the frame
  Platform::Headless::Step();
  EXPECT_FALSE(object);
  // The manager's own components are left to it.
  EXPECT_EQ(manager->ComponentCount(), 1u);
  EXPECT_THAT(RecordingManager::Counts().calls, IsEmpty());

  // A second shutdown must be silent: trying to unregister the root again would write the error
  // that the probe below provokes on purpose.
  manager->Shutdown();
  EXPECT_THAT(Messages("Error"), IsEmpty());
  Finder::RemoveRoot("RecordingManager");
  EXPECT_THAT(Messages("Error"), ElementsAre("RemoveRoot(RecordingManager): Root is not referenced"));
}

TEST_F(ManagerTest, ShutdownOfAManagerWhoseObjectIsGoneDoesNothing) {
  // Destroys the object behind the manager's back, leaving it with a dead reference when it is
  // asked to shut down.
  Platform::Scene::DestroyImmediate(manager->SceneObject());
  manager->Shutdown();
  EXPECT_THAT(Messages("Error"), IsEmpty());
  // The stale entry stays until FindRoot heals it.
  const ObjectRef healed = Finder::FindRoot("RecordingManager");
  ASSERT_TRUE(healed);
  // FindRoot makes its replacement at the top level, whereas the object the manager had made hung
  // below CoreSystems.
  EXPECT_FALSE(healed->Parent());
}

}  // namespace
