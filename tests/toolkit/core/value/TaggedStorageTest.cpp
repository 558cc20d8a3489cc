// The tagged storage under Value: every copy, move, assignment and replacement keeps exactly one
// live object of the held type, a failed construction leaves the empty state, and a failed copy
// assignment leaves the target as it was.

#include "toolkit/core/value/TaggedStorage.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <utility>
#include <variant>

namespace {

using RQTools::ValueDetail::Get;
using RQTools::ValueDetail::GetIf;
using RQTools::ValueDetail::Visit;

// Counts the objects alive, so that a lost or doubled destruction shows.
struct Counted {
  static inline int s_Alive = 0;
  int value;
  explicit Counted(int v) : value(v) { ++s_Alive; }
  Counted(const Counted& other) : value(other.value) { ++s_Alive; }
  Counted(Counted&& other) noexcept : value(other.value) { ++s_Alive; }
  Counted& operator=(const Counted&) = default;
  ~Counted() { --s_Alive; }
};

// Throws from its construction when asked to, and from every copy.
struct Thrower {
  explicit Thrower(bool fail) {
    if (fail) throw std::runtime_error("construction");
  }
  Thrower(const Thrower&) { throw std::runtime_error("copy"); }
  Thrower(Thrower&&) noexcept = default;
};

using Storage = RQTools::ValueDetail::TaggedStorage<std::monostate, int, std::string, Counted, Thrower>;

class TaggedStorageTest : public ::testing::Test {
 protected:
  void SetUp() override { Counted::s_Alive = 0; }
  void TearDown() override { EXPECT_EQ(Counted::s_Alive, 0); }
};

TEST_F(TaggedStorageTest, CopiesMovesAndAssignmentsKeepOneObjectEach) {
  const std::string longText(100, 'x');  // beyond the string's own buffer
  {
    Storage empty;
    Storage number(std::in_place_index<1>, 42);
    Storage text(std::in_place_index<2>, longText);
    Storage counted(std::in_place_index<3>, 7);
    EXPECT_EQ(empty.index(), 0u);
    EXPECT_EQ(Counted::s_Alive, 1);

    Storage copies[] = {empty, number, text, counted};
    EXPECT_EQ(Counted::s_Alive, 2);
    EXPECT_EQ(Get<1>(copies[1]), 42);
    EXPECT_EQ(Get<2>(copies[2]), longText);
    EXPECT_EQ(Get<3>(copies[3]).value, 7);

    // Every kind assigned over every other, by copy and by move.
    for (Storage& target : copies) {
      for (const Storage* source : {&empty, &number, &text, &counted}) {
        target = *source;
        EXPECT_EQ(target.index(), source->index());
        Storage moved(*source);
        target = std::move(moved);
        EXPECT_EQ(target.index(), source->index());
      }
    }
    EXPECT_EQ(Get<3>(copies[0]).value, 7);  // the last assigned was the counted one
    EXPECT_EQ(Counted::s_Alive, 5);

    Storage& self = text;
    text = self;
    text = std::move(self);
    EXPECT_EQ(Get<2>(text), longText);

    Storage taken(std::move(text));
    EXPECT_EQ(Get<2>(taken), longText);
    EXPECT_EQ(Visit([](const auto& held) { return sizeof(held); }, counted), sizeof(Counted));
    EXPECT_EQ(GetIf<Counted>(&counted)->value, 7);
    EXPECT_EQ(GetIf<1>(&counted), nullptr);
    EXPECT_THROW(static_cast<void>(Get<1>(counted)), std::bad_variant_access);
  }
}

TEST_F(TaggedStorageTest, StorageWithoutStringsMovesItsObjectsToo) {
  using Plain = RQTools::ValueDetail::TaggedStorage<std::monostate, int, Counted>;
  Plain counted(std::in_place_index<2>, 3);
  Plain moved(std::move(counted));
  Plain copied(moved);
  EXPECT_EQ(Get<2>(copied).value, 3);
  EXPECT_EQ(Counted::s_Alive, 3);
  copied = Plain(std::in_place_index<1>, 9);
  EXPECT_EQ(Get<1>(copied), 9);
  EXPECT_EQ(Counted::s_Alive, 2);
}

TEST_F(TaggedStorageTest, AFailedReplacementLeavesTheEmptyState) {
  Storage storage(std::in_place_index<3>, 1);
  EXPECT_THROW(storage.emplace<4>(true), std::runtime_error);
  EXPECT_EQ(storage.index(), 0u);
  EXPECT_EQ(Counted::s_Alive, 0);  // the counted object was destroyed before
  storage.emplace<2>("after");
  EXPECT_EQ(Get<2>(storage), "after");
}

TEST_F(TaggedStorageTest, AFailedCopyAssignmentLeavesTheTargetAsItWas) {
  Storage target(std::in_place_index<3>, 5);
  const Storage source(std::in_place_index<4>, false);
  EXPECT_THROW(target = source, std::runtime_error);
  ASSERT_EQ(target.index(), 3u);
  EXPECT_EQ(Get<3>(target).value, 5);
  EXPECT_THROW(Storage copy(source), std::runtime_error);
}

}  // namespace
