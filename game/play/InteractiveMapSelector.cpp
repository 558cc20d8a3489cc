#include "game/play/InteractiveMapSelector.h"

#include "toolkit/core/base/ClassResets.h"

namespace DEZuri {

InteractiveMapSelector::MapSelectedEvent& InteractiveMapSelector::OnMapSelected() {
  return RQTools::ClassState<MapSelectedEvent, &InteractiveMapSelector::ResetState>();
}

void InteractiveMapSelector::ResetState() {
  OnMapSelected().Clear();
}

}  // namespace DEZuri
