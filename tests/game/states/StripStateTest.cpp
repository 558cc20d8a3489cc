// The strip pages: their buttons by page and language, paging, a page without picture, requests that
// wait for Ok while a push opens over the strip, the gray bin's store buttons by platform and on its
// last page, its links and their reports, and a link of another scheme refused.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "game/data/GameFlowReferences.h"
#include "game/states/GrayBinStripState.h"
#include "game/states/LoadingState.h"
#include "game/states/StripState.h"
#include "game/ui/SpriteSelector.h"
#include "platform/headless/HeadlessAnalytics.h"
#include "platform/resources/TextAsset.h"
#include "platform/ui/RichText.h"
#include "platform/ui/Sprite.h"
#include "tests/game/StateTestSupport.h"
#include "toolkit/core/log/RQLog.h"
#include "toolkit/frame/text/Localization.h"

namespace {

using DEZuri::EGameState;
using Platform::ERuntimePlatform;
using StateTests::FSM;
using StateTests::ObjectRef;
using StateTests::ScreenState;
using StateTests::Value;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
namespace UI = Platform::UI;

// The number of pages comes from the language and not from the pictures: green has three texts,
// yellow one and gray two, while each strip is given two sprites.
class StripStateTest : public StateTests::StateTest {
 protected:
  void SetUp() override {
    StateTest::SetUp();
    fsm->SetDefaultOption(FSM::EStack::Replace);  // as the game machine
    AddServices();
    Settings("https://play.example/velora", "https://apps.example/velora", "https://video.example/velora");
    Language({{"GreenBin_00", "Glass"},
              {"GreenBin_01", "No lids"},
              {"GreenBin_02", "Done"},
              {"YellowBin_00", "Cans"},
              {"GrayBin_00", "Waste"},
              {"GrayBin_01", "Partner"}});
    // The comparison goes through std::string because comparing two plain character pointers would
    // compare addresses, not letters.
    for (const char* strip : {"GreenBin", "YellowBin", "GrayBin"}) RegisterStrip(strip, 2, strip == std::string("GrayBin"));
  }

  // Registers the sheets with the three links in them. The links go into the JSON as they are, so
  // they must not contain quotes or backslashes. A test that wants other links calls this again
  // before opening the strip.
  static void Settings(const std::string& googlePlay, const std::string& appStore, const std::string& youtube) {
    RegisterSheets(R"({"LevelDesign":[],"Monetization":[],"SoundVolume":[],"Settings":[{"VeloraUrl_GooglePlay":")" + googlePlay +
                   R"(","VeloraUrl_AppStore":")" + appStore + R"(","VeloraUrl_Youtube":")" + youtube + R"("}]})");
  }
  // Replaces the English texts and loads them again, so a later call in a test changes how many
  // pages a strip has. Ids and texts are not escaped and must not contain XML's special
  // characters.
  static void Language(const std::vector<std::pair<std::string, std::string>>& entries) {
    std::string xml = "<Texts>";
    for (const auto& [id, text] : entries) xml += "<Text id=\"" + id + "\" value=\"" + text + "\"/>";
    xml += "</Texts>";
    Platform::Resources::Register(std::string(RQTools::Localization::c_ResourceFolder) + "English",
                                  std::make_shared<Platform::TextAsset>(std::move(xml)));
    RQTools::Localization::LoadLanguage("English");
  }
  // "Game/<strip>": Prev, Next, Ok, the text and the picture with `sprites` sprites; the gray bin also
  // the store buttons (hidden in the template) and Youtube.
  static void RegisterStrip(const std::string& strip, int sprites, bool stores) {
    RegisterTemplate("Game/" + strip, [sprites, stores](const ObjectRef& root) {
      for (const char* button : {"Prev", "Next", "Ok"}) ButtonChild(root, button);
      Child(root, "Text")->AddScript<UI::RichText>();
      const ObjectRef image = Child(root, "Image");
      image->AddScript<UI::Image>();
      DEZuri::SpriteSelector::SpriteList list;
      // Two sprites cover pages 0 and 1, which leaves the third page of the green bin without a
      // picture.
      for (int i = 0; i < sprites; ++i)
        list.push_back(std::make_shared<const UI::Sprite>("Page" + std::to_string(i), Platform::Vector2{8, 8}));
      image->AddScript<DEZuri::SpriteSelector>()->SetSprites(std::move(list));
      if (!stores) return;
      const ObjectRef store = Child(root, "StoreButtons");
      ButtonChild(store, "GooglePlay");
      ButtonChild(store, "AppStore");
      store->SetActive(false);
      // Placed under the root and not under StoreButtons, so it is not hidden together with the
      // stores.
      ButtonChild(root, "Youtube");
    });
  }

  // The type parameter lets the gray bin use its own class while the other strips take the plain
  // one.
  template <class T = DEZuri::StripState>
  std::shared_ptr<T> AddStrip(EGameState reference) {
    auto strip = std::make_shared<T>(Value(reference));
    fsm->RegisterState(strip);
    return strip;
  }
  // A state under the reference that shows no screen.
  std::shared_ptr<ScreenState> AddBare(const Value& reference) {
    // Given the fixture's journal and kept in its list of states; with loading switched off it
    // needs no template.
    auto state = std::make_shared<ScreenState>(reference, journal, "Game/");
    state->loadOnEnter = false;
    fsm->RegisterState(state);
    states.push_back(state);
    return state;
  }
  void Open(EGameState reference) {
    fsm->SetState(Value(reference));
    fsm->Update();
  }
  // Clicks by name and then runs a frame, so the effect of the click can be checked on return. The
  // name should be on one open screen only, since all strips use the same button names.
  void Press(const std::string& name) {
    const auto clicked = Platform::Headless::HeadlessUI::Click(name);
    ASSERT_TRUE(clicked) << clicked.Failure;
    Frame();
  }
  // Looks at the object's own flag and not at its parents. GooglePlay can therefore count as shown
  // while StoreButtons, which holds it, is hidden. An object that is not there counts as not
  // shown.
  static bool Shown(const DEZuri::StripState& strip, const std::string& name) {
    const ObjectRef object = RQTools::Finder::FindTransform(strip.Gui(), name);
    return object && object->ActiveSelf();
  }
  // Which of Prev, Next and Ok show.
  static std::string Buttons(const DEZuri::StripState& strip) {
    // The names are joined in the fixed order Prev, Next, Ok, with single spaces between them, so
    // a middle page reads "Prev Next".
    std::string shown;
    for (const char* name : {"Prev", "Next", "Ok"})
      if (Shown(strip, name)) shown += std::string(shown.empty() ? "" : " ") + name;
    return shown;
  }
  static std::string Text(const DEZuri::StripState& strip) {
    return RQTools::Finder::FindTransform(strip.Gui(), "Text")->GetScript<UI::RichText>()->GetText();
  }
  static Platform::Ref<UI::Image> Picture(const DEZuri::StripState& strip) {
    return RQTools::Finder::FindTransform(strip.Gui(), "Image")->GetScript<UI::Image>();
  }
  // Keeps the order in which the calls were made, so the tests can compare whole sequences.
  static std::vector<std::string> Reports(const std::string& prefix) {
    std::vector<std::string> found;
    for (const std::string& call : Platform::Headless::EngineAnalytics()->Calls())
      if (call.starts_with(prefix)) found.push_back(call);
    return found;
  }
  static std::vector<std::string> Errors() {
    std::vector<std::string> found;
    for (const auto& entry : Platform::Headless::ConsoleEntries())
      if (entry.Level == Platform::ELogLevel::Error) found.push_back(entry.Text);
    return found;
  }
};

TEST_F(StripStateTest, PageIdsAreTheNameAndTwoDigits) {
  const auto strip = AddStrip(EGameState::Tutorial);
  EXPECT_EQ(strip->StripTextFormat(), "Tutorial_{0:00}");
  EXPECT_EQ(strip->StripTextId(0), "Tutorial_00");
  EXPECT_EQ(strip->StripTextId(7), "Tutorial_07");
  EXPECT_EQ(strip->StripTextId(12), "Tutorial_12");
  // The sign is put in front of the two digits and does not take the place of one.
  EXPECT_EQ(strip->StripTextId(-1), "Tutorial_-01");
  // A strip that has not been entered is on no page; opening it sets the index to 0.
  EXPECT_EQ(strip->StripIdx(), -1);
}

TEST_F(StripStateTest, AOnePageLanguageShowsOkAlone) {
  const auto strip = AddStrip(EGameState::YellowBin);
  Open(EGameState::YellowBin);
  ASSERT_EQ(fsm->TopState(), strip);
  EXPECT_EQ(strip->StripIdx(), 0);
  EXPECT_EQ(Buttons(*strip), "Ok");
  EXPECT_EQ(Text(*strip), "Cans");
  // Opening the strip is itself reported, once, under the strip's name.
  EXPECT_THAT(Reports("Custom Partners"), ElementsAre("Custom Partners PopUp=YellowBin"));
  Press("Ok");
  EXPECT_TRUE(strip->IsOver());
  // Ok only marks the strip as over; the machine takes it off the stack on its next Update.
  fsm->Update();
  EXPECT_EQ(fsm->StateStackCount(), 0u);
  EXPECT_FALSE(strip->Gui());
}

TEST_F(StripStateTest, PagingForwardAndBackAndAPageWithoutPicture) {
  const auto strip = AddStrip(EGameState::GreenBin);  // three pages, two sprites
  Open(EGameState::GreenBin);
  // The state expected after one press. An empty press stands for the strip as it opens.
  struct Step {
    std::string press;
    int page;
    std::string buttons;
    std::string text;
    bool picture;
  };
  // Goes to the end and back again. Page 2 has a text but no sprite, so its picture is switched
  // off, and the step back to page 1 must switch it on again.
  const std::vector<Step> steps = {
      {"", 0, "Next", "Glass", true},          {"Next", 1, "Prev Next", "No lids", true},
      {"Next", 2, "Prev Ok", "Done", false},   {"Prev", 1, "Prev Next", "No lids", true},
      {"Prev", 0, "Next", "Glass", true},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.press + " to " + std::to_string(step.page));
    if (!step.press.empty()) Press(step.press);
    EXPECT_EQ(strip->StripIdx(), step.page);
    EXPECT_EQ(Buttons(*strip), step.buttons);
    EXPECT_EQ(Text(*strip), step.text);
    EXPECT_EQ(Picture(*strip)->Enabled(), step.picture);
  }
  // A page with no sprite is a normal case and must not be reported as an error.
  EXPECT_THAT(Errors(), IsEmpty());
}

TEST_F(StripStateTest, ALanguageWithFewerPagesEndsTheStripSooner) {
  const auto strip = AddStrip(EGameState::GreenBin);
  // Called before the strip opens. With two texts instead of three, page 1 is already the last and
  // shows Ok in place of Next.
  Language({{"GreenBin_00", "Verre"}, {"GreenBin_01", "Sans bouchons"}});
  Open(EGameState::GreenBin);
  Press("Next");
  EXPECT_EQ(Buttons(*strip), "Prev Ok");
  EXPECT_EQ(Text(*strip), "Sans bouchons");
}

TEST_F(StripStateTest, RequestsWaitForOkWhileAPushOpensOverTheStrip) {
  AddBare(Value(EGameState::Play));
  const auto green = AddStrip(EGameState::GreenBin);
  const auto yellow = AddStrip(EGameState::YellowBin);
  const auto info = AddBare(Value(EGameState::Info));
  const auto settings = AddBare(Value(DEZuri::EAppState::Settings));
  fsm->SetState(Value(EGameState::Play));
  fsm->Update();
  Open(EGameState::GreenBin);
  ASSERT_EQ(fsm->TopState(), green);

  // Settings, pushed, open over the strip at once.
  fsm->SetState(Value(DEZuri::EAppState::Settings), FSM::EQueue::Push, FSM::EStack::Push);
  fsm->Update();
  EXPECT_EQ(fsm->TopState(), settings);
  // Ending the pushed state brings the strip back to the top, still open and ready for the
  // requests below.
  settings->EndState();
  fsm->Update();
  ASSERT_EQ(fsm->TopState(), green);

  // Another strip and the information screen, with the default change, wait for Ok.
  fsm->SetState(Value(EGameState::YellowBin));
  fsm->SetState(Value(EGameState::Info));
  // Several updates, to show that the requests are really held back and not just carried out one
  // update late.
  for (int i = 0; i < 3; ++i) fsm->Update();
  ASSERT_EQ(fsm->TopState(), green);
  // The green bin has three pages, and Ok shows on the last one only, so two steps are needed to
  // reach it.
  Press("Next");
  Press("Next");
  Press("Ok");
  fsm->Update();
  Frame();  // the green bin's screen goes at the end of the frame
  EXPECT_EQ(fsm->TopState(), yellow) << "the next strip opens after Ok";
  // The click goes by name and both strips have an Ok, so the green bin's screen has to be gone by
  // now.
  Press("Ok");
  fsm->Update();
  // The two waiting requests are served in the order in which they were made: first the yellow
  // bin, then the information screen.
  EXPECT_EQ(fsm->TopState(), info);
}

TEST_F(StripStateTest, OnlyTheUnloadingStateGetsTheStripsConsent) {
  const auto strip = AddStrip(EGameState::GreenBin);
  auto unloading = std::make_shared<DEZuri::UnloadingState>(Value(EGameState::Unloading));
  fsm->RegisterState(unloading);
  EXPECT_TRUE(strip->CanMoveTo(unloading.get()));
  EXPECT_FALSE(strip->CanMoveTo(strip.get()));
  // A null target is refused like any other state, so the strip has to cope with being asked about
  // one.
  EXPECT_FALSE(strip->CanMoveTo(nullptr));
}

TEST_F(StripStateTest, TheStoreButtonsFollowThePlatformAndShowOnTheLastPage) {
  struct Case {
    ERuntimePlatform platform;
    bool googlePlay;
    bool appStore;
  };
  // Android shows one store, the two Apple platforms the other, and a platform that belongs to
  // neither shows both.
  const Case cases[] = {{ERuntimePlatform::Android, true, false},
                        {ERuntimePlatform::IPhone, false, true},
                        {ERuntimePlatform::OSXPlayer, false, true},
                        {ERuntimePlatform::LinuxPlayer, true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(Platform::Application::PlatformName(c.platform)));
    // Each platform gets its own start. The platform is set after the restart and before the strip
    // opens.
    Restart();
    Platform::Headless::SetPlatform(c.platform);
    const auto strip = AddStrip<DEZuri::GrayBinStripState>(EGameState::GrayBin);
    Open(EGameState::GrayBin);
    EXPECT_FALSE(Shown(*strip, "StoreButtons")) << "page 0 keeps the template's state";
    // Checked while StoreButtons is still hidden, which works because Shown reads the button's own
    // flag.
    EXPECT_EQ(Shown(*strip, "GooglePlay"), c.googlePlay);
    EXPECT_EQ(Shown(*strip, "AppStore"), c.appStore);
    Press("Next");
    EXPECT_TRUE(Shown(*strip, "StoreButtons")) << "the last page";
    Press("Prev");
    // Going back has to hide the group again, as it no longer has the state it came with from the
    // template.
    EXPECT_FALSE(Shown(*strip, "StoreButtons"));
  }
}

TEST_F(StripStateTest, TheGrayBinsLinksOpenAndTheStoresAreReported) {
  AddStrip<DEZuri::GrayBinStripState>(EGameState::GrayBin);
  Open(EGameState::GrayBin);
  // The store buttons are hidden on page 0, so the strip has to be on its last page before they
  // can be clicked.
  Press("Next");
  // Opening the strip made a report with the same "Custom Partners" prefix; without the reset it
  // would be counted among the links.
  Platform::Headless::EngineAnalytics()->Reset();
  Press("GooglePlay");
  Press("AppStore");
  Press("Youtube");
  EXPECT_THAT(Platform::Headless::OpenedURLs(),
              ElementsAre("https://play.example/velora", "https://apps.example/velora", "https://video.example/velora"));
  // Youtube opens its link as the others do but is missing here: only the two stores are reported.
  EXPECT_THAT(Reports("Custom Partners"),
              ElementsAre("Custom Partners OpenURL=GooglePlay", "Custom Partners OpenURL=AppStore"));
}

TEST_F(StripStateTest, ALinkOfAnotherSchemeIsRefusedAndNotReported) {
  // Replaces the fixture's links before the strip is opened. None of the three uses https, and
  // each has a different scheme.
  Settings("javascript:alert(1)", "file:///etc/passwd", "ftp://video.example");
  AddStrip<DEZuri::GrayBinStripState>(EGameState::GrayBin);
  Open(EGameState::GrayBin);
  Press("Next");
  Platform::Headless::EngineAnalytics()->Reset();
  Platform::Headless::ClearConsole();
  // The refusals are counted from the console, so the "Error" log type has to be switched on
  // before the presses.
  RQTools::RQLog::EnableLogType("Error", true);
  Press("GooglePlay");
  Press("AppStore");
  Press("Youtube");
  EXPECT_THAT(Platform::Headless::OpenedURLs(), IsEmpty());
  // A report is made only for a link that was opened, so a refused store link leaves no trace in
  // the analytics.
  EXPECT_THAT(Reports("Custom Partners"), IsEmpty());
  std::size_t refusals = 0;
  for (const auto& entry : Platform::Headless::ConsoleEntries())
    if (entry.Text.find("LinkOpener.Open() failed - the link's scheme is not allowed: ") != std::string::npos) ++refusals;
  // One refusal for each press, including Youtube, whose link goes through the same check.
  EXPECT_EQ(refusals, 3u);
}

}  // namespace
