// The rich-text graphic: visible text and links following the text and the literal flag, wrapped
// preferred sizes, its heights in a layout group after the widths, the link under a screen point
// through a scaled rectangle, and the driver's link clicks through input.

#include <gmock/gmock.h>

#include <limits>
#include <string>
#include <vector>

#include "platform/ui/LayoutGroup.h"
#include "platform/ui/PointerEvents.h"
#include "platform/ui/RichText.h"
#include "tests/platform/ui/UITestSupport.h"

namespace PlatformTests::UITesting {
namespace {

using Platform::Headless::HeadlessUI;
using ::testing::ElementsAre;

constexpr float c_Unbounded = std::numeric_limits<float>::infinity();

// Reports the id of the link under the mouse when its object is clicked.
class LinkNoter : public Platform::Script, public UI::IPointerClickHandler {
 public:
  explicit LinkNoter(std::vector<std::string>& log) : m_Log(log) {}
  void OnPointerClick(const UI::PointerEventData& data) override {
    const auto text = GameObject()->GetScript<UI::RichText>();
    const int link = text->FindIntersectingLink(data.Position);
    m_Log.push_back(link < 0 ? "none" : text->Links()[static_cast<std::size_t>(link)].Id);
  }

 private:
  std::vector<std::string>& m_Log;
};

class RichTextTest : public UITest {
 protected:
  // A rich text at size 20 (10 pixels a character, 20 a line) whose rectangle is `place`.
  Ref<UI::RichText> MakeText(const std::string& text, const Rect& place) {
    auto rich = Place(m_Canvas, "Text", place)->AddScript<UI::RichText>();
    rich->SetFontSize(20);
    rich->SetText(text);
    return rich;
  }

  void SetUp() override {
    UITest::SetUp();
    m_Canvas = MakeCanvas();
  }

  ObjectRef m_Canvas;
};

TEST_F(RichTextTest, TheVisibleTextAndLinksFollowTheTextAndTheLiteralFlag) {
  auto text = MakeText("Read <b>the</b> <link=\"rules\">rules</link>", {0, 0, 400, 100});
  EXPECT_EQ(text->VisibleText(), "Read the rules");
  ASSERT_EQ(text->Links().size(), 1u);
  EXPECT_EQ(text->Links()[0].Id, "rules");
  text->SetLiteral(true);
  EXPECT_EQ(text->VisibleText(), "Read <b>the</b> <link=\"rules\">rules</link>");
  EXPECT_TRUE(text->Links().empty());
  text->SetText("<i>x</i>");
  EXPECT_EQ(text->VisibleText(), "<i>x</i>");
  text->SetLiteral(false);
  EXPECT_EQ(text->VisibleText(), "x");
}

TEST_F(RichTextTest, PreferredSizesWrapAtTheGivenWidth) {
  auto text = MakeText("one two three", {0, 0, 70, 100});
  EXPECT_EQ(text->PreferredSize(c_Unbounded, c_Unbounded), (Vector2{130, 20}));
  EXPECT_EQ(text->PreferredSize(70, c_Unbounded), (Vector2{70, 40}));  // "one two" / "three"
  EXPECT_EQ(text->PreferredSize(60, c_Unbounded), (Vector2{50, 60}));  // "one" / "two" / "three"
  EXPECT_EQ(text->PreferredWidth(), 130);
  EXPECT_EQ(text->PreferredHeight(), 40);  // wrapped at its own width
}

TEST_F(RichTextTest, InAVerticalGroupTheHeightFollowsTheWidthTheGroupGives) {
  ObjectRef list = Place(m_Canvas, "List", {0, 0, 80, 400});
  list->AddScript<UI::VerticalLayoutGroup>()->SetChildForceExpand(UI::EAxis::Horizontal, true);
  auto rich = Place(list, "Line", {0, 0, 1000, 1})->AddScript<UI::RichText>();
  rich->SetFontSize(20);
  rich->SetText("one two three four");
  UI::Canvas::ForceUpdateCanvases();
  // 80 wide: "one two" / "three" / "four".
  EXPECT_EQ(UI::RectTransform::Of(*rich->GameObject())->ScreenRect(), (Rect{0, 340, 80, 60}));
}

TEST_F(RichTextTest, TheLinkUnderAScreenPointGoesThroughTheRectangle) {
  // "go " then the link "home": characters 3 to 6, x 30 to 70 in the first line.
  auto text = MakeText("go <link=home>home</link> now", {100, 100, 200, 40});
  EXPECT_EQ(text->FindIntersectingLink({135, 130}), 0);
  EXPECT_EQ(text->FindIntersectingLink({125, 130}), -1);
  EXPECT_EQ(text->FindIntersectingLink({135, 110}), -1);  // below the first line
  text->GameObject()->SetLocalScale({2, 2, 1});
  EXPECT_EQ(text->FindIntersectingLink({135, 130}), -1);
  EXPECT_EQ(text->FindIntersectingLink({170, 170}), 0);
  const auto point = text->LinkScreenPoint(0);
  ASSERT_TRUE(point);
  EXPECT_EQ(*point, (Vector2{200, 160}));
}

TEST_F(RichTextTest, TheDriverClicksALinkThroughInput) {
  MakeDispatcher();
  std::vector<std::string> log;
  auto text = MakeText("see <link=a>A</link> or <link=b>B</link>", {0, 0, 400, 40});
  text->GameObject()->AddScript<LinkNoter>(log);
  ASSERT_TRUE(HeadlessUI::ClickLink("b"));
  Platform::Headless::Step();
  ASSERT_TRUE(HeadlessUI::ClickLink("a"));
  Platform::Headless::Step();
  EXPECT_THAT(log, ElementsAre("b", "a"));
  EXPECT_EQ(HeadlessUI::ClickLink("c").Failure, "no active rich text has a link 'c'");
  MakeText("<link=a>again</link>", {0, 100, 400, 40});
  EXPECT_EQ(HeadlessUI::ClickLink("a").Failure, "2 active rich texts have a link 'a'");
}

}  // namespace
}  // namespace PlatformTests::UITesting
