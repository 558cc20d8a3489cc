/*
 * Carries the game from the first wake to the running frames by extending the start-up hooks of
 * the mobile root. Most hooks run the base step first and then add the game's part, because they
 * use managers and a state machine that the base owns. StartApplication fills the machine with
 * states and requests the game state; OnBegin then adds the services and loads the sheets that
 * later frames read. Pop-up requests end in ShowPopUp, which sends them as messages to a pooled
 * state. The flags are class-wide, while the pool belongs to the instance.
 */
#include "game/app/Main.h"

#include <algorithm>
#include <array>
#include <exception>
#include <string_view>
#include <utility>

#include "game/data/DC_Editor.h"
#include "game/data/DC_Launcher.h"
#include "game/data/DC_Log.h"
#include "game/data/EnumField.h"
#include "game/data/GameFlowReferences.h"
#include "game/data/MainSave.h"
#include "game/data/SettingsTBL.h"
#include "game/data/SoundVolumeTBL.h"
#include "game/menus/GameAppState.h"
#include "game/menus/PopUp.h"
#include "game/menus/RateGamePopUp.h"
#include "game/camera/AdaptativePerfComp.h"
#include "game/map/LevelDesignTBL.h"
#include "game/services/RQAds.h"
#include "game/services/RQAnalytics.h"
#include "game/services/RQFirebase.h"
#include "game/sound/SoundPlayer.h"
#include "platform/base/Diagnostics.h"
#include "platform/content/ScriptTypes.h"
#include "platform/device/Input.h"
#include "platform/device/Screen.h"
#include "toolkit/core/base/ClassResets.h"
#include "toolkit/core/engine/EngineExtensions.h"
#include "toolkit/core/log/LogCategory.h"
#include "toolkit/core/log/RQLog.h"
#include "toolkit/data/assets/AssetManager.h"
#include "toolkit/frame/fsm/FSM.h"
#include "toolkit/frame/fsm/FSMState.h"
#include "toolkit/frame/input/Durazad.h"
#include "toolkit/frame/text/Localization.h"

namespace DEZuri {

using RQTools::FSM;
using RQTools::Localization;
using RQTools::RQLog;
using RQTools::Value;

namespace {

// Kept outside the object, so these values outlive any one Main: a later instance in the same
// process finds the folder flag already set.
struct MainStatics {
  std::string deviceUniqueIdentifier;
  bool runtime = false;                 // StartApplication has run
  bool assetManagerInitialized = false;  // the resource folders are registered
};

// Every access to the statics goes through here. Naming ResetState in the template argument ties
// this storage to the function that restores it.
MainStatics& MainState() {
  return RQTools::ClassState<MainStatics, &Main::ResetState>();
}

// "{0}" in a text replaced by `value`; a literal replacement, so that a translated text with other
// braces cannot make the formatting fail.
std::string ReplaceFirstArgument(std::string text, std::string_view value) {
  constexpr std::string_view marker = "{0}";
  // Replaces every marker, not just one. The search resumes behind the inserted value, so a value
  // that itself contains "{0}" cannot loop forever. For "Unlock {0} of {0}" with "12", the first
  // marker is at 7, the search resumes at 9 and finds the second at 13.
  for (std::size_t at = text.find(marker); at != std::string::npos; at = text.find(marker, at + value.size()))
    text.replace(at, marker.size(), value);
  return text;
}

// The call stack as one error line (no trailing line break).
std::string CallStackLine() {
  std::string stack = Platform::Diagnostics::CallStack();
  // The empty test must come first, since back() on an empty string is undefined. Only trailing
  // breaks go: "a\nb\n\n" becomes "a\nb".
  while (!stack.empty() && stack.back() == '\n')
    stack.pop_back();
  return stack;
}

// An action as a message value: null when empty, so that the pop-up drops the button.
Value ActionValue(const Main::Action& action) {
  return action ? Value(action) : Value();
}

}  // namespace

Main::~Main() = default;

// Restores the identifier and both flags but leaves the pop-up pool and the machine alone. With
// the folder flag cleared, the next InitializeAssetManagerFolders adds its folders again.
void Main::ResetState() {
  MainState() = MainStatics{};
}

std::string& Main::DeviceUniqueIdentifier() {
  return MainState().deviceUniqueIdentifier;
}

// The cast yields null both when there is no root and when the root is some other MobileMain. The
// raw pointer carries no ownership.
Main* Main::Application() {
  const Platform::Ref<RQTools::MobileMain> root = RQTools::MobileMain::Instance();
  return dynamic_cast<Main*>(root.Get());
}

bool Main::IsRuntime() {
  return MainState().runtime;
}

void Main::ActivateDeviceOrientation(bool b) {
  using Platform::EDeviceOrientation;
  using RQTools::Durazad;
  for (const EDeviceOrientation orientation : {EDeviceOrientation::Portrait, EDeviceOrientation::PortraitUpsideDown,
                                               EDeviceOrientation::LandscapeLeft, EDeviceOrientation::LandscapeRight})
    Durazad::EnableDeviceOrientationGUI(orientation, b);
  if (b) {
    Durazad::SetDeviceOrientationGUI(EDeviceOrientation::Unknown);
  } else {
    // Has to follow the loop, which has just disabled all four orientations, the default one
    // included; enabled earlier, it would be switched off again.
    Durazad::EnableDeviceOrientationGUI(Durazad::s_DefaultDeviceOrientation, true);
    Durazad::SetDeviceOrientationGUI(Durazad::s_DefaultDeviceOrientation);
  }
}

// --- Pop-up service ----------------------------------------------------------------------------------------

std::shared_ptr<DEZuri::PopUp> Main::GetPopUpState() {
  // A pop-up returns to use simply by leaving the stack. Entries are not removed here, so the pool
  // grows to the largest number needed at once.
  for (const std::shared_ptr<DEZuri::PopUp>& pooled : m_PopUps)
    if (pooled && !pooled->Active()) return pooled;
  // The size is read before the push, which keeps the names distinct: with PopUp0 and PopUp1 both
  // on the stack, the new state is PopUp2.
  auto created = std::make_shared<DEZuri::PopUp>(Value("PopUp" + std::to_string(m_PopUps.size())));
  m_PopUps.push_back(created);
  m_Application->RegisterState(created);
  return created;
}

void Main::ShowPopUp(const std::string& info, const Action& onValidate, const Action& onRetry,
                     const Action& onCancel, const Action& onClose, const Action& onExitPopup,
                     const std::string& popupVariant) {
  const std::shared_ptr<DEZuri::PopUp> state = GetPopUpState();
  if (!RQTools::EngineExtensions::IsValid(state, "Main.PopUp().ECommonState.PopUp") || state->Active()) return;
  // All four buttons are sent on every request, the unused ones as null, so a reused pop-up is
  // also told which buttons this request does not have.
  state->ReceiveData(Value(EPopUpButton::Validate), std::array{ActionValue(onValidate)});
  state->ReceiveData(Value(EPopUpButton::Retry), std::array{ActionValue(onRetry)});
  state->ReceiveData(Value(EPopUpButton::Cancel), std::array{ActionValue(onCancel)});
  state->ReceiveData(Value(EPopUpButton::Close), std::array{ActionValue(onClose)});
  state->ReceiveData(Value("Info"), std::array{Value(info), ActionValue(onExitPopup), Value(popupVariant)});
}

// --- Start-up ------------------------------------------------------------------------------------------------

void Main::OnAwake() {
  if (DC_Editor::ClearConsoleLogs()) ClearConsoleLogs();
  MobileMain::OnAwake();
  Localization::LoadLanguage(MainSave::Language());
}

void Main::InitializeLogger() {
  MobileMain::InitializeLogger();
  RQLog::SetProjectName(c_ProjectName);
  // Runs last so that the DC_Log switches have the final word on the categories in the table.
  EnableLogs();
}

void Main::EnableLogs() {
  struct Row {
    std::string_view category;
    bool (*enabled)();
  };
  // Pairs a category name with the function that reads its switch. Some names share a switch:
  // singular and plural forms, CtxFsm with CtxMsg. Input follows the Durazad switch and RQFirebase
  // the InApp one. The array size must match the rows: a size too large would leave a null
  // function pointer for the loop to call.
  static constexpr std::array<Row, 22> c_Rows = {{
      {"Error", &DC_Log::ErrorLogEnabled},
      {"Errors", &DC_Log::ErrorLogEnabled},
      {"Warning", &DC_Log::WarningLogEnabled},
      {"Warnings", &DC_Log::WarningLogEnabled},
      {"Debug", &DC_Log::DebugLogEnabled},
      {"Object", &DC_Log::ObjectLogEnabled},
      {"Info", &DC_Log::InfoLogEnabled},
      {"Device", &DC_Log::DeviceLogEnabled},
      {"Client", &DC_Log::ClientLogEnabled},
      {"Net", &DC_Log::NetLogEnabled},
      {"CtxFsm", &DC_Log::ContextLogEnabled},
      {"CtxMsg", &DC_Log::ContextLogEnabled},
      {"MusicManager", &DC_Log::MusicLogEnabled},
      {"SoundPlayer", &DC_Log::SoundPlayerLogEnabled},
      {"FSM", &DC_Log::FSMLogEnabled},
      {"FSMState", &DC_Log::FSMStateLogEnabled},
      {"FSMDump", &DC_Log::FSMDumpLogEnabled},
      {"Battery", &DC_Log::BatteryLogEnabled},
      {"Input", &DC_Log::DurazadLogEnabled},
      {"RQAds", &DC_Log::AdsLogEnabled},
      {"RQAnalytics", &DC_Log::AnalyticsLogEnabled},
      {"RQFirebase", &DC_Log::InAppLogEnabled},
  }};
  // The switches are read once, here; a later change in DC_Log reaches the logger only through
  // another call.
  for (const Row& row : c_Rows)
    RQLog::EnableLogType(row.category, row.enabled());
}

void Main::CreateManagers(ManagerList& list) {
  MobileMain::CreateManagers(list);
  // m_SoundManager comes from the base, so the base list is built before the manager is handed on.
  SoundPlayer::InitSoundManager(m_SoundManager);
}

void Main::InitializeAssetManagerFolders() {
  MobileMain::InitializeAssetManagerFolders();
  MainStatics& state = MainState();
  // The flag is raised only when a manager exists, so a call that comes too early uses up nothing
  // and a later one still adds the folders.
  if (state.assetManagerInitialized || !m_AssetManager) return;
  state.assetManagerInitialized = true;
  m_AssetManager->AddFolder(Value(EResourcePath::UI), "UI");
  m_AssetManager->AddFolder(Value(EResourcePath::Piece), "Game/Piece");
}

void Main::InitializeDurazad(ManagerList& list) {
  MobileMain::InitializeDurazad(list);
}

void Main::StartApplication() {
  MobileMain::StartApplication();
  // Raised before the states are registered, so code that runs during their registration already
  // sees IsRuntime as true.
  MainState().runtime = true;
  if (!m_Application) return;
  m_Application->RegisterState(std::make_shared<GameAppState>());
  m_Application->RegisterState(std::make_shared<ErrorPopUp>());
  m_Application->RegisterState(std::make_shared<RateGamePopUp>());
  const EStartState start = DC_Launcher::StartState();
  // Any other start state is logged by name and leaves the three states registered with none of
  // them requested.
  if (start != EStartState::Game) {
    RQLog::Log(RQTools::LogCategory::c_Error, "Unhandled Start State: " + std::string(RQTools::EnumName(start)));
    return;
  }
  m_Application->SetState(Value(EAppState::Game));
}

void Main::SetApplicationDefaultApplicationOptions() {
  MobileMain::SetApplicationDefaultApplicationOptions();
  if (!m_Application) return;
  // The enum type of each argument selects which default is set: queue, stack or exit. The
  // SetState call in StartApplication passes none of the three.
  m_Application->SetDefaultOption(FSM::EQueue::Push);
  m_Application->SetDefaultOption(FSM::EStack::Clear);
  m_Application->SetDefaultOption(FSM::EExit::DoNothing);
}

void Main::OnBegin() {
  // StartApplication runs inside this base step, so the game state has already been requested when
  // the services and sheets below are added.
  MobileMain::OnBegin();
  RQTools::RQObject& root = ComponentContainer();
  root.AddRQComponent<RQAds>(true);
  root.AddRQComponent<RQAnalytics>(true);
  root.AddRQComponent<RQFirebase>(true);
  root.AddRQComponent<AdaptativePerfComp>(true);
  // The sheets must be loaded before the first frame: UpdateDebugKeys reads the voucher count
  // through SettingsTBL::Instance().
  LevelDesignTBL::Init();
  SoundVolumeTBL::Init();
  SettingsTBL::Init();
}

// --- Frames ----------------------------------------------------------------------------------------------------

void Main::OnFrame() {
  // Outside the guard: what a debug key throws is the engine's to report.
  if (CanCheatUI()) UpdateDebugKeys();
  // Declared outside the try block because the text must be copied out of the exception, which is
  // gone once its handler ends.
  std::string message;
  try {
    MobileMain::OnFrame();
    // A normal frame leaves here; everything after the handlers runs only when something was
    // thrown.
    return;
  } catch (const std::exception& e) {
    if (e.what() != nullptr) message = e.what();
  } catch (...) {
  }
  // The fallback covers exceptions not derived from std::exception and those with an empty text. A
  // thrown int shows "Unknown exception"; a runtime_error("x") shows "x".
  PopUpError(message.empty() ? std::string(c_UnknownException) : message);
  PopUpError(CallStackLine());
}

void Main::UpdateDebugKeys() {
  using Platform::EKeyCode;
  using Platform::Input;
  // An empty body still makes a non-empty action, so ActionValue keeps its button, whereas {}
  // becomes null and the button is dropped.
  const Action doNothing = [] {};
  // The tests are independent, not alternatives: two keys pressed in the same frame both send
  // their request, in this order.
  if (Input::GetKeyDown(EKeyCode::H))
    PopUp(Localization::GetLocalizedText("CheatingIsNotPlaying"), doNothing, {}, {}, {}, {},
          "CheatingIsNotPlayingPopUp");
  if (Input::GetKeyDown(EKeyCode::A)) {
    const std::string count = std::to_string(SettingsTBL::Instance()->AirportVoucherUnlockCount);
    PopUp(ReplaceFirstArgument(Localization::GetLocalizedText("AirportVoucher"), count), doNothing, {}, {},
          doNothing, {}, "AirportVoucherPopUp");
  }
  if (Input::GetKeyDown(EKeyCode::R))
    PopUp(Localization::GetLocalizedText("ResetSave"), doNothing, {}, doNothing, {}, {}, "");
  if (Input::GetKeyDown(EKeyCode::I)) PopUpInfo(Localization::GetLocalizedText("CompleteTheAd"), {}, "HarlowInfoPopUp");
  // A second time: both requests land on the same pooled state, so this one is shown.
  if (Input::GetKeyDown(EKeyCode::A))
    PopUpWatchAd(Localization::GetLocalizedText("WatchAdToUnlockSolution"), doNothing, doNothing, {}, {},
                 "WatchAdPopUpSolution");
  if (Input::GetKeyDown(EKeyCode::T)) RateGamePopUp::PopUp();
}

// --- Script type -------------------------------------------------------------------------------------------------

void Main::RegisterScriptType() {
  using Platform::ScriptTypes;
  Platform::ScriptTypeOptions<Main> options;
  options.Fields = {
      {"m_Market", EnumField(&Main::m_Market)},
  };
  // Only the market is copied; a clone starts with its own empty pop-up pool. A new scene field
  // needs an entry both in Fields and here.
  options.Clone = [](const Main& from, Main& to) { to.m_Market = from.m_Market; };
  ScriptTypes::Register<Main>(std::string(c_FullTypeName), std::move(options));
}

}  // namespace DEZuri
