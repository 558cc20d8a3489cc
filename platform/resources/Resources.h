#pragma once
// Resource: the base of every loadable resource (TextAsset, Texture2D, Prefab, ...).
// Resources: the registry of resources by path and type, the engine's built-in resource store.
//
// Invariants:
// - A path names a resource without its extension, with "/" between folders ("UI/Menu/Main"), and is
//   compared exactly (case-sensitive, no trimming).
// - Paths stay inside the store: an empty path, one with a leading "/", a backslash or a ".." segment
//   names no resource (IsValidPath). Registering at such a path is refused with an error line; loading
//   from one gives nothing, silently, like any other miss.
// - Several resources may share a path if their types differ: registering a resource of the same exact
//   type at a path again replaces the old one in its place; one of another type is added after those
//   already there. Load<T> gives the first resource at the path that is a T (its type or derived from
//   it), in that order.
// - Resources are shared: the registry keeps a std::shared_ptr and every load hands out another
//   pointer to the same object, const, so that no loader changes what the others see. A copy to change
//   is made by the one who wants it (the resource types are copyable).
// - A missing path, or a path with no resource of the type asked for, gives an empty pointer and writes
//   nothing: callers decide what a miss means.
// - Registering gives a resource without a name the last part of its path ("Main" for "UI/Menu/Main").
// - Engine::Reset (and so Headless::Reset) empties the registry; tests and the program's start-up
//   register what they need.
// Main thread only.

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Platform {

class Resource {
 public:
  virtual ~Resource() = default;

  // The resource's name, as given when it was made or, failing that, the last part of the path it was
  // first registered at.
  const std::string& Name() const noexcept { return m_Name; }

 protected:
  explicit Resource(std::string name = {}) : m_Name(std::move(name)) {}
  Resource(const Resource&) = default;
  Resource& operator=(const Resource&) = default;

 private:
  friend class Resources;

  std::string m_Name;
};

class Resources {
 public:
  // --- Paths ------------------------------------------------------------------------------------------
  // False for the empty path and for one with a leading "/", a backslash or a ".." segment.
  static bool IsValidPath(std::string_view path) noexcept;

  // --- Registering ------------------------------------------------------------------------------------
  // Registers `resource` at `path` (see the invariants). An empty pointer or a path that is not valid
  // is refused with an error line.
  static void Register(const std::string& path, std::shared_ptr<Resource> resource);
  // Takes every resource off `path`; loaders holding one keep it.
  static void Unregister(std::string_view path);
  static void Clear();

  // --- Loading ----------------------------------------------------------------------------------------
  // The first resource at `path` that is a T; empty when there is none.
  template <class T>
  static std::shared_ptr<const T> Load(std::string_view path);
  // The first resource at `path`, whatever its type; empty when there is none.
  static std::shared_ptr<const Resource> Load(std::string_view path);
  // Every resource at `path`, in registration order.
  static std::vector<std::shared_ptr<const Resource>> LoadAll(std::string_view path);

  // The paths that hold at least one resource, sorted.
  static std::vector<std::string> Paths();
};

template <class T>
std::shared_ptr<const T> Resources::Load(std::string_view path) {
  for (const std::shared_ptr<const Resource>& resource : LoadAll(path)) {
    if (auto typed = std::dynamic_pointer_cast<const T>(resource)) return typed;
  }
  return {};
}

}  // namespace Platform
