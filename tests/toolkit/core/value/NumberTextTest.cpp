/*
 * Checks how numbers become text and how text is read back, mostly through tables that pair an
 * input with its exact expected result. The general form is tried at 7 significant digits for
 * float, 15 for double and a given precision, the fixed form at a given count of decimals. The
 * parsers return an optional, so a refused text is expected as std::nullopt. One test joins both
 * directions by writing bit patterns with full precision and reading them back. The last one
 * repeats a few calls while the global locale uses other separators.
 */
#include "toolkit/core/value/NumberText.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <locale>
#include <optional>
#include <string>

#include "tests/support/BitPatterns.h"

namespace {

using RQTools::DoubleToText;
using RQTools::FixedText;
using RQTools::FloatToText;

constexpr float c_FloatNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float c_FloatInf = std::numeric_limits<float>::infinity();
constexpr double c_DoubleNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double c_DoubleInf = std::numeric_limits<double>::infinity();

// --- General form ---

struct FloatCase {
  float value;
  const char* expected;
};

// Digits are rounded first, then trailing zeros are dropped and the form is chosen: 10000001
// rounds to 1.000000E+07 and is written "1E+07". The exponent carries its sign and at least two
// digits.
TEST(NumberTextTest, FloatUsesSevenSignificantDigits) {
  const FloatCase cases[] = {
      {0.0f, "0"},
      {-0.0f, "0"},  // negative zero has no sign
      {1.0f, "1"},
      {-2.5f, "-2.5"},
      {0.1f, "0.1"},  // binary 0.100000001490116...
      {1.0f / 3.0f, "0.3333333"},
      {2.0f / 3.0f, "0.6666667"},
      {123.456f, "123.456"},
      // Scientific switch at the precision: exponent 6 is fixed, exponent 7 is not.
      {1234567.0f, "1234567"},
      {9999999.0f, "9999999"},
      {12345678.0f, "1.234568E+07"},
      {10000001.0f, "1E+07"},
      {123456789.0f, "1.234568E+08"},
      {99999995.0f, "9.999999E+07"},  // stored as 99999992
      {1e20f, "1E+20"},
      // Scientific switch below: exponent -4 is fixed, exponent -5 is not.
      {0.0001f, "0.0001"},  // binary 9.99999974e-05: the exponent of the rounded value counts
      {0.00012345f, "0.00012345"},
      {0.00001f, "1E-05"},
      {0.000012345f, "1.2345E-05"},
      {-0.00001f, "-1E-05"},
      // Rounding that carries into the next digit.
      {std::nextafter(2.0f, 0.0f), "2"},          // 1.99999988
      {std::nextafter(1.0f, 0.0f), "0.9999999"},  // 0.99999994: no carry
      // Exact ties round away from zero.
      {1234.5625f, "1234.563"},
      {-1234.5625f, "-1234.563"},
      {12345665.0f, "1.234567E+07"},
      // Limits.
      {std::numeric_limits<float>::max(), "3.402823E+38"},
      {std::numeric_limits<float>::lowest(), "-3.402823E+38"},
      {std::numeric_limits<float>::min(), "1.175494E-38"},
      {std::numeric_limits<float>::denorm_min(), "1.401298E-45"},
      {1e-40f, "9.999946E-41"},  // subnormal
      {c_FloatNaN, "NaN"},
      {-c_FloatNaN, "NaN"},
      {c_FloatInf, "Infinity"},
      {-c_FloatInf, "-Infinity"},
  };
  for (const FloatCase& c : cases) {
    SCOPED_TRACE(c.expected);
    EXPECT_EQ(FloatToText(c.value), c.expected);
  }
}

struct DoubleCase {
  double value;
  const char* expected;
};

// The expected text comes from FloatToText instead of literals, so this test shows only that both
// functions agree; the table above pins the text itself.
TEST(NumberTextTest, FloatInPlaceWritesTheSameText) {
  const float values[] = {0.0f, -0.0f, 1.0f, -1.5f, 0.1f, 0.00390625f, 1e-5f, 1234567.0f, 12345678.0f,
                          3.4028235e38f, 1.4e-45f, -2.5e-7f, 0.70710677f, std::numeric_limits<float>::infinity(),
                          std::numeric_limits<float>::quiet_NaN()};
  for (const float value : values) {
    // The buffer is as large as the capacity constant promises to be enough, and the returned
    // pointer marks the end of the text, so no terminator is relied on.
    char buffer[RQTools::c_FloatTextCapacity];
    const char* end = RQTools::FloatToChars(buffer, value);
    // The cast gives both ends of the range the same pointer type. The array alone would decay to
    // char*, and the string's range constructor cannot be deduced from char* and const char*.
    EXPECT_EQ(std::string(static_cast<const char*>(buffer), end), FloatToText(value)) << value;
  }
}

// Fifteen digits hide the binary tail of sums such as 0.1 + 0.2. Dropped zeros can leave fewer:
// the smallest normal double, 2.2250738585072014E-308, rounds to 2.22507385850720 and loses its
// last zero.
TEST(NumberTextTest, DoubleUsesFifteenSignificantDigits) {
  const DoubleCase cases[] = {
      {0.0, "0"},
      {-0.0, "0"},
      {1.0 / 3.0, "0.333333333333333"},
      {0.1, "0.1"},
      {0.1 + 0.2, "0.3"},  // 0.30000000000000004
      {-123.456, "-123.456"},
      {0.99999995, "0.99999995"},
      {9999999.5, "9999999.5"},
      {1.5e-5, "1.5E-05"},
      {0.0001, "0.0001"},
      {0.00001, "1E-05"},
      {0.000123456789012345678, "0.000123456789012346"},
      {0.00009999999999999999, "0.0001"},  // rounds up to exponent -4
      {0.0000999999999999999, "9.99999999999999E-05"},
      {123456789012345.0, "123456789012345"},
      {999999999999999.0, "999999999999999"},
      {999999999999999.6, "1E+15"},  // carries into the scientific form
      {1e15, "1E+15"},
      {1234567890123456.0, "1.23456789012346E+15"},
      {1000000000000005.0, "1.00000000000001E+15"},  // an exact tie, away from zero
      {9007199254740992.0, "9.00719925474099E+15"},
      {std::nextafter(1.0, 0.0), "1"},
      {-1e-300, "-1E-300"},
      {1e100, "1E+100"},
      {std::numeric_limits<double>::max(), "1.79769313486232E+308"},
      {std::numeric_limits<double>::min(), "2.2250738585072E-308"},
      {std::numeric_limits<double>::denorm_min(), "4.94065645841247E-324"},
      {c_DoubleNaN, "NaN"},
      {c_DoubleInf, "Infinity"},
      {-c_DoubleInf, "-Infinity"},
  };
  for (const DoubleCase& c : cases) {
    SCOPED_TRACE(c.expected);
    EXPECT_EQ(DoubleToText(c.value), c.expected);
  }
}

struct PrecisionCase {
  double value;
  // Count of significant digits, and also the exponent at which the scientific form starts: with
  // 2, 12 has exponent 1 and stays "12", while 123 has exponent 2 and becomes "1.2E+02".
  int precision;
  const char* expected;
};

// Rounding can itself cause the switch: 9.5 with one digit is a tie that goes up to 10, whose
// exponent 1 reaches the precision, so the text is "1E+01".
TEST(NumberTextTest, GeneralTextTakesAnyPrecision) {
  const PrecisionCase cases[] = {
      {1234.5, 2, "1.2E+03"},
      {0.25, 1, "0.3"},
      {9.5, 1, "1E+01"},
      {0.5, 1, "0.5"},
      {12.0, 2, "12"},
      {123.0, 2, "1.2E+02"},
      {0.1, 17, "0.10000000000000001"},
      {2.5, 0, "3"},  // precision taken as 1
  };
  for (const PrecisionCase& c : cases) {
    SCOPED_TRACE(c.expected);
    EXPECT_EQ(RQTools::GeneralText(c.value, c.precision), c.expected);
  }
}

// --- Fixed form ---

struct FixedCase {
  double value;
  // Digits after the point, padded with zeros: 3.5 with 2 decimals is "3.50". With 0 the point is
  // left out too.
  int decimals;
  const char* expected;
};

// The stored double decides, not the literal as typed. Scaling before rounding would break this:
// 2.675 * 100 rounds to exactly 267.5 in double arithmetic and would give 2.68, although the
// stored value lies below the tie and must give 2.67.
TEST(NumberTextTest, FixedRoundsTheExactBinaryValueHalfAwayFromZero) {
  const FixedCase cases[] = {
      {3.5, 2, "3.50"},
      {2.675, 2, "2.67"},  // binary 2.67499999999999982236431605997495353221893310546875
      {1.005, 2, "1.00"},  // binary 1.00499999999999989...
      {0.125, 2, "0.13"},  // exact tie
      {-0.125, 2, "-0.13"},
      {0.5, 0, "1"},
      {1.5, 0, "2"},
      {2.5, 0, "3"},
      {-2.5, 0, "-3"},
      {0.45, 1, "0.5"},    // binary 0.450000000000000011...
      {0.35, 1, "0.3"},    // binary 0.34999999999999997...
      {0.005, 2, "0.01"},  // binary 0.005000000000000000104...: rounds up from below the first kept place
      {0.004, 2, "0.00"},
      {-0.004, 2, "0.00"},  // all digits zero: no sign
      {-0.0, 1, "0.0"},
      {999.995, 2, "1000.00"},  // binary 999.995000000000004547...: carries through every digit
      {123.456, 0, "123"},
      {1e-10, 3, "0.000"},
      {1e20, 1, "100000000000000000000.0"},
      {static_cast<double>(2.55f), 1, "2.5"},  // the float's own binary value, 2.54999995...
      {std::numeric_limits<double>::denorm_min(), 2, "0.00"},
      {2.5, -1, "3"},  // negative decimals taken as 0
      {c_DoubleNaN, 2, "NaN"},
      {c_DoubleInf, 2, "Infinity"},
      {-c_DoubleInf, 0, "-Infinity"},
  };
  for (const FixedCase& c : cases) {
    SCOPED_TRACE(c.expected);
    EXPECT_EQ(FixedText(c.value, c.decimals), c.expected);
  }
}

// The fixed form has no scientific switch. The largest double is about 1.797E+308, which takes 309
// digits before the point; the negative case reads the sign and the first seven of them.
TEST(NumberTextTest, FixedWritesAllDigitsOfLargeValues) {
  EXPECT_EQ(FixedText(std::numeric_limits<double>::max(), 0).size(), 309u);
  EXPECT_EQ(FixedText(-std::numeric_limits<double>::max(), 1).substr(0, 8), "-1797693");
}

// --- Integers ---

TEST(NumberTextTest, IntegersAreWrittenInDecimal) {
  EXPECT_EQ(RQTools::IntToText(0), "0");
  EXPECT_EQ(RQTools::IntToText(static_cast<std::int8_t>(-128)), "-128");  // a number, not a character
  EXPECT_EQ(RQTools::IntToText(static_cast<std::uint8_t>(200)), "200");
  // The minimum has no positive counterpart in 64 signed bits, so code that negates the value
  // before writing its digits would overflow here.
  EXPECT_EQ(RQTools::IntToText(std::numeric_limits<std::int64_t>::min()), "-9223372036854775808");
  EXPECT_EQ(RQTools::IntToText(std::numeric_limits<std::uint64_t>::max()), "18446744073709551615");
}

// --- Parsing ---

struct ParseCase {
  const char* text;
  // Empty when the text must be refused.
  std::optional<double> expected;
};

// The whole text has to form one number: blanks around it, a second sign, a dangling exponent or a
// hexadecimal prefix make it refused. A magnitude out of range is refused as well, not turned into
// infinity or zero.
TEST(NumberTextTest, ParseDoubleAcceptsExactlyTheInvariantForm) {
  const ParseCase cases[] = {
      {"1.5", 1.5},
      {"-0.25", -0.25},
      {"+2", 2.0},
      {"1E+20", 1e20},
      {"1.5E-05", 1.5e-5},
      {"1e3", 1000.0},
      {".5", 0.5},
      {"5.", 5.0},
      {"Infinity", c_DoubleInf},
      {"-Infinity", -c_DoubleInf},
      {"1.7976931348623157E+308", std::numeric_limits<double>::max()},
      // The 15-digit text of the largest double rounds above it, so it does not read back.
      {"1.79769313486232E+308", std::nullopt},
      {"4.94065645841247E-324", std::numeric_limits<double>::denorm_min()},
      {"", std::nullopt},
      {" 1", std::nullopt},
      {"1 ", std::nullopt},
      {"1,5", std::nullopt},
      {"abc", std::nullopt},
      {"1e", std::nullopt},
      {"+", std::nullopt},
      {"+-1", std::nullopt},
      {"++1", std::nullopt},
      {"0x10", std::nullopt},
      {"1e400", std::nullopt},   // overflow
      {"1e-400", std::nullopt},  // underflow
  };
  for (const ParseCase& c : cases) {
    SCOPED_TRACE(c.text);
    // Comparing optionals checks presence as well as value, so a refused text cannot pass for a
    // parsed 0.
    EXPECT_EQ(RQTools::ParseDoubleInvariant(c.text), c.expected);
  }
  // NaN is unequal to itself, so a row in the table would fail even on a correct result. Presence
  // is asserted first because the next check dereferences the optional.
  const auto nan = RQTools::ParseDoubleInvariant("NaN");
  ASSERT_TRUE(nan.has_value());
  EXPECT_TRUE(std::isnan(*nan));
}

// The refused numbers would fit a double: 3.5E+38 is above the largest float, about 3.4028E+38,
// and 1E-50 is far below half the smallest subnormal, about 1.4E-45.
TEST(NumberTextTest, ParseFloatRefusesValuesOutsideTheSingleRange) {
  EXPECT_EQ(RQTools::ParseFloatInvariant("3.402823E+38"), 3.402823e38f);
  EXPECT_EQ(RQTools::ParseFloatInvariant("1.401298E-45"), std::numeric_limits<float>::denorm_min());
  EXPECT_EQ(RQTools::ParseFloatInvariant("0.1"), 0.1f);  // rounded once, to the nearest float
  EXPECT_EQ(RQTools::ParseFloatInvariant("3.5E+38"), std::nullopt);
  EXPECT_EQ(RQTools::ParseFloatInvariant("1E-50"), std::nullopt);
  EXPECT_EQ(RQTools::ParseFloatInvariant("-Infinity"), -c_FloatInf);
}

// Writing with enough digits and reading back gives the same number, over a spread of bit patterns.
TEST(NumberTextTest, TextWithFullPrecisionReadsBackExactly) {
  RQTest::BitPatterns patterns;
  const auto next = [&patterns] { return patterns.Next(); };
  for (int i = 0; i < 5000; ++i) {
    // Reinterpreting raw bits spreads the values over the whole exponent range, which drawing from
    // a numeric interval would not do.
    const double d = std::bit_cast<double>(next());
    // The float gets a draw of its own and keeps the low 32 bits of it.
    const float f = std::bit_cast<float>(static_cast<std::uint32_t>(next()));
    // Patterns with all exponent bits set are NaN or infinity. They are skipped, since a NaN would
    // not compare equal after reading back.
    if (std::isfinite(d)) {
      // Seventeen significant digits tell any two doubles apart; with 15, neighbouring doubles can
      // share a text.
      const std::string text = RQTools::GeneralText(d, 17);
      EXPECT_EQ(RQTools::ParseDoubleInvariant(text), d) << text;
    }
    if (std::isfinite(f)) {
      // Nine digits do the same for float.
      const std::string text = RQTools::GeneralText(f, 9);
      EXPECT_EQ(RQTools::ParseFloatInvariant(text), f) << text;
    }
  }
}

// Limits are tried at the last accepted value and one past it. For an unsigned type "-1" is
// refused and must not wrap to 255.
TEST(NumberTextTest, ParseIntegerChecksTheRange) {
  EXPECT_EQ(RQTools::ParseInt32Invariant("123"), 123);
  EXPECT_EQ(RQTools::ParseInt32Invariant("+5"), 5);
  EXPECT_EQ(RQTools::ParseInt32Invariant("-2147483648"), std::numeric_limits<std::int32_t>::min());
  EXPECT_EQ(RQTools::ParseInt32Invariant("2147483648"), std::nullopt);
  EXPECT_EQ(RQTools::ParseInt64Invariant("9223372036854775807"), std::numeric_limits<std::int64_t>::max());
  EXPECT_EQ(RQTools::ParseIntInvariant<std::uint8_t>("255"), 255);
  EXPECT_EQ(RQTools::ParseIntInvariant<std::uint8_t>("256"), std::nullopt);
  EXPECT_EQ(RQTools::ParseIntInvariant<std::uint8_t>("-1"), std::nullopt);
  for (const char* bad : {"", " 1", "1 ", "1.0", "12a", "0x1", "+", "+-1", "--1"}) {
    SCOPED_TRACE(bad);
    EXPECT_EQ(RQTools::ParseInt32Invariant(bad), std::nullopt);
  }
}

// --- Locale independence ---

// A locale whose numbers use "," as the decimal point, installed as the global C++ locale.
class CommaLocaleTest : public ::testing::Test {
 protected:
  struct CommaPoint : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
    char do_thousands_sep() const override { return '.'; }
    // Each char is a group size, so "\3" groups digits by three: a stream would write 1234567 as
    // 1.234.567 under this locale.
    std::string do_grouping() const override { return "\3"; }
  };
  void SetUp() override {
    // The new locale takes ownership of the facet and deletes it with its last copy, so there is
    // no delete here. The call returns the locale it replaces, which is kept for TearDown.
    m_Previous = std::locale::global(std::locale(std::locale::classic(), new CommaPoint));
  }
  // The global locale is shared by the whole process; left in place, the comma would reach
  // whatever test runs next.
  void TearDown() override { std::locale::global(m_Previous); }

 private:
  std::locale m_Previous;
};

// Formatting through a stream with the global locale would give "1.234,5" for the first value.
// Parsing must also keep refusing "0,5", which this locale would read as a half.
TEST_F(CommaLocaleTest, TextAndParsingStayInvariant) {
  EXPECT_EQ(FloatToText(1234.5f), "1234.5");
  EXPECT_EQ(DoubleToText(-0.25), "-0.25");
  EXPECT_EQ(FixedText(1234567.5, 1), "1234567.5");
  EXPECT_EQ(RQTools::IntToText(1234567), "1234567");
  EXPECT_EQ(RQTools::ParseDoubleInvariant("0.5"), 0.5);
  EXPECT_EQ(RQTools::ParseDoubleInvariant("0,5"), std::nullopt);
}

}  // namespace
