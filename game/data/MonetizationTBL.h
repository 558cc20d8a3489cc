#pragma once
// MonetizationTBL: the row of the one-row sheet "Monetization", with the columns the game reads, and
// the rules of advertisements and of the rate-the-game prompt.
//
// Invariants: Init reads the sheet and registers its re-read once (FirstRowSheet); Instance is the
// current row, read on first use, or a row of defaults. RateGame is false while the settings save's
// rate counter is -1 (the player rated, or the kiosk mode); otherwise it raises the counter by one
// (it stays raised in the settings save; the largest int stays as it is) and tells whether the new
// value is listed in RateGameFrequency. There is no advertising network yet, so CanPlayAds and
// CanShowBanner are false; CanShowSolution is true outside the kiosk mode.
// Ownership: the row is shared with the sheet data. Main thread only.
// Failures: none of its own.

#include <memory>
#include <string_view>
#include <vector>

#include "toolkit/core/base/TypeName.h"
#include "toolkit/data/sheet/BaseTBL.h"
#include "toolkit/data/sheet/TBLRowTypes.h"

namespace DEZuri {

class MonetizationTBL : public RQTools::BaseTBL {
  RQ_TYPE_NAME(DEZuri, MonetizationTBL)

 public:
  static constexpr std::string_view c_SheetName = "Monetization";

  // Values of the rate counter at which the rate-the-game prompt opens.
  std::vector<int> RateGameFrequency;
  // Stars preselected in the prompt (the star lit at first is this value minus 1, as an index).
  int RateGameDefaultValue = 0;
  // Stars from which validating the prompt opens the store page.
  int RateGameStoreThreshold = 0;

  static void Init();
  static std::shared_ptr<const MonetizationTBL> Instance();

  static bool RateGame();
  static bool CanPlayAds(bool optionalAd);
  static bool CanShowBanner();
  static bool CanShowSolution();
};

RQ_TBL_ROW(MonetizationTBL, (), RateGameFrequency, RateGameDefaultValue, RateGameStoreThreshold)

}  // namespace DEZuri
