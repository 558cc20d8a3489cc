// The credits list view: the order of the built list, line breaks, link handling, the partners
// choice, and resources that are missing, not arrays or hold fields of the wrong type.

#include "game/ui/CreditsUI.h"

#include <gmock/gmock.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/headless/Headless.h"
#include "platform/resources/Resources.h"
#include "platform/resources/TextAsset.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "tests/game/WidgetTestSupport.h"
#include "toolkit/frame/text/Localization.h"

namespace {

using DEZuri::CreditsUI;
using DEZuri::RichTextLinkHandler;
using Platform::ObjectRef;
using Platform::Ref;
using Platform::Scene;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Each test registers JSON text, builds a view from it and compares what ends up under Content.
// The order matters: AddCredits must run before MakeView, because the view reads its resources
// when it is made. Kinds then turns the children of Content into words by finding each one in the
// view's own element lists, so one comparison covers order, count and kind. Click skips the
// pointer and raises the link event on a line directly.
class CreditsUITest : public RQTest::WidgetTest {
 protected:
  // The resource key is c_Path followed by the member name, so "Credits" and "Partners" are two
  // separate resources. A test that builds several views registers "Credits" again before each
  // one.
  static void AddCredits(const std::string& member, std::string json) {
    Platform::Resources::Register(std::string(CreditsUI::c_Path) + member,
                                  std::make_shared<Platform::TextAsset>(std::move(json)));
  }

  // A view with the list templates; it reads the resources when made and builds before the first frame.
  static Ref<CreditsUI> MakeView(bool partnersOnly = false) {
    ObjectRef root = Scene::CreateObject("CreditsUI");
    ObjectRef view = Scene::CreateObject("ProceduralView", root);
    Scene::CreateObject("Content", view);
    ObjectRef templates = Scene::CreateObject("Templates", root);
    for (const char* name : {"Title", "SubTitle", "Category"}) AddText(Scene::CreateObject(name, templates), "");
    Scene::CreateObject("Space", templates);
    // The children have to exist before the script is added, since the view looks them up by name.
    // PartnersOnly is set between AddScript and Step because the list is built just before the
    // first frame; after Step it would come too late to choose the list.
    auto ui = root->AddScript<CreditsUI>();
    ui->PartnersOnly = partnersOnly;
    Platform::Headless::Step();
    return ui;
  }

  // The kind of each element of the list, in order.
  static std::vector<std::string> Kinds(const Ref<CreditsUI>& ui) {
    std::vector<std::string> kinds;
    // The lambda is generic because the lists hold different things: titles and lines are script
    // references, while spaces are plain objects. The ObjectOf overloads bring both down to an
    // object that can be compared with the child.
    const auto in = [](const auto& list, const ObjectRef& child) {
      for (const auto& element : list)
        if (ObjectOf(element) == child) return true;
      return false;
    };
    for (const ObjectRef& child : ui->Content()->Children()) {
      if (in(ui->Titles(), child)) kinds.emplace_back("title");
      else if (in(ui->SubTitles(), child)) kinds.emplace_back("subtitle");
      else if (in(ui->Categories(), child)) kinds.emplace_back("line");
      else if (in(ui->Spaces(), child)) kinds.emplace_back("space");
      else kinds.emplace_back("other");
    }
    return kinds;
  }
  static ObjectRef ObjectOf(const ObjectRef& object) { return object; }
  template <class T>
  static ObjectRef ObjectOf(const Ref<T>& element) {
    // An empty element gives an empty object, which equals no child, instead of being
    // dereferenced.
    return element ? element->GameObject() : ObjectRef{};
  }
  // The line must already carry a link handler, as the result of GetScript is used unchecked. The
  // link need not occur in the line's text, which lets a test raise one that the credits never
  // contained.
  static void Click(const Ref<Platform::UI::RichText>& line, const std::string& link) {
    line->GameObject()->GetScript<RichTextLinkHandler>()->OnLinkClicked().Raise(link);
  }
};

// The single space in the middle belongs to the detail with People: "Code" gives a subtitle, three
// lines and a space. "Everyone" has no People, so its subtitle is followed directly by the five
// closing spaces.
TEST_F(CreditsUITest, TwoEntriesGiveTitleSubtitleLinesSpaceTitleSubtitleAndFiveClosingSpaces) {
  AddCredits("Credits", R"([{"Company": "Studio", "Details": [{"Title": "Code", "People": ["Ann", "Bo", "Cy"]}]},
                            {"Company": "Thanks", "Details": [{"Title": "Everyone"}]}])");
  const auto ui = MakeView();
  EXPECT_THAT(Kinds(ui), ElementsAre("title", "subtitle", "line", "line", "line", "space", "title", "subtitle",
                                     "space", "space", "space", "space", "space"));
  EXPECT_EQ(ui->Titles()[1]->GetText(), "Thanks");
  EXPECT_EQ(ui->Categories()[2]->GetText(), "Cy");
  EXPECT_THAT(RQTest::Messages("Error"), ::testing::Not(IsEmpty()));  // the partners resource is missing
}

TEST_F(CreditsUITest, ADollarSplitsALineAndLinksOpenAMailOrAnAllowedUrlOnly) {
  AddCredits("Credits", R"([{"Details": [{"People": ["Lead$Design", "<link=\"mailto:team@example.com\">Mail</link>",
                                                     "<link=\"https://example.com\">Site</link>"]}]}])");
  const auto ui = MakeView();
  // This is an ASSERT because the lines below index elements 0 to 2.
  ASSERT_EQ(ui->Categories().size(), 3U);
  EXPECT_EQ(ui->Categories()[0]->GetText(), "Lead\nDesign");
  Click(ui->Categories()[1], "mailto:team@example.com");
  Click(ui->Categories()[2], "https://example.com");
  // Three links are raised but two are opened: the file scheme is refused, so it leaves no entry
  // in OpenedURLs. The mail link gets a subject and an empty body added, with the space in the
  // subject written as %20.
  Click(ui->Categories()[2], "file:///etc/passwd");
  EXPECT_THAT(Platform::Headless::OpenedURLs(),
              ElementsAre("mailto:team@example.com?subject=Bright%20Quarter&body=", "https://example.com"));
  EXPECT_EQ(CreditsUI::EscapeURL("Bright Quarter"), "Bright%20Quarter");
}

// Both resources are present for both views, so the flag alone decides which list is built.
TEST_F(CreditsUITest, PartnersOnlyBuildsThePartnersList) {
  AddCredits("Credits", R"([{"Company": "General"}])");
  AddCredits("Partners", R"([{"Company": "Partner"}])");
  const auto partners = MakeView(true);
  ASSERT_EQ(partners->Titles().size(), 1U);
  EXPECT_EQ(partners->Titles()[0]->GetText(), "Partner");
  const auto general = MakeView(false);
  ASSERT_EQ(general->Titles().size(), 1U);
  EXPECT_EQ(general->Titles()[0]->GetText(), "General");
}

TEST_F(CreditsUITest, BadResourcesGiveAnEmptyListAndWrongFieldsCountAsAbsent) {
  struct Case {
    const char* json;
    std::vector<std::string> kinds;
  };
  // The five closing spaces are added even when nothing could be read, so an "empty" list still
  // has five children.
  const std::vector<std::string> empty(5, "space");
  const std::vector<Case> cases = {
      {R"({"Company": "not an array"})", empty},
      {"[{", empty},
      {R"([1, "text", [2], {"Company": 3, "Details": {"Title": "x"}}])", empty},
      {R"([{"Details": [7, {"Title": 5, "People": "one"}, {"People": [1, "Ann"]}]}])",
       {"line", "space", "space", "space", "space", "space", "space"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    AddCredits("Credits", c.json);
    const auto ui = MakeView();
    EXPECT_EQ(Kinds(ui), c.kinds);
    // The old view is destroyed and a frame run before the next case, so that views do not pile up
    // in the scene.
    Scene::Destroy(ui->GameObject());
    Platform::Headless::Step();
  }
}

// Both entries name the same id and differ only in Localize. The string "yes" is not read as true,
// so the first title keeps "StudioId" while the second becomes "Studio". The language is loaded
// before the view is made, because the texts are written during the build.
TEST_F(CreditsUITest, ALocalizeThatIsNotABooleanShowsTheTextAsItIs) {
  AddLanguage("English", {{"StudioId", "Studio"}});
  RQTools::Localization::LoadLanguage("English");
  AddCredits("Credits", R"([{"Company": "StudioId", "Localize": "yes"}, {"Company": "StudioId", "Localize": true}])");
  const auto ui = MakeView();
  ASSERT_EQ(ui->Titles().size(), 2U);
  EXPECT_EQ(ui->Titles()[0]->GetText(), "StudioId");
  EXPECT_EQ(ui->Titles()[1]->GetText(), "Studio");
}

}  // namespace
