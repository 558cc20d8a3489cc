// The XML event reader: every event of a document in document order, attributes in order with entities
// resolved, a deep document walked without recursion, texts of many shapes with their events, malformed
// texts raising no event at all, and a handler's exception reaching the caller.

#include "toolkit/data/serial/XmlEventReader.h"

#include <gmock/gmock.h>

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "tests/toolkit/data/serial/XmlEventRecorder.h"

namespace {

using RQTools::XmlAttributes;
using RQTools::XmlEventReader;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

using Recorder = XmlEventRecorder;

// Line breaks and indentation between the tags raise nothing, and neither do the declaration and
// the comment, so the expected list has no entry for them. An element written as an empty tag
// still raises both a start and an end event, so a handler that pushes on one and pops on the
// other stays balanced.
TEST(XmlEventReaderTest, RaisesEveryEventInDocumentOrder) {
  Recorder recorder;
  const auto result = XmlEventReader::Read(R"(<?xml version="1.0"?>
<!-- the texts -->
<Texts lang="fr">
  <?editor keep?>
  <Text id="a" v="x &amp; &lt;y&gt; &#233;">body</Text>
  <Group><Text id="b"/><![CDATA[<raw>]]></Group>
  <Empty />
</Texts>)",
                                           recorder);
  ASSERT_TRUE(result);
  EXPECT_TRUE(result.Error.empty());
  // ElementsAre fails on a missing, extra or swapped event alike. The CDATA section raises a text
  // event of its own with its angle brackets kept, and &#233; arrives as the single character
  // U+00E9.
  EXPECT_THAT(recorder.events,
              ElementsAre("start", "<Texts lang=[fr]>", "?editor [keep]", "<Text id=[a] v=[x & <y> \u00e9]>",
                          "'body'", "</Text>", "<Group>", "<Text id=[b]>", "</Text>", "'<raw>'", "</Group>",
                          "<Empty>", "</Empty>", "</Texts>", "end"));
}

// Values read as XML defines them, in attributes, text and CDATA.
TEST(XmlEventReaderTest, ResolvesReferencesAndNormalisesWhiteSpaceAndLineEnds) {
  Recorder recorder;
  // In t each literal tab, line feed and carriage return becomes one space, and the pair \r\n
  // counts as one, so x\ty\nz\r\nw\rv reads as "x y z w v". In r the same characters come from
  // references and stay as they are. In u an unknown name, a reference with no digits and a lone
  // ampersand are left as written, while &#x110000; (above the last code point, 0x10FFFF) and &#0;
  // each become U+FFFD.
  ASSERT_TRUE(XmlEventReader::Read(
      "<a t='x\ty\nz\r\nw\rv' r='&#10;&#x9;&apos;&quot;&gt;' u='&foo; &#; &#x110000; &#0; & '>"
      "l1\r\nl2\rl3 &lt;&#x263A;<![CDATA[&amp;\r\n]]></a>",
      recorder));
  // Text and CDATA arrive as two events and are not joined. The CDATA keeps &amp; undecoded, but
  // its \r\n is still folded to \n as in plain text.
  EXPECT_THAT(recorder.events, ElementsAre("start", "<a t=[x y z w v] r=[\n\t'\">] u=[&foo; &#; \uFFFD \uFFFD & ]>",
                                           "'l1\nl2\nl3 <\u263A'", "'&amp;\n'", "</a>", "end"));
}

// Each attribute's view stays valid while the handler runs, however many need decoding.
TEST(XmlEventReaderTest, EveryDecodedAttributeKeepsItsOwnValue) {
  // Each value needs decoding: k7='v&amp;7' must arrive as k7=[v&7]. The recorder reads the values
  // in one callback, after the whole list is built, so a decode buffer that was reused, or that
  // moved as it grew, would show up as wrong text in an earlier attribute.
  std::string text = "<a";
  std::string expected = "<a";
  for (int i = 0; i < 40; ++i) {
    text += " k" + std::to_string(i) + "='v&amp;" + std::to_string(i) + "'";
    expected += " k" + std::to_string(i) + "=[v&" + std::to_string(i) + "]";
  }
  Recorder recorder;
  ASSERT_TRUE(XmlEventReader::Read(text + "/>", recorder));
  EXPECT_THAT(recorder.events, ElementsAre("start", expected + ">", "</a>", "end"));
}

TEST(XmlEventReaderTest, AttributesComeInDocumentOrderRepeatsIncluded) {
  Recorder recorder;
  // The name z appears twice and both entries reach the handler with their own values. The reader
  // neither rejects nor merges repeats, so a handler that looks a name up has to decide which one
  // counts.
  ASSERT_TRUE(XmlEventReader::Read("<Text z='1' a='2' z='3'/>", recorder));
  EXPECT_THAT(recorder.events, ElementsAre("start", "<Text z=[1] a=[2] z=[3]>", "</Text>", "end"));
}

TEST(XmlEventReaderTest, ADeepDocumentIsWalkedWithoutRecursion) {
  // Deep enough that a walk using one call frame per level would be likely to overflow the stack.
  constexpr int c_Depth = 200000;
  std::string text;
  for (int i = 0; i < c_Depth; ++i)
    text += "<d>";
  for (int i = 0; i < c_Depth; ++i)
    text += "</d>";
  Recorder recorder;
  ASSERT_TRUE(XmlEventReader::Read(text, recorder));
  // Two events for each element plus "start" and "end" make 400002. This is an ASSERT because the
  // lines below index into the vector and must not run on a shorter one.
  ASSERT_EQ(recorder.events.size(), 2u * c_Depth + 2);
  // Index 0 holds "start", so the opening events fill 1 to 200000 and events[c_Depth] is the
  // innermost one. The next entry must already be an end event.
  EXPECT_EQ(recorder.events[c_Depth], "<d>");
  EXPECT_EQ(recorder.events[c_Depth + 1], "</d>");
}

// The text is a plain C string, so it ends at its first NUL byte; a case that needs one inside the
// text belongs in ParseCase, which holds a view.
struct MalformedCase {
  const char* name;
  const char* text;
};

class MalformedTest : public ::testing::TestWithParam<MalformedCase> {};

// Even "start" must be absent. Several texts open an element correctly and fail only later, so the
// reader has to know that the whole text parses before it raises its first event. A handler can
// therefore build its result directly, with nothing to undo after a failed read.
TEST_P(MalformedTest, RaisesNoEventAndTellsWhereItFailed) {
  Recorder recorder;
  const auto result = XmlEventReader::Read(GetParam().text, recorder);
  EXPECT_FALSE(result);
  EXPECT_FALSE(result.Error.empty());
  // Only the lower bound is fixed: a failure carries a non-negative offset, even for the empty
  // text. The exact position is left open.
  EXPECT_GE(result.Offset, 0);
  EXPECT_THAT(recorder.events, IsEmpty());
}

// The first four texts contain no element at all, which counts as a failure even where the rest is
// well formed, as with the lone comment. The others break inside an element: a wrong end tag, a
// missing one, a value without quotes and a text cut off within a value.
INSTANTIATE_TEST_SUITE_P(Texts, MalformedTest,
                         ::testing::Values(MalformedCase{"Empty", ""}, MalformedCase{"Blank", "   \n"},
                                           MalformedCase{"PlainText", "hello"},
                                           MalformedCase{"OnlyAComment", "<!-- c -->"},
                                           MalformedCase{"Mismatched", "<a><b></a>"},
                                           MalformedCase{"Unclosed", "<a><Text id='x'/>"},
                                           MalformedCase{"BadAttribute", "<a b=1/>"},
                                           MalformedCase{"CutInATag", "<Texts><Text id=\"a"}),
                         [](const ::testing::TestParamInfo<MalformedCase>& c) {
                           // GoogleTest makes this part of the test's name, so each case name must
                           // be unique in its suite and use only letters, digits and underscores.
                           return std::string(c.param.name);
                         });

TEST(XmlEventReaderTest, AHandlersExceptionEndsTheWalkAndReachesTheCaller) {
  class Thrower : public Recorder {
   public:
    void OnStartElement(std::string_view name, XmlAttributes attributes) override {
      // The event is recorded before the throw, which is why "<b>" is the last entry in the
      // expected list.
      Recorder::OnStartElement(name, attributes);
      if (name == "b") throw std::runtime_error("stop");
    }
  } thrower;
  EXPECT_THROW(XmlEventReader::Read("<a><b/><c/></a>", thrower), std::runtime_error);
  // After the throw there is no end event for b, nothing for c and no "end". A handler that throws
  // must not count on OnEndParsing for its cleanup.
  EXPECT_THAT(thrower.events, ElementsAre("start", "<a>", "<b>"));
}

// The events of texts of many shapes: references, line ends, quotes, comments and instructions around
// and inside the root, CDATA, the declaration and the byte-order mark.
struct TextCase {
  // The views point at string literals, which live as long as the program, so copying a case into
  // the suite leaves nothing dangling.
  std::string_view name;
  std::string_view text;
  std::vector<std::string> events;  // between "start" and "end"
};

class XmlEventReaderTextsTest : public ::testing::TestWithParam<TextCase> {};

TEST_P(XmlEventReaderTextsTest, RaiseTheirEvents) {
  const TextCase& c = GetParam();
  Recorder recorder;
  ASSERT_TRUE(XmlEventReader::Read(c.text, recorder));
  // The cases leave out the two framing events, which are added here. Comparing whole vectors then
  // also catches an event raised before "start" or after "end".
  std::vector<std::string> expected = {"start"};
  expected.insert(expected.end(), c.events.begin(), c.events.end());
  expected.push_back("end");
  EXPECT_EQ(recorder.events, expected);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Texts, XmlEventReaderTextsTest, ::testing::Values(
    TextCase{"Entities", "<a v='&lt;&gt;&amp;&apos;&quot;'>&lt;&gt;&amp;&apos;&quot;</a>",
             {"<a v=[<>&'\"]>", "'<>&'\"'", "</a>"}},
    TextCase{"CharacterReferences", "<a v='&#65;&#x42;&#X43;&#xe9;&#x263A;&#x1F600;'>&#233;&#10;</a>",
             {"<a v=[AB&#X43;\u00e9\u263A\U0001F600]>", "'\u00e9\n'", "</a>"}},
    TextCase{"InvalidReferences",
             "<a v='&#0; &#x110000; &#99999999999; &#; &#x; &#12 &foo; & &amp'>&#0;&#x;&bar;</a>",
             {"<a v=[\uFFFD \uFFFD \uFFFD &#; &#x; &#12 &foo; & &amp]>", "'\uFFFD&#x;&bar;'", "</a>"}},
    TextCase{"LineEnds", "<a v='x\r\ny\rz\nw'>l1\r\nl2\rl3\n\r\n</a>",
             {"<a v=[x y z w]>", "'l1\nl2\nl3\n\n'", "</a>"}},
    TextCase{"TabsInAttributes", "<a v=\"\tx\t\ty\t\"\tw='\r\n'>\tt\t</a>",
             {"<a v=[ x  y ] w=[ ]>", "'\tt\t'", "</a>"}},
    TextCase{"BothQuoteKinds", "<a d=\"it's\" s='say \"hi\"' e=\"\" f=''/>",
             {"<a d=[it's] s=[say \"hi\"] e=[] f=[]>", "</a>"}},
    TextCase{"SpacesAroundEquals", "<a  x = \"1\"\n\ty\t=\t'2' ></a >",
             {"<a x=[1] y=[2]>", "</a>"}},
    TextCase{"Nesting", "<a><b><c/><d>x</d></b><e/></a>",
             {"<a>", "<b>", "<c>", "</c>", "<d>", "'x'", "</d>", "</b>", "<e>", "</e>", "</a>"}},
    TextCase{"CommentsAndInstructionsBetweenElements",
             "<?top a?><!--c--><a><!-- x - y? no --><?p  data  here ?><b/><!----><?q?></a><!--end--><?z?>",
             {"?top [a]", "<a>", "?p [data  here ]", "<b>", "</b>", "?q []", "</a>", "?z []"}},
    TextCase{"TextAroundComments", "<a>x<!--c-->y<![CDATA[]]>z</a>",
             {"<a>", "'x'", "'y'", "''", "'z'", "</a>"}},
    TextCase{"LongWhitespaceRuns",
             "<a>\n \t \t \t \t \t \t \t \t \t \t<b/>\r\n"
             "                    x   \t\t\t\t\t\t\t\t\t\t\t\t\t\t</a>",
             {"<a>", "<b>", "</b>", "'\n                    x   \t\t\t\t\t\t\t\t\t\t\t\t\t\t'", "</a>"}},
    TextCase{"WhitespaceOnlyTextDropped", " \r\n\t<a>  <b> \t\r\n</b>\n <c> x </c>  </a>\n\n",
             {"<a>", "<b>", "</b>", "<c>", "' x '", "</c>", "</a>"}},
    TextCase{"CData", "<a><![CDATA[<b>&amp;]]]]><![CDATA[\r\n\r]]></a>",
             {"<a>", "'<b>&amp;]]'", "'\n\n'", "</a>"}},
    TextCase{"Declaration", "<?xml version='1.0' encoding=\"UTF-8\" standalone='yes' ?>\n<a/>",
             {"<a>", "</a>"}},
    TextCase{"ByteOrderMark", "\xEF\xBB\xBF<?xml version=\"1.0\"?><a>\xC3\xA9</a>",
             {"<a>", "'\xC3\xA9'", "</a>"}},
    TextCase{"MarkupCharactersInValues", "<a v='x>y]]>'>a>b]]>c</a>", {"<a v=[x>y]]>]>", "'a>b]]>c'", "</a>"}},
    TextCase{"Names", "<ns:a_b.c-1 x:y-z.1='v'/>", {"<ns:a_b.c-1 x:y-z.1=[v]>", "</ns:a_b.c-1>"}}),
    [](const auto& test) { return std::string(test.param.name); });
// clang-format on

struct ParseCase {
  // The text is a view so that it can hold NUL bytes. The cases that have them use the sv suffix,
  // which keeps the literal's full length; converting from a plain literal would stop at the first
  // NUL and test a shorter text.
  std::string_view name;
  std::string_view text;
  bool parses;
};

class XmlEventReaderParseTest : public ::testing::TestWithParam<ParseCase> {};

// A text that parses raises its events between "start" and "end"; one that does not raises none and
// tells its fault.
TEST_P(XmlEventReaderParseTest, ReadsExactlyTheTextsPugixmlParses) {
  const ParseCase& c = GetParam();
  Recorder recorder;
  const XmlEventReader::Result result = XmlEventReader::Read(c.text, recorder);
  // The expected outcome is written out in each case, not taken from a parser run. Some accepted
  // texts are not well-formed XML, such as two roots or a bare less-than sign in an attribute
  // value, so a stricter reader would fail here.
  EXPECT_EQ(static_cast<bool>(result), c.parses);
  if (c.parses) {
    EXPECT_TRUE(result.Error.empty());
    // Calling front() or back() on an empty vector is undefined, so the test stops here if the
    // events are missing. Beyond the frame the events are not compared, since these cases check
    // only whether a text is accepted.
    ASSERT_GE(recorder.events.size(), 2u);
    EXPECT_EQ(recorder.events.front(), "start");
    EXPECT_EQ(recorder.events.back(), "end");
  } else {
    EXPECT_FALSE(result.Error.empty());
    EXPECT_THAT(recorder.events, IsEmpty());
  }
}

using namespace std::string_view_literals;

// clang-format off
INSTANTIATE_TEST_SUITE_P(Texts, XmlEventReaderParseTest, ::testing::Values(
    ParseCase{"Empty", "", false},
    ParseCase{"NoElement", " <!-- c --> <?p x?> ", false},
    ParseCase{"Mismatched", "<a><b></a></b>", false},
    ParseCase{"Unclosed", "<Texts><Text id='a' value='b'/>", false},
    ParseCase{"UnclosedAttribute", "<a v='x/>", false},
    ParseCase{"NoAttributeValue", "<a v/>", false},
    ParseCase{"UnquotedAttribute", "<a v=x/>", false},
    ParseCase{"LessThanInAttribute", "<a v='<'/>", true},
    ParseCase{"StrayLessThan", "<a>x < y</a>", false},
    ParseCase{"UnclosedComment", "<a><!-- x </a>", false},
    ParseCase{"UnclosedCData", "<a><![CDATA[x</a>", false},
    ParseCase{"BadEndTag", "<a></a x>", false},
    ParseCase{"SlashWithoutEnd", "<a / >", false},
    ParseCase{"DocumentType", "<!DOCTYPE a><a>x</a>", true},
    ParseCase{"Utf16", "\xFF\xFE<\0a\0/\0>\0"sv, true},
    ParseCase{"Latin1", "<?xml version='1.0' encoding='ISO-8859-1'?><a>\xE9</a>", true},
    ParseCase{"NulByte", "<a>x\0y</a>"sv, false},
    ParseCase{"TextBeforeRoot", "x<a/>", true},
    ParseCase{"TwoRoots", "<a/><b/>", true},
    ParseCase{"NonAsciiName", "<\xC3\xA9/>", true},
    ParseCase{"AttributesWithoutSpace", "<a x='1'y='2'/>", false},
    ParseCase{"DoubleDashInComment", "<a><!-- x -- y --></a>", true},
    ParseCase{"LateDeclaration", "<a><?xml version='1.0'?></a>", true},
    ParseCase{"UpperCaseDeclaration", "<?XML version='1.0'?><a/>", true},
    ParseCase{"CDataOutsideRoot", "<![CDATA[x]]><a/>", true}),
    [](const auto& test) { return std::string(test.param.name); });
// clang-format on


}  // namespace
