/*
 * Holds the network-independent half of showing an ad. ShowVideo passes the refusal tests, records
 * the callback, context and kind, then hands over to the virtual StartAd; later the wrapper
 * reports the outcome through OnEndAd(result), which closes that record and informs analytics, the
 * wrapper, the caller and the listeners in turn. The stored callback doubles as the mark that an
 * ad is at watch. Banner requests are only recorded here.
 */
#include "game/services/RQAds_Base.h"

#include <utility>

#include "game/services/RQAds.h"
#include "game/services/RQAnalytics.h"
#include "platform/device/Application.h"
#include "toolkit/core/log/LogCategory.h"
#include "toolkit/core/log/RQLog.h"

namespace DEZuri {

using RQTools::RQLog;

namespace {

const char* BoolText(bool b) {
  return b ? "True" : "False";
}

}  // namespace

bool RQAds_Base::IsInitialized() const {
  return m_Initialized;
}

bool RQAds_Base::IsVideoReady(bool rewarded) const {
  return IsInitialized() && (rewarded ? m_RewardedLoaded : m_InterstitialLoaded);
}

bool RQAds_Base::IsShowingVideo() const {
  return IsInitialized() && static_cast<bool>(m_OnEndAd);
}

bool RQAds_Base::CanShowVideo(const OnEndAdCallback& onEndAd) {
  // Left unset on purpose: each refusing branch assigns it, and the accepting branch returns
  // before it is read.
  EAdResult result;
  if (Platform::Application::InternetReachability() == Platform::ENetworkReachability::NotReachable) {
    result = EAdResult::Failed_NoInternet;
  } else if (!IsInitialized()) {
    result = EAdResult::Failed_NotInitialized;
  } else if (m_OnEndAd) {
    RQLog::Log(RQTools::LogCategory::c_Error, "RQAds_Base.CanShowVideo() failed - an ad is already at watch");
    result = EAdResult::Failed_AlreadyPlayingAd;
  } else {
    return true;
  }
  if (onEndAd) onEndAd(result);
  return false;
}

void RQAds_Base::ShowVideo(OnEndAdCallback onEndAd, const std::string& context, bool rewarded) {
  // The callback is passed by reference and not consumed, so it can still be stored or given
  // Failed_NotReady below.
  if (!CanShowVideo(onEndAd)) return;
  if (IsInitialized() && (rewarded ? m_RewardedLoaded : m_InterstitialLoaded)) {
    // The record must be complete before StartAd runs: an end reported from inside it would be
    // ignored by OnEndAd if the callback were not yet stored.
    m_OnEndAd = std::move(onEndAd);
    m_AdContext = context;
    m_RewardedAd = rewarded;
    RQLog::Log(RQAds::c_Tag, std::string("RQAds_Base.ShowVideo() - rewarded: ") + BoolText(rewarded));
    RQAnalytics::AdStart(rewarded, context, GetNetworkId());
    StartAd(rewarded);
    return;
  }
  RQLog::Log(RQAds::c_Tag, "RQAds_Base.ShowVideo() failed - video is not ready");
  if (onEndAd) onEndAd(EAdResult::Failed_NotReady);
}

void RQAds_Base::StartAd(bool rewarded) {
  // A loaded ad serves one showing, so that kind is not ready again until a wrapper sets the flag
  // anew.
  if (rewarded)
    m_RewardedLoaded = false;
  else
    m_InterstitialLoaded = false;
}

void RQAds_Base::OnEndAd(EAdResult result) {
  // A second end report for the same ad stops here, because the first one emptied the callback.
  if (!m_OnEndAd) return;
  if (result == EAdResult::Skipped) RQAnalytics::AdSkip(m_RewardedAd, m_AdContext, GetNetworkId());
  if (result == EAdResult::Finished) RQAnalytics::AdComplete(m_RewardedAd, m_AdContext, GetNetworkId());
  OnEndAd(result, m_RewardedAd);
  // Callback and context are cleared before the call. A callback that requests the next ad then is
  // not refused as already playing, and its new context is not wiped afterwards.
  const OnEndAdCallback callback = std::exchange(m_OnEndAd, {});
  m_AdContext.clear();
  if (callback) callback(result);
  RQAds::OnWatchedAd().Raise();
}

void RQAds_Base::ShowBanner(bool b) {
  m_WantedBannerState = b;
  if (b) RQLog::Log(RQAds::c_Tag, "RQAds_Base.ShowBanner() - b: True");
}

}  // namespace DEZuri
