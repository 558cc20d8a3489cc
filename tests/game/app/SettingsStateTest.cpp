// The settings screens: the sound button, the performance images, the rule order, credits, a sheet
// pull from a local server, a language switch (also while scrolled), the reset questions on the
// booted application's pop-up; the kiosk screen's marks, map restart and strip buttons.

#include "game/app/BuiltInCreators.h"
#include "game/menus/SettingsState.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "game/app/Main.h"
#include "game/data/EMap.h"
#include "game/data/GameFlowReferences.h"
#include "game/data/MainSave.h"
#include "game/data/SettingsTBL.h"
#include "game/menus/AirportSettingsState.h"
#include "game/menus/PopUp.h"
#include "game/play/GameManager.h"
#include "game/map/ProgressionSave.h"
#include "game/services/RQAnalytics.h"
#include "game/states/LoadingState.h"
#include "game/ui/PopUpRenderer.h"
#include "game/ui/RichTextLocalizer.h"
#include "platform/audio/AudioListener.h"
#include "platform/content/ContentFolder.h"
#include "platform/net/CurlHttp.h"
#include "platform/net/Http.h"
#include "platform/resources/TextAsset.h"
#include "platform/scene/Scene.h"
#include "platform/ui/RichText.h"
#include "platform/ui/ScrollRect.h"
#include "tests/game/StateTestSupport.h"
#include "tests/support/LocalHttpServer.h"
#include "toolkit/core/component/RQObject.h"
#include "toolkit/core/managers/Singleton.h"
#include "toolkit/data/sheet/TBL.h"
#include "toolkit/data/sheet/TBLAsset.h"
#include "toolkit/data/sheet/TBLFetchRequest.h"
#include "toolkit/frame/text/Localization.h"
#include "toolkit/frame/ui/UIScriptTypes.h"
#include "toolkit/sound/audio/SoundManager.h"
#include "toolkit/sound/music/MusicManager.h"

namespace {

using DEZuri::AirportSettingsState;
using DEZuri::EAppState;
using DEZuri::EBattery;
using DEZuri::EGameState;
using DEZuri::EPopUpButton;
using DEZuri::EStateExchange;
using DEZuri::GenericAppState;
using DEZuri::MainSave;
using DEZuri::SettingsState;
using RQTools::FSM;
using StateTests::ObjectRef;
using StateTests::Value;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
namespace Headless = Platform::Headless;
namespace UI = Platform::UI;

class SettingsStateTest : public StateTests::StateTest {
 protected:
  // The order counts: the base creates the machine that AddEnumState registers with, and both
  // languages are registered before French is loaded.
  void SetUp() override {
    StateTest::SetUp();
    AddServices();
    AddLanguage("English", "Reset everything?");
    AddLanguage("French", "Tout effacer");
    RQTools::Localization::LoadLanguage("French");
    for (const char* path : {"Menu/Settings", "Menu/AirportSettings"}) RegisterSettingsTemplate(path);
    // Registered so that the request made by the credits button finds a state to go to.
    credits = AddEnumState(Value(EAppState::Credits));
  }
  void TearDown() override {
    // The screens are let go before the base drops the machine. The empty pointer also tells the
    // tests that run in a loop that the screen has to be entered again.
    settings.reset();
    kiosk.reset();
    StateTest::TearDown();
  }
  // A language here holds the single text "ResetSave", which serves both as the title of the
  // screen and as the question on the reset pop-up.
  static void AddLanguage(const std::string& language, const std::string& resetText) {
    Platform::Resources::Register(std::string(RQTools::Localization::c_ResourceFolder) + language,
                                  std::make_shared<Platform::TextAsset>(
                                      "<Texts><Text id=\"ResetSave\" value=\"" + resetText + "\"/></Texts>"));
  }
  // The screen: the rule buttons, and a scroll view 400 x 400 over a content 800 x 1,000 (400 and
  // 600 hidden, shown from its top left) holding a localised title and the language buttons.
  static void RegisterSettingsTemplate(const std::string& path) {
    // Both screens are built from this one template, so it carries the buttons of both. "Count"
    // and "SoundCloseButton" are there to try the handlers' rules on awkward names.
    RegisterTemplate(path, [](const ObjectRef& root) {
      for (const char* name : {"SoundOn", "SoundOff", "HighPerf", "LowPerf", "Count", "SoundCloseButton",
                               "CloseButton", "CreditsButton", "GreenBin", "ResetProgressionButton",
                               "ResetMainSaveButton", "PullDataButton"})
        ButtonChild(root, name);
      ObjectRef view = Place(root, "Scroll View", 100, 100, 400, 400);
      view->AddScript<UI::Image>();
      auto scroll = view->AddScript<UI::ScrollRect>();
      // The content is placed from its lower-left corner: a bottom at -600 and a height of 1000
      // put its top at 400, level with the top of the 400 high view. That is the normalized
      // position (0, 1).
      ObjectRef content = Place(view, "Content", 0, -600, 800, 1000);
      scroll->SetContent(content);
      ObjectRef title = Child(content, "Title");
      // The text set here is the id; the localizer on the same object turns it into the loaded
      // language's text, which is what TitleText compares.
      title->AddScript<UI::RichText>()->SetText("ResetSave");
      title->AddScript<DEZuri::RichTextLocalizer>();
      ObjectRef languages = Child(content, "LanguageContainer");
      ButtonChild(languages, "FrenchButton");
      ButtonChild(languages, "EnglishButton");
    });
  }
  // A child anchored and pivoted at its parent's lower left corner, at (x, y), of size w x h.
  static ObjectRef Place(const ObjectRef& parent, const char* name, float x, float y, float w, float h) {
    ObjectRef object = Child(parent, name);
    // Child() has already added the rectangle, so it is fetched here and not added a second time.
    auto rect = object->GetScript<UI::RectTransform>();
    rect->SetAnchorMin({0, 0});
    rect->SetAnchorMax({0, 0});
    rect->SetPivot({0, 0});
    rect->SetAnchoredPosition({x, y});
    rect->SetSizeDelta({w, h});
    return object;
  }
  // The settings sheet's voucher count, read through the sheet-data access point.
  static int VoucherCount() {
    const auto rows = RQTools::TBL::GetSheet<DEZuri::SettingsTBL>(DEZuri::SettingsTBL::c_SheetName);
    // -1 stands for a sheet without rows, which cannot be mistaken for the counts 7 and 9 used by
    // the pull test.
    return rows.empty() ? -1 : rows.front()->AirportVoucherUnlockCount;
  }
  static RQTools::SoundManager& Sound() { return *RQTools::Singleton<RQTools::SoundManager>::Instance(); }
  // The save component is optional in this fixture: the tests that read or write MainSave call
  // this first.
  static void StartSave() { Platform::Scene::CreateObject("MainSave")->AddScript<MainSave>(); }

  void EnterSettings() {
    settings = std::make_shared<SettingsState>();
    fsm->RegisterState(settings);
    fsm->SetState(Value(EAppState::Settings));
    // SetState only files the request; the change, and with it the building of the screen, happens
    // in this update.
    fsm->Update();
    // A failed ASSERT leaves this helper and not the calling test, which goes on after it.
    ASSERT_EQ(fsm->TopState(), settings);
  }
  void EnterKiosk() {
    kiosk = std::make_shared<AirportSettingsState>();
    fsm->RegisterState(kiosk);
    // These are the targets of the kiosk's buttons: the restart asks for Unloading and Loading,
    // the strip button for GreenBin.
    for (EGameState state : {EGameState::Loading, EGameState::Unloading, EGameState::GreenBin})
      AddEnumState(Value(state));
    fsm->SetState(Value(EAppState::AirportSettings));
    fsm->Update();
    ASSERT_EQ(fsm->TopState(), kiosk);
  }
  template <class S>
  static bool Press(S& state, const std::string& name) {
    ObjectRef object;
    // Calls the handler directly, without the event dispatcher, so hidden or covered buttons can
    // be pressed as well. False means either that the object was not found or that the handler did
    // not take the button; a test that expects false needs a button that exists.
    if (!state.FindObject(object, name)) return false;
    return state.OnUIButton(object->template GetScript<UI::Button>());
  }
  template <class S>
  static float Alpha(S& state, const std::string& name) {
    ObjectRef object;
    // -1 marks an object that was not found, since the marks compared in the tests are 0.25 and 1.
    return state.FindObject(object, name) ? object->template GetScript<UI::Image>()->GetColor().a : -1.0f;
  }
  static std::string TitleText(const GenericAppState& screen) {
    ObjectRef object;
    // The placeholder keeps a missing title from passing as an empty text when the comparison
    // fails.
    return screen.FindObject(object, "Title") ? object->GetScript<UI::RichText>()->GetText() : "<no title>";
  }
  static Platform::Ref<UI::ScrollRect> ScrollOf(const GenericAppState& screen) {
    ObjectRef object;
    // An empty reference when the view is missing, so callers check it before use.
    return screen.FindObject(object, "Scroll View") ? object->GetScript<UI::ScrollRect>()
                                                    : Platform::Ref<UI::ScrollRect>{};
  }
  bool Shown(const std::string& name) const {
    ObjectRef object;
    // False for a missing object as well as for an inactive one.
    return settings->FindObject(object, name) && object->ActiveSelf();
  }

  std::shared_ptr<SettingsState> settings;
  std::shared_ptr<AirportSettingsState> kiosk;
  std::shared_ptr<StateTests::ScreenState> credits;
};

TEST_F(SettingsStateTest, TheSoundButtonShowsTheStateAndAPressGoesToZeroOrOne) {
  struct Case {
    float start;
    bool shownOn;
    float afterFirst;
    float afterSecond;
  };
  // A volume of 0.05 already counts as off: "SoundOff" is shown and the press goes to 1. From 0.5
  // the sound counts as on, so the press goes to 0 and the next one to 1, never back to 0.5.
  for (const Case& c : {Case{0.05f, false, 1.0f, 0.0f}, Case{0.5f, true, 0.0f, 1.0f}, Case{1.0f, true, 0.0f, 1.0f},
                        Case{0.0f, false, 1.0f, 0.0f}}) {
    SCOPED_TRACE(c.start);
    // Restart calls the virtual SetUp and TearDown, so this class's screens and languages are made
    // anew for the case too.
    Restart();
    // Set before the screen is entered, so the first check covers what the screen shows on entry
    // and not the result of a press.
    Sound().SetMasterVolume(c.start);
    EnterSettings();
    EXPECT_EQ(Shown("SoundOn"), c.shownOn);
    EXPECT_EQ(Shown("SoundOff"), !c.shownOn);
    EXPECT_TRUE(Press(*settings, c.shownOn ? "SoundOn" : "SoundOff"));
    EXPECT_EQ(Sound().MasterVolume(), c.afterFirst);
    // The listener hears it at once and the "Sound" save keeps it.
    EXPECT_EQ(Platform::AudioListener::Volume(), c.afterFirst);
    EXPECT_EQ(ReadSave("Sound")["MasterVolume"]["Value"].get<float>(), c.afterFirst);
    EXPECT_EQ(Shown("SoundOn"), !c.shownOn);
    // The second press uses "SoundOn" in every case, even where it is hidden at that moment: the
    // handler toggles by the volume, not by which of the two buttons was pressed.
    EXPECT_TRUE(Press(*settings, "SoundOn"));
    EXPECT_EQ(Sound().MasterVolume(), c.afterSecond);
    EXPECT_EQ(Platform::AudioListener::Volume(), c.afterSecond);
    EXPECT_EQ(ReadSave("Sound")["MasterVolume"]["Value"].get<float>(), c.afterSecond);
  }
}

TEST_F(SettingsStateTest, ThePerfImagesFollowTheStoredLevelAndCountStoresNothing) {
  StartSave();
  struct Case {
    EBattery stored;
    float high;
    float low;
  };
  // A full alpha of 1 marks the stored level and 0.25 the others. Adaptative has no button in the
  // template, so with it neither image is marked.
  for (const Case& c : {Case{EBattery::Adaptative, 0.25f, 0.25f}, Case{EBattery::HighPerf, 1.0f, 0.25f},
                        Case{EBattery::LowPerf, 0.25f, 1.0f}}) {
    SCOPED_TRACE(RQTools::EnumName(c.stored));
    MainSave::SetBattery(c.stored);
    // The screen is entered once and kept for the remaining cases; entering again would register a
    // second settings state with the same machine.
    if (!settings) EnterSettings();
    // The level was changed behind the open screen's back, so the images have to be set up again
    // before they are compared.
    settings->SetupPerf();
    EXPECT_EQ(Alpha(*settings, "HighPerf"), c.high);
    EXPECT_EQ(Alpha(*settings, "LowPerf"), c.low);
    EXPECT_FALSE(settings->PerfLevels()[0]);
  }
  // The loop ended on LowPerf, so this press is a real change of the stored level.
  EXPECT_TRUE(Press(*settings, "HighPerf"));
  EXPECT_EQ(MainSave::Battery(), EBattery::HighPerf);
  EXPECT_EQ(Alpha(*settings, "HighPerf"), 1.0f);
  // The template does have a button of this name, so the false comes from the handler refusing it.
  // The stored level must still be the one from the press before.
  EXPECT_FALSE(Press(*settings, "Count"));
  EXPECT_EQ(MainSave::Battery(), EBattery::HighPerf);
}

TEST_F(SettingsStateTest, SoundComesBeforeCloseAndCloseEndsTheScreen) {
  Sound().SetMasterVolume(1.0f);
  EnterSettings();
  // The name contains both "Sound" and "Close". The volume falling from 1 to 0 while the screen
  // stays open shows that the sound rule is tried first and ends the search.
  EXPECT_TRUE(Press(*settings, "SoundCloseButton"));
  EXPECT_EQ(Sound().MasterVolume(), 0.0f);
  EXPECT_FALSE(settings->IsOver());
  EXPECT_TRUE(Press(*settings, "CloseButton"));
  EXPECT_TRUE(settings->IsOver());
}

TEST_F(SettingsStateTest, CreditsEndsTheScreenRecordsItAndRequestsTheCredits) {
  // The number of calls is taken before the screen opens, so the later check cannot be met by
  // calls made earlier.
  const std::size_t start = Headless::EngineAnalytics()->Calls().size();
  EnterSettings();
  EXPECT_TRUE(Press(*settings, "CreditsButton"));
  EXPECT_TRUE(settings->IsOver());
  // The credits are told which screen they were opened from. The empty default makes the
  // comparison fail if nothing was written.
  EXPECT_EQ(RQTools::FSMState::ReadValueSimple(Value(EStateExchange::PreCreditsState), Value()),
            Value(EAppState::Settings));
  // The machine is not updated after the press, so the credits are still a request and not yet the
  // running state.
  EXPECT_TRUE(fsm->IsNextState(Value(EAppState::Credits)));
  const std::vector<std::string>& calls = Headless::EngineAnalytics()->Calls();
  ASSERT_GT(calls.size(), start);
  EXPECT_NE(calls.back().find("CreditsGeneral"), std::string::npos) << calls.back();
}

TEST_F(SettingsStateTest, ALanguageSwitchRebuildsTheScreenAndSwapsTheMarks) {
  StartSave();
  EnterSettings();
  // The loaded language's button has the full alpha, the other one a quarter, and the two change
  // places after the switch.
  EXPECT_EQ(Alpha(*settings, "FrenchButton"), 1.0f);
  EXPECT_EQ(Alpha(*settings, "EnglishButton"), 0.25f);
  // Kept to prove that the interface is a newly built object afterwards, not the old one with
  // changed texts.
  const ObjectRef before = settings->Gui();
  EXPECT_TRUE(Press(*settings, "EnglishButton"));
  EXPECT_EQ(RQTools::Localization::GetLanguage(), "English");
  // The choice is stored as well as loaded, which is why this test starts the save first.
  EXPECT_EQ(MainSave::Language(), "English");
  EXPECT_NE(settings->Gui(), before);
  EXPECT_EQ(Alpha(*settings, "EnglishButton"), 1.0f);
  EXPECT_EQ(Alpha(*settings, "FrenchButton"), 0.25f);
}

TEST_F(SettingsStateTest, PullDataPullsTheSheetsFromTheServer) {
  RQTest::LocalHttpServer server;
  // The handler below runs on the server's thread while the test reads the id on its own, so both
  // sides take this lock.
  std::mutex heardMutex;
  std::string heardId;
  server.Get("/sheets/getSheets", [&](const httplib::Request& request, httplib::Response& response) {
    {
      const std::lock_guard lock(heardMutex);
      heardId = request.get_param_value("spreadsheetId");
    }
    // The server answers 9 where the registered sheet says 7, so the count tells which of the two
    // is in use.
    response.set_content(R"({"Settings":[{"AirportVoucherUnlockCount":"9"}],"LevelDesign":[],)"
                         R"("Monetization":[],"SoundVolume":[]})",
                         "application/json");
  });
  // The last argument makes the local server the address of the pull.
  RQTest::GameTest::RegisterSheets(R"({"Settings":[{"AirportVoucherUnlockCount":"7"}],"LevelDesign":[],"Monetization":[],)"
                 R"("SoundVolume":[]})",
                 server.Url("/sheets"));
  // A real HTTP client is installed, so the request travels over a socket to the local server.
  Platform::Http::Install(std::make_shared<Platform::CurlHttp>());
  Platform::HttpSettings bounds;
  // A server that answers: bounds that hold on a loaded machine.
  bounds.ConnectTimeout = 10.0;
  bounds.TotalTimeout = 10.0;
  RQTools::TBLFetchRequest::SetHttpSettings(bounds);
  // Read once before the pull, so the 9 further down is known to have replaced a loaded 7.
  EXPECT_EQ(VoucherCount(), 7);

  EnterSettings();
  // Emptied after the screen has been entered, so the check for errors covers the pull alone.
  Platform::Headless::ClearConsole();
  EXPECT_TRUE(Press(*settings, "PullDataButton"));
  // No frame is run between the press and these checks: the pull has to be complete when the
  // handler returns.
  EXPECT_EQ(server.Requests(), 1);
  {
    const std::lock_guard lock(heardMutex);
    EXPECT_EQ(heardId, "game");
  }
  EXPECT_EQ(VoucherCount(), 9);
  EXPECT_THAT(RQTest::Messages("Error"), IsEmpty());
  // Pulling data is not a way out of the screen, which stays open to show the new state.
  EXPECT_FALSE(settings->IsOver());
}

TEST_F(SettingsStateTest, ALanguageSwitchWhileScrolledHalfWayRebuildsInEnglishAtTheSamePosition) {
  for (const bool onKiosk : {false, true}) {
    SCOPED_TRACE(onKiosk ? "kiosk screen" : "settings screen");
    Restart();
    StartSave();
    // Loaded again after the save object has been created, so the screen opens in French whatever
    // that object did on its start.
    RQTools::Localization::LoadLanguage("French");
    if (onKiosk) {
      EnterKiosk();
    } else {
      EnterSettings();
    }
    // The cast gives both branches one type; without it the conditional would have to join two
    // different screen classes.
    GenericAppState& screen = onKiosk ? static_cast<GenericAppState&>(*kiosk) : *settings;
    EXPECT_EQ(TitleText(screen), "Tout effacer");
    Platform::Ref<UI::ScrollRect> scroll = ScrollOf(screen);
    ASSERT_TRUE(scroll);
    EXPECT_EQ(scroll->NormalizedPosition(), (Platform::Vector2{0.0f, 1.0f}));  // a new screen: top left
    // With 400 pixels hidden across and 600 down, this is 100 from the left and 300 from the
    // bottom. Both values differ from the initial (0, 1) and from each other, so a reset or a
    // mix-up of the axes would show.
    scroll->SetNormalizedPosition({0.25f, 0.5f});
    const ObjectRef before = screen.Gui();

    // Press takes the concrete screen class, so the choice is made here instead of passing the
    // common base.
    EXPECT_TRUE(onKiosk ? Press(*kiosk, "EnglishButton") : Press(*settings, "EnglishButton"));
    EXPECT_EQ(RQTools::Localization::GetLanguage(), "English");
    ASSERT_TRUE(screen.Gui());
    EXPECT_NE(screen.Gui(), before);
    EXPECT_EQ(TitleText(screen), "Reset everything?");
    Platform::Ref<UI::ScrollRect> rebuilt = ScrollOf(screen);
    ASSERT_TRUE(rebuilt);
    // The old view is compared by address: keeping the position by keeping the view would not
    // count as a rebuild.
    EXPECT_NE(rebuilt.Get(), scroll.Get());
    // A new view starts at (0, 1), as checked above, so this position must have been carried over
    // from the old one.
    EXPECT_EQ(rebuilt->NormalizedPosition(), (Platform::Vector2{0.25f, 0.5f}));
    EXPECT_EQ(onKiosk ? Alpha(*kiosk, "EnglishButton") : Alpha(*settings, "EnglishButton"), 1.0f);
    EXPECT_EQ(onKiosk ? Alpha(*kiosk, "FrenchButton") : Alpha(*settings, "FrenchButton"), 0.25f);
  }
}

// The settings screen on the booted application: its questions go through the pop-up service, which
// shows them on the default pop-up over the screen; the map menu scene carries the game manager, so a
// reload of the scene is seen as a second build of it.
class SettingsResetPopUpTest : public SettingsStateTest {
 protected:
  void SetUp() override {
    SettingsStateTest::SetUp();
    services.reset();  // the application object adds its own services
    // Restart reuses the same fixture object, so the count has to be set back for each case.
    mapMenuBuilds = 0;
    RQTools::SingletonConstructor::PushCreatorTable(RQTools::Type::Of<RQTools::MusicManager>(),
                                                    &RQTools::MusicManager::CreateInstance);
    RQTest::GameTest::RegisterSheets(R"({"Settings":[],"SoundVolume":[],"LevelDesign":[]})");
    Platform::Scene::KeepAcrossLoads(UI::EventDispatcher::Current()->GameObject());
    // The scene's builder runs on each load of the map menu, so the counter tells the first load
    // from the reload after a reset. It captures the fixture, so it must not run once the fixture
    // is gone.
    Platform::SceneRegistry::Register("MapMenu", [this] {
      ++mapMenuBuilds;
      Platform::Scene::CreateObject("GameManager")->AddScript<DEZuri::GameManager>();
    });
    RegisterTemplate("Game/Game", [](const ObjectRef& root) { ButtonChild(root, "PauseButton"); });
    // Replaced by a fader that does nothing and never calls its EndFade; TearDown takes it away
    // again, because the hook is static.
    DEZuri::UnloadingState::Fader() = [](DEZuri::UnloadingState::EndFade, float) {};
    RegisterTemplate("Common/PopUp", [](const ObjectRef& root) {
      Child(Child(root, "Panel"), "PopUpText")->AddScript<UI::RichText>();
      // The template offers four buttons, so that the two shown by the question are the pop-up's
      // choice and not a limit of the template.
      for (const char* button : {"CancelButton", "RetryButton", "ValidateButton", "CloseButton"})
        ButtonChild(root, button);
    });
    Platform::Headless::SetSystemLanguage(Platform::ESystemLanguage::French);
  }
  void TearDown() override {
    DEZuri::UnloadingState::Fader() = nullptr;
    SettingsStateTest::TearDown();
  }

  // The boot object as the first scene carries it, run until the map menu is built; then the
  // settings screen pushed over the game.
  void BootToSettings() {
    ObjectRef boot = Platform::Scene::CreateObject("Boot");
    // "DEZuri.Main" comes after the launcher and the save, and "DEZuri.ProgressionSave" is added
    // here because these tests read and reset the progression.
    for (const char* type : {"DEZuri.DC_Editor", "DEZuri.DC_Log", "DEZuri.DC_Modifier", "DEZuri.MainSave",
                             "DEZuri.DC_Launcher", "DEZuri.Main", "DEZuri.ProgressionSave"})
      Platform::ScriptTypes::AddByName(boot, type, {});
    Steps(4);
    // The starting point for the counts: one build after the boot. The test later expects 2 after
    // a reset and still 1 after a cancel.
    ASSERT_EQ(mapMenuBuilds, 1);
    ASSERT_EQ(DEZuri::GameManager::Map(), DEZuri::EMap::MapMenu);
    settings = std::make_shared<SettingsState>();
    App().RegisterState(settings);
    // Pushed and not set, so the game stays below the settings, as it does when they are opened
    // during play.
    App().SetState(Value(EAppState::Settings), FSM::EStack::Push);
    Steps();
    ASSERT_THAT(Stack(), ElementsAre("Settings", "Game"));
  }
  static void Steps(int frames = 1) {
    for (int i = 0; i < frames; ++i)
      Platform::Headless::Step();
  }
  static FSM& App() { return *DEZuri::Main::ApplicationFsm(); }
  static std::vector<std::string> Stack() {
    std::vector<std::string> references;
    for (const auto& record : App().StateStack())
      references.push_back(record->State()->Reference().ToString());
    return references;
  }
  static std::vector<std::string> ShownButtons(const DEZuri::PopUp& popUp) {
    std::vector<std::string> names;
    // The names come out in this fixed order and not in the order of the screen, so a comparison
    // with ElementsAre has to list them this way. A pop-up without a renderer gives an empty list.
    for (EPopUpButton button : {EPopUpButton::Cancel, EPopUpButton::Retry, EPopUpButton::Validate, EPopUpButton::Close})
      if (popUp.Renderer() && popUp.Renderer()->IsActive(button)) names.push_back(RQTools::EnumName(button));
    return names;
  }

  int mapMenuBuilds = 0;
};

TEST_F(SettingsResetPopUpTest, BothResetsAskOnTheDefaultPopUpAndOnlyValidateResetsAndReloads) {
  struct Case {
    std::string button;
    bool validate;
  };
  // Each reset is answered both ways. The cancelled rows go through the same clicks and frames, so
  // a reset that ignored the answer would be caught there.
  for (const Case& c : {Case{"ResetProgressionButton", true}, Case{"ResetProgressionButton", false},
                        Case{"ResetMainSaveButton", true}, Case{"ResetMainSaveButton", false}}) {
    SCOPED_TRACE(c.button + (c.validate ? " validated" : " cancelled"));
    Restart();
    BootToSettings();
    // Something to reset in both saves.
    DEZuri::ProgressionSave::SetMapState(DEZuri::EMap::Calanques, DEZuri::EMapState::EndedOnce);
    // HighPerf and EndedOnce both differ from the values after a reset, LowPerf and FirstPlay.
    // Both are set in every case, so a reset that touched the other save would show as well.
    MainSave::SetBattery(EBattery::HighPerf);

    // A click through the interface, not a direct call of the handler: the button must be
    // reachable on the screen, and the failure text says why if it is not.
    const auto pressed = Platform::Headless::HeadlessUI::Click(c.button);
    ASSERT_TRUE(pressed) << pressed.Failure;
    Steps();
    ASSERT_THAT(Stack(), ElementsAre("PopUp0", "Settings", "Game"));
    const std::shared_ptr<DEZuri::PopUp> popUp = DEZuri::Main::Application()->PopUps().at(0);
    // The question is asked in the system's French, on the pop-up without a variant name.
    EXPECT_EQ(popUp->Info(), "Tout effacer");
    EXPECT_EQ(popUp->VariantPopUpName(), "");
    ASSERT_TRUE(popUp->Gui());
    EXPECT_EQ(popUp->Gui()->Name(), "PopUp");
    EXPECT_THAT(ShownButtons(*popUp), ElementsAre("Cancel", "Validate"));
    // Nothing happens before the answer.
    EXPECT_EQ(DEZuri::ProgressionSave::GetMapState(DEZuri::EMap::Calanques), DEZuri::EMapState::EndedOnce);
    EXPECT_EQ(MainSave::Battery(), EBattery::HighPerf);

    const auto answered = Platform::Headless::HeadlessUI::Click(c.validate ? "ValidateButton" : "CancelButton");
    ASSERT_TRUE(answered) << answered.Failure;
    // Several frames, because the answer has to close the pop-up, run the reset and load the map
    // menu again.
    Steps(3);
    // At most one of the two flags is true in a case, and neither when the answer was cancel.
    const bool progressionReset = c.validate && c.button == "ResetProgressionButton";
    const bool settingsReset = c.validate && c.button == "ResetMainSaveButton";
    EXPECT_EQ(DEZuri::ProgressionSave::GetMapState(DEZuri::EMap::Calanques),
              progressionReset ? DEZuri::EMapState::FirstPlay : DEZuri::EMapState::EndedOnce);
    EXPECT_EQ(MainSave::Battery(), settingsReset ? EBattery::LowPerf : EBattery::HighPerf);  // LowPerf: the default
    EXPECT_EQ(mapMenuBuilds, c.validate ? 2 : 1);
    // The pop-up has to leave on either answer.
    EXPECT_FALSE(App().IsStateRunning(Value("PopUp0")));
  }
}

TEST_F(SettingsStateTest, TheKioskScreenMarksHighPerfRestartsTheAirportAndOpensStrips) {
  EnterKiosk();
  EXPECT_EQ(Alpha(*kiosk, "HighPerf"), 1.0f);
  EXPECT_EQ(Alpha(*kiosk, "LowPerf"), 0.25f);
  EXPECT_TRUE(Press(*kiosk, "LowPerf"));
  // The kiosk takes the press on "LowPerf" but does not move the mark: HighPerf keeps its full
  // alpha.
  EXPECT_EQ(Alpha(*kiosk, "HighPerf"), 1.0f);

  // The handler answers false and yet has made the request, so the answer alone does not tell
  // whether a strip button worked.
  EXPECT_FALSE(Press(*kiosk, "GreenBin"));
  EXPECT_TRUE(fsm->IsNextState(Value(EGameState::GreenBin)));
  // "Count" names neither a level nor a state: nothing is asked of the machine.
  Headless::ClearConsole();
  EXPECT_FALSE(Press(*kiosk, "Count"));
  // Any line on the console counts as a failure here, and its text is reported, because asking the
  // machine for an unknown state would be expected to leave one.
  for (const Platform::ConsoleEntry& entry : Headless::ConsoleEntries()) ADD_FAILURE() << entry.Text;
  EXPECT_FALSE(kiosk->IsOver());
}

TEST_F(SettingsStateTest, TheKioskRestartWritesTheAirportUnloadsAndEnds) {
  EnterKiosk();
  EXPECT_TRUE(Press(*kiosk, "ResetProgressionButton"));
  // The map to load is handed over through the exchange value; the empty default makes the check
  // fail if the button wrote nothing.
  EXPECT_EQ(RQTools::FSMState::ReadValueSimple(Value(EStateExchange::LevelToLoad), Value()),
            Value(DEZuri::EMap::Airport));
  EXPECT_TRUE(fsm->IsNextState(Value(EGameState::Unloading)));
  EXPECT_TRUE(kiosk->IsOver());
  // Both requests are queued, in order: the unloading with the machine's default options, then the
  // loading appended to the queue and replacing only the top state.
  const FSM::StateList& queued = fsm->NextStates();
  // An ASSERT, since the lines below index both entries.
  ASSERT_EQ(queued.size(), 2u);
  EXPECT_EQ(queued[0]->State()->Reference(), Value(EGameState::Unloading));
  // Compared with the machine's own defaults and not with fixed options, so the test holds if
  // those defaults are changed.
  EXPECT_EQ(queued[0]->Queue, fsm->DefaultChange().Queue);
  EXPECT_EQ(queued[0]->Stack, fsm->DefaultChange().Stack);
  EXPECT_EQ(queued[1]->State()->Reference(), Value(EGameState::Loading));
  EXPECT_EQ(queued[1]->Queue, FSM::EQueue::Push);
  EXPECT_EQ(queued[1]->Stack, FSM::EStack::Replace);
}

// The shipped screens (content/UI/Menu/): the buttons sit in the "Scroll View"'s "Content", which is
// taller than the view, so the screen binds a scroll view that scrolls and keeps its place over a
// language switch.
class ShippedSettingsScreensTest : public StateTests::StateTest {
 protected:
  void SetUp() override {
    StateTest::SetUp();
    // The program's start-up registrations, before the content is mounted.
    DEZuri::RegisterAll();
    const Platform::ContentFolder::MountReport report = Platform::ContentFolder::Mount(RQ_GAME_CONTENT);
    // A refused file would leave a screen missing or incomplete, so the set-up stops here with the
    // cause instead of failing later in the search for a button.
    ASSERT_EQ(report.Refused, 0);
    RQTools::Localization::LoadLanguage("French");
    Platform::Scene::CreateObject("MainSave")->AddScript<MainSave>();
  }
};

TEST_F(ShippedSettingsScreensTest, TheButtonsScrollInTheScrollViewAndKeepTheirPlaceOverALanguageSwitch) {
  for (const bool onKiosk : {false, true}) {
    SCOPED_TRACE(onKiosk ? "AirportSettings" : "Settings");
    // Runs this class's SetUp again, so the content is mounted anew and French is loaded for the
    // second screen too.
    Restart();
    std::shared_ptr<GenericAppState> screen;
    if (onKiosk) {
      screen = std::make_shared<AirportSettingsState>();
    } else {
      screen = std::make_shared<SettingsState>();
    }
    fsm->RegisterState(screen);
    // The reference is taken from the screen itself, so one path serves both classes.
    fsm->SetState(screen->Reference());
    fsm->Update();
    ASSERT_TRUE(screen->Gui());
    ObjectRef view;
    ASSERT_TRUE(screen->FindObject(view, "Scroll View"));
    const Platform::Ref<UI::ScrollRect> scroll = view->GetScript<UI::ScrollRect>();
    ASSERT_TRUE(scroll);
    ASSERT_TRUE(scroll->Content());
    EXPECT_EQ(scroll->Content()->Name(), "Content");
    EXPECT_EQ(scroll->Content()->Parent(), view);
    // Some of these names lack the "Button" ending that the test template uses, such as
    // "PullData": they are the names in the shipped content.
    for (const char* name : {"HighPerf", "LowPerf", "FrenchButton", "EnglishButton", "PullData", "ResetProgression"}) {
      ObjectRef button;
      ASSERT_TRUE(screen->FindObject(button, name)) << name;
      bool inContent = false;
      // Climbs from the button's parent to the root, where the parent reference is empty, so a
      // button nested in containers inside the content is accepted too.
      for (ObjectRef up = button->Parent(); up; up = up->Parent())
        inContent = inContent || up == scroll->Content();
      EXPECT_TRUE(inContent) << name;
    }
    ObjectRef close;
    ASSERT_TRUE(screen->FindObject(close, "CloseButton"));
    EXPECT_EQ(close->Parent(), screen->Gui());  // outside the list, always in reach

    EXPECT_EQ(scroll->VerticalNormalizedPosition(), 1.0f);  // shown from its top
    scroll->SetVerticalNormalizedPosition(0.5f);
    EXPECT_EQ(scroll->VerticalNormalizedPosition(), 0.5f);  // there is something to scroll

    const auto pressed = Platform::Headless::HeadlessUI::Click("EnglishButton");
    ASSERT_TRUE(pressed) << pressed.Failure;
    // The click changes the language through the event path, so a frame and an input update are
    // run before the result is read.
    Frame();
    EXPECT_EQ(RQTools::Localization::GetLanguage(), "English");
    ObjectRef rebuilt;
    ASSERT_TRUE(screen->FindObject(rebuilt, "Scroll View"));
    EXPECT_NE(rebuilt, view);
    // A rebuilt view would show its top, 1, so 0.5 means that the position was passed on to it.
    EXPECT_EQ(rebuilt->GetScript<UI::ScrollRect>()->VerticalNormalizedPosition(), 0.5f);
  }
}

}  // namespace
