// The credits screen: the automatic scroll (its wait, its length and its curve), the player's drag
// that stops it for good while its own changes do not, Close back to the opening screen with both
// keys reset, requests that wait for Close, and a screen without its parts.

#include "game/menus/CreditsState.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/data/GameFlowReferences.h"
#include "game/ui/CreditsUI.h"
#include "platform/headless/Headless.h"
#include "platform/headless/HeadlessUI.h"
#include "platform/resources/TextAsset.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RichText.h"
#include "platform/ui/ScrollRect.h"
#include "tests/game/StateTestSupport.h"
#include "toolkit/core/timing/RQTimer.h"

namespace StateTests {
namespace {

using DEZuri::CreditsState;
using DEZuri::CreditsUI;
using DEZuri::EAppState;
using DEZuri::EGameState;
using DEZuri::EStateExchange;
namespace Headless = Platform::Headless;

// A frame length that binary floats hold exactly.
constexpr float c_Step = 0.125f;

// The parts a test leaves out of the credits screen.
struct Parts {
  bool view = true;
  bool scroll = true;
  bool content = true;
};

class CreditsStateTest : public StateTest {
 protected:
  void SetUp() override {
    StateTest::SetUp();
    Headless::SetPlatform(Platform::ERuntimePlatform::Android);
    ObjectRef canvas = Scene::CreateObject("Canvas");
    canvas->AddScript<UI::RectTransform>();
    canvas->AddScript<UI::Canvas>();
    // The game machine's defaults.
    fsm->SetDefaultOption(FSM::EQueue::Push);
    fsm->SetDefaultOption(FSM::EStack::Replace);
    Platform::Resources::Register(std::string(CreditsUI::c_Path) + "Credits",
                                  std::make_shared<Platform::TextAsset>(R"([{"Company": "Studio"}])"));
    Platform::Resources::Register(std::string(CreditsUI::c_Path) + "Partners",
                                  std::make_shared<Platform::TextAsset>(R"([{"Company": "Partner"}])"));
    RegisterCredits(Parts{});
    credits = std::make_shared<CreditsState>();
    fsm->RegisterState(credits);
    for (Value reference : {Value(EAppState::MainMenu), Value(EAppState::Settings), Value(EGameState::Info),
                            Value(EGameState::GreenBin), Value(EGameState::Unloading), Value("Other")})
      AddEnumState(reference);
  }
  void TearDown() override {
    credits.reset();
    StateTest::TearDown();
  }

  // "Menu/Credits": the view with its list and templates, the scroll view 400 high over a content
  // 1,000 high whose top is on the view's, and the close button outside the view.
  static void RegisterCredits(Parts parts) {
    RegisterTemplate("Menu/Credits", [parts](const ObjectRef& root) {
      Stretch(root);
      ObjectRef view = Child(root, "CreditsUI");
      Stretch(view);
      ObjectRef list = Child(view, "ProceduralView");
      Stretch(list);
      ObjectRef scroll = Child(list, parts.scroll ? "Scroll View" : "List");
      Place(scroll, {100, 100}, {0, 0}, {400, 400});
      scroll->AddScript<UI::Image>();
      auto scrollRect = scroll->AddScript<UI::ScrollRect>();
      scrollRect->SetHorizontal(false);
      ObjectRef content = Child(scroll, parts.content ? "Content" : "Lines");
      Place(content, {0, 0}, {0, 1}, {400, 1000});
      scrollRect->SetContent(content);
      ObjectRef templates = Child(view, "Templates");
      for (const char* name : {"Title", "SubTitle", "Category"}) Child(templates, name)->AddScript<UI::RichText>();
      Child(templates, "Space");
      templates->SetActive(false);
      ButtonChild(root, "CloseButton");
      if (parts.view) view->AddScript<CreditsUI>();
    });
  }
  static void Stretch(const ObjectRef& object) {
    auto rect = object->GetScript<UI::RectTransform>();
    rect->SetAnchorMin({0, 0});
    rect->SetAnchorMax({1, 1});
    rect->SetSizeDelta({0, 0});
  }
  // Anchored at the parent's lower left corner, the pivot at `pivot`.
  static void Place(const ObjectRef& object, Platform::Vector2 position, Platform::Vector2 pivot,
                    Platform::Vector2 size) {
    auto rect = object->GetScript<UI::RectTransform>();
    rect->SetAnchorMin({0, pivot.y});
    rect->SetAnchorMax({0, pivot.y});
    rect->SetPivot(pivot);
    rect->SetAnchoredPosition(position);
    rect->SetSizeDelta(size);
  }

  // One frame of `delta` seconds, then the machine's update, as the application root runs them.
  void Run(float delta = c_Step, int frames = 1) {
    for (int i = 0; i < frames; ++i) {
      Headless::Step(1, delta);
      input->Update();
      fsm->Update();
    }
  }
  // The map menu, then the credits over it (entered in the frame run here).
  void EnterCredits() {
    fsm->SetState(Value(EAppState::MainMenu));
    fsm->Update();
    fsm->SetState(Value(EAppState::Credits));
    Run();
    ASSERT_EQ(fsm->TopState(), credits);
  }
  // Runs frames of c_Step until the automatic scroll starts (at most 2.5 s); the seconds it took.
  std::optional<float> RunUntilScrollStarts() {
    for (int frame = 1; frame <= 20; ++frame) {
      Run();
      if (credits->AutoScroll() && credits->AutoScroll()->IsRunning()) return frame * c_Step;
    }
    return std::nullopt;
  }
  float Position() const { return credits->ScrollRect()->VerticalNormalizedPosition(); }
  bool Scrolling() const { return credits->AutoScroll() && credits->AutoScroll()->IsRunning(); }
  std::string Top() const {
    const auto top = fsm->TopState();
    return top ? top->Reference().ToString() : std::string("<none>");
  }
  bool PressClose() {
    ObjectRef close;
    if (!credits->FindObject(close, "CloseButton")) return false;
    return credits->OnUIButton(close->GetScript<UI::Button>());
  }
  // A finger put on the scroll view, moved `dy` up over one frame and lifted over the next.
  void Drag(float dy) {
    const auto touch = Headless::HeadlessUI::TouchScrollView("Scroll View", 0);
    ASSERT_TRUE(touch) << touch.Failure;
    Run();
    Headless::TouchMove(0, touch.Point + Platform::Vector2{0, dy});
    Run();
    Headless::TouchUp(0);
    Run();
  }
  static Value Key(EStateExchange key) { return RQTools::FSMState::ReadValueSimple(Value(key), Value("<absent>")); }

  std::shared_ptr<CreditsState> credits;
};

TEST_F(CreditsStateTest, TheScrollStartsAfterTheWaitAndRunsDownTheCurveInFourteenSecondsForAThousandUnits) {
  EXPECT_FALSE(credits->LogUnregisteredObjects());
  EnterCredits();
  ASSERT_TRUE(credits->Content());
  EXPECT_FLOAT_EQ(credits->TimeBeforeAutoScroll(), CreditsState::c_TimeBeforeAutoScroll - c_Step);
  const std::optional<float> started = RunUntilScrollStarts();
  ASSERT_TRUE(started);
  // Counting the frame of entry, the wait is over in the frame that passes 0.7 s.
  EXPECT_EQ(*started + c_Step, 0.75f);
  EXPECT_FLOAT_EQ(credits->AutoScroll()->Time(), 14.0f);
  EXPECT_EQ(credits->AutoScroll()->Style(), RQTools::ETimerStyle::Linear);
  EXPECT_EQ(credits->AutoScroll()->DeltaTimeKind(), RQTools::EDeltaTime::Scaled);
  EXPECT_NEAR(Position(), 1.0f, 1e-4f) << "from the top";

  // Frames of a quarter of the run: t = 0.25, 0.5, 0.75, 1; the position is 1 - (3t^2 - 2t^3).
  for (const float expected : {0.84375f, 0.5f, 0.15625f, 0.0f}) {
    Run(3.5f);
    EXPECT_NEAR(Position(), expected, 1e-4f);
  }
  Run();
  EXPECT_FALSE(Scrolling()) << "the run is over";
  EXPECT_NEAR(Position(), 0.0f, 1e-4f);
}

TEST_F(CreditsStateTest, TheWaitIsScaledTime) {
  EnterCredits();
  Headless::Step(Headless::FrameSettings{.Frames = 1, .UnscaledDelta = 1.0f, .TimeScale = 0.5f});
  input->Update();
  fsm->Update();
  EXPECT_FALSE(Scrolling()) << "0.625 s of game time have passed";
  Run(0.4f);
  EXPECT_TRUE(Scrolling());
}

TEST_F(CreditsStateTest, ADragDuringTheWaitCancelsTheScrollForGood) {
  EnterCredits();
  Drag(300.0f);
  EXPECT_EQ(credits->TimeBeforeAutoScroll(), -1.0f);
  const float dragged = Position();
  EXPECT_NEAR(dragged, 0.5f, 1e-3f);
  Run(c_Step, 30);
  EXPECT_FALSE(Scrolling());
  EXPECT_EQ(Position(), dragged);
}

TEST_F(CreditsStateTest, ADragDuringTheScrollStopsItForGood) {
  EnterCredits();
  ASSERT_TRUE(RunUntilScrollStarts());
  Headless::ClearConsole();
  Run(2.8f);  // t = 0.2
  ASSERT_TRUE(Scrolling());
  Drag(-100.0f);
  EXPECT_FALSE(Scrolling());
  EXPECT_EQ(credits->AutoScroll()->RemainingFraction(), -1.0f);
  const float dragged = Position();
  Run(1.0f, 20);
  EXPECT_FALSE(Scrolling());
  EXPECT_EQ(Position(), dragged);
  EXPECT_THAT(RQTest::Messages("Error"), ::testing::IsEmpty());
}

TEST_F(CreditsStateTest, AFingerHeldOnTheListStopsTheScrollAndOneOffTheListDoesNot) {
  struct Case {
    bool onTheList;
    bool stops;
  };
  for (const Case c : {Case{false, false}, Case{true, true}}) {
    SCOPED_TRACE(c.onTheList ? "on the list" : "off the list");
    Restart();
    EnterCredits();
    ASSERT_TRUE(RunUntilScrollStarts());
    Headless::ClearConsole();
    if (c.onTheList) {
      ASSERT_TRUE(Headless::HeadlessUI::TouchScrollView("Scroll View", 0));
    } else {
      Headless::TouchDown(0, {1500, 900});
    }
    Run();
    ASSERT_EQ(RQTools::Durazad::TouchCount(), 1);
    // The scroll's own changes, made while the finger stays where it is.
    Run(1.0f, 3);
    EXPECT_EQ(Scrolling(), !c.stops);
    EXPECT_THAT(RQTest::Messages("Error"), ::testing::IsEmpty()) << "the timer is stopped once";
  }
}

TEST_F(CreditsStateTest, CloseReentersTheOpeningScreenAndResetsBothKeys) {
  struct Case {
    std::optional<Value> opener;
    std::string top;
  };
  // The information screen records a game state; GreenBin has the number of EAppState::Count.
  const std::vector<Case> cases = {{Value(EAppState::Settings), "Settings"},
                                   {Value(EGameState::Info), "Info"},
                                   {Value(EGameState::GreenBin), "GreenBin"},
                                   {Value(EAppState::Count), "MainMenu"},
                                   {std::nullopt, "MainMenu"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.top);
    Restart();
    if (c.opener) RQTools::FSMState::WriteValue(Value(EStateExchange::PreCreditsState), *c.opener);
    RQTools::FSMState::WriteValue(Value(EStateExchange::CreditsPartnersOnly), Value(true));
    EnterCredits();
    EXPECT_TRUE(PressClose());
    EXPECT_TRUE(credits->IsOver());
    EXPECT_EQ(Key(EStateExchange::PreCreditsState), Value(EAppState::Count));
    EXPECT_EQ(Key(EStateExchange::CreditsPartnersOnly), Value(false));
    Run();
    EXPECT_EQ(Top(), c.top);
    EXPECT_FALSE(credits->Active());
    EXPECT_FALSE(credits->AutoScroll()) << "the timer is removed on exit";
    EXPECT_EQ(credits->GetRQComponent<RQTools::RQTimer>(), nullptr);
  }
}

TEST_F(CreditsStateTest, ThePartnersKeyChoosesThePartnersList) {
  for (const bool partners : {false, true}) {
    SCOPED_TRACE(partners);
    Restart();
    if (partners) RQTools::FSMState::WriteValue(Value(EStateExchange::CreditsPartnersOnly), Value(true));
    EnterCredits();
    Run();
    Ref<CreditsUI> ui;
    ASSERT_TRUE(credits->FindComponent(ui, "CreditsUI"));
    EXPECT_EQ(ui->PartnersOnly, partners);
    ASSERT_EQ(ui->Titles().size(), 1U);
    EXPECT_EQ(ui->Titles()[0]->GetText(), partners ? "Partner" : "Studio");
    EXPECT_EQ(Key(EStateExchange::CreditsPartnersOnly), Value(partners)) << "written when it was missing";
  }
}

TEST_F(CreditsStateTest, ChangesThatWaitForConsentWaitForCloseWhileAPushOrTheUnloadingStateDoesNot) {
  struct Case {
    const char* label;
    Value next;
    FSM::EStack stack;
    bool waits;
  };
  for (const Case& c : {Case{"Replace", Value("Other"), FSM::EStack::Replace, true},
                        Case{"Clear", Value("Other"), FSM::EStack::Clear, true},
                        Case{"Push", Value("Other"), FSM::EStack::Push, false},
                        Case{"Unloading", Value(EGameState::Unloading), FSM::EStack::Replace, false}}) {
    SCOPED_TRACE(c.label);
    Restart();
    EnterCredits();
    fsm->SetState(c.next, FSM::EQueue::Push, c.stack);
    Run(c_Step, 5);
    EXPECT_EQ(Top() == "Credits", c.waits);
    if (!c.waits) {
      EXPECT_EQ(fsm->TopState()->Reference(), c.next);
      continue;
    }
    EXPECT_TRUE(fsm->IsNextState(c.next));
    EXPECT_TRUE(PressClose());
    Run();
    EXPECT_EQ(fsm->TopState()->Reference(), c.next);
  }
}

TEST_F(CreditsStateTest, WithoutTheViewTheScrollViewOrTheContentNothingScrollsByItself) {
  for (const Parts parts : {Parts{.view = false}, Parts{.scroll = false}, Parts{.content = false}}) {
    Restart();
    RegisterCredits(parts);
    EnterCredits();
    Run(c_Step, 20);
    EXPECT_FALSE(credits->AutoScroll());
    EXPECT_EQ(credits->TimeBeforeAutoScroll(), -1.0f);
    EXPECT_TRUE(PressClose()) << "the screen still closes";
  }
}

}  // namespace
}  // namespace StateTests
