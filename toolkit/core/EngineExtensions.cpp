/*
 * Serves the validity check on plain pointers: a present object returns at once, a missing one
 * goes through the report before false is returned.
 */
#include "toolkit/core/EngineExtensions.h"

#include <string>

#include "platform/Diagnostics.h"
#include "toolkit/core/RQLog.h"

namespace RQTools {

bool EngineExtensions::IsValid(const void* obj, std::string_view objName, bool debugBreak,
                               const Platform::ObjectRef& context) {
  if (obj != nullptr) return true;
  ReportInvalid(objName, debugBreak, context);
  return false;
}

void EngineExtensions::ReportInvalid(std::string_view objName, bool debugBreak,
                                     const Platform::ObjectRef& context) {
  // Logged before the break, so the message is already issued when a debugger pauses.
  RQLog::LogRedWithContext("Error", std::string(objName) + " is invalid", context);
  if (debugBreak) Platform::Diagnostics::DebugBreak();
}

}  // namespace RQTools
