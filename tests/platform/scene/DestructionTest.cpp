// Destroying objects and scripts: deferred and immediate, from outside and from inside callbacks, and
// what handles say afterwards.

#include <gmock/gmock.h>

#include "platform/device/Time.h"
#include "tests/platform/PlatformTest.h"

namespace PlatformTests {
namespace {

using Platform::ObjectRef;
using Platform::Ref;
using Platform::Scene;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
namespace Headless = Platform::Headless;

// Each test builds a small tree of objects carrying probes that write their callbacks to m_Log,
// destroys part of it, and then checks both the order of the log and what the remaining handles
// say. Scene::Destroy takes effect at the end of a stepped frame, so those tests need
// Headless::Step before the result shows, while Scene::DestroyImmediate has finished when it
// returns. Actions set with On let a probe destroy things from inside its own callback. Frames
// last one fixed time step, so a script that has begun gets one physics step in each.
constexpr float c_OneStep = Platform::Time::c_DefaultFixedDeltaTime;

class DestructionTest : public PlatformTest {};

// Destroy merely queues the object. Until the frame ends the handles still test true and the
// doomed script gets its callbacks as usual, here even its first Begin.
TEST_F(DestructionTest, EndOfFrameDestructionKeepsTheObjectAliveUntilTheFrameEnds) {
  auto probe = AddProbe("A");
  ObjectRef object = probe->GameObject();
  ObjectRef child = Scene::CreateObject("Child", object);
  // Adding a probe to an active object has already logged Wake and Activated; left in, they would
  // break the IsEmpty check below.
  m_Log.clear();

  Scene::Destroy(object);
  EXPECT_TRUE(object);
  EXPECT_TRUE(probe);
  EXPECT_THAT(m_Log, IsEmpty());

  Headless::Step(1, c_OneStep);
  // There is no PhysicsStep entry because the physics step comes before Begin in a frame and A had
  // not begun yet. The child has no probe, so its end shows in its handle alone.
  EXPECT_THAT(m_Log, ElementsAre("A:Begin", "A:Frame", "A:LateFrame", "A:GUI", "A:Deactivated", "A:Removed"));
  EXPECT_FALSE(object);
  EXPECT_FALSE(child);
  EXPECT_FALSE(probe);
  EXPECT_EQ(object.Get(), nullptr);
  EXPECT_TRUE(Scene::RootObjects().empty());
}

// No frame is stepped here: callbacks, removal and the emptying of the handles all happen before
// DestroyImmediate returns.
TEST_F(DestructionTest, ImmediateDestructionEmptiesEveryHandleDuringTheCall) {
  auto probe = AddProbe("A");
  ObjectRef object = probe->GameObject();
  ObjectRef child = Scene::CreateObject("Child", object);
  auto childProbe = child->AddScript<Probe>(m_Log, "C");
  m_Log.clear();

  Scene::DestroyImmediate(object);
  // Each script gets Deactivated directly followed by Removed before the next script is touched.
  // The child's script C is through with both before A on the parent hears anything.
  EXPECT_THAT(m_Log, ElementsAre("C:Deactivated", "C:Removed", "A:Deactivated", "A:Removed"));
  EXPECT_FALSE(object);
  EXPECT_FALSE(child);
  EXPECT_FALSE(probe);
  EXPECT_FALSE(childProbe);
  EXPECT_NE(object.Id(), 0u);  // the handle keeps its id
}

// Removal runs depth first. From Root it goes down First to Grandchild, comes back to First, then
// takes Second, and Root's own two scripts come last, in the order they were added.
TEST_F(DestructionTest, ASubtreeIsRemovedChildrenFirstAndEachObjectsScriptsInAddOrder) {
  ObjectRef root = Scene::CreateObject("Root");
  root->AddScript<Probe>(m_Log, "Root1");
  root->AddScript<Probe>(m_Log, "Root2");
  ObjectRef first = Scene::CreateObject("First", root);
  first->AddScript<Probe>(m_Log, "First");
  Scene::CreateObject("Grandchild", first)->AddScript<Probe>(m_Log, "Grandchild");
  Scene::CreateObject("Second", root)->AddScript<Probe>(m_Log, "Second");
  m_Log.clear();

  Scene::DestroyImmediate(root);
  EXPECT_THAT(Only({ECall::Removed}), ElementsAre("Grandchild:Removed", "First:Removed", "Second:Removed",
                                                  "Root1:Removed", "Root2:Removed"));
}

// Destroying a script handle takes that one component away. The deferred and the immediate form
// are tried in turn on the same object, which has to survive both.
TEST_F(DestructionTest, DestroyingAScriptLeavesItsObjectAndTheOtherScripts) {
  ObjectRef object = Scene::CreateObject("Holder");
  auto first = object->AddScript<Probe>(m_Log, "First");
  auto second = object->AddScript<Probe>(m_Log, "Second");
  ASSERT_EQ(object->ScriptCount(), 2u);

  Scene::Destroy(first);
  // The queued script still counts until the frame ends, so the number drops from 2 to 1 only
  // after the step.
  EXPECT_EQ(object->ScriptCount(), 2u);
  Headless::Step(1, c_OneStep);
  EXPECT_FALSE(first);
  EXPECT_TRUE(object);
  EXPECT_EQ(object->ScriptCount(), 1u);
  // GetScript gives the first match in add order, so getting second here shows that first has
  // really left the object's list and is not merely an empty entry in it.
  EXPECT_EQ(object->GetScript<Probe>(), second);

  Scene::DestroyImmediate(second);
  EXPECT_EQ(object->ScriptCount(), 0u);
  EXPECT_FALSE(object->GetScript<Probe>());
  EXPECT_THAT(Only({ECall::Removed}), ElementsAre("First:Removed", "Second:Removed"));
}

// Overlapping requests must fold into one removal: the same object is queued twice, and its script
// once more on its own account.
TEST_F(DestructionTest, AnObjectDestroyedTwiceIsRemovedOnce) {
  auto probe = AddProbe("A");
  Scene::Destroy(probe->GameObject());
  Scene::Destroy(probe->GameObject());
  Scene::Destroy(probe);
  // The second frame would bring to light a request left over from the first, as another Removed
  // entry.
  Headless::Step(2, c_OneStep);
  EXPECT_THAT(Only({ECall::Removed}), ElementsAre("A:Removed"));
}

// --- From inside a pass -------------------------------------------------------------------------------

// Three roots with one probe each, A, B and C, woken in that order; B's object also holds B2. During
// the first OnFrame pass, A's OnFrame runs the case's action. The case names who still gets OnFrame in
// that pass and in the next frame, and who is removed.
struct InPassCase {
  const char* Name;
  // The running script comes as a reference, as it is alive during its own callback; b and c come
  // as handles, which is what the destroy calls take.
  std::function<void(Probe& a, Ref<Probe> b, Ref<Probe> c)> Act;
  // Compared as a whole, so both order and completeness count. A is listed even where it destroys
  // itself, since its entry is written before its action runs.
  std::vector<std::string> FramesInPass;
  std::vector<std::string> FramesNextFrame;
  // Read after the full frame, so it holds deferred removals as well as immediate ones.
  std::vector<std::string> Removed;
};

class DestroyInsidePassTest : public PlatformTest, public ::testing::WithParamInterface<InPassCase> {};

// Runs one frame with the action and one without it. The first shows how a pass already under way
// copes with the change, the second shows what remains for good.
TEST_P(DestroyInsidePassTest, ThePassGoesOnSafelyAndSkipsWhatIsGone) {
  const InPassCase& c = GetParam();
  auto a = AddProbe("A");
  auto b = AddProbe("B");
  b->GameObject()->AddScript<Probe>(m_Log, "B2");
  auto cProbe = AddProbe("C");
  Headless::Step(1, c_OneStep);  // everyone has begun
  // The action takes itself off before acting, so that it runs in one frame only; otherwise the
  // second step would act again on handles that may be empty by then. The captured locals outlive
  // both steps.
  a->On(ECall::Frame, [&](Probe& self) {
    self.On(ECall::Frame, nullptr);
    c.Act(self, b, cProbe);
  });
  m_Log.clear();

  Headless::Step(1, c_OneStep);
  EXPECT_EQ(Only({ECall::Frame}), c.FramesInPass);
  EXPECT_EQ(Only({ECall::Removed}), c.Removed);
  // Cleared between the frames so that the next comparison holds the second frame's entries alone.
  m_Log.clear();
  Headless::Step(1, c_OneStep);
  EXPECT_EQ(Only({ECall::Frame}), c.FramesNextFrame);
}

// The cases differ in when a later script drops out. With LaterObjectImmediately the pass goes A,
// C. With LaterObjectAtEndOfFrame B and B2 still get their turn and are missing from the next
// frame, yet both cases end with the same Removed list. LaterScriptDisabled skips B too, but
// removes nothing.
INSTANTIATE_TEST_SUITE_P(
    Cases, DestroyInsidePassTest,
    ::testing::Values(InPassCase{"SelfImmediately",
                                 [](Probe& a, auto, auto) {
                                   Scene::DestroyImmediate(a.SelfRef<Probe>());
                                   a.Touch();  // its memory lives until its callback has returned
                                 },
                                 {"A:Frame", "B:Frame", "B2:Frame", "C:Frame"},
                                 {"B:Frame", "B2:Frame", "C:Frame"},
                                 {"A:Removed"}},
                      InPassCase{"OwnObjectImmediately",
                                 [](Probe& a, auto, auto) {
                                   // This takes away the object along with the running script. B,
                                   // next in wake order, must still get its turn, so losing the
                                   // current entry may not shift the pass past its neighbour.
                                   Scene::DestroyImmediate(a.GameObject());
                                   a.Touch();
                                 },
                                 {"A:Frame", "B:Frame", "B2:Frame", "C:Frame"},
                                 {"B:Frame", "B2:Frame", "C:Frame"},
                                 {"A:Removed"}},
                      InPassCase{"LaterScriptImmediately",
                                 [](Probe&, auto b, auto) { Scene::DestroyImmediate(b); },
                                 {"A:Frame", "B2:Frame", "C:Frame"},
                                 {"A:Frame", "B2:Frame", "C:Frame"},
                                 {"B:Removed"}},
                      InPassCase{"LaterObjectImmediately",
                                 [](Probe&, auto b, auto) { Scene::DestroyImmediate(b->GameObject()); },
                                 {"A:Frame", "C:Frame"},
                                 {"A:Frame", "C:Frame"},
                                 {"B:Removed", "B2:Removed"}},
                      InPassCase{"LaterObjectAtEndOfFrame",
                                 [](Probe&, auto b, auto) { Scene::Destroy(b->GameObject()); },
                                 {"A:Frame", "B:Frame", "B2:Frame", "C:Frame"},
                                 {"A:Frame", "C:Frame"},
                                 {"B:Removed", "B2:Removed"}},
                      InPassCase{"LaterScriptDisabled",
                                 [](Probe&, auto b, auto) { b->SetEnabled(false); },
                                 {"A:Frame", "B2:Frame", "C:Frame"},
                                 {"A:Frame", "B2:Frame", "C:Frame"},
                                 {}},
                      InPassCase{"EveryOtherRootImmediately",
                                 [](Probe& a, auto, auto) {
                                   // Roots are destroyed while the loop walks the list it was
                                   // given. B, B2 and C in the Removed list show that no root is
                                   // passed over; the comparison spares A's own object.
                                   for (ObjectRef root : Scene::RootObjects())
                                     if (root != a.GameObject()) Scene::DestroyImmediate(root);
                                 },
                                 {"A:Frame"},
                                 {"A:Frame"},
                                 {"B:Removed", "B2:Removed", "C:Removed"}}),
    CaseName());

// A callback of a dying tree calls back into destruction. Requests for what is already going must
// do nothing, while one for an outside object must be carried out at once.
TEST_F(DestructionTest, RemovalCallbacksMayDestroyOtherObjectsAndTheDyingTreeItself) {
  ObjectRef root = Scene::CreateObject("Root");
  root->AddScript<Probe>(m_Log, "Root");
  ObjectRef child = Scene::CreateObject("Child", root);
  auto childProbe = child->AddScript<Probe>(m_Log, "Child");
  auto bystander = AddProbe("Bystander");
  // The handles are captured by value, so the callback can still name its targets after they are
  // gone.
  childProbe->On(ECall::Removed, [root, child, bystander](Probe&) {
    Scene::DestroyImmediate(root);   // already being destroyed: nothing more happens
    Scene::DestroyImmediate(child);  // the same
    Scene::DestroyImmediate(bystander->GameObject());
  });
  m_Log.clear();

  Scene::DestroyImmediate(root);
  // The bystander's removal runs to its end nested inside Child's callback, which puts it between
  // Child and Root.
  EXPECT_THAT(Only({ECall::Removed}), ElementsAre("Child:Removed", "Bystander:Removed", "Root:Removed"));
  EXPECT_FALSE(root);
  EXPECT_FALSE(bystander);
  EXPECT_TRUE(Scene::RootObjects().empty());
}

// Here destruction spreads upwards: the call starts at the child, and the child's first script
// then asks for the parent, whose subtree includes the child that is already going.
TEST_F(DestructionTest, ARemovalCallbackThatDestroysTheParentStillRemovesEveryScriptOnce) {
  ObjectRef parent = Scene::CreateObject("Parent");
  parent->AddScript<Probe>(m_Log, "Parent");
  ObjectRef child = Scene::CreateObject("Child", parent);
  auto childProbe = child->AddScript<Probe>(m_Log, "Child");
  child->AddScript<Probe>(m_Log, "Child2");
  childProbe->On(ECall::Removed, [parent](Probe&) { Scene::DestroyImmediate(parent); });
  m_Log.clear();

  Scene::DestroyImmediate(child);
  // Child2 comes before Parent although the parent was asked for while Child2 was still waiting,
  // so the children-first order holds and no script is reported twice.
  EXPECT_THAT(Only({ECall::Removed}), ElementsAre("Child:Removed", "Child2:Removed", "Parent:Removed"));
  EXPECT_FALSE(parent);
}

TEST_F(DestructionTest, ObjectsMadeUnderADyingObjectGoWithItWithoutWaking) {
  auto probe = AddProbe("A");
  ObjectRef made;
  // made is captured by reference so that the test can look at the handle after the call; the
  // object behind it exists only during the removal.
  probe->On(ECall::Removed, [&made, this](Probe& self) {
    made = Scene::CreateObject("Late", self.GameObject());
    made->AddScript<Probe>(m_Log, "Late");
  });
  Scene::DestroyImmediate(probe->GameObject());
  EXPECT_FALSE(made);
  // The log was not cleared, so A's own wake is still in it. A Late:Wake entry beside it would
  // mean that a script had come to life under a dying object.
  EXPECT_THAT(Only({ECall::Wake}), ElementsAre("A:Wake"));
  EXPECT_TRUE(Scene::RootObjects().empty());
}

// Moving a dying object elsewhere would let it escape its removal. The attempt leaves Other
// without children and puts exactly one entry in the error log.
TEST_F(DestructionTest, ADyingObjectRefusesANewParent) {
  auto probe = AddProbe("A");
  ObjectRef other = Scene::CreateObject("Other");
  probe->On(ECall::Removed, [other](Probe& self) { self.GameObject()->SetParent(other); });
  Scene::DestroyImmediate(probe->GameObject());
  EXPECT_EQ(other->ChildCount(), 0u);
  EXPECT_EQ(EntriesAt(Platform::ELogLevel::Error).size(), 1u);
}

// AddScript wakes the script before it returns, so a script that destroys itself in Wake is gone
// by the time the caller gets the handle. Callers therefore have to test the result.
TEST_F(DestructionTest, AScriptThatDestroysItselfWhileWakingLeavesAnEmptyHandle) {
  ObjectRef object = Scene::CreateObject("Holder");
  auto first = object->AddScript<Probe>(m_Log, "First");
  // The second one removes itself at wake, as a duplicate singleton does.
  auto second = object->AddScript<Probe>(
      m_Log, "Second",
      Probe::Actions{{ECall::Wake, [](Probe& self) { Scene::DestroyImmediate(self.SelfRef<Probe>()); }}});
  EXPECT_FALSE(second);
  EXPECT_TRUE(first);
  EXPECT_EQ(object->ScriptCount(), 1u);
  // Second has no Activated entry: the activation that normally follows a wake is dropped once the
  // script is gone.
  EXPECT_THAT(Only({ECall::Wake, ECall::Activated, ECall::Removed}),
              ElementsAre("First:Wake", "First:Activated", "Second:Wake", "Second:Removed"));
}

TEST_F(DestructionTest, AScriptThatDestroysItsObjectWhileWakingTakesTheObjectAlong) {
  ObjectRef object = Scene::CreateObject("Holder");
  auto probe = object->AddScript<Probe>(
      m_Log, "A",
      Probe::Actions{{ECall::Wake, [](Probe& self) { Scene::DestroyImmediate(self.GameObject()); }}});
  EXPECT_FALSE(probe);
  EXPECT_FALSE(object);
  // Without an Activated there is no Deactivated either; the notices come in pairs, whereas
  // Removed answers Wake.
  EXPECT_THAT(m_Log, ElementsAre("A:Wake", "A:Removed"));
}

// The second request arrives while the first is being carried out. One step must settle both, so
// the end of the frame has to keep going until no request is left.
TEST_F(DestructionTest, DestructionsAskedForDuringTheEndOfFrameAreCarriedOutInIt) {
  auto first = AddProbe("First");
  auto second = AddProbe("Second");
  first->On(ECall::Removed, [second](Probe&) { Scene::Destroy(second->GameObject()); });
  Scene::Destroy(first->GameObject());
  Headless::Step(1, c_OneStep);
  EXPECT_FALSE(first);
  EXPECT_FALSE(second);
}

}  // namespace
}  // namespace PlatformTests
