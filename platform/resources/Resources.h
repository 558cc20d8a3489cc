#pragma once
// Resources: the engine's built-in resource store, by path and type. Resource: the base of every
// resource in it (TextAsset, Texture2D, Prefab, ...).
//
// Invariants: a path names a resource without its extension, "/" between folders ("UI/Menu/Main"),
// compared exactly (case-sensitive, no trimming), and stays inside the store (IsValidPath). Several
// resources may share a path if their types differ. One registered with RegisterOnLoad is made at the
// first load of its path and stands as if registered at once. Engine::Reset empties the store.
// Ownership: the store keeps a std::shared_ptr to each resource and every load hands out another pointer
// to the same object, const, so no loader changes what the others see (copy to change). A pointer handed
// out stays valid after the resource is unregistered or the store emptied. Main thread only.
// Failures: an empty pointer or maker, or a path that is not valid, is refused with an error line. A miss
// gives an empty pointer and writes nothing; a maker that cannot make its resource writes why itself.

#include <functional>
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
  void SetName(std::string name) { m_Name = std::move(name); }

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
  // False for the empty path and for one with a leading "/", a backslash, a NUL byte or a ".." segment;
  // such a path names no resource, and loading from it gives nothing, silently, like any other miss.
  static bool IsValidPath(std::string_view path) noexcept;

  // --- Registering ------------------------------------------------------------------------------------
  // Registers `resource` at `path`. A resource of the same exact type as one already there replaces it in
  // its place; one of another type is added after those already there. A resource without a name takes
  // the last part of the path ("Main" for "UI/Menu/Main"). An empty pointer or a path that is not valid
  // is refused with an error line.
  static void Register(const std::string& path, std::shared_ptr<Resource> resource);
  // What makes a resource at the first load of its path: the resource, or an empty pointer when it cannot
  // be made (the maker writes why).
  using Maker = std::function<std::shared_ptr<Resource>()>;
  // Registers at `path` a resource that `make` makes later, at the first Load, LoadAll or Register at
  // `path` (each maker of the path runs then, in registration order, once). It holds its place among the
  // path's resources from now; once made, it is placed as Register would have placed it at this call, and
  // an empty result leaves nothing. Paths() lists the path from this call. While a maker runs, its own
  // resource is not there yet to loads of its path.
  static void RegisterOnLoad(const std::string& path, Maker make);
  // Takes every resource off `path`, made or still to be made; loaders holding one keep it.
  static void Unregister(std::string_view path);
  // Empties the store (Engine::Reset does); the store itself is never destroyed.
  static void Clear();

  // --- Loading ----------------------------------------------------------------------------------------
  // The first resource at `path` that is a T (its type or derived from it), in LoadAll's order; empty
  // when there is none.
  template <class T>
  static std::shared_ptr<const T> Load(std::string_view path);
  // The first resource at `path`, whatever its type; empty when there is none.
  static std::shared_ptr<const Resource> Load(std::string_view path);
  // Every resource at `path`, in registration order (a replacement in the place of the one it replaced).
  static std::vector<std::shared_ptr<const Resource>> LoadAll(std::string_view path);

  // Tells the device that the data of `resource` may be freed; it stays registered, and a later load
  // gives it again (the headless backend records its name). An empty pointer does nothing.
  static void UnloadAsset(const std::shared_ptr<const Resource>& resource);

  // The paths that hold at least one resource, made or still to be made, sorted.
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
