#pragma once
// BatterySaver: a scene script that lowers the frame rate and vertical sync while the player does not
// touch the screen, by a battery profile the user chooses and that is kept in the save "Battery".
// Invariants: all state is class-wide, shared by every battery saver: the chosen profile, the
// requested performance setting (High at first), the setting applied last (Count until the first
// application), the five profile components, the revert references, the save. An application does
// something only when the setting or the profile differs from the last one applied: it sets the
// platform's vertical-sync count and target frame rate (FrameRate.h) and, where the profile says so,
// switches the enabled cameras off (and later back on).
// Ownership: the save and the profile components are held class-wide until ResetState; the cameras
// are remembered by handle, so a camera destroyed meanwhile is simply skipped. Main thread only.
// Failures: lines through RQLog on Error, Warning and c_Tag as given at each operation; nothing is
// thrown.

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
  // Count is refused on Error. Logs on c_Tag, noting a setting already requested.
  static void SetPerfSetting(EPerfSetting setting, const Value& revertReference = {});
  // Requests the setting remembered under the reference (which stays remembered). Null: an Error
  // line; unknown: a c_Tag line; nothing changes.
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
  // Chooses the profile and writes it to the save (the only write: the requested setting and the
  // revert references are not kept); the current profile does nothing, Count is refused on Error.
  // Before the first saver has started it only stores the choice (it becomes the save's default).
  static void SetBatteryProfile(EBatteryProfile profile);
  static EBatteryProfile GetBatteryProfile();
  // The profile's component; null for Count (on Error) or before the first saver has started (on
  // Warning).
  static std::shared_ptr<BatteryProfile> GetBatteryProfile(EBatteryProfile profile);
  // BatteryProfile::SetSetting on the profile's component (refused as GetBatteryProfile(profile) is).
  static void ConfigureBatteryProfile(EBatteryProfile profile, EPerfSetting setting, int vsync, int framerateCap,
                                      bool noCamera);
  // The length of the input boost, in seconds.
  static void ConfigureInputTime(float inputTime);

  // Every class-wide value as at start-up (tests).
  static void ResetState();

 protected:
  // The first saver of the run declares and loads the save (Json, revision 0, key c_ProfileTag holding
  // the profile as an integer; a stored value wins over the profile chosen before). Every saver makes
  // the five profile components under its own container, fills them from the built-in table, applies
  // the setting at once and becomes the one handler of Durazad::OnInputEvent.
  void OnBegin() override;
  // Input (a touch down or the scroll wheel moving) boosts the setting to High for the input time (2 s
  // at first). A change of profile or setting is applied by the second frame call after it, the start
  // of a boost by the next frame call, its end in the frame call in which the timer runs out.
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
