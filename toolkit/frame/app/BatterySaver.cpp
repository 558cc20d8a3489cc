/*
 * Decides which frame rate, vertical sync and camera state the platform should run with, and
 * applies them some frames after they were asked for. Requests, profile choices and input events
 * write to one class-wide state and set a frame countdown; OnFrame runs the input timer, then the
 * countdown, and ApplyBatteryProfile compares the result with what was applied last. OnBegin must
 * load the save, create the components and fill them before its first application. Requests made
 * under a reference can be undone later through a map of earlier settings.
 */
#include "toolkit/frame/app/BatterySaver.h"

#include <array>
#include <cstddef>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/base/Ref.h"
#include "platform/device/FrameRate.h"
#include "platform/device/Time.h"
#include "platform/render/Camera.h"
#include "platform/scene/GameObject.h"
#include "toolkit/core/base/ClassResets.h"
#include "toolkit/core/log/RQLog.h"
#include "toolkit/data/save/SaveFile.h"
#include "toolkit/frame/input/Durazad.h"

namespace RQTools {
namespace {

// Has to match EBatteryProfile::Count and the rows of c_ProfileTable. A row left out still
// compiles and reads as zeros, since std::array value-initializes what its initializer omits.
constexpr std::size_t c_ProfileCount = 5;

struct BatterySaverState {
  // Seconds that each input event puts on inputTimer; a change counts from the next event.
  float inputTime = 2.0f;
  float inputTimer = -1.0f;  // negative: no boost
  std::array<std::shared_ptr<BatteryProfile>, c_ProfileCount> profiles;
  EBatteryProfile profile = EBatteryProfile::Typical;
  // The requested setting, which a boost leaves untouched; currentPerfSetting is the one in force,
  // so the two differ during a boost and while a request waits.
  EPerfSetting perfSetting = EPerfSetting::High;
  EPerfSetting currentPerfSetting = EPerfSetting::Count;
  EBatteryProfile appliedProfile = EBatteryProfile::Count;  // the profile of the last application
  std::unordered_map<Value, EPerfSetting> lastPerfSetting;
  // Frame calls left until the application; 0 means none is scheduled. A later request overwrites
  // the number, and the single application that follows reads the state as it is then, so it
  // covers both changes.
  int pendingFrames = 0;
  std::shared_ptr<SaveFile> saveFile;
  std::vector<Platform::Ref<Platform::Camera>> cameras;  // switched off by the saver
  // What the saver last did with the cameras, not a reading of the scene.
  bool camerasActive = true;
};

// Kept: the profile components and the save are components, whose destruction reaches the instance
// counter.
BatterySaverState& State() {
  return KeptClassState<BatterySaverState, &BatterySaver::ResetState>();
}

// One row of the built-in table: vertical sync / frame-rate cap per setting, Static to Custom2.
struct ProfileRow {
  std::array<std::pair<int, int>, BatteryProfile::c_SettingCount> settings;
};
// Rows follow the integers of EBatteryProfile and columns those of EPerfSetting: row 1, column 2
// is Mild with High, vertical sync 2 and a cap of 30. The row number is also what the save stores,
// so moving rows changes what an existing save selects. Typical has the same pair in each column,
// so there a change of setting alters only the cameras.
constexpr std::array<ProfileRow, c_ProfileCount> c_ProfileTable{{
    {{{{0, 3}, {0, 8}, {0, 15}, {0, 15}, {0, 15}}}},          // Scrooge
    {{{{0, 5}, {0, 15}, {2, 30}, {2, 30}, {2, 30}}}},         // Mild
    {{{{1, 60}, {1, 60}, {1, 60}, {1, 60}, {1, 60}}}},        // Typical
    {{{{0, -1}, {0, -1}, {0, -1}, {0, -1}, {0, -1}}}},        // NoLimit
    {{{{1, 60}, {1, 60}, {1, 60}, {1, 60}, {1, 60}}}},        // Custom
}};

bool IsProfile(EBatteryProfile profile) noexcept {
  const int value = static_cast<int>(profile);
  return value >= 0 && value < static_cast<int>(c_ProfileCount);
}

bool IsSetting(EPerfSetting setting) noexcept {
  const int value = static_cast<int>(setting);
  return value >= 0 && value < static_cast<int>(BatteryProfile::c_SettingCount);
}

// Needs a profile that passed IsProfile; Count would index one past the last component.
std::size_t Slot(EBatteryProfile profile) noexcept {
  return static_cast<std::size_t>(profile);
}

std::string ReferenceText(const Value& reference) {
  return reference.IsNull() ? std::string("null") : reference.ToString();
}

// The profile's component, or null with the line of a profile out of range or of a saver not
// started yet.
std::shared_ptr<BatteryProfile> ProfileFor(EBatteryProfile profile, const char* operation) {
  if (!IsProfile(profile)) {
    RQLog::LogRed(LogCategory::c_Error, std::string("BatterySaver.") + operation +
                                            "() failed - Unhandled EBatteryProfile." + EnumName(profile));
    return nullptr;
  }
  // The reference avoids a copy for the test below; the return by value then gives the caller a
  // share in the component, which stays alive even if ResetState drops the state's own.
  const std::shared_ptr<BatteryProfile>& component = State().profiles[Slot(profile)];
  if (!component)
    RQLog::LogYellow(LogCategory::c_Warning,
                     std::string("BatterySaver.") + operation + "() failed - no battery saver has started yet");
  return component;
}

}  // namespace

void BatterySaver::ResetState() {
  // Moved out first: releasing the components may log, which must not find the state half reset.
  BatterySaverState old = std::move(State());
  State() = BatterySaverState{};
}

// --- Scene calls --------------------------------------------------------------------------------------

void BatterySaver::OnBegin() {
  RQBehaviour::OnBegin();
  // The save is class-wide, so a later saver reuses it and does not read the stored profile again
  // over the one chosen meanwhile.
  if (!State().saveFile) RegisterSaveFile();
  // Creating, filling and applying depend on this order: the fill skips components that are
  // missing, and the application reads the filled values. A later saver goes through the same
  // steps, so values set earlier through ConfigureBatteryProfile give way to the built-in table.
  CreateBatteryProfiles();
  ConfigureBatteryProfiles();
  ApplyBatteryProfile();
  // The one handler of the input event, in place of any other.
  Durazad::OnInputEvent().Clear();
  Durazad::OnInputEvent().Subscribe(&BatterySaver::OnDurazadEvent);
}

void BatterySaver::OnFrame() {
  RQBehaviour::OnFrame();
  // Runs before the countdown so that a boost ending in this call, which sets pendingFrames to 1,
  // is applied in the same call. Swapped, the end would wait one more frame.
  UpdateDurazadEvent();
  BatterySaverState& s = State();
  if (s.pendingFrames > 0) {
    --s.pendingFrames;
    if (s.pendingFrames == 0) ApplyBatteryProfile();
  }
}

void BatterySaver::OnDurazadEvent() {
  BatterySaverState& s = State();
  // Tested before the timer is refilled, since refilling hides whether a boost was running. Input
  // during a boost only extends it; the setting is High already and needs no new application.
  if (s.inputTimer < 0.0f) s.pendingFrames = 1;
  s.inputTimer = s.inputTime;
}

void BatterySaver::UpdateDurazadEvent() {
  BatterySaverState& s = State();
  // Without this return an idle timer would keep falling and schedule an application in each
  // frame.
  if (s.inputTimer < 0.0f) return;
  s.inputTimer -= Platform::Time::DeltaTime();
  // Exactly zero still counts as boosted, as in ApplyBatteryProfile. With 2 s and frames of 0.5 s
  // the timer reads 1.5, 1.0, 0.5, 0.0 and then -0.5, so the boost ends in the fifth frame.
  if (s.inputTimer < 0.0f) s.pendingFrames = 1;
}

// --- Start --------------------------------------------------------------------------------------------

void BatterySaver::RegisterSaveFile() {
  BatterySaverState& s = State();
  s.saveFile = std::make_shared<SaveFile>(std::string(c_SaveName), SaveFile::EOutputMode::Json, 0);
  const std::string key(c_ProfileTag);
  // Declared with the profile chosen so far, before Initialize loads the save, so that choice
  // stands when nothing is stored.
  s.saveFile->AddPatternEntry(key, Value(static_cast<int>(s.profile)), 0);
  s.saveFile->Initialize();
  // An edited save may hold anything; only a profile's integer is taken.
  const Value stored = s.saveFile->GetValue(key);
  // Two checks are needed: the value must be an integer, and it must name a profile. A stored 3
  // selects NoLimit; a stored 7 converts but fails IsProfile, so the profile from before stays and
  // the error line is written.
  const std::optional<std::int32_t> number = stored.TryAs<std::int32_t>();
  if (number && IsProfile(static_cast<EBatteryProfile>(*number))) {
    s.profile = static_cast<EBatteryProfile>(*number);
    return;
  }
  RQLog::LogRed(LogCategory::c_Error, "BatterySaver.RegisterSaveFile() failed - " + key + " holds '" +
                                          stored.ToString() + "', not a profile from 0 to 4; keeping " +
                                          EnumName(s.profile));
}

// The components belong to this saver's container, but the class-wide array shares them, so the
// static methods reach them without a saver at hand.
void BatterySaver::CreateBatteryProfiles() {
  RQObject& container = ComponentContainer();
  for (std::size_t i = 0; i < c_ProfileCount; ++i)
    State().profiles[i] = container.AddRQComponent<BatteryProfile>(true);
}

void BatterySaver::ConfigureBatteryProfiles() {
  for (std::size_t p = 0; p < c_ProfileCount; ++p) {
    const std::shared_ptr<BatteryProfile>& profile = State().profiles[p];
    if (!profile) continue;
    for (std::size_t i = 0; i < BatteryProfile::c_SettingCount; ++i) {
      const auto setting = static_cast<EPerfSetting>(i);
      const auto [vsync, framerate] = c_ProfileTable[p].settings[i];
      // Only the Static setting switches the cameras off.
      profile->SetSetting(setting, vsync, framerate, setting == EPerfSetting::Static);
    }
  }
}

// --- Applying -----------------------------------------------------------------------------------------

void BatterySaver::ApplyBatteryProfile() {
  BatterySaverState& s = State();
  // A running boost outranks the request without replacing it: with Static requested, input gives
  // High, and once the timer is negative Static is chosen again. A request made during the boost
  // therefore shows only after it.
  const EPerfSetting setting = s.inputTimer >= 0.0f ? EPerfSetting::High : s.perfSetting;
  // A new profile is applied too, even with the same setting.
  if (setting == s.currentPerfSetting && s.profile == s.appliedProfile) return;
  const std::shared_ptr<BatteryProfile> profile = IsProfile(s.profile) ? s.profiles[Slot(s.profile)] : nullptr;
  // Leaves before anything is recorded, so a later application with the component present is not
  // mistaken for a repeat.
  if (!profile) return;
  s.currentPerfSetting = setting;
  s.appliedProfile = s.profile;
  Platform::FrameRate::SetVSyncCount(profile->GetVSync(setting));
  Platform::FrameRate::SetTargetFrameRate(profile->GetFramerate(setting));
  const bool noCamera = profile->GetNoCamera(setting);
  // Cameras on that must go off, or off that must come back.
  if (noCamera == s.camerasActive) ToggleCameras();
  RQLog::LB(c_Tag, {"BatterySaver.ApplyBatteryProfile()", "perfSetting: ", EnumName(setting),
                    "fps: ", Platform::FrameRate::TargetFrameRate(), "vSyncCount: ",
                    Platform::FrameRate::VSyncCount(), "noCamera: ", noCamera});
}

void BatterySaver::ToggleCameras() {
  BatterySaverState& s = State();
  // A local list, so switching objects off in the loop cannot change what is being iterated.
  const std::vector<Platform::Ref<Platform::Camera>> enabled = Platform::Camera::AllCameras();
  const std::size_t count = enabled.size();
  // Expects some enabled camera while the flag says on and none while it says off. A mismatch is
  // only logged; the switch below goes ahead by the flag.
  if ((count == 0) == s.camerasActive)
    RQLog::LogRed(LogCategory::c_Error, std::string("CameraCount does not match cameras activity - ") +
                                            (s.camerasActive ? "True" : "False") + " - " + std::to_string(count));
  // The whole game object is switched, not just its camera, so whatever else sits on that object
  // goes with it.
  if (s.camerasActive) {
    // Off: the cameras enabled now, remembered so that exactly these come back.
    for (const Platform::Ref<Platform::Camera>& camera : enabled)
      camera->GameObject()->SetActive(false);
    s.cameras = enabled;
  } else {
    // On: the remembered cameras that still exist; one destroyed meanwhile (a scene load) is gone, and
    // a camera that appeared meanwhile is left as it is.
    const std::vector<Platform::Ref<Platform::Camera>> remembered = std::move(s.cameras);
    // A moved-from vector is valid but its content is unspecified; clearing makes it certainly
    // empty for the next switch-off.
    s.cameras.clear();
    for (const Platform::Ref<Platform::Camera>& camera : remembered)
      if (camera && camera->GameObject()) camera->GameObject()->SetActive(true);
  }
  // Flips even if no camera was found, so that the next application still compares against the
  // state last asked for.
  s.camerasActive = !s.camerasActive;
}

// --- Settings -----------------------------------------------------------------------------------------

void BatterySaver::SetPerfSetting(EPerfSetting setting, const Value& revertReference) {
  if (!IsSetting(setting)) {
    RQLog::LogRed(LogCategory::c_Error,
                  "BatterySaver.SetPerfSetting() failed - Unhandled EPerfSetting." + EnumName(setting));
    return;
  }
  BatterySaverState& s = State();
  // Must come before the assignment below, or the new setting would be remembered as the old one.
  // With High requested, a call for Low under a reference stores High; a further call for Static
  // under the same reference replaces that with Low. This happens for a duplicate request too.
  if (!revertReference.IsNull()) s.lastPerfSetting.insert_or_assign(revertReference, s.perfSetting);
  const bool duplicate = setting == s.perfSetting;
  if (!duplicate) {
    s.perfSetting = setting;
    // The next frame call lowers this to 1 and the one after to 0, which applies it. Requests that
    // follow each other before then end in one application of the last.
    s.pendingFrames = 2;
  }
  RQLog::LB(c_Tag, {duplicate ? "BatterySaver.SetPerfSetting() action duplication " : "BatterySaver.SetPerfSetting()",
                    " perfSetting: ", EnumName(setting), " reference: ", ReferenceText(revertReference)});
}

void BatterySaver::RevertPerfSetting(const Value& revertReference) {
  if (revertReference.IsNull()) {
    RQLog::LogRed(LogCategory::c_Error, "BatterySaver.RevertPerfSetting failed - revertReference is null");
    return;
  }
  const auto found = State().lastPerfSetting.find(revertReference);
  const std::string text = ReferenceText(revertReference);
  if (found == State().lastPerfSetting.end()) {
    RQLog::Log(c_Tag, "BatterySaver.RevertPerfSetting() failed - unable to revert '" + text + "', it is unknown!");
    return;
  }
  RQLog::Log(c_Tag, "BatterySaver.RevertPerfSetting() reference: " + text);
  // The Null reference keeps this call from writing to the map, so the entry keeps its setting and
  // can be reverted to again.
  SetPerfSetting(found->second, Value());
}

EPerfSetting BatterySaver::GetLastPerfSetting(const Value& revertReference) {
  if (revertReference.IsNull()) {
    RQLog::LogRed(LogCategory::c_Error, "BatterySaver.GetLastPerfSetting fail revertReference is null");
    return EPerfSetting::Count;
  }
  const auto found = State().lastPerfSetting.find(revertReference);
  if (found == State().lastPerfSetting.end()) {
    RQLog::Log(c_Tag, "BatterySaver.GetLastPerfSetting fail revertReference unknown");
    return EPerfSetting::Count;
  }
  return found->second;
}

void BatterySaver::OverrideLastPerfSetting(const Value& revertReference, EPerfSetting lastSetting) {
  if (revertReference.IsNull()) {
    RQLog::LogRed(LogCategory::c_Error, "BatterySaver.OverrideLastPerfSetting fail revertReference is null");
    return;
  }
  const auto found = State().lastPerfSetting.find(revertReference);
  if (found == State().lastPerfSetting.end()) {
    RQLog::Log(c_Tag, "BatterySaver.OverrideLastPerfSetting fail revertReference unknown");
    return;
  }
  // The new value is not checked here; a later revert passes it to SetPerfSetting, which refuses
  // Count.
  found->second = lastSetting;
}

EPerfSetting BatterySaver::GetNextPerfSetting() {
  return State().perfSetting;
}

EPerfSetting BatterySaver::GetCurrentPerfSetting() {
  return State().currentPerfSetting;
}

// --- Profiles -----------------------------------------------------------------------------------------

void BatterySaver::SetBatteryProfile(EBatteryProfile profile) {
  if (!IsProfile(profile)) {
    RQLog::LogRed(LogCategory::c_Error,
                  "BatterySaver.SetBatteryProfile() failed - Unhandled EBatteryProfile." + EnumName(profile));
    return;
  }
  BatterySaverState& s = State();
  if (profile == s.profile) return;
  s.profile = profile;
  // The delayed application notices the change through appliedProfile, even when the setting is
  // the same.
  s.pendingFrames = 2;
  // Before the first saver has started there is no save yet: the choice becomes its default.
  if (s.saveFile) Save();
  RQLog::LB(c_Tag, {"BatterySaver.SetBatteryProfile()", "profile: ", EnumName(profile)});
}

EBatteryProfile BatterySaver::GetBatteryProfile() {
  return State().profile;
}

std::shared_ptr<BatteryProfile> BatterySaver::GetBatteryProfile(EBatteryProfile profile) {
  return ProfileFor(profile, "GetBatteryProfile");
}

// Stores the values without scheduling an application. Values changed for the setting and profile
// in force reach the platform only after another pair has been applied and this one returns.
void BatterySaver::ConfigureBatteryProfile(EBatteryProfile profile, EPerfSetting setting, int vsync,
                                           int framerateCap, bool noCamera) {
  if (const std::shared_ptr<BatteryProfile> component = ProfileFor(profile, "ConfigureBatteryProfile"))
    component->SetSetting(setting, vsync, framerateCap, noCamera);
}

void BatterySaver::ConfigureInputTime(float inputTime) {
  // A running boost keeps its remaining time until the next input. With a negative time an event
  // leaves the timer negative, so no boost takes place.
  State().inputTime = inputTime;
}

void BatterySaver::Save() {
  // Needs the save to exist; SetBatteryProfile tests for it before calling.
  BatterySaverState& s = State();
  s.saveFile->SetValue(std::string(c_ProfileTag), Value(static_cast<int>(s.profile)));
  s.saveFile->WriteSave();
}

}  // namespace RQTools
