// A finger dragged over a named scroll view on a phone: the scroll view follows it and announces
// each change, while the input layer, asked through the interface hooks, holds the touch as taken by
// the interface (Invalid, then InvalidLeave when lifted). Program-made changes are announced too.

#include <gmock/gmock.h>

#include <vector>

#include "platform/headless/HeadlessUI.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "tests/game/StateTestSupport.h"

namespace StateTests {
namespace {

using RQTools::Durazad;
using EPhase = RQTools::Durazad::EPhase;

class ScrollViewTouchTest : public StateTest {
 protected:
  void SetUp() override {
    StateTest::SetUp();
    Platform::Headless::SetPlatform(Platform::ERuntimePlatform::Android);
    ObjectRef canvas = Scene::CreateObject("Canvas");
    canvas->AddScript<UI::RectTransform>();
    canvas->AddScript<UI::Canvas>();
    ObjectRef view = Place(canvas, "Scroll View", 100, 100, 400, 400);
    view->AddScript<UI::Image>();
    m_Scroll = view->AddScript<UI::ScrollRect>();
    // 1,000 high, its top on the view's: 600 hidden below.
    ObjectRef content = Place(view, "Content", 0, -600, 400, 1000);
    m_Scroll->SetContent(content);
    m_Scroll->OnValueChanged().AddListener([this](Platform::Vector2 v) { m_Changes.push_back(v.y); });
  }

  static ObjectRef Place(const ObjectRef& parent, const char* name, float x, float y, float w, float h) {
    ObjectRef object = Scene::CreateObject(name, parent);
    auto rect = object->AddScript<UI::RectTransform>();
    rect->SetAnchorMin({0, 0});
    rect->SetAnchorMax({0, 0});
    rect->SetPivot({0, 0});
    rect->SetAnchoredPosition({x, y});
    rect->SetSizeDelta({w, h});
    return object;
  }

  EPhase FirstPhase() const { return Durazad::Touches()[0].Phase; }

  Ref<UI::ScrollRect> m_Scroll;
  std::vector<float> m_Changes;
};

TEST_F(ScrollViewTouchTest, ADragOverTheScrollViewMovesItAndTheInputLayerHoldsTheTouchInvalid) {
  const auto touch = Platform::Headless::HeadlessUI::TouchScrollView("Scroll View", 0);
  ASSERT_TRUE(touch) << touch.Failure;
  Frame();
  ASSERT_EQ(Durazad::TouchCount(), 1);
  EXPECT_EQ(FirstPhase(), EPhase::Invalid);

  Platform::Headless::TouchMove(0, touch.Point + Platform::Vector2{0, 300});
  Frame();
  ASSERT_EQ(Durazad::TouchCount(), 1);
  EXPECT_EQ(FirstPhase(), EPhase::Invalid);
  EXPECT_THAT(m_Changes, ::testing::ElementsAre(0.5f));

  Platform::Headless::TouchUp(0);
  Frame();
  ASSERT_EQ(Durazad::TouchCount(), 1);
  EXPECT_EQ(FirstPhase(), EPhase::InvalidLeave);

  // The program's own change is announced at once, without any touch.
  Platform::Headless::Step();
  input->Update();
  m_Scroll->SetVerticalNormalizedPosition(0.25f);
  EXPECT_THAT(m_Changes, ::testing::ElementsAre(0.5f, 0.25f));
  EXPECT_EQ(Durazad::TouchCount(), 0);
}

}  // namespace
}  // namespace StateTests
