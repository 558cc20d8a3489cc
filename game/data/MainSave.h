#pragma once
// MainSave: the game's settings save "MainSave" (language, rate-the-game counter, performance level)
// behind static accessors, owned by a scene script. EBattery: the performance levels.
//
// Invariants:
// - The first MainSave to wake, outside the kiosk mode (DC_Launcher::Airport, read at that wake, so
//   content puts the debug-settings scripts before it), makes the save: Json, save revision 2, keys
//   in order "Announcements" (int 0, key revision 0), "LN" (the system language's name at that
//   moment, 0), "RT" (int 0, 0), "BTR" (int LowPerf, 2); a stored key of another revision takes the
//   declared default (UpgradeKey). The save then lives for the rest of the run: a later MainSave
//   keeps it as it is, unsaved values included, and reads no file over it.
// - The script switches its own frame calls off at its wake. Each pause, resume and quit notice
//   writes the save when it changed; the setters only change the live table.
// - Without the save (kiosk mode, or before the first wake): Language is the system language's name,
//   Rate -1 (never ask), Battery HighPerf, and the setters and ResetSave do nothing.
// Ownership: the save is class-wide (reset through ClassResets); the engine owns the scripts. Main
// thread only.
// Failures: read and write failures are the save file's (a damaged file is recreated with the
// defaults). A stored value of the wrong kind reads as its key's default: "LN" that is not a text is
// the system language's name, "BTR" that is not an integer from Adaptative to LowPerf is LowPerf.

#include <memory>
#include <string>
#include <string_view>

#include "toolkit/core/base/Enum.h"
#include "toolkit/core/base/TypeName.h"
#include "toolkit/core/component/RQBehaviour.h"
#include "toolkit/core/value/Value.h"

namespace RQTools {
class SaveFile;
}

namespace DEZuri {

RQ_ENUM(DEZuri, EBattery, int, Adaptative = 0, HighPerf = 1, LowPerf = 2, Count = 3)

class MainSave : public RQTools::RQBehaviour {
  RQ_DYNAMIC_TYPE_NAME(DEZuri, MainSave)

 public:
  static constexpr std::string_view c_SaveName = "MainSave";
  static constexpr int c_SaveRevision = 2;
  static constexpr std::string_view c_Announcements = "Announcements";
  static constexpr std::string_view c_Language = "LN";
  static constexpr std::string_view c_Rate = "RT";
  static constexpr std::string_view c_Battery = "BTR";

  MainSave() = default;

  static std::string Language();
  static void SetLanguage(const std::string& language);
  // Main-menu visits counted for the rate-the-game prompt; -1: never ask again.
  static int Rate();
  static void SetRate(int rate);
  static EBattery Battery();
  static void SetBattery(EBattery battery);
  // The save back to its declared defaults, written at once.
  static void ResetSave();
  // The save's key upgrade: a key stored under another revision takes the declared value.
  static RQTools::Value UpgradeKey(const RQTools::Value& key, int saveRevision, const RQTools::Value& saveValue,
                                   int patternRevision, const RQTools::Value& patternValue);

  // The save; null in the kiosk mode and before the first wake.
  static const std::shared_ptr<RQTools::SaveFile>& SaveFile();
  // No save, as at start-up (tests).
  static void ResetState();

  // Registers the script type (no fields; GameScriptTypes).
  static void RegisterScriptType();

 protected:
  void OnWake() override;
  void OnAppPause(bool paused) override;
  void OnAppQuit() override;

 private:
  static void CreateSave();
  static void WriteSave();
};

}  // namespace DEZuri
