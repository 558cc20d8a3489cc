#pragma once
// Diagnostics: the current call stack as text, and a break into an attached debugger.
//
// Static functions that keep no state; callable from any thread. Nothing is logged or thrown on the way:
// CallStack() answers a placeholder line when no stack can be had, IsDebuggerAttached() false when the
// process status cannot be read, and DebugBreak() does nothing without a debugger.

#include <string>

namespace Platform {

class Diagnostics {
 public:
  // One frame per line, innermost first, without this function's own frame. The form is the C
  // library's (module, symbol when exported, address); one placeholder line when none can be had.
  static std::string CallStack();

  // True when a tracer (a debugger) is attached to this process.
  static bool IsDebuggerAttached();

  // Stops in the attached debugger; does nothing when none is attached.
  static void DebugBreak();
};

}  // namespace Platform
