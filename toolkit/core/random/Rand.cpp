/*
 * Steps two class-wide states and joins them into one float, on which both ranged forms build;
 * each draw or seeding registers the reset first.
 */
#include "toolkit/core/random/Rand.h"

#include "toolkit/core/base/ClassResets.h"
#include "toolkit/core/base/FloatToInt.h"

namespace RQTools {

std::uint32_t Rand::m_SeedA = Rand::c_StartSeedA;
std::uint32_t Rand::m_SeedB = Rand::c_StartSeedB;

void Rand::RegisterReset() {
  ClassResets::RegisterOnce<&Rand::ResetState>();
}

void Rand::SetSeed(std::uint32_t seedA, std::uint32_t seedB) {
  RegisterReset();
  m_SeedA = seedA;
  m_SeedB = seedB;
}

void Rand::GetSeed(std::uint32_t& seedA, std::uint32_t& seedB) {
  seedA = m_SeedA;
  seedB = m_SeedB;
}

float Rand::GetRandomNumber() {
  RegisterReset();
  m_SeedA = 36969u * (m_SeedA & 0xFFFFu) + (m_SeedA >> 16u);
  m_SeedB = 18000u * (m_SeedB & 0xFFFFu) + (m_SeedB >> 16u);
  // The shift keeps only A's low half. From the start states A becomes 565079119 and B 395807530,
  // so v wraps to 2212924202 and the draw is about 0.515.
  const std::uint32_t v = (m_SeedA << 16u) + m_SeedB;
  return static_cast<float>(static_cast<double>(v)) * 2.3283064e-10f;
}

float Rand::GetRandomNumber(float lowerBound, float upperBound) {
  return lowerBound + (upperBound - lowerBound) * GetRandomNumber();
}

int Rand::GetRandomNumber(int lowerBound, int upperBound) {
  // Flooring, unlike a cast, goes down below zero too: bounds -10 and 0 with a draw of 0.515 give
  // -4.85, hence -5.
  return FloorToInt(
      static_cast<double>(GetRandomNumber(static_cast<float>(lowerBound), static_cast<float>(upperBound))));
}

void Rand::ResetState() {
  m_SeedA = c_StartSeedA;
  m_SeedB = c_StartSeedB;
}

}  // namespace RQTools
