/*
 * Collects reset functions in one mutex-guarded list and runs them on demand.
 */
#include "toolkit/core/base/ClassResets.h"

#include <algorithm>
#include <mutex>
#include <vector>

namespace RQTools {
namespace {

struct Registry {
  std::mutex mutex;
  std::vector<ClassResets::ResetFunction> resets;
};

Registry& GetRegistry() {
  // Built on the first call, so registration works during static initialisation in any order.
  static Registry registry;
  return registry;
}

}  // namespace

bool ClassResets::Register(ResetFunction reset) {
  if (reset == nullptr) return true;
  Registry& registry = GetRegistry();
  std::lock_guard lock(registry.mutex);
  if (std::find(registry.resets.begin(), registry.resets.end(), reset) == registry.resets.end())
    registry.resets.push_back(reset);
  return true;
}

void ClassResets::ResetAll() {
  Registry& registry = GetRegistry();
  std::vector<ResetFunction> resets;
  {
    // The lock covers only the copy; a reset that calls Register would otherwise deadlock on the
    // non-recursive mutex.
    std::lock_guard lock(registry.mutex);
    resets = registry.resets;
  }
  for (ResetFunction reset : resets)
    reset();
}

}  // namespace RQTools
