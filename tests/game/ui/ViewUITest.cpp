// The toggled view: its two groups set at the first frame from the start state, swapped by its toggle,
// its content fields, and a clone that takes its groups into the copy.

#include "game/ui/ViewUI.h"

#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "platform/content/ScriptTypes.h"
#include "platform/headless/Headless.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "tests/game/GameTestSupport.h"

namespace {

using DEZuri::ViewUI;
using Platform::ObjectRef;
using Platform::Ref;
using Platform::Scene;
using ::testing::IsEmpty;
namespace UI = Platform::UI;

class ViewUITest : public RQTest::GameTest {
 protected:
  // "Options" with "Toggle", the groups "On1", "On2" and "Off1", and the view added by content with
  // the start state `onAtStart` (an empty entry in the first group is skipped).
  Ref<ViewUI> MakeView(bool onAtStart, const std::string& toggleName = "Toggle") {
    m_Root = Scene::CreateObject("Options");
    Scene::CreateObject(toggleName, m_Root)->AddScript<UI::Toggle>();
    // The empty handle stays at index 1 and reaches the view with the rest; ExpectShown skips it,
    // and the clone test finds it again at that index.
    m_On = {Scene::CreateObject("On1", m_Root), ObjectRef{}, Scene::CreateObject("On2", m_Root)};
    m_Off = {Scene::CreateObject("Off1", m_Root)};
    const Platform::ScriptRef added = Platform::ScriptTypes::AddByName(
        m_Root, "DEZuri.ViewUI",
        {{"m_ToggleOnAtStart", onAtStart}, {"m_ToActivateOnToggle", m_On}, {"m_ComplementaryList", m_Off}});
    return Platform::RefCast<ViewUI>(added);
  }

  // `first` true expects the objects of m_On active and those of m_Off inactive, false the
  // reverse. ActiveSelf is an object's own flag, so this also works while m_Root is inactive, as
  // at the end of the clone test.
  void ExpectShown(bool first) const {
    for (const ObjectRef& object : m_On)
      if (object) {
        EXPECT_EQ(object->ActiveSelf(), first) << object->Name();
      }
    for (const ObjectRef& object : m_Off) EXPECT_EQ(object->ActiveSelf(), !first) << object->Name();
  }

  ObjectRef m_Root;
  std::vector<ObjectRef> m_On;
  std::vector<ObjectRef> m_Off;
};

TEST_F(ViewUITest, OnAtStartShowsTheFirstGroupAndTurningTheToggleOffSwapsThem) {
  const auto view = MakeView(true);
  ASSERT_TRUE(view);
  // The groups are set by the view's first frame, so nothing can be expected of them before this
  // step.
  Platform::Headless::Step();
  ExpectShown(true);
  ASSERT_TRUE(view->GetToggle());
  EXPECT_TRUE(view->GetToggle()->IsOn());

  // No frame is stepped from here on: the swap happens inside SetIsOn.
  view->GetToggle()->SetIsOn(false);
  ExpectShown(false);
  view->GetToggle()->SetIsOn(true);
  ExpectShown(true);
  EXPECT_THAT(RQTest::Messages("Error"), IsEmpty());
}

TEST_F(ViewUITest, OffAtStartShowsTheComplementaryGroupWithoutAToggleChange) {
  const auto view = MakeView(false);
  // Drops whatever making the view logged, so the empty console below speaks for the first frame
  // alone.
  Platform::Headless::ClearConsole();
  Platform::Headless::Step();
  ExpectShown(false);
  EXPECT_FALSE(view->GetToggle()->IsOn());
  EXPECT_THAT(Platform::Headless::ConsoleEntries(), IsEmpty());
}

TEST_F(ViewUITest, WithoutItsToggleTheGroupsAreStillSetAndOtherTogglesAreUnheard) {
  // The view looks for an object called "Toggle". The error is already logged when the view is
  // added, before any frame.
  ASSERT_TRUE(MakeView(true, "Switch"));
  EXPECT_THAT(RQTest::Messages("Error"), ::testing::ElementsAre("Toggle.Toggle is invalid"));
  Platform::Headless::Step();
  ExpectShown(true);
  Platform::Headless::ClearConsole();
  Scene::Find("Switch")->GetScript<UI::Toggle>()->SetIsOn(true);
  ExpectShown(true);
  const auto entries = Platform::Headless::ConsoleEntries();
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].Text, "OnToggleInternal() failed - A Toggle got hit but no one listened to it! - Switch");
}

TEST_F(ViewUITest, AClonedViewSwitchesItsOwnGroups) {
  MakeView(true);
  Platform::Headless::Step();
  // The copy is taken from a root that is switched off, so it is switched on by hand and given a
  // first frame of its own.
  m_Root->SetActive(false);
  const ObjectRef copy = Scene::Instantiate(m_Root);
  ASSERT_TRUE(copy);
  copy->SetActive(true);
  Platform::Headless::Step();
  const auto view = copy->GetScript<ViewUI>();
  ASSERT_TRUE(view);
  ASSERT_EQ(view->ToActivateOnToggle().size(), 3u);
  // The parent is the copy, so the handles were moved over to the copied children instead of still
  // pointing at the originals.
  EXPECT_EQ(view->ToActivateOnToggle()[0]->Parent(), copy);
  EXPECT_FALSE(view->ToActivateOnToggle()[1]);
  view->GetToggle()->SetIsOn(false);
  EXPECT_FALSE(view->ToActivateOnToggle()[0]->ActiveSelf());
  EXPECT_TRUE(view->ComplementaryList()[0]->ActiveSelf());
  EXPECT_EQ(view->ComplementaryList()[0]->Parent(), copy);
  ExpectShown(true);  // the original's groups are untouched
}

}  // namespace
