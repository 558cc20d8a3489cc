#pragma once
// RQAds: the advertising front, a component the entry script adds once at start-up. Requests go
// through its static operations to the first registered network wrapper (RQAds_Base).
//
// Invariants: Initialize adds the phone wrapper (RQAds_Facebook) as an active child and appends it
// to the class-wide wrapper list, which only grows; only its first wrapper is ever addressed. A
// request to show the banner is dropped while the monetization rules forbid the banner
// (MonetizationTBL::CanShowBanner); without a wrapper every request is dropped.
// Ownership: the wrappers are the front's children and shared with the list, so a wrapper stays valid
// as long as the list holds it. The list is class-wide (reset through ClassResets). Main thread only.
// Failures: none; a dropped request says nothing.

#include <memory>
#include <string_view>
#include <vector>

#include "game/services/RQAds_Base.h"
#include "toolkit/core/base/TypeName.h"
#include "toolkit/core/component/RQObject.h"

namespace DEZuri {

class RQAds : public RQTools::RQObject {
 public:
  RQ_DYNAMIC_TYPE_NAME(DEZuri, RQAds)

  // The log category of the whole advertising layer.
  static constexpr std::string_view c_Tag = "RQAds";

  void Initialize() override;

  // The banner state `b` for the first wrapper; see the invariants for what is dropped.
  static void ShowBanner(bool b);

  // The registered wrappers, in registration order.
  static const std::vector<std::shared_ptr<RQAds_Base>>& Wrappers();
  // No wrapper, as at start-up (tests).
  static void ResetState();
};

}  // namespace DEZuri
