// The event dispatcher: which graphic a point hits (sort order, depth-first order, layer mask, enabled
// canvases), where down, up and click go, clicks refused by controls that do not accept input,
// handlers that throw, drags that take a press away from its button, and the pointer queries.

#include <gmock/gmock.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/device/Console.h"
#include "platform/ui/PointerEvents.h"
#include "platform/ui/ScrollRect.h"
#include "tests/platform/ui/UITestSupport.h"

namespace PlatformTests::UITesting {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// A plain script with the pointer-click interface that notes its clicks.
class ClickNoter : public Platform::Script, public UI::IPointerClickHandler {
 public:
  // The log is held by reference and must outlive every click the script can receive; the tag and
  // the fail flag are kept by value.
  explicit ClickNoter(std::vector<std::string>& log, std::string tag = "clicked", bool fail = false)
      : m_Log(log), m_Tag(std::move(tag)), m_Fail(fail) {}
  void OnPointerClick(const UI::PointerEventData& data) override {
    // The entry is written before the throw, so a failing handler still shows that it ran. The x
    // position is cut to a whole number: a click at {50, 50} with the tag "panel" gives
    // "panel@50".
    m_Log.push_back(m_Tag + "@" + std::to_string(static_cast<int>(data.Position.x)));
    if (m_Fail) throw std::runtime_error("the click handler failed");
  }

 private:
  std::vector<std::string>& m_Log;
  std::string m_Tag;
  bool m_Fail;
};

// Scenes are built from plain rectangles, a child's being relative to its parent's lower left
// corner, so the expected hits can be worked out by hand.
class EventDispatcherTest : public UITest {
 protected:
  // The names of the objects hit at `point`, top first.
  static std::vector<std::string> HitNames(const Ref<UI::EventDispatcher>& dispatcher, Vector2 point) {
    // The order of RaycastAll is kept as it is, because the tests compare the order of the hits
    // and not just the set.
    std::vector<std::string> names;
    for (const auto& graphic : dispatcher->RaycastAll(point))
      names.push_back(graphic->Name());
    return names;
  }
};

TEST_F(EventDispatcherTest, HitsComeHigherSortOrderFirstThenLaterInDepthFirstOrder) {
  auto dispatcher = MakeDispatcher();
  ObjectRef back = MakeCanvas("Back", 0);
  ObjectRef front = MakeCanvas("Front", 5);
  ObjectRef panel = Place(back, "Panel", {0, 0, 500, 500});
  panel->AddScript<UI::Image>();
  Place(panel, "Deep", {0, 0, 100, 100})->AddScript<UI::Image>();
  Place(back, "Later", {0, 0, 100, 100})->AddScript<UI::Image>();
  Place(front, "Over", {50, 50, 100, 100})->AddScript<UI::Image>();
  // Over spans 50 to 150 on both axes and comes first through its canvas's sort order, 5 against
  // 0. Within Back the depth-first order is Panel, Deep, Later, and the hits list it backwards. At
  // {10, 10} Over is out of reach and the other three remain.
  EXPECT_THAT(HitNames(dispatcher, {60, 60}), ElementsAre("Over", "Later", "Deep", "Panel"));
  EXPECT_THAT(HitNames(dispatcher, {10, 10}), ElementsAre("Later", "Deep", "Panel"));
  // Moving a sibling last puts it on top; the edges: lower ones in, upper ones out.
  panel->SetAsLastSibling();
  EXPECT_THAT(HitNames(dispatcher, {10, 10}), ElementsAre("Deep", "Panel", "Later"));
  // Deep and Later span 0 to 100, so x = 100 lies just outside both, while Panel reaches to 500.
  // By the same rule x = 500 misses Panel too.
  EXPECT_THAT(HitNames(dispatcher, {100, 10}), ElementsAre("Panel"));
  EXPECT_THAT(HitNames(dispatcher, {500, 10}), IsEmpty());
}

TEST_F(EventDispatcherTest, OnlyRaycastTargetsOfEnabledCanvasesOnLayersOfTheMaskAreHit) {
  auto dispatcher = MakeDispatcher();
  ObjectRef canvas = MakeCanvas();
  ObjectRef off = MakeCanvas("Off");
  off->GetScript<UI::Canvas>()->SetEnabled(false);
  Place(off, "UnderDisabledCanvas", {0, 0, 100, 100})->AddScript<UI::Image>();
  Place(canvas, "NotATarget", {0, 0, 100, 100})->AddScript<UI::Image>()->SetRaycastTarget(false);
  Place(canvas, "DisabledImage", {0, 0, 100, 100})->AddScript<UI::Image>()->SetEnabled(false);
  ObjectRef hidden = Place(canvas, "Hidden", {0, 0, 100, 100});
  hidden->AddScript<UI::Image>();
  hidden->SetLayer(20);
  ObjectRef shown = Place(canvas, "Shown", {0, 0, 100, 100});
  shown->AddScript<UI::Image>();
  shown->SetLayer(5);
  // The layer alone does not hide an object while the mask is at its default: Hidden on layer 20
  // is still hit, below Shown because it was placed earlier.
  EXPECT_THAT(HitNames(dispatcher, {10, 10}), ElementsAre("Shown", "Hidden"));
  // Clearing bit 20 drops Hidden's layer from the mask and leaves bit 5, Shown's layer, set.
  dispatcher->SetLayerMask(UI::EventDispatcher::c_AllLayers & ~(1u << 20));
  EXPECT_THAT(HitNames(dispatcher, {10, 10}), ElementsAre("Shown"));
  shown->SetActive(false);
  EXPECT_THAT(HitNames(dispatcher, {10, 10}), IsEmpty());
}

TEST_F(EventDispatcherTest, AClickGoesToTheNearestHandlerAtOrAboveTheHit) {
  MakeDispatcher();
  std::vector<std::string> log;
  auto button = MakeButton(MakeCanvas(), "Play", {100, 100, 200, 100});
  Note(button, log, "first");
  // The token is kept because RemoveListener below finds the listener by it.
  const auto second = button->OnClick().AddListener([&log] { log.push_back("second"); });
  Note(button, log, "third");
  // The label inside the button is hit; its button answers.
  Place(button->GameObject(), "Label", {0, 0, 50, 50})->AddScript<UI::Text>()->SetText("Play");
  // The label covers 100 to 150 on both axes, so this point hits the text first and the click has
  // to climb to the parent to find a handler.
  ClickAt({110, 110});
  EXPECT_THAT(log, ElementsAre("first", "second", "third"));
  // Removed by its token; a token no listener holds removes nothing.
  EXPECT_TRUE(button->OnClick().RemoveListener(second));
  EXPECT_FALSE(button->OnClick().RemoveListener(second));
  log.clear();
  // This point is inside the button, which spans 100 to 300 by 100 to 200, but outside the label,
  // so the button's own graphic takes the hit.
  ClickAt({250, 150});
  EXPECT_THAT(log, ElementsAre("first", "third"));
  // Nothing there: no click.
  log.clear();
  ClickAt({10, 10});
  EXPECT_THAT(log, IsEmpty());
}

TEST_F(EventDispatcherTest, AnyScriptWithTheClickInterfaceTakesClicks) {
  MakeDispatcher();
  std::vector<std::string> log;
  ObjectRef panel = Place(MakeCanvas(), "Panel", {0, 0, 300, 300});
  // The panel gets no graphic of its own. The picture inside it is hit, and the click climbs to
  // this script, which is no Button but has the click interface.
  panel->AddScript<ClickNoter>(log, "panel");
  Place(panel, "Picture", {0, 0, 100, 100})->AddScript<UI::Image>();
  ClickAt({50, 50});
  EXPECT_THAT(log, ElementsAre("panel@50"));
}

// One way to make a button refuse input. Spoil is a plain function pointer, so the lambdas given
// for it cannot capture anything.
struct RefusalCase {
  std::string Name;
  void (*Spoil)(UI::Button& button);
};

class ClickRefusalTest : public EventDispatcherTest, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(ClickRefusalTest, AControlThatDoesNotAcceptInputRefusesTheClick) {
  MakeDispatcher();
  std::vector<std::string> log;
  ObjectRef canvas = MakeCanvas();
  // The button sits under a panel and not directly on the canvas, so that the ParentInactive case
  // has a parent to switch off.
  ObjectRef panel = Place(canvas, "Panel", {0, 0, 500, 500});
  auto button = MakeButton(panel, "Play", {0, 0, 100, 100});
  Note(button, log, "play");
  GetParam().Spoil(*button);
  ClickAt({50, 50});
  EXPECT_THAT(log, IsEmpty());
  // The driver refuses it as well, with the reason.
  const auto result = Platform::Headless::HeadlessUI::Click("Play");
  // The refusal comes back from the call itself; the step after it shows that no click was left
  // waiting for the next pass either.
  EXPECT_FALSE(result);
  Platform::Headless::Step();
  EXPECT_THAT(log, IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Spoilt, ClickRefusalTest,
    ::testing::Values(RefusalCase{"Disabled", [](UI::Button& b) { b.SetEnabled(false); }},
                      RefusalCase{"NotInteractable", [](UI::Button& b) { b.SetInteractable(false); }},
                      RefusalCase{"Inactive", [](UI::Button& b) { b.GameObject()->SetActive(false); }},
                      RefusalCase{"ParentInactive",
                                  [](UI::Button& b) { b.GameObject()->Parent()->SetActive(false); }}),
    CaseName{});

TEST_F(EventDispatcherTest, AThrowingHandlerIsLoggedAndTheOthersStillRun) {
  MakeDispatcher();
  std::vector<std::string> log;
  auto button = MakeButton(MakeCanvas(), "Play", {0, 0, 100, 100});
  // The noter joins an object that already has its Button, and its entry is expected after those
  // of the button's listeners.
  button->GameObject()->AddScript<ClickNoter>(log, "noter", true);
  button->OnClick().AddListener([] { throw std::runtime_error("the listener failed"); });
  Note(button, log, "after");
  ClickAt({50, 50});
  // The throwing listener stops neither the listener added after it nor the next click handler on
  // the same object.
  EXPECT_THAT(log, ElementsAre("after", "noter@50"));
  const auto errors = EntriesAt(Platform::ELogLevel::Error);
  // Two throws give two entries, in the order in which they happened: first the listener's, then
  // the noter's. The checks on errors[0] and errors[1] need this size, hence the assertion.
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_THAT(errors[0].Text, HasSubstr("the listener failed\n"));
  EXPECT_THAT(errors[1].Text, HasSubstr("the click handler failed\n"));
  EXPECT_EQ(errors[0].Context, button->GameObject());
}

TEST_F(EventDispatcherTest, TouchesClickAndAReleaseElsewhereDoesNot) {
  MakeDispatcher();
  std::vector<std::string> log;
  ObjectRef canvas = MakeCanvas();
  Note(MakeButton(canvas, "A", {0, 0, 100, 100}), log, "A");
  Note(MakeButton(canvas, "B", {200, 0, 100, 100}), log, "B");
  Platform::Headless::TouchDown(3, {50, 50});
  // A step follows each input change, so that the dispatcher sees the press in one frame and the
  // release in a later one.
  Platform::Headless::Step();
  Platform::Headless::TouchUp(3);
  Platform::Headless::Step();
  EXPECT_THAT(log, ElementsAre("A"));
  // Pressed on A, released on B: neither is clicked.
  Platform::Headless::TouchDown(4, {50, 50});
  Platform::Headless::Step();
  // The finger goes from A, which spans 0 to 100, to B, which spans 200 to 300, while it is still
  // down.
  Platform::Headless::TouchMove(4, {250, 50});
  Platform::Headless::Step();
  Platform::Headless::TouchUp(4);
  Platform::Headless::Step();
  EXPECT_THAT(log, ElementsAre("A"));
  // A cancelled touch does not click.
  Platform::Headless::TouchDown(5, {50, 50});
  Platform::Headless::Step();
  Platform::Headless::TouchCancel(5);
  Platform::Headless::Step();
  EXPECT_THAT(log, ElementsAre("A"));
}

TEST_F(EventDispatcherTest, ADragOnAScrollRectTakesThePressAwayFromTheButton) {
  MakeDispatcher();
  std::vector<std::string> log;
  ObjectRef view = Place(MakeCanvas(), "View", {0, 0, 300, 300});
  view->AddScript<UI::Image>();
  auto scroll = view->AddScript<UI::ScrollRect>();
  // The content is twice as high as the view and reaches from -300 to 300, so its top edge meets
  // the view's. The item at 400 inside it therefore spans 100 to 200 on the screen, where the
  // touch at y = 150 lands.
  ObjectRef content = Place(view, "Content", {0, -300, 300, 600});
  scroll->SetContent(content);
  scroll->SetHorizontal(false);
  auto button = MakeButton(content, "Item", {0, 400, 300, 100});
  Note(button, log, "item");
  Platform::Headless::TouchDown(1, {50, 150});
  Platform::Headless::Step();
  EXPECT_TRUE(button->IsPressed());
  Platform::Headless::TouchMove(1, {50, 155});  // below the threshold: still a press
  Platform::Headless::Step();
  EXPECT_FALSE(scroll->IsDragging());
  // The content is expected to follow the whole way from the press, 250 - 150 = 100, including the
  // first 5 pixels that did not yet count as a drag. Its lower edge goes from -300 to -200.
  Platform::Headless::TouchMove(1, {50, 250});
  Platform::Headless::Step();
  EXPECT_TRUE(scroll->IsDragging());
  EXPECT_FALSE(button->IsPressed());
  Platform::Headless::TouchUp(1);
  Platform::Headless::Step();
  // The finger is still over the item when it lifts, since the item moved along with it, yet no
  // click may come: the drag has already taken the press.
  EXPECT_THAT(log, IsEmpty());
  EXPECT_FALSE(scroll->IsDragging());
  // The content moved up with the finger, by 100 pixels.
  EXPECT_EQ(UI::RectTransform::Of(*content)->ScreenRect(), (Rect{0, -200, 300, 600}));
}

TEST_F(EventDispatcherTest, ThePointerQueriesLookAtTheCurrentInput) {
  EXPECT_FALSE(UI::EventDispatcher::Exists());
  auto dispatcher = MakeDispatcher();
  EXPECT_TRUE(UI::EventDispatcher::Exists());
  MakeButton(MakeCanvas(), "Play", {0, 0, 100, 100});
  Platform::Headless::SetMousePosition({50, 50});
  Platform::Headless::TouchDown(7, {500, 500});
  Platform::Headless::Step();
  // Without an argument the query gives the mouse's answer, the same as with c_MousePointerId. The
  // mouse is on the button here, while finger 7 is far from it.
  EXPECT_TRUE(dispatcher->IsPointerOverGameObject());
  EXPECT_TRUE(dispatcher->IsPointerOverGameObject(UI::c_MousePointerId));
  EXPECT_FALSE(dispatcher->IsPointerOverGameObject(7));
  EXPECT_FALSE(dispatcher->IsPointerOverGameObject(8));  // no such finger, and not the mouse
  // The finger and the mouse trade places, so both answers must flip; this shows that each pointer
  // is looked up by its own id.
  Platform::Headless::TouchMove(7, {20, 20});
  Platform::Headless::SetMousePosition({500, 500});
  Platform::Headless::Step();
  EXPECT_TRUE(dispatcher->IsPointerOverGameObject(7));
  EXPECT_FALSE(dispatcher->IsPointerOverGameObject());
  // A disabled dispatcher is none.
  dispatcher->SetEnabled(false);
  EXPECT_FALSE(UI::EventDispatcher::Exists());
}

}  // namespace
}  // namespace PlatformTests::UITesting
