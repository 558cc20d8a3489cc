// The rate pop-up: shown by its static entry with Validate and Cancel, the stars lit from the sheet's
// default and by the star buttons (only "Star0" to "Star4"), and Validate's two ways: the information
// pop-up below the store threshold, the store page and the end of the prompt from it.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/data/MainSave.h"
#include "game/menus/RateGamePopUp.h"
#include "game/services/RQAnalytics.h"
#include "platform/headless/Headless.h"
#include "platform/ui/RichText.h"
#include "tests/game/StateTestSupport.h"

namespace {

using DEZuri::EPopUpButton;
using DEZuri::MainSave;
using DEZuri::RateGamePopUp;
using Platform::Headless::HeadlessUI;
using StateTests::FSM;
using StateTests::ObjectRef;
using StateTests::Value;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
namespace UI = Platform::UI;

// Exercises the rating pop-up from its static entry to the effects of its buttons. SetUp supplies
// what it depends on: the sheet with the default and the threshold, the save with a known rate,
// the product name for the store link and a template with stars. A test shows the pop-up, clicks
// buttons by name and then reads the lit stars, the recorded analytics calls, the opened addresses
// and the saved rate. Star() counts from 0, whereas the sheet and the analytics event count from
// 1.
constexpr Platform::Color c_Lit{1.0f, 0.8f, 0.0f, 1.0f};
// LitStars() compares with both colours exactly, so a star of any other tint makes it give -1.
constexpr Platform::Color c_White{1.0f, 1.0f, 1.0f, 1.0f};

class RateGamePopUpTest : public StateTests::StateTest {
 protected:
  void SetUp() override {
    StateTest::SetUp();
    analytics = RQTools::MakeRQ<RQTools::RQObject>();
    analytics->AddRQComponent<DEZuri::RQAnalytics>();
    // Default and threshold are both 4, so validating without touching a star tests the threshold
    // exactly at its edge.
    RegisterSheets(R"({"Monetization":[{"RateGameFrequency":"2","RateGameDefaultValue":"4",)"
                   R"("RateGameStoreThreshold":"4"}]})");
    AddLauncher();
    Platform::Scene::CreateObject("MainSave")->AddScript<MainSave>();
    // A known start value: the tests tell "unchanged" (5) from "prompt ended" (-1) by it.
    MainSave::SetRate(5);
    Platform::Headless::SetProductName("com.example.quarter");
    RegisterTemplate("Common/RateGamePopUp", [](const ObjectRef& root) {
      Child(root, "PopUpText")->AddScript<Platform::UI::RichText>();
      for (const char* name : {"CancelButton", "ValidateButton", "CloseButton"})
        ButtonChild(root, name);
      const ObjectRef stars = Child(root, "Stars");
      for (int i = 0; i < RateGamePopUp::c_StarCount; ++i)
        ButtonChild(stars, "Star" + std::to_string(i));
      // Names that only look like stars.
      for (const char* name : {"Star7", "Star-1", "Star01", "Star"})
        ButtonChild(stars, name);
    });
    AddState("Base");
    Show("Base");
    popUp = std::make_shared<RateGamePopUp>();
    fsm->RegisterState(popUp);
  }
  void TearDown() override {
    // Both objects are released before the base class takes its environment down.
    popUp.reset();
    analytics.reset();
    StateTest::TearDown();
  }

  // Returns void, as gtest's ASSERT macros need. The static entry queues the pop-up and the Update
  // shows it.
  void ShowRatePopUp() {
    RateGamePopUp::PopUp();
    fsm->Update();
    ASSERT_EQ(fsm->TopState(), popUp);
    ASSERT_TRUE(popUp->Gui());
  }
  void Click(const std::string& name) {
    ASSERT_TRUE(HeadlessUI::Click(name)) << name;
    Frame();
  }
  // How many stars are lit, from the first; -1 when a star is neither lit nor white or a lit one
  // follows a white one.
  int LitStars() const {
    int lit = 0;
    bool whiteSeen = false;
    for (int i = 0; i < RateGamePopUp::c_StarCount; ++i) {
      // Searches below the pop-up's own Gui, so an object of the same name elsewhere can't be
      // counted.
      const ObjectRef star = RQTools::Finder::FindTransform(popUp->Gui(), "Star" + std::to_string(i));
      const Platform::Color color = star->GetScript<UI::Image>()->GetColor();
      // Lit, lit, white, white, white gives 2. Lit, white, lit gives -1, because the third star
      // fails this test and is not white either.
      if (color == c_Lit && !whiteSeen) {
        ++lit;
      } else if (color == c_White) {
        whiteSeen = true;
      } else {
        return -1;
      }
    }
    return lit;
  }
  static std::vector<std::string> RateEvents() {
    std::vector<std::string> found;
    // The engine's log may hold other calls, so the prefix picks out the rating events.
    for (const std::string& call : Platform::Headless::EngineAnalytics()->Calls())
      if (call.starts_with("Custom RateGame")) found.push_back(call);
    return found;
  }

  std::shared_ptr<RQTools::RQObject> analytics;
  std::shared_ptr<RateGamePopUp> popUp;
};

TEST_F(RateGamePopUpTest, ItsEntryShowsValidateAndCancelWithTheSheetsDefaultStarsLit) {
  EXPECT_EQ(RateGamePopUp::Instance(), popUp.get());
  ShowRatePopUp();
  EXPECT_EQ(popUp->Gui()->Name(), "RateGamePopUp");
  const auto& renderer = popUp->Renderer();
  ASSERT_TRUE(renderer);
  EXPECT_TRUE(renderer->IsActive(EPopUpButton::Validate));
  EXPECT_TRUE(renderer->IsActive(EPopUpButton::Cancel));
  EXPECT_FALSE(renderer->IsActive(EPopUpButton::Close));
  // The sheet's 4 stars are index 3.
  EXPECT_EQ(popUp->Star(), 3);
  EXPECT_EQ(LitStars(), 4);
}

TEST_F(RateGamePopUpTest, AStarButtonLightsTheStarsUpToItsOwn) {
  ShowRatePopUp();
  // Star1 is the second star, so two are lit.
  Click("Star1");
  EXPECT_EQ(LitStars(), 2);
  Click("Star4");
  EXPECT_EQ(LitStars(), 5);
  Click("Star0");
  EXPECT_EQ(LitStars(), 1);
  // Choosing a star leaves the pop-up open; it takes a further button to end it.
  EXPECT_FALSE(popUp->IsOver());
}

TEST_F(RateGamePopUpTest, NamesBeyondStar0ToStar4ChangeNothing) {
  ShowRatePopUp();
  // Read loosely as a number, "Star01" would be star 1 and light two stars. The name has to match
  // exactly, so the default of four stays.
  for (const char* name : {"Star7", "Star-1", "Star01", "Star"}) {
    SCOPED_TRACE(name);
    Click(name);
    EXPECT_EQ(popUp->Star(), 3);
    EXPECT_EQ(LitStars(), 4);
  }
}

TEST_F(RateGamePopUpTest, ValidatingBelowTheStoreThresholdKeepsThePromptAndOpensNoStore) {
  ShowRatePopUp();
  // Index 2 means 3 stars, one below the threshold of 4.
  Click("Star2");
  Click("ValidateButton");
  EXPECT_TRUE(popUp->IsOver());
  EXPECT_THAT(RateEvents(), ElementsAre("Custom RateGame Stars=3"));
  EXPECT_THAT(Platform::Headless::OpenedURLs(), IsEmpty());
  EXPECT_EQ(MainSave::Rate(), 5);
}

TEST_F(RateGamePopUpTest, ValidatingFromTheStoreThresholdOpensTheStorePageAndEndsThePrompt) {
  ShowRatePopUp();
  Click("ValidateButton");  // the four stars of the sheet's default
  EXPECT_THAT(RateEvents(), ElementsAre("Custom RateGame Stars=4"));
  // Four stars reach the threshold, so it is inclusive. The address ends in the product name set
  // in SetUp.
  EXPECT_THAT(Platform::Headless::OpenedURLs(), ElementsAre("market://details?id=com.example.quarter"));
  EXPECT_EQ(MainSave::Rate(), -1);
}

TEST_F(RateGamePopUpTest, CancelOnlyCloses) {
  ShowRatePopUp();
  Click("CancelButton");
  // The click marks the pop-up as over; this Update brings Base back to the top.
  fsm->Update();
  EXPECT_EQ(fsm->TopStateReference(), Value("Base"));
  EXPECT_THAT(RateEvents(), IsEmpty());
  EXPECT_THAT(Platform::Headless::OpenedURLs(), IsEmpty());
  EXPECT_EQ(MainSave::Rate(), 5);
}

TEST_F(RateGamePopUpTest, ASheetDefaultBeyondFiveStarsLightsTheFive) {
  // Replaces the sheet after the pop-up was registered, so the default has to be read when it is
  // shown. The 9 is cut to five stars, index 4, and the event reports 5.
  RegisterSheets(R"({"Monetization":[{"RateGameDefaultValue":"9","RateGameStoreThreshold":"4"}]})");
  ShowRatePopUp();
  EXPECT_EQ(popUp->Star(), 4);
  EXPECT_EQ(LitStars(), 5);
  Click("ValidateButton");
  EXPECT_THAT(RateEvents(), ElementsAre("Custom RateGame Stars=5"));
}

TEST_F(RateGamePopUpTest, TheFirstInitializedStaysTheInstance) {
  auto second = std::make_shared<RateGamePopUp>();
  fsm->RegisterState(second);
  EXPECT_EQ(RateGamePopUp::Instance(), popUp.get());
  // The state machine and the fixture both let go of the first pop-up. The second is still held
  // here, yet it doesn't move up: the instance becomes null.
  fsm.reset();
  popUp.reset();
  EXPECT_EQ(RateGamePopUp::Instance(), nullptr);
}

}  // namespace
