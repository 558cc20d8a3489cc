#include "platform/ui/UIEvent.h"

#include <exception>
#include <string>

#include "platform/base/Diagnostics.h"
#include "platform/device/Console.h"

namespace Platform::UI {

namespace {

void Report(const ObjectRef& context, std::string_view what) {
  try {
    Console::Write(ELogLevel::Error, std::string(what) + "\n" + Diagnostics::CallStack(), context);
  } catch (...) {
    // Out of memory while reporting: nothing sensible is left to do, and dispatch must go on.
  }
}

}  // namespace

void GuardHandler(const ObjectRef& context, const std::function<void()>& handler) {
  try {
    handler();
  } catch (const std::exception& error) {
    Report(context, error.what());
  } catch (...) {
    Report(context, "unknown exception");
  }
}

}  // namespace Platform::UI
