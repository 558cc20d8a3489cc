// The frame-rate counter and the build label: "62 Fps" from 31 frames in 0.5 s, the counter's
// window carried over, six fingers toggling once until the count falls back to five, F1, the window
// field refusing what would divide by zero, and the label written once.

#include "game/ui/Fps.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "platform/content/ScriptTypes.h"
#include "platform/device/Input.h"
#include "platform/headless/Headless.h"
#include "tests/game/WidgetTestSupport.h"

namespace {

using DEZuri::Gui::Fps;
using DEZuri::Gui::RevisionSetter;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
namespace Headless = Platform::Headless;

class FpsTest : public RQTest::WidgetTest {
 protected:
  void SetUp() override {
    WidgetTest::SetUp();
    const ObjectRef object = Place(MakeCanvas(), "Fps", {0, 0, 100, 20});
    m_Text = AddText(object, "placeholder");
    m_Fps = object->AddScript<Fps>();
  }

  // 31 frames of exactly 0.5 s in all (binary fractions, so the sum is exact).
  static void StepHalfSecondOf31Frames() {
    Headless::Step(30, 1.0f / 64);
    Headless::Step(1, 1.0f / 32);
  }

  static void PutFingers(int from, int to) {
    for (int finger = from; finger < to; ++finger)
      Headless::TouchDown(finger, {10.0f * static_cast<float>(finger), 10});
  }

  Platform::Ref<Platform::UI::RichText> m_Text;
  Platform::Ref<Fps> m_Fps;
};

TEST_F(FpsTest, ThirtyOneFramesInHalfASecondShowSixtyTwo) {
  EXPECT_EQ(m_Text->GetText(), "");  // emptied at its wake
  Headless::Step(30, 1.0f / 64);
  EXPECT_EQ(m_Text->GetText(), "");
  Headless::Step(1, 1.0f / 32);
  EXPECT_EQ(m_Text->GetText(), "62 Fps");
  // The next window: 8 frames of 1/16 s.
  Headless::Step(7, 1.0f / 16);
  EXPECT_EQ(m_Text->GetText(), "62 Fps");
  Headless::Step(1, 1.0f / 16);
  EXPECT_EQ(m_Text->GetText(), "16 Fps");
}

TEST_F(FpsTest, SixFingersToggleOnceUntilTheCountFallsBackToFive) {
  PutFingers(0, 6);
  Headless::Step();
  EXPECT_FALSE(m_Fps->Active());
  StepHalfSecondOf31Frames();  // six fingers held: no further toggle, nothing counted
  EXPECT_FALSE(m_Fps->Active());
  EXPECT_EQ(m_Text->GetText(), "");

  Headless::TouchUp(5);
  Headless::Step();
  Headless::Step();
  EXPECT_FALSE(m_Fps->Active());
  PutFingers(5, 6);
  Headless::Step();
  EXPECT_TRUE(m_Fps->Active());
}

TEST_F(FpsTest, F1TogglesAndEmptiesTheText) {
  StepHalfSecondOf31Frames();
  ASSERT_EQ(m_Text->GetText(), "62 Fps");
  Headless::TapKey(Platform::EKeyCode::F1);
  Headless::Step();
  EXPECT_FALSE(m_Fps->Active());
  EXPECT_EQ(m_Text->GetText(), "");
  Headless::TapKey(Platform::EKeyCode::F1);
  Headless::Step();
  EXPECT_TRUE(m_Fps->Active());
}

TEST_F(FpsTest, TheWindowFieldTakesOnlyATimeAboveZero) {
  const auto type = Platform::ScriptTypes::Find("DEZuri.Gui.Fps");
  ASSERT_TRUE(type);
  EXPECT_FALSE(type->SetField(*m_Fps, "m_Timer", 0.0));
  EXPECT_FALSE(type->SetField(*m_Fps, "m_Timer", -1.0));
  EXPECT_TRUE(type->SetField(*m_Fps, "m_Timer", 0.25));
  EXPECT_EQ(m_Fps->Timer(), 0.25f);
  EXPECT_TRUE(type->SetField(*m_Fps, "m_Active", false));
  EXPECT_FALSE(m_Fps->Active());
}

TEST_F(FpsTest, WithoutATextItIsReportedAndStaysInert) {
  const ObjectRef bare = Place(MakeCanvas("Other"), "Bare", {0, 0, 10, 10});
  Headless::ClearConsole();
  auto fps = bare->AddScript<Fps>();
  EXPECT_THAT(RQTest::Messages("Error"), ElementsAre(HasSubstr("Fps.FpsText is invalid")));
  PutFingers(0, 6);
  Headless::Step();
  EXPECT_TRUE(fps->Active());
}

TEST_F(FpsTest, TheRevisionLabelIsWrittenAndTheScriptDisablesItself) {
  const ObjectRef label = Place(MakeCanvas("Other"), "Revision", {0, 0, 100, 20});
  auto text = AddText(label, "");
  auto setter = label->AddScript<RevisionSetter>();
  EXPECT_EQ(text->GetText(), "Rev: Git2892");
  EXPECT_FALSE(setter->Enabled());

  const ObjectRef bare = Place(MakeCanvas("Third"), "Bare", {0, 0, 10, 10});
  Headless::ClearConsole();
  bare->AddScript<RevisionSetter>();
  EXPECT_THAT(RQTest::Messages("Error"), ElementsAre(HasSubstr("Bare.Text is invalid")));
}

}  // namespace
