/*
 * Keeps one heap-allocated record for each C++ type in a locked map, so the pointer inside a Type
 * stays valid when the map grows or rehashes.
 */
#include "toolkit/core/base/TypeName.h"

#include <memory>
#include <mutex>
#include <unordered_map>

namespace RQTools {

Type Type::OfDynamic(const std::type_info& info, std::string_view name, std::string_view fullName) {
  static std::mutex mutex;
  static std::unordered_map<std::type_index, std::unique_ptr<const Info>> infos;
  std::lock_guard lock(mutex);
  auto& slot = infos[std::type_index(info)];
  if (!slot) slot = std::make_unique<const Info>(Info{std::type_index(info), name, fullName});
  return Type(slot.get());
}

}  // namespace RQTools
