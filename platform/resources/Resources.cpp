#include "platform/resources/Resources.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <typeinfo>
#include <utility>

#include "platform/device/Backend.h"
#include "platform/device/Console.h"

namespace Platform {

namespace {

// One place among a path's resources: a resource made, or one still to be made by its maker (a maker
// that runs has been moved out, so its place holds neither until it returns).
struct Slot {
  std::shared_ptr<Resource> Made;
  Resources::Maker Make;
  std::uint64_t Id = 0;  // finds the place again once its maker has run
};

using Table = std::map<std::string, std::vector<Slot>, std::less<>>;

Table& Registry() {
  // Never destroyed: resources may be released from other statics' destructors at exit.
  static Table* const s_Table = new Table();
  return *s_Table;
}

std::uint64_t NextSlotId() noexcept {
  static std::uint64_t s_Last = 0;
  return ++s_Last;
}

std::string_view LastPart(std::string_view path) noexcept {
  const std::size_t slash = path.rfind('/');
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

bool HasMaker(const std::vector<Slot>& slots) noexcept {
  return std::any_of(slots.begin(), slots.end(), [](const Slot& slot) { return slot.Make != nullptr; });
}

// Puts what the maker of the place `id` at `path` made where Register would have put it at the
// maker's registration: in that place, or over a resource of the same exact type registered before it;
// a resource of that type registered after it wins. Nothing is placed when the place is gone (the path
// was unregistered or the store emptied while the maker ran).
void PlaceMade(std::string_view path, std::uint64_t id, std::shared_ptr<Resource> made) {
  Table& table = Registry();
  const auto it = table.find(path);
  if (it == table.end()) return;
  std::vector<Slot>& slots = it->second;
  const auto place =
      std::find_if(slots.begin(), slots.end(), [id](const Slot& slot) { return slot.Id == id; });
  if (place == slots.end()) return;
  if (made != nullptr) {
    if (made->Name().empty()) made->SetName(std::string(LastPart(path)));
    const Resource& added = *made;
    const auto same = std::find_if(slots.begin(), slots.end(), [&added](const Slot& slot) {
      if (slot.Made == nullptr) return false;
      const Resource& present = *slot.Made;
      return typeid(present) == typeid(added);
    });
    if (same == slots.end()) {
      place->Made = std::move(made);
      place->Id = 0;
      return;
    }
    if (same < place) same->Made = std::move(made);
  }
  slots.erase(place);
  if (slots.empty()) table.erase(it);
}

// Runs the makers of `path`, in registration order; each may load, register or unregister anything.
void MakePending(std::string_view path) {
  for (;;) {
    Table& table = Registry();
    const auto it = table.find(path);
    if (it == table.end()) return;
    std::vector<Slot>& slots = it->second;
    const auto pending =
        std::find_if(slots.begin(), slots.end(), [](const Slot& slot) { return slot.Make != nullptr; });
    if (pending == slots.end()) return;
    const std::uint64_t id = pending->Id;
    const Resources::Maker make = std::move(pending->Make);
    pending->Make = nullptr;
    const std::string key = it->first;  // the table may change while the maker runs
    PlaceMade(key, id, make());
  }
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
  // What was registered here before this call stands before it, made.
  MakePending(path);
  std::vector<Slot>& slots = Registry()[path];
  const Resource& added = *resource;
  for (Slot& slot : slots) {
    if (slot.Made == nullptr) continue;
    const Resource& present = *slot.Made;
    if (typeid(present) == typeid(added)) {
      slot.Made = std::move(resource);
      return;
    }
  }
  slots.push_back({std::move(resource), nullptr, 0});
}

void Resources::RegisterOnLoad(const std::string& path, Maker make) {
  if (make == nullptr || !IsValidPath(path)) {
    Console::Write(ELogLevel::Error,
                   "Resources::RegisterOnLoad: a resource needs a maker and a path inside the "
                   "store (no leading \"/\", backslash, NUL byte or \"..\"); '" +
                       path + "' is refused");
    return;
  }
  Registry()[path].push_back({nullptr, std::move(make), NextSlotId()});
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
  auto it = Registry().find(path);
  if (it == Registry().end()) return {};
  if (HasMaker(it->second)) {
    MakePending(path);
    it = Registry().find(path);
    if (it == Registry().end()) return {};
  }
  for (const Slot& slot : it->second)
    if (slot.Made != nullptr) return slot.Made;
  return {};
}

std::vector<std::shared_ptr<const Resource>> Resources::LoadAll(std::string_view path) {
  if (!IsValidPath(path)) return {};
  auto it = Registry().find(path);
  if (it == Registry().end()) return {};
  if (HasMaker(it->second)) {
    MakePending(path);
    it = Registry().find(path);
    if (it == Registry().end()) return {};
  }
  std::vector<std::shared_ptr<const Resource>> resources;
  resources.reserve(it->second.size());
  for (const Slot& slot : it->second)
    if (slot.Made != nullptr) resources.push_back(slot.Made);
  return resources;
}

void Resources::UnloadAsset(const std::shared_ptr<const Resource>& resource) {
  if (resource) Backend::Current().UnloadAsset(resource->Name());
}

std::vector<std::string> Resources::Paths() {
  std::vector<std::string> paths;
  for (const auto& entry : Registry())
    if (!entry.second.empty()) paths.push_back(entry.first);
  return paths;
}

}  // namespace Platform
