#pragma once
// RateGamePopUp: the pop-up of the application machine that asks the player for a five-star rating.
// The first one initialized is the instance that RateGamePopUp::PopUp shows.
//
// Invariants: s_Instance is the first initialized pop-up until its shutdown.
// Ownership: the machine owns the state; the instance pointer does not. Main thread only.
// Failures: PopUp without a registered instance does nothing.

#include "game/shell/PopUp.h"
#include "toolkit/core/base/TypeName.h"

namespace DEZuri {

class RateGamePopUp : public DEZuri::PopUp {
  RQ_DYNAMIC_TYPE_NAME(DEZuri, RateGamePopUp)

 public:
  RateGamePopUp();
  ~RateGamePopUp() override;

  void Initialize() override;
  void Shutdown() override;

  // Shows the rate pop-up when one is registered.
  static void PopUp();
  static RateGamePopUp* Instance() noexcept { return s_Instance; }

 private:
  static inline RateGamePopUp* s_Instance = nullptr;
};

}  // namespace DEZuri
