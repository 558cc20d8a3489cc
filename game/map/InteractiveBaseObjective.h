#pragma once
// InteractiveBaseObjective: the base of the findable objects (characters, eco-citizen gestures,
// group objectives), with the registry of the loaded scene's objectives and the event every hit raises.
//
// Invariants: BaseObjectives holds every initialized, not yet deleted objective in initialization
// order; Found starts from the progression save at initialization and is set by each hit, which then
// raises OnBaseObjectiveHit(objective, justFound, restore). RestoreObjectives replays the found ones:
// those under an initializer through it (after the others), the rest through their HitableObject; it
// walks the registry by position, re-reading its length, so objectives that a replay shows are
// restored too.
// Ownership: the registry holds handles; the event and the registry are class-wide (ClassResets).
// Failures: an objective without HitableObject at its restore is the red "Error" line name +
// ".HitableObject is invalid" and is not replayed.

#include <vector>

#include "game/map/InteractiveObject.h"
#include "toolkit/core/base/Event.h"

namespace DEZuri {

class InteractiveBaseObjective : public InteractiveSprite {
  RQ_DYNAMIC_TYPE_NAME(DEZuri, InteractiveBaseObjective)

 public:
  using HitEvent = RQTools::Event<InteractiveBaseObjective&, bool, bool>;

  bool Found() const noexcept { return m_Found; }
  void SetFound(bool found) noexcept { m_Found = found; }
  void OnHit(bool restore) override;
  bool PlaysOwnSound() const noexcept override { return true; }
  // Replays the objective's own tappable object in restore mode.
  void Restore();

  static const std::vector<Platform::Ref<InteractiveBaseObjective>>& BaseObjectives();
  static HitEvent& OnBaseObjectiveHit();
  static void RestoreObjectives();
  static void ResetState();

 protected:
  InteractiveBaseObjective() = default;
  void OnInitialize() override;
  void OnDelete() override;

 private:
  bool m_Found = false;
};

}  // namespace DEZuri
