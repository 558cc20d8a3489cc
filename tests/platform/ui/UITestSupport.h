#pragma once
// Shared fixture of the interface service's tests: a fresh engine with small builders for canvases,
// placed rectangles, controls and the event dispatcher, and a mouse click at a screen point.

#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "platform/headless/Headless.h"
#include "platform/headless/HeadlessUI.h"
#include "platform/math/Rect.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventDispatcher.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "tests/platform/PlatformTest.h"

namespace PlatformTests {

namespace UITesting {

using Platform::ObjectRef;
using Platform::Rect;
using Platform::Ref;
using Platform::Scene;
using Platform::Vector2;
namespace UI = Platform::UI;

class UITest : public PlatformTest {
 public:
  // A root object with a Canvas and its RectTransform.
  static ObjectRef MakeCanvas(const std::string& name = "Canvas", int sortingOrder = 0) {
    ObjectRef canvas = Scene::CreateObject(name);
    canvas->AddScript<UI::RectTransform>();
    canvas->AddScript<UI::Canvas>()->SetSortingOrder(sortingOrder);
    return canvas;
  }

  // A child whose rectangle, in a parent that stands at the screen's origin unscaled, is `place`:
  // anchors and pivot at the lower-left corner.
  static ObjectRef Place(const ObjectRef& parent, const std::string& name, const Rect& place) {
    ObjectRef object = Scene::CreateObject(name, parent);
    auto rect = object->AddScript<UI::RectTransform>();
    rect->SetAnchorMin({0.0f, 0.0f});
    rect->SetAnchorMax({0.0f, 0.0f});
    rect->SetPivot({0.0f, 0.0f});
    rect->SetAnchoredPosition({place.x, place.y});
    rect->SetSizeDelta({place.width, place.height});
    return object;
  }

  // A placed object with an Image and a Button.
  static Ref<UI::Button> MakeButton(const ObjectRef& parent, const std::string& name, const Rect& place) {
    ObjectRef object = Place(parent, name, place);
    object->AddScript<UI::Image>();
    return object->AddScript<UI::Button>();
  }

  static Ref<UI::EventDispatcher> MakeDispatcher() {
    return Scene::CreateObject("EventDispatcher")->AddScript<UI::EventDispatcher>();
  }

  // Presses and releases the left mouse button at `point` within one frame, and steps that frame.
  static void ClickAt(const Vector2& point) {
    Platform::Headless::SetMousePosition(point);
    Platform::Headless::ClickMouseButton(0);
    Platform::Headless::Step();
  }

  // A button listener that appends `tag` to `log`.
  static void Note(const Ref<UI::Button>& button, std::vector<std::string>& log, const std::string& tag) {
    button->OnClick().AddListener([&log, tag] { log.push_back(tag); });
  }
};

}  // namespace UITesting

}  // namespace PlatformTests
