#pragma once
// MobileMain: the abstract base of the one scene script that lives for the whole run, the game's
// entry script. It keeps itself across scene loads, owns the application state machine "Application",
// makes the ticked managers through the singleton registry and ticks, every frame, its own components,
// the managers and the machine in that order; it switches on the base log categories, applies the
// editor's forced language and missing-text policy, takes screenshots on a key and relays the
// application's quit, pause and focus notices to class-wide events.
// Invariants: one root per run: the first to wake; a root waking later destroys its own object.
// Ownership: the engine owns the script; it shares the machine and the managers with the registry. The
// class-wide flag and events are reset through ClassResets. Main thread only.
// Failures: a manager that cannot be obtained fails the validity check (on Error) and is left out of
// the tick list. Exceptions are not caught here: the game's entry script guards its own frame.
// CaptureScreenshot without a root gives "" and captures nothing.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/Ref.h"
#include "platform/device/Input.h"
#include "platform/device/SystemLanguage.h"
#include "toolkit/core/base/Enum.h"
#include "toolkit/core/base/Event.h"
#include "toolkit/core/managers/BehaviourManagerBase.h"
#include "toolkit/core/managers/IManager.h"
#include "toolkit/core/value/Value.h"
#include "toolkit/frame/fsm/FSM.h"
#include "toolkit/frame/text/Localization.h"

namespace RQTools {

class AssetManager;
class Durazad;
class MusicManager;
class SoundManager;

class MobileMain : public BehaviourManagerBase<MobileMain> {
  RQ_DYNAMIC_TYPE_NAME(RQTools, MobileMain)

 public:
  // The editor's fake device orientation: a portrait or landscape device, or none (Count).
  RQ_NESTED_ENUM(RQTools.MobileMain, EOrientationFakerBase, int, Portrait = 0, Landscape = 1, Count = 2)

  using ESystemLanguage = Platform::ESystemLanguage;
  using EKeyCode = Platform::EKeyCode;
  using EMissingTextBehaviour = Localization::EMissingTextBehaviour;
  using ManagerList = std::vector<std::shared_ptr<IManager>>;
  using AppQuitEvent = Event<>;
  using AppPauseEvent = Event<bool /*paused*/>;
  using AppFocusEvent = Event<bool /*focused*/>;

  // The screenshot file name: year, month, day, the name part and the running number.
  static constexpr std::string_view c_ScreenshotFormat = "{0}_{1:00}_{2:00}_{3}_{4:000}.png";
  static constexpr std::string_view c_ApplicationReference = "Application";

  ~MobileMain() override = 0;

  // --- The root and its machine ---------------------------------------------------------------------
  const std::shared_ptr<FSM>& ApplicationFsm() const noexcept { return m_Application; }
  // The application machine of the root; null without one.
  static std::shared_ptr<FSM> Fsm();
  // The language the root forced last (Unknown without a root or a forced language).
  static ESystemLanguage ForcedLanguage();
  std::string BundleVersion() const;
  // The managers ticked each frame, in tick order.
  const ManagerList& Managers() const noexcept { return m_Managers; }

  // Clear on every ticked manager of the root.
  static void ClearManagers();
  // A screenshot now (see TakeScreenshot); its file name, or "" without a root.
  static std::string CaptureScreenshot();

  // --- Application notices --------------------------------------------------------------------------
  static AppQuitEvent& OnAppQuitCB();
  static AppPauseEvent& OnAppPauseCB();
  static AppFocusEvent& OnAppFocusCB();

  // No root woken yet, no handlers, as at start-up (tests); the persistent singleton keeps a reset of
  // its own.
  static void ResetState();

 protected:
  MobileMain() = default;

  // --- Engine callbacks -----------------------------------------------------------------------------
  // Once per run (the first root): keep across loads, the machine, the objects to deactivate, the
  // persistent-singleton wake (under "CoreSystems", a named root), the screenshot counter, OnAwake,
  // InitializeLogger, ForceLanguage. A later root (a scene holding one loaded again) destroys its own
  // object at once and only calls OnReloadScene on the first, which keeps its machine and managers.
  void OnWake() override;
  // The machine named "Application" and initialised, MissingText, the managers (CreateManagers: the
  // asset manager, made but never ticked; then the ticked ones in tick order, each only when it could
  // be obtained), StartApplication.
  void OnBegin() override;
  // The component tree, the editor-only options (UpdatePublicData), the screenshot key, Update on
  // each ticked manager in order, then the machine's Update while its own active flag is set; the
  // physics step and the late frame do the same with FixedUpdate and LateUpdate (no options, no key).
  void OnFrame() override;
  void OnPhysicsStep() override;
  void OnLateFrame() override;
  void OnRemoved() override;
  void OnAppQuit() override;
  void OnAppPause(bool paused) override;
  void OnAppFocus(bool focused) override;

  // --- Start-up steps, for the game to override (empty or as described in the base) ----------------
  virtual void OnAwake() {}
  // A later root woke in a reloaded scene (and was destroyed).
  virtual void OnReloadScene() {}
  // The input layer, added to `list` when obtained; in the editor, with the option set, an orientation
  // faker hangs under it.
  virtual void InitializeDurazad(ManagerList& list);
  // A new machine with that reference, named after it.
  virtual std::shared_ptr<FSM> CreateApplicationFSM(const Value& reference);
  // The machine's default options: queue Push, stack Clear, exit DoNothing (never called by the root).
  virtual void SetApplicationDefaultApplicationOptions();
  virtual void StartApplication() {}
  // Switches on "Error", "Warning", "Debug", "Game" and "Save".
  virtual void InitializeLogger();
  // The asset manager, then the sound manager, the music manager and the input layer.
  virtual void CreateManagers(ManagerList& list);
  virtual void InitializeAssetManagerFolders() {}

  void InitializeAssetManager(ManagerList& list);
  void InitializeSoundManager(ManagerList& list);
  void InitializeMusicManager(ManagerList& list);

  // --- Editor settings (set on the script before it wakes) ------------------------------------------
  bool m_UseObjectCounter = false;
  EOrientationFakerBase m_FakeDeviceOrientation = EOrientationFakerBase::Count;
  ESystemLanguage m_ForceLanguage = ESystemLanguage::Unknown;
  ESystemLanguage m_ForcedLanguage = ESystemLanguage::Unknown;
  EMissingTextBehaviour m_MissingText = EMissingTextBehaviour::KeepEmpty;
  EMissingTextBehaviour m_MissingTextMem = EMissingTextBehaviour::KeepEmpty;
  bool m_CheckSoundSpam = true;
  std::string m_ScreenshotBaseName;
  EKeyCode m_TakeScreenKey = EKeyCode::F12;
  int m_ScreenshotIdx = 0;
  std::vector<Platform::ObjectRef> m_ToDeactiveAtStart;

  // --- What the root made ---------------------------------------------------------------------------
  std::shared_ptr<AssetManager> m_AssetManager;
  std::shared_ptr<Durazad> m_Durazad;
  std::shared_ptr<SoundManager> m_SoundManager;
  std::shared_ptr<MusicManager> m_MusicManager;
  ManagerList m_Managers;
  std::shared_ptr<FSM> m_Application;

 private:
  void DeactivateObjects();
  void ForceLanguage();
  void MissingText();
  void InitializeManagers();
  void UpdatePublicData();
  void UpdateScreenshot();
  // The file "<year>_<MM>_<DD>_<name>_<NNN>.png" (the name part is the base name, or the product name
  // without one), captured; the counter goes up by one and is stored under the base name's key.
  std::string TakeScreenshot();

  bool m_DuplicateAtWake = false;  // a later root, destroyed in its wake
};

}  // namespace RQTools
