#pragma once
// SettingsTBL: the row of the one-row sheet "Settings", the gameplay tuning, with the columns the
// game reads.
//
// Invariants: Init reads the sheet and registers its re-read once (FirstRowSheet); Instance is the
// current row, read on first use, or a row of defaults when the sheet has none (every column false,
// 0, empty). GetFillerColor turns a filler column (r, g, b, a from 0 to 255; missing components 255)
// into a colour.
// Ownership: the row is shared with the sheet data. Main thread only.
// Failures: none of its own.

#include <memory>
#include <string_view>
#include <vector>

#include "platform/math/Color.h"
#include "toolkit/core/base/TypeName.h"
#include "toolkit/data/sheet/BaseTBL.h"
#include "toolkit/data/sheet/TBLRowTypes.h"

namespace DEZuri {

class SettingsTBL : public RQTools::BaseTBL {
  RQ_TYPE_NAME(DEZuri, SettingsTBL)

 public:
  static constexpr std::string_view c_SheetName = "Settings";

  // Characters to find on the Airport map to unlock the voucher; argument 0 of the voucher text.
  int AirportVoucherUnlockCount = 0;
  // Seconds before the tutorial-information button shows, and before it starts pulsing.
  float TutorialInfoDisplayTime = 0.0f;
  float TutorialInfoHeartBeatTime = 0.0f;
  // The colours of a map's completion fillers on its first play and afterwards.
  std::vector<int> FillerColorFirstPlay;
  std::vector<int> FillerColorReplay;

  static void Init();
  static std::shared_ptr<const SettingsTBL> Instance();
  static Platform::Color GetFillerColor(bool firstPlay);
};

RQ_TBL_ROW(SettingsTBL, (), AirportVoucherUnlockCount, TutorialInfoDisplayTime, TutorialInfoHeartBeatTime,
           FillerColorFirstPlay, FillerColorReplay)

}  // namespace DEZuri
