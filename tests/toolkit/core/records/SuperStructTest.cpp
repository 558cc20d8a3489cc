/*
 * Checks SuperStruct, a record of mixed-type values read by index, over an array it shares with
 * its creator. The fixture builds one record of an int, a string and a float. Tests read it
 * through the lenient getters and the throwing index operator, then change it from either side.
 */
#include "toolkit/core/records/SuperStruct.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/support/FreshProcessTest.h"

namespace {

using RQTools::SuperStruct;
using RQTools::Value;
using ::testing::ElementsAre;

class SuperStructTest : public RQTest::FreshProcessTest {
 protected:
  // Must stay declared before record, whose initialiser reads it; members are initialised in
  // declaration order.
  std::shared_ptr<SuperStruct::ItemArray> items =
      std::make_shared<SuperStruct::ItemArray>(SuperStruct::ItemArray{Value(1), Value("two"), Value(3.0f)});
  SuperStruct record{items};
};

TEST_F(SuperStructTest, ReadingOutsideTheItemsGivesNone) {
  ASSERT_EQ(record.Count(), 3u);
  EXPECT_EQ(record.GetItem(0), Value(1));
  EXPECT_TRUE(record.GetItem(3).IsNull());
  EXPECT_TRUE(record.GetItem(-1).IsNull());
  EXPECT_EQ(record.GetItem<int>(3), std::nullopt);
  EXPECT_EQ(record.GetItem<int>(-1), std::nullopt);
  EXPECT_EQ(record.GetTypeOf(5), std::nullopt);
  EXPECT_EQ(record.GetTypeOf(-1), std::nullopt);
  // Unlike GetItem, which reports a bad index as an empty result, the index operator throws.
  EXPECT_THROW(record[3], std::out_of_range);
  EXPECT_THROW(record[-1], std::out_of_range);
}

TEST_F(SuperStructTest, TypedReadsAndTypes) {
  EXPECT_EQ(record.GetItem<int>(0), 1);
  EXPECT_EQ(record.GetItem<std::string>(1), "two");
  EXPECT_EQ(record.GetItem<float>(2), 3.0f);
  // A wrong type throws, while a missing item gives nullopt.
  EXPECT_THROW(record.GetItem<int>(1), RQTools::BadValueAccess) << "an item of another type";
  EXPECT_THROW(record.GetItem<double>(2), RQTools::BadValueAccess) << "no numeric conversion";
  EXPECT_THAT(record.GetTypes(), ElementsAre("System.Int32", "System.String", "System.Single"));
  EXPECT_EQ(record.GetTypeOf(1), "System.String");

  record[1] = Value();  // an absent item
  EXPECT_EQ(record.GetItem<std::string>(1), std::nullopt);
  // A null item has a type text of its own, which tells it apart from an index outside the record.
  EXPECT_EQ(record.GetTypeOf(1), "<null>");
}

TEST_F(SuperStructTest, HoldsTheVeryArrayItWasGiven) {
  record[0] = Value(10);
  EXPECT_EQ((*items)[0], Value(10));
  // Growing the array from outside shows in the record at once, so Count goes from 3 to 4.
  items->push_back(Value(true));
  EXPECT_EQ(record.Count(), 4u);
  EXPECT_EQ(record.GetItem<bool>(3), true);
  EXPECT_EQ(record.Items(), items);

  const SuperStruct listed{Value(1), Value(2)};
  EXPECT_EQ(listed.Count(), 2u);
  EXPECT_EQ(SuperStruct(nullptr).Count(), 0u);
}

}  // namespace
