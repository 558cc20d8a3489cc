// The tutorial-info button: hidden off the tutorial map and without a display time, shown after the
// first delay, its heart beat enabled after the second and pulsing after its own wait, a click that
// raises the event, stops the pulse and arms it again, the script's scale from the screen ratio, and
// a missing button.

#include "game/play/TutorialInfoScript.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "game/data/MainServices.h"
#include "game/play/GameManager.h"
#include "game/ui/UI_HeartBeat.h"
#include "platform/content/ScriptTypes.h"
#include "platform/headless/Headless.h"
#include "platform/headless/HeadlessUI.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Selectable.h"
#include "tests/game/WidgetTestSupport.h"

namespace {

using DEZuri::TutorialInfoScript;
using DEZuri::UI_HeartBeat;
using ::testing::Contains;
using ::testing::HasSubstr;
namespace Headless = Platform::Headless;

// Frames of 1/64 s; a timer of t seconds ends at the frame after 64 t of them.
constexpr float c_Frame = 1.0f / 64;
void StepSeconds(float seconds) {
  Headless::Step(static_cast<int>(seconds * 64) + 1, c_Frame);
}

class TutorialInfoScriptTest : public RQTest::WidgetTest {
 protected:
  // The sheets: Basilique is the tutorial map; the button shows after `display` seconds and its heart
  // beat is enabled `heartBeat` seconds later.
  static void Sheets(float display, float heartBeat) {
    RegisterSheets(R"({"LevelDesign":[{"Map":"Basilique","Tutorial":"TRUE"},{"Map":"Calanques"}],)"
                   R"("Settings":[{"TutorialInfoDisplayTime":")" +
                   std::to_string(display) + R"(","TutorialInfoHeartBeatTime":")" + std::to_string(heartBeat) +
                   R"("}]})");
  }

  // Loads the map scene `map`: a game manager, the event dispatcher, and under a canvas the object
  // "TutorialInfo" carrying the script, whose child "InfoButton" is the button.
  static void LoadMap(const std::string& map) {
    Platform::SceneRegistry::Register(map, [] {
      Platform::Scene::CreateObject("GameManager")->AddScript<DEZuri::GameManager>();
      MakeDispatcher();
      const ObjectRef holder = Place(MakeCanvas(), "TutorialInfo", {0, 0, 200, 200});
      const ObjectRef button = Place(holder, "InfoButton", {0, 0, 50, 50});
      button->AddScript<Platform::UI::Image>();
      button->AddScript<Platform::UI::Button>();
      Platform::ScriptTypes::AddByName(holder, "DEZuri.TutorialInfoScript", {{"m_TutorialInfo", button}});
    });
    Platform::Scene::Load(map);
    Headless::Step(1, c_Frame);  // the scene is built and woken at the end of this frame
  }

  static ObjectRef Button() { return Platform::Scene::Find("TutorialInfo")->FindChild("InfoButton"); }
  static Platform::Ref<UI_HeartBeat> HeartBeat() { return Button()->GetScript<UI_HeartBeat>(); }
};

TEST_F(TutorialInfoScriptTest, OffTheTutorialMapTheButtonStaysHidden) {
  Sheets(1, 3);
  LoadMap("Calanques");
  EXPECT_FALSE(Button()->ActiveSelf());
  EXPECT_FALSE(HeartBeat());
  StepSeconds(10);
  EXPECT_FALSE(Button()->ActiveSelf());
}

TEST_F(TutorialInfoScriptTest, WithoutADisplayTimeTheButtonStaysHidden) {
  Sheets(0, 3);
  LoadMap("Basilique");
  EXPECT_FALSE(HeartBeat());
  StepSeconds(10);
  EXPECT_FALSE(Button()->ActiveSelf());
}

TEST_F(TutorialInfoScriptTest, TheButtonShowsThenPulsesAndAClickArmsThePulseAgain) {
  Sheets(1, 3);
  LoadMap("Basilique");
  int raised = 0;
  TutorialInfoScript::OnTutorialInfoButton().Subscribe([&raised] { ++raised; });
  EXPECT_FALSE(Button()->ActiveSelf());
  ASSERT_TRUE(HeartBeat());
  EXPECT_FALSE(HeartBeat()->Enabled());

  StepSeconds(1);
  EXPECT_TRUE(Button()->ActiveSelf());
  EXPECT_FALSE(HeartBeat()->Enabled());
  StepSeconds(3);
  EXPECT_TRUE(HeartBeat()->Enabled());
  EXPECT_FALSE(HeartBeat()->IsPulsing());
  StepSeconds(HeartBeat()->TimeBeforeHeartBeat());
  EXPECT_TRUE(HeartBeat()->IsPulsing());
  Headless::Step(16, c_Frame);
  EXPECT_NE(Button()->LocalScale(), Platform::Vector3::One);

  ASSERT_TRUE(Headless::HeadlessUI::Click("InfoButton"));
  Headless::Step(1, c_Frame);
  EXPECT_EQ(raised, 1);
  EXPECT_FALSE(HeartBeat()->Enabled());
  EXPECT_FALSE(HeartBeat()->IsPulsing());
  EXPECT_EQ(Button()->LocalScale(), Platform::Vector3::One);
  EXPECT_TRUE(Button()->ActiveSelf());

  StepSeconds(3);
  EXPECT_TRUE(HeartBeat()->Enabled());
  StepSeconds(HeartBeat()->TimeBeforeHeartBeat());
  EXPECT_TRUE(HeartBeat()->IsPulsing());
}

TEST_F(TutorialInfoScriptTest, AClickWhileWaitingForThePulseStartsTheWaitAgain) {
  Sheets(1, 3);
  LoadMap("Basilique");
  StepSeconds(1);
  StepSeconds(2);  // a second of the second delay left
  ASSERT_TRUE(Headless::HeadlessUI::Click("InfoButton"));
  Headless::Step(1, c_Frame);
  StepSeconds(2);
  EXPECT_FALSE(HeartBeat()->Enabled());
  StepSeconds(1);
  EXPECT_TRUE(HeartBeat()->Enabled());
}

TEST_F(TutorialInfoScriptTest, TheScriptsScaleFollowsTheScreenRatio) {
  Sheets(1, 3);
  Headless::SetScreen(1920, 1080);
  LoadMap("Basilique");
  Headless::Step(1, c_Frame);
  const float ratio = DEZuri::MainServices::ScreenSizeRatio();
  EXPECT_EQ(Platform::Scene::Find("TutorialInfo")->LocalScale(), (Platform::Vector3{ratio, ratio, ratio}));
}

TEST_F(TutorialInfoScriptTest, AMissingButtonIsReported) {
  Sheets(1, 3);
  Headless::ClearConsole();
  const ObjectRef holder = Platform::Scene::CreateObject("TutorialInfo");
  holder->AddScript<TutorialInfoScript>();
  EXPECT_THAT(RQTest::Messages("Error"), Contains(HasSubstr("TutorialInfo is invalid")));
  Headless::Step(1, c_Frame);
}

}  // namespace
