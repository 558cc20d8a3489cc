/*
 * Checks a random bag that deals its stored values without putting them back. A draw that finds
 * the current cycle empty refills it from the source list, then takes out the element at the index
 * given by Range. The fixture builds an owner object, attaches an int bag and offers two scripted
 * index sources, so tests can state the exact order of draws. An installed Range stays in force
 * until a test replaces it or the bag is shut down. Further tests fill the bag along a bell-shaped
 * curve and use string, pointer and enum elements.
 */
#include "toolkit/core/random/BufferedRandom.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "platform/math/Random.h"
#include "tests/support/FreshProcessTest.h"

namespace BufferedRandomTestTypes {
// The jump from 1 to 5 makes value and position differ, so a bag that mixed them up would fail the
// enum test.
RQ_ENUM(BufferedRandomTestTypes, ESpawn, int, Crate = 0, Barrel = 1, Chest = 5)
}  // namespace BufferedRandomTestTypes

namespace {

using RQTools::IntBufferedRandom;
using ::testing::ElementsAre;
using ::testing::EndsWith;
using ::testing::IsEmpty;
using ::testing::UnorderedElementsAre;

// Compared with EndsWith, so whatever the logger puts in front of this text does not matter.
constexpr const char* c_EmptyDraw =
    " - Error - BufferedRandom.DrawValue() failed - m_Buffer.Count == 0! You should consider adding valid "
    "values "
    "first by calling AddValue()";

// A bag owned by a component, as the game keeps it.
class BufferedRandomTest : public RQTest::FreshProcessTest {
 protected:
  void SetUp() override {
    // The base set-up runs first, so that the owner and the bag are created after it.
    FreshProcessTest::SetUp();
    owner = RQTools::MakeRQ<RQTools::RQObject>();
    bag = owner->AddRQComponent<IntBufferedRandom>();
  }

  // Index source that always answers `index`, recording the bounds it was asked for.
  void UseFixedIndex(int index) {
    // The lambda writes into the fixture through this, while index is copied and stays fixed for
    // the life of the source.
    bag->Range = [this, index](int a, int b) {
      asked.emplace_back(a, b);
      return index;
    };
  }
  // Index source that always takes the last element.
  void UseLastIndex() {
    bag->Range = [](int, int b) { return b - 1; };
  }

  // Keeps the order of the draws, so callers can match either an exact sequence or, with an
  // unordered matcher, just the content of a cycle.
  std::vector<int> Draw(int count) {
    std::vector<int> drawn;
    for (int i = 0; i < count; ++i)
      drawn.push_back(bag->DrawValue());
    return drawn;
  }

  // The source values and how often each appears.
  std::map<int, int> SourceCounts() const {
    std::map<int, int> counts;
    for (const int v : bag->SourceValues())
      ++counts[v];
    return counts;
  }

  std::shared_ptr<RQTools::RQObject> owner;
  std::shared_ptr<IntBufferedRandom> bag;
  // Bounds passed to the fixed index source, in call order. UseLastIndex records nothing, so the
  // list stops growing after a switch to it.
  std::vector<std::pair<int, int>> asked;
};

TEST_F(BufferedRandomTest, InitializeMakesTheBagInactive) {
  EXPECT_FALSE(bag->RQActive());
  EXPECT_EQ(bag->RQParent(), owner.get());
  EXPECT_TRUE(bag->IsEmpty());
  EXPECT_EQ(bag->GetTypeName(), "IntBufferedRandom");
}

TEST_F(BufferedRandomTest, FixedIndexSourceDrawsCyclesInSourceOrder) {
  bag->AddValueRange(0, 3, 1);
  UseFixedIndex(0);
  // Removal keeps the order of the rest, so index 0 walks the source front to back. The seventh
  // draw finds the cycle empty and refills it.
  EXPECT_THAT(Draw(7), ElementsAre(0, 1, 2, 0, 1, 2, 0));
  // Asked for [0, n) with n the length of what is left in the cycle.
  EXPECT_THAT(asked, ElementsAre(std::pair(0, 3), std::pair(0, 2), std::pair(0, 1), std::pair(0, 3),
                                 std::pair(0, 2), std::pair(0, 1), std::pair(0, 3)));
  UseLastIndex();
  // The seventh draw above left 1 and 2 in the cycle. Without the reset the next draws would start
  // 2, 1 and then refill, instead of 2, 1, 0.
  bag->Reset();
  EXPECT_THAT(Draw(6), ElementsAre(2, 1, 0, 2, 1, 0));
}

TEST_F(BufferedRandomTest, EveryCycleIsAPermutationOfTheSource) {
  bag->AddValueRange(0, 3, 1);
  // Range is left alone, so the bag picks with its default index source. The order of the values
  // is therefore open, and only the content of a cycle is checked.
  for (const std::uint32_t seed : {1u, 2u, 3u, 4u, 5u}) {
    Platform::Random::Seed(seed);
    bag->Reset();
    for (int cycle = 0; cycle < 4; ++cycle)
      EXPECT_THAT(Draw(3), UnorderedElementsAre(0, 1, 2)) << "seed " << seed << " cycle " << cycle;
  }
}

TEST_F(BufferedRandomTest, ValueAddedTwiceComesOutTwicePerCycle) {
  bag->AddValue(7, 2, false);
  bag->AddValue(8, 1, false);
  // The count is of occurrences, not distinct values: two 7s and one 8 give 3.
  EXPECT_EQ(bag->SourceCount(), 3);
  for (int cycle = 0; cycle < 5; ++cycle)
    EXPECT_THAT(Draw(3), UnorderedElementsAre(7, 7, 8)) << cycle;
}

TEST_F(BufferedRandomTest, AddingDuringACycle) {
  bag->AddValueRange(0, 3, 1);
  UseFixedIndex(0);
  EXPECT_EQ(bag->DrawValue(), 0);
  bag->AddValue(9, 2, true);   // available in this cycle already
  bag->AddValue(5, 1, false);  // from the next cycle on
  // Two values were left after the first draw and two 9s joined them. The 5 went to the source
  // alone and is not counted.
  EXPECT_EQ(bag->CycleCount(), 4);
  EXPECT_THAT(Draw(4), ElementsAre(1, 2, 9, 9));
  // The refill copies the source in insertion order, with both late additions now included.
  EXPECT_THAT(Draw(6), ElementsAre(0, 1, 2, 9, 9, 5));
}

TEST_F(BufferedRandomTest, NonPositiveOccurrenceCountsAddNothing) {
  for (const int count : {0, -3}) {
    bag->AddValue(4, count, true);
    bag->AddValueRange(0, 5, count);
  }
  // The upper bound is exclusive, so 5 to 5 holds nothing, and a reversed range such as 6 to 2 is
  // treated as empty too.
  bag->AddValueRange(5, 5, 1);
  bag->AddValueRange(6, 2, 1);
  EXPECT_TRUE(bag->IsEmpty());
  EXPECT_EQ(bag->CycleCount(), 0);
}

TEST_F(BufferedRandomTest, RemoveFromTheCycleOnlyOrFromTheSourceToo) {
  bag->AddValueRange(0, 4, 1);
  bag->AddValue(2, 1, false);  // 0, 1, 2, 3, 2
  UseFixedIndex(0);
  EXPECT_EQ(bag->DrawValue(), 0);
  // Takes both 2s out of the running cycle 1, 2, 3, 2 and leaves the source as it was.
  bag->RemoveValue(2, false);
  EXPECT_THAT(Draw(2), ElementsAre(1, 3));
  EXPECT_THAT(Draw(5), ElementsAre(0, 1, 2, 3, 2));  // back from the next cycle on

  bag->RemoveValue(2, true);  // every occurrence, everywhere
  // The survivors keep their relative order.
  EXPECT_THAT(bag->SourceValues(), ElementsAre(0, 1, 3));
  EXPECT_THAT(Draw(3), ElementsAre(0, 1, 3));
}

TEST_F(BufferedRandomTest, ResetStartsAFullCycleAndClearChoosesWhatToEmpty) {
  bag->AddValueRange(0, 3, 1);
  UseFixedIndex(0);
  bag->DrawValue();
  owner->Reset();  // reaches the bag through the owner's fan-out
  EXPECT_EQ(bag->CycleCount(), 0);
  EXPECT_THAT(Draw(3), ElementsAre(0, 1, 2));

  // Starts a new cycle with two values left, so that Clear(false) has something to empty.
  bag->DrawValue();
  bag->Clear(false);
  EXPECT_EQ(bag->CycleCount(), 0);
  EXPECT_EQ(bag->SourceCount(), 3);
  bag->Clear(true);
  EXPECT_TRUE(bag->IsEmpty());
}

TEST_F(BufferedRandomTest, ShutdownEmptiesBothListsAndDropsTheIndexSource) {
  bag->AddValueRange(0, 3, 1);
  UseFixedIndex(0);
  bag->DrawValue();
  // The checks below look at the bag after its removal, so they need a reference other than the
  // owner's.
  std::shared_ptr<IntBufferedRandom> kept = bag;
  ASSERT_TRUE(owner->RemoveRQComponent(bag));
  EXPECT_TRUE(kept->IsEmpty());
  EXPECT_EQ(kept->CycleCount(), 0);
  // The index source captured the fixture's pointer, so dropping it also ends the bag's link to
  // the test.
  EXPECT_FALSE(kept->Range);
  EXPECT_EQ(kept->RQParent(), nullptr);
}

TEST_F(BufferedRandomTest, DrawingFromAnEmptyBagLogsAndGivesTheDefault) {
  EXPECT_EQ(bag->DrawValue(), 0);
  EXPECT_THAT(ConsoleTexts(), ElementsAre(EndsWith(c_EmptyDraw)));

  auto pointers = owner->AddRQComponent<RQTools::BufferedRandom<std::shared_ptr<int>>>();
  EXPECT_EQ(pointers->DrawValue(), nullptr);
  // Console texts accumulate: one error from the int bag and one from the pointer bag.
  EXPECT_EQ(ConsoleTexts().size(), 2u);
}

TEST_F(BufferedRandomTest, IndexOutsideTheCycleThrowsAndLeavesTheBagAlone) {
  bag->AddValueRange(0, 3, 1);
  // Valid indices are 0 to 2, so 3 is the first one past the end.
  for (const int bad : {-1, 3, 100}) {
    bag->Range = [bad](int, int) { return bad; };
    EXPECT_THROW(bag->DrawValue(), std::out_of_range) << bad;
    // The cycle is still empty after the failed draw, so the index is validated before a refill
    // takes lasting effect.
    EXPECT_EQ(bag->CycleCount(), 0) << bad;  // the new cycle was not started
    EXPECT_EQ(bag->SourceCount(), 3);
  }
  UseFixedIndex(0);
  bag->DrawValue();
  // Two values remain, and answering with the exclusive bound gives index 2, one too far. This
  // time a running cycle has to survive the failure.
  bag->Range = [](int, int b) { return b; };
  EXPECT_THROW(bag->DrawValue(), std::out_of_range);
  EXPECT_EQ(bag->CycleCount(), 2);
}

TEST_F(BufferedRandomTest, GaussianRangeCounts) {
  // Five values centred at 0.5 put the peak on 2, which gets the full count of 5, while the two
  // ends get 1.
  bag->AddGaussianValueRange(0, 5, 5, 0.5f);
  std::map<int, int> counts = SourceCounts();
  EXPECT_EQ(counts[0], 1);
  EXPECT_EQ(counts[2], 5);
  EXPECT_EQ(counts[4], 1);
  // Rising to the centre and falling after it, every value present.
  EXPECT_EQ(counts.size(), 5u);
  // The size was checked before these lines because operator[] inserts missing keys: reading
  // counts[1] and counts[3] first would have made it 5 in any case.
  EXPECT_LE(counts[0], counts[1]);
  EXPECT_LE(counts[1], counts[2]);
  EXPECT_GE(counts[2], counts[3]);
  EXPECT_GE(counts[3], counts[4]);
  EXPECT_GT(counts[1], 1);
  EXPECT_LT(counts[1], 5);

  struct Case {
    int min, max, maxCount;
    float center;
    std::map<int, int> expected;
  };
  // A lone value gets one occurrence, not maxCount, and so do two values, since both are ends.
  // With three values the middle one is the peak and gets all 4.
  const std::vector<Case> cases = {
      {3, 4, 9, 0.5f, {{3, 1}}},
      {4, 4, 9, 0.5f, {}},
      {6, 2, 9, 0.5f, {}},
      {0, 2, 4, 0.5f, {{0, 1}, {1, 1}}},
      {0, 3, 4, 0.5f, {{0, 1}, {1, 4}, {2, 1}}},
  };
  for (const Case& c : cases) {
    // Clears the source as well, otherwise the counts of earlier cases would add up.
    bag->Clear(true);
    bag->AddGaussianValueRange(c.min, c.max, c.maxCount, c.center);
    EXPECT_EQ(SourceCounts(), c.expected) << c.min << ".." << c.max;
  }

  // The peak follows the centre: at 0.25 of five values it is the second one.
  bag->Clear(true);
  bag->AddGaussianValueRange(0, 5, 9, 0.25f);
  counts = SourceCounts();
  EXPECT_EQ(counts[1], 9);
  EXPECT_EQ(counts[0], 1);
  EXPECT_EQ(counts[4], 1);
  EXPECT_GT(counts[2], counts[3]);
}

TEST_F(BufferedRandomTest, GaussianCentreIsClampedIntoTenthToNineTenths) {
  const auto countsFor = [this](float center) {
    bag->Clear(true);
    bag->AddGaussianValueRange(10, 16, 6, center);
    return SourceCounts();
  };
  EXPECT_EQ(countsFor(0.0f), countsFor(0.1f));
  EXPECT_EQ(countsFor(-3.0f), countsFor(0.1f));
  EXPECT_EQ(countsFor(1.0f), countsFor(0.9f));
  // Guards the equalities above: they would also hold if the centre had no effect at all.
  EXPECT_NE(countsFor(0.1f), countsFor(0.9f));
  // Near the low end the bag leans to the low values.
  const std::map<int, int> low = countsFor(0.1f);
  // 11 and 14 lie equally far from the two ends of 10 to 15, so any difference between them comes
  // from the centre.
  EXPECT_GT(low.at(11), low.at(14));
}

TEST_F(BufferedRandomTest, GenericBagsCompareWithTheElementsOwnEquality) {
  auto words = owner->AddRQComponent<RQTools::BufferedRandom<std::string>>();
  words->AddValue("a", 1, false);
  words->AddValue("b", 2, false);
  words->RemoveValue(std::string("b"), true);
  EXPECT_THAT(words->SourceValues(), ElementsAre("a"));

  // Pointers compare by identity, and an absent element never matches, not even an absent value.
  auto objects = owner->AddRQComponent<RQTools::BufferedRandom<std::shared_ptr<int>>>();
  const auto one = std::make_shared<int>(1);
  const auto equalValue = std::make_shared<int>(1);
  // The flag true fills the running cycle along with the source, so both lists can be compared
  // without a draw.
  objects->AddValue(nullptr, 2, true);
  objects->AddValue(one, 1, true);
  objects->RemoveValue(nullptr, true);
  EXPECT_EQ(objects->SourceCount(), 3);
  EXPECT_EQ(objects->CycleCount(), 3);
  // Points to another int that also holds 1, so nothing matches and the count stays at 3.
  objects->RemoveValue(equalValue, true);
  EXPECT_EQ(objects->SourceCount(), 3);
  objects->RemoveValue(one, true);
  EXPECT_THAT(objects->SourceValues(), ElementsAre(nullptr, nullptr));
  EXPECT_THAT(objects->CurrentCycle(), ElementsAre(nullptr, nullptr));
}

TEST_F(BufferedRandomTest, EnumBagDrawsMembersByValue) {
  using ESpawn = BufferedRandomTestTypes::ESpawn;
  auto spawns = owner->AddRQComponent<RQTools::EnumBufferedRandom<ESpawn>>();
  // The bag stores plain ints, and DrawEnum turns the drawn int back into the enum type.
  for (const ESpawn member : RQTools::EnumMembers<ESpawn>())
    spawns->AddValue(static_cast<int>(member), 1, false);
  spawns->Range = [](int, int) { return 0; };
  EXPECT_EQ(spawns->DrawEnum(), ESpawn::Crate);
  EXPECT_EQ(spawns->DrawEnum(), ESpawn::Barrel);
  EXPECT_EQ(spawns->DrawEnum(), ESpawn::Chest);
  EXPECT_THAT(ConsoleTexts(), IsEmpty());
}

}  // namespace
