#pragma once
// LockedMapPopUp: the pop-up of the game machine that tells how many finds are still needed to open a
// map. Besides the generic protocol it takes "Map" with [EMap], the map whose thresholds it shows.
//
// Invariants: on screen loaded, with a level-design row for the map, "CharactersText" shows the
// characters found toward unlocking against the row's UnlockCharacterCount and "GesturesText" the
// gestures found against UnlockGestureCount, each as CountText writes it. Without a row only the
// pop-up's text shows.
// Ownership: the game machine owns the state. Main thread only.
// Failures: a missing text object is the lookup's validity line and is skipped.

#include <span>
#include <string>

#include "game/data/EMap.h"
#include "game/menus/PopUp.h"
#include "toolkit/core/base/TypeName.h"

namespace DEZuri {

class LockedMapPopUp : public PopUp {
  RQ_DYNAMIC_TYPE_NAME(DEZuri, LockedMapPopUp)

 public:
  LockedMapPopUp();

  void ReceiveData(const RQTools::Value& reference, std::span<const RQTools::Value> args) override;
  void Enter() override;

  EMap Map() const noexcept { return m_Map; }
  // The count as a rich text: found in a red colour tag while below needed (green otherwise), a
  // slash, then needed.
  static std::string CountText(int found, int needed);

 protected:
  void OnGuiLoaded(const std::string& name) override;

 private:
  EMap m_Map = EMap::Count;
};

}  // namespace DEZuri
