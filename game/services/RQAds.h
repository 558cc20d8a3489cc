#pragma once
// RQAds: the advertising front, a component the entry script adds once at start-up. Requests go
// through its static operations to the first registered network wrapper (RQAds_Base); the showing
// queries look at every wrapper. Its two events: OnWatchedAd at the end of every ad that was at
// watch, OnShowBanner(shown) when a wrapper changes the banner on screen.
//
// Invariants: Initialize adds the phone wrapper (RQAds_Facebook) as an active child and appends it
// to the class-wide wrapper list, which only grows. A request to show the banner is dropped while the
// monetization rules forbid the banner (MonetizationTBL::CanShowBanner); without a wrapper a video
// request ends at once with Failed and a banner request is dropped.
// Ownership: the wrappers are the front's children and shared with the list, so a wrapper stays valid
// as long as the list holds it. The list and the events are class-wide (reset through ClassResets).
// Main thread only. Failures: none; a dropped request says nothing.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "game/services/RQAds_Base.h"
#include "toolkit/core/base/Event.h"
#include "toolkit/core/base/TypeName.h"
#include "toolkit/core/component/RQObject.h"

namespace DEZuri {

class RQAds : public RQTools::RQObject {
 public:
  RQ_DYNAMIC_TYPE_NAME(DEZuri, RQAds)

  // The log category of the whole advertising layer.
  static constexpr std::string_view c_Tag = "RQAds";

  void Initialize() override;

  // At least one wrapper is registered.
  static bool HasImplementation();
  // The first wrapper's answers; false without one.
  static bool IsVideoReady(bool rewarded);
  // The first wrapper's show flow; without one, onEndAd (when given) gets Failed.
  static void ShowVideo(RQAds_Base::OnEndAdCallback onEndAd, const std::string& context, bool rewarded);
  // Any wrapper started with an ad at watch / with its banner on screen.
  static bool IsShowingVideo();
  static bool IsShowingBanner();
  // The banner state `b` for the first wrapper; see the invariants for what is dropped.
  static void ShowBanner(bool b);

  static RQTools::Event<>& OnWatchedAd();
  static RQTools::Event<bool>& OnShowBanner();

  // The registered wrappers, in registration order.
  static const std::vector<std::shared_ptr<RQAds_Base>>& Wrappers();
  // Appends a wrapper (tests put one of their own first); a null one is ignored.
  static void AddWrapper(std::shared_ptr<RQAds_Base> wrapper);
  // No wrapper and no listener, as at start-up (tests).
  static void ResetState();
};

}  // namespace DEZuri
