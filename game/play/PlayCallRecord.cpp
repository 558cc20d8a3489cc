#include "game/play/PlayCallRecord.h"

#include <utility>

#include "toolkit/core/base/ClassResets.h"

namespace DEZuri {

namespace {

std::vector<std::string>& State() {
  return RQTools::ClassState<std::vector<std::string>, &PlayCallRecord::ResetState>();
}

}  // namespace

void PlayCallRecord::Add(std::string entry) {
  State().push_back(std::move(entry));
}

const std::vector<std::string>& PlayCallRecord::Entries() {
  return State();
}

void PlayCallRecord::ResetState() {
  State().clear();
}

}  // namespace DEZuri
