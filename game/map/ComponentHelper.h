#pragma once
// ComponentHelper: finds a component on an object or below it, or creates one on the first renderer
// below it (colliders for tappable objects, rigid bodies for decorations).
//
// FindInChildrenOrCreateOnRenderer<TFind, TCreate>(obj, logError): the first TFind on obj or below it
// (active objects); else a new TCreate on the scene object of the first renderer there; else nothing,
// with, when logError, the engine console error "ColliderHelper.FindOrCreateInChildren() - No collider
// on this GameObject (" + obj's name + ")" with obj as context. Main thread only.

#include <string>

#include "platform/base/Ref.h"
#include "platform/device/Console.h"
#include "platform/render/Renderer.h"
#include "platform/scene/GameObject.h"

namespace DEZuri::ComponentHelper {

template <class TFind, class TCreate = TFind>
Platform::Ref<TFind> FindInChildrenOrCreateOnRenderer(const Platform::ObjectRef& obj, bool logError) {
  if (!obj) return {};
  if (Platform::Ref<TFind> found = obj->GetScriptInChildren<TFind>()) return found;
  if (const auto renderer = obj->GetScriptInChildren<Platform::Renderer>()) {
    const Platform::Ref<TCreate> made = renderer->GameObject()->template AddScript<TCreate>();
    if (TCreate* created = made.Get()) return created->template SelfRef<TFind>();
    return {};
  }
  if (logError)
    Platform::Console::Write(Platform::ELogLevel::Error,
                             "ColliderHelper.FindOrCreateInChildren() - No collider on this GameObject (" +
                                 obj->Name() + ")",
                             obj);
  return {};
}

}  // namespace DEZuri::ComponentHelper
