#pragma once
// InteractiveGroupObjective: an objective revealed when every character of its group is found (the bars
// hit it through HitableObject::HitGroupObjectives), with the registry of the scene's group objectives.
//
// Invariants: GroupObjectives holds every initialized, not deleted one, in initialization order; its
// hit is the base objective's only. m_ZoomToAveragePosition: the reveal glide aims at the average
// position of what its activator shows.
// Ownership: handles in a class-wide list (ClassResets). Main thread only. Failures: none.

#include <vector>

#include "game/map/InteractiveBaseObjective.h"

namespace DEZuri {

class InteractiveGroupObjective : public InteractiveBaseObjective {
  RQ_DYNAMIC_TYPE_NAME(DEZuri, InteractiveGroupObjective)

 public:
  using List = std::vector<Platform::Ref<InteractiveGroupObjective>>;

  InteractiveGroupObjective() = default;

  int Group() const noexcept { return m_Group; }
  bool ZoomToAveragePosition() const noexcept { return m_ZoomToAveragePosition; }

  static const List& GroupObjectives();
  // A new list of the group objectives of the group, in registry order.
  static List GetGroupInteractions(int groupIdx);
  static void ResetState();
  static void RegisterScriptType();

  int m_Group = 0;
  bool m_ZoomToAveragePosition = true;

 protected:
  void OnInitialize() override;
  void OnDelete() override;
};

}  // namespace DEZuri
