#pragma once
// ManagerBase<T>: a registry singleton with a scene object of its own, driven through IManager.
// T derives from ManagerBase<T> and declares its names with RQ_DYNAMIC_TYPE_NAME.
// Invariants: the scene object exists from Initialize to Shutdown. Every IManager operation is
// RQObject's operation of the same name, so a derived manager's override runs whichever interface
// the caller holds. Initialize and Shutdown do not call RQObject's.
// Ownership: SingletonConstructor holds the manager; the manager holds a handle on its scene object,
// which the engine owns. Main thread only.
// Failures: none reported here; a second Initialize makes a second object.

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

  // Creates the scene object named after T's short type name, hangs it under "CoreSystems" (keeping
  // its world placement) and registers it as the named root of that name.
  void Initialize() override {
    const std::string name(TypeNameOf<T>());
    m_SceneObject = Platform::Scene::CreateObject(name);
    m_SceneObject->SetParent(Finder::FindRoot("CoreSystems"), true);
    Finder::AddRoot(name, m_SceneObject);
  }

  // While the scene object is alive: unregisters the root, destroys the object at the end of the
  // frame and forgets it. Nothing otherwise (the dead root entry stays until Finder replaces it).
  // The manager's own child components are left to the derived manager.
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
