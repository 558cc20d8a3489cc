#include "platform/resources/Resources.h"

#include <algorithm>
#include <functional>
#include <map>
#include <typeinfo>
#include <utility>

#include "platform/device/Backend.h"
#include "platform/device/Console.h"

namespace Platform {

namespace {

using Table = std::map<std::string, std::vector<std::shared_ptr<Resource>>, std::less<>>;

Table& Registry() {
  // Never destroyed: resources may be released from other statics' destructors at exit.
  static Table* const s_Table = new Table();
  return *s_Table;
}

std::string_view LastPart(std::string_view path) noexcept {
  const std::size_t slash = path.rfind('/');
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

}  // namespace

bool Resources::IsValidPath(std::string_view path) noexcept {
  // A NUL byte would cut the path short wherever it reaches the system as a file name.
  constexpr std::string_view c_Refused("\\\0", 2);
  if (path.empty() || path.front() == '/' || path.find_first_of(c_Refused) != std::string_view::npos)
    return false;
  std::size_t start = 0;
  while (start <= path.size()) {
    const std::size_t slash = std::min(path.find('/', start), path.size());
    if (path.substr(start, slash - start) == "..") return false;
    start = slash + 1;
  }
  return true;
}

void Resources::Register(const std::string& path, std::shared_ptr<Resource> resource) {
  if (resource == nullptr || !IsValidPath(path)) {
    Console::Write(ELogLevel::Error,
                   "Resources::Register: a resource needs an object and a path inside the "
                   "store (no leading \"/\", backslash, NUL byte or \"..\"); '" +
                       path + "' is refused");
    return;
  }
  if (resource->m_Name.empty()) resource->m_Name = std::string(LastPart(path));
  std::vector<std::shared_ptr<Resource>>& entries = Registry()[path];
  const Resource& added = *resource;
  for (std::shared_ptr<Resource>& entry : entries) {
    const Resource& present = *entry;
    if (typeid(present) == typeid(added)) {
      entry = std::move(resource);
      return;
    }
  }
  entries.push_back(std::move(resource));
}

void Resources::Unregister(std::string_view path) {
  Table& table = Registry();
  const auto it = table.find(path);
  if (it != table.end()) table.erase(it);
}

void Resources::Clear() {
  Registry().clear();
}

std::shared_ptr<const Resource> Resources::Load(std::string_view path) {
  if (!IsValidPath(path)) return {};
  const Table& table = Registry();
  const auto it = table.find(path);
  if (it == table.end() || it->second.empty()) return {};
  return it->second.front();
}

std::vector<std::shared_ptr<const Resource>> Resources::LoadAll(std::string_view path) {
  if (!IsValidPath(path)) return {};
  const Table& table = Registry();
  const auto it = table.find(path);
  if (it == table.end()) return {};
  return {it->second.begin(), it->second.end()};
}

void Resources::UnloadAsset(const std::shared_ptr<const Resource>& resource) {
  if (resource) Backend::Current().UnloadAsset(resource->Name());
}

std::vector<std::string> Resources::Paths() {
  std::vector<std::string> paths;
  for (const auto& entry : Registry())
    paths.push_back(entry.first);
  return paths;
}

}  // namespace Platform
