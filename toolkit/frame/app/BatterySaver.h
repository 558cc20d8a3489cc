#pragma once
// BatterySaver: a scene script that lowers the frame rate and vertical sync while the player does not
// touch the screen, by a battery profile the user chooses and that is kept in the save "Battery".
//
// Invariants:
// - All state is class-wide, shared by every battery saver: the chosen profile (EBatteryProfile), the
//   requested performance setting (EPerfSetting, High at first), the setting applied last (Count
//   until the first application), the five profile components, the revert references, the save.
// - At its start (OnBegin) the first saver of the run declares and loads the save "Battery" (Json,
//   revision 0, key "BatteryProfile" holding the profile as an integer; a stored value wins over the
//   profile chosen before), every saver makes the five profile components under its own container,
//   fills them from the built-in table, applies the setting at once and becomes the one handler of
//   Durazad::OnInputEvent.
// - Input (a touch down or the scroll wheel moving) boosts the setting to High for InputTime seconds
//   (2 at first). A change of profile or setting is applied by the second frame call after it, the
//   start of a boost by the next frame call, its end in the frame call in which the timer runs out.
//   An application does something only when the setting or the profile differs from the last one
//   applied. Applying sets the platform's vertical-sync count and target frame rate (FrameRate.h) and, where
//   the profile says so, switches the enabled cameras off (and later back on).
// - The profile is written to the save only by SetBatteryProfile; the requested setting and the
//   revert references are not kept.
// Ownership: the save and the profile components are held class-wide until ResetState; the cameras
// are remembered by handle, so a camera destroyed meanwhile is simply skipped. Main thread only.
// Failures: lines through RQLog on "Error", "Warning" and c_Tag ("Battery") as given at each
// operation; nothing is thrown. Before the first saver has started, SetBatteryProfile only stores the
// choice (it becomes the save's default), and ConfigureBatteryProfile and GetBatteryProfile(profile)
// write a "Warning" line and do nothing.

#include <memory>
#include <string_view>

#include "toolkit/core/base/Enum.h"
#include "toolkit/core/component/RQBehaviour.h"
#include "toolkit/core/value/Value.h"
#include "toolkit/frame/app/BatteryProfile.h"

namespace RQTools {

RQ_ENUM(RQTools, EBatteryProfile, int, Scrooge = 0, Mild = 1, Typical = 2, NoLimit = 3, Custom = 4, Count = 5)

class BatterySaver : public RQBehaviour {
  RQ_DYNAMIC_TYPE_NAME(RQTools, BatterySaver)

 public:
  static constexpr std::string_view c_Tag = "Battery";
  static constexpr std::string_view c_ProfileTag = "BatteryProfile";
  static constexpr std::string_view c_SaveName = "Battery";

  // --- Performance settings -------------------------------------------------------------------------
  // Requests `setting`; with a reference that is not Null, the setting requested until now is first
  // remembered under it (replacing an earlier entry) so that RevertPerfSetting can bring it back.
  // Count is refused on "Error". Logs on c_Tag, with "action duplication" when already requested.
  static void SetPerfSetting(EPerfSetting setting, const Value& revertReference = {});
  // Requests the setting remembered under the reference (which stays remembered). Null: "Error";
  // unknown: a c_Tag line; nothing changes.
  static void RevertPerfSetting(const Value& revertReference);
  // The setting remembered under the reference; Count with a line for Null or an unknown one.
  static EPerfSetting GetLastPerfSetting(const Value& revertReference);
  // Replaces the setting remembered under a known reference; adds nothing.
  static void OverrideLastPerfSetting(const Value& revertReference, EPerfSetting lastSetting);
  // The requested setting.
  static EPerfSetting GetNextPerfSetting();
  // The setting applied last; Count before the first application.
  static EPerfSetting GetCurrentPerfSetting();

  // --- Profiles -------------------------------------------------------------------------------------
  // Chooses the profile and writes it to the save; the current profile does nothing, Count is refused
  // on "Error".
  static void SetBatteryProfile(EBatteryProfile profile);
  static EBatteryProfile GetBatteryProfile();
  // The profile's component; null for Count ("Error") or before the first saver has started
  // ("Warning").
  static std::shared_ptr<BatteryProfile> GetBatteryProfile(EBatteryProfile profile);
  // BatteryProfile::SetSetting on the profile's component (refused as GetBatteryProfile(profile) is).
  static void ConfigureBatteryProfile(EBatteryProfile profile, EPerfSetting setting, int vsync, int framerateCap,
                                      bool noCamera);
  // The length of the input boost, in seconds.
  static void ConfigureInputTime(float inputTime);

  // Every class-wide value as at start-up (tests).
  static void ResetState();

 protected:
  void OnBegin() override;
  void OnFrame() override;

 private:
  static void RegisterSaveFile();
  void CreateBatteryProfiles();
  static void ConfigureBatteryProfiles();
  static void ApplyBatteryProfile();
  static void ToggleCameras();
  static void UpdateDurazadEvent();
  static void OnDurazadEvent();
  static void Save();
};

}  // namespace RQTools
