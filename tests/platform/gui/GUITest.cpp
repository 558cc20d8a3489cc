// The immediate-mode GUI: controls only inside a pass (the engine's around OnGUI, or one opened by
// hand), each recorded with its rectangle, text, colours and style, and answered from the test's
// script for the next pass.

#include <gmock/gmock.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/gui/GUI.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "tests/platform/PlatformTest.h"

namespace PlatformTests {
namespace {

using Platform::Color;
using Platform::EGUIControl;
using Platform::GUI;
using Platform::Rect;

// Draws controls in passes, either from a Panel script while frames are stepped or inside a
// PassScope opened by the test, and reads them back from the headless recorder. Clicks, slider
// moves, typed text and toggles are queued on the recorder before the pass that is to answer them.
// The controls return those answers to the drawing code, while the recorder keeps what each call
// was given. Other tests cover calls outside a pass, the skin, a reset, and running without frame
// records.
constexpr Color c_White{1, 1, 1, 1};
constexpr Color c_Red{1, 0, 0, 1};

class GUITest : public PlatformTest {
 protected:
  static Platform::Headless::HeadlessGUI& Recorder() { return *Platform::Headless::Gui(); }
};

// Runs its drawing in every OnGUI.
class Panel : public Platform::Script {
 public:
  // Set by the test after the script is added. It may stay empty: OnGUI checks it first, since
  // calling an empty std::function throws.
  std::function<void()> draw;

 protected:
  void OnGUI() override {
    if (draw) draw();
  }
};

TEST_F(GUITest, ControlsOutsideAPassAreRefusedWithAnErrorLine) {
  EXPECT_FALSE(GUI::Button({0, 0, 10, 10}, "Go"));
  // A refused control answers as if untouched: the button is not clicked and the field hands back
  // its own text. Each of the two calls adds one error.
  EXPECT_EQ(GUI::TextField({0, 0, 10, 10}, "abc"), "abc");
  const auto errors = EntriesAt(Platform::ELogLevel::Error);
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_EQ(errors[0].Text, "GUI: controls are drawn only in the GUI pass; Button ignored");
  EXPECT_TRUE(Recorder().Passes().empty());
}

TEST_F(GUITest, EachFrameDrawsOnePassAroundOnGUIAndAClickCountsInTheNextPassOnly) {
  Platform::Ref<Panel> panel = Platform::Scene::CreateObject("Panel")->AddScript<Panel>();
  std::vector<bool> clicks;
  // Captures the test's locals by reference, so they must outlive the frames stepped below.
  panel->draw = [&] {
    EXPECT_TRUE(GUI::InPass());
    clicks.push_back(GUI::Button({1, 2, 3, 4}, "Go"));
    GUI::Label({5, 6, 7, 8}, "Hello");
  };
  // Queued before any pass exists, so the first frame's button returns true and the second frame's
  // returns false.
  Recorder().ClickButton("Go");
  Platform::Headless::Step(2);
  EXPECT_THAT(clicks, ::testing::ElementsAre(true, false));
  EXPECT_FALSE(GUI::InPass());
  ASSERT_EQ(Recorder().Passes().size(), 2u);
  const auto& calls = Recorder().LastPass().calls;
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].kind, EGUIControl::Button);
  // The extra parentheses keep the commas inside the braces from splitting the macro's arguments.
  EXPECT_EQ(calls[0].rect, (Rect{1, 2, 3, 4}));
  EXPECT_EQ(calls[0].text, "Go");
  EXPECT_EQ(calls[0].style, GUI::Skin().button);
  EXPECT_EQ(calls[1].kind, EGUIControl::Label);
  EXPECT_EQ(calls[1].style, GUI::Skin().label);
}

TEST_F(GUITest, ColoursAreRecordedAsTheyStandAndEveryPassStartsWhite) {
  {
    // The scope's braces matter: the pass ends at the closing one, so the next PassScope opens a
    // second pass.
    GUI::PassScope pass;
    GUI::SetBackgroundColor(c_Red);
    GUI::SetContentColor({0, 1, 0, 1});
    GUI::SetTintColor({0, 0, 1, 1});
    GUI::Box({0, 0, 1, 1}, "coloured");
  }
  {
    GUI::PassScope pass;
    GUI::Box({0, 0, 1, 1}, "plain");
  }
  const auto& passes = Recorder().Passes();
  ASSERT_EQ(passes.size(), 2u);
  EXPECT_EQ(passes[0].calls[0].backgroundColor, c_Red);
  EXPECT_EQ(passes[0].calls[0].contentColor, (Color{0, 1, 0, 1}));
  EXPECT_EQ(passes[0].calls[0].color, (Color{0, 0, 1, 1}));
  EXPECT_EQ(passes[1].calls[0].backgroundColor, c_White);
  EXPECT_EQ(passes[1].calls[0].contentColor, c_White);
  EXPECT_EQ(passes[1].calls[0].color, c_White);
}

TEST_F(GUITest, TheScriptMovesSlidersTypesIntoFieldsAndFlipsToggles) {
  // The number is the slider's place in the pass, from 0, not the order of queuing: this one moves
  // the second slider although it is queued first.
  Recorder().MoveSlider(1, 4.9f);
  Recorder().MoveSlider(0, 99.0f);
  Recorder().TypeInto(0, "typed");
  Recorder().FlipToggle("Sound");
  {
    GUI::PassScope pass;
    EXPECT_EQ(GUI::HorizontalSlider({}, 2.0f, 0.0f, 10.0f), 10.0f);  // 99 dragged to the right end
    EXPECT_EQ(GUI::HorizontalSlider({}, 2.0f, 1.0f, 10.0f), 4.9f);
    // No move is queued for the third slider, yet its 20 comes back as 10, the right end.
    EXPECT_EQ(GUI::HorizontalSlider({}, 20.0f, 1.0f, 10.0f), 10.0f);  // not moved, kept in range
    EXPECT_EQ(GUI::TextField({}, "before"), "typed");
    EXPECT_EQ(GUI::TextField({}, "second"), "second");
    // The queued flip turns the true passed in into false; "Music" has none and returns its false
    // unchanged.
    EXPECT_FALSE(GUI::Toggle({}, true, "Sound"));
    EXPECT_FALSE(GUI::Toggle({}, false, "Music"));
  }
  const auto sliders = Recorder().LastPass().Of(EGUIControl::HorizontalSlider);
  ASSERT_EQ(sliders.size(), 3u);
  // The record holds the 2 passed in, not the 4.9 returned. The toggle below likewise records true
  // although it answered false.
  EXPECT_EQ(sliders[1].value, 2.0f);
  EXPECT_EQ(sliders[1].leftValue, 1.0f);
  EXPECT_EQ(sliders[1].rightValue, 10.0f);
  ASSERT_NE(Recorder().LastPass().Find("Sound"), nullptr);
  EXPECT_TRUE(Recorder().LastPass().Find("Sound")->on);
  // The script was used up with its pass.
  GUI::PassScope pass;
  EXPECT_EQ(GUI::TextField({}, "before"), "before");
  EXPECT_TRUE(GUI::Toggle({}, true, "Sound"));
}

TEST_F(GUITest, AStyleCopyIsRecordedAsChanged) {
  // A copy, so the changes below stay out of the shared skin; the last check relies on this.
  Platform::GUIStyle style = GUI::Skin().box;
  style.alignment = Platform::ETextAnchor::UpperRight;
  style.normal.textColor = c_Red;
  style.normal.background = GUI::Skin().button.onActive.background;
  {
    GUI::PassScope pass;
    GUI::Label({}, "styled", style);
  }
  const auto& call = Recorder().LastPass().calls.at(0);
  EXPECT_EQ(call.style.alignment, Platform::ETextAnchor::UpperRight);
  EXPECT_EQ(call.style.normal.textColor, c_Red);
  EXPECT_EQ(call.style.normal.background, "button on active");
  EXPECT_EQ(GUI::Skin().box.alignment, Platform::ETextAnchor::UpperCenter);  // the skin is untouched
}

// The second BeginPass leaves one recorded pass, and the reset closes it, so the EndPass that
// follows finds none open.
TEST_F(GUITest, PassesDoNotNestAndAResetClosesTheOpenOne) {
  GUI::BeginPass();
  GUI::BeginPass();
  EXPECT_EQ(Recorder().Passes().size(), 1u);
  // Skin() gives access to the shared skin, so this edit would reach later tests if the reset did
  // not restore it.
  GUI::Skin().box.name = "changed";
  Platform::Headless::Reset();
  EXPECT_FALSE(GUI::InPass());
  EXPECT_EQ(GUI::Skin().box.name, "box");
  GUI::EndPass();
  const auto errors = EntriesAt(Platform::ELogLevel::Error);
  // The reset also empties the console, so this one entry comes from the EndPass after it.
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].Text, "GUI: no pass is open; ignored");
}

TEST_F(GUITest, WithoutFrameRecordsOnlyTheLatestPassIsKeptAndRendersAndCastsAreNotRecorded) {
  Platform::Headless::KeepFrameRecords(false);
  Platform::Ref<Panel> panel = Platform::Scene::CreateObject("Panel")->AddScript<Panel>();
  int frame = 0;
  // The counter puts the frame number into the text, so "Frame 3" proves that the pass kept is the
  // latest, not the first.
  panel->draw = [&frame] { GUI::Label({0, 0, 1, 1}, "Frame " + std::to_string(++frame)); };
  Platform::Scene::CreateObject("Camera")->AddScript<Platform::Camera>();
  Platform::Headless::Step(3);
  (void)Platform::Physics::Raycast({0, 0, 0}, {0, 0, 1});
  const bool kept = Platform::Headless::KeepsFrameRecords();
  // Plain auto makes a copy, which the frame stepped later cannot change.
  const auto passes = Recorder().Passes();
  const auto renders = Platform::Headless::Renders();
  const auto casts = Platform::Headless::Raycasts();
  EXPECT_FALSE(kept);
  ASSERT_EQ(passes.size(), 1u);
  ASSERT_EQ(passes[0].calls.size(), 1u);
  EXPECT_EQ(passes[0].calls[0].text, "Frame 3");
  EXPECT_TRUE(renders.empty());
  EXPECT_TRUE(casts.empty());

  // Kept again, as the fixtures keep them: the next frame adds its pass and its render.
  Platform::Headless::KeepFrameRecords(true);
  Platform::Headless::Step(1);
  (void)Platform::Physics::Raycast({0, 0, 0}, {0, 0, 1});
  // The pass kept from frame 3 plus the new one make two. Renders and casts start from nothing, so
  // one frame with one camera and one ray give one each.
  EXPECT_EQ(Recorder().Passes().size(), 2u);
  EXPECT_EQ(Platform::Headless::Renders().size(), 1u);
  EXPECT_EQ(Platform::Headless::Raycasts().size(), 1u);
}

}  // namespace
}  // namespace PlatformTests
