// The controls: toggle events only on a change (clicks flip, silent sets stay silent), input fields'
// change and end-of-edit events, and controls that refuse input.

#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "tests/platform/ui/UITestSupport.h"

namespace PlatformTests::UITesting {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The tests drive toggles and input fields, collect what the listeners report in m_Log and compare
// the whole list, so an extra event fails a test just as a missing one does.
class ControlsTest : public UITest {
 protected:
  // The Image shares the object with the Toggle so that a click has a graphic to hit. The listener
  // logs the name with the new state, such as "Sound:on".
  Ref<UI::Toggle> MakeToggle(const std::string& name, const Rect& place) {
    ObjectRef object = Place(m_Canvas, name, place);
    object->AddScript<UI::Image>();
    auto toggle = object->AddScript<UI::Toggle>();
    toggle->OnValueChanged().AddListener(
        [this, name](bool on) { m_Log.push_back(name + (on ? ":on" : ":off")); });
    return toggle;
  }

  void SetUp() override {
    UITest::SetUp();
    m_Canvas = MakeCanvas();
    MakeDispatcher();
  }

  ObjectRef m_Canvas;
  std::vector<std::string> m_Log;
};

TEST_F(ControlsTest, ATogglesEventRunsOnlyOnAChange) {
  auto toggle = MakeToggle("Sound", {0, 0, 100, 100});
  toggle->SetIsOn(false);  // already off
  EXPECT_THAT(m_Log, IsEmpty());
  toggle->SetIsOn(true);
  toggle->SetIsOn(true);
  EXPECT_THAT(m_Log, ElementsAre("Sound:on"));
  // This takes the toggle from on to off without a log entry, which is why the first click below
  // logs a second "Sound:on" in a row.
  toggle->SetIsOnWithoutNotify(false);
  EXPECT_FALSE(toggle->IsOn());
  EXPECT_THAT(m_Log, ElementsAre("Sound:on"));
  // Clicks flip it, each with its event.
  ClickAt({50, 50});
  ClickAt({50, 50});
  EXPECT_THAT(m_Log, ElementsAre("Sound:on", "Sound:on", "Sound:off"));
  // Not interactable: the click changes nothing; a set from code still does.
  toggle->SetInteractable(false);
  ClickAt({50, 50});
  EXPECT_FALSE(toggle->IsOn());
  toggle->SetIsOn(true);
  EXPECT_THAT(m_Log, ElementsAre("Sound:on", "Sound:on", "Sound:off", "Sound:on"));
}

TEST_F(ControlsTest, AnInputFieldReportsChangesAndTheEndOfAnEdit) {
  ObjectRef object = Place(m_Canvas, "Name", {0, 0, 300, 50});
  object->AddScript<UI::Image>();
  auto field = object->AddScript<UI::InputField>();
  field->OnValueChanged().AddListener(
      [this](const std::string& text) { m_Log.push_back("changed:" + text); });
  field->OnEndEdit().AddListener([this](const std::string& text) { m_Log.push_back("ended:" + text); });
  ClickAt({10, 10});
  EXPECT_TRUE(field->IsFocused());
  field->SetText("Ada");
  // The text is already "Ada", so this second set must add no "changed:" entry.
  field->SetText("Ada");
  field->EndEdit();
  EXPECT_FALSE(field->IsFocused());
  EXPECT_THAT(m_Log, ElementsAre("changed:Ada", "ended:Ada"));
  // The edit has ended and the field now refuses input, so one more EndEdit must leave the log as
  // it was.
  field->SetInteractable(false);
  field->EndEdit();
  EXPECT_THAT(m_Log, ElementsAre("changed:Ada", "ended:Ada"));
}

TEST_F(ControlsTest, TheDriverSetsTogglesAndEndsEditsAtTheNextPass) {
  auto toggle = MakeToggle("Music", {0, 0, 100, 100});
  ObjectRef object = Place(m_Canvas, "Nick", {200, 0, 300, 50});
  // No Image is added here: the driver reaches the field by its object's name, not by a hit on the
  // screen.
  auto field = object->AddScript<UI::InputField>();
  field->OnEndEdit().AddListener([this](const std::string& text) { m_Log.push_back("ended:" + text); });
  ASSERT_TRUE(Platform::Headless::HeadlessUI::SetToggle("Music", true));
  // Both requests are accepted while the toggle is still off, yet one "Music:on" is expected,
  // since the second asks for a state the first has already brought about.
  ASSERT_TRUE(Platform::Headless::HeadlessUI::SetToggle("Music", true));
  ASSERT_TRUE(Platform::Headless::HeadlessUI::EndEdit("Nick", "Grace"));
  EXPECT_THAT(m_Log, IsEmpty());  // nothing before the pass
  Platform::Headless::Step();
  EXPECT_TRUE(toggle->IsOn());
  EXPECT_EQ(field->GetText(), "Grace");
  EXPECT_THAT(m_Log, ElementsAre("Music:on", "ended:Grace"));
}

}  // namespace
}  // namespace PlatformTests::UITesting
