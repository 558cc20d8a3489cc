/*
 * Checks a static generator that keeps two 32-bit states, steps both on a draw and combines them
 * into a float from 0 to 1. As the states are shared by all callers, the tests either set the
 * seeds or use ResetEverything to return to the start-up pair.
 */
#include "toolkit/core/random/Rand.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "tests/support/FreshProcessTest.h"
#include "toolkit/core/value/NumberText.h"

namespace {

using RQTools::Rand;

class RandTest : public RQTest::FreshProcessTest {};

TEST_F(RandTest, StartUpStatesGiveTheKnownSequence) {
  std::uint32_t a = 0;
  std::uint32_t b = 0;
  Rand::GetSeed(a, b);
  EXPECT_EQ(a, 521288629u);
  EXPECT_EQ(b, 362436069u);

  EXPECT_EQ(RQTools::FloatToText(Rand::GetRandomNumber()), "0.5152366");
  Rand::GetSeed(a, b);
  EXPECT_EQ(a, 565079119u);  // 36969 * (A & 0xFFFF) + (A >> 16)
  EXPECT_EQ(b, 395807530u);  // 18000 * (B & 0xFFFF) + (B >> 16)
  // The first draw fits ((A << 16) + B) / 2^32 with the stepped states in 32 bits: 1817116672 +
  // 395807530 = 2212924202, which gives 0.5152366.
  EXPECT_EQ(RQTools::FloatToText(Rand::GetRandomNumber()), "0.1418162");
  EXPECT_EQ(RQTools::FloatToText(Rand::GetRandomNumber()), "0.282416");
}

TEST_F(RandTest, SameSeedsRepeatTheDraws) {
  Rand::SetSeed(1234u, 5678u);
  float first[4];
  for (float& value : first)
    value = Rand::GetRandomNumber();
  Rand::SetSeed(1234u, 5678u);
  for (const float value : first)
    EXPECT_EQ(Rand::GetRandomNumber(), value);
  std::uint32_t a = 0;
  std::uint32_t b = 0;
  Rand::SetSeed(7u, 9u);
  Rand::GetSeed(a, b);
  EXPECT_EQ(a, 7u);
  EXPECT_EQ(b, 9u);
}

TEST_F(RandTest, ValuesSpanZeroToOneInclusive) {
  // A' = 0xFFFF and B' = 0xFFFF make v = 2^32 - 1, which rounds to 2^32 in single precision.
  Rand::SetSeed(0xFFFF0000u, 0xFFFF0000u);
  EXPECT_EQ(Rand::GetRandomNumber(), 1.0f);
  // Zero is a fixed point of both steps, so the draws stay at 0.
  Rand::SetSeed(0u, 0u);
  EXPECT_EQ(Rand::GetRandomNumber(), 0.0f);
  EXPECT_EQ(Rand::GetRandomNumber(), 0.0f);
}

TEST_F(RandTest, BoundedFormsScaleAndRoundDown) {
  // Each form draws the same first value, 0.5152366, from the start-up states.
  EXPECT_FLOAT_EQ(Rand::GetRandomNumber(10.0f, 20.0f), 15.152366f);
  ResetEverything();
  // 10 + 0.5152366 * 10 = 15.15, rounded down.
  EXPECT_EQ(Rand::GetRandomNumber(10, 20), 15);
  ResetEverything();
  EXPECT_EQ(Rand::GetRandomNumber(-20, -10), -15);  // -14.85 rounds down, not towards zero
  ResetEverything();
  EXPECT_EQ(Rand::GetRandomNumber(20, 10), 14);  // reversed bounds: 20 - 5.15
}

TEST_F(RandTest, ResetRestoresTheStartUpStates) {
  // Moves both states away from their start values, otherwise the reset would have nothing to
  // prove.
  Rand::SetSeed(1u, 2u);
  ResetEverything();
  std::uint32_t a = 0;
  std::uint32_t b = 0;
  Rand::GetSeed(a, b);
  EXPECT_EQ(a, Rand::c_StartSeedA);
  EXPECT_EQ(b, Rand::c_StartSeedB);
}

}  // namespace
