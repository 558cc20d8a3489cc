/*
 * Shows a given list of maps and passes the pressed one to a stored action. ReceiveData only
 * stores the list; OnGuiLoaded is where it reaches the screen, so "UnlockedMaps" must arrive
 * before the screen loads, and a later list does not change what is displayed.
 */
#include "game/menus/MapUnlockPopUp.h"

#include "game/data/GameFlowReferences.h"
#include "platform/device/Console.h"

namespace DEZuri {

using RQTools::Value;

MapUnlockPopUp::MapUnlockPopUp() : PopUp(Value(ECommonState::MapUnlock)) {}

void MapUnlockPopUp::ReceiveData(const Value& reference, std::span<const Value> args) {
  PopUp::ReceiveData(reference, args);
  if (args.empty()) return;
  if (reference == Value("OnSelectMap")) {
    const MapAction* action = args[0].TryGetAction1();
    m_OnSelectMap = action != nullptr ? *action : MapAction();
  } else if (reference == Value("UnlockedMaps")) {
    const RQTools::ValueList* list = args[0].TryGetList();
    if (list == nullptr) {
      // No list at all differs from an empty one: after this reset OnGuiLoaded skips ShowInOrder
      // altogether.
      m_UnlockedMaps.reset();
      return;
    }
    std::vector<EMap> maps;
    maps.reserve(list->Count());
    for (const Value& item : *list) {
      if (const std::optional<EMap> map = item.TryAs<EMap>()) {
        // Valid items keep their order around a bad one: three items with an unreadable second
        // give a list of two.
        maps.push_back(*map);
      } else {
        Platform::Console::Write(Platform::ELogLevel::Error,
                                 "MapUnlockPopUp - no object for the map: " + item.ToString());
      }
    }
    m_UnlockedMaps = std::move(maps);
  }
}

void MapUnlockPopUp::Enter() {
  // The base Enter picks the template by this name, so it is set first.
  m_PopUpName = "MapUnlockPopUp";
  PopUp::Enter();
}

void MapUnlockPopUp::OnGuiLoaded(const std::string& name) {
  PopUp::OnGuiLoaded(name);
  if (!m_Gui) return;
  m_MapObjects.Collect(m_Gui);
  if (m_UnlockedMaps) m_MapObjects.ShowInOrder(*m_UnlockedMaps, "MapUnlockPopUp");
}

bool MapUnlockPopUp::OnUIButton(const Platform::Ref<Button>& button) {
  if (PopUp::OnUIButton(button)) return true;
  // Every other click is this pop-up's: a map button leads on, the rest is ignored.
  const std::optional<EMap> map = MapObjectList::MapOfName(button->Name());
  if (!map) return true;
  EndState();
  // A copy: the action may change the pop-up.
  const MapAction select = m_OnSelectMap;
  if (select) select(Value(*map));
  return true;
}

void MapUnlockPopUp::Exit() {
  // The exit action runs in here, so whatever it sends to this pop-up is dropped by the resets
  // below.
  PopUp::Exit();
  m_UnlockedMaps.reset();
  m_OnSelectMap = MapAction();
  m_MapObjects.Clear();
}

}  // namespace DEZuri
