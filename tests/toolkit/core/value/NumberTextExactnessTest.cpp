// The general form's texts of awkward values, pinned as they were first written, and the short
// rounding path checked against the exact decimal of the binary value over a spread of values.

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "toolkit/core/value/NumberText.h"

namespace {

using RQTools::DoubleToText;
using RQTools::FloatToText;
using RQTools::GeneralText;

// For floating types min() is the smallest positive normal value, not the lowest one; denorm_min()
// is the smallest positive value of all. The lowest is -max().
constexpr double c_DoubleMax = std::numeric_limits<double>::max();
constexpr double c_DoubleMin = std::numeric_limits<double>::min();
constexpr double c_DoubleDenormMin = std::numeric_limits<double>::denorm_min();
constexpr float c_FloatMax = std::numeric_limits<float>::max();
constexpr float c_FloatMin = std::numeric_limits<float>::min();
constexpr float c_FloatDenormMin = std::numeric_limits<float>::denorm_min();

// A fixed pseudo-random sequence (the tests never depend on a seed that changes).
class Sequence {
 public:
  std::uint64_t Next() {
    // A linear congruential step: unsigned overflow wraps modulo 2^64 and is part of the method.
    m_State = m_State * 6364136223846793005ull + 1442695040888963407ull;
    // The low bits of such a state repeat after short periods. Mixing in the high bits matters
    // because callers take remainders and low halves of the result.
    return m_State ^ (m_State >> 29);
  }

 private:
  // Every new Sequence starts here and gives the same numbers, so a failing value comes back on
  // the next run.
  std::uint64_t m_State = 0x9E3779B97F4A7C15ull;
};

// --- Pinned texts -------------------------------------------------------------------------------------

struct DoubleCase {
  double value;
  const char* g15;  // DoubleToText
  // Seventeen significant digits tell any two doubles apart, which is why this text also names the
  // case in a failure.
  const char* g17;
  const char* g3;
  const char* g1;
};

TEST(NumberTextExactnessTest, AwkwardDoublesKeepTheirTexts) {
  // The scientific form is used when the decimal exponent after rounding is below -4 or not less
  // than the precision. So 1e15 is 1E+15 at 15 digits but written out at 17, and 999999999999999.5
  // changes form at 15 digits only because it rounds up to 1E+15. Rounding looks at the stored
  // binary value: 2.675 is held slightly below the tie and gives 2.67 at 3 digits. Negative zero
  // loses its sign.
  const DoubleCase cases[] = {
      {0.1, "0.1", "0.10000000000000001", "0.1", "0.1"},
      {1e20, "1E+20", "1E+20", "1E+20", "1E+20"},
      {1e-5, "1E-05", "1.0000000000000001E-05", "1E-05", "1E-05"},
      {123456789012345678.0, "1.23456789012346E+17", "1.2345678901234568E+17", "1.23E+17", "1E+17"},
      {-0.0, "0", "0", "0", "0"},
      {c_DoubleMax, "1.79769313486232E+308", "1.7976931348623157E+308", "1.8E+308", "2E+308"},
      {-c_DoubleMax, "-1.79769313486232E+308", "-1.7976931348623157E+308", "-1.8E+308", "-2E+308"},
      {c_DoubleMin, "2.2250738585072E-308", "2.2250738585072014E-308", "2.23E-308", "2E-308"},
      {c_DoubleDenormMin, "4.94065645841247E-324", "4.9406564584124654E-324", "4.94E-324", "5E-324"},
      {std::nextafter(c_DoubleMin, 0.0), "2.2250738585072E-308", "2.2250738585072009E-308", "2.23E-308",
       "2E-308"},
      {1e-310, "9.99999999999997E-311", "9.9999999999999694E-311", "1E-310", "1E-310"},
      {2.5e-320, "2.49997216795671E-320", "2.4999721679567075E-320", "2.5E-320", "2E-320"},
      {5e-324 * 3, "1.48219693752374E-323", "1.4821969375237396E-323", "1.48E-323", "1E-323"},
      {1.7976931348623155e308, "1.79769313486232E+308", "1.7976931348623155E+308", "1.8E+308", "2E+308"},
      // Decades and the switch to the scientific form.
      {1e15, "1E+15", "1000000000000000", "1E+15", "1E+15"},
      {1e16, "1E+16", "10000000000000000", "1E+16", "1E+16"},
      {1e22, "1E+22", "1E+22", "1E+22", "1E+22"},
      {1e23, "1E+23", "9.9999999999999992E+22", "1E+23", "1E+23"},
      {999999999999999.4, "999999999999999", "999999999999999.38", "1E+15", "1E+15"},
      {999999999999999.5, "1E+15", "999999999999999.5", "1E+15", "1E+15"},
      {0.000099999999999999995, "0.0001", "9.9999999999999991E-05", "0.0001", "0.0001"},
      // Exact ties round away from zero; near ties by the exact binary value.
      {1000000000000005.0, "1.00000000000001E+15", "1000000000000005", "1E+15", "1E+15"},
      {1234567890123445.0, "1.23456789012345E+15", "1234567890123445", "1.23E+15", "1E+15"},
      {-1234567890123455.0, "-1.23456789012346E+15", "-1234567890123455", "-1.23E+15", "-1E+15"},
      {4503599627370497.5, "4.5035996273705E+15", "4503599627370498", "4.5E+15", "5E+15"},
      {0.125, "0.125", "0.125", "0.125", "0.1"},
      {2.675, "2.675", "2.6749999999999998", "2.67", "3"},
      {1.0 / 3.0, "0.333333333333333", "0.33333333333333331", "0.333", "0.3"},
      {-2.0 / 3.0, "-0.666666666666667", "-0.66666666666666663", "-0.667", "-0.7"},
      {9007199254740993.0, "9.00719925474099E+15", "9007199254740992", "9.01E+15", "9E+15"},
      // Floats widened, as saves write them.
      {static_cast<double>(0.1f), "0.100000001490116", "0.10000000149011612", "0.1", "0.1"},
      {static_cast<double>(16777217.0f), "16777216", "16777216", "1.68E+07", "2E+07"},
  };
  for (const DoubleCase& c : cases) {
    SCOPED_TRACE(c.g17);
    EXPECT_EQ(DoubleToText(c.value), c.g15);
    EXPECT_EQ(GeneralText(c.value, 17), c.g17);
    EXPECT_EQ(GeneralText(c.value, 3), c.g3);
    EXPECT_EQ(GeneralText(c.value, 1), c.g1);
  }
}

struct FloatCase {
  // Widening to double is exact, so both texts describe the same number at two precisions.
  float value;
  const char* g7;   // FloatToText
  const char* g15;  // DoubleToText of the widened float
};

TEST(NumberTextExactnessTest, AwkwardFloatsKeepTheirTexts) {
  // At 15 digits the float's own rounding shows: 0.1f is 0.1 at 7 digits and 0.100000001490116
  // widened. 1234.5625f is an exact tie at 7 digits and goes away from zero to 1234.563. 16777216
  // has eight integer digits, more than the precision of 7, and so takes the scientific form.
  const FloatCase cases[] = {
      {0.1f, "0.1", "0.100000001490116"},
      {1e20f, "1E+20", "1.00000002004088E+20"},
      {1e-5f, "1E-05", "9.99999974737875E-06"},
      {123456789012345678.0f, "1.234568E+17", "1.23456790519087E+17"},
      {-0.0f, "0", "0"},
      {c_FloatMax, "3.402823E+38", "3.40282346638529E+38"},
      {c_FloatMin, "1.175494E-38", "1.17549435082229E-38"},
      {c_FloatDenormMin, "1.401298E-45", "1.40129846432482E-45"},
      {1e-40f, "9.999946E-41", "9.99994610111476E-41"},
      {16777216.0f, "1.677722E+07", "16777216"},
      {0.3f, "0.3", "0.300000011920929"},
      {2.55f, "2.55", "2.54999995231628"},
      {-123.456f, "-123.456", "-123.456001281738"},
      {1234.5625f, "1234.563", "1234.5625"},
      {99999995.0f, "9.999999E+07", "99999992"},
      {std::nextafter(1.0f, 0.0f), "0.9999999", "0.999999940395355"},
      {0.0001f, "0.0001", "9.99999974737875E-05"},
      {8388607.5f, "8388608", "8388607.5"},
  };
  for (const FloatCase& c : cases) {
    SCOPED_TRACE(c.g15);
    EXPECT_EQ(FloatToText(c.value), c.g7);
    EXPECT_EQ(DoubleToText(static_cast<double>(c.value)), c.g15);
  }
}

// --- Agreement with the exact decimal -----------------------------------------------------------------

// A general-form text read back as sign, significant digits (no leading or trailing zeros) and the
// decimal exponent of the first digit.
struct Decimal {
  bool negative = false;
  std::string digits;
  int exponent = 0;

  // Compares member by member, so two equal numbers match only if both have had their outer zeros
  // removed, as Read and Rounded do.
  bool operator==(const Decimal&) const = default;
};

// The text 0.00125 has one integer digit; without the point it is 000125, whose first nonzero
// digit is at index 3. The digits are 125 and the exponent is 0 + 1 - 1 - 3 = -3. For 1.23E-05 it
// is -5 + 1 - 1 - 0 = -5.
Decimal Read(const std::string& text) {
  Decimal d;
  std::string mantissa = text;
  d.negative = !mantissa.empty() && mantissa[0] == '-';
  if (d.negative) mantissa.erase(0, 1);
  int exponent = 0;
  // The exponent part must be cut off before the integer digits are counted, because without a
  // point the whole remaining length is taken as their number.
  if (const auto e = mantissa.find('E'); e != std::string::npos) {
    exponent = std::stoi(mantissa.substr(e + 1));
    mantissa.resize(e);
  }
  const auto point = mantissa.find('.');
  const int integerDigits = static_cast<int>(point == std::string::npos ? mantissa.size() : point);
  if (point != std::string::npos) mantissa.erase(point, 1);
  const auto first = mantissa.find_first_not_of('0');
  if (first == std::string::npos) return Decimal{};  // zero
  d.digits = mantissa.substr(first);
  // The digits start with a nonzero one, so the search always finds something and the erase starts
  // within the string.
  d.digits.erase(d.digits.find_last_not_of('0') + 1);
  d.exponent = exponent + integerDigits - 1 - static_cast<int>(first);
  return d;
}

// The exact decimal rounded half away from zero to `precision` digits.
Decimal Rounded(Decimal exact, int precision) {
  const auto size = static_cast<std::size_t>(precision);
  // A number with no more digits than the precision is already exact and needs no rounding.
  if (exact.digits.size() <= size) return exact;
  // The first dropped digit decides alone: with 5 or more there the rest is at least half a unit,
  // and an exact half also goes up in magnitude.
  const bool up = exact.digits[size] >= '5';
  exact.digits.resize(size);
  if (up) {
    std::size_t i = size;
    // Carries through trailing nines. Rounding 996 to two digits leaves 99, which becomes 00 with
    // i at 0; the inserted 1 and the raised exponent make it 100, and the trim below leaves 1.
    while (i > 0 && exact.digits[i - 1] == '9')
      exact.digits[--i] = '0';
    if (i == 0) {
      exact.digits.insert(exact.digits.begin(), '1');
      ++exact.exponent;
    } else {
      // The loop stopped at a digit other than 9, so adding one keeps it a digit.
      ++exact.digits[i - 1];
    }
  }
  // Rounding up can leave zeros at the end, and so can cutting: 1204 at three digits becomes 120.
  // Read drops them, so they must go here as well.
  exact.digits.erase(exact.digits.find_last_not_of('0') + 1);
  return exact;
}

// Bit patterns of every exponent, widened floats, short decimals, and values on or next to a tie
// at some precision (odd multiples of a half unit, scaled by powers of two).
std::vector<double> Spread() {
  // Each statement below draws from this one sequence, so adding or moving a draw changes all the
  // values after it.
  Sequence sequence;
  std::vector<double> values;
  for (int i = 0; i < 1000; ++i) {
    // Any bit pattern may come up, NaN and infinity included, so users of the list must cope with
    // those.
    values.push_back(std::bit_cast<double>(sequence.Next()));
    values.push_back(static_cast<double>(std::bit_cast<float>(static_cast<std::uint32_t>(sequence.Next()))));
    // The divisor is a power of two, so the quotient is exact and has at most 12 binary places.
    values.push_back(static_cast<double>(sequence.Next() % 100000000) / 4096.0);
    // Ends in the digit 5: a draw of 1234 gives 12345, an exact tie at four digits. The largest
    // result is below 10^15, which a double holds exactly.
    const double tie = static_cast<double>((sequence.Next() % 100000000000000ull) * 10 + 5);
    // Scaling by 2^-20 to 2^19 changes only the exponent, so no rounding error enters.
    const double scaled = std::ldexp(tie, static_cast<int>(sequence.Next() % 40) - 20);
    values.push_back(scaled);
    // The nearest doubles on either side of the scaled value: this one lies just nearer to zero,
    // the next just farther away and with the sign turned, so negative values are covered too.
    values.push_back(std::nextafter(scaled, 0.0));
    values.push_back(-std::nextafter(scaled, 1e300));
    // The shift clears the sign bit and the 11 exponent bits, leaving only a fraction.
    values.push_back(std::bit_cast<double>(sequence.Next() >> 12));  // subnormal
  }
  return values;
}

TEST(NumberTextExactnessTest, ShortPrecisionsRoundTheExactBinaryValue) {
  for (const double value : Spread()) {
    // NaN, infinities and zero have no significant digits to round.
    if (!std::isfinite(value) || value == 0.0) continue;
    // 767 significant digits hold any double exactly.
    const Decimal exact = Read(GeneralText(value, 767));
    for (int precision = 1; precision <= 17; ++precision) {
      // Reading the text back removes the difference between plain and scientific form, so only
      // sign, digits and magnitude are compared.
      const Decimal written = Read(GeneralText(value, precision));
      // The bit pattern in the message identifies the double exactly, whatever its text says.
      ASSERT_EQ(written, Rounded(exact, precision)) << std::bit_cast<std::uint64_t>(value) << " at precision "
                                                    << precision << ": " << GeneralText(value, precision);
    }
  }
}

// --- Writing in place ---------------------------------------------------------------------------------

TEST(NumberTextExactnessTest, InPlaceDoubleTextIsDoubleToTextWithItsParts) {
  std::vector<double> values = Spread();
  // Adds values that the spread need not contain: both zeros, the extremes, the switches of form,
  // and those that are not finite.
  values.insert(values.end(),
                {0.0, -0.0, 1.0, 0.5, 1e15, 1e-5, 0.0001, 123.0, c_DoubleMax, c_DoubleDenormMin,
                 std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
                 -std::numeric_limits<double>::infinity()});
  for (const double value : values) {
    // Has exactly the promised capacity, so the longest texts also test that the constant is large
    // enough.
    char buffer[RQTools::c_DoubleTextCapacity];
    const RQTools::NumberTextParts parts = RQTools::DoubleToChars(buffer, value);
    // The text is taken up to parts.end, so nothing here relies on a terminating zero.
    const std::string text(buffer, parts.end);
    ASSERT_EQ(text, DoubleToText(value)) << std::bit_cast<std::uint64_t>(value);
    const auto point = text.find('.');
    const auto exponent = text.find('E');
    // The parts point into the caller's buffer, and one that the text lacks is null. For 0.5 the
    // point is at buffer + 1 and the exponent is null.
    EXPECT_EQ(parts.point, point == std::string::npos ? nullptr : buffer + point) << text;
    EXPECT_EQ(parts.exponent, exponent == std::string::npos ? nullptr : buffer + exponent) << text;
  }
}

TEST(NumberTextExactnessTest, InPlaceIntegerTextIsIntToText) {
  std::vector<std::int64_t> values = {
      0, std::numeric_limits<std::int64_t>::min(), std::numeric_limits<std::int64_t>::max(),
      std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()};
  std::int64_t power = 1;
  for (int digits = 1; digits <= 19; ++digits) {
    // The length of the text changes around a power of ten: 99, 100 and 101 have two, three and
    // three digits. The largest value is 10^18 + 1, so negating is always in range.
    for (const std::int64_t value : {power - 1, power, power + 1})
      values.insert(values.end(), {value, -value});
    // The nineteenth pass works on 10^18. One more multiplication would give 10^19, which
    // overflows a signed 64-bit integer.
    if (digits < 19) power *= 10;
  }
  Sequence sequence;
  // The shift by 0 to 63 bits keeps the sign and spreads the values over all lengths; unshifted
  // draws would nearly all have 18 or 19 digits.
  for (int i = 0; i < 2000; ++i)
    values.push_back(static_cast<std::int64_t>(sequence.Next()) >> (sequence.Next() % 64));
  for (const std::int64_t value : values) {
    char buffer[RQTools::c_IntTextCapacity];
    EXPECT_EQ(std::string(buffer, RQTools::IntToChars(buffer, value)), RQTools::IntToText(value));
  }
}

}  // namespace
