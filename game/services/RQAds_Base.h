#pragma once
// RQAds_Base: the base of the advertising network wrappers that the advertising front (RQAds) holds:
// the part of the show flow that does not depend on the network (the refusals and their results, the
// ad at watch, the analytics reports, the end-of-ad notice), and the banner state the game asks for.
// EAdResult: the outcome of a video request.
//
// Invariants: an ad is at watch from the moment ShowVideo accepts it with a callback to the moment
// OnEndAd(result) takes the callback out, before calling it (so the callback may ask for the next ad);
// refusals never make one. The refusals, in order: no network (Failed_NoInternet), not started
// (Failed_NotInitialized), an ad at watch (Failed_AlreadyPlayingAd, the only one logged), not loaded
// (Failed_NotReady). Every ad that was at watch ends with RQAds::OnWatchedAd.
// Ownership: a wrapper is a child component of the front, shared with the front's list. Main thread
// only. Failures: every refusal reaches the caller's callback (when given); nothing is thrown.

#include <cstdint>
#include <functional>
#include <string>

#include "toolkit/core/base/Enum.h"
#include "toolkit/core/base/TypeName.h"
#include "toolkit/core/component/RQObject.h"

namespace DEZuri {

RQ_ENUM(DEZuri, EAdResult, std::int32_t, Failed_NoInternet = 0, Failed_NotInitialized = 1, Failed_NotReady = 2,
        Failed_NoPlacementId = 3, Failed_AlreadyPlayingAd = 4, Failed = 5, Skipped = 6, Finished = 7)

class RQAds_Base : public RQTools::RQObject {
 public:
  RQ_DYNAMIC_TYPE_NAME(DEZuri, RQAds_Base)

  using OnEndAdCallback = std::function<void(EAdResult)>;

  // Whether the wrapper has started its network SDK (the start flag in the base).
  virtual bool IsInitialized() const;
  // The network's name as analytics receives it.
  virtual std::string GetNetworkId() const = 0;

  // Started, and an ad of that kind loaded.
  bool IsVideoReady(bool rewarded) const;
  // The refusals (see the invariants), else the loaded ad of that kind is shown: it is at watch with
  // `context`, logged on "RQAds", reported to analytics (AdStart) and started (StartAd).
  void ShowVideo(OnEndAdCallback onEndAd, const std::string& context, bool rewarded);
  // Started, with an ad at watch.
  bool IsShowingVideo() const;
  // The banner state the game asks for; a request to show is logged on "RQAds". The wrapper brings
  // the banner on screen in its own update.
  void ShowBanner(bool b);
  bool IsShowingBanner() const noexcept { return m_CurrentBannerState; }
  bool WantedBannerState() const noexcept { return m_WantedBannerState; }
  // The ad at watch's context ("" when none) and kind.
  const std::string& AdContext() const noexcept { return m_AdContext; }
  bool IsRewardedAd() const noexcept { return m_RewardedAd; }
  bool RewardedLoaded() const noexcept { return m_RewardedLoaded; }
  bool InterstitialLoaded() const noexcept { return m_InterstitialLoaded; }

 protected:
  RQAds_Base() = default;

  // Shows the loaded ad of that kind; the base only clears its loaded flag.
  virtual void StartAd(bool rewarded);
  // The wrapper's notice, given while the ad's end is handled (before the caller's callback).
  virtual void OnEndAd(EAdResult result, bool rewarded) = 0;
  // The network reported the end of the ad at watch: AdSkip or AdComplete for Skipped or Finished,
  // the wrapper's notice, the callback taken out and called, then RQAds::OnWatchedAd. Nothing when no
  // ad is at watch.
  void OnEndAd(EAdResult result);

  bool m_Initialized = false;
  OnEndAdCallback m_OnEndAd;
  std::string m_AdContext;
  bool m_RewardedAd = false;
  bool m_RewardedLoaded = false;
  bool m_InterstitialLoaded = false;
  bool m_BannerLoaded = false;
  bool m_WantedBannerState = false;
  bool m_CurrentBannerState = false;

 private:
  // The refusal test; a refusal calls onEndAd (when given) with its result and gives false.
  bool CanShowVideo(const OnEndAdCallback& onEndAd);
};

}  // namespace DEZuri
