// The menus' base: the background placed and removed, the fade end once, the carousel bound to a
// screen or without its parts, its locking, and its index rules on their own.

#include "game/states/MenuState.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/data/GameFlowReferences.h"
#include "game/ui/ButtonActivator.h"
#include "platform/scene/Scene.h"
#include "platform/ui/RichText.h"
#include "platform/ui/Selectable.h"
#include "tests/game/StateTestSupport.h"
#include "toolkit/core/managers/Finder.h"

namespace {

using DEZuri::EAppState;
using DEZuri::EGameState;
using DEZuri::MenuState;
using StateTests::ObjectRef;
using StateTests::Value;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using CSelector = MenuState::CSelector;

// A menu that shows its screen and binds a carousel "Choice" to it.
class ChoiceMenu : public MenuState {
 public:
  using MenuState::MenuState;
  // The base Enter runs first, then the screen is loaded, because FindSelector searches that
  // screen for the carousel. The selector starts at index 1, so "b" is the first value shown.
  void Enter() override {
    MenuState::Enter();
    LoadGui();
    FindSelector(selector, carousel, {"a", "b", "c"}, 1, -1);
  }
  void Exit() override {
    MenuState::Exit();
    UnloadGui();
  }
  // Read only when Enter runs, so a test that wants another name, or one that does not exist, has
  // to set it before entering.
  std::string carousel = "Choice";
  std::unique_ptr<CSelector> selector;
};

// Registers the menu but does not enter it: each test first changes what it needs, such as the
// background flag or the carousel name, and then calls Enter itself.
class MenuStateTest : public StateTests::StateTest {
 protected:
  void SetUp() override {
    StateTest::SetUp();
    RegisterTemplate("Menu/Settings", [](const ObjectRef& root) {
      ObjectRef choice = Child(root, "Choice");
      Child(choice, "Label");  // no text: the first child with one is taken
      Child(choice, "Value")->AddScript<Platform::UI::RichText>();
      ObjectRef prev = ButtonChild(choice, "PrevArrow");
      prev->AddScript<DEZuri::ButtonActivator>();
      ButtonChild(choice, "NextArrow")->AddScript<DEZuri::ButtonActivator>();
      // Has the same scripts as NextArrow but is inactive. It shows that locking passes over
      // inactive objects instead of switching every button below the root.
      ObjectRef hidden = ButtonChild(choice, "HiddenNext");
      hidden->AddScript<DEZuri::ButtonActivator>();
      hidden->SetActive(false);
    });
    menu = std::make_shared<ChoiceMenu>(Value(EAppState::Settings));
    fsm->RegisterState(menu);
  }
  void TearDown() override {
    menu.reset();
    StateTest::TearDown();
  }
  // SetState only files the request and Update carries it out, so both are needed. The helper
  // returns void because ASSERT_EQ can only be used in such a function.
  void Enter() {
    fsm->SetState(Value(EAppState::Settings));
    fsm->Update();
    ASSERT_EQ(fsm->TopState(), menu);
  }
  // Reads the button's own enabled flag, not whether its object is active, which is why it can
  // also be asked about HiddenNext. The name must exist below the menu's screen and carry a
  // Button, since the results are used without a check.
  bool Interactable(const std::string& name) const {
    return RQTools::Finder::FindSceneObject(menu->Gui(), name)->GetScript<Platform::UI::Button>()->Enabled();
  }

  std::shared_ptr<ChoiceMenu> menu;
};

TEST_F(MenuStateTest, TheBackgroundIsPlacedOnlyWhenAskedForAndGoesWithTheMenu) {
  RegisterTemplate("Menu/MenuBackground", [](const ObjectRef&) {});
  Enter();
  EXPECT_FALSE(menu->Background());
  // The same menu is left and entered again, so the second half differs from the first by the flag
  // alone.
  menu->EndState();
  fsm->Update();

  // Has to come before Enter, as the background is placed on entry.
  menu->SetLoadBackground(true);
  Enter();
  ASSERT_TRUE(menu->Background());
  EXPECT_EQ(menu->Background()->Name(), "MenuBackground");
  menu->EndState();
  fsm->Update();
  EXPECT_FALSE(menu->Background());
  // The menu drops its handle on leaving, but the object itself goes with the end of the frame, so
  // the search by name comes after one.
  Frame();
  EXPECT_FALSE(Platform::Scene::Find("MenuBackground"));
}

TEST_F(MenuStateTest, AMissingBackgroundIsReportedAndTheMenuCarriesOn) {
  // The fixture registers only "Menu/Settings", so the background has no template to be built
  // from.
  menu->SetLoadBackground(true);
  Enter();
  EXPECT_FALSE(menu->Background());
  EXPECT_THAT(RQTest::Messages("Error"), testing::Contains("MainMenuState.MenuBackground is invalid"));
  EXPECT_TRUE(menu->Gui());
}

TEST_F(MenuStateTest, TheFadeEndAsksForLoadingOnceAndEndsTheMenu) {
  auto loading = std::make_shared<StateTests::ScreenState>(Value(EGameState::Loading), journal);
  // No template is registered for this state's screen, so it must not try to load one.
  loading->loadOnEnter = false;
  fsm->RegisterState(loading);
  Enter();
  menu->OnPlayFadeEnded();
  EXPECT_TRUE(menu->IsOver());
  // No Update runs after the fade end, so the request stays in the queue, where a second one would
  // show as a count of 2.
  EXPECT_EQ(fsm->NextStatesCount(), 1u);
  EXPECT_TRUE(fsm->IsNextState(Value(EGameState::Loading)));
  menu->OnPlayFadeEnded();  // a second end (a second fade) adds nothing
  EXPECT_EQ(fsm->NextStatesCount(), 1u);
}

TEST_F(MenuStateTest, ACallbackOutlivingItsMenuDoesNothing) {
  // Never registered with the machine, so this pointer is the sole owner and the reset below
  // really destroys the menu.
  auto lone = std::make_shared<MenuState>(Value("Lone"));
  int runs = 0;
  const std::function<void()> callback = lone->WhileAlive([&runs] { ++runs; });
  callback();
  EXPECT_EQ(runs, 1);
  lone.reset();
  callback();
  EXPECT_EQ(runs, 1);
}

TEST_F(MenuStateTest, TheCarouselBindsItsTextAndArrowsAndShowsTheGivenValue) {
  Enter();
  const CSelector& selector = *menu->selector;
  EXPECT_EQ(selector.TextCount, 3);
  ASSERT_TRUE(selector.Text);
  EXPECT_EQ(selector.Text->GameObject()->Name(), "Value");
  EXPECT_EQ(selector.Text->GetText(), "b");
  ASSERT_TRUE(selector.Prev);
  EXPECT_EQ(selector.Prev->Name(), "PrevArrow");
  ASSERT_TRUE(selector.Next);
  EXPECT_EQ(selector.Next->Name(), "NextArrow");
  // Without a localiser on the text only that part is reported.
  EXPECT_THAT(RQTest::Messages("Error"), ElementsAre("MainMenuState.Localizer is invalid"));
}

TEST_F(MenuStateTest, LockingTheCarouselSwitchesTheButtonsOfItsActiveSubtree) {
  Enter();
  menu->selector->UnlockSelector(false);
  EXPECT_FALSE(Interactable("PrevArrow"));
  EXPECT_FALSE(Interactable("NextArrow"));
  // Its flag was true before the lock and must still be true after it.
  EXPECT_TRUE(Interactable("HiddenNext"));  // inactive: left alone
  menu->selector->UnlockSelector(true);
  EXPECT_TRUE(Interactable("PrevArrow"));
  EXPECT_TRUE(Interactable("NextArrow"));
}

TEST_F(MenuStateTest, WithoutItsRootTheCarouselOnlyMovesItsIndex) {
  menu->carousel = "Missing";
  Enter();
  CSelector& selector = *menu->selector;
  EXPECT_THAT(RQTest::Messages("Error"), ElementsAre("Missing is invalid"));
  EXPECT_FALSE(selector.Text);
  EXPECT_FALSE(selector.Prev);
  // The menu started at index 1, so one step gives 2. The values and their count are therefore in
  // place even though no object was found.
  selector.GoToNext();
  EXPECT_EQ(selector.CurrentSelection, 2);
  EXPECT_EQ(selector.Selection(), "c");
  selector.UnlockSelector(false);  // nothing to switch
}

// --- The carousel on its own --------------------------------------------------------------------------

using CSelector = DEZuri::MenuState::CSelector;

// Only the reading is brought into range; the stored index stays as set. For -4 over three values,
// the C++ remainder is -1, and adding 3 gives 2, which is "c".
TEST(MenuSelectorTest, IndexesReadTheValuesAtTheirNonNegativeRemainder) {
  CSelector selector;
  selector.Texts = {"a", "b", "c"};
  struct Case {
    int index;
    const char* shown;
  };
  for (const Case& c : {Case{0, "a"}, Case{2, "c"}, Case{3, "a"}, Case{5, "c"}, Case{-1, "c"}, Case{-3, "a"},
                        Case{-4, "c"}}) {
    selector.CurrentSelection = c.index;
    EXPECT_EQ(selector.Selection(), c.shown) << c.index;
  }
}

TEST(MenuSelectorTest, ArrowsWrapWithinTheCountOrStepFreelyWithoutOne) {
  CSelector selector;
  selector.Texts = {"a", "b", "c", "d"};
  // One less than the number of texts, to show that the arrows wrap by TextCount and not by the
  // list: going back from 0 lands on 2, not 3.
  selector.TextCount = 3;
  selector.GoToPrev();
  EXPECT_EQ(selector.CurrentSelection, 2);
  selector.GoToNext();
  EXPECT_EQ(selector.CurrentSelection, 0);

  // Without a count the index runs on below zero: 0, -1, -2. Reading it over four texts gives -2 +
  // 4 = 2, "c".
  selector.TextCount = 0;
  selector.GoToPrev();
  selector.GoToPrev();
  EXPECT_EQ(selector.CurrentSelection, -2);
  EXPECT_EQ(selector.Selection(), "c");
}

// There is no remainder to take over zero values, so the reading must give an empty text and the
// index -1, wherever the arrows have moved the selection.
TEST(MenuSelectorTest, AnEmptyValueListCountsAsMissing) {
  CSelector selector;
  selector.TextCount = 0;
  selector.GoToPrev();
  selector.GoToNext();
  selector.GoToNext();
  EXPECT_EQ(selector.Selection(), "");
  EXPECT_EQ(selector.SelectionIndex(), -1);
  selector.UnlockSelector(true);  // no root: nothing to switch
}

}  // namespace
