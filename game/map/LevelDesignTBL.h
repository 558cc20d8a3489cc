#pragma once
// LevelDesignTBL: a row of the sheet "LevelDesign" (one row per map), with every column, and through
// static operations the access to the rows by map and the unlocking rules.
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
  // Camera zoom bounds (smallest, largest orthographic size).
  std::vector<float> OrthoSizeBounds;
  // Camera start position x, y, z.
  std::vector<float> StartCamPosition;
  // [0] start zoom fraction, [1] zoom fraction of the start glide, [2] duration of the start glide.
  std::vector<float> StartCamMove;
  bool ColliderConstrain = false;
  bool DisplayGestureStrips = false;
  bool DisplayAirportVoucher = false;
  bool DisplayRandomInteractiveFX = false;
  // Targets of the camera tour at map start.
  int SnifferMoveCount = 0;

  static void Init();
  // Reads the sheet and keeps the first row of each map (the index counts first rows in sheet order);
  // each of MapMenu to VallonDesAuffes without a row is an error line.
  static void FetchLevelDesign();

  // A map's row or null; with createDefaultIfUnknown, an unknown map is an error line and gives a blank
  // row (not kept).
  static std::shared_ptr<LevelDesignTBL> GetLevel(EMap map, bool createDefaultIfUnknown = false);
  // The map's index among the first rows; 12 (Count) without a row.
  static int GetLevelIndex(EMap map);
  // The flag columns; Count stands for the current map; false without a current map or a row.
  static bool IsTutorial(EMap map);
  static bool IsCheatOnly(EMap map);
  static bool UseColliderConstrain(EMap map);
  static bool CanDisplayGestureStrips(EMap map);
  static bool CanDisplayAirportVoucher(EMap map);
  static bool CanDisplayRandomInteractiveFX(EMap map);
  // A map without a row or already unlocked in the progression is open; otherwise it is locked while
  // the character counter is below UnlockCharacterCount or the gesture counter below UnlockGestureCount.
  static bool IsLeveLocked(EMap map);
  // The maps MapMenu to VallonDesAuffes that a find has just unlocked: not announced yet, with a row
  // and a threshold above 0, and (characters = C and gestures >= G) or (characters >= C and gestures
  // = G); each returned map is recorded as announced.
  static std::vector<EMap> GetRecentlyUnlockedMaps();
  // The maps offered after the current one: not locked, not the tutorial, cheat-only, the map menu or
  // the current map, and not complete; ordered FirstPlay first, then by state (EMapState order), total
  // completion, sheet index and EMap order.
  static std::vector<EMap> GetAvailableMaps();
  // Gives the offered maps; true in the kiosk mode or with an empty offer, false when the current map
  // is not on its first play, else true when the first offered map is not on its first play.
  static bool GameComplete(std::vector<EMap>& availableMaps);

  // The current map's OrthoSizeBounds (missing entries 0); (5, 25) without a current map or row.
  static Platform::Vector2 GetOrthoSizeBounds();
  // StartCamMove[0], 0.5 when missing.
  static float GetOrthoSizeMu();

  // The current map's StartCamPosition; zero without a current map or row.
  static Platform::Vector3 GetStartPosition();
  // toMu = StartCamMove[1], -1 when missing; true when toMu is 0 or more.
  static bool GetStartMoveToMu(float& toMu);
  // StartCamMove[2], -1 when missing.
  static float GetStartMoveTime();

  static void ResetState();

 private:
  static float GetStartCamMu(std::size_t idx, float defaultValue);
  // The row of `map` (Count: the current map) when there is one.
  static std::shared_ptr<LevelDesignTBL> RowOf(EMap map);
};

RQ_TBL_ROW(LevelDesignTBL, (), Map, Tutorial, CheatOnly, UnlockCharacterCount, UnlockGestureCount,
           OrthoSizeBounds, StartCamPosition, StartCamMove, ColliderConstrain, DisplayGestureStrips,
           DisplayAirportVoucher, DisplayRandomInteractiveFX, SnifferMoveCount)

}  // namespace DEZuri
