/*
 * Checks that StringUtf16 behaves like the plain string it wraps in comparison, hashing, table
 * lookup and conversion, while its length counts UTF-16 units and its Value keeps a kind of its
 * own.
 */
#include "toolkit/data/serial/StringUtf16.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <unordered_set>

namespace {

using RQTools::EValueKind;
using RQTools::StringUtf16;
using RQTools::Value;
using RQTools::ValueTable;

TEST(StringUtf16Test, EqualityIsByTextAndSymmetric) {
  const StringUtf16 a("door");
  const StringUtf16 b(std::string("door"));
  const StringUtf16 other("gate");
  EXPECT_TRUE(a.Equals(b));
  EXPECT_TRUE(b.Equals(a));
  EXPECT_TRUE(a == b);
  EXPECT_FALSE(a == other);
  // With the plain string and with Values of either string kind, both ways round.
  EXPECT_TRUE(a == std::string_view("door"));
  // Both orders are tried because the left operand decides which comparison runs, and equality has
  // to be symmetric for mixed string kinds.
  EXPECT_TRUE(a.Equals(Value("door")));
  EXPECT_TRUE(a.Equals(Value::StringUtf16("door")));
  EXPECT_TRUE(Value("door") == a.ToValue());
  EXPECT_TRUE(a.ToValue() == Value("door"));
  EXPECT_FALSE(a.Equals(Value(1)));
  EXPECT_FALSE(a.Equals(Value()));
  // The hash must be that of the plain text: keys that compare equal but hash differently would
  // not be found in a table.
  EXPECT_EQ(a.GetHashCode(), std::hash<std::string>()("door"));
  EXPECT_EQ(std::hash<StringUtf16>()(a), std::hash<StringUtf16>()(b));
}

TEST(StringUtf16Test, WorksAsAKeyThatThePlainStringFinds) {
  ValueTable table;
  table.Set(StringUtf16("key"), 1);
  EXPECT_EQ(table.Get("key"), Value(1));
  table.Set("key", 2);  // the same key: replaced, not added
  EXPECT_EQ(table.Count(), 1u);
  // Replacing the value leaves the first key in place, so its kind is still StringUtf16 although
  // the second Set used a plain string.
  EXPECT_EQ(table.EntryAt(0).key.Kind(), EValueKind::StringUtf16);

  std::unordered_set<StringUtf16> set{StringUtf16("x"), StringUtf16(std::string("x"))};
  EXPECT_EQ(set.size(), 1u);
}

TEST(StringUtf16Test, LengthCountsUtf16CodeUnits) {
  struct Case {
    const char* text;
    int length;
  };
  // A character beyond U+FFFF takes two units, so "a", U+1F600 and "b" give 1 + 2 + 1 = 4,
  // although the text holds three characters.
  const Case cases[] = {{"", 0},       {"abc", 3},        {"\u00e9", 1},
                        {"\u20ac", 1}, {"\U0001F600", 2}, {"a\U0001F600b", 4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(StringUtf16(c.text).Length(), c.length);
  }
  EXPECT_EQ(StringUtf16::Empty.Length(), 0);
  EXPECT_EQ(StringUtf16::Empty, StringUtf16());
}

TEST(StringUtf16Test, ConvertsToAndFromStringsAndValues) {
  // The declarations here compile only while the conversions from and to a string, and to a Value,
  // stay implicit.
  const StringUtf16 wrapped = std::string("text");
  const std::string& back = wrapped;
  EXPECT_EQ(back, "text");
  EXPECT_EQ(wrapped.Value(), "text");
  EXPECT_EQ(wrapped.ToString(), "text");

  const Value value = wrapped;
  EXPECT_EQ(value.Kind(), EValueKind::StringUtf16);
  EXPECT_EQ(value.FullTypeName(), "RQTools.StringUtf16");
  EXPECT_EQ(StringUtf16::FromValue(value), wrapped);
  // Either string kind is accepted, while a number throws and is not turned into text.
  EXPECT_EQ(StringUtf16::FromValue(Value("plain")), StringUtf16("plain"));
  EXPECT_THROW(StringUtf16::FromValue(Value(3)), RQTools::BadValueAccess);
  // The cast selects the character pointer constructor; a null pointer there gives the empty
  // string.
  EXPECT_EQ(StringUtf16(static_cast<const char*>(nullptr)), StringUtf16::Empty);
}

}  // namespace
