#include "game/services/RQAds_Base.h"

#include "game/services/RQAds.h"
#include "toolkit/core/log/RQLog.h"

namespace DEZuri {

bool RQAds_Base::IsInitialized() const {
  return m_Initialized;
}

void RQAds_Base::ShowBanner(bool b) {
  m_WantedBannerState = b;
  if (b) RQTools::RQLog::Log(RQAds::c_Tag, "RQAds_Base.ShowBanner() - b: True");
}

}  // namespace DEZuri
