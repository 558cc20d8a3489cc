// The genetic search's configuration panel: its controls in the 5 x 24 grid where they belong, the grid
// switched back afterwards, and its sliders changing the settings (the int ones truncated).

#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "platform/gui/GUI.h"
#include "tests/support/FreshProcessTest.h"
#include "toolkit/graphics/debug/GUIHelper.h"
#include "toolkit/graphics/learning/SimConf.h"

namespace {

using Platform::EGUIControl;
using RQTools::GUIHelper;
using RQTools::SimConf;

// Runs the settings panel inside a recorded GUI pass and judges it by what the recorder holds
// afterwards. One test compares labels, value boxes and sliders with the cells they should occupy.
// The other queues slider moves by draw index before the pass, so that drawing the panel applies
// them, and then reads the settings. Both close the pass scope before they look at results.
class SimConfPanelTest : public RQTest::FreshProcessTest {
 protected:
  static const Platform::Headless::GUIPass& Pass() { return Platform::Headless::Gui()->LastPass(); }
};

TEST_F(SimConfPanelTest, TheControlsStandInTheirCellsOfTheFineGrid) {
  auto conf = RQTools::MakeRQ<SimConf>();
  {
    Platform::GUI::PassScope pass;
    conf->OnGUI(nullptr);
  }
  // The panel has put the coarse 3 x 5 grid back. The next line selects the fine grid again,
  // because CellRect would otherwise give the expected cells in 3 x 5 units.
  EXPECT_EQ(GUIHelper::ItemCount(), (Platform::Vector2{3, 5}));
  GUIHelper::SetItemCount(GUIHelper::EItemCount::W05_H24);
  struct Control {
    std::string label;
    int column;
    int row;
    std::string value;
  };
  // Listed in drawing order, since the recorded sliders are matched by index. An entry takes three
  // rows: label at row, value box at row + 1, slider at row + 2, so 18 fills 18 to 20.
  const std::vector<Control> sliders = {
      {"GenomePerMatch", 1, 18, "5"}, {"MutationRate", 1, 21, "0.02"}, {"MatchCount", 2, 18, "20"},
      {"ChildPerMatch", 2, 21, "100"}, {"MinMatchRange", 3, 18, "0"},  {"MaxMatchRange", 3, 21, "20"},
      {"ResearchAxisDif", 4, 18, "0.1"}, {"AgentCount", 4, 21, "1500"},
  };
  const auto boxes = Pass().Of(EGUIControl::Box);
  const auto moved = Pass().Of(EGUIControl::HorizontalSlider);
  ASSERT_EQ(moved.size(), sliders.size());
  for (std::size_t i = 0; i < sliders.size(); ++i) {
    const Control& c = sliders[i];
    SCOPED_TRACE(c.label);
    const Platform::GUICall* label = Pass().Find(c.label);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->rect, GUIHelper::CellRect(c.column, c.row));
    // If several boxes share the cell, the last one drawn decides.
    bool valueFound = false;
    for (const auto& box : boxes)
      if (box.rect == GUIHelper::CellRect(c.column, c.row + 1)) valueFound = box.text == c.value;
    EXPECT_TRUE(valueFound);
    EXPECT_EQ(moved[i].rect, GUIHelper::CellRect(c.column, c.row + 2));
  }
  // The 2000 beside this label equals 20 matches times 100 children.
  const Platform::GUICall* total = Pass().Find("FinalChildCount: ");
  ASSERT_NE(total, nullptr);
  EXPECT_EQ(total->rect, GUIHelper::CellRect(2, 17));
  ASSERT_NE(Pass().Find("2000"), nullptr);
  EXPECT_EQ(Pass().Find("2000")->rect, GUIHelper::CellRect(3, 17));
  // The ranges follow the other settings.
  EXPECT_EQ(moved[4].rightValue, 20.0f);  // MinMatchRange up to min(best pool size, max range)
  // The min range is 0 here, so the slider starts at 1.
  EXPECT_EQ(moved[5].leftValue, 1.0f);    // MaxMatchRange from min range + 1
  EXPECT_EQ(moved[5].rightValue, 20.0f);
}

TEST_F(SimConfPanelTest, TheSlidersChangeTheSettings) {
  auto conf = RQTools::MakeRQ<SimConf>();
  auto& recorder = *Platform::Headless::Gui();
  recorder.MoveSlider(0, 7.9f);
  recorder.MoveSlider(1, 0.3f);
  recorder.MoveSlider(2, 123.99f);
  recorder.MoveSlider(3, 9999.0f);
  recorder.MoveSlider(4, 3.5f);
  // Slider 4 sets the min range to 3; 12.2 lies inside this slider's range whether it starts at 1
  // or at 4.
  recorder.MoveSlider(5, 12.2f);
  recorder.MoveSlider(6, 0.5f);
  recorder.MoveSlider(7, 42.0f);
  {
    Platform::GUI::PassScope pass;
    conf->OnGUI(nullptr);
  }
  // Truncated, not rounded: 7.9 gives 7 and 123.99 gives 123.
  EXPECT_EQ(conf->GenomePerMatch(), 7);
  EXPECT_EQ(conf->MutationRate(), 0.3f);
  EXPECT_EQ(conf->MatchCount(), 123);
  EXPECT_EQ(conf->ChildPerMatch(), 1000);  // held at the slider's end
  EXPECT_EQ(conf->MinMatchRange(), 3);
  EXPECT_EQ(conf->MaxMatchRange(), 12);
  EXPECT_EQ(conf->ResearchAxisDif(), 0.5f);
  EXPECT_EQ(conf->AgentCount(), 42);
}

}  // namespace
