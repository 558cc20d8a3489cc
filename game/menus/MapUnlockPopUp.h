#pragma once
// MapUnlockPopUp: the pop-up of the game machine that shows the maps just opened. Besides the
// generic protocol it takes "UnlockedMaps" with [list of EMap], the maps to show in order, and
// "OnSelectMap" with [action taking an EMap], called when a map button is pressed.
//
// Invariants: on screen loaded every map object is hidden, then the first four maps of the list show
// in list order; a map button (a map object's name) ends the pop-up and calls the selection action
// with that map; leaving drops the list and the action.
// Ownership: the game machine owns the state; the action is shared. Main thread only.
// Failures: a listed map without object (or a list item that is no map) is logged on the engine's
// error log and skipped.

#include <span>
#include <string>
#include <vector>

#include "game/data/EMap.h"
#include "game/menus/PopUp.h"
#include "game/ui/MapObjectList.h"
#include "toolkit/core/base/TypeName.h"

namespace DEZuri {

class MapUnlockPopUp : public PopUp {
  RQ_DYNAMIC_TYPE_NAME(DEZuri, MapUnlockPopUp)

 public:
  using MapAction = RQTools::Value::ActionFunction1;

  MapUnlockPopUp();

  void ReceiveData(const RQTools::Value& reference, std::span<const RQTools::Value> args) override;
  void Enter() override;
  void Exit() override;

  // The maps given (none until a list comes).
  const std::optional<std::vector<EMap>>& UnlockedMaps() const noexcept { return m_UnlockedMaps; }

 protected:
  void OnGuiLoaded(const std::string& name) override;
  bool OnUIButton(const Platform::Ref<Button>& button) override;

 private:
  std::optional<std::vector<EMap>> m_UnlockedMaps;
  MapAction m_OnSelectMap;
  MapObjectList m_MapObjects;
};

}  // namespace DEZuri
