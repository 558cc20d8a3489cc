// Maps visited as the program visits them, on the shipped content: the game boots straight into the
// map named by LevelToLoad; the opening fade, the camera tour and a tap that ends it, the play time,
// the unlock pop-up, the gesture strip, the map-end pop-up and the ways back; the tutorial map's strip;
// the frame rate through a visit.

#include <gmock/gmock.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "game/app/BootWatch.h"
#include "game/app/BuiltInCreators.h"
#include "game/app/Main.h"
#include "game/camera/CameraController.h"
#include "game/data/CameraTBL.h"
#include "game/data/DC_Launcher.h"
#include "game/data/EMap.h"
#include "game/data/ERoot.h"
#include "game/data/GameFlowReferences.h"
#include "game/data/MainSave.h"
#include "game/data/MonetizationTBL.h"
#include "game/map/HitableObject.h"
#include "game/map/InteractiveBaseObjective.h"
#include "game/map/ProgressionSave.h"
#include "game/menus/GameAppState.h"
#include "game/play/GameManager.h"
#include "game/play/GameplayBar.h"
#include "game/play/GameplayBars.h"
#include "game/play/InteractiveMapSelector.h"
#include "game/play/TutorialInfoScript.h"
#include "game/services/RQAds.h"
#include "game/states/PlayState.h"
#include "game/states/StripState.h"
#include "game/ui/BlackFader.h"
#include "platform/content/ContentFolder.h"
#include "platform/content/ScriptTypes.h"
#include "platform/device/FrameRate.h"
#include "platform/device/Screen.h"
#include "platform/headless/HeadlessAdvertising.h"
#include "platform/headless/HeadlessAnalytics.h"
#include "platform/headless/HeadlessUI.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/ui/EventDispatcher.h"
#include "platform/ui/RichText.h"
#include "tests/game/GameTestSupport.h"
#include "toolkit/frame/fsm/FSMState.h"
#include "toolkit/frame/input/Durazad.h"
#include "toolkit/frame/text/Localization.h"

namespace RQTest {
namespace {

using DEZuri::EMap;
using DEZuri::ProgressionSave;
using Platform::ObjectRef;
using Platform::Scene;
using RQTools::Value;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::Not;

constexpr float c_Frame = 1.0f / 30.0f;
constexpr int c_Bound = 300;

class PlayVisitTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    // A phone: the input layer reads the fingers.
    Platform::Headless::SetPlatform(Platform::ERuntimePlatform::Android);
    DEZuri::RegisterAll();
    ASSERT_EQ(Platform::ContentFolder::Mount(RQ_GAME_CONTENT).Refused, 0);
    watch = std::make_unique<DEZuri::BootWatch>();
  }
  void TearDown() override {
    watch.reset();
    GameTest::TearDown();
  }

  // Boots with LevelToLoad = map and steps until the play state is entered.
  void BootInto(EMap map) {
    RQTools::FSMState::WriteValue(Value(DEZuri::EStateExchange::LevelToLoad), Value(map));
    Scene::Load(std::string(Scene::c_BootSceneName));
    ASSERT_TRUE(StepUntil([] { return GameTopName() == "Play"; })) << "the map is not played";
    ASSERT_EQ(Scene::ActiveSceneName(), RQTools::EnumName(map));
  }
  // The same in the kiosk mode: a second launcher, woken after the boot scene's, takes its place, and
  // the progression save made before it goes, as a kiosk start makes none.
  void BootIntoKiosk(EMap map) {
    RQTools::FSMState::WriteValue(Value(DEZuri::EStateExchange::LevelToLoad), Value(map));
    Scene::Load(std::string(Scene::c_BootSceneName));
    Step();
    AddLauncher(true);
    ProgressionSave::ResetState();
    ASSERT_TRUE(DEZuri::DC_Launcher::Airport());
    ASSERT_FALSE(ProgressionSave::HasSave());
    ASSERT_TRUE(StepUntil([] { return GameTopName() == "Play"; })) << "the map is not played";
    ASSERT_EQ(Scene::ActiveSceneName(), RQTools::EnumName(map));
  }
  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) {
      Platform::Headless::Step(1, c_Frame);
      watch->Look();
    }
  }
  template <class Done>
  bool StepUntil(Done done, int bound = c_Bound) {
    for (int frame = 0; frame < bound && !done(); ++frame) Step();
    return done();
  }
  // A settings save with the adaptative performance level.
  static void AdaptativeSave() {
    PutSave("MainSave", R"({"FileRevision":{"Rev":0,"Value":2},"BTR":{"Rev":2,"Value":0}})");
  }
  // Past the opening fade (0.5 s of real time).
  void PastTheFade() { Step(18); }

  static DEZuri::GameAppState* Game() { return dynamic_cast<DEZuri::GameAppState*>(DEZuri::Main::TopState()); }
  static std::shared_ptr<RQTools::FSMState> GameTop() {
    DEZuri::GameAppState* game = Game();
    return game != nullptr && game->GetGameFsm(0) != nullptr ? game->GetGameFsm(0)->TopState() : nullptr;
  }
  static std::string GameTopName() {
    const auto top = GameTop();
    return top ? top->Reference().ToString() : std::string("<none>");
  }
  static std::shared_ptr<DEZuri::PlayState> Play() {
    DEZuri::GameAppState* game = Game();
    return game != nullptr ? game->GetGameFsmState<DEZuri::PlayState>(Value(DEZuri::EGameState::Play), 0) : nullptr;
  }
  static std::string TextOf(const std::string& name) {
    const ObjectRef object = Scene::Find(name);
    if (!object) return "<missing>";
    const auto text = object->GetScript<Platform::UI::RichText>();
    return text ? text->GetText() : std::string("<missing>");
  }
  static void Click(const std::string& name) {
    const auto clicked = Platform::Headless::HeadlessUI::Click(name);
    ASSERT_TRUE(clicked) << clicked.Failure;
  }
  // A finger down and lifted at the screen point, then the frames of the bump (0.2 s).
  void TapAt(Platform::Vector2 point) {
    Platform::Headless::TouchDown(0, point);
    Step();
    Platform::Headless::TouchUp(0);
    Step(9);
  }
  // A point of the map where a tap reaches neither the interface (the bars, the play screen) nor an
  // interactive object: a tap there only ends the tour.
  static Platform::Vector2 FreeMapPoint() {
    const auto dispatcher = Platform::UI::EventDispatcher::Current();
    const auto camera = DEZuri::CameraController::Camera();
    for (int row = 1; row < 10; ++row) {
      for (int column = 1; column < 10; ++column) {
        const Platform::Vector2 point{static_cast<float>(Platform::Screen::Width()) * static_cast<float>(column) / 10,
                                      static_cast<float>(Platform::Screen::Height()) * static_cast<float>(row) / 10};
        if (dispatcher && dispatcher->HitObject(point)) continue;
        if (camera) {
          const Platform::Ray ray = camera->ScreenPointToRay({point.x, point.y, 0.0f});
          if (Platform::Physics::Raycast(ray.origin, ray.direction, 1e9f,
                                         1 << static_cast<int>(DEZuri::ELayer::Interactive)))
            continue;
        }
        return point;
      }
    }
    ADD_FAILURE() << "no point of the map is free";
    return {};
  }
  // A tap on the object where the camera shows it (the camera first put over it when it is off screen).
  void TapObject(const std::string& name) {
    const ObjectRef object = Scene::Find(name);
    ASSERT_TRUE(object) << name;
    const Platform::Vector3 screen = DEZuri::CameraController::Camera()->WorldToScreenPoint(object->WorldPosition());
    TapAt({screen.x, screen.y});
  }
  // A find as a tap makes it, for objects the camera may not show.
  void Hit(const std::string& name) {
    const ObjectRef object = Scene::Find(name);
    ASSERT_TRUE(object) << name;
    object->GetScript<DEZuri::HitableObject>()->OnHit(object, false);
    Step(9);
  }
  static std::vector<std::string> Calls(const std::string& prefix) {
    std::vector<std::string> found;
    for (const std::string& call : Platform::Headless::EngineAnalytics()->Calls())
      if (call.starts_with(prefix)) found.push_back(call);
    return found;
  }
  static std::vector<std::string> ErrorLines() {
    std::vector<std::string> lines;
    for (const auto& entry : Platform::Headless::ConsoleEntries())
      if (entry.Level == Platform::ELogLevel::Error) lines.push_back(entry.Text);
    return lines;
  }
  static bool HasLine(const std::string& part) {
    for (const auto& entry : Platform::Headless::ConsoleEntries())
      if (entry.Text.find(part) != std::string::npos) return true;
    return false;
  }
  // The target frame rate last recorded by the platform; -1 before any.
  static int RecordedRate() {
    int rate = -1;
    for (const Platform::FrameRateChange& change : Platform::Headless::FrameRateChanges())
      if (change.Setting == Platform::EFrameRateSetting::TargetFrameRate) rate = change.Value;
    return rate;
  }
  // The zoom a glide to the fraction mu ends at.
  static float SizeAt(float mu) {
    const auto controller = DEZuri::CameraController::Instance();
    return controller->OrthoSize().x + mu * (controller->OrthoSize().y - controller->OrthoSize().x);
  }

  std::unique_ptr<DEZuri::BootWatch> watch;
};

// --- Calanques ---------------------------------------------------------------------------------------------

TEST_F(PlayVisitTest, TheVisitFadesInThenToursTheNearestTargetsWithTheSheetsZoomsAndNeverCountsAsStuck) {
  BootInto(EMap::Calanques);
  auto play = Play();
  ASSERT_TRUE(play);
  EXPECT_TRUE(DEZuri::BlackFader::IsFading());
  EXPECT_EQ(DEZuri::BlackFader::Fade(), DEZuri::BlackFader::EFade::Out);
  EXPECT_FALSE(play->CanMoveCam()) << "nothing moves before the fade ends";
  EXPECT_FALSE(ProgressionSave::IsPlaying());
  Step(13);  // 0.43 s
  EXPECT_TRUE(DEZuri::BlackFader::IsFading());
  EXPECT_FALSE(ProgressionSave::IsPlaying());
  Step(5);
  EXPECT_FALSE(DEZuri::BlackFader::IsFading());
  EXPECT_TRUE(ProgressionSave::IsPlaying()) << "the play time starts with the tour";
  EXPECT_TRUE(play->CanMoveCam());
  ASSERT_TRUE(DEZuri::CameraController::IsMoving());
  EXPECT_TRUE(DEZuri::CameraController::MoveIsStoppable());

  // Three targets (SnifferMoveCount): the first three unfound objectives of the registry, the nearest
  // to the camera first. From the start position (0, 0) that is the red diver, at (-1, -3).
  ASSERT_EQ(play->TourTargets().size(), 2u);
  std::vector<std::string> remaining;
  for (const auto& target : play->TourTargets()) remaining.push_back(target->Name());
  EXPECT_THAT(remaining, ElementsAre("Objective_Fisher", "Objective_Swimmer"));
  // The next target is the nearest of those left from where the camera stands when it is chosen.
  std::vector<float> sizes;
  while (play->TourTargets().size() == 2 && sizes.size() < c_Bound) {
    const Platform::Vector2 camera = DEZuri::CameraController::CurrentPosition();
    const Platform::Vector3 fisher = play->TourTargets()[0]->GameObject()->WorldPosition();
    const Platform::Vector3 swimmer = play->TourTargets()[1]->GameObject()->WorldPosition();
    sizes.push_back(DEZuri::CameraController::Camera()->OrthographicSize());
    Step();
    if (play->TourTargets().size() == 1) {
      const bool fisherNearer = std::hypot(fisher.x - camera.x, fisher.y - camera.y) <
                                std::hypot(swimmer.x - camera.x, swimmer.y - camera.y);
      EXPECT_EQ(play->TourTargets()[0]->Name(), fisherNearer ? "Objective_Swimmer" : "Objective_Fisher");
    }
  }
  while (DEZuri::CameraController::IsMoving() && sizes.size() < 3 * c_Bound) {
    sizes.push_back(DEZuri::CameraController::Camera()->OrthographicSize());
    Step();
  }
  sizes.push_back(DEZuri::CameraController::Camera()->OrthographicSize());
  // Each glide ends where the zoom turns: at GetSnifferMu(targets left), then the start move's 0.5.
  std::vector<float> ends;
  int direction = 0;
  for (std::size_t i = 1; i < sizes.size(); ++i) {
    const float step = sizes[i] - sizes[i - 1];
    if (std::abs(step) < 1e-5f) continue;
    const int now = step > 0.0f ? 1 : -1;
    if (direction != 0 && now != direction) ends.push_back(sizes[i - 1]);
    direction = now;
  }
  ends.push_back(sizes.back());
  const std::vector<float> expected = {SizeAt(DEZuri::CameraTBL::GetSnifferMu(2)), SizeAt(DEZuri::CameraTBL::GetSnifferMu(1)),
                                       SizeAt(DEZuri::CameraTBL::GetSnifferMu(0)), SizeAt(0.5f)};
  ASSERT_EQ(ends.size(), expected.size());
  for (std::size_t i = 0; i < ends.size(); ++i) EXPECT_NEAR(ends[i], expected[i], 0.15f) << i;
  EXPECT_FALSE(DEZuri::CameraController::IsMoving());

  Step(30 * 25);  // past 20 s on top
  EXPECT_FALSE(HasLine("A state is running for more that 20 seconds"));
  EXPECT_THAT(ErrorLines(), IsEmpty());
}

TEST_F(PlayVisitTest, ATapEndsTheTourWithoutTheStartMove) {
  BootInto(EMap::Calanques);
  PastTheFade();
  ASSERT_TRUE(DEZuri::CameraController::IsMoving());
  TapAt(FreeMapPoint());
  EXPECT_FALSE(Play()->CanMoveCam());
  EXPECT_FALSE(DEZuri::CameraController::IsMoving());
  const float size = DEZuri::CameraController::Camera()->OrthographicSize();
  Step(90);
  EXPECT_FALSE(DEZuri::CameraController::IsMoving()) << "no start move after a stopped tour";
  EXPECT_EQ(DEZuri::CameraController::Camera()->OrthographicSize(), size);
  EXPECT_THAT(ErrorLines(), IsEmpty());
}

TEST_F(PlayVisitTest, PlayTimeCountsInFrontOnlyAndGoesOnAtTheNextVisit) {
  BootInto(EMap::Calanques);
  PastTheFade();
  const float start = ProgressionSave::CurrentTime();
  Step(30);
  EXPECT_NEAR(ProgressionSave::CurrentTime() - start, 1.0f, 0.05f);
  DEZuri::GameplayBar::OnInfoButton().Raise();
  Step(3);
  ASSERT_EQ(GameTopName(), "Info");
  const float covered = ProgressionSave::CurrentTime();
  Step(60);
  EXPECT_EQ(ProgressionSave::CurrentTime(), covered) << "no time while covered";
  Click("CloseButton");
  Step(3);
  ASSERT_EQ(GameTopName(), "Play");

  // Home: the time counts through the fade to black, and stops when the play state exits.
  DEZuri::GameplayBar::OnHomeButton().Raise();
  float kept = 0.0f;
  ASSERT_TRUE(StepUntil([&kept] {
    if (ProgressionSave::IsPlaying()) kept = ProgressionSave::CurrentTime();
    return Scene::ActiveSceneName() == "MapMenu";
  }));
  EXPECT_FALSE(ProgressionSave::IsPlaying());
  EXPECT_GT(kept, 1.0f);

  // Back in the map, once the map menu's own fade has ended: the time goes on from where it stopped.
  ASSERT_TRUE(StepUntil([] { return GameTopName() == "MainMenu"; }));
  ASSERT_TRUE(StepUntil([] { return !DEZuri::BlackFader::IsFading(); }));
  DEZuri::InteractiveMapSelector::OnMapSelected().Raise(EMap::Calanques);
  ASSERT_TRUE(StepUntil([] { return GameTopName() == "Play"; }));
  EXPECT_FALSE(ProgressionSave::IsPlaying()) << "not before the opening fade ends";
  PastTheFade();
  EXPECT_GE(ProgressionSave::CurrentTime(), kept);
  EXPECT_LT(ProgressionSave::CurrentTime(), kept + 0.2f) << "resumed, the fade from black not counted";
  EXPECT_THAT(ErrorLines(), IsEmpty());
}

TEST_F(PlayVisitTest, HomeFadesReportsTheQuitAndGoesBackToTheMapMenu) {
  BootInto(EMap::Calanques);
  PastTheFade();
  Platform::Headless::EngineAnalytics()->Reset();
  DEZuri::GameplayBar::OnHomeButton().Raise();
  Step();
  EXPECT_TRUE(DEZuri::BlackFader::IsFading());
  EXPECT_EQ(DEZuri::BlackFader::Fade(), DEZuri::BlackFader::EFade::In);
  EXPECT_THAT(Calls("LevelQuit"), ElementsAre("LevelQuit Calanques"));
  EXPECT_FALSE(Play()->IsOver()) << "over once the fade has ended";
  DEZuri::GameplayBar::OnHomeButton().Raise();  // a second tap during the fade queues nothing more
  ASSERT_TRUE(StepUntil([] { return Scene::ActiveSceneName() == "MapMenu"; }));
  ASSERT_TRUE(StepUntil([] { return GameTopName() == "MainMenu"; }));
  EXPECT_THAT(ErrorLines(), IsEmpty());
}

TEST_F(PlayVisitTest, ReloadLoadsTheSameMapAgainWithoutRewritingLevelToLoad) {
  BootInto(EMap::Calanques);
  PastTheFade();
  const std::size_t entered = watch->Entered().size();
  Click("Reload");
  ASSERT_TRUE(StepUntil([&] { return watch->Entered().size() > entered + 2 && GameTopName() == "Play"; }));
  EXPECT_EQ(Scene::ActiveSceneName(), "Calanques");
  EXPECT_EQ(RQTools::FSMState::ReadValue<EMap>(Value(DEZuri::EStateExchange::LevelToLoad), EMap::Count),
            EMap::Calanques);
  EXPECT_THAT(std::vector<std::string>(watch->Entered().begin() + static_cast<std::ptrdiff_t>(entered),
                                       watch->Entered().end()),
              Contains("Game/UnloadingState - EGameState.Unloading"));
  EXPECT_THAT(ErrorLines(), IsEmpty());
}

TEST_F(PlayVisitTest, FindsUnlockVieuxPortOpenTheGreenBinStripOnceAndEndTheMapBackToTheMapMenu) {
  BootInto(EMap::Calanques);
  PastTheFade();
  TapAt(FreeMapPoint());  // the tour ends
  Platform::Headless::EngineAnalytics()->Reset();

  // VieuxPort opens at 2 characters and 1 gesture: the fisher, the swimmer, then a bike.
  Hit("Objective_Fisher");
  Hit("Objective_Swimmer");
  EXPECT_THAT(Calls("Custom LevelUnlocked"), IsEmpty());
  Hit("Objective_Bike0");  // a Bike completion opens no strip
  Step(2);
  ASSERT_EQ(GameTopName(), "MapUnlock");
  EXPECT_EQ(TextOf("PopUpText"), RQTools::Localization::GetLocalizedText("LevelUnlocked"));
  EXPECT_THAT(Calls("Custom LevelUnlocked"), ElementsAre("Custom LevelUnlocked Level=VieuxPort"));
  Click("CloseButton");
  Step(3);
  ASSERT_EQ(GameTopName(), "Play");

  // The green bin's two gestures complete it: its strip, once for the save.
  Hit("Objective_GreenBin0");
  Hit("Objective_GreenBin1");
  Step(2);
  ASSERT_EQ(GameTopName(), "GreenBin");
  EXPECT_THAT(Calls("Custom Partners"), Contains("Custom Partners PopUp=GreenBin"));
  EXPECT_FALSE(ProgressionSave::PlayStrip("GreenBin")) << "recorded as played";
  Click("Next");
  Step();
  Click("Ok");
  Step(3);
  ASSERT_EQ(GameTopName(), "Play");

  // The last finds: the divers (their reward with them), the cabin's hermit.
  Hit("Objective_DiverRed");
  Hit("Objective_DiverBlue");
  DEZuri::HitableObject::PreSaveGroup(1);
  DEZuri::HitableObject::HitGroupObjectives(1, false);
  Step(9);
  Hit("Cabin");
  ASSERT_EQ(GameTopName(), "Play");
  Hit("Objective_Hermit");
  Step(2);
  ASSERT_EQ(GameTopName(), "MapEnd");
  EXPECT_EQ(TextOf("PopUpText"), RQTools::Localization::GetLocalizedText("YouFoundThemAll"));
  EXPECT_FALSE(ProgressionSave::IsPlaying()) << "no time after the end";
  EXPECT_GE(ProgressionSave::GetBestTime(EMap::Calanques), 0.0f);
  EXPECT_THAT(Calls("Custom MapTime"), ElementsAre(::testing::StartsWith("Custom MapTime Calanques=")));
  const float time = ProgressionSave::CurrentTime();
  Step(30);
  EXPECT_EQ(ProgressionSave::CurrentTime(), time);

  Click("ValidateButton");
  ASSERT_TRUE(StepUntil([] { return Scene::ActiveSceneName() == "MapMenu" && GameTopName() == "MainMenu"; }));
  EXPECT_THAT(ErrorLines(), IsEmpty());
}

TEST_F(PlayVisitTest, TheUnlockPopUpsMapButtonChainsIntoThatMap) {
  BootInto(EMap::Calanques);
  PastTheFade();
  TapAt(FreeMapPoint());
  Hit("Objective_Fisher");
  Hit("Objective_Swimmer");
  Hit("Objective_Bike0");
  Step(2);
  ASSERT_EQ(GameTopName(), "MapUnlock");
  Click("VieuxPort");
  ASSERT_TRUE(StepUntil([] { return Scene::ActiveSceneName() == "VieuxPort" && GameTopName() == "Play"; }));
  EXPECT_THAT(ErrorLines(), IsEmpty());
}

TEST_F(PlayVisitTest, ACoveredPlayStateFreezesTheGlideAndTheBarsAndLeavesUnderThePopUp) {
  BootInto(EMap::Calanques);
  PastTheFade();
  ASSERT_TRUE(DEZuri::CameraController::IsMoving());
  DEZuri::GameplayBar::OnInfoButton().Raise();
  Step(3);
  ASSERT_EQ(GameTopName(), "Info");
  ASSERT_TRUE(DEZuri::GameplayBars::Instance());
  EXPECT_FALSE(DEZuri::GameplayBars::Instance()->Enabled());
  const Platform::Vector2 at = DEZuri::CameraController::CurrentPosition();
  Step(20);
  EXPECT_TRUE(DEZuri::CameraController::IsMoving()) << "paused, not ended";
  EXPECT_EQ(DEZuri::CameraController::CurrentPosition(), at);
  // The tutorial info button acts only while the play state is on top.
  DEZuri::TutorialInfoScript::OnTutorialInfoButton().Raise();
  Step(3);
  EXPECT_EQ(GameTopName(), "Info");
  Click("CloseButton");
  Step(3);
  ASSERT_EQ(GameTopName(), "Play");
  EXPECT_TRUE(DEZuri::GameplayBars::Instance()->Enabled());
  Step(3);
  EXPECT_NE(DEZuri::CameraController::CurrentPosition(), at) << "the glide goes on";

  // Leaving for the map menu while a screen covers the map: the unloading state ends the play state
  // under it, and a finger still down is taken from the next state.
  DEZuri::GameplayBar::OnInfoButton().Raise();
  Step(3);
  ASSERT_EQ(GameTopName(), "Info");
  auto play = Play();
  Platform::Headless::TouchDown(1, {300, 300});
  Step();
  Game()->BackToMenu();
  ASSERT_TRUE(StepUntil([] { return Scene::ActiveSceneName() == "MapMenu"; }));
  EXPECT_TRUE(play->IsOver());
  EXPECT_FALSE(RQTools::Durazad::AreTouchesValid()) << "the finger held while leaving does not act";
  // A late action of the visit does nothing.
  const EMap before = RQTools::FSMState::ReadValue<EMap>(Value(DEZuri::EStateExchange::LevelToLoad), EMap::Count);
  play->OnSelectMap(EMap::Mucem);
  play->OnValidatePopup();
  EXPECT_EQ(RQTools::FSMState::ReadValue<EMap>(Value(DEZuri::EStateExchange::LevelToLoad), EMap::Count), before);
  Platform::Headless::TouchUp(1);
  Step(3);
}

TEST_F(PlayVisitTest, TheDebugKeysActOnlyBehindTheirGates) {
  BootInto(EMap::Calanques);
  PastTheFade();
  TapAt(FreeMapPoint());
  const ObjectRef cheats = Scene::CreateObject("Cheats");
  Scene::KeepAcrossLoads(cheats);
  Platform::ScriptTypes::AddByName(cheats, "DEZuri.DC_Launcher", {{"m_EasyCheat", true}});
  // Without C held, N and H do nothing; without U held, K does nothing.
  for (const Platform::EKeyCode key : {Platform::EKeyCode::N, Platform::EKeyCode::H, Platform::EKeyCode::K}) {
    Platform::Headless::TapKey(key);
    Step(2);
  }
  EXPECT_FALSE(DEZuri::CameraController::IsMoving());
  EXPECT_EQ(GameTopName(), "Play");
  EXPECT_THAT(Calls("Custom LevelUnlocked"), IsEmpty());

  Platform::Headless::PressKey(Platform::EKeyCode::C);
  Platform::Headless::TapKey(Platform::EKeyCode::N);
  Step();
  EXPECT_TRUE(DEZuri::CameraController::IsMoving()) << "N glides to the first unfound objective";
  EXPECT_FALSE(DEZuri::CameraController::MoveIsStoppable());
  Step(6);
  const Platform::Vector3 fisher = Scene::Find("Objective_Fisher")->WorldPosition();
  EXPECT_NEAR(DEZuri::CameraController::CurrentPosition().x, fisher.x, 0.01f);
  EXPECT_NEAR(DEZuri::CameraController::CurrentPosition().y, fisher.y, 0.01f);
  Platform::Headless::ReleaseKey(Platform::EKeyCode::C);

  Platform::Headless::PressKey(Platform::EKeyCode::U);
  Platform::Headless::TapKey(Platform::EKeyCode::K);
  Step(2);
  ASSERT_EQ(GameTopName(), "MapUnlock");
  EXPECT_THAT(Calls("Custom LevelUnlocked"),
              ElementsAre("Custom LevelUnlocked Level=Airport", "Custom LevelUnlocked Level=Mucem",
                          "Custom LevelUnlocked Level=Studio", "Custom LevelUnlocked Level=VallonDesAuffes",
                          "Custom LevelUnlocked Level=Submarine"));
  EXPECT_FALSE(ProgressionSave::IsLevelUnlocked(EMap::Mucem)) << "nothing is saved";
  Platform::Headless::ReleaseKey(Platform::EKeyCode::U);
  Click("CloseButton");
  Step(3);
  ASSERT_EQ(GameTopName(), "Play");

  // H hits every tappable object the user may tap: every find but the cabin's hidden hermit (shown by
  // this pass) and the divers' reward (revealed by the bars); the green bin's strip opens.
  Platform::Headless::PressKey(Platform::EKeyCode::C);
  Platform::Headless::TapKey(Platform::EKeyCode::H);
  Step();
  Platform::Headless::ReleaseKey(Platform::EKeyCode::C);
  // VieuxPort's unlock comes first; the strip waits behind its pop-up.
  ASSERT_TRUE(StepUntil([] { return GameTopName() == "MapUnlock"; }, 30));
  Click("CloseButton");
  ASSERT_TRUE(StepUntil([] { return GameTopName() == "GreenBin"; }, 30));
  for (const std::string name : {"Objective_Fisher", "Objective_Swimmer", "Objective_DiverRed", "Objective_DiverBlue",
                                 "Objective_GreenBin0", "Objective_GreenBin1", "Objective_Bike0"})
    EXPECT_TRUE(Scene::Find(name)->GetScript<DEZuri::InteractiveBaseObjective>()->Found()) << name;
  EXPECT_FALSE(Scene::Find("Objective_Hermit")->GetScript<DEZuri::InteractiveBaseObjective>()->Found());
  Click("Next");
  Step();
  Click("Ok");
  Step(3);
  ASSERT_EQ(GameTopName(), "Play");
  DEZuri::HitableObject::PreSaveGroup(1);
  DEZuri::HitableObject::HitGroupObjectives(1, false);
  Step(9);
  Platform::Headless::PressKey(Platform::EKeyCode::C);
  Platform::Headless::TapKey(Platform::EKeyCode::H);
  Step();
  Platform::Headless::ReleaseKey(Platform::EKeyCode::C);
  EXPECT_TRUE(StepUntil([] { return GameTopName() == "MapEnd"; }, 60));
}

TEST_F(PlayVisitTest, ThePacingCountsTimeAndFindsResetsAfterAWatchedVideoAndAsksForNoAdvertisement) {
  BootInto(EMap::Calanques);
  PastTheFade();
  TapAt(FreeMapPoint());
  auto play = Play();
  const float timer = play->InterstitialTimer();
  EXPECT_GT(timer, 0.0f);
  Step(30);
  EXPECT_NEAR(play->InterstitialTimer() - timer, 1.0f, 0.01f);
  DEZuri::GameplayBar::OnInfoButton().Raise();
  Step(3);
  const float covered = play->InterstitialTimer();
  Step(30);
  EXPECT_EQ(play->InterstitialTimer(), covered) << "only front frames count";
  Click("CloseButton");
  Step(3);
  DEZuri::RQAds::OnWatchedAd().Raise();
  EXPECT_EQ(play->InterstitialTimer(), 0.0f);
  EXPECT_EQ(play->InterstitialFound(), 0);
  Hit("Objective_Fisher");
  Step(60);
  for (const std::string& call : Platform::Headless::Ads()->Calls())
    EXPECT_EQ(call.find("Show Interstitial"), std::string::npos) << call;
  EXPECT_THAT(ErrorLines(), IsEmpty());
}

// --- Basilique, the tutorial map --------------------------------------------------------------------------

TEST_F(PlayVisitTest, TheTutorialStripOpensAtTheEndOfTheFadeAndItsInfoButtonOnlyActsOnTop) {
  BootInto(EMap::Basilique);
  Step(13);
  EXPECT_EQ(GameTopName(), "Play");
  Step(5);
  ASSERT_EQ(GameTopName(), "Tutorial");
  EXPECT_EQ(TextOf("Text"), RQTools::Localization::GetLocalizedText("Tutorial_00"));
  // Covered by its strip, the play state ignores the info button.
  DEZuri::TutorialInfoScript::OnTutorialInfoButton().Raise();
  Step(2);
  ASSERT_EQ(GameTopName(), "Tutorial");
  Click("Next");
  Step();
  Click("Next");
  Step();
  Click("Ok");
  Step(3);
  ASSERT_EQ(GameTopName(), "Play");
  DEZuri::TutorialInfoScript::OnTutorialInfoButton().Raise();
  Step(3);
  EXPECT_EQ(GameTopName(), "Tutorial");
  EXPECT_THAT(ErrorLines(), IsEmpty());
}

TEST_F(PlayVisitTest, TheTutorialsLastFindGivesItsOwnText) {
  BootInto(EMap::Basilique);
  PastTheFade();
  Click("Next");
  Step();
  Click("Next");
  Step();
  Click("Ok");
  Step(3);
  ASSERT_EQ(GameTopName(), "Play");
  std::vector<std::string> names;
  for (const auto& objective : DEZuri::InteractiveBaseObjective::BaseObjectives())
    if (objective && !objective->Found()) names.push_back(objective->Name());
  for (const std::string& name : names) {
    const ObjectRef object = Scene::Find(name);
    if (object && object->GetScript<DEZuri::HitableObject>()) Hit(name);
  }
  ASSERT_TRUE(StepUntil([] { return GameTopName() == "MapEnd"; }, 30));
  EXPECT_EQ(TextOf("PopUpText"), RQTools::Localization::GetLocalizedText("YouFoundThemAll_Tutorial"));
}

// --- The kiosk mode -----------------------------------------------------------------------------------------

TEST_F(PlayVisitTest, KioskAirportEndsWithItsTextValidatesIntoAirportAgainAndOpensTheKioskSettings) {
  BootIntoKiosk(EMap::Airport);
  PastTheFade();
  DEZuri::GameplayBar::OnSettingsButton().Raise();
  Step(2);
  ASSERT_EQ(GameTopName(), "AirportSettings");
  Click("CloseButton");
  ASSERT_TRUE(StepUntil([] { return GameTopName() == "Play"; }, 30));

  Hit("Objective_Pilot");
  Hit("Objective_Traveller");
  ASSERT_TRUE(StepUntil([] { return GameTopName() == "MapEnd"; }, 30));
  EXPECT_EQ(TextOf("PopUpText"), RQTools::Localization::GetLocalizedText("YouFoundThemAll_Airport"));
  const std::size_t entered = watch->Entered().size();
  Click("ValidateButton");
  ASSERT_TRUE(StepUntil([&] { return watch->Entered().size() > entered + 2 && GameTopName() == "Play"; }));
  EXPECT_EQ(Scene::ActiveSceneName(), "Airport") << "the kiosk plays Airport again";
  EXPECT_THAT(ErrorLines(), IsEmpty());
}

TEST_F(PlayVisitTest, TheVoucherPopUpShowsTheCountOpensItsLinkAndReportsBoth) {
  BootIntoKiosk(EMap::Airport);
  PastTheFade();
  Platform::Headless::EngineAnalytics()->Reset();
  const auto play = Play();
  DEZuri::GameplayBar::OnAirportVoucherButton().Raise();
  Step(3);
  ASSERT_THAT(watch->Screens(), Contains("AirportVoucherPopUp"));
  EXPECT_EQ(TextOf("PopUpText"), "Find 1 characters on this map to win your voucher!");
  // The application's pop-up covers the whole game: the play state gets no update meanwhile.
  ASSERT_TRUE(play);
  const float timer = play->InterstitialTimer();
  Step(30);
  EXPECT_EQ(play->InterstitialTimer(), timer);
  EXPECT_THAT(Calls("Custom Partners"), ElementsAre("Custom Partners PopUp=AirportVoucher"));
  Click("ValidateButton");
  Step(3);
  EXPECT_THAT(Platform::Headless::OpenedURLs(), ElementsAre("https://www.example.com/airport-voucher"));
  EXPECT_THAT(Calls("Custom Partners"),
              ElementsAre("Custom Partners PopUp=AirportVoucher", "Custom Partners OpenURL=AirportVoucher"));
  EXPECT_EQ(GameTopName(), "Play");

  // The game manager's unlock opens the same pop-up; closing it opens nothing.
  const std::size_t screens = watch->Screens().size();
  DEZuri::GameManager::OnUnlockAirportVoucher().Raise();
  Step(3);
  ASSERT_GT(watch->Screens().size(), screens);
  EXPECT_EQ(watch->Screens().back(), "AirportVoucherPopUp");
  Click("CloseButton");
  Step(3);
  EXPECT_THAT(Platform::Headless::OpenedURLs(), ElementsAre("https://www.example.com/airport-voucher"));
  EXPECT_THAT(Calls("Custom Partners"),
              ElementsAre("Custom Partners PopUp=AirportVoucher", "Custom Partners OpenURL=AirportVoucher",
                          "Custom Partners PopUp=AirportVoucher"));
  EXPECT_THAT(ErrorLines(), IsEmpty());
}

TEST_F(PlayVisitTest, TheKioskPlaysTheGestureStripAtEveryCompletion) {
  BootIntoKiosk(EMap::Calanques);
  for (int visit = 0; visit < 2; ++visit) {
    SCOPED_TRACE(visit);
    PastTheFade();
    TapAt(FreeMapPoint());
    Hit("Objective_GreenBin0");
    Hit("Objective_GreenBin1");
    Step(2);
    ASSERT_EQ(GameTopName(), "GreenBin");
    Click("Next");
    Step();
    Click("Ok");
    Step(3);
    ASSERT_EQ(GameTopName(), "Play");
    const std::size_t entered = watch->Entered().size();
    Click("Reload");
    ASSERT_TRUE(StepUntil([&] { return watch->Entered().size() > entered + 2 && GameTopName() == "Play"; }));
  }
}

// --- The frame rate -----------------------------------------------------------------------------------------

TEST_F(PlayVisitTest, TheFrameRateFollowsTouchesAndGlidesAndStaysHalvedUnderAPopUp) {
  AdaptativeSave();
  BootInto(EMap::Calanques);
  ASSERT_EQ(DEZuri::MainSave::Battery(), DEZuri::EBattery::Adaptative);
  PastTheFade();
  ASSERT_TRUE(DEZuri::CameraController::IsMoving());
  Step();
  EXPECT_EQ(RecordedRate(), 60) << "a glide runs at the full rate";
  TapAt(FreeMapPoint());  // the tour ends
  Step(20);           // 0.5 s after the touch's last frame, and a frame more
  EXPECT_EQ(RecordedRate(), 30) << "idle at half rate";

  // A touch: the full rate from the next frame until 0.5 s after its last frame.
  Platform::Headless::TouchDown(0, FreeMapPoint());
  Step();
  EXPECT_EQ(RecordedRate(), 30) << "the governor reads the touches the frame before";
  Step();
  EXPECT_EQ(RecordedRate(), 60);
  Platform::Headless::TouchUp(0);
  Step(12);
  EXPECT_EQ(RecordedRate(), 60);
  Step(8);
  EXPECT_EQ(RecordedRate(), 30);

  // Under a screen that covers the map, touches keep half the rate.
  DEZuri::GameplayBar::OnInfoButton().Raise();
  Step(3);
  ASSERT_EQ(GameTopName(), "Info");
  Platform::Headless::TouchDown(0, {5, 5});
  Step(5);
  EXPECT_EQ(RecordedRate(), 30);
  Platform::Headless::TouchUp(0);
  Step();
  EXPECT_EQ(RecordedRate(), 30);
  EXPECT_THAT(ErrorLines(), IsEmpty());
}

TEST_F(PlayVisitTest, A120HertzDisplayRunsAt120Or60) {
  AdaptativeSave();
  Platform::Headless::SetScreenRefreshRate(120);
  BootInto(EMap::Calanques);
  PastTheFade();
  Step();
  EXPECT_EQ(RecordedRate(), 120);
  EXPECT_EQ(Platform::FrameRate::VSyncCount(), 1);
  TapAt(FreeMapPoint());
  Step(20);
  EXPECT_EQ(RecordedRate(), 60);
  EXPECT_EQ(Platform::FrameRate::VSyncCount(), 2);
}

}  // namespace
}  // namespace RQTest
