#pragma once
// Rand: a static multiply-with-carry generator with two 32-bit states.
//
// Invariants:
// - The states start at 521288629 and 362436069 and change only through draws and SetSeed.
// - A draw steps both states in wrapping unsigned 32-bit arithmetic:
//     A = 36969 (A & 0xFFFF) + (A >> 16),  B = 18000 (B & 0xFFFF) + (B >> 16),
//   and maps v = (A << 16) + B to v * 2^-32 in single precision, a value in [0, 1] (the largest
//   states round up to 1).
// Ownership: instances hold nothing; the states are class-wide (put back by ResetState, registered
// with ClassResets at the first draw or seeding). Main thread only.
// Failures: none; every seed is taken, 0 included, and the range forms take bounds in either order.

#include <cstdint>

namespace RQTools {

class Rand {
 public:
  static constexpr std::uint32_t c_StartSeedA = 521288629u;
  static constexpr std::uint32_t c_StartSeedB = 362436069u;

  Rand() = default;

  static void SetSeed(std::uint32_t seedA, std::uint32_t seedB);
  static void GetSeed(std::uint32_t& seedA, std::uint32_t& seedB);

  // The next value in [0, 1].
  static float GetRandomNumber();
  // lowerBound + (upperBound - lowerBound) * GetRandomNumber().
  static float GetRandomNumber(float lowerBound, float upperBound);
  // The float form on the converted bounds, rounded down (saturated at the ends of the int range).
  static int GetRandomNumber(int lowerBound, int upperBound);

  // Puts the start-up states back (tests).
  static void ResetState();

 private:
  static void RegisterReset();

  static std::uint32_t m_SeedA;
  static std::uint32_t m_SeedB;
};

}  // namespace RQTools
