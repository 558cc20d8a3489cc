/*
 * Turns the raw output of one shared generator into ints, floats and points. Both Range overloads
 * and Value look at the queues first, while the two point functions bypass them. Generator draws
 * all go through NextUInt32, so their number and order fix the sequence: one draw more or less
 * shifts the later results until the next Seed.
 */
#include "platform/math/Random.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <random>

namespace Platform {

namespace {

std::mt19937 s_Generator{Random::c_DefaultSeed};

std::deque<float> s_QueuedFloats;
std::deque<int> s_QueuedInts;

constexpr double c_MaxDraw = 4294967295.0;  // 2^32 - 1

// A double in [-1, 1].
double SignedUnit() {
  return static_cast<double>(Random::NextUInt32()) / c_MaxDraw * 2.0 - 1.0;
}

}  // namespace

void Random::Seed(std::uint32_t seed) {
  // Queued answers survive a reseed; only ClearQueued or the draws themselves remove them.
  s_Generator.seed(seed);
}

void Random::InitState(int seed) {
  Seed(static_cast<std::uint32_t>(seed));
}

std::uint32_t Random::NextUInt32() {
  return static_cast<std::uint32_t>(s_Generator());
}

int Random::Range(int min, int max) {
  if (max <= min) return min;
  if (!s_QueuedInts.empty()) {
    const int queued = s_QueuedInts.front();
    s_QueuedInts.pop_front();
    return std::clamp(queued, min, max - 1);
  }
  // Widening first keeps the subtraction from overflowing int: -2147483648 to 2147483647 gives a
  // span of 4294967295.
  const std::uint64_t span =
      static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min);  // 1 .. 2^32 - 1
  // Rejection keeps the result uniform: draws at or above the last whole multiple of span are redrawn.
  constexpr std::uint64_t c_Draws = std::uint64_t{1} << 32;
  // For span 10, 2^32 % 10 is 6, so limit is 4294967290 and the top six draws are redrawn.
  const std::uint64_t limit = c_Draws - c_Draws % span;
  std::uint64_t draw = NextUInt32();
  while (draw >= limit)
    draw = NextUInt32();
  return static_cast<int>(static_cast<std::int64_t>(min) + static_cast<std::int64_t>(draw % span));
}

float Random::Range(float min, float max) {
  if (std::isnan(min) || std::isnan(max)) return min;
  const float lower = std::min(min, max);
  const float upper = std::max(min, max);
  if (!s_QueuedFloats.empty()) {
    const float queued = s_QueuedFloats.front();
    s_QueuedFloats.pop_front();
    return std::isnan(queued) ? min : std::clamp(queued, lower, upper);
  }
  const double t = static_cast<double>(NextUInt32()) / c_MaxDraw;
  // The difference is taken in double, so huge bounds of opposite sign do not overflow. Reversed
  // bounds work too: Range(5, 2) with t = 0.5 gives 3.5.
  const double value = static_cast<double>(min) + (static_cast<double>(max) - min) * t;
  return std::clamp(static_cast<float>(value), lower, upper);
}

float Random::Value() {
  if (!s_QueuedFloats.empty()) return Range(0.0f, 1.0f);
  return static_cast<float>(static_cast<double>(NextUInt32()) / c_MaxDraw);
}

Vector3 Random::InsideUnitSphere() {
  for (;;) {
    const double x = SignedUnit();
    const double y = SignedUnit();
    const double z = SignedUnit();
    // Points of the cube outside the ball are thrown away, so the number of draws per call varies
    // in steps of three.
    if (x * x + y * y + z * z <= 1.0) {
      return Vector3{static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)};
    }
  }
}

Vector2 Random::InsideUnitCircle() {
  for (;;) {
    const double x = SignedUnit();
    const double y = SignedUnit();
    if (x * x + y * y <= 1.0) return Vector2{static_cast<float>(x), static_cast<float>(y)};
  }
}

void Random::QueueFloats(std::span<const float> values) {
  s_QueuedFloats.insert(s_QueuedFloats.end(), values.begin(), values.end());
}

void Random::QueueInts(std::span<const int> values) {
  s_QueuedInts.insert(s_QueuedInts.end(), values.begin(), values.end());
}

std::size_t Random::QueuedFloatCount() noexcept {
  return s_QueuedFloats.size();
}

std::size_t Random::QueuedIntCount() noexcept {
  return s_QueuedInts.size();
}

void Random::ClearQueued() noexcept {
  s_QueuedFloats.clear();
  s_QueuedInts.clear();
}

}  // namespace Platform
