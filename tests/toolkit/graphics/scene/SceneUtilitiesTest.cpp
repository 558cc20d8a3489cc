// The small scene utilities: the accumulator's statistics, both hierarchy copiers with equal and
// differing child counts, empty copies of a hierarchy, tree nodes, and the animator desynchroniser.

#include <gmock/gmock.h>

#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "platform/math/QuaternionMath.h"
#include "platform/scene/Animator.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "tests/support/FreshProcessTest.h"
#include "toolkit/graphics/scene/Accumulator.h"
#include "toolkit/graphics/scene/AnimatorDesynchronizer.h"
#include "toolkit/graphics/scene/HierarchyCopier.h"
#include "toolkit/graphics/scene/TreeNode.h"

namespace {

using Platform::ObjectRef;
using Platform::Scene;
using Platform::Vector3;
using RQTools::Accumulator;
using RQTools::HierarchyCopier;
using ::testing::ElementsAre;

// Builds small object trees, runs one utility on them and compares the resulting transforms,
// names, values and logged messages. The copier tests depend on the order in which children are
// created, since that order is their index, and give source and target different child counts or
// names to show how children are paired. The tree test uses nodes that are components of one
// another, with the whole chain hanging from one host. The animator test queues a random value or
// checks the range of drawn ones, and needs frames to pass before the speed is set.
class SceneUtilitiesTest : public RQTest::FreshProcessTest {
 protected:
  static ObjectRef Make(const std::string& name, ObjectRef parent = {}) { return Scene::CreateObject(name, parent); }
};

TEST_F(SceneUtilitiesTest, AccumulatorStatistics) {
  auto empty = std::make_shared<Accumulator>();
  // Without values, the minimum and maximum start at opposite ends of the float range, so that the
  // first value pushed replaces both.
  EXPECT_EQ(empty->Min(), std::numeric_limits<float>::max());
  EXPECT_EQ(empty->Max(), -std::numeric_limits<float>::max());
  EXPECT_EQ(empty->GetAverage(), 0.0f);
  EXPECT_EQ(empty->GetAverageMu(), 0.0f);

  auto acc = std::make_shared<Accumulator>();
  // The flag makes -3 count as 3 in the sum, giving 3 + 5 = 8, while the minimum keeps the signed
  // -3. The average is 8 / 2 = 4, and 0.875 is its place between minimum and maximum: (4 + 3) / (5
  // + 3).
  acc->PushValue(-3.0f, true);
  acc->PushValue(5.0f, false);
  EXPECT_EQ(acc->Accumulation(), 8.0f);
  EXPECT_EQ(acc->EntryCount(), 2);
  EXPECT_EQ(acc->Min(), -3.0f);
  EXPECT_EQ(acc->Max(), 5.0f);
  EXPECT_EQ(acc->GetAverage(), 4.0f);
  EXPECT_EQ(acc->GetAverageMu(), 0.875f);
  // The values are the table's own entries.
  EXPECT_EQ(acc->Get(RQTools::Value(std::string("acc"))).As<float>(), 8.0f);
  EXPECT_TRUE(acc->IsDirty());

  auto other = std::make_shared<Accumulator>();
  other->PushValue(10.0f, false);
  // Merging adds sums and counts, 8 + 10 and 2 + 1, and widens the range, so -3 stays the minimum.
  acc->PushAccumulator(*other);
  EXPECT_EQ(acc->Accumulation(), 18.0f);
  EXPECT_EQ(acc->EntryCount(), 3);
  EXPECT_EQ(acc->Max(), 10.0f);
  EXPECT_EQ(acc->Min(), -3.0f);
}

TEST_F(SceneUtilitiesTest, TheLocalCopierWalksByIndexOrByNameWhenTheCountsDiffer) {
  ObjectRef from = Make("From");
  ObjectRef a = Make("A", from);
  ObjectRef b = Make("B", from);
  Make("Lonely", from);
  a->SetLocalPosition({1, 2, 3});
  b->SetLocalScale({2, 2, 2});
  from->SetLocalRotation(Platform::Euler(0, 90, 0));
  ObjectRef to = Make("To");
  // B comes before A here, the reverse of the source, so pairing by index would give A's position
  // to B. Lonely has no partner of its name and is passed over; the one error reports the counts.
  ObjectRef toB = Make("B", to);
  ObjectRef toA = Make("A", to);
  HierarchyCopier::CopyHierarchyRecursively(from, to);
  EXPECT_EQ(to->LocalRotation(), from->LocalRotation());
  EXPECT_EQ(toA->LocalPosition(), (Vector3{1, 2, 3}));
  EXPECT_EQ(toB->LocalScale(), (Vector3{2, 2, 2}));
  EXPECT_THAT(RQTest::Messages("Error"), ElementsAre("from.transform.GetChildCount(3) != to.transform.GetChildCount(2) "
                                                     "- from: /From - to: /To"));

  // Equal counts: by index, whatever the names.
  ObjectRef other = Make("Other");
  ObjectRef first = Make("X", other);
  Make("Y", other);
  Make("Lonely", other);
  HierarchyCopier::CopyHierarchyRecursively(from, other);
  // X has index 0, as A does in the source, and so receives A's position.
  EXPECT_EQ(first->LocalPosition(), (Vector3{1, 2, 3}));
}

TEST_F(SceneUtilitiesTest, TheGlobalCopierStopsBelowALevelWhoseCountsDiffer) {
  ObjectRef from = Make("From");
  from->SetWorldPosition({5, 0, 0});
  ObjectRef child = Make("Child", from);
  child->SetLocalPosition({0, 1, 0});
  Make("Grand", child)->SetLocalPosition({0, 0, 7});
  ObjectRef to = Make("To");
  ObjectRef toChild = Make("Child", to);
  ObjectRef toGrand1 = Make("Grand", toChild);
  Make("Grand2", toChild);
  HierarchyCopier::CopyHierarchyRecursivelyGlobal(from, to);
  EXPECT_EQ(to->WorldPosition(), (Vector3{5, 0, 0}));
  // The child itself is still copied, as its own level matches 1 to 1; the error comes from the
  // level below, 1 against 2. Grand keeps its zero offset and so stands at (5, 1, 0), not at the
  // source's (5, 1, 7).
  EXPECT_EQ(toChild->WorldPosition(), (Vector3{5, 1, 0}));
  EXPECT_EQ(toGrand1->LocalPosition(), Vector3{});  // below the differing level: untouched
  EXPECT_THAT(RQTest::Messages("Error"),
              ElementsAre("from.transform.GetChildCount(1) != to.transform.GetChildCount(2)"));
}

TEST_F(SceneUtilitiesTest, AnEmptyCopyKeepsOnlyNamesAndShape) {
  ObjectRef root = Make("Root");
  ObjectRef a = Make("A", root);
  a->SetLocalPosition({4, 4, 4});
  Make("A1", a);
  Make("B", root);
  ObjectRef copy = HierarchyCopier::CreateEmptyHierearchy(root);
  ASSERT_TRUE(copy);
  EXPECT_NE(copy, root);
  EXPECT_EQ(copy->Name(), "Root");
  ASSERT_EQ(copy->ChildCount(), 2u);
  EXPECT_EQ(copy->Child(0)->Name(), "A");
  EXPECT_EQ(copy->Child(0)->LocalPosition(), Vector3{});
  EXPECT_EQ(copy->Child(0)->Child(0)->Name(), "A1");
  EXPECT_EQ(copy->Child(1)->Name(), "B");
  // An empty reference gives an empty result.
  EXPECT_FALSE(HierarchyCopier::CreateEmptyHierearchy({}));
}

TEST_F(SceneUtilitiesTest, TreeNodesLinkTheirParentsAndGiveTheirPath) {
  using Node = RQTools::TreeNode<std::string>;
  auto host = RQTools::MakeRQ<RQTools::RQObject>();
  auto root = host->AddRQComponent<Node>();
  EXPECT_TRUE(root->IsRootNode());
  EXPECT_EQ(root->Parent(), nullptr);
  root->SetData("root");
  auto child = root->PushData("child");
  auto grandChild = child->PushData("grand");
  EXPECT_FALSE(root->IsLeaf());
  EXPECT_TRUE(grandChild->IsLeaf());
  EXPECT_FALSE(child->IsRootNode());
  EXPECT_EQ(child->Parent(), root.get());
  std::vector<std::string> path{"before"};
  grandChild->GetPath(path, false);
  EXPECT_THAT(path, ElementsAre("before", "grand", "child", "root"));
  // The node's path is appended first and then the whole vector is reversed, including what was
  // there before, which is why "before" ends up last. For a plain root-first path, pass an empty
  // vector.
  grandChild->GetPath(path, true);
  EXPECT_THAT(path, ElementsAre("root", "child", "grand", "root", "child", "grand", "before"));
  // A node without data is skipped.
  auto blank = grandChild->AddRQComponent<Node>();
  // The walk leaves out the blank node's missing data but goes on through it to the parents above.
  auto leaf = blank->PushData("leaf");
  path.clear();
  leaf->GetPath(path, false);
  EXPECT_THAT(path, ElementsAre("leaf", "grand", "child", "root"));
  // Shutting down the host clears the root's data, although this test still holds the node.
  host->Shutdown();
  EXPECT_FALSE(root->Data().has_value());
}

TEST_F(SceneUtilitiesTest, TheDesynchroniserDrawsASpeedOnceAndDisablesItself) {
  ObjectRef object = Make("Animated");
  auto animator = object->AddScript<Platform::Animator>();
  auto desync = object->AddScript<RQTools::AnimatorDesynchronizer>();
  // The range is set after the script is added and still applies, so the speed is drawn in a later
  // frame and not on adding.
  desync->SetMinSpeed(0.8f);
  desync->SetMaxSpeed(0.9f);
  Platform::Headless::QueueRandomFloats({5.0f});  // clamped into the range
  Platform::Headless::Step(2);
  EXPECT_EQ(animator->Speed(), 0.9f);
  EXPECT_FALSE(desync->Enabled());

  for (int i = 0; i < 20; ++i) {
    ObjectRef copy = Make("Copy");
    auto copyAnimator = copy->AddScript<Platform::Animator>();
    copy->AddScript<RQTools::AnimatorDesynchronizer>();
    Platform::Headless::Step(1);
    // These copies keep their default range, and with nothing queued here the draws are checked
    // only against its bounds, 0.5 and 1.3.
    EXPECT_GE(copyAnimator->Speed(), 0.5f);
    EXPECT_LE(copyAnimator->Speed(), 1.3f);
  }

  ObjectRef bare = Make("Bare");
  auto lonely = bare->AddScript<RQTools::AnimatorDesynchronizer>();
  // The console is emptied so that the single message counted below comes from this frame. Without
  // an animator the script logs and still disables itself, so it does not repeat the error each
  // frame.
  Platform::Headless::ClearConsole();
  Platform::Headless::Step(1);
  EXPECT_FALSE(lonely->Enabled());
  ASSERT_EQ(ConsoleTexts().size(), 1u);
  EXPECT_THAT(ConsoleTexts()[0], ::testing::HasSubstr("AnimatorDesynchronizer.Animator is invalid"));
}

}  // namespace
