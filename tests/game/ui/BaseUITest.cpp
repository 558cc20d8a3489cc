// Interface views' base: what a view binds at its creation (buttons with inactive objects, toggles
// and input fields without), double registrations, the lines for controls no override takes, the
// "PullData" button, the order of a view's handler before later listeners, and the find tools.

#include "game/ui/BaseUI.h"

#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "platform/device/Screen.h"
#include "platform/headless/Headless.h"
#include "platform/headless/HeadlessHttp.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "tests/game/GameTestSupport.h"
#include "toolkit/core/managers/Finder.h"

namespace {

using DEZuri::BaseUI;
using Platform::ObjectRef;
using Platform::Ref;
using Platform::Scene;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::UnorderedElementsAre;
namespace UI = Platform::UI;

// A view that notes what reaches it and takes it only when asked to.
class ProbeView : public BaseUI {
 public:
  // Handler calls and the "find" entry share one list, so a test can check their order as well as
  // their number.
  std::vector<std::string> Journal;
  // While this is false the base class alone decides whether a control counts as taken; the
  // journal entry is written either way.
  bool Accept = false;

  // The base handler stands left of `||`, so it runs even when Accept is set. Swapping the
  // operands would skip the base class's own handling for an accepting view.
  bool OnUIButton(const Ref<Button>& btn) override {
    Journal.push_back("button " + btn->Name());
    return BaseUI::OnUIButton(btn) || Accept;
  }
  bool OnUIToggle(const Ref<Toggle>& toggle, bool onOff) override {
    Journal.push_back("toggle " + toggle->Name() + (onOff ? " on" : " off"));
    return BaseUI::OnUIToggle(toggle, onOff) || Accept;
  }
  bool OnUIInputField(const Ref<InputField>& field, const std::string& value) override {
    Journal.push_back("field " + field->Name() + " " + value);
    return BaseUI::OnUIInputField(field, value) || Accept;
  }
  // Called while the view is being created, after which the journal holds exactly one "find".
  // Tests that compare the whole journal therefore start their list with it.
  void FindComponents() override { Journal.push_back("find"); }
};

// The fixture builds the control tree but no view, so a test can still add controls before the
// view binds them.
class BaseUITest : public RQTest::GameTest {
 protected:
  // "View": the active "Play", "Sound" (toggle) and "Name" (input field), and under the inactive
  // "Hidden" the same three kinds ("HiddenButton", "HiddenToggle", "HiddenField").
  void SetUp() override {
    GameTest::SetUp();
    m_Root = Scene::CreateObject("View");
    Scene::CreateObject("Play", m_Root)->AddScript<UI::Button>();
    Scene::CreateObject("Sound", m_Root)->AddScript<UI::Toggle>();
    Scene::CreateObject("Name", m_Root)->AddScript<UI::InputField>();
    ObjectRef hidden = Scene::CreateObject("Hidden", m_Root);
    // The three controls below become inactive through this parent; their own active state is not
    // touched. Showing "Hidden" is therefore enough to bring them back.
    hidden->SetActive(false);
    Scene::CreateObject("HiddenButton", hidden)->AddScript<UI::Button>();
    Scene::CreateObject("HiddenToggle", hidden)->AddScript<UI::Toggle>();
    Scene::CreateObject("HiddenField", hidden)->AddScript<UI::InputField>();
  }

  // Binding happens inside AddScript, so a control the view should bind has to be in the tree
  // before this call.
  Ref<ProbeView> AddView() { return m_Root->AddScript<ProbeView>(); }

  // The object of that name in the view's tree, shown or hidden.
  ObjectRef Named(const char* name) const { return RQTools::Finder::FindSceneObject(m_Root, name); }
  template <class T>
  Ref<T> Control(const char* name) const {
    // The name must exist in the tree, because the found object is used without a check.
    return Named(name)->GetScript<T>();
  }

  static std::vector<std::string> ErrorTexts() {
    std::vector<std::string> texts;
    for (const auto& entry : Platform::Headless::ConsoleEntries())
      if (entry.Level == Platform::ELogLevel::Error) texts.push_back(entry.Text);
    return texts;
  }

  template <class T>
  static std::vector<std::string> Names(const std::vector<Ref<T>>& controls) {
    std::vector<std::string> names;
    for (const auto& control : controls) names.push_back(control->Name());
    return names;
  }

  ObjectRef m_Root;
};

TEST_F(BaseUITest, ItBindsButtonsWithInactiveObjectsAndOnlyActiveTogglesAndFieldsThenFindsItsParts) {
  const auto view = AddView();
  // Two buttons are compared without regard to order; the toggle and field lists below hold a
  // single entry each.
  EXPECT_THAT(Names(view->RegisteredButtons()), UnorderedElementsAre("Play", "HiddenButton"));
  EXPECT_THAT(Names(view->RegisteredToggles()), ElementsAre("Sound"));
  EXPECT_THAT(Names(view->RegisteredInputFields()), ElementsAre("Name"));
  EXPECT_THAT(view->Journal, ElementsAre("find"));

  // The inactive button answers once its object is shown; the inactive toggle and field stay unheard.
  Named("Hidden")->SetActive(true);
  // All three hidden controls are now visible and operated, but only the button adds an entry:
  // activity counted at binding time for the toggle and the field, and showing them later does not
  // bind them.
  Control<UI::Button>("HiddenButton")->Press();
  Control<UI::Toggle>("HiddenToggle")->SetIsOn(true);
  Control<UI::InputField>("HiddenField")->EndEdit();
  EXPECT_THAT(view->Journal, ElementsAre("find", "button HiddenButton"));
}

TEST_F(BaseUITest, ASecondRegistrationIsReportedOncePerExtraCallAndKeepsOneListener) {
  const auto view = AddView();
  // Everything is already bound at this point, yet with false as the second argument the repeat
  // writes no error line. The same repeat with true is reported.
  view->RegisterUICallback(m_Root, false);
  EXPECT_THAT(RQTest::Messages("Error"), IsEmpty());

  view->RegisterUICallback(m_Root, true);
  view->RegisterUICallback(m_Root, true);
  // One call reports four lines, buttons first, then the toggle, then the field. The prefix names
  // the buttons' function for all three kinds, and the comparison is on the exact text.
  const std::vector<std::string> once = {
      "RegisterButtonsCallback() - Double button registration detected on: Play",
      "RegisterButtonsCallback() - Double button registration detected on: HiddenButton",
      "RegisterButtonsCallback() - Double toggle registration detected on: Sound",
      "RegisterButtonsCallback() - Double inputfield registration detected on: Name"};
  std::vector<std::string> twice = once;
  // Two reporting calls give the same four lines twice in sequence, eight in all, so a control is
  // reported again on each further call and not just the first time.
  twice.insert(twice.end(), once.begin(), once.end());
  EXPECT_EQ(RQTest::Messages("Error"), twice);
  // Stays false if no line matches; with several matches the last one decides, here the line from
  // the second reporting call.
  bool toggleContext = false;
  for (const auto& entry : Platform::Headless::ConsoleEntries())
    if (entry.Text.ends_with("Double toggle registration detected on: Sound"))
      toggleContext = entry.Context == Scene::Find("Sound");
  EXPECT_TRUE(toggleContext);

  // Creation and three further calls make four registrations, but one listener is left on each
  // control, so one press must reach the view once.
  EXPECT_EQ(Control<UI::Button>("Play")->OnClick().ListenerCount(), 1u);
  EXPECT_EQ(Control<UI::Toggle>("Sound")->OnValueChanged().ListenerCount(), 1u);
  EXPECT_EQ(Control<UI::InputField>("Name")->OnEndEdit().ListenerCount(), 1u);
  view->Accept = true;
  Control<UI::Button>("Play")->Press();
  EXPECT_THAT(view->Journal, ElementsAre("find", "button Play"));
}

TEST_F(BaseUITest, AControlNoOverrideTakesIsReportedOnTheConsoleWithTheControl) {
  const auto view = AddView();
  // Clears whatever setup and creation wrote, since the entry count below covers every level and
  // not just errors.
  Platform::Headless::ClearConsole();
  Control<UI::Button>("Play")->Press();
  Control<UI::Toggle>("Sound")->SetIsOn(true);
  // Setting the text alone reaches no handler; the journal has a single field entry, written by
  // EndEdit with the value "Ada".
  Control<UI::InputField>("Name")->SetText("Ada");
  Control<UI::InputField>("Name")->EndEdit();
  EXPECT_THAT(ErrorTexts(),
              ElementsAre("OnButtonInternal() failed - A Button got hit but no one listened to it! - Play",
                          "OnToggleInternal() failed - A Toggle got hit but no one listened to it! - Sound",
                          "OnInputFieldInternal() failed - A InputField got hit but no one listened to it! - Name"));
  const auto entries = Platform::Headless::ConsoleEntries();
  // An assertion that stops the test here, because the next lines index entries 0 to 2.
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_EQ(entries[0].Context, Scene::Find("Play"));
  EXPECT_EQ(entries[1].Context, Scene::Find("Sound"));
  EXPECT_EQ(entries[2].Context, Scene::Find("Name"));
  EXPECT_THAT(view->Journal, ElementsAre("find", "button Play", "toggle Sound on", "field Name Ada"));

  // Taken, nothing is written.
  Platform::Headless::ClearConsole();
  view->Accept = true;
  Control<UI::Button>("Play")->Press();
  // The toggle was switched on above, so switching it off is a real change and reaches the handler
  // again.
  Control<UI::Toggle>("Sound")->SetIsOn(false);
  Control<UI::InputField>("Name")->EndEdit();
  EXPECT_THAT(ErrorTexts(), IsEmpty());
}

TEST_F(BaseUITest, APullDataButtonPullsTheSheetDataAgain) {
  RegisterSheets("{}");
  // The reply is queued before the press, so the pull finds a body with the four sheet lists, all
  // empty.
  Platform::Headless::Web()->QueueBody(R"({"LevelDesign":[],"Settings":[],"Monetization":[],"SoundVolume":[]})");
  // Has to come before AddView, or the view would not have this button among those it binds at
  // creation.
  Scene::CreateObject("PullDataButton", m_Root)->AddScript<UI::Button>();
  AddView();
  Platform::Headless::ClearConsole();
  // Taking the count first makes the check independent of requests sent earlier; the press must
  // add exactly one.
  const std::size_t before = Platform::Headless::Web()->Urls().size();
  Control<UI::Button>("PullDataButton")->Press();
  EXPECT_EQ(Platform::Headless::Web()->Urls().size(), before + 1);
  // Accept is still false here, so the absence of the "no one listened" line shows that the base
  // handler itself took the button.
  EXPECT_THAT(ErrorTexts(), IsEmpty());
}

// The view binds when its template is made, before the screen state binds the loaded template.
TEST_F(BaseUITest, TheViewsHandlerRunsBeforeListenersAddedAfterIt) {
  const auto view = AddView();
  view->Accept = true;
  // The listener holds the local `view` by reference, which is valid because the press happens
  // within this test.
  Control<UI::Button>("Play")->OnClick().AddListener([&view] { view->Journal.push_back("state Play"); });
  Control<UI::Button>("Play")->Press();
  EXPECT_THAT(view->Journal, ElementsAre("find", "button Play", "state Play"));
}

TEST_F(BaseUITest, AControlThatOutlivesItsViewCallsNothing) {
  const auto view = AddView();
  ObjectRef play = Scene::Find("Play");
  // Takes the button out of the view's tree first, so that it stays usable on its own once the
  // view is destroyed.
  play->SetParent(ObjectRef{});
  Scene::DestroyImmediate(Platform::ScriptRef(view));
  Platform::Headless::ClearConsole();
  play->GetScript<UI::Button>()->Press();
  // Not even the "no one listened" line appears: the press ends before the view's reporting step
  // instead of reaching it with no taker.
  EXPECT_THAT(ErrorTexts(), IsEmpty());
}

TEST_F(BaseUITest, UnregisteringRemovesTheViewsListenersAndReportsUnboundControls) {
  const auto view = AddView();
  // Unregistering covers only active controls, unlike the binding of buttons at creation.
  // "HiddenButton" therefore stays registered while "Play" loses its listener.
  view->UnregisterCallback(m_Root, true);
  EXPECT_EQ(Control<UI::Button>("Play")->OnClick().ListenerCount(), 0u);
  EXPECT_THAT(Names(view->RegisteredButtons()), ElementsAre("HiddenButton"));
  EXPECT_THAT(view->RegisteredToggles(), IsEmpty());
  // The active controls are no longer bound, so this repeat reports one line for each of the
  // three. "HiddenButton" is passed over again and gets no line.
  view->UnregisterCallback(m_Root, true);
  EXPECT_THAT(RQTest::Messages("Error"),
              ElementsAre("UnregisterButtonsCallback() - Unregistered button detected on: Play",
                          "UnregisterButtonsCallback() - Unregistered toggle detected on: Sound",
                          "UnregisterButtonsCallback() - Unregistered inputfield detected on: Name"));
}

TEST_F(BaseUITest, TheFindToolsShowHideAndReportWhatIsMissing) {
  const auto view = AddView();
  Ref<UI::Toggle> toggle;
  // The third argument sets the found object's active state, so this call both fills `toggle` and
  // hides "Sound".
  EXPECT_TRUE(view->FindComponent(toggle, "Sound", false));
  EXPECT_EQ(toggle, Control<UI::Toggle>("Sound"));
  EXPECT_FALSE(Named("Sound")->ActiveSelf());
  // "Sound" is hidden by now and is still found, so the search does not depend on the object being
  // shown.
  EXPECT_TRUE(view->FindComponent(toggle, "Sound"));  // no state given: left hidden
  EXPECT_FALSE(Named("Sound")->ActiveSelf());

  ObjectRef object;
  EXPECT_TRUE(view->FindObject(object, "Hidden", true));
  EXPECT_TRUE(object->ActiveSelf());
  // Part of a name is enough here: no object in the tree is called exactly "idden", yet "Hidden"
  // is switched off.
  view->DeactivateObjectC("idden");
  EXPECT_FALSE(object->ActiveSelf());

  Platform::Headless::ClearConsole();
  // The two failures read differently: "Play" exists but has no toggle, so the line names object
  // and type, while a missing object is named alone.
  EXPECT_FALSE(view->FindComponent(toggle, "Play"));
  EXPECT_FALSE(view->FindObject(object, "Nowhere", true));
  EXPECT_THAT(RQTest::Messages("Error"), ElementsAre("Play.Toggle is invalid", "Nowhere is invalid"));

  // Empty references must pass through these helpers without a crash, and the position of nothing
  // is zero.
  BaseUI::SetActive(ObjectRef{}, true);  // none: nothing
  BaseUI::SetText({}, "x", true);
  EXPECT_EQ(BaseUI::GetRelativePosition(Ref<UI::Toggle>{}), Platform::Vector2::Zero);
}

TEST_F(BaseUITest, TheRelativePositionIsTheWorldPositionOverTheScreenSize) {
  Platform::Headless::SetScreen(1000, 500);
  Scene::Find("Play")->SetLocalPosition({250.0f, 100.0f, 0.0f});
  // The parent's offset counts: x is (250 + 250) / 1000 = 0.5 and y is 100 / 500 = 0.2. With the
  // local position alone, x would be 0.25.
  m_Root->SetLocalPosition({250.0f, 0.0f, 0.0f});
  EXPECT_EQ(BaseUI::GetRelativePosition(Control<UI::Button>("Play")), Platform::Vector2(0.5f, 0.2f));
}

}  // namespace
