#pragma once
// Resources: the engine's built-in resource store, by path and type. Resource: the base of every
// resource in it (TextAsset, Texture2D, Prefab, ...).
//
// Invariants: a path names a resource without its extension, "/" between folders ("UI/Menu/Main"),
// compared exactly (case-sensitive, no trimming), and stays inside the store (IsValidPath). Several
// resources may share a path if their types differ. Engine::Reset (and so Headless::Reset) empties the
// store; tests and the program's start-up register what they need.
// Ownership: the store keeps a std::shared_ptr to each resource and every load hands out another pointer
// to the same object, const, so no loader changes what the others see (copy to change). A pointer handed
// out stays valid after the resource is unregistered or the store emptied. Main thread only.
// Failures: registering an empty pointer or at a path that is not valid is refused with an error line. A
// miss (no path, no resource of the type) gives an empty pointer and writes nothing: callers decide.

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
  // Takes every resource off `path`; loaders holding one keep it.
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
