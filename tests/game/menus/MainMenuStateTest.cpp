// The main menu: the carousel and Play, the map selections (open, locked, ended, refused), one map
// start per entry, covering and uncovering, the banner and the rate prompt.

#include "game/menus/MainMenuState.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "game/camera/CameraController.h"
#include "game/data/GameFlowReferences.h"
#include "game/data/MainSave.h"
#include "game/menus/RateGamePopUp.h"
#include "game/play/GameplayBar.h"
#include "game/play/InteractiveMapSelector.h"
#include "game/play/GameplayBars.h"
#include "game/map/ProgressionSave.h"
#include "game/services/RQAds.h"
#include "game/services/RQAnalytics.h"
#include "game/sound/EFeedbackSound.h"
#include "game/sound/SoundPlayer.h"
#include "game/ui/BlackFader.h"
#include "game/ui/RichTextLocalizer.h"
#include "platform/content/ScriptTypes.h"
#include "platform/device/Console.h"
#include "platform/device/Input.h"
#include "platform/device/Time.h"
#include "platform/render/Camera.h"
#include "toolkit/core/timing/RQTimer.h"
#include "platform/resources/TextAsset.h"
#include "platform/ui/RichText.h"
#include "tests/game/GameSoundSupport.h"
#include "tests/game/StateTestSupport.h"
#include "toolkit/core/component/RQObject.h"
#include "toolkit/frame/text/Localization.h"

namespace {

using DEZuri::EAppState;
using DEZuri::ECommonState;
using DEZuri::EFeedbackSound;
using DEZuri::EGameState;
using DEZuri::EMap;
using DEZuri::EMapState;
using DEZuri::EStateExchange;
using DEZuri::MainMenuState;
using DEZuri::ProgressionSave;
using Platform::Headless::HeadlessUI;
using StateTests::ObjectRef;
using StateTests::Value;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
namespace Headless = Platform::Headless;

// Calanques asks for 10 characters, which makes it the locked map of these tests; Basilique is
// marked as the tutorial map; Studio has no row and starts freely. "3,10" are the rate counts at
// which the prompt is due. The pieces join into one JSON text.
constexpr const char* c_Sheets =
    R"({"LevelDesign":[{"Map":"MapMenu"},{"Map":"Basilique","Tutorial":"TRUE"},)"
    R"({"Map":"Calanques","UnlockCharacterCount":"10"}],)"
    R"("Monetization":[{"RateGameFrequency":"3,10"}]})";

// A state that keeps the messages it receives.
class RecordingState : public RQTools::FSMState {
 public:
  using FSMState::FSMState;
  void ReceiveData(const Value& reference, std::span<const Value> args) override {
    FSMState::ReceiveData(reference, args);
    // The values are copied, as the span only views what the caller holds during the call.
    received.push_back({reference, std::vector<Value>(args.begin(), args.end())});
  }
  std::vector<std::pair<Value, std::vector<Value>>> received;
};

// The main menu runs on the test machine without the game. The states it leads to only record what
// reaches them, so a map start shows as a request or as Loading on top.
class MainMenuStateTest : public StateTests::StateTest {
 protected:
  void SetUp() override {
    StateTest::SetUp();
    services = RQTools::MakeRQ<RQTools::RQObject>();
    services->AddRQComponent<DEZuri::RQAnalytics>();
    // Taken once the service is up, so that its own start does not count among the calls under
    // test.
    analyticsStart = Headless::EngineAnalytics()->Calls().size();
    RegisterSheets(c_Sheets);
    AddLanguage();
    RegisterMainMenuTemplate();
    RegisterFaderTemplate();
    Platform::Time::SetTimeScale(0.0f);
    RQTest::StartGameSound();
  }
  void TearDown() override {
    menu.reset();
    lockedMap.reset();
    services.reset();
    StateTest::TearDown();
  }

  // The launch settings (EasyCheat as given) and the progression kept for the run.
  static void StartProgression(bool easyCheat = false) {
    const ObjectRef settings = Platform::Scene::CreateObject("Settings");
    // The launcher is added by its type name with m_EasyCheat set from the start; together with
    // left Shift it decides whether a locked map may be forced.
    Platform::ScriptTypes::AddByName(settings, "DEZuri.DC_Launcher", {{"m_EasyCheat", easyCheat}});
    Platform::Scene::CreateObject("Progression")->AddScript<ProgressionSave>();
    Platform::Scene::CreateObject("MainSave")->AddScript<DEZuri::MainSave>();
  }
  static void AddLanguage() {
    std::string xml = "<Texts>";
    for (const auto& [id, text] : std::vector<std::pair<std::string, std::string>>{
             {"Basilique", "La Basilique"}, {"VallonDesAuffes", "Le Vallon"}, {"Calanques", "Les Calanques"},
             {"LockedMap", "Locked!"}, {"ResetMap", "Reset?"}})
      xml += "<Text id=\"" + id + "\" value=\"" + text + "\"/>";
    xml += "</Texts>";
    // The text has to be registered before LoadLanguage looks it up by the same folder and name.
    Platform::Resources::Register(std::string(RQTools::Localization::c_ResourceFolder) + "English",
                                  std::make_shared<Platform::TextAsset>(std::move(xml)));
    RQTools::Localization::LoadLanguage("English");
  }
  // "Menu/MainMenu": the carousel "Level" (its text, its arrows), the Play button, and arrows of
  // another group.
  static void RegisterMainMenuTemplate() {
    RegisterTemplate("Menu/MainMenu", [](const ObjectRef& root) {
      ObjectRef level = Child(root, "Level");
      ObjectRef text = Child(level, "LevelText");
      text->AddScript<Platform::UI::RichText>();
      text->AddScript<DEZuri::RichTextLocalizer>();
      ButtonChild(level, "PrevButton");
      ButtonChild(level, "NextButton");
      ButtonChild(root, "PlayButton");
      // These names also contain PrevButton and NextButton, so the group they sit in is what tells
      // them from the carousel's arrows.
      ObjectRef other = Child(root, "Other");
      ButtonChild(other, "OtherPrevButton");
      ButtonChild(other, "OtherNextButton");
    });
  }
  // A fader that lets clicks through, so that the screen's buttons can be pressed during a fade.
  static void RegisterFaderTemplate() {
    RegisterTemplate("Common/BlackFader", [](const ObjectRef& root) {
      Child(root, "Fader")->AddScript<Platform::UI::Image>()->SetRaycastTarget(false);
    });
  }
  // The fader script, its fader made at the next frame under "Canvas".
  void AddFader() {
    if (!Platform::Scene::Find("Canvas")) {
      ObjectRef canvas = Platform::Scene::CreateObject("Canvas");
      canvas->AddScript<Platform::UI::RectTransform>();
      canvas->AddScript<Platform::UI::Canvas>();
    }
    Platform::Scene::CreateObject("Main")->AddScript<DEZuri::BlackFader>();
    Frame();
  }

  // The main menu on the test machine with a Loading, a Settings and (unless left out) a locked-map
  // state, then entered.
  void EnterMenu(bool withLockedMap = true) {
    menu = std::make_shared<MainMenuState>();
    fsm->RegisterState(menu);
    loading = std::make_shared<RecordingState>(Value(EGameState::Loading));
    fsm->RegisterState(loading);
    settings = std::make_shared<RecordingState>(Value(EAppState::Settings));
    fsm->RegisterState(settings);
    // Left out, the look-up of LockedMap has nothing to find, which one test relies on.
    if (withLockedMap) {
      lockedMap = std::make_shared<RecordingState>(Value(ECommonState::LockedMap));
      fsm->RegisterState(lockedMap);
    }
    fsm->SetState(Value(EAppState::MainMenu));
    fsm->Update();
    ASSERT_EQ(fsm->TopState(), menu);
  }
  // Leaves and enters the main menu again.
  void ReEnterMenu() {
    // Two passes: the first takes the ended menu off, the second enters it anew, so its entry code
    // runs again.
    menu->EndState();
    fsm->Update();
    fsm->SetState(Value(EAppState::MainMenu));
    fsm->Update();
  }
  // Frames until the running fade has ended, then the machine's pass.
  void FinishFade() {
    // The limit of 200 frames stops the loop if the fade does not end; the assertion below then
    // reports it.
    for (int i = 0; i < 200 && DEZuri::BlackFader::IsFading(); ++i)
      Frame();
    ASSERT_FALSE(DEZuri::BlackFader::IsFading());
    // What the end of the fade requested takes effect in this pass.
    fsm->Update();
  }
  // Runs a frame but no machine pass, so a request made by the click is still queued when the test
  // looks at it.
  void Click(const std::string& name) {
    ASSERT_TRUE(HeadlessUI::Click(name));
    Frame();
  }

  static Value LevelToLoad() {
    return RQTools::FSMState::ReadValueSimple(Value(EStateExchange::LevelToLoad), Value());
  }
  // The sounds played through the catalogue but the clicks, each as its key and its volume.
  static std::vector<std::string> Sounds() {
    std::vector<std::string> sounds;
    for (std::string sound : RQTest::PlayedSounds()) {
      if (sound.starts_with("Clic@")) continue;
      sound[sound.find('@')] = ' ';
      sounds.push_back(sound);
    }
    return sounds;
  }
  // The analytics sent since the fixture started the service.
  std::vector<std::string> Analytics() const {
    const std::vector<std::string>& calls = Headless::EngineAnalytics()->Calls();
    return {calls.begin() + static_cast<std::ptrdiff_t>(analyticsStart), calls.end()};
  }
  static std::vector<std::string> EngineErrors() {
    std::vector<std::string> texts;
    for (const auto& entry : Headless::ConsoleEntries())
      if (entry.Level == Platform::ELogLevel::Error) texts.push_back(entry.Text);
    return texts;
  }
  std::string ShownLevel() const {
    const auto& selector = menu->LevelSelector();
    return selector && selector->Text ? selector->Text->GetText() : std::string("<no text>");
  }
  // True while the request waits; once the machine has entered Loading, it is the top state that
  // tells.
  bool LoadingRequested() const { return fsm->IsNextState(Value(EGameState::Loading)); }

  std::shared_ptr<MainMenuState> menu;
  std::shared_ptr<RecordingState> loading;
  std::shared_ptr<RecordingState> settings;
  std::shared_ptr<RecordingState> lockedMap;
  std::shared_ptr<RQTools::RQObject> services;
  std::size_t analyticsStart = 0;
};

// Previous from the first of the eleven goes to the last, index 10, and Next goes from there to 0
// again. Selection keeps the map's name while the text shows its translation, such as Calanques
// and "Les Calanques".
TEST_F(MainMenuStateTest, TheCarouselShowsTheElevenMapsAndWrapsAtBothEnds) {
  StartProgression();
  EnterMenu();
  const auto& selector = menu->LevelSelector();
  ASSERT_TRUE(selector);
  EXPECT_EQ(selector->TextCount, 11);
  EXPECT_EQ(selector->Texts.front(), "Basilique");
  EXPECT_EQ(selector->Texts.back(), "VallonDesAuffes");
  EXPECT_EQ(ShownLevel(), "La Basilique");

  Click("PrevButton");
  EXPECT_EQ(selector->Selection(), "VallonDesAuffes");
  EXPECT_EQ(ShownLevel(), "Le Vallon");
  Click("NextButton");
  EXPECT_EQ(selector->Selection(), "Basilique");
  EXPECT_EQ(ShownLevel(), "La Basilique");
  Click("NextButton");
  EXPECT_EQ(selector->Selection(), "Calanques");
  EXPECT_EQ(ShownLevel(), "Les Calanques");
}

TEST_F(MainMenuStateTest, ArrowsOutsideTheLevelGroupChangeNothing) {
  StartProgression();
  EnterMenu();
  // One step back and two forward: were they counted, the carousel would stand on Calanques, so
  // the steps cannot cancel out unseen.
  Click("OtherPrevButton");
  Click("OtherNextButton");
  Click("OtherNextButton");
  EXPECT_EQ(menu->LevelSelector()->Selection(), "Basilique");
  EXPECT_EQ(ShownLevel(), "La Basilique");
  EXPECT_FALSE(menu->MapStarted());
}

// The level is stored at the click, but Loading is requested only when the fade ends. The button's
// way in brings no sound and no analytics, unlike a selection on the map.
TEST_F(MainMenuStateTest, PlayOnTheFirstValueLoadsBasiliqueAfterTheFade) {
  StartProgression();
  AddFader();
  EnterMenu();
  Click("PlayButton");
  EXPECT_EQ(LevelToLoad(), Value(EMap::Basilique));
  EXPECT_TRUE(DEZuri::BlackFader::IsFading());
  EXPECT_EQ(DEZuri::BlackFader::Fade(), DEZuri::BlackFader::EFade::In);
  EXPECT_FALSE(LoadingRequested());
  EXPECT_THAT(Sounds(), IsEmpty());
  EXPECT_THAT(Analytics(), IsEmpty());
  EXPECT_EQ(DEZuri::InteractiveMapSelector::OnMapSelected().HandlerCount(), 1u);  // still listened to

  FinishFade();
  EXPECT_EQ(fsm->TopState(), loading);
  // Loading has replaced the menu, and the menu's screen went with it.
  EXPECT_FALSE(fsm->IsStateRunning(Value(EAppState::MainMenu)));
  EXPECT_FALSE(menu->Gui());
}

TEST_F(MainMenuStateTest, AnOpenMapStartsWithItsSoundAnalyticsAndFade) {
  StartProgression();
  AddFader();
  EnterMenu();
  DEZuri::InteractiveMapSelector::OnMapSelected().Raise(EMap::Basilique);
  EXPECT_EQ(LevelToLoad(), Value(EMap::Basilique));
  EXPECT_THAT(Sounds(), ElementsAre("MapSelected 1.0"));
  // Basilique carries the tutorial mark in the sheet, hence TutorialStart ahead of the level's own
  // start; the Studio test below has no such call.
  EXPECT_THAT(Analytics(), ElementsAre("TutorialStart", "LevelStart Basilique", "Custom Start_FirstPlay"));
  EXPECT_TRUE(DEZuri::BlackFader::IsFading());
  // Starting from a selection stops the menu listening at once, before the fade is over; Play
  // leaves its handler in place.
  EXPECT_FALSE(DEZuri::InteractiveMapSelector::OnMapSelected().HasHandlers());
  FinishFade();
  EXPECT_EQ(fsm->TopState(), loading);
}

// The first start sets a mark that turns later starts away until the next entry. A selection, Play
// and an arrow are each tried during the fade, and Studio stays the level.
TEST_F(MainMenuStateTest, OnlyTheFirstStartOfAnEntryCountsAndALateFadeEndDoesNothing) {
  StartProgression();
  AddFader();
  EnterMenu();
  DEZuri::InteractiveMapSelector::OnMapSelected().Raise(EMap::Studio);
  ASSERT_TRUE(DEZuri::BlackFader::IsFading());
  // Called directly, since the handler was taken off the event when Studio started.
  menu->OnMapSelected(EMap::Mucem);  // a selector still raising during the fade
  Click("PlayButton");
  Click("NextButton");
  Click("PlayButton");
  EXPECT_EQ(LevelToLoad(), Value(EMap::Studio));
  EXPECT_THAT(Sounds(), ElementsAre("MapSelected 1.0"));
  EXPECT_THAT(Analytics(), ElementsAre("LevelStart Studio", "Custom Start_FirstPlay"));

  FinishFade();
  ASSERT_EQ(fsm->TopState(), loading);
  menu->OnPlayFadeEnded();  // after the state has left
  // The state has left, so the late call queues no second Loading.
  EXPECT_EQ(fsm->NextStatesCount(), 0u);
  EXPECT_EQ(fsm->TopState(), loading);

  // The next entry may start a map again.
  loading->EndState();
  fsm->Update();
  fsm->SetState(Value(EAppState::MainMenu));
  fsm->Update();
  ASSERT_EQ(fsm->TopState(), menu);
  EXPECT_FALSE(menu->MapStarted());
  FinishFade();  // the screen fades in from black
  Click("PlayButton");
  // The first value again: the Next clicked during the fade did not carry over to this entry.
  EXPECT_EQ(LevelToLoad(), Value(EMap::Basilique));
}

// With no fade to wait for, the click itself requests Loading and ends the menu, before a machine
// pass has run.
TEST_F(MainMenuStateTest, WithoutAFaderTheMapLoadIsRequestedAtOnce) {
  StartProgression();
  EnterMenu();
  Click("PlayButton");
  EXPECT_TRUE(LoadingRequested());
  EXPECT_TRUE(menu->IsOver());
  Click("PlayButton");  // the screen is still there until the pass; the click starts nothing more
  EXPECT_EQ(fsm->NextStatesCount(), 1u);
}

// Covering must pause and not cancel: IsMoving stays true while the timer stands still, and the
// same glide goes on once Settings has closed.
TEST_F(MainMenuStateTest, CoveredTheCameraPausesAndTheBarsAreOffUncoveredBothResume) {
  StartProgression();
  const ObjectRef camera = Platform::Scene::CreateObject("MainCamera");
  camera->AddScript<Platform::Camera>()->SetOrthographic(true);
  const auto controller = camera->AddScript<DEZuri::CameraController>();
  EnterMenu();
  ASSERT_TRUE(DEZuri::CameraController::MoveTo({5, 0, 0}, -1.0f, nullptr, 1.0f, true, nullptr));
  const auto bars = Platform::Scene::CreateObject("GameCanvas")->AddScript<DEZuri::GameplayBars>();
  // The event the menu listens to; its answer is to put Settings on top and keep itself running
  // beneath.
  DEZuri::GameplayBar::OnSettingsButton().Raise();
  fsm->Update();
  ASSERT_EQ(fsm->TopState(), settings);
  EXPECT_TRUE(fsm->IsStateRunning(Value(EAppState::MainMenu)));
  EXPECT_TRUE(DEZuri::CameraController::IsMoving());
  EXPECT_FALSE(controller->MoveToTimer()->IsRunning()) << "the glide is frozen";
  EXPECT_FALSE(bars->Enabled()) << "the bars stand still";
  settings->EndState();
  fsm->Update();
  ASSERT_EQ(fsm->TopState(), menu);
  EXPECT_TRUE(controller->MoveToTimer()->IsRunning()) << "the glide goes on";
  EXPECT_TRUE(bars->Enabled()) << "the bars go on";
}

TEST_F(MainMenuStateTest, ExitLeavesTheEventsAndTheScreen) {
  StartProgression();
  EnterMenu();
  ASSERT_TRUE(menu->Gui());
  EXPECT_EQ(DEZuri::GameplayBar::OnSettingsButton().HandlerCount(), 1u);
  menu->EndState();
  fsm->Update();
  EXPECT_FALSE(menu->Gui());
  EXPECT_FALSE(DEZuri::GameplayBar::OnSettingsButton().HasHandlers());
  EXPECT_FALSE(DEZuri::InteractiveMapSelector::OnMapSelected().HasHandlers());
  // Nothing is stored after the exit, which shows that the menu no longer reacts to a selection.
  DEZuri::InteractiveMapSelector::OnMapSelected().Raise(EMap::Studio);
  EXPECT_TRUE(LevelToLoad().IsNull());
}

// Forcing takes both the launcher's EasyCheat and left Shift; the middle case has the key alone
// and must not start.
struct LockedCase {
  const char* name;
  bool easyCheat;
  bool shift;
  bool starts;
};

TEST_F(MainMenuStateTest, ALockedMapShowsItsPopUpPlaysTheLockedSoundAndClosingStartsOnlyWhenForced) {
  for (const LockedCase& c : {LockedCase{"plain", false, false, false}, LockedCase{"shift only", false, true, false},
                              LockedCase{"forced", true, true, true}}) {
    SCOPED_TRACE(c.name);
    Restart();
    StartProgression(c.easyCheat);
    EnterMenu();
    DEZuri::InteractiveMapSelector::OnMapSelected().Raise(EMap::Calanques);
    EXPECT_THAT(Sounds(), ElementsAre("LockedMap 1.0"));
    // First the map, then the text with the action to run on closing. The text is already
    // translated: "Locked!" and not its key LockedMap.
    ASSERT_EQ(lockedMap->received.size(), 2u);
    EXPECT_EQ(lockedMap->received[0].first, Value("Map"));
    EXPECT_THAT(lockedMap->received[0].second, ElementsAre(Value(EMap::Calanques)));
    EXPECT_EQ(lockedMap->received[1].first, Value("Info"));
    const std::vector<Value>& info = lockedMap->received[1].second;
    ASSERT_EQ(info.size(), 2u);
    EXPECT_EQ(info[0], Value("Locked!"));
    EXPECT_TRUE(LevelToLoad().IsNull());

    // The pop-up closes, left Shift held or not.
    if (c.shift) Headless::PressKey(Platform::EKeyCode::LeftShift);
    // The key has to be seen by a frame before the action runs, since Shift is read when the
    // pop-up closes and not at the selection.
    Frame();
    // The recording state does not run the action by itself, so the test takes it out and calls it
    // as the closing pop-up would.
    const Value::ActionFunction* onExit = info[1].TryGetAction();
    ASSERT_NE(onExit, nullptr);
    (*onExit)();
    EXPECT_EQ(LevelToLoad().IsNull(), !c.starts);
    EXPECT_EQ(menu->MapStarted(), c.starts);
    if (c.shift) Headless::ReleaseKey(Platform::EKeyCode::LeftShift);
  }
}

TEST_F(MainMenuStateTest, WithoutTheLockedMapStateTheSoundStillPlays) {
  StartProgression();
  EnterMenu(false);
  menu->OnMapSelected(EMap::Calanques);
  EXPECT_THAT(Sounds(), ElementsAre("LockedMap 1.0"));
  // The failed look-up is logged, and the sound does not depend on it.
  EXPECT_THAT(RQTest::Messages("Error"), ElementsAre("ECommonState.LockedMap is invalid"));
  EXPECT_TRUE(LevelToLoad().IsNull());
}

TEST_F(MainMenuStateTest, AnEndedMapAsksFirstAndValidateResetsItAndStartsItAsAReplay) {
  StartProgression();
  EnterMenu();
  ProgressionSave::SetMapState(EMap::Studio, EMapState::EndedOnce);
  // Without an application machine the pop-up service answers Validate at once.
  DEZuri::InteractiveMapSelector::OnMapSelected().Raise(EMap::Studio);
  EXPECT_EQ(ProgressionSave::GetMapState(EMap::Studio), EMapState::Replay);
  EXPECT_EQ(LevelToLoad(), Value(EMap::Studio));
  // The reset is reported before the start, and the start goes by the state it left, Replay, hence
  // Start_Replay where a new map sends Start_FirstPlay.
  EXPECT_THAT(Analytics(), ElementsAre("Custom ResetMap Map=Studio", "LevelStart Studio", "Custom Start_Replay"));
  EXPECT_THAT(Sounds(), ElementsAre("MapSelected 1.0"));
}

TEST_F(MainMenuStateTest, TheResetMapAnswersCancelKeepsTheProgressAndCloseStays) {
  struct Case {
    const char* answer;
    EMapState after;
    bool starts;
  };
  for (const Case& c : {Case{"Validate", EMapState::Replay, true}, Case{"Cancel", EMapState::EndedAgain, true},
                        Case{"Close", EMapState::EndedAgain, false}}) {
    SCOPED_TRACE(c.answer);
    Restart();
    StartProgression();
    EnterMenu();
    ProgressionSave::SetMapState(EMap::Mucem, EMapState::EndedAgain);
    // Made without a pop-up, so each answer can be given by hand, and a second one after it.
    MainMenuState::ResetMapActions actions = menu->MakeResetMapActions(EMap::Mucem);
    const std::string answer = c.answer;
    if (answer == "Validate") actions.OnValidate();
    if (answer == "Cancel") actions.OnCancel();
    if (answer == "Close") actions.OnClose();
    EXPECT_EQ(ProgressionSave::GetMapState(EMap::Mucem), c.after);
    EXPECT_EQ(LevelToLoad().IsNull(), !c.starts);
    // A second answer (another pop-up, a late button) starts nothing more.
    actions.OnValidate();
    // After Validate or Cancel the map has started, so the extra Validate is refused and Cancel's
    // EndedAgain stays. After Close nothing has started, so the extra one does reset the map to
    // Replay and start it, which also makes one sound in that case.
    EXPECT_EQ(ProgressionSave::GetMapState(EMap::Mucem), c.starts ? c.after : EMapState::Replay);
    EXPECT_EQ(Sounds().size(), 1u);
  }
}

// Count is no map. It is turned away before the sound, the stored level and the start mark.
TEST_F(MainMenuStateTest, ASelectionOfCountIsRefusedOnTheEngineErrorLog) {
  StartProgression();
  EnterMenu();
  DEZuri::InteractiveMapSelector::OnMapSelected().Raise(EMap::Count);
  EXPECT_THAT(EngineErrors(), ElementsAre("MainMenuState.OnMapSelected() failed, incorrect Map selected: Count"));
  EXPECT_THAT(Sounds(), IsEmpty());
  EXPECT_TRUE(LevelToLoad().IsNull());
  EXPECT_FALSE(menu->MapStarted());
}

// Rate stands at 1. Entry 1 leaves it there, entry 2 makes it 2, which is not in "3,10", and entry
// 3 makes it 3, which is, so the prompt is queued.
TEST_F(MainMenuStateTest, TheRatePromptShowsFromTheSecondCountedEntryOnAListedCount) {
  StartProgression();
  ProgressionSave::SetTutorialEnded(true);
  DEZuri::MainSave::SetRate(1);
  auto rate = std::make_shared<DEZuri::RateGamePopUp>();
  fsm->RegisterState(rate);
  EnterMenu();
  EXPECT_EQ(MainMenuState::EnterCount(), 1);
  EXPECT_EQ(DEZuri::MainSave::Rate(), 1);  // the first counted entry does not count towards the prompt
  EXPECT_FALSE(fsm->IsNextState(Value(ECommonState::RateGame)));

  ReEnterMenu();
  EXPECT_EQ(MainMenuState::EnterCount(), 2);
  EXPECT_EQ(DEZuri::MainSave::Rate(), 2);
  EXPECT_FALSE(fsm->IsNextState(Value(ECommonState::RateGame)));

  ReEnterMenu();
  EXPECT_EQ(MainMenuState::EnterCount(), 3);
  EXPECT_EQ(DEZuri::MainSave::Rate(), 3);
  EXPECT_TRUE(fsm->IsNextState(Value(ECommonState::RateGame)));
}

// A rate of -1 marks a game already rated: entries go on being counted up to 4, but the rate stays
// at -1 and no prompt is asked for.
TEST_F(MainMenuStateTest, OnceRatedThePromptNeverShows) {
  StartProgression();
  ProgressionSave::SetTutorialEnded(true);
  DEZuri::MainSave::SetRate(-1);
  auto rate = std::make_shared<DEZuri::RateGamePopUp>();
  fsm->RegisterState(rate);
  EnterMenu();
  for (int entry = 2; entry <= 4; ++entry) {
    ReEnterMenu();
    EXPECT_EQ(MainMenuState::EnterCount(), entry);
  }
  EXPECT_EQ(DEZuri::MainSave::Rate(), -1);
  EXPECT_FALSE(fsm->IsNextState(Value(ECommonState::RateGame)));
}

TEST_F(MainMenuStateTest, BeforeTheTutorialEndsNoEntryCounts) {
  StartProgression();
  ProgressionSave::SetTutorialEnded(false);
  // At 2, one counted step would reach 3, a listed value, so a wrong count would show.
  DEZuri::MainSave::SetRate(2);
  EnterMenu();
  ReEnterMenu();
  EXPECT_EQ(MainMenuState::EnterCount(), 0);
  EXPECT_EQ(DEZuri::MainSave::Rate(), 2);
}

TEST_F(MainMenuStateTest, TheBannerIsAskedForAsTheTutorialStands) {
  StartProgression();
  ProgressionSave::SetTutorialEnded(false);
  auto root = RQTools::MakeRQ<RQTools::RQObject>();
  root->AddRQComponent<DEZuri::RQAds>();
  ASSERT_EQ(DEZuri::RQAds::Wrappers().size(), 1u);
  // The banner is asked for first, so the false after the entry has to come from the menu.
  DEZuri::RQAds::Wrappers().front()->ShowBanner(true);
  EnterMenu();
  EXPECT_FALSE(DEZuri::RQAds::Wrappers().front()->WantedBannerState());  // hidden during the tutorial
}

}  // namespace
