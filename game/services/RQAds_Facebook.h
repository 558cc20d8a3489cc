#pragma once
// RQAds_Facebook: the phone's advertising network wrapper, the one the advertising front adds. For
// now it announces itself and keeps the wanted banner state (RQAds_Base); loading and showing ads
// come with the network's show flow.
//
// Invariants: started only when its own flag is set and the platform's advertising SDK
// (Platform::Advertising) reports itself started; nothing sets the flag yet.
// Ownership: a child component of the front. Main thread only.
// Failures: none.

#include "game/services/RQAds_Base.h"
#include "toolkit/core/base/TypeName.h"

namespace DEZuri {

class RQAds_Facebook : public RQAds_Base {
 public:
  RQ_DYNAMIC_TYPE_NAME(DEZuri, RQAds_Facebook)

  RQAds_Facebook() = default;

  // The base, then the wrapper announces itself on the RQAds category.
  void Initialize() override;
  bool IsInitialized() const override;
};

}  // namespace DEZuri
