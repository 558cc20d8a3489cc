/*
 * Runs the application from one root object that outlives scene loads. The first root to wake
 * creates the state machine and prepares the scene, its begin initializes the machine and creates
 * the managers, and from then on each frame, physics step and late frame goes to the managers
 * first and the machine second. A root that wakes later destroys itself and notifies the first
 * one. Quit, pause and focus notices pass through the base class and then to class-wide events,
 * which exist independently of a root.
 */
#include "toolkit/frame/app/MobileMain.h"

#include <fmt/format.h>

#include <cstdint>

#include "platform/device/Application.h"
#include "platform/device/LocalDate.h"
#include "platform/device/Prefs.h"
#include "platform/render/ScreenCapture.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "toolkit/core/base/ClassResets.h"
#include "toolkit/core/component/ObjectCounter.h"
#include "toolkit/core/engine/EngineExtensions.h"
#include "toolkit/core/log/LogCategory.h"
#include "toolkit/core/log/RQLog.h"
#include "toolkit/data/assets/AssetManager.h"
#include "toolkit/data/save/SaveFile.h"
#include "toolkit/frame/input/DeviceOrientationFaker.h"
#include "toolkit/frame/input/Durazad.h"
#include "toolkit/sound/audio/SoundManager.h"
#include "toolkit/sound/music/MusicManager.h"

namespace RQTools {

namespace {

struct RootStatics {
  bool inited = false;  // a root has woken in this run
  MobileMain::AppQuitEvent onAppQuit;
  MobileMain::AppPauseEvent onAppPause;
  MobileMain::AppFocusEvent onAppFocus;
};

RootStatics& RootState() {
  return ClassState<RootStatics, &MobileMain::ResetState>();
}

// At least three digits, the sign before them, as the "000" pattern writes a number.
std::string ScreenshotNumber(int number) {
  // Widened so that negating the smallest int does not overflow. The sign is written apart because
  // a width of 3 would count it: 7 gives 007 and -7 gives -007, where a plain format would give
  // -07. Longer numbers are not cut.
  const auto wide = static_cast<std::int64_t>(number);
  return wide < 0 ? fmt::format("-{:03}", -wide) : fmt::format("{:03}", wide);
}

}  // namespace

MobileMain::~MobileMain() = default;

// --- Class-wide ----------------------------------------------------------------------------------------

MobileMain::AppQuitEvent& MobileMain::OnAppQuitCB() {
  // The events live in the class-wide state, so a subscriber can register before a root has woken
  // and stays registered until ResetState.
  return RootState().onAppQuit;
}

MobileMain::AppPauseEvent& MobileMain::OnAppPauseCB() {
  return RootState().onAppPause;
}

MobileMain::AppFocusEvent& MobileMain::OnAppFocusCB() {
  return RootState().onAppFocus;
}

void MobileMain::ResetState() {
  // Drops the subscribers along with the flag, and the next root to wake is treated as the first
  // again.
  RootState() = RootStatics{};
}

std::shared_ptr<FSM> MobileMain::Fsm() {
  const Platform::Ref<MobileMain> root = Instance();
  return root ? root->ApplicationFsm() : nullptr;
}

MobileMain::ESystemLanguage MobileMain::ForcedLanguage() {
  const Platform::Ref<MobileMain> root = Instance();
  // Gives the language last loaded by ForceLanguage, which lags behind m_ForceLanguage until that
  // method has run.
  return root ? root->m_ForcedLanguage : ESystemLanguage::Unknown;
}

std::string MobileMain::BundleVersion() const {
  return Platform::Application::Version();
}

void MobileMain::ClearManagers() {
  const Platform::Ref<MobileMain> root = Instance();
  if (!root) return;
  // Iterates over a copy, so a manager that changes the list while being cleared cannot invalidate
  // the loop, and the copied pointers keep the managers alive through it.
  const ManagerList managers = root->m_Managers;
  for (const std::shared_ptr<IManager>& manager : managers)
    manager->Clear();
}

std::string MobileMain::CaptureScreenshot() {
  const Platform::Ref<MobileMain> root = Instance();
  return root ? root->TakeScreenshot() : std::string();
}

// --- Wake and begin ------------------------------------------------------------------------------------

void MobileMain::OnWake() {
  RootStatics& state = RootState();
  if (state.inited) {
    // A scene holding a root was loaded again: the first root stays and is told.
    m_DuplicateAtWake = true;
    // Fetched before the destruction below, after which no member of this object may be touched.
    // The line after that uses only this local and compares the address of this.
    const Platform::Ref<MobileMain> first = Instance();
    // The duplicate flag has to be set by now, since the immediate destruction can lead to
    // OnRemoved, which reads it.
    Platform::Scene::DestroyImmediate(GameObject());
    if (MobileMain* root = first.Get(); root != nullptr && root != this) root->OnReloadScene();
    return;
  }
  state.inited = true;
  ObjectCounter::SetActive(m_UseObjectCounter);
  Platform::Scene::KeepAcrossLoads(GameObject());
  // Made before OnAwake so that it can already be used there, although it is initialized only in
  // OnBegin. Later uses test for null, so CreateApplicationFSM may return nothing.
  m_Application = CreateApplicationFSM(Value(std::string(c_ApplicationReference)));
  DeactivateObjects();
  BehaviourManagerBase<MobileMain>::OnWake();
  // Continues the numbering of earlier runs; without a stored number the member keeps its own
  // value.
  m_ScreenshotIdx = Platform::Prefs::GetInt(m_ScreenshotBaseName, m_ScreenshotIdx);
  OnAwake();
  InitializeLogger();
  ForceLanguage();
}

void MobileMain::OnBegin() {
  BehaviourManagerBase<MobileMain>::OnBegin();
  // The machine is initialized ahead of the managers and of StartApplication, which comes last and
  // so finds both ready.
  if (m_Application) {
    m_Application->SetName(std::string(c_ApplicationReference));
    m_Application->Initialize();
  }
  MissingText();
  InitializeManagers();
  StartApplication();
}

void MobileMain::OnRemoved() {
  // A root turned away at its wake registered nothing, so it leaves the first root's entries alone.
  if (m_DuplicateAtWake) {
    // Calls the grandparent directly, leaving out the removal step of BehaviourManagerBase.
    RQBehaviour::OnRemoved();
    return;
  }
  BehaviourManagerBase<MobileMain>::OnRemoved();
}

std::shared_ptr<FSM> MobileMain::CreateApplicationFSM(const Value& reference) {
  return std::make_shared<FSM>(reference);
}

void MobileMain::SetApplicationDefaultApplicationOptions() {
  if (!m_Application) return;
  m_Application->SetDefaultOption(FSM::EQueue::Push);
  m_Application->SetDefaultOption(FSM::EStack::Clear);
  m_Application->SetDefaultOption(FSM::EExit::DoNothing);
}

void MobileMain::InitializeLogger() {
  // The literal is wrapped because a braced list in a range-for needs a single element type; a
  // bare "Game" would not compile beside the string_view constants.
  for (const std::string_view category : {LogCategory::c_Error, LogCategory::c_Warning, LogCategory::c_Debug,
                                          std::string_view("Game"), SaveFile::c_Tag})
    RQLog::EnableLogType(category, true);
}

void MobileMain::DeactivateObjects() {
  for (const Platform::ObjectRef& object : m_ToDeactiveAtStart)
    if (object) object->SetActive(false);
}

void MobileMain::ForceLanguage() {
  // m_ForcedLanguage remembers what was loaded, so the call made in each editor frame costs one
  // comparison and loads only after a change.
  if (m_ForceLanguage == m_ForcedLanguage) return;
  Localization::LoadLanguage(m_ForceLanguage);
  m_ForcedLanguage = m_ForceLanguage;
}

void MobileMain::MissingText() {
  if (m_MissingText == m_MissingTextMem) return;
  Localization::SetMissingCase(m_MissingText);
  m_MissingTextMem = m_MissingText;
}

// --- Managers ------------------------------------------------------------------------------------------

void MobileMain::InitializeManagers() {
  // Filled as a local list and moved in at the end, so m_Managers never holds a half-built list
  // while the managers are being created.
  ManagerList list;
  CreateManagers(list);
  m_Managers = std::move(list);
}

void MobileMain::CreateManagers(ManagerList& list) {
  // The order of these calls is the order of updating: sound, music, then Durazad. The asset
  // manager stays out of the list, so ClearManagers does not reach it either.
  InitializeAssetManager(list);
  InitializeSoundManager(list);
  InitializeMusicManager(list);
  InitializeDurazad(list);
}

void MobileMain::InitializeAssetManager(ManagerList& list) {
  (void)list;  // made, never ticked
  m_AssetManager = Singleton<AssetManager>::Instance();
  if (EngineExtensions::IsValid(m_AssetManager.get(), "AssetManager")) InitializeAssetManagerFolders();
}

void MobileMain::InitializeSoundManager(ManagerList& list) {
  m_SoundManager = Singleton<SoundManager>::Instance();
  // Only a manager that passes the check is listed; the loops over the list call each entry
  // without a test of their own.
  if (EngineExtensions::IsValid(m_SoundManager.get(), "SoundManager")) list.push_back(m_SoundManager);
}

void MobileMain::InitializeMusicManager(ManagerList& list) {
  m_MusicManager = Singleton<MusicManager>::Instance();
  if (EngineExtensions::IsValid(m_MusicManager.get(), "MusicManager")) list.push_back(m_MusicManager);
}

void MobileMain::InitializeDurazad(ManagerList& list) {
  m_Durazad = Singleton<Durazad>::Instance();
  if (!EngineExtensions::IsValid(m_Durazad.get(), "Durazad")) return;
  list.push_back(m_Durazad);
  // Faked orientation exists in the editor only, and Count stands for no faking. Landscape passes
  // true to the faker, any other remaining value false.
  if (Platform::Application::IsEditor() && m_FakeDeviceOrientation != EOrientationFakerBase::Count) {
    const auto faker = m_Durazad->AddRQComponent<DeviceOrientationFaker>(true);
    if (faker) faker->SetDefaultIsLandscape(m_FakeDeviceOrientation == EOrientationFakerBase::Landscape);
  }
}

// --- Frames --------------------------------------------------------------------------------------------

void MobileMain::OnFrame() {
  BehaviourManagerBase<MobileMain>::OnFrame();
  UpdatePublicData();
  UpdateScreenshot();
  // Copied for the same reason as in ClearManagers: an update may change the list. A manager added
  // during the loop is first updated in the next frame.
  const ManagerList managers = m_Managers;
  for (const std::shared_ptr<IManager>& manager : managers)
    manager->Update();
  // The local pointer keeps the machine alive until its update returns, even if m_Application is
  // replaced meanwhile. An inactive machine is skipped while the managers go on.
  if (const std::shared_ptr<FSM> machine = m_Application; machine && machine->RQActive()) machine->Update();
}

void MobileMain::OnPhysicsStep() {
  BehaviourManagerBase<MobileMain>::OnPhysicsStep();
  const ManagerList managers = m_Managers;
  for (const std::shared_ptr<IManager>& manager : managers)
    manager->FixedUpdate();
  if (const std::shared_ptr<FSM> machine = m_Application; machine && machine->RQActive())
    machine->FixedUpdate();
}

void MobileMain::OnLateFrame() {
  BehaviourManagerBase<MobileMain>::OnLateFrame();
  const ManagerList managers = m_Managers;
  for (const std::shared_ptr<IManager>& manager : managers)
    manager->LateUpdate();
  if (const std::shared_ptr<FSM> machine = m_Application; machine && machine->RQActive())
    machine->LateUpdate();
}

void MobileMain::UpdatePublicData() {
  // Lets values edited while the application runs in the editor take effect. Elsewhere language
  // and missing-text mode are applied once, at wake and begin.
  if (!Platform::Application::IsEditor()) return;
  ForceLanguage();
  MissingText();
  if (m_SoundManager) m_SoundManager->SetCheckSpam(m_CheckSoundSpam);
}

void MobileMain::UpdateScreenshot() {
  if (m_TakeScreenKey != EKeyCode::None && Platform::Input::GetKeyDown(m_TakeScreenKey)) TakeScreenshot();
}

std::string MobileMain::TakeScreenshot() {
  const Platform::DateTime date = Platform::LocalDate::Now();
  // The fallback affects only the file name; the counter is stored under the base name as it
  // stands, the same key OnWake reads.
  const std::string name =
      m_ScreenshotBaseName.empty() ? Platform::Application::ProductName() : m_ScreenshotBaseName;
  // c_ScreenshotFormat in libfmt's terms, the running number formatted beforehand.
  const std::string file = fmt::format("{0}_{1:02}_{2:02}_{3}_{4}.png", date.Year, date.Month, date.Day, name,
                                       ScreenshotNumber(m_ScreenshotIdx));
  // Wraps instead of overflowing, as the stored counter may hold any number.
  m_ScreenshotIdx = static_cast<int>(static_cast<unsigned>(m_ScreenshotIdx) + 1u);
  // The name was built from the counter before it was advanced. On 5 March with the name Demo and
  // counter 7, the file ends in _03_05_Demo_007.png, after the year, and 8 is stored.
  Platform::ScreenCapture::CaptureScreenshot(file);
  // Written at each shot, so the next run does not start again from an already used number.
  Platform::Prefs::SetInt(m_ScreenshotBaseName, m_ScreenshotIdx);
  return file;
}

// --- Application notices -------------------------------------------------------------------------------

void MobileMain::OnAppQuit() {
  BehaviourManagerBase<MobileMain>::OnAppQuit();
  // Subscribers hear of the notice after the base class has handled it; pause and focus keep the
  // same order.
  OnAppQuitCB().Raise();
}

void MobileMain::OnAppPause(bool paused) {
  BehaviourManagerBase<MobileMain>::OnAppPause(paused);
  OnAppPauseCB().Raise(paused);
}

void MobileMain::OnAppFocus(bool focused) {
  BehaviourManagerBase<MobileMain>::OnAppFocus(focused);
  OnAppFocusCB().Raise(focused);
}

}  // namespace RQTools
