#include "player/ControlPoint.h"

#include "platform/headless/HeadlessUI.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/EventDispatcher.h"
#include "platform/ui/Selectable.h"

namespace DEZuri {

std::optional<Platform::Vector2> ControlPoint(std::string_view name) {
  const Platform::Headless::PointResult point = Platform::Headless::HeadlessUI::ScreenPoint(name);
  if (!point) return std::nullopt;
  const Platform::Ref<Platform::UI::EventDispatcher> dispatcher = Platform::UI::EventDispatcher::Current();
  if (!dispatcher) return std::nullopt;
  // The object hit there, or one above it, is the named one with a control taking input.
  for (Platform::ObjectRef at = dispatcher->HitObject(point.Point); at; at = at->Parent()) {
    if (at->Name() != name) continue;
    for (const Platform::Ref<Platform::UI::Selectable>& control : at->GetScripts<Platform::UI::Selectable>())
      if (control && control->AcceptsInput()) return point.Point;
    return std::nullopt;
  }
  return std::nullopt;
}

}  // namespace DEZuri
