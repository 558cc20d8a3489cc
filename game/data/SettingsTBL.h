#pragma once
// SettingsTBL: the row of the one-row sheet "Settings", the gameplay tuning, with every column.
//
// Invariants: Init reads the sheet and registers its re-read once (FirstRowSheet); Instance is the
// current row, read on first use, or a row of defaults when the sheet has none (every column false,
// 0, empty). GetFillerColor turns a filler column (r, g, b, a from 0 to 255; missing components 255)
// into a colour.
// Ownership: the row is shared with the sheet data. Main thread only.
// Failures: none of its own.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math/Color.h"
#include "toolkit/core/base/TypeName.h"
#include "toolkit/data/sheet/BaseTBL.h"
#include "toolkit/data/sheet/TBLRowTypes.h"

namespace DEZuri {

class SettingsTBL : public RQTools::BaseTBL {
  RQ_TYPE_NAME(DEZuri, SettingsTBL)

 public:
  static constexpr std::string_view c_SheetName = "Settings";

  // Every column of the sheet, in record order; a column missing from the row reads as false, 0, an
  // empty list or no text.
  // Reload the map scene after a successful sheet-data pull.
  bool ReloadSceneOnPullData = false;
  // Smallest length of the size of a tap collider's bounds; smaller colliders are scaled up to it.
  float ColliderSizeMin = 0.0f;
  // Seconds a gesture counter stays shown after a new find, and after a repeated hit.
  float GestureFirstDisplayTime = 0.0f;
  float GestureSecondDisplayTime = 0.0f;
  // Size factors of the sprites in the bars and on the map menu.
  float ObjectiveSpriteSizeCoef = 0.0f;
  float MapSelectorSpriteSizeCoefOnBars = 0.0f;
  float MapSelectorSpriteSizeCoefOnMapMenu = 0.0f;
  float EcoCitizenGestureSpriteSizeCoef = 0.0f;
  float GroupSpritesSizeCoef = 0.0f;
  float GroupKeySpriteSizeCoef = 0.0f;
  // Seconds after which the bin sounds start again from the first.
  float BinSoundMaxTime = 0.0f;
  // The partner's links, and the voucher pop-up's link (empty: the bar shows no voucher button).
  std::string VeloraUrl_GooglePlay;
  std::string VeloraUrl_AppStore;
  std::string VeloraUrl_Youtube;
  std::string AirportVoucherUrl;
  // Characters to find on the Airport map to unlock the voucher; argument 0 of the voucher text.
  int AirportVoucherUnlockCount = 0;
  // The random sparkles: the range of the delay between two, the relative screen margin.
  std::vector<float> RandomInteractiveFXTime;
  float RandomInteractiveFXScreenMargin = 0.0f;
  bool DisplayRandomInteractiveFXOnCheat = false;  // not read by the game
  // Seconds before the tutorial-information button shows, and before it starts pulsing.
  float TutorialInfoDisplayTime = 0.0f;
  float TutorialInfoHeartBeatTime = 0.0f;
  // Seconds without an open clue before the bars show a random clue; the bar's scroll hint factor.
  float TutorialRandomClueTime = 0.0f;
  float AutoScrollAnimReferenceTime = 0.0f;
  // The colours of a map's completion fillers on its first play and afterwards.
  std::vector<int> FillerColorFirstPlay;
  std::vector<int> FillerColorReplay;

  static void Init();
  static std::shared_ptr<const SettingsTBL> Instance();
  static Platform::Color GetFillerColor(bool firstPlay);
};

RQ_TBL_ROW(SettingsTBL, (), ReloadSceneOnPullData, ColliderSizeMin, GestureFirstDisplayTime,
           GestureSecondDisplayTime, ObjectiveSpriteSizeCoef, MapSelectorSpriteSizeCoefOnBars,
           MapSelectorSpriteSizeCoefOnMapMenu, EcoCitizenGestureSpriteSizeCoef, GroupSpritesSizeCoef,
           GroupKeySpriteSizeCoef, BinSoundMaxTime, VeloraUrl_GooglePlay, VeloraUrl_AppStore, VeloraUrl_Youtube,
           AirportVoucherUrl, AirportVoucherUnlockCount, RandomInteractiveFXTime, RandomInteractiveFXScreenMargin,
           DisplayRandomInteractiveFXOnCheat, TutorialInfoDisplayTime, TutorialInfoHeartBeatTime,
           TutorialRandomClueTime, AutoScrollAnimReferenceTime, FillerColorFirstPlay, FillerColorReplay)

}  // namespace DEZuri
