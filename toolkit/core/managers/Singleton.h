#pragma once
// Singleton<T>: typed access to the one instance of T held by SingletonConstructor.
//
// T derives from Singleton<T> (usually through ManagerBase<T>) and declares its names with
// RQ_DYNAMIC_TYPE_NAME. CreateInstance() is the creator convention of SingletonConstructor.h, the
// one function that constructs a T: register it (&T::CreateInstance) rather than calling it.
// Invariants: Instance() creates and initialises the instance on its first call through T's
// registered creator; later calls give the same object until KillInstance.
// Ownership: the registry holds the instance; a pointer from Instance() shares it and stays valid
// after KillInstance, which forgets the object without shutting it down. Main thread only.
// Failures: Instance() is null when T has no creator (the registry writes its two "Error" lines),
// when the creator gave null, or when the stored object is not a T.

#include <memory>
#include <string>

#include "toolkit/core/base/TypeName.h"
#include "toolkit/core/component/RQObject.h"
#include "toolkit/core/log/RQLog.h"
#include "toolkit/core/managers/SingletonConstructor.h"

namespace RQTools {

template <class T>
class Singleton : public RQObject {
 public:
  // The instance of T, created on first use; null as described above.
  static std::shared_ptr<T> Instance() {
    return std::dynamic_pointer_cast<T>(SingletonConstructor::GetInstanceTable(Type::Of<T>()));
  }
  static void GetInstance(std::shared_ptr<T>& instance) { instance = Instance(); }
  // Forgets the instance (no shutdown); the next Instance() makes a new one.
  static void KillInstance() { SingletonConstructor::KillInstanceTable(Type::Of<T>()); }

  // The registry's creator of T: the existing instance when one is registered; otherwise, after
  // registering itself when T has no creator yet (with a "Warning" line), a new T that is neither
  // stored nor initialised.
  static std::shared_ptr<RQObject> CreateInstance() {
    const Type type = Type::Of<T>();
    if (SingletonConstructor::ContainsInstance(type)) return SingletonConstructor::GetInstanceTable(type);
    if (!SingletonConstructor::ContainsConstructor(type)) {
      RQLog::LogYellow(LogCategory::c_Warning,
                       std::string(TypeNameOf<T>()) +
                           ".CreateInstance() was called without being defined in SingletonCreator "
                           "tables. This function is not meant to be used directly!");
      SingletonConstructor::PushCreatorTable(type, &T::CreateInstance);
    }
    return MakeRQ<T>();
  }

 protected:
  Singleton() = default;
};

}  // namespace RQTools
