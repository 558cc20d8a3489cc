// The mouse limiter: its rules as a table (which buttons keep their touch when two or three go down
// together), the loser's phases frame by frame, the pair ordering of the rules, and where it is active.

#include <gmock/gmock.h>

#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "tests/support/CaseName.h"
#include "tests/toolkit/frame/InputTestSupport.h"
#include "toolkit/frame/input/MouseLimiter.h"

namespace RQTools {

// Must live in the namespace of MouseLimiter, where googletest finds it by argument-dependent
// lookup. Failed expectations then show the button's name instead of its raw value.
inline void PrintTo(MouseLimiter::EMouseButton value, std::ostream* out) {
  *out << EnumName(value);
}

}  // namespace RQTools

namespace InputTests {
namespace {

using RQTools::MouseLimiter;
using EMouseButton = MouseLimiter::EMouseButton;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

class MouseLimiterTest : public InputTest {
 protected:
  // Adds the limiter as a component of the manager. It has no rules at first, so each test adds
  // its own before the frames in which buttons go down.
  std::shared_ptr<MouseLimiter> StartWithLimiter(ERuntimePlatform platform = ERuntimePlatform::WindowsPlayer,
                                                 bool editor = false) {
    Start(platform, editor);
    BindInterfaceHooks();
    return manager->AddRQComponent<MouseLimiter>();
  }

  // The phase of each button's record this frame; None for a button without one.
  static std::map<int, EPhase> PhaseByButton() {
    // All three buttons are seeded, so one without a touch reads as None instead of being absent.
    // A touch's FingerID is the number of its mouse button here: 0 left, 1 right, 2 middle.
    std::map<int, EPhase> phases{{0, EPhase::None}, {1, EPhase::None}, {2, EPhase::None}};
    for (const auto& touch : Current())
      phases[touch.FingerID] = touch.Phase;
    return phases;
  }
};

// The priority names the button of the pair that keeps its touch; None means that both lose it.
struct Rule {
  EMouseButton btn1;
  EMouseButton btn2;
  EMouseButton priority;
};

// Buttons in pressed and invalid are given by number. The invalid ones must be listed in ascending
// order, because the test collects them from a sorted map and compares whole vectors.
struct RulesCase {
  const char* name;
  std::vector<Rule> rules;
  std::vector<int> pressed;
  std::vector<int> invalid;
};
// Each row is chosen so that a wrong rule would show. In ALaterRuleReplacesThePairs the first rule
// would invalidate {0, 1}, but the second names the same pair the other way round with Right
// winning, so only 0 is lost. With three buttons down even Left loses, although it wins both of
// its rules.
const RulesCase c_RulesCases[] = {
    {"LeftWinsOverRight", {{EMouseButton::Left, EMouseButton::Right, EMouseButton::Left}}, {0, 1}, {1}},
    {"RightWinsOverMiddleGivenTheOtherWayRound",
     {{EMouseButton::Middle, EMouseButton::Right, EMouseButton::Right}},
     {1, 2},
     {2}},
    {"MiddleWinsOverLeft", {{EMouseButton::Left, EMouseButton::Middle, EMouseButton::Middle}}, {0, 2}, {0}},
    {"NoneBothLose", {{EMouseButton::Left, EMouseButton::Middle, EMouseButton::None}}, {0, 2}, {0, 2}},
    {"ThreeButtonsAllLoseWhateverTheRules",
     {{EMouseButton::Left, EMouseButton::Right, EMouseButton::Left},
      {EMouseButton::Left, EMouseButton::Middle, EMouseButton::Left}},
     {0, 1, 2},
     {0, 1, 2}},
    {"NoRuleForThePair", {{EMouseButton::Left, EMouseButton::Middle, EMouseButton::None}}, {0, 1}, {}},
    {"ALaterRuleReplacesThePairs",
     {{EMouseButton::Left, EMouseButton::Right, EMouseButton::None},
      {EMouseButton::Right, EMouseButton::Left, EMouseButton::Right}},
     {0, 1},
     {0}},
    {"OneButtonAlone", {{EMouseButton::Left, EMouseButton::Right, EMouseButton::None}}, {1}, {}},
};

class MouseLimiterRulesTest : public MouseLimiterTest, public ::testing::WithParamInterface<RulesCase> {};

TEST_P(MouseLimiterRulesTest, TheRulesDecideWhichButtonsKeepTheirTouch) {
  const RulesCase& c = GetParam();
  const auto limiter = StartWithLimiter();
  for (const Rule& rule : c.rules)
    limiter->AddLimit(rule.btn1, rule.btn2, rule.priority);
  Headless::SetMousePosition({300.0f, 300.0f});
  // All the buttons go down before the next frame, which is what makes them a conflict; pressed in
  // separate frames they would not be one.
  for (const int button : c.pressed)
    Headless::PressMouseButton(button);
  Frame();  // every pressed button Began
  Frame();  // the limiter has read them
  std::vector<int> invalid;
  for (const auto& [button, phase] : PhaseByButton()) {
    if (phase == EPhase::Invalid) {
      invalid.push_back(button);
    } else if (phase != EPhase::None) {
      // The mouse has not moved since the press, so a button that keeps its touch must have gone
      // from Began to Stationary.
      EXPECT_EQ(phase, EPhase::Stationary) << button;
    }
  }
  EXPECT_EQ(invalid, c.invalid);
}

INSTANTIATE_TEST_SUITE_P(Cases, MouseLimiterRulesTest, ::testing::ValuesIn(c_RulesCases), RQTest::CaseName());

TEST_F(MouseLimiterTest, TheLoserBeginsThenStaysInvalidUntilItsButtonIsReleased) {
  const auto limiter = StartWithLimiter();
  limiter->AddLimit(EMouseButton::Left, EMouseButton::Right, EMouseButton::Left);
  Headless::SetMousePosition({300.0f, 300.0f});
  Headless::PressMouseButton(0);
  Headless::PressMouseButton(1);
  Frame();
  // The limiter acts only after a touch has begun, so the loser is visible as Began for one frame
  // before it turns Invalid.
  EXPECT_THAT(Phases(), ElementsAre(EPhase::Began, EPhase::Began));
  Frame();
  EXPECT_THAT(Phases(), ElementsAre(EPhase::Stationary, EPhase::Invalid));
  // One invalid touch is enough to make this false, even though the left button's touch is still
  // good.
  EXPECT_FALSE(Durazad::AreTouchesValid());
  // Moving the pointer must not revive the loser. The position changes once and three frames
  // follow, so the winner has settled to Stationary again when it is checked.
  Headless::SetMousePosition({400.0f, 300.0f});
  Frames(3);
  EXPECT_THAT(Phases(), ElementsAre(EPhase::Stationary, EPhase::Invalid));
  // The release gives the loser exactly one frame of InvalidLeave, after which its record is gone.
  Headless::ReleaseMouseButton(1);
  Frame();
  EXPECT_THAT(Phases(), ElementsAre(EPhase::Stationary, EPhase::InvalidLeave));
  Frame();
  EXPECT_THAT(Phases(), ElementsAre(EPhase::Stationary));
  // A later press of the same button alone is left alone.
  Headless::PressMouseButton(1);
  // The left button has been down since the start, so only the right one begins now and the rule
  // does not apply.
  Frames(2);
  EXPECT_THAT(Phases(), ElementsAre(EPhase::Stationary, EPhase::Stationary));
}

TEST_F(MouseLimiterTest, ButtonsThatGoDownInDifferentFramesAreNoConflict) {
  const auto limiter = StartWithLimiter();
  // With None both touches would turn Invalid if this counted as a conflict, so two Stationary
  // phases show that the rule was never applied.
  limiter->AddLimit(EMouseButton::Left, EMouseButton::Right, EMouseButton::None);
  Headless::PressMouseButton(0);
  Frame();
  Headless::PressMouseButton(1);
  Frames(3);
  EXPECT_THAT(Phases(), ElementsAre(EPhase::Stationary, EPhase::Stationary));
}

TEST_F(MouseLimiterTest, RulesAreKeptForTheOrderedPair) {
  const auto limiter = StartWithLimiter();
  // Count is the answer for a pair without a rule, which keeps it apart from None, the rule that
  // both lose.
  EXPECT_EQ(limiter->GetPriority(EMouseButton::Left, EMouseButton::Right), EMouseButton::Count);
  // The two buttons are given here in the opposite order to the first lookup below. Both lookups
  // find the same rule, so the order of the arguments does not matter when adding or asking.
  limiter->AddLimit(EMouseButton::Middle, EMouseButton::Right, EMouseButton::Right);
  EXPECT_EQ(limiter->GetPriority(EMouseButton::Right, EMouseButton::Middle), EMouseButton::Right);
  EXPECT_EQ(limiter->GetPriority(EMouseButton::Middle, EMouseButton::Right), EMouseButton::Right);
  EXPECT_THAT(limiter->GetTouchesToInvalidate(EMouseButton::Middle, EMouseButton::Right),
              ElementsAre(EMouseButton::Middle));
  // Overwrites the rule above instead of adding a second one: the winner is now Middle, so Right
  // is the one to invalidate.
  limiter->AddLimit(EMouseButton::Right, EMouseButton::Middle, EMouseButton::Middle);
  EXPECT_THAT(limiter->GetTouchesToInvalidate(EMouseButton::Right, EMouseButton::Middle),
              ElementsAre(EMouseButton::Right));
  limiter->AddLimit(EMouseButton::Right, EMouseButton::Middle, EMouseButton::None);
  // When both lose, the result follows the stored pair and not the arguments: asked for Middle and
  // Right, it lists Right before Middle.
  EXPECT_THAT(limiter->GetTouchesToInvalidate(EMouseButton::Middle, EMouseButton::Right),
              ElementsAre(EMouseButton::Right, EMouseButton::Middle));
  EXPECT_THAT(limiter->GetTouchesToInvalidate(EMouseButton::Left, EMouseButton::Right), IsEmpty());
}

// The editor flag is passed to Start() separately from the platform, so each row has to set both
// to match.
struct ActiveCase {
  const char* name;
  ERuntimePlatform platform;
  bool editor;
  bool active;
};
// The players and editors of the three desktops are active except for the Linux editor, while the
// phones and WebGL are not.
const ActiveCase c_ActiveCases[] = {{"WindowsPlayer", ERuntimePlatform::WindowsPlayer, false, true},
                                    {"WindowsEditor", ERuntimePlatform::WindowsEditor, true, true},
                                    {"OSXPlayer", ERuntimePlatform::OSXPlayer, false, true},
                                    {"OSXEditor", ERuntimePlatform::OSXEditor, true, true},
                                    {"LinuxPlayer", ERuntimePlatform::LinuxPlayer, false, true},
                                    {"LinuxEditor", ERuntimePlatform::LinuxEditor, true, false},
                                    {"Android", ERuntimePlatform::Android, false, false},
                                    {"IPhone", ERuntimePlatform::IPhone, false, false},
                                    {"WebGL", ERuntimePlatform::WebGL, false, false}};

class MouseLimiterPlatformTest : public MouseLimiterTest, public ::testing::WithParamInterface<ActiveCase> {};

TEST_P(MouseLimiterPlatformTest, ItIsActiveOnlyOnTheDesktopsThatReadTheMouse) {
  const ActiveCase& c = GetParam();
  // The answer is read straight after the limiter is added, without running a frame.
  const auto limiter = StartWithLimiter(c.platform, c.editor);
  EXPECT_EQ(limiter->IsActive(), c.active);
}

INSTANTIATE_TEST_SUITE_P(Platforms, MouseLimiterPlatformTest, ::testing::ValuesIn(c_ActiveCases),
                         RQTest::CaseName());

TEST_F(MouseLimiterTest, InTheLinuxEditorTwoButtonsTogetherKeepTheirTouches) {
  const auto limiter = StartWithLimiter(ERuntimePlatform::LinuxEditor, true);
  // The harshest rule for this pair. An active limiter would have made both touches Invalid by the
  // second frame, so Stationary shows that it stays out.
  limiter->AddLimit(EMouseButton::Left, EMouseButton::Right, EMouseButton::None);
  Headless::PressMouseButton(0);
  Headless::PressMouseButton(1);
  Frames(2);
  EXPECT_THAT(Phases(), ElementsAre(EPhase::Stationary, EPhase::Stationary));
}

TEST_F(MouseLimiterTest, OnAPhoneTwoFingersTogetherKeepTheirTouches) {
  const auto limiter = StartWithLimiter(ERuntimePlatform::Android);
  limiter->AddLimit(EMouseButton::Left, EMouseButton::Right, EMouseButton::None);
  // The finger ids 0 and 1 are also the numbers of the left and right buttons, so the rule would
  // hit both touches if the limiter took fingers for buttons.
  Headless::TouchDown(0, {100.0f, 100.0f});
  Headless::TouchDown(1, {500.0f, 500.0f});
  Frames(2);
  EXPECT_THAT(Phases(), ElementsAre(EPhase::Stationary, EPhase::Stationary));
}

}  // namespace
}  // namespace InputTests
