/*
 * Pins down the binary serializer's byte format by comparing written bytes as hex text and reading
 * them back. Writes append to a byte vector and reads move a caller's index forward; the bytes
 * carry no type marks, so values must be read in the order and with the types they were written
 * with. The varint tests come first because string counts and most integers are built on it, then
 * fixed types, dynamic values and classes that write their own fields. A read that fails either
 * throws or reports to the console, and in both cases the index must stay where it was.
 */
#include "toolkit/data/serial/BinarySerializer.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "platform/math/QuaternionMath.h"
#include "tests/support/FreshProcessTest.h"
#include "tests/toolkit/data/DataTestSupport.h"
#include "toolkit/core/base/NotImplementedError.h"

namespace VarintTestTypes {

// The numbers are picked for their encoded length: 3 fits one byte, 70000 (hex 11170) needs the
// four-byte form, and -2 as an unsigned 32-bit number needs five.
RQ_ENUM(Tests, ESuit, int, Hearts = 3, Spades = 70000, Clubs = -2)

// A class that takes part through its own fields: an int and a name.
class Badge : public RQTools::IBinarySerializer {
 public:
  Badge() = default;
  Badge(int number, std::string name) : m_Number(number), m_Name(std::move(name)) {}

  // Nothing marks where one field ends, so this order (number, then name) is the format, and
  // UnSerializeB has to follow it exactly.
  std::vector<std::uint8_t> SerializeB() const override {
    std::vector<std::uint8_t> out;
    RQTools::BinarySerializer::AppendB(out, m_Number);
    RQTools::BinarySerializer::AppendB(out, std::string_view(m_Name));
    return out;
  }
  // Each call moves idx past what it took, which is how the name read finds its start. The old
  // field values are overwritten.
  void UnSerializeB(std::span<const std::uint8_t> buffer, std::size_t& idx) override {
    RQTools::BinarySerializer::UnSerializeB(buffer, idx, m_Number);
    RQTools::BinarySerializer::UnSerializeB(buffer, idx, m_Name);
  }

  int m_Number = 0;
  std::string m_Name;
};

// A named type without a form.
struct Unformed {
  // The console report for a type that cannot be read prints this name as "Tests.Unformed", and
  // the last test here compares that text.
  RQ_TYPE_NAME(Tests, Unformed)
  int m_Payload = 7;
};

}  // namespace VarintTestTypes

namespace {

using namespace VarintTestTypes;
using RQTest::FromHex;
using RQTest::Hex;
using RQTools::BinarySerializer;
using RQTools::BoundsError;
using RQTools::Value;
using ::testing::ElementsAre;

// Reads a T at the start of the bytes, expecting every byte to be used.
template <class T>
T ReadAll(const std::vector<std::uint8_t>& bytes) {
  // A BoundsError passes straight through to the caller. A length mismatch is recorded as a
  // failure but the value is still returned, so the caller's own comparison also runs.
  std::size_t idx = 0;
  T value{};
  BinarySerializer::UnSerializeB(bytes, idx, value);
  EXPECT_EQ(idx, bytes.size());
  return value;
}

// --- The varint -----------------------------------------------------------------------------------------

TEST(VarintTest, LengthClassesAtTheirBoundaries) {
  struct Case {
    std::uint32_t value;
    const char* hex;
  };
  // The top two bits of the first byte choose the length: 00 for one byte, 01 for two, 10 for
  // four, 11 for five. The rest is big-endian. So 63 is the last value with six bits, 16383 the
  // last with fourteen and 1073741823 the last with thirty; 16384 is hex 4000 and becomes 80 00 40
  // 00.
  const Case cases[] = {
      {0, "00"},
      {63, "3F"},
      {64, "40 40"},
      {16383, "7F FF"},
      {16384, "80 00 40 00"},
      {1073741823, "BF FF FF FF"},
      {1073741824, "C0 40 00 00 00"},
      {4294967295u, "C0 FF FF FF FF"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    const auto bytes = BinarySerializer::SerializeB(c.value);
    EXPECT_EQ(Hex(bytes), c.hex);
    // VarintSize predicts the length without writing, so it must agree with the writer at both
    // ends of each class.
    EXPECT_EQ(BinarySerializer::VarintSize(c.value), bytes.size());
    EXPECT_EQ(ReadAll<std::uint32_t>(bytes), c.value);
  }
}

TEST(VarintTest, ReaderTakesLongerFormsThanNeededAndIgnoresTheLowBitsOfAFiveByteLead) {
  struct Case {
    const char* hex;
    std::uint32_t value;
  };
  // The writer uses the shortest form, but the reader goes by the lead byte alone: 40 05 is a
  // two-byte form whose fourteen bits hold 5. In C7 the two top bits say five bytes, and the value
  // comes entirely from the four bytes that follow.
  const Case cases[] = {
      {"40 05", 5},
      {"80 00 00 05", 5},
      {"C0 00 00 00 05", 5},
      {"FF 00 00 00 05", 5},  // the low six bits of a 5-byte lead do not count
      {"C7 12 34 56 78", 0x12345678u},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.hex);
    EXPECT_EQ(ReadAll<std::uint32_t>(FromHex(c.hex)), c.value);
  }
}

TEST(VarintTest, EveryStrictPrefixOfAVarintIsABoundsErrorThatLeavesTheIndex) {
  for (const char* hex : {"40 40", "80 00 40 00", "C0 40 00 00 00"}) {
    const auto full = FromHex(hex);
    // Starts at length 0, so empty input is covered as well, and stops before the full length,
    // which would be a valid read.
    for (std::size_t length = 0; length < full.size(); ++length) {
      SCOPED_TRACE(std::string(hex) + " cut to " + std::to_string(length));
      const std::vector<std::uint8_t> prefix(full.begin(),
                                             full.begin() + static_cast<std::ptrdiff_t>(length));
      std::size_t idx = 0;
      EXPECT_THROW(BinarySerializer::ReadVarint(prefix, idx), BoundsError);
      EXPECT_EQ(idx, 0u);
    }
  }
  // An index already beyond the one-byte buffer must be caught before the lead byte is looked at,
  // and it is not pulled back to the end.
  std::size_t past = 3;
  EXPECT_THROW(BinarySerializer::ReadVarint(FromHex("00"), past), BoundsError);
  EXPECT_EQ(past, 3u);
}

// The values written one by one, and by the array form.
std::vector<std::uint8_t> VarintsOneByOne(const std::vector<std::uint32_t>& values) {
  std::vector<std::uint8_t> bytes;
  for (const std::uint32_t v : values)
    BinarySerializer::AppendVarint(bytes, v);
  return bytes;
}
std::vector<std::uint8_t> VarintsAtOnce(const std::vector<std::uint32_t>& values) {
  // WriteVarints gets a bare pointer and cannot grow the vector, so room for the longest form of
  // each value is set aside first. Its return value is the number of bytes used, and the resize
  // cuts the rest off.
  std::vector<std::uint8_t> bytes(values.size() * BinarySerializer::c_MaxVarintSize);
  bytes.resize(BinarySerializer::WriteVarints(values, bytes.data()));
  return bytes;
}

TEST(VarintTest, ArrayFormsMatchTheSingleValueForms) {
  // Every pairing of lengths at the class boundaries (the array forms take like pairs at once),
  // then a seeded mix long enough to use the four-at-a-time read.
  std::vector<std::uint32_t> values;
  // The lowest and highest value of each length class. Pairing 8 with 8 gives 64 pairs, or 128
  // values.
  const std::uint32_t edges[] = {0, 63, 64, 16383, 16384, 1073741823, 1073741824, 4294967295u};
  for (const std::uint32_t a : edges)
    for (const std::uint32_t b : edges) {
      values.push_back(a);
      values.push_back(b);
    }
  // A fixed start and unsigned arithmetic that wraps at 32 bits give the same sequence on each
  // run, so a failure can be repeated.
  std::uint32_t state = 12345;
  for (int i = 0; i < 1000; ++i) {
    state = state * 1664525u + 1013904223u;
    // One value in three is shifted right by 0 to 31 bits and can land in any length class; the
    // other two are below 64 and take one byte. Short runs of one-byte values are thus broken at
    // irregular places.
    values.push_back(i % 3 == 0 ? state >> (state % 32) : state % 64);
  }
  // Brings the total from 1128 to 1129, so an array form that works in pairs or fours has one
  // value left over at the end.
  values.push_back(70000);  // an odd count

  const std::vector<std::uint8_t> single = VarintsOneByOne(values);
  EXPECT_EQ(VarintsAtOnce(values), single);

  std::vector<std::uint32_t> back(values.size());
  std::size_t idx = 0;
  // The size of the destination decides how many values are read, so back has to be sized before
  // the call.
  BinarySerializer::ReadVarints(single, idx, back);
  EXPECT_EQ(idx, single.size());
  EXPECT_EQ(back, values);

  // Cut short anywhere in the last few values: a BoundsError, and the index stays.
  for (std::size_t cut = 1; cut <= 12; ++cut) {
    SCOPED_TRACE(cut);
    // The last value, 70000, takes four bytes: cuts of 1 to 3 split it, a cut of 4 removes it
    // whole, and longer cuts reach the values before it.
    const std::vector<std::uint8_t> shorter(single.begin(), single.end() - static_cast<std::ptrdiff_t>(cut));
    // The full read above moved idx to the end, and the check below is about an index that stays
    // at the start.
    idx = 0;
    EXPECT_THROW(BinarySerializer::ReadVarints(shorter, idx, back), BoundsError);
    EXPECT_EQ(idx, 0u);
  }
}

TEST(VarintTest, ArrayFormsTakeRunsOfLikeValues) {
  // The array forms take runs of one length several values at a time. Runs of each length, of
  // every size around those steps, at the class edges, broken by one value of another length, and
  // read back whole, in part (fewer values asked for than the run holds) and cut short.
  struct Run {
    std::uint32_t low;
    std::uint32_t high;
  };
  // One range for each encoded length: one, two, four and five bytes.
  const Run runs[] = {{0, 63}, {64, 16383}, {16384, 1073741823}, {1073741824, 4294967295u}};
  for (std::size_t kind = 0; kind < std::size(runs); ++kind) {
    for (std::size_t length = 1; length <= 40; ++length) {
      SCOPED_TRACE(testing::Message() << "run of kind " << kind << ", " << length << " values");
      std::vector<std::uint32_t> values;
      // For kind 0 this is 64, a two-byte value, so the run begins at byte 2. For kind 3 the index
      // wraps round to 0, a one-byte value.
      values.push_back(runs[(kind + 1) % std::size(runs)].low);  // the run starts off the first byte
      // Alternates between values near the bottom and the top of the class. With at most 40 values
      // the offset stays below 40, so even the narrow range 0 to 63 is not left: the extremes are
      // 38 from below and 24 from above.
      for (std::size_t i = 0; i < length; ++i)
        values.push_back(i % 2 == 0 ? runs[kind].low + static_cast<std::uint32_t>(i)
                                    : runs[kind].high - static_cast<std::uint32_t>(i));
      values.push_back(runs[(kind + 2) % std::size(runs)].high);  // broken by another length
      for (std::size_t i = 0; i < length; ++i)
        values.push_back(runs[kind].high);
      // A one-byte value at the very end, so that dropping the last byte further down removes
      // exactly one whole value.
      values.push_back(7);

      const std::vector<std::uint8_t> single = VarintsOneByOne(values);
      EXPECT_EQ(VarintsAtOnce(values), single);

      // There are 2 * length + 3 values, so half of them, rounded down, is length + 1: the leading
      // value and the entire first run, stopping right before the value that breaks it. Asking for
      // 3 stops inside the run once the run is longer than two.
      for (const std::size_t asked : {values.size(), values.size() / 2, std::size_t{3}}) {
        std::vector<std::uint32_t> back(asked);
        std::size_t idx = 0;
        BinarySerializer::ReadVarints(single, idx, back);
        EXPECT_EQ(back, std::vector<std::uint32_t>(values.begin(),
                                                   values.begin() + static_cast<std::ptrdiff_t>(asked)));
        // A read that takes several values at once might look ahead, so the end is worked out from
        // the single sizes: idx may only pass the values asked for.
        std::size_t expectedEnd = 0;
        for (std::size_t i = 0; i < asked; ++i)
          expectedEnd += BinarySerializer::VarintSize(values[i]);
        EXPECT_EQ(idx, expectedEnd);
      }

      std::vector<std::uint32_t> back(values.size());
      const std::vector<std::uint8_t> shorter(single.begin(), single.end() - 1);
      std::size_t idx = 0;
      // The bytes now hold one value fewer than back asks for. The values that did fit must not
      // move the index.
      EXPECT_THROW(BinarySerializer::ReadVarints(shorter, idx, back), BoundsError);
      EXPECT_EQ(idx, 0u);
    }
  }
}

// --- Worked forms of each type ----------------------------------------------------------------------------

TEST(BinarySerializerTest, FormsOfEachTypeByteForByte) {
  struct Case {
    const char* name;
    // Filled while the table below is built, so an exception from a writer ends the test before
    // the first trace is set.
    std::vector<std::uint8_t> bytes;
    const char* hex;
  };
  // A negative int is written as its unsigned bits: -2 is FFFFFFFE. A 64-bit number is two
  // varints, high half first, so 1 gives 00 01 and 2^32 gives 01 00. A byte is stored raw: 200 is
  // C8, where a varint would be 40 C8. Floats are little-endian, and a string is its UTF-8 byte
  // count followed by the bytes.
  const Case cases[] = {
      {"int -2", BinarySerializer::SerializeB(std::int32_t{-2}), "C0 FF FF FF FE"},
      {"int -1", BinarySerializer::SerializeB(std::int32_t{-1}), "C0 FF FF FF FF"},
      {"int 100", BinarySerializer::SerializeB(std::int32_t{100}), "40 64"},
      {"short -2 (widened with its sign)", BinarySerializer::SerializeB(std::int16_t{-2}), "C0 FF FF FF FE"},
      {"short -1", BinarySerializer::SerializeB(std::int16_t{-1}), "C0 FF FF FF FF"},
      {"ushort 65535 (widened with zeros)", BinarySerializer::SerializeB(std::uint16_t{65535}),
       "80 00 FF FF"},
      {"long 1", BinarySerializer::SerializeB(std::int64_t{1}), "00 01"},
      {"long -1", BinarySerializer::SerializeB(std::int64_t{-1}), "C0 FF FF FF FF C0 FF FF FF FF"},
      {"ulong 2^32", BinarySerializer::SerializeB(std::uint64_t{1} << 32), "01 00"},
      {"byte 200", BinarySerializer::SerializeB(std::uint8_t{200}), "C8"},
      {"true", BinarySerializer::SerializeB(true), "01"},
      {"false", BinarySerializer::SerializeB(false), "00"},
      {"float 1", BinarySerializer::SerializeB(1.0f), "00 00 80 3F"},
      {"double 0.5", BinarySerializer::SerializeB(0.5), "00 00 00 00 00 00 E0 3F"},
      {"string é", BinarySerializer::SerializeB("\u00e9"), "02 C3 A9"},
      {"empty string", BinarySerializer::SerializeB(std::string()), "00"},
      {"Vector2 (1, 2)", BinarySerializer::SerializeB(Platform::Vector2{1, 2}), "00 00 80 3F 00 00 00 40"},
      {"Vector3 (0, 1, 2)", BinarySerializer::SerializeB(Platform::Vector3{0, 1, 2}),
       "00 00 00 00 00 00 80 3F 00 00 00 40"},
      {"Vector4 w last", BinarySerializer::SerializeB(Platform::Vector4{0, 0, 0, 1}),
       "00 00 00 00 00 00 00 00 00 00 00 00 00 00 80 3F"},
      {"Color r, g, b, a", BinarySerializer::SerializeB(Platform::Color{1, 0, 0, 0.5f}),
       "00 00 80 3F 00 00 00 00 00 00 00 00 00 00 00 3F"},
      {"enumeration member", BinarySerializer::SerializeB(ESuit::Spades), "80 01 11 70"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Hex(c.bytes), c.hex);
  }
}

TEST(BinarySerializerTest, EveryTypeReadsBackInSequence) {
  std::vector<std::uint8_t> out;
  BinarySerializer::AppendB(out, std::uint8_t{255});
  BinarySerializer::AppendB(out, std::int16_t{-32768});
  BinarySerializer::AppendB(out, std::uint16_t{40000});
  BinarySerializer::AppendB(out, true);
  BinarySerializer::AppendB(out, std::numeric_limits<std::int32_t>::min());
  BinarySerializer::AppendB(out, std::numeric_limits<std::uint32_t>::max());
  BinarySerializer::AppendB(out, std::numeric_limits<std::int64_t>::min());
  BinarySerializer::AppendB(out, std::numeric_limits<std::uint64_t>::max());
  // Negative zero has the sign bit set and nothing else, so it shows whether the raw bits are
  // kept.
  BinarySerializer::AppendB(out, -0.0f);
  BinarySerializer::AppendB(out, 1e300);
  // Has two-byte and four-byte characters: 11 bytes of UTF-8 for 8 characters, so a count in
  // characters would throw off the reads after it.
  BinarySerializer::AppendB(out, "h\u00e9llo \U0001F600");
  BinarySerializer::AppendB(out, Platform::Vector2{1.5f, -2});
  BinarySerializer::AppendB(out, Platform::Vector3{3, 4, 5});
  BinarySerializer::AppendB(out, Platform::Vector4{6, 7, 8, 9});
  BinarySerializer::AppendB(out, Platform::Color{0.25f, 0.5f, 0.75f, 1});

  std::size_t idx = 0;
  std::uint8_t b = 0;
  std::int16_t s = 0;
  std::uint16_t us = 0;
  bool flag = false;
  std::int32_t i = 0;
  std::uint32_t u = 0;
  std::int64_t l = 0;
  std::uint64_t ul = 0;
  // Starts at 1 so that the later check for zero depends on the read having happened.
  float f = 1;
  double d = 0;
  std::string text;
  Platform::Vector2 v2;
  Platform::Vector3 v3;
  Platform::Vector4 v4;
  Platform::Color color;
  // Same order as the appends above. One read of the wrong width would shift everything after it.
  BinarySerializer::UnSerializeB(out, idx, b);
  BinarySerializer::UnSerializeB(out, idx, s);
  BinarySerializer::UnSerializeB(out, idx, us);
  BinarySerializer::UnSerializeB(out, idx, flag);
  BinarySerializer::UnSerializeB(out, idx, i);
  BinarySerializer::UnSerializeB(out, idx, u);
  BinarySerializer::UnSerializeB(out, idx, l);
  BinarySerializer::UnSerializeB(out, idx, ul);
  BinarySerializer::UnSerializeB(out, idx, f);
  BinarySerializer::UnSerializeB(out, idx, d);
  BinarySerializer::UnSerializeB(out, idx, text);
  BinarySerializer::UnSerializeB(out, idx, v2);
  BinarySerializer::UnSerializeB(out, idx, v3);
  BinarySerializer::UnSerializeB(out, idx, v4);
  BinarySerializer::UnSerializeB(out, idx, color);

  // Catches a read that took too many or too few bytes even where the values happen to look right.
  EXPECT_EQ(idx, out.size());
  EXPECT_EQ(b, 255);
  EXPECT_EQ(s, -32768);
  EXPECT_EQ(us, 40000);
  EXPECT_TRUE(flag);
  EXPECT_EQ(i, std::numeric_limits<std::int32_t>::min());
  EXPECT_EQ(u, std::numeric_limits<std::uint32_t>::max());
  EXPECT_EQ(l, std::numeric_limits<std::int64_t>::min());
  EXPECT_EQ(ul, std::numeric_limits<std::uint64_t>::max());
  // The == operator treats 0.0f and -0.0f as equal, so the sign bit needs its own check.
  EXPECT_TRUE(f == 0.0f && std::signbit(f));
  EXPECT_EQ(d, 1e300);
  EXPECT_EQ(text, "h\u00e9llo \U0001F600");
  // The extra parentheses keep the commas inside the braces from being taken as macro argument
  // separators.
  EXPECT_EQ(v2, (Platform::Vector2{1.5f, -2}));
  EXPECT_EQ(v3, (Platform::Vector3{3, 4, 5}));
  EXPECT_EQ(v4, (Platform::Vector4{6, 7, 8, 9}));
  EXPECT_EQ(color, (Platform::Color{0.25f, 0.5f, 0.75f, 1}));
}

TEST(BinarySerializerTest, NarrowReadsTruncateAndBoolTakesAnyNonZero) {
  // The full 32-bit varint is read first and then cut to its low 16 bits: FFFFFFFE becomes FFFE,
  // which is -2.
  EXPECT_EQ(ReadAll<std::int16_t>(FromHex("C0 FF FF FF FE")), -2);
  // The varint holds hex 12345. The upper part is dropped without an error and 2345 remains.
  EXPECT_EQ(ReadAll<std::int16_t>(FromHex("80 01 23 45")), 0x2345);
  EXPECT_EQ(ReadAll<std::uint16_t>(FromHex("C0 FF FF FF FF")), 65535);
  EXPECT_EQ(ReadAll<std::int32_t>(FromHex("C0 FF FF FF FE")), -2);
  EXPECT_TRUE(ReadAll<bool>(FromHex("05")));
  // The value is hex 80000000, whose low byte is zero, so the test for non-zero must use the whole
  // number and not a narrowed one.
  EXPECT_TRUE(ReadAll<bool>(FromHex("C0 80 00 00 00")));
  EXPECT_FALSE(ReadAll<bool>(FromHex("00")));
}

TEST(BinarySerializerTest, IllFormedUtf8BecomesReplacementCharactersOnBothSides) {
  // The literal is split because a hex escape would otherwise take the b as another digit. The
  // stray FF becomes the three bytes EF BF BD, and the count is taken after that: 1 + 3 + 1 = 5.
  EXPECT_EQ(Hex(BinarySerializer::SerializeB("a\xFF"
                                             "b")),
            "05 61 EF BF BD 62");
  // Here the count of 3 refers to the stored bytes, so the index moves by four in total even
  // though the decoded text is longer.
  EXPECT_EQ(ReadAll<std::string>(FromHex("03 61 FF 62")),
            "a\uFFFD"
            "b");
  EXPECT_EQ(ReadAll<std::string>(FromHex("02 C3 A9")), "\u00e9");
}

TEST(BinarySerializerTest, DataThatEndsEarlyIsABoundsErrorThatLeavesTheIndex) {
  struct Case {
    const char* name;
    const char* hex;
    std::function<void(const std::vector<std::uint8_t>&, std::size_t&)> read;
  };
  // Turns a sample into a reader for its type. The sample's value does not matter: the inner
  // lambda uses it just inside decltype, which needs no capture, and the readers for different
  // types all fit the same std::function.
  const auto reader = [](auto sample) {
    return [](const std::vector<std::uint8_t>& data, std::size_t& idx) {
      decltype(sample) value{};
      BinarySerializer::UnSerializeB(data, idx, value);
    };
  };
  // Several cases fail after part of the value was read: the long has its high half, and Vector3
  // has 8 of its 12 bytes. The count BF FF FF FF asks for 1073741823 bytes where one is left, and
  // that must end as a BoundsError too.
  const Case cases[] = {
      {"byte of nothing", "", reader(std::uint8_t{})},
      {"float of 3 bytes", "00 00 80", reader(float{})},
      {"double of 7 bytes", "00 00 00 00 00 00 E0", reader(double{})},
      {"long with only its high half", "00", reader(std::int64_t{})},
      {"string shorter than its count", "05 61 62", reader(std::string{})},
      {"string count of 1 GiB", "BF FF FF FF 61", reader(std::string{})},
      {"Vector3 of two floats", "00 00 80 3F 00 00 00 40", reader(Platform::Vector3{})},
      {"Color of three floats", "00 00 80 3F 00 00 80 3F 00 00 80 3F", reader(Platform::Color{})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto data = FromHex(c.hex);
    std::size_t idx = 0;
    EXPECT_THROW(c.read(data, idx), BoundsError);
    EXPECT_EQ(idx, 0u);
  }
}

TEST(BinarySerializerTest, RotationIsStoredAsItsEulerAnglesAndReadBackAsTheSameRotation) {
  const Platform::Quaternion q = Platform::Euler(30, 45, 60);
  const auto bytes = BinarySerializer::SerializeB(q);
  // The format of a rotation is the three floats of its Euler angles, the same bytes as a Vector3,
  // so the fourth component is not stored.
  EXPECT_EQ(Hex(bytes), Hex(BinarySerializer::SerializeB(Platform::EulerAngles(q))));
  // -q is the same rotation and stores alike.
  EXPECT_EQ(Hex(BinarySerializer::SerializeB(Platform::Quaternion{-q.x, -q.y, -q.z, -q.w})), Hex(bytes));

  const auto back = ReadAll<Platform::Quaternion>(bytes);
  for (const Platform::Vector3 axis :
       {Platform::Vector3::Right, Platform::Vector3::Up, Platform::Vector3::Forward}) {
    // The quaternion read back may be q or -q, so components are not compared. Turning the three
    // axes shows whether the rotation is the same, with a tolerance for the trip through angles.
    const Platform::Vector3 expected = q * axis;
    const Platform::Vector3 actual = back * axis;
    EXPECT_NEAR(actual.x, expected.x, 1e-5);
    EXPECT_NEAR(actual.y, expected.y, 1e-5);
    EXPECT_NEAR(actual.z, expected.z, 1e-5);
  }
}

// --- Dynamic values ----------------------------------------------------------------------------------------

TEST(BinarySerializerTest, ObjectWriterFollowsTheValueKind) {
  struct Case {
    Value value;
    const char* hex;
  };
  // The bytes must equal those of the typed overloads for the same number, since a reader cannot
  // tell which of the two wrote them.
  const Case cases[] = {
      {Value(std::int32_t{-1}), "C0 FF FF FF FF"},
      {Value(std::uint32_t{5}), "05"},
      {Value(std::uint8_t{7}), "07"},
      {Value(std::int16_t{-2}), "C0 FF FF FF FE"},
      {Value(std::int64_t{1}), "00 01"},
      {Value(std::uint64_t{1} << 32), "01 00"},
      {Value(true), "01"},
      {Value(1.0f), "00 00 80 3F"},
      {Value(0.5), "00 00 00 00 00 00 E0 3F"},
      {Value("\u00e9"), "02 C3 A9"},
      {Value(Platform::Vector2{1, 2}), "00 00 80 3F 00 00 00 40"},
      {Value(Platform::Vector3{0, 0, 1}), "00 00 00 00 00 00 00 00 00 00 80 3F"},
      {Value(ESuit::Clubs), "C0 FF FF FF FE"},
  };
  for (const Case& c : cases) {
    // These cases have no name of their own, so the value's type and text identify the failing
    // one.
    SCOPED_TRACE(std::string(c.value.TypeName()) + " " + c.value.ToString());
    EXPECT_EQ(Hex(BinarySerializer::SerializeB(c.value)), c.hex);
  }
}

TEST(BinarySerializerTest, ObjectWriterRefusesNullWideEnumerationsAndKindsWithoutAForm) {
  EXPECT_THROW(BinarySerializer::SerializeB(Value()), std::invalid_argument);
  // An enumeration member is written as a 32-bit int. 2^40 does not fit, and cutting it would
  // store 0, so the writer throws instead.
  EXPECT_THROW(BinarySerializer::SerializeB(Value::FromEnum(RQTools::EnumType::Of<ESuit>(), 1LL << 40)),
               std::invalid_argument);

  struct Case {
    Value value;
    const char* message;
  };
  // The error text is the bare type name. UInt16 is in this list although the typed overload
  // writes a std::uint16_t: the dynamic writer takes fewer kinds.
  const Case cases[] = {
      {Value(std::uint16_t{1}), "System.UInt16"},
      {Value(std::int8_t{1}), "System.SByte"},
      {Value(u'x'), "System.Char"},
      {Value::StringUtf16("x"), "RQTools.StringUtf16"},
      {Value(Value::ByteArray{1}), "System.Byte[]"},
      {Value::NewList(), "System.Collections.ArrayList"},
      {Value::NewTable(), "System.Collections.Hashtable"},
      {Value([] {}), "System.Action"},
      {Value([](const Value&) {}), "System.Action`1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    // EXPECT_THROW would check just the type, and the message matters here as well. Another
    // exception type would leave this block and fail the test.
    try {
      BinarySerializer::SerializeB(c.value);
      ADD_FAILURE() << "no error";
    } catch (const RQTools::NotImplementedError& e) {
      EXPECT_STREQ(e.what(), c.message);
    }
  }
}

// These tests compare the whole console content, so entries left behind by another test would
// break them.
class BinaryObjectReaderTest : public RQTest::FreshProcessTest {};

TEST_F(BinaryObjectReaderTest, EnumerationMemberIsReplacedByTheIntRead) {
  Value res = ESuit::Hearts;
  // Hex 64 is 100, which ESuit has no member for. The number is taken as it stands, and the
  // value's kind changes from enumeration to Int.
  const auto data = FromHex("40 64");
  std::size_t idx = 0;
  BinarySerializer::UnSerializeB(data, idx, res);
  EXPECT_EQ(idx, 2u);
  EXPECT_EQ(res.Kind(), RQTools::EValueKind::Int);
  EXPECT_EQ(res.As<std::int32_t>(), 100);
  EXPECT_TRUE(ConsoleTexts().empty());
}

TEST_F(BinaryObjectReaderTest, OtherKindsAndNullAreReportedAndReadNothing) {
  // One valid varint, so there is enough data for an int: the read is turned down because of the
  // target's kind, not because the bytes run out.
  const auto data = FromHex("05");
  std::size_t idx = 0;
  Value number = 3;
  Value nothing;
  BinarySerializer::UnSerializeB(data, idx, number);
  BinarySerializer::UnSerializeB(data, idx, nothing);
  // Neither call may use up the byte, or a caller would lose its place after a report.
  EXPECT_EQ(idx, 0u);
  EXPECT_EQ(number, Value(3));

  const auto entries = Platform::Headless::ConsoleEntries();
  // ASSERT, because the entries are indexed next. The order follows the two calls: a warning for
  // the kind, an error for null.
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].Level, Platform::ELogLevel::Warning);
  EXPECT_EQ(entries[0].Text,
            "##### 0.00 - Errors - Serializer::Unserialized (object) - System.Int32 is undefined");
  EXPECT_EQ(entries[1].Level, Platform::ELogLevel::Error);
  EXPECT_EQ(entries[1].Text, "##### 0.00 - Errors - Serializer::Unserialized - NullReff Passed by ref");
}

TEST_F(BinaryObjectReaderTest, SelfSerializingObjectsWriteAndReadTheirOwnFields) {
  const Badge badge(-7, "gold");
  const auto bytes = BinarySerializer::SerializeB(badge);
  // -7 is FFFFFFF9 in the five-byte form, then the count 4 and the letters of gold. No class name
  // comes before the fields.
  EXPECT_EQ(Hex(bytes), "C0 FF FF FF F9 04 67 6F 6C 64");

  Badge generic;
  std::size_t idx = 0;
  BinarySerializer::UnSerializeB(bytes, idx, generic);  // the generic form: made anew, then read
  EXPECT_EQ(idx, bytes.size());
  EXPECT_EQ(generic.m_Number, -7);
  EXPECT_EQ(generic.m_Name, "gold");

  Badge inPlace(1, "x");
  // Passing the interface instead of a Badge selects the overload that reads into the existing
  // object, which is the one checked afterwards.
  RQTools::IBinarySerializer& asInterface = inPlace;
  idx = 0;
  BinarySerializer::UnSerializeB(bytes, idx, asInterface);
  EXPECT_EQ(inPlace.m_Name, "gold");
  EXPECT_TRUE(ConsoleTexts().empty());
}

TEST_F(BinaryObjectReaderTest, GenericFormReadsEnumerationsAndReportsTypesWithoutAForm) {
  // The bytes that ESuit::Spades is written as, so the enumeration read needs four of them.
  const auto data = FromHex("80 01 11 70");
  std::size_t idx = 0;
  ESuit suit = ESuit::Hearts;
  BinarySerializer::UnSerializeB(data, idx, suit);
  EXPECT_EQ(suit, ESuit::Spades);
  EXPECT_EQ(idx, 4u);

  Unformed unformed;
  // Differs from the member's default of 7, so the check below can tell a replaced object from one
  // left alone.
  unformed.m_Payload = 99;
  idx = 0;
  BinarySerializer::UnSerializeB(data, idx, unformed);
  EXPECT_EQ(unformed.m_Payload, 7);  // a default one
  EXPECT_EQ(idx, 0u);
  EXPECT_THAT(ConsoleTexts(),
              ElementsAre("##### 0.00 - Errors - Serializer::Unserialized (T)- Tests.Unformed is undefined"));
}

}  // namespace
