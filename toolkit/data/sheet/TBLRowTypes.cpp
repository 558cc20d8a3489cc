/*
 * Keeps the sheet row classes in one map from full name to entry, with a mutex held through every
 * lookup and change. The header's Register template builds an entry, takes the inherited member
 * from SkipMember and passes the result to Add. The map is made on first use, so registrations
 * work in whatever order static initialisation runs them.
 */
#include "toolkit/data/sheet/TBLRowTypes.h"

#include <map>
#include <mutex>
#include <utility>

namespace RQTools {

namespace {

struct Registry {
  std::mutex mutex;  // registrations come during static initialisation, from any file
  std::map<std::string, std::shared_ptr<const TBLRowType>, std::less<>> types;
};

Registry& Types() {
  static Registry* const s_Registry = new Registry();  // the program's types: never destroyed
  return *s_Registry;
}

}  // namespace

void TBLRowTypes::Add(std::shared_ptr<const TBLRowType> type) {
  Registry& registry = Types();
  const std::lock_guard lock(registry.mutex);
  const std::string name = type->Name;
  registry.types.insert_or_assign(name, std::move(type));
}

void TBLRowTypes::Unregister(std::string_view name) {
  Registry& registry = Types();
  const std::lock_guard lock(registry.mutex);
  const auto it = registry.types.find(name);
  if (it != registry.types.end()) registry.types.erase(it);
}

std::shared_ptr<const TBLRowType> TBLRowTypes::Find(std::string_view name) {
  Registry& registry = Types();
  const std::lock_guard lock(registry.mutex);
  if (const auto it = registry.types.find(name); it != registry.types.end()) return it->second;
  // No full name matched, so entries are compared by short name, and the scan runs on past the
  // first hit to notice a second. With "A.RowTBL" and "B.RowTBL" registered, "RowTBL" gives
  // nullptr.
  std::shared_ptr<const TBLRowType> found;
  for (const auto& [full, type] : registry.types) {
    if (type->ShortName != name) continue;
    if (found != nullptr) return nullptr;  // two classes share the short name: only full names find them
    found = type;
  }
  return found;
}

std::vector<std::string> TBLRowTypes::Names() {
  Registry& registry = Types();
  const std::lock_guard lock(registry.mutex);
  std::vector<std::string> names;
  for (const auto& entry : registry.types)
    names.push_back(entry.first);
  return names;
}

TBLMember TBLRowTypes::SkipMember() {
  return Member<BaseTBL>("Skip", &BaseTBL::Skip, true);
}

}  // namespace RQTools
