#pragma once
// RandomInteractiveFX: the game manager's sparkles. At random intervals (the settings' list
// RandomInteractiveFXTime, a delay between its first two entries) it plays the finder effect on one
// interactive object, drawn uniformly among those on the chain of a visible, unfound tappable object,
// as a hint, on maps whose level design sets DisplayRandomInteractiveFX.
//
// Invariants: the timer is an active child that calls no end action at reset or shutdown; each end
// draws (when the map shows sparkles and the launch settings do not prevent them) and starts the next
// delay; a delay of 0 or less stops the sparkles for the rest of the scene. Candidates skip destroyed,
// inactive, disabled or not user-tappable objects, those off screen by the settings' margin, and those
// whose chain holds a found objective or a group objective.
// Ownership: a component of the game manager's container; candidates are handles. Main thread only.
// Failures: none of its own.

#include <memory>
#include <vector>

#include "game/map/InteractiveObject.h"
#include "platform/base/Ref.h"
#include "toolkit/core/base/TypeName.h"
#include "toolkit/core/component/RQObject.h"
#include "toolkit/core/timing/RQTimer.h"

namespace DEZuri {

class RandomInteractiveFX : public RQTools::RQObject {
 public:
  RQ_DYNAMIC_TYPE_NAME(DEZuri, RandomInteractiveFX)

  RandomInteractiveFX() = default;

  void Initialize() override;
  // The next delay; no timer when it is not positive.
  void StartTimer();
  // The current map shows sparkles, and the launch settings do not prevent them.
  bool ShowParticles();
  void OnTimerEnd();
  void RefeshRandomableInteractive();

  const std::shared_ptr<RQTools::RQTimer>& Timer() const noexcept { return m_Timer; }
  const std::vector<Platform::Ref<InteractiveObject>>& RandomableInteractive() const noexcept {
    return m_RandomableInteractive;
  }

 private:
  std::shared_ptr<RQTools::RQTimer> m_Timer;
  std::vector<Platform::Ref<InteractiveObject>> m_RandomableInteractive;
};

}  // namespace DEZuri
