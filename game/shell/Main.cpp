/*
 * Answers the game's static questions about screen, device and debug keys, and settles pop-up
 * requests without a screen. The pop-up variants all end in PopUp, which runs the chosen callbacks
 * before it returns. No state is kept between calls.
 */
#include "game/shell/Main.h"

#include <algorithm>

#include "game/shell/DC_Launcher.h"
#include "platform/device/Input.h"
#include "platform/device/Screen.h"

namespace DEZuri {

float Main::ScreenSizeRatio() {
  // The platform keeps both sides at least 1 pixel, so the division is safe.
  const float ratio = static_cast<float>(Platform::Screen::Width()) / static_cast<float>(Platform::Screen::Height());
  // A 1920 x 1080 screen gives about 1.78; 1080 x 1920 gives 0.56, raised to 1; 2400 x 1080 gives
  // 2.22, cut to 2.
  return std::clamp(ratio, 1.0f, 2.0f);
}

EMarket Main::Market() {
  return EMarket::Default;
}

bool Main::IsSmartPhone() {
  return true;
}

bool Main::IsRuntime() {
  return false;
}

void Main::PopUp(const std::string& /*info*/, Action onValidate, Action onRetry, Action onCancel, Action onClose,
                 Action onExitPopup, const std::string& /*popupVariant*/) {
  // No application machine yet: nothing is shown and the actions run at once.
  if (onValidate)
    onValidate();
  else if (onClose)
    onClose();
  else if (onCancel)
    onCancel();
  else if (onRetry)
    onRetry();
  // Runs after whichever action was chosen, and also when none was given.
  if (onExitPopup)
    onExitPopup();
}

void Main::PopUpInfo(const std::string& info, Action onExitPopup, const std::string& popupVariant) {
  // The empty lambda is a present onClose, so PopUp takes that branch, does nothing there and goes
  // on to onExitPopup.
  PopUp(info, {}, {}, {}, [] {}, std::move(onExitPopup), popupVariant);
}

void Main::PopUpWatchAd(const std::string& info, Action onValidate, Action onCancel, Action onClose,
                        Action onExitPopup, const std::string& popupVariant) {
  PopUp(info, std::move(onValidate), {}, std::move(onCancel), std::move(onClose), std::move(onExitPopup),
        popupVariant);
}

void Main::PopUpError(const std::string& /*error*/) {}

RQTools::FSM* Main::ApplicationFsm() {
  return nullptr;
}

RQTools::FSMState* Main::TopState() {
  return nullptr;
}

bool Main::CanCheatUI() {
  using Platform::EKeyCode;
  using Platform::Input;
  // With U and C both held, neither this gate nor CanCheatGame opens, so one key press cannot
  // drive both sets of cheats.
  return DC_Launcher::EasyCheat() && Input::GetKey(EKeyCode::U) && !Input::GetKey(EKeyCode::C);
}

bool Main::CanCheatGame() {
  using Platform::EKeyCode;
  using Platform::Input;
  return DC_Launcher::EasyCheat() && Input::GetKey(EKeyCode::C) && !Input::GetKey(EKeyCode::U);
}

bool Main::CanForceWorkflow() {
  return DC_Launcher::EasyCheat() && Platform::Input::GetKey(Platform::EKeyCode::LeftShift);
}

}  // namespace DEZuri
