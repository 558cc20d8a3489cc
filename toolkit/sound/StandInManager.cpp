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

}  // namespace

void ManagerCallRecord::Add(std::string entry) {
  State().entries.push_back(std::move(entry));
}

const std::vector<std::string>& ManagerCallRecord::Entries() {
  return State().entries;
}

void ManagerCallRecord::ResetState() {
  State() = RecordState{};
}

}  // namespace RQTools
