// The link handler: the clicked link's id through the mouse and through a finger, nothing for a click
// beside the links, and the event camera of a camera canvas.

#include "game/ui/RichTextLinkHandler.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/headless/Headless.h"
#include "platform/headless/HeadlessUI.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "tests/game/WidgetTestSupport.h"

namespace {

using DEZuri::RichTextLinkHandler;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
namespace Headless = Platform::Headless;

// Sends clicks and touches at a text with two links and records the ids its handler raises. SetUp
// makes the dispatcher, canvas, text and handler, subscribes to the handler and runs a frame. Each
// test then places input and steps frames so that it is delivered, and compares m_Clicked, which
// keeps the ids in the order they arrived.
class RichTextLinkHandlerTest : public RQTest::WidgetTest {
 protected:
  void SetUp() override {
    WidgetTest::SetUp();
    MakeDispatcher();
    m_Canvas = MakeCanvas();
    const ObjectRef object = Place(m_Canvas, "Body", {0, 0, 400, 100});
    // The links count from 0 in text order, so "mail" is link 0 and "site" is link 1.
    m_Text = AddText(object, "Mail <link=\"mail\">us</link> or <link=\"site\">visit</link>");
    m_Handler = object->AddScript<RichTextLinkHandler>();
    m_Handler->OnLinkClicked().Subscribe([this](const std::string& id) { m_Clicked.push_back(id); });
    Headless::Step();  // the handler takes its text at its first frame
  }

  ObjectRef m_Canvas;
  Platform::Ref<Platform::UI::RichText> m_Text;
  Platform::Ref<RichTextLinkHandler> m_Handler;
  std::vector<std::string> m_Clicked;
};

TEST_F(RichTextLinkHandlerTest, AClickedLinkRaisesItsId) {
  ASSERT_TRUE(Headless::HeadlessUI::ClickLink("site"));
  Headless::Step();
  ASSERT_TRUE(Headless::HeadlessUI::ClickLink("mail"));
  Headless::Step();
  EXPECT_THAT(m_Clicked, ElementsAre("site", "mail"));
}

TEST_F(RichTextLinkHandlerTest, AFingerOnALinkRaisesItsIdWhereverTheMouseIs) {
  const auto point = m_Text->LinkScreenPoint(1);
  ASSERT_TRUE(point);
  Headless::SetMousePosition({390, 90});  // over the text, on no link
  // The finger goes down in one frame and up in the next. The mouse rests off the links, so a
  // handler that looked up the mouse position would raise nothing here.
  Headless::TouchDown(0, *point);
  Headless::Step();
  Headless::TouchUp(0);
  Headless::Step();
  EXPECT_THAT(m_Clicked, ElementsAre("site"));
}

TEST_F(RichTextLinkHandlerTest, AClickBesideTheLinksRaisesNothing) {
  Headless::SetMousePosition({5, 90});  // "M" of "Mail"
  Headless::ClickMouseButton(0);
  Headless::Step();
  EXPECT_THAT(m_Clicked, IsEmpty());
}

TEST_F(RichTextLinkHandlerTest, ACameraCanvasHandsItsCameraAndLinksStillResolve) {
  const ObjectRef cameraObject = Platform::Scene::CreateObject("UICamera");
  cameraObject->AddScript<Platform::Camera>();
  auto canvas = m_Canvas->GetScript<Platform::UI::Canvas>();
  canvas->SetRenderMode(Platform::UI::Canvas::ERenderMode::ScreenSpaceCamera);
  canvas->SetWorldCamera(cameraObject);
  // The handler from SetUp has had its first frame on the canvas without a camera, so a second one
  // is made after the switch. Its text lies apart from "Body", and the "other:" prefix shows which
  // handler answered.
  const ObjectRef other = Place(m_Canvas, "Other", {0, 200, 400, 100});
  AddText(other, "<link=\"far\">far</link>");
  other->AddScript<RichTextLinkHandler>()->OnLinkClicked().Subscribe(
      [this](const std::string& id) { m_Clicked.push_back("other:" + id); });
  Headless::Step();
  ASSERT_TRUE(Headless::HeadlessUI::ClickLink("far"));
  Headless::Step();
  EXPECT_THAT(m_Clicked, ElementsAre("other:far"));
}

}  // namespace
