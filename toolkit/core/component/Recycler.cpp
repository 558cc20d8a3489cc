#include "toolkit/core/component/Recycler.h"

#include <fmt/format.h>

#include <algorithm>
#include <string>
#include <unordered_map>

#include "platform/device/Console.h"
#include "toolkit/core/base/ClassResets.h"

namespace RQTools {
namespace {

struct Creation {
  std::type_index type;
  std::string fullName;
  int count = 0;
};

struct RecyclerState {
  std::unordered_map<std::type_index, std::shared_ptr<void>> stacks;
  std::vector<Creation> created;  // first-construction order
};

// Kept: objects still pooled at exit must not be released after the counter and the logger.
RecyclerState& State() {
  return KeptClassState<RecyclerState, &Recycler::ResetState>();
}

}  // namespace

std::shared_ptr<void>& Recycler::StackSlot(std::type_index type) {
  return State().stacks[type];
}

void Recycler::CountCreation(std::type_index type, std::string_view fullName) {
  auto& created = State().created;
  auto it = std::find_if(created.begin(), created.end(), [&](const Creation& c) { return c.type == type; });
  if (it == created.end()) {
    created.push_back(Creation{type, std::string(fullName), 1});
    return;
  }
  ++it->count;
}

int Recycler::CreatedCount(std::type_index type) {
  const auto& created = State().created;
  auto it = std::find_if(created.begin(), created.end(), [&](const Creation& c) { return c.type == type; });
  return it == created.end() ? 0 : it->count;
}

void Recycler::Log() {
  for (const Creation& creation : State().created)
    Platform::Console::Write(Platform::ELogLevel::Plain,
                             fmt::format("{0} = {1}", creation.fullName, creation.count));
}

void Recycler::ResetState() {
  RecyclerState& s = State();
  // Move the pools out first: a pooled object's destructor may use the recycler again, and then finds
  // fresh stacks (the cached addresses are dropped before and after).
  ++s_Epoch;
  auto stacks = std::move(s.stacks);
  s.stacks.clear();
  s.created.clear();
  stacks.clear();
  ++s_Epoch;
}

}  // namespace RQTools
