// Hostile and damaged input for the typed binary reader: data cut short, counts and lengths larger
// than the data, deep nesting and garbage are refused with BoundsError (or a logged error flag),
// never with a crash or a huge allocation.

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/support/FreshProcessTest.h"
#include "tests/toolkit/data/DataTestSupport.h"
#include "toolkit/data/serial/TypedBinarySerializer.h"

namespace {

using RQTest::FromHex;
using RQTools::BoundsError;
using RQTools::TypedBinarySerializer;
using RQTools::Value;
using RQTools::ValueList;
using RQTools::ValueTable;
using Bytes = std::vector<std::uint8_t>;

class TypedBinaryBoundsTest : public RQTest::FreshProcessTest {
 protected:
  // A save-like tree that uses every kind with a body.
  static Bytes SampleFile() {
    ValueTable root;
    root.Set("level", 12);
    root.Set("name", "player one");
    root.Set("wide", Value::StringUtf16("\u00e9t\u00e9"));
    root.Set("pos", Platform::Vector3{1, 2, 3});
    root.Set("aim", Platform::Vector2{4, 5});
    root.Set(std::uint8_t{1}, std::int16_t{-7});
    root.Set("ratio", 0.75);
    root.Set("flags", Value(Value::ByteArray{1, 0, 1}));
    root.Set("scores", Value(Value::IntArray{100, -5, 70000}));
    root.Set("weights", Value(Value::FloatArray{0.5f, 1.5f}));
    root.Set("count", std::uint32_t{3});
    root.Set("speed", 2.5f);
    root.Set("items", Value::NewList(ValueList{1, "two", Value::NewTable(ValueTable{{"k", 3}})}));
    return TypedBinarySerializer::ToBinary(&root);
  }

  // Reads the typed value at 0 and tells what ended the read.
  static std::string Outcome(const Bytes& data, bool typed = true) {
    std::size_t index = 0;
    bool error = false;
    try {
      TypedBinarySerializer::ParseBinary(data, typed, index, error);
    } catch (const BoundsError&) {
      return "bounds";
    } catch (const std::invalid_argument&) {
      return "repeated key";
    }
    if (index > data.size()) return "index past the end";
    return error ? "error flag" : "value";
  }
};

TEST_F(TypedBinaryBoundsTest, EveryStrictPrefixOfAFileIsABoundsError) {
  const Bytes file = SampleFile();
  ASSERT_EQ(Outcome(file), "value");
  for (std::size_t length = 0; length < file.size(); ++length) {
    SCOPED_TRACE(length);
    EXPECT_EQ(Outcome(Bytes(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(length))), "bounds");
  }
}

TEST_F(TypedBinaryBoundsTest, CountsAndLengthsBeyondTheDataAreRefusedBeforeAllocating) {
  // Each announces about 2^31 (or 2^30) elements or bytes with a handful of bytes behind it; a
  // reader that allocated first would ask for gigabytes (and the sanitizers would stop it).
  struct Case {
    const char* name;
    const char* hex;
  };
  const Case cases[] = {
      {"list", "04 00 7F FF FF FF 00 00 00 00 01"},
      {"table", "03 00 7F FF FF FF 05 00 00 00 00 01 06 09 01"},
      {"string", "02 00 7F FF FF FF 61 62"},
      {"StringUtf16", "0F 00 7F FF FF FF 61 00"},
      {"byte array", "0C BF FF FF FF 01 02"},
      {"int array", "0D C0 7F FF FF FF 01 02"},
      {"float array", "0E 80 00 00 03 00 00 80 3F 00 00 80 3F"},
      {"negative string length", "02 00 FF FF FF FF 61"},
      {"table count one too many", "03 00 00 00 00 02 05 09 01 06 09 01"},
      {"string one byte short", "02 00 00 00 00 03 61 62"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Outcome(FromHex(c.hex)), "bounds");
  }
  // The untyped form's varint count is checked the same way.
  std::size_t index = 0;
  bool error = false;
  EXPECT_THROW(
      TypedBinarySerializer::ParseBinaryArrayList(FromHex("C0 7F FF FF FF 09 01"), false, index, error),
      BoundsError);
}

TEST_F(TypedBinaryBoundsTest, IndexAtOrPastTheEndIsABoundsError) {
  const Bytes data = FromHex("00 00 00 00 01");
  for (const std::size_t start : {std::size_t{5}, std::size_t{6}, std::size_t{1} << 40}) {
    SCOPED_TRACE(start);
    std::size_t index = start;
    bool error = false;
    EXPECT_THROW(TypedBinarySerializer::ParseBinary(data, index, error), BoundsError);
    index = start;
    EXPECT_THROW(TypedBinarySerializer::ParseBinaryInt(data, false, index, error), BoundsError);
    EXPECT_EQ(index, start);
  }
}

TEST_F(TypedBinaryBoundsTest, NestingIsFollowedToTheLimitAndRefusedBeyondIt) {
  const auto nested = [](int depth) {
    Bytes data;
    for (int i = 0; i < depth; ++i)
      for (const std::uint8_t b : {0x04, 0x00, 0x00, 0x00, 0x00, 0x01})
        data.push_back(b);
    for (const std::uint8_t b : {0x04, 0x00, 0x00, 0x00, 0x00, 0x00})
      data.push_back(b);
    return data;
  };
  // c_MaxDepth non-empty lists around an empty one: the empty one needs no level of its own.
  EXPECT_EQ(Outcome(nested(TypedBinarySerializer::c_MaxDepth)), "value");
  EXPECT_EQ(Outcome(nested(TypedBinarySerializer::c_MaxDepth + 1)), "bounds");
  EXPECT_EQ(Outcome(nested(100000)), "bounds");  // deep enough to overflow the stack otherwise
}

TEST_F(TypedBinaryBoundsTest, WriterFollowsTheSameLimitAndRefusesListsThatHoldThemselves) {
  // `levels` lists with one element each around an empty one, as the reader test above.
  const auto chain = [](int levels) {
    Value root = Value::NewList();
    Value current = root;
    for (int i = 0; i < levels; ++i) {
      Value next = Value::NewList();
      current.AsList()->Add(next);
      current = next;
    }
    return root;
  };
  const Bytes deepest = TypedBinarySerializer::ToBinary(chain(TypedBinarySerializer::c_MaxDepth));
  EXPECT_EQ(Outcome(deepest), "value");  // whatever is written can be read
  EXPECT_THROW(TypedBinarySerializer::ToBinary(chain(TypedBinarySerializer::c_MaxDepth + 1)),
               std::length_error);

  Value self = Value::NewList();
  self.AsList()->Add(self);
  EXPECT_THROW(TypedBinarySerializer::ToBinary(self), std::length_error);
  self.AsList()->Clear();  // break the cycle so that the list is freed
}

TEST_F(TypedBinaryBoundsTest, GarbageAndDamagedFilesNeverCrash) {
  // Seeded, so every run reads the same inputs: random bytes behind a valid tag, and the sample
  // file with bytes overwritten, removed or cut.
  std::mt19937 random(20240607u);
  const auto byte = [&random] { return static_cast<std::uint8_t>(random() & 0xFF); };
  const Bytes file = SampleFile();
  int values = 0;
  int refusals = 0;
  for (int round = 0; round < 3000; ++round) {
    Bytes data;
    if (round % 2 == 0) {
      data.push_back(static_cast<std::uint8_t>(random() % 18));
      const std::size_t length = random() % 48;
      for (std::size_t i = 0; i < length; ++i)
        data.push_back(byte());
    } else {
      data = file;
      const int edits = 1 + static_cast<int>(random() % 4);
      for (int e = 0; e < edits && !data.empty(); ++e) {
        const std::size_t at = random() % data.size();
        if (random() % 3 == 0)
          data.erase(data.begin() + static_cast<std::ptrdiff_t>(at));
        else
          data[at] = byte();
      }
    }
    const bool typed = round % 7 != 0;
    const std::string outcome = Outcome(data, typed);
    ASSERT_NE(outcome, "index past the end") << RQTest::Hex(data);
    (outcome == "value" ? values : refusals) += 1;
    if (round % 100 == 0) Platform::Headless::ClearConsole();
  }
  // Both kinds of outcome occur, so the inputs reach past the first checks.
  EXPECT_GT(values, 100);
  EXPECT_GT(refusals, 100);
}

}  // namespace
