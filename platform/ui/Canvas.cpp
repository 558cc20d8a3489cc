/*
 * Finds canvases by walking the object tree, upwards from an object and downwards from the scenes'
 * root objects, and works out the root, the enabled state and the camera from what stands there at
 * the moment of the call. EventDispatcher's hit test starts from the root canvases gathered here,
 * and Graphic asks for its nearest canvas and whether that one is enabled.
 */
#include "platform/ui/Canvas.h"

#include "platform/scene/Scene.h"
#include "platform/ui/LayoutPass.h"

namespace Platform::UI {

namespace {

void CollectRootCanvases(const GameObject& object, std::vector<Ref<Canvas>>& found) {
  if (Ref<Canvas> canvas = object.GetScript<Canvas>()) {
    found.push_back(canvas);
    return;  // the canvases below belong to this one
  }
  for (std::size_t i = 0; i < object.ChildCount(); ++i) {
    if (const GameObject* child = object.Child(i).Get()) CollectRootCanvases(*child, found);
  }
}

}  // namespace

Ref<Camera> Canvas::WorldCamera() const {
  const ::Platform::GameObject* object = m_CameraObject.Get();
  return object != nullptr ? object->GetScript<Camera>() : Ref<Camera>{};
}

bool Canvas::IsRootCanvas() const {
  const ObjectRef object = GameObject();
  if (!object) return true;
  const ObjectRef parent = object->Parent();
  return !parent || !NearestCanvas(*parent);
}

Ref<Canvas> Canvas::RootCanvas() const {
  // Each canvas met on the way up replaces the last, so the topmost wins; starting from itself
  // keeps the result filled even without an object.
  Ref<Canvas> root = const_cast<Canvas*>(this)->SelfRef<Canvas>();
  for (ObjectRef at = GameObject(); at; at = at->Parent()) {
    if (Ref<Canvas> canvas = at->GetScript<Canvas>()) root = canvas;
  }
  return root;
}

bool Canvas::IsEnabledInHierarchy() const {
  const ObjectRef object = GameObject();
  if (!object || !Enabled() || !object->ActiveInHierarchy()) return false;
  // Active state was settled above for the object; what remains is the enabled flag of every
  // canvas script on its ancestors.
  for (ObjectRef at = object->Parent(); at; at = at->Parent()) {
    for (const Ref<Canvas>& canvas : at->GetScripts<Canvas>()) {
      if (!canvas->Enabled()) return false;
    }
  }
  return true;
}

Ref<Camera> Canvas::EventCamera() const {
  return m_RenderMode == ERenderMode::ScreenSpaceCamera ? WorldCamera() : Ref<Camera>{};
}

Ref<Canvas> Canvas::NearestCanvas(const ::Platform::GameObject& object) {
  return object.GetScriptInParent<Canvas>();
}

std::vector<Ref<Canvas>> Canvas::RootCanvases() {
  std::vector<Ref<Canvas>> found;
  for (const ObjectRef& root : Scene::AllRootObjects()) {
    if (const ::Platform::GameObject* object = root.Get()) CollectRootCanvases(*object, found);
  }
  return found;
}

void Canvas::ForceUpdateCanvases() {
  LayoutPass::Run();
}

}  // namespace Platform::UI
