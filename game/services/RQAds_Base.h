#pragma once
// RQAds_Base: the base of the advertising network wrappers that the advertising front (RQAds) holds.
// It carries what does not depend on the network; for now the start flag and the banner state the
// game asks for.
//
// Invariants: ShowBanner only stores the wanted state (the wrapper brings the banner on screen in its
// own update); a request to show is also logged on "RQAds". IsInitialized is the start flag in the
// base; a wrapper adds what its SDK reports.
// Ownership: a wrapper is a child component of the front, shared with the front's list. Main thread
// only.
// Failures: none.

#include <string_view>

#include "toolkit/core/base/TypeName.h"
#include "toolkit/core/component/RQObject.h"

namespace DEZuri {

class RQAds_Base : public RQTools::RQObject {
 public:
  RQ_DYNAMIC_TYPE_NAME(DEZuri, RQAds_Base)

  // Whether the wrapper has started its network SDK.
  virtual bool IsInitialized() const;
  // The banner state the game asks for.
  void ShowBanner(bool b);
  bool WantedBannerState() const noexcept { return m_WantedBannerState; }

 protected:
  RQAds_Base() = default;

  bool m_Initialized = false;
  bool m_WantedBannerState = false;
};

}  // namespace DEZuri
