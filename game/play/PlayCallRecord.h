#pragma once
// PlayCallRecord: the calls made to the gameplay's stand-ins (the gameplay bars), in the order they
// were made, so that a test reads what the menus asked of the gameplay.
// Invariants: entries are kept only while recording is on (SetRecording): off at start-up and in the
// program, so that a long play keeps nothing; a test turns it on.
// Ownership: the record is class-wide (entries and switch reset through ClassResets), its entries
// copies. Main thread only.
// Failures: none.

#include <string>
#include <vector>

#include "toolkit/core/base/TypeName.h"

namespace DEZuri {

class PlayCallRecord {
  RQ_TYPE_NAME(DEZuri, PlayCallRecord)

 public:
  PlayCallRecord() = delete;

  // An entry is the call's text, "<class>.<operation>(<arguments>)", numbers in their shortest form
  // and flags as Flag writes them.
  static void Add(std::string entry);
  static const std::vector<std::string>& Entries();
  // No entries; the switch stays as it is.
  static void ResetState();

  // Whether Add keeps its entries (off at start-up); the stand-ins skip writing an entry while off.
  static bool Recording() noexcept;
  static void SetRecording(bool on);
  // "True" or "False".
  static const char* Flag(bool value) noexcept { return value ? "True" : "False"; }
};

}  // namespace DEZuri
