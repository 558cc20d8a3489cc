// What the scene keeps between changes instead of working it out on every call: the frame passes a
// script type takes part in, each object's activity in the hierarchy and the world-wide script search.
// Each must always give what a fresh look gives.

#include <gmock/gmock.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/scene/LayoutRevision.h"
#include "tests/platform/PlatformTest.h"

namespace PlatformTests {
namespace {

using Platform::ObjectRef;
using Platform::Ref;
using Platform::Scene;
using Platform::Detail::ScriptPasses;
using ::testing::ElementsAre;

// --- Frame passes ---------------------------------------------------------------------------------------

class Plain : public Platform::Script {};

// The overrides are protected here, public in PublicLate and private in PrivateSteps, as scripts
// may declare them any way they like. Working out the passes must not depend on that access.
class Counting : public Platform::Script {
 public:
  int frames = 0;
  int guis = 0;

 protected:
  void OnFrame() override { ++frames; }
  void OnGUI() override { ++guis; }
};

// Overrides nothing itself; its base's overrides still count.
class CountingChild : public Counting {};

class PublicLate : public Platform::Script {
 public:
  int lates = 0;
  void OnLateFrame() override { ++lates; }
};

class PrivateSteps : public Platform::Script {
 public:
  int steps = 0;
  int gizmos = 0;

 private:
  void OnPhysicsStep() override { ++steps; }
  void OnDrawGizmos() override { ++gizmos; }
};

// The test's own copy of the bits, in the order in which the passes run. Counting overrides Frame
// and GUI, so it must give 2 | 8 = 10; a bit moved in ScriptPasses alone makes the assertions
// below fail.
constexpr std::uint8_t c_PhysicsStep = 1u << 0;
constexpr std::uint8_t c_Frame = 1u << 1;
constexpr std::uint8_t c_LateFrame = 1u << 2;
constexpr std::uint8_t c_GUI = 1u << 3;
constexpr std::uint8_t c_DrawGizmos = 1u << 4;

// The checks happen while compiling, so a wrong mask stops the build; SUCCEED merely gives the
// test something to report. Plain must give 0, and Probe, which overrides the five callbacks, 31.
TEST(ScriptPassesTest, ATypeTakesThePassesWhoseCallbackItOrABaseBelowScriptOverrides) {
  static_assert(ScriptPasses::Of<Plain>() == 0);
  static_assert(ScriptPasses::Of<Counting>() == (c_Frame | c_GUI));
  static_assert(ScriptPasses::Of<CountingChild>() == (c_Frame | c_GUI));
  static_assert(ScriptPasses::Of<PublicLate>() == c_LateFrame);
  static_assert(ScriptPasses::Of<PrivateSteps>() == (c_PhysicsStep | c_DrawGizmos));
  static_assert(ScriptPasses::Of<Probe>() == (c_PhysicsStep | c_Frame | c_LateFrame | c_GUI | c_DrawGizmos));
  SUCCEED();
}

class KeptFactsTest : public PlatformTest {};

// Scripts with different masks share one object, so a pass that leaves out those without its
// callback must still reach the others. Plain is there to be left out.
TEST_F(KeptFactsTest, EveryOverriddenCallbackIsCalledBesideScriptsThatOverrideNone) {
  Platform::Headless::SetEditor(true);  // the gizmo pass runs in the editor only
  ObjectRef object = Scene::CreateObject("Object");
  object->AddScript<Plain>();
  const Ref<CountingChild> counting = object->AddScript<CountingChild>();
  const Ref<PublicLate> late = object->AddScript<PublicLate>();
  const Ref<PrivateSteps> steps = object->AddScript<PrivateSteps>();
  Platform::Headless::Step(3, 0.02f);
  // The counts come from the overrides CountingChild inherits, so a mask made from its own members
  // alone would leave them at 0.
  EXPECT_EQ(counting->frames, 3);
  EXPECT_EQ(counting->guis, 3);
  EXPECT_EQ(late->lates, 3);
  // Checked for more than zero only: the number of physics steps in three frames hangs on the
  // fixed step length, and the first frame's step comes before the script has begun.
  EXPECT_GT(steps->steps, 0);
  EXPECT_EQ(steps->gizmos, 3);
}

// --- Activity in the hierarchy --------------------------------------------------------------------------

// The activity as the walk up the ancestors gives it.
bool WalkedActivity(const Platform::GameObject& object) {
  // An object that is off settles the answer at once. Otherwise the parent decides, up to a root,
  // which has no parent and counts as active.
  if (!object.ActiveSelf()) return false;
  const ObjectRef parent = object.Parent();
  return !parent || WalkedActivity(*parent);
}

void ExpectKeptActivityIsWalked(const std::vector<ObjectRef>& objects, const std::string& step) {
  for (const ObjectRef& object : objects) {
    // A case may have destroyed some of the objects; AMiddleDestroyedNow empties the handles to B
    // and C, and dereferencing them would throw.
    if (!object) continue;
    EXPECT_EQ(object->ActiveInHierarchy(), WalkedActivity(*object)) << object->Name() << " after " << step;
  }
}

struct ActivityCase {
  std::string Name;
  // Changes the tree A > B > C, D (a root), E (a root, inactive).
  std::function<void(const std::vector<ObjectRef>&)> Change;
};

class ActivityTest : public PlatformTest, public ::testing::WithParamInterface<ActivityCase> {};

// The kept activity is compared with the walk after the set-up, after the change, after making new
// children, and after switching everything on. The later stages catch a stale value that happened
// to look right straight after the change.
TEST_P(ActivityTest, TheKeptActivityIsTheWalkAfterEveryChange) {
  ObjectRef a = Scene::CreateObject("A");
  ObjectRef b = Scene::CreateObject("B", a);
  ObjectRef c = Scene::CreateObject("C", b);
  ObjectRef d = Scene::CreateObject("D");
  ObjectRef e = Scene::CreateObject("E");
  // E is off from the start so that cases can move objects under an inactive root, or move an
  // inactive root itself.
  e->SetActive(false);
  const std::vector<ObjectRef> objects{a, b, c, d, e};
  ExpectKeptActivityIsWalked(objects, "the set-up");
  GetParam().Change(objects);
  ExpectKeptActivityIsWalked(objects, GetParam().Name);
  // Made afterwards under each of them: it takes its parent's activity.
  std::vector<ObjectRef> children;
  // Children of an inactive parent are active themselves but not in the hierarchy, so they show
  // whether a new object takes over the parent's state.
  for (const ObjectRef& object : objects)
    if (object) children.push_back(Scene::CreateObject("Child of " + object->Name(), object));
  ExpectKeptActivityIsWalked(children, GetParam().Name + ", then a child made under each");
  // And every object back on: all active again.
  for (const ObjectRef& object : objects)
    if (object) object->SetActive(true);
  // The switching follows the list and not the tree. Where B was moved, switched off, under the
  // inactive E, B goes on first and must stay inactive in the hierarchy until E has its turn.
  ExpectKeptActivityIsWalked(objects, GetParam().Name + ", then all on");
  ExpectKeptActivityIsWalked(children, GetParam().Name + ", then all on");
}

// The indices are 0 to 4 for A to E. Some cases switch twice on one path: in
// AMiddleOffThenItsRoot, C is already inactive because of B when A goes off, and must stay so
// without being counted twice.
const ActivityCase c_ActivityCases[] = {
    {"ARootOff", [](const std::vector<ObjectRef>& o) { o[0]->SetActive(false); }},
    {"AMiddleOffThenItsRoot", [](const std::vector<ObjectRef>& o) { o[1]->SetActive(false); o[0]->SetActive(false); }},
    {"ARootOffAndOnAgain", [](const std::vector<ObjectRef>& o) { o[0]->SetActive(false); o[0]->SetActive(true); }},
    {"UnderAnInactiveRoot", [](const std::vector<ObjectRef>& o) { o[1]->SetParent(o[4]); }},
    {"FromUnderAnInactiveParentToARoot",
     [](const std::vector<ObjectRef>& o) { o[0]->SetActive(false); o[2]->SetParent(ObjectRef{}); }},
    {"AnInactiveRootUnderAnActiveOne", [](const std::vector<ObjectRef>& o) { o[4]->SetParent(o[3]); }},
    {"AnInactiveSubtreeMovedUnderAnotherInactiveOne",
     [](const std::vector<ObjectRef>& o) { o[1]->SetActive(false); o[1]->SetParent(o[4], false); }},
    {"AMiddleDestroyedNow", [](const std::vector<ObjectRef>& o) { o[0]->SetActive(false); Scene::DestroyImmediate(o[1]); }},
    {"InactiveWhileItsScriptWakesAnother",
     [](const std::vector<ObjectRef>& o) {
       // A script woken by a parent change switches an ancestor off from inside its wake.
       static CallLog log;
       // E is still off, so adding the script does not wake it yet. The log is static because the
       // probe goes on writing to it after this lambda has returned.
       o[4]->AddScript<Probe>(log, "Waking",
                              Probe::Actions{{ECall::Wake, [o](Probe&) { o[0]->SetActive(false); }}});
       // The move puts E below C while E is off, which makes A an ancestor of the sleeping script.
       o[4]->SetParent(o[2]);
       // This wakes the script, whose action switches A off in the middle of E's activation. E
       // must end up inactive in the hierarchy although it has just been switched on.
       o[4]->SetActive(true);
     }},
};

INSTANTIATE_TEST_SUITE_P(Changes, ActivityTest, ::testing::ValuesIn(c_ActivityCases), CaseName{});

// --- The world-wide search ------------------------------------------------------------------------------

class Marked : public Platform::Script {
 public:
  explicit Marked(std::string tag) : m_Tag(std::move(tag)) {}
  const std::string& Tag() const noexcept { return m_Tag; }

 private:
  std::string m_Tag;
};

// An empty handle cannot be dereferenced, so a destroyed script shows up as a placeholder and
// keeps its place in the list.
std::vector<std::string> TagsOf(const std::vector<Ref<Marked>>& scripts) {
  std::vector<std::string> tags;
  for (const Ref<Marked>& script : scripts)
    tags.push_back(script ? script->Tag() : "<gone>");
  return tags;
}

// Ids can be read from a handle whose script has gone, so they compare a list before and after a
// change where the tags would differ.
std::vector<std::uint64_t> IdsOf(const std::vector<Ref<Marked>>& scripts) {
  std::vector<std::uint64_t> ids;
  for (const Ref<Marked>& script : scripts)
    ids.push_back(script.Id());
  return ids;
}

// The search as each root's own query gives it.
std::vector<std::string> FreshSearch() {
  // Goes through the roots one by one, the loaded ones before those kept across loads, and asks
  // each for its subtree. That is the order the kept search has to give.
  std::vector<Ref<Marked>> found;
  for (const ObjectRef& root : Scene::AllRootObjects())
    for (const Ref<Marked>& script : root->GetScriptsInChildren<Marked>()) found.push_back(script);
  return TagsOf(found);
}

struct SearchCase {
  std::string Name;
  std::function<void(const std::vector<ObjectRef>&)> Change;
  // The tags expected from the search, in its order; an object that moves changes the list even if
  // no script comes or goes.
  std::vector<std::string> After;
};

class WorldSearchTest : public PlatformTest, public ::testing::WithParamInterface<SearchCase> {};

// Roots R (with children X, Y) and S; kept: K.
TEST_P(WorldSearchTest, TheKeptSearchIsAFreshSearchAfterEveryChange) {
  ObjectRef r = Scene::CreateObject("R");
  r->AddScript<Marked>("r");
  ObjectRef x = Scene::CreateObject("X", r);
  x->AddScript<Marked>("x");
  ObjectRef y = Scene::CreateObject("Y", r);
  y->AddScript<Marked>("y");
  ObjectRef s = Scene::CreateObject("S");
  s->AddScript<Marked>("s");
  ObjectRef k = Scene::CreateObject("K");
  k->AddScript<Marked>("k");
  // Keeping K puts it behind the loaded roots, which lets a case tell the two groups apart.
  Scene::KeepAcrossLoads(k);
  // Kept and handed out before the change: that list stays as it was (its handles of destroyed
  // scripts test as empty, as any handle does).
  const auto before = Scene::ActiveScripts<Marked>();
  ASSERT_THAT(TagsOf(*before), ElementsAre("r", "x", "y", "s", "k"));
  const std::vector<std::uint64_t> ids = IdsOf(*before);
  // Compares the returned results themselves and not what they contain, so a new search with equal
  // contents would fail here.
  ASSERT_EQ(Scene::ActiveScripts<Marked>(), before) << "an unchanged graph is not searched again";
  GetParam().Change({r, x, y, s, k});
  // Checked against the written list as well as a fresh search, since a mistake shared by both
  // searches would pass the second check alone.
  EXPECT_EQ(TagsOf(*Scene::ActiveScripts<Marked>()), GetParam().After);
  EXPECT_EQ(TagsOf(*Scene::ActiveScripts<Marked>()), FreshSearch());
  // By id, because the handles of destroyed scripts are empty by now. The list handed out earlier
  // must have kept its length and order while the scene searched anew.
  EXPECT_EQ(IdsOf(*before), ids);
}

// Each case changes the result in its own way. X moved under S turns r, x, y, s, k into r, y, s,
// x, k. Keeping R takes its whole tree behind K, giving s, k, r, x, y. Switching X off drops x,
// whereas disabling a script leaves it in.
const SearchCase c_SearchCases[] = {
    {"AScriptAdded", [](const std::vector<ObjectRef>& o) { o[2]->AddScript<Marked>("y2"); },
     {"r", "x", "y", "y2", "s", "k"}},
    {"AScriptDestroyedNow", [](const std::vector<ObjectRef>& o) { Scene::DestroyImmediate(o[1]->GetScript<Marked>()); },
     {"r", "y", "s", "k"}},
    {"AnObjectDestroyedAtTheFrameEnd",
     [](const std::vector<ObjectRef>& o) {
       // The graph changes when the frame ends and not at this call, so the step is needed for the
       // kept list to go out of date.
       Scene::Destroy(o[0]);
       Platform::Headless::Step(1, 0.02f);
     },
     {"s", "k"}},
    {"AnObjectOff", [](const std::vector<ObjectRef>& o) { o[1]->SetActive(false); }, {"r", "y", "s", "k"}},
    {"AnObjectMoved", [](const std::vector<ObjectRef>& o) { o[1]->SetParent(o[3]); }, {"r", "y", "s", "x", "k"}},
    {"ASiblingMovedFirst", [](const std::vector<ObjectRef>& o) { o[2]->SetAsFirstSibling(); },
     {"r", "y", "x", "s", "k"}},
    {"ARootKept", [](const std::vector<ObjectRef>& o) { Scene::KeepAcrossLoads(o[0]); }, {"s", "k", "r", "x", "y"}},
    {"AScriptDisabledIsStillFound", [](const std::vector<ObjectRef>& o) { o[3]->GetScript<Marked>()->SetEnabled(false); },
     {"r", "x", "y", "s", "k"}},
    {"AnEngineReset", [](const std::vector<ObjectRef>&) { Platform::Headless::Reset(); }, {}},
};

INSTANTIATE_TEST_SUITE_P(Changes, WorldSearchTest, ::testing::ValuesIn(c_SearchCases), CaseName{});

}  // namespace
}  // namespace PlatformTests
