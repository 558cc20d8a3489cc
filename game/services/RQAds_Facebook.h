#pragma once
// RQAds_Facebook: the phone's advertising network wrapper, the one the advertising front adds. Each
// frame it starts the network SDK (Platform::Advertising) once the device is online, keeps one rewarded
// video and one interstitial loaded, turns the SDK's notices into results (RQAds_Base::OnEndAd) and
// brings the banner on screen into the state the game wants.
//
// Invariants: started once, on the first frame online with the SDK not yet started; IsInitialized also
// needs the SDK's word. Each ad kind is loaded again after its close or activity-destroyed notice, and
// the object it replaces is disposed first; a failed load is not retried. Every SDK object is registered
// with RQService_Facebook::Instance()'s object when there is one. The ids come from ServiceIds.
// Ownership: a child component of the front; it shares its SDK objects with the SDK, whose notices hold
// only a weak link to the wrapper, so a late notice after it is gone does nothing. Main thread only.
// Failures: load errors are logged on "RQAds" and leave that kind unloaded (Failed_NotReady).

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "game/services/RQAds_Base.h"
#include "platform/sdk/Advertising.h"
#include "toolkit/core/base/TypeName.h"

namespace DEZuri {

class RQAds_Facebook : public RQAds_Base {
 public:
  RQ_DYNAMIC_TYPE_NAME(DEZuri, RQAds_Facebook)

  static constexpr std::string_view c_NetworkId = "FacebookAds";
  // The banner's height in the SDK's units.
  static constexpr int c_BannerHeight = 50;

  RQAds_Facebook() = default;
  ~RQAds_Facebook() override;

  // The network's placement ids of the three slots, and the test device id (ServiceIds).
  static std::string RewardedVideoPlacementId();
  static std::string InterstitialPlacementId();
  static std::string BannerPlacementId();
  static std::string TestDeviceId();

  // The base, then the wrapper announces itself on the RQAds category.
  void Initialize() override;
  // The base, then InitAds, then UpdateBanner.
  void Update() override;
  bool IsInitialized() const override;
  std::string GetNetworkId() const override { return std::string(c_NetworkId); }

  bool DidClose() const noexcept { return m_DidClose; }
  bool HasBannerView() const noexcept { return m_AdView != nullptr; }

 protected:
  using RQAds_Base::OnEndAd;
  void StartAd(bool rewarded) override;
  void OnEndAd(EAdResult result, bool rewarded) override;

  bool m_DidClose = false;
  std::shared_ptr<Platform::AdObject> m_RewardedVideoAd;
  std::shared_ptr<Platform::AdObject> m_InterstitialAd;
  std::shared_ptr<Platform::AdObject> m_AdView;
  bool m_Test = false;  // test mode; nothing sets it but a test's subclass

 private:
  void InitAds();
  void LoadRewardedVideoAd(const std::string& placementId);
  void LoadInterstitialAd(const std::string& placementId);
  void LoadBannerAd(const std::string& placementId);
  void UpdateBanner();
  // Registers an SDK object with the social starter's object, when there is one.
  static void RegisterAd(Platform::AdObject& ad);
  // A notice that runs body(wrapper) while the wrapper lives.
  template <class F>
  std::function<void()> Notice(F body) const;

  // What the SDK's notices hold: a weak link, cut when the wrapper goes.
  std::shared_ptr<RQAds_Facebook*> m_Self = std::make_shared<RQAds_Facebook*>(this);
};

}  // namespace DEZuri
