#pragma once
// MainServices: what the application object offers the folders of the game that stand below it: the
// screen ratio, the market, the phone flag, the debug gates, the application machine and the pop-up
// service. Main (game/app) derives from it and fills the pop-up service; code that cannot name Main
// calls these statics, Main's own callers may keep writing Main::PopUp and the like.
//
// The statics act on the live application root when it is a MainServices; without one they answer as
// before start-up: Market Default, no machine, no top state, and a pop-up's actions run at once
// (onValidate, else the first present of onClose, onCancel, onRetry; then onExitPopup).
// Main thread only.

#include <string>

#include "toolkit/core/base/Enum.h"
#include "toolkit/core/value/Value.h"

namespace RQTools {
class FSM;
class FSMState;
}  // namespace RQTools

namespace DEZuri {

// The store the build is published on; its name is reported to analytics at start-up.
RQ_ENUM(DEZuri, EMarket, int, Default = 0, Count = 1)

class MainServices {
 public:
  using Action = RQTools::Value::ActionFunction;

  // Screen width / height, clamped to [1, 2]: the scale of the interface's scalable parts.
  static float ScreenSizeRatio();
  static EMarket Market();
  // The game runs on phones: the advertising front adds its phone network wrapper on it.
  static bool IsSmartPhone();

  // The application machine and its top state; null without application object or machine.
  static RQTools::FSM* ApplicationFsm();
  static RQTools::FSMState* TopState();

  // Debug gates: EasyCheat and, for the UI, U held without C; for the game, C held without U; for
  // forcing the workflow, left Shift held.
  static bool CanCheatUI();
  static bool CanCheatGame();
  static bool CanForceWorkflow();

  // The pop-up service: shows a generic pop-up whose buttons run the given actions (each may be
  // empty); an empty variant means the default template "PopUp".
  static void PopUp(const std::string& info, Action onValidate = {}, Action onRetry = {}, Action onCancel = {},
                    Action onClose = {}, Action onExitPopup = {}, const std::string& popupVariant = "");
  static void PopUpInfo(const std::string& info, Action onExitPopup = {}, const std::string& popupVariant = "");
  static void PopUpWatchAd(const std::string& info, Action onValidate = {}, Action onCancel = {}, Action onClose = {},
                           Action onExitPopup = {}, const std::string& popupVariant = "");
  // Adds a line to the application machine's error pop-up and logs it on Error; nothing at all without
  // an application machine. A missing error state is the validity line and the pop-up is skipped.
  static void PopUpError(const std::string& error);

 protected:
  MainServices() = default;
  virtual ~MainServices() = default;
  MainServices(const MainServices&) = delete;
  MainServices& operator=(const MainServices&) = delete;

  // Shows the pop-up on the application machine, which exists when this is called.
  virtual void ShowPopUp(const std::string& info, const Action& onValidate, const Action& onRetry,
                         const Action& onCancel, const Action& onClose, const Action& onExitPopup,
                         const std::string& popupVariant) = 0;

  EMarket m_Market = EMarket::Default;

 private:
  // The live application root as a MainServices, or null.
  static MainServices* Live();
};

}  // namespace DEZuri
