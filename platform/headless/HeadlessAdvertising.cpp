/*
 * Stands in for an advertising SDK by writing down what it is asked and letting a test play the
 * SDK's part. A Create call goes through Make, which builds the ad, files it under its kind and
 * records the call; from then on the ad writes its own calls into the same list through its back
 * pointer, so the text order spans the service and its ads. Notices travel the other way: the test
 * calls the ad, which runs the stored function.
 */
#include "platform/headless/HeadlessAdvertising.h"

#include <algorithm>
#include <utility>

#include "platform/scene/GameObject.h"

namespace Platform::Headless {

namespace {

std::string KindText(EAdKind kind) {
  return std::string(AdKindName(kind));
}

// Turns a kind into an index of the three ad lists. A value of 3 or more falls back to 0, so it
// shares the first list instead of reading past the array.
std::size_t Slot(EAdKind kind) {
  const auto slot = static_cast<std::size_t>(kind);
  return slot < 3 ? slot : 0;
}

}  // namespace

// --- HeadlessAd ---------------------------------------------------------------------------------------

void HeadlessAd::Register(const ObjectRef& owner) {
  m_Owner->Record("Register " + KindText(m_Kind) + " " + (owner ? owner->Name() : std::string("<none>")));
}

void HeadlessAd::Load() {
  ++m_Loads;
  m_Owner->Record("Load " + KindText(m_Kind));
}

void HeadlessAd::Show(EAdPosition position) {
  ++m_Shows;
  m_Owner->Record("Show " + KindText(m_Kind) + " " + std::string(AdPositionName(position)));
}

void HeadlessAd::Dispose() {
  m_Disposed = true;
  m_Owner->Record("Dispose " + KindText(m_Kind));
}

// Does the work of Fire for the one notice that takes an argument. The local copy stays alive even
// if the notice replaces the ad's notices.
void HeadlessAd::FailLoad(const std::string& error) {
  const std::function<void(const std::string&)> notice = m_Notices.FailedToLoad;
  if (notice) notice(error);
}

void HeadlessAd::Fire(const std::function<void()>& notice) {
  const std::function<void()> copy = notice;
  if (copy) copy();
}

// --- HeadlessAdvertising ------------------------------------------------------------------------------

void HeadlessAdvertising::Initialize() {
  // The attempt is counted and recorded even when starts are set to fail: one failing call gives
  // InitializeCalls 1 and leaves IsInitialized as it was.
  ++m_InitializeCalls;
  Record("Initialize");
  if (m_StartSucceeds) m_Initialized = true;
}

void HeadlessAdvertising::AddTestDevice(const std::string& deviceId) {
  Record("AddTestDevice " + deviceId);
}

std::shared_ptr<HeadlessAd> HeadlessAdvertising::Make(EAdKind kind, const std::string& placementId,
                                                      std::string call) {
  // The list shares ownership with the caller, so an ad the game has let go can still be found and
  // fired by a test.
  auto ad = std::make_shared<HeadlessAd>(*this, kind, placementId);
  m_Ads[Slot(kind)].push_back(ad);
  Record(std::move(call));
  return ad;
}

std::shared_ptr<AdObject> HeadlessAdvertising::CreateRewardedVideo(const std::string& placementId,
                                                                   const AdRewardData& reward) {
  // The reward data goes into the recorded text and is not kept on the ad. An empty user id leaves
  // two spaces in a row.
  return Make(EAdKind::RewardedVideo, placementId,
              "Create RewardedVideo " + placementId + " " + reward.UserId + " " + reward.Currency);
}

std::shared_ptr<AdObject> HeadlessAdvertising::CreateInterstitial(const std::string& placementId) {
  return Make(EAdKind::Interstitial, placementId, "Create Interstitial " + placementId);
}

std::shared_ptr<AdObject> HeadlessAdvertising::CreateBanner(const std::string& placementId, int height) {
  return Make(EAdKind::Banner, placementId, "Create Banner " + placementId + " " + std::to_string(height));
}

const std::vector<std::shared_ptr<HeadlessAd>>& HeadlessAdvertising::AdsOf(EAdKind kind) const {
  return m_Ads[Slot(kind)];
}

std::shared_ptr<HeadlessAd> HeadlessAdvertising::Latest(EAdKind kind) const {
  const auto& ads = AdsOf(kind);
  return ads.empty() ? nullptr : ads.back();
}

// Counts ads whose flag is set, not Dispose calls: an ad disposed twice counts once here but
// leaves two lines in the record.
int HeadlessAdvertising::Disposals(EAdKind kind) const {
  const auto& ads = AdsOf(kind);
  return static_cast<int>(std::count_if(ads.begin(), ads.end(), [](const auto& ad) { return ad->Disposed(); }));
}

void HeadlessAdvertising::Reset() {
  m_Initialized = false;
  m_StartSucceeds = true;
  m_InitializeCalls = 0;
  m_Calls.clear();
  // Dropped after the fields: an ad's notices may hold what a test's wrapper holds.
  auto dropped = std::exchange(m_Ads, {});
}

}  // namespace Platform::Headless
