// The random source: the same sequence for the same seed on every standard library, and its ranges.

#include <gmock/gmock.h>

#include <array>
#include <climits>
#include <cmath>
#include <set>

#include "platform/math/Random.h"
#include "tests/platform/PlatformTest.h"

namespace PlatformTests {
namespace {

using Platform::Random;

// The generator is one shared state behind static calls, so a test that depends on the sequence
// seeds it first and replays it by seeding again with the same number. The replay also shows
// whether a call used up a draw: the raw output that follows the call is compared with the one a
// bare reseed gives. Fixed numbers pin the generator and its mappings, and the parameterized
// suites check the ranges over thousands of draws. Queued values stand in front of the generator,
// and the last tests check that they leave its sequence where it was.
class RandomTest : public PlatformTest {};

struct Draws {
  std::vector<int> Ints;
  std::vector<float> Floats;
  std::vector<float> SphereX;

  bool operator==(const Draws&) const = default;
};

// The three kinds of draw are interleaved, so a kind that starts to use more or fewer raw outputs
// shifts what follows it and changes the other lists too.
Draws DrawSome(std::uint32_t seed) {
  Random::Seed(seed);
  Draws draws;
  for (int i = 0; i < 50; ++i) {
    draws.Ints.push_back(Random::Range(-100, 100));
    draws.Floats.push_back(Random::Range(-1.0f, 1.0f));
    draws.SphereX.push_back(Random::InsideUnitSphere().x);
  }
  return draws;
}

TEST_F(RandomTest, TheSameSeedGivesTheSameDrawsAndAnotherSeedOthers) {
  EXPECT_EQ(DrawSome(1234), DrawSome(1234));
  // One differing value among the 150 is enough here; neighbouring seeds are used to show that
  // even a step of one changes the sequence.
  EXPECT_NE(DrawSome(1234), DrawSome(1235));
}

TEST_F(RandomTest, TheGeneratorIsTheStandardMersenneTwister) {
  // The standard fixes the 10000th output of a default-seeded 32-bit Mersenne Twister.
  Random::Seed(5489u);
  std::uint32_t value = 0;
  // Only the last output is kept. A generator that dropped or added a single output after seeding
  // would end on a different number.
  for (int i = 0; i < 10000; ++i)
    value = Random::NextUInt32();
  EXPECT_EQ(value, 4123659995u);
}

TEST_F(RandomTest, KnownFirstDrawsForTheDefaultSeed) {
  // Pinned so that a change of the hand-written mappings shows up.
  Random::Seed(Random::c_DefaultSeed);
  const std::uint32_t first = Random::NextUInt32();  // 3499211612 by the standard generator
  EXPECT_EQ(first, 3499211612u);
  Random::Seed(Random::c_DefaultSeed);
  // The draw before has moved the generator on, hence the reseeding. The remainder of 3499211612
  // by the width 10 is 2, and with Min 0 that is the result.
  EXPECT_EQ(Random::Range(0, 10), static_cast<int>(3499211612u % 10u));
  Random::Seed(Random::c_DefaultSeed);
  // The divisor 4294967295 is the largest 32-bit output, so the largest output maps to exactly 1
  // and the interval includes both ends. Here the result is about 0.8147.
  EXPECT_FLOAT_EQ(Random::Value(), static_cast<float>(3499211612.0 / 4294967295.0));
}

TEST_F(RandomTest, InitStateReadsTheSeedsBitsAsUnsigned) {
  Random::InitState(-1);
  const std::uint32_t a = Random::NextUInt32();
  // As an int, -1 has all 32 bits set, which read as unsigned is this seed.
  Random::Seed(0xFFFFFFFFu);
  EXPECT_EQ(Random::NextUInt32(), a);
}

TEST_F(RandomTest, AResetBringsBackTheDefaultSeed) {
  Random::Seed(99);
  // One draw moves the generator off its start, so the reset has to restore the position in the
  // sequence as well as the seed.
  Random::NextUInt32();
  Platform::Headless::Reset();
  const std::uint32_t afterReset = Random::NextUInt32();
  Random::Seed(Random::c_DefaultSeed);
  EXPECT_EQ(Random::NextUInt32(), afterReset);
}

struct EmptyIntRange {
  int Min;
  int Max;
};

class EmptyIntRangeTest : public PlatformTest, public ::testing::WithParamInterface<EmptyIntRange> {};

TEST_P(EmptyIntRangeTest, GivesMinAndDrawsNothing) {
  Random::Seed(7);
  EXPECT_EQ(Random::Range(GetParam().Min, GetParam().Max), GetParam().Min);
  // If Range had taken an output, this would be the second one of seed 7 and would differ from the
  // first one, drawn after the reseeding.
  const std::uint32_t next = Random::NextUInt32();
  Random::Seed(7);
  EXPECT_EQ(Random::NextUInt32(), next);
}

// Equal ends and reversed ends both count as empty, so {7, 3} gives 7. For the last case Max - Min
// does not fit an int, so emptiness cannot be judged from an int difference.
INSTANTIATE_TEST_SUITE_P(Cases, EmptyIntRangeTest,
                         ::testing::Values(EmptyIntRange{5, 5}, EmptyIntRange{7, 3},
                                           EmptyIntRange{INT_MAX, INT_MIN}));

struct IntRange {
  int Min;
  int Max;
};

class IntRangeTest : public PlatformTest, public ::testing::WithParamInterface<IntRange> {};

TEST_P(IntRangeTest, StaysInsideTheHalfOpenRange) {
  const IntRange r = GetParam();
  Random::Seed(11);
  std::set<int> seen;
  for (int i = 0; i < 2000; ++i) {
    const int value = Random::Range(r.Min, r.Max);
    ASSERT_GE(value, r.Min);
    ASSERT_LT(value, r.Max);
    seen.insert(value);
  }
  // Widened before subtracting: from INT_MIN to INT_MAX the width is 4294967295, which overflows
  // an int.
  const long long width = static_cast<long long>(r.Max) - r.Min;
  // Only for narrow ranges are 2000 draws plenty to hit each value; the fixed seed makes the
  // outcome repeatable.
  if (width <= 10) {
    EXPECT_EQ(static_cast<long long>(seen.size()), width);  // every value comes up
  }
}

// The upper end is exclusive, so {0, 1} can give only 0 and the last case stops at INT_MAX - 1.
// The ranges at the limits of int catch a mapping that overflows when it adds the offset to Min.
INSTANTIATE_TEST_SUITE_P(Cases, IntRangeTest,
                         ::testing::Values(IntRange{0, 1}, IntRange{-3, 3}, IntRange{10, 20},
                                           IntRange{INT_MIN, INT_MAX}, IntRange{INT_MIN, INT_MIN + 2},
                                           IntRange{INT_MAX - 3, INT_MAX}));

TEST_F(RandomTest, IntDrawsAreSpreadEvenly) {
  Random::Seed(3);
  std::array<int, 3> buckets{};
  for (int i = 0; i < 30000; ++i)
    buckets.at(static_cast<std::size_t>(Random::Range(0, 3))) += 1;
  // Each bucket expects 10000 with a standard deviation of about 82, so the margin of 500 is some
  // six deviations wide.
  for (int count : buckets) {
    EXPECT_GT(count, 9500);
    EXPECT_LT(count, 10500);
  }
}

struct FloatRange {
  float Min;
  float Max;
};

class FloatRangeTest : public PlatformTest, public ::testing::WithParamInterface<FloatRange> {};

TEST_P(FloatRangeTest, StaysInsideTheInclusiveRangeEitherWayRound) {
  const FloatRange r = GetParam();
  // The ends may come reversed, as in {1, 0}, so the bounds are sorted before the checks.
  const float lower = std::min(r.Min, r.Max);
  const float upper = std::max(r.Min, r.Max);
  Random::Seed(13);
  for (int i = 0; i < 2000; ++i) {
    const float value = Random::Range(r.Min, r.Max);
    ASSERT_GE(value, lower);
    ASSERT_LE(value, upper);
  }
}

// Equal ends must give exactly 2.5. In the last case the width 2147483647 already rounds up to
// 2147483648 as a float, so the check shows that rounding does not carry a value past the upper
// end.
INSTANTIATE_TEST_SUITE_P(Cases, FloatRangeTest,
                         ::testing::Values(FloatRange{0.0f, 1.0f}, FloatRange{1.0f, 0.0f},
                                           FloatRange{2.5f, 2.5f}, FloatRange{-1e30f, 1e30f},
                                           FloatRange{1.0f, 2147483648.0f}));

TEST_F(RandomTest, ValueCoversTheUnitInterval) {
  Random::Seed(17);
  float lowest = 1.0f;
  float highest = 0.0f;
  for (int i = 0; i < 5000; ++i) {
    const float value = Random::Value();
    ASSERT_GE(value, 0.0f);
    ASSERT_LE(value, 1.0f);
    lowest = std::min(lowest, value);
    highest = std::max(highest, value);
  }
  // About 50 of the 5000 draws are expected in each outer hundredth.
  EXPECT_LT(lowest, 0.01f);
  EXPECT_GT(highest, 0.99f);
}

TEST_F(RandomTest, PointsInTheUnitBallFillTheBall) {
  Random::Seed(19);
  int outerShell = 0;
  int negativeZ = 0;
  for (int i = 0; i < 2000; ++i) {
    const Platform::Vector3 p = Random::InsideUnitSphere();
    const float length = std::sqrt(p.x * p.x + p.y * p.y + p.z * p.z);
    ASSERT_LE(length, 1.0f + 1e-6f);
    // With 2000 points about 1750 should lie out here. Choosing the radius uniformly would put
    // only about 1000 there and crowd the centre, which the bound of 1650 catches.
    if (length > 0.5f) ++outerShell;
    if (p.z < 0.0f) ++negativeZ;
  }
  // Seven eighths of a ball's volume lies beyond half its radius.
  EXPECT_GT(outerShell, 1650);
  EXPECT_GT(negativeZ, 850);
  EXPECT_LT(negativeZ, 1150);
}

TEST_F(RandomTest, QueuedDrawsAnswerFirstClampedIntoTheirRangeAndLeaveTheSequenceAlone) {
  Random::Seed(77);
  // These two draws record what seed 77 gives with empty queues; the end of the test expects them
  // again.
  const float unqueuedFirst = Random::Range(0.0f, 10.0f);
  const int unqueuedSecond = Random::Range(0, 100);
  Random::Seed(77);
  const std::array<float, 3> floats{12.5f, -4.0f, 0.25f};
  const std::array<int, 2> ints{7, 500};
  // Floats and ints wait in separate queues, so the mixed calls below each take the front of their
  // own kind.
  Random::QueueFloats(floats);
  Random::QueueInts(ints);
  EXPECT_EQ(Random::Range(5.0f, 30.0f), 12.5f);
  EXPECT_EQ(Random::Range(0.0f, 1.0f), 0.0f);  // -4 clamped
  EXPECT_EQ(Random::Range(3, 3), 3);             // draws nothing, takes nothing
  EXPECT_EQ(Random::Range(0, 10), 7);
  EXPECT_EQ(Random::Range(0, 10), 9);  // 500 clamped below the upper end
  // Value takes from the same queue as the float Range.
  EXPECT_EQ(Random::Value(), 0.25f);
  EXPECT_EQ(Random::QueuedFloatCount(), 0u);
  EXPECT_EQ(Random::QueuedIntCount(), 0u);
  // With both queues empty the generator answers again, and from its first output, so none of the
  // queued answers advanced it.
  EXPECT_EQ(Random::Range(0.0f, 10.0f), unqueuedFirst);
  EXPECT_EQ(Random::Range(0, 100), unqueuedSecond);
}

TEST_F(RandomTest, AResetDropsTheQueuedDraws) {
  Platform::Headless::QueueRandomFloats({0.5f, 0.5f});
  Platform::Headless::QueueRandomInts({1});
  // Values left in the queues would answer the first draws after the reset in place of the default
  // seed's sequence.
  Platform::Headless::Reset();
  EXPECT_EQ(Random::QueuedFloatCount(), 0u);
  EXPECT_EQ(Random::QueuedIntCount(), 0u);
}

}  // namespace
}  // namespace PlatformTests
