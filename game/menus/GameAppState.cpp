/*
 * Hosts the whole game flow as a sub-machine of the application machine. Enter builds the game
 * machine, attaches it and requests Loading on it, then creates the scene root and the screen;
 * Exit takes these down. Leaving takes two steps: BackToMenu sends the machines to Unloading and
 * may store a target state, then IsOver, once they are over, either requests that target on the
 * application machine or restarts the game machine at Loading for the map menu.
 */
#include "game/menus/GameAppState.h"

#include <string>

#include "game/data/EMap.h"
#include "game/data/ERoot.h"
#include "game/menus/AirportSettingsState.h"
#include "game/menus/CreditsState.h"
#include "game/menus/InfoState.h"
#include "game/menus/LockedMapPopUp.h"
#include "game/menus/MainMenuState.h"
#include "game/menus/MapEndPopUp.h"
#include "game/menus/MapUnlockPopUp.h"
#include "game/menus/PopUp.h"
#include "game/menus/SettingsState.h"
#include "game/camera/AdaptativePerfComp.h"
#include "game/states/GrayBinStripState.h"
#include "game/states/LoadingState.h"
#include "game/states/PlayState.h"
#include "game/states/StripState.h"
#include "toolkit/core/base/ClassResets.h"
#include "toolkit/core/base/Enum.h"
#include "toolkit/core/log/LogCategory.h"
#include "toolkit/core/log/RQLog.h"
#include "toolkit/core/managers/Finder.h"

namespace DEZuri {

namespace {

using RQTools::FSM;
using RQTools::Value;

struct GameAppStateStatics {
  GameAppState* ActiveInstance = nullptr;
};

GameAppStateStatics& Statics() {
  return RQTools::ClassState<GameAppStateStatics, &GameAppState::ResetState>();
}

}  // namespace

GameAppState::GameAppState() : ProjectAppState(Value(EAppState::Game)) {
  m_GuiPath = "Game/";
  m_BackgroundBehaviour = EBackBehaviour::Hidden;
}

GameAppState::~GameAppState() {
  // The comparison keeps the destruction of one instance from wiping the pointer of another that
  // has entered since.
  if (Statics().ActiveInstance == this) Statics().ActiveInstance = nullptr;
}

GameAppState* GameAppState::ActiveInstance() {
  return Statics().ActiveInstance;
}

void GameAppState::ResetState() {
  Statics() = {};
}

void GameAppState::Enter() {
  ProjectAppState::Enter();
  Statics().ActiveInstance = this;
  std::shared_ptr<FSM> fsm = CreateGameFsm();
  PushSubFsm(fsm);
  fsm->SetState(Value(EGameState::Loading));
  m_GameFsms.push_back(fsm);
  RQTools::Finder::CreateRoot(Value(ERoot::Game));
  LoadGui();
}

std::shared_ptr<FSM> GameAppState::CreateGameFsm() {
  auto fsm = std::make_shared<FSM>(Value(ESubFsm::Game));
  // These defaults serve requests that name no options, such as InfoState's SetState calls. A
  // state meant to lie over the current one must ask for EStack::Push itself, as MainMenuState
  // does for the settings.
  fsm->SetDefaultOption(FSM::EQueue::Push);
  fsm->SetDefaultOption(FSM::EStack::Replace);
  fsm->SetDefaultOption(FSM::EExit::DoNothing);
  // The order is the game's registration order.
  fsm->RegisterState(std::make_shared<LoadingState>(Value(EGameState::Loading)));
  fsm->RegisterState(std::make_shared<UnloadingState>(Value(EGameState::Unloading)));
  fsm->RegisterState(std::make_shared<MainMenuState>());
  fsm->RegisterState(std::make_shared<SettingsState>());
  fsm->RegisterState(std::make_shared<AirportSettingsState>());
  fsm->RegisterState(std::make_shared<CreditsState>());
  fsm->RegisterState(std::make_shared<LockedMapPopUp>());
  fsm->RegisterState(std::make_shared<PlayState>(Value(EGameState::Play)));
  fsm->RegisterState(std::make_shared<MapUnlockPopUp>());
  fsm->RegisterState(std::make_shared<MapEndPopUp>());
  fsm->RegisterState(std::make_shared<InfoState>());
  fsm->RegisterState(std::make_shared<StripState>(Value(EGameState::Tutorial)));
  fsm->RegisterState(std::make_shared<StripState>(Value(EGameState::GreenBin)));
  fsm->RegisterState(std::make_shared<StripState>(Value(EGameState::YellowBin)));
  fsm->RegisterState(std::make_shared<GrayBinStripState>(Value(EGameState::GrayBin)));
  return fsm;
}

void GameAppState::Exit() {
  ProjectAppState::Exit();
  Statics().ActiveInstance = nullptr;
  ClearGameParentFsm();
  RQTools::Finder::DestroyRoot(Value(ERoot::Game));
  UnloadGui();
  // The vector still shares ownership of each machine while it is removed by reference, so it is
  // emptied only after the loop.
  for (const std::shared_ptr<FSM>& fsm : m_GameFsms)
    RemoveSubFsm(fsm->Reference(), true);
  m_GameFsms.clear();
}

void GameAppState::ReceiveData(const Value& reference, std::span<const Value> args) {
  ProjectAppState::ReceiveData(reference, args);
  // GameLoaded, GameEnded and GameTerminated are accepted; nothing follows from them yet.
}

// More than a query: once the machines are over, a call may request a state or restart the game. A
// machine still running gives false at once; with no application machine, or a state already
// queued there, the answer is true and nothing is touched.
bool GameAppState::IsOver() {
  for (const std::shared_ptr<FSM>& fsm : m_GameFsms)
    if (!fsm->IsOver()) return false;
  FSM* appFsm = Fsm();
  if (appFsm == nullptr || appFsm->NextStatesCount() != 0) return true;
  const Value key(EStateExchange::AppState);
  const EAppState stored = ReadValue<EAppState>(key, EAppState::MainMenu, true);
  // With the key missing, stored is MainMenu: if the application machine registers it, it is
  // requested and the answer is true; if not, the warning path below runs. Count takes that path
  // too.
  if (stored != EAppState::Count && appFsm->IsStateRegistered(Value(stored))) {
    ReadAppState(EStateExchange::AppState, EAppState::MainMenu, false);
    return true;
  }
  // The application machine cannot show that state (the menus are states of the game machine):
  // rather than leaving the application with nothing, the game goes back to the map menu.
  RQTools::RQLog::Log(RQTools::LogCategory::c_Warning,
                      "GameAppState.IsOver() - the application machine has no state " + RQTools::EnumName(stored) +
                          ": going back to the map menu");
  WriteValue(Value(EStateExchange::LevelToLoad), Value(EMap::MapMenu));
  if (!m_GameFsms.empty()) m_GameFsms.front()->SetState(Value(EGameState::Loading));
  // False after the restart above, which keeps this state in place; true only when there is no
  // game machine to restart.
  return m_GameFsms.empty();
}

bool GameAppState::CanMoveTo(RQTools::FSMState* nextState) {
  (void)nextState;
  return false;
}

void GameAppState::BackgroundUpdate() {
  ProjectAppState::BackgroundUpdate();
  AdaptativePerfComp::DontNeedPerfs();
}

FSM* GameAppState::GetGameFsm(int idx) const {
  if (idx < 0 || static_cast<std::size_t>(idx) >= m_GameFsms.size()) return nullptr;
  return m_GameFsms[static_cast<std::size_t>(idx)].get();
}

void GameAppState::BackToMenu(EAppState state, bool disconnect) {
  (void)disconnect;
  // Machines already over are skipped, so the request cannot set a finished one going again.
  for (const std::shared_ptr<FSM>& fsm : m_GameFsms)
    if (!fsm->IsOver()) fsm->SetState(Value(EGameState::Unloading), FSM::EQueue::Clear, FSM::EStack::Clear);
  // Count leaves the key untouched, so the "Back" button keeps a target stored earlier.
  if (state != EAppState::Count) WriteValue(Value(EStateExchange::AppState), Value(state));
}

bool GameAppState::ReadAppState(EStateExchange key, EAppState defaultState, bool reset) {
  const EAppState state = ReadValue<EAppState>(Value(key), defaultState, true);
  if (state == EAppState::Count) return false;
  if (Fsm() != nullptr) Fsm()->SetState(Value(state));
  // After this write a second call with the same key finds Count and gives false.
  if (reset) WriteValue(Value(key), Value(EAppState::Count));
  return true;
}

bool GameAppState::OnUIButton(const Platform::Ref<Button>& button) {
  if (ProjectAppState::OnUIButton(button)) return true;
  const std::string& name = button->Name();
  // Both tests match part of the name and respect case; "Pause" comes first, so a name holding
  // both words pauses.
  if (name.find("Pause") != std::string::npos) {
    if (Fsm() != nullptr) Fsm()->SetState(Value(ECommonState::Pause), FSM::EQueue::Push, FSM::EStack::Push);
    return true;
  }
  if (name.find("Back") != std::string::npos) {
    BackToMenu(EAppState::Count, false);
    return true;
  }
  return false;
}

}  // namespace DEZuri
