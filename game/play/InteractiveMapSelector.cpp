#include "game/play/InteractiveMapSelector.h"

#include <utility>

#include "game/data/EnumField.h"
#include "game/map/MapObjectFields.h"
#include "toolkit/core/base/ClassResets.h"

namespace DEZuri {

InteractiveMapSelector::MapSelectedEvent& InteractiveMapSelector::OnMapSelected() {
  return RQTools::ClassState<MapSelectedEvent, &InteractiveMapSelector::ResetState>();
}

void InteractiveMapSelector::ResetState() {
  OnMapSelected().Clear();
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
