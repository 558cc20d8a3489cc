// The look-up index of ValueTable: small tables scan, larger ones keep an open-addressing index that
// must follow every growth, removal (entries after the removed one move down), copy, move and clear.
// Each case runs on both sides of the scan limit.

#include "toolkit/core/value/Value.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <random>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace {

using RQTools::Value;
using RQTools::ValueTable;

constexpr std::size_t c_Limit = ValueTable::c_LinearLimit;

// Keys of several kinds, so that string keys of every length (short, 8 to 16 bytes, long) and
// number keys all go through the index.
Value KeyOf(int kind, int i) {
  switch (kind) {
    case 0:
      return i;
    case 1:
      return "k" + std::to_string(i);
    case 2:
      return "a rather long key of the table " + std::to_string(i);
    default:
      return i % 2 == 0 ? Value(i) : Value("mixed" + std::to_string(i));
  }
}

// Every entry is found under its key with its value, in the expected order.
void ExpectEntries(const ValueTable& table, const std::vector<std::pair<Value, Value>>& expected) {
  ASSERT_EQ(table.Count(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(table.EntryAt(i).key, expected[i].first);
    EXPECT_EQ(table.EntryAt(i).value, expected[i].second);
    const Value* found = table.Find(expected[i].first);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(*found, expected[i].second);
  }
}

struct GrowthCase {
  const char* name;
  int kind;
  int count;
};

TEST(ValueTableIndexTest, EveryKeyIsFoundWhileTheTableGrows) {
  const GrowthCase cases[] = {
      {"ints up to the scan limit", 0, static_cast<int>(c_Limit)},
      {"ints one past the limit", 0, static_cast<int>(c_Limit) + 1},
      {"ints over many regrowths", 0, 3000},
      {"short strings", 1, 1500},
      {"long strings", 2, 700},
      {"ints and strings", 3, 900},
  };
  for (const GrowthCase& c : cases) {
    SCOPED_TRACE(c.name);
    ValueTable table;
    for (int i = 0; i < c.count; ++i) {
      table.Add(KeyOf(c.kind, i), i);
      // The newest key and the first one stay reachable across each regrowth.
      ASSERT_EQ(table.Get(KeyOf(c.kind, i)), Value(i));
      ASSERT_EQ(table.Get(KeyOf(c.kind, 0)), Value(0));
    }
    for (int i = 0; i < c.count; ++i)
      ASSERT_EQ(table.Get(KeyOf(c.kind, i)), Value(i)) << i;
    for (int i = c.count; i < c.count + 50; ++i)
      ASSERT_FALSE(table.Contains(KeyOf(c.kind, i))) << i;
    EXPECT_THROW(table.Add(KeyOf(c.kind, c.count / 2), 0), std::invalid_argument);
    EXPECT_EQ(table.Count(), static_cast<std::size_t>(c.count));
  }
}

struct RemovalCase {
  const char* name;
  int count;
  std::vector<int> removed;  // in this order
};

TEST(ValueTableIndexTest, RemovalsKeepTheOthersFoundAndInOrder) {
  const RemovalCase cases[] = {
      {"scan: the middle", static_cast<int>(c_Limit), {3}},
      {"scan: first and last", static_cast<int>(c_Limit), {0, static_cast<int>(c_Limit) - 1}},
      {"index: the first of many", 400, {0}},
      {"index: the middle", 400, {200, 199, 201}},
      {"index: near the end", 400, {398, 395}},
      {"index: the last", 400, {399}},
      {"index: back below the scan limit", 12, {0, 2, 4, 6, 8, 10}},
      {"index: all but one", 20, {19, 0, 18, 1, 17, 2, 16, 3, 15, 4, 14, 5, 13, 6, 12, 7, 11, 8, 10}},
  };
  for (const RemovalCase& c : cases) {
    SCOPED_TRACE(c.name);
    for (int kind = 0; kind < 4; ++kind) {
      SCOPED_TRACE(kind);
      ValueTable table;
      std::vector<std::pair<Value, Value>> expected;
      for (int i = 0; i < c.count; ++i) {
        table.Add(KeyOf(kind, i), i * 10);
        expected.emplace_back(KeyOf(kind, i), i * 10);
      }
      for (const int r : c.removed) {
        ASSERT_TRUE(table.Remove(KeyOf(kind, r)));
        ASSERT_FALSE(table.Remove(KeyOf(kind, r)));
        ASSERT_FALSE(table.Contains(KeyOf(kind, r)));
        std::erase_if(expected, [&](const auto& entry) { return entry.first == KeyOf(kind, r); });
      }
      ExpectEntries(table, expected);
      // Re-added keys go to the end, and a present key is still refused.
      for (const int r : c.removed) {
        table.Add(KeyOf(kind, r), -r);
        expected.emplace_back(KeyOf(kind, r), -r);
      }
      ExpectEntries(table, expected);
      EXPECT_THROW(table.Add(KeyOf(kind, c.removed.front()), 0), std::invalid_argument);
    }
  }
}

TEST(ValueTableIndexTest, SetAfterRemoveAddsAtTheEndAndSetOnAPresentKeyReplacesInPlace) {
  for (const int count : {5, 50}) {
    SCOPED_TRACE(count);
    ValueTable table;
    for (int i = 0; i < count; ++i)
      table.Set(KeyOf(1, i), i);
    ASSERT_TRUE(table.Remove(KeyOf(1, 2)));
    table.Set(KeyOf(1, 2), "back");
    table.Set(KeyOf(1, 3), "replaced");
    EXPECT_EQ(table.Count(), static_cast<std::size_t>(count));
    EXPECT_EQ(table.EntryAt(table.Count() - 1).key, KeyOf(1, 2));
    EXPECT_EQ(table.EntryAt(2).key, KeyOf(1, 3));  // moved down by one, replaced where it stands
    EXPECT_EQ(table.Get(KeyOf(1, 3)), Value("replaced"));
    EXPECT_EQ(table.Get(KeyOf(1, 2)), Value("back"));
    EXPECT_EQ(table.Get(KeyOf(1, count - 1)), Value(count - 1));
  }
}

TEST(ValueTableIndexTest, KeysMatchByValueEqualityOnBothSidesOfTheScanLimit) {
  for (const int filler : {0, 40}) {
    SCOPED_TRACE(filler);
    ValueTable table;
    for (int i = 0; i < filler; ++i)
      table.Add("filler" + std::to_string(i), i);
    // A UTF-16 flagged string is the same key as the plain string with the same text.
    table.Add("name", "plain");
    EXPECT_THROW(table.Add(Value::StringUtf16("name"), 0), std::invalid_argument);
    table.Set(Value::StringUtf16("name"), "through utf16");
    EXPECT_EQ(table.Get("name"), Value("through utf16"));
    EXPECT_FALSE(table.EntryAt(static_cast<std::size_t>(filler)).key.IsStringUtf16());  // the key stays
    EXPECT_TRUE(table.Remove(Value::StringUtf16("name")));
    EXPECT_FALSE(table.Contains("name"));

    // Numbers of different kinds are different keys, even with the same number.
    const Value ones[] = {Value(1),
                          Value(std::int64_t{1}),
                          Value(std::uint32_t{1}),
                          Value(std::int16_t{1}),
                          Value(std::uint8_t{1}),
                          Value(1.0f),
                          Value(1.0),
                          Value(u'\x01')};
    for (const Value& one : ones)
      table.Add(one, one.TypeName());
    for (const Value& one : ones)
      EXPECT_EQ(table.Get(one), Value(one.TypeName()));
    ASSERT_TRUE(table.Remove(Value(1)));
    EXPECT_FALSE(table.Contains(Value(1)));
    EXPECT_EQ(table.Get(Value(std::int64_t{1})), Value("Int64"));

    // Floating-point keys: NaN finds NaN, -0.0 finds 0.0.
    table.Add(std::numeric_limits<double>::quiet_NaN(), "nan");
    table.Add(0.0, "zero");
    EXPECT_EQ(table.Get(std::numeric_limits<double>::quiet_NaN()), Value("nan"));
    EXPECT_EQ(table.Get(-0.0), Value("zero"));
    EXPECT_THROW(table.Add(-0.0, 1), std::invalid_argument);
  }
}

TEST(ValueTableIndexTest, CopiesAndMovesKeepTheirLookUpsApart) {
  for (const int count : {4, 100}) {
    SCOPED_TRACE(count);
    ValueTable original;
    for (int i = 0; i < count; ++i)
      original.Add(KeyOf(3, i), i);

    ValueTable copy = original;
    ASSERT_TRUE(copy.Remove(KeyOf(3, 0)));
    copy.Add("only in the copy", 1);
    for (int i = count; i < count + 20; ++i)
      copy.Add(KeyOf(3, i), i);
    EXPECT_TRUE(original.Contains(KeyOf(3, 0)));
    EXPECT_FALSE(original.Contains("only in the copy"));
    EXPECT_FALSE(original.Contains(KeyOf(3, count)));
    for (int i = 1; i < count + 20; ++i)
      ASSERT_EQ(copy.Get(KeyOf(3, i)), Value(i)) << i;

    ValueTable assigned;
    assigned.Add("old", 0);
    assigned = copy;
    EXPECT_FALSE(assigned.Contains("old"));
    EXPECT_EQ(assigned.Get(KeyOf(3, 1)), Value(1));

    ValueTable moved = std::move(copy);
    EXPECT_EQ(moved.Get(KeyOf(3, count + 19)), Value(count + 19));
    EXPECT_TRUE(moved.Contains("only in the copy"));
    // NOLINTNEXTLINE(bugprone-use-after-move): the moved-from table is empty and usable.
    EXPECT_FALSE(copy.Contains(KeyOf(3, 1)));
    for (int i = 0; i < count; ++i)
      copy.Add(KeyOf(1, i), i);
    EXPECT_EQ(copy.Get(KeyOf(1, count - 1)), Value(count - 1));

    original = std::move(moved);
    EXPECT_TRUE(original.Contains("only in the copy"));
    EXPECT_FALSE(original.Contains(KeyOf(3, 0)));
    EXPECT_TRUE(moved.Empty());  // NOLINT(bugprone-use-after-move)
    EXPECT_FALSE(moved.Contains("only in the copy"));
  }
}

TEST(ValueTableIndexTest, ClearForgetsEveryKeyAndTheTableGrowsAgain) {
  ValueTable table;
  for (int i = 0; i < 300; ++i)
    table.Add(KeyOf(1, i), i);
  table.Clear();
  EXPECT_TRUE(table.Empty());
  for (int i = 0; i < 300; ++i)
    ASSERT_FALSE(table.Contains(KeyOf(1, i))) << i;
  table.Add(KeyOf(1, 7), "small again");
  EXPECT_EQ(table.Get(KeyOf(1, 7)), Value("small again"));
  for (int i = 0; i < 50; ++i)
    if (i != 7) table.Add(KeyOf(1, i), i);
  EXPECT_EQ(table.Get(KeyOf(1, 7)), Value("small again"));
  EXPECT_EQ(table.Get(KeyOf(1, 49)), Value(49));
  EXPECT_FALSE(table.Contains(KeyOf(1, 50)));
}

TEST(ValueTableIndexTest, ReserveKeepsTheEntriesAndTheirLookUp) {
  ValueTable table;
  for (int i = 0; i < 5; ++i)
    table.Add(KeyOf(3, i), i);
  table.Reserve(2);    // less than held: nothing changes
  table.Reserve(500);  // builds the index over the entries already there
  EXPECT_EQ(table.Count(), 5u);
  for (int i = 0; i < 5; ++i)
    EXPECT_EQ(table.Get(KeyOf(3, i)), Value(i));
  for (int i = 5; i < 600; ++i)
    table.Add(KeyOf(3, i), i);
  for (int i = 0; i < 600; ++i)
    ASSERT_EQ(table.Get(KeyOf(3, i)), Value(i)) << i;
  EXPECT_EQ(table.EntryAt(599).key, KeyOf(3, 599));
  EXPECT_THROW(table.Reserve(ValueTable::c_MaxCount + std::size_t{1}), std::length_error);
  EXPECT_EQ(table.Count(), 600u);
}

// A table built from a list of entries holds what Set would give, entry by entry: a repeated key
// keeps its first place and takes the last value. Then it changes like any other table.
TEST(ValueTableIndexTest, ATableBuiltFromEntriesIsTheTableSetOneByOneWouldGive) {
  for (const int count : {0, 1, 2, static_cast<int>(c_Limit), static_cast<int>(c_Limit) + 1, 300}) {
    for (const bool repeats : {false, true}) {
      SCOPED_TRACE(std::to_string(count) + (repeats ? " with repeats" : ""));
      std::mt19937 random(static_cast<std::uint32_t>(count));
      ValueTable::EntryList entries;
      ValueTable expected;
      for (int i = 0; i < count; ++i) {
        const int key = repeats ? static_cast<int>(random() % (count / 2 + 1)) : i;
        entries.emplace_back(KeyOf(key % 4, key), i);
        expected.Set(KeyOf(key % 4, key), i);
      }
      ValueTable table(std::move(entries));
      std::vector<std::pair<Value, Value>> model;
      for (const ValueTable::Entry& entry : expected)
        model.emplace_back(entry.key, entry.value);
      ASSERT_NO_FATAL_FAILURE(ExpectEntries(table, model));
      table.Set("added", 1);
      ASSERT_TRUE(table.Remove(KeyOf(0, 0)) || count == 0);
      EXPECT_EQ(table.Get("added"), Value(1));
      EXPECT_FALSE(table.Contains(KeyOf(0, 0)));
    }
  }
  ValueTable::EntryList withNull;
  withNull.emplace_back("a", 1);
  withNull.emplace_back(Value(), 2);
  EXPECT_THROW(ValueTable{std::move(withNull)}, std::invalid_argument);
}

// Entries given with their keys' hashes build the table the plain constructor builds: the same
// order, repeated keys in their first place with the last value, every key found, and later changes
// kept in the index. A count of hashes other than the entries' is refused.
TEST(ValueTableIndexTest, ATableBuiltFromEntriesWithTheirHashesIsTheSame) {
  for (const int count : {0, 1, static_cast<int>(c_Limit), static_cast<int>(c_Limit) + 1, 300}) {
    for (const bool repeats : {false, true}) {
      SCOPED_TRACE(std::to_string(count) + (repeats ? " with repeats" : ""));
      std::mt19937 random(static_cast<std::uint32_t>(count) + 7);
      ValueTable::EntryList entries;
      std::vector<std::uint32_t> hashes;
      ValueTable expected;
      for (int i = 0; i < count; ++i) {
        const int key = repeats ? static_cast<int>(random() % (count / 2 + 1)) : i;
        const Value keyValue = KeyOf(1 + key % 2, key);  // string keys, short and long
        entries.emplace_back(keyValue, i);
        hashes.push_back(ValueTable::TextKeyHash(keyValue.AsString()));
        expected.Set(keyValue, i);
      }
      ValueTable table(std::move(entries), hashes);
      std::vector<std::pair<Value, Value>> model;
      for (const ValueTable::Entry& entry : expected)
        model.emplace_back(entry.key, entry.value);
      ASSERT_NO_FATAL_FAILURE(ExpectEntries(table, model));
      EXPECT_FALSE(table.Contains("absent"));
      table.Set("added", 1);
      EXPECT_EQ(table.Get("added"), Value(1));
      if (count > 0) {
        ASSERT_TRUE(table.Remove(model.front().first));
        EXPECT_FALSE(table.Contains(model.front().first));
      }
    }
  }
  ValueTable::EntryList two;
  two.emplace_back("a", 1);
  two.emplace_back("b", 2);
  const std::vector<std::uint32_t> one = {ValueTable::TextKeyHash("a")};
  EXPECT_THROW((ValueTable{std::move(two), one}), std::invalid_argument);
}

// The hash of a key's text is the one the index gives the string key itself, for every length.
TEST(ValueTableIndexTest, TextKeyHashIsTheStringKeysHash) {
  for (const std::string text : {"", "a", "abc", "abcd", "abcdefg", "abcdefgh", "abcdefghi",
                                 "a key of more than sixteen bytes", "caf\u00e9"}) {
    SCOPED_TRACE(text);
    EXPECT_EQ(ValueTable::TextKeyHash(text), static_cast<std::uint32_t>(Value(text).Hash()));
    EXPECT_EQ(ValueTable::TextKeyHash(text), static_cast<std::uint32_t>(Value::StringUtf16(text).Hash()));
  }
}

// A null key among entries is refused wherever it stands: in a scanned or an indexed table, at the
// end, and after a repeated key (where the entries are taken one by one).
TEST(ValueTableIndexTest, ATableBuiltFromEntriesRefusesANullKeyAnywhere) {
  struct Case {
    int count;
    int nullAt;
    bool repeatFirst;
  };
  const int large = static_cast<int>(c_Limit) * 4;
  for (const Case c : {Case{1, 0, false}, Case{static_cast<int>(c_Limit), static_cast<int>(c_Limit) - 1, false},
                       Case{static_cast<int>(c_Limit), 3, true}, Case{large, 0, false},
                       Case{large, large - 1, false}, Case{large, large - 1, true}}) {
    SCOPED_TRACE(std::to_string(c.count) + " entries, null at " + std::to_string(c.nullAt) +
                 (c.repeatFirst ? ", after a repeat" : ""));
    ValueTable::EntryList entries;
    for (int i = 0; i < c.count; ++i) {
      if (i == c.nullAt)
        entries.emplace_back(Value(), i);
      else if (c.repeatFirst && i == 1)
        entries.emplace_back(KeyOf(0, 0), i);  // the key of entry 0
      else
        entries.emplace_back(KeyOf(i % 4, i), i);
    }
    EXPECT_THROW(ValueTable{std::move(entries)}, std::invalid_argument);
  }
}

// Random Set, Add, Remove and Get on a small key space, checked after each step against a plain
// list searched from the front: removals in long probe runs and wrapping around the index end
// are where a faulty index loses keys.
TEST(ValueTableIndexTest, RandomChangesAgreeWithAPlainList) {
  for (const int keys : {6, 40, 200}) {
    SCOPED_TRACE(keys);
    std::mt19937 random(static_cast<std::uint32_t>(keys));
    ValueTable table;
    std::vector<std::pair<Value, Value>> model;
    const auto inModel = [&model](const Value& key) -> std::optional<std::size_t> {
      for (std::size_t i = 0; i < model.size(); ++i)
        if (model[i].first == key) return i;
      return std::nullopt;
    };
    for (int step = 0; step < 6000; ++step) {
      const Value key = KeyOf(static_cast<int>(random() % 4), static_cast<int>(random() % keys));
      const int action = static_cast<int>(random() % 10);
      const auto at = inModel(key);
      if (action < 4) {
        table.Set(key, step);
        if (at) {
          model[*at].second = step;
        } else {
          model.emplace_back(key, step);
        }
      } else if (action < 6) {
        if (at) {
          EXPECT_THROW(table.Add(key, step), std::invalid_argument);
        } else {
          table.Add(key, step);
          model.emplace_back(key, step);
        }
      } else if (action < 9) {
        ASSERT_EQ(table.Remove(key), at.has_value()) << step;
        if (at) model.erase(model.begin() + static_cast<std::ptrdiff_t>(*at));
      } else if (random() % 50 == 0) {
        table.Clear();
        model.clear();
      }
      const Value* found = table.Find(key);
      const auto now = inModel(key);
      ASSERT_EQ(found != nullptr, now.has_value()) << step;
      if (now) {
        ASSERT_EQ(*found, model[*now].second) << step;
      }
      if (step % 200 == 0) {
        ASSERT_NO_FATAL_FAILURE(ExpectEntries(table, model)) << step;
      }
    }
    ExpectEntries(table, model);
  }
}

}  // namespace
