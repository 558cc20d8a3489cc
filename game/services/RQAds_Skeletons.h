#pragma once
// The skeleton network wrappers, kept for networks the game does not use: RQAds_AdMob, RQAds_MoPub,
// RQAds_Ohayoo and RQAds_EngineAds (the engine vendor's own network). Nothing adds them to the front;
// their Initialize and Update only run the base operations and nothing sets their start flag, so a
// video request to one is refused (Failed_NotInitialized once online).
//
// Invariants: StartAd clears the loaded flag of the kind (MoPub's also logs); the end notice logs the
// wrapper's name and the kind on "RQAds". AdMob's three unit ids are the network's prefix alone
// (ServiceIds).
// Ownership: child components like any wrapper. Main thread only. Failures: none of their own.

#include <string>
#include <string_view>

#include "game/services/RQAds_Base.h"
#include "toolkit/core/base/TypeName.h"

namespace DEZuri {

class RQAds_AdMob : public RQAds_Base {
 public:
  RQ_DYNAMIC_TYPE_NAME(DEZuri, RQAds_AdMob)

  static std::string InterstitialUnitId();
  static std::string RewardedVideoUnitId();
  static std::string BannerUnitId();

  std::string GetNetworkId() const override { return "AdMob"; }

 protected:
  using RQAds_Base::OnEndAd;
  void OnEndAd(EAdResult result, bool rewarded) override;
};

class RQAds_MoPub : public RQAds_Base {
 public:
  RQ_DYNAMIC_TYPE_NAME(DEZuri, RQAds_MoPub)

  std::string GetNetworkId() const override { return "MoPub"; }
  // Does nothing.
  void AttemptAdsRequest() {}

 protected:
  using RQAds_Base::OnEndAd;
  void StartAd(bool rewarded) override;
  void OnEndAd(EAdResult result, bool rewarded) override;
};

class RQAds_Ohayoo : public RQAds_Base {
 public:
  RQ_DYNAMIC_TYPE_NAME(DEZuri, RQAds_Ohayoo)

  std::string GetNetworkId() const override { return "Ohayoo"; }

 protected:
  using RQAds_Base::OnEndAd;
  void OnEndAd(EAdResult result, bool rewarded) override;
};

class RQAds_EngineAds : public RQAds_Base {
 public:
  RQ_DYNAMIC_TYPE_NAME(DEZuri, RQAds_EngineAds)

  std::string GetNetworkId() const override { return "EngineAds"; }
  bool IsInitialized() const override { return m_Initialized; }

 protected:
  using RQAds_Base::OnEndAd;
  void OnEndAd(EAdResult result, bool rewarded) override;
};

}  // namespace DEZuri
