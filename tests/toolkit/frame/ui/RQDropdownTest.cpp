// The drop-down: the start call's placement of its container, opening and closing at 12, 30 and 60
// frames a second until they end, the frame time of 0, the requests made before the start, the hook
// that finds the container, and a clone driving its own container.

#include <gtest/gtest.h>

#include <string>

#include "platform/content/ScriptTypes.h"
#include "platform/math/Vector.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "tests/support/FreshProcessTest.h"
#include "toolkit/frame/ui/RQDropdown.h"
#include "toolkit/frame/ui/UIScriptTypes.h"
#include "toolkit/frame/ui/UIWrapper.h"

namespace {

using Platform::ObjectRef;
using Platform::Vector3;
using RQTools::RQDropdown;
using RQTools::UIWrapper;
using EDropState = RQTools::RQDropdown::EDropState;
namespace Headless = Platform::Headless;

// More frames than any opening or closing needs at 30 frames a second or more.
constexpr int c_FrameLimit = 2000;

// Each test works on a menu object with a child named "List". The drop-down script sits on the
// menu and drives the child, and time passes only through Headless::Step, so a test decides
// whether a request comes before or after the start call.
class RQDropdownTest : public RQTest::FreshProcessTest {
 protected:
  void SetUp() override {
    FreshProcessTest::SetUp();
    // AddDropdown creates the script by its type name, so the types are registered before a test
    // body runs.
    RQTools::UIScriptTypes::Register();
    menu = Platform::Scene::CreateObject("Menu");
    // The list has to be a child of the menu: the hook test finds it with FindChild, and cloning
    // the menu copies it along.
    list = Platform::Scene::CreateObject("List", menu);
  }

  // A drop-down on the menu, its container set in the scene unless `withContainer` is false.
  Platform::Ref<RQDropdown> AddDropdown(bool startOpened = false, bool withContainer = true) {
    // The fields are handed over with the creation, so they are set before the first Step runs the
    // start call.
    Platform::FieldValues fields = {{"m_StartOpened", startOpened}};
    if (withContainer) fields.emplace_back("m_Container", list);
    return Platform::RefCast<RQDropdown>(
        Platform::ScriptTypes::AddByName(menu, "RQTools.RQDropdown", fields));
  }

  // Frames of 1/fps seconds until the state is `state`; the number of frames, or -1 at the limit.
  int FramesUntil(const Platform::Ref<RQDropdown>& dropdown, EDropState state, float fps) {
    // The state is read after each step, so the count starts at 1 and a state already reached
    // still costs one frame. A result of 0 cannot occur, which lets callers test for success with
    // "> 0".
    for (int frames = 1; frames <= c_FrameLimit; ++frames) {
      Headless::Step(1, 1.0f / fps);
      if (dropdown->CurrentState() == state) return frames;
    }
    return -1;
  }

  // Opening and closing change the height only; x and z stay at 1.
  float ListScale() const { return list->LocalScale().y; }

  ObjectRef menu;
  ObjectRef list;
};

TEST_F(RQDropdownTest, StartsClosedWithItsContainerHiddenOrOpenedWhenAsked) {
  // Both passes share one menu and list. The closed pass runs first and leaves the list's height
  // at 0, so the opened pass also shows that the start call sets the height back to 1.
  for (const bool startOpened : {false, true}) {
    SCOPED_TRACE(startOpened ? "start opened" : "start closed");
    const auto dropdown = AddDropdown(startOpened);
    Headless::Step(1);
    EXPECT_TRUE(dropdown->Started());
    EXPECT_EQ(dropdown->CurrentState(), startOpened ? EDropState::Opened : EDropState::Closed);
    EXPECT_EQ(dropdown->Opened(), startOpened);
    EXPECT_EQ(list->LocalScale(), (Vector3{1.0f, startOpened ? 1.0f : 0.0f, 1.0f}));
    EXPECT_EQ(list->ActiveSelf(), startOpened);
    Platform::Scene::DestroyImmediate(dropdown);
    // Undoes the hiding of the closed pass, so that the next drop-down begins with a visible list.
    list->SetActive(true);
  }
}

// The parameter is the frame rate; a test steps by 1 / rate seconds.
class RQDropdownRateTest : public RQDropdownTest, public ::testing::WithParamInterface<float> {};

TEST_P(RQDropdownRateTest, OpeningAndClosingEndAtEveryFrameRate) {
  const float fps = GetParam();
  const auto dropdown = AddDropdown();
  // This frame runs the start call, so the requests below reach a started drop-down.
  Headless::Step(1, 1.0f / fps);

  dropdown->Open(false);
  EXPECT_EQ(dropdown->CurrentState(), EDropState::Opening);
  // The container shows with the request itself, before a frame has moved it.
  EXPECT_TRUE(list->ActiveSelf());
  const int opening = FramesUntil(dropdown, EDropState::Opened, fps);
  ASSERT_GT(opening, 0) << "the opening never ends";
  EXPECT_EQ(ListScale(), 1.0f);

  dropdown->Close(false);
  // Opened() turns false as soon as the closing begins, while the list still has height.
  EXPECT_FALSE(dropdown->Opened());
  float last = ListScale();
  int closing = 0;
  // Stepped by hand instead of with FramesUntil, because the height is compared after each frame:
  // it may stay or shrink but not grow. The limit ends the loop if the state never changes, and
  // the assertion after it then fails.
  while (dropdown->CurrentState() == EDropState::Closing && closing < c_FrameLimit) {
    Headless::Step(1, 1.0f / fps);
    ++closing;
    EXPECT_LE(ListScale(), last);
    last = ListScale();
  }
  ASSERT_EQ(dropdown->CurrentState(), EDropState::Closed) << "the closing never ends";
  EXPECT_EQ(ListScale(), 0.0f);
  EXPECT_FALSE(list->ActiveSelf());
  // At 12 frames a second a frame lasts about 0.083 s and the whole move fits into one. At 30 it
  // lasts about 0.033 s, so the move has to take several.
  if (fps <= 12.0f) {
    EXPECT_EQ(opening, 1);
    EXPECT_EQ(closing, 1);
  } else {
    EXPECT_GT(opening, 1);
    EXPECT_GT(closing, 1);
  }
}

INSTANTIATE_TEST_SUITE_P(FramesPerSecond, RQDropdownRateTest, ::testing::Values(12.0f, 30.0f, 60.0f),
                         [](const auto& param) {
                           // Test names may not hold a dot, so the rate is cut to a whole number:
                           // 12.0f gives "12fps".
                           return std::to_string(static_cast<int>(param.param)) + "fps";
                         });

TEST_F(RQDropdownTest, AFrameTimeOfZeroChangesNothing) {
  const auto dropdown = AddDropdown();
  Headless::Step(1);
  dropdown->Open(false);
  Headless::Step(1, 1.0f / 60);
  const float partly = ListScale();
  // The list must be caught between its ends; at 0 or 1 an unchanged height would prove nothing
  // about the frames of zero length.
  ASSERT_GT(partly, 0.0f);
  ASSERT_LT(partly, 1.0f);
  Headless::Step(5, 0.0f);
  EXPECT_EQ(ListScale(), partly);
  EXPECT_EQ(dropdown->CurrentState(), EDropState::Opening);
}

// No frame is stepped after the requests, so state, height and visibility must all change inside
// the calls.
TEST_F(RQDropdownTest, ImmediateRequestsLandAtOnce) {
  const auto dropdown = AddDropdown();
  Headless::Step(1);
  dropdown->Open(true);
  EXPECT_EQ(dropdown->CurrentState(), EDropState::Opened);
  EXPECT_EQ(ListScale(), 1.0f);
  // Repeating the request on an opened drop-down leaves it opened.
  dropdown->Open(true);
  EXPECT_EQ(dropdown->CurrentState(), EDropState::Opened);
  dropdown->Close(true);
  EXPECT_EQ(dropdown->CurrentState(), EDropState::Closed);
  EXPECT_EQ(ListScale(), 0.0f);
  EXPECT_FALSE(list->ActiveSelf());
}

TEST_F(RQDropdownTest, ToggleReversesAMovingDropdown) {
  const auto dropdown = AddDropdown();
  Headless::Step(1);
  dropdown->Toggle();
  EXPECT_EQ(dropdown->CurrentState(), EDropState::Opening);
  dropdown->Toggle();
  EXPECT_EQ(dropdown->CurrentState(), EDropState::Closing);
  dropdown->Toggle();
  EXPECT_EQ(dropdown->CurrentState(), EDropState::Opening);
  dropdown->Open(true);
  dropdown->Toggle();
  EXPECT_EQ(dropdown->CurrentState(), EDropState::Closing);
  // A plain close on a drop-down that is already closing lets the closing go on.
  dropdown->Close(false);
  EXPECT_EQ(dropdown->CurrentState(), EDropState::Closing);
}

TEST_F(RQDropdownTest, AnImmediateOpenBeforeTheStartOpensAtTheStartWithoutAnimation) {
  const auto dropdown = AddDropdown();
  dropdown->Open(true);
  // Before the start the request is only noted: the state stays Closed while StartOpened() turns
  // true, and the start call then acts on it.
  EXPECT_EQ(dropdown->CurrentState(), EDropState::Closed);
  EXPECT_TRUE(dropdown->StartOpened());
  Headless::Step(1);
  EXPECT_EQ(dropdown->CurrentState(), EDropState::Opened);
  EXPECT_EQ(ListScale(), 1.0f);
}

TEST_F(RQDropdownTest, AnImmediateRequestBeforeTheStartWinsOverEarlierOnes) {
  struct Case {
    const char* name;
    bool startOpened;
    // A plain function pointer is enough, since the lambdas in the table capture nothing.
    void (*requests)(RQDropdown&);
    EDropState atStart;
    float scale;
  };
  const Case cases[] = {
      {"close a start-opened one", true, [](RQDropdown& d) { d.Close(true); }, EDropState::Closed, 0.0f},
      {"open then close at once", false,
       [](RQDropdown& d) {
         d.Open(false);
         d.Close(true);
       },
       EDropState::Closed, 0.0f},
      {"toggle twice then open at once", false,
       [](RQDropdown& d) {
         d.Toggle();
         d.Toggle();
         d.Open(true);
       },
       EDropState::Opened, 1.0f},
      {"open, then open at once", false,
       [](RQDropdown& d) {
         d.Open(false);
         d.Open(true);
       },
       EDropState::Opened, 1.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto dropdown = AddDropdown(c.startOpened);
    c.requests(*dropdown);
    Headless::Step(1, 1.0f / 60);
    EXPECT_EQ(dropdown->CurrentState(), c.atStart);
    EXPECT_EQ(ListScale(), c.scale);
    // Visibility follows from the expected height: 1 means shown, 0 means hidden.
    EXPECT_EQ(list->ActiveSelf(), c.scale > 0.0f);
    Platform::Scene::DestroyImmediate(dropdown);
    list->SetActive(true);
  }
}

TEST_F(RQDropdownTest, APlainOpenBeforeTheStartShowsTheContainerAndAnimatesItOpen) {
  const auto dropdown = AddDropdown();
  dropdown->Open(false);
  EXPECT_EQ(dropdown->CurrentState(), EDropState::Opening);
  // This one frame runs the start call and the first part of the animation, so the height is
  // already above 0 but not yet 1.
  Headless::Step(1, 1.0f / 60);
  EXPECT_TRUE(list->ActiveSelf());
  EXPECT_GT(ListScale(), 0.0f);
  EXPECT_LT(ListScale(), 1.0f);
  EXPECT_GT(FramesUntil(dropdown, EDropState::Opened, 60.0f), 0);
  EXPECT_TRUE(list->ActiveSelf());
}

TEST_F(RQDropdownTest, AToggleBeforeTheStartThatEndsClosingClosesFromOpen) {
  const auto dropdown = AddDropdown();
  dropdown->Toggle();
  dropdown->Toggle();
  EXPECT_EQ(dropdown->CurrentState(), EDropState::Closing);
  Headless::Step(1, 1.0f / 60);
  EXPECT_TRUE(list->ActiveSelf());
  // Two toggles end in Closing although the list was never opened. A height above one half after a
  // frame of 1/60 s shows that the closing begins from the open height, not from 0.
  EXPECT_GT(ListScale(), 0.5f);
  EXPECT_GT(FramesUntil(dropdown, EDropState::Closed, 60.0f), 0);
  EXPECT_FALSE(list->ActiveSelf());
}

TEST_F(RQDropdownTest, TheHookFindsTheContainerWhenTheSceneSetsNone) {
  UIWrapper::GetVerticalLayoutGroupContainer().Add(
      [](ObjectRef object) { return object->FindChild("List"); });
  const auto dropdown = AddDropdown(false, false);
  // The hook is not asked before the start call, so the container is still unset here.
  EXPECT_FALSE(dropdown->Container());
  Headless::Step(1);
  EXPECT_EQ(dropdown->Container(), list);
  EXPECT_FALSE(list->ActiveSelf());
}

TEST_F(RQDropdownTest, WithoutContainerTheStatesStillRun) {
  const auto dropdown = AddDropdown(false, false);
  Headless::Step(1);
  EXPECT_TRUE(dropdown->Started());
  dropdown->Open(false);
  EXPECT_GT(FramesUntil(dropdown, EDropState::Opened, 30.0f), 0);
  dropdown->Toggle();
  EXPECT_GT(FramesUntil(dropdown, EDropState::Closed, 30.0f), 0);
  // The menu does have a child named "List", but neither a field nor a hook names it, so the
  // drop-down leaves its visibility and scale alone.
  EXPECT_TRUE(list->ActiveSelf());
  EXPECT_EQ(list->LocalScale(), Vector3::One);
}

TEST_F(RQDropdownTest, AClonedTemplateDrivesItsOwnContainer) {
  menu->SetActive(false);
  AddDropdown(true);
  const ObjectRef clone = Platform::Scene::Instantiate(menu);
  ASSERT_TRUE(clone);
  const auto copy = clone->GetScript<RQDropdown>();
  ASSERT_TRUE(copy);
  const ObjectRef copiedList = clone->FindChild("List");
  // A reference to an object inside the cloned tree points to that object's copy in the clone.
  EXPECT_EQ(copy->Container(), copiedList);
  EXPECT_TRUE(copy->StartOpened());
  clone->SetActive(true);
  Headless::Step(1);
  // Only the clone's list may react; the checks below compare it with the template's list, which
  // keeps its visibility and scale.
  copy->Close(true);
  EXPECT_FALSE(copiedList->ActiveSelf());
  EXPECT_TRUE(list->ActiveSelf());
  EXPECT_EQ(list->LocalScale(), Vector3::One);
}

TEST_F(RQDropdownTest, AContainerOutsideTheClonedTreeIsShared) {
  // Created without a parent, so it lies outside the menu's tree and cloning the menu makes no
  // copy of it; the clone's field keeps pointing to the same object.
  const ObjectRef shared = Platform::Scene::CreateObject("Shared");
  menu->SetActive(false);
  Platform::ScriptTypes::AddByName(menu, "RQTools.RQDropdown", {{"m_Container", shared}});
  const ObjectRef clone = Platform::Scene::Instantiate(menu);
  EXPECT_EQ(clone->GetScript<RQDropdown>()->Container(), shared);
}

}  // namespace
