// Script queries over an object, its subtree and its ancestors: order, types, inactive objects, and
// scripts whose destruction has begun.

#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "tests/platform/PlatformTest.h"

namespace PlatformTests {
namespace {

using Platform::ObjectRef;
using Platform::Ref;
using Platform::Scene;
using Platform::ScriptRef;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Gives objects scripts that carry a text tag, runs typed queries and compares the tags, so that
// one assertion shows both what was found and in which order. Special derives from Marker, so a
// query for Marker must return it too, while Unrelated must be passed over. The query tests share
// one tree built in SetUp. The listing tests build their own objects, and the last of them runs
// its queries from inside a destruction, through Probe callbacks.
class Marker : public Platform::Script {
 public:
  explicit Marker(std::string tag) : m_Tag(std::move(tag)) {}
  const std::string& Tag() const noexcept { return m_Tag; }

 private:
  std::string m_Tag;
};

// Differs from Marker by its type alone and takes its tag through the inherited constructor. A
// query for Special must leave plain Markers out.
class Special : public Marker {
 public:
  using Marker::Marker;
};

// Has no tag and is no Marker, so Leaf can hold a script and still give a search for Marker
// nothing to find.
class Unrelated : public Platform::Script {};

// Keeps the order of the query's result. It works for any script type with a Tag method, and an
// expired handle becomes "<gone>" instead of being dereferenced.
template <class T>
std::vector<std::string> TagsOf(const std::vector<Ref<T>>& scripts) {
  std::vector<std::string> tags;
  for (const Ref<T>& script : scripts)
    tags.push_back(script ? script->Tag() : "<gone>");
  return tags;
}

template <class T>
std::string TagOf(const Ref<T>& script) {
  return script ? script->Tag() : "<none>";
}

// Root             Marker "root", Marker "root2"
//   Hidden (off)   Marker "hidden"
//     Deep         -
//       Deeper     Marker "deeper"
//   Child          Marker "child"
//     Grand        Special "grand"
//       Leaf       Unrelated
//   Last           Special "last"
// Depth first, Grand comes before Last; level by level it would come after.
class ScriptQueryTest : public PlatformTest {
 protected:
  void SetUp() override {
    PlatformTest::SetUp();
    m_Root = Scene::CreateObject("Root");
    m_Root->AddScript<Marker>("root");
    // A second Marker on the same object shows that a list query takes both in the order they were
    // added, and a single query the first.
    m_Root->AddScript<Marker>("root2");
    m_Hidden = Scene::CreateObject("Hidden", m_Root);
    m_Hidden->AddScript<Marker>("hidden");
    // The only flag that is cleared. Deep and Deeper are created below with their own flags set
    // and are inactive only through Hidden.
    m_Hidden->SetActive(false);
    m_Deep = Scene::CreateObject("Deep", m_Hidden);
    Scene::CreateObject("Deeper", m_Deep)->AddScript<Marker>("deeper");
    m_Child = Scene::CreateObject("Child", m_Root);
    m_Child->AddScript<Marker>("child");
    ObjectRef grand = Scene::CreateObject("Grand", m_Child);
    grand->AddScript<Special>("grand");
    m_Leaf = Scene::CreateObject("Leaf", grand);
    m_Leaf->AddScript<Unrelated>();
    Scene::CreateObject("Last", m_Root)->AddScript<Special>("last");
  }

  ObjectRef m_Root;
  ObjectRef m_Hidden;
  ObjectRef m_Deep;
  ObjectRef m_Child;
  ObjectRef m_Leaf;
};

TEST_F(ScriptQueryTest, TheSubtreeIsSearchedDepthFirstOwnScriptsFirstSkippingInactiveObjects) {
  // Hidden is skipped together with everything below it, so "deeper" is missing as well as
  // "hidden".
  EXPECT_THAT(TagsOf(m_Root->GetScriptsInChildren<Marker>()),
              ElementsAre("root", "root2", "child", "grand", "last"));
  EXPECT_THAT(TagsOf(m_Root->GetScriptsInChildren<Special>()), ElementsAre("grand", "last"));
  EXPECT_EQ(TagOf(m_Root->GetScriptInChildren<Marker>()), "root");
  EXPECT_EQ(TagOf(m_Root->GetScriptInChildren<Special>()), "grand");
  EXPECT_FALSE(m_Leaf->GetScriptInChildren<Marker>());
}

TEST_F(ScriptQueryTest, IncludingInactiveObjectsSearchesTheirSubtreesInPlace) {
  // The inactive subtree appears where Hidden stands among its siblings, between Root's own
  // scripts and Child, not at the end.
  EXPECT_THAT(TagsOf(m_Root->GetScriptsInChildren<Marker>(true)),
              ElementsAre("root", "root2", "hidden", "deeper", "child", "grand", "last"));
  // Deep holds no script itself, so the answer comes from its child.
  EXPECT_EQ(TagOf(m_Deep->GetScriptInChildren<Marker>(true)), "deeper");
}

TEST_F(ScriptQueryTest, AnObjectInactiveInTheHierarchyFindsNothingUnlessInactiveOnesAreIncluded) {
  // Deep's own flag is set; its parent's is not.
  EXPECT_FALSE(m_Deep->GetScriptInChildren<Marker>());
  EXPECT_THAT(m_Deep->GetScriptsInChildren<Marker>(), IsEmpty());
  // The object the search starts from is checked too: Hidden holds a Marker but is inactive, so
  // nothing is found.
  EXPECT_FALSE(m_Hidden->GetScriptInChildren<Marker>());
  EXPECT_EQ(TagOf(m_Hidden->GetScriptInChildren<Marker>(true)), "hidden");

  // Setting this one flag is enough to bring back the whole subtree.
  m_Hidden->SetActive(true);
  EXPECT_THAT(TagsOf(m_Hidden->GetScriptsInChildren<Marker>()), ElementsAre("hidden", "deeper"));
}

TEST_F(ScriptQueryTest, TheParentSearchTakesTheNearestHolderActiveOrNot) {
  EXPECT_EQ(TagOf(m_Leaf->GetScriptInParent<Marker>()), "grand");   // a Special is a Marker
  EXPECT_EQ(TagOf(m_Child->GetScriptInParent<Marker>()), "child");  // the object itself first
  // Deep has no script, so the search goes up to Hidden and takes its Marker although Hidden is
  // inactive. Unlike the search downwards, this one needs no argument for that.
  EXPECT_EQ(TagOf(m_Deep->GetScriptInParent<Marker>()), "hidden");
  EXPECT_FALSE(m_Child->GetScriptInParent<Special>());  // never below or beside
  EXPECT_TRUE(m_Leaf->GetScriptInParent<Unrelated>());
}

// --- Listing an object's scripts ------------------------------------------------------------------------

class ScriptListTest : public PlatformTest {};

TEST_F(ScriptListTest, ScriptsAreListedInTheOrderTheyWereAdded) {
  ObjectRef object = Scene::CreateObject("Holder");
  ScriptRef first = object->AddScript<Marker>("first");
  ScriptRef second = object->AddScript<Unrelated>();
  ScriptRef third = object->AddScript<Special>("third");
  EXPECT_THAT(object->Scripts(), ElementsAre(first, second, third));
  EXPECT_EQ(object->ScriptCount(), 3u);

  // The script is out of the list as soon as the call returns, and the others keep their order.
  Scene::DestroyImmediate(second);
  EXPECT_THAT(object->Scripts(), ElementsAre(first, third));
}

// While a script destroyed at once runs its OnDeactivated and OnRemoved, no query finds or counts it.
TEST_F(ScriptListTest, AScriptBeingDestroyedIsNeitherCountedNorFound) {
  ObjectRef parent = Scene::CreateObject("Parent");
  ObjectRef object = Scene::CreateObject("Holder", parent);
  auto doomed = object->AddScript<Probe>(m_Log, "Doomed");
  auto other = object->AddScript<Probe>(m_Log, "Other");

  std::vector<std::size_t> counts;
  std::vector<std::vector<ScriptRef>> listed;
  std::vector<Ref<Probe>> inChildren;
  // Collects the answers while the destruction runs, to be checked afterwards. Capturing the local
  // vectors by reference works because DestroyImmediate makes both calls before it returns.
  const auto look = [&](Probe& self) {
    const ObjectRef holder = self.GameObject();
    counts.push_back(holder->ScriptCount());
    listed.push_back(holder->Scripts());
    // Asks from the parent, which holds no Probe itself. Doomed was added before Other, so it
    // would be the answer if the search still saw it.
    inChildren.push_back(holder->Parent()->GetScriptInChildren<Probe>());
  };
  doomed->On(ECall::Deactivated, look);
  doomed->On(ECall::Removed, look);
  Scene::DestroyImmediate(doomed);

  EXPECT_THAT(Only({ECall::Deactivated, ECall::Removed}),
              ElementsAre("Doomed:Deactivated", "Doomed:Removed"));
  // One entry for each of the two callbacks: Doomed is already left out in the first of them, with
  // only Other counted.
  EXPECT_THAT(counts, ElementsAre(1u, 1u));
  EXPECT_THAT(listed, ElementsAre(ElementsAre(other), ElementsAre(other)));
  EXPECT_THAT(inChildren, ElementsAre(other, other));
  EXPECT_THAT(object->Scripts(), ElementsAre(other));
}

}  // namespace
}  // namespace PlatformTests
