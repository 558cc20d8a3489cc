#include "toolkit/core/records/Pair.h"

#include <cmath>
#include <limits>

namespace RQTools::PairItems {

int RoundHalfToEven(float value) noexcept {
  if (std::isnan(value)) return 0;
  // A float widens exactly to a double, and its fraction part is then exact too.
  constexpr double c_Min = static_cast<double>(std::numeric_limits<int>::min());
  constexpr double c_Max = static_cast<double>(std::numeric_limits<int>::max());
  const double floor = std::floor(static_cast<double>(value));
  const double fraction = static_cast<double>(value) - floor;
  double rounded = floor;
  if (fraction > 0.5 || (fraction == 0.5 && std::fmod(floor, 2.0) != 0.0)) rounded = floor + 1.0;
  if (rounded <= c_Min) return std::numeric_limits<int>::min();
  if (rounded >= c_Max) return std::numeric_limits<int>::max();
  return static_cast<int>(rounded);
}

}  // namespace RQTools::PairItems
