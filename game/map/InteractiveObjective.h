#pragma once
// InteractiveObjective: a hidden character, with its group, its rank in the group and its voice; the
// registry of the scene's characters and its cache sorted by group and priority.
//
// Invariants: Objectives holds every initialized, not yet deleted character in initialization order;
// the sorted cache (one list per group, groups ascending, each by priority; equal keys keep their
// registry order) is emptied whenever a character comes or goes and rebuilt on the next request.
// A hit that is not a restore, in this order: the unlock counter (a new find outside the tutorial on
// a first play), the voice at 0.5 when found already (else 1; none for Count), the effect
// ObjectiveAlreadyFound or ObjectiveFound, then the base objective's hit.
// Ownership: handles in class-wide lists (ClassResets). Main thread only. Failures: none of its own.

#include <map>
#include <vector>

#include "game/map/InteractiveBaseObjective.h"
#include "game/map/MapEnums.h"

namespace DEZuri {

class InteractiveObjective : public InteractiveBaseObjective {
  RQ_DYNAMIC_TYPE_NAME(DEZuri, InteractiveObjective)

 public:
  using List = std::vector<Platform::Ref<InteractiveObjective>>;

  InteractiveObjective() = default;

  int Group() const noexcept { return m_Group; }
  void OnHit(bool restore) override;

  static const List& Objectives();
  static const std::vector<List>& GetSortedObjectives();
  // The sorted list of one group; null when no character has that group.
  static const List* GetGroup(int groupIdx);
  static void Sort();
  static void ResetState();
  static void RegisterScriptType();

  int m_Group = 0;
  int m_Priority = 0;
  EObjectiveSound m_SoundToPlay = EObjectiveSound::Other;

 protected:
  void OnInitialize() override;
  void OnDelete() override;
};

}  // namespace DEZuri
