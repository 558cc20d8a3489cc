/*
 * Keeps the one advertising service in a shared pointer that Install replaces and Current
 * dereferences. The slot is filled with a null service on first use, and Install swaps a null
 * argument for a fresh one, so the slot never holds null and Current needs no check. The null
 * service hands out real ad objects whose calls do nothing, so callers need no null test either.
 */
#include "platform/sdk/Advertising.h"

#include <utility>

namespace Platform {

namespace {

class NullAd final : public AdObject {
 public:
  void Register(const ObjectRef&) override {}
  void SetNotices(AdNotices) override {}
  void Load() override {}
  void Show(EAdPosition) override {}
  void Dispose() override {}
};

class NullAdvertising final : public AdvertisingService {
 public:
  bool IsInitialized() const override { return false; }
  void Initialize() override {}
  void AddTestDevice(const std::string&) override {}
  std::shared_ptr<AdObject> CreateRewardedVideo(const std::string&, const AdRewardData&) override {
    return std::make_shared<NullAd>();
  }
  std::shared_ptr<AdObject> CreateInterstitial(const std::string&) override { return std::make_shared<NullAd>(); }
  std::shared_ptr<AdObject> CreateBanner(const std::string&, int) override { return std::make_shared<NullAd>(); }
};

std::shared_ptr<AdvertisingService>& Installed() {
  // Never destroyed: the game's statics may still ask it at exit.
  static auto* const s_Service = new std::shared_ptr<AdvertisingService>(std::make_shared<NullAdvertising>());
  return *s_Service;
}

}  // namespace

void Advertising::Install(std::shared_ptr<AdvertisingService> service) {
  // Assigning drops the slot's share in the previous service. A reference taken earlier from
  // Current() dangles if that was the last share, so fetch it again after an Install.
  Installed() = service != nullptr ? std::move(service) : std::make_shared<NullAdvertising>();
}

AdvertisingService& Advertising::Current() {
  return *Installed();
}

std::string_view AdKindName(EAdKind kind) noexcept {
  switch (kind) {
    case EAdKind::RewardedVideo:
      return "RewardedVideo";
    case EAdKind::Interstitial:
      return "Interstitial";
    case EAdKind::Banner:
      return "Banner";
  }
  // Reached only by a value outside the enumerators, such as a cast from 3.
  return "Unknown";
}

std::string_view AdPositionName(EAdPosition position) noexcept {
  switch (position) {
    case EAdPosition::FullScreen:
      return "FullScreen";
    case EAdPosition::Top:
      return "Top";
    case EAdPosition::Bottom:
      return "Bottom";
  }
  return "Unknown";
}

}  // namespace Platform
