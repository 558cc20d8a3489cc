/*
 * Checks the text form StringSerializer gives to scalars, strings, vectors, colours, quaternions
 * and objects, and how it reads that text back. Reads share a buffer and an int position passed by
 * reference, so consecutive calls walk through one buffer, and the tests check where the position
 * ends up as closely as the value. A scalar token swallows the separator that ends it, while a
 * quoted string or a parenthesised form stops right after its own closing character. Failures take
 * two routes: a bad token is logged to the console and reads as zero or empty, while a malformed
 * form or an unsupported write throws.
 */
#include "toolkit/data/serial/StringSerializer.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "platform/device/Console.h"
#include "platform/headless/Headless.h"
#include "platform/math/Color.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector.h"
#include "tests/support/FreshProcessTest.h"
#include "tests/toolkit/data/DataTestSupport.h"
#include "tests/toolkit/data/Tally.h"
#include "toolkit/core/base/NotImplementedError.h"
#include "toolkit/core/value/Value.h"

namespace StringSerializerTestTypes {
// Large is 40, away from its position in the list, so an expected "40" can come neither from the
// member's name nor from its ordinal.
RQ_ENUM(Tests, ESize, int, Small, Large = 40)
}  // namespace StringSerializerTestTypes

namespace {

using Platform::Color;
using Platform::Quaternion;
using Platform::Vector2;
using Platform::Vector3;
using RQTest::SameTree;
using RQTools::IStringSerializer;
using RQTools::NotImplementedError;
using RQTools::StringSerializer;
using RQTools::StringSerializerError;
using RQTools::Value;
using StringSerializerTestTypes::ESize;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

using CollectionTests::Tally;

// A type none of the readers knows.
struct Unreadable {
  // The two names appear joined as "Tests.Unreadable" in the warning checked further down, so
  // renaming the type here changes that expected text.
  RQ_TYPE_NAME(Tests, Unreadable)
  int payload = 7;
};

// The helpers turn the reader's out-parameter into a return value, so that several reads can be
// compared in a row while the caller keeps the position.
class StringSerializerTest : public RQTest::FreshProcessTest {
 protected:
  // Builds a whole console line for exact comparison. The leading "0.00" is part of the match, so
  // expectations hold only while the logged lines carry that same text.
  static std::string Line(const std::string& category, const std::string& message) {
    return "##### 0.00 - " + category + " - " + message;
  }

  // The value starts zeroed, so a zero result alone does not show that the reader assigned
  // anything. Tests of failing reads therefore also check the console, the position, or start from
  // another value.
  template <class T>
  static T Read(std::string_view buffer, int& idx) {
    T value{};
    StringSerializer::UnSerialize(buffer, idx, value);
    return value;
  }

  // The marker text makes an expected "" meaningful: it can appear only if the reader really
  // cleared the string.
  static std::string ReadString(std::string_view buffer, int& idx) {
    std::string text = "<untouched>";
    StringSerializer::UnSerializeS(buffer, idx, text);
    return text;
  }
};

// --- Writing scalars ---------------------------------------------------------------------------------

TEST_F(StringSerializerTest, WritesScalarsInTheirFixedForms) {
  // Each case stores text that is already written, because the overload is picked by the static
  // type of the argument. The braced types in the list keep, say, a 16-bit integer from being
  // written as an int.
  struct Case {
    std::string written;
    std::string expected;
  };
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  // A float keeps at most 7 significant digits and a double 15, so 1/3 gives 0.3333333 or
  // 0.333333333333333. 1234567 still fits in 7 digits and stays plain, while 12345678 is rounded
  // to 1.234568E+07. On the small side 0.0001 stays plain and 0.00001 becomes 1E-05. Negative zero
  // loses its sign.
  const Case cases[] = {
      {StringSerializer::Serialize(std::uint8_t{200}), "200"},
      {StringSerializer::Serialize(std::int16_t{-12}), "-12"},
      {StringSerializer::Serialize(std::int16_t{-32768}), "-32768"},
      {StringSerializer::Serialize(true), "True"},
      {StringSerializer::Serialize(false), "False"},
      {StringSerializer::Serialize(std::uint32_t{4000000000u}), "4000000000"},
      {StringSerializer::Serialize(std::int32_t{-7}), "-7"},
      {StringSerializer::Serialize(std::int64_t{9000000000}), "9000000000"},
      {StringSerializer::Serialize(std::numeric_limits<std::int64_t>::min()), "-9223372036854775808"},
      {StringSerializer::Serialize(1.0f), "1"},
      {StringSerializer::Serialize(0.1f), "0.1"},
      {StringSerializer::Serialize(1.0f / 3.0f), "0.3333333"},
      {StringSerializer::Serialize(1234567.0f), "1234567"},
      {StringSerializer::Serialize(12345678.0f), "1.234568E+07"},
      {StringSerializer::Serialize(0.0001f), "0.0001"},
      {StringSerializer::Serialize(0.00001f), "1E-05"},
      {StringSerializer::Serialize(-0.0f), "0"},
      {StringSerializer::Serialize(nan), "NaN"},
      {StringSerializer::Serialize(inf), "Infinity"},
      {StringSerializer::Serialize(-inf), "-Infinity"},
      {StringSerializer::Serialize(1.0 / 3.0), "0.333333333333333"},
      {StringSerializer::Serialize(0.1), "0.1"},
      {StringSerializer::Serialize(1e20), "1E+20"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(c.written, c.expected);
}

TEST_F(StringSerializerTest, WritesVectorsColoursAndQuaternionsInParentheses) {
  EXPECT_EQ(StringSerializer::Serialize(Vector2{1.5f, -2.0f}), "(1.5, -2)");
  EXPECT_EQ(StringSerializer::Serialize(Vector3{0.0f, 1.0f, 0.0f}), "(0, 1, 0)");
  // Components follow the same digit and exponent rules as single floats, so a large or tiny
  // component brings an exponent into the parentheses.
  EXPECT_EQ(StringSerializer::Serialize(Vector3{1.0f / 3.0f, 12345678.0f, 0.00001f}),
            "(0.3333333, 1.234568E+07, 1E-05)");
  EXPECT_EQ(StringSerializer::Serialize(Color{1.0f, 0.5f, 0.0f, 1.0f}), "(1, 0.5, 0, 1)");
  // w first.
  EXPECT_EQ(StringSerializer::Serialize(Quaternion::Identity), "(1, 0, 0, 0)");
  // The constructor takes x, y, z, w. Four different numbers show the whole written order, which
  // the identity cannot, as its x, y and z are all zero.
  EXPECT_EQ(StringSerializer::Serialize(Quaternion{0.1f, 0.2f, 0.3f, 0.9f}), "(0.9, 0.1, 0.2, 0.3)");
}

TEST_F(StringSerializerTest, WritesStringsQuotedAsPrintableAscii) {
  struct Case {
    std::string text;
    std::string expected;
  };
  const Case cases[] = {
      {"", R"("")"},
      {"a\n\xC3\xA9\"", R"("a\n\u00e9\"")"},
      {"\b\t\n\f\r", R"("\b\t\n\f\r")"},
      {"back\\slash and /slash", R"("back\\slash and /slash")"},
      {std::string("nul\0", 4) + "\x0B\x7F", R"("nul\u0000\u000b\u007f")"},
      {" ~", R"(" ~")"},
      {"\xE2\x82\xAC", R"("\u20ac")"},
      // Outside the basic plane: two surrogate units, each its own escape.
      {"\xF0\x9F\x98\x80", R"("\ud83d\ude00")"},
      {"\xEF\xBF\xBF", R"("\uffff")"},            // U+FFFF, the last unit of the basic plane
      {"\xF0\x90\x80\x80", R"("\ud800\udc00")"},  // U+10000, the first pair
      {"\xF0\x90\x8F\xBF", R"("\ud800\udfff")"},  // U+103FF, the last pair of the first high half
      {"\xF4\x8F\xBF\xBF", R"("\udbff\udfff")"},  // U+10FFFF, the last character
      // Ill-formed UTF-8 is written as the replacement character.
      {"\xFF", R"("\ufffd")"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(StringSerializer::Serialize(c.text), c.expected) << c.expected;
  // A literal picks the string form, not the bool one.
  EXPECT_EQ(StringSerializer::Serialize("True"), R"("True")");
}

TEST_F(StringSerializerTest, WritesAnObjectByItsOwnTextUnquoted) {
  // The object's text goes out as it is, without the quotes and escapes a string would get.
  EXPECT_EQ(StringSerializer::Serialize(Tally(3)), "#3");
}

// --- Writing dynamic values --------------------------------------------------------------------------

TEST_F(StringSerializerTest, WritesADynamicValueByItsKind) {
  struct Case {
    Value value;
    std::string expected;
  };
  // The kind held by the Value picks the form, and the result matches the statically typed
  // overloads above. An enum is written as its underlying number, and both string kinds share the
  // quoted form.
  const Case cases[] = {
      {Value(std::uint8_t{200}), "200"},
      {Value(std::int16_t{-12}), "-12"},
      {Value(true), "True"},
      {Value(std::uint32_t{4000000000u}), "4000000000"},
      {Value(std::int32_t{-7}), "-7"},
      {Value(ESize::Large), "40"},
      {Value(std::int64_t{9000000000}), "9000000000"},
      {Value(1.0f / 3.0f), "0.3333333"},
      {Value(1.0 / 3.0), "0.333333333333333"},
      {Value("a\"b"), R"("a\"b")"},
      {Value::StringUtf16("\xC3\xA9"), R"("\u00e9")"},
      {Value(Vector2{1.5f, -2.0f}), "(1.5, -2)"},
      {Value(Vector3{0.0f, 1.0f, 0.0f}), "(0, 1, 0)"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(StringSerializer::SerializeS(c.value), c.expected) << c.value.TypeName();
}

TEST_F(StringSerializerTest, RefusesToWriteKindsWithoutAForm) {
  // Several of these are ordinary integers: signed 8-bit, unsigned 16-bit and unsigned 64-bit have
  // no written form, although their neighbours do. Widening one of them silently would make this
  // test fail.
  const Value values[] = {Value(),
                          Value::NewList(),
                          Value::NewTable(),
                          Value(std::int8_t{1}),
                          Value(std::uint64_t{1}),
                          Value(std::uint16_t{1}),
                          Value(u'x'),
                          Value(Value::IntArray{1, 2}),
                          Value([] {}),
                          Value([](const Value&) {})};
  for (const Value& value : values) {
    // A plain try block is used instead of a throw macro because the message matters too: it must
    // be exactly the full type name of the refused value.
    try {
      (void)StringSerializer::SerializeS(value);
      // Reached only when the call returned normally, which turns a missing exception into a
      // failure that names the kind.
      ADD_FAILURE() << value.FullTypeName() << " was written";
    } catch (const NotImplementedError& error) {
      EXPECT_EQ(std::string(error.what()), std::string(value.FullTypeName()));
    }
  }
  // A refused write reports through the exception alone; nothing is logged as well.
  EXPECT_THAT(ConsoleTexts(), IsEmpty());
}

// --- Reading scalar tokens ---------------------------------------------------------------------------

TEST_F(StringSerializerTest, ScalarTokensEndAtASeparatorAndIdxPassesIt) {
  // The comma is at index 2, so the first read leaves idx at 3, the start of "34". That token has
  // no separator behind it, yet idx still moves one further, as if there had been one.
  int idx = 0;
  EXPECT_EQ(Read<std::int32_t>("12,34", idx), 12);
  EXPECT_EQ(idx, 3);
  EXPECT_EQ(Read<std::int32_t>("12,34", idx), 34);
  EXPECT_EQ(idx, 6);  // the length plus one

  // Every separator ends a token.
  const std::string_view buffer = "1 2;3(4)5";
  // Blank, semicolon and both parentheses each end one number here, so five reads consume the nine
  // characters without an empty token between them.
  idx = 0;
  std::vector<std::int64_t> read;
  for (int i = 0; i < 5; ++i)
    read.push_back(Read<std::int64_t>(buffer, idx));
  EXPECT_THAT(read, ElementsAre(1, 2, 3, 4, 5));
  EXPECT_THAT(ConsoleTexts(), IsEmpty());
}

TEST_F(StringSerializerTest, ReadsEachIntegerKindWithinItsRange) {
  int idx = 0;
  // The values sit on the edges of their types, so a range check that is off by one would log an
  // error and fail the last expectation.
  EXPECT_EQ(Read<std::uint8_t>("255", idx), 255);
  idx = 0;
  EXPECT_EQ(Read<std::int16_t>("-32768", idx), -32768);
  idx = 0;
  EXPECT_EQ(Read<std::uint32_t>("4294967295", idx), 4294967295u);
  idx = 0;
  EXPECT_EQ(Read<std::int32_t>("+17", idx), 17);
  idx = 0;
  // Tab and line break are not separators: they belong to the token and are tolerated around the
  // number. If the tab ended the token, this read would see an empty one.
  EXPECT_EQ(Read<std::int32_t>("\t-2147483648\n", idx), std::numeric_limits<std::int32_t>::min());
  idx = 0;
  EXPECT_EQ(Read<std::int64_t>("-9223372036854775808", idx), std::numeric_limits<std::int64_t>::min());
  idx = 0;
  EXPECT_EQ(Read<std::int64_t>("9223372036854775807", idx), std::numeric_limits<std::int64_t>::max());
  EXPECT_THAT(ConsoleTexts(), IsEmpty());
}

TEST_F(StringSerializerTest, ABadIntegerOrBoolTokenLogsTheKindAndTheTokenAndReadsZero) {
  struct Case {
    std::function<long long(std::string_view, int&)> read;
    std::string token;
    std::string message;
  };
  // The argument serves only for its type. The value starts at 1 so that the expected 0 proves the
  // reader overwrote it, and widening to long long lets one function type hold the readers of all
  // kinds.
  const auto as = [](auto zero) {
    return [](std::string_view buffer, int& idx) -> long long {
      decltype(zero) value = 1;
      StringSerializer::UnSerialize(buffer, idx, value);
      return static_cast<long long>(value);
    };
  };
  // Out-of-range numbers count as bad tokens and do not wrap: 256 as a byte reads 0 because it is
  // refused, with a log, and not because it was cut to 8 bits. "+-1" shows that one sign at most
  // is accepted.
  const Case cases[] = {
      {as(std::uint8_t{}), "256", "byte is invalid, please check it's loading way"},
      {as(std::uint8_t{}), "-1", "byte is invalid, please check it's loading way"},
      {as(std::int16_t{}), "32768", "short is invalid, please check it's loading way"},
      {as(bool{}), "yes", "bool is invalid, please check it's loading way"},
      {as(bool{}), "", "bool is invalid, please check it's loading way"},
      {as(std::uint32_t{}), "4294967296", "uint is invalid, please check it's loading way"},
      {as(std::int32_t{}), "x1", "int is invalid, please check it's loading way"},
      {as(std::int32_t{}), "1.5", "int is invalid, please check it's loading way"},
      {as(std::int32_t{}), "+-1", "int is invalid, please check it's loading way"},
      {as(std::int64_t{}), "9223372036854775808", "long is invalid, please check it's loading way"},
      {as(std::int64_t{}), "99999999999999999999999", "long is invalid, please check it's loading way"},
  };
  for (const Case& c : cases) {
    // Clears the console for each case, since the entry count below must belong to this token
    // alone.
    Platform::Headless::Reset();
    // The tail puts a real separator behind the token. For "256;next" idx must land on 4, where
    // "next" starts, so one bad value does not spoil the position of those after it.
    const std::string buffer = c.token + ";next";
    int idx = 0;
    EXPECT_EQ(c.read(buffer, idx), 0) << c.token;
    EXPECT_EQ(idx, static_cast<int>(c.token.size()) + 1) << c.token;  // still past the token
    const auto entries = Platform::Headless::ConsoleEntries();
    // Integers and bools log two entries, first the kind and then the raw token. The later lines
    // index both, so a wrong count has to stop the test here.
    ASSERT_EQ(entries.size(), 2u) << c.token;
    EXPECT_EQ(entries[0].Text, Line("Error", c.message));
    EXPECT_EQ(entries[1].Text, Line("Error", c.token));
    EXPECT_EQ(entries[0].Level, Platform::ELogLevel::Error);
    EXPECT_EQ(entries[1].Level, Platform::ELogLevel::Error);
  }
}

TEST_F(StringSerializerTest, ReadsBoolsInAnyLetterCase) {
  for (const std::string_view token : {"true", "TRUE", "True", "\ttRuE\r\n"}) {
    int idx = 0;
    bool value = false;
    StringSerializer::UnSerialize(token, idx, value);
    EXPECT_TRUE(value) << token;
  }
  int idx = 0;
  // Read starts from false, so the result alone proves little; the empty console is what shows
  // that the token was accepted.
  EXPECT_FALSE(Read<bool>("fALSE", idx));
  EXPECT_THAT(ConsoleTexts(), IsEmpty());
}

TEST_F(StringSerializerTest, ReadsFloatsAndDoublesInTheInvariantForm) {
  struct Case {
    std::string_view text;
    float expected;
  };
  // Expected values are those of the shortened text, not of the number once written: 12345678 was
  // rounded to 1.234568E+07 and therefore reads as 12345680.
  const Case cases[] = {{"1.5", 1.5f},
                        {"-2", -2.0f},
                        {"1.234568E+07", 12345680.0f},
                        {"1E-05", 0.00001f},
                        {"0.3333333", 0.3333333f},
                        {"Infinity", std::numeric_limits<float>::infinity()},
                        {"-Infinity", -std::numeric_limits<float>::infinity()}};
  for (const Case& c : cases) {
    int idx = 0;
    EXPECT_EQ(Read<float>(c.text, idx), c.expected) << c.text;
  }
  int idx = 0;
  // NaN compares unequal to itself, so it cannot stand in the table above.
  EXPECT_TRUE(std::isnan(Read<float>("NaN", idx)));
  idx = 0;
  EXPECT_EQ(Read<double>("0.333333333333333", idx), 0.333333333333333);
  EXPECT_THAT(ConsoleTexts(), IsEmpty());
}

TEST_F(StringSerializerTest, ADecimalCommaEndsTheFloatToken) {
  // The comma is a separator, so "1,5" is two tokens: 1 and then 5.
  const std::string_view buffer = "1,5";
  // The comma at index 1 moves idx to 2; the second token ends with the buffer at 3 and leaves idx
  // at 4. Nothing is logged, so a number with a decimal comma silently turns into two values and
  // shifts the reads after it.
  int idx = 0;
  EXPECT_EQ(Read<float>(buffer, idx), 1.0f);
  EXPECT_EQ(idx, 2);
  EXPECT_EQ(Read<float>(buffer, idx), 5.0f);
  EXPECT_EQ(idx, 4);
  EXPECT_THAT(ConsoleTexts(), IsEmpty());
}

TEST_F(StringSerializerTest, ABadFloatTokenLogsTheParseLineAndReadsZero) {
  int idx = 0;
  EXPECT_EQ(Read<float>("(5)", idx), 0.0f);  // the token ends at once
  EXPECT_EQ(idx, 1);
  idx = 0;
  // The largest float is about 3.4e38. A number above it is reported and reads as zero, it does
  // not become Infinity.
  EXPECT_EQ(Read<float>("1e39", idx), 0.0f);  // beyond the single range
  idx = 0;
  EXPECT_EQ(Read<double>("abc", idx), 0.0);
  // Floats and doubles log a single line with the token inside the message, unlike the two entries
  // of the integer and bool readers.
  EXPECT_THAT(ConsoleTexts(), ElementsAre(Line("Error", "Unable to Parse float from string: "),
                                          Line("Error", "Unable to Parse float from string: 1e39"),
                                          Line("Error", "Unable to Parse double from string: abc")));
}

TEST_F(StringSerializerTest, AScalarReadOutsideTheBufferIsAnEmptyToken) {
  // Start 4 is where reading the last token of "123" leaves idx, so it stands for a caller that
  // reads one value too many. The int limits require a range check before any arithmetic on idx,
  // as adding to the maximum would overflow.
  for (const int start : {-5, -1, 4, 99, std::numeric_limits<int>::max(), std::numeric_limits<int>::min()}) {
    Platform::Headless::Reset();
    int idx = start;
    EXPECT_EQ(Read<std::int32_t>("123", idx), 0) << start;
    // Whatever the start, idx ends at the length plus one, 3 + 1, so even a negative position is
    // brought to the end of the buffer.
    EXPECT_EQ(idx, 4) << start;
    EXPECT_THAT(ConsoleTexts(), ElementsAre(Line("Error", "int is invalid, please check it's loading way"),
                                            Line("Error", "")));
  }
  // At the very end the token is empty but inside the rules.
  int idx = 3;
  EXPECT_EQ(Read<float>("123", idx), 0.0f);
  EXPECT_EQ(idx, 4);
}

// --- Strings -----------------------------------------------------------------------------------------

TEST_F(StringSerializerTest, StringsRoundTrip) {
  // The last text consists of characters that end a scalar token; inside quotes they are plain
  // text.
  const std::string texts[] = {
      "",
      "plain",
      "a\n\xC3\xA9\"",
      "\b\t\n\f\r\\/\"",
      std::string("nul\0end", 7),
      "\xE2\x82\xAC and \xF0\x9F\x98\x80",  // outside the basic plane through two escapes
      // U+FFFF, U+10000, U+103FF and U+10FFFF: the edges of the planes and of the surrogate halves.
      "\xEF\xBF\xBF \xF0\x90\x80\x80 \xF0\x90\x8F\xBF \xF4\x8F\xBF\xBF",
      "( , ; )",
  };
  for (const std::string& text : texts) {
    const std::string written = StringSerializer::Serialize(text);
    int idx = 0;
    EXPECT_EQ(ReadString(written, idx), text) << written;
    // The position stops right behind the closing quote, without the extra step a scalar read
    // makes at the end of the buffer.
    EXPECT_EQ(idx, static_cast<int>(written.size())) << written;
  }
  EXPECT_THAT(ConsoleTexts(), IsEmpty());
}

TEST_F(StringSerializerTest, ReadsEscapesAsWritten) {
  struct Case {
    std::string_view buffer;
    std::string expected;
  };
  // Dropping an unknown escape removes the backslash and the whole character after it, both bytes
  // of it in the second case. A pair is joined by the reverse of the writer's sum: 0x10000 + 0x3D
  // * 0x400 + 0x200 is U+1F600. The opening character is skipped unchecked, but the end must be a
  // double quote.
  const Case cases[] = {
      {R"("ab\qcd")", "abcd"},     // an unknown escape is dropped
      {"\"a\\\xC3\xA9z\"", "az"},  // also when its character takes two bytes
      {R"("\/\\\"")", "/\\\""},
      {R"("\u00E9\u00e9")", "\xC3\xA9\xC3\xA9"},             // either letter case
      {R"("\uD83D\uDE00")", "\xF0\x9F\x98\x80"},             // a pair forms one character again
      {R"("\ud800\udfff")", "\xF0\x90\x8F\xBF"},             // U+103FF
      {R"("\ud800\udc00")", "\xF0\x90\x80\x80"},             // U+10000
      {R"("\udbff\udfff")", "\xF4\x8F\xBF\xBF"},             // U+10FFFF
      {"\"\xF0\x90\x80\x80 raw\"", "\xF0\x90\x80\x80 raw"},  // a raw U+10000 inside the quotes
      {R"("\ud83d!")", "\xEF\xBF\xBD!"},                     // a lone surrogate is replaced
      {"\"\xC3\xA9 raw\"", "\xC3\xA9 raw"},                  // characters of the buffer as they are
      {"'abc\"", "abc"},                                     // any opening character
  };
  for (const Case& c : cases) {
    int idx = 0;
    EXPECT_EQ(ReadString(c.buffer, idx), c.expected) << c.buffer;
    EXPECT_EQ(idx, static_cast<int>(c.buffer.size())) << c.buffer;
  }
  EXPECT_THAT(ConsoleTexts(), IsEmpty());
}

TEST_F(StringSerializerTest, ReadsStringsOneAfterAnother) {
  const std::string_view buffer = " \t\"one\" \r\n\"two\"";
  // Leading white space is skipped before the opening character. The first quote is at index 2 and
  // its partner at 6, so idx becomes 7, and the second read skips the blank and line break by
  // itself.
  int idx = 0;
  EXPECT_EQ(ReadString(buffer, idx), "one");
  EXPECT_EQ(idx, 7);
  EXPECT_EQ(ReadString(buffer, idx), "two");
  EXPECT_EQ(idx, static_cast<int>(buffer.size()));
}

TEST_F(StringSerializerTest, AStringWithoutItsEndLogsTheBufferAndReadsEmpty) {
  const std::string_view buffers[] = {R"("abc)", R"("abc\)", R"("ab\u12)", "", "   ", "\""};
  for (const std::string_view buffer : buffers) {
    Platform::Headless::Reset();
    int idx = 0;
    EXPECT_EQ(ReadString(buffer, idx), "") << buffer;
    // The rest of the buffer is consumed, so a further read finds nothing there.
    EXPECT_EQ(idx, static_cast<int>(buffer.size())) << buffer;
    EXPECT_THAT(ConsoleTexts(), ElementsAre(Line("Error", "string is invalid, please check it's loading way"),
                                            Line("Error", std::string(buffer))));
  }
  Platform::Headless::Reset();
  // A negative start also logs and reads empty, but leaves idx as it was, unlike the scalar
  // readers, which move it to the length plus one.
  int idx = -3;
  EXPECT_EQ(ReadString(R"("ok")", idx), "");
  EXPECT_EQ(idx, -3);
  EXPECT_EQ(ConsoleTexts().size(), 2u);
}

TEST_F(StringSerializerTest, ANonHexadecimalEscapeFailsTheRead) {
  // A sign or a blank among the four digits is refused too, although common number parsers accept
  // them in front. This case throws, whereas a string that is merely cut short is logged.
  for (const std::string_view buffer : {R"("\u00g0")", R"("\u+123")", R"("\u 123")"}) {
    int idx = 0;
    std::string text;
    EXPECT_THROW(StringSerializer::UnSerializeS(buffer, idx, text), StringSerializerError) << buffer;
  }
}

// --- Vectors, colours and quaternions ----------------------------------------------------------------

TEST_F(StringSerializerTest, ReadsVectorsWithAnySeparatorsAndStopsAfterTheParenthesis) {
  int idx = 0;
  EXPECT_EQ(Read<Vector2>("(1,2)", idx), (Vector2{1.0f, 2.0f}));
  EXPECT_EQ(idx, 5);
  const std::string_view spaced = "( 1 ; 2 ) tail";
  idx = 0;
  EXPECT_EQ(Read<Vector2>(spaced, idx), (Vector2{1.0f, 2.0f}));
  // The closing parenthesis is at index 8, so idx is 9 and the blank before "tail" stays unread.
  EXPECT_EQ(idx, 9);
  // Two forms one after another.
  const std::string_view pair = "(1, 2)(3, 4, 5)";
  idx = 0;
  // The first read must stop at its own parenthesis, leaving idx at 6; going on to the later one
  // would swallow the second vector.
  EXPECT_EQ(Read<Vector2>(pair, idx), (Vector2{1.0f, 2.0f}));
  EXPECT_EQ(Read<Vector3>(pair, idx), (Vector3{3.0f, 4.0f, 5.0f}));
  EXPECT_EQ(idx, static_cast<int>(pair.size()));
  // Without a ")" idx stays after the opening character.
  idx = 0;
  EXPECT_EQ(Read<Vector2>("(7 8", idx), (Vector2{7.0f, 8.0f}));
  EXPECT_EQ(idx, 1);
  EXPECT_THAT(ConsoleTexts(), IsEmpty());
}

TEST_F(StringSerializerTest, ParenthesisedFormsRoundTrip) {
  const Vector2 v2{1.5f, -2.0f};
  const Vector3 v3{1.0f / 3.0f, 12345678.0f, -0.00001f};
  const Color colour{1.0f, 0.5f, 0.0f, 1.0f};
  const Quaternion q{0.1f, 0.2f, 0.3f, 0.9f};
  int idx = 0;
  EXPECT_EQ(Read<Vector2>(StringSerializer::Serialize(v2), idx), v2);
  idx = 0;
  const Vector3 back = Read<Vector3>(StringSerializer::Serialize(v3), idx);
  // Seven digits do not restore 1/3 exactly: 0.3333333 reads as the float just below the original,
  // so this component is compared with a tolerance.
  EXPECT_FLOAT_EQ(back.x, v3.x);
  EXPECT_EQ(back.y, 12345680.0f);  // 7 digits
  EXPECT_EQ(back.z, v3.z);
  idx = 0;
  EXPECT_EQ(Read<Color>(StringSerializer::Serialize(colour), idx), colour);
  idx = 0;
  const std::string written = StringSerializer::Serialize(q);
  EXPECT_EQ(Read<Quaternion>(written, idx), q);  // w read first, as written
  EXPECT_EQ(idx, static_cast<int>(written.size()));
  EXPECT_THAT(ConsoleTexts(), IsEmpty());
}

TEST_F(StringSerializerTest, TooFewComponentsFailTheRead) {
  // Separators in a row do not count as empty components, so "(1 ,;( " still holds one number
  // where two are needed.
  const std::string_view buffers[] = {"(3)", "(", "(1, ", "(1 ,;( "};
  for (const std::string_view buffer : buffers) {
    int idx = 0;
    // Starting from 9, 9 shows that a failed read stores nothing, not even the component it did
    // find. The position, however, has already moved past the opening character.
    Vector2 value{9.0f, 9.0f};
    EXPECT_THROW(StringSerializer::UnSerialize(buffer, idx, value), StringSerializerError) << buffer;
    EXPECT_EQ(value, (Vector2{9.0f, 9.0f})) << buffer;
    EXPECT_EQ(idx, 1) << buffer;
  }
  int idx = 0;
  EXPECT_THROW(Read<Quaternion>("(1, 2, 3)", idx), StringSerializerError);
  idx = 0;
  EXPECT_THROW(Read<Color>("(1, 2, 3)", idx), StringSerializerError);
  // Outside the buffer, which includes its very end at 5, the read throws before it touches idx.
  for (const int start : {-1, 5, std::numeric_limits<int>::max()}) {
    idx = start;
    EXPECT_THROW(Read<Vector3>("(1,2)", idx), StringSerializerError) << start;
    EXPECT_EQ(idx, start);
  }
}

TEST_F(StringSerializerTest, ABadComponentLogsAndReadsZero) {
  int idx = 0;
  // A component that is present but unreadable counts towards the two needed, so the read goes on
  // with zero in its place; only a missing one throws.
  EXPECT_EQ(Read<Vector2>("(a, 2)", idx), (Vector2{0.0f, 2.0f}));
  EXPECT_THAT(ConsoleTexts(), ElementsAre(Line("Error", "Unable to Parse float from string: a")));
}

// --- Objects with their own form -----------------------------------------------------------------------

TEST_F(StringSerializerTest, AnObjectReadsItselfFromTheBuffer) {
  Tally tally;
  int idx = 0;
  // The object is handed the buffer and idx and has to advance idx itself.
  StringSerializer::UnSerialize("#41,x", idx, tally);
  EXPECT_EQ(tally.Count(), 41);
  EXPECT_EQ(idx, 4);  // past the "," that ended its token
}

// --- Reading into a dynamic value ----------------------------------------------------------------------

TEST_F(StringSerializerTest, ReadsIntoAValueByTheKindItHolds) {
  struct Case {
    Value prototype;
    std::string_view buffer;
    Value expected;
  };
  // The prototype gives the kind to read and its content is replaced. The kind is kept, except
  // that an enum becomes a plain 32-bit integer.
  const Case cases[] = {
      {Value(""), R"("a\"b")", Value("a\"b")},
      {Value::StringUtf16(""), R"("x")", Value::StringUtf16("x")},
      {Value(std::uint8_t{0}), "200", Value(std::uint8_t{200})},
      {Value(std::int16_t{0}), "-12", Value(std::int16_t{-12})},
      {Value(false), "TRUE", Value(true)},
      {Value(std::uint32_t{0}), "4000000000", Value(std::uint32_t{4000000000u})},
      {Value(std::int32_t{0}), "-7", Value(std::int32_t{-7})},
      {Value(ESize::Small), "40", Value(std::int32_t{40})},  // an integer, not a member
      {Value(std::int64_t{0}), "9000000000", Value(std::int64_t{9000000000})},
      {Value(0.0f), "0.3333333", Value(0.3333333f)},
      {Value(0.0), "0.333333333333333", Value(0.333333333333333)},
      {Value(Vector2{}), "(1.5, -2)", Value(Vector2{1.5f, -2.0f})},
      {Value(Vector3{}), "(0, 1, 0)", Value(Vector3{0.0f, 1.0f, 0.0f})},
  };
  for (const Case& c : cases) {
    Value value = c.prototype;
    int idx = 0;
    StringSerializer::UnSerializeS(c.buffer, idx, value);
    EXPECT_TRUE(SameTree(value, c.expected)) << c.buffer;
  }
  EXPECT_THAT(ConsoleTexts(), IsEmpty());
}

TEST_F(StringSerializerTest, EveryWrittenValueReadsBackIntoItsKind) {
  // The floats, doubles and vector components are short enough for the 7 or 15 written digits, so
  // they must come back unchanged.
  const Value values[] = {Value(std::uint8_t{255}),
                          Value(std::int16_t{-32768}),
                          Value(false),
                          Value(std::uint32_t{4294967295u}),
                          Value(std::int32_t{-2147483647 - 1}),
                          Value(std::int64_t{-9000000000}),
                          Value(-1.25e-20f),
                          Value(-2.5e300),
                          Value("q\"\\\t\xF0\x9F\x98\x80"),
                          Value(Vector2{-0.5f, 8.0f}),
                          Value(Vector3{1e-5f, 2.0f, 3.5f})};
  for (const Value& original : values) {
    const std::string written = StringSerializer::SerializeS(original);
    // Scalars end at this semicolon, while strings and vectors stop before it, so both ways of
    // ending a read work with the same trailing text.
    const std::string buffer = written + ";";
    Value value = original;
    int idx = 0;
    StringSerializer::UnSerializeS(buffer, idx, value);
    EXPECT_TRUE(SameTree(value, original)) << written;
  }
  EXPECT_THAT(ConsoleTexts(), IsEmpty());
}

TEST_F(StringSerializerTest, ReadingIntoAnEmptyValueLogsAndFails) {
  Value value;
  int idx = 0;
  // With no kind held there is nothing to choose a reader by, so the call logs once and then
  // throws, and the value stays null.
  EXPECT_THROW(StringSerializer::UnSerializeS("1", idx, value), StringSerializerError);
  EXPECT_TRUE(value.IsNull());
  const auto entries = Platform::Headless::ConsoleEntries();
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].Text, Line("Errors", "Serializer::Unserialized - NullReff Passed by ref"));
  EXPECT_EQ(entries[0].Level, Platform::ELogLevel::Error);
}

TEST_F(StringSerializerTest, ReadingIntoAKindWithoutAFormWarnsAndKeepsTheValue) {
  const Value list = Value::NewList();
  Value value = list;
  int idx = 0;
  StringSerializer::UnSerializeS("1", idx, value);
  EXPECT_TRUE(SameTree(value, list));
  EXPECT_EQ(value, list);  // the same list
  // The text is not consumed, so a caller that carries on meets the same characters in its next
  // read.
  EXPECT_EQ(idx, 0);
  const auto entries = Platform::Headless::ConsoleEntries();
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].Text,
            Line("Errors", "Serializer::Unserialized - System.Collections.ArrayList is undefined"));
  EXPECT_EQ(entries[0].Level, Platform::ELogLevel::Warning);
}

// --- Reading by a type -------------------------------------------------------------------------------

TEST_F(StringSerializerTest, ReadsByTheRequestedType) {
  // The spacing follows the ending rules: "True," and "7;" are swallowed with their separators,
  // the two parenthesised forms touch each other, and the tally's token takes the blank behind it,
  // so the last number starts right at "2.5".
  const std::string_view buffer = "True,7;(1, 0.5, 0, 1)(0.9, 0.1, 0.2, 0.3) #5 2.5";
  int idx = 0;
  bool flag = false;
  ESize size = ESize::Small;
  Color colour;
  Quaternion rotation;
  Tally tally;
  float number = 0.0f;
  StringSerializer::UnSerializeS(buffer, idx, flag);
  StringSerializer::UnSerializeS(buffer, idx, size);
  StringSerializer::UnSerializeS(buffer, idx, colour);
  StringSerializer::UnSerializeS(buffer, idx, rotation);
  // The quaternion read stopped directly after its ")". A blank ends a token, so one started here
  // would be empty.
  ++idx;  // the blank before the tally
  StringSerializer::UnSerializeS(buffer, idx, tally);
  StringSerializer::UnSerializeS(buffer, idx, number);
  EXPECT_TRUE(flag);
  // 7 is no member of the enum: the number is stored without a check against the named values.
  EXPECT_EQ(static_cast<int>(size), 7);
  EXPECT_EQ(colour, (Color{1.0f, 0.5f, 0.0f, 1.0f}));
  EXPECT_EQ(rotation, (Quaternion{0.1f, 0.2f, 0.3f, 0.9f}));
  EXPECT_EQ(tally.Count(), 5);
  EXPECT_EQ(number, 2.5f);
  EXPECT_THAT(ConsoleTexts(), IsEmpty());
}

TEST_F(StringSerializerTest, ATypeWithoutAFormWarnsAndGivesADefault) {
  Unreadable unreadable;
  unreadable.payload = 3;
  int idx = 0;
  StringSerializer::UnSerializeS("1", idx, unreadable);
  // The old payload of 3 is replaced by a default object with 7. That differs from an unsupported
  // kind inside a Value, which keeps its content.
  EXPECT_EQ(unreadable.payload, 7);
  EXPECT_EQ(idx, 0);
  // 64-bit integers are not read by type either.
  std::int64_t wide = 5;
  StringSerializer::UnSerializeS("1", idx, wide);
  EXPECT_EQ(wide, 0);
  const auto entries = Platform::Headless::ConsoleEntries();
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].Text, Line("Errors", "Serializer::Unserialized - Tests.Unreadable is undefined"));
  EXPECT_EQ(entries[0].Level, Platform::ELogLevel::Warning);
}

// --- White space ---------------------------------------------------------------------------------------

TEST_F(StringSerializerTest, EatWhitespaceSkipsOnlyBlanksTabsAndLineBreaks) {
  struct Case {
    std::string_view text;
    int start;
    int expected;
  };
  // "a" with start 1 runs to 4, the length, and stops there. A vertical tab is not skipped, and an
  // index outside the text, such as -2 or 7, is left as it is.
  const Case cases[] = {
      {" \t\r\nx ", 0, 4}, {"x  ", 0, 0},  {"a   ", 1, 4}, {"\v", 0, 0},
      {"", 0, 0},          {"  ", -2, -2}, {"  ", 7, 7},
  };
  for (const Case& c : cases) {
    int index = c.start;
    StringSerializer::EatWhitespace(c.text, index);
    EXPECT_EQ(index, c.expected) << c.start;
  }
}

}  // namespace
