// The change-tracked table: typed reads, the copy from a plain table, and how a change deep inside a
// tree of tables reaches the root (and stops in cycles).

#include "toolkit/data/system/RQHashtable.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/support/FreshProcessTest.h"

namespace {

using RQTools::RQHashtable;
using RQTools::Value;
using RQTools::ValueList;
using RQTools::ValueTable;
using EState = RQHashtable::EState;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

std::shared_ptr<ValueTable> Plain(std::initializer_list<ValueTable::Entry> entries) {
  return std::make_shared<ValueTable>(entries);
}

std::shared_ptr<RQHashtable> Tracked(const Value& value) {
  auto* table = dynamic_cast<RQHashtable*>(value.TryGetTable());
  return table != nullptr ? table->shared_from_this() : nullptr;
}

class RQHashtableTest : public RQTest::FreshProcessTest {
 protected:
  static std::vector<std::string> Errors() { return RQTest::Messages("Error"); }
};

// A table that converts the text under key 7 to a UTF-16 string, as the message layer's does.
class Utf16Table : public RQHashtable {
 protected:
  Value CheckEntry(const ValueTable::Entry& entry, int depth) override {
    if (entry.key == Value(7) && entry.value.IsString()) return Value::StringUtf16(entry.value.AsString());
    return RQHashtable::CheckEntry(entry, depth);
  }
};

TEST_F(RQHashtableTest, ANewTableIsCleanAndNamesItself) {
  auto table = std::make_shared<RQHashtable>();
  EXPECT_TRUE(table->IsClean());
  EXPECT_FALSE(table->IsDirty());
  EXPECT_EQ(table->DefaultModifiedState(), EState::Dirty);
  EXPECT_THAT(table->Parents(), IsEmpty());
  EXPECT_EQ(Value(table).FullTypeName(), "RQTools.RQHashtable");
  EXPECT_EQ(Value(table).TypeName(), "RQHashtable");
  EXPECT_EQ(RQTools::EnumName(EState::Updated), "Updated");
}

TEST_F(RQHashtableTest, ACopiedTreeLinksEachNestedTableToItsParent) {
  // {a: {b: 1}}: a becomes a tracked child of the root; changing b leaves a Clean and the root Dirty.
  const auto root = RQHashtable::FromTable(Plain({{"a", Value(Plain({{"b", 1}}))}}).get());
  EXPECT_TRUE(root->IsClean());
  const auto a = Tracked(root->Get("a"));
  ASSERT_NE(a, nullptr);
  EXPECT_THAT(a->Parents(), ElementsAre(root));
  EXPECT_TRUE(a->IsClean());

  a->SetValue("b", 2);
  EXPECT_EQ(a->Get("b"), Value(2));
  EXPECT_TRUE(a->IsClean());
  EXPECT_TRUE(root->IsDirty());
  root->Commit();
  EXPECT_TRUE(root->IsClean());
}

TEST_F(RQHashtableTest, AChangeThreeLevelsDownMarksOnlyTheRoot) {
  const auto root =
      RQHashtable::FromTable(Plain({{"x", 0}, {"a", Value(Plain({{"b", Value(Plain({{"c", 1}}))}}))}}).get());
  const auto a = Tracked(root->Get("a"));
  const auto b = Tracked(a->Get("b"));
  b->SetValue("c", 5, EState::Updated);
  EXPECT_EQ(root->State(), EState::Updated);
  EXPECT_TRUE(a->IsClean());
  EXPECT_TRUE(b->IsClean());
}

TEST_F(RQHashtableTest, AChildInsideAListValueIsFoundAndMarksTheParent) {
  const auto source = Plain(
      {{"list", Value::NewList(ValueList{1, Value(Plain({{"x", 1}}))})}, {"bytes", Value::ByteArray{1, 2}}});
  const auto root = RQHashtable::FromTable(source.get());
  const Value list = root->Get("list");
  ASSERT_EQ(list.Kind(), RQTools::EValueKind::List);
  EXPECT_NE(list.AsList(), source->Get("list").AsList());  // a new list
  const auto child = Tracked((*list.AsList())[1]);
  ASSERT_NE(child, nullptr);
  // Arrays become lists of the same elements.
  const Value bytes = root->Get("bytes");
  ASSERT_EQ(bytes.Kind(), RQTools::EValueKind::List);
  EXPECT_EQ((*bytes.AsList())[1], Value(std::uint8_t{2}));

  child->SetValue("x", 2);
  EXPECT_TRUE(root->IsDirty());
  EXPECT_TRUE(child->IsClean());
  EXPECT_EQ(root->FindFirstKeyFor(Value(child), true), Value("list"));
  EXPECT_TRUE(root->FindFirstKeyFor(Value(child), false).IsNull());
}

TEST_F(RQHashtableTest, AChildTakenOutOfItsParentStopsMarkingIt) {
  for (const bool replace : {false, true}) {
    SCOPED_TRACE(replace ? "replaced" : "removed");
    const auto root = RQHashtable::FromTable(Plain({{"a", Value(Plain({{"b", 1}}))}}).get());
    const auto a = Tracked(root->Get("a"));
    if (replace) {
      root->Set("a", "other");  // the plain indexer: no tracking
    } else {
      root->Remove("a");
    }
    a->SetValue("b", 2);
    EXPECT_TRUE(root->IsClean());
    EXPECT_TRUE(a->IsDirty());  // no parent committed it
    EXPECT_THAT(a->Parents(), IsEmpty());
  }
}

TEST_F(RQHashtableTest, SetValueLinksATrackedValueButNotAPlainOne) {
  const auto root = std::make_shared<RQHashtable>();
  const auto child = std::make_shared<RQHashtable>();
  root->SetValue("child", child);
  EXPECT_TRUE(root->IsDirty());
  EXPECT_THAT(child->Parents(), ElementsAre(root));
  root->SetValue("child", child);  // linked once
  EXPECT_THAT(child->Parents(), ElementsAre(root));
  root->Commit();
  child->SetValue("k", 1);
  EXPECT_TRUE(root->IsDirty());
  EXPECT_TRUE(child->IsClean());

  // A plain table is stored as it is: changes inside it are not tracked.
  root->Commit();
  const auto plain = Plain({{"k", 1}});
  root->SetValue("plain", plain);
  EXPECT_EQ(root->Get("plain").AsTable(), plain);
  root->Commit();
  plain->Set("k", 2);
  EXPECT_TRUE(root->IsClean());
}

TEST_F(RQHashtableTest, ParentLinksAreWeak) {
  const auto child = std::make_shared<RQHashtable>();
  std::weak_ptr<RQHashtable> gone;
  {
    const auto parent = std::make_shared<RQHashtable>();
    parent->SetValue("c", child);
    gone = parent;
  }
  EXPECT_TRUE(gone.expired());  // the child kept its parent alive neither
  EXPECT_THAT(child->Parents(), IsEmpty());
  child->SetValue("k", 1);
  EXPECT_TRUE(child->IsDirty());
}

TEST_F(RQHashtableTest, ATableHoldingItselfOrACycleEndsItsWalk) {
  const auto self = std::make_shared<RQHashtable>();
  self->SetValue("self", self);
  EXPECT_TRUE(self->IsDirty());
  EXPECT_THAT(self->Parents(), ElementsAre(self));
  self->Commit();
  self->SetValue("x", 1);
  EXPECT_TRUE(self->IsDirty());  // not committed by itself

  const auto a = std::make_shared<RQHashtable>();
  const auto b = std::make_shared<RQHashtable>();
  a->SetValue("b", b);
  b->SetValue("a", a);
  a->Commit();
  b->Commit();
  b->SetValue("x", 1);
  EXPECT_TRUE(a->IsDirty());
  EXPECT_TRUE(b->IsClean());
  // The shared pointers of a cycle keep each other; break it so the test leaks nothing.
  a->Clear();
  b->Clear();
  self->Clear();
}

TEST_F(RQHashtableTest, TheCopyStopsAtTheDepthBound) {
  // A plain table that holds itself, and one nested deeper than the bound: the copy ends, with one
  // line, and keeps the rest as it is.
  const auto loop = std::make_shared<ValueTable>();
  loop->Set("me", Value(loop));
  const auto copy = RQHashtable::FromTable(loop.get());
  int depth = 0;
  Value at(copy);
  while (Tracked(at) != nullptr) {
    at = at.AsTable()->Get("me");
    ++depth;
  }
  EXPECT_EQ(depth, RQHashtable::c_MaxDepth);
  EXPECT_EQ(at.AsTable(), loop);
  EXPECT_THAT(Errors(),
              ElementsAre("RQHashtable() failed - the table nests deeper than 256 levels; the rest is "
                          "kept as it is"));
  loop->Clear();
}

TEST_F(RQHashtableTest, ADerivedTableConvertsEntriesItsOwnWay) {
  const auto copy = RQHashtable::FromTable<Utf16Table>(Plain({{7, "name"}, {8, "other"}}).get());
  EXPECT_TRUE(copy->Get(7).IsStringUtf16());
  EXPECT_FALSE(copy->Get(8).IsStringUtf16());
  EXPECT_TRUE(RQHashtable::FromTable(nullptr)->Empty());
}

TEST_F(RQHashtableTest, TypedReads) {
  const auto table = std::make_shared<RQHashtable>();
  table->ValueTable::Set("f", 1.5f);
  table->ValueTable::Set("n", Value());
  table->ValueTable::Set("t", std::make_shared<RQHashtable>());

  EXPECT_EQ(table->GetValue<float>("f", 0.0f), 1.5f);
  EXPECT_EQ(table->GetValue<int>("f", 5), 5);
  EXPECT_EQ(table->GetValue<std::string>("n", "d"), "d");
  EXPECT_NE(table->GetValue<std::shared_ptr<RQHashtable>>("t", nullptr), nullptr);
  EXPECT_NE(table->GetValue<std::shared_ptr<ValueTable>>("t", nullptr), nullptr);
  EXPECT_EQ(table->GetValue<int>(Value(), 3), 3);
  EXPECT_TRUE(table->IsClean());  // nothing stored by reads of present keys
  EXPECT_EQ(table->Count(), 3u);
  EXPECT_THAT(Errors(),
              ElementsAre("RQHashtable.GetValue<System.Int32> differs from System.Single for the key f",
                          "RQHashtable.GetValue<System.String> differs from null for the key n",
                          "RQHashtable.GetValue<T> has invalid null key"));

  // A missing key stores a default that is not null, marking the table; a null default is not stored.
  EXPECT_EQ(table->GetValue<int>("k", 5), 5);
  EXPECT_EQ(table->Get("k"), Value(5));
  EXPECT_TRUE(table->IsDirty());
  table->Commit();
  EXPECT_EQ(table->GetValue<std::shared_ptr<ValueList>>("none", nullptr), nullptr);
  EXPECT_FALSE(table->Contains("none"));
  EXPECT_TRUE(table->IsClean());
}

TEST_F(RQHashtableTest, FindFirstKeyForPassesOverNullsAndComparesByValue) {
  const auto table = std::make_shared<RQHashtable>();
  table->ValueTable::Set("null", Value());
  table->ValueTable::Set("long", std::int64_t{1});
  table->ValueTable::Set("ints", Value::IntArray{4, 1});
  table->ValueTable::Set("one", 1);
  table->ValueTable::Set("text", "abc");
  EXPECT_EQ(table->FindFirstKeyFor(1, false), Value("one"));
  EXPECT_EQ(table->FindFirstKeyFor(1, true), Value("ints"));
  EXPECT_EQ(table->FindFirstKeyFor("abc", true), Value("text"));
  EXPECT_TRUE(table->FindFirstKeyFor("b", true).IsNull());  // a string is no collection
  EXPECT_TRUE(table->FindFirstKeyFor(Value(), true).IsNull());
}

}  // namespace
