// The XML event reader: every event of a document in document order, attributes in order with entities
// resolved, a deep document walked without recursion, malformed texts raising no event at all, and a
// handler's exception reaching the caller.

#include "toolkit/data/serial/XmlEventReader.h"

#include <gmock/gmock.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "tests/toolkit/data/serial/XmlEventRecorder.h"

namespace {

using RQTools::XmlAttributes;
using RQTools::XmlEventReader;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

using Recorder = XmlEventRecorder;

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
  EXPECT_THAT(recorder.events,
              ElementsAre("start", "<Texts lang=[fr]>", "?editor [keep]", "<Text id=[a] v=[x & <y> \u00e9]>",
                          "'body'", "</Text>", "<Group>", "<Text id=[b]>", "</Text>", "'<raw>'", "</Group>",
                          "<Empty>", "</Empty>", "</Texts>", "end"));
}

// Values read as XML defines them, in attributes, text and CDATA.
TEST(XmlEventReaderTest, ResolvesReferencesAndNormalisesWhiteSpaceAndLineEnds) {
  Recorder recorder;
  ASSERT_TRUE(XmlEventReader::Read(
      "<a t='x\ty\nz\r\nw\rv' r='&#10;&#x9;&apos;&quot;&gt;' u='&foo; &#; &#x110000; &#0; & '>"
      "l1\r\nl2\rl3 &lt;&#x263A;<![CDATA[&amp;\r\n]]></a>",
      recorder));
  EXPECT_THAT(recorder.events, ElementsAre("start", "<a t=[x y z w v] r=[\n\t'\">] u=[&foo; &#; \uFFFD \uFFFD & ]>",
                                           "'l1\nl2\nl3 <\u263A'", "'&amp;\n'", "</a>", "end"));
}

// Each attribute's view stays valid while the handler runs, however many need decoding.
TEST(XmlEventReaderTest, EveryDecodedAttributeKeepsItsOwnValue) {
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
  ASSERT_TRUE(XmlEventReader::Read("<Text z='1' a='2' z='3'/>", recorder));
  EXPECT_THAT(recorder.events, ElementsAre("start", "<Text z=[1] a=[2] z=[3]>", "</Text>", "end"));
}

TEST(XmlEventReaderTest, ADeepDocumentIsWalkedWithoutRecursion) {
  constexpr int c_Depth = 200000;
  std::string text;
  for (int i = 0; i < c_Depth; ++i)
    text += "<d>";
  for (int i = 0; i < c_Depth; ++i)
    text += "</d>";
  Recorder recorder;
  ASSERT_TRUE(XmlEventReader::Read(text, recorder));
  ASSERT_EQ(recorder.events.size(), 2u * c_Depth + 2);
  EXPECT_EQ(recorder.events[c_Depth], "<d>");
  EXPECT_EQ(recorder.events[c_Depth + 1], "</d>");
}

struct MalformedCase {
  const char* name;
  const char* text;
};

class MalformedTest : public ::testing::TestWithParam<MalformedCase> {};

TEST_P(MalformedTest, RaisesNoEventAndTellsWhereItFailed) {
  Recorder recorder;
  const auto result = XmlEventReader::Read(GetParam().text, recorder);
  EXPECT_FALSE(result);
  EXPECT_FALSE(result.Error.empty());
  EXPECT_GE(result.Offset, 0);
  EXPECT_THAT(recorder.events, IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(Texts, MalformedTest,
                         ::testing::Values(MalformedCase{"Empty", ""}, MalformedCase{"Blank", "   \n"},
                                           MalformedCase{"PlainText", "hello"},
                                           MalformedCase{"OnlyAComment", "<!-- c -->"},
                                           MalformedCase{"Mismatched", "<a><b></a>"},
                                           MalformedCase{"Unclosed", "<a><Text id='x'/>"},
                                           MalformedCase{"BadAttribute", "<a b=1/>"},
                                           MalformedCase{"CutInATag", "<Texts><Text id=\"a"}),
                         [](const ::testing::TestParamInfo<MalformedCase>& c) {
                           return std::string(c.param.name);
                         });

TEST(XmlEventReaderTest, AHandlersExceptionEndsTheWalkAndReachesTheCaller) {
  class Thrower : public Recorder {
   public:
    void OnStartElement(std::string_view name, XmlAttributes attributes) override {
      Recorder::OnStartElement(name, attributes);
      if (name == "b") throw std::runtime_error("stop");
    }
  } thrower;
  EXPECT_THROW(XmlEventReader::Read("<a><b/><c/></a>", thrower), std::runtime_error);
  EXPECT_THAT(thrower.events, ElementsAre("start", "<a>", "<b>"));
  EXPECT_FALSE(thrower.ViewsPadded());
}

}  // namespace
