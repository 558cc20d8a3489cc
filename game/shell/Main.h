#pragma once
// Main: the game's application object. For now only its static facts: the start states the launch
// settings choose from, the store market, the phone flag, the resource folders of the asset manager,
// and the screen ratio that scales the interface.
//
// Invariants: ScreenSizeRatio is the current screen's width over its height, clamped to [1, 2] (a
// portrait screen gives 1), read from the platform on each call. Market is Default until the
// application object carries a market of its own; IsSmartPhone is always true.
// Ownership: nothing is held. Main thread only.
// Failures: none.

#include <string>

#include "toolkit/core/base/Enum.h"
#include "toolkit/core/base/TypeName.h"
#include "toolkit/core/value/Value.h"

namespace RQTools {
class FSM;
class FSMState;
}  // namespace RQTools

namespace DEZuri {

// The state the application starts in; Game is the only one start-up handles.
RQ_ENUM(DEZuri, EStartState, int, Game = 0)

// The store the build is published on; its name is reported to analytics at start-up.
RQ_ENUM(DEZuri, EMarket, int, Default = 0, Count = 1)

// The folder ids the asset manager knows: UI is "UI", Piece is "Game/Piece".
RQ_ENUM(DEZuri, EResourcePath, int, UI = 0, Piece = 1)

class Main {
  RQ_TYPE_NAME(DEZuri, Main)

 public:
  Main() = delete;

  // Screen width / height, clamped to [1, 2]: the scale of the interface's scalable parts.
  static float ScreenSizeRatio();
  static EMarket Market();
  // The game runs on phones: the advertising front adds its phone network wrapper on it.
  static bool IsSmartPhone();
  static bool IsRuntime();

  using Action = RQTools::Value::ActionFunction;

  // The pop-up service: shows a generic pop-up whose buttons run the given actions (each may be
  // empty); an empty variant means the default template "PopUp". Without an application machine the
  // actions run at once: onValidate, else the first present of onClose, onCancel, onRetry; then
  // onExitPopup.
  static void PopUp(const std::string& info, Action onValidate = {}, Action onRetry = {}, Action onCancel = {},
                    Action onClose = {}, Action onExitPopup = {}, const std::string& popupVariant = "");
  static void PopUpInfo(const std::string& info, Action onExitPopup = {}, const std::string& popupVariant = "");
  static void PopUpWatchAd(const std::string& info, Action onValidate = {}, Action onCancel = {}, Action onClose = {},
                           Action onExitPopup = {}, const std::string& popupVariant = "");
  // Adds a line to the error pop-up and logs it; nothing without an application machine.
  static void PopUpError(const std::string& error);

  // The application machine and its top state; null without application object or machine.
  static RQTools::FSM* ApplicationFsm();
  static RQTools::FSMState* TopState();

  // Debug gates: EasyCheat and, for the UI, U held without C; for the game, C held without U; for
  // forcing the workflow, left Shift held.
  static bool CanCheatUI();
  static bool CanCheatGame();
  static bool CanForceWorkflow();
};

}  // namespace DEZuri
