// The procedural list view: its parts found and hidden, the text formats, building from templates,
// recycling and building again (elements back from their stacks in their old order, spaces and
// toggles left in place), links and lists, toggles made without a change, and missing templates.

#include "game/ui/ProceduralViewUI.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/headless/Headless.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "tests/game/WidgetTestSupport.h"
#include "toolkit/frame/text/Localization.h"

namespace {

using DEZuri::ProceduralViewUI;
using Platform::ObjectRef;
using Platform::Ref;
using Platform::Scene;
using RQTools::Value;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
namespace UI = Platform::UI;

// Builds lists through the view's create calls and checks the objects, names and texts that appear
// under Content. ListView overrides two hooks so that their use can be seen: toggle notices are
// collected in Toggled, and link names gain a prefix. The fixture lays out the object tree first
// and adds the script last. Several tests then create, recycle and create again, comparing object
// identity to tell an element taken back from a fresh clone.
class ListView : public ProceduralViewUI {
 public:
  // Holds one entry per notice, in the order they came, such as "Sfx on".
  std::vector<std::string> Toggled;

  bool OnUIToggle(const Ref<Toggle>& toggle, bool onOff) override {
    Toggled.push_back(toggle->Name() + (onOff ? " on" : " off"));
    return true;
  }
  // The prefix goes in front of the base class's name, so the reference "b" is labelled "Link b".
  // A label without the prefix would show that the view had not asked this hook.
  std::string GetDisplayNameFromReference(const Value& reference) override {
    return "Link " + ProceduralViewUI::GetDisplayNameFromReference(reference);
  }
};

class ProceduralViewUITest : public RQTest::WidgetTest {
 protected:
  // "List" holding "ProceduralView"/"Content" and "Templates" with every template but those in
  // `leaveOut`; a button's and a toggle's label is a rich text child "Label".
  Ref<ListView> MakeView(const std::vector<std::string>& leaveOut = {}) {
    const auto wanted = [&leaveOut](const std::string& name) {
      return std::find(leaveOut.begin(), leaveOut.end(), name) == leaveOut.end();
    };
    ObjectRef root = Scene::CreateObject("List");
    ObjectRef view = Scene::CreateObject("ProceduralView", root);
    Scene::CreateObject("Content", view);
    ObjectRef templates = Scene::CreateObject("Templates", root);
    // These templates carry the rich text on the object itself. The button and the toggle below
    // have it on a child, which is why their text is read through LabelOf.
    for (const char* name : {"Title", "SubTitle", "Property", "Category"})
      if (wanted(name)) AddText(Scene::CreateObject(name, templates), "");
    if (wanted("Space")) Scene::CreateObject("Space", templates);
    if (wanted("Button")) {
      ObjectRef button = Scene::CreateObject("Button", templates);
      button->AddScript<UI::Button>();
      AddText(Scene::CreateObject("Label", button), "");
    }
    if (wanted("Toggle")) {
      ObjectRef toggle = Scene::CreateObject("Toggle", templates);
      toggle->AddScript<UI::Toggle>();
      AddText(Scene::CreateObject("Label", toggle), "");
    }
    // The script goes on last because it looks for its parts and templates as it is added; the
    // tests use them straight away, without running a frame.
    return root->AddScript<ListView>();
  }

  static std::vector<ObjectRef> ContentChildren(const Ref<ListView>& view) { return view->Content()->Children(); }

  template <class T>
  static ObjectRef ObjectOf(const Ref<T>& element) {
    // A create call that made nothing becomes an empty object here, so a test can check it instead
    // of dereferencing it.
    return element ? element->GameObject() : ObjectRef{};
  }
  static std::string LabelOf(const ObjectRef& control) {
    // The tests that read labels never show the list, so the search has to reach children that are
    // inactive in the hierarchy.
    return control->GetScriptInChildren<UI::RichText>(true)->GetText();
  }
};

TEST_F(ProceduralViewUITest, ItFindsItsPartsHidesTheListAndTheTemplatesAndShowsTheListOnRequest) {
  const auto view = MakeView();
  ASSERT_TRUE(view->ProceduralView());
  ASSERT_TRUE(view->Content());
  ASSERT_TRUE(view->Templates());
  EXPECT_FALSE(view->ProceduralView()->ActiveSelf());
  EXPECT_FALSE(view->Templates()->ActiveSelf());
  // Content itself stays active. Hiding and showing work on its parent ProceduralView, so the
  // checks below ask for ActiveInHierarchy.
  EXPECT_TRUE(view->Content()->ActiveSelf());
  EXPECT_THAT(RQTest::Messages("Error"), IsEmpty());
  view->ActivateView(true);
  EXPECT_TRUE(view->Content()->ActiveInHierarchy());
  view->ActivateView(false);
  EXPECT_FALSE(view->Content()->ActiveInHierarchy());
}

TEST_F(ProceduralViewUITest, ElementsTakeTheirNamesAndFormatsLocalisedOnlyWhenAsked) {
  AddLanguage("English", {{"lives", "Lives"}, {"three", "Three"}, {"play", "Play"}, {"head", "Heading"}});
  RQTools::Localization::LoadLanguage("English");
  const auto view = MakeView();

  struct Case {
    ObjectRef element;
    const char* name;
    const char* text;
  };
  // The object's name is the raw id plus the suffix, whatever the language, while the text may be
  // localised. For properties the first flag localises the name and the second the value: "lives"
  // with true, false and "!" gives the object "lives!" and the text "Lives!: " followed by the
  // value in red. The suffix is added after the lookup, so it need not be in the language table.
  const Case cases[] = {
      {ObjectOf(view->CreateTitle("head", true)), "head", "Heading"},
      {ObjectOf(view->CreateSubTitle("head", false)), "head", "head"},
      {ObjectOf(view->CreateProperty("lives", Value(3), false, false, "_x")), "lives_x",
       "lives_x: <color=red>3</color>"},
      {ObjectOf(view->CreateProperty("lives", Value("three"), true, true, "")), "lives",
       "Lives: <color=red>Three</color>"},
      {ObjectOf(view->CreateProperty("lives", Value(true), true, false, "!")), "lives!",
       "Lives!: <color=red>True</color>"},
      {ObjectOf(view->CreateCategory("play", true, " 2")), "play 2", "Play 2"},
      {ObjectOf(view->CreateCategory("play", false, "")), "play", "play"},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(c.element) << c.name;
    EXPECT_EQ(c.element->Name(), c.name);
    EXPECT_EQ(c.element->GetScript<UI::RichText>()->GetText(), c.text) << c.name;
    EXPECT_EQ(c.element->Parent(), view->Content()) << c.name;
  }
  // For a toggle the first flag is the localising one and the second the state asked for. The
  // suffix reaches both the object name and the label.
  const ObjectRef button = ObjectOf(view->CreateButton("play", true, "_1"));
  const ObjectRef toggle = ObjectOf(view->CreateToggle("play", false, false, "_2"));
  EXPECT_EQ(button->Name(), "play_1");
  EXPECT_EQ(LabelOf(button), "Play_1");
  EXPECT_EQ(toggle->Name(), "play_2");
  EXPECT_EQ(LabelOf(toggle), "play_2");
}

TEST_F(ProceduralViewUITest, BuildRecycleBuildAgainTakesElementsBackInOrderAtTheEndWithSpacesLeftInPlace) {
  const auto view = MakeView();
  const ObjectRef title = ObjectOf(view->CreateTitle("T", false));
  const ObjectRef sub = ObjectOf(view->CreateSubTitle("S", false));
  const ObjectRef cat1 = ObjectOf(view->CreateCategory("C1", false));
  const ObjectRef cat2 = ObjectOf(view->CreateCategory("C2", false));
  const ObjectRef space = view->CreateSpace();
  const ObjectRef prop = ObjectOf(view->CreateProperty("P", Value(1), false, false));
  const ObjectRef btn1 = ObjectOf(view->CreateButton("B1", false));
  const ObjectRef btn2 = ObjectOf(view->CreateButton("B2", false));
  const ObjectRef toggle = ObjectOf(view->CreateToggle("Tg", false, false));
  EXPECT_THAT(ContentChildren(view), ElementsAre(title, sub, cat1, cat2, space, prop, btn1, btn2, toggle));

  view->RecycleUIElements();
  // Recycled elements leave Content for Templates, and their lists are emptied. The space and the
  // toggle stay as children and stay in their lists, so the two views of the content still agree.
  EXPECT_THAT(ContentChildren(view), ElementsAre(space, toggle));
  EXPECT_EQ(btn1->Parent(), view->Templates());
  EXPECT_THAT(view->Titles(), IsEmpty());
  EXPECT_THAT(view->Buttons(), IsEmpty());
  EXPECT_EQ(view->Spaces().size(), 1u);
  EXPECT_EQ(view->Toggles().size(), 1u);

  // Categories and buttons are asked for alternately to show that each kind has its own stack.
  // Within a kind the element made first comes back first: D1 gets cat1 and D2 gets cat2.
  const ObjectRef again1 = ObjectOf(view->CreateCategory("D1", false));
  const ObjectRef againButton1 = ObjectOf(view->CreateButton("E1", false));
  const ObjectRef again2 = ObjectOf(view->CreateCategory("D2", false));
  const ObjectRef againButton2 = ObjectOf(view->CreateButton("E2", false));
  const ObjectRef again3 = ObjectOf(view->CreateCategory("D3", false));  // the stack is empty: a new clone
  const ObjectRef againTitle = ObjectOf(view->CreateTitle("U", false));
  EXPECT_EQ(again1, cat1);
  EXPECT_EQ(again2, cat2);
  EXPECT_EQ(againButton1, btn1);
  EXPECT_EQ(againButton2, btn2);
  EXPECT_EQ(againTitle, title);
  ASSERT_TRUE(again3);
  EXPECT_NE(again3, cat1);
  EXPECT_NE(again3, cat2);
  // The space and the toggle come first because they never left. Everything else is appended in
  // the order of the new calls, not at its old position. The old subtitle and property are absent,
  // as nobody asked for them again.
  EXPECT_THAT(ContentChildren(view), ElementsAre(space, toggle, cat1, btn1, cat2, btn2, again3, title));
  // An element taken back is renamed and rewritten, so nothing of its earlier use shows.
  EXPECT_EQ(cat1->Name(), "D1");
  EXPECT_EQ(cat1->GetScript<UI::RichText>()->GetText(), "D1");
  EXPECT_EQ(LabelOf(btn2), "E2");

  // A recycled button keeps the one listener of its first binding.
  EXPECT_EQ(btn1->GetScript<UI::Button>()->OnClick().ListenerCount(), 1u);
  EXPECT_THAT(RQTest::Messages("Error"), IsEmpty());
}

TEST_F(ProceduralViewUITest, LinksStandForTheirReferencesAndNoneMakesNothing) {
  const auto view = MakeView();
  // A null reference makes no button at all, so the caller gets an empty result.
  EXPECT_FALSE(view->CreateLink(Value()));
  EXPECT_THAT(ContentChildren(view), IsEmpty());

  // A list becomes one property showing the number of items, here 2, followed by one link button
  // per item in the order of the vector.
  view->CreateList("Items", std::vector<std::string>{"a", "b"}, false, "");
  ASSERT_EQ(view->Properties().size(), 1u);
  EXPECT_EQ(view->Properties()[0]->GetText(), "Items: <color=red>2</color>");
  ASSERT_EQ(view->Buttons().size(), 2u);
  EXPECT_EQ(LabelOf(ObjectOf(view->Buttons()[1])), "Link b");
  EXPECT_EQ(view->ReferenceOf(view->Buttons()[0]), Value("a"));
  EXPECT_EQ(view->ReferenceOf(view->Buttons()[1]), Value("b"));

  // The reference is copied out first because recycling empties Buttons().
  const auto first = view->Buttons()[0];
  view->RecycleUIElements();
  // Recycling drops the link's reference; otherwise a button taken back for another use would
  // still stand for "a".
  EXPECT_TRUE(view->ReferenceOf(first).IsNull());
}

TEST_F(ProceduralViewUITest, AToggleMadeInTheStateAskedForRaisesNothingAndAChangedOneIsNotified) {
  const auto view = MakeView();
  view->ActivateView(true);  // a toggle is bound when made in the shown list
  // Clearing here limits the console check at the end to what making the toggles logs.
  Platform::Headless::ClearConsole();
  // The template's toggle is off, so asking for off changes nothing and raises no notice. Asking
  // for on, as "Sfx" does below, is a change and gives exactly one.
  const auto quiet = view->CreateToggle("Music", false, false);
  ASSERT_TRUE(quiet);
  EXPECT_FALSE(quiet->IsOn());
  EXPECT_THAT(view->Toggled, IsEmpty());
  const auto changed = view->CreateToggle("Sfx", false, true);
  ASSERT_TRUE(changed);
  EXPECT_TRUE(changed->IsOn());
  EXPECT_THAT(view->Toggled, ElementsAre("Sfx on"));
  EXPECT_THAT(Platform::Headless::ConsoleEntries(), IsEmpty());
}

TEST_F(ProceduralViewUITest, AKindWithoutTemplateIsReportedOnceAndMakesNothing) {
  const auto view = MakeView({"Property", "Space"});
  // Both messages are there before anything is created, so the templates are checked when the
  // script is added and not at the first use.
  EXPECT_THAT(RQTest::Messages("Error"), ElementsAre("Property.RichText is invalid", "Space.Transform is invalid"));
  EXPECT_FALSE(view->CreateProperty("P", Value(1), false, false));
  EXPECT_FALSE(view->CreateSpace());
  EXPECT_THAT(view->Properties(), IsEmpty());
  EXPECT_THAT(ContentChildren(view), IsEmpty());
  // A missing template affects its own kind only; titles can still be made.
  EXPECT_TRUE(view->CreateTitle("still", false));
}

TEST_F(ProceduralViewUITest, TheTitleIsMadeOnceAndRewrittenAndARecycledOneIsNotRewritten) {
  const auto view = MakeView();
  view->SetTitle("One", false);
  view->SetTitle("Two", false);
  ASSERT_EQ(view->Titles().size(), 1u);
  EXPECT_EQ(view->Title()->GetText(), "Two");

  // After recycling, the old title may come back as another element: SetTitle makes its own again.
  const auto old = view->Title();
  view->RecycleUIElements();
  const auto other = view->CreateTitle("Other", false);
  // The element that SetTitle wrote to now belongs to "Other". Had the view kept hold of it across
  // the recycling, the next SetTitle would overwrite that text.
  EXPECT_EQ(other, old);
  view->SetTitle("Three", false);
  EXPECT_EQ(other->GetText(), "Other");
  // The stack of titles was used up by "Other", so "Three" needs a second title.
  ASSERT_EQ(view->Titles().size(), 2u);
  EXPECT_EQ(view->Title()->GetText(), "Three");
}

}  // namespace
