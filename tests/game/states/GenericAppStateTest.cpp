// Screen states loading their screens: the place and name of a screen, the two load warnings and a
// missing template, preloading and sub-screens; the wiring of controls (order, double registrations,
// hidden controls, unregistered ones at unload); control events reaching the handlers and the click
// sound, and nothing once the state is over; registrations forgotten with their screen.

#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "tests/game/StateTestSupport.h"
#include "toolkit/core/managers/Finder.h"

namespace StateTests {
namespace {

using Platform::Headless::HeadlessUI;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Follows a screen from loading through wiring and events to unloading. The state keeps its own
// lists of registered controls beside the listeners on the controls themselves, and many tests
// compare the two, since either can be left over when a screen is hidden, destroyed or replaced.
class GenericAppStateTest : public StateTest {
 protected:
  // The context object of the console entry whose text ends with `message`.
  static ObjectRef ContextOf(const std::string& message) {
    // The first match wins, and only the end of the text is compared, so callers may leave out the
    // prefix. Without a match the result is null, which fails against a live object.
    for (const auto& entry : Platform::Headless::ConsoleEntries())
      if (entry.Text.ends_with(message)) return entry.Context;
    return {};
  }
};

// --- Loading ---------------------------------------------------------------------------------------------

TEST_F(GenericAppStateTest, TheContentScreenHangsUnderCanvasWithItsNameAndItsActiveControlsWired) {
  MountFixtures();
  auto options = AddState("Options");
  // These two already hold when the state has only been added, before it is entered and any screen
  // is loaded.
  EXPECT_TRUE(options->ContextManager());
  EXPECT_TRUE(SaveExists("Controllers"));

  Show("Options");
  const ObjectRef screen = options->Gui();
  ASSERT_TRUE(screen);
  EXPECT_EQ(screen->Name(), "Options");
  EXPECT_EQ(screen->Parent(), RQTools::Finder::FindRoot(Value(DEZuri::ERoot::Canvas)));
  EXPECT_EQ(screen->Parent()->Name(), "Canvas");
  EXPECT_THAT(journal, ElementsAre("Options: loaded Options"));
  // Buttons, then toggles, then fields, each in child order; Reset is in a hidden group.
  EXPECT_THAT(Names(options->RegisteredButtons()), ElementsAre("Back", "Credits"));
  EXPECT_THAT(Names(options->RegisteredToggles()), ElementsAre("Music"));
  EXPECT_THAT(Names(options->RegisteredInputFields()), ElementsAre("Nickname"));
  // A clean load must be silent; the tests below rely on this when they compare the complete list
  // of messages.
  EXPECT_THAT(RQTest::Messages("Warning"), IsEmpty());
  EXPECT_THAT(RQTest::Messages("Error"), IsEmpty());

  // 1920 x 1080: the scalable frame's 0.5 grows by the ratio 16:9.
  EXPECT_EQ(options->ScalableNode()->Name(), "ScalableFrame");
  // 1920 / 1080 is about 1.78, below the cap of 2, so x becomes about 0.89. The z scale of 1 grows
  // by the same ratio.
  EXPECT_FLOAT_EQ(options->ScalableNode()->LocalScale().x, 0.5f * 1920.0f / 1080.0f);
  EXPECT_FLOAT_EQ(options->ScalableNode()->LocalScale().z, 1920.0f / 1080.0f);

  ASSERT_TRUE(HeadlessUI::Click("Credits"));
  Frame();
  EXPECT_THAT(journal, ElementsAre("Options: loaded Options", "Options: button Credits"));
}

TEST_F(GenericAppStateTest, ASecondLoadWarnsAndKeepsTheFirstScreen) {
  auto main = AddState("Main");
  Show("Main");
  const ObjectRef first = main->Gui();

  // The second load is refused with false and changes nothing: same screen object, one instance in
  // the scene and each button registered once.
  EXPECT_FALSE(main->LoadGui("Main"));
  EXPECT_EQ(main->Gui(), first);
  EXPECT_THAT(RQTest::Messages("Warning"),
              ElementsAre("GenericAppState.LoadGui() failed - a screen is already loaded: Menu/Main"));
  // The warning carries the screen that is already there as its context, so the console entry
  // leads to it.
  EXPECT_EQ(ContextOf("a screen is already loaded: Menu/Main"), first);
  EXPECT_EQ(Scene::FindAll("Main").size(), 1u);
  EXPECT_THAT(Names(main->RegisteredButtons()), ElementsAre("Play", "Quit"));
}

TEST_F(GenericAppStateTest, AnInactiveTemplateIsShownAndWiredWithAWarning) {
  // The last argument leaves the template's root inactive. Wiring skips hidden controls, so the
  // screen has to be activated first or Wake would not be registered.
  RegisterTemplate("Menu/Dormant", [](const ObjectRef& root) { ButtonChild(root, "Wake"); }, false);
  auto dormant = AddState("Dormant");
  Show("Dormant");

  ASSERT_TRUE(dormant->Gui());
  EXPECT_TRUE(dormant->Gui()->ActiveSelf());
  EXPECT_THAT(RQTest::Messages("Warning"),
              ElementsAre("GenericAppState.LoadGui() - the template was inactive: Menu/Dormant"));
  EXPECT_EQ(ContextOf("the template was inactive: Menu/Dormant"), dormant->Gui());
  EXPECT_THAT(Names(dormant->RegisteredButtons()), ElementsAre("Wake"));
}

TEST_F(GenericAppStateTest, AMissingTemplateLeavesTheStateWithoutAScreen) {
  auto missing = AddState("Missing");
  Show("Missing");
  EXPECT_FALSE(missing->Gui());
  // Two lines for one failure: the asset manager names the resource path, then the state names the
  // screen it was left without.
  EXPECT_THAT(RQTest::Messages("Error"),
              ElementsAre("Tools.Asset:: Unable to load UI/Menu/Missing", "ScreenState.Missing is invalid"));
  // No loaded note either: the state is told about a screen only when there is one.
  EXPECT_THAT(journal, IsEmpty());
  // Unloading nothing is quiet.
  missing->UnloadGui();
  EXPECT_EQ(RQTest::Messages("Error").size(), 2u);
}

TEST_F(GenericAppStateTest, APreloadedScreenWaitsHiddenAndIsShownByTheNextLoad) {
  auto main = AddState("Main");
  // Preloading works before the state is entered; the screen is made but kept inactive.
  main->PreloadGui();
  const ObjectRef screen = main->Gui();
  ASSERT_TRUE(screen);
  EXPECT_TRUE(main->PreloadedGui());
  EXPECT_FALSE(screen->ActiveSelf());

  Show("Main");
  // The load takes over the waiting object instead of making another. That is why no warning about
  // a screen already loaded appears.
  EXPECT_EQ(main->Gui(), screen);
  EXPECT_TRUE(screen->ActiveSelf());
  EXPECT_FALSE(main->PreloadedGui());
  // The loaded note comes once, when the screen is shown, and not for the preload.
  EXPECT_THAT(journal, ElementsAre("Main: loaded Main"));
  EXPECT_THAT(RQTest::Messages("Warning"), IsEmpty());
}

TEST_F(GenericAppStateTest, ASubScreenHangsUnderTheScreenUnwired) {
  RegisterTemplate("Menu/Tip", [](const ObjectRef& root) { ButtonChild(root, "TipClose"); });
  auto main = AddState("Main");
  // A sub-screen needs a screen to hang under, so before Main is shown the answer is false.
  EXPECT_FALSE(main->LoadSubGui("Tip"));

  Show("Main");
  EXPECT_TRUE(main->LoadSubGui("Tip"));
  EXPECT_THAT(journal, ElementsAre("Main: loaded Main", "Main: sub Tip under Main"));
  // TipClose is missing from the list: the sub-screen's controls are left unwired, and a state
  // that wants their events must register them itself.
  EXPECT_THAT(Names(main->RegisteredButtons()), ElementsAre("Play", "Quit"));
  // A missing sub-template still answers true: there is a screen.
  EXPECT_TRUE(main->LoadSubGui("Nothing"));
  EXPECT_THAT(RQTest::Messages("Error"), ElementsAre("Tools.Asset:: Unable to load UI/Menu/Nothing",
                                                     "ScreenState.Nothing is invalid"));
}

// --- Wiring ----------------------------------------------------------------------------------------------

TEST_F(GenericAppStateTest, WiringAgainReportsEachControlOnceInKindOrderAndAddsNoListener) {
  auto main = AddState("Main");
  Show("Main");
  // With false, controls that are already registered are skipped in silence; with true, as below,
  // each one is reported.
  main->RegisterUICallback(main->Gui(), false);
  EXPECT_THAT(RQTest::Messages("Error"), IsEmpty());

  main->RegisterUICallback(main->Gui(), true);
  // The order is by kind and then by child: both buttons, then the toggle, then the field. The
  // prefix speaks of buttons for every kind.
  EXPECT_THAT(RQTest::Messages("Error"),
              ElementsAre("RegisterButtonsCallback() - Double button registration detected on: Play",
                          "RegisterButtonsCallback() - Double button registration detected on: Quit",
                          "RegisterButtonsCallback() - Double toggle registration detected on: Sound",
                          "RegisterButtonsCallback() - Double inputfield registration detected on: Name"));
  EXPECT_EQ(ContextOf("Double toggle registration detected on: Sound"), Scene::Find("Sound"));
  // After three wirings there is still one listener. A second one would make a single click act
  // twice.
  EXPECT_EQ(Scene::Find("Play")->GetScript<UI::Button>()->OnClick().ListenerCount(), 1u);

  ASSERT_TRUE(HeadlessUI::Click("Play"));
  Frame();
  EXPECT_THAT(journal, ElementsAre("Main: loaded Main", "Main: button Play"));
}

TEST_F(GenericAppStateTest, AControlHiddenAtLoadIsNotWiredAndIsReportedAtUnload) {
  auto main = AddState("Main");
  Show("Main");
  EXPECT_THAT(Names(main->RegisteredButtons()), ElementsAre("Play", "Quit"));

  ObjectRef hidden;
  // Showing the group after the load makes Secret clickable but does not wire it.
  ASSERT_TRUE(main->FindObject(hidden, "Hidden", true));
  // The click itself succeeds, as the button exists and is active. The state hears nothing,
  // because it never registered a listener on it.
  ASSERT_TRUE(HeadlessUI::Click("Secret"));
  Frame();
  EXPECT_THAT(journal, ElementsAre("Main: loaded Main"));

  // Unloading walks the controls that are active now, so it meets Secret, which was hidden when
  // the lists were made.
  main->UnloadGui();
  EXPECT_THAT(RQTest::Messages("Error"),
              ElementsAre("UnregisterButtonsCallback() - Unregistered button detected on: Secret"));
  // The state has let go of its screen, but the objects live on until a frame has passed, so
  // Secret can still be found here.
  EXPECT_EQ(ContextOf("Unregistered button detected on: Secret"), Scene::Find("Secret"));
  EXPECT_THAT(main->RegisteredButtons(), IsEmpty());
  EXPECT_THAT(main->RegisteredToggles(), IsEmpty());
  EXPECT_THAT(main->RegisteredInputFields(), IsEmpty());
  EXPECT_FALSE(main->Gui());
}

TEST_F(GenericAppStateTest, UnwiringAnUnregisteredScreenNamesEveryKindUnlessTheStateKeepsQuiet) {
  auto main = AddState("Main");
  Show("Main");
  // A second copy of the same template, made without the state. Its controls have the same names
  // but are other objects, so a match by name would wrongly take them for registered.
  const ObjectRef other = RQTools::Singleton<RQTools::AssetManager>::Instance()->InstantiateResource<Platform::GameObject>(
      Value(DEZuri::EResourcePath::UI), "Menu/Main");
  ASSERT_TRUE(other);

  main->UnregisterCallback(other, true);
  EXPECT_THAT(RQTest::Messages("Error"),
              ElementsAre("UnregisterButtonsCallback() - Unregistered button detected on: Play",
                          "UnregisterButtonsCallback() - Unregistered button detected on: Quit",
                          "UnregisterButtonsCallback() - Unregistered toggle detected on: Sound",
                          "UnregisterButtonsCallback() - Unregistered inputfield detected on: Name"));
  // The state's own registrations are untouched.
  EXPECT_THAT(Names(main->RegisteredButtons()), ElementsAre("Play", "Quit"));

  // Quiet: the hidden group's Secret, shown since the load, is unwired without a line.
  main->SetLogUnregisteredObjects(false);
  ObjectRef hidden;
  // Shows the group again so that the unload meets an unregistered control, which would be
  // reported if the state were not set to be quiet.
  ASSERT_TRUE(main->FindObject(hidden, "Hidden", true));
  main->UnloadGui();
  // Still the four lines from the other copy; the quiet unload added none.
  EXPECT_EQ(RQTest::Messages("Error").size(), 4u);
}

// --- Events ----------------------------------------------------------------------------------------------

TEST_F(GenericAppStateTest, ControlEventsReachTheHandlersAndButtonsPlayTheClick) {
  std::vector<std::string> clicks;
  GenericAppState::PlayButtonSound() = [&clicks](const std::string& name) { clicks.push_back(name); };
  AddState("Main");
  Show("Main");

  ASSERT_TRUE(HeadlessUI::Click("Quit"));
  ASSERT_TRUE(HeadlessUI::SetToggle("Sound", true));
  ASSERT_TRUE(HeadlessUI::EndEdit("Name", "Zoe"));
  Frame();
  // The handlers get the control's name together with its new value: on for the toggle and the
  // entered text for the field.
  EXPECT_THAT(journal, ElementsAre("Main: loaded Main", "Main: button Quit", "Main: toggle Sound on",
                                   "Main: field Name 'Zoe'"));
  // Of the three events only the button's plays the click.
  EXPECT_THAT(clicks, ElementsAre("Quit"));
}

TEST_F(GenericAppStateTest, AStateThatAskedToEndIgnoresItsControlsAndPlaysNoClick) {
  std::vector<std::string> clicks;
  GenericAppState::PlayButtonSound() = [&clicks](const std::string& name) { clicks.push_back(name); };
  auto main = AddState("Main");
  Show("Main");

  // No update follows, so the state is still the current one and its screen and listeners are
  // still in place. The request to end is enough to silence it.
  main->EndState();
  ASSERT_TRUE(HeadlessUI::Click("Play"));
  ASSERT_TRUE(HeadlessUI::SetToggle("Sound", true));
  ASSERT_TRUE(HeadlessUI::EndEdit("Name", "Zoe"));
  Frame();
  EXPECT_THAT(journal, ElementsAre("Main: loaded Main"));
  EXPECT_THAT(clicks, IsEmpty());
  // The toggle itself changed: only the state's handlers stay out of it.
  EXPECT_TRUE(Scene::Find("Sound")->GetScript<UI::Toggle>()->IsOn());
}

TEST_F(GenericAppStateTest, AStateThatIsGoneLeavesNoListenerOnTheControls) {
  auto main = AddState("Main");
  Show("Main");
  // Held directly, so that the listeners can be counted after the state is gone.
  const Ref<UI::Button> play = Scene::Find("Play")->GetScript<UI::Button>();
  ASSERT_EQ(play->OnClick().ListenerCount(), 1u);

  // The machine, the fixture's list and the local pointer all share the state. It is destroyed
  // when the last of them lets go, so dropping fewer would leave it alive.
  fsm.reset();
  states.clear();
  main.reset();
  // The screen remains in the scene with its button, so a listener left on it would call into a
  // destroyed state at the next click.
  EXPECT_EQ(play->OnClick().ListenerCount(), 0u);
  ASSERT_TRUE(HeadlessUI::Click("Play"));
  Frame();
  EXPECT_THAT(journal, ElementsAre("Main: loaded Main"));
}

// --- Registrations and the screen's end ------------------------------------------------------------------

TEST_F(GenericAppStateTest, RegistrationsOfHiddenControlsGoWithTheirScreen) {
  auto main = AddState("Main");
  // With Hidden, the covered screen is switched off as a whole, which is the condition this test
  // needs.
  main->SetBackgroundBehaviour(GenericAppState::EBackBehaviour::Hidden);
  AddState("Pause")->loadOnEnter = false;
  Show("Main");
  const Ref<UI::Button> firstPlay = Scene::Find("Play")->GetScript<UI::Button>();

  // Covered, the screen is hidden: unloading it now finds none of its controls.
  Show("Pause", true);
  ASSERT_FALSE(main->Gui()->ActiveInHierarchy());
  main->UnloadGui();
  EXPECT_THAT(main->RegisteredButtons(), IsEmpty());
  EXPECT_THAT(main->RegisteredToggles(), IsEmpty());
  EXPECT_THAT(main->RegisteredInputFields(), IsEmpty());
  // The listeners are removed although no control is active, so the clean-up must go through the
  // state's own lists and not only through the screen.
  EXPECT_EQ(firstPlay->OnClick().ListenerCount(), 0u);
  EXPECT_THAT(RQTest::Messages("Error"), IsEmpty());
  Frame();
  // After the frame the old button is destroyed, and the reference to it tests false instead of
  // dangling.
  EXPECT_FALSE(firstPlay);

  // A new screen is wired afresh and nothing of the old one is left.
  ASSERT_TRUE(main->LoadGui());
  EXPECT_THAT(Names(main->RegisteredButtons()), ElementsAre("Play", "Quit"));
  ASSERT_TRUE(HeadlessUI::Click("Play"));
  Frame();
  // Two loads leave two notes but the click leaves one, so the new Play has a single working
  // listener.
  EXPECT_THAT(journal, ElementsAre("Main: loaded Main", "Main: loaded Main", "Main: button Play"));
}

TEST_F(GenericAppStateTest, AScreenDestroyedByASceneLoadIsForgottenWithItsRegistrations) {
  // An empty scene is enough: loading it destroys the present objects, and with them the screen,
  // behind the state's back.
  Platform::SceneRegistry::Register("Basilique", {});
  auto main = AddState("Main");
  Show("Main");
  const ObjectRef first = main->Gui();

  Scene::Load("Basilique");
  Frame();
  ASSERT_FALSE(first);
  // The state is not told about the loss, so its lists keep their two dead entries until the next
  // load or unload. Names writes "<gone>" for them.
  EXPECT_THAT(Names(main->RegisteredButtons()), ElementsAre("<gone>", "<gone>"));

  // Loading again is no second screen, and the dead registrations are gone.
  ASSERT_TRUE(main->LoadGui());
  EXPECT_THAT(RQTest::Messages("Warning"), IsEmpty());
  // Without clearing the dead entries, this list would hold four, the two gone ones before the new
  // pair.
  EXPECT_THAT(Names(main->RegisteredButtons()), ElementsAre("Play", "Quit"));
  EXPECT_EQ(main->Gui()->Parent()->Name(), "Canvas");

  Scene::Load("Basilique");
  Frame();
  // This time the screen is unloaded after its objects have died. The lists must empty and nothing
  // may be reported, as there is no control left to unwire.
  main->UnloadGui();
  EXPECT_THAT(main->RegisteredButtons(), IsEmpty());
  EXPECT_FALSE(main->Gui());
  EXPECT_THAT(RQTest::Messages("Error"), IsEmpty());
}

}  // namespace
}  // namespace StateTests
