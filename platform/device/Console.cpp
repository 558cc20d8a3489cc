#include "platform/device/Console.h"

#include <mutex>

#include "platform/device/Backend.h"

namespace Platform {

namespace {

std::mutex s_ConsoleMutex;

}  // namespace

void Console::Write(ELogLevel level, std::string_view text, ObjectRef context) {
  ConsoleEntry entry{level, std::string(text), context};
  std::lock_guard lock(s_ConsoleMutex);
  try {
    Backend::Current().ConsoleWrite(entry);
  } catch (...) {
    // A sink that fails cannot report it anywhere; the caller's work must go on.
  }
}

std::string_view Console::LevelName(ELogLevel level) noexcept {
  switch (level) {
    case ELogLevel::Plain:
      return "Plain";
    case ELogLevel::Warning:
      return "Warning";
    case ELogLevel::Error:
      return "Error";
  }
  return "Unknown";
}

}  // namespace Platform
