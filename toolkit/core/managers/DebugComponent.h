#pragma once
// DebugComponent<T>: a debug-settings script found, or added, on the "CoreSystems" root.
//
// T derives from DebugComponent<T> and declares its names with RQ_DYNAMIC_TYPE_NAME.
// Invariants: a T registers the first T of its object when it wakes (a later one replaces an earlier
// one). Inst() gives the registered T; when there is none or it was destroyed, it takes the first T
// on the "CoreSystems" root's object or adds one there, and registers it.
// Ownership: the engine owns the scripts; the class keeps one handle (class-wide, reset through
// ClassResets), which tests as empty once its script is destroyed. Main thread only.
// Failures: an Inst() that had to find or add the T writes a yellow Warning line naming T.

#include <string>

#include "platform/base/Ref.h"
#include "platform/scene/GameObject.h"
#include "toolkit/core/base/ClassResets.h"
#include "toolkit/core/base/TypeName.h"
#include "toolkit/core/component/RQBehaviour.h"
#include "toolkit/core/engine/EngineExtensions.h"
#include "toolkit/core/log/RQLog.h"
#include "toolkit/core/managers/Finder.h"

namespace RQTools {

template <class T>
class DebugComponent : public RQBehaviour {
 public:
  static Platform::Ref<T> Inst() {
    Platform::Ref<T>& instance = State();
    if (!instance) {
      instance = EngineExtensions::GetOrAddComponent<T>(Finder::FindRoot("CoreSystems"));
      RQLog::LogYellow(LogCategory::c_Warning,
                       "Missing DebugComponent '" + std::string(FullTypeNameOf<T>()) + "'");
    }
    return instance;
  }

  // Forgets the registered script, as at start-up (tests).
  static void ResetState() { State() = {}; }

 protected:
  DebugComponent() = default;

  void OnWake() override {
    RQBehaviour::OnWake();
    State() = GameObject()->template GetScript<T>();
  }

 private:
  static Platform::Ref<T>& State() { return ClassState<Platform::Ref<T>, &DebugComponent::ResetState>(); }
};

}  // namespace RQTools
