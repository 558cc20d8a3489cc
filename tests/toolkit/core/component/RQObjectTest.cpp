/*
 * Pins the order in which an RQObject tree passes calls on, and what happens when the tree changes
 * in the middle of a pass. Probes append a line to a shared journal for the calls they receive and
 * can run a hook from Update or Shutdown, which lets a test add, remove or deactivate objects at
 * an exact moment. The fixture resets the label counter and the journal pointer, so labels follow
 * creation order within a test. Other tests cover searches, log texts, counting and an object that
 * has no child list.
 */
#include "toolkit/core/component/RQObject.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/support/FreshProcessTest.h"
#include "toolkit/core/log/RQLog.h"

namespace {

using RQTools::RQObject;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Every probe writes what happens to it into this journal, named by its label.
std::vector<std::string>* g_Journal = nullptr;
int g_NextLabel = 0;

class Probe : public RQObject {
  RQ_DYNAMIC_TYPE_NAME(Tests, Probe)
 public:
  // The label is taken at construction, so the first probe of a test is P0 and the number in a
  // journal line tells when that probe was made.
  Probe() : label("P" + std::to_string(g_NextLabel++)) {}

  std::string label;
  // An empty function means no hook. A hook that captures a shared pointer to its own probe, or to
  // an ancestor, would keep the tree alive and spoil the lifetime checks.
  std::function<void(Probe&)> onUpdate;
  std::function<void(Probe&)> onShutdown;

  void Initialize() override { Note("Initialize"); }
  void Update() override {
    Note("Update");
    // The hook runs before RQObject::Update, which passes the call to the children. A probe's own
    // line and the effects of its hook therefore come ahead of its children's lines.
    if (onUpdate) onUpdate(*this);
    RQObject::Update();
  }
  void Shutdown() override {
    Note("Shutdown");
    // At this point the children are still linked, because the base Shutdown that takes them down
    // runs afterwards.
    if (onShutdown) onShutdown(*this);
    RQObject::Shutdown();
  }
  void OnSetRQActive(RQObject* affected) override {
    // The argument is the object whose flag was changed, which may be an ancestor of this probe.
    // An object that is not a Probe is written as "?".
    auto* probe = dynamic_cast<Probe*>(affected);
    Note("OnSetRQActive(" + (probe ? probe->label : std::string("?")) + ")");
  }

 private:
  void Note(const std::string& what) {
    if (g_Journal) g_Journal->push_back(label + "." + what);
  }
};

class OtherProbe : public Probe {
  RQ_DYNAMIC_TYPE_NAME(Tests, OtherProbe)
};

// An object restored without its child list.
class Restored : public RQObject {
  RQ_DYNAMIC_TYPE_NAME(Tests, Restored)
 public:
  // The tag selects the base constructor that leaves the object without a child list, which
  // differs from having an empty one: child operations are then refused with a log line.
  Restored() : RQObject(RestoredWithoutChildren{}) {}
};

class RQObjectTest : public RQTest::FreshProcessTest {
 protected:
  void SetUp() override {
    FreshProcessTest::SetUp();
    // Without this reset, labels would depend on how many probes were made earlier in the process.
    g_NextLabel = 0;
    g_Journal = &journal;
    // The hierarchy test logs under the type "Test", and its lines are expected in the log.
    RQTools::RQLog::EnableLogType("Test", true);
  }
  void TearDown() override {
    // The journal is a fixture member, so the pointer is cleared before anything destroyed later
    // can write through it.
    g_Journal = nullptr;
    FreshProcessTest::TearDown();
  }

  // Three children P1, P2, P3 under a root probe P0; the journal starts empty.
  void MakeThreeChildren() {
    root = RQTools::MakeRQ<Probe>();
    a = root->AddRQComponent<Probe>();
    b = root->AddRQComponent<Probe>();
    c = root->AddRQComponent<Probe>();
    journal.clear();
  }

  std::vector<std::string> journal;
  std::shared_ptr<Probe> root, a, b, c;
};

TEST_F(RQObjectTest, AddRQComponentLinksSetsFlagAppendsThenInitializes) {
  auto parent = RQTools::MakeRQ<Probe>();
  auto inactive = parent->AddRQComponent<Probe>(false);
  // Passing false changes the new child's flag, and that notifies it before Initialize. A child
  // added with the default flag gets Initialize alone, as P4 does in the test that adds a sibling
  // during Update.
  EXPECT_THAT(journal, ElementsAre("P1.OnSetRQActive(P1)", "P1.Initialize"));
  EXPECT_EQ(inactive->RQParent(), parent.get());
  EXPECT_FALSE(inactive->RQActive());
  ASSERT_EQ(parent->ComponentCount(), 1u);

  journal.clear();
  parent->Update();
  EXPECT_THAT(journal, ElementsAre("P0.Update"));  // the inactive child is skipped

  inactive->SetRQActive(true);
  journal.clear();
  parent->Update();
  EXPECT_THAT(journal, ElementsAre("P0.Update", "P1.Update"));
}

TEST_F(RQObjectTest, InactiveParentStillFansOutToActiveChildren) {
  MakeThreeChildren();
  root->SetRQActive(false);
  journal.clear();
  // The flag is checked by a parent for its children, not by an object for itself, so a direct
  // call on the inactive root still runs and still reaches the active children.
  root->Update();
  EXPECT_THAT(journal, ElementsAre("P0.Update", "P1.Update", "P2.Update", "P3.Update"));
  EXPECT_TRUE(a->RQActive());
  EXPECT_FALSE(a->RQActiveInHierarchy());
}

TEST_F(RQObjectTest, ChildRemovingItselfDuringUpdateSkipsTheNextSiblingForThisPass) {
  MakeThreeChildren();
  // The pass walks the list by index. Removing P1 at index 0 moves P2 into that place while the
  // walk goes on to index 1, which now holds P3.
  a->onUpdate = [this](Probe& self) { root->RemoveRQComponent(&self); };
  root->Update();
  EXPECT_THAT(journal, ElementsAre("P0.Update", "P1.Update", "P1.Shutdown", "P3.Update"));
  EXPECT_EQ(a->RQParent(), nullptr);

  journal.clear();
  root->Update();
  EXPECT_THAT(journal, ElementsAre("P0.Update", "P2.Update", "P3.Update"));
}

TEST_F(RQObjectTest, ChildRemovedWhileRunningIsNotFreedUnderItself) {
  MakeThreeChildren();
  // A weak pointer observes without owning; a strong one here would keep the probe alive and make
  // the check pass for the wrong reason.
  std::weak_ptr<Probe> watch = b;
  bool aliveAfterRemoval = false;
  b->onUpdate = [&](Probe& self) {
    root->RemoveRQComponent(&self);
    aliveAfterRemoval = !watch.expired();
    // Writing to a member after the removal would touch freed memory if the pass did not hold the
    // probe until its call returns.
    self.label = "still usable";
  };
  b.reset();  // the parent's list holds the only reference
  root->Update();
  EXPECT_TRUE(aliveAfterRemoval);
  EXPECT_TRUE(watch.expired());  // freed once its call returned
}

TEST_F(RQObjectTest, TreesTornDownFromInsideAPassAreFreedOnlyAfterIt) {
  // A grandchild removes its own parent from the root, then the root's whole list is cleared by
  // the next child: everything taken out stays alive until the root's pass returns.
  MakeThreeChildren();
  auto grandChild = a->AddRQComponent<Probe>();  // P4
  std::weak_ptr<Probe> watchA = a;
  std::weak_ptr<Probe> watchGrandChild = grandChild;
  // The parent is captured as a raw pointer on purpose. A shared pointer stored in the
  // grandchild's hook would form a cycle with P1's child list, and watchA would not expire.
  grandChild->onUpdate = [this, parent = a.get()](Probe&) { root->RemoveRQComponent(parent); };
  c->onUpdate = [this](Probe& self) {
    root->ClearRQComponents();
    self.label += " after clear";  // still usable: the clear only released it
  };
  // From here the tree holds the only strong references to these probes, so the weak pointers
  // report when the tree lets go.
  a.reset();
  grandChild.reset();
  b.reset();
  c.reset();
  journal.clear();

  root->Update();
  EXPECT_TRUE(watchA.expired());
  EXPECT_TRUE(watchGrandChild.expired());
  EXPECT_EQ(root->ComponentCount(), 0u);
  // P2 moved into P1's index when P1 went, so it is skipped in this pass; P3 clears the rest.
  EXPECT_THAT(journal, ElementsAre("P0.Update", "P1.Update", "P4.Update", "P1.Shutdown", "P4.Shutdown",
                                   "P3.Update", "P2.Shutdown", "P3.Shutdown"));
}

TEST_F(RQObjectTest, SiblingAddedDuringUpdateIsUpdatedInTheSamePass) {
  MakeThreeChildren();
  // The flag limits the append to the hook's first call, so a further pass would not add another
  // probe.
  a->onUpdate = [this, first = true](Probe&) mutable {
    if (first) root->AddRQComponent<Probe>();
    first = false;
  };
  root->Update();
  // P4 is initialized at once, inside P1's update, and lands at index 3. The walk reaches it after
  // P3 because the end of the list is looked up again while the pass runs.
  EXPECT_THAT(journal,
              ElementsAre("P0.Update", "P1.Update", "P4.Initialize", "P2.Update", "P3.Update", "P4.Update"));
}

TEST_F(RQObjectTest, SiblingDeactivatedByAnEarlierOneIsNotCalled) {
  MakeThreeChildren();
  // The flag is read when a child's turn comes, not collected at the start of the pass. P2 thus
  // gets the notification but no Update.
  a->onUpdate = [this](Probe&) { b->SetRQActive(false); };
  root->Update();
  EXPECT_THAT(journal, ElementsAre("P0.Update", "P1.Update", "P2.OnSetRQActive(P2)", "P3.Update"));
}

TEST_F(RQObjectTest, ActivationNotifiesTheSubtreeOnceEachParentFirst) {
  MakeThreeChildren();
  auto grandChild = a->AddRQComponent<Probe>(false);  // P4, its own flag off
  journal.clear();

  root->SetRQActive(true);  // no change: nothing
  EXPECT_TRUE(journal.empty());

  root->SetRQActive(false);
  // The name in brackets is P0 throughout, since it is the root's flag that changed. P4 is told
  // although its own flag was already off, and it comes right after its parent P1.
  EXPECT_THAT(journal, ElementsAre("P0.OnSetRQActive(P0)", "P1.OnSetRQActive(P0)", "P4.OnSetRQActive(P0)",
                                   "P2.OnSetRQActive(P0)", "P3.OnSetRQActive(P0)"));
  EXPECT_TRUE(a->RQActive());  // descendants keep their own flags
  EXPECT_FALSE(grandChild->RQActive());

  journal.clear();
  root->SetRQActive(false);
  EXPECT_TRUE(journal.empty());
}

TEST_F(RQObjectTest, ShutdownGoesLastToFirstAndUnlinksEverything) {
  MakeThreeChildren();
  auto holder = RQTools::MakeRQ<Probe>();  // P4, the root's own parent
  // Gives the root a parent, so that the test can see Shutdown cut the link upwards as well as
  // those to the children.
  holder->AddExistingRQComponent(root);
  journal.clear();

  root->Shutdown();
  EXPECT_THAT(journal, ElementsAre("P0.Shutdown", "P3.Shutdown", "P2.Shutdown", "P1.Shutdown"));
  EXPECT_EQ(root->ComponentCount(), 0u);
  for (const auto& child : {a, b, c})
    EXPECT_EQ(child->RQParent(), nullptr);
  EXPECT_EQ(root->RQParent(), nullptr);
  // Shutdown unlinks the object but leaves its active flag as it was.
  EXPECT_TRUE(root->RQActive());
}

TEST_F(RQObjectTest, ShutdownThatAppendsAChildStillShutsEveryChildDown) {
  MakeThreeChildren();
  // The last child's shutdown appends a sibling: that sibling must be shut down too, and no
  // child may be dropped from the list without its shutdown.
  c->onShutdown = [this, once = true](Probe&) mutable {
    if (once) root->AddRQComponent<Probe>();
    once = false;
  };
  root->Shutdown();
  // P3 goes first and appends P4 during its shutdown. The last entry is then P4, which is shut
  // down next, before P2 and P1.
  EXPECT_THAT(journal, ElementsAre("P0.Shutdown", "P3.Shutdown", "P4.Initialize", "P4.Shutdown",
                                   "P2.Shutdown", "P1.Shutdown"));
  EXPECT_EQ(root->ComponentCount(), 0u);
}

TEST_F(RQObjectTest, ClearGoesFirstToLastAndKeepsTheParentLink) {
  MakeThreeChildren();
  auto holder = RQTools::MakeRQ<Probe>();
  holder->AddExistingRQComponent(root);
  journal.clear();

  root->ClearRQComponents();
  // The root has no Shutdown line of its own, because clearing takes down the children and leaves
  // the object itself in use.
  EXPECT_THAT(journal, ElementsAre("P1.Shutdown", "P2.Shutdown", "P3.Shutdown"));
  EXPECT_EQ(root->ComponentCount(), 0u);
  EXPECT_EQ(root->RQParent(), holder.get());
}

TEST_F(RQObjectTest, RemovalErrorsAndTheClearingForm) {
  MakeThreeChildren();
  auto strangerParent = RQTools::MakeRQ<Probe>();
  auto stranger = strangerParent->AddRQComponent<OtherProbe>();
  journal.clear();

  std::shared_ptr<OtherProbe> held = stranger;
  // This form takes the address of the caller's pointer and sets it to null only after a
  // successful removal.
  EXPECT_FALSE(root->RemoveRQComponent(&held));
  EXPECT_EQ(held, stranger);  // kept after a failed removal
  EXPECT_THAT(
      RQTools::RQLog::LogAsString(),
      HasSubstr(" - Error - The component 'cpnt<Tests.OtherProbe>' does not belong ot this object\n"));
  EXPECT_EQ(stranger->RQParent(), strangerParent.get());
  EXPECT_EQ(strangerParent->ComponentCount(), 1u);
  EXPECT_TRUE(journal.empty());  // no shutdown

  // The log already holds the line from the failed removal, so the check compares against this
  // copy and not against an empty log.
  const std::string before = RQTools::RQLog::LogAsString();
  root->RemoveRQComponent(static_cast<const RQObject*>(nullptr));
  EXPECT_EQ(RQTools::RQLog::LogAsString(), before);  // removing none logs nothing

  // A second owner of P2: the removal nulls this variable and leaves the fixture's b pointing at
  // the probe.
  std::shared_ptr<Probe> variable = b;
  EXPECT_TRUE(root->RemoveRQComponent(&variable));
  EXPECT_EQ(variable, nullptr);
  EXPECT_THAT(journal, ElementsAre("P2.Shutdown"));
  EXPECT_EQ(root->GetRQComponents<Probe>(), (std::vector<std::shared_ptr<Probe>>{a, c}));
}

TEST_F(RQObjectTest, RemoveRQComponentsRemovesOnlyThatTypeInOrder) {
  root = RQTools::MakeRQ<Probe>();
  auto p1 = root->AddRQComponent<OtherProbe>();
  auto p2 = root->AddRQComponent<Probe>();
  auto p3 = root->AddRQComponent<OtherProbe>();
  auto p4 = root->AddRQComponent<Probe>();
  journal.clear();
  root->RemoveRQComponents<OtherProbe>();
  EXPECT_THAT(journal, ElementsAre("P1.Shutdown", "P3.Shutdown"));
  // OtherProbe derives from Probe, so this query would also return any OtherProbe left in the
  // list.
  EXPECT_EQ(root->GetRQComponents<Probe>(), (std::vector<std::shared_ptr<Probe>>{p2, p4}));
}

TEST_F(RQObjectTest, ObjectWithoutChildListRefusesEveryChildOperation) {
  Restored restored;
  EXPECT_EQ(restored.AddRQComponent<Probe>(), nullptr);
  EXPECT_FALSE(restored.RemoveRQComponent(static_cast<const RQObject*>(&restored)));
  restored.RemoveRQComponents<Probe>();
  restored.ClearRQComponents();
  EXPECT_EQ(restored.GetRQComponent<Probe>(), nullptr);
  EXPECT_TRUE(restored.GetRQComponents<Probe>().empty());
  restored.Update();  // nothing to fan out to, no line
  restored.Shutdown();

  // The whole log is compared, so a line from Update would fail the test.
  EXPECT_EQ(RQTools::RQLog::LogAsString(),
            " 0.00 - Error - Serializaed RQObjects cannot add components\n"
            " 0.00 - Error - Serializaed RQObjects cannot remove components\n"
            " 0.00 - Error - Serializaed RQObjects cannot remove components\n"
            " 0.00 - Error - Serializaed RQObjects cannot clear components\n"
            " 0.00 - Error - Serialized RQObjects cannot clear components\n"
            " 0.00 - Error - Serialized RQObjects cannot clear components\n");
}

TEST_F(RQObjectTest, QueriesAndParentSearches) {
  root = RQTools::MakeRQ<Probe>();
  auto plain = root->AddRQComponent<RQObject>();
  auto other = plain->AddRQComponent<OtherProbe>();
  // The chain is root (Probe), plain (RQObject), other (OtherProbe), leaf (RQObject). The searches
  // below differ in where they start and which of these types they accept.
  auto leaf = other->AddRQComponent<RQObject>();

  EXPECT_EQ(leaf->FindRQParent<Probe>(), other.get());
  EXPECT_EQ(leaf->FindRQParent<OtherProbe>(), other.get());
  // The last argument says whether the search may return the object itself. Without it the search
  // skips other, passes plain, which is no Probe, and ends at root.
  EXPECT_EQ(other->FindRQParent<Probe>(true, false), root.get());
  EXPECT_EQ(other->FindRQParent<Probe>(true, true), other.get());
  EXPECT_EQ(other->FindRQObjectParent<Probe>(), root.get());
  EXPECT_EQ(leaf->FindTopRQParent(), root.get());
  EXPECT_EQ(root->FindTopRQParent(), root.get());
  EXPECT_EQ(other->FindRQBrother<OtherProbe>(), other);  // the object itself
  EXPECT_EQ(root->FindRQBrother<Probe>(), nullptr);      // no parent
  EXPECT_TRUE(root->FindRQBrothers<Probe>().empty());
  EXPECT_EQ(root->GetRQComponent<RQObject>(), plain);
  // Only direct children are looked at: other is a Probe too, but it sits one level further down.
  EXPECT_EQ(root->GetRQComponent<Probe>(), nullptr);

  // The first argument decides whether a failed search is logged. The quiet form comes first, so
  // the empty log proves it wrote nothing.
  EXPECT_EQ(root->FindRQParent<OtherProbe>(false), nullptr);
  EXPECT_EQ(RQTools::RQLog::LogAsString(), "");
  EXPECT_EQ(root->FindRQParent<OtherProbe>(true), nullptr);
  EXPECT_EQ(root->FindRQObjectParent<OtherProbe>(true), nullptr);
  EXPECT_EQ(RQTools::RQLog::LogAsString(),
            " 0.00 - Errors - Tests.Probe.Tests.OtherProbe\n"
            " 0.00 - Error - Tests.Probe.Tests.OtherProbe is invalid\n");
  const auto entries = Platform::Headless::ConsoleEntries();
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].Level, Platform::ELogLevel::Error);
  EXPECT_EQ(entries[1].Level, Platform::ELogLevel::Error);
}

TEST_F(RQObjectTest, LogRQCompsWritesTheTreeAndSkipsUnderInactiveNodes) {
  auto top = RQTools::MakeRQ<RQObject>();
  auto active = top->AddRQComponent<Probe>();
  auto inactive = top->AddRQComponent<Probe>(false);
  inactive->AddRQComponent<RQObject>();
  inactive->AddRQComponent<RQObject>();
  active->AddRQComponent<OtherProbe>();

  active->LogRQComps(true, false, "Test");
  active->LogRQComps(false, true, "Test");
  // The first call starts at the top of the tree although it is made on a child; the second starts
  // at that child. The number in brackets counts direct children, so the inactive probe shows (2)
  // while its two children are left out.
  EXPECT_EQ(RQTools::RQLog::LogAsString(),
            " 0.00 - Test - RQObject Component Hierarchy:\n"
            "+ RQTools.RQObject (2)\n"
            "\t+ Tests.Probe (1)\n"
            "\t\t+ Tests.OtherProbe (0)\n"
            "\t- Tests.Probe (2)\n"
            "\n"
            " 0.00 - Test - RQObject Component Hierarchy:\n"
            "+ Tests.Probe (1)\n"
            "\t+ Tests.OtherProbe (0)\n"
            "\n");
}

TEST_F(RQObjectTest, CountsObjectsByConcreteTypeWhenSwitchedOn) {
  RQTools::ObjectCounter::SetActive(true);
  {
    auto parent = RQTools::MakeRQ<Probe>();
    parent->AddRQComponent<OtherProbe>();
    parent->AddRQComponent<OtherProbe>();
    // One Probe and two OtherProbes make 3, so an OtherProbe is not counted a second time for its
    // base class. Leaving the scope drops the parent and its children with it.
    EXPECT_EQ(RQTools::ObjectCounter::GetObjectCount(), 3);
  }
  EXPECT_EQ(RQTools::ObjectCounter::GetObjectCount(), 0);

  RQTools::ObjectCounter::SetActive(false);
  auto uncounted = RQTools::MakeRQ<Probe>();
  EXPECT_EQ(RQTools::ObjectCounter::GetObjectCount(), 0);
}

}  // namespace
