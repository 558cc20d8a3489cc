// The layout grid: cell rectangles on a 1000 x 500 screen, the single-index cells, cells outside the
// grid, the presets and their reverts, and what each widget draws and returns through the recorded
// GUI passes.

#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "platform/gui/GUI.h"
#include "tests/support/FreshProcessTest.h"
#include "toolkit/graphics/debug/GUIHelper.h"

namespace {

using Platform::Color;
using Platform::EGUIControl;
using Platform::GUICall;
using Platform::Rect;
using Platform::Vector2;
using RQTools::GUIHelper;
using EItemCount = GUIHelper::EItemCount;

// Checks the grid helper by drawing widgets inside a GUI pass and reading back what the headless
// GUI recorded. Input such as clicks, slider moves and typed text is queued on the recorder before
// the pass, and the widgets pick it up as they are drawn. Calls are then looked up by index, so
// the order in which a test draws its widgets matters. The grid preset is state shared by the
// helper's static methods, and each test counts on starting from the default one.
constexpr Color c_White{1, 1, 1, 1};
constexpr Color c_Green{0, 1, 0, 1};

class GUIHelperTest : public RQTest::FreshProcessTest {
 protected:
  void SetUp() override {
    FreshProcessTest::SetUp();
    // The expected rectangles are worked out for this size.
    Platform::Headless::SetScreen(1000, 500);
  }

  static Platform::Headless::HeadlessGUI& Recorder() { return *Platform::Headless::Gui(); }
  // Can be read while a pass is still open too, as the slider and toggle tests do.
  static const std::vector<GUICall>& Calls() { return Recorder().LastPass().calls; }

  static void ExpectRect(const Rect& actual, float x, float y, float w, float h) {
    // The tolerance covers expected values written to three decimals.
    EXPECT_NEAR(actual.x, x, 1e-3f);
    EXPECT_NEAR(actual.y, y, 1e-3f);
    EXPECT_NEAR(actual.width, w, 1e-3f);
    EXPECT_NEAR(actual.height, h, 1e-3f);
  }
};

TEST_F(GUIHelperTest, TheDefaultGridCutsTheScreenIntoThreeByFiveCells) {
  EXPECT_EQ(GUIHelper::ItemCount(), (Vector2{3, 5}));
  // Equal gaps surround the cells: 3.5 across and 1.75 down. Three widths and four gaps fill the
  // screen, 3 * 328.667 + 4 * 3.5 = 1000, as do five heights and six gaps, 5 * 97.9 + 6 * 1.75 =
  // 500.
  ExpectRect(GUIHelper::CellRect(0, 0), 3.5f, 1.75f, 328.667f, 97.9f);
  ExpectRect(GUIHelper::CellRect(1, 2), 335.667f, 201.05f, 328.667f, 97.9f);
  // The factors scale width and height only; the corner stays where it was and the gap is not
  // scaled in.
  ExpectRect(GUIHelper::CellRect(1, 2, {0.5f, 2.0f}), 335.667f, 201.05f, 164.333f, 195.8f);
}

TEST_F(GUIHelperTest, SingleIndexFormsUseTheSecondColumnAndCellsOutsideTheGridAreEmpty) {
  {
    Platform::GUI::PassScope pass;
    GUIHelper::Label(0, "one index");
    GUIHelper::Label(0, 0, "two indices");
    // Columns run from 0 to 2 and rows from 0 to 4, so 3 and 5 are the first indices outside. Such
    // a widget is still drawn, with an empty rectangle, and logs an error.
    GUIHelper::Box(3, 0, "right of the grid");
    GUIHelper::Box(0, 5, "below the grid");
  }
  ASSERT_EQ(Calls().size(), 4u);
  EXPECT_EQ(Calls()[0].rect, GUIHelper::CellRect(1, 0));
  EXPECT_EQ(Calls()[1].rect, GUIHelper::CellRect(0, 0));
  EXPECT_EQ(Calls()[2].rect, Rect{});
  EXPECT_EQ(Calls()[3].rect, Rect{});
  EXPECT_EQ(RQTest::Messages("Error").size(), 2u);  // one line for each box outside the grid
}

TEST_F(GUIHelperTest, PresetsSwitchAndTwoRevertsSwapBack) {
  GUIHelper::SetItemCount(EItemCount::W05_H24);
  EXPECT_EQ(GUIHelper::ItemCount(), (Vector2{5, 24}));
  GUIHelper::RevertItemCount();
  EXPECT_EQ(GUIHelper::ItemCount(), (Vector2{3, 5}));
  // Reverting swaps the current and previous presets instead of walking back through a history, so
  // a second revert returns to 5 x 24.
  GUIHelper::RevertItemCount();
  EXPECT_EQ(GUIHelper::ItemCount(), (Vector2{5, 24}));
  EXPECT_EQ(GUIHelper::CurrentItemCount(), EItemCount::W05_H24);

  struct Case {
    EItemCount preset;
    Vector2 size;
  };
  for (const Case& c : {Case{EItemCount::W06_H15, {6, 15}}, Case{EItemCount::W07_H12, {7, 12}},
                        Case{EItemCount::W15_H24, {15, 24}}}) {
    GUIHelper::SetItemCount(c.preset);
    EXPECT_EQ(GUIHelper::ItemCount(), c.size);
  }
}

TEST_F(GUIHelperTest, AnUnknownPresetLogsAndKeepsTheGridSize) {
  GUIHelper::SetItemCount(EItemCount::W07_H24);
  GUIHelper::SetItemCount(static_cast<EItemCount>(8));
  EXPECT_THAT(RQTest::Messages("Error"), ::testing::ElementsAre("SetItemCount - Unhandled parameter 8"));
  EXPECT_EQ(GUIHelper::ItemCount(), (Vector2{7, 24}));
  // The unknown value is still recorded as the current preset and the old one moves to previous;
  // only the grid size is left as it was.
  EXPECT_EQ(static_cast<int>(GUIHelper::CurrentItemCount()), 8);
  EXPECT_EQ(GUIHelper::PreviousItemCount(), EItemCount::W07_H24);
}

TEST_F(GUIHelperTest, SlidersAndFieldsReturnAndStoreTheirNewValues) {
  // Sliders and text fields are numbered separately, each in drawing order. Float and int fields
  // share one count, so the int field below is number 2.
  Recorder().MoveSlider(0, 4.9f);
  Recorder().MoveSlider(1, 0.25f);
  Recorder().TypeInto(0, "2.5");
  Recorder().TypeInto(1, "x");
  Recorder().TypeInto(2, "-12");
  int count = 7;
  float rate = 0.5f;
  Platform::GUI::PassScope pass;
  // The int slider cuts off the fraction: 4.9 gives 4, not 5. The new value is both returned and
  // written to the variable passed in.
  EXPECT_EQ(GUIHelper::Slider(1, 1, count, 1, 10), 4);
  EXPECT_EQ(count, 4);
  EXPECT_EQ(GUIHelper::Slider(1, 2, rate, 0.0f, 0.5f), 0.25f);
  EXPECT_EQ(rate, 0.25f);
  EXPECT_EQ(GUIHelper::FloatField(0, 0, 1.0f), 2.5f);
  EXPECT_EQ(GUIHelper::FloatField(0, 1, 1.5f), 1.5f);  // "x" does not parse
  EXPECT_EQ(GUIHelper::IntField(0, 2, 3), -12);
  // The two sliders are calls 0 and 1, so the first field is call 2. It shows the value passed in,
  // not the typed text.
  EXPECT_EQ(Calls()[2].text, "1");  // the float field shows its value
}

TEST_F(GUIHelperTest, ColouredButtonsAndBoxesLeaveTheBackgroundWhite) {
  Recorder().ClickButton("Go");
  {
    Platform::GUI::PassScope pass;
    EXPECT_TRUE(GUIHelper::Button(0, "Go", 7, c_Green));
    // Drawn only to record the background colour that the button before it left behind.
    GUIHelper::Label(1, "after the single-index form");
    EXPECT_FALSE(GUIHelper::Button(1, 1, "Stop", 7, c_Green));
    GUIHelper::Label(2, "after the two-index form");
    GUIHelper::Box(2, 2, "coloured", c_Green);
    GUIHelper::Box(2, 3, "plain");
  }
  ASSERT_EQ(Calls().size(), 6u);
  EXPECT_EQ(Calls()[0].backgroundColor, c_Green);
  EXPECT_EQ(Calls()[1].backgroundColor, c_White);
  EXPECT_EQ(Calls()[2].backgroundColor, c_Green);
  EXPECT_EQ(Calls()[3].backgroundColor, c_White);
  EXPECT_EQ(Platform::GUI::BackgroundColor(), c_White);

  const GUICall& coloured = Calls()[4];
  EXPECT_EQ(coloured.backgroundColor, c_Green);
  // A coloured box borrows the background of the button's active state. It works on a copy of the
  // skin's style, so the plain box drawn afterwards still has the skin's own.
  Platform::GUIStyle expected = Platform::GUI::Skin().box;
  expected.normal.background = Platform::GUI::Skin().button.onActive.background;
  EXPECT_EQ(coloured.style, expected);
  EXPECT_EQ(Calls()[5].style, Platform::GUI::Skin().box);
  EXPECT_EQ(Calls()[5].backgroundColor, c_White);
}

TEST_F(GUIHelperTest, TogglesStoreTheirStateAndSayWhetherItChanged) {
  Recorder().FlipToggle("Sound");
  bool sound = false;
  bool music = true;
  Platform::GUI::PassScope pass;
  EXPECT_TRUE(GUIHelper::Toggle(0, 1, "Sound", sound));
  EXPECT_TRUE(sound);
  // The result tells whether the state changed, not what it is: music is on and stays on, so this
  // returns false.
  EXPECT_FALSE(GUIHelper::Toggle(0, 2, {2.0f, 0.5f}, "Music", music));
  EXPECT_TRUE(music);
  EXPECT_EQ(Calls()[1].rect, GUIHelper::CellRect(0, 2, {2.0f, 0.5f}));
}

}  // namespace
