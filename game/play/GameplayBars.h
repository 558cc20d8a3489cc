#pragma once
// GameplayBars: the static front of the gameplay bars. For now a stand-in for a scene without bars:
// Enable is noted in PlayCallRecord, and the click hook the bars will call is kept.
//
// Invariants: PlayButtonSound is empty at start-up; the sound player installs it (the bars call it
// with the object name of every tapped entry; empty means no sound).
// Ownership: the hook is class-wide (reset through ClassResets). Main thread only.
// Failures: none.

#include <functional>
#include <string>

#include "toolkit/core/base/TypeName.h"

namespace DEZuri {

class GameplayBars {
  RQ_TYPE_NAME(DEZuri, GameplayBars)

 public:
  using ButtonSound = std::function<void(const std::string& buttonName)>;

  GameplayBars() = delete;

  // Switches the bars' per-frame work on or off when the bars exist.
  static void Enable(bool b);
  // The click hook, settable in place.
  static ButtonSound& PlayButtonSound();
  static void ResetState();
};

}  // namespace DEZuri
