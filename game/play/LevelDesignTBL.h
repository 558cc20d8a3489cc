#pragma once
// LevelDesignTBL: a row of the sheet "LevelDesign" (one row per map), with the columns the game
// reads, and through static operations the access to the rows by map and the unlocking rules.
//
// Invariants: Init builds, once, the tables from map to row and from map to index (FetchLevelDesign)
// and registers the rebuild as a row-class pull listener; every lookup calls it first. Count stands
// for the current map (GameManager::Map) in IsTutorial and in the start-camera lookups.
// Ownership: the rows are shared with the sheet data; the tables are class-wide (reset through
// ClassResets). Main thread only.
// Failures: a map without a row is an error line on the engine's log, at each build and at each
// GetLevel that makes a blank row; nothing is thrown.

#include <memory>
#include <string_view>
#include <vector>

#include "game/data/EMap.h"
#include "platform/math/Vector.h"
#include "toolkit/core/base/TypeName.h"
#include "toolkit/data/sheet/BaseTBL.h"
#include "toolkit/data/sheet/TBLRowTypes.h"

namespace DEZuri {

class LevelDesignTBL : public RQTools::BaseTBL {
  RQ_TYPE_NAME(DEZuri, LevelDesignTBL)

 public:
  static constexpr std::string_view c_SheetName = "LevelDesign";

  EMap Map = EMap::Count;
  bool Tutorial = false;
  bool CheatOnly = false;
  int UnlockCharacterCount = 0;
  int UnlockGestureCount = 0;
  // Camera start position x, y, z.
  std::vector<float> StartCamPosition;
  // [0] start zoom fraction, [1] zoom fraction of the start glide, [2] duration of the start glide.
  std::vector<float> StartCamMove;

  static void Init();
  // Reads the sheet and keeps the first row of each map (the index counts first rows in sheet order);
  // each of MapMenu to VallonDesAuffes without a row is an error line.
  static void FetchLevelDesign();

  // A map's row or null; with createDefaultIfUnknown, an unknown map is an error line and gives a blank
  // row (not kept).
  static std::shared_ptr<LevelDesignTBL> GetLevel(EMap map, bool createDefaultIfUnknown = false);
  // The map's index among the first rows; 12 (Count) without a row.
  static int GetLevelIndex(EMap map);
  static bool IsTutorial(EMap map);
  // A map without a row or already unlocked in the progression is open; otherwise it is locked while
  // the character counter is below UnlockCharacterCount or the gesture counter below UnlockGestureCount.
  static bool IsLeveLocked(EMap map);
  // Gives the offered maps; true in the kiosk mode or with an empty offer, false when the current map
  // is not on its first play, else true when the first offered map is not on its first play.
  static bool GameComplete(std::vector<EMap>& availableMaps);

  // The current map's StartCamPosition; zero without a current map or row.
  static Platform::Vector3 GetStartPosition();
  // toMu = StartCamMove[1], -1 when missing; true when toMu is 0 or more.
  static bool GetStartMoveToMu(float& toMu);
  // StartCamMove[2], -1 when missing.
  static float GetStartMoveTime();

  // The maps offered after the current one, in offer order (set by tests until the offer rule comes;
  // empty at start-up).
  static void SetAvailableMaps(std::vector<EMap> maps);
  static const std::vector<EMap>& GetAvailableMaps();

  static void ResetState();

 private:
  static float GetStartCamMu(std::size_t idx, float defaultValue);
};

RQ_TBL_ROW(LevelDesignTBL, (), Map, Tutorial, CheatOnly, UnlockCharacterCount, UnlockGestureCount,
           StartCamPosition, StartCamMove)

}  // namespace DEZuri
