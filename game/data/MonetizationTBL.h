#pragma once
// MonetizationTBL: the row of the one-row sheet "Monetization", with every column, and the rules of
// advertisements and of the rate-the-game prompt.
//
// Invariants: Init reads the sheet and registers its re-read once (FirstRowSheet); Instance is the
// current row, read on first use, or a row of defaults. RateGame is false while the settings save's
// rate counter is -1 (the player rated, or the kiosk mode); otherwise it raises the counter by one
// (it stays raised in the settings save; the largest int stays as it is) and tells whether the new
// value is listed in RateGameFrequency. CanPlayAds(true) is false; CanPlayAds(false) is true when the
// advertising front has a network (the query it installs), SkipAds is off and the kiosk mode is off.
// CanShowBanner is false; CanShowSolution is true outside the kiosk mode.
// Ownership: the row is shared with the sheet data; the query is class-wide. Main thread only.

#include <functional>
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
  using ImplementationQuery = std::function<bool()>;

  // No advertisement at all; no banner.
  bool SkipAds = false;
  bool SkipBannerAds = false;
  float NoThanksTime = 0.0f;  // not read by the game
  // New finds between two interstitial requests (0 or less: no find rule); the time rule's minimum
  // (below 0.1: none) and maximum (0.1 or less: no time rule) in seconds; the delay before the display.
  int InterstitialFoundInterval = 0;
  float InterstitialTimeIntervalMin = 0.0f;
  float InterstitialTimeIntervalMax = 0.0f;
  float InterstitialExtraTime = 0.0f;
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

  // Whether the advertising front has a network: the front (game/services) installs it when it gets
  // its first wrapper; empty, the answer is no.
  static ImplementationQuery& HasAdsImplementation();
  static void ResetState();
};

RQ_TBL_ROW(MonetizationTBL, (), SkipAds, SkipBannerAds, NoThanksTime, InterstitialFoundInterval,
           InterstitialTimeIntervalMin, InterstitialTimeIntervalMax, InterstitialExtraTime, RateGameFrequency,
           RateGameDefaultValue, RateGameStoreThreshold)

}  // namespace DEZuri
