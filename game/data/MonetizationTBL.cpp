#include "game/data/MonetizationTBL.h"

#include <algorithm>
#include <limits>

#include "game/data/DC_Launcher.h"
#include "game/data/FirstRowSheet.h"
#include "game/data/MainSave.h"
#include "toolkit/core/base/ClassResets.h"

namespace DEZuri {

namespace {

MonetizationTBL::ImplementationQuery& Query() {
  return RQTools::ClassState<MonetizationTBL::ImplementationQuery, &MonetizationTBL::ResetState>();
}

}  // namespace

void MonetizationTBL::Init() {
  FirstRowSheet<MonetizationTBL>::Init();
}

std::shared_ptr<const MonetizationTBL> MonetizationTBL::Instance() {
  return FirstRowSheet<MonetizationTBL>::Instance();
}

bool MonetizationTBL::RateGame() {
  const int rate = MainSave::Rate();
  if (rate == -1) return false;
  // An edited save may hold the largest int; the counter then stays there instead of wrapping.
  const int next = rate == std::numeric_limits<int>::max() ? rate : rate + 1;
  MainSave::SetRate(next);
  const std::vector<int>& frequency = Instance()->RateGameFrequency;
  return std::find(frequency.begin(), frequency.end(), next) != frequency.end();
}

bool MonetizationTBL::CanPlayAds(bool optionalAd) {
  // Optional advertisements (interstitials, a video for an ordinary clue) are never offered.
  if (optionalAd) return false;
  const ImplementationQuery& query = Query();
  if (!query || !query()) return false;
  return !Instance()->SkipAds && !DC_Launcher::Airport();
}

bool MonetizationTBL::CanShowBanner() {
  return false;
}

bool MonetizationTBL::CanShowSolution() {
  return !DC_Launcher::Airport();
}

MonetizationTBL::ImplementationQuery& MonetizationTBL::HasAdsImplementation() {
  return Query();
}

void MonetizationTBL::ResetState() {
  Query() = nullptr;
}

}  // namespace DEZuri
