// Scroll rectangles: the normalised position read and set on both axes, drags along the enabled axes
// clamped to the content, the value-changed event at every change (sets, drags and a resized content).

#include <gmock/gmock.h>

#include <limits>
#include <vector>

#include "platform/headless/HeadlessUI.h"
#include "platform/ui/ScrollRect.h"
#include "tests/platform/ui/UITestSupport.h"

namespace PlatformTests::UITesting {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class ScrollRectTest : public UITest {
 protected:
  void SetUp() override {
    UITest::SetUp();
    MakeDispatcher();
    m_View = Place(MakeCanvas(), "View", {100, 100, 200, 300});
    m_View->AddScript<UI::Image>();
    m_Scroll = m_View->AddScript<UI::ScrollRect>();
    // 600 x 900 content, its top-left corner on the view's: 400 hidden across, 600 down.
    m_Content = Place(m_View, "Content", {0, -600, 600, 900});
    m_Scroll->SetContent(m_Content);
    m_Scroll->OnValueChanged().AddListener([this](Vector2 position) { m_Changes.push_back(position); });
  }

  Rect ContentRect() const { return UI::RectTransform::Of(*m_Content)->ScreenRect(); }

  void Drag(Vector2 from, Vector2 to) {
    Platform::Headless::TouchDown(1, from);
    Platform::Headless::Step();
    Platform::Headless::TouchMove(1, to);
    Platform::Headless::Step();
    Platform::Headless::TouchUp(1);
    Platform::Headless::Step();
  }

  ObjectRef m_View;
  ObjectRef m_Content;
  Ref<UI::ScrollRect> m_Scroll;
  std::vector<Vector2> m_Changes;
};

TEST_F(ScrollRectTest, PositionsReadAndSetOnBothAxes) {
  EXPECT_EQ(m_Scroll->NormalizedPosition(), (Vector2{0, 1}));  // left edge, top
  m_Scroll->SetHorizontalNormalizedPosition(1);
  EXPECT_EQ(ContentRect(), (Rect{-300, -500, 600, 900}));
  m_Scroll->SetVerticalNormalizedPosition(0);
  EXPECT_EQ(ContentRect(), (Rect{-300, 100, 600, 900}));
  m_Scroll->SetNormalizedPosition({0.25f, 0.5f});
  EXPECT_EQ(ContentRect(), (Rect{0, -200, 600, 900}));
  EXPECT_EQ(m_Scroll->NormalizedPosition(), (Vector2{0.25f, 0.5f}));
  // Out of range (and NaN) clamps; setting the same position again is no change.
  m_Scroll->SetNormalizedPosition({7, -3});
  EXPECT_EQ(m_Scroll->NormalizedPosition(), (Vector2{1, 0}));
  m_Scroll->SetNormalizedPosition({1, 0});
  m_Scroll->SetHorizontalNormalizedPosition(std::numeric_limits<float>::quiet_NaN());
  EXPECT_THAT(m_Changes,
              ElementsAre(Vector2{1, 1}, Vector2{1, 0}, Vector2{0.25f, 0.5f}, Vector2{1, 0}, Vector2{0, 0}));
}

TEST_F(ScrollRectTest, DragsMoveTheContentAlongEnabledAxesClamped) {
  Drag({200, 200}, {150, 350});  // left by 50, up by 150
  EXPECT_EQ(ContentRect(), (Rect{50, -350, 600, 900}));
  EXPECT_EQ(m_Scroll->NormalizedPosition(), (Vector2{0.125f, 0.75f}));
  ASSERT_FALSE(m_Changes.empty());
  EXPECT_EQ(m_Changes.back(), (Vector2{0.125f, 0.75f}));
  // Far past the end: clamped at the right and bottom edges.
  Drag({200, 200}, {-1000, 2000});
  EXPECT_EQ(m_Scroll->NormalizedPosition(), (Vector2{1, 0}));
  // Only vertical: a sideways drag moves nothing across.
  m_Scroll->SetHorizontal(false);
  m_Scroll->SetNormalizedPosition({0, 1});
  Drag({200, 200}, {400, 260});
  EXPECT_EQ(ContentRect(), (Rect{100, -440, 600, 900}));
}

TEST_F(ScrollRectTest, AResizedContentIsReportedInTheLateFrame) {
  Platform::Headless::Step();  // the first look: no change yet
  EXPECT_THAT(m_Changes, IsEmpty());
  // Taller by 400 upwards: the view now shows 600 of the 1000 hidden below the top.
  UI::RectTransform::Of(*m_Content)->SetSizeDelta({600, 1300});
  Platform::Headless::Step();
  EXPECT_THAT(m_Changes, ElementsAre(Vector2{0, 0.6f}));
  Platform::Headless::Step();
  EXPECT_EQ(m_Changes.size(), 1u);
}

TEST_F(ScrollRectTest, AContentThatFitsDoesNotMove) {
  UI::RectTransform::Of(*m_Content)->SetSizeDelta({100, 100});
  UI::RectTransform::Of(*m_Content)->SetAnchoredPosition({0, 0});
  m_Scroll->SetNormalizedPosition({1, 1});
  EXPECT_EQ(ContentRect(), (Rect{100, 100, 100, 100}));
  EXPECT_EQ(m_Scroll->NormalizedPosition(), (Vector2{0, 0}));
}

// The driver puts a finger on the named scroll view; the test moves it over its frames.
TEST_F(ScrollRectTest, TheDriversTouchOnTheNamedScrollViewDragsIt) {
  const auto touch = Platform::Headless::HeadlessUI::TouchScrollView("View", 3);
  ASSERT_TRUE(touch) << touch.Failure;
  EXPECT_EQ(touch.Point, (Vector2{200, 250}));
  Platform::Headless::Step();
  Platform::Headless::TouchMove(3, touch.Point + Vector2{0, 120});
  Platform::Headless::Step();
  Platform::Headless::TouchUp(3);
  Platform::Headless::Step();
  EXPECT_EQ(ContentRect(), (Rect{100, -380, 600, 900}));
  ASSERT_FALSE(m_Changes.empty());
  EXPECT_EQ(m_Changes.back(), (Vector2{0, 0.8f}));
}

TEST_F(ScrollRectTest, TheDriverRefusesAScrollViewItCannotTouch) {
  using Platform::Headless::HeadlessUI;
  EXPECT_EQ(HeadlessUI::TouchScrollView("Nowhere").Failure, "no object is named 'Nowhere'");
  EXPECT_EQ(HeadlessUI::TouchScrollView("Content").Failure, "'Content' has no enabled ScrollRect");
  m_Scroll->SetEnabled(false);
  EXPECT_EQ(HeadlessUI::TouchScrollView("View").Failure, "'View' has no enabled ScrollRect");
  m_Scroll->SetEnabled(true);
  // Covered by a later sibling that takes the hit.
  ObjectRef cover = Place(m_View->Parent(), "Cover", {0, 0, 1000, 1000});
  cover->AddScript<UI::Image>();
  EXPECT_EQ(HeadlessUI::TouchScrollView("View").Failure, "the centre of 'View' does not hit it");
}

}  // namespace
}  // namespace PlatformTests::UITesting
