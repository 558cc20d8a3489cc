#pragma once
// ProgressionSave: the player's progress through the maps, owned by a scene script. For now the
// progress is kept in memory only (the save "Progression" on disk comes with the gameplay); tests and
// the menus set it through the same operations the gameplay will use.
//
// The first ProgressionSave to wake outside the kiosk mode (DC_Launcher::Airport, read at that wake)
// opens the progress for the rest of the run; a later one keeps it as it is. Without the progress
// (kiosk mode, or before the first wake) nothing is stored and every getter answers as for a map never
// set, the class-wide ones as noted at each. A map is keyed by its name, which is its scene's name.
// Ownership: the progress is class-wide (reset through ClassResets); the engine owns the scripts.
// Main thread only.
// Failures: a map outside MapMenu..Count or a state outside FirstPlay..EndedAgain is stored as given;
// nothing is logged here.

#include <string>
#include <string_view>

#include "game/data/EMap.h"
#include "platform/math/Vector.h"
#include "toolkit/core/base/TypeName.h"
#include "toolkit/core/component/RQBehaviour.h"

namespace DEZuri {

class ProgressionSave : public RQTools::RQBehaviour {
  RQ_DYNAMIC_TYPE_NAME(DEZuri, ProgressionSave)

 public:
  static constexpr std::string_view c_SaveName = "Progression";

  ProgressionSave() = default;

  // Whether the progress is kept (a progression save woke outside the kiosk mode).
  static bool HasSave();

  // --- Map states ----------------------------------------------------------------------------------
  // FirstPlay when never set.
  static EMapState GetMapState(EMap map);
  static void SetMapState(EMap map, EMapState state);
  // FirstPlay or EndedOnce: the map is on its first play.
  static bool FirstPlay(EMap map);
  // EndedOnce or EndedAgain.
  static bool MapEnded(EMap map);
  // FirstPlay becomes EndedOnce, Replay becomes EndedAgain; the other states stay.
  static void EndMap(EMap map);
  // Only from EndedOnce or EndedAgain: state Replay and the current play's found counts dropped, then
  // the analytics event "ResetMap" with "Map" = the map's name.
  static void ResetMap(EMap map);

  // --- Unlocking -----------------------------------------------------------------------------------
  static void UnlockLevel(EMap map);
  static bool IsLevelUnlocked(EMap map);
  // Whether the map's unlocking was announced: "MapMenu" always is, and every map without the progress.
  static bool GetMapUnlockingAnouncement(EMap map);
  static void SetMapUnlockingAnouncement(EMap map);
  // Characters and gestures found on first plays that count toward unlocking maps; the largest int
  // without the progress.
  static int UnlockedObjectiveCount();
  static void SetUnlockedObjectiveCount(int count);
  static int UnlockedEcoCount();
  static void SetUnlockedEcoCount(int count);

  // --- Counts of a map ------------------------------------------------------------------------------
  // The found counts are the current play's, 0 when never set; the objective counts are -1 when never
  // set, the character count keeping its first value and the gesture count following the latest.
  static int GetCharacterObjectiveFound(EMap map);
  static void SetCharacterObjectiveFound(const std::string& mapName, int found);
  static int GetEcoCitizenObjectiveFound(EMap map);
  static void SetEcoCitizenObjectiveFound(const std::string& mapName, int found);
  static int GetCharacterObjectiveCount(EMap map);
  // Stored only while no count is stored yet.
  static void SetCharacterObjectiveCount(const std::string& mapName, int count);
  static int GetEcoCitizenObjectiveCount(EMap map);
  static void SetEcoCitizenObjectiveCount(const std::string& mapName, int count);
  // 0 when count is -1 (unknown), 1 when count is 0, else found / count.
  static float GetCompletion(int found, int count);
  // (characters, gestures, both): each by GetCompletion; both uses the count -1 when either count is
  // -1, else the sum of the counts; (0, 0, 0) without the progress.
  static Platform::Vector3 GetMapCompletion(EMap map);

  // --- Flags ---------------------------------------------------------------------------------------
  // True without the progress.
  static bool TutorialEnded();
  static void SetTutorialEnded(bool ended);
  // False when the strip page was shown already; else notes it and answers true (always true without
  // the progress).
  static bool PlayStrip(const std::string& stripName);
  // The characters found on the Airport map reached the settings sheet's AirportVoucherUnlockCount;
  // true without the progress.
  static bool IsAirportVoucherUnlocked();

  // Every map record, counter and list back to the start; "MapMenu" counts as announced again.
  static void ResetSave();
  // No progress kept, as at start-up (tests).
  static void ResetState();
  // Registers the script type (no fields; GameScriptTypes).
  static void RegisterScriptType();

 protected:
  // Opens the progress (see above), then switches the script's own frame calls off.
  void OnWake() override;
};

}  // namespace DEZuri
