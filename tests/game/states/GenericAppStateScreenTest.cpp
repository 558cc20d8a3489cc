// Screen states while they run: covered and uncovered screens by background behaviour, the scalable
// part following the screen ratio, renderers offered the control events in order, showing and hiding
// the screen of an enclosing state, the allowed orientations and the sleep timeout, and lookups.

#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "platform/device/Screen.h"
#include "tests/game/StateTestSupport.h"

namespace StateTests {
namespace {

using Platform::EScreenOrientation;
using Platform::Screen;
using Platform::Headless::HeadlessUI;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;
using EBackBehaviour = GenericAppState::EBackBehaviour;

// Adds two helpers to StateTest for comparing the layers of a whole screen at once. The tests
// drive states through the shared machine and read the outcome from the screen objects, the
// console messages and the journal, in which the test states and renderers note what they were
// told.
class GenericAppStateScreenTest : public StateTest {
 protected:
  // "<name>:<layer>" of the object and every descendant, depth first.
  static std::vector<std::string> Layers(const ObjectRef& object) {
    // The object comes first, then the complete list of each child in turn, so one comparison
    // checks names, order and layers together.
    std::vector<std::string> layers{object->Name() + ":" + std::to_string(object->Layer())};
    for (const ObjectRef& child : object->Children())
      for (std::string& entry : Layers(child))
        layers.push_back(std::move(entry));
    return layers;
  }
  // Builds the expected list from the object's present tree, so names and order agree by
  // construction and only a wrong layer can make a comparison fail.
  static std::vector<std::string> AllOn(const ObjectRef& object, int layer) {
    std::vector<std::string> layers = Layers(object);
    // Keeps everything up to and including the colon and replaces the number: "Version:8" with
    // layer 20 becomes "Version:20". Names must not contain a colon themselves.
    for (std::string& entry : layers)
      entry = entry.substr(0, entry.find(':') + 1) + std::to_string(layer);
    return layers;
  }
};

// --- Covered and uncovered -------------------------------------------------------------------------------

TEST_F(GenericAppStateScreenTest, ACoveredScreenFollowsItsBackgroundBehaviour) {
  struct Case {
    EBackBehaviour behaviour;
    bool activeWhileCovered;
    int layerWhileCovered;  // -1: every object keeps its own
  };
  for (const Case& c : {Case{EBackBehaviour::Inactive, true, 20}, Case{EBackBehaviour::Hidden, false, -1},
                        Case{EBackBehaviour::Active, true, -1}}) {
    SCOPED_TRACE(RQTools::EnumName(c.behaviour));
    // Every behaviour gets a fresh start, so that layers, states and messages of the previous case
    // do not leak into the next.
    Restart();
    auto main = AddState("Main");
    // The Inactive case sets nothing on purpose, which also proves that Inactive is the default
    // behaviour.
    if (c.behaviour != EBackBehaviour::Inactive) main->SetBackgroundBehaviour(c.behaviour);
    // Pause needs no template this way; it is there only to cover Main.
    AddState("Pause")->loadOnEnter = false;
    Show("Main");
    const ObjectRef screen = main->Gui();
    const std::vector<std::string> loaded = Layers(screen);
    // Footer on 0 and Version on 8 differ from the rest, so the later checks can tell a layer that
    // was kept from one that was set for the whole tree.
    ASSERT_THAT(loaded, ElementsAre("Main:5", "Panel_Scalable:5", "Play:5", "Sound:5", "Name:5", "Quit:5",
                                    "Hidden:5", "Secret:5", "Footer:0", "Version:8"));

    // Main is covered but not left, so its screen stays loaded. Inactive keeps it active on layer
    // 20, Hidden switches it off with its layers untouched, and Active changes nothing.
    Show("Pause", true);
    EXPECT_EQ(screen->ActiveSelf(), c.activeWhileCovered);
    EXPECT_EQ(Layers(screen), c.layerWhileCovered < 0 ? loaded : AllOn(screen, c.layerWhileCovered));

    // The last state added is Pause. Ending it is only a request; the update carries it out and
    // uncovers Main.
    states.back()->EndState();
    fsm->Update();
    EXPECT_TRUE(screen->ActiveSelf());
    // Uncovered, an Inactive screen is wholly on the interface layer, whatever each object had.
    EXPECT_EQ(Layers(screen), c.behaviour == EBackBehaviour::Inactive ? AllOn(screen, 5) : loaded);
    EXPECT_THAT(RQTest::Messages("Error"), IsEmpty());
  }
}

// --- Scaling ---------------------------------------------------------------------------------------------

TEST_F(GenericAppStateScreenTest, TheScalablePartFollowsTheRatioFromItsLoadTimeScale) {
  auto main = AddState("Main");
  Show("Main");
  const ObjectRef panel = main->ScalableNode();
  ASSERT_TRUE(panel);
  EXPECT_EQ(panel->Name(), "Panel_Scalable");
  // The scale the template came with, remembered before any ratio is applied. Later scales are
  // worked out from it, not from the current scale.
  EXPECT_EQ(main->StartScale(), (Platform::Vector3{0.5f, 0.25f, 1.0f}));

  struct Change {
    int width, height;
    float ratio;
  };
  // The ratio is capped: 2400 / 1080 is about 2.22 but counts as 2.0, giving the scale (1.0, 0.5,
  // 2.0). 1440 / 1080 is about 1.33 and gives about (0.67, 0.33, 1.33); multiplying onto the first
  // result instead would give an x of 1.33.
  for (const Change& change : {Change{2400, 1080, 2.0f}, Change{1440, 1080, 1440.0f / 1080.0f}}) {
    Platform::Headless::SetScreen(change.width, change.height);
    // The new size is acted on during a frame, not inside SetScreen.
    Frame();
    EXPECT_FLOAT_EQ(panel->LocalScale().x, 0.5f * change.ratio) << change.width;
    EXPECT_FLOAT_EQ(panel->LocalScale().y, 0.25f * change.ratio) << change.width;
    EXPECT_FLOAT_EQ(panel->LocalScale().z, change.ratio) << change.width;
  }

  // Once the state has exited, a change is no longer followed (the screen kept here to see it).
  main->unloadOnExit = false;
  main->EndState();
  fsm->Update();
  Platform::Headless::SetScreen(1920, 1080);
  Frame();
  // If 1920 x 1080 were still followed, x would be about 0.89; it stays at the 0.67 of the last
  // change seen by the running state.
  EXPECT_FLOAT_EQ(panel->LocalScale().x, 0.5f * 1440.0f / 1080.0f);
}

TEST_F(GenericAppStateScreenTest, OnlyAnEnteredStateFollowsTheScreen) {
  // The event is shared and outlives the states, so a handler left behind would point at a state
  // that is gone. The count must go 0, 1, 0 through creation, entry and shutdown.
  auto& resolution = RQTools::Durazad::OnScreenResolutionChanged();
  auto main = AddState("Main");
  EXPECT_EQ(resolution.HandlerCount(), 0u);
  Show("Main");
  EXPECT_EQ(resolution.HandlerCount(), 1u);
  main->Shutdown();
  EXPECT_EQ(resolution.HandlerCount(), 0u);
  // Shutdown drops the screen too, without the state having been asked to end first.
  EXPECT_FALSE(main->Gui());
}

// --- Renderers -------------------------------------------------------------------------------------------

TEST_F(GenericAppStateScreenTest, ActiveRenderersAreOfferedEventsInOrderUntilOneTakesThem) {
  std::vector<std::string> clicks;
  // The hook is static, and the lambda writes to a local vector by reference, so it must not be
  // called after this test has returned.
  GenericAppState::PlayButtonSound() = [&clicks](const std::string& name) { clicks.push_back(name); };
  auto main = AddState("Main");
  Show("Main");
  const ObjectRef screen = main->Gui();

  // Makes a renderer that writes what it is offered into the shared journal under its label. Its
  // answer says whether it takes the event, true ending the search.
  const auto add = [&](const std::string& rootName, const std::string& label, bool answer) {
    auto renderer = main->AddStateRenderer<NoteRenderer>(screen, rootName);
    renderer->journal = &journal;
    renderer->label = label;
    renderer->answer = answer;
    return renderer;
  };
  add("Hidden", "r1", true);  // its root is inactive: never offered
  // Answers false, so the event travels on to r3. That one answers true, which is why r4 never
  // appears among the events below.
  auto r2 = add("Panel_Scalable", "r2", false);
  add("", "r3", true);  // the screen itself
  add("Footer", "r4", true);
  // A child renderer is offered its parent's events even with an inactive root.
  auto child = r2->AddStateRenderer<NoteRenderer>("Secret");
  child->journal = &journal;
  child->label = "child";
  EXPECT_EQ(r2->AppState(), main.get());
  // Four and not five: the child belongs to r2 and is not listed by the state itself.
  EXPECT_EQ(main->StateRenderers().size(), 4u);
  journal.clear();

  ASSERT_TRUE(HeadlessUI::Click("Play"));
  ASSERT_TRUE(HeadlessUI::SetToggle("Sound", true));
  Frame();
  // The child is asked before its parent r2. There is no "Main: button Play" here, because r3 took
  // the event before the state's own handler got it.
  EXPECT_THAT(journal, ElementsAre("child Play", "r2 Play", "r3 Play", "child Sound on", "r2 Sound on",
                                   "r3 Sound on"));
  // The click sound is played even though a renderer took the button, and the toggle makes none.
  EXPECT_THAT(clicks, ElementsAre("Play"));

  journal.clear();
  main->RemoveStateRenderers();
  // Removal runs from the last added to the first, with r2 going before its own child.
  EXPECT_THAT(journal, ElementsAre("r4 shut down", "r3 shut down", "r2 shut down", "child shut down",
                                   "r1 shut down"));
  EXPECT_THAT(main->StateRenderers(), IsEmpty());
  journal.clear();
  ASSERT_TRUE(HeadlessUI::Click("Play"));
  Frame();
  // With no renderer left to take it, the same click now reaches the state's own handler.
  EXPECT_THAT(journal, ElementsAre("Main: button Play"));
}

TEST_F(GenericAppStateScreenTest, ARendererRootThatIsNotFoundIsReported) {
  auto main = AddState("Main");
  Show("Main");
  // A renderer comes back even when its root is not found. Its Root is null and it counts as
  // inactive, so callers must not rely on the pointer alone.
  auto renderer = main->AddStateRenderer<NoteRenderer>(main->Gui(), "Nope");
  EXPECT_FALSE(renderer->Root());
  EXPECT_FALSE(renderer->IsActive());
  EXPECT_THAT(RQTest::Messages("Error"),
              ElementsAre("AppState.AddStateRenderer().Nope is invalid", "StateRenderer.Root is invalid"));

  // Takes the address of the caller's pointer and clears it as well, so that no removed renderer
  // is kept by mistake.
  main->RemoveStateRenderer(&renderer);
  EXPECT_FALSE(renderer);
  EXPECT_THAT(main->StateRenderers(), IsEmpty());
}

// --- The screen of an enclosing state --------------------------------------------------------------------

TEST_F(GenericAppStateScreenTest, ActivateParentGuiReachesTheNearestEnclosingStateOfTheType) {
  RegisterTemplate("Menu/Tip", [](const ObjectRef& root) { ButtonChild(root, "TipClose"); });
  // Made by hand instead of with AddState because it has its own type, which the search by type
  // below needs.
  auto outer = std::make_shared<OuterState>(Value("Main"), journal);
  fsm->RegisterState(outer);
  auto flow = std::make_shared<FSM>(Value("Flow"));
  auto tip = AddState(*flow, "Tip");
  auto inner = std::make_shared<FSM>(Value("Inner"));
  auto deep = AddState(*inner, "Deep");
  deep->loadOnEnter = false;
  // The nesting is Main, then the machine Flow with Tip, then the machine Inner with Deep. The
  // calls below start from Deep and search outwards along this chain.
  tip->PushSubFsm(inner);
  outer->PushSubFsm(flow);
  fsm->SetState(Value("Main"));
  flow->SetState(Value("Tip"));
  inner->SetState(Value("Deep"));
  // Three machines are nested, and the updates let the requested states be entered before any
  // screen is expected.
  for (int i = 0; i < 3; ++i)
    fsm->Update();
  ASSERT_TRUE(outer->Gui());
  ASSERT_TRUE(tip->Gui());
  journal.clear();

  // The application machine has no owning state: nothing happens.
  outer->ActivateParentGui<OuterState>(false);
  EXPECT_TRUE(outer->Gui()->ActiveSelf());

  // Tip is nearer to Deep but is no OuterState, so the search passes over it and hides Main's
  // screen only.
  deep->ActivateParentGui<OuterState>(false);
  EXPECT_FALSE(outer->Gui()->ActiveSelf());
  EXPECT_TRUE(tip->Gui()->ActiveSelf());
  deep->ActivateParentGui<OuterState>(false);  // already hidden: no second notice
  // Asked for a ScreenState, the search stops at Tip, the nearest one.
  deep->ActivateParentGui<ScreenState>(false);
  EXPECT_FALSE(tip->Gui()->ActiveSelf());
  deep->ActivateParentGui<OuterState>(true);
  // Five calls from here on the screens leave three notes: the one without an enclosing state and
  // the repeated hide are silent.
  EXPECT_THAT(journal, ElementsAre("Main: hidden Main", "Tip: hidden Tip", "Main: shown Main"));
}

// --- Device ----------------------------------------------------------------------------------------------

TEST_F(GenericAppStateScreenTest, SetLandscapeSwitchesTheAllowedOrientationsAndTurnsTheScreen) {
  // The screen starts upright, so that the first SetLandscape(true) is a real change. On a screen
  // that is already wide it would only be recorded, as the next test shows.
  Platform::Headless::SetScreen(1080, 1920);
  Platform::Headless::SetScreenOrientation(EScreenOrientation::Portrait);
  auto main = AddState("Main");
  EXPECT_EQ(GenericAppState::LastScreenOri(), GenericAppState::EScreenOri::Undefined);

  main->SetLandscape(true);
  EXPECT_TRUE(GenericAppState::IsLandscape());
  EXPECT_TRUE(Screen::AutorotateToLandscapeLeft());
  EXPECT_TRUE(Screen::AutorotateToLandscapeRight());
  EXPECT_FALSE(Screen::AutorotateToPortrait());
  EXPECT_FALSE(Screen::AutorotateToPortraitUpsideDown());
  // The allowed orientations change at once, but the screen itself turns with the frame. Width and
  // height then swap, 1080 becoming 1920.
  Frame();
  EXPECT_EQ(Screen::Orientation(), EScreenOrientation::LandscapeLeft);
  EXPECT_EQ(Screen::Width(), 1920);

  main->SetLandscape(true);  // already landscape: nothing
  main->SetLandscape(false);
  EXPECT_FALSE(GenericAppState::IsLandscape());
  EXPECT_FALSE(Screen::AutorotateToLandscapeLeft());
  EXPECT_TRUE(Screen::AutorotateToPortrait());
  EXPECT_TRUE(Screen::AutorotateToPortraitUpsideDown());
  Frame();
  EXPECT_EQ(Screen::Orientation(), EScreenOrientation::Portrait);
  // Three calls leave two notes, as the repeated landscape request is dropped.
  EXPECT_THAT(journal, ElementsAre("Main: landscape", "Main: portrait"));
}

TEST_F(GenericAppStateScreenTest, TheFirstOrientationIsTakenFromTheScreen) {
  // Remembered to show that the call leaves the allowed orientations alone when the screen already
  // lies as asked.
  const bool portraitBefore = Screen::AutorotateToPortrait();
  auto main = AddState("Main");
  main->SetLandscape(true);
  // The state goes from Undefined to Landscape without a notice: the first value is learned from
  // the screen, not switched to.
  EXPECT_EQ(GenericAppState::LastScreenOri(), GenericAppState::EScreenOri::Landscape);
  EXPECT_EQ(Screen::AutorotateToPortrait(), portraitBefore);
  EXPECT_THAT(journal, IsEmpty());
}

TEST_F(GenericAppStateScreenTest, TheSleepTimeoutIsThirtySecondsOrNever) {
  GenericAppState::SetSleepTimeOut(true);
  GenericAppState::SetSleepTimeOut(false);
  // One entry per call: true gives 30 and false gives the never-sleep constant.
  EXPECT_THAT(Platform::Headless::SleepTimeoutChanges(), ElementsAre(30, Screen::c_NeverSleep));
}

TEST_F(GenericAppStateScreenTest, TheMarkedGameMachineIsForgottenWithItsState) {
  auto main = AddState("Main");
  main->MarkGameParentFsm();
  // The machine is kept as a plain pointer that owns nothing. It has to be cleared when the
  // marking state shuts down, or it would outlive the machine.
  EXPECT_EQ(GenericAppState::GameParentFsm(), fsm.get());
  main->Shutdown();
  EXPECT_EQ(GenericAppState::GameParentFsm(), nullptr);
}

// --- Lookups ---------------------------------------------------------------------------------------------

TEST_F(GenericAppStateScreenTest, LookupsSearchTheScreenAndReportMisses) {
  auto main = AddState("Main");
  Show("Main");

  ObjectRef found;
  // Inactive objects are found too: Secret sits in the group Hidden, which is still switched off
  // here.
  EXPECT_TRUE(main->FindObject(found, "Secret"));
  EXPECT_EQ(found->Name(), "Secret");
  // The third argument also sets the object's active state, so this lookup switches the group on.
  EXPECT_TRUE(main->FindObject(found, "Hidden", true));
  EXPECT_TRUE(found->ActiveSelf());
  EXPECT_FALSE(main->FindObject(found, "Nope", false));
  // Play exists on the screen but not below Footer. The last argument limits the search to that
  // object, so this is a reported miss.
  EXPECT_FALSE(main->FindObject(found, "Play", false, Scene::Find("Footer")));

  Ref<UI::Toggle> toggle;
  // As with objects, false switches the found component's object off.
  EXPECT_TRUE(main->FindComponent(toggle, "Sound", false));
  EXPECT_FALSE(toggle->GameObject()->ActiveSelf());
  // Play is there but carries no Toggle, so the message names both object and type. The miss must
  // leave Play's active state as it was, which the next line checks.
  EXPECT_FALSE(main->FindComponent(toggle, "Play", true));
  EXPECT_TRUE(Scene::Find("Play"));
  EXPECT_THAT(RQTest::Messages("Error"),
              ElementsAre("Nope is invalid", "Play is invalid", "Play.Toggle is invalid"));

  main->DeactivateObject("Quit");
  // This variant matches part of a name: "Vers" reaches Version, whereas DeactivateObject was
  // given the full name.
  main->DeactivateObjectC("Vers");
  // Scene::Find passes over inactive objects, so an empty result means switched off here, not
  // destroyed.
  EXPECT_FALSE(Scene::Find("Quit"));
  EXPECT_FALSE(Scene::Find("Version"));

  // The factor 2 applies to x, y and z alike, and only to an object that has an image.
  GenericAppState::AdjustSpriteSize("Play", 2.0f, main->Gui());
  GenericAppState::AdjustSpriteSize("Name", 2.0f, main->Gui());  // no image: unchanged
  EXPECT_EQ(Scene::Find("Play")->LocalScale(), (Platform::Vector3{2.0f, 2.0f, 2.0f}));
  EXPECT_EQ(Scene::Find("Name")->LocalScale(), Platform::Vector3::One);
}

}  // namespace
}  // namespace StateTests
