/*
 * Tallies live objects in two parallel vectors, one of types and one of counts, and compares them
 * on request with copies stored earlier under a caller's key. AddInstance and RemoveInstance move
 * the tallies, while DisplayCountersSinceLastCall reads them, logs the differences and then stores
 * a new copy. All of them work on one class-wide state.
 */
#include "toolkit/core/component/ObjectCounter.h"

#include <fmt/format.h>

#include <algorithm>
#include <numeric>
#include <string>
#include <unordered_map>
#include <vector>

#include "toolkit/core/base/ClassResets.h"
#include "toolkit/core/log/RQLog.h"
#include "toolkit/core/value/Value.h"

namespace RQTools {
namespace {

// The counts as a report last saw them.
struct Snapshot {
  std::vector<Type> types;
  std::vector<int> counts;
};

struct CounterState {
  bool active = false;
  std::vector<Type> types;  // first-seen order
  std::vector<int> counts;  // count of the type at the same index
  std::unordered_map<Value, Snapshot> snapshots;
};

CounterState& State() {
  return ClassState<CounterState, &ObjectCounter::ResetState>();
}

// The count `snapshot` holds for `type`; 0 when it does not hold the type.
int SnapshotCount(const Snapshot& snapshot, Type type) {
  auto it = std::find(snapshot.types.begin(), snapshot.types.end(), type);
  if (it == snapshot.types.end()) return 0;
  const auto index = static_cast<std::size_t>(it - snapshot.types.begin());
  // The bounds test guards against a snapshot whose two vectors differ in length; such a type
  // reads as 0.
  return index < snapshot.counts.size() ? snapshot.counts[index] : 0;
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
  ++s.counts[static_cast<std::size_t>(it - s.types.begin())];
}

void ObjectCounter::RemoveInstance(Type type) {
  CounterState& s = State();
  if (!s.active) return;
  auto it = std::find(s.types.begin(), s.types.end(), type);
  // The entry stays even at 0 or below: after one counted creation, removing two objects of the
  // type leaves -1.
  if (it != s.types.end()) --s.counts[static_cast<std::size_t>(it - s.types.begin())];
}

int ObjectCounter::GetObjectCount() {
  const CounterState& s = State();
  return std::accumulate(s.counts.begin(), s.counts.end(), 0);
}

void ObjectCounter::DisplayCountersSinceLastCall(const Value& reference, bool log) {
  CounterState& s = State();
  if (!s.active) {
    RQLog::Log(c_Tag, "ObjectCounter is not activated");
    return;
  }
  if (log) {
    const Snapshot* snapshot = nullptr;
    if (!reference.IsNull()) {
      // This pointer leads into the map, so it is used up before the store at the end may
      // overwrite that entry.
      auto found = s.snapshots.find(reference);
      if (found != s.snapshots.end()) snapshot = &found->second;
    }
    int total = 0;
    int diffSum = 0;
    std::string lines;
    for (std::size_t i = 0; i < s.types.size(); ++i) {
      const int count = s.counts[i];
      total += count;
      // Types leave the list only on a reset, which drops the snapshots too, so walking the
      // current list misses no snapshot type. A count of 5 against a stored 3 gives 2; a type
      // first seen since then gives its whole count.
      const int diff = count - (snapshot != nullptr ? SnapshotCount(*snapshot, s.types[i]) : 0);
      if (diff != 0) lines += fmt::format("ObjCount: {1}, \t\t Type :{0}\n", s.types[i].FullName(), diff);
      diffSum += diff;
    }
    RQLog::Log(c_Tag, fmt::format("Counters for {0} - Total:{1} - Diff:{2}\n", reference.ToString(), total,
                                  diffSum) +
                          lines);
  }
  // Runs with `log` false as well, so a silent call can set the baseline for a later report.
  if (!reference.IsNull()) s.snapshots[reference] = Snapshot{s.types, s.counts};
}

void ObjectCounter::ResetState() {
  // A fresh state also switches counting off.
  State() = CounterState{};
}

}  // namespace RQTools
