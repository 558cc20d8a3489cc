// The layout pass and the rectangles keep what they computed between changes: an idle frame asks no
// size of any layout element, and every kind of change (a setting, a text, an activation, a parent, a
// scale, the screen, a local position) is answered at once by a query and followed by the next pass.

#include <gmock/gmock.h>

#include "platform/ui/LayoutElement.h"
#include "platform/ui/LayoutGroup.h"
#include "tests/platform/ui/UITestSupport.h"

namespace PlatformTests::UITesting {
namespace {

// A layout element 40 x 10 that counts how often the layout asks it for a size.
class CountedElement : public Platform::Script, public UI::ILayoutElement {
 public:
  float PreferredWidth() const override {
    ++asked;
    return 40;
  }
  float PreferredHeight() const override {
    ++asked;
    return 10;
  }
  mutable int asked = 0;
};

class LayoutRevisionTest : public UITest {
 protected:
  void SetUp() override {
    UITest::SetUp();
    m_Canvas = MakeCanvas();
    m_List = Place(m_Canvas, "List", {0, 0, 300, 500});
    m_Group = m_List->AddScript<UI::VerticalLayoutGroup>();
    m_First = Place(m_List, "First", {0, 0, 1, 1})->AddScript<CountedElement>();
    m_Text = Place(m_List, "Second", {0, 0, 1, 1})->AddScript<UI::Text>();
    m_Text->SetText("Hi");
    m_Text->SetFontSize(20);
  }

  static Rect ScreenRectOf(const ObjectRef& object) { return UI::RectTransform::Of(*object)->ScreenRect(); }
  Rect Second() const { return ScreenRectOf(m_List->FindChild("Second")); }

  ObjectRef m_Canvas;
  ObjectRef m_List;
  Ref<UI::VerticalLayoutGroup> m_Group;
  Ref<CountedElement> m_First;
  Ref<UI::Text> m_Text;
};

TEST_F(LayoutRevisionTest, IdleFramesAskNoSizeUntilSomethingChanges) {
  Platform::Headless::Step(2);  // the pass that lays out, then the one that finds nothing to change
  ASSERT_GT(m_First->asked, 0);
  EXPECT_EQ(Second(), (Rect{0, 470, 20, 20}));
  const int asked = m_First->asked;
  Platform::Headless::Step(5);
  EXPECT_EQ(m_First->asked, asked);

  m_Group->SetSpacing(7);
  Platform::Headless::Step();
  EXPECT_GT(m_First->asked, asked);
  EXPECT_EQ(Second(), (Rect{0, 463, 20, 20}));
}

TEST_F(LayoutRevisionTest, ATextActivationOrSiblingChangeIsLaidOutByTheNextPass) {
  Platform::Headless::Step(2);
  m_Text->SetText("Hello\nyou");
  Platform::Headless::Step();
  EXPECT_EQ(Second(), (Rect{0, 450, 50, 40}));

  m_First->GameObject()->SetActive(false);
  Platform::Headless::Step();
  EXPECT_EQ(Second(), (Rect{0, 460, 50, 40}));

  m_First->GameObject()->SetActive(true);
  m_List->FindChild("Second")->SetAsFirstSibling();
  Platform::Headless::Step();
  EXPECT_EQ(Second(), (Rect{0, 460, 50, 40}));
  EXPECT_EQ(ScreenRectOf(m_First->GameObject()), (Rect{0, 450, 40, 10}));
}

TEST_F(LayoutRevisionTest, AQueryBetweenPassesAnswersTheCurrentValue) {
  ObjectRef box = Place(m_Canvas, "Box", {10, 20, 100, 50});
  ObjectRef inner = Place(box, "Inner", {5, 5, 10, 10});
  Platform::Headless::Step(2);
  EXPECT_EQ(ScreenRectOf(inner), (Rect{15, 25, 10, 10}));

  // A parent's placement, its scale, a new parent and the screen, each without a pass.
  UI::RectTransform::Of(*box)->SetAnchoredPosition({30, 40});
  EXPECT_EQ(ScreenRectOf(inner), (Rect{35, 45, 10, 10}));
  box->SetLocalScale({2, 2, 1});
  EXPECT_EQ(ScreenRectOf(inner), (Rect{40, 50, 20, 20}));
  inner->SetParent(m_List, false);
  EXPECT_EQ(ScreenRectOf(inner), (Rect{5, 5, 10, 10}));
  const ObjectRef stretched = Place(m_Canvas, "Stretched", {0, 0, 0, 0});
  UI::RectTransform::Of(*stretched)->SetAnchorMax({1, 1});
  EXPECT_EQ(UI::RectTransform::Of(*stretched)->Size(), (Vector2{1080, 1920}));
  Platform::Headless::SetScreen(800, 600);
  EXPECT_EQ(UI::RectTransform::Of(*stretched)->Size(), (Vector2{800, 600}));
}

TEST_F(LayoutRevisionTest, ALocalPositionMovedByHandIsPutBackByTheNextPass) {
  ObjectRef box = Place(m_Canvas, "Box", {10, 20, 100, 50});
  Platform::Headless::Step(2);
  const Platform::Vector3 placed = box->LocalPosition();
  box->SetLocalPosition({placed.x + 7, placed.y - 3, placed.z});
  Platform::Headless::Step();
  EXPECT_EQ(box->LocalPosition(), placed);
}

}  // namespace
}  // namespace PlatformTests::UITesting
