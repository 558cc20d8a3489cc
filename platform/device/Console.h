#pragma once
// Console: the engine's console, with three levels and an optional scene object attached to an entry.
//
// Write may be called from any thread: the entries reach the backend's console sink one at a time,
// under one lock, in the order the calls took it. What the sink does with them (record, echo, show)
// belongs to the backend; the headless one records every entry for tests to read.

#include <string>
#include <string_view>

#include "platform/base/Ref.h"

namespace Platform {

enum class ELogLevel { Plain, Warning, Error };

struct ConsoleEntry {
  ELogLevel Level = ELogLevel::Plain;
  std::string Text;
  ObjectRef Context;  // may be empty, or dead by the time the entry is read
};

class Console {
 public:
  static void Write(ELogLevel level, std::string_view text, ObjectRef context = {});

  // "Plain", "Warning", "Error".
  static std::string_view LevelName(ELogLevel level) noexcept;
};

}  // namespace Platform
