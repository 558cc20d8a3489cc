#pragma once
// PlayCallRecord: the calls made to the gameplay's stand-ins (the camera controller, the gameplay
// bars), in the order they were made, so that a test reads what the menus asked of the gameplay.
// Ownership: the record is class-wide (reset through ClassResets), its entries copies. Main thread only.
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
  static void ResetState();
  // "True" or "False".
  static const char* Flag(bool value) noexcept { return value ? "True" : "False"; }
};

}  // namespace DEZuri
