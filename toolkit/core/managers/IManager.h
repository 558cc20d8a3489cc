#pragma once
// IManager: the interface through which the application root drives its managers each frame.
//
// The operations have the names of RQObject's own, so in a class that derives from both (ManagerBase)
// one override serves both bases: a manager's override runs whichever way it is called.
// Ownership: the interface owns nothing and says nothing of lifetime; a manager lives as long as its
// registry entry (SingletonConstructor). Failures: those of each manager. Main thread only.

namespace RQTools {

class IManager {
 public:
  virtual ~IManager() = default;

  virtual void Initialize() = 0;
  virtual void Clear() = 0;
  virtual void Shutdown() = 0;
  virtual void Update() = 0;
  virtual void LateUpdate() = 0;
  virtual void FixedUpdate() = 0;
  virtual void OnGUI() = 0;
  virtual void OnDrawGizmos() = 0;

 protected:
  IManager() = default;
  IManager(const IManager&) = default;
  IManager& operator=(const IManager&) = default;
};

}  // namespace RQTools
