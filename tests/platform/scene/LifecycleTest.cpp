// The script life cycle: wake, begin, the frame passes in their order, activation notices, and the
// application events.

#include <gmock/gmock.h>

#include "platform/device/Time.h"
#include "tests/platform/PlatformTest.h"

namespace PlatformTests {
namespace {

using Platform::ObjectRef;
using Platform::Scene;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
namespace Headless = Platform::Headless;

// One frame of exactly one physics step, so every pass shows up once per frame.
constexpr float c_OneStep = Platform::Time::c_DefaultFixedDeltaTime;

class LifecycleTest : public PlatformTest {};

// The first frame shows a script that begins in it, the second a script that had already begun
// beside a newcomer, so both shapes of a frame are covered.
TEST_F(LifecycleTest, FramePassesRunInContractOrderAndInWakeOrder) {
  AddProbe("A");
  Headless::Step(1, c_OneStep);
  // A woke before the frame; it begins at step 3, after this frame's physics step.
  EXPECT_THAT(m_Log, ElementsAre("A:Wake", "A:Activated", "A:Begin", "A:Frame", "A:LateFrame", "A:GUI"));

  AddProbe("B");
  m_Log.clear();
  Headless::Step(1, c_OneStep);
  // Each pass visits A and B before the next pass starts. B has no PhysicsStep entry because it
  // begins after this frame's physics step.
  EXPECT_THAT(m_Log, ElementsAre("A:PhysicsStep", "B:Begin", "A:Frame", "B:Frame", "A:LateFrame",
                                 "B:LateFrame", "A:GUI", "B:GUI"));
}

TEST_F(LifecycleTest, WakeOrderIsTheOrderOfWakingNotOfAdding) {
  ObjectRef sleeper = Scene::CreateObject("Sleeper");
  sleeper->SetActive(false);
  sleeper->AddScript<Probe>(m_Log, "Late");  // added first, wakes last
  AddProbe("Early");
  // Late wakes here, after Early, and takes its place in the order now; the earlier AddScript on
  // the inactive object reserved none.
  sleeper->SetActive(true);
  m_Log.clear();
  // Two frames, to show that the order holds from one frame to the next.
  Headless::Step(2, c_OneStep);
  EXPECT_THAT(Only({ECall::Frame}), ElementsAre("Early:Frame", "Late:Frame", "Early:Frame", "Late:Frame"));
}

struct GizmoCase {
  const char* Name;
  bool Editor;
  bool ExpectGizmos;
};

class GizmoPassTest : public PlatformTest, public ::testing::WithParamInterface<GizmoCase> {};

// LateFrame and GUI are kept in the filter for the editor case, as the point there is the place of
// DrawGizmos after them. For the player its absence is enough.
TEST_P(GizmoPassTest, DebugShapePassRunsAfterGuiOnlyInTheEditor) {
  Headless::SetEditor(GetParam().Editor);
  AddProbe("A");
  Headless::Step(1, c_OneStep);
  if (GetParam().ExpectGizmos)
    EXPECT_THAT(Only({ECall::GUI, ECall::DrawGizmos, ECall::LateFrame}),
                ElementsAre("A:LateFrame", "A:GUI", "A:DrawGizmos"));
  else
    EXPECT_THAT(Only({ECall::DrawGizmos}), IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(EditorOrPlayer, GizmoPassTest,
                         ::testing::Values(GizmoCase{"Editor", true, true},
                                           GizmoCase{"Player", false, false}),
                         CaseName());

// --- Wake ---------------------------------------------------------------------------------------------

TEST_F(LifecycleTest, AddingToAnActiveObjectWakesDuringTheCall) {
  ObjectRef object = Scene::CreateObject("Holder");
  auto probe = object->AddScript<Probe>(m_Log, "A");
  // Both notices are in the log before AddScript returns, while Begin is left to the next frame,
  // so the script is awake but has not begun.
  EXPECT_THAT(m_Log, ElementsAre("A:Wake", "A:Activated"));
  EXPECT_TRUE(probe->IsAwake());
  EXPECT_FALSE(probe->HasBegun());
}

// A script that turns itself off in its constructor.
class BornDisabled : public Probe {
 public:
  // Disabling in the constructor comes before the wake, so no activation notice is ever due and
  // none has to be taken back.
  BornDisabled(CallLog& log, std::string tag) : Probe(log, std::move(tag)) { SetEnabled(false); }
};

// Being disabled holds back Activated, Begin and the frame passes but not Wake. Two whole frames
// change nothing until the script is enabled.
TEST_F(LifecycleTest, ADisabledScriptWakesButIsNeitherActivatedNorBegun) {
  ObjectRef object = Scene::CreateObject("Holder");
  auto probe = object->AddScript<BornDisabled>(m_Log, "A");
  EXPECT_THAT(m_Log, ElementsAre("A:Wake"));
  EXPECT_TRUE(probe->IsAwake());

  Headless::Step(2, c_OneStep);
  EXPECT_THAT(m_Log, ElementsAre("A:Wake"));

  probe->SetEnabled(true);
  Headless::Step(1, c_OneStep);
  // Enabling makes up for what was held back: Activated, then Begin in the next frame. Wake is not
  // repeated, and the physics step of that frame came too early for this script.
  EXPECT_THAT(m_Log, ElementsAre("A:Wake", "A:Activated", "A:Begin", "A:Frame", "A:LateFrame", "A:GUI"));
}

// Both the child and its parent are off, so switching on either one alone is not enough. The wake
// comes from the parent's SetActive, which reaches down to the script.
TEST_F(LifecycleTest, OnAnInactiveObjectTheWakeWaitsUntilTheObjectIsActiveInTheHierarchy) {
  ObjectRef parent = Scene::CreateObject("Parent");
  parent->SetActive(false);
  ObjectRef child = Scene::CreateObject("Child", parent);
  child->SetActive(false);
  auto probe = child->AddScript<Probe>(m_Log, "A");
  Headless::Step(2, c_OneStep);
  EXPECT_THAT(m_Log, IsEmpty());
  EXPECT_FALSE(probe->IsAwake());

  child->SetActive(true);  // still below an inactive parent
  EXPECT_THAT(m_Log, IsEmpty());

  parent->SetActive(true);
  EXPECT_THAT(m_Log, ElementsAre("A:Wake", "A:Activated"));

  // Another round of off and on gives the two activation notices but no second Wake.
  parent->SetActive(false);
  parent->SetActive(true);
  EXPECT_THAT(m_Log, ElementsAre("A:Wake", "A:Activated", "A:Deactivated", "A:Activated"));  // wakes once
}

// Sleeping never woke, so its destruction is silent: Deactivated answers an Activated and Removed
// answers a Wake, and it had neither.
TEST_F(LifecycleTest, OnlyWokenScriptsAreRemoved) {
  ObjectRef root = Scene::CreateObject("Root");
  root->AddScript<Probe>(m_Log, "Woken");
  ObjectRef child = Scene::CreateObject("Child", root);
  child->SetActive(false);
  child->AddScript<Probe>(m_Log, "Sleeping");
  m_Log.clear();

  Scene::DestroyImmediate(root);
  EXPECT_THAT(m_Log, ElementsAre("Woken:Deactivated", "Woken:Removed"));
}

// --- Begin --------------------------------------------------------------------------------------------

TEST_F(LifecycleTest, BeginRunsOnceBeforeTheFirstFrame) {
  AddProbe("A");
  Headless::Step(3, c_OneStep);
  // Three frames give three Frame entries but one Begin, ahead of the first of them.
  EXPECT_THAT(Only({ECall::Begin, ECall::Frame}), ElementsAre("A:Begin", "A:Frame", "A:Frame", "A:Frame"));
}

// One script is held back by its own flag and the other by its object. Both woke when added, so it
// is the Begin alone that waits.
TEST_F(LifecycleTest, BeginWaitsForTheFirstFrameStartInWhichTheScriptIsEnabledAndActive) {
  auto disabled = AddProbe("Disabled");
  disabled->SetEnabled(false);
  auto hidden = AddProbe("Hidden");
  hidden->GameObject()->SetActive(false);
  Headless::Step(1, c_OneStep);
  EXPECT_THAT(Only({ECall::Begin, ECall::Frame}), IsEmpty());

  disabled->SetEnabled(true);
  hidden->GameObject()->SetActive(true);
  Headless::Step(1, c_OneStep);
  // Both Begin entries come before either Frame, as the begin pass is finished before the frame
  // pass starts.
  EXPECT_THAT(Only({ECall::Begin, ECall::Frame}),
              ElementsAre("Disabled:Begin", "Hidden:Begin", "Disabled:Frame", "Hidden:Frame"));
}

// New wakes at once inside A's callback but takes no part in the running frame, not even in the
// LateFrame and GUI passes that come after it.
TEST_F(LifecycleTest, AScriptAddedDuringTheFramePassBeginsAndRunsFromTheNextFrame) {
  auto adder = AddProbe("A");
  adder->On(ECall::Frame, [this](Probe& self) {
    // Taken off first, or the second step would add another New.
    self.On(ECall::Frame, nullptr);
    Scene::CreateObject("New")->AddScript<Probe>(m_Log, "New");
  });
  Headless::Step(1, c_OneStep);
  EXPECT_THAT(m_Log, ElementsAre("A:Wake", "A:Activated", "A:Begin", "A:Frame", "New:Wake", "New:Activated",
                                 "A:LateFrame", "A:GUI"));
  m_Log.clear();
  Headless::Step(1, c_OneStep);
  // New begins here, after the physics step, so its first PhysicsStep would come one frame later
  // still.
  EXPECT_THAT(m_Log, ElementsAre("A:PhysicsStep", "New:Begin", "A:Frame", "New:Frame", "A:LateFrame",
                                 "New:LateFrame", "A:GUI", "New:GUI"));
}

// The physics step runs before the begin pass, so a script added there is in time to begin and get
// Frame in the same frame.
TEST_F(LifecycleTest, AScriptAddedDuringAPhysicsStepBeginsInTheSameFrame) {
  auto adder = AddProbe("A");
  // A must have begun before it gets a physics step; without this frame the action set below would
  // not run in the next one.
  Headless::Step(1, c_OneStep);
  adder->On(ECall::PhysicsStep, [this](Probe& self) {
    self.On(ECall::PhysicsStep, nullptr);
    Scene::CreateObject("New")->AddScript<Probe>(m_Log, "New");
  });
  m_Log.clear();
  Headless::Step(1, c_OneStep);
  EXPECT_THAT(Only({ECall::PhysicsStep, ECall::Begin, ECall::Frame}),
              ElementsAre("A:PhysicsStep", "New:Begin", "A:Frame", "New:Frame"));
}

// Unlike the frame pass, the begin pass takes in scripts that wake while it runs. Otherwise New
// would sit out this frame and begin in the next.
TEST_F(LifecycleTest, AScriptWokenDuringTheBeginPassBeginsInThatSamePass) {
  auto first = AddProbe("A");
  first->On(ECall::Begin, [this](Probe&) { Scene::CreateObject("New")->AddScript<Probe>(m_Log, "New"); });
  Headless::Step(1, c_OneStep);
  EXPECT_THAT(Only({ECall::Begin, ECall::Frame}),
              ElementsAre("A:Begin", "New:Begin", "A:Frame", "New:Frame"));
}

// --- Activation notices -------------------------------------------------------------------------------

// Root > Middle > Leaf, the probe on Leaf; Other is a second, active root. Each step acts and names the
// notices it must cause, which is none unless "enabled and active in the hierarchy" changes.
struct NoticeStep {
  // Printed when a step fails, which tells the entries of the table apart.
  const char* What;
  std::function<void(ObjectRef root, ObjectRef middle, ObjectRef other, Platform::Ref<Probe> probe)> Act;
  std::vector<std::string> Expected;
};

// The steps build on one another, so their order matters. The script is disabled when the root
// goes off and enabled again while the root is still off, and both are silent; one Activated
// follows when the root comes back. Moving a step would change what the later ones expect.
TEST_F(LifecycleTest, ActivationNoticesOnlyOnARealChange) {
  ObjectRef root = Scene::CreateObject("Root");
  ObjectRef middle = Scene::CreateObject("Middle", root);
  ObjectRef leaf = Scene::CreateObject("Leaf", middle);
  ObjectRef other = Scene::CreateObject("Other");
  auto probe = leaf->AddScript<Probe>(m_Log, "P");
  // An inactive root to move the leaf under. Act has no parameter for it, so the step that needs
  // it captures it.
  ObjectRef hidden = Scene::CreateObject("Hidden");
  hidden->SetActive(false);

  const std::vector<NoticeStep> steps = {
      {"enable an enabled script", [](auto, auto, auto, auto p) { p->SetEnabled(true); }, {}},
      {"disable it", [](auto, auto, auto, auto p) { p->SetEnabled(false); }, {"P:Deactivated"}},
      {"disable it again", [](auto, auto, auto, auto p) { p->SetEnabled(false); }, {}},
      {"deactivate the root while disabled", [](auto r, auto, auto, auto) { r->SetActive(false); }, {}},
      {"enable below an inactive root", [](auto, auto, auto, auto p) { p->SetEnabled(true); }, {}},
      {"activate the root", [](auto r, auto, auto, auto) { r->SetActive(true); }, {"P:Activated"}},
      {"activate the active root again", [](auto r, auto, auto, auto) { r->SetActive(true); }, {}},
      {"deactivate the middle", [](auto, auto m, auto, auto) { m->SetActive(false); }, {"P:Deactivated"}},
      {"deactivate the root below which it is already off",
       [](auto r, auto, auto, auto) { r->SetActive(false); },
       {}},
      {"activate the root, middle still off", [](auto r, auto, auto, auto) { r->SetActive(true); }, {}},
      {"activate the middle", [](auto, auto m, auto, auto) { m->SetActive(true); }, {"P:Activated"}},
      {"move the leaf to another active root",
       [](auto, auto, auto o, auto p) { p->GameObject()->SetParent(o); },
       {}},
      {"move it under an inactive root",
       [&hidden](auto, auto, auto, auto p) { p->GameObject()->SetParent(hidden); },
       {"P:Deactivated"}},
      {"move it back to a root of its own",
       [](auto, auto, auto, auto p) { p->GameObject()->SetParent({}); },
       {"P:Activated"}},
  };
  for (const NoticeStep& step : steps) {
    // Cleared for each step, so the comparison holds just the notices this step caused; an empty
    // list means that it must cause none.
    m_Log.clear();
    step.Act(root, middle, other, probe);
    EXPECT_EQ(m_Log, step.Expected) << step.What;
  }
}

// Child's script was added first and yet wakes last. The walk goes from parent to child, and add
// order counts only among the scripts of one object.
TEST_F(LifecycleTest, ActivatingATreeWakesItsScriptsParentsFirst) {
  ObjectRef root = Scene::CreateObject("Root");
  root->SetActive(false);
  ObjectRef child = Scene::CreateObject("Child", root);
  child->AddScript<Probe>(m_Log, "Child");
  root->AddScript<Probe>(m_Log, "Root1");
  root->AddScript<Probe>(m_Log, "Root2");
  root->SetActive(true);
  EXPECT_THAT(Only({ECall::Wake}), ElementsAre("Root1:Wake", "Root2:Wake", "Child:Wake"));
}

// The callback runs in the middle of SetActive(false) and reverses it. What counts afterwards is
// the state left behind, not the change that was under way.
TEST_F(LifecycleTest, NoticesFollowTheStateAChangeFromInsideANoticeLeaves) {
  auto probe = AddProbe("A");
  ObjectRef holder = probe->GameObject();
  probe->On(ECall::Deactivated, [](Probe& self) {
    // Taken off so that a further Deactivated would not run the same action again.
    self.On(ECall::Deactivated, nullptr);
    self.SetEnabled(false);  // turns itself off while its object goes back on
    self.GameObject()->SetActive(true);
  });
  m_Log.clear();
  holder->SetActive(false);
  // The object is active again but the script is now disabled, so no Activated may follow the one
  // notice.
  EXPECT_THAT(m_Log, ElementsAre("A:Deactivated"));
  EXPECT_TRUE(holder->ActiveSelf());
  EXPECT_FALSE(probe->Enabled());

  probe->SetEnabled(true);
  // The object was left active, so enabling the script is all that was missing and brings the
  // notice at once.
  EXPECT_THAT(m_Log, ElementsAre("A:Deactivated", "A:Activated"));
}

// --- Application events -------------------------------------------------------------------------------

TEST_F(LifecycleTest, AppEventsReachWokenScriptsOfActiveObjectsEnabledOrNot) {
  auto enabled = AddProbe("Enabled");
  auto disabled = AddProbe("Disabled");
  // Four states side by side: enabled, disabled, woken but on an inactive object, and not yet
  // woken. The first two get the events; the other two must not.
  disabled->SetEnabled(false);
  auto hidden = AddProbe("Hidden");
  hidden->GameObject()->SetActive(false);
  ObjectRef sleeping = Scene::CreateObject("Sleeping");
  sleeping->SetActive(false);
  sleeping->AddScript<Probe>(m_Log, "Sleeping");
  m_Log.clear();

  Headless::Pause(true);
  Headless::Focus(false);
  // An event reaches the scripts in wake order before the next event is sent, and being disabled
  // does not hold it back.
  EXPECT_THAT(m_Log,
              ElementsAre("Enabled:AppPause", "Disabled:AppPause", "Enabled:AppFocus", "Disabled:AppFocus"));
  // The probe also keeps the value it was given, which shows that the flags arrive unchanged and
  // not swapped.
  EXPECT_TRUE(enabled->LastPaused());
  EXPECT_FALSE(enabled->LastFocused());

  m_Log.clear();
  Headless::Pause(false);
  Headless::Pause(false);  // repeats are delivered
  EXPECT_THAT(m_Log,
              ElementsAre("Enabled:AppPause", "Disabled:AppPause", "Enabled:AppPause", "Disabled:AppPause"));
  EXPECT_FALSE(disabled->LastPaused());
}

// Quit has two stages: AppQuit goes to the woken scripts first, and after that the removals start,
// so a script can still reach the others in its AppQuit. Sleeping logs nothing, but its object
// goes too.
TEST_F(LifecycleTest, QuitSendsAppQuitToAllThenRemovesEveryScene) {
  auto loaded = AddProbe("Loaded");
  auto kept = AddProbe("Kept");
  Scene::KeepAcrossLoads(kept->GameObject());
  ObjectRef sleeping = Scene::CreateObject("Sleeping");
  sleeping->SetActive(false);
  sleeping->AddScript<Probe>(m_Log, "Sleeping");
  m_Log.clear();

  Headless::Quit();
  EXPECT_THAT(m_Log, ElementsAre("Loaded:AppQuit", "Kept:AppQuit", "Loaded:Deactivated", "Loaded:Removed",
                                 "Kept:Deactivated", "Kept:Removed"));
  EXPECT_TRUE(Headless::HasQuit());
  EXPECT_FALSE(loaded);
  EXPECT_FALSE(kept);
  EXPECT_FALSE(sleeping);
  // AllRootObjects is asked because it includes the objects kept across loads, which ordinary
  // loads would spare.
  EXPECT_TRUE(Scene::AllRootObjects().empty());
}

// Asking to quit does not cut the frame short: LateFrame and GUI still run for A before AppQuit
// and Removed.
TEST_F(LifecycleTest, QuitAskedForInsideAFrameHappensAtItsEnd) {
  auto probe = AddProbe("A");
  probe->On(ECall::Frame, [](Probe&) { Platform::Application::Quit(); });
  Headless::Step(1, c_OneStep);
  EXPECT_THAT(Only({ECall::LateFrame, ECall::GUI, ECall::AppQuit, ECall::Removed}),
              ElementsAre("A:LateFrame", "A:GUI", "A:AppQuit", "A:Removed"));
  EXPECT_TRUE(Headless::HasQuit());
}

// Stepping from a callback would start a frame within a frame, and each would call the same action
// again without end. The inner call is refused with one error entry, and the outer frame runs on
// and counts once.
TEST_F(LifecycleTest, AFrameCannotBeSteppedFromInsideACallback) {
  auto probe = AddProbe("A");
  probe->On(ECall::Frame, [](Probe&) { Headless::Step(1, c_OneStep); });
  Headless::Step(1, c_OneStep);
  EXPECT_EQ(Platform::Time::FrameCount(), 1);
  EXPECT_EQ(EntriesAt(Platform::ELogLevel::Error).size(), 1u);
  EXPECT_THAT(Only({ECall::Frame}), ElementsAre("A:Frame"));
}

// This call also brings a time scale of 0. It must be refused before its settings are applied, or
// the scale would stay at 0 after the frame.
TEST_F(LifecycleTest, AStepRefusedInsideACallbackLeavesTheTimeScaleAsItWas) {
  auto probe = AddProbe("A");
  probe->On(ECall::Frame,
            [](Probe&) { Headless::Step(Headless::FrameSettings{.Frames = 1, .TimeScale = 0.0f}); });
  Headless::Step(1, c_OneStep);
  EXPECT_EQ(Platform::Time::TimeScale(), 1.0f);
  EXPECT_EQ(Platform::Time::FrameCount(), 1);
  EXPECT_EQ(EntriesAt(Platform::ELogLevel::Error).size(), 1u);
}

}  // namespace
}  // namespace PlatformTests
