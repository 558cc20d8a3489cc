#pragma once
// HeadlessAdvertising: the recording fake of the advertising SDK, installed by Headless::Reset for
// tests and the command-line run. HeadlessAd: one ad object it made, which the test drives.
//
// Invariants: every call to the service and to its ad objects is recorded, in order, as one text (the
// call and its arguments, separated by spaces: "Create RewardedVideo <placement> <user> <currency>",
// "Register Interstitial <object name>", "Load Banner", "Show Banner Top", "Dispose RewardedVideo",
// "AddTestDevice <id>"); creations and disposals are counted per kind. Initialize starts the fake at
// once unless a test made starts fail. An ad's notices fire only when the test says, in any order, even
// after its disposal (a late notice), each on the calling thread. Nothing leaves the process.
// Ownership: Headless::Ads() holds the one instance, which keeps every ad it made; Reset drops them.
// Main thread only. Failures: none of its own; a notice that is not set is skipped.

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "platform/sdk/Advertising.h"

namespace Platform::Headless {

class HeadlessAdvertising;

class HeadlessAd final : public AdObject {
 public:
  HeadlessAd(HeadlessAdvertising& owner, EAdKind kind, std::string placementId)
      : m_Owner(&owner), m_Kind(kind), m_PlacementId(std::move(placementId)) {}

  void Register(const ObjectRef& owner) override;
  void SetNotices(AdNotices notices) override { m_Notices = std::move(notices); }
  void Load() override;
  void Show(EAdPosition position) override;
  void Dispose() override;

  // --- Test side ------------------------------------------------------------------------------------
  EAdKind Kind() const noexcept { return m_Kind; }
  const std::string& PlacementId() const noexcept { return m_PlacementId; }
  int Loads() const noexcept { return m_Loads; }
  int Shows() const noexcept { return m_Shows; }
  bool Disposed() const noexcept { return m_Disposed; }
  // The notices, as the SDK would give them.
  void FinishLoad() { Fire(m_Notices.Loaded); }
  void FailLoad(const std::string& error);
  void LogImpression() { Fire(m_Notices.Impression); }
  void Click() { Fire(m_Notices.Click); }
  void Close() { Fire(m_Notices.Closed); }
  void DestroyActivity() { Fire(m_Notices.ActivityDestroyed); }
  void ValidateReward() { Fire(m_Notices.RewardValidated); }
  void RefuseReward() { Fire(m_Notices.RewardNotValidated); }

 private:
  // Runs a copy, so a notice that sets new notices or drops the object runs to its end.
  static void Fire(const std::function<void()>& notice);

  HeadlessAdvertising* m_Owner;  // the fake outlives its ads' use: Reset drops them
  EAdKind m_Kind;
  std::string m_PlacementId;
  AdNotices m_Notices;
  int m_Loads = 0;
  int m_Shows = 0;
  bool m_Disposed = false;
};

class HeadlessAdvertising final : public AdvertisingService {
 public:
  bool IsInitialized() const override { return m_Initialized; }
  void Initialize() override;
  void AddTestDevice(const std::string& deviceId) override;
  std::shared_ptr<AdObject> CreateRewardedVideo(const std::string& placementId, const AdRewardData& reward) override;
  std::shared_ptr<AdObject> CreateInterstitial(const std::string& placementId) override;
  std::shared_ptr<AdObject> CreateBanner(const std::string& placementId, int height) override;

  // --- Test side ------------------------------------------------------------------------------------
  int InitializeCalls() const noexcept { return m_InitializeCalls; }
  // Whether a later Initialize starts the SDK (true after a reset).
  void SetStartSucceeds(bool succeeds) noexcept { m_StartSucceeds = succeeds; }
  // What the SDK reports from now on, whatever was asked.
  void SetInitialized(bool initialized) noexcept { m_Initialized = initialized; }
  const std::vector<std::string>& Calls() const noexcept { return m_Calls; }
  // The ads of a kind, in creation order; the latest, or null when none was made.
  const std::vector<std::shared_ptr<HeadlessAd>>& AdsOf(EAdKind kind) const;
  std::shared_ptr<HeadlessAd> Latest(EAdKind kind) const;
  int Created(EAdKind kind) const { return static_cast<int>(AdsOf(kind).size()); }
  int Disposals(EAdKind kind) const;
  void Reset();

 private:
  friend class HeadlessAd;

  std::shared_ptr<HeadlessAd> Make(EAdKind kind, const std::string& placementId, std::string call);
  void Record(std::string call) { m_Calls.push_back(std::move(call)); }

  bool m_Initialized = false;
  bool m_StartSucceeds = true;
  int m_InitializeCalls = 0;
  std::vector<std::string> m_Calls;
  std::array<std::vector<std::shared_ptr<HeadlessAd>>, 3> m_Ads;  // by EAdKind
};

}  // namespace Platform::Headless
