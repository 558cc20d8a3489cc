/*
 * Gives the unused network wrappers their few own operations: AdMob reads its unit ids from the
 * current ServiceIds, and the end notices only write a log line. Results, callbacks and analytics
 * stay with RQAds_Base.
 */
#include "game/services/RQAds_Skeletons.h"

#include "game/services/RQAds.h"
#include "game/services/ServiceIds.h"
#include "toolkit/core/log/RQLog.h"

namespace DEZuri {

namespace {

// Builds one line such as "X.StartAd() - rewarded: True" for a wrapper named X. The views are
// copied into strings so that they can be joined.
void LogKind(std::string_view wrapper, std::string_view operation, bool rewarded) {
  RQTools::RQLog::Log(RQAds::c_Tag, std::string(wrapper) + "." + std::string(operation) +
                                        "() - rewarded: " + (rewarded ? "True" : "False"));
}

}  // namespace

std::string RQAds_AdMob::InterstitialUnitId() {
  return ServiceIds::Current()->AdMobInterstitialUnitId;
}

std::string RQAds_AdMob::RewardedVideoUnitId() {
  return ServiceIds::Current()->AdMobRewardedVideoUnitId;
}

std::string RQAds_AdMob::BannerUnitId() {
  return ServiceIds::Current()->AdMobBannerUnitId;
}

void RQAds_AdMob::OnEndAd(EAdResult, bool rewarded) {
  LogKind(c_TypeName, "OnEndAd", rewarded);
}

void RQAds_MoPub::StartAd(bool rewarded) {
  // The base call uses up the loaded flag; no ad is shown here.
  RQAds_Base::StartAd(rewarded);
  LogKind(c_TypeName, "StartAd", rewarded);
}

void RQAds_MoPub::OnEndAd(EAdResult, bool rewarded) {
  LogKind(c_TypeName, "OnEndAd", rewarded);
}

void RQAds_Ohayoo::OnEndAd(EAdResult, bool rewarded) {
  LogKind(c_TypeName, "OnEndAd", rewarded);
}

void RQAds_EngineAds::OnEndAd(EAdResult, bool rewarded) {
  LogKind(c_TypeName, "OnEndAd", rewarded);
}

}  // namespace DEZuri
