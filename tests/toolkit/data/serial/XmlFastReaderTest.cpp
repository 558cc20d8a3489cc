// The one-pass XML reader against pugixml's path: on every text it reads it raises exactly the parser's
// events, every view followed by a NUL byte; every text it declines it leaves to the parser without an
// event, and the reader's result for a malformed one is the parser's failure.

#include "toolkit/data/serial/XmlFastReader.h"

#include <gmock/gmock.h>

#include <string>
#include <string_view>
#include <vector>

#include "tests/toolkit/data/serial/XmlEventRecorder.h"
#include "toolkit/data/serial/XmlEventReader.h"

namespace {

using RQTools::XmlAttributes;
using RQTools::XmlEventReader;
using RQTools::XmlFastReader;

using Recorder = XmlEventRecorder;

// Each text must be one that the one-pass reader accepts itself. A text it hands over to the
// parser belongs in DeclineCase, because the tests here assert that its Read returns true.
struct ReadCase {
  std::string_view name;
  std::string_view text;
  std::vector<std::string> events;  // between "start" and "end"
};

class XmlFastReaderReadsTest : public ::testing::TestWithParam<ReadCase> {};

// Each text is checked twice: the two readers must agree with each other, and the one-pass reader
// must match the list written by hand. Agreement alone would miss a mistake that both share. The
// recorder adds "(no NUL)" to a view without its terminator, so a match with the list also proves
// that each recorded view has one.
TEST_P(XmlFastReaderReadsTest, RaisesTheParsersEvents) {
  const ReadCase& c = GetParam();
  Recorder fast;
  ASSERT_TRUE(XmlFastReader::Read(c.text, fast));
  Recorder parser;
  ASSERT_TRUE(XmlEventReader::ReadWithParser(c.text, parser));
  EXPECT_EQ(fast.events, parser.events);
  std::vector<std::string> expected = {"start"};
  expected.insert(expected.end(), c.events.begin(), c.events.end());
  expected.push_back("end");
  EXPECT_EQ(fast.events, expected);
}

// Checks, on every view of every event, what ViewsPadded() promises while it holds: a readable ASCII byte
// before the view, its NUL byte and padding readable after it (the sanitizers catch a read past it).
class PaddingChecker : public RQTools::XmlEventHandler {
 public:
  // Faults are collected as text and not asserted on the spot, so a failing case lists each bad
  // view together with its content.
  std::vector<std::string> faults;
  int views = 0;
  // Counts the views that came while the promise was off. The test expects 0 on the one-pass path
  // and the same number as views on the parser's path.
  int unpadded = 0;

  void OnStartElement(std::string_view name, XmlAttributes attributes) override {
    Check(name);
    for (const auto& a : attributes) {
      Check(a.Name);
      Check(a.Value);
    }
  }
  void OnEndElement(std::string_view name) override { Check(name); }
  void OnProcessingInstruction(std::string_view target, std::string_view data) override {
    Check(target);
    Check(data);
  }
  void OnChars(std::string_view text) override { Check(text); }

 private:
  // The bytes outside a view may be touched only while ViewsPadded() holds. Without that promise
  // data()[-1] could lie before the buffer, so an unpadded view is counted and left before any
  // such read.
  void Check(std::string_view view) {
    ++views;
    if (!ViewsPadded()) {
      ++unpadded;
      return;
    }
    // The cast matters where plain char is signed: a UTF-8 byte such as 0xC3 would then be
    // negative and pass as below 0x80.
    const auto before = static_cast<unsigned char>(view.data()[-1]);
    if (before >= 0x80) faults.push_back("byte before [" + std::string(view) + "]");
    if (view.data()[view.size()] != '\0') faults.push_back("no NUL after [" + std::string(view) + "]");
    // Reads the last of the c_ViewPadding bytes that start with the NUL at index size(); with a
    // padding of 16, a 3-byte view would be read at index 18. The volatile target keeps the
    // compiler from dropping a read whose value is not used, so a sanitizer can see it. The value
    // itself does not matter, and the padding bytes in between are not checked.
    volatile char last = view.data()[view.size() + c_ViewPadding - 1];
    (void)last;
  }
};

// The same texts run through both paths, since a handler may use the padding for block reads only
// when the flag says so.
TEST_P(XmlFastReaderReadsTest, EveryViewIsPaddedOnlyOnTheOnePassPath) {
  PaddingChecker fast;
  ASSERT_TRUE(XmlFastReader::Read(GetParam().text, fast));
  EXPECT_THAT(fast.faults, ::testing::IsEmpty());
  EXPECT_EQ(fast.unpadded, 0);
  // The flag must be off again once Read has returned. A handler object used next with the parser
  // would otherwise read past views that have no padding.
  EXPECT_FALSE(fast.ViewsPadded());
  // A fresh checker starts its counts at zero, so the views of the first run cannot blur the
  // comparison below.
  PaddingChecker parser;
  ASSERT_TRUE(XmlEventReader::ReadWithParser(GetParam().text, parser));
  // Each view from the parser must be reported as unpadded. The equality is not met by two zeros,
  // because each text has at least one element and so at least two names to check.
  EXPECT_EQ(parser.unpadded, parser.views);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Texts, XmlFastReaderReadsTest, ::testing::Values(
    ReadCase{"Entities", "<a v='&lt;&gt;&amp;&apos;&quot;'>&lt;&gt;&amp;&apos;&quot;</a>",
             {"<a v=[<>&'\"]>", "'<>&'\"'", "</a>"}},
    ReadCase{"CharacterReferences", "<a v='&#65;&#x42;&#X43;&#xe9;&#x263A;&#x1F600;'>&#233;&#10;</a>",
             {"<a v=[AB&#X43;\u00e9\u263A\U0001F600]>", "'\u00e9\n'", "</a>"}},
    ReadCase{"InvalidReferences",
             "<a v='&#0; &#x110000; &#99999999999; &#; &#x; &#12 &foo; & &amp'>&#0;&#x;&bar;</a>",
             {"<a v=[\uFFFD \uFFFD \uFFFD &#; &#x; &#12 &foo; & &amp]>", "'\uFFFD&#x;&bar;'", "</a>"}},
    ReadCase{"LineEnds", "<a v='x\r\ny\rz\nw'>l1\r\nl2\rl3\n\r\n</a>",
             {"<a v=[x y z w]>", "'l1\nl2\nl3\n\n'", "</a>"}},
    ReadCase{"TabsInAttributes", "<a v=\"\tx\t\ty\t\"\tw='\r\n'>\tt\t</a>",
             {"<a v=[ x  y ] w=[ ]>", "'\tt\t'", "</a>"}},
    ReadCase{"BothQuoteKinds", "<a d=\"it's\" s='say \"hi\"' e=\"\" f=''/>",
             {"<a d=[it's] s=[say \"hi\"] e=[] f=[]>", "</a>"}},
    ReadCase{"SpacesAroundEquals", "<a  x = \"1\"\n\ty\t=\t'2' ></a >",
             {"<a x=[1] y=[2]>", "</a>"}},
    ReadCase{"Nesting", "<a><b><c/><d>x</d></b><e/></a>",
             {"<a>", "<b>", "<c>", "</c>", "<d>", "'x'", "</d>", "</b>", "<e>", "</e>", "</a>"}},
    ReadCase{"CommentsAndInstructionsBetweenElements",
             "<?top a?><!--c--><a><!-- x - y? no --><?p  data  here ?><b/><!----><?q?></a><!--end--><?z?>",
             {"?top [a]", "<a>", "?p [data  here ]", "<b>", "</b>", "?q []", "</a>", "?z []"}},
    ReadCase{"TextAroundComments", "<a>x<!--c-->y<![CDATA[]]>z</a>",
             {"<a>", "'x'", "'y'", "''", "'z'", "</a>"}},
    ReadCase{"WhitespaceRunsOverABlock",
             "<a>\n \t \t \t \t \t \t \t \t \t \t<b/>\r\n"
             "                    x   \t\t\t\t\t\t\t\t\t\t\t\t\t\t</a>",
             {"<a>", "<b>", "</b>", "'\n                    x   \t\t\t\t\t\t\t\t\t\t\t\t\t\t'", "</a>"}},
    ReadCase{"WhitespaceOnlyTextDropped", " \r\n\t<a>  <b> \t\r\n</b>\n <c> x </c>  </a>\n\n",
             {"<a>", "<b>", "</b>", "<c>", "' x '", "</c>", "</a>"}},
    ReadCase{"CData", "<a><![CDATA[<b>&amp;]]]]><![CDATA[\r\n\r]]></a>",
             {"<a>", "'<b>&amp;]]'", "'\n\n'", "</a>"}},
    ReadCase{"Declaration", "<?xml version='1.0' encoding=\"UTF-8\" standalone='yes' ?>\n<a/>",
             {"<a>", "</a>"}},
    ReadCase{"ByteOrderMark", "\xEF\xBB\xBF<?xml version=\"1.0\"?><a>\xC3\xA9</a>",
             {"<a>", "'\xC3\xA9'", "</a>"}},
    ReadCase{"MarkupCharactersInValues", "<a v='x>y]]>'>a>b]]>c</a>", {"<a v=[x>y]]>]>", "'a>b]]>c'", "</a>"}},
    ReadCase{"Names", "<ns:a_b.c-1 x:y-z.1='v'/>", {"<ns:a_b.c-1 x:y-z.1=[v]>", "</ns:a_b.c-1>"}}),
    [](const auto& test) { return std::string(test.param.name); });
// clang-format on

TEST(XmlFastReaderTest, ADeepDocumentEndsEveryElement) {
  // The text is nothing but 5000 nested start tags and their end tags, so the reader has to keep
  // track of 5000 open elements at once and close them in turn.
  std::string text;
  for (int i = 0; i < 5000; ++i)
    text += "<e>";
  for (int i = 0; i < 5000; ++i)
    text += "</e>";
  Recorder fast;
  ASSERT_TRUE(XmlFastReader::Read(text, fast));
  Recorder parser;
  ASSERT_TRUE(XmlEventReader::ReadWithParser(text, parser));
  EXPECT_EQ(fast.events, parser.events);
  // 5000 start events, 5000 end events, "start" and "end" make 10002. The fixed number would catch
  // both readers losing the same events, which the comparison above would not.
  EXPECT_EQ(fast.events.size(), 10002u);
}

// Declining a text does not mean it is malformed. A document type, a second root or a non-ASCII
// name is declined although the parser reads it, so parses differs from case to case while the
// one-pass result is false in each of them.
struct DeclineCase {
  std::string_view name;
  std::string_view text;
  bool parses;  // whether pugixml's path reads it
};

class XmlFastReaderDeclinesTest : public ::testing::TestWithParam<DeclineCase> {};

// A declined text raises nothing on the one-pass reader; the reader then gives the parser's result and
// events, a failure with its description.
TEST_P(XmlFastReaderDeclinesTest, LeavesTheTextToTheParser) {
  const DeclineCase& c = GetParam();
  Recorder fast;
  // A false return must leave the handler untouched, "start" included. With "<a/><b/>" the reason
  // to decline comes only after a complete element; had its events gone out already, the parser
  // would raise them a second time.
  EXPECT_FALSE(XmlFastReader::Read(c.text, fast));
  EXPECT_TRUE(fast.events.empty());
  Recorder parser;
  // The parser's own run is the reference for the rest of the test: its outcome, its error text
  // and offset, and its events.
  const XmlEventReader::Result expected = XmlEventReader::ReadWithParser(c.text, parser);
  EXPECT_EQ(static_cast<bool>(expected), c.parses);
  // This recorder goes through XmlEventReader::Read, the entry point callers use. Its events must
  // equal those of the parser alone, so a trace of the declined attempt would show as an extra
  // entry.
  Recorder both;
  const XmlEventReader::Result result = XmlEventReader::Read(c.text, both);
  EXPECT_EQ(static_cast<bool>(result), c.parses);
  EXPECT_EQ(result.Error, expected.Error);
  EXPECT_EQ(result.Offset, expected.Offset);
  EXPECT_EQ(both.events, parser.events);
  // The comparisons above would also hold if both results had an empty error, so a failure is
  // checked once more for a description and for the absence of events.
  if (!c.parses) {
    EXPECT_FALSE(result.Error.empty());
    EXPECT_TRUE(both.events.empty());
  }
}

using namespace std::string_view_literals;

// clang-format off
INSTANTIATE_TEST_SUITE_P(Texts, XmlFastReaderDeclinesTest, ::testing::Values(
    DeclineCase{"Empty", "", false},
    DeclineCase{"NoElement", " <!-- c --> <?p x?> ", false},
    DeclineCase{"Mismatched", "<a><b></a></b>", false},
    DeclineCase{"Unclosed", "<Texts><Text id='a' value='b'/>", false},
    DeclineCase{"UnclosedAttribute", "<a v='x/>", false},
    DeclineCase{"NoAttributeValue", "<a v/>", false},
    DeclineCase{"UnquotedAttribute", "<a v=x/>", false},
    DeclineCase{"LessThanInAttribute", "<a v='<'/>", true},
    DeclineCase{"StrayLessThan", "<a>x < y</a>", false},
    DeclineCase{"UnclosedComment", "<a><!-- x </a>", false},
    DeclineCase{"UnclosedCData", "<a><![CDATA[x</a>", false},
    DeclineCase{"BadEndTag", "<a></a x>", false},
    DeclineCase{"SlashWithoutEnd", "<a / >", false},
    DeclineCase{"DocumentType", "<!DOCTYPE a><a>x</a>", true},
    DeclineCase{"Utf16", "\xFF\xFE<\0a\0/\0>\0"sv, true},
    DeclineCase{"Latin1", "<?xml version='1.0' encoding='ISO-8859-1'?><a>\xE9</a>", true},
    DeclineCase{"NulByte", "<a>x\0y</a>"sv, false},
    DeclineCase{"TextBeforeRoot", "x<a/>", true},
    DeclineCase{"TwoRoots", "<a/><b/>", true},
    DeclineCase{"NonAsciiName", "<\xC3\xA9/>", true},
    DeclineCase{"AttributesWithoutSpace", "<a x='1'y='2'/>", false},
    DeclineCase{"DoubleDashInComment", "<a><!-- x -- y --></a>", true},
    DeclineCase{"LateDeclaration", "<a><?xml version='1.0'?></a>", true},
    DeclineCase{"UpperCaseDeclaration", "<?XML version='1.0'?><a/>", true},
    DeclineCase{"CDataOutsideRoot", "<![CDATA[x]]><a/>", true}),
    [](const auto& test) { return std::string(test.param.name); });
// clang-format on

}  // namespace
