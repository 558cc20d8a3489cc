// The human controller: axis presses at and beyond the threshold and of the opposite sign with their
// transits, key polling, the kinds that poll nothing, touch styles adding and removing the continuous
// gesture under the input manager, touch actions from gestures and custom keys, and the refused
// registrations.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/device/Input.h"
#include "platform/headless/Headless.h"
#include "tests/support/FreshProcessTest.h"
#include "toolkit/core/managers/SingletonConstructor.h"
#include "toolkit/core/value/Value.h"
#include "toolkit/frame/input/ContinuousGesture.h"
#include "toolkit/frame/input/ControllerManager.h"
#include "toolkit/frame/input/Durazad.h"
#include "toolkit/frame/input/HumanController.h"

namespace {

using Platform::EKeyCode;
using Platform::ERuntimePlatform;
using RQTools::ContinuousGesture;
using RQTools::ControllerManager;
using RQTools::Durazad;
using RQTools::EContinuousGesture;
using RQTools::EController;
using RQTools::ETouchStyle;
using RQTools::HumanController;
using RQTools::Value;
using RQTools::ValueList;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
namespace Headless = Platform::Headless;

// Notes every call as "<hook> <action> <pressed> <transit>".
class Recorder : public HumanController {
 public:
  RQ_DYNAMIC_TYPE_NAME(Tests, Recorder)

  Recorder() = default;
  // Hands the style to the base constructor, so a test can have a recorder whose gesture exists
  // from construction instead of from a later SetTouchStyle().
  explicit Recorder(ETouchStyle ts) : HumanController(ts) {}

  // Left empty so that the bindings in each test are just the ones the test registers itself.
  void RegisterInputs() override {}
  using HumanController::Axis;
  using HumanController::Keys;
  using HumanController::RegisterAxis;
  using HumanController::RegisterKey;
  using HumanController::UnRegisterAxis;
  using HumanController::UnRegisterKey;

  // One string per hook call, in call order. It keeps growing until TakeCalls() empties it, so the
  // expectations also check the order of calls within a frame.
  std::vector<std::string> calls;
  // The key codes for which CheckCustomKey() answers true. A test changes the set between frames
  // to stand for custom keys going on and off.
  std::set<int> activeCustomKeys;
  // Optional extra work for OnKey(), run in the middle of the controller's poll. It lets a test
  // change the registrations while they are being polled.
  std::function<void()> onKey;

 protected:
  // The call is noted before the callback runs, so a callback that unregisters its own action
  // still leaves that call in the list.
  void OnKey(const Value& action, bool pressed, bool transit) override {
    calls.push_back("key " + action.ToString() + Flags(pressed, transit));
    if (onKey) onKey();
  }
  void OnTouch(const Value& action) override { calls.push_back("touch " + action.ToString()); }
  void OnAxis(const Value& action, bool pressed, bool transit) override {
    calls.push_back("axis " + action.ToString() + Flags(pressed, transit));
  }
  // A key that does not hold an int32 is looked up as -1, which is inactive as long as no test
  // puts -1 into the set.
  bool CheckCustomKey(const Value& key) override {
    return activeCustomKeys.contains(key.TryAs<std::int32_t>().value_or(-1));
  }

 private:
  // The held state is always written and the transit only when true: held without a change gives "
  // down", a release in this frame gives " up changed".
  static std::string Flags(bool pressed, bool transit) {
    return std::string(pressed ? " down" : " up") + (transit ? " changed" : "");
  }
};

class HumanControllerTest : public RQTest::FreshProcessTest {
 protected:
  // The creators of both singletons are set here, before Start() asks for their instances.
  void SetUp() override {
    FreshProcessTest::SetUp();
    RQTools::SingletonConstructor::SetBuiltInCreators(
        {{RQTools::Type::Of<ControllerManager>(), &ControllerManager::CreateInstance},
         {RQTools::Type::Of<Durazad>(), &Durazad::CreateInstance}});
  }
  // The fixture lets go of the controller before the input manager and the controller manager, and
  // of all three before the base class tears down.
  void TearDown() override {
    controller.reset();
    input.reset();
    manager.reset();
    FreshProcessTest::TearDown();
  }

  // The managers on `platform`, and a registered, enabled recorder polling `kind`.
  Recorder& Start(ERuntimePlatform platform, EController kind, ETouchStyle style = ETouchStyle::Custom) {
    // Platform and DPI are set before either manager is fetched, so nothing made below can read
    // earlier values.
    Headless::SetPlatform(platform);
    Headless::SetScreenDpi(400.0f);  // a continuous gesture's step is 100 px
    input = Durazad::Instance();
    manager = ControllerManager::Instance();
    // The default style goes through the default constructor, which lets a test check what that
    // constructor chooses. Any style other than Custom ends up as ContinuousGesture.
    controller = style == ETouchStyle::Custom ? RQTools::MakeRQ<Recorder>()
                                              : std::make_shared<Recorder>(ETouchStyle::ContinuousGesture);
    controller->SetCtrl(kind);
    manager->RegisterController(controller, true);
    // Needed for any call to be recorded: a disabled controller polls nothing, as
    // EachKindPollsItsOwnInputs checks at its end.
    controller->SetEnabled(true);
    return *controller;
  }
  // One engine frame, then the input manager's update, then the controllers'.
  void Frame() {
    // The order matters: the engine step makes the simulated input current, the input manager then
    // works out the touches and gestures, and the controllers read the result last. A step of 1/64
    // s is exact in binary floating point, so summed frame times pick up no rounding error.
    Headless::Step(1, 1.0f / 64);
    input->Update();
    manager->Update();
  }
  void Frames(int count) {
    for (int i = 0; i < count; ++i)
      Frame();
  }
  // Returns the calls since the previous take and starts afresh. The explicit clear() is needed
  // because a moved-from vector is only guaranteed to be valid, not empty.
  std::vector<std::string> TakeCalls() {
    std::vector<std::string> calls = std::move(controller->calls);
    controller->calls.clear();
    return calls;
  }
  // Counts the gesture components on the input manager itself, so a gesture left behind by a
  // controller shows up here even when the controller no longer refers to it.
  std::size_t GesturesUnderTheInputManager() const { return input->GetRQComponents<ContinuousGesture>().size(); }
  // Builds the [name, sign] form that RegisterAxis() accepts. The sign has to stay an int, since a
  // float there is refused.
  static Value AxisBinding(const std::string& name, int sign) {
    return Value::NewList(ValueList{Value(name), Value(sign)});
  }
  // Reading the messages does not use them up, so a test may call this several times and index
  // into the result.
  static std::vector<std::string> Errors() { return RQTest::Messages("Error"); }

  std::shared_ptr<Durazad> input;
  std::shared_ptr<ControllerManager> manager;
  std::shared_ptr<Recorder> controller;
};

TEST_F(HumanControllerTest, AnAxisIsPressedBeyondItsThresholdWithItsSignAndReportsEachChange) {
  Recorder& recorder = Start(ERuntimePlatform::WindowsPlayer, EController::GamePad);
  recorder.RegisterAxis(Value("Right"), AxisBinding("L_XAxis_1", 1), 0.5f);
  recorder.RegisterAxis(Value("Down"), AxisBinding("L_YAxis_1", -1), -0.25f);  // the threshold's sign is dropped
  // The stored entry is not the binding passed in but [name, signed threshold, last value]. The
  // binding's sign is put on the size of the threshold, so sign -1 with -0.25 is stored as -0.25,
  // and the last value starts at 0.
  const ValueList* right = recorder.Axis().Get(Value("Right")).TryGetList();
  ASSERT_NE(right, nullptr);
  EXPECT_THAT(right->Items(), ElementsAre(Value("L_XAxis_1"), Value(0.5f), Value(0.0f)));
  EXPECT_THAT(recorder.Axis().Get(Value("Down")).AsList()->Items(),
              ElementsAre(Value("L_YAxis_1"), Value(-0.25f), Value(0.0f)));
  struct Step {
    float x;
    float y;
  };
  // The steps build on one another, because a transit is judged against the step before. For
  // "Right" at 0.5: 0.5 is not beyond, 0.6 goes down, 0.9 stays down, -0.9 goes up, 0.2 stays up
  // and 0.51 goes down again. "Down" mirrors this below -0.25.
  const Step steps[] = {{0.5f, -0.25f}, {0.6f, -0.3f}, {0.9f, -1.0f}, {-0.9f, 0.9f}, {0.2f, 0.0f}, {0.51f, -0.26f}};
  for (const Step& step : steps) {
    Headless::SetAxis("L_XAxis_1", step.x);
    Headless::SetAxis("L_YAxis_1", step.y);
    Frame();
  }
  // Six steps with two axes give twelve calls, each step reporting the axes in the order they were
  // registered. An axis is reported in every frame, pressed or not.
  EXPECT_THAT(TakeCalls(),
              ElementsAre("axis Right up", "axis Down up",                   // exactly at the threshold
                          "axis Right down changed", "axis Down down changed",  // beyond it
                          "axis Right down", "axis Down down",                  // still beyond
                          "axis Right up changed", "axis Down up changed",      // the opposite sign, however large
                          "axis Right up", "axis Down up",                      //
                          "axis Right down changed", "axis Down down changed"));
  EXPECT_EQ(recorder.Axis().Get(Value("Right")).AsList()->Items()[2], Value(0.51f));  // the last value
}

TEST_F(HumanControllerTest, KeysAreHeldAndReportTheFramesTheyWentDownOrUp) {
  Recorder& recorder = Start(ERuntimePlatform::WindowsPlayer, EController::Keyboard);
  recorder.RegisterKey(Value("Fire"), static_cast<int>(EKeyCode::Space));
  // Registering such a code is accepted, and the action is then reported as up in every frame
  // rather than dropped from the poll.
  recorder.RegisterKey(Value("Nothing"), 9999);  // no key has this code
  Headless::PressKey(EKeyCode::Space);
  Frame();
  Frame();
  Headless::ReleaseKey(EKeyCode::Space);
  Frame();
  Frame();
  // The key goes down and up again within one frame, so it is not held when polled, yet a transit
  // is reported. The result is "up changed" directly after a frame that was already "up", so the
  // transit cannot come from comparing held states between frames.
  Headless::TapKey(EKeyCode::Space);
  Frame();
  EXPECT_THAT(TakeCalls(), ElementsAre("key Fire down changed", "key Nothing up", "key Fire down", "key Nothing up",
                                       "key Fire up changed", "key Nothing up", "key Fire up", "key Nothing up",
                                       "key Fire up changed", "key Nothing up"));
}

TEST_F(HumanControllerTest, EachKindPollsItsOwnInputs) {
  Recorder& recorder = Start(ERuntimePlatform::WindowsPlayer, EController::ArcadeStick);
  recorder.RegisterKey(Value("Fire"), static_cast<int>(Platform::JoystickButton(1, 0)));
  recorder.RegisterAxis(Value("Right"), AxisBinding("L_XAxis_1", 1), 0.5f);
  // The same code is also made an active custom key. The arcade stick still reports "key Fire up",
  // which shows that this kind does not ask CheckCustomKey().
  recorder.activeCustomKeys = {static_cast<int>(Platform::JoystickButton(1, 0))};
  Frame();
  EXPECT_THAT(TakeCalls(), ElementsAre("axis Right up", "key Fire up"));  // axes first
  // The registrations survive the change of kind. The same action is now checked as a custom key,
  // and the axis is no longer polled.
  recorder.SetCtrl(EController::TouchScreen);
  Frame();
  EXPECT_THAT(TakeCalls(), ElementsAre("touch Fire"));  // the custom key is active
  // With this value neither keys, axes nor touches are polled, although all the registrations are
  // still there.
  recorder.SetCtrl(EController::Count);
  Frame();
  EXPECT_THAT(TakeCalls(), IsEmpty());
  // Back to a kind that does poll keys, so the empty result below can only come from the
  // controller being disabled.
  recorder.SetCtrl(EController::Keyboard);
  recorder.SetEnabled(false);
  Frame();
  EXPECT_THAT(TakeCalls(), IsEmpty());
}

TEST_F(HumanControllerTest, TheContinuousGestureStyleKeepsOneGestureUnderTheInputManager) {
  Recorder& recorder = Start(ERuntimePlatform::Android, EController::TouchScreen);
  EXPECT_EQ(recorder.TouchStyle(), ETouchStyle::Custom);
  EXPECT_EQ(GesturesUnderTheInputManager(), 0u);
  recorder.SetTouchStyle(ETouchStyle::ContinuousGesture);
  // Fatal on failure, because the next line dereferences the gesture.
  ASSERT_TRUE(recorder.ContinuousGesture());
  EXPECT_TRUE(recorder.ContinuousGesture()->RQActive());
  EXPECT_EQ(input->GetRQComponent<ContinuousGesture>(), recorder.ContinuousGesture());
  recorder.SetTouchStyle(ETouchStyle::ContinuousGesture);  // the old one goes first
  EXPECT_EQ(GesturesUnderTheInputManager(), 1u);
  recorder.SetTouchStyle(ETouchStyle::Custom);
  EXPECT_EQ(GesturesUnderTheInputManager(), 0u);
  EXPECT_FALSE(recorder.ContinuousGesture());
  // Sets up a gesture again, so that the unregistering below has something to remove.
  recorder.SetTouchStyle(ETouchStyle::ContinuousGesture);
  manager->UnRegisterController(controller);  // its shutdown clears the style's gesture
  EXPECT_EQ(GesturesUnderTheInputManager(), 0u);
  // Made with the style.
  const auto made = std::make_shared<Recorder>(ETouchStyle::ContinuousGesture);
  EXPECT_EQ(made->TouchStyle(), ETouchStyle::ContinuousGesture);
  // This recorder was never registered with the controller manager. Its constructor alone has
  // added the gesture and found the manager. It is destroyed at the end of the test body, while
  // the fixture still holds both managers.
  EXPECT_EQ(GesturesUnderTheInputManager(), 1u);
  EXPECT_EQ(made->GetControllerManager(), manager);
  EXPECT_THAT(Errors(), IsEmpty());
}

TEST_F(HumanControllerTest, TheStylesPropertySetterIsRefused) {
  Recorder& recorder = Start(ERuntimePlatform::Android, EController::TouchScreen);
  // This overload shares its name with the getter but takes a value. It logs an error and leaves
  // both the style and the gestures as they were.
  recorder.TouchStyle(ETouchStyle::ContinuousGesture);
  EXPECT_EQ(recorder.TouchStyle(), ETouchStyle::Custom);
  EXPECT_EQ(GesturesUnderTheInputManager(), 0u);
  EXPECT_THAT(Errors(), ElementsAre("Use SetTouchStyle() instead"));
}

TEST_F(HumanControllerTest, TouchActionsFollowTheGesturesOutput) {
  Recorder& recorder = Start(ERuntimePlatform::Android, EController::TouchScreen, ETouchStyle::ContinuousGesture);
  recorder.RegisterKey(Value("Right"), static_cast<int>(EContinuousGesture::RightMove));
  recorder.RegisterKey(Value("Tap"), static_cast<int>(EContinuousGesture::ShortTap));
  // Two actions may share one code. Both are then called for each step, in the order they were
  // registered.
  recorder.RegisterKey(Value("Also right"), static_cast<int>(EContinuousGesture::RightMove));
  Headless::TouchDown(0, {100.0f, 500.0f});
  Frame();
  // A move of 260 px at 100 px a step holds two whole steps, and the remaining 60 px give none.
  // That is why exactly two rounds of calls follow, one per frame.
  Headless::TouchMove(0, {360.0f, 500.0f});
  Frame();
  Frame();  // the first step
  EXPECT_THAT(TakeCalls(), ElementsAre("touch Right", "touch Also right"));
  Frame();  // the second step
  Frame();  // the stop
  EXPECT_THAT(TakeCalls(), ElementsAre("touch Right", "touch Also right"));
  Headless::TouchUp(0);
  Frames(3);
  EXPECT_THAT(TakeCalls(), IsEmpty());  // it moved: no tap
  // A fresh finger that goes down and up on the same spot is a tap. Three frames follow the
  // release, and the action must still be called only once.
  Headless::TouchDown(1, {100.0f, 500.0f});
  Frame();
  Headless::TouchUp(1);
  Frames(3);
  EXPECT_THAT(TakeCalls(), ElementsAre("touch Tap"));
}

TEST_F(HumanControllerTest, ACustomStyleHandsOnTheActionsWhoseCustomKeyIsActive) {
  Recorder& recorder = Start(ERuntimePlatform::Android, EController::TouchScreen);
  recorder.RegisterKey(Value("Left half"), 1);
  recorder.RegisterKey(Value("Right half"), 2);
  Frame();
  // Touch calls carry no pressed or transit flags, so an active custom key is handed on again in
  // every frame. "Right half" is active in the second and third frames and therefore appears
  // twice, while the first frame gives nothing.
  recorder.activeCustomKeys = {2};
  Frame();
  recorder.activeCustomKeys = {1, 2};
  Frame();
  EXPECT_THAT(TakeCalls(), ElementsAre("touch Right half", "touch Left half", "touch Right half"));
}

TEST_F(HumanControllerTest, RegisteringAnActionAgainKeepsItsFirstBinding) {
  Recorder& recorder = Start(ERuntimePlatform::WindowsPlayer, EController::Keyboard);
  recorder.RegisterKey(Value("Fire"), static_cast<int>(EKeyCode::Space));
  recorder.RegisterKey(Value("Fire"), static_cast<int>(EKeyCode::Return));
  // A null action is refused with a message of its own. The count of 1 below shows that neither
  // this call nor the repeated one left an entry.
  recorder.RegisterKey(Value(), 1);
  recorder.RegisterAxis(Value("Right"), AxisBinding("L_XAxis_1", 1), 0.5f);
  recorder.RegisterAxis(Value("Right"), AxisBinding("L_YAxis_1", 1), 0.1f);
  EXPECT_EQ(recorder.Keys().Get(Value("Fire")), Value(static_cast<int>(EKeyCode::Space)));
  EXPECT_EQ(recorder.Keys().Count(), 1u);
  EXPECT_EQ(recorder.Axis().Get(Value("Right")).AsList()->Items()[0], Value("L_XAxis_1"));
  EXPECT_THAT(Errors(),
              ElementsAre("HumanController.RegisterKey() failed - the action 'Fire' is already registered; its first "
                          "binding is kept",
                          "HumanController.RegisterKey() failed - the action is null",
                          "HumanController.RegisterAxis() failed - the action 'Right' is already registered; its first "
                          "binding is kept"));
  // To rebind an action it has to be unregistered first; after that the new key is taken without
  // an error.
  recorder.UnRegisterKey(Value("Fire"));
  recorder.RegisterKey(Value("Fire"), static_cast<int>(EKeyCode::Return));
  EXPECT_EQ(recorder.Keys().Get(Value("Fire")), Value(static_cast<int>(EKeyCode::Return)));
  recorder.UnRegisterAxis(Value("Right"));
  EXPECT_TRUE(recorder.Axis().Empty());
}

TEST_F(HumanControllerTest, AnAxisBindingMustBeANameAndAnIntegerSign) {
  Recorder& recorder = Start(ERuntimePlatform::WindowsPlayer, EController::GamePad);
  // Each entry breaks the form in one way: a bare number, a bare name, a missing sign, a name that
  // is not a string, a float sign, a third item, and null.
  const Value refused[] = {Value(5), Value("L_XAxis_1"), Value::NewList(ValueList{Value("L_XAxis_1")}),
                           Value::NewList(ValueList{Value(1), Value(1)}),
                           Value::NewList(ValueList{Value("L_XAxis_1"), Value(1.0f)}),
                           Value::NewList(ValueList{Value("L_XAxis_1"), Value(1), Value(0.0f)}), Value()};
  // Every binding gets an action of its own, 0 to 6, so no refusal can be due to an action that is
  // already registered.
  int i = 0;
  for (const Value& binding : refused)
    recorder.RegisterAxis(Value(i++), binding, 0.5f);
  EXPECT_TRUE(recorder.Axis().Empty());
  ASSERT_EQ(Errors().size(), 7u);
  EXPECT_EQ(Errors()[0], "HumanController.RegisterAxis() failed - the axis binding '5' is not [name, sign]");
  // A saved binding is the accepted form.
  manager->SetInputAsAxis(0, EController::GamePad, RQTools::EButton::Left, "L_XAxis_1", -1);
  recorder.RegisterAxis(Value("Left"), Value(manager->GetInputAsAxis(0, EController::GamePad, RQTools::EButton::Left)),
                        0.3f);
  EXPECT_THAT(recorder.Axis().Get(Value("Left")).AsList()->Items(),
              ElementsAre(Value("L_XAxis_1"), Value(-0.3f), Value(0.0f)));
  // The saved list is copied, not shared.
  EXPECT_EQ(manager->GetInputAsAxis(0, EController::GamePad, RQTools::EButton::Left)->Count(), 2u);
}

TEST_F(HumanControllerTest, AHandlerMayUnregisterAnActionDuringThePoll) {
  Recorder& recorder = Start(ERuntimePlatform::WindowsPlayer, EController::Keyboard);
  recorder.RegisterKey(Value("First"), static_cast<int>(EKeyCode::A));
  recorder.RegisterKey(Value("Second"), static_cast<int>(EKeyCode::B));
  // Runs on the first key reported and removes both actions. "Second" is still reported in that
  // frame, so the poll works on the bindings as they stood when it began, and the next frame
  // reports nothing. The second run unregisters actions that are already gone.
  recorder.onKey = [&] {
    recorder.UnRegisterKey(Value("Second"));
    recorder.UnRegisterKey(Value("First"));
  };
  Frame();
  Frame();
  EXPECT_THAT(TakeCalls(), ElementsAre("key First up", "key Second up"));
}

}  // namespace
