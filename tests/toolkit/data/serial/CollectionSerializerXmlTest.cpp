/*
 * Fixes the XML text that tables, typed collections and typed dictionaries are written as, and how
 * that text is read back. A write puts elements under a pugixml node, the text writer turns the
 * document into a string, and a read parses such a string and builds values from the Type
 * attributes or from the target's own types. A refused write must leave the document as it was.
 * Reads fail in two ways, an exception or a null result with a console line, so many tests compare
 * the full console text along with the values.
 */
#include "toolkit/data/serial/CollectionSerializer.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <list>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/content/ScriptTypes.h"
#include "platform/device/Console.h"
#include "platform/headless/Headless.h"
#include "platform/math/Color.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector.h"
#include "tests/support/FreshProcessTest.h"
#include "tests/toolkit/data/DataTestSupport.h"
#include "tests/toolkit/data/Tally.h"
#include "toolkit/core/base/NotImplementedError.h"
#include "toolkit/core/engine/Misc.h"
#include "toolkit/core/log/RQLog.h"
#include "toolkit/core/value/Value.h"
#include "toolkit/data/serial/StringSerializer.h"
#include "toolkit/data/serial/XmlTextWriter.h"

namespace CollectionTests {

// No member is 0, so a lost value cannot pass for a member. In the table form a member is stored
// as its number and comes back as a plain int.
RQ_ENUM(CollectionTests, EShade, int, Light = 3, Dark = 40)

// A table class of its own, as a change-tracking table would be.
class ScoreTable : public RQTools::ValueTable {
 public:
  // This name is what the writer puts in the Type attribute of a value holding such a table. The
  // class adds no behaviour to ValueTable.
  RQ_DYNAMIC_TYPE_NAME(CollectionTests, ScoreTable)
};

}  // namespace CollectionTests

namespace {

using CollectionTests::EShade;
using CollectionTests::ScoreTable;
using CollectionTests::Tally;
using Platform::Color;
using Platform::Quaternion;
using Platform::Vector2;
using Platform::Vector3;
using RQTest::SameTree;
using RQTools::CollectionSerializer;
using RQTools::CollectionSerializerError;
using RQTools::EValueKind;
using RQTools::Value;
using RQTools::ValueList;
using RQTools::ValueTable;
using RQTools::XmlKind;
using RQTools::XmlTextWriter;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// The first line of the documents that are compared whole. It names utf-16, although the text is
// held in byte strings here.
constexpr std::string_view c_Declaration = R"(<?xml version="1.0" encoding="utf-16"?>)";

// The helpers fall into two groups: some build the expected console lines, the others go between
// tables, XML text and hand-written elements.
class CollectionSerializerXmlTest : public RQTest::FreshProcessTest {
 protected:
  // The console text is compared in full, including the time, which these tests expect to read
  // 0.00.
  static std::string Line(const std::string& category, const std::string& message) {
    return "##### 0.00 - " + category + " - " + message;
  }
  // Uses the category "Errors", while MiscLine below uses "Error". The two are different texts and
  // cannot be swapped.
  static std::string Errors(const std::string& message) {
    return Line("Errors", "CollectionSerializer::Unserialized - " + message);
  }
  static std::string MiscLine(const std::string& tag) {
    return Line("Error", "CollectionSerializer::Unserialized type: " + tag +
                             " - Maybe you should consider using the Misc.TypeGetter delegate");
  }

  // The save file's document: a "SaveGame" root holding the table.
  static std::string SaveText(const ValueTable& table) {
    pugi::xml_document document;
    // The root is appended while the arguments are evaluated, so ToXML gets a node that already
    // belongs to the document.
    CollectionSerializer::ToXML(table, document, document.append_child("SaveGame"));
    return XmlTextWriter::Write(document);
  }

  // Reads a text as the save file does: parse, "SaveGame", then its "Hashtable".
  static std::shared_ptr<ValueTable> LoadText(std::string_view text) {
    // The document goes away on return, so the table handed back must hold its values without its
    // nodes.
    pugi::xml_document document;
    const pugi::xml_parse_result parsed = XmlTextWriter::Read(text, document);
    EXPECT_TRUE(parsed) << parsed.description();
    // If an element is missing, pugixml hands on an empty node instead of failing, so the
    // serializer itself gets to answer for it.
    return CollectionSerializer::HashtableFromXML(document.child("SaveGame").child("Hashtable"));
  }

  // A table in a "Hashtable" element written by hand: `pairs` is the inner XML.
  static std::string HandTable(std::string_view pairs) {
    // Writes no Count attribute, since the reader goes by the Pair elements. The inner text is
    // inserted unescaped, so callers must pass well-formed XML.
    return "<SaveGame><Hashtable>" + std::string(pairs) + "</Hashtable></SaveGame>";
  }
  static std::string Pair(std::string_view key, std::string_view value) {
    return "<Pair>" + std::string(key) + std::string(value) + "</Pair>";
  }
  static std::string Element(std::string_view name, std::string_view type, std::string_view text) {
    return "<" + std::string(name) + " Type=\"" + std::string(type) + "\">" + std::string(text) + "</" +
           std::string(name) + ">";
  }
  static std::string StringKey(std::string_view key) {
    // String values are stored inside double quotes, here as entities, and the type tag has two
    // spaces after its comma. Both belong to the format.
    return Element("Key", "System.String,  System", "&quot;" + std::string(key) + "&quot;");
  }

  // Lets a nested tree be written as nested braces; the entries are moved into a newly made table.
  static Value TableValue(ValueTable entries) { return Value::NewTable(std::move(entries)); }

  // The document's text after a write that must fail, to compare with the text before it.
  static std::string Text(const pugi::xml_document& document) { return XmlTextWriter::Write(document); }
};

// ---------------------------------------------------------------------------------------------
// Layout of the table form
// ---------------------------------------------------------------------------------------------

TEST_F(CollectionSerializerXmlTest, WritesTheSaveLayoutByteForByte) {
  ValueTable save;
  // One table inside another, which shows the wrapping: a nested table sits in its own Hashtable
  // element inside the Value that carries the tag.
  save.Add("FileRevision", TableValue({{"Rev", 0}, {"Value", 2}}));

  // The layout uses two spaces per level, a line feed before each element but no line break at the
  // end. Text stays on the line of its tag, and entries keep the order they were added in.
  const std::string expected = std::string(c_Declaration) +
                               "\n<SaveGame>"
                               "\n  <Hashtable Count=\"1\">"
                               "\n    <Pair>"
                               "\n      <Key Type=\"System.String,  System\">\"FileRevision\"</Key>"
                               "\n      <Value Type=\"System.Collections.Hashtable,  System\">"
                               "\n        <Hashtable Count=\"2\">"
                               "\n          <Pair>"
                               "\n            <Key Type=\"System.String,  System\">\"Rev\"</Key>"
                               "\n            <Value Type=\"System.Int32,  System\">0</Value>"
                               "\n          </Pair>"
                               "\n          <Pair>"
                               "\n            <Key Type=\"System.String,  System\">\"Value\"</Key>"
                               "\n            <Value Type=\"System.Int32,  System\">2</Value>"
                               "\n          </Pair>"
                               "\n        </Hashtable>"
                               "\n      </Value>"
                               "\n    </Pair>"
                               "\n  </Hashtable>"
                               "\n</SaveGame>";
  const std::string text = SaveText(save);
  EXPECT_EQ(text, expected);

  const auto loaded = LoadText(text);
  ASSERT_NE(loaded, nullptr);
  // The tree comparison covers kinds as well as contents, so an int that came back as a long would
  // be noticed.
  EXPECT_TRUE(SameTree(Value::NewTable(save), loaded));
  EXPECT_THAT(ConsoleTexts(), IsEmpty());
}

TEST_F(CollectionSerializerXmlTest, WritesAnEmptyTableAsOneClosedTag) {
  const std::string text = SaveText(ValueTable());
  // There is a space before the slash of the closed tag, and the count of zero is still written.
  EXPECT_EQ(text, std::string(c_Declaration) + "\n<SaveGame>\n  <Hashtable Count=\"0\" />\n</SaveGame>");
  const auto loaded = LoadText(text);
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(loaded->Count(), 0u);

  // Nested, at its own level, and read back as an empty table (not as Null).
  ValueTable outer;
  // A Value element with an empty table must stay distinct from one with nothing in it, because
  // the latter is refused on reading and gives null.
  outer.Add("empty", Value::NewTable());
  const std::string nested = SaveText(outer);
  EXPECT_THAT(nested, HasSubstr("\n      <Value Type=\"System.Collections.Hashtable,  System\">"
                                "\n        <Hashtable Count=\"0\" />"
                                "\n      </Value>"));
  EXPECT_TRUE(SameTree(Value::NewTable(outer), LoadText(nested)));
  EXPECT_THAT(ConsoleTexts(), IsEmpty());
}

TEST_F(CollectionSerializerXmlTest, EscapesMarkupInTextAndReadsItBack) {
  ValueTable table;
  // Needs two layers of escaping: the string form puts a backslash before an inner quote, then the
  // XML writer replaces the markup characters.
  table.Add("a<b", "x < y && z > \"w\"");
  const std::string text = SaveText(table);
  EXPECT_THAT(text, HasSubstr(">\"a&lt;b\"</Key>"));
  // The quotes keep their backslash but do not become entities, since they are harmless in element
  // text. Reading undoes the XML layer first and the backslashes second.
  EXPECT_THAT(text, HasSubstr(">\"x &lt; y &amp;&amp; z &gt; \\\"w\\\"\"</Value>"));
  EXPECT_TRUE(SameTree(Value::NewTable(table), LoadText(text)));
}

TEST_F(CollectionSerializerXmlTest, NestsTablesThreeDeepAndReadsThemBack) {
  ValueTable table;
  // With the outermost table there are four tables around the leaf. Each one adds three levels, so
  // the leaf's Value is at 4 * 3 = 12 and is indented by 24 spaces.
  table.Add("outer", TableValue({{"middle", TableValue({{"inner", TableValue({{"leaf", 1}})}})}, {"n", 2}}));
  const std::string text = SaveText(table);
  // SaveGame 0, then Hashtable / Pair / Value per table: the leaf's Value is at level 12.
  EXPECT_THAT(text,
              HasSubstr("\n" + std::string(24, ' ') + "<Value Type=\"System.Int32,  System\">1</Value>"));
  EXPECT_TRUE(SameTree(Value::NewTable(table), LoadText(text)));
}

TEST_F(CollectionSerializerXmlTest, KeepsTheTableOrderAndAcceptsAnyKeyKind) {
  ValueTable table;
  // A key gets a type tag just like a value, so the five keys can be of five kinds in one table.
  table.Add(7, "seven");
  table.Add("b", 1);
  table.Add(Vector2{1, 2}, true);
  table.Add(EShade::Dark, 3);
  table.Add(Value::NewTable(ValueTable{{"k", 1}}), "table as key");
  const auto loaded = LoadText(SaveText(table));
  ASSERT_NE(loaded, nullptr);
  // ASSERT, because the entries are then taken by position, which is also what proves that the
  // order was kept.
  ASSERT_EQ(loaded->Count(), 5u);
  EXPECT_TRUE(SameTree(loaded->EntryAt(0).key, 7));
  EXPECT_TRUE(SameTree(loaded->EntryAt(1).key, "b"));
  EXPECT_TRUE(SameTree(loaded->EntryAt(2).key, Vector2{1, 2}));
  EXPECT_TRUE(SameTree(loaded->EntryAt(3).key, 40));  // an enumeration member comes back as its number
  // The table used as key is a new object after reading, so it is compared by its contents.
  EXPECT_TRUE(SameTree(loaded->EntryAt(4).key, Value::NewTable(ValueTable{{"k", 1}})));
  EXPECT_TRUE(SameTree(loaded->EntryAt(4).value, "table as key"));
}

// ---------------------------------------------------------------------------------------------
// Every value kind
// ---------------------------------------------------------------------------------------------

TEST_F(CollectionSerializerXmlTest, RoundTripsEveryKindTheWriterWrites) {
  const float nanF = std::numeric_limits<float>::quiet_NaN();
  const float infF = std::numeric_limits<float>::infinity();
  // Keeps what is written apart from what is expected back, since the two differ for rounded
  // numbers, negative zero and enumeration members.
  struct Case {
    std::string name;
    Value value;
    std::string tag;
    std::string text;  // as the text writer writes it (escapes applied)
    Value readBack;
  };
  auto score = std::make_shared<ScoreTable>();
  score->Add("x", 1);
  const std::vector<Case> cases = {
      {"byte", std::uint8_t{200}, "System.Byte,  System", "200", std::uint8_t{200}},
      {"short", std::int16_t{-12}, "System.Int16,  System", "-12", std::int16_t{-12}},
      {"bool", true, "System.Boolean,  System", "True", true},
      {"uint", std::uint32_t{4000000000u}, "System.UInt32,  System", "4000000000",
       std::uint32_t{4000000000u}},
      {"int min", std::numeric_limits<std::int32_t>::min(), "System.Int32,  System", "-2147483648",
       std::numeric_limits<std::int32_t>::min()},
      {"long", std::int64_t{-9000000000}, "System.Int64,  System", "-9000000000", std::int64_t{-9000000000}},
      {"float", 0.25f, "System.Single,  System", "0.25", 0.25f},
      // Seven significant digits: the text is what comes back, not the float written.
      {"float third", 1.0f / 3.0f, "System.Single,  System", "0.3333333", 0.3333333f},
      {"float large", 12345678.0f, "System.Single,  System", "1.234568E+07", 12345680.0f},
      {"float tiny", 1e-5f, "System.Single,  System", "1E-05", 1e-5f},
      {"float negative zero", -0.0f, "System.Single,  System", "0", 0.0f},
      {"float nan", nanF, "System.Single,  System", "NaN", nanF},
      {"float infinity", -infF, "System.Single,  System", "-Infinity", -infF},
      {"double third", 1.0 / 3.0, "System.Double,  System", "0.333333333333333", 0.333333333333333},
      {"double small", 2.5e-300, "System.Double,  System", "2.5E-300", 2.5e-300},
      {"string", "say \"hi\" \\ \xC3\xA9 \xE6\xBC\xA2 \xF0\x9F\x98\x80", "System.String,  System",
       R"("say \"hi\" \\ \u00e9 \u6f22 \ud83d\ude00")",
       "say \"hi\" \\ \xC3\xA9 \xE6\xBC\xA2 \xF0\x9F\x98\x80"},
      {"empty string", "", "System.String,  System", R"("")", ""},
      {"utf16 string", Value::StringUtf16("h\xC3\xA9llo"), "RQTools.StringUtf16,  RQTools", R"("h\u00e9llo")",
       Value::StringUtf16("h\xC3\xA9llo")},
      {"vector2", Vector2{1.5f, -2.0f}, "Platform.Vector2,  Platform", "(1.5, -2)", Vector2{1.5f, -2.0f}},
      {"vector3", Vector3{0.0f, 1.0f, 0.1f}, "Platform.Vector3,  Platform", "(0, 1, 0.1)",
       Vector3{0, 1, 0.1f}},
      {"enum member", EShade::Dark, "CollectionTests.EShade,  CollectionTests", "40", 40},
      {"nested enum member", RQTools::RQLog::EColor::Red, "RQTools.RQLog.EColor,  RQTools", "2", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ValueTable table;
    table.Add("v", c.value);
    const std::string text = SaveText(table);
    // The tag and the text are matched together with the closing tag, so extra digits or trailing
    // characters would fail.
    EXPECT_THAT(text, HasSubstr("<Value Type=\"" + c.tag + "\">" + c.text + "</Value>"));
    const auto loaded = LoadText(text);
    ASSERT_NE(loaded, nullptr);
    // A plain float == would reject the NaN case even when it was read correctly, so the tree
    // comparison is used.
    EXPECT_TRUE(SameTree(loaded->Get("v"), c.readBack));
  }
  // Checked once after the loop: not one of the kinds may log on its way out or back.
  EXPECT_THAT(ConsoleTexts(), IsEmpty());
}

TEST_F(CollectionSerializerXmlTest, ReadsADerivedTableBackAsAPlainTable) {
  auto score = std::make_shared<ScoreTable>();
  score->Add("x", 1);
  ValueTable table;
  table.Add("score", score);
  const std::string text = SaveText(table);
  // The derived name is written, not the plain table's, so the text keeps a trace of the class
  // although the reader does not rebuild it.
  EXPECT_THAT(text, HasSubstr("<Value Type=\"CollectionTests.ScoreTable,  CollectionTests\">"));

  const auto loaded = LoadText(text);
  ASSERT_NE(loaded, nullptr);
  const ValueTable* read = loaded->Get("score").TryGetTable();
  ASSERT_NE(read, nullptr);
  // The dynamic name tells the actual class of the object that was made: a plain table in place of
  // a ScoreTable.
  EXPECT_EQ(read->DynamicFullTypeName(), "System.Collections.Hashtable");
  // The entries are copied into a new plain table because the comparison takes a shared pointer
  // and read is a bare one.
  EXPECT_TRUE(SameTree(Value(std::make_shared<ValueTable>(*read)), Value::NewTable(ValueTable{{"x", 1}})));
  EXPECT_THAT(ConsoleTexts(), IsEmpty());  // the unknown table tag is no failure
}

TEST_F(CollectionSerializerXmlTest, RefusesToWriteWhatHasNoTextAndLeavesTheDocumentAsItWas) {
  struct Case {
    std::string name;
    Value value;
  };
  // Some of these can be written in the binary form, for example ulong; here they are refused. A
  // list is refused too, though a nested table is not.
  const std::vector<Case> cases = {
      {"null", Value()},
      {"sbyte", std::int8_t{1}},
      {"ushort", std::uint16_t{1}},
      {"ulong", std::uint64_t{1}},
      {"char", u'x'},
      {"byte array", Value::ByteArray{1, 2}},
      {"int array", Value::IntArray{1, 2}},
      {"float array", Value::FloatArray{1.0f}},
      {"list", Value::NewList({1, 2})},
      {"callable", Value([] {})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    pugi::xml_document document;
    pugi::xml_node root = document.append_child("SaveGame");
    // An element that was there before the write. A rollback that emptied the whole root would
    // remove it and show up in the comparison.
    root.append_child("Before");
    const std::string before = Text(document);
    ValueTable table;
    table.Add("ok", 1);
    // The bad value comes second in a nested table, after good entries on both levels, so the
    // writer meets it when part of the work is already done.
    table.Add("nested", TableValue({{"first", 1}, {"bad", c.value}}));
    EXPECT_THROW(CollectionSerializer::ToXML(table, document, root), CollectionSerializerError);
    // The text has to be the same as before, so neither a half-built Hashtable nor an empty one
    // may be left under the root.
    EXPECT_EQ(Text(document), before);
  }
  EXPECT_THAT(ConsoleTexts(), IsEmpty());
}

TEST_F(CollectionSerializerXmlTest, RefusesNodesOutsideTheDocument) {
  pugi::xml_document document;
  pugi::xml_document other;
  const ValueTable table{{"a", 1}};
  EXPECT_THROW(CollectionSerializer::ToXML(table, document, pugi::xml_node()), CollectionSerializerError);
  // The node is valid but belongs to another document. The write is refused, and the last check
  // shows that nothing was added there.
  EXPECT_THROW(CollectionSerializer::ToXML(table, document, other.append_child("Root")),
               CollectionSerializerError);
  // A text node cannot hold child elements, so it is no place for a Hashtable even though it is in
  // the right document.
  pugi::xml_node text = document.append_child("Root").append_child(pugi::node_pcdata);
  EXPECT_THROW(CollectionSerializer::ToXML(table, document, text), CollectionSerializerError);
  EXPECT_FALSE(other.child("Root").first_child());
}

// ---------------------------------------------------------------------------------------------
// Nesting limits
// ---------------------------------------------------------------------------------------------

// A table holding a table ... `levels` deep (the outermost counts), the innermost holding 1.
std::shared_ptr<ValueTable> Chain(int levels) {
  auto inner = std::make_shared<ValueTable>(ValueTable{{"leaf", 1}});
  // Starts at 1 because the innermost table already counts as a level: Chain(1) skips the loop,
  // and Chain(3) wraps twice.
  for (int i = 1; i < levels; ++i) {
    auto outer = std::make_shared<ValueTable>();
    outer->Add("t", inner);
    // The outer table holds its own share of the inner one, so the pointer can move outwards
    // without losing it.
    inner = outer;
  }
  return inner;
}

TEST_F(CollectionSerializerXmlTest, WritesAndReadsTablesUpToTheDepthLimit) {
  // Exactly at the limit, which must work for both writing and reading.
  const auto deepest = Chain(CollectionSerializer::c_MaxDepth);
  const std::string text = SaveText(*deepest);
  EXPECT_TRUE(SameTree(Value(deepest), LoadText(text)));

  pugi::xml_document document;
  const pugi::xml_node root = document.append_child("SaveGame");
  EXPECT_THROW(CollectionSerializer::ToXML(*Chain(CollectionSerializer::c_MaxDepth + 1), document, root),
               CollectionSerializerError);
  // The failure occurs deep inside the tree, yet the outermost Hashtable must be gone as well.
  EXPECT_FALSE(root.first_child());

  // The same depth built as text: one level too deep fails the read instead of the stack.
  std::string open;
  std::string close;
  // The bound is inclusive, so c_MaxDepth + 1 tables are opened before the empty one goes inside.
  for (int i = 0; i <= CollectionSerializer::c_MaxDepth; ++i) {
    open +=
        R"(<Hashtable><Pair><Key Type="System.Int32,  System">1</Key><Value Type="System.Collections.Hashtable,  System">)";
    close = "</Value></Pair></Hashtable>" + close;
  }
  pugi::xml_document deep;
  // The parser has no trouble with this depth, so the refusal that follows comes from the table
  // reader's own limit.
  ASSERT_TRUE(XmlTextWriter::Read(open + "<Hashtable />" + close, deep));
  EXPECT_THROW(CollectionSerializer::HashtableFromXML(deep.first_child()), CollectionSerializerError);
}

TEST_F(CollectionSerializerXmlTest, RefusesATableThatHoldsItself) {
  auto table = std::make_shared<ValueTable>();
  // The table now holds a share of itself, so its reference count cannot reach zero until the
  // entry is taken out again at the end.
  table->Add("self", table);
  pugi::xml_document document;
  const pugi::xml_node root = document.append_child("SaveGame");
  // Following the entries has no end here, so the writer must stop by a rule of its own and take
  // back what it has written.
  EXPECT_THROW(CollectionSerializer::ToXML(*table, document, root), CollectionSerializerError);
  EXPECT_FALSE(root.first_child());
  table->Clear();  // break the cycle
}

// ---------------------------------------------------------------------------------------------
// Reading failures
// ---------------------------------------------------------------------------------------------

TEST_F(CollectionSerializerXmlTest, AValueWithoutTypeLogsAndFailsTheRead) {
  // The key is well formed, so the missing Type on the value is the one reason for the failure.
  const std::string text = HandTable(Pair(StringKey("a"), "<Value>1</Value>"));
  EXPECT_THROW(LoadText(text), CollectionSerializerError);
  // The line is logged before the exception leaves, and exactly once.
  EXPECT_THAT(ConsoleTexts(), ElementsAre(Errors("No type Attribute Found")));
  EXPECT_EQ(Platform::Headless::ConsoleEntries().at(0).Level, Platform::ELogLevel::Error);

  // A pair without its Value element fails the same way.
  Platform::Headless::ClearConsole();
  // Looking up a missing child gives pugixml's empty node, which has no attributes, so this ends
  // in the same message as a Value without a Type.
  EXPECT_THROW(LoadText(HandTable(Pair(StringKey("a"), ""))), CollectionSerializerError);
  EXPECT_THAT(ConsoleTexts(), ElementsAre(Errors("No type Attribute Found")));
}

TEST_F(CollectionSerializerXmlTest, AnUnknownTagLogsTheLookupAndFailsTheRead) {
  const std::string tag = "Game.Door,  Game";
  EXPECT_THROW(LoadText(HandTable(Pair(StringKey("a"), Element("Value", tag, "1")))),
               CollectionSerializerError);
  // Two lines in this order: the lookup reports that it found no type, then the reader reports
  // that the tag is unsupported and gives up. The full tag appears in both.
  EXPECT_THAT(ConsoleTexts(), ElementsAre(MiscLine(tag), Errors(tag + " is unsupported")));
  const auto entries = Platform::Headless::ConsoleEntries();
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[1].Level, Platform::ELogLevel::Error);
}

TEST_F(CollectionSerializerXmlTest, ATypeOnlyTheRegistryKnowsReadsAsNull) {
  // The hook answers with a registered type: the tag resolves, but nothing here can build it.
  std::string asked;
  // The hook is asked when a tag is not one of the built-in ones. Answering with a type the
  // registry has makes the lookup succeed under a different name than the one in the text.
  RQTools::Misc::SetTypeGetter([&asked](std::string_view name) {
    asked = std::string(name);
    return Platform::ScriptTypes::Find("Platform.Camera");
  });
  const auto loaded = LoadText(HandTable(Pair(StringKey("a"), Element("Value", "Old.Camera,  Game", "1"))));
  // The hook gets the whole tag, with the module part and both spaces, not just the type name.
  EXPECT_EQ(asked, "Old.Camera,  Game");
  ASSERT_NE(loaded, nullptr);
  // A type that was found but cannot be built gives null and a log line, and the rest of the table
  // is read. A tag that nobody knows, as in the test before, fails the whole read.
  EXPECT_TRUE(loaded->Get("a").IsNull());
  EXPECT_THAT(ConsoleTexts(),
              ElementsAre(Errors("Type Need to be Hardcoded, or need Constructor(void) : Platform.Camera")));
}

TEST_F(CollectionSerializerXmlTest, KindsWithoutAReaderReadAsNullWithTheirLine) {
  struct Case {
    std::string tag;
    std::string fullName;
  };
  // Color and Quaternion do have a text form and are read when the caller's collection names the
  // type. Reached by their tag in a table, they come back as null.
  const std::vector<Case> cases = {
      {"Platform.Color,  Platform", "Platform.Color"},
      {"Platform.Quaternion,  Platform", "Platform.Quaternion"},
      {"System.Action,  System", "System.Action"},
      {"System.Action`1,  System", "System.Action`1"},
      {"System.Object,  System", "System.Object"},  // the untyped kind names no kind to read
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tag);
    // Cleared in each round, because the check further down expects exactly one line.
    Platform::Headless::ClearConsole();
    const auto loaded = LoadText(HandTable(Pair(StringKey("a"), Element("Value", c.tag, "(1, 0, 0, 1)"))));
    ASSERT_NE(loaded, nullptr);
    EXPECT_TRUE(loaded->Get("a").IsNull());
    EXPECT_THAT(ConsoleTexts(),
                ElementsAre(Errors("Type Need to be Hardcoded, or need Constructor(void) : " + c.fullName)));
  }
  // As a key, the Null fails the read.
  Platform::Headless::ClearConsole();
  // The same element is harmless as a value but not as a key: an entry cannot be stored under
  // null.
  EXPECT_THROW(LoadText(HandTable(Pair(Element("Key", "Platform.Color,  Platform", "(1, 0, 0, 1)"),
                                       Element("Value", "System.Int32,  System", "1")))),
               CollectionSerializerError);
  // The line about the type is still logged once; the exception adds none.
  EXPECT_EQ(ConsoleTexts().size(), 1u);
}

TEST_F(CollectionSerializerXmlTest, KindsWithoutATextFormReadAsTheirEmptyInstance) {
  struct Case {
    std::string tag;
    Value expected;
  };
  // These tags stand for value kinds that can be made empty but not filled from text, so the 5 in
  // the element is ignored: a number becomes 0, an array or list has no items.
  const std::vector<Case> cases = {
      {"System.SByte,  System", std::int8_t{0}},
      {"System.UInt64,  System", std::uint64_t{0}},
      {"System.Int32[],  System", Value::IntArray{}},
      {"System.Collections.ArrayList,  System", Value::NewList()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tag);
    Platform::Headless::ClearConsole();
    const auto loaded = LoadText(HandTable(Pair(StringKey("a"), Element("Value", c.tag, "5"))));
    ASSERT_NE(loaded, nullptr);
    EXPECT_TRUE(SameTree(loaded->Get("a"), c.expected));
    const auto entries = Platform::Headless::ConsoleEntries();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].Text, Line("Errors", "Serializer::Unserialized - " +
                                                  std::string(c.expected.FullTypeName()) + " is undefined"));
    // A warning, not an error, since the read goes on and produces a value of the right kind.
    EXPECT_EQ(entries[0].Level, Platform::ELogLevel::Warning);
  }
}

TEST_F(CollectionSerializerXmlTest, RepeatedKeysFailTheRead) {
  // A complete pair, used twice in a row below so that the second one meets its own key.
  const std::string one = Pair(StringKey("a"), Element("Value", "System.Int32,  System", "1"));
  EXPECT_THROW(LoadText(HandTable(one + one)), CollectionSerializerError);
  // A String and a StringUtf16 key with the same text are the same key.
  const std::string utf16 = Pair(Element("Key", "RQTools.StringUtf16,  RQTools", "&quot;a&quot;"),
                                 Element("Value", "System.Int32,  System", "2"));
  // The two key kinds differ in tag but hold the same text, and the table treats them as equal.
  EXPECT_THROW(LoadText(HandTable(one + utf16)), CollectionSerializerError);
  // A repeated key is told by the exception alone, unlike a missing type, which also logs.
  EXPECT_THAT(ConsoleTexts(), IsEmpty());
}

TEST_F(CollectionSerializerXmlTest, TextTheStringSerializerCannotReadFailsTheRead) {
  // A Vector2 needs two numbers and gets one, and the escape has letters that are no hex digits.
  for (const std::string& value : {Element("Value", "Platform.Vector2,  Platform", "(3)"),
                                   Element("Value", "System.String,  System", R"("\uZZZZ")")}) {
    SCOPED_TRACE(value);
    EXPECT_THROW(LoadText(HandTable(Pair(StringKey("a"), value))), CollectionSerializerError);
  }
  // A bad number is the string serializer's failure: logged, read as 0, and the read goes on.
  const auto loaded =
      LoadText(HandTable(Pair(StringKey("a"), Element("Value", "System.Int32,  System", "x1"))));
  ASSERT_NE(loaded, nullptr);
  EXPECT_TRUE(SameTree(loaded->Get("a"), 0));
  // Just the bad number has left lines, one for the type and one for the text, so the two failures
  // in the loop above logged nothing.
  EXPECT_THAT(ConsoleTexts(), ElementsAre(Line("Error", "int is invalid, please check it's loading way"),
                                          Line("Error", "x1")));
}

TEST_F(CollectionSerializerXmlTest, RefusesANodeThatIsNoTable) {
  pugi::xml_document document;
  // An element with another name and no children is not taken for a table. The result is null with
  // a line, no exception.
  EXPECT_EQ(CollectionSerializer::HashtableFromXML(document.append_child("Other")), nullptr);
  // A missing element (no "Hashtable" under "SaveGame") is refused under the empty name.
  EXPECT_EQ(CollectionSerializer::HashtableFromXML(document.child("SaveGame").child("Hashtable")), nullptr);
  // The second line has two spaces after "Hastable" because the empty node's name is put in
  // between. The spelling is part of the text being compared.
  EXPECT_THAT(
      ConsoleTexts(),
      ElementsAre(Line("Error", "XMLNode read as Hastable Other is invalid, please check it's loading way"),
                  Line("Error", "XMLNode read as Hastable  is invalid, please check it's loading way")));

  // A table tag on a value without a nested table: that value is refused, the rest is read.
  Platform::Headless::ClearConsole();
  // The element's content is the text 1, so looking for a Hashtable inside finds nothing and the
  // message again has the empty name.
  const auto loaded = LoadText(
      HandTable(Pair(StringKey("a"), Element("Value", "System.Collections.Hashtable,  System", "1"))));
  ASSERT_NE(loaded, nullptr);
  EXPECT_TRUE(loaded->Get("a").IsNull());
  EXPECT_THAT(
      ConsoleTexts(),
      ElementsAre(Line("Error", "XMLNode read as Hastable  is invalid, please check it's loading way")));
}

TEST_F(CollectionSerializerXmlTest, ReadsANodeOfAnotherNameThatHasChildren) {
  pugi::xml_document document;
  ASSERT_TRUE(XmlTextWriter::Read(
      "<Entries>" + Pair(StringKey("a"), Element("Value", "System.Int32,  System", "1")) + "</Entries>",
      document));
  // The name is not checked once the element has children, so a table can be read from an element
  // the caller named differently.
  const auto loaded = CollectionSerializer::HashtableFromXML(document.child("Entries"));
  ASSERT_NE(loaded, nullptr);
  EXPECT_TRUE(SameTree(Value(loaded), Value::NewTable(ValueTable{{"a", 1}})));
}

// ---------------------------------------------------------------------------------------------
// XML from outside
// ---------------------------------------------------------------------------------------------

TEST_F(CollectionSerializerXmlTest, MalformedTextDoesNotParse) {
  // Covers empty input, elements left open, closing tags that do not match and text without a root
  // element. The parser must turn each down, since a reader working on half a document would
  // return half a table.
  for (const std::string_view text :
       {"", "<SaveGame><Hashtable Count=\"1\">", "<a></b>", "<a><b></a>", "text only"}) {
    pugi::xml_document document;
    EXPECT_FALSE(XmlTextWriter::Read(text, document)) << text;
  }
}

TEST_F(CollectionSerializerXmlTest, IgnoresCountAttributesWhitespaceAndComments) {
  const std::string pair = Pair(StringKey("a"), Element("Value", "System.Int32,  System", "1"));
  // Too large for an integer, negative, not a number, and plainly wrong: there is one pair in each
  // case. The entries are found by walking the elements, so the attribute has no say, not even the
  // 0.
  for (const std::string count : {"99999999999999999999999", "-1", "x", "0"}) {
    SCOPED_TRACE(count);
    // The comment and the line breaks sit where a hand-edited file would have them, between the
    // elements the reader looks for.
    const std::string text = "<SaveGame>\n  <!-- hand-edited -->\n  <Hashtable Count=\"" + count +
                             "\">\n    " + pair + "\n  </Hashtable>\n</SaveGame>";
    const auto loaded = LoadText(text);
    ASSERT_NE(loaded, nullptr);
    EXPECT_TRUE(SameTree(Value(loaded), Value::NewTable(ValueTable{{"a", 1}})));
  }
  EXPECT_THAT(ConsoleTexts(), IsEmpty());
}

TEST_F(CollectionSerializerXmlTest, ReadsDeepForeignNestingWithoutRecursingIntoIt) {
  // Deep elements that are no tables: the read fails at the first level, whatever lies below.
  std::string text;
  // Opening and closing tags are added in separate loops, which nests the elements 100000 deep
  // instead of placing them side by side.
  for (int i = 0; i < 100000; ++i)
    text += "<a>";
  for (int i = 0; i < 100000; ++i)
    text += "</a>";
  pugi::xml_document document;
  ASSERT_TRUE(XmlTextWriter::Read(text, document));
  // The outer element has a child, so it is not turned down as an empty one would be. That child
  // offers no key or value with a type, and the read throws there without going deeper.
  EXPECT_THROW(CollectionSerializer::HashtableFromXML(document.first_child()), CollectionSerializerError);
}

// ---------------------------------------------------------------------------------------------
// Tags and kinds
// ---------------------------------------------------------------------------------------------

TEST_F(CollectionSerializerXmlTest, NamesEveryKindWithItsFixedTagAndResolvesItBack) {
  struct Case {
    XmlKind kind;
    std::string tag;
  };
  // A tag is the full type name, a comma, two spaces and the module, which is the name up to its
  // first dot. Arrays keep their brackets, and an enumeration uses its own name and not that of
  // its number type.
  const std::vector<Case> cases = {
      {XmlKind::OfObject(), "System.Object,  System"},
      {XmlKind::OfValueKind(EValueKind::Bool), "System.Boolean,  System"},
      {XmlKind::OfValueKind(EValueKind::SByte), "System.SByte,  System"},
      {XmlKind::OfValueKind(EValueKind::Byte), "System.Byte,  System"},
      {XmlKind::OfValueKind(EValueKind::Short), "System.Int16,  System"},
      {XmlKind::OfValueKind(EValueKind::UShort), "System.UInt16,  System"},
      {XmlKind::OfValueKind(EValueKind::Int), "System.Int32,  System"},
      {XmlKind::OfValueKind(EValueKind::UInt), "System.UInt32,  System"},
      {XmlKind::OfValueKind(EValueKind::Long), "System.Int64,  System"},
      {XmlKind::OfValueKind(EValueKind::ULong), "System.UInt64,  System"},
      {XmlKind::OfValueKind(EValueKind::Float), "System.Single,  System"},
      {XmlKind::OfValueKind(EValueKind::Double), "System.Double,  System"},
      {XmlKind::OfValueKind(EValueKind::Char), "System.Char,  System"},
      {XmlKind::OfValueKind(EValueKind::String), "System.String,  System"},
      {XmlKind::OfValueKind(EValueKind::StringUtf16), "RQTools.StringUtf16,  RQTools"},
      {XmlKind::OfValueKind(EValueKind::Vector2), "Platform.Vector2,  Platform"},
      {XmlKind::OfValueKind(EValueKind::Vector3), "Platform.Vector3,  Platform"},
      {XmlKind::OfColor(), "Platform.Color,  Platform"},
      {XmlKind::OfQuaternion(), "Platform.Quaternion,  Platform"},
      {XmlKind::OfValueKind(EValueKind::ByteArray), "System.Byte[],  System"},
      {XmlKind::OfValueKind(EValueKind::IntArray), "System.Int32[],  System"},
      {XmlKind::OfValueKind(EValueKind::FloatArray), "System.Single[],  System"},
      {XmlKind::OfValueKind(EValueKind::List), "System.Collections.ArrayList,  System"},
      {XmlKind::OfValueKind(EValueKind::Table), "System.Collections.Hashtable,  System"},
      {XmlKind::OfValueKind(EValueKind::Action), "System.Action,  System"},
      {XmlKind::OfValueKind(EValueKind::Action1), "System.Action`1,  System"},
      {XmlKind::OfEnum(RQTools::EnumType::Of<EShade>()), "CollectionTests.EShade,  CollectionTests"},
      {XmlKind::OfEnum(RQTools::EnumType::Of<RQTools::EValueKind>()), "RQTools.EValueKind,  RQTools"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tag);
    // Checked in both directions: the kind gives the tag, and an element with that tag gives the
    // kind. A change to one side would make texts written earlier unreadable.
    EXPECT_EQ(CollectionSerializer::TypeName(c.kind), c.tag);
    pugi::xml_document document;
    pugi::xml_node element = document.append_child("Value");
    element.append_attribute("Type").set_value(c.tag.c_str());
    EXPECT_EQ(CollectionSerializer::GetValueType(element), c.kind);
  }
  // None of these tags may fall through to the lookup that logs a line, including the ones whose
  // values cannot be read.
  EXPECT_THAT(ConsoleTexts(), IsEmpty());
}

TEST_F(CollectionSerializerXmlTest, NamesContainersWithTheirModuleIdentity) {
  using E = XmlKind::EContainer;
  // This longer form has single spaces and a version, unlike the Type tags. The number after the
  // backquote is how many type arguments there are, 1 for a list and 2 for a dictionary.
  EXPECT_EQ(CollectionSerializer::GenericTypeName(XmlKind::OfContainer(E::List)),
            "System.Collections.Generic.List`1, System, Version=1.0.0.0");
  EXPECT_EQ(CollectionSerializer::GenericTypeName(XmlKind::OfContainer(E::Dictionary)),
            "System.Collections.Generic.Dictionary`2, System, Version=1.0.0.0");
  EXPECT_EQ(CollectionSerializer::GenericTypeName(XmlKind::OfContainer(E::SortedDictionary)),
            "System.Collections.Generic.SortedDictionary`2, System, Version=1.0.0.0");
  EXPECT_EQ(CollectionSerializer::GenericTypeName(XmlKind::OfValueKind(EValueKind::Int)),
            "System.Int32, System, Version=1.0.0.0");
}

TEST_F(CollectionSerializerXmlTest, GivesTheKindOfValuesAndItemTypes) {
  // Null has no type to write, which is why the result is optional and why the writers refuse it.
  EXPECT_EQ(XmlKind::Of(Value()), std::nullopt);
  EXPECT_EQ(XmlKind::Of(Value(EShade::Light)), XmlKind::OfEnum(RQTools::EnumType::Of<EShade>()));
  // A derived table keeps its name in the kind, so it differs from the plain table kind compared
  // two lines below.
  EXPECT_EQ(XmlKind::Of(Value(std::make_shared<ScoreTable>())),
            XmlKind::OfDerivedTable("CollectionTests.ScoreTable"));
  EXPECT_EQ(XmlKind::Of(Value::NewTable()), XmlKind::OfValueKind(EValueKind::Table));
  // A collection of Value has no single item type, so its kind is the untyped one. Items then have
  // to be told apart one by one.
  EXPECT_EQ(XmlKind::Of<Value>(), XmlKind::OfObject());
  EXPECT_EQ(XmlKind::Of<std::int64_t>(), XmlKind::OfValueKind(EValueKind::Long));
  EXPECT_EQ(XmlKind::Of<std::string>(), XmlKind::OfValueKind(EValueKind::String));
  EXPECT_EQ(XmlKind::Of<std::shared_ptr<ValueTable>>(), XmlKind::OfValueKind(EValueKind::Table));
  EXPECT_EQ(XmlKind::Of<Tally>(), XmlKind::OfNamed("CollectionTests.Tally"));
  EXPECT_EQ(XmlKind::OfNamed("DEZuri.Door").Module(), "DEZuri");
  // Null and Enum are refused because the kind alone says too little: null has no type, and an
  // enumeration needs to say which one. An EnumType that names none is refused for the same
  // reason.
  EXPECT_THROW(XmlKind::OfValueKind(EValueKind::Null), std::invalid_argument);
  EXPECT_THROW(XmlKind::OfValueKind(EValueKind::Enum), std::invalid_argument);
  EXPECT_THROW(XmlKind::OfEnum(RQTools::EnumType()), std::invalid_argument);
}

TEST_F(CollectionSerializerXmlTest, ParsesSingleElementsByKindAndByType) {
  pugi::xml_document document;
  ASSERT_TRUE(XmlTextWriter::Read(R"(<Element Type="System.Int64,  System">-5</Element>)", document));
  const pugi::xml_node element = document.first_child();
  // Without a kind the element's own tag decides, so the result is a long.
  EXPECT_TRUE(SameTree(CollectionSerializer::XMLParse(element), std::int64_t{-5}));
  // A kind passed in takes the place of the tag: the same text is read as a short here and as a
  // double next.
  EXPECT_TRUE(SameTree(CollectionSerializer::XMLParse(element, XmlKind::OfValueKind(EValueKind::Short)),
                       std::int16_t{-5}));
  EXPECT_TRUE(
      SameTree(CollectionSerializer::XMLParse(element, XmlKind::OfValueKind(EValueKind::Double)), -5.0));
  EXPECT_EQ(CollectionSerializer::XMLParse<std::int32_t>(element), -5);
  EXPECT_EQ(CollectionSerializer::XMLParse<std::int64_t>(element), -5);
  // EShade has no member with the number -5. The number is cast as it is, without a check against
  // the members.
  EXPECT_EQ(CollectionSerializer::XMLParse<EShade>(element), static_cast<EShade>(-5));
  EXPECT_THAT(ConsoleTexts(), IsEmpty());
}

TEST_F(CollectionSerializerXmlTest, WritesSinglePairsAndElements) {
  pugi::xml_document document;
  pugi::xml_node root = document.append_child("Root");
  // An entry of the table form carries tags on both its key and its value, without being asked to.
  CollectionSerializer::XMLWrite(ValueTable::Entry{"k", 1.5}, document, root);
  // By default a single value is written without a tag, so the reader has to know the type. The
  // next call sets the flag that adds it.
  CollectionSerializer::XMLWrite(std::int32_t{4}, document, root);
  CollectionSerializer::XMLWrite(std::int32_t{4}, document, root, true);
  // The two flags stand for key and value in that order, so here only the value gets a tag.
  CollectionSerializer::XMLWrite(std::string("k"), Color{1, 0.5f, 0, 1}, document, root, false, true);
  EXPECT_EQ(XmlTextWriter::Write(document),
            std::string(c_Declaration) +
                "\n<Root>"
                "\n  <Pair>"
                "\n    <Key Type=\"System.String,  System\">\"k\"</Key>"
                "\n    <Value Type=\"System.Double,  System\">1.5</Value>"
                "\n  </Pair>"
                "\n  <Element>4</Element>"
                "\n  <Element Type=\"System.Int32,  System\">4</Element>"
                "\n  <Pair>"
                "\n    <Key>\"k\"</Key>"
                "\n    <Value Type=\"Platform.Color,  Platform\">(1, 0.5, 0, 1)</Value>"
                "\n  </Pair>"
                "\n</Root>");
}

TEST_F(CollectionSerializerXmlTest, TheStringSerializerWritesTablesIntoTheDocument) {
  pugi::xml_document document;
  pugi::xml_node root = document.append_child("Root");
  // A plain value is returned as text and the document is left alone.
  EXPECT_EQ(RQTools::StringSerializer::SerializeS(Value(7), document, root), "7");
  EXPECT_FALSE(root.first_child());

  auto score = std::make_shared<ScoreTable>();
  score->Add("x", 1);
  // A table does not fit in the returned text, so it goes under the node as a Hashtable and the
  // result is empty. A caller must look at the node as well as the string.
  EXPECT_EQ(RQTools::StringSerializer::SerializeS(Value(score), document, root), "");
  const auto read = CollectionSerializer::HashtableFromXML(root.child("Hashtable"));
  ASSERT_NE(read, nullptr);
  EXPECT_TRUE(SameTree(Value(read), Value::NewTable(ValueTable{{"x", 1}})));

  // The exception differs from the one ToXML throws for the same value: this call goes straight to
  // the string serializer.
  EXPECT_THROW(RQTools::StringSerializer::SerializeS(Value(std::int8_t{1}), document, root),
               RQTools::NotImplementedError);
}

// ---------------------------------------------------------------------------------------------
// Typed collections
// ---------------------------------------------------------------------------------------------

template <class C>
C CollectionRoundTrip(const C& collection, bool inheritable) {
  // Goes through text and a second document, so the result depends on what was written and not on
  // nodes that are still in memory.
  pugi::xml_document document;
  CollectionSerializer::ToXML(collection, document, document.append_child("Root"), inheritable);
  pugi::xml_document read;
  EXPECT_TRUE(XmlTextWriter::Read(XmlTextWriter::Write(document), read));
  C result;
  // The flag must be the same as in the write: with it set, the reader demands a tag on each item.
  // The result starts empty because filling adds to what is there.
  CollectionSerializer::FillICollectionFromXML(read.child("Root").child("ICollection"), result, inheritable);
  return result;
}

TEST_F(CollectionSerializerXmlTest, WritesTheCollectionForm) {
  pugi::xml_document document;
  // Creates the Root; the next call looks it up again and puts its element after this one.
  CollectionSerializer::ToXML(std::vector<std::int32_t>{1, -2}, document, document.append_child("Root"),
                              false);
  // A std::list is named LinkedList in the text. The set flag shows up twice: as an attribute with
  // an empty value on the collection, and as a Type on the item.
  CollectionSerializer::ToXML(std::list<std::string>{"a"}, document, document.child("Root"), true);
  EXPECT_EQ(
      XmlTextWriter::Write(document),
      std::string(c_Declaration) +
          "\n<Root>"
          "\n  <ICollection ContainerType=\"System.Collections.Generic.List`1, System, Version=1.0.0.0\" "
          "Count=\"2\" Type=\"System.Int32,  System\">"
          "\n    <Element>1</Element>"
          "\n    <Element>-2</Element>"
          "\n  </ICollection>"
          "\n  <ICollection ContainerType=\"System.Collections.Generic.LinkedList`1, System, "
          "Version=1.0.0.0\" "
          "Count=\"1\" Type=\"System.String,  System\" InheritableStoredType=\"\">"
          "\n    <Element Type=\"System.String,  System\">\"a\"</Element>"
          "\n  </ICollection>"
          "\n</Root>");
}

TEST_F(CollectionSerializerXmlTest, RoundTripsTypedCollections) {
  // Both passes use the same data, so the presence of tags must make no difference to the values.
  for (const bool inheritable : {false, true}) {
    SCOPED_TRACE(inheritable ? "inheritable" : "plain");
    const std::vector<std::int32_t> ints{1, -2, 2147483647};
    EXPECT_EQ(CollectionRoundTrip(ints, inheritable), ints);
    const std::vector<std::string> strings{"", "a \"b\" <c>", "\xC3\xA9"};
    EXPECT_EQ(CollectionRoundTrip(strings, inheritable), strings);
    // Components above 1 and below 0 are included, so a reader that limits colours to the usual
    // range would be noticed.
    const std::vector<Color> colors{{1, 0.5f, 0, 1}, {0.25f, 0.125f, 2, -1}};
    const auto colorsRead = CollectionRoundTrip(colors, inheritable);
    ASSERT_EQ(colorsRead.size(), 2u);
    EXPECT_EQ(colorsRead[1].r, 0.25f);
    EXPECT_EQ(colorsRead[1].a, -1.0f);
    // The squares of these components add up to about 0.95, so a reader that normalized the
    // rotation would change them. Here the four components are stored, not angles as in the binary
    // form.
    const std::list<Quaternion> quaternions{{0.1f, 0.2f, 0.3f, 0.9f}};
    const auto quaternionsRead = CollectionRoundTrip(quaternions, inheritable);
    ASSERT_EQ(quaternionsRead.size(), 1u);
    EXPECT_EQ(quaternionsRead.front().w, 0.9f);
    EXPECT_EQ(quaternionsRead.front().x, 0.1f);
    EXPECT_EQ(quaternionsRead.front().z, 0.3f);
    const std::vector<EShade> shades{EShade::Dark, EShade::Light};
    EXPECT_EQ(CollectionRoundTrip(shades, inheritable), shades);
    // The first number needs more than 32 bits, and a set takes items by insert and has no
    // push_back.
    const std::set<std::int64_t> longs{-9000000000, 5};
    EXPECT_EQ(CollectionRoundTrip(longs, inheritable), longs);
    // Set equality ignores order, so the test does not rest on the order in which the items were
    // written.
    const std::unordered_set<std::string> names{"x", "y"};
    EXPECT_EQ(CollectionRoundTrip(names, inheritable), names);
    // The items of a vector<bool> are proxy objects and not real bool references, which generic
    // code has to cope with.
    const std::vector<bool> flags{true, false};
    EXPECT_EQ(CollectionRoundTrip(flags, inheritable), flags);
    const std::vector<Vector3> points{{1, 2, 3}};
    const auto pointsRead = CollectionRoundTrip(points, inheritable);
    ASSERT_EQ(pointsRead.size(), 1u);
    EXPECT_EQ(pointsRead[0].z, 3.0f);
    // A class that is known by its name and not by a value kind, so it takes a different path
    // through the serializer than the types above.
    const std::vector<Tally> tallies{Tally(3), Tally(-4)};
    EXPECT_EQ(CollectionRoundTrip(tallies, inheritable), tallies);
    const std::vector<std::shared_ptr<ValueTable>> tables{std::make_shared<ValueTable>(ValueTable{{"a", 1}})};
    const auto tablesRead = CollectionRoundTrip(tables, inheritable);
    ASSERT_EQ(tablesRead.size(), 1u);
    EXPECT_TRUE(SameTree(Value(tablesRead[0]), Value(tables[0])));
    // The items are of four kinds, and in the plain pass too each must come back as its own kind,
    // although the collection has no common type to go by.
    const std::vector<Value> mixed{1, "two", Vector2{3, 4}, Value::NewTable(ValueTable{{"n", 5}})};
    const auto mixedRead = CollectionRoundTrip(mixed, inheritable);
    ASSERT_EQ(mixedRead.size(), mixed.size());
    for (std::size_t i = 0; i < mixed.size(); ++i)
      EXPECT_TRUE(SameTree(mixedRead[i], mixed[i])) << i;
  }
  EXPECT_THAT(ConsoleTexts(), IsEmpty());
}

TEST_F(CollectionSerializerXmlTest, FillsAnExistingCollectionFromAWrappingNode) {
  pugi::xml_document document;
  // The collection is one level down and has no attributes at all. The typed target supplies the
  // item type, and the comment between the elements must not count as an item.
  ASSERT_TRUE(
      XmlTextWriter::Read("<Wrapper><ICollection><Element>1</Element><!-- skipped "
                          "--><Element>2</Element></ICollection></Wrapper>",
                          document));
  // Already holds an item, to show that filling adds at the end and does not clear first.
  std::vector<std::int32_t> values{9};
  CollectionSerializer::FillICollectionFromXML(document.child("Wrapper"), values);
  EXPECT_THAT(values, ElementsAre(9, 1, 2));

  // An Element with nothing but text is neither a collection nor a wrapper around one. It is
  // reported and the values stay as they are, without an exception.
  CollectionSerializer::FillICollectionFromXML(
      document.child("Wrapper").child("ICollection").child("Element"), values);
  EXPECT_THAT(values, ElementsAre(9, 1, 2));
  EXPECT_THAT(ConsoleTexts(),
              ElementsAre(Line(
                  "Error", "XMLNode read as ICollection Element is invalid, please check it's loading way")));
}

TEST_F(CollectionSerializerXmlTest, AFlaggedCollectionChecksEachItemsOwnTag) {
  pugi::xml_document document;
  // The first item fits the target and the second does not, so the fault comes after one item has
  // been added.
  ASSERT_TRUE(XmlTextWriter::Read(R"(<ICollection><Element Type="System.Int32,  System">1</Element>)"
                                  R"(<Element Type="System.String,  System">"x"</Element></ICollection>)",
                                  document));
  std::vector<std::int32_t> values;
  // With the flag set the tag is compared with the type of the target. A string in a collection of
  // ints ends the read instead of being converted.
  EXPECT_THROW(CollectionSerializer::FillICollectionFromXML(document.first_child(), values, true),
               CollectionSerializerError);
  EXPECT_THAT(values, ElementsAre(1));  // the items before the fault stay
  EXPECT_THAT(ConsoleTexts(), IsEmpty());

  pugi::xml_document untagged;
  ASSERT_TRUE(XmlTextWriter::Read("<ICollection><Element>1</Element></ICollection>", untagged));
  // An item without a tag is an error once the flag promises one, even though the same text reads
  // well without the flag.
  EXPECT_THROW(CollectionSerializer::FillICollectionFromXML(untagged.first_child(), values, true),
               CollectionSerializerError);
  EXPECT_THAT(ConsoleTexts(), ElementsAre(Errors("No type Attribute Found")));

  // A derived table's own tag is a table for a collection of tables.
  pugi::xml_document derived;
  // The tag names a class derived from the table, and the item is an empty Hashtable, which must
  // give an empty table and not a null pointer.
  ASSERT_TRUE(XmlTextWriter::Read(
      R"(<ICollection><Element Type="CollectionTests.ScoreTable,  CollectionTests"><Hashtable /></Element></ICollection>)",
      derived));
  std::vector<std::shared_ptr<ValueTable>> tables;
  CollectionSerializer::FillICollectionFromXML(derived.first_child(), tables, true);
  ASSERT_EQ(tables.size(), 1u);
  // ASSERT, because the pointer is used on the next line.
  ASSERT_NE(tables[0], nullptr);
  EXPECT_EQ(tables[0]->Count(), 0u);
}

TEST_F(CollectionSerializerXmlTest, RefusesToWriteACollectionItemWithoutText) {
  pugi::xml_document document;
  pugi::xml_node root = document.append_child("Root");
  // The null is the second item, so one Element has been dealt with when the writer refuses.
  EXPECT_THROW(CollectionSerializer::ToXML(std::vector<Value>{1, Value()}, document, root),
               CollectionSerializerError);
  // A null pointer to a table is treated like a null value: there is nothing to write and no tag
  // that would say so.
  EXPECT_THROW(CollectionSerializer::ToXML(std::vector<std::shared_ptr<ValueTable>>{nullptr}, document, root),
               CollectionSerializerError);
  // Neither attempt may leave an ICollection behind, not even one without items.
  EXPECT_FALSE(root.first_child());
}

// ---------------------------------------------------------------------------------------------
// Typed dictionaries
// ---------------------------------------------------------------------------------------------

template <class D>
D DictionaryRoundTrip(const D& dictionary, bool inheritableKey, bool inheritableValue) {
  pugi::xml_document document;
  // The two flags are separate, because a key and a value can each be tagged or not.
  CollectionSerializer::ToXML(dictionary, document, document.append_child("Root"), inheritableKey,
                              inheritableValue);
  pugi::xml_document read;
  EXPECT_TRUE(XmlTextWriter::Read(XmlTextWriter::Write(document), read));
  D result;
  // Passes the parent and not the IDictionary element, so the search one level down is covered
  // here. The collection helper passes the element itself.
  CollectionSerializer::FillIDictionaryFromXML(read.child("Root"), result, inheritableKey, inheritableValue);
  return result;
}

TEST_F(CollectionSerializerXmlTest, WritesTheDictionaryForm) {
  pugi::xml_document document;
  // A std::map is sorted by key, which fixes the order of the pairs in the text. It is named
  // SortedDictionary.
  const std::map<std::string, std::int32_t> scores{{"a", 1}, {"b", 2}};
  CollectionSerializer::ToXML(scores, document, document.append_child("Root"), false, true);
  // Just the value side is flagged, so there is an InheritableValueType attribute but none for the
  // key, and the keys have no Type.
  EXPECT_EQ(XmlTextWriter::Write(document),
            std::string(c_Declaration) +
                "\n<Root>"
                "\n  <IDictionary ContainerType=\"System.Collections.Generic.SortedDictionary`2, System, "
                "Version=1.0.0.0\" Count=\"2\" KeyType=\"System.String,  System\" ValueType=\"System.Int32,  "
                "System\" InheritableValueType=\"\">"
                "\n    <Pair>"
                "\n      <Key>\"a\"</Key>"
                "\n      <Value Type=\"System.Int32,  System\">1</Value>"
                "\n    </Pair>"
                "\n    <Pair>"
                "\n      <Key>\"b\"</Key>"
                "\n      <Value Type=\"System.Int32,  System\">2</Value>"
                "\n    </Pair>"
                "\n  </IDictionary>"
                "\n</Root>");
}

TEST_F(CollectionSerializerXmlTest, RoundTripsTypedDictionaries) {
  for (const bool inheritable : {false, true}) {
    SCOPED_TRACE(inheritable ? "inheritable" : "plain");
    const std::map<std::string, std::int32_t> scores{{"a", 1}, {"b \"q\"", -2}};
    EXPECT_EQ(DictionaryRoundTrip(scores, inheritable, inheritable), scores);
    const std::unordered_map<EShade, std::string> names{{EShade::Light, "light"}, {EShade::Dark, "dark"}};
    // One flag is turned round here and on the next dictionary, so the two mixed settings are
    // covered as well as the equal ones.
    EXPECT_EQ(DictionaryRoundTrip(names, inheritable, !inheritable), names);
    const std::map<std::int16_t, Quaternion> turns{{1, {0, 0, 0, 1}}};
    const auto turnsRead = DictionaryRoundTrip(turns, !inheritable, inheritable);
    ASSERT_EQ(turnsRead.size(), 1u);
    EXPECT_EQ(turnsRead.at(1).w, 1.0f);
    // Keys and values of differing kinds, which must keep their own kinds so that the lookups by
    // "k" and by 2 below find them.
    const std::unordered_map<Value, Value> loose{{"k", 1}, {2, Value::NewTable(ValueTable{{"n", true}})}};
    const auto looseRead = DictionaryRoundTrip(loose, inheritable, inheritable);
    ASSERT_EQ(looseRead.size(), 2u);
    EXPECT_TRUE(SameTree(looseRead.at("k"), 1));
    EXPECT_TRUE(SameTree(looseRead.at(2), loose.at(2)));
  }
  EXPECT_THAT(ConsoleTexts(), IsEmpty());
}

TEST_F(CollectionSerializerXmlTest, ADictionaryReadFailsOnARepeatedKey) {
  pugi::xml_document document;
  // No attributes are given, so the types come from the target map. The two values differ, which
  // shows which of the pairs was kept.
  ASSERT_TRUE(XmlTextWriter::Read(R"(<IDictionary><Pair><Key>1</Key><Value>"a"</Value></Pair>)"
                                  R"(<Pair><Key>1</Key><Value>"b"</Value></Pair></IDictionary>)",
                                  document));
  std::map<std::int32_t, std::string> values;
  EXPECT_THROW(CollectionSerializer::FillIDictionaryFromXML(document.first_child(), values),
               CollectionSerializerError);
  // The first pair stays and the repeated one does not overwrite it, so a caller that catches the
  // error has the pairs from before the fault.
  EXPECT_EQ(values, (std::map<std::int32_t, std::string>{{1, "a"}}));
  // A key the dictionary already holds is repeated too.
  std::map<std::int32_t, std::string> held{{1, "held"}};
  // Filling adds to the dictionary, so its earlier keys count as taken and its values are not
  // replaced.
  EXPECT_THROW(CollectionSerializer::FillIDictionaryFromXML(document.first_child(), held),
               CollectionSerializerError);
  EXPECT_EQ(held.at(1), "held");

  // So is a pair without its Key.
  pugi::xml_document keyless;
  // Without a Key element there is nothing to store the value under. Reading it as some default
  // key would hide the damage.
  ASSERT_TRUE(XmlTextWriter::Read(R"(<IDictionary><Pair><Value>"a"</Value></Pair></IDictionary>)", keyless));
  EXPECT_THROW(CollectionSerializer::FillIDictionaryFromXML(keyless.first_child(), values),
               CollectionSerializerError);
}

TEST_F(CollectionSerializerXmlTest, RefusesATableKeyInTheDictionaryForm) {
  pugi::xml_document document;
  pugi::xml_node root = document.append_child("Root");
  // The table form accepts a table as key, as an earlier test shows. The dictionary form does not,
  // even when its key type is the general Value.
  const std::unordered_map<Value, std::int32_t> byTable{{Value::NewTable(), 1}};
  EXPECT_THROW(CollectionSerializer::ToXML(byTable, document, root), CollectionSerializerError);
  EXPECT_FALSE(root.first_child());
}

TEST_F(CollectionSerializerXmlTest, ReadsAnyDictionaryIntoANewTable) {
  pugi::xml_document document;
  pugi::xml_node root = document.append_child("Root");
  CollectionSerializer::ToXML(std::unordered_map<std::string, Vector2>{{"p", {1, 2}}}, document, root);
  std::optional<XmlKind> keyKind;
  std::optional<XmlKind> valueKind;
  std::optional<XmlKind> containerKind;
  // The caller does not name types here: the kinds are taken from the attributes and handed back
  // through the three optionals, while the entries go into an untyped table.
  const auto table = CollectionSerializer::GetIDictionaryFromXML(root, keyKind, valueKind, containerKind);
  ASSERT_NE(table, nullptr);
  EXPECT_TRUE(SameTree(Value(table), Value::NewTable(ValueTable{{"p", Vector2{1, 2}}})));
  EXPECT_EQ(keyKind, XmlKind::OfValueKind(EValueKind::String));
  EXPECT_EQ(valueKind, XmlKind::OfValueKind(EValueKind::Vector2));
  EXPECT_EQ(containerKind, XmlKind::OfContainer(XmlKind::EContainer::Dictionary));

  // Flagged sides are read by each item's own tag.
  pugi::xml_document flagged;
  // The written types are ints on both sides, but both sides are flagged as possibly holding other
  // types.
  CollectionSerializer::ToXML(std::map<std::int32_t, std::int32_t>{{1, 2}}, flagged,
                              flagged.append_child("Root"), true, true);
  // The container kind may be left out when the caller has no use for it.
  const auto flaggedTable =
      CollectionSerializer::GetIDictionaryFromXML(flagged.first_child(), keyKind, valueKind);
  ASSERT_NE(flaggedTable, nullptr);
  EXPECT_TRUE(SameTree(Value(flaggedTable), Value::NewTable(ValueTable{{1, 2}})));
  // For a flagged side the untyped kind is reported and not the declared int, since the items
  // decide for themselves. The entries are still ints, as the tree check above shows.
  EXPECT_EQ(keyKind, XmlKind::OfObject());
  EXPECT_EQ(valueKind, XmlKind::OfObject());
  EXPECT_THAT(ConsoleTexts(), IsEmpty());
}

TEST_F(CollectionSerializerXmlTest, ADictionaryWithoutUsableAttributesReadsAsNull) {
  const std::string list = "System.Collections.Generic.List`1, System, Version=1.0.0.0";
  const std::string dictionary = "System.Collections.Generic.Dictionary`2, System, Version=1.0.0.0";
  struct Case {
    std::string name;
    std::string xml;
    std::vector<std::string> lines;
  };
  // The cases follow the order of the checks: first the element, then the container, then the key
  // and value types. An IDictionary without children gets past the first check by its name. When
  // one side is unknown, the message names both tags.
  const std::vector<Case> cases = {
      {"no child",
       "<Empty />",
       {Line("Error", "XMLNode read as IDictionary Empty is invalid, please check it's loading way")}},
      {"no container",
       R"(<IDictionary KeyType="System.Int32,  System" ValueType="System.Int32,  System" />)",
       {Errors("No type Configuration Found")}},
      {"unknown container",
       R"(<IDictionary ContainerType="Game.Map`2, Game" KeyType="System.Int32,  System" ValueType="System.Int32,  System" />)",
       {MiscLine("Game.Map`2, Game"), Errors("No type Found corresponding to IDictionary")}},
      {"no dictionary",
       "<IDictionary ContainerType=\"" + list +
           R"(" KeyType="System.Int32,  System" ValueType="System.Int32,  System" />)",
       {Errors("No type Found corresponding to IDictionary")}},
      {"no key type",
       "<IDictionary ContainerType=\"" + dictionary + R"(" ValueType="System.Int32,  System" />)",
       {Errors("No type Attribute Found")}},
      {"unknown value type",
       "<IDictionary ContainerType=\"" + dictionary +
           R"(" KeyType="System.Int32,  System" ValueType="Game.Door,  Game" />)",
       {MiscLine("Game.Door,  Game"), Errors("System.Int32,  System or Game.Door,  Game is unsupported")}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Platform::Headless::ClearConsole();
    pugi::xml_document document;
    ASSERT_TRUE(XmlTextWriter::Read(c.xml, document));
    // The optionals start with a kind in them, so the checks below can tell that a failed read
    // clears them instead of leaving what was there.
    std::optional<XmlKind> keyKind = XmlKind::OfObject();
    std::optional<XmlKind> valueKind = XmlKind::OfObject();
    std::optional<XmlKind> containerKind = XmlKind::OfObject();
    EXPECT_EQ(CollectionSerializer::GetIDictionaryFromXML(document.first_child(), keyKind, valueKind,
                                                          containerKind),
              nullptr);
    EXPECT_EQ(keyKind, std::nullopt);
    EXPECT_EQ(valueKind, std::nullopt);
    EXPECT_EQ(containerKind, std::nullopt);
    // Compares number, order and text of the lines at once. The failure is told by null and these
    // lines, without an exception.
    EXPECT_EQ(ConsoleTexts(), c.lines);
  }
}

}  // namespace
