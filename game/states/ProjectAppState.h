#pragma once
// ProjectAppState: the base of all the game's states, a GenericAppState that adds nothing; state
// components look for it above themselves (StateComp::AppState).
//
// Invariants, ownership and failures: those of GenericAppState.

#include "game/states/GenericAppState.h"
#include "toolkit/core/base/TypeName.h"
#include "toolkit/core/value/Value.h"

namespace DEZuri {

class ProjectAppState : public GenericAppState {
  RQ_DYNAMIC_TYPE_NAME(DEZuri, ProjectAppState)

 public:
  explicit ProjectAppState(RQTools::Value reference) : GenericAppState(std::move(reference)) {}
};

}  // namespace DEZuri
