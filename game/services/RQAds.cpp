/*
 * Every static operation here works on one class-wide AdsState, which holds the registered
 * wrappers and the two events. Video and banner requests go to the front of the list, so
 * registration order decides who serves them, while the showing queries scan the whole list.
 * Registering a wrapper also links the monetization rules to this list, so that they can tell
 * whether any network exists.
 */
#include "game/services/RQAds.h"

#include <algorithm>
#include <utility>

#include "game/data/MainServices.h"
#include "game/data/MonetizationTBL.h"
#include "game/services/RQAds_Facebook.h"
#include "toolkit/core/base/ClassResets.h"

namespace DEZuri {

namespace {

// Keeping the list and both events in one struct lets ResetState clear them with a single
// assignment.
struct AdsState {
  std::vector<std::shared_ptr<RQAds_Base>> wrappers;  // s_RQAds
  RQTools::Event<> onWatchedAd;
  RQTools::Event<bool> onShowBanner;
};

AdsState& State() {
  return RQTools::KeptClassState<AdsState, &RQAds::ResetState>();
}

// The pointer is borrowed from the list, so a caller that runs foreign code through it must hold a
// shared_ptr as well.
RQAds_Base* First() {
  const auto& wrappers = State().wrappers;
  return wrappers.empty() ? nullptr : wrappers.front().get();
}

}  // namespace

void RQAds::Initialize() {
  RQObject::Initialize();
  // Elsewhere the list stays empty, so HasImplementation gives false and ShowVideo answers Failed.
  if (!MainServices::IsSmartPhone()) return;
  if (auto wrapper = AddRQComponent<RQAds_Facebook>()) AddWrapper(std::move(wrapper));
}

bool RQAds::HasImplementation() {
  return !State().wrappers.empty();
}

bool RQAds::IsVideoReady(bool rewarded) {
  const RQAds_Base* first = First();
  return first != nullptr && first->IsVideoReady(rewarded);
}

void RQAds::ShowVideo(RQAds_Base::OnEndAdCallback onEndAd, const std::string& context, bool rewarded) {
  if (RQAds_Base* first = First()) {
    // Kept alive while it runs: a callback may reset the class in a test.
    const std::shared_ptr<RQAds_Base> keep = State().wrappers.front();
    first->ShowVideo(std::move(onEndAd), context, rewarded);
    return;
  }
  if (onEndAd) onEndAd(EAdResult::Failed);
}

bool RQAds::IsShowingVideo() {
  const auto& wrappers = State().wrappers;
  return std::any_of(wrappers.begin(), wrappers.end(), [](const auto& wrapper) { return wrapper->IsShowingVideo(); });
}

bool RQAds::IsShowingBanner() {
  const auto& wrappers = State().wrappers;
  return std::any_of(wrappers.begin(), wrappers.end(),
                     [](const auto& wrapper) { return wrapper->IsShowingBanner(); });
}

void RQAds::ShowBanner(bool b) {
  // The rule is checked for show requests alone; a hide request must still get through when
  // banners have become forbidden.
  if (b && !MonetizationTBL::CanShowBanner()) return;
  if (RQAds_Base* first = First()) first->ShowBanner(b);
}

RQTools::Event<>& RQAds::OnWatchedAd() {
  return State().onWatchedAd;
}

RQTools::Event<bool>& RQAds::OnShowBanner() {
  return State().onShowBanner;
}

const std::vector<std::shared_ptr<RQAds_Base>>& RQAds::Wrappers() {
  return State().wrappers;
}

void RQAds::AddWrapper(std::shared_ptr<RQAds_Base> wrapper) {
  if (!wrapper) return;
  State().wrappers.push_back(std::move(wrapper));
  // The monetization rules ask the front whether a network is there (they sit below it).
  MonetizationTBL::ImplementationQuery& query = MonetizationTBL::HasAdsImplementation();
  // An already installed query is left in place. The function reads the list at each call, so its
  // answer follows a later ResetState.
  if (!query) query = &RQAds::HasImplementation;
}

void RQAds::ResetState() {
  State() = AdsState{};
}

}  // namespace DEZuri
