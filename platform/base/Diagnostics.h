#pragma once
// Diagnostics: the current call stack as text, and a break into an attached debugger.

#include <string>

namespace Platform {

class Diagnostics {
 public:
  // One frame per line, innermost first, without this function's own frame. The form is the C
  // library's (module, symbol when exported, address); "(call stack unavailable)" when none can be had.
  static std::string CallStack();

  // True when a tracer (a debugger) is attached to this process.
  static bool IsDebuggerAttached();

  // Stops in the attached debugger; does nothing when none is attached.
  static void DebugBreak();
};

}  // namespace Platform
