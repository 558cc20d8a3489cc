/*
 * Appends call texts to a class-wide list while a switch is on and drops them otherwise.
 */
#include "game/play/PlayCallRecord.h"

#include <utility>

#include "toolkit/core/base/ClassResets.h"

namespace DEZuri {

namespace {

std::vector<std::string>& State() {
  return RQTools::ClassState<std::vector<std::string>, &PlayCallRecord::ResetState>();
}

bool s_Recording = false;

void StopRecording() {
  s_Recording = false;
}

}  // namespace

void PlayCallRecord::Add(std::string entry) {
  if (s_Recording) State().push_back(std::move(entry));
}

const std::vector<std::string>& PlayCallRecord::Entries() {
  return State();
}

void PlayCallRecord::ResetState() {
  State().clear();
}

bool PlayCallRecord::Recording() noexcept {
  return s_Recording;
}

void PlayCallRecord::SetRecording(bool on) {
  // s_Recording lies outside the ClassState list, so it needs its own reset function; ResetState
  // clears only the entries.
  RQTools::ClassResets::RegisterOnce<&StopRecording>();
  s_Recording = on;
}

}  // namespace DEZuri
