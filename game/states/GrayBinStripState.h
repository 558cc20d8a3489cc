#pragma once
// GrayBinStripState: the gray bin's strip page, a StripState whose page also carries the store
// buttons. For now a stand-in with its constructor.
//
// Invariants, ownership and failures: those of StripState.

#include "game/states/StripState.h"
#include "toolkit/core/base/TypeName.h"
#include "toolkit/core/value/Value.h"

namespace DEZuri {

class GrayBinStripState : public StripState {
  RQ_DYNAMIC_TYPE_NAME(DEZuri, GrayBinStripState)

 public:
  explicit GrayBinStripState(RQTools::Value reference) : StripState(std::move(reference)) {}
};

}  // namespace DEZuri
