/*
 * Checks the static SystemExtensions helpers for table reads, ranges, number conversion, epoch
 * time, lists and checksums by calling them directly and comparing results. Where a helper logs,
 * the console text is compared as well, in call order, so moving or adding a logging call in a
 * test changes what that test must expect. Some tests also depend on process-wide state: the
 * seeded random generator, the TZ variable and the date origin that is kept after its first use.
 * Tests that touch these set them up explicitly before checking results.
 */
#include "toolkit/data/system/SystemExtensions.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <limits>
#include <list>
#include <numeric>
#include <optional>
#include <string>
#include <vector>

#include "platform/math/Random.h"
#include "tests/support/FreshProcessTest.h"
#include "toolkit/data/serial/TypedBinarySerializer.h"

namespace SystemExtensionsTestTypes {
// Rain and Summer both have the number 1, so a check that compared only numbers would take one for
// the other. Several tests below rely on this clash.
RQ_ENUM(Tests, EWeather, int, Sun, Rain)
RQ_ENUM(Tests, ESeason, int, Spring, Summer)
}  // namespace SystemExtensionsTestTypes

namespace {

using namespace SystemExtensionsTestTypes;
using RQTools::DateTicks;
using RQTools::DateTime;
using RQTools::EValueKind;
using RQTools::SystemExtensions;
using RQTools::Value;
using RQTools::ValueList;
using RQTools::ValueTable;
using ::testing::ElementsAre;

class SystemExtensionsTest : public RQTest::FreshProcessTest {
 protected:
  // Builds the whole console line, for example "##### 0.00 - Error - text". The 0.00 is fixed, so
  // a comparison holds only while the log prints that same figure.
  static std::string Line(const std::string& category, const std::string& message) {
    return "##### 0.00 - " + category + " - " + message;
  }
};

// --- Typed reads from tables --------------------------------------------------------------------------

TEST_F(SystemExtensionsTest, TypedReadOfABoolWithItsDefault) {
  // The default is true, so the false below can only come from the stored null: a key that is
  // present never falls back to the default here.
  ValueTable holdsNull;
  holdsNull.Set("music", Value());
  EXPECT_FALSE(SystemExtensions::ReadValue<bool>(holdsNull, "music", true, false));  // stored none: zero

  // With the key missing, the last argument decides whether the default is also stored: the count
  // stays 0 after the read with false and becomes 1 after the read with true.
  ValueTable empty;
  EXPECT_TRUE(SystemExtensions::ReadValue<bool>(empty, "music", true, false));
  EXPECT_EQ(empty.Count(), 0u);
  EXPECT_TRUE(SystemExtensions::ReadValue<bool>(empty, "music", true, true));
  ASSERT_EQ(empty.Count(), 1u);
  EXPECT_EQ(empty.Get("music"), Value(true));
  EXPECT_TRUE(ConsoleTexts().empty());
}

TEST_F(SystemExtensionsTest, TypedReadOfAnotherStoredTypeLogsAndGivesTheDefault) {
  ValueTable table;
  table.Set("level", "seven");
  table.Set("wide", std::int64_t{7});
  table.Set("list", Value::NewList());
  // The add flag is true here, yet it acts only on a missing key: the mismatched "seven" is
  // neither overwritten nor converted.
  EXPECT_EQ(SystemExtensions::ReadValue<int>(table, "level", 3, true), 3);
  // The stored 7 would fit an int, but it is an Int64, so the default 4 comes back instead of a
  // narrowed value.
  EXPECT_EQ(SystemExtensions::ReadRQValue<int>(table, "wide", 4, false), 4);  // exact kinds only
  EXPECT_EQ(SystemExtensions::ReadValue<std::shared_ptr<ValueTable>>(table, "list", nullptr, false), nullptr);
  EXPECT_EQ(table.Get("level"), Value("seven"));  // left in place
  // Both read functions report a mismatch under the same ReadValue prefix, so the second line does
  // not show that ReadRQValue was called.
  EXPECT_THAT(
      ConsoleTexts(),
      ElementsAre(Line("Error", "Hastable.ReadValue - Trying to convert 'System.String' to 'System.Int32'"),
                  Line("Error", "Hastable.ReadValue - Trying to convert 'System.Int64' to 'System.Int32'"),
                  Line("Error",
                       "Hastable.ReadValue - Trying to convert 'System.Collections.ArrayList' to "
                       "'System.Collections.Hashtable'")));
}

TEST_F(SystemExtensionsTest, TypedReadGivesStoredValuesOfTheRightType) {
  auto nested = std::make_shared<ValueTable>();
  ValueTable table;
  table.Set("name", "Ada");
  table.Set("pos", Platform::Vector3{1, 2, 3});
  table.Set("weather", EWeather::Rain);
  table.Set("nested", nested);
  table.Set("any", 2.5);
  EXPECT_EQ(SystemExtensions::ReadValue<std::string>(table, "name", std::string("?"), false), "Ada");
  // The type to read is deduced from the default, so changing the default's type changes which
  // stored kind is accepted.
  EXPECT_EQ(SystemExtensions::ReadValue(table, "pos", Platform::Vector3{}, false),
            (Platform::Vector3{1, 2, 3}));
  EXPECT_EQ(SystemExtensions::ReadRQValue(table, "weather", EWeather::Sun, false), EWeather::Rain);
  // Comparing shared pointers compares addresses, so this proves that the stored table itself
  // comes back and not an equal copy.
  EXPECT_EQ(SystemExtensions::ReadValue<std::shared_ptr<ValueTable>>(table, "nested", nullptr, false),
            nested);
  // Asking for Value accepts whatever kind is stored, so this read has no type mismatch to log.
  EXPECT_EQ(SystemExtensions::ReadValue<Value>(table, "any", Value(), false), Value(2.5));
  // An enumeration member of another enumeration is another type.
  table.Set("season", ESeason::Summer);
  // Summer and Rain share the number 1; a read by number would give Rain, so getting the default
  // Sun shows that the enumeration type is compared.
  EXPECT_EQ(SystemExtensions::ReadValue(table, "season", EWeather::Sun, false), EWeather::Sun);
  EXPECT_THAT(ConsoleTexts(),
              ElementsAre(Line(
                  "Error", "Hastable.ReadValue - Trying to convert 'Tests.ESeason' to 'Tests.EWeather'")));
}

TEST_F(SystemExtensionsTest, NullKeysAreCheckedByName) {
  ValueTable table;
  // All three reads ask for the default to be added, yet with a null key they only return it, and
  // the table stays empty.
  EXPECT_EQ(SystemExtensions::ReadValue<int>(table, Value(), 5, true), 5);
  EXPECT_EQ(SystemExtensions::ReadRQValue<int>(table, Value(), 6, true), 6);
  EXPECT_EQ(SystemExtensions::ReadValueSimple(table, Value(), "d", true), Value("d"));
  EXPECT_EQ(table.Count(), 0u);
  // The full entries are read instead of the texts so that the log level can be checked too.
  // Unlike type mismatches, each message here names the function that was called.
  const auto entries = Platform::Headless::ConsoleEntries();
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_EQ(entries[0].Level, Platform::ELogLevel::Error);
  EXPECT_EQ(entries[0].Text, Line("Error", "Hashtable.ReadValue.key is invalid"));
  EXPECT_EQ(entries[1].Text, Line("Error", "Hashtable.ReadRQValue.key is invalid"));
  EXPECT_EQ(entries[2].Text, Line("Error", "Hashtable.ReadValueSimple.key is invalid"));
  // The untyped read has no key check: a null key is refused as the table refuses it.
  EXPECT_THROW(SystemExtensions::ReadValue(table, Value(), Value(1), false), std::invalid_argument);
}

TEST_F(SystemExtensionsTest, UntypedReadGivesAStoredNullAndAddsTheDefaultWhenAsked) {
  ValueTable table;
  table.Set("none", Value());
  // The untyped read hands back the stored null itself, where the typed bool read turns it into
  // false. The default 9 is ignored because the key exists.
  EXPECT_TRUE(SystemExtensions::ReadValue(table, "none", Value(9), true).IsNull());
  EXPECT_EQ(SystemExtensions::ReadValueSimple(table, "new", Value(9), false), Value(9));
  EXPECT_FALSE(table.Contains("new"));
  EXPECT_EQ(SystemExtensions::ReadValueSimple(table, "new", Value(9), true), Value(9));
  EXPECT_EQ(table.Get("new"), Value(9));
  // Writing replaces an existing entry whatever its kind: the Int 9 becomes a string.
  SystemExtensions::WriteValue(table, "new", "replaced");
  EXPECT_EQ(table.Get("new"), Value("replaced"));
}

TEST_F(SystemExtensionsTest, GetKeyFindsTheFirstKeyHoldingAnEqualValue) {
  ValueTable table;
  table.Set("a", Value());
  table.Set("b", 2);
  table.Set("c", 2);
  // Both b and c hold 2, so the answer depends on the table walking its entries in the order they
  // were added.
  EXPECT_EQ(SystemExtensions::GetKey(table, 2), Value("b"));
  // Key a does hold null, but a search for null finds nothing. A null result therefore means that
  // no key was found.
  EXPECT_TRUE(SystemExtensions::GetKey(table, Value()).IsNull());
  EXPECT_TRUE(SystemExtensions::GetKey(table, std::int64_t{2}).IsNull());  // Long 2 is not Int 2
}

TEST_F(SystemExtensionsTest, CheckDiffReportsWhatTheOtherLacksOrHoldsDifferently) {
  // The nested tables agree on x and differ on y, so comparing them must yield y alone and not the
  // whole table.
  auto mine = std::make_shared<ValueTable>(ValueTable{{"x", 1}, {"y", 2}});
  auto theirs = std::make_shared<ValueTable>(ValueTable{{"x", 1}, {"y", 3}});
  ValueTable table{{"same", 1}, {"changed", 2}, {"only", 3}, {"nested", Value(mine)}, {"gone", Value(mine)}};
  ValueTable other{{"same", 1}, {"changed", 20}, {"nested", Value(theirs)}, {"extra", 4}};

  std::vector<std::string> keys;
  // Walking the first table: same is equal and skipped, changed differs, only is absent, nested
  // yields y and then itself, gone yields x, y and then itself. The key extra exists only in the
  // other table and is not reported.
  for (const ValueTable::Entry& entry : SystemExtensions::CheckDiff(table, other))
    keys.push_back(entry.key.ToString());
  // Nested differences come before their own entry; against a missing table every nested entry counts.
  EXPECT_THAT(keys, ElementsAre("changed", "only", "y", "nested", "x", "y", "gone"));
}

// --- Range tests and converters --------------------------------------------------------------------------

TEST_F(SystemExtensionsTest, RangeTestsAndBetween) {
  const std::vector<int> three{1, 2, 3};
  const ValueList list{1, 2};
  EXPECT_TRUE(SystemExtensions::IsInRange(three, 2));
  EXPECT_FALSE(SystemExtensions::IsInRange(three, 3));
  EXPECT_FALSE(SystemExtensions::IsInRange(three, -1));
  EXPECT_TRUE(SystemExtensions::IsInRange(list, 1));
  // The cast gives the null pointer a list type, which a bare nullptr lacks. A null list counts as
  // having no valid index.
  EXPECT_FALSE(SystemExtensions::IsInRange(static_cast<const ValueList*>(nullptr), 0));

  struct Case {
    double value, min, max;
    bool minExclusive, maxExclusive, expected;
  };
  // Each flag closes off its own end only: 1 in 1..2 fails when the minimum is exclusive but
  // passes when just the maximum is, and 2 behaves the other way round.
  const Case cases[] = {
      {1, 1, 2, true, true, false},  {1, 1, 2, false, true, true},  {2, 1, 2, false, true, false},
      {1.5, 1, 2, true, true, true}, {2, 1, 2, false, false, true}, {0.5, 1, 2, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.value));
    EXPECT_EQ(SystemExtensions::IsBetween(c.value, c.min, c.max, c.minExclusive, c.maxExclusive), c.expected);
  }
  EXPECT_FALSE(SystemExtensions::IsBetween(1, 1, 2, true));
  // Without flags the lower bound itself counts as inside.
  EXPECT_TRUE(SystemExtensions::IsBetween(1.0f, 1.0f, 2.0f));
  // These numbers are exact in binary, so the difference is exactly 0.25 and the test shows that a
  // difference equal to the tolerance still passes.
  EXPECT_TRUE(SystemExtensions::MoreOrLessEquals(1.0f, 1.25f, 0.25f));
  EXPECT_FALSE(SystemExtensions::MoreOrLessEquals(1.0, 1.3, 0.25));
}

TEST_F(SystemExtensionsTest, ClampingConvertersLogWhenTheyClamp) {
  EXPECT_EQ(SystemExtensions::ToByte(300), 255);
  EXPECT_EQ(SystemExtensions::ToByte(-1), 0);
  EXPECT_EQ(SystemExtensions::ToByte(std::int16_t{255}), 255);
  EXPECT_EQ(SystemExtensions::ToShort(40000), 32767);
  EXPECT_EQ(SystemExtensions::ToShort(-40000), -32768);
  EXPECT_EQ(SystemExtensions::ToShort(-32768), -32768);
  // Six conversions ran but only four logged: 255 and -32768 sit on the limits, fit as they are
  // and give no warning.
  EXPECT_THAT(
      ConsoleTexts(),
      ElementsAre(Line("Warning", "byte overflow - 300"), Line("Warning", "byte underflow - -1"),
                  Line("Warning", "short overflow - 40000"), Line("Warning", "short underflow - -40000")));
  EXPECT_EQ(SystemExtensions::ToByte(true), 1);
  EXPECT_EQ(SystemExtensions::ToInt(false), 0);
  // A byte of 2 is true, so the conversion tests for nonzero and not for exactly 1.
  EXPECT_TRUE(SystemExtensions::ToBool(std::uint8_t{2}));
  EXPECT_FALSE(SystemExtensions::ToBool(0));
}

TEST_F(SystemExtensionsTest, ToIntRoundsTheScaledValueToTheNearestHalvesToEven) {
  struct Case {
    float value;
    int decimals;
    int expected;
  };
  // The value is multiplied by ten to the power of decimals and then rounded. The nine-decimal
  // case needs more than float precision: floats near 123 million lie 8 apart, so a float product
  // could not give 123456791. Results beyond int stop at its limits and NaN gives 0, since C++
  // leaves a direct cast of such values undefined.
  const Case cases[] = {
      {1.25f, 1, 12},  // 12.5 exactly: to the even 12
      {2.5f, 0, 2},
      {3.5f, 0, 4},
      {-2.5f, 0, -2},
      {0.29f, 2, 29},  // 28.9999991...: nearest, not truncated
      {-0.29f, 2, -29},
      {1.005f, 2, 100},              // 1.005f is 1.00499999523...
      {0.123456789f, 9, 123456791},  // exact scaling of the float's value
      {1e10f, 0, std::numeric_limits<int>::max()},
      {-1e10f, 0, std::numeric_limits<int>::min()},
      {std::numeric_limits<float>::quiet_NaN(), 2, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.value) + " with " + std::to_string(c.decimals));
    EXPECT_EQ(SystemExtensions::ToInt(c.value, c.decimals), c.expected);
  }
  EXPECT_EQ(SystemExtensions::ToFloat(125, 2), 1.25f);
  EXPECT_EQ(SystemExtensions::ToFloat(-7, 0), -7.0f);
  // The round trip works because 0.29f becomes 29; truncation would give 28 and return 0.28.
  EXPECT_EQ(SystemExtensions::ToFloat(SystemExtensions::ToInt(0.29f, 2), 2), 0.29f);
}

// --- Epoch time ---------------------------------------------------------------------------------------

TEST_F(SystemExtensionsTest, SecondsAndMillisecondsRoundTripThroughDates) {
  const DateTime origin = DateTime(std::chrono::local_days(std::chrono::year(2020) / 1 / 1));
  // The values cover a fraction, a day before the origin, a large number with a fraction, and
  // 0.0000001, which is exactly one tick of 100 nanoseconds, the smallest step a date can hold.
  for (const double seconds : {0.0, 1.5, -86400.0, 1e9 + 0.25, 0.0000001}) {
    SCOPED_TRACE(seconds);
    EXPECT_DOUBLE_EQ(SystemExtensions::TotalSeconds(SystemExtensions::ToDateTimeFromSeconds(seconds)),
                     seconds);
    EXPECT_DOUBLE_EQ(
        SystemExtensions::TotalSeconds(SystemExtensions::ToDateTimeFromSeconds(seconds, origin), origin),
        seconds);
    EXPECT_DOUBLE_EQ(SystemExtensions::TotalMilliseconds(
                         SystemExtensions::ToDateTimeFromMilliseconds(seconds * 1000, origin), origin),
                     seconds * 1000);
  }
  // One second is 10,000,000 ticks, which fixes the tick at 100 nanoseconds.
  EXPECT_EQ(SystemExtensions::ToDateTimeFromSeconds(1, origin) - origin, DateTicks(10'000'000));
  EXPECT_EQ(SystemExtensions::TotalSeconds(origin + std::chrono::hours(1), origin), 3600.0);
  // A value too large for the tick count, or NaN, is refused with an exception and not clamped as
  // the integer converters do.
  EXPECT_THROW(SystemExtensions::ToDateTimeFromSeconds(1e300), std::out_of_range);
  EXPECT_THROW(SystemExtensions::ToDateTimeFromSeconds(std::nan("")), std::out_of_range);
}

// Sets the time zone for the test and puts the old one back.
class TimeZoneTest : public SystemExtensionsTest {
 protected:
  void SetUp() override {
    SystemExtensionsTest::SetUp();
    // The text is copied because a later setenv may invalidate the pointer that getenv returned.
    if (const char* zone = std::getenv("TZ")) m_Saved = zone;
  }
  void TearDown() override {
    // A zone that was unset before must be unset again, since an empty TZ is not the same as none.
    // The tzset call then makes the C library pick up the restored value.
    if (m_Saved)
      ::setenv("TZ", m_Saved->c_str(), 1);
    else
      ::unsetenv("TZ");
    ::tzset();
    SystemExtensionsTest::TearDown();
  }
  static void Use(const char* zone) {
    ::setenv("TZ", zone, 1);
    ::tzset();
  }
  // Empty when TZ was not set before the test.
  std::optional<std::string> m_Saved;
};

TEST_F(TimeZoneTest, OriginIsTheEpochOnTheLocalClockFixedAtFirstUse) {
  using namespace std::chrono;
  Use("EST5");  // five hours behind, no daylight saving
  const DateTime origin = SystemExtensions::DateOrigine();
  // UTC midnight on 1 January 1970 is 19:00 on 31 December 1969 on a clock five hours behind.
  EXPECT_EQ(origin, DateTime(local_days(year(1969) / 12 / 31)) + hours(19));

  Use("UTC0");
  EXPECT_EQ(SystemExtensions::DateOrigine(), origin);  // fixed once
  // The reset drops the kept origin, so the next call computes it anew under UTC0 and gives
  // midnight on 1 January 1970.
  RQTools::ClassResets::ResetAll();
  EXPECT_EQ(SystemExtensions::DateOrigine(), DateTime(local_days(year(1970) / 1 / 1)));
}

// --- Lists -----------------------------------------------------------------------------------------------

TEST_F(SystemExtensionsTest, RandomizeShufflesWithNMinusOneDrawsOfTheEngineSequence) {
  std::vector<int> numbers(10);
  std::iota(numbers.begin(), numbers.end(), 0);
  Platform::Random::Seed(42);
  SystemExtensions::Randomize(numbers);
  // Drawn straight after the shuffle, this number marks how far the shuffle advanced the random
  // sequence.
  const std::uint32_t next = Platform::Random::NextUInt32();

  std::vector<int> sorted = numbers;
  std::sort(sorted.begin(), sorted.end());
  std::vector<int> identity(10);
  std::iota(identity.begin(), identity.end(), 0);
  EXPECT_EQ(sorted, identity);
  EXPECT_NE(numbers, identity);

  // The same seed gives the same order, and the shuffle took nine draws.
  Platform::Random::Seed(42);
  // Replays the draws with ranges shrinking from 10 to 2. The last remaining element has no choice
  // left, so ten elements take nine draws, and the next number must then match.
  for (int i = 0; i < 9; ++i)
    Platform::Random::Range(0, 10 - i);
  EXPECT_EQ(Platform::Random::NextUInt32(), next);
  std::vector<int> again = identity;
  Platform::Random::Seed(42);
  SystemExtensions::Randomize(again);
  EXPECT_EQ(again, numbers);

  ValueList values{1, 2, 3};
  SystemExtensions::Randomize(values);
  EXPECT_EQ(values.Count(), 3u);
}

TEST_F(SystemExtensionsTest, AddSortedKeepsAscendingOrder) {
  struct Case {
    std::vector<int> list;
    int item;
    std::vector<int> expected;
  };
  // Covers an item equal to existing ones, below all, above all, in a gap, and added to an empty
  // list. Equal ints look alike, so the cases do not fix where among equals the item lands.
  const Case cases[] = {
      {{1, 3, 5}, 3, {1, 3, 3, 5}},
      {{1, 3, 5}, 0, {0, 1, 3, 5}},
      {{1, 3, 5}, 6, {1, 3, 5, 6}},
      {{1, 3, 5}, 4, {1, 3, 4, 5}},
      {{}, 2, {2}},
      {{1, 1}, 1, {1, 1, 1}},
      {{1, 3, 5}, 1, {1, 1, 3, 5}},
  };
  // Each case is copied because AddSorted changes the list in place and the array is const.
  for (Case c : cases) {
    SCOPED_TRACE(c.item);
    SystemExtensions::AddSorted(c.list, c.item);
    EXPECT_EQ(c.list, c.expected);
  }
}

TEST_F(SystemExtensionsTest, DequeueAndPopTakeTheEndsAndRefuseAnEmptyList) {
  std::vector<int> vector{1, 2, 3};
  std::list<int> linked{4, 5, 6};
  ValueList values{7, 8};
  EXPECT_EQ(SystemExtensions::Dequeue(vector), 1);
  EXPECT_EQ(SystemExtensions::Pop(vector), 3);
  EXPECT_EQ(vector, std::vector<int>{2});
  EXPECT_EQ(SystemExtensions::Dequeue(linked), 4);
  EXPECT_EQ(SystemExtensions::Pop(linked), 6);
  // Taking 8 from the back and then 7 from the front leaves this list empty, which the two last
  // checks of the test depend on.
  EXPECT_EQ(SystemExtensions::Pop(values), Value(8));
  EXPECT_EQ(SystemExtensions::Dequeue(values), Value(7));

  std::vector<int> none;
  std::list<int> noLinks;
  // The standard containers leave removal from an empty container undefined, so the helpers must
  // check first and throw.
  EXPECT_THROW(SystemExtensions::Dequeue(none), std::out_of_range);
  EXPECT_THROW(SystemExtensions::Pop(none), std::out_of_range);
  EXPECT_THROW(SystemExtensions::Dequeue(noLinks), std::out_of_range);
  EXPECT_THROW(SystemExtensions::Pop(noLinks), std::out_of_range);
  EXPECT_THROW(SystemExtensions::Dequeue(values), std::out_of_range);
  EXPECT_THROW(SystemExtensions::Pop(values), std::out_of_range);
}

TEST_F(SystemExtensionsTest, ListConversions) {
  const ValueTable table = SystemExtensions::ToDictionary(std::vector<std::string>{"a", "b"});
  ASSERT_EQ(table.Count(), 2u);
  // The keys are the list positions as Int values; a lookup with an Int64 1 would not match them.
  EXPECT_EQ(table.EntryAt(1).key.Kind(), EValueKind::Int);
  EXPECT_EQ(table.Get(1), Value("b"));

  // A null element becomes the zero of the target type, while an element of another kind throws.
  // Even an Int64 1 is refused for int, as in the typed table reads, but here with an exception
  // instead of a default.
  EXPECT_EQ(SystemExtensions::ToList<int>(ValueList{1, Value(), 3}), (std::vector<int>{1, 0, 3}));
  EXPECT_EQ(SystemExtensions::ToList<std::string>(ValueList{"x", Value::StringUtf16("y")}),
            (std::vector<std::string>{"x", "y"}));
  EXPECT_THROW(SystemExtensions::ToList<int>(ValueList{1, "two"}), RQTools::BadValueAccess);
  EXPECT_THROW(SystemExtensions::ToList<int>(ValueList{std::int64_t{1}}), RQTools::BadValueAccess);
}

TEST_F(SystemExtensionsTest, EqualsEnumNeedsAMemberOfThatEnumeration) {
  EXPECT_TRUE(SystemExtensions::EqualsEnum(Value(EWeather::Rain), EWeather::Rain));
  EXPECT_FALSE(SystemExtensions::EqualsEnum(Value(EWeather::Sun), EWeather::Rain));
  EXPECT_FALSE(SystemExtensions::EqualsEnum(Value(ESeason::Summer), EWeather::Rain));  // same number 1
  EXPECT_FALSE(SystemExtensions::EqualsEnum(Value(1), EWeather::Rain));
  // Sun has the number 0, so this makes sure that null is not taken for zero.
  EXPECT_FALSE(SystemExtensions::EqualsEnum(Value(), EWeather::Sun));
}

TEST_F(SystemExtensionsTest, ChecksumSumsTheBytesOfTheTypedForm) {
  EXPECT_EQ(SystemExtensions::Checksum(nullptr), 0);
  const ValueList one{1};  // 04 00 00 00 00 01 00 00 00 00 01
  // The bytes add up to 4 + 1 + 1 = 6.
  EXPECT_EQ(SystemExtensions::Checksum(&one), 6);

  const ValueList a{"hello", 2.5f, Value::NewList(ValueList{std::uint8_t{200}})};
  const ValueList b{"hello", 2.5f, Value::NewList(ValueList{std::uint8_t{200}})};
  EXPECT_EQ(SystemExtensions::Checksum(&a), SystemExtensions::Checksum(&b));
  // The last letter goes up by one and the nested byte goes down by one, so the changes cancel and
  // the sums agree although the contents differ.
  const ValueList c{"hellp", 2.5f, Value::NewList(ValueList{std::uint8_t{199}})};
  EXPECT_EQ(SystemExtensions::Checksum(&a), SystemExtensions::Checksum(&c));  // the byte order does not count

  int expected = 0;
  for (const std::uint8_t byte : RQTools::TypedBinarySerializer::ToBinary(&a))
    expected += byte;
  EXPECT_EQ(SystemExtensions::Checksum(&a), expected);

  // Many high bytes wrap in 32 bits instead of overflowing.
  const ValueList big{Value(Value::ByteArray(std::size_t{20'000'000}, 0xFF))};
  // 04, the count 00 00 00 00 01, 0C, the varint 81 31 2D 00 of 20,000,000, then the bytes.
  const std::int64_t sum = 0x04 + 0x01 + 0x0C + 0x81 + 0x31 + 0x2D + std::int64_t{20'000'000} * 0xFF;
  // The header bytes add 240 to 5,100,000,000, giving 5,100,000,240, which wraps to 805,032,944.
  // Going through unsigned keeps the wrap well defined, since signed overflow is not.
  EXPECT_EQ(SystemExtensions::Checksum(&big), static_cast<std::int32_t>(static_cast<std::uint32_t>(sum)));
}

}  // namespace
