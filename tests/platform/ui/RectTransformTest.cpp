// Rectangles of the interface: anchor and pivot cases inside a parent, a parent resized and scaled, a
// root canvas that follows the screen, sizes set with the current anchors, and the layout pass's local
// positions agreeing with the rectangles.

#include <gmock/gmock.h>

#include <ostream>
#include <string>

#include "platform/math/Vector.h"
#include "tests/platform/ui/UITestSupport.h"

namespace PlatformTests::UITesting {
namespace {

using Platform::Vector3;

// Builds small trees of rectangles under a canvas, reads back where they stand on the screen and
// compares that with worked numbers; Show just makes a mismatched rectangle readable in the
// failure message. ScreenRect needs no frame step: a changed anchor, size, scale or screen shows
// in the next call. The positions of the objects themselves are written by the layout pass, so the
// test that reads them first runs a step or forces a canvas update. Screen y grows upwards, and
// Place puts a rectangle's lower left corner at the given point of its parent.
std::string Show(const Rect& r) {
  return "(" + std::to_string(r.x) + ", " + std::to_string(r.y) + ", " + std::to_string(r.width) + ", " +
         std::to_string(r.height) + ")";
}

struct AnchorCase {
  std::string Name;
  Vector2 AnchorMin;
  Vector2 AnchorMax;
  Vector2 Pivot;
  Vector2 AnchoredPosition;
  // Added to the span between the anchors: with equal anchors it is the size itself, and with
  // stretched ones a negative value insets the child.
  Vector2 SizeDelta;
  Rect Expected;  // on the screen, inside a parent at (100, 100) of 400 x 200
};

class RectAnchorTest : public UITest, public ::testing::WithParamInterface<AnchorCase> {};

TEST_P(RectAnchorTest, TheChildStandsWhereItsAnchorsAndPivotPutIt) {
  const AnchorCase& c = GetParam();
  ObjectRef parent = Place(MakeCanvas(), "Parent", {100, 100, 400, 200});
  auto child = Scene::CreateObject("Child", parent)->AddScript<UI::RectTransform>();
  child->SetAnchorMin(c.AnchorMin);
  child->SetAnchorMax(c.AnchorMax);
  child->SetPivot(c.Pivot);
  child->SetAnchoredPosition(c.AnchoredPosition);
  child->SetSizeDelta(c.SizeDelta);
  // The comparison is exact; the numbers in the table are chosen so that floats hold the results
  // without rounding.
  EXPECT_EQ(child->ScreenRect(), c.Expected) << Show(child->ScreenRect());
  EXPECT_EQ(child->Size(), (Vector2{c.Expected.width, c.Expected.height}));
  // The own rectangle is relative to the pivot.
  EXPECT_EQ(child->GetRect().x, -c.Pivot.x * c.Expected.width);
  // For TopRightCorner, with its pivot at (1, 1) and a size of 50 x 30, the own rectangle starts
  // at (-50, -30).
  EXPECT_EQ(child->GetRect().y, -c.Pivot.y * c.Expected.height);
}

// The size is the anchors' span of the parent plus the size delta, and the pivot stands at its
// share of that span plus the anchored position. WideBand: the width is 400 - 100 = 300 and the
// height 0 + 40. Its pivot is at x = 100 + 200 + 0 = 300 and y = 100 + 100 + 10 = 210, so the left
// edge is 300 - 0.5 * 300 = 150 and the bottom 210.
INSTANTIATE_TEST_SUITE_P(
    Cases, RectAnchorTest,
    ::testing::Values(
        AnchorCase{
            "Centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50}, {250, 175, 100, 50}},
        AnchorCase{"Stretched", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {100, 100, 400, 200}},
        AnchorCase{"StretchedInset", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -40}, {110, 120, 380, 160}},
        AnchorCase{"TopRightCorner", {1, 1}, {1, 1}, {1, 1}, {-10, -10}, {50, 30}, {440, 260, 50, 30}},
        AnchorCase{"BottomLeftCorner", {0, 0}, {0, 0}, {0, 0}, {5, 5}, {20, 20}, {105, 105, 20, 20}},
        AnchorCase{"WideBand", {0, 0.5f}, {1, 0.5f}, {0.5f, 0}, {0, 10}, {-100, 40}, {150, 210, 300, 40}},
        AnchorCase{"PivotTopLeft", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 1}, {0, 0}, {60, 40}, {300, 160, 60, 40}}),
    CaseName{});

class RectTransformTest : public UITest {};

TEST_F(RectTransformTest, AParentResizedOrScaledMovesItsChildrenAtOnce) {
  ObjectRef parent = Place(MakeCanvas(), "Parent", {100, 100, 400, 200});
  auto stretched = Scene::CreateObject("Stretched", parent)->AddScript<UI::RectTransform>();
  stretched->SetAnchorMin({0, 0});
  stretched->SetAnchorMax({1, 1});
  stretched->SetSizeDelta({-20, -20});
  // The size delta of -20 is shared by both sides, as the pivot is in the middle: 400 - 20 = 380
  // wide, starting 10 inside the parent.
  EXPECT_EQ(stretched->ScreenRect(), (Rect{110, 110, 380, 180}));

  // The parent grows from its lower left corner, so the child keeps its origin at 110 and grows to
  // 600 - 20 = 580 by 300 - 20 = 280.
  UI::RectTransform::Of(*parent)->SetSizeDelta({600, 300});
  EXPECT_EQ(stretched->ScreenRect(), (Rect{110, 110, 580, 280}));

  // A scale of 2 doubles everything below the parent's pivot, the children's offsets too.
  parent->SetLocalScale({2, 2, 1});
  // The inset of 10 becomes 20, giving 100 + 20 = 120, and the size becomes 2 * 580 by 2 * 280.
  EXPECT_EQ(stretched->ScreenRect(), (Rect{120, 120, 1160, 560}));
  EXPECT_EQ(UI::RectTransform::Of(*parent)->ScreenRect(), (Rect{100, 100, 1200, 600}));
}

TEST_F(RectTransformTest, ARootCanvasIsTheScreenWhateverItsOwnSettings) {
  ObjectRef canvas = MakeCanvas();
  auto rect = UI::RectTransform::Of(*canvas);
  // Both settings would move and shrink an ordinary rectangle; a root canvas must ignore them.
  rect->SetSizeDelta({10, 10});
  rect->SetAnchoredPosition({300, 300});
  EXPECT_EQ(rect->ScreenRect(), (Rect{0, 0, 1080, 1920}));
  // The new screen size counts at once, with no step in between.
  Platform::Headless::SetScreen(800, 600);
  EXPECT_EQ(rect->ScreenRect(), (Rect{0, 0, 800, 600}));
  // A nested canvas is placed like any rectangle.
  ObjectRef inner = Place(canvas, "Inner", {10, 20, 30, 40});
  // Having a canvas above it is what makes this one nested; adding the script must not make it
  // take over the screen.
  inner->AddScript<UI::Canvas>();
  EXPECT_EQ(UI::RectTransform::Of(*inner)->ScreenRect(), (Rect{10, 20, 30, 40}));
}

TEST_F(RectTransformTest, SetSizeWithCurrentAnchorsKeepsTheAnchors) {
  ObjectRef parent = Place(MakeCanvas(), "Parent", {0, 0, 400, 200});
  auto child = Scene::CreateObject("Child", parent)->AddScript<UI::RectTransform>();
  child->SetAnchorMin({0, 0});
  child->SetAnchorMax({1, 0.5f});
  child->SetSizeWithCurrentAnchors(UI::EAxis::Horizontal, 150);
  child->SetSizeWithCurrentAnchors(UI::EAxis::Vertical, 30);
  EXPECT_EQ(child->Size(), (Vector2{150, 30}));
  // The anchors span 400 across and 0.5 * 200 = 100 upwards, so the deltas are 150 - 400 = -250
  // and 30 - 100 = -70.
  EXPECT_EQ(child->SizeDelta(), (Vector2{-250, -70}));
  EXPECT_EQ(child->AnchorMax(), (Vector2{1, 0.5f}));
}

TEST_F(RectTransformTest, PointsGoBetweenTheScreenAndTheRectangle) {
  ObjectRef parent = Place(MakeCanvas(), "Parent", {100, 100, 400, 200});
  parent->SetLocalScale({2, 0.5f, 1});
  auto rect = UI::RectTransform::Of(*parent);
  // Local points are scaled about the pivot, here the corner at (100, 100): 100 + 10 * 2 = 120 and
  // 100 + 20 * 0.5 = 110. The next line must undo exactly this.
  EXPECT_EQ(rect->LocalToScreenPoint({10, 20}), (Vector2{120, 110}));
  EXPECT_EQ(rect->ScreenToLocalPoint({120, 110}), (Vector2{10, 20}));
  // A zero scale maps every screen point to the origin instead of dividing by zero.
  parent->SetLocalScale({0, 0, 1});
  EXPECT_EQ(rect->ScreenToLocalPoint({500, 500}), (Vector2{0, 0}));
}

TEST_F(RectTransformTest, TheLayoutPassWritesLocalPositionsThatAgreeWithTheRectangles) {
  ObjectRef canvas = MakeCanvas();
  ObjectRef parent = Place(canvas, "Parent", {100, 100, 400, 200});
  auto child = Scene::CreateObject("Child", parent)->AddScript<UI::RectTransform>();
  child->SetSizeDelta({100, 50});
  // The layout pass sets x and y only. The depth of 7 is given here to show that it survives.
  child->GameObject()->SetLocalPosition({0, 0, 7});
  Platform::Headless::Step();
  // The root canvas has its pivot in the middle, so its position is half of the 1080 x 1920
  // screen.
  EXPECT_EQ(canvas->LocalPosition(), (Vector3{540, 960, 0}));
  // The child is centred in its parent: 100 + 200 = 300 and 100 + 100 = 200.
  EXPECT_EQ(child->GameObject()->WorldPosition(), (Vector3{300, 200, 7}));
  // ForceUpdateCanvases does the same between frames.
  UI::RectTransform::Of(*parent)->SetAnchoredPosition({0, 0});
  // The parent has moved by -100 on both axes, but the objects' positions follow only when the
  // layout pass runs. Without this call the child would still report (300, 200, 7).
  UI::Canvas::ForceUpdateCanvases();
  EXPECT_EQ(child->GameObject()->WorldPosition(), (Vector3{200, 100, 7}));
}

}  // namespace
}  // namespace PlatformTests::UITesting
