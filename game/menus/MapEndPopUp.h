#pragma once
// MapEndPopUp: the pop-up of the game machine shown at the end of a map. It offers the next maps
// (LevelDesignTBL::GameComplete) with their completion, or, once the whole game is complete, leads to
// the credits. Besides the generic protocol it takes "OnSelectMap" with [action taking an EMap],
// called when a map button is pressed; leaving drops the action.
// Ownership: the game machine owns the state; the action is shared. Main thread only.
// Failures: an offered map without object is logged on the engine's error log and skipped; a
// missing "Filler" is its validity line.

#include <span>
#include <string>
#include <vector>

#include "game/data/EMap.h"
#include "game/menus/PopUp.h"
#include "game/ui/MapObjectList.h"
#include "toolkit/core/base/TypeName.h"

namespace DEZuri {

class MapEndPopUp : public PopUp {
  RQ_DYNAMIC_TYPE_NAME(DEZuri, MapEndPopUp)

 public:
  using MapAction = RQTools::Value::ActionFunction1;

  MapEndPopUp();

  // Before each message: while the game machine has queued requests or its top state is not Play, the
  // next self-request replaces the top state instead of covering it.
  void ReceiveData(const RQTools::Value& reference, std::span<const RQTools::Value> args) override;
  void Enter() override;
  void Exit() override;

  bool GameComplete() const noexcept { return m_GameComplete; }
  bool HasSelectMapAction() const noexcept { return static_cast<bool>(m_OnSelectMap); }

 protected:
  // Every map object hidden; when the game is not complete the first four offered maps show in offer
  // order, each "Filler" image filled to the map's overall completion and coloured by
  // SettingsTBL::GetFillerColor(first play). "Actors" shows only when the game is complete,
  // "availableMaps" only when something is offered.
  void OnGuiLoaded(const std::string& name) override;
  // A map button (a map object's name) ends the pop-up, calls the selection action with that map and,
  // when the game is not complete, sends the analytics event "MapEnd" with BackToMenu false.
  bool OnUIButton(const Platform::Ref<Button>& button) override;
  // The button's action, then the analytics event "MapEnd" with BackToMenu true or, when the game is
  // complete, the credits requested outside the kiosk mode.
  void OnPopUpButton(EPopUpButton button) override;

 private:
  MapAction m_OnSelectMap;
  bool m_GameComplete = false;
  MapObjectList m_MapObjects;
};

}  // namespace DEZuri
