/*
 * Pins the byte format of TypedBinarySerializer and the way it reports trouble. The first tests
 * compare written bytes with hex strings, and later ones write values, read them back and compare
 * value, kind, error flag and read position. The failure tests feed hand-made bytes to the readers
 * and check three channels: the error flag, the console lines and the exceptions. Since console
 * text builds up within a test, loops that check it clear it at the start of each case. The index
 * passed to a reader is moved by the call, so it must be reset before other data is read. The last
 * tests cover the Base64 helpers and HasForm, which is checked against what the writer logs.
 */
#include "toolkit/data/serial/TypedBinarySerializer.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/mman.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/support/FreshProcessTest.h"
#include "tests/toolkit/data/DataTestSupport.h"

namespace TypedBinaryTestTypes {
// Open is 300 so that the Int form of 300 reads back as this member, and so that its number needs
// more than one byte. The writer's log names the type as Tests.EDoor.
RQ_ENUM(Tests, EDoor, int, Closed, Open = 300)
}  // namespace TypedBinaryTestTypes

namespace {

using namespace TypedBinaryTestTypes;
using RQTest::FromHex;
using RQTest::Hex;
using RQTest::SameTree;
using RQTools::EValueKind;
using RQTools::StringUtf16;
using RQTools::TypedBinarySerializer;
using RQTools::Value;
using RQTools::ValueList;
using RQTools::ValueTable;
using ::testing::ElementsAre;
using Bytes = std::vector<std::uint8_t>;

// Adds a checked read and the reader's log prefix to the fixture. ReadBack suits data that must
// parse cleanly to its last byte; tests of bad data call the parsers directly so they can inspect
// the index and flag themselves.
class TypedBinaryTest : public RQTest::FreshProcessTest {
 protected:
  // The typed value at the start of `data`, expecting no error and every byte used.
  static Value ReadBack(const Bytes& data) {
    std::size_t index = 0;
    // Starts as true, the opposite of what is expected, so a parser that never sets the flag on
    // success fails the check below.
    bool error = true;
    Value value = TypedBinarySerializer::ParseBinary(data, index, error);
    EXPECT_FALSE(error);
    EXPECT_EQ(index, data.size());
    return value;
  }
  // The readers' lines carry a time of 0.00. The writer's lines for a missing form start with
  // "#####XX.XX" instead, so tests of those spell out the whole line.
  static std::string ErrorLine(const std::string& message) { return "##### 0.00 - Error - " + message; }
};

// --- Forms pinned byte for byte
// -----------------------------------------------------------------------------

TEST_F(TypedBinaryTest, WorkedExamplesByteForByte) {
  ValueTable one;
  one.Set("a", 1);
  struct Case {
    const char* name;
    Bytes bytes;
    const char* hex;
  };
  // A typed form is a tag byte and a body. Ints and shorts are big-endian (258 is 01 02), while
  // floats, doubles and UTF-16 units are little-endian (1.0f, 3F800000, is 00 00 80 3F). Strings,
  // tables and lists hold their count as a full typed Int, 00 and four bytes; arrays use a varint,
  // where 1 is 01, 64 is 40 40 and -1 is C0 FF FF FF FF. The count of a UTF-16 string is in bytes,
  // so "ab" gives 4. An untyped table loses its own tag, but its keys and values keep theirs.
  const Case cases[] = {
      {"int 1", TypedBinarySerializer::ToBinary(1), "00 00 00 00 01"},
      {"int -2", TypedBinarySerializer::ToBinary(-2), "00 FF FF FF FE"},
      {"float 1", TypedBinarySerializer::ToBinary(1.0f), "01 00 00 80 3F"},
      {"double 0.5", TypedBinarySerializer::ToBinary(0.5), "08 00 00 00 00 00 00 E0 3F"},
      {"short 258", TypedBinarySerializer::ToBinary(std::int16_t{258}), "0A 01 02"},
      {"string ab", TypedBinarySerializer::ToBinary("ab"), "02 00 00 00 00 02 61 62"},
      {"StringUtf16 ab", TypedBinarySerializer::ToBinary(StringUtf16("ab")), "0F 00 00 00 00 04 61 00 62 00"},
      {"Vector2 (1, 2)", TypedBinarySerializer::ToBinary(Platform::Vector2{1, 2}),
       "0B 00 00 80 3F 00 00 00 40"},
      {"table a = 1", TypedBinarySerializer::ToBinary(&one),
       "03 00 00 00 00 01 05 02 00 00 00 00 01 61 06 00 00 00 00 01"},
      // The forms the table gives without worked examples.
      {"uint 7", TypedBinarySerializer::ToBinary(std::uint32_t{7}), "10 00 00 00 07"},
      {"byte 200", TypedBinarySerializer::ToBinary(std::uint8_t{200}), "09 C8"},
      {"Vector3 (0, 0, 1)", TypedBinarySerializer::ToBinary(Platform::Vector3{0, 0, 1}),
       "07 00 00 00 00 00 00 00 00 00 00 80 3F"},
      {"byte array", TypedBinarySerializer::ToBinary(std::span<const std::uint8_t>(Bytes{1, 2, 3})),
       "0C 03 01 02 03"},
      {"int array",
       TypedBinarySerializer::ToBinary(std::span<const std::int32_t>(std::vector<std::int32_t>{-1, 64})),
       "0D 02 C0 FF FF FF FF 40 40"},
      {"float array", TypedBinarySerializer::ToBinary(std::span<const float>(std::vector<float>{1.0f})),
       "0E 01 00 00 80 3F"},
      {"empty string", TypedBinarySerializer::ToBinary(""), "02 00 00 00 00 00"},
      {"null table", TypedBinarySerializer::ToBinary(static_cast<const ValueTable*>(nullptr)),
       "03 00 00 00 00 00"},
      {"null list", TypedBinarySerializer::ToBinary(static_cast<const ValueList*>(nullptr)),
       "04 00 00 00 00 00"},
      // Untyped forms: varints for ints and counts, the bodies alone otherwise.
      {"untyped int -1", TypedBinarySerializer::ToBinary(-1, false), "C0 FF FF FF FF"},
      {"untyped int 1", TypedBinarySerializer::ToBinary(1, false), "01"},
      {"untyped uint above the int range", TypedBinarySerializer::ToBinary(std::uint32_t{4294967295u}, false),
       "C0 FF FF FF FF"},
      {"untyped short", TypedBinarySerializer::ToBinary(std::int16_t{-2}, false), "FF FE"},
      {"untyped string ab", TypedBinarySerializer::ToBinary("ab", false), "02 61 62"},
      {"untyped table a = 1", TypedBinarySerializer::ToBinary(&one, false),
       "01 05 02 00 00 00 00 01 61 06 00 00 00 00 01"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Hex(c.bytes), c.hex);
  }
}

TEST_F(TypedBinaryTest, ContainersWriteTheirElementsTypedAndSkipNullTableValues) {
  // The count must cover the entries actually written, not those stored, or the reader would look
  // for entries that are not there. Here one stored entry gives a count of 0, and in the mixed
  // table below two stored entries give a count of 1.
  ValueTable onlyNull;
  onlyNull.Set("gone", Value());
  EXPECT_EQ(Hex(TypedBinarySerializer::ToBinary(&onlyNull)), "03 00 00 00 00 00");
  EXPECT_EQ(TypedBinarySerializer::ParseBinary(TypedBinarySerializer::ToBinary(&onlyNull))->Count(), 0u);

  // Inside the list the array keeps its own tag 0C and varint count 03, while the list's count is
  // a typed Int. The two count styles sit side by side in one form.
  ValueList holder{Value(Value::ByteArray{7, 8, 9})};
  EXPECT_EQ(Hex(TypedBinarySerializer::ToBinary(&holder)), "04 00 00 00 00 01 0C 03 07 08 09");

  ValueTable mixed;
  mixed.Set(1, Value());
  mixed.Set(2, std::uint8_t{5});
  EXPECT_EQ(Hex(TypedBinarySerializer::ToBinary(&mixed)), "03 00 00 00 00 01 05 00 00 00 00 02 06 09 05");
}

TEST_F(TypedBinaryTest, TextOutsideAsciiBecomesQuestionMarksButSurvivesAsUtf16) {
  // The count is of characters after replacement, not UTF-8 bytes: the text takes five bytes in
  // memory, but é becomes a single 3F and the count is 4.
  EXPECT_EQ(Hex(TypedBinarySerializer::ToBinary("caf\u00e9")), "02 00 00 00 00 04 63 61 66 3F");
  // The reader applies the same rule to incoming bytes: E9 is above the ASCII range and reads as a
  // question mark, while 41 stays "A".
  EXPECT_EQ(ReadBack(FromHex("02 00 00 00 00 02 E9 41")).AsString(), "?A");

  const std::string text = "\u00e9\u20ac\U0001F600";  // 1 + 1 + 2 UTF-16 units
  const Bytes bytes = TypedBinarySerializer::ToBinary(StringUtf16(text));
  // Four UTF-16 units of two bytes each make the count 8. The last character lies outside the
  // 16-bit range and takes a surrogate pair, which the full read below must join again.
  EXPECT_EQ(Hex(std::span(bytes).first(6)), "0F 00 00 00 00 08");
  const Value back = ReadBack(bytes);
  EXPECT_EQ(back.Kind(), EValueKind::StringUtf16);
  EXPECT_EQ(back.AsString(), text);
}

TEST_F(TypedBinaryTest, TextOfEveryLengthIsCopiedWholeAndCheckedForAsciiEverywhere) {
  // The writer copies texts in blocks from both ends: every length up to past a few blocks, plain,
  // and with one non-ASCII character at each position.
  for (std::size_t length = 0; length <= 70; ++length) {
    std::string plain(length, 'a');
    // Stepping by 7 visits all 26 letters before repeating, so neighbouring bytes differ and a
    // block copied to a wrong offset changes the result.
    for (std::size_t i = 0; i < length; ++i)
      plain[i] = static_cast<char>('a' + (i * 7) % 26);
    // Builds the form by hand: the string tag, the Int tag, then the count. Putting the size in
    // the last count byte alone works because lengths here stop at 70; lengths above 255 would
    // need the other count bytes too.
    const auto expected = [&](const std::string& ascii) {
      Bytes form = {0x02, 0x00, 0x00, 0x00, 0x00, static_cast<std::uint8_t>(ascii.size())};
      form.insert(form.end(), ascii.begin(), ascii.end());
      return form;
    };
    EXPECT_EQ(TypedBinarySerializer::ToBinary(plain), expected(plain)) << "length " << length;
    for (std::size_t at = 0; at < length; ++at) {
      std::string text = plain;
      // The text grows by one byte in memory, but the expected form keeps its length, since the
      // two bytes of é turn into one question mark. A writer that took its count from the UTF-8
      // size would fail here.
      text.replace(at, 1, "\u00e9");  // two bytes of UTF-8, one character
      std::string ascii = plain;
      ascii[at] = '?';
      EXPECT_EQ(TypedBinarySerializer::ToBinary(text), expected(ascii))
          << "length " << length << ", at " << at;
    }
  }
}

TEST_F(TypedBinaryTest, TableKeysOfEveryLengthAndTextAreWrittenAsTheirOwnForm) {
  // A table entry is the Key tag, the key's own form, the Value tag and the value's form, whatever
  // the key (plain or not, short or long, of either string kind or none) and the value.
  const auto entryForm = [](const Value& key, const Value& value) {
    // The fixed start is the table tag, a typed count of 1 and the Key tag 05. The key and value
    // are then written by separate calls, so the test holds the table writer to the same bytes as
    // the writer for single values.
    Bytes form = FromHex("03 00 00 00 00 01 05");
    const Bytes keyForm = TypedBinarySerializer::ToBinary(key);
    form.insert(form.end(), keyForm.begin(), keyForm.end());
    form.push_back(0x06);
    const Bytes valueForm = TypedBinarySerializer::ToBinary(value);
    form.insert(form.end(), valueForm.begin(), valueForm.end());
    return form;
  };
  // Starts with the keys the loop below does not produce: an Int and the two UTF-16 strings, one
  // with a character outside ASCII and one plain.
  std::vector<Value> keys = {Value(7), Value::StringUtf16("kéy"), Value::StringUtf16("key")};
  for (std::size_t length = 0; length <= 80; ++length) {
    std::string plain(length, 'a');
    for (std::size_t i = 0; i < length; ++i)
      plain[i] = static_cast<char>('a' + (i * 5) % 26);
    keys.emplace_back(plain);
    // Trying one position in seven keeps the number of key and value pairs manageable while still
    // moving the replaced character through the whole text. Length 0 adds just the plain empty
    // key.
    for (std::size_t at = 0; at < length; at += 7) {
      std::string text = plain;
      text.replace(at, 1, "é");
      keys.emplace_back(text);
    }
  }
  const Value values[] = {2.5f, -7, 0.1, std::int16_t{3}, "text", Value::NewList(ValueList{1, 2})};
  for (const Value& key : keys) {
    for (const Value& value : values) {
      SCOPED_TRACE(key.ToString() + " = " + value.ToString());
      ValueTable table;
      // A fresh table with a single entry keeps the expected bytes independent of the order in
      // which a table would write several entries.
      table.Set(key, value);
      EXPECT_EQ(TypedBinarySerializer::ToBinary(&table), entryForm(key, value));
    }
  }
}

// --- Every kind back with its kind ----------------------------------------------------------------------

TEST_F(TypedBinaryTest, EveryKindReadsBackWithItsKindNestedFreely) {
  // The inner table uses an Int, a vector and a float as keys, and its list mixes a byte, a short
  // and a UTF-16 string, so a reader that widened a small number or merged the string kinds would
  // be noticed.
  auto inner = std::make_shared<ValueTable>();
  inner->Set(7, Value::NewList(
                    ValueList{Value(std::uint8_t{1}), Value(std::int16_t{-300}), Value::StringUtf16("u")}));
  inner->Set(Platform::Vector2{1, 2}, "vector key");
  inner->Set(0.25f, Value(Value::FloatArray{0.5f, -1.0f}));

  ValueTable root;
  root.Set("int", std::int32_t{-123456});
  // This is the largest UInt that has a typed form; one more makes the writer throw.
  root.Set("uint", std::uint32_t{2147483647});
  root.Set("byte", std::uint8_t{255});
  root.Set("short", std::int16_t{-32768});
  root.Set("float", 3.5f);
  root.Set("double", 1e-300);
  root.Set("string", "plain");
  root.Set("utf16", Value::StringUtf16("wide"));
  root.Set("v2", Platform::Vector2{-1, 0.5f});
  root.Set("v3", Platform::Vector3{1, 2, 3});
  root.Set("bytes", Value(Value::ByteArray{0, 128, 255}));
  // Array elements are varints, so the values are spread over different sizes and signs: the
  // smallest Int, -1, 0 and 16384, which is 2 to the power 14.
  root.Set("ints", Value(Value::IntArray{std::numeric_limits<std::int32_t>::min(), -1, 0, 16384}));
  root.Set("floats", Value(Value::FloatArray{}));
  root.Set("inner", inner);
  root.Set("lists",
           Value::NewList(ValueList{Value::NewList(), Value::NewList(ValueList{Value::NewTable()})}));
  root.Set(std::uint8_t{9}, "byte key");

  const Bytes bytes = TypedBinarySerializer::ToBinary(&root);
  // This overload takes a whole document and returns the table itself, or null when the root is
  // something else, hence the ASSERT before the result is used.
  const auto back = TypedBinarySerializer::ParseBinary(bytes);
  ASSERT_NE(back, nullptr);
  EXPECT_TRUE(SameTree(Value(back), Value::NewTable(root)));
  EXPECT_TRUE(ConsoleTexts().empty());
}

// A per-type reader as a callable (the names are overloaded).
#define READER(name) [](auto&&... args) { return TypedBinarySerializer::name(args...); }

TEST_F(TypedBinaryTest, PerTypeReadersReadTheirOwnFormTypedAndUntyped) {
  // Writer and reader must be given the same flag: an untyped form has no tag, so the bytes alone
  // do not tell how they should be read.
  for (const bool typed : {true, false}) {
    SCOPED_TRACE(typed ? "typed" : "untyped");
    std::size_t index = 0;
    bool error = true;
    // Runs one reader over the whole of its data. The index is shared by reference between calls,
    // so it goes back to 0 each time; afterwards it must equal the data size, which catches a
    // reader that stops early or runs on.
    const auto read = [&](const Bytes& data, auto reader) {
      index = 0;
      auto value = reader(data, typed, index, error);
      EXPECT_FALSE(error);
      EXPECT_EQ(index, data.size());
      return value;
    };
    EXPECT_EQ(read(TypedBinarySerializer::ToBinary(-5, typed), READER(ParseBinaryInt)), -5);
    EXPECT_EQ(read(TypedBinarySerializer::ToBinary(std::uint32_t{9}, typed), READER(ParseBinaryUInt)), 9u);
    EXPECT_EQ(read(TypedBinarySerializer::ToBinary(std::int16_t{-2}, typed), READER(ParseBinaryShort)), -2);
    EXPECT_EQ(read(TypedBinarySerializer::ToBinary(std::uint8_t{3}, typed), READER(ParseBinaryByte)), 3);
    EXPECT_EQ(read(TypedBinarySerializer::ToBinary(2.5f, typed), READER(ParseBinaryFloat)), 2.5f);
    EXPECT_EQ(read(TypedBinarySerializer::ToBinary(-0.125, typed), READER(ParseBinaryDouble)), -0.125);
    EXPECT_EQ(read(TypedBinarySerializer::ToBinary("hi", typed), READER(ParseBinaryString)), "hi");
    EXPECT_EQ(
        read(TypedBinarySerializer::ToBinary(StringUtf16("\u00e9"), typed), READER(ParseBinaryStringUtf16)),
        StringUtf16("\u00e9"));
    // The expected vector is in parentheses because the preprocessor does not treat braces as
    // grouping and would split the macro argument at the commas.
    EXPECT_EQ(
        read(TypedBinarySerializer::ToBinary(Platform::Vector3{1, 2, 3}, typed), READER(ParseBinaryVector3)),
        (Platform::Vector3{1, 2, 3}));
    // The array readers return a pointer, because a refused tag gives null rather than an empty
    // array; hence the dereference before comparing.
    EXPECT_EQ(*read(TypedBinarySerializer::ToBinary(
                        std::span<const std::int32_t>(std::vector<std::int32_t>{1, -1}), typed),
                    READER(ParseBinaryIntArray)),
              (std::vector<std::int32_t>{1, -1}));
    ValueList list{1, "x"};
    EXPECT_TRUE(
        SameTree(Value(read(TypedBinarySerializer::ToBinary(&list, typed), READER(ParseBinaryArrayList))),
                 Value::NewList(list)));
  }
}

TEST_F(TypedBinaryTest, TemplatedReaderPicksTheReaderByType) {
  std::size_t index = 0;
  bool error = true;
  // An enumeration is read through the Int form, so the same bytes give EDoor::Open for one
  // template argument and 300 for another.
  const Bytes open = TypedBinarySerializer::ToBinary(300);
  EXPECT_EQ(TypedBinarySerializer::ParseBinaryTemplated<EDoor>(open, true, index, error), EDoor::Open);
  EXPECT_FALSE(error);
  index = 0;
  EXPECT_EQ(TypedBinarySerializer::ParseBinaryTemplated<std::int32_t>(open, true, index, error), 300);
  index = 0;
  const Bytes text = TypedBinarySerializer::ToBinary("t");
  EXPECT_EQ(TypedBinarySerializer::ParseBinaryTemplated<std::string>(text, true, index, error), "t");

  index = 0;
  // A type without a reader yields its default, logs one line and leaves the index where it was,
  // so the caller's position is not lost.
  EXPECT_FALSE(TypedBinarySerializer::ParseBinaryTemplated<bool>(open, true, index, error));
  EXPECT_EQ(index, 0u);
  EXPECT_THAT(ConsoleTexts(), ElementsAre(ErrorLine("ParseBinaryTemplated: unhandled type Boolean")));
}

// --- Failures that are logged ------------------------------------------------------------------------------

TEST_F(TypedBinaryTest, PerTypeReaderRefusesAnotherTagWithItsKindWordAndDefault) {
  using Reader = std::function<Value(const Bytes&, std::size_t&, bool&)>;
  // One row per reader: the word its error message uses, a call with a common signature, and the
  // value it returns on refusal. Scalars, strings and vectors fall back to zero or empty values,
  // the three arrays to Null, and tables and lists to empty containers.
  struct Case {
    const char* kind;
    Reader read;
    Value expected;  // the type's default, as a Value
  };
  // The readers return different types, so each result is turned into a Value to fit one
  // std::function type. Index and error are passed on by reference, so the test sees what the
  // reader did to them.
  const auto wrap = [](auto reader) {
    return [reader](const Bytes& data, std::size_t& index, bool& error) {
      return Value(reader(data, index, error));
    };
  };
  const auto text16 = [](const Bytes& d, std::size_t& i, bool& e) {
    return TypedBinarySerializer::ParseBinaryStringUtf16(d, i, e).ToValue();
  };
  const Case cases[] = {
      {"byte", wrap([](auto&... a) { return TypedBinarySerializer::ParseBinaryByte(a...); }),
       Value(std::uint8_t{0})},
      {"short", wrap([](auto&... a) { return TypedBinarySerializer::ParseBinaryShort(a...); }),
       Value(std::int16_t{0})},
      {"uint", wrap([](auto&... a) { return TypedBinarySerializer::ParseBinaryUInt(a...); }), Value(0u)},
      {"int", wrap([](auto&... a) { return TypedBinarySerializer::ParseBinaryInt(a...); }), Value(0)},
      {"float", wrap([](auto&... a) { return TypedBinarySerializer::ParseBinaryFloat(a...); }), Value(0.0f)},
      {"double", wrap([](auto&... a) { return TypedBinarySerializer::ParseBinaryDouble(a...); }), Value(0.0)},
      {"string", wrap([](auto&... a) { return TypedBinarySerializer::ParseBinaryString(a...); }), Value("")},
      {"StringUtf16", text16, Value::StringUtf16("")},
      {"Vector2", wrap([](auto&... a) { return TypedBinarySerializer::ParseBinaryVector2(a...); }),
       Value(Platform::Vector2{})},
      {"Vector3", wrap([](auto&... a) { return TypedBinarySerializer::ParseBinaryVector3(a...); }),
       Value(Platform::Vector3{})},
      {"ByteArray", wrap([](auto&... a) { return TypedBinarySerializer::ParseBinaryByteArray(a...); }),
       Value()},
      {"IntArray", wrap([](auto&... a) { return TypedBinarySerializer::ParseBinaryIntArray(a...); }),
       Value()},
      {"FloatArray", wrap([](auto&... a) { return TypedBinarySerializer::ParseBinaryFloatArray(a...); }),
       Value()},
      {"hashtable", wrap([](auto&... a) { return TypedBinarySerializer::ParseBinaryHashtable(a...); }),
       Value::NewTable()},
      {"arraylist", wrap([](auto&... a) { return TypedBinarySerializer::ParseBinaryArrayList(a...); }),
       Value::NewList()},
  };
  const Bytes data = FromHex("13 00 00 00 00");  // 19: no member, so its number is shown
  // Tag 05 does have a name, so the message says Key where the tag 19 above is shown as a number.
  const Bytes key = FromHex("05 00 00 00 00");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    Platform::Headless::ClearConsole();
    std::size_t index = 0;
    bool error = false;
    EXPECT_TRUE(SameTree(c.read(data, index, error), c.expected));
    EXPECT_TRUE(error);
    EXPECT_EQ(index, 1u);  // the tag is consumed
    // Reads again from the start with the second tag. The console is not cleared in between, so
    // the check below expects both lines in order.
    index = 0;
    c.read(key, index, error);
    EXPECT_THAT(
        ConsoleTexts(),
        ElementsAre(
            ErrorLine("Can't parse binary: " + std::string(c.kind) + " type was expected (got 19)"),
            ErrorLine("Can't parse binary: " + std::string(c.kind) + " type was expected (got Key)")));
  }
}

TEST_F(TypedBinaryTest, DispatcherRefusesMarkersAndUnknownTagsWithoutConsumingThem) {
  struct Case {
    const char* hex;
    const char* name;
  };
  // 05, 06 and 11 are known tags that cannot start a value and are reported by name. C8 has no
  // name, so its decimal number 200 is shown. Unlike the per-type readers, the dispatcher leaves
  // the index on the tag it refuses.
  const Case cases[] = {{"05", "Key"}, {"06", "Value"}, {"11", "Count"}, {"C8", "200"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Platform::Headless::ClearConsole();
    const Bytes data = FromHex(c.hex);
    std::size_t index = 0;
    bool error = false;
    EXPECT_TRUE(TypedBinarySerializer::ParseBinary(data, index, error).IsNull());
    EXPECT_TRUE(error);
    EXPECT_EQ(index, 0u);
    EXPECT_THAT(ConsoleTexts(), ElementsAre(ErrorLine(std::string("Unexpected type ") + c.name)));
  }
}

TEST_F(TypedBinaryTest, KindWithoutAFormIsMarkedAndTheReaderStopsThere) {
  // Only the first element has a form. The other three still count towards the 4 in the header,
  // and each is written as a lone Count tag, 11. A Null is therefore marked in a list, whereas a
  // table leaves out an entry whose value is Null.
  ValueList list{1, true, EDoor::Open, Value()};
  const Bytes bytes = TypedBinarySerializer::ToBinary(&list);
  EXPECT_EQ(Hex(bytes), "04 00 00 00 00 04 00 00 00 00 01 11 11 11");
  // Each line holds the value's text and its type name. Null has an empty text, which is why two
  // spaces precede the dash in the last line.
  EXPECT_THAT(ConsoleTexts(),
              ElementsAre("#####XX.XX - Error - object.ToBinary() - Unknown type: True - System.Boolean",
                          "#####XX.XX - Error - object.ToBinary() - Unknown type: Open - Tests.EDoor",
                          "#####XX.XX - Error - object.ToBinary() - Unknown type:  - <null>"));

  Platform::Headless::ClearConsole();
  std::size_t index = 0;
  bool error = false;
  // The reader gets the 1, then meets tag 11 in the second place. It stops there, so one line is
  // logged although three elements are marked.
  const auto back = TypedBinarySerializer::ParseBinaryArrayList(bytes, index, error);
  EXPECT_TRUE(error);
  EXPECT_EQ(back->Count(), 0u);  // a failing element empties the list
  EXPECT_THAT(ConsoleTexts(), ElementsAre(ErrorLine("Unexpected type Count")));
}

TEST_F(TypedBinaryTest, UIntAboveTheIntRangeHasNoTypedForm) {
  // 2147483648 is one past the largest Int. The limit belongs to the typed form: the untyped
  // varint takes 4294967295, as the worked examples show.
  EXPECT_THROW(TypedBinarySerializer::ToBinary(std::uint32_t{2147483648u}), std::overflow_error);
  EXPECT_EQ(Hex(TypedBinarySerializer::ToBinary(std::uint32_t{2147483647u})), "10 7F FF FF FF");

  // Inside a container the error reaches the caller and the output is left as it was.
  Bytes out{0xAA};
  // The first element is writable, so the failure comes after output may already have been
  // appended. The check on AA shows that such partial output is taken back.
  ValueList list{1, std::uint32_t{4000000000u}};
  EXPECT_THROW(TypedBinarySerializer::AppendBinary(out, Value::NewList(list)), std::overflow_error);
  EXPECT_EQ(Hex(out), "AA");
}

// Address space for `bytes` bytes that reads as zeros and takes no memory until it is read.
class ReservedSpace {
 public:
  explicit ReservedSpace(std::size_t bytes) : m_Size(bytes) {
    // The mapping is read-only and anonymous, and MAP_NORESERVE asks the system not to set swap
    // aside for it. That allows a span of several gigabytes without matching memory.
    m_Data = mmap(nullptr, bytes, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
  }
  ~ReservedSpace() {
    // mmap reports failure with MAP_FAILED, not with null, so that is the value to compare with
    // before unmapping.
    if (m_Data != MAP_FAILED) munmap(m_Data, m_Size);
  }
  // The object owns the mapping; a copy would unmap the same range a second time.
  ReservedSpace(const ReservedSpace&) = delete;
  ReservedSpace& operator=(const ReservedSpace&) = delete;
  bool Reserved() const noexcept { return m_Data != MAP_FAILED; }
  // The count is not checked against the reserved size, so callers must keep count times sizeof(T)
  // within it. The span must not outlive this object.
  template <class T>
  std::span<const T> Elements(std::size_t count) const {
    return {static_cast<const T*>(m_Data), count};
  }

 private:
  void* m_Data;
  std::size_t m_Size;
};

// An array of more than c_MaxCount elements would read back as an empty one (the reader takes the
// count as a 32-bit signed Int), so the writer refuses it as it refuses such a string or list.
TEST_F(TypedBinaryTest, AnArrayOfMoreElementsThanTheCountLimitIsRefused) {
  EXPECT_EQ(TypedBinarySerializer::c_MaxCount, std::size_t{2147483647});
  // One element past the limit is 2 to the power 31. Reserving for float, four bytes each, gives 8
  // GiB, which is also enough for the byte and Int spans of the same count.
  const std::size_t count = TypedBinarySerializer::c_MaxCount + 1;
  const ReservedSpace space(count * sizeof(float));
  if (!space.Reserved()) GTEST_SKIP() << "no address space for an array of 2^31 elements";
  // Refused before anything is written: the elements are never read.
  ASSERT_THROW(TypedBinarySerializer::ToBinary(space.Elements<std::uint8_t>(count)), std::length_error);
  // The ASSERT above ends the test if the first refusal does not come, so a writer that lost its
  // limit is not sent through these much longer copies as well.
  for (const bool typed : {true, false}) {
    SCOPED_TRACE(typed ? "typed" : "untyped");
    EXPECT_THROW(TypedBinarySerializer::ToBinary(space.Elements<std::uint8_t>(count), typed),
                 std::length_error);
    EXPECT_THROW(TypedBinarySerializer::ToBinary(space.Elements<std::int32_t>(count), typed),
                 std::length_error);
    EXPECT_THROW(TypedBinarySerializer::ToBinary(space.Elements<float>(count), typed), std::length_error);
  }
}

TEST_F(TypedBinaryTest, TableMarkersAndFailingEntries) {
  // entriesKept tells two kinds of failure apart. When a Key or Value marker is missing, the
  // entries read so far stay; when a key or value itself cannot be read, the table comes back
  // empty. In each case the error flag is set and one line is logged.
  struct Case {
    const char* name;
    const char* hex;
    std::size_t entriesKept;
    const char* line;
  };
  // Two entries announced; the first is 1 = 2 throughout.
  const Case cases[] = {
      {"missing key marker keeps the entries so far",
       "03 00 00 00 00 02 05 00 00 00 00 01 06 00 00 00 00 02 09 00 00 00 00", 1,
       "Can't parse binary: key type was expected (got Byte)"},
      {"missing value marker keeps the entries so far",
       "03 00 00 00 00 02 05 00 00 00 00 01 06 00 00 00 00 02 05 09 01 07 00 00 00 00", 1,
       "Can't parse binary: value type was expected (got Vector3)"},
      {"failing key empties the table",
       "03 00 00 00 00 02 05 00 00 00 00 01 06 00 00 00 00 02 05 06 00 00 00 00 00", 0,
       "Unexpected type Value"},
      {"failing value empties the table",
       "03 00 00 00 00 02 05 00 00 00 00 01 06 00 00 00 00 02 05 09 01 06 11 00 00 00", 0,
       "Unexpected type Count"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Platform::Headless::ClearConsole();
    const Bytes data = FromHex(c.hex);
    std::size_t index = 0;
    bool error = false;
    const auto table = TypedBinarySerializer::ParseBinaryHashtable(data, index, error);
    EXPECT_TRUE(error);
    EXPECT_EQ(table->Count(), c.entriesKept);
    EXPECT_THAT(ConsoleTexts(), ElementsAre(ErrorLine(c.line)));
  }

  // Key 1 appears twice, with byte values 1 and 2. A repeated key is reported by an exception
  // rather than through the error flag, so callers that look just at the flag must also expect a
  // throw.
  const Bytes repeated = FromHex("03 00 00 00 00 02 05 00 00 00 00 01 06 09 01 05 00 00 00 00 01 06 09 02");
  EXPECT_THROW(TypedBinarySerializer::ParseBinaryHashtable(repeated), std::invalid_argument);
}

TEST_F(TypedBinaryTest, CountsOfZeroOrLessGiveEmptyContainersAndEmptyDataReadsNothing) {
  // The counts are -1 and, for the table, 80 00 00 00, the smallest Int. The byte array further
  // down has -1 as a varint. A negative count is treated as zero and is not an error.
  EXPECT_EQ(TypedBinarySerializer::ParseBinaryArrayList(FromHex("04 FF FF FF FF"))->Count(), 0u);
  EXPECT_EQ(TypedBinarySerializer::ParseBinaryHashtable(FromHex("03 80 00 00 00"))->Count(), 0u);
  std::size_t index = 0;
  bool error = true;
  EXPECT_EQ(TypedBinarySerializer::ParseBinaryByteArray(FromHex("0C C0 FF FF FF FF"), index, error)->size(),
            0u);
  EXPECT_FALSE(error);

  // With no data there is not even a tag to read, yet this counts as an empty container: nothing
  // is consumed and the flag stays false.
  index = 0;
  EXPECT_EQ(TypedBinarySerializer::ParseBinaryHashtable(Bytes(), index, error)->Count(), 0u);
  EXPECT_EQ(TypedBinarySerializer::ParseBinaryArrayList(Bytes(), index, error)->Count(), 0u);
  EXPECT_EQ(index, 0u);
  EXPECT_FALSE(error);
}

TEST_F(TypedBinaryTest, RootMustBeATable) {
  ValueList list{1};
  // A well-formed list is refused with a single line naming its kind. The bare Value tag below
  // fails earlier, in the dispatcher, so it logs that error first and then a second line with
  // <null> as the base type.
  EXPECT_EQ(TypedBinarySerializer::ParseBinary(TypedBinarySerializer::ToBinary(&list)), nullptr);
  EXPECT_EQ(TypedBinarySerializer::ParseBinary(FromHex("06")), nullptr);
  EXPECT_THAT(ConsoleTexts(),
              ElementsAre(ErrorLine("Binary file error: base type is not Hashtable but ArrayList"),
                          ErrorLine("Unexpected type Value"),
                          ErrorLine("Binary file error: base type is not Hashtable but <null>")));
}

// --- Text helpers --------------------------------------------------------------------------------------

TEST(TypedBinaryTextTest, Base64WithPaddingAndNoLineBreaks) {
  struct Case {
    const char* bytes;
    const char* text;
  };
  // The lengths leave remainders of 0, 1 and 2 when divided by 3, which gives no padding, two
  // signs and one sign: "foob" has one byte left over and ends in "==".
  const Case cases[] = {{"", ""},        {"f", "Zg=="},        {"fo", "Zm8="},
                        {"foo", "Zm9v"}, {"foob", "Zm9vYg=="}, {"foobar", "Zm9vYmFy"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const std::string raw = c.bytes;
    const Bytes bytes(raw.begin(), raw.end());
    EXPECT_EQ(TypedBinarySerializer::ToBinaryString(bytes), c.text);
    EXPECT_EQ(TypedBinarySerializer::FromBinaryString(c.text), bytes);
  }
  // Covers each byte value, including zero, which the C strings above cannot hold. The 256 bytes
  // become 344 characters, long enough to show a line break if the writer wrapped its output.
  Bytes all(256);
  for (int i = 0; i < 256; ++i)
    all[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i);
  const std::string text = TypedBinarySerializer::ToBinaryString(all);
  EXPECT_EQ(text.find('\n'), std::string::npos);
  EXPECT_EQ(TypedBinarySerializer::FromBinaryString(text), all);
  // The writer puts in no line breaks, but the reader skips a CR LF between groups.
  EXPECT_EQ(TypedBinarySerializer::FromBinaryString("Zm9v\r\nYmFy"),
            TypedBinarySerializer::FromBinaryString("Zm9vYmFy"));
}

TEST(TypedBinaryTextTest, TextThatIsNotBase64IsRefused) {
  // The texts fail for different reasons: a length that is not a multiple of four ("Zg=", "Zm9v=",
  // "Zm9"), too much padding ("Z==="), a character outside the alphabet ("Zm9*"), and padding
  // before the end ("Zg==Zg==", "=Zm9").
  for (const char* text : {"Zg=", "Z===", "Zm9v=", "Zm9*", "Zg==Zg==", "Zm9", "=Zm9"}) {
    SCOPED_TRACE(text);
    EXPECT_THROW(TypedBinarySerializer::FromBinaryString(text), std::invalid_argument);
  }
}

// HasForm answers whether a write would need the Count tag anywhere; the write itself is the judge.
TEST_F(TypedBinaryTest, HasFormAgreesWithWhatTheWriterCanWrite) {
  // Buries a value two levels down, in a list inside a table, so HasForm has to search through
  // both container kinds to find it.
  const auto nested = [](Value inner) {
    return Value::NewTable(ValueTable{{"a", Value::NewList(ValueList{inner})}});
  };
  const struct {
    const char* name;
    Value value;
    bool hasForm;
  } cases[] = {
      {"int", 5, true},
      {"string", "text", true},
      {"vector", Platform::Vector3{1, 2, 3}, true},
      {"empty list", Value::NewList(), true},
      {"table with a Null value (skipped)", Value::NewTable(ValueTable{{"k", nullptr}}), true},
      {"nested ints", nested(7), true},
      {"bool", true, false},
      {"long", std::int64_t{1}, false},
      {"enumeration member", EDoor::Open, false},
      {"Null", nullptr, false},
      {"Null in a list", Value::NewList(ValueList{nullptr}), false},
      {"bool deep inside", nested(true), false},
      {"bool as a key", Value::NewTable(ValueTable{{true, 1}}), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(TypedBinarySerializer::HasForm(c.value), c.hasForm);
    Platform::Headless::ClearConsole();
    (void)TypedBinarySerializer::ToBinary(c.value);
    // Ties the two answers together: a kind added to the writer but not to HasForm, or the other
    // way round, fails here. The console is cleared just before the write so that lines from
    // earlier cases do not count.
    EXPECT_EQ(ConsoleTexts().empty(), c.hasForm) << "the writer logs exactly when a form is missing";
  }
  // Nesting deeper than the writer's limit has no form.
  Value deep = 1;
  // The condition is <=, so the value is wrapped c_MaxDepth + 1 times, and the innermost 1 would
  // have a form by itself. Depth is thus the sole reason for the refusal.
  for (int i = 0; i <= TypedBinarySerializer::c_MaxDepth; ++i)
    deep = Value::NewList(ValueList{deep});
  EXPECT_FALSE(TypedBinarySerializer::HasForm(deep));
}

}  // namespace
