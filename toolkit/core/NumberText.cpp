#include "toolkit/core/NumberText.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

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

void AppendExponent(std::string& out, int exponent) {
  out += 'E';
  out += exponent < 0 ? '-' : '+';
  const int magnitude = exponent < 0 ? -exponent : exponent;
  if (magnitude < 10) out += '0';
  char buffer[8];
  const auto result = std::to_chars(buffer, buffer + sizeof(buffer), magnitude);
  out.append(buffer, result.ptr);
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

}  // namespace

std::string GeneralText(double value, int precision) {
  std::string out;
  if (AppendSpecial(out, value)) return out;
  if (value == 0.0) return "0";
  precision = std::clamp(precision, 1, c_MaxPrecision);

  ExactDecimal exact;
  Decompose(std::fabs(value), exact);
  Rounded r = Round(exact, precision);
  while (r.digits.size() > 1 && r.digits.back() == '0')
    r.digits.pop_back();
  const std::string& d = r.digits;
  const int e = r.exponent;
  const auto count = static_cast<int>(d.size());

  if (value < 0) out += '-';
  if (e > -5 && e < precision) {
    if (e >= 0) {
      const int integerDigits = e + 1;
      if (count <= integerDigits) {
        out += d;
        out.append(static_cast<std::size_t>(integerDigits - count), '0');
      } else {
        out.append(d, 0, static_cast<std::size_t>(integerDigits));
        out += '.';
        out.append(d, static_cast<std::size_t>(integerDigits), std::string::npos);
      }
    } else {
      out += "0.";
      out.append(static_cast<std::size_t>(-e - 1), '0');
      out += d;
    }
  } else {
    out += d[0];
    if (count > 1) {
      out += '.';
      out.append(d, 1, std::string::npos);
    }
    AppendExponent(out, e);
  }
  return out;
}

std::string FloatToText(float value) {
  return GeneralText(static_cast<double>(value), 7);
}

std::string DoubleToText(double value) {
  return GeneralText(value, 15);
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
