#include "game/play/InteractiveMapSelector.h"

#include <utility>

#include "game/data/EnumField.h"
#include "game/map/MapObjectFields.h"
#include "toolkit/core/base/ClassResets.h"

namespace DEZuri {

namespace {

struct SelectorEvents {
  InteractiveMapSelector::MapSelectedEvent mapSelected;
  InteractiveMapSelector::MoveToMapSelectorEvent moveToMapSelector;
};

SelectorEvents& Events() {
  return RQTools::ClassState<SelectorEvents, &InteractiveMapSelector::ResetState>();
}

}  // namespace

InteractiveMapSelector::MapSelectedEvent& InteractiveMapSelector::OnMapSelected() {
  return Events().mapSelected;
}

InteractiveMapSelector::MoveToMapSelectorEvent& InteractiveMapSelector::OnMoveToMapSelector() {
  return Events().moveToMapSelector;
}

void InteractiveMapSelector::ResetState() {
  Events().mapSelected.Clear();
  Events().moveToMapSelector.Clear();
}

void InteractiveMapSelector::RegisterScriptType() {
  Platform::ScriptTypeOptions<InteractiveMapSelector> options;
  MapObjectFields::Sprite(options);
  options.Fields.push_back({"m_Map", EnumField(&InteractiveMapSelector::m_Map)});
  options.Clone = [](const InteractiveMapSelector& from, InteractiveMapSelector& to) {
    MapObjectFields::CopySprite(from, to);
    to.m_Map = from.m_Map;
  };
  Platform::ScriptTypes::Register<InteractiveMapSelector>(std::string(c_FullTypeName), std::move(options));
}

}  // namespace DEZuri
