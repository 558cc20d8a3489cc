// The interface's test driver: clicks by exact object name delivered at the dispatcher's next pass,
// the failures it reports (no dispatcher, missing, inactive, no control, ambiguous), and the screen
// point of a named object for touches through input.

#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "tests/platform/ui/UITestSupport.h"

namespace PlatformTests::UITesting {
namespace {

using Platform::Headless::HeadlessUI;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// No dispatcher is made in the set-up, because one of the failure cases needs a scene without any;
// the other tests and cases make their own.
class HeadlessUITest : public UITest {
 protected:
  void SetUp() override {
    UITest::SetUp();
    m_Canvas = MakeCanvas();
  }

  ObjectRef m_Canvas;
  std::vector<std::string> m_Log;
};

TEST_F(HeadlessUITest, AClickByNameArrivesAtTheNextPass) {
  MakeDispatcher();
  auto button = MakeButton(m_Canvas, "Play", {0, 0, 100, 100});
  Note(button, m_Log, "play");
  // Another object of that name that is inactive does not make it ambiguous.
  MakeButton(m_Canvas, "Play", {0, 0, 100, 100})->GameObject()->SetActive(false);
  // A true result only means that the request was accepted. The log stays empty until the step
  // below delivers the click.
  const auto result = HeadlessUI::Click("Play");
  ASSERT_TRUE(result) << result.Failure;
  EXPECT_THAT(m_Log, IsEmpty());
  Platform::Headless::Step();
  EXPECT_THAT(m_Log, ElementsAre("play"));
  // A second pass must not deliver the same click again.
  Platform::Headless::Step();
  EXPECT_THAT(m_Log, ElementsAre("play"));
  // A control that stops accepting input before the pass refuses the click then.
  ASSERT_TRUE(HeadlessUI::Click("Play"));
  // The click was accepted while the button still took input, so the control has to be checked
  // once more when the pass delivers it.
  button->SetInteractable(false);
  Platform::Headless::Step();
  EXPECT_THAT(m_Log, ElementsAre("play"));
}

// Build sets up the scene on the given canvas, and Failure is the complete message expected from a
// click on "Play", not just a part of it.
struct FailureCase {
  std::string Name;
  void (*Build)(const ObjectRef& canvas);
  std::string Failure;
};

class DriverFailureTest : public HeadlessUITest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(DriverFailureTest, TheDriverSaysWhyItCannotClick) {
  GetParam().Build(m_Canvas);
  const auto result = HeadlessUI::Click("Play");
  EXPECT_FALSE(result);
  EXPECT_EQ(result.Failure, GetParam().Failure);
  // A failed request must leave nothing in the queue, or a later pass would act on it.
  EXPECT_EQ(UI::EventDispatcher::QueuedActionCount(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Failures, DriverFailureTest,
    ::testing::Values(
        FailureCase{"NoDispatcher",
                    [](const ObjectRef& c) {
                      // The button is right in name and state, so the absent dispatcher is the
                      // only thing left to report.
                      UITest::MakeButton(c, "Play", {0, 0, 10, 10});
                    },
                    "no interface event dispatcher exists"},
        FailureCase{"Missing",
                    [](const ObjectRef& c) {
                      UITest::MakeDispatcher();
                      // "Play again" begins with the wanted name but must not match, as names are
                      // compared whole.
                      UITest::MakeButton(c, "Play again", {0, 0, 10, 10});
                    },
                    "no object is named 'Play'"},
        FailureCase{"Inactive",
                    [](const ObjectRef& c) {
                      UITest::MakeDispatcher();
                      UITest::MakeButton(c, "Play", {0, 0, 10, 10});
                      // Only the canvas is switched off. The button below it counts as inactive
                      // through its parent.
                      c->SetActive(false);
                    },
                    "'Play' is inactive"},
        FailureCase{"NoControl",
                    [](const ObjectRef& c) {
                      UITest::MakeDispatcher();
                      UITest::Place(c, "Play", {0, 0, 10, 10})->AddScript<UI::Image>();
                    },
                    "'Play' has no enabled, interactable Button, Toggle or InputField"},
        FailureCase{
            "Ambiguous",
            [](const ObjectRef& c) {
              UITest::MakeDispatcher();
              UITest::MakeButton(c, "Play", {0, 0, 10, 10});
              // The two buttons do not overlap; they are ambiguous by name alone, wherever they
              // are on the screen.
              UITest::MakeButton(c, "Play", {20, 0, 10, 10});
            },
            "2 active objects named 'Play' have an enabled, interactable Button, Toggle or InputField"}),
    CaseName{});

TEST_F(HeadlessUITest, TheKindOfControlMatters) {
  MakeDispatcher();
  MakeButton(m_Canvas, "Play", {0, 0, 10, 10});
  // The button would take a Click, but each of these requests wants its own kind of control, and
  // the message names just that kind.
  EXPECT_EQ(HeadlessUI::SetToggle("Play", true).Failure, "'Play' has no enabled, interactable Toggle");
  EXPECT_EQ(HeadlessUI::EndEdit("Play", "x").Failure, "'Play' has no enabled, interactable InputField");
}

TEST_F(HeadlessUITest, TheScreenPointOfANamedObjectTakesTouchesThere) {
  MakeDispatcher();
  Note(MakeButton(m_Canvas, "Play", {100, 200, 50, 30}), m_Log, "play");
  const auto point = HeadlessUI::ScreenPoint("Play");
  ASSERT_TRUE(point) << point.Failure;
  // The point is the centre of the rectangle: 100 + 50 / 2 = 125 and 200 + 30 / 2 = 215.
  EXPECT_EQ(point.Point, (Vector2{125, 215}));
  // From here the click takes the way of real input, press and release in separate frames, and not
  // the driver's queue.
  Platform::Headless::TouchDown(0, point.Point);
  Platform::Headless::Step();
  Platform::Headless::TouchUp(0);
  Platform::Headless::Step();
  EXPECT_THAT(m_Log, ElementsAre("play"));
  EXPECT_EQ(HeadlessUI::ScreenPoint("Nothing").Failure, "no object is named 'Nothing'");
}

}  // namespace
}  // namespace PlatformTests::UITesting
