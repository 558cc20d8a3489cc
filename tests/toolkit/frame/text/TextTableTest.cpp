// The text table: texts written straight into its room keep what was written when the room grows, a
// repeated id adds nothing and writes nothing (or, written before the lookup, leaves nothing of what it
// wrote), and lookups find every entry after the index has grown.

#include "toolkit/frame/text/TextTable.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

using RQTools::TextTable;

TEST(TextTableTest, ATextWrittenInStepsKeepsItsBytesWhenTheBlockGrows) {
  TextTable table;
  table.Reserve(1, 8);
  ASSERT_TRUE(table.Add("first", "one"));
  const bool added = table.AddWith("second", [](TextTable::Room& room) {
    std::memcpy(room.Reserve(3), "abc", 3);
    // Far more than the block holds: it grows, and the three bytes move with it.
    char* const text = room.Reserve(4096);
    std::memset(text + 3, 'x', 4093);
    return std::size_t{4096};
  });
  ASSERT_TRUE(added);
  EXPECT_EQ(table.Find("first"), "one");
  EXPECT_EQ(table.Find("second"), "abc" + std::string(4093, 'x'));
  // Only what the writer said it wrote is kept.
  ASSERT_TRUE(table.AddWith("third", [](TextTable::Room& room) {
    std::memcpy(room.Reserve(16), "kept-and-dropped", 16);
    return std::size_t{4};
  }));
  EXPECT_EQ(table.Find("third"), "kept");
}

TEST(TextTableTest, ARepeatedIdAddsNothingAndDoesNotWrite) {
  TextTable table;
  ASSERT_TRUE(table.Add("id", "first"));
  bool written = false;
  EXPECT_FALSE(table.AddWith("id", [&](TextTable::Room&) {
    written = true;
    return std::size_t{0};
  }));
  EXPECT_FALSE(written);
  EXPECT_EQ(table.Find("id"), "first");
  EXPECT_EQ(table.Size(), 1u);
}

TEST(TextTableTest, WritingBeforeTheLookupDropsARepeatedIdsBytesAndKeepsTheFirst) {
  TextTable table;
  const auto write = [](std::string text) {
    return [text = std::move(text)](TextTable::Room& room) {
      std::memcpy(room.Reserve(text.size()), text.data(), text.size());
      return text.size();
    };
  };
  // With no index yet, then with one; the repeat's bytes are written and dropped, and the next entry
  // takes their place.
  ASSERT_TRUE(table.AddWithBeforeLookup("id", write("first")));
  EXPECT_FALSE(table.AddWithBeforeLookup("id", write("second, longer")));
  ASSERT_TRUE(table.AddWithBeforeLookup("other", write("third")));
  EXPECT_FALSE(table.AddWithBeforeLookup("other", write("x")));
  EXPECT_FALSE(table.Add("id", "fourth"));
  EXPECT_EQ(table.Find("id"), "first");
  EXPECT_EQ(table.Find("other"), "third");
  EXPECT_EQ(table.Size(), 2u);
  std::vector<std::string> texts;
  table.ForEachText([&](std::string_view id, std::string_view text) {
    texts.push_back(std::string(id) + "=" + std::string(text));
  });
  EXPECT_EQ(texts, (std::vector<std::string>{"id=first", "other=third"}));
  // Past the index's first size, each id added once and then repeated.
  for (int i = 0; i < 100; ++i) {
    const std::string id = "text_" + std::to_string(i);
    ASSERT_TRUE(table.AddWithBeforeLookup(id, write("value " + std::to_string(i)))) << id;
    ASSERT_FALSE(table.AddWithBeforeLookup(id, write("repeat"))) << id;
  }
  for (int i = 0; i < 100; ++i)
    EXPECT_EQ(table.Find("text_" + std::to_string(i)), "value " + std::to_string(i));
  EXPECT_EQ(table.Size(), 102u);
}

TEST(TextTableTest, EveryEntryIsFoundInOrderAfterTheIndexGrows) {
  TextTable table;
  std::vector<std::string> ids;
  // Ids of every length from 0 to 20 bytes, so that each way of hashing an id's last bytes is used.
  for (int i = 0; i < 300; ++i)
    ids.push_back(std::string(static_cast<std::size_t>(i % 21), static_cast<char>('a' + i % 7)) + std::to_string(i));
  ids.push_back("");
  for (const std::string& id : ids)
    ASSERT_TRUE(table.Add(id, "text " + id));
  for (const std::string& id : ids)
    EXPECT_EQ(table.Find(id), "text " + id) << id;
  EXPECT_FALSE(table.Find("missing").has_value());
  std::vector<std::string> visited;
  table.ForEachText([&](std::string_view id, std::string_view) { visited.emplace_back(id); });
  EXPECT_EQ(visited, ids);
}

TEST(TextTableTest, AMovedFromTableIsEmptyAndFillsAgain) {
  TextTable table;
  for (int i = 0; i < 40; ++i)
    ASSERT_TRUE(table.Add("id" + std::to_string(i), "a text long enough to need room " + std::to_string(i)));
  TextTable taken = std::move(table);
  EXPECT_EQ(taken.Find("id7"), "a text long enough to need room 7");
  EXPECT_EQ(table.Size(), 0u);  // NOLINT(bugprone-use-after-move): the moved-from state is the point
  EXPECT_FALSE(table.Find("id7").has_value());
  ASSERT_TRUE(table.Add("id7", "again"));
  EXPECT_EQ(table.Find("id7"), "again");
  table = std::move(taken);
  EXPECT_EQ(table.Size(), 40u);
  EXPECT_EQ(table.Find("id39"), "a text long enough to need room 39");
}

}  // namespace
