#pragma once
// GrayBinStripState: the gray bin's strip, a StripState whose last page shows the partner's store
// buttons ("StoreButtons": "GooglePlay" off the Apple players, "AppStore" off Android) and whose
// "GooglePlay", "AppStore" and "Youtube" buttons open the Settings sheet's links.
//
// Invariants: the store buttons are looked up after page 0 is shown, so that page keeps the
// template's state for them; from then on they show exactly on the last page, wired when shown.
// Ownership and failures: those of StripState. Links come from sheet data and open through
// LinkOpener only (http, https, market); a refused one is its Error line and nothing is reported.

#include "game/states/StripState.h"
#include "toolkit/core/base/TypeName.h"
#include "toolkit/core/value/Value.h"

namespace DEZuri {

class GrayBinStripState : public StripState {
  RQ_DYNAMIC_TYPE_NAME(DEZuri, GrayBinStripState)

 public:
  explicit GrayBinStripState(RQTools::Value reference) : StripState(std::move(reference)) {}

  void Exit() override;

 protected:
  void OnGuiLoaded(const std::string& name) override;
  bool OnUIButton(const Platform::Ref<Button>& button) override;
  void OnSetStrip(int idx, bool hasNext) override;

  ObjectRef m_StoreButtons;
  ObjectRef m_GooglePlay;
  ObjectRef m_AppStore;
};

}  // namespace DEZuri
