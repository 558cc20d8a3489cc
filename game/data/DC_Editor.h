#pragma once
// DC_Editor: the editor's debug settings, a debug-settings script set on the scene.
//
// Invariants: the one instance is DebugComponent<DC_Editor>::Inst() (found, or added with the
// defaults below on "CoreSystems" with one line on Warning). Defaults: ClearConsoleLogs false,
// SimulateSmartPhone false. Content fields: "m_ClearConsoleLogs", "m_SimulateSmartPhone" (bool).
// Ownership: the engine owns the script. Main thread only.
// Failures: none of its own.

#include "toolkit/core/base/TypeName.h"
#include "toolkit/core/managers/DebugComponent.h"

namespace DEZuri {

class DC_Editor : public RQTools::DebugComponent<DC_Editor> {
  RQ_DYNAMIC_TYPE_NAME(DEZuri, DC_Editor)

 public:
  DC_Editor() = default;

  // Clear the console when the application object wakes.
  static bool ClearConsoleLogs();
  static void SetClearConsoleLogs(bool clear);
  static bool SimulateSmartPhone();

  // Registers the script type with its fields (GameScriptTypes).
  static void RegisterScriptType();

 private:
  bool m_ClearConsoleLogs = false;
  bool m_SimulateSmartPhone = false;
};

}  // namespace DEZuri
