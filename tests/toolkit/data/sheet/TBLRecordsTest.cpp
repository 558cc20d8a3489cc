// Sheet records: the cell converter's rules, rows read into records of registered classes, row ids,
// sheet names, the failures that raise, and BaseTBL's helpers.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/FreshProcessTest.h"
#include "tests/toolkit/data/DataTestSupport.h"
#include "tests/toolkit/data/sheet/SheetRows.h"
#include "toolkit/core/random/Lehmer.h"
#include "toolkit/data/sheet/BaseTBL.h"
#include "toolkit/data/sheet/TBLConverter.h"
#include "toolkit/data/sheet/TBLRowTypes.h"
#include "toolkit/data/sheet/TBLSerializer.h"

namespace {

using RQTest::SameTree;
using RQTools::BaseTBL;
using RQTools::SheetSerializeDesc;
using RQTools::TBLConverterAOT;
using RQTools::TBLFormatError;
using RQTools::TBLRowTypes;
using RQTools::TBLSerializerDefaultLit;
using RQTools::TBLSheetData;
using RQTools::TBLType;
using RQTools::Value;
using RQTools::ValueList;
using SheetTest::CameraTBL;
using SheetTest::EMood;
using SheetTest::MoodTBL;
using SheetTest::SettingsTBL;
using ::testing::ElementsAre;

// Numbers, texts and enum values convert to Value on their own, so a table can write List({1,
// Value(), 3}), with an empty Value for a null item.
Value List(std::initializer_list<Value> items) {
  return Value::NewList(ValueList(items));
}

class TBLRecordsTest : public RQTest::FreshProcessTest {
 protected:
  // Every call builds its own serializer, so no state passes from one text to the next. Errors are
  // thrown to the caller, which the tests of bad text rely on.
  static TBLSheetData Read(std::string_view text, std::vector<SheetSerializeDesc> descs = Descs()) {
    TBLSerializerDefaultLit serializer(std::make_shared<TBLConverterAOT>());
    return serializer.Deserialize(descs, text);
  }
  // These are the sheets that the reader looks for by default. A test that needs a sheet without a
  // row class passes its own list instead.
  static std::vector<SheetSerializeDesc> Descs() {
    return {{"Moods", TBLRowTypes::Of<MoodTBL>()},
            {"Settings", TBLRowTypes::Of<SettingsTBL>()},
            {"Camera", TBLRowTypes::Of<CameraTBL>()}};
  }
  // Null stands for three things: no such sheet, no such row, or a row of another class. A test
  // therefore checks the result before it reads members.
  template <class T>
  static std::shared_ptr<T> Row(const TBLSheetData& data, std::string_view sheet, std::string_view id) {
    const auto found = data.find(sheet);
    if (found == data.end()) return nullptr;
    const std::shared_ptr<BaseTBL>* row = found->second.Find(id);
    return row != nullptr ? std::dynamic_pointer_cast<T>(*row) : nullptr;
  }
  // The sheet must be in the data, as the result of the search is used without a check. The ids
  // come in the order of the rows.
  static std::vector<std::string> Ids(const TBLSheetData& data, std::string_view sheet) {
    std::vector<std::string> ids;
    for (const auto& [id, row] : data.find(sheet)->second)
      ids.push_back(id);
    return ids;
  }
};

// --- Converter ------------------------------------------------------------------------------------

TEST_F(TBLRecordsTest, EveryConverterRule) {
  // An expected Value carries its exact type, so a case checks both the number and its width:
  // "40000" as a 16-bit integer must give a 16-bit zero.
  struct Case {
    const char* text;
    const TBLType& type;
    Value expected;
  };
  const TBLType& ints = TBLType::Of<std::vector<int>>();
  // Empty text gives null, so the member keeps its default, while a number that cannot be read or
  // does not fit gives zero: 2147483648 is one more than an int holds. A comma is dropped from
  // floats, so "1,5" is 15, but it makes an int unreadable. In lists, empty parts and unknown enum
  // names are left out and bad numbers stay as 0. A fixed array instead keeps an empty part as
  // null, so that later values hold their slots.
  const Case cases[] = {
      {"", TBLType::Of<std::string>(), Value()},
      {"", TBLType::Of<int>(), Value()},
      {" a b ", TBLType::Of<std::string>(), Value(" a b ")},
      {"Angry", TBLType::Of<EMood>(), Value(EMood::Angry)},
      {" sLEEPY ", TBLType::Of<EMood>(), Value(EMood::Sleepy)},
      {"Happy", TBLType::Of<EMood>(), Value()},
      {"1", TBLType::Of<EMood>(), Value()},  // names only
      {"TRUE", TBLType::Of<bool>(), Value(true)},
      {" false ", TBLType::Of<bool>(), Value(false)},
      {"yes", TBLType::Of<bool>(), Value(false)},
      {"1", TBLType::Of<bool>(), Value(false)},
      {" -12 ", TBLType::Of<int>(), Value(-12)},
      {"+7", TBLType::Of<int>(), Value(7)},
      {"1.5", TBLType::Of<int>(), Value(0)},
      {"1,000", TBLType::Of<int>(), Value(0)},
      {"2147483648", TBLType::Of<int>(), Value(0)},
      {"-32768", TBLType::Of<std::int16_t>(), Value(std::int16_t{-32768})},
      {"40000", TBLType::Of<std::int16_t>(), Value(std::int16_t{0})},
      {"65535", TBLType::Of<std::uint16_t>(), Value(std::uint16_t{65535})},
      {"-1", TBLType::Of<std::uint32_t>(), Value(std::uint32_t{0})},
      {"4294967295", TBLType::Of<std::uint32_t>(), Value(std::uint32_t{4294967295u})},
      {"-9223372036854775808", TBLType::Of<std::int64_t>(), Value(std::int64_t{INT64_MIN})},
      {"18446744073709551615", TBLType::Of<std::uint64_t>(), Value(std::uint64_t{UINT64_MAX})},
      {"1.5", TBLType::Of<float>(), Value(1.5f)},
      {" 1,000.25 ", TBLType::Of<float>(), Value(1000.25f)},  // "," groups digits
      {"1,5", TBLType::Of<float>(), Value(15.0f)},
      {"2.5e2", TBLType::Of<float>(), Value(250.0f)},
      {"(3)", TBLType::Of<float>(), Value(-3.0f)},
      {"3-", TBLType::Of<float>(), Value(-3.0f)},
      {"0.5,1", TBLType::Of<float>(), Value(0.0f)},  // no group separator after the point
      {"x", TBLType::Of<float>(), Value(0.0f)},
      {"0.1", TBLType::Of<double>(), Value(0.1)},  // double cells read like float cells
      {"1,000.5", TBLType::Of<double>(), Value(1000.5)},
      {"1e400", TBLType::Of<double>(), Value(0.0)},
      {"1, 2,x", ints, List({1, 2, 0})},
      {"1,,3", ints, List({1, 3})},
      {",", ints, List({})},
      {"a, b", TBLType::Of<std::vector<std::string>>(), List({"a", " b"})},  // parts not trimmed
      {"calm,Happy, ANGRY", TBLType::Of<std::vector<EMood>>(), List({EMood::Calm, EMood::Angry})},
      {"1,,3,4", TBLType::Of<std::array<int, 3>>(), List({1, Value(), 3, 4})},
  };
  const TBLConverterAOT converter;
  // All cases share one converter, and a failing case names its text and type, as the table gives
  // no line of its own.
  for (const Case& c : cases)
    EXPECT_TRUE(SameTree(converter.Convert(c.text, c.type), c.expected))
        << "'" << c.text << "' as " << RQTools::EnumName(c.type.Kind);
  EXPECT_TRUE(converter.Convert("1", TBLType()).IsNull());  // a type without a rule
}

// --- Records ----------------------------------------------------------------------------------------

TEST_F(TBLRecordsTest, ARowFillsTheMembersOfItsColumns) {
  // The row holds two traps: "speed" differs from a member only in case, and "Unknown" matches
  // none. Neither may raise an error or change another member.
  const TBLSheetData data = Read(R"({"Moods":[{"Skip":"TRUE","Speed":"1.5","Tags":"a,b","Name":"n",
      "Weight":"2.25","Flag":"true","Small":"-3","USmall":"3","Count":"-4","UCount":"4","Big":"-5",
      "UBig":"5","Mood":"angry","Numbers":"1, 2,x","Moods":"Sleepy,calm","Slots":"7,8,9,10","speed":"9",
      "Unknown":"1"}]})");
  // The row gives no id, so it is found under its position, "0".
  const auto row = Row<MoodTBL>(data, "Moods", "0");
  ASSERT_NE(row, nullptr);
  EXPECT_TRUE(row->Skip);
  EXPECT_EQ(row->Speed, 1.5f);  // "speed" names no member: case counts
  EXPECT_THAT(row->Tags, ElementsAre("a", "b"));
  EXPECT_EQ(row->Name, "n");
  EXPECT_EQ(row->Weight, 2.25);
  EXPECT_TRUE(row->Flag);
  EXPECT_EQ(row->Small, -3);
  EXPECT_EQ(row->USmall, 3);
  EXPECT_EQ(row->Count, -4);
  EXPECT_EQ(row->UCount, 4u);
  EXPECT_EQ(row->Big, -5);
  EXPECT_EQ(row->UBig, 5u);
  EXPECT_EQ(row->Mood, EMood::Angry);
  // The unreadable third part still takes a place as 0, so the length of the list matches the
  // cell.
  EXPECT_THAT(row->Numbers, ElementsAre(1, 2, 0));
  EXPECT_THAT(row->Moods, ElementsAre(EMood::Sleepy, EMood::Calm));
  EXPECT_THAT(row->Slots, ElementsAre(7, 8, 9));  // a fixed array keeps its slots
}

TEST_F(TBLRecordsTest, CellsOfOtherJsonKindsHaveTheirInvariantText) {
  // Cells are first turned into text and then converted like any other: 3.0 becomes "3" and 1e20
  // becomes "1E+20". Null, lists and objects have no text and count as empty cells.
  const TBLSheetData data = Read(R"({"Moods":[
      {"Name":3.0,"Speed":1.5,"Count":7,"Flag":true,"Tags":1e20,"Weight":0.1},
      {"Name":null,"Tags":[1,2],"Numbers":{"a":[1]},"Count":-2,"UBig":18446744073709551615,"Flag":false,"Speed":"x"},
      {"Name":"kept","Slots":"1,,3"}]})");
  const auto first = Row<MoodTBL>(data, "Moods", "0");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->Name, "3");
  EXPECT_EQ(first->Speed, 1.5f);
  EXPECT_EQ(first->Count, 7);
  EXPECT_TRUE(first->Flag);
  // The text of the number is split like any list cell. It has no comma, so it gives a single
  // part.
  EXPECT_THAT(first->Tags, ElementsAre("1E+20"));
  EXPECT_EQ(first->Weight, 0.1);
  const auto second = Row<MoodTBL>(data, "Moods", "1");
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->Name, "");
  EXPECT_TRUE(second->Tags.empty());
  EXPECT_TRUE(second->Numbers.empty());
  EXPECT_EQ(second->Count, -2);
  // The largest 64-bit value arrives exactly. Passing it through a double would round it to a
  // number that no longer fits.
  EXPECT_EQ(second->UBig, UINT64_MAX);
  EXPECT_FALSE(second->Flag);
  // Unlike the empty cells of this row, "x" is converted, and as an unreadable number it gives
  // zero.
  EXPECT_EQ(second->Speed, 0.0f);
  const auto third = Row<MoodTBL>(data, "Moods", "2");
  // The empty middle part leaves its slot at 0 and does not move the 3 forward.
  EXPECT_THAT(third->Slots, ElementsAre(1, 0, 3));
}

TEST_F(TBLRecordsTest, RowIdsComeFromTheIdMemberOrThePosition) {
  // "Settings" covers the ways to an id: a text, an empty text, no id cell and a number. The
  // second and third rows have no usable id and take their positions, 1 and 2, while the number 7
  // becomes the text "7".
  const TBLSheetData data = Read(R"({
      "Camera":[{"Zoom":"1"},{"Zoom":"2"}],
      "Settings":[{"Id":"abc","Value":"1"},{"Id":"","Value":"2"},{"Value":"3"},{"Id":7}],
      "Moods":[{"id":"x","Name":"a"},{"id":"y","id":""}]})");
  EXPECT_THAT(Ids(data, "Camera"), ElementsAre("0", "1"));
  EXPECT_THAT(Ids(data, "Settings"), ElementsAre("abc", "1", "2", "7"));
  EXPECT_EQ(Row<SettingsTBL>(data, "Settings", "abc")->Value, 1.0f);
  // A repeated column takes its last cell: "" is no id, so the position is.
  EXPECT_THAT(Ids(data, "Moods"), ElementsAre("x", "1"));
}

TEST_F(TBLRecordsTest, SheetNamesDropTheirRangeAndUnlistedSheetsAreSkipped) {
  // The range after the exclamation mark is cut off before the name is compared with the listed
  // sheets.
  const TBLSheetData data = Read(R"({"Settings!A1:Z50":[{"Id":"a"}],"Other":[{"x":1}],"Camera":[]})");
  // "Other" is left out, but the empty "Camera" is kept, so a caller can tell a sheet without rows
  // from one that was not delivered.
  ASSERT_EQ(data.size(), 2u);
  EXPECT_NE(Row<SettingsTBL>(data, "Settings", "a"), nullptr);
  EXPECT_TRUE(data.at("Camera").Empty());
  EXPECT_EQ(data.count("Other"), 0u);
  // Every name without a range is reported with the message "NoNeed".
  EXPECT_THAT(ConsoleTexts(), ElementsAre("NoNeed", "NoNeed"));
  // The cut is made at the first exclamation mark, so nothing of a second one remains in the name.
  EXPECT_EQ(RQTools::TBLStringExt::GetCleanSheetName("A!B!C"), "A");
}

TEST_F(TBLRecordsTest, ASheetWithoutARowClassReadsAsEmpty) {
  // The repeated id would raise an error for a sheet with a row class. Here no rows are built at
  // all, so there are no ids to clash.
  const TBLSheetData data = Read(R"({"Settings":[{"Id":"a"},{"Id":"a"}]})", {{"Settings", nullptr}});
  ASSERT_EQ(data.count("Settings"), 1u);
  EXPECT_TRUE(data.at("Settings").Empty());
}

TEST_F(TBLRecordsTest, TextThatIsNoSheetDataRaises) {
  // The pair "Settings!A1" and "Settings!B1" fails because both names are cut to "Settings", and
  // the id "a" then appears twice in one sheet. The last two texts show that trailing characters
  // and a text that breaks off are refused as well.
  const char* const cases[] = {
      "",
      "not json",
      "[]",
      "3",
      R"({"Settings":{}})",
      R"({"Settings":[1]})",
      R"({"Settings":[[{"Id":"a"}]]})",
      R"({"Other":[null]})",  // unlisted sheets are checked too
      R"({"Settings":[{"Id":"a"},{"Id":"a"}]})",
      R"({"Settings!A1":[{"Id":"a"}],"Settings!B1":[{"Id":"a"}]})",
      R"({"Settings":[]} x)",
      R"({"Settings":[{"Id":"a")",
  };
  for (const char* text : cases)
    EXPECT_THROW(Read(text), TBLFormatError) << text;
}

// A cell of lists or objects nested `depth` levels deep: "[[...]]" or {"k":{"k":...1}}.
std::string NestedCell(std::size_t depth, bool objects) {
  // A depth of 2 gives [[]] for lists and {"k":{"k":1}} for objects. The text is built with loops
  // and not by recursion, so the helper itself copes with 100,000 levels.
  if (!objects) return std::string(depth, '[') + std::string(depth, ']');
  std::string cell;
  for (std::size_t i = 0; i < depth; ++i)
    cell += R"({"k":)";
  return cell + "1" + std::string(depth, '}');
}

TEST_F(TBLRecordsTest, ACellNestedDeeperThanTheBoundIsRefusedWithoutRecursion) {
  // The bound is taken from the serializer, so the cases on both sides of it move along if it is
  // changed.
  const std::size_t bound = TBLSerializerDefaultLit::c_MaxCellDepth;
  // The cell sits inside a row, a list and the outer object. These levels do not count towards the
  // bound, which applies to the cell alone.
  const auto text = [](const std::string& cell) {
    return R"({"Settings":[{"Id":"a","Range":)" + cell + R"(}],"Camera":[]})";
  };
  for (const bool objects : {false, true}) {
    SCOPED_TRACE(objects ? "objects" : "lists");
    // Both depths are accepted, the bound itself included. The nested cell has no text, so it
    // leaves the member empty.
    for (const std::size_t depth : {std::size_t{1}, bound}) {
      const TBLSheetData data = Read(text(NestedCell(depth, objects)));
      EXPECT_TRUE(Row<SettingsTBL>(data, "Settings", "a")->Range.empty()) << depth;
    }
    // One level more, and the answers of 10,000 and 100,000 levels: refused as a whole, as any text
    // that is not sheet data, without recursion however deep they go.
    for (const std::size_t depth : {bound + 1, std::size_t{10000}, std::size_t{100000}}) {
      // The exception is caught by hand because its message is compared too. It must name the
      // sheet and the bound, and not be some other error of the parser.
      try {
        Read(text(NestedCell(depth, objects)));
        ADD_FAILURE() << "a cell " << depth << " levels deep was taken";
      } catch (const TBLFormatError& error) {
        EXPECT_EQ(std::string(error.what()),
                  "a cell of the sheet 'Settings' nests deeper than " + std::to_string(bound) + " levels");
      }
    }
  }
  // Unlisted sheets are checked too.
  EXPECT_THROW(Read(R"({"Other":[{"x":)" + NestedCell(bound + 1, false) + "}]}"), TBLFormatError);
}

// --- Registry -----------------------------------------------------------------------------------------

TEST_F(TBLRecordsTest, RowClassesAreFoundByFullOrUniqueShortName) {
  // A full name identifies one class. The short name is a convenience that works only as long as
  // no other class shares it.
  EXPECT_EQ(TBLRowTypes::Find("SheetTest.MoodTBL"), TBLRowTypes::Of<MoodTBL>());
  EXPECT_EQ(TBLRowTypes::Find("MoodTBL"), TBLRowTypes::Of<MoodTBL>());
  EXPECT_NE(TBLRowTypes::Find("SheetTestOther.CameraTBL"), nullptr);
  // Nothing is returned here, since picking either of the two would fill rows of the wrong class
  // without notice. The full names still work, as the "SheetTestOther" lookup above shows.
  EXPECT_EQ(TBLRowTypes::Find("CameraTBL"), nullptr);  // two classes share it
  EXPECT_EQ(TBLRowTypes::Find("Nothing"), nullptr);
  std::vector<std::string> members;
  for (const auto& member : TBLRowTypes::Of<SettingsTBL>()->Members)
    members.push_back(member.Name + (member.IsProperty ? " (property)" : ""));
  // The order is part of the check: the two properties come first and the fields follow them.
  EXPECT_THAT(members, ElementsAre("Id (property)", "Skip (property)", "Value", "Range"));
  // The row is created through a pointer to the base, and the cast shows that the object behind it
  // is of the registered class.
  EXPECT_NE(std::dynamic_pointer_cast<SettingsTBL>(TBLRowTypes::Of<SettingsTBL>()->Create()), nullptr);
}

// --- Helpers --------------------------------------------------------------------------------------------

TEST_F(TBLRecordsTest, RangeOfIntegersAndFloats) {
  struct IntCase {
    std::vector<int> values;
    float t;
    int expected;
  };
  // The result lies between the first two values: 5 and 1 at 0.5 give 5 - 4 * 0.5 = 3. A half goes
  // towards zero in these cases, as 2.5 gives 2 and -2.5 gives -2. A fraction above 1 counts as 1,
  // a third value is ignored, a single value is returned as it is and an empty list gives 0.
  const IntCase ints[] = {{{5, 1}, 0.5f, 3},  {{1, 5}, 0.5f, 3},      {{1, 4}, 0.5f, 2}, {{-1, -4}, 0.5f, -2},
                          {{2, 2}, -1.0f, 2}, {{7}, 0.3f, 7},         {{}, 0.5f, 0},     {{0, 10}, 2.0f, 10},
                          {{0, 10}, 0.0f, 0}, {{0, 10, 99}, 1.0f, 10}};
  for (const IntCase& c : ints)
    EXPECT_EQ(BaseTBL::Range(c.values, c.t), c.expected) << c.values.size() << " t=" << c.t;
  struct FloatCase {
    std::vector<float> values;
    float t;
    float expected;
  };
  // Floats differ from integers when the first value is the larger: 5 and 1 at 0.5 give 5, where
  // the integers give 3. In rising order both agree on 3.
  const FloatCase floats[] = {{{5, 1}, 0.5f, 5},    {{1, 5}, 0.5f, 3}, {{2, 2}, -1.0f, 2},
                              {{1.5f}, 0.5f, 1.5f}, {{}, 0.5f, 0},     {{0, 1}, 9.0f, 1}};
  for (const FloatCase& c : floats)
    EXPECT_EQ(BaseTBL::Range(c.values, c.t), c.expected) << c.values.size() << " t=" << c.t;
  // Checked before the null calls below, to show that short and empty lists are accepted without a
  // message.
  EXPECT_TRUE(ConsoleTexts().empty());
  // The cast chooses the overload, because a bare nullptr would fit both pointer versions and not
  // compile.
  EXPECT_EQ(BaseTBL::Range(static_cast<const std::vector<int>*>(nullptr), 0.5f), 0);
  EXPECT_EQ(BaseTBL::Range(static_cast<const std::vector<float>*>(nullptr), 0.5f), 0.0f);
  EXPECT_THAT(ConsoleTexts(), ElementsAre("LevelModule.Range() failed - values == null",
                                          "LevelModule.Range() failed - values == null"));
}

// A negative fraction asks for a random point between the ends. The number of draws matters,
// because every user of the shared generator sees the same sequence.
TEST_F(TBLRecordsTest, ANegativeFractionDrawsFromTheSharedGeneratorOnlyWhenTheEndsDiffer) {
  RQTools::Lehmer::SetSeed(12345);
  // Saving the state, drawing once and restoring it reveals the next number without using it up,
  // so the calls below start from the same point.
  RQTools::Lehmer::PushSeed();
  const float draw = RQTools::Lehmer::FloatValue();
  RQTools::Lehmer::PopStack();
  // If equal ends took a draw, the next check would get the second number of the sequence and
  // fail. The order of these lines is therefore part of the test.
  EXPECT_EQ(BaseTBL::Range(std::vector<int>{2, 2}, -1.0f), 2);  // no draw
  // The expected value is 0 + (100 - 0) * draw, calculated from the number seen in advance.
  EXPECT_EQ(BaseTBL::Range(std::vector<float>{0.0f, 100.0f}, -1.0f), 100.0f * draw);
  EXPECT_NE(BaseTBL::Range(std::vector<float>{0.0f, 100.0f}, -1.0f), 100.0f * draw);  // the next draw
}

TEST_F(TBLRecordsTest, ColoursAndVectorsFillMissingComponents) {
  using Platform::Color;
  // Integer components are divided by 255, and the missing alpha becomes 1, so the colour is
  // opaque.
  EXPECT_EQ(BaseTBL::GetColor(std::vector<int>{255, 0, 0}), (Color{1, 0, 0, 1}));
  EXPECT_EQ(BaseTBL::GetColor(std::vector<int>{255, 0}), (Color{1, 0, 1, 1}));  // magenta
  EXPECT_EQ(BaseTBL::GetColor(std::vector<int>{}), (Color{1, 1, 1, 1}));
  // 307 keeps its low byte 51, and 51 / 255 is 0.2. For -1 the low byte is 255, which gives 1.
  // Values out of range thus wrap around and are not clamped.
  EXPECT_EQ(BaseTBL::GetColor(std::vector<int>{256 + 51, -1, 0, 0}), (Color{0.2f, 1, 0, 0}));  // low 8 bits
  // Float components are used as they are, without the division, and the missing ones are filled
  // with 1 as well.
  EXPECT_EQ(BaseTBL::GetColor(std::vector<float>{0.5f}), (Color{0.5f, 1, 1, 1}));
  EXPECT_EQ(BaseTBL::GetColor(static_cast<const std::vector<int>*>(nullptr)), (Color{1, 1, 1, 1}));
  // Vectors fill missing components with 0 where colours use 1, and a component too many is
  // ignored.
  EXPECT_EQ(BaseTBL::GetVector2(std::vector<float>{3}), (Platform::Vector2{3, 0}));
  EXPECT_EQ(BaseTBL::GetVector3(std::vector<float>{1, 2, 3, 4}), (Platform::Vector3{1, 2, 3}));
  // A null list gives the zero vector, just as a null list of colour components gives white above.
  EXPECT_EQ(BaseTBL::GetVector2(static_cast<const std::vector<float>*>(nullptr)), (Platform::Vector2{0, 0}));
}

}  // namespace
