/*
 * Checks what a Value may hold, how it is named, printed, compared, hashed and read, and how the
 * list and table containers built on it behave. Most Value tests are rows of cases run through one
 * loop, so a new case is usually a new row. The table tests start from a fixture with four
 * entries, and a derived table that counts calls shows that changes made through the base type
 * reach its overrides. The last part builds trees from the block cache, records the address of
 * each node, and checks that a freed tree's blocks come back in the same order.
 */
#include "toolkit/core/value/Value.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <unordered_set>
#include <vector>

namespace ValueTestTypes {

// The numbers have gaps so that 6 and 7 can serve as values that are no member. EMap and EOther
// share member names and numbers, which lets the tests tell a comparison by enumeration from one
// by number. In EBytes, 250 does not fit a signed byte: read as one it would become -6.
RQ_ENUM(DEZuri, EMap, int, Basilique, Docks = 5, InteractiveTester = 13)
RQ_ENUM(DEZuri, EOther, int, Basilique, Docks = 5)
RQ_ENUM(DEZuri, EBytes, std::uint8_t, Low = 1, High = 250)

// A table that counts the changes made through its virtual mutators, as a change-tracked table would.
class CountingTable : public RQTools::ValueTable {
  // The tests expect the names given here, "CountingTable" and "RQTools.CountingTable", although
  // the class itself lives in ValueTestTypes.
  RQ_DYNAMIC_TYPE_NAME(RQTools, CountingTable)

 public:
  // The counter goes up before the base class does its work, so a call that throws is counted too,
  // as is a Remove that finds nothing. The qualified call to ValueTable runs the base version; an
  // unqualified one would call this override again without end.
  void Set(RQTools::Value key, RQTools::Value value) override {
    ++m_Changes;
    ValueTable::Set(std::move(key), std::move(value));
  }
  void Add(RQTools::Value key, RQTools::Value value) override {
    ++m_Changes;
    ValueTable::Add(std::move(key), std::move(value));
  }
  bool Remove(const RQTools::Value& key) override {
    ++m_Changes;
    return ValueTable::Remove(key);
  }
  void Clear() noexcept override {
    ++m_Changes;
    ValueTable::Clear();
  }
  int Changes() const { return m_Changes; }

 private:
  // Counts calls, not real differences in the content, and starts at zero for each table.
  int m_Changes = 0;
};

enum class EPlain { X };

}  // namespace ValueTestTypes

namespace {

using namespace ValueTestTypes;
using RQTools::EValueKind;
using RQTools::Value;
using RQTools::ValueList;
using RQTools::ValueTable;

// NaN compares unequal to itself under the built-in operator, so these constants show where Value
// equality departs from it.
constexpr float c_NaNf = std::numeric_limits<float>::quiet_NaN();
constexpr double c_NaN = std::numeric_limits<double>::quiet_NaN();

// --- Construction: which C++ types make which kind ---

static_assert(std::is_convertible_v<int, Value>);
// The positive checks ask for an implicit conversion, which is what lets the tests pass 5 or "a"
// where a Value is wanted. The negative ones use is_constructible, so they rule out an explicit
// Value(x) as well. A broken rule stops the build instead of failing a test.
static_assert(std::is_convertible_v<const char*, Value>);
static_assert(std::is_convertible_v<EMap, Value>);
static_assert(std::is_convertible_v<std::shared_ptr<CountingTable>, Value>);
static_assert(!std::is_constructible_v<Value, char>, "a plain char is neither a number nor a UTF-16 unit");
static_assert(!std::is_constructible_v<Value, char32_t>);
static_assert(!std::is_constructible_v<Value, int*>, "a pointer must not turn into a bool");
static_assert(!std::is_constructible_v<Value, EPlain>, "only enumerations declared with RQ_ENUM");

// One row: a value and what it must report about itself. The two name fields are views, which is
// sound here because the rows fill them from string literals that live as long as the program.
struct KindCase {
  const char* name;
  // The C++ type of the initializer picks the kind, which is why rows spell out types such as
  // std::int8_t{-5}: a bare -5 would be an Int.
  Value value;
  EValueKind kind;
  std::string_view typeName;
  std::string_view fullTypeName;
  std::string text;
};

TEST(ValueTest, EachKindHasItsTypeNamesAndText) {
  const KindCase cases[] = {
      {"default", Value(), EValueKind::Null, "<null>", "<null>", ""},
      {"nullptr", nullptr, EValueKind::Null, "<null>", "<null>", ""},
      {"true", true, EValueKind::Bool, "Boolean", "System.Boolean", "True"},
      {"false", false, EValueKind::Bool, "Boolean", "System.Boolean", "False"},
      {"int8", std::int8_t{-5}, EValueKind::SByte, "SByte", "System.SByte", "-5"},
      {"uint8", std::uint8_t{200}, EValueKind::Byte, "Byte", "System.Byte", "200"},
      {"int16", std::int16_t{-12}, EValueKind::Short, "Int16", "System.Int16", "-12"},
      {"uint16", std::uint16_t{65535}, EValueKind::UShort, "UInt16", "System.UInt16", "65535"},
      {"int", -7, EValueKind::Int, "Int32", "System.Int32", "-7"},
      {"unsigned", 4000000000u, EValueKind::UInt, "UInt32", "System.UInt32", "4000000000"},
      {"int64", std::int64_t{9000000000}, EValueKind::Long, "Int64", "System.Int64", "9000000000"},
      {"long long", -1LL, EValueKind::Long, "Int64", "System.Int64", "-1"},
      {"uint64", std::numeric_limits<std::uint64_t>::max(), EValueKind::ULong, "UInt64", "System.UInt64",
       "18446744073709551615"},
      {"float", 0.1f, EValueKind::Float, "Single", "System.Single", "0.1"},
      {"float scientific", 12345678.0f, EValueKind::Float, "Single", "System.Single", "1.234568E+07"},
      {"double", 1.0 / 3.0, EValueKind::Double, "Double", "System.Double", "0.333333333333333"},
      {"char", u'\u00E9', EValueKind::Char, "Char", "System.Char", "\xC3\xA9"},
      {"lone surrogate char", u'\xD800', EValueKind::Char, "Char", "System.Char", "\xEF\xBF\xBD"},
      {"string literal", "abc", EValueKind::String, "String", "System.String", "abc"},
      {"std::string", std::string("x y"), EValueKind::String, "String", "System.String", "x y"},
      {"string_view", std::string_view("sv"), EValueKind::String, "String", "System.String", "sv"},
      {"UTF-16 string", Value::StringUtf16("h\xC3\xA9"), EValueKind::StringUtf16, "StringUtf16",
       "RQTools.StringUtf16", "h\xC3\xA9"},
      {"vector2", Platform::Vector2{1.0f, 2.5f}, EValueKind::Vector2, "Vector2", "Platform.Vector2",
       "(1.0, 2.5)"},
      {"vector3", Platform::Vector3{-0.04f, 0.05f, 100.0f}, EValueKind::Vector3, "Vector3",
       "Platform.Vector3", "(0.0, 0.1, 100.0)"},
      {"byte array", Value::ByteArray{1, 2}, EValueKind::ByteArray, "Byte[]", "System.Byte[]",
       "System.Byte[]"},
      {"int array", Value::IntArray{1}, EValueKind::IntArray, "Int32[]", "System.Int32[]", "System.Int32[]"},
      {"float array", Value::FloatArray{}, EValueKind::FloatArray, "Single[]", "System.Single[]",
       "System.Single[]"},
      {"list", Value::NewList(), EValueKind::List, "ArrayList", "System.Collections.ArrayList",
       "System.Collections.ArrayList"},
      {"table", Value::NewTable(), EValueKind::Table, "Hashtable", "System.Collections.Hashtable",
       "System.Collections.Hashtable"},
      {"derived table", std::make_shared<CountingTable>(), EValueKind::Table, "CountingTable",
       "RQTools.CountingTable", "RQTools.CountingTable"},
      {"enum member", EMap::Docks, EValueKind::Enum, "EMap", "DEZuri.EMap", "Docks"},
      {"enum non-member", static_cast<EMap>(7), EValueKind::Enum, "EMap", "DEZuri.EMap", "7"},
      {"action", Value([] {}), EValueKind::Action, "Action", "System.Action", "Action"},
      {"one-argument action", Value([](const Value&) {}), EValueKind::Action1, "Action`1", "System.Action`1",
       "Action`1"},
  };
  for (const KindCase& c : cases) {
    // Adds the row's name to the message of a failure inside the loop, which would otherwise not
    // tell which row broke.
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.value.Kind(), c.kind);
    EXPECT_EQ(c.value.TypeName(), c.typeName);
    EXPECT_EQ(c.value.FullTypeName(), c.fullTypeName);
    EXPECT_EQ(c.value.ToString(), c.text);
  }
}

TEST(ValueTest, KindNamesComeFromTheEnumeration) {
  EXPECT_EQ(RQTools::EnumName(EValueKind::StringUtf16), "StringUtf16");
  // The rows of the test above cover all 25 kinds. A new kind fails this count, which is the
  // moment to add a row for it there.
  EXPECT_EQ(RQTools::EnumCount<EValueKind>(), 25u);
  // Asked by kind alone, the answer is the general name. Only a value can give the name of its own
  // enumeration or derived table, such as "EMap" or "CountingTable".
  EXPECT_EQ(Value::KindTypeName(EValueKind::Enum), "Enum");
  EXPECT_EQ(Value::KindFullTypeName(EValueKind::Table), "System.Collections.Hashtable");
}

// An empty pointer or function must not become a List, Table or Action with nothing behind it.
// Because it turns into Null, code that has checked the kind can use the object without a second
// check.
TEST(ValueTest, MissingObjectsGiveTheNullKind) {
  // A typed pointer is needed to reach the conversion from const char*. A plain nullptr is a
  // different type and has its own row in the kinds test.
  const char* noText = nullptr;
  const Value cases[] = {
      Value(std::shared_ptr<ValueList>()),
      Value(std::shared_ptr<ValueTable>()),
      Value(std::shared_ptr<Value::ByteArray>()),
      Value(std::shared_ptr<Value::IntArray>()),
      Value(std::shared_ptr<Value::FloatArray>()),
      Value(std::shared_ptr<CountingTable>()),
      Value(Value::ActionFunction()),
      Value(noText),
  };
  for (const Value& v : cases)
    EXPECT_TRUE(v.IsNull()) << v.TypeName();
}

// --- Sharing ---

TEST(ValueTest, ListsTablesAndArraysAreSharedByReference) {
  // A const Value protects only which object is held, not the object: AsList still gives a list
  // that can be changed. The change made through the copy shows in the original because both hold
  // one list.
  const Value list = Value::NewList();
  const Value listCopy = list;
  listCopy.AsList()->Add(1);
  EXPECT_EQ(list.AsList()->Count(), 1u);

  const Value table = Value::NewTable();
  Value tableCopy = table;
  tableCopy.AsTable()->Set("k", "v");
  EXPECT_EQ(table.AsTable()->Get("k"), Value("v"));

  const Value bytes = Value::ByteArray{1, 2, 3};
  const Value bytesCopy = bytes;
  (*bytesCopy.AsByteArray())[0] = 9;
  EXPECT_EQ((*bytes.AsByteArray())[0], 9);

  // The value takes part in the caller's pointer and does not copy the array. The 5 pushed
  // afterwards through that pointer is therefore seen, giving a size of 2.
  auto shared = std::make_shared<Value::IntArray>(Value::IntArray{4});
  const Value ints = shared;
  shared->push_back(5);
  EXPECT_EQ(ints.TryGetIntArray()->size(), 2u);
}

TEST(ValueTest, StringsAndScalarsAreCopiedByValue) {
  Value text = std::string("abc");
  const Value copy = text;
  // Giving the first value a new string must leave the earlier copy at "abc", unlike the lists and
  // tables above, where an edit shows in both.
  text = "changed";
  EXPECT_EQ(copy.AsString(), "abc");
}

TEST(ValueTest, ActionsAreCalledThroughTheValue) {
  int calls = 0;
  // The lambda holds a reference to the local counter, so the counter has to outlive each copy of
  // the action. One call through the copy and one through the original make 2.
  const Value action([&calls] { ++calls; });
  const Value copy = action;
  copy.AsAction()();
  (*action.TryGetAction())();
  EXPECT_EQ(calls, 2);
}

// --- Equality and hashing ---

struct EqualityCase {
  const char* name;
  Value a;
  Value b;
  bool equal;
};

// Kinds must match before values are compared, so int 1 differs from long 1 and from float 1. The
// one pair of kinds that can be equal is a plain string and a UTF-16 string with the same text.
// Lists, tables, arrays and actions compare by identity: two empty lists are different.
TEST(ValueTest, EqualityFollowsKindAndValue) {
  const Value list = Value::NewList();
  const Value table = Value::NewTable();
  // Shared objects are made ahead of the rows so that both sides of a row can hold the same one.
  // Rows that call NewList or ByteArray twice make two objects on purpose.
  const Value bytes = Value::ByteArray{1};
  const Value action([] {});
  // Kept as a named callable so that two values can be built from the very same function. They
  // still differ, because each construction makes its own identity and only copying a Value keeps
  // it.
  const auto function = [] {};
  const Value action1([](const Value&) {});
  const auto function1 = [](const Value&) {};
  const EqualityCase cases[] = {
      {"null, null", Value(), Value(), true},
      {"null, int 0", Value(), 0, false},
      {"null, empty string", Value(), "", false},
      {"false, int 0", false, 0, false},
      {"int 1, int 1", 1, 1, true},
      {"int 1, int 2", 1, 2, false},
      {"int 1, long 1", 1, std::int64_t{1}, false},
      {"int 1, uint 1", 1, 1u, false},
      {"int 1, float 1", 1, 1.0f, false},
      {"float 1, double 1", 1.0f, 1.0, false},
      {"byte 1, sbyte 1", std::uint8_t{1}, std::int8_t{1}, false},
      {"float NaN, float NaN", c_NaNf, c_NaNf, true},
      {"double NaN, double NaN", c_NaN, -c_NaN, true},
      {"float NaN, double NaN", c_NaNf, c_NaN, false},
      {"0.0, -0.0", 0.0, -0.0, true},
      {"0.0f, -0.0f", 0.0f, -0.0f, true},
      {"string a, string a", "a", std::string("a"), true},
      {"string a, string b", "a", "b", false},
      {"string a, UTF-16 a", "a", Value::StringUtf16("a"), true},
      {"UTF-16 a, string a", Value::StringUtf16("a"), "a", true},
      {"UTF-16 a, UTF-16 a", Value::StringUtf16("a"), Value::StringUtf16("a"), true},
      {"UTF-16 a, string b", Value::StringUtf16("a"), "b", false},
      {"string a, char a", "a", u'a', false},
      {"vector2 NaN and zeros", Platform::Vector2{c_NaNf, 0.0f}, Platform::Vector2{c_NaNf, -0.0f}, true},
      {"vector2 swapped", Platform::Vector2{1, 2}, Platform::Vector2{2, 1}, false},
      {"vector2, vector3", Platform::Vector2{1, 2}, Platform::Vector3{1, 2, 0}, false},
      {"vector3 equal", Platform::Vector3{1, 2, 3}, Platform::Vector3{1, 2, 3}, true},
      {"same member", EMap::Docks, EMap::Docks, true},
      {"same number, other enumeration", EMap::Basilique, EOther::Basilique, false},
      {"member, its number", EMap::Docks, 5, false},
      {"enum from run time", Value::FromEnum(RQTools::EnumType::Of<EMap>(), 13), EMap::InteractiveTester,
       true},
      {"same list", list, Value(list.AsList()), true},
      {"two empty lists", Value::NewList(), Value::NewList(), false},
      {"same table", table, table, true},
      {"two empty tables", Value::NewTable(), Value::NewTable(), false},
      {"same array", bytes, bytes, true},
      {"arrays with the same bytes", Value::ByteArray{1}, Value::ByteArray{1}, false},
      {"copied action", action, action, true},
      {"two actions from one function", Value(function), Value(function), false},
      {"copied one-argument action", action1, Value(action1), true},
      {"two one-argument actions from one function", Value(function1), Value(function1), false},
      {"action, one-argument action", action, action1, false},
  };
  for (const EqualityCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.a == c.b, c.equal);
    // The reversed comparison catches an operator that handles a mixed pair, such as UTF-16
    // against plain, from one side only.
    EXPECT_EQ(c.b == c.a, c.equal);
    EXPECT_EQ(c.a != c.b, !c.equal);
    if (c.equal) {
      // Checked for equal pairs alone, since unequal values are allowed to collide. It rules out
      // hashing the raw bits: 0.0 and -0.0, or NaN and its negation, differ in the sign bit but
      // must share a hash.
      EXPECT_EQ(std::hash<Value>()(c.a), std::hash<Value>()(c.b));
    }
  }
}

TEST(ValueTest, HashSetsFollowEquality) {
  // Nine values that all amount to one or zero, yet each differs in kind or enumeration, so each
  // insertion must succeed. Only the repeated EMap member is turned away, leaving the size at 9.
  std::unordered_set<Value> set;
  for (const Value& v : {Value(1), Value(std::int64_t{1}), Value(1.0f), Value(1.0), Value(true),
                         Value(u'\x01'), Value(EMap::Basilique), Value(EOther::Basilique), Value(0)})
    EXPECT_TRUE(set.insert(v).second) << v.TypeName();
  EXPECT_FALSE(set.insert(Value(EMap::Basilique)).second);
  EXPECT_EQ(set.size(), 9u);
}

// --- Typed access ---

TEST(ValueTest, IsTellsTheHeldType) {
  EXPECT_TRUE(Value(5).Is<int>());
  EXPECT_FALSE(Value(5).Is<std::int64_t>());
  // On some platforms std::int64_t is long and on others long long. Both spellings of the 64-bit
  // integer have to name the same kind, whichever one built the value.
  EXPECT_TRUE(Value(std::int64_t{5}).Is<long long>());
  EXPECT_TRUE(Value("a").Is<std::string>());
  // Reading as std::string accepts both string kinds. Code that cares about the difference has to
  // ask IsStringUtf16.
  EXPECT_TRUE(Value::StringUtf16("a").Is<std::string>());
  EXPECT_TRUE(Value::StringUtf16("a").IsStringUtf16());
  EXPECT_FALSE(Value("a").IsStringUtf16());
  EXPECT_TRUE(Value(EMap::Docks).Is<EMap>());
  EXPECT_FALSE(Value(EMap::Docks).Is<EOther>());
  EXPECT_TRUE(Value::NewList().Is<ValueList>());
  EXPECT_TRUE(Value(std::make_shared<CountingTable>()).Is<ValueTable>());
  EXPECT_TRUE(Value(Value::FloatArray{}).Is<Value::FloatArray>());
  EXPECT_TRUE(Value([] {}).Is<Value::ActionFunction>());
  EXPECT_FALSE(Value([] {}).Is<Value::ActionFunction1>());
  EXPECT_TRUE(Value([](const Value&) {}).Is<Value::ActionFunction1>());
  EXPECT_FALSE(Value([](const Value&) {}).Is<Value::ActionFunction>());
}

TEST(ValueTest, AsReadsTheExactKindOnly) {
  EXPECT_EQ(Value(-7).As<int>(), -7);
  EXPECT_EQ(Value(std::uint8_t{200}).As<std::uint8_t>(), 200);
  EXPECT_EQ(Value(std::int64_t{-1}).As<long long>(), -1);
  EXPECT_EQ(Value(2.5f).As<float>(), 2.5f);
  EXPECT_EQ(Value(u'x').As<char16_t>(), u'x');
  EXPECT_EQ(Value::StringUtf16("t").As<std::string>(), "t");
  // The extra parentheses keep the preprocessor from splitting the macro's arguments at the comma
  // inside the braces. The same is done wherever a braced value with a comma appears in an
  // expectation.
  EXPECT_EQ(Value(Platform::Vector2{1, 2}).As<Platform::Vector2>(), (Platform::Vector2{1, 2}));
  EXPECT_EQ(Value(EBytes::High).As<EBytes>(), EBytes::High);
  EXPECT_EQ(Value(EMap::InteractiveTester).As<EMap>(), EMap::InteractiveTester);

  // Nothing is converted on reading, even where the number would fit: a long holding 1 is not
  // readable as an int. EXPECT_THROW accepts classes derived from the one it names.
  EXPECT_THROW(Value(std::int64_t{1}).As<int>(), RQTools::BadValueAccess);
  EXPECT_THROW(Value(1.0).As<float>(), std::bad_variant_access);
  EXPECT_THROW(Value().As<bool>(), std::bad_variant_access);
  EXPECT_THROW(Value(1).As<std::string>(), std::bad_variant_access);
  EXPECT_THROW(Value(EMap::Basilique).As<EOther>(), std::bad_variant_access);
  // A bare number is no member of an enumeration, even when a member has that number.
  EXPECT_THROW(Value(0).As<EMap>(), std::bad_variant_access);
  EXPECT_THROW(Value("a").AsList(), std::bad_variant_access);
  EXPECT_THROW(Value::NewList().AsTable(), std::bad_variant_access);
  EXPECT_THROW(Value().AsAction(), std::bad_variant_access);
  EXPECT_THROW(Value(Value::IntArray{}).AsByteArray(), std::bad_variant_access);
}

// The exception is caught by hand because EXPECT_THROW does not show its message. The text names
// the held type first and the requested one second.
TEST(ValueTest, AWrongKindNamesBothTypes) {
  try {
    (void)Value(std::int64_t{1}).As<int>();
    FAIL() << "no exception";
  } catch (const RQTools::BadValueAccess& e) {
    EXPECT_STREQ(e.what(), "Value: Int64 was read as Int32");
  }
}

TEST(ValueTest, TryFormsGiveNothingOnAWrongKind) {
  // Comparing the optional with 3 checks two things at once, since an empty optional is unequal to
  // any number.
  EXPECT_EQ(Value(3).TryAs<int>(), 3);
  EXPECT_EQ(Value(3).TryAs<unsigned>(), std::nullopt);
  EXPECT_EQ(Value(EMap::Docks).TryAs<EMap>(), EMap::Docks);
  EXPECT_EQ(Value(EMap::Docks).TryAs<EOther>(), std::nullopt);
  EXPECT_EQ(Value(1).TryGetString(), nullptr);
  // The returned pointer leads into the temporary Value, which lives until the end of this
  // statement. It may be read here but must not be stored for later.
  EXPECT_EQ(*Value::StringUtf16("w").TryGetString(), "w");
  EXPECT_EQ(Value::NewTable().TryGetList(), nullptr);
  EXPECT_NE(Value::NewTable().TryGetTable(), nullptr);
  EXPECT_EQ(Value().TryGetByteArray(), nullptr);
  EXPECT_EQ(Value(Value::ByteArray{}).TryGetFloatArray(), nullptr);
  EXPECT_EQ(Value(1).TryGetAction(), nullptr);
}

TEST(ValueTest, EnumerationMembersKeepTheirEnumeration) {
  const Value docks = EMap::Docks;
  EXPECT_EQ(docks.GetEnumType(), RQTools::EnumType::Of<EMap>());
  EXPECT_EQ(docks.EnumValue(), 5);
  EXPECT_EQ(docks.EnumMemberName(), "Docks");
  // The member name is empty for a number without a member, while ToString gives the digits, so
  // the two cannot stand in for each other.
  EXPECT_EQ(Value(static_cast<EMap>(6)).EnumMemberName(), "");
  EXPECT_EQ(Value(EBytes::High).EnumValue(), 250);

  // Asking for the type of a value that is no enum gives a null type, so it can be used as a test.
  // Asking for its number or member name throws.
  EXPECT_TRUE(Value(5).GetEnumType().IsNull());
  EXPECT_THROW((void)Value(5).EnumValue(), std::bad_variant_access);
  EXPECT_THROW((void)Value(5).EnumMemberName(), std::bad_variant_access);

  // The enumeration is passed as data here, for callers that know it only at run time. The result
  // must read back through the typed As just like one built from the member itself.
  const Value fromRunTime = Value::FromEnum(RQTools::EnumType::Of<EBytes>(), 1);
  EXPECT_EQ(fromRunTime.As<EBytes>(), EBytes::Low);
  EXPECT_EQ(fromRunTime.ToString(), "Low");
  EXPECT_THROW(Value::FromEnum(RQTools::EnumType(), 1), std::invalid_argument);
}

// --- ValueList ---

TEST(ValueListTest, IndexingIsChecked) {
  ValueList list{1, "two"};
  EXPECT_EQ(list[1], Value("two"));
  EXPECT_THROW((void)list[2], std::out_of_range);
  // Insert accepts positions up to and including Count, here 2, so 3 is the first bad one.
  // RemoveAt needs an existing item and already refuses 2. The final count shows that the refused
  // calls changed nothing.
  EXPECT_THROW(list.Insert(3, 0), std::out_of_range);
  EXPECT_THROW(list.RemoveAt(2), std::out_of_range);
  EXPECT_EQ(list.Count(), 2u);
}

TEST(ValueListTest, EditsKeepOrder) {
  ValueList list{1, 2, 3};
  list.Insert(0, "first");
  // Inserting at Count appends. The list is now first, 1, 2, 3, last, so position 2 holds the
  // number 2.
  list.Insert(list.Count(), "last");
  list.RemoveAt(2);  // the 2
  EXPECT_EQ(list.Items(), (ValueList::ItemList{"first", 1, 3, "last"}));
  list.Clear();
  EXPECT_TRUE(list.Empty());
}

TEST(ValueListTest, SearchUsesValueEquality) {
  ValueList list{1, std::int64_t{1}, Value::StringUtf16("a")};
  EXPECT_EQ(list.IndexOf(std::int64_t{1}), 1u);
  EXPECT_TRUE(list.Contains("a"));  // the UTF-16 string equals the plain one
  EXPECT_FALSE(list.Contains(1.0f));
  // Removal matches by kind as well, so the int 1 in front stays, and the second call finds
  // nothing left to remove.
  EXPECT_TRUE(list.Remove(std::int64_t{1}));
  EXPECT_FALSE(list.Remove(std::int64_t{1}));
  EXPECT_EQ(list.Items(), (ValueList::ItemList{1, "a"}));
}

// --- ValueTable ---

// Keys in insertion order.
std::vector<Value> KeysOf(const ValueTable& table) {
  std::vector<Value> keys;
  // Walks the table's iterators and does not call Keys, so the order seen in iteration is checked
  // on its own.
  for (const ValueTable::Entry& entry : table)
    keys.push_back(entry.key);
  return keys;
}

class ValueTableTest : public ::testing::Test {
 protected:
  // Runs before each test that uses the fixture, so each begins with a to d mapped to "a1" to "d1"
  // in that order and may change the table freely.
  void SetUp() override {
    for (const char* key : {"a", "b", "c", "d"})
      m_Table.Add(key, std::string(key) + "1");
  }
  ValueTable m_Table;
};

TEST_F(ValueTableTest, SetReplacesInPlaceAndAddsAtTheEnd) {
  // A present key keeps its place and only its value changes; a new key goes to the end.
  m_Table.Set("b", 2);
  m_Table.Set("e", 5);
  EXPECT_EQ(KeysOf(m_Table), (std::vector<Value>{"a", "b", "c", "d", "e"}));
  EXPECT_EQ(m_Table.Values(), (std::vector<Value>{"a1", 2, "c1", "d1", 5}));
}

TEST_F(ValueTableTest, RemoveKeepsTheOrderAndTheLookUpOfTheOthers) {
  EXPECT_TRUE(m_Table.Remove("b"));
  EXPECT_FALSE(m_Table.Remove("b"));
  EXPECT_EQ(m_Table.Keys(), (std::vector<Value>{"a", "c", "d"}));
  // The entries after the removed one moved: their look-up must follow.
  EXPECT_EQ(m_Table.Get("c"), Value("c1"));
  EXPECT_EQ(m_Table.Get("d"), Value("d1"));
  // After the removal d sits at position 2 instead of 3. Writing through its key and then reading
  // by position shows that the two agree.
  m_Table.Set("d", "d2");
  EXPECT_EQ(m_Table.EntryAt(2).value, Value("d2"));
  // A key that comes back after removal counts as new and goes to the end, not to its old place.
  m_Table.Add("b", "b2");
  EXPECT_EQ(m_Table.Keys(), (std::vector<Value>{"a", "c", "d", "b"}));
}

TEST_F(ValueTableTest, AddRefusesAPresentKey) {
  EXPECT_THROW(m_Table.Add("a", 0), std::invalid_argument);
  EXPECT_THROW(m_Table.Add(Value::StringUtf16("a"), 0), std::invalid_argument);  // the same key
  // A refused Add must leave the old value and the count as they were.
  EXPECT_EQ(m_Table.Get("a"), Value("a1"));
  EXPECT_EQ(m_Table.Count(), 4u);
}

TEST_F(ValueTableTest, AbsentKeysGiveNull) {
  EXPECT_TRUE(m_Table.Get("z").IsNull());
  EXPECT_EQ(m_Table.Find("z"), nullptr);
  // Filled beforehand so that a failed TryGet can be seen to leave the output alone.
  Value out = 42;
  EXPECT_FALSE(m_Table.TryGet("z", out));
  EXPECT_EQ(out, Value(42));
  EXPECT_TRUE(m_Table.TryGet("c", out));
  EXPECT_EQ(out, Value("c1"));
}

TEST_F(ValueTableTest, NullKeysAreRefusedNullValuesKept) {
  EXPECT_THROW(m_Table.Set(Value(), 1), std::invalid_argument);
  EXPECT_THROW(m_Table.Add(Value(), 1), std::invalid_argument);
  // Looking for a null key is allowed and simply finds nothing; only storing under one throws.
  EXPECT_FALSE(m_Table.Contains(Value()));
  EXPECT_EQ(m_Table.Count(), 4u);
  m_Table.Set("a", Value());
  EXPECT_TRUE(m_Table.Contains("a"));
  // Get gives null both for an absent key and for a stored null, so only Contains tells the two
  // apart.
  EXPECT_TRUE(m_Table.Get("a").IsNull());
}

TEST_F(ValueTableTest, CopiesAreShallowAndMovesLeaveAnEmptyTable) {
  const Value nested = Value::NewList();
  m_Table.Set("list", nested);
  ValueTable copy = m_Table;
  copy.Set("a", "changed");
  // Copying a table copies its entries but not the objects they hold. The item added through the
  // copy lands in the one nested list, while setting "a" in the copy leaves the original at "a1".
  copy.Get("list").AsList()->Add(1);
  EXPECT_EQ(m_Table.Get("a"), Value("a1"));
  EXPECT_EQ(nested.AsList()->Count(), 1u);

  ValueTable moved = std::move(copy);
  EXPECT_EQ(moved.Count(), 5u);
  EXPECT_TRUE(copy.Empty());  // NOLINT(bugprone-use-after-move): the moved-from table stays usable
  EXPECT_FALSE(copy.Contains("a"));
  copy.Set("x", 1);
  EXPECT_EQ(copy.Keys(), (std::vector<Value>{"x"}));
  // The target is not empty at this point: it holds "x". Move assignment has to replace both its
  // entries and its look-up.
  copy = std::move(moved);
  EXPECT_EQ(copy.Get("a"), Value("changed"));
}

TEST_F(ValueTableTest, ClearEmptiesEntriesAndLookUp) {
  m_Table.Clear();
  EXPECT_TRUE(m_Table.Empty());
  EXPECT_FALSE(m_Table.Contains("a"));
  // Add would throw here if Clear had emptied the entries but left the old key in the look-up.
  m_Table.Add("a", 1);
  EXPECT_EQ(m_Table.Get("a"), Value(1));
}

TEST(ValueTableKeysTest, KeysFollowValueEquality) {
  ValueTable table;
  table.Set(1, "int");
  table.Set(std::int64_t{1}, "long");
  table.Set(1.0f, "float");
  table.Set("a", "plain");
  table.Set(Value::StringUtf16("a"), "utf16");  // the same key as "a"
  table.Set(c_NaN, "nan");
  table.Set(0.0, "zero");
  table.Set(EMap::Basilique, "map");
  table.Set(EOther::Basilique, "other");
  // Nine calls to Set but eight keys, because the UTF-16 "a" overwrites the plain one.
  EXPECT_EQ(table.Count(), 8u);
  EXPECT_EQ(table.Get("a"), Value("utf16"));
  EXPECT_EQ(table.Get(c_NaN), Value("nan"));
  EXPECT_EQ(table.Get(-0.0), Value("zero"));
  EXPECT_EQ(table.Get(EOther::Basilique), Value("other"));
  // An int 0 finds neither the double 0.0 nor the enum members numbered 0.
  EXPECT_TRUE(table.Get(0).IsNull());
}

TEST(ValueTableKeysTest, ManyRemovalsKeepEveryLookUp) {
  ValueTable table;
  for (int i = 0; i < 600; ++i)
    table.Add(i, i * 10);
  // Removes the 200 multiples of three out of 600 keys, leaving 400. Enough removals happen here
  // to expose a look-up that drifts away from the moved entries.
  for (int i = 0; i < 600; i += 3)
    ASSERT_TRUE(table.Remove(i));
  ASSERT_EQ(table.Count(), 400u);
  int expectedKey = 1;
  for (const ValueTable::Entry& entry : table) {
    ASSERT_EQ(entry.key, Value(expectedKey));
    ASSERT_EQ(table.Get(entry.key), Value(expectedKey * 10));
    // The keys left are 1, 2, 4, 5, 7 and so on. After a key with remainder 1 the next is one
    // higher; after remainder 2 it is two higher, which skips the removed multiple.
    expectedKey += (expectedKey % 3 == 1) ? 1 : 2;
  }
  EXPECT_FALSE(table.Contains(300));
}

TEST(ValueTableKeysTest, InitializerListAddsInOrderAndRefusesRepeats) {
  const ValueTable table{{"x", 1}, {"y", 2}};
  EXPECT_EQ(table.Keys(), (std::vector<Value>{"x", "y"}));
  // Repeats in the braces are treated as by Add, which throws, and not as by Set, which would keep
  // the last value.
  EXPECT_THROW((ValueTable{{"x", 1}, {"x", 2}}), std::invalid_argument);
}

TEST(ValueTableKeysTest, DerivedTablesSeeEveryChangeThroughTheBase) {
  auto counting = std::make_shared<CountingTable>();
  const Value value = counting;
  // The calls go through a base reference, so they reach the counter only if the functions are
  // virtual and the value kept the derived object.
  ValueTable& table = *value.AsTable();
  table.Set("a", 1);
  table.Add("b", 2);
  table.Remove("a");
  table.Clear();
  // Exactly one count for each call. A base function that did its work through another virtual one
  // would raise the total above 4.
  EXPECT_EQ(counting->Changes(), 4);
  EXPECT_EQ(value.TypeName(), "CountingTable");
}

}  // namespace

TEST(ValueTest, OneArgumentActionIsCalledWithItsArgumentAndSharedByCopies) {
  std::vector<std::string> calls;
  const Value action(Value::ActionFunction1([&calls](const Value& argument) { calls.push_back(argument.ToString()); }));
  ASSERT_EQ(action.Kind(), EValueKind::Action1);
  const Value copy = action;  // NOLINT(performance-unnecessary-copy-initialization)
  // Equal addresses show that the copies share one stored function and do not each hold their own.
  EXPECT_EQ(copy.TryGetAction1(), action.TryGetAction1());
  // The argument arrives with its kind intact: the enum member prints as "Docks", not as 5.
  action.AsAction1()(Value(EMap::Docks));
  (*copy.TryGetAction1())(Value(3));
  EXPECT_EQ(calls, (std::vector<std::string>{"Docks", "3"}));

  // The two kinds of action never read as each other.
  EXPECT_EQ(action.TryGetAction(), nullptr);
  EXPECT_THROW((void)action.AsAction(), RQTools::BadValueAccess);
  EXPECT_EQ(Value([] {}).TryGetAction1(), nullptr);
  EXPECT_THROW((void)Value([] {}).AsAction1(), RQTools::BadValueAccess);
  EXPECT_THROW((void)Value(1).AsAction1(), RQTools::BadValueAccess);
}

TEST(ValueTest, EmptyOneArgumentActionIsNullAndOtherSignaturesAreRefused) {
  EXPECT_TRUE(Value(Value::ActionFunction1()).IsNull());
  // A callable that cannot take a Value (it wants an enumeration) holds no kind.
  const auto wantsMember = [](EMap) {};
  // The check happens at compile time, so a callback with an unsuitable signature cannot become a
  // Value that fails only when it is called.
  EXPECT_FALSE((std::is_constructible_v<Value, decltype(wantsMember)>));
  const auto wantsTwo = [](const Value&, int) {};
  EXPECT_FALSE((std::is_constructible_v<Value, decltype(wantsTwo)>));
  // A callable that takes a copy is a one-argument action too.
  EXPECT_EQ(Value([](Value) {}).Kind(), EValueKind::Action1);
}

TEST(ValueTest, OneArgumentActionAsTableKeyIsFoundByIdentity) {
  const Value action([](const Value&) {});
  ValueTable table;
  table.Set(action, 1);
  EXPECT_EQ(table.Get(action), Value(1));
  // A lambda written the same way is still another action, so it does not find the entry.
  EXPECT_FALSE(table.Contains(Value([](const Value&) {})));
  EXPECT_EQ(std::hash<Value>()(action), std::hash<Value>()(Value(action)));
}

namespace {

using RQTools::CachedAllocator;
using RQTools::Value;
using RQTools::ValueList;
using RQTools::ValueTable;

// A save-like tree as the readers build it, its nodes and their element storage from the block
// cache: entries that hold a two-member table, some of them with a list inside.
Value CachedTree(int entries) {
  ValueTable::EntryList outer;
  // Reserving the exact size here and below makes each vector take its storage once. Growth would
  // take and return extra blocks and disturb the order that the teardown test measures.
  outer.reserve(static_cast<std::size_t>(entries));
  for (int i = 0; i < entries; ++i) {
    ValueTable::EntryList members;
    members.reserve(2);
    members.emplace_back("Rev", i);
    // One entry in three gets a list, so 60 entries give 20 lists and 40 plain numbers.
    if (i % 3 == 0) {
      ValueList::ItemList items;
      items.reserve(3);
      for (int k = 0; k < 3; ++k)
        items.emplace_back(i + k);
      // allocate_shared puts the object and its reference count into one allocation from the given
      // allocator, so each node is a single block of the cache.
      members.emplace_back("Value", std::allocate_shared<ValueList>(CachedAllocator<ValueList>(), std::move(items)));
    } else {
      members.emplace_back("Value", i * 2);
    }
    outer.emplace_back("key_" + std::to_string(i),
                       std::allocate_shared<ValueTable>(CachedAllocator<ValueTable>(), std::move(members)));
  }
  // The outer table's own node is allocated last, after everything below it.
  return std::allocate_shared<ValueTable>(CachedAllocator<ValueTable>(), std::move(outer));
}

// Where the nodes below the outer table lie, in reading order, one list per kind of block: the
// tables, their entry storage, the lists and their item storage.
using Places = std::array<std::vector<const void*>, 4>;
Places PlacesOf(const Value& tree) {
  Places places;
  for (const ValueTable::Entry& entry : *tree.AsTable()) {
    // Used without a null check because CachedTree gives each entry a table. A tree from elsewhere
    // would need one.
    const ValueTable* table = entry.value.TryGetTable();
    places[0].push_back(table);
    // The address of the first element is where the storage begins. This needs a table that is not
    // empty, and each one built here has two members; the lists below have three items.
    places[1].push_back(&*table->begin());
    if (const ValueList* list = table->Get("Value").TryGetList()) {
      places[2].push_back(list);
      places[3].push_back(&*list->begin());
    }
  }
  return places;
}

// A tree let go of hands the next tree built the same way its blocks in the order it had them, so
// that a reader's trees lie in reading order however many were built before (not reversed every
// other time). The outermost table's own block is freed last and so taken first, by the first table
// below it: the other tables keep their order, one block on. Clearing a table does the same.
TEST(ValueTreeTeardownTest, ATreeLetGoOfHandsTheNextOneItsBlocksInTheirOrder) {
  if (!RQTools::BlockCache::c_Enabled) GTEST_SKIP() << "the cache is off under AddressSanitizer";
  Value first = CachedTree(60);
  Places before = PlacesOf(first);
  // Drops the only reference, which frees the whole tree. The recorded addresses are from then on
  // only compared, not followed.
  first = Value();
  for (int round = 0; round < 3; ++round) {
    Value next = CachedTree(60);
    const Places after = PlacesOf(next);
    for (std::size_t kind = 0; kind < after.size(); ++kind) {
      // Where each block of the new tree stood in the tree before it.
      std::vector<std::size_t> order;
      for (const void* place : after[kind]) {
        const auto found = std::find(before[kind].begin(), before[kind].end(), place);
        // A block that was not of this kind in the previous tree is left out of the order instead
        // of counting as a failure.
        if (found != before[kind].end()) order.push_back(static_cast<std::size_t>(found - before[kind].begin()));
      }
      // Allows one stranger per kind: for 60 entries at least 59 tables and 19 lists must lie
      // where their kind lay before.
      EXPECT_GE(order.size() + 1, before[kind].size()) << "round " << round << ", kind " << kind;
      // Looks for a neighbouring pair where the earlier position is not smaller than the later
      // one. Finding none means the positions strictly rise, so 1, 2, 3 passes and 3, 2, 1 fails.
      EXPECT_EQ(std::adjacent_find(order.begin(), order.end(), std::greater_equal<>()), order.end())
          << "round " << round << ", kind " << kind;
    }
    // Each round is measured against the tree just before it, so an order that flips and then
    // flips back is still caught.
    before = after;
    // Frees the nodes below while the outer table is still alive, then drops that table. The first
    // tree went by plain release, so both ways of teardown are covered.
    next.AsTable()->Clear();
    next = Value();
  }
}

}  // namespace
