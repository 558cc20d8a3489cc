// The text sizer: its axes and bounds as a table (wrapping on a width it does not control, crossed
// bounds, the text's own rectangle), nothing before Refresh, Refresh now or at the next frame, a new
// text resized at the next frame, and the content fields.

#include "game/ui/TextSizer.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "platform/content/ScriptTypes.h"
#include "platform/headless/Headless.h"
#include "platform/math/Vector.h"
#include "tests/game/WidgetTestSupport.h"

namespace {

using DEZuri::TextSizer;
using Platform::Vector2;
using Mode = TextSizer::Mode;
namespace Headless = Platform::Headless;

// As an upper bound this never cuts a size down, so a case can leave its height open.
constexpr float c_Unbounded = std::numeric_limits<float>::infinity();

// Builds a box with its text inside and a sizer on the box. The test font measures 10 per
// character and 20 per line, which is where the expected sizes come from: "one two" is 70 x 20.
class TextSizerTest : public RQTest::WidgetTest {
 protected:
  // A sizer "Box" of `box` size holding the text "Label" (same size) of `text`.
  Platform::Ref<TextSizer> MakeSizer(const std::string& text, Vector2 box) {
    const ObjectRef canvas = MakeCanvas();
    m_Box = Place(canvas, "Box", {0, 0, box.x, box.y});
    m_Label = Place(m_Box, "Label", {0, 0, box.x, box.y});
    m_Text = AddText(m_Label, text);
    auto sizer = m_Box->AddScript<TextSizer>();
    // The sizer is given the label object, not the text script on it. MakeSizer does not call
    // Refresh, so each test decides when sizing begins.
    sizer->SetText(m_Label);
    return sizer;
  }

  ObjectRef m_Box;
  ObjectRef m_Label;
  Platform::Ref<Platform::UI::RichText> m_Text;
};

// The bounds apply to the text's size before the padding is added. For "lower bounds win", 130 x
// 20 is raised to 200 x 30, and padding (4, 6) makes 204 x 36. For the horizontal case, the text
// wraps at 70, so the box becomes 74 wide and keeps its height of 50.
TEST_F(TextSizerTest, AxesAndBoundsSizeTheBoxAndTheText) {
  struct Case {
    const char* name;
    Mode axes;
    Vector2 box;
    Vector2 minSize;
    Vector2 maxSize;
    // When false, the box is still sized but the text's own rectangle keeps the size it was placed
    // with.
    bool resizeText;
    Vector2 boxAfter;
    Vector2 textAfter;
  };
  // "one two three": 130 x 20 on one line; 70 x 40 wrapped at 70; 50 x 60 wrapped at 60. Padding (4, 6).
  const std::vector<Case> cases = {
      {"both, unbounded height", Mode::Both, {300, 50}, {0, 0}, {1000, c_Unbounded}, true, {134, 26}, {134, 26}},
      {"both, lower bounds win", Mode::Both, {300, 50}, {200, 30}, {1000, c_Unbounded}, true, {204, 36}, {204, 36}},
      {"horizontal wraps at the upper bound", Mode::Horizontal, {300, 50}, {0, 0}, {70, c_Unbounded}, true,
       {74, 50}, {74, 50}},
      {"vertical, the width it has", Mode::Vertical, {300, 50}, {0, 0}, {1000, c_Unbounded}, true, {300, 26},
       {300, 26}},
      // Not controlling the width, the sizer wraps the text at the box's width less the padding (60).
      {"vertical wraps at its own width", Mode::Vertical, {64, 50}, {0, 0}, {1000, c_Unbounded}, true, {64, 66},
       {64, 66}},
      {"vertical within its upper bound", Mode::Vertical, {64, 50}, {0, 0}, {1000, 30}, true, {64, 36}, {64, 36}},
      {"vertical within its lower bound", Mode::Vertical, {300, 50}, {0, 100}, {1000, c_Unbounded}, true,
       {300, 106}, {300, 106}},
      // Crossed bounds: below the lower one gives the lower one, as the engine's clamp does.
      {"crossed bounds", Mode::Horizontal, {300, 50}, {500, 0}, {100, c_Unbounded}, true, {504, 50}, {504, 50}},
      {"the text's rectangle kept", Mode::Both, {300, 50}, {0, 0}, {1000, c_Unbounded}, false, {134, 26},
       {300, 50}},
      {"no axis", Mode::None, {300, 50}, {0, 0}, {1000, c_Unbounded}, true, {300, 50}, {300, 50}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts from a reset state, so no box or sizer of the previous case takes part. The
    // game's script types are registered again after the reset.
    ResetEverything();
    DEZuri::GameScriptTypes::Register();
    auto sizer = MakeSizer("one two three", c.box);
    sizer->Padding = {4, 6};
    sizer->ControlAxes = c.axes;
    sizer->MinSize = c.minSize;
    sizer->MaxSize = c.maxSize;
    sizer->ResizeTextObject = c.resizeText;
    // Sizes within the call, so the rectangles can be read without stepping a frame.
    sizer->Refresh(true);
    EXPECT_EQ(SizeOf(m_Box), c.boxAfter);
    // With resizing on, the label takes the box's full size, padding included, not the bare size
    // of the text.
    EXPECT_EQ(SizeOf(m_Label), c.textAfter);
  }
}

// A controlled axis reports MinSize and MaxSize. The other axis reports the box's own size less
// the padding for both bounds, which pins it: 50 - 6 = 44 in height, 300 - 4 = 296 in width.
TEST_F(TextSizerTest, TheBoundsFollowTheAxesAndTheOwnSize) {
  auto sizer = MakeSizer("x", {300, 50});
  sizer->Padding = {4, 6};
  sizer->MinSize = {10, 20};
  sizer->MaxSize = {400, 500};
  sizer->ControlAxes = Mode::Horizontal;
  EXPECT_EQ(sizer->MinX(), 10);
  EXPECT_EQ(sizer->MaxX(), 400);
  EXPECT_EQ(sizer->MinY(), 44);
  EXPECT_EQ(sizer->MaxY(), 44);
  sizer->ControlAxes = Mode::Vertical;
  EXPECT_EQ(sizer->MinX(), 296);
  EXPECT_EQ(sizer->MaxX(), 296);
  EXPECT_EQ(sizer->MinY(), 20);
  EXPECT_EQ(sizer->MaxY(), 500);
}

// The text has been handed over by SetText, yet three frames leave the box alone: sizing starts
// with the first Refresh.
TEST_F(TextSizerTest, WithoutRefreshTheTextCountsAsAbsent) {
  MakeSizer("one two three", {300, 50});
  Headless::Step(3);
  EXPECT_EQ(SizeOf(m_Box), (Vector2{300, 50}));
}

TEST_F(TextSizerTest, RefreshWithoutImmediateSizesAtTheNextFrame) {
  auto sizer = MakeSizer("one two three", {300, 50});
  sizer->Refresh(false);
  // Nothing may move inside the call itself; the request waits for the step below.
  EXPECT_EQ(SizeOf(m_Box), (Vector2{300, 50}));
  Headless::Step();
  // Padding, bounds and axes are at their defaults here, and the result is the bare text size, so
  // the defaults control both axes and add nothing.
  EXPECT_EQ(SizeOf(m_Box), (Vector2{130, 20}));
}

TEST_F(TextSizerTest, ANewTextOrAChangedBoxIsSizedAgainAtTheNextFrame) {
  auto sizer = MakeSizer("one", {300, 50});
  // This first Refresh is needed: without it the sizer would not react to the changes that follow.
  sizer->Refresh(true);
  EXPECT_EQ(SizeOf(m_Box), (Vector2{30, 20}));
  // No Refresh follows this change; the sizer must notice the new text by itself.
  m_Text->SetText("one two");
  Headless::Step();
  EXPECT_EQ(SizeOf(m_Box), (Vector2{70, 20}));
  // A size set from outside does not last: the next frame puts the box back to the text's 70 x 20.
  Platform::UI::RectTransform::Of(*m_Box)->SetSizeDelta({500, 500});
  Headless::Step();
  EXPECT_EQ(SizeOf(m_Box), (Vector2{70, 20}));
}

TEST_F(TextSizerTest, AGoneTextSizesNothing) {
  auto sizer = MakeSizer("one", {300, 50});
  // An empty reference takes the text away. Both ways of sizing are then tried, the immediate one
  // and the one at the next frame, and neither may touch the box.
  sizer->SetText({});
  sizer->Refresh(true);
  Headless::Step();
  EXPECT_EQ(SizeOf(m_Box), (Vector2{300, 50}));
}

TEST_F(TextSizerTest, ContentSetsTheFieldsAndClonesKeepTheTextInTheirOwnTree) {
  const ObjectRef canvas = MakeCanvas();
  const ObjectRef box = Place(canvas, "Box", {0, 0, 300, 50});
  const ObjectRef label = Place(box, "Label", {0, 0, 300, 50});
  AddText(label, "one two three");
  // The axes come from content as the name of the mode, and the text as an object reference.
  const auto made = Platform::ScriptTypes::AddByName(box, "DEZuri.TextSizer",
                                                     {{"Text", label},
                                                      {"ResizeTextObject", false},
                                                      {"Padding", Vector2{2, 2}},
                                                      {"MinSize", Vector2{0, 0}},
                                                      {"MaxSize", Vector2{70, 100}},
                                                      {"ControlAxes", std::string("Horizontal")}});
  auto sizer = Platform::RefCast<TextSizer>(made);
  ASSERT_TRUE(sizer);
  EXPECT_EQ(sizer->ControlAxes, Mode::Horizontal);
  EXPECT_FALSE(sizer->ResizeTextObject);
  EXPECT_EQ(sizer->MaxSize, (Vector2{70, 100}));
  sizer->Refresh(true);
  // The text wraps at the upper bound of 70 and the padding adds 2. The height is not controlled
  // and stays 50.
  EXPECT_EQ(SizeOf(box), (Vector2{72, 50}));

  const ObjectRef copy = Platform::Scene::Instantiate(box, canvas);
  auto copied = copy->GetScript<TextSizer>();
  ASSERT_TRUE(copied);
  // The copy must point at its own label. Still pointing at the original's, it would size itself
  // by a text in another tree.
  EXPECT_EQ(copied->TextObject(), copy->FindChild("Label"));
  EXPECT_EQ(copied->ControlAxes, Mode::Horizontal);
  EXPECT_EQ(copied->Padding, (Vector2{2, 2}));
}

}  // namespace
