/*
 * Tallies instances per type in one shared state that every method reaches through State(). Adding
 * and removing do nothing while counting is off, but the total can still be read.
 */
#include "toolkit/core/ObjectCounter.h"

#include <algorithm>
#include <numeric>
#include <vector>

#include "toolkit/core/ClassResets.h"

namespace RQTools {
namespace {

struct CounterState {
  bool active = false;
  std::vector<Type> types;  // first-seen order
  std::vector<int> counts;  // count of the type at the same index
};

CounterState& State() {
  static CounterState state;
  // The static flag registers the reset once, on first use of the state.
  static const bool registered = ClassResets::Register(&ObjectCounter::ResetState);
  (void)registered;
  return state;
}

}  // namespace

bool ObjectCounter::Active() {
  return State().active;
}
void ObjectCounter::SetActive(bool active) {
  State().active = active;
}

void ObjectCounter::AddInstance(Type type) {
  CounterState& s = State();
  if (!s.active) return;
  auto it = std::find(s.types.begin(), s.types.end(), type);
  if (it == s.types.end()) {
    s.types.push_back(type);
    s.counts.push_back(1);
    return;
  }
  // The iterator's offset is the index into counts, so both vectors must grow together.
  ++s.counts[static_cast<std::size_t>(it - s.types.begin())];
}

void ObjectCounter::RemoveInstance(Type type) {
  CounterState& s = State();
  if (!s.active) return;
  auto it = std::find(s.types.begin(), s.types.end(), type);
  if (it != s.types.end()) --s.counts[static_cast<std::size_t>(it - s.types.begin())];
}

int ObjectCounter::GetObjectCount() {
  const CounterState& s = State();
  // Negative counts lower the sum: 3 and -1 give 2.
  return std::accumulate(s.counts.begin(), s.counts.end(), 0);
}

void ObjectCounter::ResetState() {
  // Also switches counting off, since active defaults to false.
  State() = CounterState{};
}

}  // namespace RQTools
