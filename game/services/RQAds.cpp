#include "game/services/RQAds.h"

#include "game/data/MainServices.h"
#include "game/data/MonetizationTBL.h"
#include "game/services/RQAds_Facebook.h"
#include "toolkit/core/base/ClassResets.h"

namespace DEZuri {

namespace {

struct AdsState {
  std::vector<std::shared_ptr<RQAds_Base>> wrappers;  // s_RQAds
};

AdsState& State() {
  return RQTools::KeptClassState<AdsState, &RQAds::ResetState>();
}

}  // namespace

void RQAds::Initialize() {
  RQObject::Initialize();
  if (!MainServices::IsSmartPhone()) return;
  if (auto wrapper = AddRQComponent<RQAds_Facebook>()) State().wrappers.push_back(std::move(wrapper));
}

void RQAds::ShowBanner(bool b) {
  if (b && !MonetizationTBL::CanShowBanner()) return;
  const auto& wrappers = State().wrappers;
  if (wrappers.empty()) return;
  wrappers.front()->ShowBanner(b);
}

const std::vector<std::shared_ptr<RQAds_Base>>& RQAds::Wrappers() {
  return State().wrappers;
}

void RQAds::ResetState() {
  State() = AdsState{};
}

}  // namespace DEZuri
