#pragma once
// Console: the engine's console: entries at three levels (ELogLevel), each with an optional scene object
// as context.
//
// Invariants: Write hands every entry to the installed backend's sink (Backend::ConsoleWrite) one at a
// time, under one lock, in the order the calls took it. What the sink does with it (record, echo, show)
// belongs to the backend; the headless one records every entry for tests to read.
// Ownership: an entry owns a copy of its text and keeps its context's handle: once the object is gone
// the handle keeps its id and tests as null. Write may be called from any thread; resolving a context
// handle looks into the world, so that is main thread only.
// Failures: an exception thrown by the sink is swallowed, so the caller's work goes on. LevelName gives
// "Unknown" for a value outside the enumeration.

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
