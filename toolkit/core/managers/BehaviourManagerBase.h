#pragma once
// BehaviourManagerBase<T>: a persistent scene-script singleton that hangs under "CoreSystems".
//
// On wake, unless the persistent singleton turned the script away, its scene object is parented
// under Finder::FindRoot("CoreSystems") (keeping its world placement) and registered as a named root
// under the object's name. On removal that root is unregistered again; a script turned away at its
// wake never registered one, so its removal leaves the registry (and the log) alone.
// T derives from BehaviourManagerBase<T> and declares its names with RQ_DYNAMIC_TYPE_NAME.

#include "platform/base/Ref.h"
#include "platform/scene/GameObject.h"
#include "toolkit/core/managers/BehaviourPersistantSingleton.h"
#include "toolkit/core/managers/Finder.h"

namespace RQTools {

template <class T>
class BehaviourManagerBase : public BehaviourPersistantSingleton<T> {
 protected:
  BehaviourManagerBase() = default;

  void OnWake() override {
    BehaviourPersistantSingleton<T>::OnWake();
    if (this->RemovedAtWake()) return;
    const Platform::ObjectRef object = this->GameObject();
    object->SetParent(Finder::FindRoot("CoreSystems"), true);
    Finder::AddRoot(object->Name(), object);
  }

  void OnRemoved() override {
    RQBehaviour::OnRemoved();
    if (!this->RemovedAtWake()) Finder::RemoveRoot(this->Name());
  }
};

}  // namespace RQTools
