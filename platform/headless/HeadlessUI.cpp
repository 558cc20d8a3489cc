/*
 * Looks up scene objects by exact name, narrows them to a single active match, and then either
 * queues an action for the event dispatcher or feeds simulated input at a screen point. Click,
 * SetToggle and EndEdit share Queue, which tests the control at the call and again when the action
 * runs. ScreenPoint, TouchScrollView and ClickLink work out a position at once from the current
 * layout, and the last two then inject the touch or mouse input themselves.
 */
#include "platform/headless/HeadlessUI.h"

#include <functional>
#include <optional>
#include <vector>

#include "platform/headless/Headless.h"
#include "platform/scene/Scene.h"
#include "platform/ui/EventDispatcher.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RichText.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Selectable.h"

namespace Platform::Headless {

namespace {

using UI::EventDispatcher;

// Walks depth first, parent before children. Inactive objects are collected too, so that FindOne
// can tell an inactive object from a missing one.
void CollectNamed(const ObjectRef& object, std::string_view name, std::vector<ObjectRef>& found) {
  if (!object) return;
  if (object->Name() == name) found.push_back(object);
  for (const ObjectRef& child : object->Children())
    CollectNamed(child, name, found);
}

std::vector<ObjectRef> Named(std::string_view name) {
  std::vector<ObjectRef> found;
  for (const ObjectRef& root : Scene::AllRootObjects())
    CollectNamed(root, name, found);
  return found;
}

std::string Quoted(std::string_view name) {
  return "'" + std::string(name) + "'";
}

// The one active object named `name` for which `fits` gives a script, or the failure.
// `what` names what is looked for, `withWhat` the same with its article ("RectTransform", "a
// RectTransform").
template <class T>
std::string FindOne(std::string_view name, const std::function<Ref<T>(const GameObject&)>& fits,
                    std::string_view what, std::string_view withWhat, Ref<T>& out) {
  const std::vector<ObjectRef> named = Named(name);
  if (named.empty()) return "no object is named " + Quoted(name);
  std::vector<Ref<T>> matches;
  bool anyActive = false;
  for (const ObjectRef& object : named) {
    // Inactive namesakes are skipped, not counted: one active and two inactive objects of the same
    // name still give one match.
    if (!object->ActiveInHierarchy()) continue;
    anyActive = true;
    if (Ref<T> match = fits(*object)) matches.push_back(match);
  }
  // This has to come before the empty test: with no active object, matches is empty as well, and
  // the reason would wrongly blame a missing script.
  if (!anyActive) return Quoted(name) + " is inactive";
  if (matches.empty()) return Quoted(name) + " has no " + std::string(what);
  if (matches.size() > 1)
    return std::to_string(matches.size()) + " active objects named " + Quoted(name) + " have " +
           std::string(withWhat);
  out = matches.front();
  return {};
}

template <class T>
Ref<T> AcceptingControl(const GameObject& object) {
  // The first script that accepts input stands for the object, so two usable controls on one
  // object count as one match and not as an ambiguity.
  for (const Ref<T>& control : object.GetScripts<T>()) {
    if (control && control->AcceptsInput()) return control;
  }
  return {};
}

template <class T>
DriverResult Queue(std::string_view name, std::string_view what, std::function<void(T&)> deliver) {
  if (!EventDispatcher::Exists()) return {"no interface event dispatcher exists"};
  Ref<T> control;
  const std::string kind = "enabled, interactable " + std::string(what);
  std::string failure = FindOne<T>(name, &AcceptingControl<T>, kind, "an " + kind, control);
  if (!failure.empty()) return {std::move(failure)};
  // The action keeps its own Ref and repeats the acceptance test, because the control's state may
  // change before the dispatcher runs it. A refusal at that point is silent: the caller already
  // holds a result that only says the action was queued.
  EventDispatcher::QueueAction([control, deliver = std::move(deliver)] {
    if (control && control->AcceptsInput()) deliver(*control);
  });
  return {};
}

}  // namespace

DriverResult HeadlessUI::Click(std::string_view name) {
  return Queue<UI::Selectable>(name, "Button, Toggle or InputField", [](UI::Selectable& control) {
    UI::PointerEventData data;
    data.PointerId = UI::c_DriverPointerId;
    // Read when the action runs, so the position follows the layout of that moment. Without a
    // RectTransform the positions keep their defaults and the click is still delivered.
    if (const Ref<UI::RectTransform> rect = UI::RectTransform::Of(*control.GameObject())) {
      data.Position = rect->ScreenRect().Center();
      data.PressPosition = data.Position;
    }
    data.Hit = control.GameObject();
    control.OnPointerClick(data);
  });
}

DriverResult HeadlessUI::SetToggle(std::string_view name, bool on) {
  return Queue<UI::Toggle>(name, "Toggle", [on](UI::Toggle& toggle) { toggle.SetIsOn(on); });
}

DriverResult HeadlessUI::EndEdit(std::string_view name, std::string text) {
  return Queue<UI::InputField>(name, "InputField", [text = std::move(text)](UI::InputField& field) {
    // The text goes in first, so that the edit ends with the new text in place.
    field.SetText(text);
    field.EndEdit();
  });
}

PointResult HeadlessUI::ScreenPoint(std::string_view name) {
  Ref<UI::RectTransform> rect;
  std::string failure = FindOne<UI::RectTransform>(
      name, [](const GameObject& object) { return UI::RectTransform::Of(object); }, "RectTransform",
      "a RectTransform", rect);
  if (!failure.empty()) return {std::move(failure), {}};
  return {{}, rect->ScreenRect().Center()};
}

PointResult HeadlessUI::TouchScrollView(std::string_view name, int fingerId) {
  if (!EventDispatcher::Exists()) return {"no interface event dispatcher exists", {}};
  Ref<UI::ScrollRect> scroll;
  std::string failure = FindOne<UI::ScrollRect>(
      name,
      [](const GameObject& object) {
        for (const Ref<UI::ScrollRect>& candidate : object.GetScripts<UI::ScrollRect>())
          if (candidate && candidate->Enabled()) return candidate;
        return Ref<UI::ScrollRect>{};
      },
      "enabled ScrollRect", "an enabled ScrollRect", scroll);
  if (!failure.empty()) return {std::move(failure), {}};
  const Ref<UI::RectTransform> rect = UI::RectTransform::Of(*scroll->GameObject());
  if (!rect) return {Quoted(name) + " has no RectTransform", {}};
  const Vector2 point = rect->ScreenRect().Center();
  // The touch must land on the scroll view: the nearest hit lies in its subtree.
  const std::vector<Ref<UI::Graphic>> hits = EventDispatcher::Current()->RaycastAll(point);
  bool over = false;
  // Only the front hit is looked at, so a graphic from elsewhere lying over the centre makes the
  // call fail even if the scroll view is hit behind it.
  if (!hits.empty() && hits.front()) {
    // Climbs from the hit graphic to its root, so a hit on the scroll view's own object or on a
    // descendant counts.
    for (const GameObject* at = hits.front()->GameObject().Get(); at != nullptr; at = at->Parent().Get())
      if (at == scroll->GameObject().Get()) over = true;
  }
  // Returns before TouchDown, so a failed call leaves no finger down for the test to lift.
  if (!over) return {"the centre of " + Quoted(name) + " does not hit it", {}};
  TouchDown(fingerId, point);
  return {{}, point};
}

DriverResult HeadlessUI::ClickLink(std::string_view linkId) {
  if (!EventDispatcher::Exists()) return {"no interface event dispatcher exists"};
  std::vector<Ref<UI::RichText>> holders;
  for (const ObjectRef& root : Scene::AllRootObjects()) {
    if (!root) continue;
    for (const Ref<UI::RichText>& text : root->GetScriptsInChildren<UI::RichText>()) {
      // Texts are collected, not links: an id repeated within one text gives one holder.
      if (text && text->Enabled() && text->Markup().FindLink(linkId) >= 0) holders.push_back(text);
    }
  }
  const std::string link = "a link " + Quoted(linkId);
  if (holders.empty()) return {"no active rich text has " + link};
  if (holders.size() > 1) return {std::to_string(holders.size()) + " active rich texts have " + link};
  const std::optional<Vector2> point =
      holders.front()->LinkScreenPoint(holders.front()->Markup().FindLink(linkId));
  if (!point) return {"the link " + Quoted(linkId) + " shows no text"};
  // The pointer must be over the link first, since the button click carries no position of its
  // own.
  SetMousePosition(*point);
  ClickMouseButton(0);
  return {};
}

}  // namespace Platform::Headless
