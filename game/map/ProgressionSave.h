#pragma once
// ProgressionSave: the player's progress through the maps in the save "Progression" (JSON, file
// revision 10; keys, records and their types: docs/formats/progression-save.md), owned by a scene
// script, behind static operations.
//
// The first ProgressionSave to wake outside the kiosk mode (DC_Launcher::Airport) makes the save, which
// lives for the rest of the run. Without it every operation answers the kiosk defaults given at each
// and stores nothing. Changes only mark the save changed; pause, resume and quit write it, ResetSave
// at once. Looking a record up makes it (map, "Objectives", "ObjectivesDetails", objective).
// Ownership: the save and the play time are class-wide (reset through ClassResets). Main thread only.
// Failures: a stored value of another type reads as its default: a record that is no table is replaced
// by an empty one with one "Error" line; a list of other items reads empty; a "MapState" outside 0..3
// reads FirstPlay; a negative count reads as absent.

#include <memory>
#include <string>
#include <string_view>

#include "game/data/EMap.h"
#include "platform/math/Vector.h"
#include "toolkit/core/base/TypeName.h"
#include "toolkit/core/component/RQBehaviour.h"

namespace RQTools {
class SaveFile;
}

namespace DEZuri {

class ProgressionSave : public RQTools::RQBehaviour {
  RQ_DYNAMIC_TYPE_NAME(DEZuri, ProgressionSave)

 public:
  static constexpr std::string_view c_SaveName = "Progression";
  static constexpr int c_SaveRevision = 10;

  ProgressionSave() = default;

  // Whether the progress is kept (a progression save woke outside the kiosk mode).
  static bool HasSave();
  // The save; null without the progress.
  static const std::shared_ptr<RQTools::SaveFile>& SaveFile();

  // --- The save ------------------------------------------------------------------------------------
  // Makes the save (loaded, or its defaults written), then FinalizeSave; nothing in the kiosk mode or
  // once made.
  static void CreateSave();
  // "MapMenu" added to the announcements when missing; the live "Maps" table taken.
  static void FinalizeSave();
  // Every record, counter and list back to its default, written at once; "MapMenu" announced again.
  static void ResetSave();
  // Stores the live "Maps" table as the value of "Maps" (the save is marked changed).
  static void SaveMaps();

  // --- Objectives ----------------------------------------------------------------------------------
  static bool IsObjectiveFound(const std::string& mapName, const std::string& objectiveName);
  static void SetObjectiveFound(const std::string& mapName, const std::string& objectiveName);
  // 1 when none is stored (and without the progress).
  static int GetMaxClueIdx(const std::string& mapName, const std::string& objectiveName);
  // Stored only when greater than the stored one, or when none is stored.
  static void SetMaxClueIdx(const std::string& mapName, const std::string& objectiveName, int maxClueIdx);

  // --- Map states ----------------------------------------------------------------------------------
  // FirstPlay when never set.
  static EMapState GetMapState(EMap map);
  static void SetMapState(EMap map, EMapState state);
  // FirstPlay or EndedOnce: the map is on its first play (true without the progress).
  static bool FirstPlay(EMap map);
  // EndedOnce or EndedAgain.
  static bool MapEnded(EMap map);
  // FirstPlay becomes EndedOnce, Replay becomes EndedAgain; the other states stay.
  static void EndMap(EMap map);
  // Only from EndedOnce or EndedAgain: state Replay, the current play's "Objectives" removed, the time
  // back to 0, then the analytics event "ResetMap" with "Map" = the map's name.
  static void ResetMap(EMap map);

  // --- Play time (of the current map, GameManager::Map) ----------------------------------------------
  // Refused (false) while counting or when the map has ended; otherwise resumes the stored time.
  static bool StartPlaying();
  // Adds the frame's scaled time while counting and stores it.
  static void UpdateTime();
  // Stops counting; when the map has ended, UpdateBestTime first.
  static void StopPlaying();
  // "BestTime" = "CurrentTime" unless a smaller or equal one is stored; then the analytics event
  // "MapTime" with the map's name and the current time in whole seconds.
  static void UpdateBestTime(EMap map);
  // -1 when none is stored.
  static float GetBestTime(EMap map);
  static bool IsPlaying();
  static float CurrentTime();

  // --- Unlocking -----------------------------------------------------------------------------------
  static void UnlockLevel(EMap map);
  static bool IsLevelUnlocked(EMap map);
  // Whether the map's unlocking was announced; true without the progress.
  static bool GetMapUnlockingAnouncement(EMap map);
  static void SetMapUnlockingAnouncement(EMap map);
  // Characters and gestures found on first plays that count toward unlocking maps; the largest int
  // without the progress (where the setters do nothing).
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
  // True the first time only (false without the progress).
  static bool PlayCheatingIsNotPlaying();
  // The characters found on the Airport map reached the settings sheet's AirportVoucherUnlockCount;
  // true without the progress.
  static bool IsAirportVoucherUnlocked();

  // No progress kept, as at start-up (tests).
  static void ResetState();
  // Registers the script type (no fields; GameScriptTypes).
  static void RegisterScriptType();

 protected:
  // CreateSave, then switches the script's own frame calls off.
  void OnWake() override;
  // Each pause, resume and quit notice writes the save when it changed.
  void OnAppPause(bool paused) override;
  void OnAppQuit() override;
};

}  // namespace DEZuri
