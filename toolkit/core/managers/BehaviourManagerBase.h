#pragma once
// BehaviourManagerBase<T>: a persistent scene-script singleton that hangs under "CoreSystems".
//
// T derives from BehaviourManagerBase<T> and declares its names with RQ_DYNAMIC_TYPE_NAME.
// Invariants: on wake, unless the persistent singleton turned the script away, its scene object is
// parented under Finder::FindRoot("CoreSystems") (keeping its world placement) and registered as a
// named root under the object's name. On removal the root of the object's name is unregistered again.
// Ownership: the engine owns the script and its object; the root registry keeps a handle only, which
// tests as empty once the object is destroyed. Main thread only.
// Failures: a script turned away at its wake never registered a root, so its removal leaves the
// registry (and the log) alone. Removing a name that is not registered writes Finder's red "Error"
// line; what the persistent singleton's wake throws passes through.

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
