// The pop-ups: the protocol ("Info" alone, while shown, twice in a frame; no action gives Close; the
// buttons' name order), actions while stacked and the exit action after, the error pop-up's lines,
// the links of the text, and the template fallbacks.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/menus/PopUp.h"
#include "game/ui/LinkOpener.h"
#include "game/ui/RichTextLinkHandler.h"
#include "platform/ui/RichText.h"
#include "tests/game/StateTestSupport.h"

namespace {

using DEZuri::EPopUpButton;
using DEZuri::ErrorPopUp;
using DEZuri::PopUp;
using Platform::Headless::HeadlessUI;
using StateTests::ObjectRef;
using StateTests::Value;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Drives the pop-up states through the messages they accept and checks what the headless UI then
// shows. A test sends its data with Send, and fsm->Update() carries out the request this queues to
// show the state. A simulated click takes effect in the next Frame(), and a further fsm->Update()
// takes the closed pop-up off the stack. Actions handed to a pop-up append to the journal, which
// therefore tells both which ones ran and in what order. SetUp puts the state Base underneath, as
// the place that closing returns to.
class PopUpTest : public StateTests::StateTest {
 protected:
  void SetUp() override {
    StateTest::SetUp();
    // Carries all four buttons, so a button missing from ActiveButtons() was switched off by the
    // renderer rather than absent from the template.
    RegisterPopUpTemplate("Common/PopUp", {"CancelButton", "RetryButton", "ValidateButton", "CloseButton"});
    RegisterPopUpTemplate("Common/InfoPopUp", {"CloseButton"});
    RegisterPopUpTemplate("Common/ErrorPopUp", {"CloseButton"});
    AddState("Base");
    Show("Base");
    popUp = std::make_shared<PopUp>(Value("PopUp1"));
    fsm->RegisterState(popUp);
  }
  void TearDown() override {
    // Lets go of the state before the base class takes its environment down.
    popUp.reset();
    StateTest::TearDown();
  }
  // The builder copies the button list because it runs later, when a pop-up is instantiated, and
  // the parameter is gone by then.
  static void RegisterPopUpTemplate(const std::string& path, std::vector<std::string> buttons) {
    RegisterTemplate(path, [buttons](const ObjectRef& root) {
      // The text lies one level deeper than the buttons, so it can't be found among the root's
      // direct children.
      ObjectRef panel = Child(root, "Panel");
      Child(panel, "PopUpText")->AddScript<Platform::UI::RichText>();
      for (const std::string& button : buttons)
        ButtonChild(root, button);
    });
  }
  // Sends a message to the pop-up.
  static void Send(DEZuri::BasePopUpState& target, const Value& reference, std::vector<Value> values) {
    target.ReceiveData(reference, values);
  }
  // Gives a marker text when there is no renderer or no text, so a failed comparison says so
  // instead of following a null pointer.
  std::string ShownText() const {
    const auto& renderer = popUp->Renderer();
    return renderer && renderer->GetText() ? renderer->GetText()->GetText() : std::string("<no text>");
  }
  std::vector<std::string> ActiveButtons() const {
    std::vector<std::string> names;
    // Names come out in this fixed order, whatever order the actions were sent in; the ElementsAre
    // expectations rely on it. Without a renderer the list is empty.
    for (EPopUpButton button : {EPopUpButton::Cancel, EPopUpButton::Retry, EPopUpButton::Validate, EPopUpButton::Close})
      if (popUp->Renderer() && popUp->Renderer()->IsActive(button)) names.push_back(RQTools::EnumName(button));
    return names;
  }
  // The text is captured by value because the action runs long after this call has returned.
  std::function<void()> Note(std::string text) {
    return [this, text] { journal.push_back(text); };
  }

  std::shared_ptr<PopUp> popUp;
};

TEST_F(PopUpTest, InfoAloneShowsTheDefaultTemplateWithItsTextAndOnlyClose) {
  Send(*popUp, Value("Info"), {Value("Hello")});
  fsm->Update();
  // Fatal checks here, since the lines below dereference the Gui.
  ASSERT_EQ(fsm->TopState(), popUp);
  ASSERT_TRUE(popUp->Gui());
  EXPECT_EQ(popUp->Gui()->Name(), "PopUp");
  EXPECT_EQ(ShownText(), "Hello");
  // No action was sent for any of the template's four buttons, which leaves Close as the one way
  // out.
  EXPECT_THAT(ActiveButtons(), ElementsAre("Close"));
  EXPECT_TRUE(popUp->Gui()->Parent()->Name() == "Canvas");
}

TEST_F(PopUpTest, InfoWhileShownChangesOnlyTheText) {
  Send(*popUp, Value("Info"), {Value("First")});
  fsm->Update();
  // The message also names another template, but the one on screen stays: the Gui is still "PopUp"
  // below.
  Send(*popUp, Value("Info"), {Value("Second"), Value(Note("exit")), Value("InfoPopUp")});
  fsm->Update();
  EXPECT_EQ(fsm->NextStatesCount(), 0u);
  EXPECT_EQ(popUp->Gui()->Name(), "PopUp");
  EXPECT_EQ(ShownText(), "Second");
}

TEST_F(PopUpTest, TwoInfosInOneFrameQueueOneRequestAndTheSecondWins) {
  Send(*popUp, Value("Info"), {Value("First"), Value(Note("first exit"))});
  Send(*popUp, Value("Info"), {Value("Second"), Value(Note("second exit")), Value("InfoPopUp")});
  // The second message updates the request that is already waiting instead of adding another to
  // the queue.
  EXPECT_EQ(fsm->NextStatesCount(), 1u);
  fsm->Update();
  // Template, text and exit action are all taken from the second message; the first one's exit
  // action is dropped, as the journal shows after the close.
  EXPECT_EQ(popUp->Gui()->Name(), "InfoPopUp");
  EXPECT_EQ(ShownText(), "Second");
  ASSERT_TRUE(HeadlessUI::Click("CloseButton"));
  Frame();
  fsm->Update();
  EXPECT_THAT(journal, ElementsAre("second exit"));
  EXPECT_EQ(fsm->TopState()->Reference(), Value("Base"));
}

TEST_F(PopUpTest, WithoutActionsCloseClosesAndRunsOnlyTheExitAction) {
  Send(*popUp, Value("Info"), {Value("Bye"), Value(Note("exit"))});
  fsm->Update();
  ASSERT_THAT(ActiveButtons(), ElementsAre("Close"));
  ASSERT_TRUE(HeadlessUI::Click("CloseButton"));
  Frame();
  // The click has marked the pop-up as over, but the exit action waits until the state is really
  // left in the next Update.
  EXPECT_THAT(journal, IsEmpty());
  EXPECT_TRUE(popUp->IsOver());
  fsm->Update();
  EXPECT_THAT(journal, ElementsAre("exit"));
  EXPECT_FALSE(popUp->Gui());
  // The text is emptied on leaving, so it can't turn up in a later showing.
  EXPECT_EQ(popUp->Info(), "");
}

TEST_F(PopUpTest, ButtonActionsShowTheirButtonsAndRunWhileThePopUpIsStackedThenTheExitAction) {
  // The action itself looks at the stack when it runs, which is the one moment at which "while
  // stacked" can be told from "after".
  Send(*popUp, Value(EPopUpButton::Validate), {Value(std::function<void()>([this] {
         journal.push_back(fsm->TopState() == popUp ? "validate while stacked" : "validate after");
       }))});
  Send(*popUp, Value(EPopUpButton::Cancel), {Value(Note("cancel"))});
  Send(*popUp, Value(EPopUpButton::Cancel), {Value()});  // removed again
  Send(*popUp, Value(EPopUpButton::Retry), {});           // no value: ignored
  Send(*popUp, Value("Info"), {Value("Sure?"), Value(Note("exit"))});
  fsm->Update();
  // Once a button has an action, Close is no longer offered.
  EXPECT_THAT(ActiveButtons(), ElementsAre("Validate"));
  ASSERT_TRUE(HeadlessUI::Click("ValidateButton"));
  Frame();
  fsm->Update();
  EXPECT_THAT(journal, ElementsAre("validate while stacked", "exit"));

  // Actions are kept for the next showing.
  Send(*popUp, Value("Info"), {Value("Again?")});
  fsm->Update();
  // Leaving the state dropped neither the Validate action nor its button, though this second
  // showing sent nothing but the text.
  EXPECT_THAT(ActiveButtons(), ElementsAre("Validate"));
}

TEST_F(PopUpTest, APopUpRefusesToBeReplacedButLetsAPushGoOnTop) {
  Send(*popUp, Value("Info"), {Value("Wait")});
  fsm->Update();
  AddState("Over");
  // With true the state is pushed on top, so the pop-up below goes on running.
  Show("Over", true);
  EXPECT_EQ(fsm->TopState()->Reference(), Value("Over"));
  EXPECT_TRUE(fsm->IsStateRunning(Value("PopUp1")));
  AddState("Other");
  // Asks to clear the stack, which would remove the pop-up; the request is not carried out while
  // it is there.
  fsm->SetState(Value("Other"), RQTools::FSM::EQueue::Push, RQTools::FSM::EStack::Clear);
  fsm->Update();
  // A second Update shows that the request stays queued and was not merely one frame late.
  fsm->Update();
  EXPECT_TRUE(fsm->IsStateRunning(Value("PopUp1")));
  EXPECT_TRUE(fsm->IsNextState(Value("Other")));
}

struct NameCase {
  std::string name;
  EPopUpButton expected;  // Count: not a pop-up button
};

TEST_F(PopUpTest, AClickedButtonCountsByTheFirstNameItContainsInTheButtonOrder) {
  // "CancelValidateClose" contains three button names and counts as Cancel, the earliest in the
  // order Cancel, Retry, Validate, Close. "Okay" contains none of them.
  const std::vector<NameCase> cases = {
      {"CancelValidateClose", EPopUpButton::Cancel}, {"RetryClose", EPopUpButton::Retry},
      {"ValidateClose", EPopUpButton::Validate},     {"BigClose", EPopUpButton::Close},
      {"Okay", EPopUpButton::Count},
  };
  // The list is captured by reference, so the template has to be built while this test is running,
  // as Show does below.
  RegisterTemplate("Common/Names", [&cases](const ObjectRef& root) {
    for (const NameCase& c : cases)
      ButtonChild(root, c.name);
  });
  AddState("Names", "Common/");
  Show("Names", true);
  // Taken before the renderer deactivates its buttons (a search finds active objects only).
  std::vector<Platform::Ref<Platform::UI::Button>> buttons;
  for (const NameCase& c : cases)
    buttons.push_back(Platform::Scene::Find(c.name)->GetScript<Platform::UI::Button>());
  // The renderer is used here without a pop-up state, so the test itself has to call Initialize
  // and Shutdown.
  auto renderer = std::make_shared<DEZuri::PopUpRenderer>(Platform::Scene::Find("Names"));
  renderer->Initialize();
  std::vector<EPopUpButton> got;
  renderer->OnPopUpButton = [&got](EPopUpButton button) { got.push_back(button); };
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const NameCase& c = cases[i];
    SCOPED_TRACE(c.name);
    // Emptied per case, so that a callback left from the previous button can't satisfy this one.
    got.clear();
    // The result tells whether the button was recognised; an unknown one gives false and raises no
    // callback.
    const bool taken = renderer->OnUIButton(buttons[i]);
    EXPECT_EQ(taken, c.expected != EPopUpButton::Count);
    if (c.expected != EPopUpButton::Count) {
      EXPECT_THAT(got, ElementsAre(c.expected));
    } else {
      EXPECT_THAT(got, IsEmpty());
    }
  }
  renderer->Shutdown();
}

TEST_F(PopUpTest, ThreeErrorLinesShowLiterallyAndCloseEmptiesTheList) {
  auto error = std::make_shared<ErrorPopUp>();
  fsm->RegisterState(error);
  // Two of the lines contain markup, to show that error text is not interpreted as rich text.
  for (const char* line : {"first", "<color=red>second</color>", "<link=\"x\">third</link>"})
    Send(*error, Value("Error"), {Value(line)});
  EXPECT_EQ(fsm->NextStatesCount(), 1u);
  fsm->Update();
  ASSERT_EQ(fsm->TopState(), error);
  EXPECT_EQ(error->Gui()->Name(), "ErrorPopUp");
  const auto text = error->Renderer()->GetText();
  EXPECT_TRUE(text->Literal());
  // Every line ends in a line break, the last one too.
  EXPECT_EQ(text->GetText(), "first\n<color=red>second</color>\n<link=\"x\">third</link>\n");
  // With tags interpreted, the visible text would be shorter than the text set.
  EXPECT_EQ(text->VisibleText(), text->GetText());
  EXPECT_TRUE(error->Renderer()->IsActive(EPopUpButton::Close));
  Send(*error, Value("Error"), {Value("fourth")});
  EXPECT_EQ(fsm->NextStatesCount(), 0u);
  // The text object fetched before the fourth line already holds it: a line sent while the pop-up
  // is shown is appended at once, without a new request or an Update.
  EXPECT_EQ(text->GetText(), "first\n<color=red>second</color>\n<link=\"x\">third</link>\nfourth\n");
  ASSERT_TRUE(HeadlessUI::Click("CloseButton"));
  Frame();
  fsm->Update();
  EXPECT_EQ(error->Errors(), "");
  EXPECT_EQ(fsm->TopState()->Reference(), Value("Base"));
}

// The pop-up only keeps and shows its lines: logging them is the pop-up service's (Main::PopUpError),
// so that each line is in the log once.
TEST_F(PopUpTest, TheErrorPopUpKeepsItsLastHundredLinesAndLogsNone) {
  auto error = std::make_shared<ErrorPopUp>();
  fsm->RegisterState(error);
  // Clears what was logged so far, so the check at the end sees only messages from the loop.
  Platform::Headless::ClearConsole();
  for (int i = 1; i <= 105; ++i)
    Send(*error, Value("Error"), {Value("line " + std::to_string(i))});
  const std::string errors = error->Errors();
  EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 100);
  EXPECT_TRUE(errors.starts_with("line 6\n"));
  EXPECT_TRUE(errors.ends_with("line 105\n"));
  EXPECT_THAT(RQTest::Messages("Error"), IsEmpty());
}

struct LinkCase {
  std::string link;
  std::string opened;  // "" when refused
};

TEST_F(PopUpTest, LinksOpenAsMailsOrWithAnAllowedSchemeOnly) {
  // Mail links get a subject and an empty body. In the second case ?, =, &, # and % of the address
  // are percent-encoded, so it can't bring in query fields of its own. Web and market links pass
  // unchanged, and the scheme is matched regardless of case. A link without a scheme is refused.
  const std::vector<LinkCase> cases = {
      {"mailto:team@bright.org", "mailto:team@bright.org?subject=Bright%20Quarter&body="},
      {"mailto:a@b.org?subject=x&body=y#z%", "mailto:a@b.org%3Fsubject%3Dx%26body%3Dy%23z%25?subject=Bright%20Quarter&body="},
      {"http://bright.org/a?b=1", "http://bright.org/a?b=1"},
      {"https://bright.org", "https://bright.org"},
      {"market://details?id=bright", "market://details?id=bright"},
      {"HTTPS://bright.org", "HTTPS://bright.org"},
      {"file:///etc/passwd", ""},
      {"javascript:alert(1)", ""},
      {"bright.org", ""},
  };
  for (const LinkCase& c : cases) {
    SCOPED_TRACE(c.link);
    // Opened addresses and log lines pile up over the cases, so each case compares with the counts
    // taken just before it.
    const std::size_t urls = Platform::Headless::OpenedURLs().size();
    const std::size_t errors = RQTest::Messages("Error").size();
    EXPECT_EQ(DEZuri::LinkOpener::Open(c.link), !c.opened.empty());
    const std::vector<std::string> opened = Platform::Headless::OpenedURLs();
    const std::vector<std::string> logged = RQTest::Messages("Error");
    if (c.opened.empty()) {
      EXPECT_EQ(opened.size(), urls);
      // Must hold before back() is called on the list.
      ASSERT_EQ(logged.size(), errors + 1);
      EXPECT_EQ(logged.back(), "LinkOpener.Open() failed - the link's scheme is not allowed: " + c.link);
    } else {
      ASSERT_EQ(opened.size(), urls + 1);
      EXPECT_EQ(opened.back(), c.opened);
      EXPECT_EQ(logged.size(), errors);
    }
  }
}

TEST_F(PopUpTest, TheTextsLinkHandlerOpensItsClickedLinks) {
  Send(*popUp, Value("Info"), {Value("<link=\"https://bright.org\">site</link>")});
  fsm->Update();
  const ObjectRef text = Platform::Scene::Find("PopUpText");
  const auto handler = text->GetScript<DEZuri::RichTextLinkHandler>();
  ASSERT_TRUE(handler);
  // Raises the event directly, in place of a click on the text.
  handler->OnLinkClicked().Raise("https://bright.org");
  handler->OnLinkClicked().Raise("mailto:team@bright.org");
  EXPECT_THAT(Platform::Headless::OpenedURLs(),
              ElementsAre("https://bright.org", "mailto:team@bright.org?subject=Bright%20Quarter&body="));
  fsm->Update();
  ASSERT_TRUE(HeadlessUI::Click("CloseButton"));
  Frame();
  fsm->Update();
  // The local handle still reaches the handler after the close, which lets the test see that no
  // subscription was left behind.
  EXPECT_EQ(handler->OnLinkClicked().HandlerCount(), 0u);
}

TEST_F(PopUpTest, AMissingVariantFallsBackToThePopUpsOwnTemplate) {
  // The empty second value means no exit action; it has to be there because the template name is
  // read from the third place.
  Send(*popUp, Value("Info"), {Value("Hi"), Value(), Value("NoSuchPopUp")});
  fsm->Update();
  ASSERT_TRUE(popUp->Gui());
  EXPECT_EQ(popUp->Gui()->Name(), "PopUp");
  EXPECT_EQ(ShownText(), "Hi");
}

TEST_F(PopUpTest, WithNoTemplateAtAllThePopUpLogsAndEndsAtOnceRunningOnlyTheExitAction) {
  // Templates are registered without the "UI/" prefix but are looked up with it. Removing this one
  // takes away the fallback as well.
  Platform::Resources::Unregister("UI/Common/PopUp");
  Send(*popUp, Value(EPopUpButton::Validate), {Value(Note("validate"))});
  Send(*popUp, Value("Info"), {Value("Hi"), Value(Note("exit")), Value("NoSuchPopUp")});
  fsm->Update();
  EXPECT_THAT(RQTest::Messages("Error"),
              testing::Contains("BasePopUpState.Enter() failed - no template for the pop-up: NoSuchPopUp"));
  // The first Update enters the state and fails; this one takes it off the stack again.
  fsm->Update();
  EXPECT_EQ(fsm->TopState()->Reference(), Value("Base"));
  // The Validate action is not run, because nobody pressed its button.
  EXPECT_THAT(journal, ElementsAre("exit"));
}

}  // namespace
