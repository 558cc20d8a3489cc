// The language file reader: the files of the usual shape give exactly the texts the event reader gives
// (each Text element's first two attribute values, decoded, in document order), every other shape is
// declined, and a value is said to be padded only when it lies in the file with a window after it.

#include "toolkit/frame/text/LanguageFileReader.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "toolkit/data/serial/XmlEventReader.h"
#include "toolkit/frame/text/TextCleaner.h"

namespace {

using RQTools::LanguageFileReader;
using Texts = std::vector<std::pair<std::string, std::string>>;

// Entry i of texts and entry i of paddings come from the same call, as OnText appends to both. A
// test can thus match a flag to its text by position.
struct Collected final : LanguageFileReader::Sink {
  void OnText(std::string_view id, std::string_view text, bool padded) override {
    // Builds strings from the two views. A decoded value lies in the reader's buffer, so a stored
    // view would depend on what the reader does with that buffer next.
    texts.emplace_back(id, text);
    paddings.push_back(padded);
  }
  Texts texts;
  std::vector<bool> paddings;
};

// What the event reader hands the language table: the first two attributes of every Text element.
struct EventTexts final : RQTools::XmlEventHandler {
  void OnStartElement(std::string_view name, RQTools::XmlAttributes attributes) override {
    // The size is tested before attributes[1] is read, since a Text element may have one attribute
    // or none. The name must match in full, so "Textual" adds nothing.
    if (name == "Text" && attributes.size() >= 2) texts.emplace_back(attributes[0].Value, attributes[1].Value);
  }
  Texts texts;
};

// One file and whether the reader must take it. The expected texts are not written here: the test
// gets them by running the event reader on the same bytes, so a new case needs no list of texts.
struct ShapeCase {
  const char* name;
  const char* xml;
  bool taken;
};

class LanguageFileShapeTest : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(LanguageFileShapeTest, TakesTheUsualShapeWithTheEventReadersTextsAndDeclinesAnyOther) {
  const std::string xml = GetParam().xml;
  LanguageFileReader reader;
  Collected collected;
  // Stops the test on a wrong answer, so the comparison below runs just for a file that was both
  // expected to be taken and taken.
  ASSERT_EQ(reader.Read(xml, collected), GetParam().taken);
  // For a declined file the answer is the whole check. What the sink received before the decline
  // is left open: in "OtherEndName" a complete Text element stands before the wrong end tag.
  if (!GetParam().taken) return;
  EventTexts events;
  // Asserted because a failed parse could leave the list empty, and a reader that took the file
  // but gave no text would then agree with it.
  ASSERT_TRUE(RQTools::XmlEventReader::ReadWithParser(xml, events));
  // Compares number, order, ids and decoded texts at once. In "Entities", for example, both sides
  // must turn a&amp;b into a&b.
  EXPECT_EQ(collected.texts, events.texts);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Shapes, LanguageFileShapeTest, ::testing::Values(
    ShapeCase{"Usual", "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Texts>\n  <Text id=\"a\" value=\"Hello\"/>\n"
                       "  <Text id=\"b\" value=\"Bonjour !\"/>\n</Texts>\n", true},
    ShapeCase{"NoDeclaration", "<Texts><Text id=\"a\" value=\"x\"/></Texts>", true},
    ShapeCase{"ByteOrderMarkAndVersionOnly", "\xEF\xBB\xBF<?xml version='1.0'?><T><Text id='a' value='b'/></T>", true},
    ShapeCase{"UpperCaseEncodingAndStandalone",
              "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?><T><Text id=\"a\" value=\"b\"/></T>", true},
    ShapeCase{"SingleQuotesAroundDoubleOnes", "<T><Text id='a' value='say \"hi\"'/></T>", true},
    ShapeCase{"Entities", "<T><Text id=\"a&amp;b\" value=\"&lt;x&gt; &#233; &#x263A; &quot;q&apos;\"/></T>", true},
    ShapeCase{"TabsAndLineEndsInValues", "<T><Text id=\"a\tb\" value=\"c\td\ne\r\nf\rg\"/></T>", true},
    ShapeCase{"SpacesBetweenAttributes", "<T>\r\n<Text\n id=\"a\"\t\tvalue=\"b\"  />\n</T  >  \n", true},
    ShapeCase{"OtherAttributeNames", "<T><Text key=\"a\" text=\"b\"/></T>", true},
    ShapeCase{"EmptyValuesAndRoot", "<T><Text id=\"\" value=\"\"/></T>", true},
    ShapeCase{"NoText", "<Texts></Texts>", true},
    ShapeCase{"UnknownReference", "<T><Text id=\"a\" value=\"&nbsp; &\"/></T>", true},
    ShapeCase{"ControlByteKept", "<T><Text id=\"a\" value=\"x\x01y\"/></T>", true},
    ShapeCase{"Comment", "<T><!-- c --><Text id=\"a\" value=\"b\"/></T>", false},
    ShapeCase{"ProcessingInstruction", "<T><?pi x?><Text id=\"a\" value=\"b\"/></T>", false},
    ShapeCase{"CharacterData", "<T>x<Text id=\"a\" value=\"b\"/></T>", false},
    ShapeCase{"CData", "<T><![CDATA[x]]></T>", false},
    ShapeCase{"DocumentType", "<!DOCTYPE T><T><Text id=\"a\" value=\"b\"/></T>", false},
    ShapeCase{"OtherEncoding", "<?xml version=\"1.0\" encoding=\"latin-1\"?><T/>", false},
    ShapeCase{"NestedText", "<T><G><Text id=\"a\" value=\"b\"/></G></T>", false},
    ShapeCase{"OtherElement", "<T><Other id=\"a\" value=\"b\"/></T>", false},
    ShapeCase{"NameStartingWithText", "<T><Textual id=\"a\" value=\"b\"/></T>", false},
    ShapeCase{"TextWithContent", "<T><Text id=\"a\" value=\"b\">x</Text></T>", false},
    ShapeCase{"NoAttribute", "<T><Text /></T>", false},
    ShapeCase{"OneAttribute", "<T><Text id=\"a\"/></T>", false},
    ShapeCase{"ThreeAttributes", "<T><Text id=\"a\" value=\"b\" extra=\"c\"/></T>", false},
    ShapeCase{"TwiceTheSameName", "<T><Text id=\"a\" id=\"b\"/></T>", false},
    ShapeCase{"SpaceAroundEquals", "<T><Text id = \"a\" value=\"b\"/></T>", false},
    ShapeCase{"LessThanInValue", "<T><Text id=\"a\" value=\"x<y\"/></T>", false},
    ShapeCase{"UnclosedValue", "<T><Text id=\"a\" value=\"b/></T>", false},
    ShapeCase{"RootAttributes", "<T lang=\"fr\"><Text id=\"a\" value=\"b\"/></T>", false},
    ShapeCase{"EmptyRootElement", "<T/>", false},
    ShapeCase{"RootNamedText", "<Text id=\"a\" value=\"b\"/>", false},
    ShapeCase{"OtherEndName", "<T><Text id=\"a\" value=\"b\"/></U>", false},
    ShapeCase{"NoEnd", "<T><Text id=\"a\" value=\"b\"/>", false},
    ShapeCase{"BytesAfterTheRoot", "<T></T>x", false},
    ShapeCase{"Empty", "", false}),
    [](const ::testing::TestParamInfo<ShapeCase>& c) { return std::string(c.param.name); });
// clang-format on

TEST(LanguageFileReaderTest, ANulByteAnywhereIsDeclined) {
  // The lengths are given because a string built from the bare literal would end at its first NUL.
  // They count the NUL but not the literal's own terminator: <T></T> is 7 bytes, and 8 with the
  // NUL after it. Change a literal and its length must change too.
  for (const std::string& xml : {std::string("<T><Text id=\"a\" value=\"x\0y\"/></T>", 33),
                                std::string("<T><Text id=\"a\0\" value=\"b\"/></T>", 32),
                                std::string("<T>\0<Text id=\"a\" value=\"b\"/></T>", 32),
                                std::string("<T></T>\0", 8)}) {
    LanguageFileReader reader;
    Collected collected;
    EXPECT_FALSE(reader.Read(xml, collected)) << xml.size();
  }
}

// The input is built from c_InPlaceAfter, so the first value has at least that many bytes after it
// whatever the constant is. After the second value come just the 13 bytes of tail (quote, "/>",
// line end, "</Texts>", line end), so the expected false needs a window longer than 13.
TEST(LanguageFileReaderTest, AValueIsPaddedWhenAWindowOfTheFileFollowsIt) {
  const std::string tail = "\"/>\n</Texts>\n";
  // The first text has the second element after it; the second, the end tag only.
  const std::string second = "  <Text id=\"b\" value=\"" + std::string(RQTools::TextCleaner::c_InPlaceAfter, 'y');
  const std::string xml = "<Texts>\n  <Text id=\"a\" value=\"x\"/>\n" + second + tail;
  LanguageFileReader reader;
  Collected collected;
  ASSERT_TRUE(reader.Read(xml, collected));
  EXPECT_EQ(collected.paddings, (std::vector<bool>{true, false}));
  // A decoded text lies in the reader's buffer: never padded.
  Collected decoded;
  // The value starts with a reference, so it must be decoded. The 100 spaces after the element
  // leave room in the file, so a lack of room is not what makes the answer false. The input is a
  // temporary that ends with this statement, which is fine as Collected holds strings of its own.
  ASSERT_TRUE(reader.Read("<T><Text id=\"a\" value=\"&amp;" + std::string(100, 'z') + "\"/>" +
                              std::string(100, ' ') + "</T>",
                          decoded));
  EXPECT_EQ(decoded.paddings, (std::vector<bool>{false}));
}

}  // namespace
