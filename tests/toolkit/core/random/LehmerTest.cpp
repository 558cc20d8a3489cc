/*
 * Checks a multiplicative generator whose state is multiplied by 48271 modulo 2^31 - 1 on a draw,
 * both as a separate RQLehmer object and through the static Lehmer functions, which share one
 * instance and a stack of saved seeds. Expected numbers are worked out by hand or by running the
 * step backwards in the fixture. Console texts show whether a refused seed or an empty pop was
 * reported, so tests that set up a seed in a loop clear the console before the call they examine.
 */
#include "toolkit/core/random/Lehmer.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <vector>

#include "platform/math/Random.h"
#include "tests/support/FreshProcessTest.h"

namespace {

using RQTools::Lehmer;
using RQTools::RQLehmer;
using ::testing::ElementsAre;
using ::testing::EndsWith;
using ::testing::IsEmpty;

constexpr const char* c_SeedRefused = " - Error - Lehmer.Seed failed - 0 is a forbidden seed value!";
constexpr const char* c_PopRefused = " - Error - Lehmer.PopSeed() failed - The seed stack is empty!";

class LehmerTest : public RQTest::FreshProcessTest {
 protected:
  // Sets the state so that the next draw gives the state `next`.
  static void SetStateBefore(RQLehmer& generator, std::uint32_t next) {
    // The raw setter is used because it takes a state as it is, without the checks made by
    // Lehmer::SetSeed.
    generator.SetSeedAsUint(StateBefore(next));
  }
  // Multiplying by the inverse undoes one step: 48271 goes back to 1. The 64-bit product cannot
  // overflow, as both factors are below 2^32.
  static std::uint32_t StateBefore(std::uint32_t next) {
    // 48271^-1 mod 2^31 - 1 = 1899818559.
    return static_cast<std::uint32_t>(std::uint64_t{next} * 1899818559u % RQLehmer::c_Mod);
  }
  static void ClearConsoleAndSeed(int seed) {
    // Seeds first and clears afterwards, so that later console checks see only what the tested
    // call writes.
    Lehmer::SetSeed(seed);
    Platform::Headless::ClearConsole();
  }
};

TEST_F(LehmerTest, SequenceFromStateOne) {
  RQLehmer generator;
  generator.SetSeedAsUint(1);
  EXPECT_EQ(generator.IntValue(), 48271);
  EXPECT_EQ(generator.IntValue(), 182605794);
  EXPECT_EQ(generator.IntValue(), 1291394886);
  // Seed() reports the current state, which is also the last drawn int, not the value the
  // generator was started with.
  EXPECT_EQ(generator.Seed(), 1291394886);

  Lehmer::SetSeed(1);
  EXPECT_EQ(Lehmer::IntValue(), 48271);
  EXPECT_EQ(Lehmer::IntValue(), 182605794);
  EXPECT_EQ(Lehmer::IntValue(), 1291394886);
}

TEST_F(LehmerTest, StepUsesTheExactProductNearTheModulus) {
  // (2^31 - 2) * 48271 needs 47 bits; its remainder is the modulus minus 48271.
  RQLehmer generator;
  generator.SetSeedAsUint(2147483646u);
  // 2^31 - 2 is congruent to -1, so the step gives -48271, which is 2147483647 - 48271 as a
  // positive remainder. A product cut to 32 bits would miss it.
  EXPECT_EQ(generator.IntValue(), 2147483647 - 48271);
  EXPECT_EQ(StateBefore(48271), 1u);  // the helper of the fixture inverts the step
}

TEST_F(LehmerTest, FloatValueIsTheStateOver2Pow31AndReachesOne) {
  RQLehmer generator;
  generator.SetSeedAsUint(1);
  EXPECT_EQ(generator.FloatValue(), 48271.0f / 2147483648.0f);

  struct Case {
    std::uint32_t next;
    float expected;
  };
  // Floats just below 2^31 are 128 apart. 2147483584 lies halfway between two of them and goes to
  // the even one, 2^31, while one less rounds down to 2^31 - 128.
  const Case cases[] = {
      {2147483646u, 1.0f},  // the largest state
      {2147483584u, 1.0f},  // the lowest state that rounds to 2^31
      {2147483583u, std::nextafter(1.0f, 0.0f)},
  };
  for (const Case& c : cases) {
    SetStateBefore(generator, c.next);
    EXPECT_EQ(generator.FloatValue(), c.expected) << c.next;
    // The state is set again because the previous call used up the draw.
    SetStateBefore(generator, c.next);
    EXPECT_EQ(generator.Range(0.0f, 1.0f), c.expected) << c.next;
    SetStateBefore(generator, c.next);
    EXPECT_LE(generator.Range(2.0f, 4.0f), 4.0f);
  }
}

TEST_F(LehmerTest, FloatRangeMatchesFloatValueAndSpreadsOverTheInterval) {
  RQLehmer a;
  RQLehmer b;
  a.SetSeedAsUint(987654321u);
  b.SetSeedAsUint(987654321u);
  // Both generators must stay in step, which also shows that a float range uses exactly one draw.
  for (int i = 0; i < 50; ++i)
    ASSERT_EQ(a.Range(0.0f, 1.0f), b.FloatValue()) << i;

  RQLehmer generator;
  generator.SetSeedAsUint(42u);
  std::vector<float> values;
  for (int i = 0; i < 2000; ++i)
    values.push_back(generator.Range(0.0f, 10.0f));
  const auto [low, high] = std::minmax_element(values.begin(), values.end());
  EXPECT_GE(*low, 0.0f);
  EXPECT_LE(*high, 10.0f);
  // With 2000 draws the extremes should lie close to the bounds. The fixed seed makes the outcome
  // repeatable.
  EXPECT_LT(*low, 0.05f);
  EXPECT_GT(*high, 9.95f);
  // Every tenth of the interval is hit.
  std::vector<int> buckets(10, 0);
  // The cap at 9 keeps a value of exactly 10.0, which the range may return, inside the last
  // bucket.
  for (const float v : values)
    ++buckets[static_cast<std::size_t>(std::min(9.0f, v))];
  // An even spread gives about 200 per bucket, so 100 leaves ample room.
  for (const int count : buckets)
    EXPECT_GT(count, 100);
}

TEST_F(LehmerTest, IntRangeIsMinPlusStateModSpan) {
  RQLehmer generator;
  generator.SetSeedAsUint(1);
  EXPECT_EQ(generator.Range(10, 20), 11);          // 48271 mod 10
  EXPECT_EQ(generator.Range(-100, 100), 94);       // 182605794 mod 200 = 194
  EXPECT_EQ(generator.Range(0, 1000000), 394886);  // 1291394886 mod 10^6
  // A span beyond the int range.
  generator.SetSeedAsUint(1);
  // The span is 2^32 - 1, larger than any state, so the modulo leaves 48271 unchanged.
  EXPECT_EQ(generator.Range(std::numeric_limits<int>::min(), std::numeric_limits<int>::max()),
            std::numeric_limits<int>::min() + 48271);
}

TEST_F(LehmerTest, EmptyRangesReturnTheLowerBoundWithoutADraw) {
  RQLehmer generator;
  generator.SetSeedAsUint(777u);
  EXPECT_EQ(generator.Range(5, 5), 5);
  EXPECT_EQ(generator.Range(7, 3), 7);
  EXPECT_EQ(generator.Range(2.5f, 2.5f), 2.5f);
  EXPECT_EQ(generator.Range(1.0f, 0.0f), 1.0f);
  // An unchanged state proves that none of the four calls consumed a draw.
  EXPECT_EQ(generator.SeedAsUint(), 777u);
}

TEST_F(LehmerTest, SeedRefusesValuesTheGeneratorCannotRunFrom) {
  // 2147483647 is the modulus itself and would reduce to 0 on the first step, just like a seed of
  // 0.
  for (const int refused : {0, -1, std::numeric_limits<int>::min(), 2147483647}) {
    ClearConsoleAndSeed(123);
    Lehmer::SetSeed(refused);
    // A refused seed leaves the earlier one in place.
    EXPECT_EQ(Lehmer::Seed(), 123) << refused;
    EXPECT_THAT(ConsoleTexts(), ElementsAre(EndsWith(c_SeedRefused))) << refused;
  }
  for (const int accepted : {1, 2147483646}) {
    ClearConsoleAndSeed(123);
    Lehmer::SetSeed(accepted);
    EXPECT_EQ(Lehmer::Seed(), accepted);
    EXPECT_THAT(ConsoleTexts(), IsEmpty());
  }
}

TEST_F(LehmerTest, RawStatesZeroAndTheModulusStickAtZero) {
  // Zero times the multiplier stays 0, and the modulus leaves remainder 0, so neither state ever
  // recovers. The raw setter accepts both without a message.
  for (const std::uint32_t stuck : {0u, RQLehmer::c_Mod}) {
    RQLehmer generator;
    generator.SetSeedAsUint(stuck);
    EXPECT_EQ(generator.IntValue(), 0) << stuck;
    EXPECT_EQ(generator.FloatValue(), 0.0f);
    EXPECT_EQ(generator.Range(3, 9), 3);
    EXPECT_EQ(generator.IntValue(), 0);
  }
  EXPECT_THAT(ConsoleTexts(), IsEmpty());
}

TEST_F(LehmerTest, ConstructorSeedsFromThePlatformRandomSource) {
  for (const std::uint32_t platformSeed : {1u, 99u, 123456u}) {
    // Seeds the platform source, takes the draw the constructor will take, then rewinds it with
    // the same seed so that the constructor sees the same number.
    Platform::Random::Seed(platformSeed);
    const float drawn = Platform::Random::Range(1.0f, 2147483648.0f);
    Platform::Random::Seed(platformSeed);
    RQLehmer generator;
    EXPECT_EQ(generator.SeedAsUint(), static_cast<std::uint32_t>(drawn));
    EXPECT_GE(generator.SeedAsUint(), 1u);
    // The bound is one above the modulus because 2^31 is a float and 2^31 - 1 is not. A state of
    // 2^31 leaves remainder 1 and so continues like state 1.
    EXPECT_LE(generator.SeedAsUint(), 2147483648u);
  }
}

TEST_F(LehmerTest, SharedInstanceIsSetUpAgainForEachFreshProcess) {
  const int first = Lehmer::IntValue();
  // Changes both the state and the stack, so that the reset has something to undo in each.
  Lehmer::SetSeed(5);
  Lehmer::PushSeed();
  ResetEverything();
  // The same platform seed gives the same shared instance, and the stack is gone.
  EXPECT_EQ(Lehmer::IntValue(), first);
  Lehmer::PopStack();
  EXPECT_THAT(ConsoleTexts(), ElementsAre(EndsWith(c_PopRefused)));
}

TEST_F(LehmerTest, PushDrawPopRepeatsTheDraws) {
  Lehmer::SetSeed(12345);
  Lehmer::PushSeed();
  std::vector<int> first;
  for (int i = 0; i < 5; ++i)
    first.push_back(Lehmer::Range(0, 1000));
  // Taken after the five ints, so the replay must call in the same order to reach the same state.
  const float firstFloat = Lehmer::FloatValue();
  Lehmer::PopStack();
  std::vector<int> again;
  for (int i = 0; i < 5; ++i)
    again.push_back(Lehmer::Range(0, 1000));
  EXPECT_EQ(again, first);
  EXPECT_EQ(Lehmer::FloatValue(), firstFloat);
  EXPECT_THAT(ConsoleTexts(), IsEmpty());
}

TEST_F(LehmerTest, StackIsLastInFirstOutAndRefusesAnEmptyPop) {
  Lehmer::SetSeed(1);
  Lehmer::PushSeed();
  Lehmer::SetSeed(2);
  Lehmer::PushSeed();
  Lehmer::SetSeed(3);
  Lehmer::PopStack();
  EXPECT_EQ(Lehmer::Seed(), 2);
  Lehmer::PopStack();
  EXPECT_EQ(Lehmer::Seed(), 1);
  EXPECT_THAT(ConsoleTexts(), IsEmpty());
  Lehmer::PopStack();
  // A pop from the empty stack reports the error and keeps the current seed.
  EXPECT_EQ(Lehmer::Seed(), 1);
  EXPECT_THAT(ConsoleTexts(), ElementsAre(EndsWith(c_PopRefused)));
}

}  // namespace
