// The batching buffers: what Add takes and hands back, the reads and their failures.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/math/Vector.h"
#include "tests/support/FreshProcessTest.h"
#include "toolkit/context/net/BatchingList.h"
#include "toolkit/core/value/Value.h"

namespace {

using RQTools::Value;
using RQTools::Data::BatchingList;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The buffers keep ints and floats apart, each with its own read position. Add fills them, the
// setters replace them, and the Get calls move through them and report through the error argument.
class BatchingListTest : public RQTest::FreshProcessTest {};

TEST_F(BatchingListTest, IntsAndFloatsGoToTheBuffersAndOtherValuesComeBack) {
  BatchingList list;
  // A null result means there is nothing left for the caller to store. A value that comes back
  // wasn't buffered, and the caller has to keep it elsewhere.
  EXPECT_TRUE(list.Add(Value(1)).IsNull());
  EXPECT_TRUE(list.Add(Value(2.5f)).IsNull());
  EXPECT_TRUE(list.Add(Value(Platform::Vector2{3.0f, 4.0f})).IsNull());
  EXPECT_EQ(list.Add(Value("x")), Value("x"));
  EXPECT_EQ(list.Add(Value(std::int16_t{9})), Value(std::int16_t{9}));  // exactly an int only
  EXPECT_EQ(list.Add(Value(2.5)), Value(2.5));                          // a double is no float
  // Null also gives null, though nothing was buffered, as the buffer checks below show.
  EXPECT_TRUE(list.Add(Value()).IsNull());
  EXPECT_THAT(list.IntBuffer(), ElementsAre(1));
  EXPECT_THAT(list.FloatBuffer(), ElementsAre(2.5f, 3.0f, 4.0f));

  // Starts as true so that the false below proves the read writes the flag on success too.
  bool error = true;
  EXPECT_FLOAT_EQ(list.GetFloat(error), 2.5f);
  EXPECT_FALSE(error);
  // Takes the two floats after the 2.5, moving the position from 1 to 3, the end of the buffer.
  const Platform::Vector2 v = list.GetVector2(error);
  EXPECT_FALSE(error);
  EXPECT_FLOAT_EQ(v.x, 3.0f);
  EXPECT_FLOAT_EQ(v.y, 4.0f);
  // The neutral float is NaN, which never compares equal, hence isnan; ints and vectors give
  // zeros. Test the flag, since a zero can also be real data.
  EXPECT_TRUE(std::isnan(list.GetFloat(error)));
  EXPECT_TRUE(error);
  EXPECT_THAT(RQTest::Messages("Error"), ElementsAre("BatchingList.GetFloat: no more floats in buffer - 3 - 3"));
}

TEST_F(BatchingListTest, AThreeVectorAppendsItsThreeComponents) {
  BatchingList list;
  list.Add(Value(Platform::Vector3{1.0f, 2.0f, 3.0f}));
  bool error = true;
  const Platform::Vector3 v = list.GetVector3(error);
  EXPECT_FALSE(error);
  EXPECT_EQ(v, (Platform::Vector3{1.0f, 2.0f, 3.0f}));
}

TEST_F(BatchingListTest, ReadsPastTheEndFailWithANeutralValueAndVectorReadsDoNotMove) {
  BatchingList list;
  list.SetIntBuffer(std::vector<std::int32_t>{4});
  list.SetFloatBuffer(std::vector<float>{1.0f, 2.0f});
  bool error = false;
  EXPECT_EQ(list.GetInteger(error), 4);
  EXPECT_FALSE(error);
  EXPECT_EQ(list.GetInteger(error), 0);
  EXPECT_TRUE(error);
  EXPECT_EQ(list.GetVector3(error), Platform::Vector3{});
  EXPECT_TRUE(error);
  // Three floats were asked for and two were there. Because the position stayed at 0, the
  // two-vector below can still read both.
  EXPECT_EQ(list.FloatIndex(), 0u);
  EXPECT_EQ(list.GetVector2(error), (Platform::Vector2{1.0f, 2.0f}));
  EXPECT_FALSE(error);
  EXPECT_EQ(list.GetVector2(error), Platform::Vector2{});
  EXPECT_TRUE(error);
  // The numbers are the buffer's size and the read position: `2 - 0` is a failure at the start, `2
  // - 2` one at the end.
  EXPECT_THAT(RQTest::Messages("Error"),
              ElementsAre("BatchingList.GetInteger: no more ints in buffer - 1 - 1",
                          "BatchingList.GetVector3: not enough floats in buffer - 2 - 0",
                          "BatchingList.GetVector2: not enough floats in buffer - 2 - 2"));
}

TEST_F(BatchingListTest, AVectorReadWithFewerComponentsLeftFailsWhereItStands) {
  BatchingList list;
  list.SetFloatBuffer(std::vector<float>{1.0f, 2.0f, 3.0f});
  bool error = true;
  EXPECT_EQ(list.GetVector2(error), (Platform::Vector2{1.0f, 2.0f}));
  EXPECT_FALSE(error);
  // One float left: neither vector can be read, and the position stays on it.
  EXPECT_EQ(list.GetVector2(error), Platform::Vector2{});
  EXPECT_TRUE(error);
  EXPECT_EQ(list.FloatIndex(), 2u);
  EXPECT_EQ(list.GetVector3(error), Platform::Vector3{});
  EXPECT_TRUE(error);
  EXPECT_EQ(list.FloatIndex(), 2u);
  // The leftover float is still readable after two failed vector reads; a partial read would have
  // lost it.
  EXPECT_FLOAT_EQ(list.GetFloat(error), 3.0f);
  EXPECT_FALSE(error);
  // Two left: a three-vector still fails where it stands.
  list.SetFloatBuffer(std::vector<float>{4.0f, 5.0f, 6.0f, 7.0f});
  // The position was 3 before the new buffer was set. These two single reads bring it to 2 only
  // because the setter started it again at 0.
  list.GetFloat(error);
  list.GetFloat(error);
  EXPECT_EQ(list.GetVector3(error), Platform::Vector3{});
  EXPECT_TRUE(error);
  EXPECT_EQ(list.FloatIndex(), 2u);
  EXPECT_THAT(RQTest::Messages("Error"),
              ElementsAre("BatchingList.GetVector2: not enough floats in buffer - 3 - 2",
                          "BatchingList.GetVector3: not enough floats in buffer - 3 - 2",
                          "BatchingList.GetVector3: not enough floats in buffer - 4 - 2"));
}

TEST_F(BatchingListTest, ClearAndTheSettersStartTheReadsAgain) {
  BatchingList list;
  list.Add(Value(5));
  bool error = false;
  // Moves the int position to 1, so the 0 after the setter is a real reset. Without it the next
  // read would give 9 and skip the 8.
  list.GetInteger(error);
  list.SetIntBuffer(std::vector<std::int32_t>{8, 9});
  EXPECT_EQ(list.IntIndex(), 0u);
  EXPECT_EQ(list.GetInteger(error), 8);
  list.Clear();
  EXPECT_THAT(list.IntBuffer(), IsEmpty());
  EXPECT_EQ(list.IntIndex(), 0u);
  EXPECT_EQ(list.FloatIndex(), 0u);
}

}  // namespace
