#include "game/services/RQAds_Facebook.h"

#include "game/services/RQAds.h"
#include "platform/sdk/Advertising.h"
#include "toolkit/core/log/RQLog.h"

namespace DEZuri {

void RQAds_Facebook::Initialize() {
  RQAds_Base::Initialize();
  RQTools::RQLog::Log(RQAds::c_Tag, "RQAds_Facebook.Initialize()");
}

bool RQAds_Facebook::IsInitialized() const {
  return m_Initialized && Platform::Advertising::Current().IsInitialized();
}

}  // namespace DEZuri
