#pragma once
// MainSave: the game's settings save "MainSave" (language, rate-the-game counter, performance level)
// behind static accessors, owned by a scene script. EBattery: the performance levels.
//
// The first MainSave to wake outside the kiosk mode (DC_Launcher::Airport, read at that wake, so
// content puts the debug-settings scripts before it) makes the save, which then lives for the rest of
// the run: a later MainSave keeps it as it is, unsaved values included, and reads no file over it.
// Without the save (kiosk mode, or before the first wake) the getters answer the defaults given at
// each and the setters do nothing.
// Ownership: the save is class-wide (reset through ClassResets); the engine owns the scripts. Main
// thread only.
// Failures: read and write failures are the save file's (a damaged file is recreated with the
// defaults); a stored value of the wrong kind reads as its key's default.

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
  // A Json save of revision 2 whose keys, in this order, with their defaults and key revisions, are
  // Announcements (int 0, 0), LN (the system language's name when the save is made, 0), RT (int 0, 0)
  // and BTR (int LowPerf, 2).
  static constexpr std::string_view c_SaveName = "MainSave";
  static constexpr int c_SaveRevision = 2;
  static constexpr std::string_view c_Announcements = "Announcements";
  static constexpr std::string_view c_Language = "LN";
  static constexpr std::string_view c_Rate = "RT";
  static constexpr std::string_view c_Battery = "BTR";

  MainSave() = default;

  // The system language's name without the save or when LN is not a text. The setters change the
  // live table only (pause, resume and quit write it).
  static std::string Language();
  static void SetLanguage(const std::string& language);
  // Main-menu visits counted for the rate-the-game prompt; -1: never ask again (also without the save).
  static int Rate();
  static void SetRate(int rate);
  // HighPerf without the save; LowPerf when BTR is not an integer from Adaptative to LowPerf.
  static EBattery Battery();
  static void SetBattery(EBattery battery);
  // The save back to its declared defaults, written at once; nothing without the save.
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
  // Makes the save (see above), then switches the script's own frame calls off.
  void OnWake() override;
  // Each pause, resume and quit notice writes the save when it changed.
  void OnAppPause(bool paused) override;
  void OnAppQuit() override;

 private:
  static void CreateSave();
  static void WriteSave();
};

}  // namespace DEZuri
