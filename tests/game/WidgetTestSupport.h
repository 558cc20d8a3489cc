#pragma once
// The widget tests' fixture: the game's script types in a fresh process, and small builders of
// interface trees in code: a canvas, placed rectangles, rich texts, the event dispatcher, and
// language resources built from (id, text) pairs.

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "platform/base/Ref.h"
#include "platform/math/Rect.h"
#include "platform/resources/Resources.h"
#include "platform/resources/TextAsset.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventDispatcher.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RichText.h"
#include "tests/game/GameTestSupport.h"
#include "toolkit/frame/text/Localization.h"

namespace RQTest {

class WidgetTest : public GameTest {
 protected:
  using ObjectRef = Platform::ObjectRef;
  using Entries = std::initializer_list<std::pair<std::string_view, std::string_view>>;

  // A root object with a RectTransform and a Canvas.
  static ObjectRef MakeCanvas(const std::string& name = "Canvas") {
    ObjectRef canvas = Platform::Scene::CreateObject(name);
    canvas->AddScript<Platform::UI::RectTransform>();
    canvas->AddScript<Platform::UI::Canvas>();
    return canvas;
  }

  // A child whose rectangle, in a parent standing at the screen's origin unscaled, is `place`:
  // anchors and pivot at the lower-left corner.
  static ObjectRef Place(const ObjectRef& parent, const std::string& name, const Platform::Rect& place) {
    ObjectRef object = Platform::Scene::CreateObject(name, parent);
    auto rect = object->AddScript<Platform::UI::RectTransform>();
    rect->SetAnchorMin({0.0f, 0.0f});
    rect->SetAnchorMax({0.0f, 0.0f});
    rect->SetPivot({0.0f, 0.0f});
    rect->SetAnchoredPosition({place.x, place.y});
    rect->SetSizeDelta({place.width, place.height});
    return object;
  }

  // A rich text at size 20: the headless metric makes a character 10 pixels wide and a line 20 high.
  static Platform::Ref<Platform::UI::RichText> AddText(const ObjectRef& object, const std::string& text) {
    auto rich = object->AddScript<Platform::UI::RichText>();
    rich->SetFontSize(20);
    rich->SetText(text);
    return rich;
  }

  static Platform::Ref<Platform::UI::EventDispatcher> MakeDispatcher() {
    return Platform::Scene::CreateObject("EventDispatcher")->AddScript<Platform::UI::EventDispatcher>();
  }

  static Platform::Vector2 SizeOf(const ObjectRef& object) {
    return Platform::UI::RectTransform::Of(*object)->Size();
  }

  // "Localization/<name>": <Texts><Text id="..." value="..."/>...</Texts> (ids and texts without
  // characters that XML escapes).
  static void AddLanguage(std::string_view name, Entries entries) {
    std::string xml = "<Texts>";
    for (const auto& [id, text] : entries)
      xml += "<Text id=\"" + std::string(id) + "\" value=\"" + std::string(text) + "\"/>";
    xml += "</Texts>";
    Platform::Resources::Register(std::string(RQTools::Localization::c_ResourceFolder) + std::string(name),
                                  std::make_shared<Platform::TextAsset>(std::move(xml)));
  }
};

}  // namespace RQTest
