#pragma once
// Main: the game's application object, the scene script of the first scene, derived from the mobile
// application root. It fills the root's start-up hooks (the saved language, the log categories of the
// log debug settings, the sound player's manager, the resource folders, the application states), adds
// the game services and loads the first sheets before the first frame, runs the launch debug keys and
// then guards each frame. The static facts and the pop-up service it offers the lower folders are
// MainServices'; it fills the pop-up service with its pool of generic pop-ups.
//
// Ownership: the engine owns the script; the machine owns the pooled pop-ups, which the pool shares.
// The class-wide flags and the identifier slot are reset through ClassResets. Main thread only.
// Failures: a missing error state or pooled pop-up is the validity line on Error and the request is
// dropped; what the frame throws is caught and shown as two error lines (see OnFrame).

#include <memory>
#include <string>
#include <vector>

#include "game/data/ERoot.h"
#include "game/data/MainServices.h"
#include "toolkit/core/base/TypeName.h"
#include "toolkit/core/value/Value.h"
#include "toolkit/frame/app/MobileMain.h"

namespace RQTools {
class FSM;
class FSMState;
}  // namespace RQTools

namespace DEZuri {

class PopUp;

// The application object is the live root when it is a Main: a second Main destroys itself at its
// wake, as any second root does.
class Main : public RQTools::MobileMain, public MainServices {
  RQ_DYNAMIC_TYPE_NAME(DEZuri, Main)

 public:
  static constexpr std::string_view c_ProjectName = "DEZuri";
  static constexpr std::string_view c_UnknownException = "Unknown exception";

  Main() = default;
  ~Main() override;

  // MainServices' machine, not the root's member of the same name.
  using MainServices::ApplicationFsm;
  using MainServices::Action;

  // True once start-up registered the application states.
  static bool IsRuntime();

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

  // Registers the script type with its field "m_Market" (EMarket, a member's name or number).
  static void RegisterScriptType();
  // The class-wide flags as at start-up (tests).
  static void ResetState();

 protected:
  // Clears the console when the editor setting asks, then the base wake, then the saved language.
  void OnAwake() override;
  // The base categories, the project name, then each category from its switch of DC_Log.
  void InitializeLogger() override;
  // The base managers, then the sound player's start with the sound manager.
  void CreateManagers(ManagerList& list) override;
  // The two resource folders, registered once per process.
  void InitializeAssetManagerFolders() override;
  void InitializeDurazad(ManagerList& list) override;
  // IsRuntime; the states GameAppState, ErrorPopUp and RateGamePopUp registered in that order; then
  // EAppState::Game requested, unless the launch start state is another (an Error line instead).
  void StartApplication() override;
  void SetApplicationDefaultApplicationOptions() override;

  // The base (machine "Application", managers, StartApplication); then RQAds, RQAnalytics, RQFirebase
  // and AdaptativePerfComp added, in that order, active, to the root component; then the sheets
  // LevelDesign, SoundVolume and Settings.
  void OnBegin() override;
  // The debug keys (only while CanCheatUI), then the root's frame inside a guard: an exception that
  // escapes it ends that frame's work and becomes two error pop-up lines, the message (or
  // c_UnknownException) and the call stack where it was caught. What the debug keys throw is left to
  // the engine.
  void OnFrame() override;

  // Picks the first pooled PopUp that is not on the machine's stack, else makes "PopUp<n>" (n the pool
  // size) and registers it; two requests before the pop-up enters share it.
  void ShowPopUp(const std::string& info, const Action& onValidate, const Action& onRetry, const Action& onCancel,
                 const Action& onClose, const Action& onExitPopup, const std::string& popupVariant) override;

 private:
  // Each category from its switch of the log debug settings.
  static void EnableLogs();
  // The launch debug keys, tested in their fixed order.
  static void UpdateDebugKeys();
  // The pooled pop-up to show next (made and registered when every pooled one is on the stack).
  std::shared_ptr<DEZuri::PopUp> GetPopUpState();

  std::vector<std::shared_ptr<DEZuri::PopUp>> m_PopUps;
};

}  // namespace DEZuri
