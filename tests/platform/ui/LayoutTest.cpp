// The layout pass: vertical and horizontal stacking with padding, spacing, alignment and inactive
// children left out, children with and without layout elements, force-expand, a content size fitter
// around a group, and a second pass that changes nothing.

#include <gmock/gmock.h>

#include <memory>

#include "platform/ui/LayoutGroup.h"
#include "platform/ui/Sprite.h"
#include "tests/platform/ui/UITestSupport.h"

namespace PlatformTests::UITesting {
namespace {

class LayoutTest : public UITest {
 protected:
  // Under `parent`: a text 50 x 20 ("Hello" at size 20), a picture 80 x 60 (its sprite), a plain box
  // 100 x 100 (no layout element) and an inactive text.
  void Fill(const ObjectRef& parent) {
    auto text = Place(parent, "A", {0, 0, 1, 1})->AddScript<UI::Text>();
    text->SetText("Hello");
    text->SetFontSize(20);
    Place(parent, "B", {0, 0, 1, 1})
        ->AddScript<UI::Image>()
        ->SetSprite(std::make_shared<UI::Sprite>("Picture", Vector2{80, 60}));
    Place(parent, "C", {0, 0, 100, 100});
    ObjectRef gone = Place(parent, "D", {0, 0, 1, 1});
    gone->AddScript<UI::Text>()->SetText("Never placed");
    gone->SetActive(false);
  }

  static Rect ScreenRectOf(const ObjectRef& parent, const std::string& child) {
    return UI::RectTransform::Of(*parent->FindChild(child))->ScreenRect();
  }

  void SetUp() override {
    UITest::SetUp();
    m_Canvas = MakeCanvas();
  }

  ObjectRef m_Canvas;
};

TEST_F(LayoutTest, AVerticalGroupStacksItsActiveChildrenFromTheTop) {
  ObjectRef list = Place(m_Canvas, "List", {0, 0, 300, 500});
  auto group = list->AddScript<UI::VerticalLayoutGroup>();
  group->SetPadding({10, 20, 30, 40});
  group->SetSpacing(5);
  Fill(list);
  Platform::Headless::Step();
  EXPECT_EQ(ScreenRectOf(list, "A"), (Rect{10, 450, 50, 20}));
  EXPECT_EQ(ScreenRectOf(list, "B"), (Rect{10, 385, 80, 60}));
  EXPECT_EQ(ScreenRectOf(list, "C"), (Rect{10, 280, 100, 100}));
  EXPECT_EQ(ScreenRectOf(list, "D"), (Rect{0, 0, 1, 1}));
  // The group's own sizes: the padding around the stack.
  EXPECT_EQ(group->PreferredWidth(), 130);
  EXPECT_EQ(group->PreferredHeight(), 260);
  // A second pass changes nothing.
  Platform::Headless::Step();
  EXPECT_EQ(ScreenRectOf(list, "B"), (Rect{10, 385, 80, 60}));
}

TEST_F(LayoutTest, AlignmentPlacesTheBlockInTheInnerRectangle) {
  ObjectRef list = Place(m_Canvas, "List", {0, 0, 300, 500});
  auto group = list->AddScript<UI::VerticalLayoutGroup>();
  group->SetPadding({10, 20, 30, 40});
  group->SetSpacing(5);
  group->SetChildAlignment(UI::EChildAlignment::MiddleCenter);
  Fill(list);
  UI::Canvas::ForceUpdateCanvases();
  // 240 of the 430 inner pixels are left: 120 above the block.
  EXPECT_EQ(ScreenRectOf(list, "A"), (Rect{120, 330, 50, 20}));
  EXPECT_EQ(ScreenRectOf(list, "C"), (Rect{95, 160, 100, 100}));
}

TEST_F(LayoutTest, AHorizontalGroupSharesTheRoomLeftWhenItExpandsItsChildren) {
  ObjectRef row = Place(m_Canvas, "Row", {0, 0, 300, 100});
  auto group = row->AddScript<UI::HorizontalLayoutGroup>();
  group->SetSpacing(5);
  Fill(row);
  UI::Canvas::ForceUpdateCanvases();
  EXPECT_EQ(ScreenRectOf(row, "A"), (Rect{0, 80, 50, 20}));
  EXPECT_EQ(ScreenRectOf(row, "B"), (Rect{55, 40, 80, 60}));
  EXPECT_EQ(ScreenRectOf(row, "C"), (Rect{140, 0, 100, 100}));
  // 60 pixels left over go to the two children with layout elements; the box keeps its width.
  group->SetChildForceExpand(UI::EAxis::Horizontal, true);
  group->SetChildForceExpand(UI::EAxis::Vertical, true);
  UI::Canvas::ForceUpdateCanvases();
  EXPECT_EQ(ScreenRectOf(row, "A"), (Rect{0, 0, 80, 100}));
  EXPECT_EQ(ScreenRectOf(row, "B"), (Rect{85, 0, 110, 100}));
  EXPECT_EQ(ScreenRectOf(row, "C"), (Rect{200, 0, 100, 100}));
}

TEST_F(LayoutTest, AFitterSizesAGroupToItsContent) {
  ObjectRef list = Place(m_Canvas, "List", {0, 0, 300, 500});
  auto group = list->AddScript<UI::VerticalLayoutGroup>();
  group->SetPadding({10, 20, 30, 40});
  group->SetSpacing(5);
  auto fitter = list->AddScript<UI::ContentSizeFitter>();
  fitter->SetVerticalFit(UI::ContentSizeFitter::EFitMode::PreferredSize);
  Fill(list);
  Platform::Headless::Step();
  EXPECT_EQ(UI::RectTransform::Of(*list)->ScreenRect(), (Rect{0, 0, 300, 260}));
  EXPECT_EQ(ScreenRectOf(list, "A"), (Rect{10, 210, 50, 20}));
  EXPECT_EQ(ScreenRectOf(list, "C"), (Rect{10, 40, 100, 100}));
  // A child's text grows: the next pass follows it.
  list->FindChild("A")->GetScript<UI::Text>()->SetText("Hello\nworld");
  fitter->SetHorizontalFit(UI::ContentSizeFitter::EFitMode::PreferredSize);
  Platform::Headless::Step();
  EXPECT_EQ(UI::RectTransform::Of(*list)->ScreenRect(), (Rect{0, 0, 130, 280}));
  EXPECT_EQ(ScreenRectOf(list, "A"), (Rect{10, 210, 50, 40}));
}

}  // namespace
}  // namespace PlatformTests::UITesting
