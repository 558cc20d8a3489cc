// The message layer: the four-list form a message flattens to and is rebuilt from (with the
// enumeration widths, the typed and non-typed bodies, the debug list and the checksum), the pops
// that cannot be served, the builder's recreation and refusals, and the conversions.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/math/Vector.h"
#include "tests/toolkit/context/ContextTestSupport.h"
#include "toolkit/context/message/ContextConst.h"
#include "toolkit/context/message/MessageBase.h"
#include "toolkit/context/message/MessageBuilder.h"
#include "toolkit/context/net/NetData.h"
#include "toolkit/data/serial/TypedBinarySerializer.h"

namespace RQTest::Context {
// The gap before Blue makes its value, 3, differ from its position, 2. A conversion that wrote
// positions instead of values would show up wherever Blue is used.
RQ_ENUM(RQTest.Context, ETestColor, std::int32_t, Red = 0, Green = 1, Blue = 3)
}

namespace {

using RQTest::Context::ETestColor;
using RQTest::Context::MessageScript;
using RQTest::Context::Script;
using RQTest::Context::TestCommonMessage;
using RQTools::EValueKind;
using RQTools::IntPair;
using RQTools::TypedBinarySerializer;
using RQTools::Value;
using RQTools::ValueList;
using RQTools::Context::Const::EIntType;
using RQTools::Context::Const::ENetDirection;
using RQTools::Context::Const::ENetMessage;
using RQTools::Context::Message::MessageBase;
using RQTools::Context::Message::MessageBuilder;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

using Bytes = std::vector<std::uint8_t>;

// Nested lists are held through shared pointers, so a literal message such as `[[0], [0, 1]]` is
// written as List calls inside Value calls.
std::shared_ptr<ValueList> List(ValueList items) {
  return std::make_shared<ValueList>(std::move(items));
}

// Gives a reference into the message's own element, without a copy, so the outer list has to
// outlive it. The element must be a list: the result of TryGetList is dereferenced unchecked.
const ValueList& Sub(const ValueList& message, std::size_t index) {
  return *message[index].TryGetList();
}

// The message of the worked example: user 0, ServerToClient, sequence id 5, empty body.
std::shared_ptr<TestCommonMessage> WorkedMessage() {
  // With the default settings it flattens to `[[0, 7], [0, 1], [], [1, 5]]`. Tests that need a
  // body set Script().push before flattening and still use this message.
  auto message = std::make_shared<TestCommonMessage>();
  message->SetSenderId(0);
  message->SetNetDirection(ENetDirection::ServerToClient);
  message->SetSequenceId(5);
  return message;
}

// Plays sender and receiver in one process: ToObjectList runs the push script and RecreateMessage
// runs the pop script. The local list keeps the flattened form alive while the builder works
// through a raw pointer to it.
std::shared_ptr<MessageBase> RoundTrip(MessageBase& sent) {
  const auto list = sent.ToObjectList();
  return MessageBuilder::RecreateMessage(list.get());
}

// The enumeration width, the body format, the checksum switch, the recreation delegate and the
// scripts are shared settings, not parts of a message. The tests change them and don't put them
// back, while others count on the defaults: integer widths, typed bodies, no checksum. A new test
// that needs another setting must set it itself, before flattening.
class MessageLayerTest : public RQTest::Context::ContextTest {};

// Pins the layout by position: ids hold the kind 0 and the class id 7, routing holds the sender 0
// and the direction 1, then come the body and the debug list. Receivers read by these positions,
// so a reordering breaks them even if both ends still compile.
TEST_F(MessageLayerTest, AnEmptyMessageFlattensToTheWorkedExample) {
  const auto list = WorkedMessage()->ToObjectList();
  // An assertion, not an expectation, because the checks below index slots 0 to 3 and must not run
  // on a shorter list.
  ASSERT_EQ(list->Count(), 4u);
  const ValueList& ids = Sub(*list, 0);
  const ValueList& routing = Sub(*list, 1);
  EXPECT_EQ(ids.Count(), 2u);
  EXPECT_EQ(ids[0], Value(0));
  EXPECT_EQ(ids[1], Value(7));
  EXPECT_EQ(routing.Count(), 2u);
  EXPECT_EQ(routing[0], Value(0));
  EXPECT_EQ(routing[1], Value(1));
  EXPECT_TRUE(Sub(*list, 2).Empty());
  const ValueList& debug = Sub(*list, 3);
  ASSERT_EQ(debug.Count(), 2u);
  // The kind is checked besides the value, since the width of a debug entry is part of the written
  // form.
  EXPECT_EQ(debug[0].Kind(), EValueKind::Byte);
  EXPECT_EQ(debug[0], Value(std::uint8_t{1}));
  EXPECT_EQ(debug[1], Value(std::uint8_t{5}));

  // The size covers the whole packet, its name included, so a change of any element's width or of
  // the framing shows here even when the values above still match.
  RQTools::Net::NetData data("GameRef");
  data.PushData(Value(list));
  EXPECT_EQ(data.Serialize().size(), 60u);
}

// Each width carries the kind and the direction as its own kind, and reads back identically.
TEST_F(MessageLayerTest, EnumerationValuesTakeTheDefaultWidthAndReadBack) {
  // Pairs a width setting with the value kind it must produce in the flattened lists.
  struct Case {
    EIntType width;
    EValueKind kind;
  };
  for (const Case c : {Case{EIntType::Int, EValueKind::Int}, Case{EIntType::Short, EValueKind::Short},
                       Case{EIntType::Byte, EValueKind::Byte}}) {
    SCOPED_TRACE(RQTools::EnumName(c.width));
    // Must come before ToObjectList: the message carries no width of its own, so flattening takes
    // whatever is set at that moment.
    MessageBuilder::SetDefaultEnumType(c.width);
    const auto sent = WorkedMessage();
    const auto list = sent->ToObjectList();
    EXPECT_EQ(Sub(*list, 0)[0].Kind(), c.kind);
    EXPECT_EQ(Sub(*list, 0)[1].Kind(), EValueKind::Int);  // the class id is the class's own int
    // The sender id is a plain number, not an enumeration, so it stays an int while the direction
    // next to it changes width.
    EXPECT_EQ(Sub(*list, 1)[0].Kind(), EValueKind::Int);
    EXPECT_EQ(Sub(*list, 1)[1].Kind(), c.kind);
    const auto received = MessageBuilder::RecreateMessage(list.get());
    // The checks below dereference the result, and the builder reports a refusal by returning
    // null.
    ASSERT_TRUE(received);
    EXPECT_EQ(received->GetTypeName(), "TestCommonMessage");
    EXPECT_EQ(received->SenderId(), 0);
    EXPECT_EQ(received->NetDirection(), ENetDirection::ServerToClient);
    EXPECT_TRUE(received->SequenceIdSet());
    EXPECT_EQ(received->SequenceId(), 5);
    // No checksum was sent and none was asked for, which counts as checked.
    EXPECT_TRUE(received->SumChecked());
  }
  EXPECT_THAT(RQTest::Messages("Error"), IsEmpty());
}

// One body seen from both ends: push fills it while flattening, expected is its stored form, and
// popAndCheck reads it back from the rebuilt message. Stored and popped types can differ, as when
// a bool is stored as a byte.
struct BodyCase {
  const char* name;
  MessageBuilder::EBinaryFormat format;
  std::function<void(MessageBase&, ValueList&)> push;
  std::shared_ptr<ValueList> expected;  // compared through its typed binary form
  std::function<void(MessageBase&, const ValueList*)> popAndCheck;
};

// The scripts are handed a MessageBase, while PopObject is called on TestCommonMessage. The cast
// is unchecked, so use it only in scripts that run for that class. T selects the conversion and
// must match what was pushed at that point.
template <class T>
T Pop(MessageBase& m, const ValueList* list) {
  return static_cast<TestCommonMessage&>(m).PopObject<T>(list);
}

// The same unchecked cast as in Pop. Enumeration members don't go through here; the scripts hand
// them to PushObject directly as their own type.
bool Push(MessageBase& m, ValueList& list, const Value& v) {
  return static_cast<TestCommonMessage&>(m).PushObject(list, v);
}

// Each case is flattened, compared with its expected stored body and then rebuilt, so a mistake
// made the same way in writing and reading can't cancel out unnoticed.
TEST_F(MessageLayerTest, BodiesAreWrittenInTheWidthsOfTheirFormatAndPoppedBack) {
  const std::vector<BodyCase> cases = {
      {"typed true, 2.5 and a member of value 3", MessageBuilder::EBinaryFormat::Typed,
       [](MessageBase& m, ValueList& body) {
         // Becomes the byte 1, as the expected list shows; there is no bool in the stored body.
         Push(m, body, Value(true));
         // A double is narrowed to a float. 2.5 is exact in both, so the strict double comparison
         // after the pop holds; a value such as 0.1 would come back changed.
         Push(m, body, Value(2.5));
         // Written as the int 3, because the default enumeration width is in force here.
         static_cast<TestCommonMessage&>(m).PushObject(body, ETestColor::Blue);
       },
       List({Value(std::uint8_t{1}), Value(2.5f), Value(3)}),
       [](MessageBase& m, const ValueList* body) {
         EXPECT_TRUE(Pop<bool>(m, body));
         EXPECT_DOUBLE_EQ(Pop<double>(m, body), 2.5);
         EXPECT_EQ(Pop<ETestColor>(m, body), ETestColor::Blue);
       }},
      {"non-typed 7, \"a\" and 1.5", MessageBuilder::EBinaryFormat::NonTyped,
       [](MessageBase& m, ValueList& body) {
         // Pushed as int, string, float but stored as `[[7], [1.5], "a"]`: the int buffer, the
         // float buffer, then the values that fit neither. The pops still follow the push order,
         // each reading from its own place.
         Push(m, body, Value(7));
         Push(m, body, Value("a"));
         Push(m, body, Value(1.5f));
       },
       List({Value(RQTools::Value::IntArray{7}), Value(RQTools::Value::FloatArray{1.5f}), Value("a")}),
       [](MessageBase& m, const ValueList* body) {
         EXPECT_EQ(Pop<std::int32_t>(m, body), 7);
         EXPECT_EQ(Pop<std::string>(m, body), "a");
         EXPECT_FLOAT_EQ(Pop<float>(m, body), 1.5f);
       }},
      {"non-typed bool, byte, short, double, member and vectors", MessageBuilder::EBinaryFormat::NonTyped,
       [](MessageBase& m, ValueList& body) {
         // Bool, byte, short and member all widen into the int buffer as `[1, 200, -4, 1]`. The
         // double and the vectors' components share the float buffer as `[0.25, 1, 2, 3, 4, 5]`.
         // With nothing left over, the body ends after the two buffers.
         Push(m, body, Value(true));
         Push(m, body, Value(std::uint8_t{200}));
         Push(m, body, Value(std::int16_t{-4}));
         Push(m, body, Value(0.25));
         static_cast<TestCommonMessage&>(m).PushObject(body, ETestColor::Green);
         Push(m, body, Value(Platform::Vector2{1.0f, 2.0f}));
         Push(m, body, Value(Platform::Vector3{3.0f, 4.0f, 5.0f}));
       },
       List({Value(RQTools::Value::IntArray{1, 200, -4, 1}),
             Value(RQTools::Value::FloatArray{0.25f, 1.0f, 2.0f, 3.0f, 4.0f, 5.0f})}),
       [](MessageBase& m, const ValueList* body) {
         // Buffered numbers carry no type of their own, so the pops have to mirror the pushes.
         // Popping the byte before the bool would give 1 and not 200, with nothing to tell the
         // mistake.
         EXPECT_TRUE(Pop<bool>(m, body));
         EXPECT_EQ(Pop<std::uint8_t>(m, body), 200);
         EXPECT_EQ(Pop<std::int16_t>(m, body), -4);
         EXPECT_DOUBLE_EQ(Pop<double>(m, body), 0.25);
         EXPECT_EQ(Pop<ETestColor>(m, body), ETestColor::Green);
         EXPECT_EQ(Pop<Platform::Vector2>(m, body), (Platform::Vector2{1.0f, 2.0f}));
         EXPECT_EQ(Pop<Platform::Vector3>(m, body), (Platform::Vector3{3.0f, 4.0f, 5.0f}));
       }},
      {"typed byte and short stay as they are", MessageBuilder::EBinaryFormat::Typed,
       [](MessageBase& m, ValueList& body) {
         Push(m, body, Value(std::uint8_t{9}));
         Push(m, body, Value(std::int16_t{300}));
         Push(m, body, Value());  // appends nothing
       },
       List({Value(std::uint8_t{9}), Value(std::int16_t{300})}),
       [](MessageBase& m, const ValueList* body) {
         EXPECT_EQ(Pop<std::uint8_t>(m, body), 9);
         EXPECT_EQ(Pop<std::int16_t>(m, body), 300);
       }},
  };
  for (const BodyCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Set once for both ends: the format decides how the body is written and also how the pops
    // read it.
    MessageBuilder::SetBinaryFormat(c.format);
    // The pop expectations sit inside a callback and would pass unseen if it never ran, so the
    // runs are counted and checked after rebuilding.
    int pops = 0;
    Script().push = c.push;
    // Captures the case and the counter by reference, which works because the message is rebuilt
    // within the same iteration.
    Script().pop = [&c, &pops](MessageBase& m, const ValueList* body) {
      ++pops;
      c.popAndCheck(m, body);
    };
    const auto list = WorkedMessage()->ToObjectList();
    // Comparing serialized bytes makes the element kinds count as well as the values: a 1 stored
    // as an int doesn't match the expected byte 1.
    EXPECT_EQ(TypedBinarySerializer::ToBinary((*list)[2]),
              TypedBinarySerializer::ToBinary(Value(c.expected)));
    ASSERT_TRUE(MessageBuilder::RecreateMessage(list.get()));
    EXPECT_EQ(pops, 1);
  }
  EXPECT_THAT(RQTest::Messages("Error"), IsEmpty());
}

// The body is empty, so every pop fails. The index in the log stays at 0 for all three, which
// shows that a failed pop past the end doesn't advance.
TEST_F(MessageLayerTest, PopsPastTheEndLogAndGiveTheDefaultEveryTime) {
  // Collected outside the callback, so the check after the round trip also proves that the pops
  // ran.
  std::vector<std::int32_t> read;
  Script().pop = [&read](MessageBase& m, const ValueList* body) {
    read.push_back(Pop<std::int32_t>(m, body));
    read.push_back(Pop<std::int32_t>(m, body));
    EXPECT_EQ(Pop<std::string>(m, body), "");
  };
  ASSERT_TRUE(RoundTrip(*WorkedMessage()));
  EXPECT_THAT(read, ElementsAre(0, 0));
  EXPECT_THAT(RQTest::Messages("Error"),
              ElementsAre("TestCommonMessage - Trying to pop object of type 'System.Int32' at idx 0 but list contains 0 objects",
                          "TestCommonMessage - Trying to pop object of type 'System.Int32' at idx 0 but list contains 0 objects",
                          "TestCommonMessage - Trying to pop object of type 'System.String' at idx 0 but list contains 0 objects"));
}

TEST_F(MessageLayerTest, PopsOfAnotherTypeGiveTheDefaultAndBatchedShortagesAreReported) {
  // One value for each of the three pops below: the strings meet the bool and the double, and the
  // int is left for the float.
  Script().push = [](MessageBase& m, ValueList& body) {
    Push(m, body, Value("text"));
    Push(m, body, Value("text"));
    Push(m, body, Value(4));
  };
  Script().pop = [](MessageBase& m, const ValueList* body) {
    EXPECT_FALSE(Pop<bool>(m, body));
    EXPECT_DOUBLE_EQ(Pop<double>(m, body), 0.0);
    EXPECT_FLOAT_EQ(Pop<float>(m, body), 0.0f);  // an int is no float: the default, silently
  };
  ASSERT_TRUE(RoundTrip(*WorkedMessage()));
  EXPECT_THAT(RQTest::Messages("Error"),
              ElementsAre("PopObjectNonBatched: couldn't pop bool. Expected byte value, got String",
                          "PopObjectNonBatched: couldn't pop double. Expected float value, got String"));

  // Drops the two errors checked above, so that the next list holds only those of the batched
  // half.
  Platform::Headless::ClearConsole();
  MessageBuilder::SetBinaryFormat(MessageBuilder::EBinaryFormat::NonTyped);
  // Empties the push script, so both buffers arrive with nothing in them.
  Script().push = nullptr;
  Script().pop = [](MessageBase& m, const ValueList* body) {
    // Each shortage is logged twice: first by the buffer, with its counts, then by the pop, with
    // the type asked for. The caller still gets a default value.
    EXPECT_EQ(Pop<std::int32_t>(m, body), 0);
    EXPECT_EQ(Pop<Platform::Vector3>(m, body), Platform::Vector3{});
  };
  ASSERT_TRUE(RoundTrip(*WorkedMessage()));
  EXPECT_THAT(RQTest::Messages("Error"),
              ElementsAre("BatchingList.GetInteger: no more ints in buffer - 0 - 0",
                          "PopObjectBatched: an error occured while reading from ints or floats buffer - Int32",
                          "BatchingList.GetVector3: not enough floats in buffer - 0 - 0",
                          "PopObjectBatched: an error occured while reading from ints or floats buffer - Vector3"));
}

TEST_F(MessageLayerTest, AListWhoseIdsHoldOnlyTheKindIsNotRebuilt) {
  // The other three lists are present, so the refusal can only come from the ids. After the kind 0
  // the builder needs a class id at index 1, but the list has one entry, hence `1 / 1` in the
  // message.
  const auto list = List({Value(List({Value(0)})), Value(List({Value(0), Value(1)})), Value(List({})),
                          Value(List({Value(std::uint8_t{0})}))});
  EXPECT_FALSE(MessageBuilder::RecreateMessage(list.get()));
  EXPECT_THAT(RQTest::Messages("Error"),
              ElementsAre("MessageBuilder.RecreateMessage - No new Id to read, unable to rebuild message: 1 / 1 - "
                          "[[0], [0, 1], [], [0]]"));
}

TEST_F(MessageLayerTest, TheBuilderRefusesListsItCannotRead) {
  // The errors are the complete expected log. An empty vector means the list is refused silently,
  // so a caller can't rely on the log to notice a refusal and has to test the result for null.
  struct Case {
    const char* what;
    std::shared_ptr<ValueList> list;
    std::vector<std::string> errors;
  };
  // The rows go from the outside in: the outer list, the ids, the kind, the class id. Each holds
  // no more than the builder needs to reach the refusal, so routing, body and debug lists are left
  // out.
  const std::vector<Case> cases = {
      {"an empty list", List({}), {"MessageBuilder.RecreateMessage - vals is null or empty"}},
      {"ids that are no list", List({Value(3)}),
       {"MessageBuilder.RecreateMessage() failed - the recreation ids are not a list"}},
      {"empty ids", List({Value(List({}))}), {}},
      {"the kind Transit", List({Value(List({Value(3), Value(7)}))}), {}},
      {"a kind that is no number", List({Value(List({Value("x"), Value(7)}))}),
       {"UncastEnumAsInt: argument's type is neither byte, nor short, nor int - x - System.String"}},
      {"a negative class id", List({Value(List({Value(0), Value(-2)}))}),
       {"MessageBuilder.RecreateMessage - the given ID is not an enum value (System.Int32) at idx(1)\n[[0, -2]]"}},
      {"an unknown class id", List({Value(List({Value(0), Value(99)}))}), {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each row is compared with the whole error log, so messages of the row before must be gone.
    Platform::Headless::ClearConsole();
    EXPECT_FALSE(MessageBuilder::RecreateMessage(c.list.get()));
    EXPECT_EQ(RQTest::Messages("Error"), c.errors);
  }
  EXPECT_FALSE(MessageBuilder::RecreateMessage(nullptr));
}

TEST_F(MessageLayerTest, AKindWithoutADelegateGivesNothing) {
  // The call gives a reference to the delegate the builder uses for the common kind, and assigning
  // null empties it. A well-formed message of that kind then ends in a null result, not in a call
  // through an empty delegate.
  MessageBuilder::RecreateCommonMessage() = nullptr;
  EXPECT_FALSE(RoundTrip(*WorkedMessage()));
}

// A sum that was sent but not asked for is ignored. One that was asked for but not sent clears
// SumChecked and logs one error, yet the message is still rebuilt.
TEST_F(MessageLayerTest, AChecksumAtOneEndOnlyIsIgnoredByTheReceiverOrFailsThere) {
  struct Case {
    bool atSender;
    bool atReceiver;
    bool sumChecked;
    std::size_t popErrors;
  };
  Script().push = [](MessageBase& m, ValueList& body) { Push(m, body, Value(12)); };
  for (const Case c : {Case{true, false, true, 0}, Case{false, true, false, 1}, Case{true, true, true, 0},
                       Case{false, false, true, 0}}) {
    SCOPED_TRACE(std::to_string(c.atSender) + std::to_string(c.atReceiver));
    Platform::Headless::ClearConsole();
    // The switch is one setting for the process, so it's set for the sender before flattening and
    // again for the receiver before rebuilding.
    MessageBase::SetChecksum(c.atSender);
    const auto list = WorkedMessage()->ToObjectList();
    // The sum is an extra third entry of the debug list. The first two are there either way, so
    // the list's length tells whether a sum was sent.
    EXPECT_EQ(Sub(*list, 3).Count(), c.atSender ? 3u : 2u);
    MessageBase::SetChecksum(c.atReceiver);
    const auto received = MessageBuilder::RecreateMessage(list.get());
    ASSERT_TRUE(received);
    EXPECT_EQ(received->SumChecked(), c.sumChecked);
    EXPECT_EQ(RQTest::Messages("Error").size(), c.popErrors);
  }
}

TEST_F(MessageLayerTest, ABodyChangedOnTheWayFailsItsChecksum) {
  MessageBase::SetChecksum(true);
  Script().push = [](MessageBase& m, ValueList& body) { Push(m, body, Value(12)); };
  // The sum is taken here, over the body `[12]`. The element is replaced afterwards through the
  // shared list, so the sum in the debug list no longer fits the body.
  const auto list = WorkedMessage()->ToObjectList();
  (*(*list)[2].AsList())[0] = Value(13);
  const auto received = MessageBuilder::RecreateMessage(list.get());
  ASSERT_TRUE(received);
  // A mismatch doesn't make the builder refuse: the message comes back and only this flag tells.
  // Code that cares about the sum has to look at it.
  EXPECT_FALSE(received->SumChecked());

  // A body value that has no typed form cannot have been summed by any sender.
  (*(*list)[2].AsList())[0] = Value(std::uint32_t{3457025792u});
  // Summing such a body fails on the receiver's side, and that has to end as an unchecked sum, not
  // as a lost message or a failure of the rebuild.
  const auto unsummable = MessageBuilder::RecreateMessage(list.get());
  ASSERT_TRUE(unsummable);
  EXPECT_FALSE(unsummable->SumChecked());
}

// With the common kind at 0, sync at 1 and game at 2, the first id picks the family of the message
// and the second its class. Changing a number breaks receivers that still use the old one.
TEST_F(MessageLayerTest, TheKindsPushTheirKindFirst) {
  RQTest::Context::TestGameMessage game;
  RQTest::Context::TestSyncMessage sync;
  EXPECT_EQ(Sub(*game.ToObjectList(), 0)[0], Value(2));
  EXPECT_EQ(Sub(*sync.ToObjectList(), 0)[0], Value(1));
  EXPECT_EQ(Sub(*sync.ToObjectList(), 0)[1], Value(9));
  EXPECT_TRUE(Sub(*sync.ToObjectList(), 2).Empty());
}

TEST_F(MessageLayerTest, EnumerationWidthsConvertAndUnconvert) {
  EXPECT_EQ(MessageBuilder::CastEnum(ETestColor::Blue), Value(3));
  EXPECT_EQ(MessageBuilder::CastEnumToShort(Value(ETestColor::Blue)), Value(std::int16_t{3}));
  EXPECT_EQ(MessageBuilder::CastEnumToByte(Value(ETestColor::Blue)), Value(std::uint8_t{3}));
  // Too large for a byte, so it's held at 255 with a warning. Plain truncation would give 300 -
  // 256 = 44, which could pass for another member.
  EXPECT_EQ(MessageBuilder::CastEnumToByte(Value(300)), Value(std::uint8_t{255}));
  EXPECT_THAT(RQTest::Messages("Warning"), ElementsAre("byte overflow - 300"));
  // 7 is no width the cast knows. The result is a null value with an error, not a guess at some
  // default width.
  EXPECT_TRUE(MessageBuilder::CastEnum(Value(ETestColor::Green), static_cast<EIntType>(7)).IsNull());
  EXPECT_TRUE(MessageBuilder::CastEnum(Value("Green")).IsNull());
  // The byte is read as unsigned, so 250 stays 250 and doesn't turn into -6. The short below keeps
  // its sign.
  EXPECT_EQ(MessageBuilder::UncastEnumAsInt(Value(std::uint8_t{250})), 250);
  EXPECT_EQ(MessageBuilder::UncastEnumAsInt(Value(std::int16_t{-3})), -3);
  // -1 is the answer for a value that can't be read, so a member with the value -1 couldn't be
  // told from a failure by the result alone.
  EXPECT_EQ(MessageBuilder::UncastEnumAsInt(Value(2.0f)), -1);
  // -1 is passed through, while another negative, -5, falls back to ClientToServer. A positive
  // number without a member, such as 7, is cast as it is, so the caller must still check its
  // range.
  EXPECT_EQ(MessageBuilder::UncastEnum<ENetDirection>(Value(-1)), static_cast<ENetDirection>(-1));
  EXPECT_EQ(MessageBuilder::UncastEnum<ENetDirection>(Value(-5)), ENetDirection::ClientToServer);
  EXPECT_EQ(MessageBuilder::UncastEnum<ENetDirection>(Value(7)), static_cast<ENetDirection>(7));
  EXPECT_THAT(RQTest::Messages("Error"),
              ElementsAre("CastEnum: unhandled type - 7 - Green",
                          "MessageBuilder.CastEnum() failed - System.String is not an enumeration",
                          "UncastEnumAsInt: argument's type is neither byte, nor short, nor int - 2 - System.Single"));
}

TEST_F(MessageLayerTest, TheConversionsCheckCountsAndElementTypes) {
  const auto three = List({Value(1.0f), Value(2.0f), Value(3.0f)});
  EXPECT_EQ(MessageBase::FromArrayListToVector3(three.get()), (Platform::Vector3{1.0f, 2.0f, 3.0f}));
  EXPECT_EQ(MessageBase::FromArrayListToVector3(nullptr), Platform::Vector3{});
  // A missing list or a wrong count gives the zero vector without a log, as the empty error list
  // below confirms. Only a wrong element type is reported.
  EXPECT_EQ(MessageBase::FromArrayListToVector3(List({Value(1.0f)}).get()), Platform::Vector3{});
  EXPECT_THAT(RQTest::Messages("Error"), IsEmpty());
  // The count is right but element 1 is an int. It isn't converted, and the whole vector falls
  // back to zero instead of keeping the 1 and the 3.
  EXPECT_EQ(MessageBase::FromArrayListToVector3(List({Value(1.0f), Value(2), Value(3.0f)}).get()),
            Platform::Vector3{});
  EXPECT_THAT(RQTest::Messages("Error"),
              ElementsAre("MessageBase.FromArrayListToVector3() failed - element 1 is not a float"));
  EXPECT_EQ(MessageBase::FromArrayListToVector3(MessageBase::FromVector3ToArrayList({4.0f, 5.0f, 6.0f}).get()),
            (Platform::Vector3{4.0f, 5.0f, 6.0f}));
  const auto floats = MessageBase::FromVector3ToFloatArray({7.0f, 8.0f, 9.0f});
  EXPECT_EQ(MessageBase::FromFloatArrayToVector3(&floats), (Platform::Vector3{7.0f, 8.0f, 9.0f}));
  const RQTools::Value::FloatArray two{1.0f, 2.0f};
  EXPECT_EQ(MessageBase::FromFloatArrayToVector3(&two), Platform::Vector3{});

  const auto ints = List({Value(1), Value(2)});
  EXPECT_THAT(*MessageBase::FromArrayListToArray<std::int32_t>(ints.get(), 2), ElementsAre(1, 2));
  // The second argument is the exact count expected: 3 against a list of 2 gives null. So does a
  // wrong element type on the next line, so test the result before dereferencing it.
  EXPECT_FALSE(MessageBase::FromArrayListToArray<std::int32_t>(ints.get(), 3));
  EXPECT_FALSE(MessageBase::FromArrayListToArray<float>(ints.get(), 2));
  const std::vector<std::int32_t> array{5, 6, 7};
  EXPECT_EQ(MessageBase::FromArrayToArrayList<std::int32_t>(array)->Count(), 3u);

  TestCommonMessage message;
  const IntPair pair = message.FromArrayListToIntPair(message.FromIntPairToArrayList(IntPair(3, 4)).get());
  EXPECT_EQ(pair.A(), 3);
  EXPECT_EQ(pair.B(), 4);
  // The 3 is a good int, but the float after it spoils the pair, and A is 0: no half-read pair is
  // handed out.
  EXPECT_EQ(message.FromArrayListToIntPair(List({Value(3), Value(4.0f)}).get()).A(), 0);
}

}  // namespace
