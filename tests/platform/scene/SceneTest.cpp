// The scene graph (hierarchy, layers, search), keeping trees across loads, and loading scenes, also
// scenes whose build is made at their first load.

#include <gmock/gmock.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <stdexcept>

#include "platform/device/Console.h"
#include "platform/device/Time.h"
#include "tests/platform/PlatformTest.h"

namespace PlatformTests {
namespace {

using Platform::ObjectRef;
using Platform::Scene;
using Platform::SceneRegistry;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
namespace Headless = Platform::Headless;

// Drives the scene graph through Scene's static calls and object handles, then reads back names,
// order and logged errors. Changes to parents, siblings, layers and active flags show at once, so
// those tests assert straight after the call. A load is only a request: a test has to run a frame
// with Headless::Step before the new scene can be seen. KeepTest registers a "Level" scene whose
// build counts its runs, so a load that was dropped can be told from one that was carried out.
constexpr float c_OneStep = Platform::Time::c_DefaultFixedDeltaTime;

class SceneTest : public PlatformTest {};

// Keeps the order of the handles. A handle whose object is gone yields "<gone>" instead of being
// dereferenced, so it shows up as a mismatch in the compared list.
std::vector<std::string> NamesOf(const std::vector<ObjectRef>& objects) {
  std::vector<std::string> names;
  for (const ObjectRef& object : objects)
    names.push_back(object ? object->Name() : "<gone>");
  return names;
}

// --- Hierarchy ----------------------------------------------------------------------------------------

TEST_F(SceneTest, SiblingIndicesMoveAnObjectAmongItsSiblings) {
  ObjectRef root = Scene::CreateObject("Root");
  for (const char* name : {"A", "B", "C", "D"})
    Scene::CreateObject(name, root);
  // The handle follows the object, not the place, so every later call moves A wherever it stands
  // by then.
  ObjectRef a = root->Child(0);
  EXPECT_EQ(a->SiblingIndex(), 0u);
  EXPECT_EQ(root->Child(3)->SiblingIndex(), 3u);
  a->SetAsLastSibling();
  EXPECT_THAT(NamesOf(root->Children()), ElementsAre("B", "C", "D", "A"));
  // The index is the place the object ends up in: taking A out of B, C, D, A leaves B, C, D, and
  // index 1 then puts it between B and C.
  a->SetSiblingIndex(1);
  EXPECT_THAT(NamesOf(root->Children()), ElementsAre("B", "A", "C", "D"));
  a->SetSiblingIndex(99);  // past the end: last
  EXPECT_THAT(NamesOf(root->Children()), ElementsAre("B", "C", "D", "A"));
  a->SetSiblingIndex(-4);  // before the start: first
  EXPECT_THAT(NamesOf(root->Children()), ElementsAre("A", "B", "C", "D"));
  // Roots move among their scene's roots.
  ObjectRef other = Scene::CreateObject("Other");
  // Other was created after Root and so stands at index 1; moving it to the front pushes Root from
  // 0 to 1.
  other->SetAsFirstSibling();
  EXPECT_THAT(NamesOf(Scene::RootObjects()), ElementsAre("Other", "Root"));
  EXPECT_EQ(root->SiblingIndex(), 1u);
}


TEST_F(SceneTest, ObjectsFormOrderedTreesInTheBootScene) {
  ObjectRef root = Scene::CreateObject("Root");
  ObjectRef a = Scene::CreateObject("A", root);
  ObjectRef b = Scene::CreateObject("B", root);
  ObjectRef leaf = Scene::CreateObject("Leaf", a);

  EXPECT_EQ(Scene::ActiveSceneName(), Scene::c_BootSceneName);
  EXPECT_THAT(NamesOf(Scene::RootObjects()), ElementsAre("Root"));
  EXPECT_THAT(NamesOf(root->Children()), ElementsAre("A", "B"));
  EXPECT_EQ(leaf->Parent(), a);
  EXPECT_EQ(leaf->Root(), root);
  EXPECT_EQ(root->FindChild("B"), b);
  EXPECT_FALSE(root->FindChild("Leaf"));  // direct children only
  // Root has children 0 and 1 only; an index past them gives an empty handle.
  EXPECT_FALSE(root->Child(2));
  EXPECT_EQ(leaf->SceneName(), Scene::c_BootSceneName);

  // A single call takes A out of Root's children and adds it to B's, so it is never listed under
  // both.
  a->SetParent(b);
  EXPECT_THAT(NamesOf(root->Children()), ElementsAre("B"));
  EXPECT_THAT(NamesOf(b->Children()), ElementsAre("A"));
  // An empty handle asks for no parent at all. A becomes a root of the scene and is placed after
  // the existing one.
  a->SetParent({});
  EXPECT_THAT(NamesOf(Scene::RootObjects()), ElementsAre("Root", "A"));
  EXPECT_FALSE(a->Parent());
}

TEST_F(SceneTest, ReparentingThatWouldMakeACycleIsRefused) {
  ObjectRef root = Scene::CreateObject("Root");
  ObjectRef child = Scene::CreateObject("Child", root);
  ObjectRef grandchild = Scene::CreateObject("Grandchild", child);

  // Grandchild lies two levels below Root, so comparing the new parent with Root's direct children
  // would not catch this; the whole chain of ancestors counts. The next call is the shortest
  // cycle, an object under itself.
  root->SetParent(grandchild);
  root->SetParent(root);
  EXPECT_FALSE(root->Parent());
  EXPECT_EQ(grandchild->ChildCount(), 0u);
  // Each refused call logs one error and leaves the tree as it was.
  EXPECT_EQ(EntriesAt(Platform::ELogLevel::Error).size(), 2u);
}

TEST_F(SceneTest, ADestroyedParentIsRefused) {
  ObjectRef gone = Scene::CreateObject("Gone");
  Scene::DestroyImmediate(gone);
  ObjectRef object = Scene::CreateObject("Object");
  // A handle to a destroyed object is not treated like an empty one: an empty handle is a valid
  // request for a root, this one is refused with an error.
  object->SetParent(gone);
  EXPECT_FALSE(object->Parent());
  // Only the parent is refused here, not the creation: the object is still made and ends up as a
  // root.
  ObjectRef orphan = Scene::CreateObject("Orphan", gone);
  EXPECT_FALSE(orphan->Parent());
  EXPECT_THAT(NamesOf(Scene::RootObjects()), ElementsAre("Object", "Orphan"));
  EXPECT_EQ(EntriesAt(Platform::ELogLevel::Error).size(), 2u);
}

// A layer to set and whether SetLayer should take it.
struct LayerCase {
  int Layer;
  bool Accepted;
};

class LayerTest : public PlatformTest, public ::testing::WithParamInterface<LayerCase> {};

TEST_P(LayerTest, LayersOutsideZeroToThirtyOneAreRefused) {
  ObjectRef object = Scene::CreateObject("Object");
  // Starts from a layer that is neither the default of a fresh object nor a bound. If -1 were
  // clamped to 0, or 32 to 31, the result would differ from 5 and the test would fail.
  object->SetLayer(5);
  object->SetLayer(GetParam().Layer);
  EXPECT_EQ(object->Layer(), GetParam().Accepted ? GetParam().Layer : 5);
  EXPECT_EQ(EntriesAt(Platform::ELogLevel::Error).size(), GetParam().Accepted ? 0u : 1u);
}

// Takes the values on both sides of each bound: -1 and 0 at the lower end, 31 and 32 at the upper.
INSTANTIATE_TEST_SUITE_P(Bounds, LayerTest,
                         ::testing::Values(LayerCase{-1, false}, LayerCase{0, true}, LayerCase{31, true},
                                           LayerCase{32, false}));

TEST_F(SceneTest, FindReturnsTheFirstActiveMatchLoadedSceneFirst) {
  ObjectRef keptRoot = Scene::CreateObject("KeptRoot");
  Scene::CreateObject("Target", keptRoot);
  // This tree is older than the others, so a search going by age alone would return its Target
  // first.
  Scene::KeepAcrossLoads(keptRoot);
  ObjectRef hiddenRoot = Scene::CreateObject("HiddenRoot");
  Scene::CreateObject("Target", hiddenRoot);
  // Only the root is switched off. The Target below it keeps its own flag, yet must not be found,
  // as activity is judged through the ancestors.
  hiddenRoot->SetActive(false);
  ObjectRef root = Scene::CreateObject("Root");
  ObjectRef deep = Scene::CreateObject("Deep", root);
  ObjectRef loadedTarget = Scene::CreateObject("Target", deep);

  EXPECT_EQ(Scene::Find("Target"), loadedTarget);
  // Now both Targets of the loaded scene sit under an inactive object, so the search goes on to
  // the kept tree.
  deep->SetActive(false);
  EXPECT_EQ(Scene::Find("Target")->Parent(), keptRoot);
  EXPECT_FALSE(Scene::Find("Nobody"));
}

// The kept tree is made first, yet the loaded scene is searched first; inside a tree a parent comes
// before its children and a whole subtree before the next sibling, and a root named like the target
// counts as well.
TEST_F(SceneTest, FindAllListsActiveMatchesInSearchOrderWithKeptTreesLast) {
  ObjectRef keptRoot = Scene::CreateObject("KeptRoot");
  ObjectRef kept = Scene::CreateObject("Target", keptRoot);
  Scene::KeepAcrossLoads(keptRoot);
  ObjectRef first = Scene::CreateObject("First");
  ObjectRef outer = Scene::CreateObject("Target", first);
  ObjectRef inner = Scene::CreateObject("Target", outer);
  ObjectRef other = Scene::CreateObject("Other", first);
  ObjectRef cousin = Scene::CreateObject("Target", other);
  ObjectRef hidden = Scene::CreateObject("Hidden");
  Scene::CreateObject("Target", hidden);
  hidden->SetActive(false);
  ObjectRef namedRoot = Scene::CreateObject("Target");

  // First's subtree gives outer, then inner below it, then cousin under Other. The root named
  // Target follows as a later root, and the kept one closes the list although it was created
  // before them all.
  EXPECT_THAT(Scene::FindAll("Target"), ElementsAre(outer, inner, cousin, namedRoot, kept));
  EXPECT_EQ(Scene::Find("Target"), outer);
  outer->SetActive(false);  // takes its child with it
  EXPECT_THAT(Scene::FindAll("Target"), ElementsAre(cousin, namedRoot, kept));
  EXPECT_THAT(Scene::FindAll("Nobody"), IsEmpty());
}

// --- Keeping across loads -----------------------------------------------------------------------------

class KeepTest : public PlatformTest {
 protected:
  // The build captures the fixture, so it may run only while this test object lives. It creates
  // nothing, which leaves "Level" empty after a load.
  void SetUp() override {
    PlatformTest::SetUp();
    SceneRegistry::Register("Level", [this] { m_Built += 1; });
  }

  // Loads "Level" and runs the frame that carries the load out.
  void LoadLevel() {
    Scene::Load("Level");
    Headless::Step(1, c_OneStep);
  }

  // Runs of the fixture's "Level" build. A test that registers "Level" again replaces that build,
  // and the count then stays at 0.
  int m_Built = 0;
};

TEST_F(KeepTest, MarkingAChildKeepsItsWholeRootTree) {
  ObjectRef root = Scene::CreateObject("Root");
  ObjectRef child = Scene::CreateObject("Child", root);
  ObjectRef sibling = Scene::CreateObject("Sibling", root);
  ObjectRef other = Scene::CreateObject("Other");

  // Being kept belongs to a whole tree, so the mark climbs from Child to Root and also covers
  // Sibling, which was never named in the call.
  Scene::KeepAcrossLoads(child);
  EXPECT_TRUE(root->IsKeptAcrossLoads());
  EXPECT_TRUE(sibling->IsKeptAcrossLoads());
  EXPECT_FALSE(other->IsKeptAcrossLoads());
  EXPECT_EQ(sibling->SceneName(), Scene::c_KeptSceneName);
  EXPECT_THAT(NamesOf(Scene::KeptRootObjects()), ElementsAre("Root"));
  EXPECT_THAT(NamesOf(Scene::RootObjects()), ElementsAre("Other"));

  // Other, the one tree that was not marked, is destroyed by the load; the handles to the kept
  // tree stay valid.
  LoadLevel();
  EXPECT_TRUE(root);
  EXPECT_TRUE(child);
  EXPECT_TRUE(sibling);
  EXPECT_FALSE(other);
}

TEST_F(KeepTest, AKeptObjectParentedUnderAnotherRootKeepsThatRoot) {
  ObjectRef kept = Scene::CreateObject("Kept");
  Scene::KeepAcrossLoads(kept);
  ObjectRef host = Scene::CreateObject("Host");
  ObjectRef hostChild = Scene::CreateObject("HostChild", host);

  // Kept stops being a root here. Its mark passes up to Host instead of being lost, so Host leaves
  // the loaded scene, which then has no roots.
  kept->SetParent(hostChild);
  EXPECT_TRUE(host->IsKeptAcrossLoads());
  EXPECT_THAT(NamesOf(Scene::KeptRootObjects()), ElementsAre("Host"));
  EXPECT_THAT(Scene::RootObjects(), IsEmpty());

  LoadLevel();
  EXPECT_TRUE(host);
  EXPECT_TRUE(kept);
}

TEST_F(KeepTest, ObjectsJoiningAKeptTreeAreKeptAndAKeptObjectMadeARootStaysKept) {
  ObjectRef keptRoot = Scene::CreateObject("KeptRoot");
  Scene::KeepAcrossLoads(keptRoot);
  ObjectRef joiner = Scene::CreateObject("Joiner");
  joiner->SetParent(keptRoot);
  EXPECT_TRUE(joiner->IsKeptAcrossLoads());

  // Leaving the kept tree does not undo the mark. Joiner becomes a second kept root, after
  // KeptRoot, rather than going back to the loaded scene.
  joiner->SetParent({});
  EXPECT_TRUE(joiner->IsKeptAcrossLoads());
  EXPECT_THAT(NamesOf(Scene::KeptRootObjects()), ElementsAre("KeptRoot", "Joiner"));

  LoadLevel();
  EXPECT_TRUE(joiner);
}

// --- Loading ------------------------------------------------------------------------------------------

TEST_F(KeepTest, ALoadHappensAtTheEndOfTheFrameAfterTheDestructions) {
  // One probe for each fate: Old goes with the load, Doomed by a queued Destroy, and Kept survives
  // both.
  auto old = AddProbe("Old");
  auto doomed = AddProbe("Doomed");
  auto kept = AddProbe("Kept");
  Scene::KeepAcrossLoads(kept->GameObject());
  std::string nameDuringFrame;
  old->On(ECall::Frame, [&nameDuringFrame](Probe&) { nameDuringFrame = Scene::ActiveSceneName(); });
  // Takes the place of the fixture's build, to record which scene is active while the build runs.
  SceneRegistry::Register("Level", [this] {
    m_Log.push_back("build in " + Scene::ActiveSceneName());
    Scene::CreateObject("Built")->AddScript<Probe>(m_Log, "Built");
  });
  // Runs one frame before clearing the log, so that the entries checked below come from the
  // loading frame alone.
  Headless::Step(1, c_OneStep);
  m_Log.clear();

  Scene::Destroy(doomed->GameObject());
  Scene::Load("Level");
  // Load has only noted the request: the old scene stays active until the frame ends, which the
  // name recorded by Old's Frame call confirms below.
  EXPECT_EQ(Scene::ActiveSceneName(), Scene::c_BootSceneName);
  EXPECT_TRUE(Scene::IsLoadPending());
  Headless::Step(1, c_OneStep);

  EXPECT_EQ(nameDuringFrame, Scene::c_BootSceneName);
  EXPECT_EQ(Scene::ActiveSceneName(), "Level");
  EXPECT_FALSE(Scene::IsLoadPending());
  // The queued destruction comes first, then the old scene's objects, and only then the build.
  // Kept has no Removed entry.
  EXPECT_THAT(Only({ECall::Removed, ECall::Wake}),
              ElementsAre("Doomed:Removed", "Old:Removed", "Built:Wake"));
  // The name has already changed when the build runs, so what the build creates belongs to the new
  // scene.
  EXPECT_NE(std::find(m_Log.begin(), m_Log.end(), "build in Level"), m_Log.end());
  EXPECT_FALSE(old);
  EXPECT_TRUE(kept);
  EXPECT_THAT(NamesOf(Scene::RootObjects()), ElementsAre("Built"));
  EXPECT_EQ(Scene::RootObjects().front()->SceneName(), "Level");

  // The build ran at the end of the last frame, so Built has had its Wake but gets its Begin only
  // in the next one.
  m_Log.clear();
  Headless::Step(1, c_OneStep);
  EXPECT_THAT(Only({ECall::Begin}), ElementsAre("Built:Begin"));
}

TEST_F(KeepTest, TheLastLoadAskedForInAFrameWins) {
  SceneRegistry::Register("Other", [this] { m_Log.push_back("built Other"); });
  Scene::Load("Level");
  Scene::Load("Other");
  Headless::Step(1, c_OneStep);
  EXPECT_EQ(Scene::ActiveSceneName(), "Other");
  // The first request was replaced, not queued: its build never ran, not even on the way to
  // "Other".
  EXPECT_EQ(m_Built, 0);
  EXPECT_THAT(m_Log, ElementsAre("built Other"));
}

TEST_F(KeepTest, AnUnknownSceneIsRefusedAtOnceAndNothingChanges) {
  ObjectRef object = Scene::CreateObject("Object");
  Scene::Load("Level");
  Scene::Load("Nowhere");
  // No frame has run yet, so the error must come from the Load call itself.
  const auto errors = EntriesAt(Platform::ELogLevel::Error);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors.front().Text.find("Nowhere"), std::string::npos);

  Headless::Step(1, c_OneStep);
  EXPECT_EQ(Scene::ActiveSceneName(), "Level");  // the earlier, valid request stands
  EXPECT_EQ(m_Built, 1);
  EXPECT_FALSE(object);

  // This time no earlier request is waiting. The refused one leaves nothing behind, and the frame
  // does not rebuild "Level": the count stays at 1.
  Scene::Load("Nowhere");
  Headless::Step(1, c_OneStep);
  EXPECT_EQ(Scene::ActiveSceneName(), "Level");
  EXPECT_EQ(m_Built, 1);
}

TEST_F(KeepTest, AFailingBuildIsReportedAndTheSceneStaysLoaded) {
  SceneRegistry::Register("Broken", [] {
    Scene::CreateObject("Partial");
    // The exception does not leave Step; its text ends up in the logged error. Nothing is rolled
    // back, so Partial, created before the throw, stays in the scene.
    throw std::runtime_error("content missing");
  });
  Scene::Load("Broken");
  Headless::Step(1, c_OneStep);
  EXPECT_EQ(Scene::ActiveSceneName(), "Broken");
  EXPECT_THAT(NamesOf(Scene::RootObjects()), ElementsAre("Partial"));
  const auto errors = EntriesAt(Platform::ELogLevel::Error);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors.front().Text.find("content missing"), std::string::npos);
}

TEST_F(KeepTest, ASceneRegisteredOnLoadIsMadeOnceAtItsFirstLoad) {
  int made = 0;
  // The function given here is a maker, which returns the build; it is not the build itself. The
  // name counts as registered before the maker has run.
  SceneRegistry::RegisterOnLoad("Lazy", [this, &made]() -> std::optional<std::function<void()>> {
    ++made;
    return [this] { m_Log.push_back("built Lazy"); };
  });
  EXPECT_TRUE(SceneRegistry::IsRegistered("Lazy"));
  EXPECT_EQ(made, 0);
  Scene::Load("Lazy");
  // The maker runs inside Load, not at the end of the frame. The second load reuses the build it
  // returned, so the build runs twice and the maker once.
  EXPECT_EQ(made, 1);
  Headless::Step(1, c_OneStep);
  Scene::Load("Lazy");
  Headless::Step(1, c_OneStep);
  EXPECT_EQ(made, 1);
  EXPECT_THAT(m_Log, ElementsAre("built Lazy", "built Lazy"));
  EXPECT_EQ(Scene::ActiveSceneName(), "Lazy");
}

TEST_F(KeepTest, ASceneWhoseMakerGivesNothingIsRefusedAsAnUnknownOne) {
  SceneRegistry::RegisterOnLoad("Broken", [] {
    Platform::Console::Write(Platform::ELogLevel::Error, "Broken cannot be made");
    // An empty optional means there is no scene. An optional holding an empty function would count
    // as a scene with nothing to build.
    return std::optional<std::function<void()>>();
  });
  Scene::Load("Level");
  Scene::Load("Broken");
  // Once its maker has given nothing, the name is no longer registered, unlike a name whose maker
  // has yet to run.
  EXPECT_FALSE(SceneRegistry::IsRegistered("Broken"));
  const auto errors = EntriesAt(Platform::ELogLevel::Error);
  // The maker's own message comes first, followed by the usual refusal of an unknown name.
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_EQ(errors[0].Text, "Broken cannot be made");
  EXPECT_EQ(errors[1].Text, "Scene 'Broken' cannot be loaded: no scene of that name is registered");
  Headless::Step(1, c_OneStep);
  EXPECT_EQ(Scene::ActiveSceneName(), "Level");  // the earlier, valid request stands
}

TEST_F(SceneTest, PrepareMakesAWaitingSceneWithoutLoadingIt) {
  int made = 0;
  SceneRegistry::RegisterOnLoad("Lazy", [&made]() -> std::optional<std::function<void()>> {
    ++made;
    // The optional holds a value, though the function in it is empty, so the scene counts as made.
    // The second Prepare succeeds without running the maker again.
    return std::function<void()>();
  });
  EXPECT_TRUE(SceneRegistry::Prepare("Lazy"));
  EXPECT_TRUE(SceneRegistry::Prepare("Lazy"));
  EXPECT_EQ(made, 1);
  EXPECT_EQ(Scene::ActiveSceneName(), std::string(Scene::c_BootSceneName));
  EXPECT_FALSE(Scene::IsLoadPending());
  EXPECT_FALSE(SceneRegistry::Prepare("Nowhere"));
  // A registration made while the maker runs stands.
  SceneRegistry::RegisterOnLoad("Replaced", [] {
    // The maker registers a build under its own name and then returns nothing. The empty result
    // must not remove that registration, so Prepare succeeds and the load runs this build.
    SceneRegistry::Register("Replaced", [] { Scene::CreateObject("FromCode"); });
    return std::optional<std::function<void()>>();
  });
  EXPECT_TRUE(SceneRegistry::Prepare("Replaced"));
  Scene::Load("Replaced");
  Headless::Step(1);
  EXPECT_TRUE(Scene::Find("FromCode"));
}

TEST_F(SceneTest, TheRegistryListsReplacesAndForgetsScenes) {
  SceneRegistry::Register("B", {});
  SceneRegistry::Register("A", {});
  // The same name replaces the earlier entry, so A is listed once. Names come sorted: B was
  // registered first but stands second.
  SceneRegistry::Register("A", [] {});
  EXPECT_THAT(SceneRegistry::Names(), ElementsAre("A", "B"));
  SceneRegistry::Unregister("A");
  EXPECT_FALSE(SceneRegistry::IsRegistered("A"));
  EXPECT_TRUE(SceneRegistry::IsRegistered("B"));
  SceneRegistry::Clear();
  EXPECT_THAT(SceneRegistry::Names(), IsEmpty());
}

}  // namespace
}  // namespace PlatformTests
