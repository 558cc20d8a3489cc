// MiniJson's text at the edges of its forms and of the writer's quick paths: strings of every length with an escape at every
// position, UTF-16 semantics of escapes around surrogates, failure positions after non-ASCII text,
// numbers read exactly as the general parsers read them, deep indentation and long texts.

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/BitPatterns.h"
#include "tests/support/FreshProcessTest.h"
#include "tests/toolkit/data/DataTestSupport.h"
#include "toolkit/core/engine/EngineExtensions.h"
#include "toolkit/core/value/NumberText.h"
#include "toolkit/core/value/TextEncoding.h"
#include "toolkit/data/serial/MiniJson.h"

namespace {

using RQTest::SameTree;
using RQTools::EValueKind;
using RQTools::MiniJson;
using RQTools::Value;
using RQTools::ValueList;
using RQTools::ValueTable;

std::string Encode(const Value& value, int level = 0, int precision = -1) {
  const std::optional<std::string> text = MiniJson::JsonEncode(value, level, precision);
  EXPECT_TRUE(text.has_value());
  return text.value_or("<no form>");
}

std::string Tabs(int count) {
  return std::string(static_cast<std::size_t>(count), '\t');
}

// The quoted text as the header states it, unit by unit of the UTF-16 form.
std::string Quoted(std::string_view text) {
  static constexpr char c_Hex[] = "0123456789abcdef";
  std::string out = "\"";
  for (const char16_t unit : RQTools::Utf8ToUtf16(text)) {
    switch (unit) {
      case u'"':
        out += "\\\"";
        continue;
      case u'\\':
        out += "\\\\";
        continue;
      case 8:
        out += "\\b";
        continue;
      case 9:
        out += "\\t";
        continue;
      case 10:
        out += "\\n";
        continue;
      case 12:
        out += "\\f";
        continue;
      case 13:
        out += "\\r";
        continue;
      default:
        break;
    }
    if (unit >= 32 && unit <= 126) {
      out += static_cast<char>(unit);
    } else {
      out += "\\u";
      for (const int shift : {12, 8, 4, 0})
        out += c_Hex[(unit >> shift) & 15];
    }
  }
  return out + "\"";
}

// What a string reads back as: its UTF-8 with ill-formed parts replaced.
std::string Normalized(std::string_view text) {
  return RQTools::Utf16ToUtf8(RQTools::Utf8ToUtf16(text));
}

class MiniJsonTextPathsTest : public RQTest::FreshProcessTest {};

// --- Strings ------------------------------------------------------------------------------------------

// Plain runs of every length up to past two words, with one special piece at every position.
std::vector<std::string> StringsWithOnePiece() {
  const std::string_view pieces[] = {"",
                                     "\"",
                                     "\\",
                                     "\n",
                                     std::string_view("\0", 1),
                                     "\x7f",
                                     "\xc3\xa9",
                                     "\xe6\x97\xa5",
                                     "\xf0\x9f\x98\x80",
                                     "\xff",
                                     "\xed\xa0\x80",
                                     "~ "};
  std::vector<std::string> strings;
  for (std::size_t length = 0; length <= 20; ++length) {
    for (const std::string_view piece : pieces) {
      for (std::size_t at = 0; at <= length; ++at) {
        std::string text(length, 'k');
        text.insert(at, piece);
        strings.push_back(text);
      }
    }
  }
  return strings;
}

TEST_F(MiniJsonTextPathsTest, StringsAreEscapedUnitByUnitAtEveryLengthAndPosition) {
  for (const std::string& text : StringsWithOnePiece()) {
    const std::string quoted = Quoted(text);
    ASSERT_EQ(Encode(Value(text)), quoted)
        << RQTest::Hex({reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
    // As a key, directly followed by the colon.
    ASSERT_EQ(Encode(Value::NewTable(ValueTable({{Value(text), Value(1)}})), -1), "{" + quoted + ":1}");
  }
}

TEST_F(MiniJsonTextPathsTest, StringsReadBackAtEveryLengthAndPosition) {
  for (const std::string& text : StringsWithOnePiece()) {
    // Escaped as written, and raw (only the quote and the backslash escaped, the rest as it is).
    std::string raw = "\"";
    for (const char c : text) {
      if (c == '"' || c == '\\') raw += '\\';
      raw += c;
    }
    raw += '"';
    for (const std::string& json : {Encode(Value(text)), raw}) {
      const std::optional<Value> back = MiniJson::JsonDecode(json);
      ASSERT_TRUE(back.has_value()) << json;
      ASSERT_EQ(back->AsString(), Normalized(text)) << json;
    }
  }
}

TEST_F(MiniJsonTextPathsTest, EscapesMeetTheTextAsUtf16Units) {
  struct EscapeCase {
    const char* json;
    const char* text;
  };
  const EscapeCase cases[] = {
      {"\"\\ud83d\\ude00\"", "\U0001F600"},
      {"\"\\ud83d\U0001F600\"", "\uFFFD\U0001F600"},  // a high half, then a whole character
      {"\"\U0001F600\\ude00\"", "\U0001F600\uFFFD"},  // a whole character, then a low half
      {"\"\\ud83d\\q\\ude00\"", "\U0001F600"},        // a dropped escape leaves the pair whole
      {"\"\\ud83d\\\U0001F600\"", "\U0001F600"},      // the backslash drops the character's high half
      {"\"\\\U0001F600\"", "\uFFFD"},                 // whose low half alone is replaced
      {"\"a\\\u00e9z\"", "az"},
      {"\"\\ud83d\\n\"", "\uFFFD\n"},
      {"\"\\udc00\"", "\uFFFD"},
      {"\"\\ud83d\\ud83d\\ude00\"", "\uFFFD\U0001F600"},
      {"\"\\ud83d\u00e9\"", "\uFFFD\u00e9"},
      {"\"\xed\xa0\xbd\xed\xb8\x80\"", "\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD"},  // encoded surrogates
      {"\"\xc3\"", "\uFFFD"},
  };
  for (const EscapeCase& c : cases) {
    const std::optional<Value> back = MiniJson::JsonDecode(c.json);
    ASSERT_TRUE(back.has_value()) << c.json;
    EXPECT_EQ(back->AsString(), c.text) << c.json;
  }
}

TEST_F(MiniJsonTextPathsTest, FailurePositionsCountUtf16UnitsOfTheText) {
  struct FailureCase {
    const char* json;
    int errorIndex;
    const char* snippet;
  };
  const FailureCase cases[] = {
      {"[\"\u00e9\U0001F600\", @]", 8, "\U0001F600\", @]"},
      {"\"\\u1\U0001F600\"", 4, "\"\\u1\U0001F600\""},  // the character is no hexadecimal digit
      {"\"\\u12\U0001F600\"", 5, "\"\\u12\U0001F600\""},
      {"\"\\u1\u00e9\"", 3, "\"\\u1\u00e9\""},  // fewer than four units after the "u"
      {"\"a\xff", 3, "\"a\uFFFD"},              // ill-formed text counts as one unit
      {"[\U0001F600]", 1, "[\U0001F600]"},
      {"{\"\u00e9\" 1}", 5, "{\"\u00e9\" 1}"},
      {"[\"\u00e9\", tru]", 6, "\"\u00e9\", tru]"},
  };
  for (const FailureCase& c : cases) {
    EXPECT_FALSE(MiniJson::JsonDecode(c.json).has_value()) << c.json;
    EXPECT_EQ(MiniJson::GetLastErrorIndex(), c.errorIndex) << c.json;
    EXPECT_EQ(MiniJson::GetLastErrorSnippet(), c.snippet) << c.json;
  }
  try {
    MiniJson::JsonDecode("[\"\u00e9\", :\xff]");
    ADD_FAILURE() << "no error";
  } catch (const MiniJson::ParseError& error) {
    EXPECT_STREQ(error.what(), "Colon / 6 / :\uFFFD]");
    EXPECT_EQ(MiniJson::GetLastErrorIndex(), 6);
  }
}

// --- Numbers ------------------------------------------------------------------------------------------

TEST_F(MiniJsonTextPathsTest, NumbersReadAsTheGeneralParsersReadThem) {
  const char* texts[] = {
      "0.1", "-0.0", "0.000", "123.449996948242", "-4473.84375", "0.100000001490116",
      // Float midpoints and their neighbours: rounding twice must not differ from rounding once.
      "16777217.0", "16777217.000000001", "16777216.999999999", "0.500000029802322387695312",
      // Short texts whose nearest double is a float midpoint they are not on.
      "2.25475925918257E+20", "9.63723912070501E+20", "2.60313251675335E+21", "9.119973138745E+18",
      // The float range's ends, overflow and underflow.
      "3.40282346638529E+38", "3.4028235677973366e38", "3.4028236e38", "1.40129846432482E-45", "1.0e-46",
      // Exponents and digits beyond the short forms.
      "1.0E+20", "1.5E-05", "1.0e22", "1.0e23", "123.0E+10", "1.5e-30",
      "0.1000000000000000055511151231257827", "1234567890123456.5", "9007199254740993.0", "00012.50",
      "-0.5e-1", "0.0000000000000000000000001",
      // Not plain forms, for the general parser.
      "5.", "1.2.3", "1.5e", "1.5e+", "1-2.5", "-.5"};
  for (const bool highPrecision : {false, true}) {
    for (const char* text : texts) {
      SCOPED_TRACE(text);
      Platform::Headless::ClearConsole();
      const Value expected = highPrecision ? Value(RQTools::EngineExtensions::ParseDouble(text))
                                           : Value(RQTools::EngineExtensions::ParseFloat(text));
      const std::vector<std::string> expectedLog = ConsoleTexts();
      Platform::Headless::ClearConsole();
      const std::optional<Value> back = MiniJson::JsonDecode(std::string("[") + text + "]", highPrecision);
      ASSERT_TRUE(back.has_value());
      EXPECT_TRUE(SameTree(*back, Value::NewList(ValueList({expected}))));
      EXPECT_EQ(ConsoleTexts(), expectedLog);
    }
  }
}

// A number reads the same wherever it stands, near the end of the text or with more text after it,
// down to the bits, the kind and the log. Texts at the edges of the usual forms (digit counts, signs,
// points, exponents, 2^53), then floats and doubles as saves write them, then digit strings.
TEST_F(MiniJsonTextPathsTest, NumbersReadAlikeWhereverTheyStandInTheText) {
  std::vector<std::string> texts = {"0",
                                    "-0",
                                    "7",
                                    "007",
                                    "-1234567",
                                    "1234567",
                                    "12345678",
                                    "-12345678",
                                    "123456789",
                                    "2147483648",
                                    "0.5",
                                    "-0.0",
                                    "1.",
                                    "-.5",
                                    "-",
                                    "1e5",
                                    "1.5e3",
                                    "1.5E-3",
                                    "12-3",
                                    "1.2.3",
                                    "1.5+",
                                    "0.0",
                                    "1234567.123456789",
                                    "1234567.1234567891",
                                    "0.1234567890123456",
                                    "0.12345678901234567",
                                    "9007199254740991.0",
                                    "9007199254740992.0",
                                    "9007199254740993.0",
                                    "900719925474099.3",
                                    "12.9999999999999999",
                                    "3.4028236e38",
                                    "16777217.0",
                                    "0.500000029802322387695312"};
  RQTest::BitPatterns patterns;
  for (int i = 0; i < 1500; ++i) {
    const float single = std::bit_cast<float>(static_cast<std::uint32_t>(patterns.Next()));
    const double wide = std::bit_cast<double>(patterns.Next());
    if (std::isfinite(single)) texts.push_back(Encode(Value(single)));
    if (std::isfinite(wide)) texts.push_back(Encode(Value(wide)));
    // Digits: 1 to 9 before a point, 0 to 18 after it (none: no point), a sign one time in three.
    const std::uint64_t bits = patterns.Next();
    std::string digits = bits % 3 == 0 ? "-" : "";
    const int whole = 1 + static_cast<int>((bits >> 8) % 9);
    const int fraction = static_cast<int>((bits >> 16) % 19);
    std::uint64_t source = patterns.Next();
    for (int d = 0; d < whole + fraction; ++d, source /= 10) {
      if (d == whole) digits += '.';
      digits += static_cast<char>('0' + source % 10);
      if (source < 10) source = patterns.Next();
    }
    texts.push_back(digits);
  }
  const std::string padding(40, ' ');
  for (const bool highPrecision : {false, true}) {
    for (const std::string& text : texts) {
      SCOPED_TRACE(text);
      Platform::Headless::ClearConsole();
      const std::optional<Value> nearTheEnd = MiniJson::JsonDecode("[" + text + "]", highPrecision);
      const std::vector<std::string> nearTheEndLog = ConsoleTexts();
      Platform::Headless::ClearConsole();
      const std::optional<Value> followed =
          MiniJson::JsonDecode("[" + text + ", 1," + padding + "]", highPrecision);
      ASSERT_EQ(nearTheEnd.has_value(), followed.has_value());
      if (nearTheEnd) {
        EXPECT_TRUE(SameTree((*nearTheEnd->AsList())[0], (*followed->AsList())[0]));
      }
      EXPECT_EQ(ConsoleTexts(), nearTheEndLog);
    }
  }
}

TEST_F(MiniJsonTextPathsTest, IntegersReadWithTheirTyping) {
  struct IntegerCase {
    const char* text;
    Value value;
  };
  const IntegerCase cases[] = {
      {"0", Value(0)},
      {"-0", Value(0)},
      {"007", Value(7)},
      {"999999999", Value(999999999)},
      {"-999999999", Value(-999999999)},
      {"1000000000", Value(1000000000)},
      {"2147483647", Value(std::numeric_limits<std::int32_t>::max())},
      {"-2147483648", Value(std::numeric_limits<std::int32_t>::min())},
      {"2147483648", Value(std::int64_t{2147483648})},
      {"-2147483649", Value(std::int64_t{-2147483649})},
      {"000000000000000000001", Value(1)},
      {"9223372036854775807", Value(std::numeric_limits<std::int64_t>::max())},
  };
  for (const IntegerCase& c : cases) {
    const std::optional<Value> back = MiniJson::JsonDecode(std::string("[") + c.text + "]");
    ASSERT_TRUE(back.has_value()) << c.text;
    EXPECT_TRUE(SameTree(*back, Value::NewList(ValueList({c.value})))) << c.text;
  }
  EXPECT_TRUE(ConsoleTexts().empty());
}

// Finite floats of every exponent, written as saves write them (15 digits of the widened value)
// and read back to the same float; doubles read with high precision as the invariant parser reads
// their text.
TEST_F(MiniJsonTextPathsTest, FloatsAndDoublesRoundTripOverASpreadOfBitPatterns) {
  RQTest::BitPatterns patterns;
  const auto next = [&patterns] { return patterns.Next(); };
  for (int i = 0; i < 4000; ++i) {
    const float single = std::bit_cast<float>(static_cast<std::uint32_t>(next()));
    const double wide = std::bit_cast<double>(next());
    if (!std::isfinite(single) || !std::isfinite(wide)) continue;
    const std::optional<Value> floats = MiniJson::JsonDecode(Encode(Value::NewList(ValueList({single}))));
    ASSERT_TRUE(floats.has_value());
    ASSERT_EQ((*floats->AsList())[0].As<float>(), single) << std::bit_cast<std::uint32_t>(single);

    const std::string text = Encode(Value(wide));
    const std::optional<Value> doubles = MiniJson::JsonDecode("[" + text + "]", true);
    ASSERT_TRUE(doubles.has_value());
    const std::optional<double> expected = RQTools::ParseDoubleInvariant(text);
    const Value& read = (*doubles->AsList())[0];
    if (expected) {
      ASSERT_EQ(std::bit_cast<std::uint64_t>(read.As<double>()), std::bit_cast<std::uint64_t>(*expected))
          << text;
    } else {
      ASSERT_EQ(read.As<double>(), 0.0) << text;  // beyond the range: logged, read as 0
    }
  }
}

TEST_F(MiniJsonTextPathsTest, IntegersOfEveryWidthAreWrittenInDecimal) {
  ValueList list;
  std::string expected = "[";
  const auto add = [&](std::int32_t value) {
    if (list.Count() > 0) expected += ", ";
    expected += std::to_string(value);
    list.Add(value);
  };
  add(std::numeric_limits<std::int32_t>::min());
  add(std::numeric_limits<std::int32_t>::max());
  for (std::int64_t power = 1; power <= 1000000000; power *= 10) {
    for (const std::int64_t value : {power - 1, power, -power})
      add(static_cast<std::int32_t>(value));
  }
  EXPECT_EQ(Encode(Value::NewList(std::move(list)), -1), expected + "]");
  EXPECT_EQ(Encode(Value(Value::ByteArray{0, 9, 10, 99, 100, 255}), -1), "[0, 9, 10, 99, 100, 255]");
}

TEST_F(MiniJsonTextPathsTest, DecimalPrecisionCutsTheMantissaAndKeepsTheExponent) {
  struct PrecisionCase {
    double value;
    int precision;
    const char* text;
  };
  const PrecisionCase cases[] = {
      {1.23456789e-20, 2, "1.23E-20"},
      {1e20, 0, "1.0E+20"},
      {123456.789, 0, "123456.0"},
      {-0.000123456, 3, "-0.000"},
      {9.87654321e100, 4, "9.8765E+100"},
      {1e-5, 0, "1.0E-05"},
      {-1.5e-7, 1, "-1.5E-07"},
      // The cut keeps the exponent: cutting the text itself after one decimal would leave "1.5",
      // a number 100,000 times larger.
      {1.5e-5, 1, "1.5E-05"},
      {1.25e-5, 1, "1.2E-05"},
      {0.5, 0, "0.0"},
      {99.99, 1, "99.9"},
      {1.0, 3, "1.0"},
      {3e15, 2, "3.0E+15"},
  };
  for (const PrecisionCase& c : cases)
    EXPECT_EQ(Encode(Value(c.value), 0, c.precision), c.text) << c.value << " p=" << c.precision;
}

// The text of a number other than Int and Byte as the general form gives it: DoubleToText's 15
// digits, ".0" added before any exponent when there is no point, and the decimals after the point
// cut to `precision` (one zero kept at 0) when precision >= 0.
std::string GeneralFormText(double value, int precision) {
  const std::string text = RQTools::DoubleToText(value);
  const std::size_t exponentAt = std::min(text.find('E'), text.size());
  std::string mantissa = text.substr(0, exponentAt);
  const std::size_t point = mantissa.find('.');
  if (point == std::string::npos) {
    mantissa += ".0";
  } else if (precision >= 0 && mantissa.size() - point - 1 > static_cast<std::size_t>(precision)) {
    mantissa.resize(point + 1 + static_cast<std::size_t>(precision > 0 ? precision : 1));
    if (precision == 0) mantissa.back() = '0';
  }
  return mantissa + text.substr(exponentAt);
}

// Values around the writer's direct path for whole numbers and short binary fractions: every
// count of binary places up to past the direct ones, whole parts of every bit length, the edges
// of 15 significant digits and of 2^45, signs; with doubles and widened floats of any bit pattern.
std::vector<double> NumbersAroundTheDirectPath() {
  std::vector<double> values = {0.0,
                                -0.0,
                                0.5,
                                -0.5,
                                1.0 / 256,
                                3.0 / 256,
                                255.0 / 256,
                                1.0 / 512,
                                0.0001,
                                0x1p45,
                                0x1p45 - 1.0 / 256,
                                0x1p45 - 1.0,
                                0x1p45 + 0.5,
                                0x1p53,
                                -0x1p53,
                                1e14,
                                1e15,
                                999999999999999.0,
                                99999999999999.5,
                                9999999999999.25,
                                1562.5,
                                -2147483648.0,
                                4000000000.0,
                                -9223372036854775808.0,
                                18446744073709551615.0,
                                std::numeric_limits<double>::min(),
                                std::numeric_limits<double>::denorm_min(),
                                std::numeric_limits<double>::max(),
                                static_cast<double>(0.1f),
                                static_cast<double>(1e20f)};
  // Whole parts just below and at 10^(15 - d) with d binary places, which give d decimals.
  for (int places = 1; places <= 10; ++places) {
    const double unit = std::ldexp(1.0, -places);
    for (double decade = 1; decade <= 1e15; decade *= 10) {
      for (const double whole : {decade - 1, decade})
        for (const double sign : {1.0, -1.0})
          values.push_back(sign * (whole + unit));
    }
  }
  RQTest::BitPatterns patterns;
  for (int places = 0; places <= 10; ++places) {
    for (int i = 0; i < 3000; ++i) {
      const std::uint64_t word = patterns.Next();
      const int bits = static_cast<int>(word % 54);  // of the whole part, up to past 2^53
      const std::uint64_t whole = bits == 0 ? 0 : (word >> 10) >> (64 - 10 - bits);
      const std::uint64_t fraction =
          places == 0 ? 0 : (patterns.Next() & ((std::uint64_t{1} << places) - 1)) | 1;
      const double value = static_cast<double>(whole) + std::ldexp(static_cast<double>(fraction), -places);
      values.push_back((word & 1) != 0 ? -value : value);
    }
  }
  for (int i = 0; i < 20000; ++i) {
    const double wide = std::bit_cast<double>(patterns.Next());
    const float single = std::bit_cast<float>(static_cast<std::uint32_t>(patterns.Next()));
    if (std::isfinite(wide)) values.push_back(wide);
    if (std::isfinite(single)) values.push_back(static_cast<double>(single));
  }
  return values;
}

TEST_F(MiniJsonTextPathsTest, NumbersAreWrittenAsTheGeneralFormGivesThem) {
  const std::vector<double> values = NumbersAroundTheDirectPath();
  for (const double value : values) {
    ASSERT_EQ(Encode(Value(value)), GeneralFormText(value, -1)) << std::bit_cast<std::uint64_t>(value);
    if (std::fabs(value) > std::numeric_limits<float>::max()) continue;
    const auto single = static_cast<float>(value);
    ASSERT_EQ(Encode(Value(single)), GeneralFormText(single, -1)) << std::bit_cast<std::uint32_t>(single);
  }
  for (int precision = 0; precision <= 4; ++precision) {
    for (std::size_t i = 0; i < values.size(); i += 7) {
      ASSERT_EQ(Encode(Value(values[i]), 0, precision), GeneralFormText(values[i], precision))
          << std::bit_cast<std::uint64_t>(values[i]) << " p=" << precision;
    }
  }
  // Inside lists and tables as well, where numbers follow other text.
  ValueList list;
  std::string expected = "[";
  for (std::size_t i = 0; i < 500; ++i) {
    expected += (i > 0 ? ", " : "") + GeneralFormText(values[i * 13], -1);
    list.Add(values[i * 13]);
  }
  EXPECT_EQ(Encode(Value::NewList(std::move(list)), -1), expected + "]");
}

TEST_F(MiniJsonTextPathsTest, IntegersAroundTheShortOnesAreWrittenInDecimal) {
  for (std::int32_t value = -1200; value <= 1200; ++value) {
    ASSERT_EQ(Encode(Value(value)), std::to_string(value));
    ASSERT_EQ(Encode(Value::NewTable(ValueTable({{"Rev", value}})), -1),
              "{\"Rev\":" + std::to_string(value) + "}");
  }
}

// --- Layout -------------------------------------------------------------------------------------------

TEST_F(MiniJsonTextPathsTest, DeepLevelsKeepEveryTab) {
  const Value value = Value::NewList(ValueList({Value::NewTable(ValueTable({{"a", 1}})), 2}));
  for (const int level : {6, 7, 8, 9, 15}) {
    const std::string expected = "\n" + Tabs(level) + "[\n" + Tabs(level + 1) + "\n" + Tabs(level + 1) +
                                 "{\n" + Tabs(level + 2) + "\"a\":1\n" + Tabs(level + 1) + "}, \n" +
                                 Tabs(level + 1) + "2\n" + Tabs(level) + "]";
    EXPECT_EQ(Encode(value, level), expected) << level;
  }
}

TEST_F(MiniJsonTextPathsTest, LongTextsAreWrittenWhole) {
  ValueList list;
  std::string compact = "[";
  std::string indented = "[\n";
  for (int i = 0; i < 3000; ++i) {
    const std::string word = "word " + std::to_string(i) + (i % 7 == 0 ? "\t\u00e9" : "");
    list.Add(word);
    compact += (i > 0 ? ", " : "") + Quoted(word);
    indented += (i > 0 ? ", \n\t" : "\t") + Quoted(word);
  }
  const Value value = Value::NewList(std::move(list));
  ASSERT_GT(compact.size(), static_cast<std::size_t>(MiniJson::c_BuilderCapacity) * 16);
  EXPECT_EQ(Encode(value, -1), compact + "]");
  EXPECT_EQ(Encode(value, 0), indented + "\n]");
}

// Texts much longer than the room the writer starts with (which it takes from the members of the
// outermost list or table) grow as they are written: one member holding everything, members much
// longer than a save's, and deep nesting.
TEST_F(MiniJsonTextPathsTest, TextsBeyondTheFirstRoomAreWrittenWhole) {
  const std::string longText(100000, 'x');
  std::string mixed;
  for (int i = 0; i < 4000; ++i)
    mixed += (i % 3 == 0) ? "\u00e9\"" : "ab\n";
  ValueList numbers;
  std::string numbersText = "[";
  for (int i = 0; i < 20000; ++i) {
    numbers.Add(i * 0.5);
    numbersText += (i > 0 ? ", " : "") + GeneralFormText(i * 0.5, -1);
  }
  numbersText += "]";
  const Value numbersValue = Value::NewList(std::move(numbers));
  const Value value =
      Value::NewTable(ValueTable({{"long", longText}, {"mixed", mixed}, {"numbers", numbersValue}}));
  EXPECT_EQ(Encode(value, -1), "{\"long\":" + Quoted(longText) + ", \"mixed\":" + Quoted(mixed) +
                                   ", \"numbers\":" + numbersText + "}");

  Value nested = Value::NewList(ValueList({longText}));
  std::string nestedText = "[" + Quoted(longText) + "]";
  for (int depth = 1; depth < 200; ++depth) {
    nested = Value::NewList(ValueList({nested}));
    nestedText = "[" + nestedText + "]";
  }
  EXPECT_EQ(Encode(nested, -1), nestedText);
}

}  // namespace
