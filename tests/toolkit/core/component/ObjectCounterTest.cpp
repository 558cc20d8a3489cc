/*
 * Pins the per-type counts kept by ObjectCounter and the exact console text of its reports. Tests
 * make objects, hold them in local vectors so that they stay alive, and ask for a report under
 * some reference value. A report shows the difference between the present counts and the snapshot
 * kept for that reference, and then renews the snapshot, whether or not it was printed. Counting
 * has to be switched on before the objects are made, since those made earlier are not counted.
 */
#include "toolkit/core/component/ObjectCounter.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "tests/support/FreshProcessTest.h"
#include "toolkit/core/component/RQObject.h"
#include "toolkit/core/component/Recycler.h"
#include "toolkit/core/value/Value.h"

namespace {

using RQTools::MakeRQ;
using RQTools::ObjectCounter;
using RQTools::Value;
using ::testing::ElementsAre;

class Widget : public RQTools::RQObject {
  RQ_DYNAMIC_TYPE_NAME(Tests, Widget)
};

class Gadget : public RQTools::RQObject {
  RQ_DYNAMIC_TYPE_NAME(Tests, Gadget)
};

class ObjectCounterTest : public RQTest::FreshProcessTest {
 protected:
  // The caller has to keep the returned vector, because its shared pointers hold the objects alive
  // and dropping one lowers the count. Widgets are made before gadgets, which fixes the order in
  // which the types are first seen.
  std::vector<std::shared_ptr<RQTools::RQObject>> Make(int widgets, int gadgets = 0) {
    std::vector<std::shared_ptr<RQTools::RQObject>> made;
    for (int i = 0; i < widgets; ++i)
      made.push_back(MakeRQ<Widget>());
    for (int i = 0; i < gadgets; ++i)
      made.push_back(MakeRQ<Gadget>());
    return made;
  }
};

TEST_F(ObjectCounterTest, CountingOffCountsNothingAndReportsOnlyThatItIsOff) {
  {
    auto made = Make(3);
    auto child = made[0]->AddRQComponent<Gadget>();
    EXPECT_EQ(ObjectCounter::GetObjectCount(), 0);
  }
  // Destroying objects that were made while counting was off must not push the total below zero.
  EXPECT_EQ(ObjectCounter::GetObjectCount(), 0);
  ObjectCounter::DisplayCountersSinceLastCall(Value("ref"), true);
  EXPECT_THAT(ConsoleTexts(), ElementsAre("##### 0.00 - Object - ObjectCounter is not activated"));

  // No snapshot was taken while off: once on, the first report shows every count as new.
  ObjectCounter::SetActive(true);
  auto made = Make(1);
  // Drops the line about the inactive counter, so that the next check sees the new report alone.
  Platform::Headless::ClearConsole();
  ObjectCounter::DisplayCountersSinceLastCall(Value("ref"), true);
  EXPECT_THAT(ConsoleTexts(), ElementsAre("##### 0.00 - Object - Counters for ref - Total:1 - Diff:1\n"
                                          "ObjCount: 1, \t\t Type :Tests.Widget\n"));
}

TEST_F(ObjectCounterTest, ReportsShowTheChangeSinceTheLastReportWithTheSameReference) {
  ObjectCounter::SetActive(true);
  auto made = Make(3);
  ObjectCounter::DisplayCountersSinceLastCall(Value("first"), true);
  auto more = Make(1);
  ObjectCounter::DisplayCountersSinceLastCall(Value("first"), true);
  // Nothing was made since the second report, so this one has a header with Diff:0 and no type
  // line.
  ObjectCounter::DisplayCountersSinceLastCall(Value("first"), true);

  EXPECT_THAT(ConsoleTexts(), ElementsAre("##### 0.00 - Object - Counters for first - Total:3 - Diff:3\n"
                                          "ObjCount: 3, \t\t Type :Tests.Widget\n",
                                          "##### 0.00 - Object - Counters for first - Total:4 - Diff:1\n"
                                          "ObjCount: 1, \t\t Type :Tests.Widget\n",
                                          "##### 0.00 - Object - Counters for first - Total:4 - Diff:0\n"));
}

TEST_F(ObjectCounterTest, DifferencesPerTypeInFirstSeenOrderIncludingDrops) {
  ObjectCounter::SetActive(true);
  auto widgets = Make(2);
  auto gadgets = Make(0, 2);
  ObjectCounter::DisplayCountersSinceLastCall(Value(7), false);  // a silent snapshot
  EXPECT_TRUE(ConsoleTexts().empty());

  // The snapshot holds 2 widgets and 2 gadgets. Now 1 widget and 5 gadgets are alive, so the total
  // is 6 and the difference is 6 - 4 = 2, made up of -1 and +3.
  widgets.pop_back();
  auto extra = Make(0, 3);
  ObjectCounter::DisplayCountersSinceLastCall(Value(7), true);
  EXPECT_THAT(ConsoleTexts(), ElementsAre("##### 0.00 - Object - Counters for 7 - Total:6 - Diff:2\n"
                                          "ObjCount: -1, \t\t Type :Tests.Widget\n"
                                          "ObjCount: 3, \t\t Type :Tests.Gadget\n"));
}

TEST_F(ObjectCounterTest, ReferencesKeepSeparateSnapshotsAndANullReferenceKeepsNone) {
  ObjectCounter::SetActive(true);
  auto first = Make(2);
  ObjectCounter::DisplayCountersSinceLastCall(Value("a"), false);
  auto second = Make(1);
  // Snapshot "a" was taken at 2 widgets and "b" at 3. With 4 alive at the end, the reports differ
  // by 2 and by 1.
  ObjectCounter::DisplayCountersSinceLastCall(Value("b"), false);
  auto third = Make(1);

  ObjectCounter::DisplayCountersSinceLastCall(Value("a"), true);
  ObjectCounter::DisplayCountersSinceLastCall(Value("b"), true);
  ObjectCounter::DisplayCountersSinceLastCall(Value(), true);
  // The repeat shows that the null reference stored nothing: both reports list all 4 widgets as
  // new.
  ObjectCounter::DisplayCountersSinceLastCall(Value(), true);
  EXPECT_THAT(
      ConsoleTexts(),
      ElementsAre(
          "##### 0.00 - Object - Counters for a - Total:4 - Diff:2\n"
          "ObjCount: 2, \t\t Type :Tests.Widget\n",
          "##### 0.00 - Object - Counters for b - Total:4 - Diff:1\n"
          "ObjCount: 1, \t\t Type :Tests.Widget\n",
          "##### 0.00 - Object - Counters for  - Total:4 - Diff:4\nObjCount: 4, \t\t Type :Tests.Widget\n",
          "##### 0.00 - Object - Counters for  - Total:4 - Diff:4\nObjCount: 4, \t\t Type :Tests.Widget\n"));
}

TEST_F(ObjectCounterTest, PooledObjectsAreCountedOnceWhenTheRecyclerMakesThem) {
  ObjectCounter::SetActive(true);
  auto widget = RQTools::Recycler::Create<Widget>();
  EXPECT_EQ(ObjectCounter::GetObjectCount(), 1);
  // After Return the pool shares ownership, so the reset below does not destroy the widget.
  RQTools::Recycler::Return(widget);
  widget.reset();
  EXPECT_EQ(ObjectCounter::GetObjectCount(), 1) << "alive in the pool";
  widget = RQTools::Recycler::Create<Widget>();
  EXPECT_EQ(ObjectCounter::GetObjectCount(), 1) << "taken from the pool, not made";
  // This time the widget was not returned, so dropping the reference destroys it.
  widget.reset();
  EXPECT_EQ(ObjectCounter::GetObjectCount(), 0);
}

}  // namespace
