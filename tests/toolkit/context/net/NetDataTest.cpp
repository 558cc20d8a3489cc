// The envelope: the worked example's 60 bytes both ways, the reading side's refusals (an int first,
// cut or nested bytes, a repeated key), the empty envelope's warning, the missing reference, and
// PushData's refusals of values without a typed binary form.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/FreshProcessTest.h"
#include "toolkit/context/net/NetData.h"
#include "toolkit/core/base/Enum.h"
#include "toolkit/core/value/Value.h"

namespace RQTest::Context {
// The value 3 of Third differs from its position 1, so a push that stored positions instead of
// values would show up in the test of enumeration members.
RQ_ENUM(RQTest.Context, ENarrow, std::uint8_t, A = 0, B = 1)
RQ_ENUM(RQTest.Context, EWide, std::int32_t, First = 0, Third = 3)
}  // namespace RQTest::Context

namespace {

using RQTools::EValueKind;
using RQTools::Value;
using RQTools::ValueList;
using RQTools::Net::ERPCMode;
using RQTools::Net::NetData;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

using Bytes = std::vector<std::uint8_t>;

// 04 00 00 00 00 01 | 04 .. 04 | [0, 7] | [0, 1] | [] | [byte 1, byte 5]
const Bytes c_WorkedExample = {
    0x04, 0x00, 0x00, 0x00, 0x00, 0x01,                                                        // envelope
    0x04, 0x00, 0x00, 0x00, 0x00, 0x04,                                                        // message
    0x04, 0x00, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x07,  // ids
    0x04, 0x00, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01,  // routing
    0x04, 0x00, 0x00, 0x00, 0x00, 0x00,                                                        // body
    0x04, 0x00, 0x00, 0x00, 0x00, 0x02, 0x09, 0x01, 0x09, 0x05,                                // debug
};

// Takes the items by value and moves them into a shared list, the form in which one Value holds a
// nested list.
std::shared_ptr<ValueList> List(ValueList items) {
  return std::make_shared<ValueList>(std::move(items));
}

// The message of the worked example, without the outer list that NetData adds. The debug items are
// std::uint8_t on purpose: each then takes two bytes (09 01), while a plain int takes five (00 and
// four bytes, highest first).
std::shared_ptr<ValueList> WorkedMessage() {
  return List({Value(List({Value(0), Value(7)})), Value(List({Value(0), Value(1)})), Value(List({})),
               Value(List({Value(std::uint8_t{1}), Value(std::uint8_t{5})}))});
}

class NetDataTest : public RQTest::FreshProcessTest {};

// The buffer of NetData is itself written as a list, so one pushed message gives an outer header
// with the count 1. The sizes add up to 6 + 6 + 16 + 16 + 6 + 10 = 60: each list has a six-byte
// header, followed by two ints of five bytes in ids and in routing, and by two bytes of two in
// debug.
TEST_F(NetDataTest, TheWorkedExampleSerialisesToItsSixtyBytes) {
  NetData data("GameRef", ERPCMode::All, NetData::ESendType::Immediate);
  data.PushData(Value(WorkedMessage()));
  const Bytes bytes = data.Serialize();
  EXPECT_EQ(bytes.size(), 60u);
  EXPECT_EQ(bytes, c_WorkedExample);
  EXPECT_THAT(RQTest::Messages("Error"), IsEmpty());
}

// The way back must keep the kinds as well as the numbers: the debug entries have to come back as
// Byte and not as int. The outer list has one item, the message, and its four parts are found by
// position.
TEST_F(NetDataTest, TheSixtyBytesReadBackAsOneListOfFourListsWithTheirKinds) {
  const std::shared_ptr<ValueList> envelope = NetData::Unserialize(c_WorkedExample);
  ASSERT_TRUE(envelope);
  ASSERT_EQ(envelope->Count(), 1u);
  const ValueList* message = (*envelope)[0].TryGetList();
  ASSERT_NE(message, nullptr);
  ASSERT_EQ(message->Count(), 4u);
  const ValueList& ids = *(*message)[0].TryGetList();
  const ValueList& routing = *(*message)[1].TryGetList();
  const ValueList& body = *(*message)[2].TryGetList();
  const ValueList& debug = *(*message)[3].TryGetList();
  EXPECT_EQ(ids[0], Value(0));
  EXPECT_EQ(ids[1], Value(7));
  EXPECT_EQ(routing[0], Value(0));
  EXPECT_EQ(routing[1], Value(1));
  EXPECT_TRUE(body.Empty());
  EXPECT_EQ(debug[0].Kind(), EValueKind::Byte);
  EXPECT_EQ(debug[0], Value(std::uint8_t{1}));
  EXPECT_EQ(debug[1], Value(std::uint8_t{5}));
}

// An envelope that announces no items is valid: the call returns true and hands out an empty list,
// not a null pointer. The warning is the only sign that nothing was in it.
TEST_F(NetDataTest, TheEmptyListIsAcceptedWithTheWarning) {
  std::shared_ptr<ValueList> res;
  EXPECT_TRUE(NetData::ExtractListFromMessage("GameRef", Bytes{0x04, 0x00, 0x00, 0x00, 0x00, 0x00}, res));
  ASSERT_TRUE(res);
  EXPECT_TRUE(res->Empty());
  EXPECT_THAT(RQTest::Messages("Warning"),
              ElementsAre("NetData.ExtractListFromMessage - a message without body was received as: GameRef"));
}

// Whatever the typed reader refuses, or reads as something other than a list, is no envelope.
TEST_F(NetDataTest, BytesThatAreNoListAreRefusedWithTheErrorLine) {
  // One refused input; the text in what names it in the failure output, as the checks are the same
  // for each case.
  struct Case {
    const char* what;
    Bytes bytes;
  };
  const std::vector<Case> cases = {
      {"an int first", {0x00, 0x00, 0x00, 0x00, 0x01}},
      {"nothing", {}},
      {"a list cut short", {0x04, 0x00, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00}},
      {"a count beyond the data", {0x04, 0x7F, 0xFF, 0xFF, 0xFF}},
      {"an unknown tag inside", {0x04, 0x00, 0x00, 0x00, 0x00, 0x01, 0x11}},
      {"a repeated table key",
       {0x04, 0x00, 0x00, 0x00, 0x00, 0x01, 0x03, 0x00, 0x00, 0x00, 0x00, 0x02, 0x05, 0x00, 0x00, 0x00, 0x00, 0x01,
        0x06, 0x09, 0x01, 0x05, 0x00, 0x00, 0x00, 0x00, 0x01, 0x06, 0x09, 0x02}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The cases expect the same error line, so without this a line left by the previous case would
    // satisfy the check of the last message even if this case logged nothing.
    Platform::Headless::ClearConsole();
    // The pointer starts out set, so the check below proves that a refusal also clears the
    // caller's list instead of leaving the old one in place.
    std::shared_ptr<ValueList> res = std::make_shared<ValueList>();
    EXPECT_FALSE(NetData::ExtractListFromMessage("GameRef", c.bytes, res));
    EXPECT_FALSE(res);
    // Only the last error line is compared, which leaves room for other error lines logged before
    // it.
    EXPECT_EQ(RQTest::Messages("Error").back(), "NetData.ExtractListFromMessage - error detected in byte buffer: GameRef");
  }
}

// The bytes are well formed to the end: 300 headers announce one item each and a last one
// announces none, which makes 301 nested lists. As nothing is cut or unknown, the refusal can only
// come from the depth.
TEST_F(NetDataTest, ListsNestedBeyondTheReadersDepthAreRefused) {
  Bytes bytes;
  for (int i = 0; i < 300; ++i)
    bytes.insert(bytes.end(), {0x04, 0x00, 0x00, 0x00, 0x00, 0x01});
  bytes.insert(bytes.end(), {0x04, 0x00, 0x00, 0x00, 0x00, 0x00});
  EXPECT_FALSE(NetData::Unserialize(bytes));
}

// The counts in the headers decide where reading ends, so three bytes behind the complete list
// change neither its acceptance nor its count.
TEST_F(NetDataTest, BytesAfterTheListAreIgnored) {
  Bytes bytes = c_WorkedExample;
  bytes.insert(bytes.end(), {0xFF, 0x00, 0x12});
  const auto envelope = NetData::Unserialize(bytes);
  ASSERT_TRUE(envelope);
  EXPECT_EQ(envelope->Count(), 1u);
}

// A missing reference does not stop the construction: the envelope takes the text "Error" as its
// reference and logs one error line.
TEST_F(NetDataTest, AnEnvelopeMadeWithoutAReferenceCarriesError) {
  const NetData data(std::nullopt);
  EXPECT_EQ(data.Reference(), "Error");
  EXPECT_THAT(RQTest::Messages("Error"), ElementsAre("NetData.Reference is invalid"));
}

TEST_F(NetDataTest, ItsDefaultsAndTheGivenOptionsAreKept) {
  const NetData plain("GameRef");
  EXPECT_EQ(plain.RPCMode(), ERPCMode::All);
  EXPECT_EQ(plain.SendType(), NetData::ESendType::Immediate);
  EXPECT_FLOAT_EQ(plain.SyncTime(), 0.1f);
  EXPECT_TRUE(plain.Reliable());
  EXPECT_FALSE(plain.Target());
  const NetData toServer("GameRef", ERPCMode::Server, NetData::ESendType::WaitForSyncTime);
  EXPECT_EQ(toServer.RPCMode(), ERPCMode::Server);
  EXPECT_EQ(toServer.SendType(), NetData::ESendType::WaitForSyncTime);
  EXPECT_EQ(toServer.Reference(), "GameRef");
}

// A Value made from a member stays distinct from the plain int, so the comparisons with Value(3)
// prove that PushData converts it. This holds both for the typed call and for a member already
// wrapped in a Value.
TEST_F(NetDataTest, EnumerationMembersGoInAsTheirIntValue) {
  NetData data("GameRef");
  data.PushData(RQTest::Context::EWide::Third);
  data.PushData(Value(RQTest::Context::EWide::Third));  // a member known only at run time
  ASSERT_EQ(data.Buffer()->Count(), 2u);
  EXPECT_EQ((*data.Buffer())[0], Value(3));
  EXPECT_EQ((*data.Buffer())[1], Value(3));
  // data.PushData(RQTest::Context::ENarrow::B) does not compile: only 32-bit enumerations travel.
}

// Each refused push logs one line with the type name of the value that was passed in, and the
// buffer stays as it was.
TEST_F(NetDataTest, ValuesWithoutATypedBinaryFormAreRefusedAndNothingIsAppended) {
  NetData data("GameRef");
  data.PushData(Value(true));
  data.PushData(Value(std::int64_t{5}));
  data.PushData(Value());
  // The first item alone would be accepted, but the false beside it makes the whole list fail. The
  // list is not appended in part, and the error names the list type, not the Boolean inside.
  data.PushData(Value(List({Value(1), Value(false)})));
  EXPECT_TRUE(data.Buffer()->Empty());
  EXPECT_THAT(RQTest::Messages("Error"),
              ElementsAre("NetData.PushData() failed - System.Boolean has no typed binary form",
                          "NetData.PushData() failed - System.Int64 has no typed binary form",
                          "NetData.PushData() failed - <null> has no typed binary form",
                          "NetData.PushData() failed - System.Collections.ArrayList has no typed binary form"));
  // After four refusals the envelope still serialises, as the six bytes of an empty list.
  EXPECT_EQ(data.Serialize(), (Bytes{0x04, 0x00, 0x00, 0x00, 0x00, 0x00}));
}

}  // namespace
