// The game booted as the program boots it, on its own content folder: the scene "Boot" starts the
// application object, which reaches the map menu under "Canvas" while the screen fades from black;
// then the main menu driven by the interface test driver.

#include <gmock/gmock.h>

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "game/app/BootWatch.h"
#include "game/app/BuiltInCreators.h"
#include "game/app/Main.h"
#include "game/camera/CameraController.h"
#include "game/data/EMap.h"
#include "game/data/GameFlowReferences.h"
#include "game/data/MainSave.h"
#include "game/menus/CreditsState.h"
#include "game/menus/GameAppState.h"
#include "game/menus/RateGamePopUp.h"
#include "game/play/GameManager.h"
#include "game/play/GameplayBar.h"
#include "game/play/InteractiveMapSelector.h"
#include "game/play/GameplayBars.h"
#include "game/map/InteractiveObjective.h"
#include "game/map/ProgressionSave.h"
#include "game/sound/EFeedbackSound.h"
#include "game/services/RQAds.h"
#include "game/sound/SoundPlayer.h"
#include "game/states/PlayState.h"
#include "game/ui/BlackFader.h"
#include "game/ui/CreditsUI.h"
#include "platform/content/ContentFolder.h"
#include "platform/headless/HeadlessAnalytics.h"
#include "platform/headless/HeadlessUI.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/ui/EventDispatcher.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/RichText.h"
#include "tests/game/GameSoundSupport.h"
#include "tests/game/GameTestSupport.h"
#include "toolkit/context/manager/ContextManager.h"
#include "toolkit/core/log/RQLog.h"
#include "toolkit/core/managers/Finder.h"
#include "toolkit/core/managers/SingletonConstructor.h"
#include "toolkit/data/assets/AssetManager.h"
#include "toolkit/data/sheet/TBLAsset.h"
#include "toolkit/frame/input/ControllerManager.h"
#include "toolkit/frame/input/Durazad.h"
#include "toolkit/frame/text/Localization.h"
#include "toolkit/frame/ui/UIScriptTypes.h"
#include "toolkit/sound/audio/SoundManager.h"
#include "toolkit/sound/music/MusicManager.h"

namespace RQTest {
namespace {

using Platform::ObjectRef;
using Platform::Scene;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::Not;
using ::testing::StartsWith;

constexpr float c_Frame = 1.0f / 30.0f;
// At 1/30 s a frame this is 10 seconds of game time. Both waiting loops of the fixture use it, so
// a load that gets stuck ends in a failed check and not in an endless loop.
constexpr int c_MapMenuBound = 300;

// Boots the game for the tests and keeps a BootWatch looking at it after each frame, so a test can
// check the states and screens passed through as well as the place reached. Tests step with this
// class's Step, since frames stepped directly on the backend would not be looked at.
class BootTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    // The program's own start-up registrations, before the content is mounted.
    DEZuri::RegisterAll();
    const Platform::ContentFolder::MountReport report = Platform::ContentFolder::Mount(RQ_GAME_CONTENT);
    // A fatal failure here leaves watch null. GoogleTest then skips the test body but still runs
    // TearDown, where resetting a null pointer does nothing.
    ASSERT_EQ(report.Refused, 0);
    // After the fresh-process reset, which drops the machines' listeners.
    watch = std::make_unique<DEZuri::BootWatch>();
  }
  void TearDown() override {
    // The reverse of the set-up order: the watch was made after the base set-up, so it goes before
    // the base tear-down.
    watch.reset();
    GameTest::TearDown();
  }

  // Loads "Boot" and steps frames until the map menu's state is entered, then one frame more.
  void BootToMapMenu() {
    Scene::Load(std::string(Scene::c_BootSceneName));
    // The watch is asked before each step and once more by the assertion below, so a menu reached
    // on the last allowed frame still counts.
    for (int frame = 0; frame < c_MapMenuBound && !watch->MainMenuReached(); ++frame)
      Step();
    ASSERT_TRUE(watch->MainMenuReached()) << "the map menu was not reached";
    Step();
  }
  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) {
      // One frame at a time, because the watch must look between frames. Asking the backend for
      // several frames in one call would give the watch a single look at the end of them.
      Platform::Headless::Step(1, c_Frame);
      watch->Look();
    }
  }

  static std::vector<std::string> CanvasChildren() {
    std::vector<std::string> names;
    const ObjectRef canvas = Scene::Find("Canvas");
    // Without a canvas the list is empty. A check that a screen is present then fails, while a
    // check that one is absent passes.
    if (!canvas) return names;
    for (const ObjectRef& child : canvas->Children())
      names.push_back(child->Name());
    return names;
  }
  // The rich text of the one active object of that name, or "<missing>".
  static std::string TextOf(const std::string& name) {
    const ObjectRef object = Scene::Find(name);
    if (!object) return "<missing>";
    const auto text = object->GetScript<Platform::UI::RichText>();
    // An absent object and an object without rich text give the same marker. Tests read
    // "<missing>" as the sign that a pop-up is not open, besides comparing the text when it is.
    return text ? text->GetText() : std::string("<missing>");
  }
  static void Click(const std::string& name) {
    const auto clicked = Platform::Headless::HeadlessUI::Click(name);
    // A failed assertion leaves only this helper and not the test that called it. Callers go on to
    // their next line unless they look at HasFailure().
    ASSERT_TRUE(clicked) << clicked.Failure;
  }
  // Steps until the scene `name` is loaded (at most 300 frames); whether it was.
  bool StepUntilScene(const std::string& name) {
    for (int frame = 0; frame < c_MapMenuBound && Scene::ActiveSceneName() != name; ++frame)
      Step();
    // The name is compared again instead of trusting the loop's count, so arriving on the very
    // last frame is a success. It returns on the frame the name changes, which is why callers step
    // further frames before they use the scene.
    return Scene::ActiveSceneName() == name;
  }
  // Play on the shown level, into the map, then back to the map menu through the play state.
  void PlayAndBack() {
    Click("PlayButton");
    ASSERT_TRUE(StepUntilScene("Basilique"));
    // Two seconds of game time for the map to settle before its states are asked for.
    Step(60);
    // Two machines are nested here: the application's top state is the game state, and the screens
    // and the play state live in that state's own machine 0.
    auto* game = dynamic_cast<DEZuri::GameAppState*>(DEZuri::Main::TopState());
    ASSERT_NE(game, nullptr);
    // The tutorial map's strip stands over the play state.
    auto play = game->GetGameFsmState<DEZuri::PlayState>(RQTools::Value(DEZuri::EGameState::Play), 0);
    // Asks whether the play state is running and not whether it is on top, since the strip may
    // cover it. Leaving through the state itself also means that the strip need not be closed
    // first.
    ASSERT_TRUE(play && game->GetGameFsm(0)->IsStateRunning(RQTools::Value(DEZuri::EGameState::Play)))
        << "the map is played";
    play->BackToMenu();
    ASSERT_TRUE(StepUntilScene("MapMenu"));
    Step(60);
  }
  // Ends Basilique, selects it on the map menu and answers the reset pop-up with `button`; the map
  // is then loaded, with the analytics record holding only what the answer sent.
  void AnswerTheResetMapPopUp(const std::string& button) {
    BootToMapMenu();
    Step(60);
    // Writes the ended state straight into the progress, so the pop-up can be reached without
    // playing the map through.
    DEZuri::ProgressionSave::EndMap(DEZuri::EMap::Basilique);
    ASSERT_EQ(DEZuri::ProgressionSave::GetMapState(DEZuri::EMap::Basilique), DEZuri::EMapState::EndedOnce);
    // Raising the event stands for choosing the map on the menu. It is answered only while the map
    // menu is the state in front, hence the boot and the settling frames before it.
    DEZuri::InteractiveMapSelector::OnMapSelected().Raise(DEZuri::EMap::Basilique);
    Step(3);
    ASSERT_THAT(watch->Screens(), Contains("ResetMapPopUp"));
    // Cleared between opening the pop-up and answering it: what the boot sent is dropped, and what
    // the answer sends while the map loads is kept for the caller to check.
    Platform::Headless::EngineAnalytics()->Reset();
    Click(button);
    ASSERT_TRUE(StepUntilScene("Basilique"));
    EXPECT_THAT(Platform::Headless::EngineAnalytics()->Calls(), Contains("LevelStart Basilique"));
    EXPECT_THAT(ErrorLines(), IsEmpty());
  }
  // With the rate counter at 2 and the tutorial ended, plays a map twice: the second counted entry
  // raises the counter to 3, the first listed count, and shows the rate pop-up.
  DEZuri::RateGamePopUp* ShowTheRatePopUp() {
    // Written before the boot, which reads it. The RT value of 2 is what MainSave::Rate() still
    // returns after the first entry below.
    PutSave("MainSave", R"({"FileRevision":{"Rev":0,"Value":2},"RT":{"Rev":0,"Value":2}})");
    BootToMapMenu();
    Step(60);
    DEZuri::ProgressionSave::SetTutorialEnded(true);
    PlayAndBack();
    // This function returns a pointer, so the fatal assertion macros, which return nothing, cannot
    // be used in it. It checks for failures left by the helper and hands back null, and callers
    // check HasFailure() in turn before using the pointer.
    if (HasFailure()) return nullptr;
    EXPECT_NE(DEZuri::Main::TopState(), DEZuri::RateGamePopUp::Instance()) << "the first counted entry asks nothing";
    EXPECT_EQ(DEZuri::MainSave::Rate(), 2);
    PlayAndBack();
    if (HasFailure()) return nullptr;
    DEZuri::RateGamePopUp* rate = DEZuri::RateGamePopUp::Instance();
    EXPECT_NE(rate, nullptr);
    EXPECT_EQ(DEZuri::Main::TopState(), rate) << "the rate pop-up is shown";
    if (rate == nullptr || DEZuri::Main::TopState() != rate) ADD_FAILURE() << "no rate pop-up";
    return rate;
  }
  // The game machine's top state, or none.
  static std::shared_ptr<RQTools::FSMState> GameTop() {
    auto* game = dynamic_cast<DEZuri::GameAppState*>(DEZuri::Main::TopState());
    // Gives null when the application's top state is something else, such as a pop-up laid over
    // the game, and also when the game has no machine yet. The cast gives null for both a null and
    // a different state.
    return game != nullptr && game->GetGameFsm(0) != nullptr ? game->GetGameFsm(0)->TopState() : nullptr;
  }
  static std::string GameTopName() {
    const auto top = GameTop();
    return top ? top->Reference().ToString() : std::string("<none>");
  }
  // The first title of the shown credits list, or "<none>".
  static std::string CreditsTitle() {
    const auto credits = std::dynamic_pointer_cast<DEZuri::CreditsState>(GameTop());
    Platform::Ref<DEZuri::CreditsUI> ui;
    // The order of these conditions matters: FindComponent fills ui, and only after it has
    // succeeded may the titles be read. An empty list is caught before the first element is taken.
    if (!credits || !credits->FindComponent(ui, "CreditsUI") || ui->Titles().empty()) return "<none>";
    return ui->Titles()[0]->GetText();
  }
  // Whether the scene's bars do their frame work; false without bars.
  static bool BarsEnabled() {
    const Platform::Ref<DEZuri::GameplayBars> bars = DEZuri::GameplayBars::Instance();
    return bars && bars->Enabled();
  }
  // A player's tap on a map-menu object: the mouse (the input layer's touch off a phone) pressed and
  // released at its screen point, then the bump, the hit and any glide waited out.
  void TapIcon(const ObjectRef& object) {
    const auto camera = DEZuri::CameraController::Camera();
    ASSERT_TRUE(camera && object);
    // Projected anew at each tap, because the glide started by an earlier tap may have moved the
    // camera and with it the icon's place on the screen.
    const Platform::Vector3 at = camera->WorldToScreenPoint(object->WorldPosition());
    Platform::Headless::SetMousePosition({at.x, at.y});
    Platform::Headless::PressMouseButton(0);
    // A frame runs between press and release so that the game sees the button held once. With both
    // in the same frame there would be no held state to see.
    Step();
    Platform::Headless::ReleaseMouseButton(0);
    Step(60);
  }
  std::size_t EnteredCount() const { return watch->Entered().size(); }
  // Used in pairs with EnteredCount: take the count before an action and pass it here afterwards
  // to get only the states entered since. The count must not exceed the present number of entries,
  // or the range would start past its end.
  std::vector<std::string> EnteredSince(std::size_t count) const {
    return {watch->Entered().begin() + static_cast<std::ptrdiff_t>(count), watch->Entered().end()};
  }
  static std::vector<std::string> ErrorLines() {
    std::vector<std::string> lines;
    // Keeps the Error level alone, so warnings do not fail the tests that end by expecting this
    // list to be empty.
    for (const auto& entry : Platform::Headless::ConsoleEntries())
      if (entry.Level == Platform::ELogLevel::Error) lines.push_back(entry.Text);
    return lines;
  }

  std::unique_ptr<DEZuri::BootWatch> watch;
};

TEST_F(BootTest, BootTakesTheSavedLanguageAndTheLogDefaultsAndReportsTheRevisionAndMarket) {
  // The system language differs from the saved one on purpose. If both were French, the check
  // below could not tell which of them the boot had taken.
  Platform::Headless::SetSystemLanguage(Platform::ESystemLanguage::English);
  PutSave("MainSave", R"({"FileRevision":{"Rev":0,"Value":2},"LN":{"Rev":0,"Value":"French"}})");
  BootToMapMenu();

  EXPECT_EQ(RQTools::Localization::GetLanguage(), "French");
  // The trailing space belongs to the expected name, as the comparison is exact.
  EXPECT_EQ(RQTools::RQLog::ProjectName(), "DEZuri ");
  for (const char* on : {"Error", "Errors", "Warning", "Warnings", "FSMDump", "Game", "Save"})
    EXPECT_TRUE(RQTools::RQLog::IsLogTypeEnabled(on)) << on;
  EXPECT_FALSE(RQTools::RQLog::IsLogTypeEnabled("Debug"));

  const ObjectRef core = Scene::Find("CoreSystems");
  ASSERT_TRUE(core);
  std::vector<std::string> managers;
  for (const ObjectRef& child : core->Children())
    managers.push_back(child->Name());
  EXPECT_THAT(managers, Contains("ContextManager"));

  const auto& sent = Platform::Headless::EngineAnalytics()->Calls();
  // Only the start is compared, because the revision itself is not fixed by the test. The market
  // is expected in full.
  EXPECT_THAT(sent, Contains(StartsWith("Custom Revision Revision=")));
  EXPECT_THAT(sent, Contains("Custom Market Market=Default"));
  EXPECT_THAT(ErrorLines(), IsEmpty());
}

TEST_F(BootTest, BootGoesThroughLoadingToTheMapMenuUnderTheCanvasFadingFromBlack) {
  BootToMapMenu();

  // An exact list in order: a further state entered on the way, or the same three in another
  // order, fails the test.
  EXPECT_THAT(watch->Entered(), ElementsAre("Application/GameAppState - EAppState.Game",
                                           "Game/LoadingState - EGameState.Loading",
                                           "Game/MainMenuState - EAppState.MainMenu"));
  EXPECT_EQ(Scene::ActiveSceneName(), "MapMenu");
  EXPECT_THAT(CanvasChildren(), Contains("MainMenu"));
  ASSERT_TRUE(DEZuri::BlackFader::Fader());
  EXPECT_TRUE(DEZuri::BlackFader::Fader()->ActiveSelf()) << "the map menu's first frame is still black";
  // Out is the direction in which the black goes away: the fader is active now and is expected to
  // be inactive once the frames below have run.
  EXPECT_EQ(DEZuri::BlackFader::Fade(), DEZuri::BlackFader::EFade::Out);

  // Three seconds, after which the fade is expected to have ended and hidden its object.
  Step(90);
  EXPECT_FALSE(DEZuri::BlackFader::IsFading());
  EXPECT_FALSE(DEZuri::BlackFader::Fader()->ActiveSelf()) << "the fade from black hides the fader";
  EXPECT_THAT(ErrorLines(), IsEmpty());
}

TEST_F(BootTest, PlayOnTheFirstLevelOfTheCarouselLoadsBasilique) {
  BootToMapMenu();
  Step(60);
  Click("PlayButton");
  EXPECT_TRUE(StepUntilScene("Basilique")) << Scene::ActiveSceneName();
  EXPECT_THAT(ErrorLines(), IsEmpty());
}

TEST_F(BootTest, ALockedMapShowsBothCountsAndPlaysTheLockedSoundAndCloseStartsNothing) {
  BootToMapMenu();
  Step(60);
  // One condition is met and the other is not: 10 of 10 characters, 2 of 6 gestures. So the map
  // stays locked, and the two texts show both colours, green with the count equal to the need and
  // red below it.
  DEZuri::ProgressionSave::SetUnlockedObjectiveCount(10);
  DEZuri::ProgressionSave::SetUnlockedEcoCount(2);
  Platform::Headless::KeepFrameRecords(true);
  // Drops what was heard during the boot, so that the last sound checked below can only come from
  // choosing the locked map.
  RQTest::ClearSounds();
  DEZuri::InteractiveMapSelector::OnMapSelected().Raise(DEZuri::EMap::MistralStreet);
  Step(3);
  ASSERT_THAT(RQTest::HeardSounds(false), Not(IsEmpty()));
  EXPECT_EQ(RQTest::HeardSounds(false).back(), "LockedMap");
  EXPECT_EQ(TextOf("CharactersText"), "<color=green>10</color> / 10");
  EXPECT_EQ(TextOf("GesturesText"), "<color=red>2</color> / 6");

  // Counted while the pop-up is open, so the slice taken later holds only what closing it caused.
  // An empty slice means that Close led to no new state.
  const std::size_t entered = EnteredCount();
  Click("CloseButton");
  Step(60);
  EXPECT_THAT(EnteredSince(entered), IsEmpty());
  EXPECT_EQ(Scene::ActiveSceneName(), "MapMenu");
  EXPECT_EQ(TextOf("CharactersText"), "<missing>");
  EXPECT_THAT(ErrorLines(), IsEmpty());
}

TEST_F(BootTest, IntoTheMapAndBackToTheMapMenu) {
  BootToMapMenu();
  Step(60);
  // The boot has already entered the main menu state once. Without this mark the second check
  // below would be met by that first entry, even if the way back never reached the menu.
  const std::size_t entered = EnteredCount();
  PlayAndBack();
  if (HasFailure()) return;
  EXPECT_THAT(EnteredSince(entered), Contains("Game/PlayState - EGameState.Play"));
  EXPECT_THAT(EnteredSince(entered), Contains("Game/MainMenuState - EAppState.MainMenu"));
  EXPECT_THAT(CanvasChildren(), Contains("MainMenu"));
  EXPECT_THAT(ErrorLines(), IsEmpty());
}

TEST_F(BootTest, AnEndedMapAsksTheResetMapPopUp) {
  BootToMapMenu();
  Step(60);
  // The pop-up depends on this: with the map ended, choosing it brings up the question instead of
  // loading it straight away.
  DEZuri::ProgressionSave::EndMap(DEZuri::EMap::Basilique);
  DEZuri::InteractiveMapSelector::OnMapSelected().Raise(DEZuri::EMap::Basilique);
  Step(3);
  EXPECT_THAT(watch->Screens(), Contains("ResetMapPopUp"));
  // Close differs from both answers of the pop-up: validating and cancelling each load the map,
  // while this leaves the menu where it was.
  Click("CloseButton");
  Step(60);
  EXPECT_EQ(Scene::ActiveSceneName(), "MapMenu") << "Close stays on the map menu";
  EXPECT_THAT(ErrorLines(), IsEmpty());
}

TEST_F(BootTest, AnEndedMapsIconTappedTwiceAsksTheResetMapPopUp) {
  BootToMapMenu();
  Step(60);
  DEZuri::ProgressionSave::EndMap(DEZuri::EMap::Basilique);
  const ObjectRef icon = Scene::Find("MapIcon_Basilique");
  ASSERT_TRUE(icon) << "the tutorial's icon shows before the tutorial ends";
  // The search finds active objects, so this shows that the later map's icon is hidden until the
  // tutorial is over.
  EXPECT_FALSE(Scene::Find("MapIcon_Calanques"));
  TapIcon(icon);
  EXPECT_THAT(watch->Screens(), Not(Contains("ResetMapPopUp"))) << "the first tap selects";
  // Checked between the two taps: the first must have moved the selection to this very icon, as
  // the second one counts as choosing the map only on the selected icon.
  EXPECT_EQ(DEZuri::InteractiveMapSelector::SelectedMap()->GameObject(), icon);
  TapIcon(icon);
  EXPECT_THAT(watch->Screens(), Contains("ResetMapPopUp"));
  Click("CloseButton");
  Step(60);
  EXPECT_EQ(Scene::ActiveSceneName(), "MapMenu");
  EXPECT_THAT(ErrorLines(), IsEmpty());
}

TEST_F(BootTest, ALockedMapsIconTappedTwiceShowsTheLockedMapPopUp) {
  BootToMapMenu();
  Step(60);
  DEZuri::ProgressionSave::SetTutorialEnded(true);
  DEZuri::GameManager::ReloadScene();  // the icons shown after the tutorial
  Step(30);
  EXPECT_FALSE(Scene::Find("MapIcon_Basilique"));
  const ObjectRef icon = Scene::Find("MapIcon_VieuxPort");
  ASSERT_TRUE(icon);
  TapIcon(icon);
  // The first tap has only selected the icon, so no count is shown yet. The same text is read
  // again after the second tap, when the pop-up is open.
  EXPECT_EQ(TextOf("CharactersText"), "<missing>");
  TapIcon(icon);
  // Nothing has been found in this run, so the count is 0 of the 2 needed and shown in red.
  EXPECT_EQ(TextOf("CharactersText"), "<color=red>0</color> / 2");
  Click("CloseButton");
  Step(60);
  EXPECT_EQ(Scene::ActiveSceneName(), "MapMenu");
  EXPECT_THAT(ErrorLines(), IsEmpty());
}

TEST_F(BootTest, TheMapMenusBarListsTheShippedIconsAndALockedEntryClickedTwiceShowsTheLockedMapPopUp) {
  BootToMapMenu();
  Step(60);
  DEZuri::ProgressionSave::SetTutorialEnded(true);
  DEZuri::GameManager::ReloadScene();
  Step(30);
  const auto bars = DEZuri::GameplayBars::Instance();
  ASSERT_TRUE(bars && bars->CurrentBar());
  const ObjectRef maps = RQTools::Finder::FindTransform(bars->CurrentBar()->Root(), "Maps");
  ASSERT_TRUE(maps);
  std::vector<std::string> entries;
  for (const ObjectRef& child : maps->Children()) entries.push_back(child->Name());
  std::vector<std::string> icons;
  // Selectors that are not icons are passed over, because the bar lists one entry per icon. Both
  // lists are compared as vectors, so order and number must match as well as the names.
  for (const auto& selector : DEZuri::InteractiveMapSelector::GetSortedMaps())
    if (selector->IsIcon()) icons.push_back(RQTools::EnumName(selector->Map()));
  EXPECT_FALSE(icons.empty());
  EXPECT_EQ(entries, icons) << "an entry per icon, in level-design order";

  const ObjectRef entry = RQTools::Finder::FindTransform(maps, "VieuxPort");
  ASSERT_TRUE(entry);
  const ObjectRef sprite = RQTools::Finder::FindTransform(entry, "Sprite");
  ASSERT_TRUE(sprite);
  // Looked up inside its own entry and pressed on the component directly. Clicking by name would
  // not say which entry's sprite is meant.
  sprite->GetScript<Platform::UI::Button>()->Press();
  Step(60);
  // The first press selects the map and shows the lock on its entry, with no pop-up yet. The
  // second press, on the entry now selected, opens the pop-up.
  EXPECT_EQ(DEZuri::InteractiveMapSelector::SelectedMap()->Map(), DEZuri::EMap::VieuxPort);
  EXPECT_FALSE(RQTools::Finder::FindTransform(entry, "Play")->ActiveSelf()) << "locked";
  EXPECT_TRUE(RQTools::Finder::FindTransform(entry, "Locked")->ActiveSelf());
  EXPECT_EQ(TextOf("CharactersText"), "<missing>");
  sprite->GetScript<Platform::UI::Button>()->Press();
  Step(3);
  EXPECT_EQ(TextOf("CharactersText"), "<color=red>0</color> / 2");
  Click("CloseButton");
  Step(60);
  EXPECT_EQ(Scene::ActiveSceneName(), "MapMenu");
  EXPECT_THAT(ErrorLines(), IsEmpty());
}

// Validate and Cancel both lead into the map, so the loaded scene does not tell them apart. The
// saved map state does, Replay here against EndedOnce for Cancel, and so does the start event sent
// to the analytics.
TEST_F(BootTest, TheResetMapPopUpsValidateReplaysTheEndedMapReset) {
  AnswerTheResetMapPopUp("ValidateButton");
  if (HasFailure()) return;
  EXPECT_EQ(DEZuri::ProgressionSave::GetMapState(DEZuri::EMap::Basilique), DEZuri::EMapState::Replay);
  EXPECT_THAT(Platform::Headless::EngineAnalytics()->Calls(), Contains("Custom Start_Replay"));
}

TEST_F(BootTest, TheResetMapPopUpsCancelPlaysTheEndedMapWithItsProgressKept) {
  // The helper ends the map first, so the state is EndedOnce before the answer. Finding it
  // unchanged afterwards shows that cancelling reset nothing.
  AnswerTheResetMapPopUp("CancelButton");
  if (HasFailure()) return;
  EXPECT_EQ(DEZuri::ProgressionSave::GetMapState(DEZuri::EMap::Basilique), DEZuri::EMapState::EndedOnce);
  EXPECT_THAT(Platform::Headless::EngineAnalytics()->Calls(), Contains("Custom Start_EndedOnce"));
}

TEST_F(BootTest, TheSecondCountedEntryOnAListedCountOpensTheRatePopUpWithFourStarsLit) {
  DEZuri::RateGamePopUp* rate = ShowTheRatePopUp();
  if (HasFailure()) return;
  // Stars are numbered from 0, so the value is one less than the number lit: 3 means four stars,
  // and clicking "Star1" gives 1, which is two stars.
  EXPECT_EQ(rate->Star(), 3) << "four stars lit";
  Click("Star1");
  Step(2);
  EXPECT_EQ(rate->Star(), 1) << "two stars lit";
  EXPECT_THAT(ErrorLines(), IsEmpty());
}

TEST_F(BootTest, ThreeStarsUnderTheStoreThresholdThankThePlayerAndKeepTheCounter) {
  DEZuri::RateGamePopUp* rate = ShowTheRatePopUp();
  if (HasFailure()) return;
  // Index 2 is three stars, one fewer than the four lit at the start. That is enough to change the
  // outcome: an information pop-up and no page opened.
  Click("Star2");
  Step(2);
  ASSERT_EQ(rate->Star(), 2);
  Click("ValidateButton");
  Step(3);
  EXPECT_THAT(watch->Screens(), Contains("InfoPopUp"));
  EXPECT_THAT(Platform::Headless::OpenedURLs(), IsEmpty());
  // The counter had gone from 2 to 3 when the prompt was shown, and the answer leaves it there.
  EXPECT_EQ(DEZuri::MainSave::Rate(), 3) << "the counter is kept";
  EXPECT_THAT(ErrorLines(), IsEmpty());
}

TEST_F(BootTest, FourStarsOpenTheStorePageAndTheRatePromptNeverComesBack) {
  // The returned pop-up is not needed here: four stars are lit from the start, so validating at
  // once gives the rating under test.
  ShowTheRatePopUp();
  if (HasFailure()) return;
  Click("ValidateButton");
  Step(3);
  EXPECT_THAT(Platform::Headless::OpenedURLs(), ElementsAre(StartsWith("market://details?id=")));
  // The counter leaves the run of counts for -1, whereas the lower rating keeps it at 3.
  EXPECT_EQ(DEZuri::MainSave::Rate(), -1);
  EXPECT_THAT(ErrorLines(), IsEmpty());
}

TEST_F(BootTest, SettingsOverTheMapMenuOpenTheCreditsWhoseCloseGivesAFreshSettingsScreenThenTheMapMenu) {
  BootToMapMenu();
  Step(60);
  DEZuri::GameplayBar::OnSettingsButton().Raise();
  Step(3);
  ASSERT_EQ(GameTopName(), "Settings");
  EXPECT_FALSE(BarsEnabled());
  // Held on to so that its end can be seen. The reference turns false once its object is
  // destroyed, which is how the test later tells a fresh settings screen from the old one shown
  // again.
  const ObjectRef firstSettings = std::dynamic_pointer_cast<DEZuri::GenericAppState>(GameTop())->Gui();

  Click("CreditsButton");
  Step(3);
  ASSERT_EQ(GameTopName(), "Credits");
  EXPECT_THAT(CanvasChildren(), Contains("Credits"));
  EXPECT_EQ(CreditsTitle(), RQTools::Localization::GetLocalizedText("Credits_Studio")) << "the general list";
  Step(30);
  const auto credits = std::dynamic_pointer_cast<DEZuri::CreditsState>(GameTop());
  ASSERT_TRUE(credits && credits->Content() && credits->AutoScroll());
  EXPECT_TRUE(credits->AutoScroll()->IsRunning()) << "the list scrolls by itself";
  // The scroll time follows the height of the list, so the speed is the same for short and long
  // lists: a height of 1000 gives 14.
  EXPECT_FLOAT_EQ(credits->AutoScroll()->Time(), credits->Content()->SizeDelta().y * 0.014f);
  // Needed beside the check above, which a list of height 0 would also pass, as both sides would
  // be 0.
  EXPECT_GT(credits->Content()->SizeDelta().y, 0.0f) << "the layout sized the list";

  Click("CloseButton");
  Step(3);
  ASSERT_EQ(GameTopName(), "Settings");
  const ObjectRef secondSettings = std::dynamic_pointer_cast<DEZuri::GenericAppState>(GameTop())->Gui();
  EXPECT_TRUE(secondSettings);
  EXPECT_FALSE(firstSettings) << "the first settings screen is gone";

  Click("CloseButton");
  Step(3);
  EXPECT_EQ(GameTopName(), "MainMenu");
  EXPECT_TRUE(BarsEnabled());
  EXPECT_THAT(CanvasChildren(), ::testing::Not(Contains("Settings")));
  EXPECT_THAT(ErrorLines(), IsEmpty());
}

// The map menu's start glide (0.4 of the zoom range in 1.5 s, from the sheet) runs on the scene's real
// camera; the settings over the menu freeze it where it is, and closing them lets it end.
// The bars stay on top of the screens, so a player can touch them while a screen covers the map menu:
// those touches do nothing until the map menu is in front again.
TEST_F(BootTest, WhileTheSettingsCoverTheMapMenuItsBarStartsNoMapAndOpensNoSecondSettings) {
  BootToMapMenu();
  Step(60);
  DEZuri::GameplayBar::OnSettingsButton().Raise();
  Step(3);
  ASSERT_EQ(GameTopName(), "Settings");
  const std::size_t entered = EnteredCount();

  // Both events are raised with the settings in front, the two things the bar could start from
  // there. The frames that follow give a late reaction time to show before the entered states are
  // checked.
  DEZuri::GameplayBar::OnSettingsButton().Raise();
  DEZuri::InteractiveMapSelector::OnMapSelected().Raise(DEZuri::EMap::Basilique);
  Step(60);
  EXPECT_EQ(GameTopName(), "Settings");
  EXPECT_THAT(EnteredSince(entered), IsEmpty());
  EXPECT_EQ(Scene::ActiveSceneName(), "MapMenu");
  EXPECT_THAT(ErrorLines(), IsEmpty());

  Click("CloseButton");
  Step(3);
  ASSERT_EQ(GameTopName(), "MainMenu");
  // The same event as before, now with the menu in front. Its success shows that the earlier one
  // was ignored because of the covering screen and not because the map could not be started.
  DEZuri::InteractiveMapSelector::OnMapSelected().Raise(DEZuri::EMap::Basilique);
  EXPECT_TRUE(StepUntilScene("Basilique")) << "in front again, the map menu starts the map";
}

TEST_F(BootTest, TheMapMenuStartGlideRunsOnItsCameraAndTheSettingsFreezeIt) {
  // No settling frames follow the boot here, because the glide has to be still under way for the
  // checks below.
  BootToMapMenu();
  ASSERT_TRUE(DEZuri::CameraController::Instance());
  EXPECT_TRUE(DEZuri::CameraController::Camera()->Orthographic());
  EXPECT_TRUE(DEZuri::CameraController::IsMoving());
  EXPECT_TRUE(DEZuri::CameraController::MoveIsStoppable());
  // Six frames are 0.2 s, so the glide has begun but is far from its end when the settings open.
  Step(6);
  DEZuri::GameplayBar::OnSettingsButton().Raise();
  Step(3);
  ASSERT_EQ(GameTopName(), "Settings");
  const float size = DEZuri::CameraController::Camera()->OrthographicSize();
  Step(30);
  EXPECT_TRUE(DEZuri::CameraController::IsMoving()) << "paused, not ended";
  // Compared exactly and not within a tolerance: a paused glide must not change the size at all
  // over the second that passed.
  EXPECT_EQ(DEZuri::CameraController::Camera()->OrthographicSize(), size) << "frozen";

  Click("CloseButton");
  Step(3);
  ASSERT_EQ(GameTopName(), "MainMenu");
  // 45 frames are 1.5 s, the length of the whole glide, so what was left of it when it was paused
  // fits in.
  Step(45);
  EXPECT_FALSE(DEZuri::CameraController::IsMoving()) << "the glide went on and ended";
  const auto controller = DEZuri::CameraController::Instance();
  // The expected size lies 0.4 of the way from the lower to the upper bound: a range of 2 to 7
  // would give 2 + 0.4 * 5 = 4.
  EXPECT_NEAR(DEZuri::CameraController::Camera()->OrthographicSize(),
              controller->OrthoSize().x + 0.4f * (controller->OrthoSize().y - controller->OrthoSize().x), 1e-4f);
  EXPECT_THAT(ErrorLines(), IsEmpty());
}

// The shipped credits' links answer a click through input and the interface dispatcher, as a player's
// would: the mail link opens a new mail, the web link the page (the lines are raycast targets, so the
// click reaches their link handler, not the scroll view under them).
TEST_F(BootTest, TheShippedCreditsMailAndWebLinksOpenWhenClicked) {
  BootToMapMenu();
  Step(60);
  DEZuri::GameplayBar::OnSettingsButton().Raise();
  Step(3);
  Click("CreditsButton");
  Step(3);
  ASSERT_EQ(GameTopName(), "Credits");
  struct Case {
    std::string link;
    std::string opened;
  };
  const std::vector<Case> cases = {
      {"mailto:hello@brightquarter.example",
       "mailto:hello@brightquarter.example?subject=Bright%20Quarter&body="},
      {"https://brightquarter.example", "https://brightquarter.example"},
  };
  for (const auto& [link, opened] : cases) {
    SCOPED_TRACE(link);
    // The record of opened pages grows over both cases, so the size before the click is noted. One
    // more entry afterwards means that the click opened exactly one page, and the last entry is
    // the one to compare.
    const std::size_t before = Platform::Headless::OpenedURLs().size();
    const auto clicked = Platform::Headless::HeadlessUI::ClickLink(link);
    ASSERT_TRUE(clicked) << clicked.Failure;
    // The click is delivered when the frame runs, so the record is read only after this step.
    Step();
    const std::vector<std::string> urls = Platform::Headless::OpenedURLs();
    ASSERT_EQ(urls.size(), before + 1) << "the click opened nothing";
    EXPECT_EQ(urls.back(), opened);
  }
  EXPECT_EQ(GameTopName(), "Credits");
  EXPECT_THAT(ErrorLines(), IsEmpty());
}

TEST_F(BootTest, TheInformationScreenInAMapShowsTheCheatingPopUpAndThePartnersAndComesBack) {
  BootToMapMenu();
  Step(60);
  Click("PlayButton");
  ASSERT_TRUE(StepUntilScene("Basilique"));
  Step(60);
  auto* game = dynamic_cast<DEZuri::GameAppState*>(DEZuri::Main::TopState());
  ASSERT_NE(game, nullptr);
  // The tutorial map opens its strip over the play state: paged to its end and closed.
  ASSERT_EQ(GameTopName(), "Tutorial");
  // The number of pages is not assumed. The loop goes on while the button is found active, with a
  // frame after each click so that the page has changed before it is looked for again.
  while (Scene::Find("Next") && Scene::Find("Next")->ActiveInHierarchy()) {
    Click("Next");
    Step();
  }
  Click("Ok");
  Step(3);
  ASSERT_EQ(GameTopName(), "Play");
  // Pushed onto the stack, so the play state stays beneath the information screen. That is why
  // closing the screen at the end of the test comes back to Play without loading anything.
  game->GetGameFsm(0)->SetState(RQTools::Value(DEZuri::EGameState::Info), RQTools::FSM::EQueue::Push,
                                RQTools::FSM::EStack::Push);
  Step(3);
  ASSERT_EQ(GameTopName(), "Info");

  Click("CheatingButton");
  Step(3);
  EXPECT_THAT(watch->Screens(), Contains("CheatingIsNotPlayingPopUp"));
  EXPECT_EQ(TextOf("PopUpText"), RQTools::Localization::GetLocalizedText("CheatingIsNotPlaying"));
  Click("ValidateButton");
  Step(3);
  EXPECT_EQ(TextOf("PopUpText"), "<missing>");
  EXPECT_EQ(GameTopName(), "Info");

  // Emptied just before the click, so the event found below comes from opening the partners and
  // not from earlier in the run.
  Platform::Headless::EngineAnalytics()->Reset();
  Click("PartnersButton");
  Step(3);
  ASSERT_EQ(GameTopName(), "Credits");
  EXPECT_EQ(CreditsTitle(), RQTools::Localization::GetLocalizedText("Credits_Partners")) << "the partners list";
  EXPECT_THAT(Platform::Headless::EngineAnalytics()->Calls(), Contains("Custom Partners PopUp=CreditsPartners"));
  // Over the map the credits open on the black screen and fade it out in 0.5 s; till then the fader
  // takes every click.
  Step(15);
  // 3 + 15 frames have been stepped since the click, 0.6 s, which is past the 0.5 s fade. The
  // assertion stops the test here if the fader could still take the click meant for the link.
  ASSERT_FALSE(DEZuri::BlackFader::IsFading());
  const auto clicked = Platform::Headless::HeadlessUI::ClickLink("https://recycling.example");
  ASSERT_TRUE(clicked) << clicked.Failure;
  Step();
  EXPECT_THAT(Platform::Headless::OpenedURLs(), Contains("https://recycling.example"))
      << "the partners' link opens";
  Click("CloseButton");
  Step(3);
  ASSERT_EQ(GameTopName(), "Info") << "closing the partners brings the information screen back";
  Click("CloseButton");
  Step(3);
  EXPECT_EQ(GameTopName(), "Play");
  EXPECT_THAT(ErrorLines(), IsEmpty());
}


// A video network of the test's own, first in the front's list: started and loaded, it answers each
// request with the result the test sets.
class AnsweringWrapper : public DEZuri::RQAds_Base {
 public:
  RQ_DYNAMIC_TYPE_NAME(RQTest, AnsweringWrapper)
  AnsweringWrapper() {
    // Both flags are set by hand because there is no real network to start or video to load. They
    // make the wrapper count as ready from the moment it is built.
    m_Initialized = true;
    m_RewardedLoaded = true;
  }
  std::string GetNetworkId() const override { return "Answering"; }
  DEZuri::EAdResult m_Answer = DEZuri::EAdResult::Finished;
  // Counts the requests that reached this wrapper, so that a test can tell its answer from one
  // given by another network or by the front itself.
  int m_Shows = 0;

 protected:
  // Answers before returning, so no frames are needed for a video to play. The loaded flag is set
  // again after the base's own start, so the wrapper stays ready whatever that start did to it.
  void StartAd(bool rewarded) override {
    RQAds_Base::StartAd(rewarded);
    ++m_Shows;
    m_RewardedLoaded = true;
    OnEndAd(m_Answer);
  }
  // Declaring this overload would hide the base's others of the same name. The using-declaration
  // below brings them back, and StartAd relies on it for its call with a single argument.
  void OnEndAd(DEZuri::EAdResult, bool) override {}
  using RQAds_Base::OnEndAd;
};

class BarPopUpsTest : public BootTest {
 protected:
  // Boots into the tutorial map and opens the priest's clue from its entry.
  void OpenThePriestsClue() {
    BootToMapMenu();
    Step(60);
    Click("PlayButton");
    ASSERT_TRUE(StepUntilScene("Basilique"));
    Step(60);
    ASSERT_TRUE(DEZuri::GameplayBars::Instance());
    const ObjectRef priest = Scene::Find("Objective_Priest");
    ASSERT_TRUE(priest);
    const ObjectRef entry = Bars().EntryOf(*priest->GetScript<DEZuri::InteractiveObjective>());
    ASSERT_TRUE(entry);
    // The entry belongs to the objective handed to the bars, so its sprite is reached through that
    // entry. Pressing it opens the clue at index 0, the starting point for the tests built on this
    // helper.
    entry->FindChild("Sprite")->GetScript<Platform::UI::Button>()->Press();
    ASSERT_TRUE(Bar().IsClueActive());
  }
  // These two look up the present bars at each call and dereference them without a check. They
  // need a scene whose bars exist, which the helper above asserts for the instance.
  static DEZuri::GameplayBars& Bars() { return *DEZuri::GameplayBars::Instance(); }
  static DEZuri::GameplayBar& Bar() { return *Bars().CurrentBar(); }
  static bool Shows(DEZuri::GameplayBar::ENextButton button) {
    const auto& b = Bar().NextButton(button);
    // False both for a button the bar does not have and for one that is hidden, by itself or by a
    // parent.
    return b && b->GameObject()->ActiveInHierarchy();
  }
};

TEST_F(BarPopUpsTest, InTheTutorialTheSolutionStepIsFreeAndItsFirstUseShowsTheCheatingPopUp) {
  using ENext = DEZuri::GameplayBar::ENextButton;
  OpenThePriestsClue();
  // Two presses take the clue index from 0 to 2, the last step before the solution.
  Bar().NextButton(ENext::UnlockClue)->Press();
  Bar().NextButton(ENext::UnlockClue)->Press();
  ASSERT_EQ(Bar().ClueIdx(), 2);
  EXPECT_TRUE(Shows(ENext::UnlockSolution)) << "no advertisement in the tutorial";
  Bar().NextButton(ENext::UnlockSolution)->Press();
  Step(3);
  EXPECT_THAT(watch->Screens(), Contains("CheatingIsNotPlayingPopUp"));
  EXPECT_EQ(TextOf("PopUpText"), RQTools::Localization::GetLocalizedText("CheatingIsNotPlaying"));
  // The press has only opened the pop-up, so the index is still 2. Validating moves it to 3, and
  // the magnifying glass then takes its turn among the buttons.
  EXPECT_EQ(Bar().ClueIdx(), 2) << "granted on validation";
  Click("ValidateButton");
  Step(3);
  EXPECT_EQ(Bar().ClueIdx(), 3);
  EXPECT_TRUE(Shows(ENext::MagnifyingGlass));
  EXPECT_THAT(ErrorLines(), IsEmpty());
}

// One answer of the video network and what the player is told for it.
struct AdAnswerCase {
  DEZuri::EAdResult result;
  const char* text;  // the info pop-up's text id; empty: the next clue
};

// Takes the parameter through the interface class, since the fixture already has a base derived
// from the plain test class.
class BarAdAnswerTest : public BarPopUpsTest, public ::testing::WithParamInterface<AdAnswerCase> {};

TEST_P(BarAdAnswerTest, TheVideosAnswerGrantsTheClueOrTellsWhy) {
  const AdAnswerCase& c = GetParam();
  auto wrapper = std::make_shared<AnsweringWrapper>();
  wrapper->m_Answer = c.result;
  DEZuri::RQAds::AddWrapper(wrapper);  // first: the application's own comes after
  OpenThePriestsClue();
  // The connection is present in every case, the one for no internet included. That result comes
  // from the wrapper's answer and not from the device's state, which the count of one show below
  // confirms.
  Platform::Headless::SetInternetReachability(Platform::ENetworkReachability::ReachableViaLocalAreaNetwork);
  Platform::Headless::EngineAnalytics()->Reset();
  RQTest::ClearSounds();
  // Calls the bar's handler directly, without looking for a button, as the tutorial's bar lets the
  // player go on without a video.
  Bar().OnWatchAdUIButton();
  Step(3);
  EXPECT_THAT(watch->Screens(), Contains("WatchAdPopUpClue"));
  EXPECT_EQ(TextOf("PopUpText"), RQTools::Localization::GetLocalizedText("WatchAdToUnlockClue"));
  Click("ValidateButton");
  Step(3);
  EXPECT_EQ(wrapper->m_Shows, 1);
  const std::vector<std::string> calls = Platform::Headless::EngineAnalytics()->Calls();
  EXPECT_THAT(calls, Contains("Custom WatchAd Basilique=Objective_Priest"));
  EXPECT_THAT(calls, Contains("Custom WatchAd Total=Basilique_Objective_Priest"));
  // The clue index separates the outcomes: it moves from 0 to 1 when the clue is granted and stays
  // at 0 otherwise. In the second case the player also gets an information pop-up and another
  // sound, and the result's name goes into the analytics.
  if (std::string(c.text).empty()) {
    EXPECT_EQ(Bar().ClueIdx(), 1);
    EXPECT_THAT(RQTest::HeardSounds(false), Contains(::testing::HasSubstr("ClueGranted")));
  } else {
    EXPECT_EQ(Bar().ClueIdx(), 0) << "the clue stays";
    EXPECT_THAT(watch->Screens(), Contains("HarlowInfoPopUp"));
    EXPECT_EQ(TextOf("PopUpText"), RQTools::Localization::GetLocalizedText(c.text));
    EXPECT_THAT(RQTest::HeardSounds(false), Contains(::testing::HasSubstr("ClueFailed")));
    EXPECT_THAT(calls, Contains("Custom WatchAd " + RQTools::EnumName(c.result) + "=Basilique_Objective_Priest"));
  }
}

// The name of the result becomes the name of the case. GoogleTest accepts only letters, digits and
// underscores there and needs the names to differ, which these four do.
INSTANTIATE_TEST_SUITE_P(Results, BarAdAnswerTest,
                         ::testing::Values(AdAnswerCase{DEZuri::EAdResult::Finished, ""},
                                           AdAnswerCase{DEZuri::EAdResult::Failed_NoInternet, "ClueAdFails_NoInternet"},
                                           AdAnswerCase{DEZuri::EAdResult::Skipped, "CompleteTheAd"},
                                           AdAnswerCase{DEZuri::EAdResult::Failed, "ClueAdFails_Other"}),
                         [](const auto& param) { return RQTools::EnumName(param.param.result); });

TEST_F(BarPopUpsTest, CancellingTheVideoPopUpKeepsTheClueAndReportsIt) {
  OpenThePriestsClue();
  Platform::Headless::EngineAnalytics()->Reset();
  Bar().OnWatchAdUIButton();
  Step(3);
  Click("CancelButton");
  Step(3);
  // Still the clue the helper opened: cancelling grants nothing, and the only trace checked is the
  // event that reports it.
  EXPECT_EQ(Bar().ClueIdx(), 0);
  EXPECT_THAT(Platform::Headless::EngineAnalytics()->Calls(), Contains("Custom WatchAd Canceled=Basilique_Objective_Priest"));
}

}  // namespace
TEST_F(BootTest, TheMapMenuSpeaksItsFirstVoiceAfterTheSheetsStartTime) {
  // Turned on before the boot, so that the sounds of the frames stepped later are there to be
  // read.
  Platform::Headless::KeepFrameRecords(true);
  BootToMapMenu();
  RQTest::ClearSounds();
  Step(30);  // 1 s: before the start time of 2 s
  EXPECT_THAT(RQTest::HeardSounds(false), IsEmpty());
  // 45 more frames bring the time since the menu to about 2.5 s, past the start time. The exact
  // list then shows that one voice was heard, and no second one yet.
  Step(45);
  EXPECT_THAT(RQTest::HeardSounds(false), ElementsAre("Man_0"));
}

// What a player sees of a button answers their finger: upright, each shown button is the first hit
// (itself or a part of it) at nine points of its rectangle, so nothing drawn over it takes the touch.
// Buttons of a scrolled list move, so they are left out.
class ShownButtonsTest : public BootTest {
 protected:
  // Checks every shown button; the names of those checked.
  static std::vector<std::string> CheckShownButtonsAnswerTouches() {
    std::vector<std::string> checked;
    const auto dispatcher = Platform::UI::EventDispatcher::Current();
    // The function returns a list, so a fatal assertion cannot be used. The check records the
    // failure, and the line after it leaves with nothing checked.
    EXPECT_TRUE(dispatcher);
    if (!dispatcher) return checked;
    const auto buttons = Scene::ActiveScripts<Platform::UI::Button>();
    for (const Platform::Ref<Platform::UI::Button>& button : *buttons) {
      const ObjectRef object = button ? button->GameObject() : ObjectRef{};
      const auto rect = object ? Platform::UI::RectTransform::Of(*object) : Platform::Ref<Platform::UI::RectTransform>{};
      if (!rect || Scrolled(object)) continue;
      checked.push_back(object->Name());
      const Platform::Rect at = rect->ScreenRect();
      // Points at a fifth, the middle and four fifths of each side keep off the edges: a button
      // 200 wide at x = 100 is tried at 140, 200 and 260.
      for (const float fx : {0.2f, 0.5f, 0.8f})
        for (const float fy : {0.2f, 0.5f, 0.8f}) {
          const Platform::Vector2 point{at.x + fx * at.width, at.y + fy * at.height};
          const ObjectRef hit = dispatcher->HitObject(point);
          // Not fatal, so one run reports every covered point with what covers it instead of
          // stopping at the first.
          EXPECT_TRUE(Within(hit, object)) << object->Name() << " at (" << point.x << ", " << point.y
                                           << ") is covered by " << (hit ? hit->Name() : std::string("nothing"));
        }
    }
    return checked;
  }

 private:
  static bool Scrolled(const ObjectRef& object) {
    // Being under a scroll view is not enough: only what lies in its moving content is left out. A
    // button placed beside the content, inside the same view, is still checked.
    for (ObjectRef at = object->Parent(); at; at = at->Parent())
      if (const auto scroll = at->GetScript<Platform::UI::ScrollRect>())
        if (scroll->Content() && Within(object, scroll->Content())) return true;
    return false;
  }
  static bool Within(ObjectRef object, const ObjectRef& ancestor) {
    // Starts with the object itself, so a hit on the button counts as well as one on its parts. A
    // null object skips the loop and gives false, which makes a point where nothing was hit a
    // failure.
    for (; object; object = object->Parent())
      if (object.Get() == ancestor.Get()) return true;
    return false;
  }
};

TEST_F(ShownButtonsTest, OnTheMapMenu) {
  // Set before the boot, so the interface is laid out for an upright screen from its first frame.
  Platform::Headless::SetScreen(1080, 1920);
  BootToMapMenu();
  Step(90);
  // The list of checked names is compared too, because the touch checks alone would pass if no
  // button had been found. Other buttons may be shown besides these.
  EXPECT_THAT(CheckShownButtonsAnswerTouches(),
              ::testing::IsSupersetOf({"PlayButton", "PrevButton", "NextButton", "Settings"}));
}

TEST_F(ShownButtonsTest, InAMapAfterTheTutorial) {
  Platform::Headless::SetScreen(1080, 1920);
  BootToMapMenu();
  Step(60);
  // Set before the map is chosen, since this map is not offered while the tutorial is still to be
  // done.
  DEZuri::ProgressionSave::SetTutorialEnded(true);
  DEZuri::InteractiveMapSelector::OnMapSelected().Raise(DEZuri::EMap::Calanques);
  ASSERT_TRUE(StepUntilScene("Calanques"));
  Step(90);
  EXPECT_THAT(CheckShownButtonsAnswerTouches(), ::testing::IsSupersetOf({"Home", "SoundOn", "Reload"}));
}

TEST_F(BootTest, AMainMenuClickPlaysTheClick) {
  Platform::Headless::KeepFrameRecords(true);
  BootToMapMenu();
  Step(60);
  // Comes after the settling frames, so what the menu played by itself is not taken for the click.
  RQTest::ClearSounds();
  Click("PlayButton");
  // The click is delivered during a frame, so its sound is looked for after stepping. Other sounds
  // may be heard along with it.
  Step(2);
  EXPECT_THAT(RQTest::HeardSounds(false), Contains("Clic"));
}

}  // namespace RQTest
