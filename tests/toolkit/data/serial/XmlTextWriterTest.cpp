/*
 * Builds pugixml documents in memory, writes them with XmlTextWriter and compares the text, or
 * reads text back and inspects the resulting tree. Most expected texts are given in full, so a
 * change to a line break, an indent or an escape fails a test. The round trips feed the output of
 * Write into Read, which ties the two together: the indentation one adds must be gone after the
 * other.
 */
#include "toolkit/data/serial/XmlTextWriter.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace {

using RQTools::XmlTextWriter;

// The declaration names utf-16 although the tests hold the written text in a byte string and read
// UTF-8 under it, so Read must not take the encoding from here.
constexpr std::string_view c_Declaration = R"(<?xml version="1.0" encoding="utf-16"?>)";

// Adds no line break of its own. Each body brings a leading "\n", because the writer breaks the
// line before an element and leaves none at the end of the text.
std::string WithDeclaration(std::string_view body) {
  return std::string(c_Declaration) + std::string(body);
}

// Each level indents by two spaces, an element that holds only text stays on one line, and one
// without content becomes an empty tag. Double quotes are escaped in attribute values but not in
// text, while <, > and & are escaped in both.
TEST(XmlTextWriterTest, LaysOutElementsTextAndEmptyTags) {
  pugi::xml_document document;
  pugi::xml_node root = document.append_child("Root");
  pugi::xml_node item = root.append_child("Item");
  item.append_attribute("Type").set_value("a \"b\" <c> & d");
  item.append_attribute("N").set_value("1");
  item.text().set("x < y & z > \"w\"");
  pugi::xml_node empty = root.append_child("Empty");
  empty.append_attribute("Count").set_value("0");
  root.append_child("Bare");
  root.append_child("Group").append_child("Inner").text().set("t");

  EXPECT_EQ(XmlTextWriter::Write(document),
            WithDeclaration(
                "\n<Root>"
                "\n  <Item Type=\"a &quot;b&quot; &lt;c&gt; &amp; d\" N=\"1\">x &lt; y &amp; z &gt; \"w\""
                "</Item>"
                "\n  <Empty Count=\"0\" />"
                "\n  <Bare />"
                "\n  <Group>"
                "\n    <Inner>t</Inner>"
                "\n  </Group>"
                "\n</Root>"));
}

TEST(XmlTextWriterTest, ReplacesTheDocumentsOwnDeclarationAndSkipsWhatItDoesNotWrite) {
  pugi::xml_document document;
  // parse_full keeps the declaration, the document type and the instruction as nodes; with the
  // default flags they would not be in the tree and the test would prove nothing. The CDATA
  // content comes out as ordinary escaped text.
  ASSERT_TRUE(
      document.load_string("<?xml version=\"1.0\" encoding=\"utf-8\"?><!DOCTYPE r><?pi x?>"
                           "<r><![CDATA[a<b]]></r>",
                           pugi::parse_full));
  EXPECT_EQ(XmlTextWriter::Write(document), WithDeclaration("\n<r>a&lt;b</r>"));
}

TEST(XmlTextWriterTest, WritesAnEmptyDocumentAsTheDeclarationAlone) {
  pugi::xml_document document;
  EXPECT_EQ(XmlTextWriter::Write(document), std::string(c_Declaration));
  // Empty text is no content.
  document.append_child("A").text().set("");
  // Setting the text to "" still gives A a text child, so the writer has to look at the value and
  // not just at whether a child exists.
  EXPECT_EQ(XmlTextWriter::Write(document), WithDeclaration("\n<A />"));
}

// Text stays on its element's line only while it is the sole content. Here it has siblings, so it
// gets an indented line like them.
TEST(XmlTextWriterTest, PutsTextAndCommentsAmongElementsOnLinesOfTheirOwn) {
  pugi::xml_document document;
  pugi::xml_node root = document.append_child("R");
  root.append_child(pugi::node_pcdata).set_value("lead");
  root.append_child("E");
  root.append_child(pugi::node_comment).set_value(" note ");
  EXPECT_EQ(XmlTextWriter::Write(document), WithDeclaration("\n<R>\n  lead\n  <E />\n  <!-- note -->\n</R>"));
}

TEST(XmlTextWriterTest, WritesAndReadsBackAVeryDeepDocument) {
  constexpr int c_Depth = 5000;  // the indentation alone is 25 MB
  pugi::xml_document document;
  pugi::xml_node node = document;
  for (int i = 0; i < c_Depth; ++i)
    node = node.append_child("a");
  node.text().set("end");
  const std::string text = XmlTextWriter::Write(document);
  // The innermost of 5000 elements sits at level 4999, behind 9998 spaces. The leading "\n" makes
  // the count exact, since a longer run of spaces would otherwise match too.
  EXPECT_NE(text.find("\n" + std::string(2 * (c_Depth - 1), ' ') + "<a>end</a>\n"), std::string::npos);
  EXPECT_TRUE(text.ends_with("\n  </a>\n</a>"));
  pugi::xml_document read;
  ASSERT_TRUE(XmlTextWriter::Read(text, read));
  int depth = 0;
  // Follows the first child down and skips the final text node in the count. A declaration or
  // white-space node in first place would end the walk early, so the full depth also shows that
  // Read kept none there.
  for (pugi::xml_node n = read.first_child(); n; n = n.first_child())
    if (n.type() == pugi::node_element) ++depth;
  EXPECT_EQ(depth, c_Depth);
}

TEST(XmlTextWriterTest, ReadsItsOwnTextBackDroppingTheIndentation) {
  pugi::xml_document document;
  pugi::xml_node root = document.append_child("Root");
  root.append_child("Key").text().set("\"caf\\u00e9\" & <more>");
  root.append_child("Empty");
  const std::string text = XmlTextWriter::Write(document);

  pugi::xml_document read;
  ASSERT_TRUE(XmlTextWriter::Read(text, read));
  EXPECT_STREQ(read.child("Root").child("Key").text().get(), "\"caf\\u00e9\" & <more>");
  EXPECT_FALSE(read.child("Root").child("Empty").first_child());
  // Writing the tree that was read must give the same text. Indentation kept as text nodes would
  // be written out again and break the equality.
  EXPECT_EQ(XmlTextWriter::Write(read), text);
}

TEST(XmlTextWriterTest, ReadsUtf8TextDespiteTheUtf16Declaration) {
  pugi::xml_document document;
  ASSERT_TRUE(XmlTextWriter::Read(WithDeclaration("\n<a>\xC3\xA9</a>"), document));
  EXPECT_STREQ(document.child("a").text().get(), "\xC3\xA9");
}

TEST(XmlTextWriterTest, ReadsTextStoredAsUtf16) {
  const std::u16string text = u"\uFEFF<a>\u00e9</a>";
  // The view covers the string's storage as raw bytes in the machine's own byte order: 9 code
  // units with the byte-order mark, so 18 bytes. It borrows that storage, so text has to outlive
  // the call.
  const std::string_view bytes(reinterpret_cast<const char*>(text.data()), text.size() * sizeof(char16_t));
  pugi::xml_document document;
  ASSERT_TRUE(XmlTextWriter::Read(bytes, document));
  // The tree holds UTF-8 whatever the input was, so the single UTF-16 unit 00E9 comes back as the
  // two bytes C3 A9.
  EXPECT_STREQ(document.child("a").text().get(), "\xC3\xA9");
}

TEST(XmlTextWriterTest, ReportsTextThatDoesNotParse) {
  pugi::xml_document document;
  const pugi::xml_parse_result result = XmlTextWriter::Read("<a><b></a>", document);
  EXPECT_FALSE(result);
  // The end tag of a arrives while b is still open. Read passes on pugixml's own status, so
  // callers can tell the kind of failure.
  EXPECT_EQ(result.status, pugi::status_end_element_mismatch);
}

}  // namespace
