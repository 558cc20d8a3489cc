/*
 * Checks the object pool behind Recycler, which keeps returned objects per type and hands them out
 * again. The tests give objects back singly or in lists, then tell reuse from construction by
 * comparing addresses and reading PooledCount and CreatedCount. Pools and counts outlive a single
 * call, so cases that loop reset them on each pass. Create takes from the pool first and
 * constructs, raising the created count, only when that pool is empty.
 */
#include "toolkit/core/component/Recycler.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/base/Ref.h"
#include "platform/math/Vector.h"
#include "tests/support/FreshProcessTest.h"
#include "toolkit/core/records/Pair.h"

namespace {

using RQTools::Recycler;
using ::testing::ElementsAre;

struct Scratch {
  // The two arguments reappear joined by a dot in the pool's log, as in "Tests.Scratch = 2".
  RQ_TYPE_NAME(Tests, Scratch)
  int value = 0;
};

// Counts its Recycle calls.
class Part : public RQTools::RQObject {
  RQ_DYNAMIC_TYPE_NAME(Tests, Part)
 public:
  int recycled = 0;
  void Recycle() override {
    ++recycled;
    RQObject::Recycle();
  }
};

// Exact counts such as 1 or 2 hold only if no pooled object or count is left over from an earlier
// test.
class RecyclerTest : public RQTest::FreshProcessTest {};

TEST_F(RecyclerTest, CreateAfterReturnGivesBackTheSameObjectAsReturned) {
  auto scratch = Recycler::Create<Scratch>();
  scratch->value = 42;
  Scratch* const address = scratch.get();
  Recycler::Return(std::move(scratch));

  const auto again = Recycler::Create<Scratch>();
  EXPECT_EQ(again.get(), address);
  EXPECT_EQ(again->value, 42) << "not reset";
  EXPECT_EQ(Recycler::CreatedCount<Scratch>(), 1);

  // The only pooled object is still held by again, so this call has to construct and the count
  // goes from 1 to 2.
  const auto fresh = Recycler::Create<Scratch>();
  EXPECT_NE(fresh.get(), address);
  EXPECT_EQ(Recycler::CreatedCount<Scratch>(), 2);
}

TEST_F(RecyclerTest, PoolIsAStackAndIgnoresNull) {
  // Made outside the pool, so handing them out later leaves CreatedCount at 0 until the pool runs
  // dry.
  const auto a = std::make_shared<Scratch>();
  const auto b = std::make_shared<Scratch>();
  Recycler::Return(a);
  Recycler::Return(std::shared_ptr<Scratch>());
  Recycler::Return(b);
  EXPECT_EQ(Recycler::PooledCount<Scratch>(), 2u);
  EXPECT_EQ(Recycler::Create<Scratch>(), b);
  EXPECT_EQ(Recycler::Create<Scratch>(), a);
  EXPECT_EQ(Recycler::CreatedCount<Scratch>(), 0);
  EXPECT_NE(Recycler::Create<Scratch>(), nullptr);
  EXPECT_EQ(Recycler::CreatedCount<Scratch>(), 1);
}

TEST_F(RecyclerTest, ReturnRQRecyclesFirst) {
  using Item = RQTools::Pair<int, Platform::Vector3>;
  auto pair = Recycler::Create<Item>();
  pair->SetA(5);
  pair->SetB(Platform::Vector3{1.0f, 2.0f, 3.0f});
  // Passing a copy keeps pair valid for the identity check below. The non-zero values set before
  // make the reset visible: 5 and (1, 2, 3) must read back as zeros.
  Recycler::ReturnRQ(pair);

  const auto again = Recycler::Create<Item>();
  EXPECT_EQ(again, pair);
  EXPECT_EQ(again->ToString(), "(0, (0.0, 0.0, 0.0))");
}

TEST_F(RecyclerTest, ReturnListFlags) {
  struct Case {
    bool recycleContent;
    bool recycleList;
  };
  for (const Case c : {Case{false, false}, Case{true, false}, Case{false, true}, Case{true, true}}) {
    SCOPED_TRACE(testing::Message() << "content " << c.recycleContent << ", list " << c.recycleList);
    // Each flag combination needs empty pools and zero counts, or objects from the previous pass
    // would distort the checks.
    ResetEverything();
    auto list = Recycler::Create<Recycler::ObjectList<Scratch>>();
    const auto first = std::make_shared<Scratch>();
    const auto second = std::make_shared<Scratch>();
    list->push_back(first);
    list->push_back(second);
    const auto* listAddress = list.get();
    // This second owner also keeps the list's memory occupied when the list is not pooled.
    // Otherwise a newly constructed list could land on the same address and spoil the comparison
    // at the end of the loop.
    const auto keep = list;  // to see the list after it was given back

    Recycler::ReturnList<Scratch>(std::move(list), c.recycleContent, c.recycleList);
    EXPECT_TRUE(keep->empty());
    // With content pooled the owners are the local variable and the pool, 2 in all; without it,
    // clearing the list leaves just the local one.
    EXPECT_EQ(first.use_count(), c.recycleContent ? 2 : 1) << "dropped from the list when not pooled";
    if (c.recycleContent) {
      // Pushed in list order: the last element comes out first.
      EXPECT_EQ(Recycler::Create<Scratch>(), second);
      EXPECT_EQ(Recycler::Create<Scratch>(), first);
    }
    EXPECT_EQ(Recycler::PooledCount<Scratch>(), 0u);
    EXPECT_EQ(Recycler::PooledCount<Recycler::ObjectList<Scratch>>(), c.recycleList ? 1u : 0u);
    // Same address exactly when the list was pooled; otherwise Create builds another list while
    // keep still holds the old one.
    EXPECT_EQ(Recycler::Create<Recycler::ObjectList<Scratch>>().get() == listAddress, c.recycleList);
  }
}

TEST_F(RecyclerTest, ReturnListRQRecyclesTheContentOnlyWhenItIsPooled) {
  for (const bool recycleContent : {false, true}) {
    SCOPED_TRACE(recycleContent);
    ResetEverything();
    auto list = std::make_shared<Recycler::ObjectList<Part>>();
    const auto part = RQTools::MakeRQ<Part>();
    list->push_back(part);
    list->push_back(nullptr);  // tolerated
    Recycler::ReturnListRQ<Part>(list, recycleContent, false);
    // One call per pooled element, and none when the content is merely dropped.
    EXPECT_EQ(part->recycled, recycleContent ? 1 : 0);
    EXPECT_TRUE(list->empty());
    EXPECT_EQ(Recycler::PooledCount<Part>(), recycleContent ? 1u : 0u) << "the null element is not pooled";
  }
}

TEST_F(RecyclerTest, ListsOfHandlesArePooledWithoutContent) {
  auto handles = Recycler::Create<std::vector<Platform::ObjectRef>>();
  handles->push_back(Platform::ObjectRef());
  const auto* address = handles.get();
  // The content flag is true although the elements are handles, not shared pointers; the list must
  // still come back emptied.
  Recycler::ReturnList<Platform::ObjectRef>(std::move(handles), true, true);

  const auto again = Recycler::Create<std::vector<Platform::ObjectRef>>();
  EXPECT_EQ(again.get(), address);
  EXPECT_TRUE(again->empty());
}

TEST_F(RecyclerTest, LogListsOnlyTheTypesThePoolConstructed) {
  const auto a = Recycler::Create<Scratch>();
  const auto b = Recycler::Create<Scratch>();
  const auto part = Recycler::Create<Part>();
  Recycler::Return(std::make_shared<RQTools::IntPair>());  // returned only, never made by the pool
  Recycler::Log();

  const auto entries = Platform::Headless::ConsoleEntries();
  // Stops the test here on a wrong size, since the indexing below would run past the end.
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].Level, Platform::ELogLevel::Plain);
  EXPECT_EQ(entries[0].Text, "Tests.Scratch = 2");
  EXPECT_EQ(entries[1].Text, "Tests.Part = 1");
}

TEST_F(RecyclerTest, ResetEmptiesThePoolsAndCounts) {
  // Leaves one pooled object and a created count of 1, so the reset has both to clear.
  Recycler::Return(Recycler::Create<Scratch>());
  ResetEverything();
  EXPECT_EQ(Recycler::PooledCount<Scratch>(), 0u);
  EXPECT_EQ(Recycler::CreatedCount<Scratch>(), 0);
  Recycler::Log();
  EXPECT_TRUE(ConsoleTexts().empty());
}

}  // namespace
