// The player record: its keys and defaults, the name stored for UTF-16, and the smoothed ping.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <memory>
#include <string>

#include "tests/support/FreshProcessTest.h"
#include "toolkit/context/net/PlayerData.h"
#include "toolkit/core/value/Value.h"
#include "toolkit/data/serial/TypedBinarySerializer.h"

namespace {

using RQTools::EValueKind;
using RQTools::Value;
using RQTools::ValueTable;
using RQTools::Net::PlayerData;

class PlayerDataTest : public RQTest::FreshProcessTest {};

// The record is itself a table, so each default can be read through its accessor or under its key:
// 2 for the id and 3 for the name. The keys are plain ints, and a lookup with the enumeration
// member finds nothing.
TEST_F(PlayerDataTest, AFreshRecordReadsItsDefaultsAndKeepsThemUnderIntKeys) {
  auto data = std::make_shared<PlayerData>();
  EXPECT_EQ(data->Id(), -1);
  ASSERT_TRUE(data->Contains(Value(2)));
  EXPECT_EQ(data->Get(Value(2)), Value(-1));
  EXPECT_FALSE(data->Contains(Value(PlayerData::EPlayerData::Id)));  // plain ints, not members
  EXPECT_EQ(data->Name(), "");
  // The mark for UTF-16 is there even while the name is empty, before any SetName.
  EXPECT_TRUE(data->Get(Value(3)).IsStringUtf16());
  EXPECT_EQ(data->SkillPoint(), 0);
  EXPECT_EQ(data->GUID(), "");
  EXPECT_EQ(data->InternalNetVersion(), 0);
  EXPECT_EQ(data->ExternalNetVersion(), 0);
  ASSERT_TRUE(data->CustomProperties());
  EXPECT_TRUE(data->CustomProperties()->Empty());
  EXPECT_EQ(data->Count(), 7u);
}

// The name has two ways in, SetName and FromTable, and both must store it as UTF-16. The plain
// table holds "Ana" as an ordinary string, so FromTable has to convert it and cannot just copy the
// entry.
TEST_F(PlayerDataTest, TheNameIsStoredAsUtf16AlsoWhenCopiedFromAPlainTable) {
  auto data = std::make_shared<PlayerData>();
  data->SetName("Zoé");
  EXPECT_TRUE(data->Get(Value(3)).IsStringUtf16());
  EXPECT_EQ(data->Name(), "Zoé");
  const auto bytes = RQTools::TypedBinarySerializer::ToBinary(data->Get(Value(3)));
  EXPECT_EQ(bytes.front(), 0x0F);

  ValueTable plain{{Value(3), Value("Ana")}, {Value(2), Value(4)}};
  const auto copy = PlayerData::FromTable(&plain);
  EXPECT_TRUE(copy->Get(Value(3)).IsStringUtf16());
  EXPECT_EQ(copy->Name(), "Ana");
  EXPECT_EQ(copy->Id(), 4);
}

// The mean uses the samples present, at most three, and drops the fraction: 10, then 30 / 2 = 15,
// then 70 / 3 = 23, and once the 10 has left, 140 / 3 = 46. Without a sample the ping reads 30.
TEST_F(PlayerDataTest, TheSmoothedPingIsTheMeanOfTheLastThreeSamples) {
  PlayerData data;
  int raised = 0;
  data.PingUpdated().Subscribe([&raised] { ++raised; });
  EXPECT_EQ(data.PingAsMilliseconds(), 30);
  const int pings[] = {10, 20, 40, 80};
  const int smoothed[] = {10, 15, 23, 46};
  for (int i = 0; i < 4; ++i) {
    data.SetPing(pings[i]);
    EXPECT_EQ(data.PingAsMilliseconds(), smoothed[i]) << "after " << pings[i];
  }
  EXPECT_TRUE(data.ReachLastPingCount());
  EXPECT_FLOAT_EQ(data.PingAsSeconds(), 0.046f);
  data.ResetPing();
  EXPECT_EQ(data.PingAsMilliseconds(), 30);
  EXPECT_FALSE(data.ReachLastPingCount());
  // The reset dropped the older samples, so 60 stands alone and is not averaged with 20, 40 and
  // 80.
  data.SetPing(60);
  EXPECT_EQ(data.PingAsMilliseconds(), 60);
  // Four samples, the reset and the sample after it each raise the event: 4 + 1 + 1 = 6.
  EXPECT_EQ(raised, 6);
}

// Three samples of INT_MAX add up to more than an int can hold, so the sum needs a wider type for
// the mean to come out as INT_MAX again.
TEST_F(PlayerDataTest, APingOfZeroCountsAsOneAndLargePingsDoNotOverflow) {
  PlayerData data;
  data.SetPing(0);
  EXPECT_EQ(data.PingAsMilliseconds(), 1);
  PlayerData large;
  large.SetPing(INT_MAX);
  large.SetPing(INT_MAX);
  large.SetPing(INT_MAX);
  EXPECT_EQ(large.PingAsMilliseconds(), INT_MAX);
}

TEST_F(PlayerDataTest, ItsTextIsTheNameTheSkillPointsAndThePing) {
  PlayerData data;
  data.SetName("Local 0");
  data.SetSkillPoint(12);
  data.SetPing(50);
  EXPECT_EQ(data.ToString(), "Local 0(12 - 50)");
}

}  // namespace
