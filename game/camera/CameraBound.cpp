/*
 * Registers a scene marker that switches itself off on waking, leaving its object's position for
 * others to read.
 */
#include "game/camera/CameraBound.h"

#include <string>

#include "platform/content/ScriptTypes.h"

namespace DEZuri {

void CameraBound::OnWake() {
  SetEnabled(false);
}

void CameraBound::RegisterScriptType() {
  Platform::ScriptTypeOptions<CameraBound> options;
  // Empty because the marker has no fields to copy.
  options.Clone = [](const CameraBound&, CameraBound&) {};
  Platform::ScriptTypes::Register<CameraBound>(std::string(c_FullTypeName), std::move(options));
}

}  // namespace DEZuri
