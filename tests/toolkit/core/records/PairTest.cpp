/*
 * Checks two- and three-item value records: equality, hash codes, text form, recycling and
 * conversion to and from vectors. Equality is tried through the operator, through typed and
 * base-class pointers and through shared pointers, where null has rules of its own. The pair's
 * hash width is static state for one combination of item types, so a change reaches all pairs of
 * that combination until the class resets run. Item behaviour such as signed zero, NaN and null
 * references shows through in the pair's own equality and hash.
 */
#include "toolkit/core/records/Pair.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <memory>
#include <unordered_set>

#include "platform/math/Vector.h"
#include "tests/support/FreshProcessTest.h"
#include "toolkit/core/base/ClassResets.h"
#include "toolkit/core/records/Triple.h"
#include "toolkit/core/value/Value.h"

namespace {

using Platform::Vector2;
using Platform::Vector3;
using RQTools::IntPair;
using RQTools::IntPairExtensions;
using RQTools::Pair;
using RQTools::PairExtensions;
using RQTools::Triple;
using RQTools::TripleExtensions;

using PairII = Pair<int, int>;
using PairFF = Pair<float, float>;

class PairTest : public RQTest::FreshProcessTest {};

// --- Pairs ---------------------------------------------------------------------------------------------

TEST_F(PairTest, EqualIntPairsShareHashAndText) {
  const PairII a(3, 4);
  const PairII b(3, 4);
  EXPECT_TRUE(a == b);
  EXPECT_TRUE(a.Equals(&b));
  // The hash is A + width * B with a width of 65535: 3 + 65535 * 4 = 262143. Swapping the items
  // gives 4 + 65535 * 3 = 196609.
  EXPECT_EQ(a.GetHashCode(), 262143);
  EXPECT_EQ(b.GetHashCode(), 262143);
  EXPECT_EQ(a.ToString(), "(3, 4)");
  EXPECT_FALSE(a == PairII(4, 3));
  EXPECT_NE(a.GetHashCode(), PairII(4, 3).GetHashCode());
  EXPECT_EQ(std::hash<PairII>{}(a), std::hash<PairII>{}(b));
}

TEST_F(PairTest, HashWidthBelongsToOneCombinationOfItemTypes) {
  EXPECT_EQ(PairII::HashWidth(), 65535);
  // With a width of 1 the hash is the plain sum, 3 + 4 = 7, and order no longer matters to it.
  PairII::SetHashWidth(1);
  EXPECT_EQ(PairII(3, 4).GetHashCode(), 7);
  EXPECT_EQ(IntPair(3, 4).GetHashCode(), 7) << "IntPair is a Pair<int, int>";
  EXPECT_EQ(PairFF::HashWidth(), 65535);
  EXPECT_EQ((Pair<int, float>::HashWidth()), 65535);
  // A float item of 0.0 hashes to 0, so only the second item contributes. The width set for int
  // pairs has no effect here.
  EXPECT_EQ((Pair<float, int>(0.0f, 4).GetHashCode()), 65535 * 4);

  RQTools::ClassResets::ResetAll();  // a fresh process starts from 65535 again
  EXPECT_EQ(PairII::HashWidth(), 65535);
  EXPECT_EQ(PairII(3, 4).GetHashCode(), 262143);
}

TEST_F(PairTest, HashWrapsIn32Bits) {
  // 1 + 65535 * 40000 = 2621400001, beyond INT_MAX.
  EXPECT_EQ(PairII(1, 40000).GetHashCode(), static_cast<std::int32_t>(2621400001u - 4294967296u));
  // The smallest int hashes to itself, and the second item adds 0.
  EXPECT_EQ(PairII(INT_MIN, 0).GetHashCode(), INT_MIN);
}

TEST_F(PairTest, AbsentPairsAreEqualOnlyToEachOther) {
  const auto present = std::make_shared<PairII>(1, 2);
  const auto same = std::make_shared<PairII>(1, 2);
  const std::shared_ptr<PairII> absent;
  EXPECT_TRUE(PairII::Equals(present, same));
  EXPECT_FALSE(PairII::Equals(present, absent));
  EXPECT_FALSE(PairII::Equals(absent, present));
  EXPECT_TRUE(PairII::Equals(absent, std::shared_ptr<PairII>()));
  // A bare nullptr and null pointers of both static types are tried, because the casts select
  // different overloads of Equals.
  EXPECT_FALSE(present->Equals(nullptr));
  EXPECT_FALSE(present->Equals(static_cast<const PairII*>(nullptr)));
  EXPECT_FALSE(present->Equals(static_cast<const RQTools::RQObject*>(nullptr)));
}

TEST_F(PairTest, PairsOfOtherItemTypesAreNeverEqual) {
  const PairII ints(1, 2);
  const PairFF floats(1.0f, 2.0f);
  const IntPair intPair(1, 2);
  // Going through the base class leaves the item types to be found at run time. The values 1 and 2
  // match numerically, so only the type can make the result false.
  const RQTools::RQObject* asObject = &floats;
  EXPECT_FALSE(ints.Equals(asObject));
  EXPECT_FALSE(floats.Equals(static_cast<const RQTools::RQObject*>(&ints)));
  // An IntPair is a Pair<int, int>, in both directions.
  EXPECT_TRUE(ints.Equals(static_cast<const RQTools::RQObject*>(&intPair)));
  EXPECT_TRUE(intPair.Equals(static_cast<const RQTools::RQObject*>(&ints)));
  EXPECT_TRUE(intPair.Equals(&ints));
}

TEST_F(PairTest, FloatItemsHashEqualWhenEqual) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // Equal items must give equal hashes or hashed containers break. Signed zeros differ in their
  // bits although they compare equal, so the hash cannot use the raw bits unchanged.
  EXPECT_TRUE(PairFF(0.0f, 1.0f) == PairFF(-0.0f, 1.0f));
  EXPECT_EQ(PairFF(0.0f, 1.0f).GetHashCode(), PairFF(-0.0f, 1.0f).GetHashCode());
  // Unlike the built-in float comparison, item equality treats two NaNs as equal, whatever their
  // sign.
  EXPECT_TRUE(PairFF(nan, 1.0f) == PairFF(-nan, 1.0f));
  EXPECT_EQ(PairFF(nan, 1.0f).GetHashCode(), PairFF(-nan, 1.0f).GetHashCode());
  EXPECT_FALSE(PairFF(1.0f, 2.0f) == PairFF(std::nextafter(1.0f, 2.0f), 2.0f)) << "exact comparison";
  EXPECT_EQ((Pair<double, int>(-0.0, 2).GetHashCode()), (Pair<double, int>(0.0, 2).GetHashCode()));
  EXPECT_EQ(PairFF(1.5f, -2.25f).ToString(), "(1.5, -2.25)");
}

TEST_F(PairTest, PairsWorkAsKeysOfStandardContainers) {
  std::unordered_set<IntPair> seen;
  seen.insert(IntPair(1, 2));
  // A duplicate is recognised by equal hash and equality together, so the set keeps one copy.
  seen.insert(IntPair(1, 2));
  seen.insert(IntPair(2, 1));
  EXPECT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen.count(IntPair(2, 1)), 1u);
}

TEST_F(PairTest, ReferenceItemsUseTheReferencedObjectsEquality) {
  using RefPair = Pair<std::shared_ptr<IntPair>, int>;
  const RefPair a(std::make_shared<IntPair>(5, 6), 1);
  const RefPair b(std::make_shared<IntPair>(5, 6), 1);
  EXPECT_TRUE(a == b) << "distinct objects that are equal";
  EXPECT_EQ(a.GetHashCode(), b.GetHashCode());
  EXPECT_EQ(a.ToString(), "((5, 6), 1)");

  // Absent items: equal to absent items only, hash 0, text "".
  const RefPair absentA(nullptr, 1);
  const RefPair absentB(nullptr, 1);
  EXPECT_TRUE(absentA == absentB);
  EXPECT_FALSE(absentA == a);
  EXPECT_FALSE(a == absentA);
  // A null item adds 0, which leaves 0 + 65535 * 1.
  EXPECT_EQ(absentA.GetHashCode(), 65535);
  EXPECT_EQ(absentA.ToString(), "(, 1)");

  // Lists have no equality of their own: they compare by identity.
  using ListPair = Pair<std::shared_ptr<RQTools::ValueList>, std::shared_ptr<RQTools::ValueList>>;
  const auto list = std::make_shared<RQTools::ValueList>(RQTools::ValueList{1, 2});
  // Same items in a separate list object, so a comparison by content would wrongly find the pairs
  // equal.
  const auto copy = std::make_shared<RQTools::ValueList>(RQTools::ValueList{1, 2});
  EXPECT_TRUE(ListPair(list, list) == ListPair(list, list));
  EXPECT_FALSE(ListPair(list, list) == ListPair(list, copy));
}

TEST_F(PairTest, RecycleResetsBothItems) {
  Pair<int, Vector3> pair(5, Vector3{1.0f, 2.0f, 3.0f});
  EXPECT_EQ(pair.ToString(), "(5, (1.0, 2.0, 3.0))");
  pair.Recycle();
  EXPECT_EQ(pair.A(), 0);
  EXPECT_EQ(pair.B(), Vector3::Zero);
  EXPECT_EQ(pair.ToString(), "(0, (0.0, 0.0, 0.0))");
}

TEST_F(PairTest, CopiesCopyTheItemsOnly) {
  PairII original(1, 2);
  PairII copy(original);
  // Changing the copy must not reach the original, which is read back next.
  copy.SetA(9);
  EXPECT_EQ(original.A(), 1);
  EXPECT_EQ(copy.ToString(), "(9, 2)");
  copy = original;
  EXPECT_TRUE(copy == original);
  EXPECT_EQ(IntPair().ToString(), "(0, 0)");
}

TEST_F(PairTest, IntPairAdditionWraps) {
  // The sum wraps to INT_MIN. A plain signed addition would be undefined behaviour in C++ here.
  const IntPair sum = IntPair(INT_MAX, 1) + IntPair(1, 2);
  EXPECT_EQ(sum.A(), INT_MIN);
  EXPECT_EQ(sum.B(), 3);
  EXPECT_TRUE(IntPair(1, 2) + IntPair(-1, -2) == IntPair());
}

// --- Rounding and conversions --------------------------------------------------------------------------

TEST_F(PairTest, RoundingToIntegersTakesHalvesToEven) {
  struct Case {
    float value;
    int rounded;
  };
  // 2.4999998 lies just below the half and must not be pulled up to 3. 8388609 is 2^23 + 1, where
  // floats are 1 apart: adding 0.5 before rounding down would give 8388610. Values beyond the int
  // range stop at its limits, and NaN becomes 0.
  const Case cases[] = {
      {2.5f, 2},        {3.5f, 4},         {-2.5f, -2},
      {-3.5f, -4},      {0.5f, 0},         {-0.5f, 0},
      {1.5f, 2},        {0.49f, 0},        {0.51f, 1},
      {-0.51f, -1},     {2.4999998f, 2},   {8388609.0f, 8388609},
      {1e10f, INT_MAX}, {-1e10f, INT_MIN}, {std::numeric_limits<float>::quiet_NaN(), 0},
  };
  for (const Case& c : cases) {
    // Adds the input value to a failure message, since the loop runs the same check for every
    // case.
    SCOPED_TRACE(c.value);
    EXPECT_EQ(RQTools::PairItems::RoundHalfToEven(c.value), c.rounded);
  }
  const IntPair a = IntPairExtensions::ToIntPair(Vector2{2.5f, 3.5f});
  EXPECT_EQ(a.ToString(), "(2, 4)");
  const IntPair b = IntPairExtensions::ToIntPair(Vector2{-2.5f, 0.49f});
  EXPECT_EQ(b.ToString(), "(-2, 0)");
  EXPECT_EQ(PairExtensions::ToPairIntInt(Vector2{-1.5f, 4.5f}).ToString(), "(-2, 4)");
  EXPECT_EQ(TripleExtensions::ToIntTriple(Vector3{0.5f, 1.5f, 2.5f}).ToString(), "(0, 2, 2)");
}

TEST_F(PairTest, ConversionsToAndFromVectors) {
  // Ints this small convert to float exactly, so exact comparison is enough.
  EXPECT_EQ(PairExtensions::ToVector2(PairII(3, -4)), (Vector2{3.0f, -4.0f}));
  EXPECT_EQ(PairExtensions::ToVector2(PairFF(0.25f, 1.5f)), (Vector2{0.25f, 1.5f}));
  EXPECT_EQ(IntPairExtensions::ToVector2(IntPair(-1, 2)), (Vector2{-1.0f, 2.0f}));
  EXPECT_TRUE(PairExtensions::ToPairFloatFloat(Vector2{0.25f, 1.5f}) == PairFF(0.25f, 1.5f));
  EXPECT_EQ(TripleExtensions::ToVector3(Triple<int, int, int>(1, 2, 3)), (Vector3{1.0f, 2.0f, 3.0f}));
  EXPECT_EQ(TripleExtensions::ToVector3(Triple<float, float, float>(0.5f, 1, 2)),
            (Vector3{0.5f, 1.0f, 2.0f}));
  EXPECT_TRUE(TripleExtensions::ToFloatTriple(Vector3{0.5f, 1.0f, 2.0f}) ==
              (Triple<float, float, float>(0.5f, 1.0f, 2.0f)));
}

// --- Triples -------------------------------------------------------------------------------------------

TEST_F(PairTest, TripleHashEqualityAndText) {
  using TripleIII = Triple<int, int, int>;
  const TripleIII t(1, 2, 3);
  // The value equals 1 + 32000 * 2 + 32000^2 * 3 = 3072064001, wrapped to a signed 32-bit int by
  // subtracting 2^32.
  EXPECT_EQ(t.GetHashCode(), -1222903295);
  EXPECT_EQ(t.ToString(), "(1, 2, 3)");
  EXPECT_TRUE(t == TripleIII(1, 2, 3));
  EXPECT_FALSE(t == TripleIII(1, 2, 4));
  EXPECT_EQ(std::hash<TripleIII>{}(t), std::hash<TripleIII>{}(TripleIII(1, 2, 3)));

  const Triple<float, float, float> floats(1.0f, 2.0f, 3.0f);
  // Numerically equal items do not help: a triple of floats is a different type and compares
  // unequal.
  EXPECT_FALSE(t.Equals(static_cast<const RQTools::RQObject*>(&floats)));
  EXPECT_FALSE(t.Equals(nullptr));

  const auto shared = std::make_shared<TripleIII>(1, 2, 3);
  EXPECT_TRUE(TripleIII::Equals(shared, std::make_shared<TripleIII>(1, 2, 3)));
  EXPECT_FALSE(TripleIII::Equals(shared, nullptr));
  // Two null triples count as equal, while null against a present one does not.
  EXPECT_TRUE(TripleIII::Equals(nullptr, nullptr));

  TripleIII kept(4, 5, 6);
  // This differs from a pair, whose Recycle sets the items back to their defaults, so code that
  // reuses triples must assign the items itself.
  kept.Recycle();  // a triple keeps its items
  EXPECT_EQ(kept.ToString(), "(4, 5, 6)");
}

}  // namespace
