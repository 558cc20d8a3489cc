#include "toolkit/core/value/NumberText.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <limits>

namespace RQTools {
namespace {

// Any finite double is a finite decimal of at most 767 significant digits, so std::to_chars in
// scientific form with this many digits after the first one writes the exact binary value.
constexpr int c_ExactPrecision = 767;
constexpr int c_MaxPrecision = 767;
constexpr int c_MaxDecimals = 1100;

// The exact value of a positive finite double: d[0].d[1]d[2]... x 10^exponent, without trailing
// zeros (at least one digit).
struct ExactDecimal {
  char digits[c_ExactPrecision + 1];
  int count = 0;
  int exponent = 0;
};

void Decompose(double positive, ExactDecimal& out) {
  char buffer[c_ExactPrecision + 16];
  const auto result = std::to_chars(buffer, buffer + sizeof(buffer), positive, std::chars_format::scientific,
                                    c_ExactPrecision);
  // "d.ddd...de+XX"
  const char* p = buffer;
  const char* end = result.ptr;
  int count = 0;
  out.digits[count++] = *p++;
  if (p < end && *p == '.') ++p;
  while (p < end && *p != 'e' && count <= c_ExactPrecision)
    out.digits[count++] = *p++;
  int exponent = 0;
  if (p < end && *p == 'e') {
    ++p;
    std::from_chars(p + (*p == '+' ? 1 : 0), end, exponent);
  }
  while (count > 1 && out.digits[count - 1] == '0')
    --count;
  out.count = count;
  out.exponent = exponent;
}

// Digits rounded half away from zero: digits d[0..n) of the exact value, with the exponent of d[0].
// n may be 0 or negative (rounding at a position left of the first digit): the result is then
// either zero (empty digits) or a single 1 one place left of the first digit.
struct Rounded {
  std::string digits;
  int exponent = 0;
};

Rounded Round(const ExactDecimal& exact, int n) {
  Rounded r;
  r.exponent = exact.exponent;
  if (n <= 0) {
    if (n == 0 && exact.digits[0] >= '5') {
      r.digits = "1";
      r.exponent = exact.exponent + 1;
    }
    return r;
  }
  const auto size = static_cast<std::size_t>(n);
  const auto kept = std::min(size, static_cast<std::size_t>(exact.count));
  r.digits.assign(exact.digits, kept);
  r.digits.resize(size, '0');
  if (n < exact.count && exact.digits[n] >= '5') {
    std::size_t i = size;
    while (i > 0 && r.digits[i - 1] == '9')
      r.digits[--i] = '0';
    if (i > 0) {
      ++r.digits[i - 1];
    } else {
      r.digits.insert(r.digits.begin(), '1');
      r.digits.pop_back();
      ++r.exponent;
    }
  }
  return r;
}

// NaN and the infinities; false for a finite value.
bool AppendSpecial(std::string& out, double value) {
  if (std::isnan(value)) {
    out = "NaN";
    return true;
  }
  if (std::isinf(value)) {
    out = value < 0 ? "-Infinity" : "Infinity";
    return true;
  }
  return false;
}

// --- The short path for at most c_FastPrecision digits --------------------------------------------------
//
// x = m * 2^q is scaled by a 64-bit approximation of 10^k so that its first `precision` digits form
// the integer part, and rounded half away from zero there. The approximation is the power's floor,
// so the exact scaled value lies in [m * P, m * (P + 1)) (one point when the power is exact); when
// that interval holds a rounding boundary or a decade boundary the exact path decides instead,
// which happens only for values very near a tie (within about 2^-14 of a unit of the last digit at
// 15 digits) and for exact ties of inexact powers.

constexpr int c_FastPrecision = 17;
constexpr int c_MinPower = -310;  // 10^k for k in [c_MinPower, c_MaxPower] covers every finite double
constexpr int c_MaxPower = 342;   // at every fast precision, with one decade to spare at both ends

// 10^k ~ mantissa * 2^binaryExponent, mantissa in [2^63, 2^64) the floor of the exact value.
struct PowerOfTen {
  std::uint64_t mantissa = 0;
  int binaryExponent = 0;
  bool exact = false;
};

// A non-negative integer of up to c_Limbs 32-bit limbs, least significant first; only what the
// power table needs.
constexpr int c_Limbs = 27;
struct BigNumber {
  std::array<std::uint32_t, c_Limbs> limbs{};

  constexpr int BitLength() const {
    for (int i = c_Limbs - 1; i >= 0; --i)
      if (limbs[static_cast<std::size_t>(i)] != 0)
        return i * 32 + 32 - std::countl_zero(limbs[static_cast<std::size_t>(i)]);
    return 0;
  }
  constexpr bool Bit(int index) const {
    return ((limbs[static_cast<std::size_t>(index / 32)] >> (index % 32)) & 1u) != 0;
  }
  constexpr void MultiplyBy(std::uint32_t factor) {
    std::uint64_t carry = 0;
    for (std::uint32_t& limb : limbs) {
      const std::uint64_t product = std::uint64_t{limb} * factor + carry;
      limb = static_cast<std::uint32_t>(product);
      carry = product >> 32;
    }
  }
  constexpr void DivideBy(std::uint32_t divisor) {
    std::uint64_t remainder = 0;
    for (int i = c_Limbs - 1; i >= 0; --i) {
      const std::uint64_t current = (remainder << 32) | limbs[static_cast<std::size_t>(i)];
      limbs[static_cast<std::size_t>(i)] = static_cast<std::uint32_t>(current / divisor);
      remainder = current % divisor;
    }
  }
  // The 64 bits from bit `lowest` up (bits below 0 read as zero); `rest` tells whether a set bit
  // lies below `lowest`.
  constexpr std::uint64_t Bits64(int lowest, bool& rest) const {
    std::uint64_t bits = 0;
    for (int i = 63; i >= 0; --i) {
      const int index = lowest + i;
      bits = (bits << 1) | ((index >= 0 && Bit(index)) ? 1u : 0u);
    }
    rest = false;
    for (int i = 0; i < lowest; ++i)
      rest = rest || Bit(i);
    return bits;
  }
};

constexpr PowerOfTen TopBits(const BigNumber& number, int scale) {
  // number * 2^scale, cut to its top 64 bits.
  const int lowest = number.BitLength() - 64;
  bool rest = false;
  PowerOfTen power;
  power.mantissa = number.Bits64(lowest, rest);
  power.binaryExponent = lowest + scale;
  power.exact = !rest;
  return power;
}

constexpr std::array<PowerOfTen, c_MaxPower - c_MinPower + 1> MakePowersOfTen() {
  std::array<PowerOfTen, c_MaxPower - c_MinPower + 1> powers{};
  // 10^k = 5^k * 2^k.
  BigNumber five;
  five.limbs[0] = 1;
  for (int k = 0; k <= c_MaxPower; ++k) {
    powers[static_cast<std::size_t>(k - c_MinPower)] = TopBits(five, k);
    five.MultiplyBy(5);
  }
  // 10^-n = floor(2^W / 5^n) * 2^-(W + n), each floor taken from the previous one (floor(floor(a) / 5)
  // is floor(a / 5)); W leaves 64 significant bits at the smallest power. No such power is exact.
  constexpr int c_W = 32 * c_Limbs - 8;
  BigNumber scaled;
  scaled.limbs[static_cast<std::size_t>(c_W / 32)] = 1u << (c_W % 32);
  for (int n = 1; n <= -c_MinPower; ++n) {
    scaled.DivideBy(5);
    PowerOfTen power = TopBits(scaled, -c_W - n);
    power.exact = false;
    powers[static_cast<std::size_t>(-n - c_MinPower)] = power;
  }
  return powers;
}

constexpr auto c_PowersOfTen = MakePowersOfTen();
static_assert(c_PowersOfTen[static_cast<std::size_t>(-c_MinPower)].mantissa == 1ull << 63);
static_assert(c_PowersOfTen[static_cast<std::size_t>(1 - c_MinPower)].mantissa == 10ull << 60);
static_assert(c_PowersOfTen[static_cast<std::size_t>(27 - c_MinPower)].exact);
static_assert(!c_PowersOfTen[static_cast<std::size_t>(28 - c_MinPower)].exact);
static_assert(c_PowersOfTen[0].mantissa >= 1ull << 63);

// 10^0 to 10^19, every power of ten a 64-bit integer holds.
constexpr std::array<std::uint64_t, 20> MakeDecades() {
  std::array<std::uint64_t, 20> decades{};
  std::uint64_t decade = 1;
  for (std::uint64_t& d : decades) {
    d = decade;
    decade *= 10;
  }
  return decades;
}
constexpr auto c_Decades = MakeDecades();

__extension__ typedef unsigned __int128 UInt128;

// A positive finite value rounded half away from zero to `precision` significant digits
// (precision in [1, c_FastPrecision]): the digits as an integer of `precision` digits and the
// decimal exponent of the first one; false when the exact path must decide.
bool FastRound(double positive, int precision, std::uint64_t& digits, int& exponent) noexcept {
  const auto bits = std::bit_cast<std::uint64_t>(positive);
  const auto biased = static_cast<int>(bits >> 52);
  const std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);
  const std::uint64_t m = biased == 0 ? fraction : fraction | (std::uint64_t{1} << 52);
  const int q = biased == 0 ? -1074 : biased - 1075;
  if (m == 0) return false;
  // floor(log10(x)), or one below it.
  const int binary = q + 63 - std::countl_zero(m);
  int decimal = (binary * 78913) >> 18;
  const std::uint64_t low = c_Decades[static_cast<std::size_t>(precision - 1)];
  const std::uint64_t high = c_Decades[static_cast<std::size_t>(precision)];
  for (int attempt = 0; attempt < 3; ++attempt) {
    const int k = precision - 1 - decimal;
    if (k < c_MinPower || k > c_MaxPower) return false;
    const PowerOfTen& power = c_PowersOfTen[static_cast<std::size_t>(k - c_MinPower)];
    const int shift = -(q + power.binaryExponent);  // fraction bits of the scaled value
    if (shift <= 0 || shift >= 127) return false;
    const UInt128 lower = UInt128{m} * power.mantissa;
    // The whole parts of both ends and both ends rounded (adding a half).
    std::uint64_t lowerWhole = 0;
    std::uint64_t upperWhole = 0;
    std::uint64_t rounded = 0;
    std::uint64_t upperRounded = 0;
    if (shift > 64) {
      // The usual case: the fraction bits reach into the high word, all in 64-bit steps (the high
      // word is below 2^53, so adding a half cannot overflow).
      const int highShift = shift - 64;
      const auto lowerHigh = static_cast<std::uint64_t>(lower >> 64);
      const auto lowerLow = static_cast<std::uint64_t>(lower);
      const std::uint64_t upperHigh = power.exact || lowerLow + m >= lowerLow ? lowerHigh : lowerHigh + 1;
      const std::uint64_t half = std::uint64_t{1} << (highShift - 1);
      lowerWhole = lowerHigh >> highShift;
      upperWhole = upperHigh >> highShift;
      rounded = (lowerHigh + half) >> highShift;
      upperRounded = (upperHigh + half) >> highShift;
    } else {
      const UInt128 upper = power.exact ? lower : lower + m;
      const UInt128 half = UInt128{1} << (shift - 1);
      // Below 2^64 whenever the decade is right; a wrong decade is caught below from the cut value.
      const UInt128 lowerScaled = lower >> shift;
      constexpr std::uint64_t c_Most = std::numeric_limits<std::uint64_t>::max();
      lowerWhole = lowerScaled > c_Most ? c_Most : static_cast<std::uint64_t>(lowerScaled);
      upperWhole = static_cast<std::uint64_t>(upper >> shift);
      rounded = static_cast<std::uint64_t>((lower + half) >> shift);
      upperRounded = static_cast<std::uint64_t>((upper + half) >> shift);
    }
    if (lowerWhole >= high) {
      ++decimal;
      continue;
    }
    if (upperWhole < low) {
      --decimal;
      continue;
    }
    if (lowerWhole < low || upperWhole >= high) return false;
    if (upperRounded != rounded) return false;
    digits = rounded;
    exponent = decimal;
    if (digits == high) {  // 9.99... carried into the next decade
      digits = low;
      ++exponent;
    }
    return true;
  }
  return false;
}

// --- Digit text -------------------------------------------------------------------------------------

constexpr char c_DigitPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// Digits in memory, for the other machines and for 17 digits.

// The eight decimal digits of `value` (below 10^8, leading zeros included) at out[0..8).
void WriteEightDigits(char* out, std::uint32_t value) noexcept {
  const std::uint32_t high = value / 10000;
  const std::uint32_t low = value % 10000;
  std::memcpy(out, c_DigitPairs + 2 * (high / 100), 2);
  std::memcpy(out + 2, c_DigitPairs + 2 * (high % 100), 2);
  std::memcpy(out + 4, c_DigitPairs + 2 * (low / 100), 2);
  std::memcpy(out + 6, c_DigitPairs + 2 * (low % 100), 2);
}

// The value's decimal digits, leading zeros included, ending at `end`: 16 of them, 24 from 10^16 up.
void WriteDigits(char* end, std::uint64_t value) noexcept {
  constexpr std::uint64_t c_Block = 100000000;
  if (value >= c_Block * c_Block) {
    WriteEightDigits(end - 24, static_cast<std::uint32_t>(value / (c_Block * c_Block)));
    value %= c_Block * c_Block;
  }
  WriteEightDigits(end - 16, static_cast<std::uint32_t>(value / c_Block));
  WriteEightDigits(end - 8, static_cast<std::uint32_t>(value % c_Block));
}

// The number of '0' characters at the end of sixteen characters held in two words as loaded from
// memory, `before` holding the eight before `last`; by whole words.
int TrailingZeroChars(std::uint64_t before, std::uint64_t last) noexcept {
  constexpr std::uint64_t c_Zeros = 0x3030303030303030ull;
  constexpr std::uint64_t c_Lows = 0x7F7F7F7F7F7F7F7Full;
  constexpr std::uint64_t c_Highs = 0x8080808080808080ull;
  // The high bit of each byte that is not '0', exactly.
  const auto others = [](std::uint64_t word) {
    const std::uint64_t v = word ^ c_Zeros;
    return (((v & c_Lows) + c_Lows) | v) & c_Highs;
  };
  // Counted from the byte that comes last in memory.
  const auto fromEnd = [](std::uint64_t mask) {
    if constexpr (std::endian::native == std::endian::little)
      return std::countl_zero(mask) / 8;
    else
      return std::countr_zero(mask) / 8;
  };
  const std::uint64_t lastOthers = others(last);
  return lastOthers != 0 ? fromEnd(lastOthers) : 8 + fromEnd(others(before));
}

// The number of '0' characters just before `end` among the 16 before it.
int TrailingZeros(const char* end) noexcept {
  std::uint64_t last;
  std::uint64_t before;
  std::memcpy(&last, end - 8, 8);
  std::memcpy(&before, end - 16, 8);
  return TrailingZeroChars(before, last);
}

// Digits in registers, on little-endian machines: the text of up to 16 digits is built in a
// 128-bit word, the first character in the lowest byte, and stored whole (narrow stores read back
// as one block would stall the load).

constexpr bool c_LittleEndian = std::endian::native == std::endian::little;

// Eight ASCII digits of `value` (below 10^8), the first in the lowest byte.
constexpr std::uint64_t EightAscii(std::uint32_t value) noexcept {
  const std::uint64_t quads = (value / 10000) | (std::uint64_t{value % 10000} << 32);
  const std::uint64_t hundreds = ((quads * 10486) >> 20) & 0x0000007F0000007Full;  // each lane / 100
  const std::uint64_t pairs = hundreds | ((quads - hundreds * 100) << 16);
  const std::uint64_t tens = ((pairs * 103) >> 10) & 0x000F000F000F000Full;  // each lane / 10
  return (tens | ((pairs - tens * 10) << 8)) + 0x3030303030303030ull;
}
static_assert(EightAscii(12345678) == 0x3837363534333231ull);
static_assert(EightAscii(99999999) == 0x3939393939393939ull);
static_assert(EightAscii(0) == 0x3030303030303030ull);

// Sixteen ASCII digits of `value` (below 10^16), leading zeros included.
UInt128 SixteenAscii(std::uint64_t value) noexcept {
  constexpr std::uint64_t c_Block = 100000000;
  return UInt128{EightAscii(static_cast<std::uint32_t>(value / c_Block))} |
         (UInt128{EightAscii(static_cast<std::uint32_t>(value % c_Block))} << 64);
}

void Store(char* out, UInt128 text) noexcept {
  std::memcpy(out, &text, sizeof(text));
}

// The number of '0' characters at the end of the sixteen characters of `text` (little-endian
// machines, where the word's bytes are its characters in memory order).
int TrailingZeros(UInt128 text) noexcept {
  return TrailingZeroChars(static_cast<std::uint64_t>(text), static_cast<std::uint64_t>(text >> 64));
}

// The number of decimal digits of `value` (1 for 0).
int DecimalDigits(std::uint64_t value) noexcept {
  // log10 from the bit length (1233 / 4096 ~ log10(2)), one below for values under that power;
  // value | 1 has as many digits as the value and counts 0 as one digit.
  value |= 1;
  const int estimate = ((64 - std::countl_zero(value)) * 1233) >> 12;
  return estimate + (value >= c_Decades[static_cast<std::size_t>(estimate)] ? 1 : 0);
}

// --- The general form --------------------------------------------------------------------------------

// Room the writers below need beyond the text itself: they copy digits in blocks of 16.
constexpr int c_BlockSlack = 16;

// Capacity of the text of GeneralChars at a precision: sign, digits, point, "0.000", the exponent
// and the block slack.
constexpr std::size_t GeneralCapacity(int precision) {
  return static_cast<std::size_t>(precision + 12 + c_BlockSlack);
}

// The general form of `count` significant digits (count >= 1, no trailing zeros among them) in the
// low bytes of `digits`, followed by the rest of the `precision` digits, with the decimal exponent
// e of the first; as WriteGeneral.
char* WriteGeneralBlock(char* out, bool negative, UInt128 digits, int count, int e, int precision,
                        NumberTextParts& parts) noexcept {
  if (negative) *out++ = '-';
  if (e > -5 && e < precision) {
    if (e >= 0) {
      const int integerDigits = e + 1;
      Store(out, digits);
      if (count <= integerDigits) return out + integerDigits;  // the digits after them are zeros
      parts.point = out + integerDigits;
      out[integerDigits] = '.';
      Store(out + integerDigits + 1, digits >> (8 * integerDigits));
      return out + count + 1;
    }
    std::memcpy(out, "0.000000", 8);
    parts.point = out + 1;
    out += 1 - e;  // "0." and -e - 1 zeros
    Store(out, digits);
    return out + count;
  }
  Store(out, digits);  // the first digit
  if (count > 1) {
    parts.point = out + 1;
    out[1] = '.';
    Store(out + 2, digits >> 8);
    out += count + 1;
  } else {
    out += 1;
  }
  parts.exponent = out;
  *out++ = 'E';
  *out++ = e < 0 ? '-' : '+';
  const auto magnitude = static_cast<std::size_t>(e < 0 ? -e : e);  // at most 324
  if (magnitude >= 100) *out++ = static_cast<char>('0' + magnitude / 100);
  std::memcpy(out, c_DigitPairs + 2 * (magnitude % 100), 2);
  return out + 2;
}

// Copies `count` characters; up to 16 as one block, which the source and the target have room for.
char* CopyDigits(char* out, const char* digits, int count) noexcept {
  if (count <= c_BlockSlack)
    std::memcpy(out, digits, c_BlockSlack);
  else
    std::memcpy(out, digits, static_cast<std::size_t>(count));
  return out + count;
}

// The general form of the digits d[0..count) (count >= 1, no trailing zeros; '0' characters follow
// them for at least 32 places) with the decimal exponent e of the first one; `parts` gets where
// the point and the exponent went.
char* WriteGeneral(char* out, bool negative, const char* d, int count, int e, int precision,
                   NumberTextParts& parts) noexcept {
  if (negative) *out++ = '-';
  if (e > -5 && e < precision) {
    if (e >= 0) {
      const int integerDigits = e + 1;
      if (count <= integerDigits) return CopyDigits(out, d, integerDigits);  // zeros fill the rest
      out = CopyDigits(out, d, integerDigits);
      parts.point = out;
      *out++ = '.';
      return CopyDigits(out, d + integerDigits, count - integerDigits);
    }
    std::memcpy(out, "0.0000", 6);
    parts.point = out + 1;
    out += 1 - e;  // "0." and -e - 1 zeros
    return CopyDigits(out, d, count);
  }
  *out++ = d[0];
  if (count > 1) {
    parts.point = out;
    *out++ = '.';
    out = CopyDigits(out, d + 1, count - 1);
  }
  parts.exponent = out;
  *out++ = 'E';
  *out++ = e < 0 ? '-' : '+';
  const auto magnitude = static_cast<std::size_t>(e < 0 ? -e : e);  // at most 324
  if (magnitude >= 100) *out++ = static_cast<char>('0' + magnitude / 100);
  std::memcpy(out, c_DigitPairs + 2 * (magnitude % 100), 2);
  return out + 2;
}

// The general form of a finite nonzero value; see GeneralChars.
char* FiniteChars(char* out, double value, int precision, NumberTextParts& parts) {
  const double positive = std::fabs(value);
  if (precision <= c_FastPrecision) {
    std::uint64_t rounded = 0;
    int exponent = 0;
    if (FastRound(positive, precision, rounded, exponent)) {
      if (c_LittleEndian && precision <= 16) {
        const UInt128 text = SixteenAscii(rounded);
        const int count = precision - TrailingZeros(text);
        return WriteGeneralBlock(out, value < 0, text >> (8 * (16 - precision)), count, exponent, precision,
                                 parts);
      }
      // The `precision` digits end at [32], '0' characters after them.
      char digits[64];
      std::memset(digits + 32, '0', 32);
      WriteDigits(digits + 32, rounded);
      const int count = precision - TrailingZeros(digits + 32);
      return WriteGeneral(out, value < 0, digits + 32 - precision, count, exponent, precision, parts);
    }
  }
  ExactDecimal exact;
  Decompose(positive, exact);
  Rounded r = Round(exact, precision);
  while (r.digits.size() > 1 && r.digits.back() == '0')
    r.digits.pop_back();
  const int count = static_cast<int>(r.digits.size());
  r.digits.resize(r.digits.size() + 32, '0');
  return WriteGeneral(out, value < 0, r.digits.data(), count, r.exponent, precision, parts);
}

// The general form at `precision` (in [1, c_MaxPrecision]) written at `first`, which has room for
// GeneralCapacity(precision) characters.
NumberTextParts GeneralChars(char* first, double value, int precision) {
  NumberTextParts parts;
  if (std::isnan(value)) {
    parts.end = std::copy_n("NaN", 3, first);
  } else if (std::isinf(value)) {
    parts.end = value < 0 ? std::copy_n("-Infinity", 9, first) : std::copy_n("Infinity", 8, first);
  } else if (value == 0.0) {
    *first = '0';
    parts.end = first + 1;
  } else {
    parts.end = FiniteChars(first, value, precision, parts);
  }
  return parts;
}

}  // namespace

std::string GeneralText(double value, int precision) {
  precision = std::clamp(precision, 1, c_MaxPrecision);
  if (precision <= c_FastPrecision) {
    char buffer[GeneralCapacity(c_FastPrecision)];
    return std::string(buffer, GeneralChars(buffer, value, precision).end);
  }
  std::string out(GeneralCapacity(precision), '\0');
  out.resize(static_cast<std::size_t>(GeneralChars(out.data(), value, precision).end - out.data()));
  return out;
}

std::string FloatToText(float value) {
  return GeneralText(static_cast<double>(value), 7);
}

std::string DoubleToText(double value) {
  return GeneralText(value, 15);
}

char* IntToChars(char* first, std::int64_t value) noexcept {
  const bool negative = value < 0;
  const std::uint64_t magnitude =
      negative ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
  *first = '-';
  first += negative ? 1 : 0;
  const int count = DecimalDigits(magnitude);
  if (c_LittleEndian && count <= 8) {
    const std::uint64_t text = EightAscii(static_cast<std::uint32_t>(magnitude)) >> (8 * (8 - count));
    std::memcpy(first, &text, sizeof(text));
    return first + count;
  }
  if (c_LittleEndian && count <= 16) {
    Store(first, SixteenAscii(magnitude) >> (8 * (16 - count)));
    return first + count;
  }
  // All digits written in blocks, then the significant ones copied as one block.
  char digits[64];
  std::memset(digits + 32, '0', 24);  // copied along, beyond the text
  if (magnitude < 100000000)
    WriteEightDigits(digits + 24, static_cast<std::uint32_t>(magnitude));
  else
    WriteDigits(digits + 32, magnitude);
  std::memcpy(first, digits + 32 - count, 24);
  return first + count;
}

char* FloatToChars(char* first, float value) {
  static_assert(GeneralCapacity(7) <= c_FloatTextCapacity);
  return GeneralChars(first, static_cast<double>(value), 7).end;
}

NumberTextParts DoubleToChars(char* first, double value) {
  static_assert(GeneralCapacity(15) <= c_DoubleTextCapacity);
  return GeneralChars(first, value, 15);
}

std::string FixedText(double value, int decimals) {
  std::string out;
  if (AppendSpecial(out, value)) return out;
  decimals = std::clamp(decimals, 0, c_MaxDecimals);

  Rounded r;
  if (value != 0.0) {
    ExactDecimal exact;
    Decompose(std::fabs(value), exact);
    r = Round(exact, exact.exponent + 1 + decimals);
  }
  // Digit at the place 10^place of the rounded value.
  const auto digitAt = [&r](int place) {
    const int index = r.exponent - place;
    return (index >= 0 && index < static_cast<int>(r.digits.size()))
               ? r.digits[static_cast<std::size_t>(index)]
               : '0';
  };
  const bool nonZero = std::any_of(r.digits.begin(), r.digits.end(), [](char c) { return c != '0'; });
  if (value < 0 && nonZero) out += '-';
  if (r.digits.empty() || r.exponent < 0) {
    out += '0';
  } else {
    for (int place = r.exponent; place >= 0; --place)
      out += digitAt(place);
  }
  if (decimals > 0) {
    out += '.';
    for (int place = -1; place >= -decimals; --place)
      out += digitAt(place);
  }
  return out;
}

namespace {

// Strips a leading "+" that a sign-free parser would refuse; false when what follows is no number.
bool StripPlus(std::string_view& text) {
  if (text.empty() || text.front() != '+') return true;
  text.remove_prefix(1);
  return !text.empty() && text.front() != '-' && text.front() != '+';
}

template <class F>
std::optional<F> ParseFloating(std::string_view text) {
  if (!StripPlus(text) || text.empty()) return std::nullopt;
  F value{};
  const char* end = text.data() + text.size();
  const auto result = std::from_chars(text.data(), end, value, std::chars_format::general);
  if (result.ec != std::errc() || result.ptr != end) return std::nullopt;
  return value;
}

}  // namespace

std::optional<double> ParseDoubleInvariant(std::string_view text) {
  return ParseFloating<double>(text);
}

std::optional<float> ParseFloatInvariant(std::string_view text) {
  return ParseFloating<float>(text);
}

}  // namespace RQTools
