#pragma once
// BehaviourPersistantSingleton<T>: a scene script of which one instance is kept for the whole run.
// T derives from BehaviourPersistantSingleton<T> and declares its names with RQ_DYNAMIC_TYPE_NAME.
// Invariants: the first T to wake is registered (the first T script on its scene object becomes the
// instance); IsInstanciated goes true then, or when Instance() creates one, and never goes back.
// Ownership: the engine owns the scripts and their objects; the class keeps handles only (class-wide,
// reset through ClassResets). Instance() is a handle: once the registered script is destroyed it
// tests as empty, and nothing new is created in its place. Main thread only.
// Failures: a misplaced wake throws std::runtime_error from OnWake (below), which the engine writes
// to its console at error level.

#include <stdexcept>
#include <string>
#include <type_traits>

#include "platform/base/Ref.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "toolkit/core/base/ClassResets.h"
#include "toolkit/core/base/TypeName.h"
#include "toolkit/core/component/RQBehaviour.h"
#include "toolkit/core/log/RQLog.h"

namespace RQTools {

template <class T>
class BehaviourPersistantSingleton : public RQBehaviour {
 public:
  // The registered T. While nothing has woken and T is not abstract, it is created on demand: a new
  // scene object named after T's full type name, kept across scene loads, with a T added, and a
  // line on Singleton attached to it.
  static Platform::Ref<T> Instance();
  static void GetInstance(Platform::Ref<T>& instance) { instance = Instance(); }
  // A T has woken or been created.
  static bool IsInstanciated() { return State().isInstanciated; }

  // Forgets the instance and the flags, as at start-up (tests).
  static void ResetState() { State() = StaticState{}; }

 protected:
  BehaviourPersistantSingleton() = default;

  // A T waking later on another scene object, while the registered one came from a scene, is removed
  // at once without a line: the first T script of that object when the object holds other scripts
  // too, else the whole object; a T on the registered instance's own object is left alone. Throws
  // when a T wakes after Instance() created the instance (that T stays) or finds no T on its object.
  void OnWake() override;

  // This script was turned away at its wake as a second instance (and is being destroyed).
  bool RemovedAtWake() const noexcept { return m_RemovedAtWake; }

 private:
  struct StaticState {
    Platform::Ref<T> instance;
    Platform::ObjectRef holder;  // the instance's scene object; compared by id, alive or not
    bool sceneObjectCreated = false;
    bool isInstanciated = false;
  };

  static StaticState& State() { return ClassState<StaticState, &BehaviourPersistantSingleton::ResetState>(); }

  bool m_RemovedAtWake = false;
};

// ---------------------------------------------------------------------------------------------

template <class T>
Platform::Ref<T> BehaviourPersistantSingleton<T>::Instance() {
  if constexpr (!std::is_abstract_v<T>) {
    StaticState& s = State();
    if (!s.isInstanciated) {
      const std::string name(FullTypeNameOf<T>());
      const Platform::ObjectRef object = Platform::Scene::CreateObject(name);
      // The new script registers itself while it wakes, during the call.
      Platform::Ref<T> added = object->AddScript<T>();
      s.instance = added;
      s.holder = object;
      Platform::Scene::KeepAcrossLoads(object);
      s.sceneObjectCreated = true;
      RQLog::LogWithContext("Singleton", "GameObject created for singleton use : " + name, object);
    }
  }
  return State().instance;
}

template <class T>
void BehaviourPersistantSingleton<T>::OnWake() {
  StaticState& s = State();
  const Platform::ObjectRef object = GameObject();
  if (!s.isInstanciated) {
    RQBehaviour::OnWake();
    s.instance = object->GetScript<T>();
    s.holder = object;
    s.isInstanciated = true;
    if (s.instance.Id() == 0)
      throw std::runtime_error("Component not found : " + std::string(FullTypeNameOf<T>()));
    return;
  }
  if (object == s.holder) return;
  if (!s.sceneObjectCreated) {
    if (object->ScriptCount() >= 2) {
      const Platform::Ref<T> first = object->GetScript<T>();
      if (T* doomed = first.Get()) static_cast<BehaviourPersistantSingleton&>(*doomed).m_RemovedAtWake = true;
      Platform::Scene::DestroyImmediate(Platform::ScriptRef(first));
    } else {
      m_RemovedAtWake = true;
      Platform::Scene::DestroyImmediate(object);
    }
    return;
  }
  throw std::runtime_error("Must wait behaviour awoken : " + std::string(FullTypeNameOf<T>()));
}

}  // namespace RQTools
