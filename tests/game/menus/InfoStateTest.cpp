// The information screen: its button rules in order, its screen hidden while covered, and the
// partners list opened from it and closed back to it, after which credits opened from the settings
// show the general list.

#include "game/menus/InfoState.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/data/GameFlowReferences.h"
#include "game/menus/CreditsState.h"
#include "game/menus/SettingsState.h"
#include "game/services/RQAnalytics.h"
#include "game/ui/CreditsUI.h"
#include "platform/headless/HeadlessAnalytics.h"
#include "platform/resources/TextAsset.h"
#include "platform/ui/RichText.h"
#include "tests/game/StateTestSupport.h"
#include "toolkit/core/component/RQObject.h"
#include "toolkit/sound/audio/SoundManager.h"

namespace StateTests {
namespace {

using DEZuri::CreditsState;
using DEZuri::CreditsUI;
using DEZuri::EAppState;
using DEZuri::EGameState;
using DEZuri::EStateExchange;
using DEZuri::InfoState;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
namespace Headless = Platform::Headless;

// Real info, credits and settings states share the test machine; Play and the strips are plain
// states that only need to be reached.
class InfoStateTest : public StateTest {
 protected:
  void SetUp() override {
    StateTest::SetUp();
    AddServices();
    // The same defaults as the game machine has: a request waits its turn and replaces the top
    // state unless it says otherwise.
    fsm->SetDefaultOption(FSM::EQueue::Push);
    fsm->SetDefaultOption(FSM::EStack::Replace);
    RegisterTemplate("Menu/Info", [](const ObjectRef& root) {
      for (const char* name : {"CloseCheatingButton", "PartnersCheatingButton", "CheatingButton", "PullDataButton",
                               "Tutorial", "TutorialButton", "GreenBin", "Count", "OtherButton", "CloseButton",
                               "PartnersButton"})
        ButtonChild(root, name);
    });
    RegisterTemplate("Menu/Settings", [](const ObjectRef& root) { ButtonChild(root, "CreditsButton"); });
    RegisterTemplate("Menu/Credits", [](const ObjectRef& root) {
      ObjectRef view = Child(root, "CreditsUI");
      ObjectRef list = Child(view, "ProceduralView");
      Child(list, "Content");
      ObjectRef templates = Child(view, "Templates");
      Child(templates, "Title")->AddScript<UI::RichText>();
      templates->SetActive(false);
      ButtonChild(root, "CloseButton");
      // Added last, once the content and the inactive templates it works from are in place.
      view->AddScript<CreditsUI>();
    });
    // Each list holds one company named after its own resource, so the title on show tells which
    // of the two was read.
    for (const char* member : {"Credits", "Partners"})
      Platform::Resources::Register(std::string(CreditsUI::c_Path) + member,
                                    std::make_shared<Platform::TextAsset>(std::string(R"([{"Company": ")") +
                                                                          member + R"("}])"));
    play = AddEnumState(Value(EGameState::Play));
    for (EGameState strip : {EGameState::Tutorial, EGameState::GreenBin}) AddEnumState(Value(strip));
    info = std::make_shared<InfoState>();
    fsm->RegisterState(info);
    credits = std::make_shared<CreditsState>();
    fsm->RegisterState(credits);
    settings = std::make_shared<DEZuri::SettingsState>();
    fsm->RegisterState(settings);
  }
  void TearDown() override {
    info.reset();
    credits.reset();
    settings.reset();
    play.reset();
    StateTest::TearDown();
  }
  // The input is updated before the machine, so a state finds this frame's input in its own
  // update.
  void Run(int frames = 1) {
    for (int i = 0; i < frames; ++i) {
      Headless::Step(1, 1.0f / 30);
      input->Update();
      fsm->Update();
    }
  }
  // The play state, then the information screen pushed over it.
  void EnterInfo() {
    fsm->SetState(Value(EGameState::Play));
    Run();
    // Play has to be running first: pushed over it, Info has a state to give way to when it
    // closes.
    fsm->SetState(Value(EGameState::Info), FSM::EQueue::Push, FSM::EStack::Push);
    Run();
    // A failure here leaves only this helper; the calling test goes on.
    ASSERT_EQ(fsm->TopState(), info);
  }
  // Calls the state's button handler directly, without a click, because its answer is part of what
  // the rules are checked by. A missing button fails the test and gives false.
  template <class S>
  static bool Press(S& state, const std::string& name) {
    ObjectRef object;
    if (!state.FindObject(object, name)) {
      ADD_FAILURE() << "no " << name;
      return false;
    }
    return state.OnUIButton(object->template GetScript<UI::Button>());
  }
  std::string Top() const {
    const auto top = fsm->TopState();
    return top ? top->Reference().ToString() : std::string("<none>");
  }
  // An absent key reads as "<absent>", which keeps it apart from a stored false or Count.
  static Value Key(EStateExchange key) { return RQTools::FSMState::ReadValueSimple(Value(key), Value("<absent>")); }
  static std::vector<std::string> Analytics() { return Headless::EngineAnalytics()->Calls(); }
  // The title shown by the credits list.
  std::string CreditsTitle() const {
    Ref<CreditsUI> ui;
    if (!credits->FindComponent(ui, "CreditsUI") || ui->Titles().empty()) return "<none>";
    return ui->Titles()[0]->GetText();
  }

  std::shared_ptr<ScreenState> play;
  std::shared_ptr<InfoState> info;
  std::shared_ptr<CreditsState> credits;
  std::shared_ptr<DEZuri::SettingsState> settings;
};

// Names that fit two rules show which one comes first: CloseCheatingButton ends the screen as
// Close does, where CheatingButton alone leaves it open. The strip buttons answer false even
// though they do request their state.
TEST_F(InfoStateTest, TheButtonRulesApplyInOrder) {
  struct Case {
    std::string button;
    bool answer;
    bool ends;
    std::string requested;  // empty: nothing requested
    std::size_t pulls = 0;  // sheet-data requests sent
  };
  const std::vector<Case> cases = {
      {"CloseCheatingButton", true, true, ""},        // Close before Cheating
      {"PartnersCheatingButton", true, true, "Credits"},  // Partners before Cheating
      {"CheatingButton", true, false, ""},
      {"PullDataButton", true, false, "", 1},
      {"Tutorial", false, false, "Tutorial"},
      {"GreenBin", false, false, "GreenBin"},
      {"TutorialButton", false, false, ""},  // the strips need the whole name
      {"Count", false, false, ""},
      {"OtherButton", false, false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    Restart();
    RegisterSheets("{}");
    // The reply waiting for the sheet request that PullDataButton sends.
    Headless::Web()->QueueBody(R"({"LevelDesign":[],"Settings":[],"Monetization":[],"SoundVolume":[]})");
    EnterInfo();
    // Counted after the entry, so requests sent earlier do not go into the difference.
    const std::size_t urls = Headless::Web()->Urls().size();
    EXPECT_EQ(Press(*info, c.button), c.answer);
    EXPECT_EQ(Headless::Web()->Urls().size() - urls, c.pulls);
    EXPECT_EQ(info->IsOver(), c.ends);
    if (c.requested.empty()) {
      EXPECT_EQ(fsm->NextStatesCount(), 0U);
    } else {
      EXPECT_EQ(fsm->NextStatesCount(), 1U);
      // Credits belongs to EAppState and the strips to EGameState, so the expected reference is
      // built from a different enum.
      EXPECT_TRUE(fsm->IsNextState(c.requested == "Credits" ? Value(EAppState::Credits)
                                                             : Value(*RQTools::EnumParse<EGameState>(c.requested))));
    }
  }
}

TEST_F(InfoStateTest, PartnersRecordsTheScreenAndTheListAndSendsItsReport) {
  EnterInfo();
  // Calls already made by the entry are cut off by their count, which leaves just what the button
  // sent.
  const std::size_t sent = Analytics().size();
  EXPECT_TRUE(Press(*info, "PartnersButton"));
  EXPECT_EQ(Key(EStateExchange::PreCreditsState), Value(EGameState::Info));
  EXPECT_EQ(Key(EStateExchange::CreditsPartnersOnly), Value(true));
  const std::vector<std::string> calls = Analytics();
  ASSERT_GT(calls.size(), sent);
  EXPECT_THAT(std::vector<std::string>(calls.begin() + static_cast<std::ptrdiff_t>(sent), calls.end()),
              ElementsAre("Custom Partners PopUp=CreditsPartners"));
}

TEST_F(InfoStateTest, TheScreenIsHiddenWhileCovered) {
  EXPECT_EQ(info->BackgroundBehaviour(), DEZuri::GenericAppState::EBackBehaviour::Hidden);
  EnterInfo();
  fsm->SetState(Value(EGameState::Tutorial), FSM::EQueue::Push, FSM::EStack::Push);
  Run();
  EXPECT_FALSE(info->Gui()->ActiveSelf());
  // Index 1 is Tutorial: Play was added first, then the strips in order.
  states[1]->EndState();
  Run();
  EXPECT_EQ(fsm->TopState(), info);
  EXPECT_TRUE(info->Gui()->ActiveSelf());
}

// The partners choice must not outlive its visit. The flag stored by the button is cleared on the
// way back, so the later visit from the settings reads the general list; left at true, it would
// show Partners again.
TEST_F(InfoStateTest, PartnersAndBackToInfoThenCreditsFromTheSettingsShowTheGeneralList) {
  EnterInfo();
  EXPECT_TRUE(Press(*info, "PartnersButton"));
  Run(2);
  ASSERT_EQ(Top(), "Credits");
  EXPECT_EQ(CreditsTitle(), "Partners");
  // The request used the default Replace, so Info has left and is not lying under Credits.
  EXPECT_FALSE(info->Active());

  ObjectRef close;
  ASSERT_TRUE(credits->FindObject(close, "CloseButton"));
  EXPECT_TRUE(credits->OnUIButton(close->GetScript<UI::Button>()));
  Run();
  EXPECT_EQ(Top(), "Info") << "the information screen is entered again";
  EXPECT_TRUE(info->Gui());
  // Closing the credits puts both keys back: no partners-only list, and Count for no state to
  // return to.
  EXPECT_EQ(Key(EStateExchange::CreditsPartnersOnly), Value(false));
  EXPECT_EQ(Key(EStateExchange::PreCreditsState), Value(EAppState::Count));

  EXPECT_TRUE(Press(*info, "CloseButton"));
  Run();
  // Play stayed beneath while Info and Credits replaced each other above it, so closing Info
  // uncovers it.
  ASSERT_EQ(Top(), "Play");
  fsm->SetState(Value(EAppState::Settings), FSM::EQueue::Push, FSM::EStack::Push);
  Run();
  ASSERT_EQ(Top(), "Settings");
  EXPECT_TRUE(Press(*settings, "CreditsButton"));
  Run(2);
  ASSERT_EQ(Top(), "Credits");
  EXPECT_EQ(CreditsTitle(), "Credits") << "the general list";
  ASSERT_TRUE(credits->FindObject(close, "CloseButton"));
  EXPECT_TRUE(credits->OnUIButton(close->GetScript<UI::Button>()));
  Run();
  EXPECT_EQ(Top(), "Settings");
}

}  // namespace
}  // namespace StateTests
