#pragma once
// CameraBound: a marker of the map's rectangle; the map camera encloses the positions of every marker
// of the scene. It disables itself when it wakes: only its position matters.
//
// Ownership: a scene script like any other. Main thread only.
// Failures: none.

#include "platform/scene/Script.h"
#include "toolkit/core/base/TypeName.h"

namespace DEZuri {

class CameraBound : public Platform::Script {
  RQ_TYPE_NAME(DEZuri, CameraBound)

 public:
  CameraBound() = default;
  // Registers the script type (no fields; GameScriptTypes).
  static void RegisterScriptType();

 protected:
  void OnWake() override;
};

}  // namespace DEZuri
