#pragma once
// TruncateToInt, FloorToInt: conversions from floating point to int without undefined behaviour.
//
// Every input has an answer: a value beyond the int range saturates to the nearest end of it, and
// NaN gives 0. Inside the range they equal the built-in conversion of the truncated (or floored)
// value. Pure functions: no state, nothing thrown, any thread.

#include <cmath>
#include <limits>

namespace RQTools {

// The integer part (truncation toward zero), saturated.
inline int TruncateToInt(double value) noexcept {
  if (std::isnan(value)) return 0;
  constexpr double c_Min = static_cast<double>(std::numeric_limits<int>::min());
  constexpr double c_Max = static_cast<double>(std::numeric_limits<int>::max());
  if (value <= c_Min) return std::numeric_limits<int>::min();
  if (value >= c_Max) return std::numeric_limits<int>::max();
  return static_cast<int>(value);
}

// The largest integer not above the value, saturated.
inline int FloorToInt(double value) noexcept {
  return TruncateToInt(std::floor(value));
}

}  // namespace RQTools
