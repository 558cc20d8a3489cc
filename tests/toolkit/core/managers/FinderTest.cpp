/*
 * Checks Finder's searches by object name, its lookups of scripts on found objects and its
 * registry of named roots, against small object trees built for each test. Make builds the trees
 * in child order, and results are mostly compared by object id, because many trees hold namesakes
 * on purpose. Singular searches are tested for which candidate wins, plural ones for content and
 * order. What Finder reports is read back through Messages("Error"), which accumulates during a
 * test, so a later check lists earlier lines too. Exact counts and whole-list matches need each
 * test to start with an empty scene, registry and log, which the shared fixture provides.
 */
#include "toolkit/core/managers/Finder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/math/Vector.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "tests/support/FreshProcessTest.h"
#include "toolkit/core/base/Enum.h"
#include "toolkit/core/component/Recycler.h"

namespace {

using Platform::ObjectRef;
using Platform::Scene;
using RQTest::Messages;
using RQTools::Finder;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// A key that is not a string: its members' text, such as "Game", becomes the object name when
// FindRoot has to make the root.
RQ_ENUM(Tests, ERootKey, int, Menu = 0, Game = 1)

class Marker : public Platform::Script {};
// A second script type, so that an object can match by name and still lack the wanted script.
class OtherScript : public Platform::Script {};

// An empty parent puts the object at the top level. Siblings keep the order in which they are
// made, and the order-sensitive expectations below rest on that.
ObjectRef Make(std::string name, ObjectRef parent = {}) {
  return Scene::CreateObject(std::move(name), parent);
}

// Names of the objects in a result, so that a wrong order reads clearly in a failure.
std::vector<std::string> Names(const std::vector<ObjectRef>& objects) {
  // Appending the id keeps namesakes apart: a list of three objects all called "X" would otherwise
  // compare equal in any order. An empty reference is tested before use, since it has no object to
  // ask for a name.
  std::vector<std::string> names;
  for (const auto& object : objects)
    names.push_back(object ? object->Name() + "#" + std::to_string(object->Id()) : "<none>");
  return names;
}

// Adds nothing to the base; it only gives the suite its name. Fixtures derived from it call its
// SetUp first and build their trees afterwards, so that the objects are made in an already
// prepared scene.
class FinderTest : public RQTest::FreshProcessTest {};

// --- Downward searches ---------------------------------------------------------------------------

// Root holds A and B; A holds a deeper B. The first-level B must win over A's.
class DirectChildFirst : public FinderTest {
 protected:
  // The deeper B is made before the direct one and under an earlier child, so both creation order
  // and a depth-first walk would favour it. Only the direct-child rule can select directB.
  void SetUp() override {
    FinderTest::SetUp();
    root = Make("Root");
    a = Make("A", root);
    deepB = Make("B", a);
    directB = Make("B", root);
  }
  ObjectRef root, a, deepB, directB;
};

// The root is not called "B", so the forms that pass true for the last argument must agree with
// those that pass false. FindBrother starts from A's parent, which is Root again, and therefore
// follows the same rule.
TEST_F(DirectChildFirst, EveryExactFormReturnsTheRootsDirectChild) {
  const std::vector<std::function<ObjectRef()>> forms = {
      [&] { return Finder::FindSceneObject(root, "B"); },
      [&] { return Finder::FindSceneObject(root, "B", false); },
      [&] { return Finder::FindSceneObject(root, "B", true); },
      [&] { return Finder::FindTransform(root, "B"); },
      [&] { return Finder::FindTransform(root, "B", true); },
      [&] { return Finder::FindBrother(a, "B"); },
  };
  // The forms have no names here, so the index in the failure text tells which one disagreed.
  for (std::size_t i = 0; i < forms.size(); ++i)
    EXPECT_EQ(forms[i]().Id(), directB.Id()) << "form " << i;
}

TEST_F(DirectChildFirst, TheContainsSearchTakesChildOrderDepthFirst) {
  // No direct-child rule here: A is visited, and its B found, before the root's B.
  EXPECT_EQ(Finder::FindTransformC(root, "B", false).Id(), deepB.Id());
  EXPECT_EQ(Finder::FindSceneObjectC(root, "B", false).Id(), deepB.Id());
}

TEST_F(FinderTest, DeeperMatchesAreTakenInChildOrderDepthFirst) {
  // Root -> A -> A1 -> X, Root -> C -> X: the match under the earlier child wins, however deep.
  const ObjectRef root = Make("Root");
  const ObjectRef a = Make("A", root);
  const ObjectRef a1 = Make("A1", a);
  const ObjectRef deepX = Make("X", a1);
  const ObjectRef c = Make("C", root);
  Make("X", c);
  // Neither X is a direct child of Root, so the direct-child rule settles nothing. A's whole
  // subtree is walked before C is looked at, and the X three levels down beats the one two levels
  // down.
  EXPECT_EQ(Finder::FindTransform(root, "X").Id(), deepX.Id());
}

// Each row searches a root with the children Lid and Bottle. With root "Box" and text "Bo", the
// root contains the text but does not equal it, so the search moves on to Bottle even with
// considerRoot. With "ox" the root alone contains the text, and nothing is found.
TEST_F(FinderTest, TheRootIsACandidateOnlyWithConsiderRoot) {
  struct Case {
    bool contains;
    const char* root;
    const char* objName;
    bool considerRoot;
    const char* expected;  // name of the found object, "" for none
  };
  const Case cases[] = {
      {false, "Panel", "Panel", false, ""},
      {false, "Panel", "Panel", true, "Panel"},
      // Contains: the root is admitted by equality only, the children by containment.
      {true, "Box", "Box", true, "Box"},
      {true, "Box", "Bo", true, "Bottle"},
      {true, "Box", "Bo", false, "Bottle"},
      {true, "Box", "ox", true, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.root) + " / " + c.objName + (c.considerRoot ? " / considerRoot" : ""));
    // All rows share one test body, so the tree of the previous row is cleared here and a row sees
    // no objects but its own.
    ResetEverything();
    const ObjectRef root = Make(c.root);
    Make("Lid", root);
    Make("Bottle", root);
    const ObjectRef found = c.contains ? Finder::FindTransformC(root, c.objName, c.considerRoot)
                                       : Finder::FindTransform(root, c.objName, c.considerRoot);
    EXPECT_EQ(found ? found->Name() : std::string(), c.expected);
  }
}

TEST_F(FinderTest, DownwardSearchesVisitInactiveObjects) {
  const ObjectRef root = Make("Root");
  const ObjectRef hidden = Make("Hidden", root);
  const ObjectRef target = Make("Target", hidden);
  // Target's own flag stays set; it is inactive only through its parent. A search that skipped
  // switched-off branches would miss it.
  hidden->SetActive(false);
  EXPECT_EQ(Finder::FindTransform(root, "Target").Id(), target.Id());
  EXPECT_EQ(Finder::FindTransformC(root, "Targ", false).Id(), target.Id());
}

// --- Whole-scene fallback ------------------------------------------------------------------------

TEST_F(FinderTest, AMissingRootSearchesTheWholeSceneForActiveObjectsOnly) {
  const ObjectRef parentless = Make("Loner");  // FindBrother of a root searches the whole scene
  // Each form is a closure that is called twice, once while Target is active and once after its
  // branch is switched off, so both rounds cover the same set of searches.
  const std::vector<std::pair<const char*, std::function<ObjectRef()>>> forms = {
      {"FindSceneObject", [] { return Finder::FindSceneObject({}, "Target"); }},
      {"FindTransform", [] { return Finder::FindTransform({}, "Target", true); }},
      {"FindTransformC", [] { return Finder::FindTransformC({}, "Target", false); }},
      {"FindSceneObjectUpward", [] { return Finder::FindSceneObjectUpward({}, "Target"); }},
      {"FindTransformUpwardStraight", [] { return Finder::FindTransformUpwardStraight({}, "Target", true); }},
      {"FindSceneObjectUpwardStraightC", [] { return Finder::FindSceneObjectUpwardStraightC({}, "Target"); }},
      {"FindBrother", [&] { return Finder::FindBrother(parentless, "Target"); }},
      {"FindBrotherC", [&] { return Finder::FindBrotherC(parentless, "Target"); }},
  };
  // Made after the closures, which look the scene up only when called. Target sits two levels
  // down, so the fallback has to reach below the top-level objects.
  const ObjectRef holder = Make("Holder");
  const ObjectRef target = Make("Target", Make("Middle", holder));
  for (const auto& [name, form] : forms)
    EXPECT_EQ(form().Id(), target.Id()) << name;

  // Switching off the topmost ancestor is enough: Target keeps its own active flag, yet the
  // fallback must pass it over. Downward searches from a given root have no such restriction.
  holder->SetActive(false);
  for (const auto& [name, form] : forms)
    EXPECT_FALSE(form()) << name;
}

// "LongTargetName" contains "Target", so a fallback that tested containment would return it. The
// empty result shows that equality is required once the root is missing, even for a search of the
// contains kind.
TEST_F(FinderTest, AFallbackIsForExactNamesEvenInTheContainsKinds) {
  Make("LongTargetName");
  EXPECT_FALSE(Finder::FindTransformC({}, "Target", false));
}

TEST_F(FinderTest, ADestroyedRootCountsAsMissing) {
  const ObjectRef gone = Make("Gone");
  const ObjectRef target = Make("Target");
  // The handle stays in the test's hands but no longer refers to a live object, so Finder has to
  // test for life and not merely for a handle that was never set.
  Scene::DestroyImmediate(gone);
  EXPECT_EQ(Finder::FindTransform(gone, "Target").Id(), target.Id());
  // The plural search has no whole-scene fallback: a missing root gives an empty list although an
  // active Target exists.
  EXPECT_THAT(Finder::FindTransforms(gone, "Target", true), IsEmpty());
}

// --- Upward and straight -------------------------------------------------------------------------

// Top -> (Uncle, Parent -> (Sibling, Node -> Kid)).
class UpwardTree : public FinderTest {
 protected:
  // Node gets a sibling, an uncle and a child, so that one tree separates the three questions:
  // whether siblings count, whether ancestors' siblings count, and whether anything below the
  // start is reached.
  void SetUp() override {
    FinderTest::SetUp();
    top = Make("Top");
    uncle = Make("Uncle", top);
    parent = Make("Parent", top);
    sibling = Make("Sibling", parent);
    node = Make("Node", parent);
    Make("Kid", node);
  }
  // Turns a miss into an empty string, so that hits and misses can be compared against the same
  // kind of table entry without dereferencing a null reference.
  std::string Name(const ObjectRef& found) const { return found ? found->Name() : std::string(); }
  ObjectRef top, uncle, parent, sibling, node;
};

TEST_F(UpwardTree, UpwardSearchesTheNodeItsSiblingsAndEachAncestorsSiblings) {
  struct Case {
    const char* objName;
    const char* expected;
  };
  // Parent and Top are reached as ancestors, Sibling and Uncle as siblings of the node and of its
  // parent. Kid is the negative case: it lies below the start, where the upward search does not
  // look.
  const Case exact[] = {{"Node", "Node"},   {"Sibling", "Sibling"}, {"Parent", "Parent"},
                        {"Uncle", "Uncle"}, {"Top", "Top"},         {"Kid", ""}};
  for (const Case& c : exact) {
    EXPECT_EQ(Name(Finder::FindSceneObjectUpward(node, c.objName)), c.expected) << c.objName;
    // The two-argument "Straight" forms are the upward search too, siblings included.
    EXPECT_EQ(Name(Finder::FindSceneObjectUpwardStraight(node, c.objName)), c.expected) << c.objName;
    EXPECT_EQ(Name(Finder::FindTransformUpwardStraight(node, c.objName)), c.expected) << c.objName;
  }
  // Each fragment occurs in one name of the tree only, for example "ibl" in Sibling, so the
  // visiting order cannot influence the outcome.
  const Case contains[] = {{"ode", "Node"}, {"ibl", "Sibling"}, {"ncl", "Uncle"}, {"To", "Top"}, {"Ki", ""}};
  for (const Case& c : contains) {
    EXPECT_EQ(Name(Finder::FindSceneObjectUpwardC(node, c.objName)), c.expected) << c.objName;
    EXPECT_EQ(Name(Finder::FindSceneObjectUpwardStraightC(node, c.objName)), c.expected) << c.objName;
    EXPECT_EQ(Name(Finder::FindTransformUpwardStraightC(node, c.objName)), c.expected) << c.objName;
  }
}

// Giving the third argument at all is what narrows the search to ancestors: Sibling and Uncle stay
// unfound even when it is true. Its value decides only whether the start node is a candidate, so
// Node is found with true and missed with false.
TEST_F(UpwardTree, StraightSearchesTheAncestorsOnly) {
  struct Case {
    const char* objName;
    bool considerRoot;
    const char* expected;
  };
  const Case exact[] = {{"Parent", false, "Parent"}, {"Top", false, "Top"}, {"Sibling", true, ""},
                        {"Uncle", true, ""},         {"Node", false, ""},   {"Node", true, "Node"}};
  for (const Case& c : exact) {
    SCOPED_TRACE(std::string(c.objName) + (c.considerRoot ? " / considerRoot" : ""));
    EXPECT_EQ(Name(Finder::FindTransformUpwardStraight(node, c.objName, c.considerRoot)), c.expected);
    EXPECT_EQ(Name(Finder::FindSceneObjectUpwardStraight(node, c.objName, c.considerRoot)), c.expected);
  }
  // "od" occurs only in Node, so its two rows isolate the effect of considerRoot on a containment
  // search.
  const Case contains[] = {
      {"aren", false, "Parent"}, {"ibl", true, ""}, {"od", false, ""}, {"od", true, "Node"}};
  for (const Case& c : contains) {
    SCOPED_TRACE(std::string(c.objName) + (c.considerRoot ? " / considerRoot" : ""));
    EXPECT_EQ(Name(Finder::FindTransformUpwardStraightC(node, c.objName, c.considerRoot)), c.expected);
    EXPECT_EQ(Name(Finder::FindSceneObjectUpwardStraightC(node, c.objName, c.considerRoot)), c.expected);
  }
}

TEST_F(FinderTest, PluralUpwardListsMatchingAncestorsNearestFirstAndTheRootOnce) {
  // X -> Y -> X -> X(node)
  const ObjectRef far = Make("X");
  // Y interrupts the run of matching names, so the walk has to continue past an ancestor that does
  // not match in order to reach the far X.
  const ObjectRef near = Make("X", Make("Y", far));
  const ObjectRef node = Make("X", near);
  // The start node bears the searched name as well. If it were added once for the flag and again
  // by the walk, the list would have four entries instead of three.
  EXPECT_EQ(Names(Finder::FindTransformsUpward(node, "X", true)), Names({node, near, far}));
  EXPECT_EQ(Names(Finder::FindSceneObjectsUpward(node, "X", false)), Names({near, far}));
  // Containment tests the root and every ancestor.
  EXPECT_EQ(Finder::FindTransformsUpwardC(node, "", true).size(), 4u);
  // The node is admitted here, but "X" does not contain "Y", so the one ancestor called Y is the
  // single hit.
  EXPECT_EQ(Finder::FindSceneObjectsUpwardC(node, "Y", true).size(), 1u);
  EXPECT_THAT(Finder::FindTransformsUpward({}, "X", true), IsEmpty());
}

// --- Plural downward -----------------------------------------------------------------------------

TEST_F(FinderTest, PluralExactSearchReturnsTheRootOnceThenPreOrder) {
  // The root has the same name as the objects searched for, so its presence or absence in a result
  // depends on the flag alone.
  const ObjectRef root = Make("Item");
  const ObjectRef first = Make("Item", root);
  const ObjectRef nested = Make("Item", first);
  Make("Other", root);
  const ObjectRef second = Make("Item", root);

  // The nested Item comes before the second one: a match's own subtree is searched before its next
  // sibling. A level-by-level walk would give first, second, nested instead, and a walk that
  // stopped at a match would lose nested.
  EXPECT_EQ(Names(Finder::FindTransforms(root, "Item", true)), Names({root, first, nested, second}));
  EXPECT_EQ(Names(Finder::FindSceneObjects(root, "Item", true)), Names({root, first, nested, second}));
  EXPECT_EQ(Names(Finder::FindTransforms(root, "Item", false)), Names({first, nested, second}));
  EXPECT_THAT(Finder::FindTransforms(root, "Missing", true), IsEmpty());
}

TEST_F(FinderTest, PluralContainsSearchTestsTheRootByContainment) {
  const ObjectRef root = Make("ButtonBar");
  const ObjectRef ok = Make("ButtonOk", root);
  Make("Label", root);
  const ObjectRef cancel = Make("ButtonCancel", root);
  // "ButtonBar" is admitted because it contains "Button". The singular contains search differs
  // here, as it takes its root by equality only.
  EXPECT_EQ(Names(Finder::FindTransformsC(root, "Button", true)), Names({root, ok, cancel}));
  EXPECT_EQ(Names(Finder::FindSceneObjectsC(root, "Button", false)), Names({ok, cancel}));
}

TEST_F(FinderTest, FindTransformsCASkipsInactiveObjectsAndTheirSubtrees) {
  const ObjectRef root = Make("PanelRoot");
  const ObjectRef shown = Make("PanelShown", root);
  const ObjectRef hidden = Make("PanelHidden", root);
  Make("PanelUnderHidden", hidden);  // active itself, but below an inactive object
  hidden->SetActive(false);

  EXPECT_EQ(Names(Finder::FindTransformsCA(root, "Panel", true)), Names({root, shown}));
  // The same tree without the activity rule.
  EXPECT_EQ(Finder::FindTransformsC(root, "Panel", true).size(), 4u);

  // The flag that admits the root does not override the activity rule. An inactive root ends the
  // search at once, so PanelShown is lost too although its own flag is still set.
  root->SetActive(false);
  EXPECT_THAT(Finder::FindTransformsCA(root, "Panel", true), IsEmpty());
}

// --- Hierarchy -----------------------------------------------------------------------------------

TEST_F(FinderTest, ParentsRootParentAndNodeCount) {
  const ObjectRef top = Make("Top");
  const ObjectRef middle = Make("Middle", top);
  const ObjectRef leaf = Make("Leaf", middle);
  Make("Other", top);

  // The list starts with the object itself and runs up to the top-level one, so an object without
  // a parent would still give one entry.
  EXPECT_EQ(Names(Finder::FindParents(leaf)), Names({leaf, middle, top}));
  EXPECT_THAT(Finder::FindParents({}), IsEmpty());
  EXPECT_EQ(Finder::FindRootParent(leaf).Id(), top.Id());
  // A top-level object is its own root parent; only a null input gives a null result.
  EXPECT_EQ(Finder::FindRootParent(top).Id(), top.Id());
  EXPECT_FALSE(Finder::FindRootParent({}));
  // The start object is counted: Top, Middle, Leaf and Other make 4, and a lone leaf makes 1. A
  // null start gives 0.
  EXPECT_EQ(Finder::CountNodesRecursively(top), 4u);
  EXPECT_EQ(Finder::CountNodesRecursively(leaf), 1u);
  EXPECT_EQ(Finder::CountNodesRecursively({}), 0u);
}

TEST_F(FinderTest, FindBrotherSearchesBelowTheParentOnly) {
  const ObjectRef parent = Make("Row");
  const ObjectRef node = Make("Cell", parent);
  const ObjectRef nephew = Make("Icon", Make("Neighbour", parent));
  // The search runs downwards from Row, so it reaches Icon inside a sibling and not just the
  // siblings themselves. For the same reason Cell can find itself, being one of Row's children.
  EXPECT_EQ(Finder::FindBrother(node, "Icon").Id(), nephew.Id());
  EXPECT_EQ(Finder::FindBrother(node, "Cell").Id(), node.Id());
  EXPECT_FALSE(Finder::FindBrother(node, "Row"));  // the parent itself is not considered
  EXPECT_EQ(Finder::FindBrotherC(node, "co").Id(), nephew.Id());
}

TEST_F(FinderTest, FindInChildrenLooksAtDirectChildrenAndReportsFailures) {
  const ObjectRef parent = Make("Screen");
  const ObjectRef button = Make("Button", parent);
  Make("Deep", button);

  EXPECT_EQ(Finder::FindInChildren(parent, "Button").Id(), button.Id());
  EXPECT_THAT(Messages("Error"), IsEmpty());

  // Deep is a grandchild and so counts as not found. A null parent does not fall back to the whole
  // scene as in the other singular searches; both cases give a null result and one error line
  // each, in call order.
  EXPECT_FALSE(Finder::FindInChildren(parent, "Deep"));
  EXPECT_FALSE(Finder::FindInChildren({}, "Button"));
  EXPECT_THAT(
      Messages("Error"),
      ElementsAre("Finder :: FindInChildren -> Cannot find any object of name Deep in Screen children",
                  "Finder :: FindInChildren -> The given parent is null"));
}

TEST_F(FinderTest, FindAllSceneObjectsInListsActiveObjectsAndReportsAMissingRoot) {
  const ObjectRef root = Make("Root");
  const ObjectRef a = Make("A", root);
  const ObjectRef a1 = Make("A1", a);
  const ObjectRef hidden = Make("Hidden", root);
  Make("UnderHidden", hidden);
  const ObjectRef b = Make("B", root);
  hidden->SetActive(false);

  // The result is optional, which keeps a missing root apart from a list that merely has no
  // entries. It must therefore be tested before it is dereferenced.
  const auto all = Finder::FindAllSceneObjectsIn(root);
  ASSERT_TRUE(all.has_value());
  // Pre-order with the root first: A1 precedes B. UnderHidden is left out along with its
  // switched-off parent, although its own flag is set.
  EXPECT_EQ(Names(*all), Names({root, a, a1, b}));

  const auto none = Finder::FindAllSceneObjectsIn({});
  EXPECT_FALSE(none.has_value());
  EXPECT_THAT(Messages("Error"), ElementsAre("Finder :: FindInAllChildren -> The given root is null"));
}

// --- Scripts on found objects ----------------------------------------------------------------------

TEST_F(FinderTest, FindComponentTakesTheFirstScriptOfTheMatch) {
  const ObjectRef root = Make("Root");
  const ObjectRef door = Make("Door", root);
  // Door carries two Markers, and the one added first must be returned. Root gets a Marker as
  // well, so that a search wrongly accepting the root would show up.
  const auto first = door->AddScript<Marker>();
  door->AddScript<Marker>();
  Make("Window", root)->AddScript<OtherScript>();
  root->AddScript<Marker>();

  EXPECT_EQ(Finder::FindComponent<Marker>(root, "Door").Id(), first.Id());
  // Without a root argument the name is looked up in the whole scene.
  EXPECT_EQ(Finder::FindComponent<Marker>("Door").Id(), first.Id());
  // "Root" contains "oo" too, so getting Door's script shows that the start object is not admitted
  // by containment.
  EXPECT_EQ(Finder::FindComponentC<Marker>(root, "oo").Id(), first.Id());
  EXPECT_FALSE(Finder::FindComponent<Marker>(root, "Window"));  // a match without a Marker
  // Root does hold a Marker; the result is empty because the start object is no candidate until
  // considerRoot is given.
  EXPECT_FALSE(Finder::FindComponent<Marker>(root, "Root"));
  EXPECT_TRUE(Finder::FindComponent<Marker>(root, "Root", true));
  EXPECT_FALSE(Finder::FindComponent<Marker>(root, "Nothing"));
}

TEST_F(FinderTest, FindComponentsByNameCollectsTheMatchAndItsDescendants) {
  const ObjectRef root = Make("Root");
  const ObjectRef list = Make("List", root);
  const auto own = list->AddScript<Marker>();
  const auto shown = Make("Row", list)->AddScript<Marker>();
  const ObjectRef hiddenRow = Make("Row", list);
  const auto hidden = hiddenRow->AddScript<Marker>();
  hiddenRow->SetActive(false);

  // Without the third argument only scripts on active objects are collected. The matched List
  // contributes its own script first, then its descendants follow in child order.
  const auto active = Finder::FindComponents<Marker>(root, "List");
  // A fatal check, since the lines after it index into the list.
  ASSERT_EQ(active.size(), 2u);
  EXPECT_EQ(active[0].Id(), own.Id());
  EXPECT_EQ(active[1].Id(), shown.Id());
  const auto all = Finder::FindComponents<Marker>(root, "List", true);
  ASSERT_EQ(all.size(), 3u);
  // The flag adds the script of the switched-off Row without disturbing the order: that Row was
  // made last and so comes last.
  EXPECT_EQ(all[2].Id(), hidden.Id());
  EXPECT_THAT(Finder::FindComponents<Marker>(root, "Missing", true), IsEmpty());
}

TEST_F(FinderTest, FindComponentsByDepthGoesLevelByLevel) {
  // Root(m) -> (A(m) -> A1(m) -> A2(m), B(m)): the level order puts B before A1.
  const ObjectRef root = Make("Root");
  const auto rootScript = root->AddScript<Marker>();
  const ObjectRef a = Make("A", root);
  const auto aScript = a->AddScript<Marker>();
  const ObjectRef a1 = Make("A1", a);
  const auto a1Script = a1->AddScript<Marker>();
  // A2 lies at depth three, one level beyond the deepest search below, so its script must not
  // appear in any result.
  Make("A2", a1)->AddScript<Marker>();
  const auto bScript = Make("B", root)->AddScript<Marker>();

  // Reduces the script references to their ids, so that a whole result can be matched in order
  // with ElementsAre.
  const auto ids = [](const std::vector<Platform::Ref<Marker>>& scripts) {
    std::vector<std::uint64_t> found;
    for (const auto& script : scripts)
      found.push_back(script.Id());
    return found;
  };
  // Depth counts levels below the root. Depth 0 reaches no children, so the result holds the
  // root's script or nothing, depending on the flag.
  EXPECT_THAT(Finder::FindComponents<Marker>(root, 0, false), IsEmpty());
  EXPECT_THAT(ids(Finder::FindComponents<Marker>(root, 0, true)), ElementsAre(rootScript.Id()));
  EXPECT_THAT(ids(Finder::FindComponents<Marker>(root, 1, true)),
              ElementsAre(rootScript.Id(), aScript.Id(), bScript.Id()));
  // Depth 2 covers A and B on the first level and A1 on the second. B comes before A1 because a
  // level is finished before the next one begins, and A2 is out of reach.
  EXPECT_THAT(ids(Finder::FindComponents<Marker>(root, 2, false)),
              ElementsAre(aScript.Id(), bScript.Id(), a1Script.Id()));
  EXPECT_THAT(Finder::FindComponents<Marker>({}, 3, true), IsEmpty());
  // With the root left out, a negative depth gives an empty list just as depth 0 does.
  EXPECT_THAT(Finder::FindComponents<Marker>(root, -1, false), IsEmpty());
}

TEST_F(FinderTest, FindComponentsByDepthGivesItsWorkListsBackToThePool) {
  const ObjectRef root = Make("Root");
  Make("A", root)->AddScript<Marker>();
  // A first run fills the pool, so that the counts taken next describe a settled state and not the
  // initial creation of the lists.
  Finder::FindComponents<Marker>(root, 2, true);
  const int made = RQTools::Recycler::CreatedCount<std::vector<ObjectRef>>();
  const std::size_t pooled = RQTools::Recycler::PooledCount<std::vector<ObjectRef>>();
  // An identical search must manage with the pooled lists. One that was not handed back would
  // lower the pooled count, and a list made anew would raise the created count.
  Finder::FindComponents<Marker>(root, 2, true);
  EXPECT_EQ(RQTools::Recycler::CreatedCount<std::vector<ObjectRef>>(), made);
  EXPECT_EQ(RQTools::Recycler::PooledCount<std::vector<ObjectRef>>(), pooled);
  // Guards against an empty comparison: with nothing pooled, the equal counts above would prove
  // little.
  EXPECT_GE(pooled, 2u);
}

TEST_F(FinderTest, FindComponentInDirectParentsTakesTheNearestHolder) {
  const ObjectRef top = Make("Top");
  const auto far = top->AddScript<Marker>();
  const ObjectRef middle = Make("Middle", top);
  const auto near = middle->AddScript<Marker>();
  const ObjectRef leaf = Make("Leaf", middle);
  EXPECT_EQ(Finder::FindComponentInDirectParents<Marker>(leaf).Id(), near.Id());
  // Top has no parent, so finding its own script shows that the start object is examined before
  // its ancestors.
  EXPECT_EQ(Finder::FindComponentInDirectParents<Marker>(top).Id(), far.Id());
  EXPECT_FALSE(Finder::FindComponentInDirectParents<OtherScript>(leaf));
  EXPECT_FALSE(Finder::FindComponentInDirectParents<Marker>({}));
}

// --- Named roots ---------------------------------------------------------------------------------

TEST_F(FinderTest, FindRootReturnsTheSameObjectUntilItIsDestroyedThenHeals) {
  const ObjectRef first = Finder::FindRoot("CoreSystems");
  ASSERT_TRUE(first);
  EXPECT_EQ(first->Name(), "CoreSystems");
  EXPECT_FALSE(first->Parent());
  EXPECT_EQ(Finder::FindRoot("CoreSystems").Id(), first.Id());
  // The second call must not have made another object: the scene holds exactly one of that name.
  EXPECT_EQ(Scene::FindAll("CoreSystems").size(), 1u);

  Scene::Destroy(first);
  EXPECT_EQ(Finder::FindRoot("CoreSystems").Id(), first.Id());  // alive until the end of the frame
  // Destroy takes effect at the end of the frame, and this step completes one. The fatal check
  // after it makes sure the old root is really gone before healing is tested.
  Platform::Headless::Step();
  ASSERT_FALSE(first);

  // Nothing has removed the registry entry, which still refers to the destroyed object. FindRoot
  // has to notice that and make a new root under the same name, without reporting an error.
  const ObjectRef healed = Finder::FindRoot("CoreSystems");
  ASSERT_TRUE(healed);
  EXPECT_NE(healed.Id(), first.Id());
  EXPECT_EQ(healed->Name(), "CoreSystems");
  EXPECT_EQ(Finder::FindRoot("CoreSystems").Id(), healed.Id());
  EXPECT_THAT(Messages("Error"), IsEmpty());
}

TEST_F(FinderTest, FindRootFindsAnActiveObjectByNameBeforeCreatingOne) {
  const ObjectRef hiddenHolder = Make("Hidden");
  // This Menu is made first but is inactive through its holder, so it must be passed over. The one
  // returned sits under Canvas, which shows that a named root need not be a top-level object.
  Make("Menu", hiddenHolder);
  hiddenHolder->SetActive(false);
  const ObjectRef existing = Make("Menu", Make("Canvas"));

  EXPECT_EQ(Finder::FindRoot("Menu").Id(), existing.Id());
  // Any value is a key; its text names the object.
  const ObjectRef byEnum = Finder::FindRoot(ERootKey::Game);
  ASSERT_TRUE(byEnum);
  EXPECT_EQ(byEnum->Name(), "Game");
  const ObjectRef byNumber = Finder::FindRoot(7);
  ASSERT_TRUE(byNumber);
  EXPECT_EQ(byNumber->Name(), "7");
  // Keys are told apart by kind: the member is registered, the string of its name is not.
  Finder::RemoveRoot("Game");
  // Succeeds silently, so the one error line expected below belongs to the string key. Had the
  // enum member and the string shared an entry, the first removal would have succeeded and this
  // one would have been reported.
  Finder::RemoveRoot(ERootKey::Game);
  EXPECT_THAT(Messages("Error"), ElementsAre("RemoveRoot(Game): Root is not referenced"));
}

TEST_F(FinderTest, ANullKeyIsReportedAndGivesNothing) {
  EXPECT_FALSE(Finder::FindRoot(RQTools::Value()));
  Finder::RemoveRoot(RQTools::Value());
  EXPECT_THAT(Messages("Error"),
              ElementsAre("Finder.FindRoot.rootRef is invalid", "Finder.RemoveRoot.rootRef is invalid"));
  // The key has to be checked before any object is made, or a null key would leave an object
  // behind in the scene.
  EXPECT_TRUE(Scene::AllRootObjects().empty());
}

TEST_F(FinderTest, RemoveRootReportsAKeyThatIsNotRegistered) {
  Finder::AddRoot("Popups", Make("Popups"));
  Finder::RemoveRoot("Popups");
  // Checking the log between the two calls pins the report on the second removal, when the entry
  // is already gone.
  EXPECT_THAT(Messages("Error"), IsEmpty());
  Finder::RemoveRoot("Popups");
  EXPECT_THAT(Messages("Error"), ElementsAre("RemoveRoot(Popups): Root is not referenced"));
}

TEST_F(FinderTest, AddRootReplacesTheEntryWithoutChecks) {
  const ObjectRef stand = Make("Anything");
  Finder::AddRoot("Game", stand);
  EXPECT_EQ(Finder::FindRoot("Game").Id(), stand.Id());  // the name need not match the key
  const ObjectRef other = Make("Other");
  // The key is already taken, and the last registration is the one FindRoot returns from now on.
  Finder::AddRoot("Game", other);
  EXPECT_EQ(Finder::FindRoot("Game").Id(), other.Id());
}

TEST_F(FinderTest, CreateRootMakesANewObjectWithoutSearching) {
  const ObjectRef existing = Make("Menu");
  const ObjectRef created = Finder::CreateRoot("Menu");
  ASSERT_TRUE(created);
  EXPECT_NE(created.Id(), existing.Id());
  EXPECT_EQ(created->Name(), "Menu");
  // CreateRoot also registers what it makes. FindRoot answers from that entry, without a search by
  // name that would have two Menus to choose from.
  EXPECT_EQ(Finder::FindRoot("Menu").Id(), created.Id());
}

TEST_F(FinderTest, ClearRootsForgetsTheEntriesButKeepsTheObjects) {
  const ObjectRef created = Finder::CreateRoot("Game");
  Finder::ClearRoots();
  EXPECT_TRUE(created);
  // RemoveRoot serves as a probe in these tests: it reports exactly when the key has no entry, so
  // the error line proves that ClearRoots dropped it.
  Finder::RemoveRoot("Game");
  EXPECT_THAT(Messages("Error"), ElementsAre("RemoveRoot(Game): Root is not referenced"));
  EXPECT_EQ(Finder::FindRoot("Game").Id(), created.Id());  // found again by name
}

TEST_F(FinderTest, PushToRootKeepsTheLocalPlacement) {
  const ObjectRef root = Finder::FindRoot("World");
  root->SetLocalPosition({10.0f, 0.0f, 0.0f});
  const ObjectRef item = Make("Item");
  item->SetLocalPosition({1.0f, 2.0f, 3.0f});

  // The key is already registered, so the item goes under that root and the same root is returned.
  EXPECT_EQ(Finder::PushToRoot("World", item).Id(), root.Id());
  EXPECT_EQ(item->Parent().Id(), root.Id());
  EXPECT_EQ(item->LocalPosition(), (Platform::Vector3{1.0f, 2.0f, 3.0f}));
  // Keeping the local position moves the item in the world: x becomes 10 + 1 = 11. Keeping the
  // world position instead would have changed the local x to 1 - 10 = -9.
  EXPECT_EQ(item->WorldPosition(), (Platform::Vector3{11.0f, 2.0f, 3.0f}));
}

TEST_F(FinderTest, DestroyRootOfAnUnregisteredKeyCreatesDestroysAndForgetsIt) {
  // No root of this name exists, yet the call makes one before destroying it. That is why the
  // scene search on the next line can still find it.
  Finder::DestroyRoot("Transient");
  const ObjectRef pending = Scene::Find("Transient");
  ASSERT_TRUE(pending);  // destroyed at the end of the frame
  Platform::Headless::Step();
  EXPECT_FALSE(pending);
  EXPECT_THAT(Messages("Error"), IsEmpty());
  // The probe shows that the entry was dropped by DestroyRoot itself; no FindRoot call came in
  // between that could have replaced it.
  Finder::RemoveRoot("Transient");
  EXPECT_THAT(Messages("Error"), ElementsAre("RemoveRoot(Transient): Root is not referenced"));
}

TEST_F(FinderTest, DestroyRootImmediateDestroysDuringTheCall) {
  const ObjectRef root = Finder::FindRoot("Game");
  Finder::DestroyRootImmediate("Game");
  // No frame step is needed here, unlike with DestroyRoot: the handle is null as soon as the call
  // returns.
  EXPECT_FALSE(root);
  EXPECT_THAT(Messages("Error"), IsEmpty());
}

TEST_F(FinderTest, TheRegistryStartsEmptyInEachTest) {
  // Registered and left behind on purpose: the fixture's reset must forget it.
  Finder::AddRoot("Leftover", Make("Leftover"));
  // Runs the reset in the middle of a test, because its effect between two tests could not be
  // observed from inside either of them.
  ResetEverything();
  Finder::RemoveRoot("Leftover");
  EXPECT_THAT(Messages("Error"), ElementsAre("RemoveRoot(Leftover): Root is not referenced"));
}

}  // namespace
