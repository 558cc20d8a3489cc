/*
 * Holds the noted calls in resettable class state, beside a separate switch that decides whether
 * Add keeps an entry.
 */
#include "toolkit/sound/StandInManager.h"

#include <utility>

#include "toolkit/core/base/ClassResets.h"

namespace RQTools {

namespace {

struct RecordState {
  std::vector<std::string> entries;
};

RecordState& State() {
  return ClassState<RecordState, &ManagerCallRecord::ResetState>();
}

bool s_Recording = false;

void StopRecording() {
  s_Recording = false;
}

}  // namespace

void ManagerCallRecord::Add(std::string entry) {
  if (s_Recording) State().entries.push_back(std::move(entry));
}

const std::vector<std::string>& ManagerCallRecord::Entries() {
  return State().entries;
}

void ManagerCallRecord::ResetState() {
  State() = RecordState{};
}

bool ManagerCallRecord::Recording() noexcept {
  return s_Recording;
}

void ManagerCallRecord::SetRecording(bool on) {
  // The switch lies outside RecordState and needs a reset of its own; registering here is early
  // enough, since nothing else turns it on.
  ClassResets::RegisterOnce<&StopRecording>();
  s_Recording = on;
}

}  // namespace RQTools
