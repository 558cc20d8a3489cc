/*
 * Answers questions about the running application and forwards pop-ups to it. Calls that depend on
 * the application look up the live root again and cast it, so no pointer is cached here and the
 * answers follow the current root. The pop-up variants all go through PopUp, which hands the
 * actions to the derived class or, without a machine, runs them itself. Errors take another path,
 * straight to a state of the application machine.
 */
#include "game/data/MainServices.h"

#include <algorithm>
#include <array>
#include <memory>

#include "game/data/DC_Launcher.h"
#include "game/data/GameFlowReferences.h"
#include "platform/device/Input.h"
#include "platform/device/Screen.h"
#include "toolkit/core/engine/EngineExtensions.h"
#include "toolkit/core/log/LogCategory.h"
#include "toolkit/core/log/RQLog.h"
#include "toolkit/frame/app/MobileMain.h"
#include "toolkit/frame/fsm/FSM.h"
#include "toolkit/frame/fsm/FSMState.h"

namespace DEZuri {

using RQTools::Value;

namespace {

// Stands in for the player's answer, so that the caller's flow goes on without a pop-up. At most
// one button action runs: given only onCancel and onRetry, onCancel runs and onRetry does not.
// onExitPopup comes last, even when no button action was given.
void RunAtOnce(const MainServices::Action& onValidate, const MainServices::Action& onRetry,
               const MainServices::Action& onCancel, const MainServices::Action& onClose,
               const MainServices::Action& onExitPopup) {
  if (onValidate) {
    onValidate();
  } else if (onClose) {
    onClose();
  } else if (onCancel) {
    onCancel();
  } else if (onRetry) {
    onRetry();
  }
  if (onExitPopup) onExitPopup();
}

}  // namespace

// A cross-cast: MainServices does not derive from MobileMain, so it succeeds only when the root's
// class derives from both. A null root gives null.
MainServices* MainServices::Live() {
  return dynamic_cast<MainServices*>(RQTools::MobileMain::Instance().Get());
}

// --- Static facts ----------------------------------------------------------------------------------------

float MainServices::ScreenSizeRatio() {
  // The platform keeps both sides at least 1 pixel, so the division is safe.
  const float ratio = static_cast<float>(Platform::Screen::Width()) / static_cast<float>(Platform::Screen::Height());
  // A 1920 x 1080 screen gives about 1.78, 2400 x 1080 (about 2.22) is held at 2, and a portrait
  // screen gives 1.
  return std::clamp(ratio, 1.0f, 2.0f);
}

EMarket MainServices::Market() {
  const MainServices* live = Live();
  return live != nullptr ? live->m_Market : EMarket::Default;
}

bool MainServices::IsSmartPhone() {
  return true;
}

RQTools::FSM* MainServices::ApplicationFsm() {
  const Platform::Ref<RQTools::MobileMain> root = RQTools::MobileMain::Instance();
  if (dynamic_cast<const MainServices*>(root.Get()) == nullptr) return nullptr;
  // A borrowed pointer: the caller gets no share in the machine's ownership and should not keep
  // it.
  return root->ApplicationFsm().get();
}

RQTools::FSMState* MainServices::TopState() {
  const RQTools::FSM* fsm = ApplicationFsm();
  return fsm != nullptr ? fsm->TopState().get() : nullptr;
}

// --- Debug gates -------------------------------------------------------------------------------------------

bool MainServices::CanCheatUI() {
  using Platform::EKeyCode;
  using Platform::Input;
  // With U and C both held, neither this gate nor CanCheatGame opens.
  return DC_Launcher::EasyCheat() && Input::GetKey(EKeyCode::U) && !Input::GetKey(EKeyCode::C);
}

bool MainServices::CanCheatGame() {
  using Platform::EKeyCode;
  using Platform::Input;
  return DC_Launcher::EasyCheat() && Input::GetKey(EKeyCode::C) && !Input::GetKey(EKeyCode::U);
}

bool MainServices::CanForceWorkflow() {
  return DC_Launcher::EasyCheat() && Platform::Input::GetKey(Platform::EKeyCode::LeftShift);
}

// --- Pop-up service ----------------------------------------------------------------------------------------

void MainServices::PopUp(const std::string& info, Action onValidate, Action onRetry, Action onCancel,
                         Action onClose, Action onExitPopup, const std::string& popupVariant) {
  MainServices* live = Live();
  if (live == nullptr || ApplicationFsm() == nullptr) {
    // No application machine: nothing is shown and the actions run at once.
    RunAtOnce(onValidate, onRetry, onCancel, onClose, onExitPopup);
    return;
  }
  // Both conditions of ShowPopUp hold here: a live object and an existing machine.
  live->ShowPopUp(info, onValidate, onRetry, onCancel, onClose, onExitPopup, popupVariant);
}

void MainServices::PopUpInfo(const std::string& info, Action onExitPopup, const std::string& popupVariant) {
  // The close action does nothing but is not empty, so it counts as present when the actions are
  // tested.
  PopUp(info, {}, {}, {}, [] {}, std::move(onExitPopup), popupVariant);
}

void MainServices::PopUpWatchAd(const std::string& info, Action onValidate, Action onCancel, Action onClose,
                                Action onExitPopup, const std::string& popupVariant) {
  // The empty third argument is onRetry. The actions share one type, so the compiler would not
  // notice a swapped order.
  PopUp(info, std::move(onValidate), {}, std::move(onCancel), std::move(onClose), std::move(onExitPopup),
        popupVariant);
}

void MainServices::PopUpError(const std::string& error) {
  RQTools::FSM* fsm = ApplicationFsm();
  if (fsm == nullptr) return;
  // The key is the enumeration member, not its number: EGameState::Unloading is also 1 but is a
  // different key.
  const std::shared_ptr<RQTools::FSMState> state = fsm->GetState(Value(ECommonState::Error));
  if (RQTools::EngineExtensions::IsValid(state, "Main.PopUpError().EHelperState.Error"))
    state->ReceiveData(Value("Error"), std::array{Value(error)});
  // Also reached when the error state is not valid, so the text is still logged when no pop-up
  // shows it.
  RQTools::RQLog::Log(RQTools::LogCategory::c_Error, error);
}

}  // namespace DEZuri
