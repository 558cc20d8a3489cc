#pragma once
// Random: the engine's seedable random source.
//
// Invariants: one shared 32-bit Mersenne Twister; every value is mapped from its raw output by hand, so a
// seed gives the same sequence with every standard library. At start-up and after Engine::Reset (so
// Headless::Reset) the seed is c_DefaultSeed and the test seam's queues are empty.
// Ownership: the generator's state and the queues are statics, shared by every caller; not locked, so
// main thread only.
// Failures: none logged or thrown; Range(int) with max <= min and Range(float) with a NaN bound give min.

#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/math/Vector.h"

namespace Platform {

class Random {
 public:
  static constexpr std::uint32_t c_DefaultSeed = 5489u;

  static void Seed(std::uint32_t seed);
  // The same as Seed, with the seed's bits read as unsigned.
  static void InitState(int seed);

  // An int in [min, max), uniform; min when max <= min (nothing is drawn then).
  static int Range(int min, int max);
  // A float between min and max, both included, in either order; min when either bound is NaN.
  static float Range(float min, float max);
  // A float in [0, 1], both included.
  static float Value();
  // A point in the unit ball (length <= 1), uniform over its volume.
  static Vector3 InsideUnitSphere();
  // A point in the unit disc (length <= 1), uniform over its area.
  static Vector2 InsideUnitCircle();
  // The next raw 32-bit output (never taken from the queues).
  static std::uint32_t NextUInt32();

  // --- Test seam ----------------------------------------------------------------------------------------
  // The answers of the next float draws (Range(float), Value()) and int draws (Range(int)), first queued
  // first, each clamped into its draw's range, without moving the generator. A draw that draws nothing
  // (Range(int) with max <= min, Range(float) with a NaN bound) takes nothing.
  static void QueueFloats(std::span<const float> values);
  static void QueueInts(std::span<const int> values);
  // How many queued answers wait.
  static std::size_t QueuedFloatCount() noexcept;
  static std::size_t QueuedIntCount() noexcept;
  static void ClearQueued() noexcept;
};

}  // namespace Platform
