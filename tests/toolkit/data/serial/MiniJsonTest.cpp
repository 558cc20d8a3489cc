/*
 * Exercises the JSON encoder and decoder of MiniJson, pinning exact output text, read-back kinds,
 * tolerated input and failure positions. Tests build Value trees with Table and List, turn them
 * into text through Encode or JsonEncode, and compare with literal text or, after decoding, with
 * an expected tree through SameTree. Decode results come in three shapes: a value, an empty
 * optional, or a thrown ParseError for misplaced punctuation. The outcome of the last decode lives
 * in static state on MiniJson, so the success flag, error index and snippet must be read before
 * the next decode overwrites them.
 */
#include "toolkit/data/serial/MiniJson.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math/Vector.h"
#include "tests/support/FreshProcessTest.h"
#include "tests/toolkit/data/DataTestSupport.h"
#include "toolkit/core/base/ClassResets.h"
#include "toolkit/data/serial/StringUtf16.h"

namespace MiniJsonTestTypes {
// Serves as both a value and a key that the encoder has no JSON form for; using either must fail
// the whole encode.
RQ_ENUM(Tests, EDifficulty, int, Easy, Hard)
}  // namespace MiniJsonTestTypes

namespace {

using MiniJsonTestTypes::EDifficulty;
using RQTest::SameTree;
using RQTools::EValueKind;
using RQTools::MiniJson;
using RQTools::Value;
using RQTools::ValueList;
using RQTools::ValueTable;
using ::testing::ElementsAre;

// Lines joined by single line feeds, with none after the last.
std::string Lines(std::initializer_list<std::string_view> lines) {
  std::string text;
  bool first = true;
  for (const std::string_view line : lines) {
    // The flag, not `text.empty()`, decides on the separator, because a first line may itself be
    // empty: `Lines({"", "x"})` must give "\nx", which the layout started at level 2 relies on.
    if (!first) text += '\n';
    first = false;
    text += line;
  }
  return text;
}

// Keeps the order in which the entries are written, which the byte-for-byte layout tests depend
// on.
Value Table(std::initializer_list<ValueTable::Entry> entries) {
  return Value::NewTable(ValueTable(entries));
}

Value List(std::initializer_list<Value> items) {
  return Value::NewList(ValueList(items));
}

// By default lays the text out over several lines from level 0 and, with precision -1, leaves the
// digits uncut. The check is non-fatal, so an encode without a result fails the test but still
// returns a marker that the caller's comparison can print.
std::string Encode(const Value& value, int indentLevel = 0, int decimalPrecision = -1) {
  const std::optional<std::string> text = MiniJson::JsonEncode(value, indentLevel, decimalPrecision);
  EXPECT_TRUE(text.has_value());
  return text.value_or("<no form>");
}

// Adds helpers to the fresh-process fixture, which matters because MiniJson keeps its last decode
// in statics: one test reads them before any decode has run.
class MiniJsonTest : public RQTest::FreshProcessTest {
 protected:
  // Builds a console entry as ConsoleTexts() is expected to hold it. The leading number is fixed
  // text, so an entry with a different number there would not match.
  static std::string Line(const std::string& category, const std::string& message) {
    return "##### 0.00 - " + category + " - " + message;
  }

  // The decoded value; a failed decode fails the test and gives Null.
  static Value Decode(std::string_view json, bool highPrecision = false) {
    const std::optional<Value> value = MiniJson::JsonDecode(json, highPrecision);
    // A non-fatal check, so the `value_or` below still runs and the caller goes on with Null. A
    // ParseError is not caught here and would end the calling test.
    EXPECT_TRUE(value.has_value()) << json;
    // The static flag must agree with the returned optional; a decode that gives a value but
    // leaves the flag false fails here.
    EXPECT_TRUE(MiniJson::LastDecodeSuccessful());
    return value.value_or(Value());
  }

  // A save-like table with every container shape: nested table first, scalars, a list, empties.
  static Value SaveTable() {
    // The values are picked to come back with the kind they were written in: whole numbers are
    // Int, and 0.5f is exact in binary, so it prints as 0.5 and reads back as the same Float. A
    // short or a double here would break the round-trip test, as both return as Float.
    return Table({{"FileRevision", Table({{"Rev", 0}, {"Value", 2}})},
                  {"Volume", 0.5f},
                  {"Name", "Ann"},
                  {"Levels", List({1, 2})},
                  {"Flags", Value::NewTable()},
                  {"Seen", Value::NewList()}});
  }
};

// --- Layout -------------------------------------------------------------------------------------------

TEST_F(MiniJsonTest, FileRevisionTableIsSevenLines) {
  const Value save = Table({{"FileRevision", Table({{"Rev", 0}, {"Value", 2}})}});
  // A container value starts on the line below its key, at the key's own indentation, while a
  // scalar stays on the key's line. The blank after a comma comes before the line break, so
  // `"Rev":0, ` ends in a space and the last member does not.
  EXPECT_EQ(Encode(save),
            Lines({"{", "\t\"FileRevision\":", "\t{", "\t\t\"Rev\":0, ", "\t\t\"Value\":2", "\t}", "}"}));
}

TEST_F(MiniJsonTest, SaveTableAtLevelZeroByteForByte) {
  // The empty containers show that the break after the opening bracket and the one before the
  // closing bracket are written even with nothing between them, which leaves one wholly empty line
  // without tabs.
  EXPECT_EQ(Encode(SaveTable()), Lines({"{",
                                        "\t\"FileRevision\":",
                                        "\t{",
                                        "\t\t\"Rev\":0, ",
                                        "\t\t\"Value\":2",
                                        "\t}, ",
                                        "\t\"Volume\":0.5, ",
                                        "\t\"Name\":\"Ann\", ",
                                        "\t\"Levels\":",
                                        "\t[",
                                        "\t\t1, ",
                                        "\t\t2",
                                        "\t], ",
                                        "\t\"Flags\":",
                                        "\t{",
                                        "",
                                        "\t}, ",
                                        "\t\"Seen\":",
                                        "\t[",
                                        "",
                                        "\t]",
                                        "}"}));
}

TEST_F(MiniJsonTest, CompactFormKeepsTheBlankAfterEachComma) {
  // Level -1 drops the line breaks and tabs but not the blank that follows a comma, so the two
  // layouts differ only in that whitespace.
  EXPECT_EQ(
      Encode(SaveTable(), -1),
      "{\"FileRevision\":{\"Rev\":0, \"Value\":2}, \"Volume\":0.5, \"Name\":\"Ann\", \"Levels\":[1, 2], "
      "\"Flags\":{}, \"Seen\":[]}");
  // Any level below zero is the compact form.
  EXPECT_EQ(Encode(SaveTable(), -7), Encode(SaveTable(), -1));
}

TEST_F(MiniJsonTest, EmptyContainersAndNestingInLists) {
  // Two breaks and no members give "{\n\n}"; below level zero both breaks vanish and "{}" remains.
  EXPECT_EQ(Encode(Value::NewTable()), "{\n\n}");
  EXPECT_EQ(Encode(Value::NewList()), "[\n\n]");
  EXPECT_EQ(Encode(Value::NewTable(), -1), "{}");
  EXPECT_EQ(Encode(Value::NewList(), -1), "[]");
  // A nested object in a list sits below a line holding only the element's tabs.
  EXPECT_EQ(Encode(List({Table({{"a", 1}}), 2})),
            Lines({"[", "\t", "\t{", "\t\t\"a\":1", "\t}, ", "\t2", "]"}));
  // Started deeper, the text opens with a line break and the level's tabs.
  EXPECT_EQ(Encode(List({true}), 2), Lines({"", "\t\t[", "\t\t\ttrue", "\t\t]"}));
}

TEST_F(MiniJsonTest, TableOrderIsInsertionOrderAndKeysAreWrittenCompact) {
  // The integer key is written without quotes, as `7:"seven"`. That is what lets the decoder give
  // back an integer key instead of the string "7", so the tree matches again.
  const Value table = Table({{"z", 1}, {"a", 2}, {7, "seven"}});
  EXPECT_EQ(Encode(table, -1), "{\"z\":1, \"a\":2, 7:\"seven\"}");
  const Value back = Decode(Encode(table));
  EXPECT_TRUE(SameTree(back, table));
}

// --- Scalars ------------------------------------------------------------------------------------------

struct ScalarCase {
  // Only labels a failed comparison, since several cases share the same expected text, such as
  // "null".
  const char* name;
  Value value;
  const char* text;
};

TEST_F(MiniJsonTest, ScalarForms) {
  // Int and byte values are written bare, while the other integer kinds go out as decimals, so a
  // long 5 becomes "5.0". Decimals carry at most 15 significant digits, and a float is widened to
  // double first, which is why 0.1f shows 0.100000001490116. A whole mantissa gets ".0", exponents
  // have at least two digits, negative zero loses its sign, and NaN and the infinities become
  // null.
  const std::vector<ScalarCase> cases = {
      {"null", Value(), "null"},
      {"true", Value(true), "true"},
      {"false", Value(false), "false"},
      {"int", Value(1), "1"},
      {"negative int", Value(-3), "-3"},
      {"int min", Value(std::numeric_limits<std::int32_t>::min()), "-2147483648"},
      {"byte", Value(std::uint8_t{7}), "7"},
      {"float one", Value(1.0f), "1.0"},
      {"float quarter", Value(0.25f), "0.25"},
      {"float tenth, widened", Value(0.1f), "0.100000001490116"},
      {"double three", Value(3.0), "3.0"},
      {"double half", Value(0.5), "0.5"},
      {"negative zero", Value(-0.0), "0.0"},
      {"long", Value(std::int64_t{5}), "5.0"},
      {"long min", Value(std::numeric_limits<std::int64_t>::min()), "-9.22337203685478E+18"},
      {"ulong max", Value(std::numeric_limits<std::uint64_t>::max()), "1.84467440737096E+19"},
      {"sbyte", Value(std::int8_t{-4}), "-4.0"},
      {"short", Value(std::int16_t{300}), "300.0"},
      {"ushort", Value(std::uint16_t{65535}), "65535.0"},
      {"uint", Value(std::uint32_t{4000000000u}), "4000000000.0"},
      {"large double", Value(1e20), "1.0E+20"},
      {"large float, widened", Value(1e20f), "1.00000002004088E+20"},
      {"small double", Value(1e-5), "1.0E-05"},
      {"exponent with digits", Value(1.5e20), "1.5E+20"},
      {"float nan", Value(std::numeric_limits<float>::quiet_NaN()), "null"},
      {"double nan", Value(std::numeric_limits<double>::quiet_NaN()), "null"},
      {"float infinity", Value(std::numeric_limits<float>::infinity()), "null"},
      {"double -infinity", Value(-std::numeric_limits<double>::infinity()), "null"},
  };
  for (const ScalarCase& c : cases)
    EXPECT_EQ(Encode(c.value), c.text) << c.name;
}

TEST_F(MiniJsonTest, DecimalPrecisionCutsOnlyNumberDigits) {
  struct PrecisionCase {
    Value value;
    int precision;
    const char* text;
  };
  // Digits are cut, not rounded: the nested 2.71828 below becomes 2.71 at precision 2, where
  // rounding would give 2.72. A negative precision cuts nothing, precision 0 still leaves one
  // decimal as "12.0", and zeros are not trimmed, so 0.1f at 3 stays "0.100".
  const std::vector<PrecisionCase> cases = {
      {Value(12.345), 1, "12.3"},
      {Value(12.345), 0, "12.0"},
      {Value(12.345), 5, "12.345"},
      {Value(12.345), -1, "12.345"},
      {Value(3.0), 0, "3.0"},
      {Value(0.1f), 3, "0.100"},
      {Value(1.23456e20), 2, "1.23E+20"},  // the exponent survives the cut
      {Value(12), 0, "12"},                // integers have no decimals to cut
  };
  for (const PrecisionCase& c : cases)
    EXPECT_EQ(Encode(c.value, 0, c.precision), c.text) << c.value.ToString() << " p=" << c.precision;
  // The precision reaches numbers nested anywhere.
  EXPECT_EQ(Encode(List({Table({{"x", 2.71828}})}), -1, 2), "[{\"x\":2.71}]");
}

// --- Strings ------------------------------------------------------------------------------------------

TEST_F(MiniJsonTest, StringEscapesByUtf16CodeUnit) {
  struct StringCase {
    Value value;
    const char* text;
  };
  const std::vector<StringCase> cases = {
      {Value("plain / text ~"), "\"plain / text ~\""},
      {Value("say \"hi\""), "\"say \\\"hi\\\"\""},
      {Value("back\\slash"), "\"back\\\\slash\""},
      {Value("\b\t\n\f\r"), "\"\\b\\t\\n\\f\\r\""},
      {Value(std::string("\x0b\x01\x1f\x7f", 4)), "\"\\u000b\\u0001\\u001f\\u007f\""},
      {Value(std::string("a\0b", 3)), "\"a\\u0000b\""},
      {Value("caf\u00e9"), "\"caf\\u00e9\""},
      {Value("\u00ff\uabcd"), "\"\\u00ff\\uabcd\""},  // lowercase digits
      {Value("\U0001F600"), "\"\\ud83d\\ude00\""},    // both halves of the pair
      // The edges of the planes: the last basic unit, the first and last pairs of a high half, the last
      // character of all.
      {Value("\uFFFF"), "\"\\uffff\""},
      {Value("\U00010000"), "\"\\ud800\\udc00\""},
      {Value("\U000103FF"), "\"\\ud800\\udfff\""},
      {Value("\U0010FFFF"), "\"\\udbff\\udfff\""},
      {Value::StringUtf16("wide \u00e9"), "\"wide \\u00e9\""},
      {Value(u'\u00e9'), "\"\\u00e9\""},
      {Value(u'"'), "\"\\\"\""},
      {Value(""), "\"\""},
  };
  for (const StringCase& c : cases)
    EXPECT_EQ(Encode(c.value), c.text) << c.value.ToString();
}

TEST_F(MiniJsonTest, StringEscapesAreDecoded) {
  struct DecodeCase {
    const char* json;
    std::string text;
  };
  // Reading is looser than writing: uppercase digits, an escaped slash, raw UTF-8 and a raw tab
  // inside a string are accepted, though the encoder produces none of them.
  const std::vector<DecodeCase> cases = {
      {"\"caf\\u00e9\"", "caf\u00e9"},
      {"\"\\u00C9\"", "\u00c9"},               // uppercase digits too
      {"\"\\ud83d\\ude00!\"", "\U0001F600!"},  // a pair combines into one character
      {"\"\\ud800\\udc00\"", "\U00010000"},
      {"\"\\ud800\\udfff\"", "\U000103FF"},
      {"\"\\uDBFF\\uDFFF\"", "\U0010FFFF"},
      {"\"\\uffff\"", "\uFFFF"},
      {"\"raw \U00010000\U0010FFFF\"", "raw \U00010000\U0010FFFF"},  // raw UTF-8 of four bytes
      {"\"\\ud83dx\"", "\xEF\xBF\xBDx"},                             // a lone half becomes U+FFFD
      {"\"\\u0000\"", std::string("\0", 1)},
      {"\"a\\tb\\nc\\rd\\be\\ff\"", "a\tb\nc\rd\be\ff"},
      {"\"\\\"\\\\\\/\"", "\"\\/"},
      {"\"a\\qb\"", "ab"},  // an unknown escape is dropped with its character
      {"\"raw \u00e9 and\ttab\"", "raw \u00e9 and\ttab"},
  };
  for (const DecodeCase& c : cases) {
    const Value value = Decode(c.json);
    // Fatal, so that AsString() is not asked of a value of another kind.
    ASSERT_EQ(value.Kind(), EValueKind::String) << c.json;
    EXPECT_EQ(value.AsString(), c.text) << c.json;
  }
}

// --- Round trips --------------------------------------------------------------------------------------

TEST_F(MiniJsonTest, EveryKindRoundTripsToItsReadKind) {
  struct RoundTripCase {
    const char* name;
    Value written;
    Value read;  // what comes back: whole 32-bit numbers as Int, every other number as Float
  };
  // The zero character is appended as a separate string because construction from the literal
  // would stop at an embedded zero and silently drop it.
  const std::string awkward = std::string("q\"\\/\b\t\n\f\r\x0b\x7f\u00e9\U0001F600") + std::string(1, '\0');
  // The read kind follows from the written text. An sbyte -5 is written "-5.0", so the decimal
  // point makes it a Float, while a byte 200 is written "200" and becomes an Int. The long 1 << 40
  // is 1099511627776, a power of two that a float holds exactly. Typed arrays come back as plain
  // lists and a char as a one-character string.
  const std::vector<RoundTripCase> cases = {
      {"null", Value(), Value()},
      {"bool", Value(true), Value(true)},
      {"int", Value(-123456), Value(-123456)},
      {"int max", Value(std::numeric_limits<std::int32_t>::max()),
       Value(std::numeric_limits<std::int32_t>::max())},
      {"byte", Value(std::uint8_t{200}), Value(200)},
      {"sbyte", Value(std::int8_t{-5}), Value(-5.0f)},
      {"short", Value(std::int16_t{-300}), Value(-300.0f)},
      {"ushort", Value(std::uint16_t{60000}), Value(60000.0f)},
      {"uint", Value(std::uint32_t{7}), Value(7.0f)},
      {"long", Value(std::int64_t{5}), Value(5.0f)},
      {"long beyond 32 bits", Value(std::int64_t{1} << 40), Value(static_cast<float>(std::int64_t{1} << 40))},
      {"ulong", Value(std::uint64_t{9}), Value(9.0f)},
      {"float", Value(0.1f), Value(0.1f)},
      {"float max", Value(std::numeric_limits<float>::max()), Value(std::numeric_limits<float>::max())},
      {"float tiny", Value(1.5e-30f), Value(1.5e-30f)},
      {"large float", Value(1e20f), Value(1e20f)},
      {"negative float", Value(-2.75f), Value(-2.75f)},
      {"double", Value(2.5), Value(2.5f)},
      {"nan", Value(std::numeric_limits<float>::quiet_NaN()), Value()},
      {"char", Value(u'x'), Value("x")},
      {"string", Value(awkward), Value(awkward)},
      {"plane edges", Value("\uFFFF\U00010000\U000103FF\U0010FFFF"),
       Value("\uFFFF\U00010000\U000103FF\U0010FFFF")},
      {"utf16 string", Value::StringUtf16("\u00e9t\u00e9"), Value("\u00e9t\u00e9")},
      {"byte array", Value(Value::ByteArray{0, 255}), List({0, 255})},
      {"int array", Value(Value::IntArray{-1, 2}), List({-1, 2})},
      {"float array", Value(Value::FloatArray{0.5f, 3.0f}), List({0.5f, 3.0f})},
      {"empty array", Value(Value::IntArray{}), Value::NewList()},
      {"list with null", List({1, Value(), "a"}), List({1, Value(), "a"})},
      {"table with null", Table({{"a", Value()}, {"b", 1}}), Table({{"a", Value()}, {"b", 1}})},
      {"nested", Table({{"l", List({Table({}), List({})})}, {"t", Table({{"x", false}})}}),
       Table({{"l", List({Table({}), List({})})}, {"t", Table({{"x", false}})}})},
  };
  for (const RoundTripCase& c : cases) {
    // Level 0 gives the indented layout, -1 the compact one, and 3 a text that opens with a line
    // break and tabs, which the decoder has to skip before the first token.
    for (const int level : {0, -1, 3}) {
      const std::optional<std::string> text = MiniJson::JsonEncode(c.written, level, -1);
      // Fatal checks here and after the decode guard the dereferences that follow them.
      ASSERT_TRUE(text.has_value()) << c.name;
      const std::optional<Value> back = MiniJson::JsonDecode(*text);
      ASSERT_TRUE(back.has_value()) << c.name << ": " << *text;
      EXPECT_TRUE(SameTree(*back, c.read)) << c.name << " at level " << level << ": " << *text;
    }
  }
}

TEST_F(MiniJsonTest, HighPrecisionReadsDecimalsAsDoubles) {
  // The flag changes only numbers with a decimal point: 0.1 and 1e20 come back as doubles, while 2
  // is still an Int. The second check reads 0.1 without the flag and gets the nearest float.
  const Value back = Decode(Encode(List({0.1, 1e20, 2})), true);
  EXPECT_TRUE(SameTree(back, List({0.1, 1e20, 2})));
  EXPECT_TRUE(SameTree(Decode("[0.1]"), List({0.1f})));
}

TEST_F(MiniJsonTest, SaveTableRoundTrips) {
  const Value save = SaveTable();
  EXPECT_TRUE(SameTree(Decode(Encode(save)), save));
  // A value that could not be read would be logged and replaced by a default, so an empty console
  // shows that no number took that path.
  EXPECT_TRUE(ConsoleTexts().empty());
}

// --- Reading ------------------------------------------------------------------------------------------

TEST_F(MiniJsonTest, ReadsValuesWithTheirNumberTyping) {
  // Kinds come from the text alone: no point means an integer, a point means a Float.
  EXPECT_TRUE(SameTree(Decode("[1, 2.5, true, \"a\"]"), List({1, 2.5f, true, "a"})));
  // The pairs straddle the 32-bit limits. 2147483647 is the largest Int, and one more is read as a
  // 64-bit integer instead of wrapping; -2147483648 and -2147483649 do the same at the lower end.
  // Encoded 64-bit values don't reach this path, because they are written with ".0".
  EXPECT_TRUE(SameTree(Decode("[2147483647, 2147483648, -2147483649, -2147483648]"),
                       List({std::numeric_limits<std::int32_t>::max(), std::int64_t{2147483648},
                             std::int64_t{-2147483649}, std::numeric_limits<std::int32_t>::min()})));
  EXPECT_TRUE(SameTree(Decode("[1.0E+20, -0.5e-1, 3.]"), List({1e20f, -0.05f, 3.0f})));
  EXPECT_TRUE(ConsoleTexts().empty());
}

TEST_F(MiniJsonTest, AByteOrderMarkAtTheStartIsSkipped) {
  // A save edited and written back with a UTF-8 byte-order mark still reads; elsewhere the mark is
  // no token, and a failure's position still counts it as one unit.
  EXPECT_TRUE(SameTree(Decode("\xEF\xBB\xBF{\"a\":1}"), Table({{"a", 1}})));
  // Ordinary whitespace may still follow the mark.
  EXPECT_TRUE(SameTree(Decode("\xEF\xBB\xBF  [2]"), List({2})));
  EXPECT_FALSE(MiniJson::JsonDecode(" \xEF\xBB\xBF[2]").has_value());
  // The literal is split because a hexadecimal escape takes as many hex digits as follow it:
  // written together, the 2 would become part of `\xBF`.
  EXPECT_FALSE(MiniJson::JsonDecode("[\xEF\xBB\xBF" "2]").has_value());
  EXPECT_FALSE(MiniJson::JsonDecode("\xEF\xBB\xBF{\"a\" 1}").has_value());
  // The mark is position 0, the brace 1, the quoted key 2 to 4 and the blank 5, so the digit found
  // in place of the colon is at 6. Without the mark the same text fails at 5.
  EXPECT_EQ(MiniJson::GetLastErrorIndex(), 6);
  EXPECT_FALSE(MiniJson::JsonDecode("\xEF\xBB\xBF").has_value());
  // With nothing behind the mark, the position reached is just past it.
  EXPECT_EQ(MiniJson::GetLastErrorIndex(), 1);
}

TEST_F(MiniJsonTest, UnreadableNumbersLogAndGiveTheirDefault) {
  // A number that can't be read does not fail the decode; it is logged and replaced.
  // 99999999999999999999 is beyond 64 bits, and 1e5 has no point and so is tried as an integer:
  // both give Int -1. 1.2.3 has points and gives the Float default 0.
  EXPECT_TRUE(SameTree(Decode("[99999999999999999999, 1e5, 1.2.3]"), List({-1, -1, 0.0f})));
  // Requires exactly these entries in reading order, so an additional or repeated log line fails
  // too.
  EXPECT_THAT(
      ConsoleTexts(),
      ElementsAre(Line("Error", "MiniJson.ParseNumber() failed - Unable to read: 99999999999999999999"),
                  Line("Error", "MiniJson.ParseNumber() failed - Unable to read: 1e5"),
                  Line("Error", "Unable to Parse float from string: 1.2.3")));
}

TEST_F(MiniJsonTest, LiteralNullIsAValueInsideContainers) {
  const Value object = Decode("{\"a\": null}");
  ASSERT_EQ(object.Kind(), EValueKind::Table);
  // Contains() is checked first because a null result from Get() alone would not prove that the
  // key was stored.
  ASSERT_TRUE(object.AsTable()->Contains("a"));
  EXPECT_TRUE(object.AsTable()->Get("a").IsNull());

  EXPECT_TRUE(SameTree(Decode("[null, null]"), List({Value(), Value()})));

  // The whole text being null is a successful read of Null, unlike a failure.
  const std::optional<Value> top = MiniJson::JsonDecode(" null ");
  ASSERT_TRUE(top.has_value());
  EXPECT_TRUE(top->IsNull());
  EXPECT_TRUE(MiniJson::LastDecodeSuccessful());
}

TEST_F(MiniJsonTest, LenientSeparatorsAndRepeatedKeys) {
  struct LenientCase {
    const char* json;
    Value value;
  };
  // Commas may be missing, doubled or trailing, and keys may be numbers or booleans. A repeated
  // key keeps its first place and takes the last value, so in the nine-member object `b` stays
  // second with 0. Reading stops once the outermost value is complete, which is why text after it,
  // even the x in "truex", is ignored.
  const std::vector<LenientCase> cases = {
      {"{\"a\":1,}", Table({{"a", 1}})},
      {"{\"a\":1 \"b\":2}", Table({{"a", 1}, {"b", 2}})},
      {"{,,\"a\":1,,,}", Table({{"a", 1}})},
      {"[1 2,,3,]", List({1, 2, 3})},
      {"{\"a\":1, \"a\":2}", Table({{"a", 2}})},
      {"{\"a\":1, \"b\":2, \"c\":3, \"d\":4, \"e\":5, \"f\":6, \"g\":7, \"h\":8, \"i\":9, \"b\":0}",
       Table({{"a", 1}, {"b", 0}, {"c", 3}, {"d", 4}, {"e", 5}, {"f", 6}, {"g", 7}, {"h", 8}, {"i", 9}})},
      {"{1:\"x\", true:2}", Table({{1, "x"}, {true, 2}})},
      {" \r\n\t[ \r\n\t1 \r\n\t] trailing garbage", List({1})},
      {"\"a\"\"b\"", Value("a")},
      {"truex", Value(true)},
  };
  for (const LenientCase& c : cases)
    EXPECT_TRUE(SameTree(Decode(c.json), c.value)) << c.json;
}

// --- Large tables ---------------------------------------------------------------------------------------

// The members of a large table: "k<i>" (escaped or not) to i, with lists of every short length among
// them; `repeatEvery` > 0 repeats an earlier key that often, which keeps its first place and takes
// the last value.
struct LargeTable {
  std::string json;
  Value expected;
};

// Builds the text and the expected tree in the same loop, the tree through plain Set() calls, so
// the decoder is compared with a table filled without it.
LargeTable MakeLargeTable(int count, int repeatEvery, bool escapedKeys) {
  LargeTable out;
  auto expected = std::make_shared<ValueTable>();
  out.json = "{";
  for (int i = 0; i < count; ++i) {
    const bool repeat = repeatEvery > 0 && i > 0 && i % repeatEvery == 0;
    // With repeatEvery 9, step 9 writes key k4 again: the key stays in fifth place and its value
    // turns from 4 into 9. No k9 is written at that step.
    const int keyNumber = repeat ? i / 2 : i;
    const std::string key = "k" + std::to_string(keyNumber);
    const std::string keyText = escapedKeys ? "\\u006b" + std::to_string(keyNumber) : key;
    if (i > 0) out.json += ", \n\t";
    out.json += "\"" + keyText + "\": ";
    // Every seventh member from the fourth on is a list of i % 13 items: three at i = 3, ten at i
    // = 10, and none at i = 52.
    if (i % 7 == 3) {
      auto list = std::make_shared<ValueList>();
      out.json += "[";
      for (int k = 0; k < i % 13; ++k) {
        out.json += (k > 0 ? ", " : "") + std::to_string(k);
        list->Add(k);
      }
      out.json += "]";
      // Set() with a key already present must replace the value in place, as the decoder does for
      // repeated keys.
      expected->Set(key, list);
    } else {
      out.json += std::to_string(i);
      expected->Set(key, i);
    }
  }
  // The brace has to stay the last character, since one test overwrites it with a comma to append
  // more members.
  out.json += "}";
  out.expected = expected;
  return out;
}

// Every key of `table` is found with its value (the index agrees with the entries).
::testing::AssertionResult EveryKeyFound(const Value& value) {
  const ValueTable* table = value.TryGetTable();
  if (table == nullptr) return ::testing::AssertionFailure() << "no table";
  for (const ValueTable::Entry& entry : *table) {
    const Value* found = table->Find(entry.key);
    // Compares addresses, not values: a lookup that lands on another entry holding an equal value
    // would otherwise pass.
    if (found == nullptr || found != &entry.value)
      return ::testing::AssertionFailure() << "key " << entry.key.ToString() << " not found at its entry";
  }
  // The generated keys are "k" and a number, so this name can't collide with one of them. It shows
  // that a lookup also ends properly on a miss.
  if (table->Find("absent") != nullptr) return ::testing::AssertionFailure() << "an absent key found";
  return ::testing::AssertionSuccess();
}

// Large tables read the same whether outermost (their room estimated from the text left as they
// grow), nested, or followed by as much text again (where the estimate counts text that is no
// member of theirs), with plain, escaped and repeated keys, on both sides of the table's scan
// limit and of each step of its growth.
TEST_F(MiniJsonTest, LargeTablesReadAsTheirMembersSetOneByOne) {
  const int limit = static_cast<int>(ValueTable::c_LinearLimit);
  // The counts sit on both sides of the linear limit and around powers of two, with 5000 as a
  // table that must grow many times. The first four follow the constant, so they move along if the
  // limit changes.
  for (const int count : {limit - 1, limit, limit + 1, limit + 2, 16, 17, 63, 64, 65, 127, 128, 129, 256, 257, 5000}) {
    for (const int repeatEvery : {0, 9}) {
      for (const bool escaped : {false, true}) {
        SCOPED_TRACE(std::to_string(count) + " members, repeats every " + std::to_string(repeatEvery) +
                     (escaped ? ", escaped keys" : ""));
        const LargeTable large = MakeLargeTable(count, repeatEvery, escaped);
        // The same text is read in three settings: alone, as a member of a small object, and twice
        // in a row, where the first copy is followed by as much text again.
        const Value outer = Decode(large.json);
        EXPECT_TRUE(SameTree(outer, large.expected));
        EXPECT_TRUE(EveryKeyFound(outer));
        const Value nested = Decode("{\"a\": 1, \"in\": " + large.json + "}");
        // Fatal, because the next line goes through AsTable().
        ASSERT_TRUE(nested.TryGetTable() != nullptr);
        const Value inner = nested.AsTable()->Get("in");
        EXPECT_TRUE(SameTree(inner, large.expected));
        EXPECT_TRUE(EveryKeyFound(inner));
        const Value followed = Decode("{\"in\": " + large.json + ", \"after\": " + large.json + "}");
        ASSERT_TRUE(followed.TryGetTable() != nullptr);
        for (const char* name : {"in", "after"}) {
          const Value part = followed.AsTable()->Get(name);
          EXPECT_TRUE(SameTree(part, large.expected));
          EXPECT_TRUE(EveryKeyFound(part));
        }
      }
    }
  }
}

// A key of another kind after many string keys, and a text whose first members are no sample of the
// rest (a long member after many short ones) still read as set one by one.
TEST_F(MiniJsonTest, LargeTablesWithOtherKeysOrUnevenMembers) {
  LargeTable large = MakeLargeTable(300, 0, false);
  // Turns the closing brace into a comma so that the object continues with the appended members;
  // the text appended next brings its own brace.
  large.json.back() = ',';
  large.json += " 7: \"seven\", true: 1}";
  large.expected.AsTable()->Set(7, "seven");
  large.expected.AsTable()->Set(true, 1);
  const Value mixed = Decode(large.json);
  EXPECT_TRUE(SameTree(mixed, large.expected));
  EXPECT_TRUE(EveryKeyFound(mixed));

  const std::string longText(200000, 'x');
  // The long member comes after few members in one run and after many in the other, so a size
  // estimated from the short members is wrong at two stages of growth.
  for (const int count : {9, 300}) {
    SCOPED_TRACE(count);
    LargeTable uneven = MakeLargeTable(count, 0, false);
    uneven.json.back() = ',';
    uneven.json += " \"long\": \"" + longText + "\", \"after\": 2}";
    uneven.expected.AsTable()->Set("long", longText);
    uneven.expected.AsTable()->Set("after", 2);
    const Value read = Decode(uneven.json);
    EXPECT_TRUE(SameTree(read, uneven.expected));
    EXPECT_TRUE(EveryKeyFound(read));
  }
}

// A failure anywhere in a large outermost table gives nothing, with the position of the fault.
TEST_F(MiniJsonTest, AFailureInALargeTableGivesNothing) {
  const LargeTable large = MakeLargeTable(3000, 0, false);
  for (const std::size_t near : {std::size_t{200}, large.json.size() / 2, large.json.size() - 30}) {
    // Only a key is followed by ": " in this text, so the search lands on a member's value. The
    // offset of 30 is tight: the last member, k2999, holds a nine-item list of 27 characters, and
    // with the closing brace its ": " starts exactly 30 from the end. A smaller offset would find
    // nothing.
    const std::size_t at = large.json.find(": ", near) + 2;  // where a member's value starts
    SCOPED_TRACE(at);
    std::string broken = large.json;
    // No value starts with this character, so the decoder must stop right on it. The text is plain
    // ASCII, which makes the byte offset equal to the character position reported.
    broken.insert(at, "@");
    EXPECT_FALSE(MiniJson::JsonDecode(broken).has_value());
    EXPECT_FALSE(MiniJson::LastDecodeSuccessful());
    EXPECT_GE(MiniJson::GetLastErrorIndex(), 0);
    EXPECT_EQ(MiniJson::GetLastErrorIndex(), static_cast<int>(at));
    // Ends the text between a key's colon and its value, leaving the object unfinished.
    const std::string cut = large.json.substr(0, at);
    EXPECT_FALSE(MiniJson::JsonDecode(cut).has_value());
  }
  // After the failures the unbroken text must still read in full, so nothing of a failed decode
  // may linger.
  EXPECT_TRUE(SameTree(Decode(large.json), large.expected));
}

struct FailureCase {
  const char* json;
  int errorIndex;
};

TEST_F(MiniJsonTest, MalformedTextGivesNothingAndThePositionReached) {
  const std::vector<FailureCase> cases = {
      {"", 0},
      {"   ", 3},
      {"{", 1},
      {"[1, 2", 5},
      {"{\"a\" 1}", 5},    // no colon
      {"{\"a\":1", 6},     // no close
      {"{null:1}", 5},     // a null key
      {"\"abc", 4},        // no closing quote
      {"\"a\\", 3},        // an escape cut off
      {"\"\\u12\"", 3},    // fewer than four characters after \u
      {"\"\\u12zz\"", 5},  // not hexadecimal
      {"tru", 0},
      {"nul", 0},
      {"fals", 0},
      {"@", 0},
      {"[1, tru]", 4},
      {"[+5]", 1},  // a number starts with "-" or a digit
      {"{\"a\":[1, {\"b\":x}]}", 14},
  };
  for (const FailureCase& c : cases) {
    MiniJson::JsonDecode("[1]");  // a success in between: the statics must be overwritten
    EXPECT_FALSE(MiniJson::JsonDecode(c.json).has_value()) << c.json;
    EXPECT_FALSE(MiniJson::LastDecodeSuccessful()) << c.json;
    EXPECT_EQ(MiniJson::GetLastErrorIndex(), c.errorIndex) << c.json;
  }
}

TEST_F(MiniJsonTest, EveryTruncationOfASaveFailsCleanly) {
  const std::string text = Encode(SaveTable());
  // The text is one object whose brace closes at the very last character, so every shorter prefix
  // is incomplete, the empty one included.
  for (std::size_t length = 0; length < text.size(); ++length) {
    const std::string cut = text.substr(0, length);
    EXPECT_FALSE(MiniJson::JsonDecode(cut).has_value()) << length;
    EXPECT_GE(MiniJson::GetLastErrorIndex(), 0);
    // The index counts characters and the length counts bytes; they can be compared because this
    // text is ASCII.
    EXPECT_LE(MiniJson::GetLastErrorIndex(), static_cast<int>(length));
  }
  EXPECT_TRUE(MiniJson::JsonDecode(text).has_value());
}

TEST_F(MiniJsonTest, GarbageNeverCrashes) {
  // Bytes of every value, ill-formed UTF-8 included, in a fixed pseudo-random mix.
  std::uint32_t state = 12345;
  // Mostly characters with a meaning in JSON, so that random texts get past the first token. The
  // bytes at the end can form a valid two-byte character, a lone 0xFF or an encoded surrogate
  // half, depending on how they fall.
  const std::string alphabet = "{}[]:,\"\\u0123456789abcdefEe+-.tnrl \t\n\xC3\xA9\xFF\xED\xA0\x80";
  for (int round = 0; round < 2000; ++round) {
    std::string text;
    const int length = static_cast<int>(state % 40);
    for (int i = 0; i < length; ++i) {
      state = state * 1103515245u + 12345u;
      // Takes the upper bits because the low bits of such a generator repeat after short periods.
      // The unsigned state wraps by definition, so the sequence is the same on each run and a
      // failing text can be reproduced.
      text += alphabet[(state >> 16) % alphabet.size()];
    }
    state = state * 1103515245u + 12345u;
    // A value, an empty result and a ParseError are all acceptable here; the flag has to agree
    // with whichever came. The snippet is then fetched too, so that it is tried with whatever
    // position the text left behind.
    try {
      const std::optional<Value> value = MiniJson::JsonDecode(text);
      EXPECT_EQ(value.has_value(), MiniJson::LastDecodeSuccessful());
      if (value) {
        // Whatever was read writes again, unless it holds a key without a form (none can be read).
        EXPECT_TRUE(MiniJson::JsonEncode(*value, 0, -1).has_value()) << text;
      }
    } catch (const MiniJson::ParseError&) {
      EXPECT_FALSE(MiniJson::LastDecodeSuccessful());
    }
    (void)MiniJson::GetLastErrorSnippet();
  }
}

TEST_F(MiniJsonTest, MisplacedPunctuationRaisesWithTokenPositionAndRest) {
  struct ThrowCase {
    const char* json;
    const char* message;
    int position;
  };
  // The message holds the token's name, its position and the text from there to the end. In the
  // last case the colon is character 12 but byte 13, as é takes two bytes.
  const std::vector<ThrowCase> cases = {
      {"}", "CurlyClose / 0 / }", 0},
      {"  ]x", "SquaredClose / 2 / ]x", 2},
      {"[:]", "Colon / 1 / :]", 1},
      {"{\"a\":}", "CurlyClose / 5 / }", 5},
      {"{\"a\":,1}", "Comma / 5 / ,1}", 5},
      {"{]", "SquaredClose / 1 / ]", 1},
      {"[\"\u00e9\", {\"k\": :}]", "Colon / 12 / :}]", 12},  // positions count characters
  };
  for (const ThrowCase& c : cases) {
    try {
      MiniJson::JsonDecode(c.json);
      // Reached only when the decode returns instead of throwing, which would otherwise let the
      // case pass unnoticed.
      ADD_FAILURE() << "no error for " << c.json;
    } catch (const MiniJson::ParseError& error) {
      EXPECT_STREQ(error.what(), c.message) << c.json;
      // The position must be stored in the static state before the throw, since no return value
      // carries it.
      EXPECT_EQ(MiniJson::GetLastErrorIndex(), c.position) << c.json;
    }
  }
}

TEST_F(MiniJsonTest, NestingIsBoundedBothWays) {
  const int depth = MiniJson::c_MaxDepth;
  const std::string deepest =
      std::string(static_cast<std::size_t>(depth), '[') + std::string(static_cast<std::size_t>(depth), ']');
  EXPECT_TRUE(MiniJson::JsonDecode(deepest).has_value());
  // Brackets 0 to depth - 1 use up the allowed nesting, so the one at index depth is the first too
  // many, and that is the index reported.
  const std::string tooDeep = "[" + deepest + "]";
  EXPECT_FALSE(MiniJson::JsonDecode(tooDeep).has_value());
  EXPECT_EQ(MiniJson::GetLastErrorIndex(), depth);
  EXPECT_FALSE(MiniJson::JsonDecode(std::string(100000, '{')).has_value());

  Value nested = Value::NewList();
  // Starts at 1 because the empty list is already one level; depth - 1 wrappings make exactly the
  // deepest value that still encodes, and one more must fail.
  for (int i = 1; i < depth; ++i)
    nested = List({nested});
  EXPECT_TRUE(MiniJson::JsonEncode(nested, -1, -1).has_value());
  EXPECT_FALSE(MiniJson::JsonEncode(List({nested}), -1, -1).has_value());

  // A list that holds itself has no text.
  const Value loop = Value::NewList();
  // The list now shares ownership of itself, so its reference count could not reach zero until the
  // Clear() below.
  loop.AsList()->Add(loop);
  EXPECT_FALSE(MiniJson::JsonEncode(loop, 0, -1).has_value());
  loop.AsList()->Clear();  // break the cycle so the list is freed
}

// --- Values without a form ----------------------------------------------------------------------------

TEST_F(MiniJsonTest, ValuesOrKeysWithoutAFormFailTheWholeEncode) {
  // One member without a form spoils the whole text: Level could be written, but Difficulty could
  // not, so the result is empty and not a partial object. Keys are held to the same rule as
  // values.
  const std::vector<std::pair<const char*, Value>> cases = {
      {"enumeration value", Table({{"Level", 1}, {"Difficulty", EDifficulty::Hard}})},
      {"vector in a list", List({1, Platform::Vector3{1, 2, 3}})},
      {"vector2", Value(Platform::Vector2{1, 2})},
      {"callable", Table({{"f", Value([] {})}})},
      {"one-argument callable", List({1, Value([](const Value&) {})})},
      {"enumeration key", Table({{"a", 1}, {EDifficulty::Easy, 2}})},
      {"vector key", Table({{Platform::Vector2{0, 0}, 1}})},
      {"deep inside", Table({{"a", List({Table({{"b", List({EDifficulty::Easy})}})})}})},
  };
  for (const auto& [name, value] : cases) {
    // Both layouts must refuse alike.
    for (const int level : {0, -1})
      EXPECT_FALSE(MiniJson::JsonEncode(value, level, -1).has_value()) << name;
  }
}

// --- The last decode ----------------------------------------------------------------------------------

TEST_F(MiniJsonTest, ErrorSnippetShowsTheTextAroundThePosition) {
  // Has to stay the first use of the decoder in this test, because it checks the starting state of
  // the statics.
  EXPECT_TRUE(MiniJson::LastDecodeSuccessful());  // before any decode
  EXPECT_EQ(MiniJson::GetLastErrorSnippet(), "");

  const std::string text = "[1, 2, 3, 4, 5, 6, @, 8, 9, 10, 11, 12, 13]";
  EXPECT_FALSE(MiniJson::JsonDecode(text).has_value());
  const int index = static_cast<int>(text.find('@'));
  EXPECT_EQ(MiniJson::GetLastErrorIndex(), index);
  // The snippet runs from five characters before the position to fifteen after it, 21 in all. Here
  // the position is 19, so it covers 14 to 34 and is not clipped at either end of the 43
  // characters.
  EXPECT_EQ(MiniJson::GetLastErrorSnippet(), text.substr(static_cast<std::size_t>(index - 5), 21));

  EXPECT_FALSE(MiniJson::JsonDecode("[1, 2").has_value());  // near both ends
  // The position is 5, the end of the text, so the window starts at 0 and is clipped behind: the
  // whole text comes back.
  EXPECT_EQ(MiniJson::GetLastErrorSnippet(), "[1, 2");

  EXPECT_FALSE(MiniJson::JsonDecode("[\"\u00e9\u00e9\", @]").has_value());  // counted in characters
  EXPECT_EQ(MiniJson::GetLastErrorIndex(), 7);
  // The window starts at character 2, the first é. Counted in bytes it would begin elsewhere and
  // could split a character.
  EXPECT_EQ(MiniJson::GetLastErrorSnippet(), "\u00e9\u00e9\", @]");

  EXPECT_TRUE(MiniJson::JsonDecode("[1]").has_value());
  // A success clears the earlier failure: the index returns to -1 and the snippet to empty.
  EXPECT_EQ(MiniJson::GetLastErrorIndex(), -1);
  EXPECT_EQ(MiniJson::GetLastErrorSnippet(), "");
}

TEST_F(MiniJsonTest, ClassResetForgetsTheLastDecode) {
  EXPECT_FALSE(MiniJson::JsonDecode("[oops").has_value());
  // Makes sure there is a failure to forget; without it the checks after the reset could pass
  // without proving anything.
  ASSERT_FALSE(MiniJson::LastDecodeSuccessful());
  // Must bring back the state from before any decode, where the flag reads true although nothing
  // has been decoded.
  RQTools::ClassResets::ResetAll();
  EXPECT_TRUE(MiniJson::LastDecodeSuccessful());
  EXPECT_EQ(MiniJson::GetLastErrorIndex(), -1);
  EXPECT_EQ(MiniJson::GetLastErrorSnippet(), "");
}

}  // namespace
