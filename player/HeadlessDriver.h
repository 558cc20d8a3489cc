#pragma once
// HeadlessDriver: the scripted player's driver on the headless backend: fingers through the backend's
// injected touches (Headless::TouchDown, TouchMove, TouchUp), controls clicked through the interface
// driver (HeadlessUI::Click, delivered at the dispatcher's next pass), frames through Headless::Step.
// Ownership: holds nothing; the backend's state is the process's. Main thread only.
// Failures: Click is false when HeadlessUI refuses the name.

#include "player/PlayerDriver.h"

namespace DEZuri {

class HeadlessDriver final : public PlayerDriver {
 public:
  void Press(Platform::Vector2 screen) override;
  void Move(Platform::Vector2 screen) override;
  void Release() override;
  bool Click(std::string_view name) override;
  void Step(float unscaledDelta) override;
};

}  // namespace DEZuri
