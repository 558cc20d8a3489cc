#pragma once
// ManagerBase<T>: a registry singleton with a scene object of its own, driven through IManager.
//
// T derives from ManagerBase<T> and declares its names with RQ_DYNAMIC_TYPE_NAME.
// Invariants:
// - The scene object exists from Initialize to Shutdown. It is named after T's short type name, is a
//   child of the shared root "CoreSystems" and is registered as the named root under that name
//   (Finder::FindRoot("SoundManager") gives the SoundManager's object).
// - Initialize and Shutdown do not call RQObject's: Shutdown leaves the manager's own child
//   components alone (derived managers shut them down themselves), and a second Shutdown does
//   nothing.
// - Every IManager operation is RQObject's operation of the same name, so a derived manager's
//   override runs whichever interface the caller holds. Clear does nothing here.
// Ownership: SingletonConstructor holds the manager; the manager holds a handle on its scene object,
// which the engine owns (Shutdown has it destroyed at the end of the frame). Main thread only.
// Failures: none reported here. Shutdown after others destroyed the object does nothing (the dead
// root entry stays until Finder replaces it); a second Initialize makes a second object.

#include <string>

#include "platform/base/Ref.h"
#include "platform/scene/Scene.h"
#include "toolkit/core/base/TypeName.h"
#include "toolkit/core/managers/Finder.h"
#include "toolkit/core/managers/IManager.h"
#include "toolkit/core/managers/Singleton.h"

namespace RQTools {

template <class T>
class ManagerBase : public Singleton<T>, public IManager {
 public:
  // The manager's own scene object; empty before Initialize and after Shutdown.
  const Platform::ObjectRef& SceneObject() const noexcept { return m_SceneObject; }

  // Creates the scene object, hangs it under "CoreSystems" (keeping its world placement) and
  // registers it as a named root.
  void Initialize() override {
    const std::string name(TypeNameOf<T>());
    m_SceneObject = Platform::Scene::CreateObject(name);
    m_SceneObject->SetParent(Finder::FindRoot("CoreSystems"), true);
    Finder::AddRoot(name, m_SceneObject);
  }

  // While the scene object is alive: unregisters the root, destroys the object at the end of the
  // frame and forgets it. Nothing otherwise.
  void Shutdown() override {
    if (!m_SceneObject) return;
    Finder::RemoveRoot(std::string(TypeNameOf<T>()));
    Platform::Scene::Destroy(m_SceneObject);
    m_SceneObject = {};
  }

  // For derived managers: drop what the manager holds. Nothing here.
  void Clear() override {}

  void Update() override { RQObject::Update(); }
  void LateUpdate() override { RQObject::LateUpdate(); }
  void FixedUpdate() override { RQObject::FixedUpdate(); }
  void OnGUI() override { RQObject::OnGUI(); }
  void OnDrawGizmos() override { RQObject::OnDrawGizmos(); }

 protected:
  ManagerBase() = default;

 private:
  Platform::ObjectRef m_SceneObject;
};

}  // namespace RQTools
