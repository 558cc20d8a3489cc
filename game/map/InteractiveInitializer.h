#pragma once
// InteractiveInitializer: prepares a sub-tree that may start hidden: at its wake it initializes every
// interactive object below it (inactive ones included), so hidden objectives are registered for the
// whole map, and it replays the sub-tree when its objective was found in an earlier visit.
//
// Invariants: m_Objectives holds the objectives found below it at its wake (one in a well-formed
// sub-tree). Restore, when the first is found, replays every active HitableObject below it in passes
// until a pass replays nothing, each once, so objects that the replays show are replayed too.
// Removal deletes the interactive objects below it before its own removal.
// Ownership: handles. Main thread only.
// Failures: two or more objectives are an engine console error naming the initializer, the count and
// the map; restores then follow the first.

#include <vector>

#include "game/map/InteractiveBaseObjective.h"
#include "toolkit/core/component/RQBehaviour.h"

namespace DEZuri {

class InteractiveInitializer : public RQTools::RQBehaviour {
  RQ_DYNAMIC_TYPE_NAME(DEZuri, InteractiveInitializer)

 public:
  InteractiveInitializer() = default;

  void Restore();
  const std::vector<Platform::Ref<InteractiveBaseObjective>>& Objectives() const noexcept { return m_Objectives; }

  static void RegisterScriptType();

 protected:
  void OnWake() override;
  void OnRemoved() override;

 private:
  std::vector<Platform::Ref<InteractiveBaseObjective>> m_Objectives;
  // What it initialized, deleted at its removal when still there.
  std::vector<Platform::Ref<InteractiveObject>> m_Initialized;
};

}  // namespace DEZuri
