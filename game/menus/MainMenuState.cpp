/*
 * Drives the map menu from entry to the start of a map. Enter subscribes to the map selectors and
 * the settings button; a tapped map goes through OnMapSelected, which starts it, offers a reset or
 * shows the locked pop-up. SelectMap and the Play button both store LevelToLoad and fade to black,
 * and the fade's callback carries on from there. The flag m_MapStarted, cleared in Enter, is
 * shared by these paths so that only the first one to set it starts a map.
 */
#include "game/menus/MainMenuState.h"

#include <array>
#include <utility>
#include <vector>

#include "game/data/DC_Launcher.h"
#include "game/data/GameFlowReferences.h"
#include "game/data/MainServices.h"
#include "game/data/MonetizationTBL.h"
#include "game/menus/RateGamePopUp.h"
#include "game/camera/CameraController.h"
#include "game/play/GameplayBar.h"
#include "game/play/GameplayBars.h"
#include "game/play/InteractiveMapSelector.h"
#include "game/map/LevelDesignTBL.h"
#include "game/map/ProgressionSave.h"
#include "game/services/RQAds.h"
#include "game/services/RQAnalytics.h"
#include "game/sound/EFeedbackSound.h"
#include "game/sound/SoundPlayer.h"
#include "game/ui/BlackFader.h"
#include "platform/device/Console.h"
#include "platform/device/Input.h"
#include "platform/scene/GameObject.h"
#include "toolkit/core/base/ClassResets.h"
#include "toolkit/core/base/Enum.h"
#include "toolkit/core/engine/EngineExtensions.h"
#include "toolkit/frame/fsm/FSM.h"
#include "toolkit/frame/text/Localization.h"

namespace DEZuri {

namespace {

using RQTools::FSM;
using RQTools::Value;

struct MainMenuStatics {
  int enterCount = 0;  // s_EnterCount
};

MainMenuStatics& Statics() {
  return RQTools::ClassState<MainMenuStatics, &MainMenuState::ResetState>();
}

// The carousel's values: the playable maps in their order.
std::vector<std::string> LevelValues() {
  std::vector<std::string> values;
  // Entry 0 is Basilique. The Play button turns an index back into a map by adding 1, so the two
  // agree only while Basilique has the value 1 and the range has no gaps.
  for (int map = static_cast<int>(EMap::Basilique); map <= static_cast<int>(EMap::VallonDesAuffes); ++map)
    values.push_back(RQTools::EnumName(static_cast<EMap>(map)));
  return values;
}

}  // namespace

MainMenuState::MainMenuState() : MenuState(Value(EAppState::MainMenu)) {}

// The subscribed lambdas hold a plain this, so they must be gone before the object is, even if
// Exit never ran.
MainMenuState::~MainMenuState() {
  UnsubscribeSettingsButton();
  UnsubscribeMapSelected();
}

int MainMenuState::EnterCount() {
  return Statics().enterCount;
}

void MainMenuState::ResetState() {
  Statics() = {};
}

void MainMenuState::Enter() {
  MenuState::Enter();
  m_MapStarted = false;
  LoadGui();
  BlackFader::FadeOut({}, c_FadeTime);

  // Dropping old subscriptions first keeps a repeated Enter from overwriting a live token, which
  // would leave a listener that could no longer be removed.
  UnsubscribeMapSelected();
  UnsubscribeSettingsButton();
  m_MapSelectedToken = InteractiveMapSelector::OnMapSelected().Subscribe([this](EMap map) { OnMapSelected(map); });
  m_SettingsToken = GameplayBar::OnSettingsButton().Subscribe([this] { OnSettingsButton(); });

  float mu = -1.0f;
  if (LevelDesignTBL::GetStartMoveToMu(mu))
    CameraController::MoveTo(LevelDesignTBL::GetStartPosition(), mu, nullptr, LevelDesignTBL::GetStartMoveTime(), true,
                             nullptr);

  RQAds::ShowBanner(ProgressionSave::TutorialEnded());

  if (ProgressionSave::TutorialEnded()) {
    // The first counted entry gives 1 and stops at the comparison; the second gives 2 and asks
    // RateGame.
    const int count = ++Statics().enterCount;
    if (count > 1 && MonetizationTBL::RateGame()) RateGamePopUp::PopUp();
  }
}

void MainMenuState::Exit() {
  MenuState::Exit();
  UnloadGui();
  UnsubscribeSettingsButton();
  UnsubscribeMapSelected();
}

void MainMenuState::FrontToBack() {
  MenuState::FrontToBack();
  CameraController::Pause(true);
  GameplayBars::Enable(false);
}

void MainMenuState::BackToFront() {
  MenuState::BackToFront();
  CameraController::Pause(false);
  GameplayBars::Enable(true);
}

bool MainMenuState::CanStartMap() {
  return !m_MapStarted && Active() && !IsOver();
}

void MainMenuState::UnsubscribeMapSelected() {
  // Token 0 means not subscribed, so Exit and the destructor can both call this.
  if (m_MapSelectedToken != 0) InteractiveMapSelector::OnMapSelected().Unsubscribe(m_MapSelectedToken);
  m_MapSelectedToken = 0;
}

void MainMenuState::UnsubscribeSettingsButton() {
  if (m_SettingsToken != 0) GameplayBar::OnSettingsButton().Unsubscribe(m_SettingsToken);
  m_SettingsToken = 0;
}

void MainMenuState::OnSettingsButton() {
  // The bars are drawn over every screen: a press while another state covers the map menu (the
  // settings screen itself, a pop-up) is not the map menu's.
  if (!IsTopStateSelf()) return;
  // Push is spelled out because the game machine's default stack option is Replace, which would
  // not keep the map menu underneath.
  if (FSM* fsm = Fsm()) fsm->SetState(Value(EAppState::Settings), FSM::EQueue::Push, FSM::EStack::Push);
}

MainMenuState::ResetMapActions MainMenuState::MakeResetMapActions(EMap map) {
  ResetMapActions actions;
  actions.OnValidate = WhileAlive([this, map] {
    // Checked before ResetMap, not just inside SelectMap, so that a late answer cannot erase
    // progress without starting the map. The reset comes first so that the LevelStart report
    // carries the state after it.
    if (!CanStartMap()) return;
    ProgressionSave::ResetMap(map);
    SelectMap(map);
  });
  actions.OnCancel = WhileAlive([this, map] { SelectMap(map); });
  actions.OnClose = [] {};
  return actions;
}

void MainMenuState::OnMapSelected(EMap map) {
  if (map == EMap::Count) {
    Platform::Console::Write(Platform::ELogLevel::Error,
                             "MainMenuState.OnMapSelected() failed, incorrect Map selected: " + RQTools::EnumName(map));
    return;
  }
  // A tap on the bar's entries while another state covers the map menu starts nothing.
  if (!CanStartMap() || !IsTopStateSelf()) return;

  const bool forced = DC_Launcher::EasyCheat() && Platform::Input::GetKey(Platform::EKeyCode::LeftShift);
  // An ended map is offered for reset before its lock is looked at. With EasyCheat on, holding the
  // left shift key brings up the same offer for a map not yet ended.
  if (ProgressionSave::MapEnded(map) || forced) {
    ResetMapActions actions = MakeResetMapActions(map);
    MainServices::PopUp(RQTools::Localization::GetLocalizedText("ResetMap"), std::move(actions.OnValidate), {},
                std::move(actions.OnCancel), std::move(actions.OnClose), {}, c_ResetMapVariant);
    return;
  }
  if (!LevelDesignTBL::IsLeveLocked(map)) {
    SelectMap(map);
    return;
  }

  const std::shared_ptr<RQTools::FSMState> lockedMap =
      Fsm() != nullptr ? Fsm()->GetState(Value(ECommonState::LockedMap)) : nullptr;
  if (RQTools::EngineExtensions::IsValid(lockedMap, "ECommonState.LockedMap")) {
    // "Map" goes first, so the pop-up knows its map before "Info" brings the text and the action.
    // CanForceWorkflow is asked when that action runs, not here.
    lockedMap->ReceiveData(Value("Map"), std::array{Value(map)});
    const Value onExit(Value::ActionFunction(WhileAlive([this, map] {
      if (MainServices::CanForceWorkflow()) SelectMap(map);
    })));
    lockedMap->ReceiveData(Value("Info"),
                           std::array{Value(RQTools::Localization::GetLocalizedText("LockedMap")), onExit});
  }
  SoundPlayer::PlaySound(Value(EFeedbackSound::LockedMap), 1.0f, nullptr, -1.0f, -1.0f, {});
}

void MainMenuState::SelectMap(EMap map) {
  if (!CanStartMap()) return;
  m_MapStarted = true;
  SoundPlayer::PlaySound(Value(EFeedbackSound::MapSelected), 1.0f, nullptr, -1.0f, -1.0f, {});
  // Written before the fade begins, so the value is in place when the callback runs.
  WriteValue(Value(EStateExchange::LevelToLoad), Value(map));
  BlackFader::FadeIn(WhileAlive([this] { OnPlayFadeEnded(); }), c_FadeTime);
  // For an unlocked map tapped in the world, this runs inside the selector event's own
  // notification.
  UnsubscribeMapSelected();
  if (LevelDesignTBL::IsTutorial(map)) RQAnalytics::TutorialStart();
  RQAnalytics::LevelStart(RQTools::EnumName(map), RQTools::EnumName(ProgressionSave::GetMapState(map)));
}

void MainMenuState::OnGuiLoaded(const std::string& name) {
  MenuState::OnGuiLoaded(name);
  FindSelector(m_LevelSelector, "Level", LevelValues(), 0, -1);
}

bool MainMenuState::OnUIButton(const Platform::Ref<Button>& button) {
  if (MenuState::OnUIButton(button)) return true;
  const std::string& name = button->Name();
  if (NameHolds(name, "Play")) {
    if (!CanStartMap()) return true;
    m_MapStarted = true;
    if (m_LevelSelector) {
      const int index = m_LevelSelector->SelectionIndex();
      // A negative SelectionIndex falls back to CurrentSelection. Index 2 stores the EMap of value
      // 3; without a carousel LevelToLoad keeps what it held.
      const int current = index >= 0 ? index : m_LevelSelector->CurrentSelection;
      WriteValue(Value(EStateExchange::LevelToLoad), Value(static_cast<EMap>(current + 1)));
    }
    BlackFader::FadeIn(WhileAlive([this] { OnPlayFadeEnded(); }), c_FadeTime);
    return true;
  }
  const Platform::ObjectRef object = button->GameObject();
  const Platform::ObjectRef parent = object ? object->Parent() : Platform::ObjectRef{};
  // Only buttons directly under an object named exactly "Level" move the carousel, and even then
  // the press is answered with false.
  const bool inLevel = parent && parent->Name() == "Level";
  if (inLevel && m_LevelSelector) {
    if (NameHolds(name, "Prev"))
      m_LevelSelector->GoToPrev();
    else if (NameHolds(name, "Next"))
      m_LevelSelector->GoToNext();
  }
  return false;
}

}  // namespace DEZuri
