#pragma once
// Main: the game's application object, the scene script of the first scene, derived from the mobile
// application root. It fills the root's start-up hooks (the saved language, the log categories of
// the log debug settings, the sound player's manager, the resource folders, the application states),
// adds the game services and loads the first sheets before the first frame, runs the launch debug
// keys and then guards each frame, and offers the pop-up service of screens and gameplay. It also
// carries the static facts: the screen ratio, the market and the phone flag.
//
// Invariants:
// - The application object is the live root when it is a Main (a second Main destroys itself at its
//   wake, as any second root does). Without it the statics answer as before start-up: no machine, no
//   top state, Market Default.
// - Wake: ClearConsoleLogs when the editor setting asks, the base wake, the saved language; then the
//   base categories, the project name "DEZuri" and each category from its switch of DC_Log.
// - Begin: the base (machine "Application", managers, then StartApplication: IsRuntime true, the
//   states GameAppState, ErrorPopUp, RateGamePopUp registered in that order, EAppState::Game
//   requested unless the launch start state is another, which is the "Error" line "Unhandled Start
//   State: <name>"); then RQAds, RQAnalytics, RQFirebase and AdaptativePerfComp added, in that order,
//   active, to the root component; then the sheets LevelDesign, SoundVolume and Settings. The two
//   resource folders are registered once per process.
// - Frame: the debug keys (only while CanCheatUI), then the root's frame inside a guard. An exception
//   that escapes the root's frame ends that frame's work and becomes two error lines, the message
//   ("Unknown exception" without one) and the call stack where it was caught; the next frame runs
//   as usual. What the debug keys throw is left to the engine.
// - The pop-up service picks the first pooled PopUp that is not on the machine's stack, else makes
//   "PopUp<n>" (n the pool size) and registers it; two requests before the pop-up enters share it.
//   Without an application machine nothing is shown and the actions run at once: onValidate, else
//   the first present of onClose, onCancel, onRetry; then onExitPopup.
// - PopUpError sends "Error" to the machine's error pop-up and logs the text on "Error"; without an
//   application machine it does nothing at all.
// - ScreenSizeRatio is the current screen's width over its height, clamped to [1, 2]; IsSmartPhone is
//   always true.
// Content fields: "m_Market" (EMarket, a member's name or number).
// Ownership: the engine owns the script; the machine owns the pooled pop-ups, which the pool shares.
// The class-wide flags and the identifier slot are reset through ClassResets. Main thread only.
// Failures: a missing error state or pooled pop-up is the validity line on "Error" and the request
// is dropped.

#include <memory>
#include <string>
#include <vector>

#include "toolkit/core/base/Enum.h"
#include "toolkit/core/base/TypeName.h"
#include "toolkit/core/value/Value.h"
#include "toolkit/frame/app/MobileMain.h"

namespace RQTools {
class FSM;
class FSMState;
}  // namespace RQTools

namespace DEZuri {

class PopUp;

// The state the application starts in; Game is the only one start-up handles.
RQ_ENUM(DEZuri, EStartState, int, Game = 0)

// The store the build is published on; its name is reported to analytics at start-up.
RQ_ENUM(DEZuri, EMarket, int, Default = 0, Count = 1)

// The folder ids the asset manager knows: UI is "UI", Piece is "Game/Piece".
RQ_ENUM(DEZuri, EResourcePath, int, UI = 0, Piece = 1)

class Main : public RQTools::MobileMain {
  RQ_DYNAMIC_TYPE_NAME(DEZuri, Main)

 public:
  static constexpr std::string_view c_ProjectName = "DEZuri";
  static constexpr std::string_view c_UnknownException = "Unknown exception";

  Main() = default;
  ~Main() override;

  // Screen width / height, clamped to [1, 2]: the scale of the interface's scalable parts.
  static float ScreenSizeRatio();
  static EMarket Market();
  // The game runs on phones: the advertising front adds its phone network wrapper on it.
  static bool IsSmartPhone();
  // True once start-up registered the application states.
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

  // Enables (b) or disables the four interface orientations of the input layer; with b the forced
  // orientation is cleared, without it the input layer's default orientation is enabled and forced.
  static void ActivateDeviceOrientation(bool b);
  // Hooks with nothing to do on a device.
  static void ClearConsoleLogs() {}
  static void PushAtlasTables() {}
  static void PrepareScene() {}

  // The device identifier slot ("" until something writes it).
  static std::string& DeviceUniqueIdentifier();

  // The live application object, or null.
  static Main* Application();
  // The pooled generic pop-ups, in creation order.
  const std::vector<std::shared_ptr<DEZuri::PopUp>>& PopUps() const noexcept { return m_PopUps; }

  // Registers the script type with its fields (GameScriptTypes).
  static void RegisterScriptType();
  // The class-wide flags as at start-up (tests).
  static void ResetState();

 protected:
  void OnAwake() override;
  void InitializeLogger() override;
  void CreateManagers(ManagerList& list) override;
  void InitializeAssetManagerFolders() override;
  void InitializeDurazad(ManagerList& list) override;
  void StartApplication() override;
  void SetApplicationDefaultApplicationOptions() override;

  void OnBegin() override;
  void OnFrame() override;

 private:
  // Each category from its switch of the log debug settings.
  static void EnableLogs();
  // The launch debug keys, tested in their fixed order.
  static void UpdateDebugKeys();
  // The pooled pop-up to show next (made and registered when every pooled one is on the stack).
  std::shared_ptr<DEZuri::PopUp> GetPopUpState();
  void ShowPopUp(const std::string& info, const Action& onValidate, const Action& onRetry, const Action& onCancel,
                 const Action& onClose, const Action& onExitPopup, const std::string& popupVariant);

  EMarket m_Market = EMarket::Default;
  std::vector<std::shared_ptr<DEZuri::PopUp>> m_PopUps;
};

}  // namespace DEZuri
