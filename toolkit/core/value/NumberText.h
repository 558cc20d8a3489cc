#pragma once
// NumberText: invariant number text, numbers written and read with "." as the decimal point whatever
// the machine's locale, in the forms a managed runtime's default ToString gives.
// Invariants (every writer): rounding works on the exact binary value and rounds half away from zero
// (2.675, binary 2.67499999..., gives "2.67" with two decimals; 0.125 gives "0.13"). Not-a-number is
// "NaN" (whatever its sign bit), the infinities "Infinity" and "-Infinity". Negative zero, and a
// negative value whose written digits are all zero, are written without a minus sign. No
// locale-dependent path is used (integer arithmetic, std::to_chars / std::from_chars only).
// Ownership: pure functions on constant tables; the in-place writers touch only the caller's buffer.
// Any thread.
// Failures: nothing is thrown or logged. A precision or a count of decimals out of its range is
// clamped into it; a parser answers nullopt for any text that is not a number of its type.

#include <charconv>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

namespace RQTools {

namespace NumberTextDetail {
template <class T>
concept Integer = std::integral<T> && !std::same_as<T, bool>;
}  // namespace NumberTextDetail

// --- Writing ---
// The general form (FloatToText: 7 significant digits, DoubleToText: 15, GeneralText: any): round
// to the precision, drop trailing zeros and a trailing ".", and use the scientific form when the
// decimal exponent e of the rounded value is below -4 or reaches the precision: mantissa with the
// same digit rules, "E", the exponent's sign and at least two digits.
//   0.0001 -> "0.0001"    0.00001 -> "1E-05"    1234567f -> "1234567"
//   12345678f -> "1.234568E+07"    1e20f -> "1E+20"    0.1f -> "0.1"

// The general form with 7 significant digits ("G7").
std::string FloatToText(float value);
// The general form with 15 significant digits ("G15").
std::string DoubleToText(double value);
// The general form with `precision` significant digits, taken in [1, 767].
std::string GeneralText(double value, int precision);
// Fixed-point with exactly `decimals` digits after the point ("F2": 3.5 -> "3.50"); no point when
// decimals is 0. `decimals` is taken in [0, 1100].
std::string FixedText(double value, int decimals);

// Decimal digits of an integer, "-" before a negative value.
template <NumberTextDetail::Integer T>
std::string IntToText(T value) {
  char buffer[24];
  const auto result = std::to_chars(buffer, buffer + sizeof(buffer), value);
  return std::string(buffer, result.ptr);
}

// --- Writing in place ---
// The same texts for writers that build text in a buffer. Each writes at `first`, which must
// have room for the stated capacity (more than the text takes: digits are stored in whole
// blocks), and adds no terminating zero.

// DoubleToText's text. The parts tell where it ends, and where its decimal point and its
// exponent's "E" are (nullptr when absent).
struct NumberTextParts {
  char* end = nullptr;
  char* point = nullptr;
  char* exponent = nullptr;
};
inline constexpr std::size_t c_DoubleTextCapacity = 48;
NumberTextParts DoubleToChars(char* first, double value);

// FloatToText's text; returns its end.
inline constexpr std::size_t c_FloatTextCapacity = 40;
char* FloatToChars(char* first, float value);

// IntToText's text; returns its end.
inline constexpr std::size_t c_IntTextCapacity = 32;
char* IntToChars(char* first, std::int64_t value) noexcept;

// --- Reading ---
// The parsers accept the invariant form and nothing around it: an optional sign ("+" or "-"), then
// digits with an optional "." and exponent (".5" and "5." too), or "NaN", "Infinity" or "Inf" in any
// letter case ("NaN(chars)" as well, as std::from_chars reads them). A value beyond the type's range
// (overflow or underflow to zero) does not parse; note that this holds for DoubleToText of the very
// largest doubles, whose 15 digits round above the largest one.

std::optional<double> ParseDoubleInvariant(std::string_view text);
std::optional<float> ParseFloatInvariant(std::string_view text);

// Decimal digits with an optional sign, within T's range.
template <NumberTextDetail::Integer T>
std::optional<T> ParseIntInvariant(std::string_view text) {
  if (!text.empty() && text.front() == '+') {
    text.remove_prefix(1);
    if (text.empty() || text.front() == '-') return std::nullopt;
  }
  T value{};
  const char* end = text.data() + text.size();
  const auto result = std::from_chars(text.data(), end, value);
  if (result.ec != std::errc() || result.ptr != end) return std::nullopt;
  return value;
}

inline std::optional<std::int32_t> ParseInt32Invariant(std::string_view text) {
  return ParseIntInvariant<std::int32_t>(text);
}
inline std::optional<std::int64_t> ParseInt64Invariant(std::string_view text) {
  return ParseIntInvariant<std::int64_t>(text);
}

}  // namespace RQTools
